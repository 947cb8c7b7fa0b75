#include <platform/kits/installer.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(InstallerProperties, ComeFromTheDataFolderAndTheEnvironment) {
    // The build's data folder sits beside the programs' folder.
    EXPECT_TRUE(std::filesystem::exists(platform::installer::DataFolder() + "/config"));
    const auto key = platform::installer::Property("ScrambleKey");
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->size(), 27u);
    EXPECT_EQ(platform::installer::Property("  scramblekey "), key);  // names compare without case

    EXPECT_FALSE(platform::installer::Property("NoSuchProperty").has_value());
    EXPECT_FALSE(platform::installer::Property("").has_value());
    setenv("CVDESK_CONFIG_NOSUCHPROPERTY", "caf\xC3\xA9", 1);
    EXPECT_EQ(platform::installer::Property("NoSuchProperty"), std::string("caf\xE9"));  // in the ANSI code page
    setenv("CVDESK_CONFIG_SCRAMBLEKEY", "override", 1);
    EXPECT_EQ(platform::installer::Property("ScrambleKey"), std::string("override"));
    unsetenv("CVDESK_CONFIG_NOSUCHPROPERTY");
    unsetenv("CVDESK_CONFIG_SCRAMBLEKEY");
}

}  // namespace
