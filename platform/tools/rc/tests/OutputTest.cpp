// What cvrc writes: the C++ source with the resource table and its
// registration, the depfile, and the command line's exit codes.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ScriptFixture.h"

#include <platform/test_paths.h>

namespace cvrc::testing {
namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using OutputTest = ScriptFixture;

TEST_F(OutputTest, SourceHoldsTheDataTableAndRegistration) {
    CompiledResource numbered;
    numbered.type = ResourceId::fromNumber(5);
    numbered.name = ResourceId::fromNumber(100);
    numbered.language = 0x0409;
    numbered.data = {0x01, 0xFF};
    CompiledResource named;
    named.type = ResourceId::fromName("png");
    named.name = ResourceId::fromName("Logo\"1\"");
    std::string src = generateSource({numbered, named}, "app.rc");

    EXPECT_NE(src.find("#include <platform/resource_table.h>"), std::string::npos);
    EXPECT_NE(src.find("const unsigned char resource0[] = {\n    0x01,0xff,\n};"), std::string::npos);
    EXPECT_NE(src.find("{nullptr, 5, nullptr, 100, 0x0409, resource0, 2},"), std::string::npos);
    // Names are upper case; an empty resource still has a (one-byte) array.
    EXPECT_NE(src.find("{\"PNG\", 0, \"LOGO\\\"1\\\"\", 0, 0x0000, resource1, 0},"), std::string::npos);
    EXPECT_NE(src.find("PlatformRegisterResources(&anchor, table, 2)"), std::string::npos);
    EXPECT_NE(src.find("PlatformUnregisterResources(&anchor)"), std::string::npos);
    // Its names are the script's own, apart from the module's other sources
    // and other scripts that may share a translation unit with them.
    EXPECT_NE(src.find("namespace {\nnamespace rc_app_rc {\n"), std::string::npos);
    EXPECT_NE(generateSource({}, "9 tools-x.rc").find("namespace rc_9_tools_x_rc {"), std::string::npos);
}

TEST_F(OutputTest, DepfileEscapesSpaces) {
    EXPECT_EQ(generateDepfile("out/a.cpp", {"/src/my app.rc", "/inc/x.h"}),
              "out/a.cpp: \\\n  /src/my\\ app.rc \\\n  /inc/x.h\n");
}

TEST_F(OutputTest, CommandLineWritesSourceAndDepfileOrFails) {
    writeFile("res/data.bin", std::string("xyz"));
    writeFile("ids.h", "#define IDR_DATA 7\n");
    writeFile("good.rc", "#include \"ids.h\"\nIDR_DATA RCDATA \"res\\\\data.bin\"\nFLAG RCDATA BEGIN VALUE END\n");
    writeFile("bad.rc", "\n\nBOGUS\n");
    const std::string tool = platform::testing::BuildPath("CVRC_TOOL");
    std::string cmd =
        "cd / && " + tool + " -D VALUE=3 --depfile " + path("out.d") + " -o " + path("out.cpp") + " " + path("good.rc");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string src = readText(path("out.cpp"));
    EXPECT_NE(src.find("{nullptr, 10, nullptr, 7, 0x0000, resource0, 3},"), std::string::npos);
    EXPECT_NE(src.find("0x78,0x79,0x7a,"), std::string::npos);
    EXPECT_NE(src.find("{nullptr, 10, \"FLAG\", 0, 0x0000, resource1, 2},"), std::string::npos);
    EXPECT_EQ(readText(path("out.d")), path("out.cpp") + ": \\\n  " + path("good.rc") + " \\\n  " + path("ids.h") +
                                           " \\\n  " + path("res/data.bin") + "\n");

    cmd = tool + " -o " + path("bad.cpp") + " " + path("bad.rc") + " 2> " + path("stderr.txt");
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readText(path("stderr.txt")),
              path("bad.rc") + ":3: error: unknown statement 'BOGUS' (no resource type follows)\n");
    EXPECT_FALSE(std::filesystem::exists(path("bad.cpp")));
}

}  // namespace
}  // namespace cvrc::testing
