#include <XTPPropExchange.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class XmlExchange : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("xml-exchange-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Path(const char* name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

// A stored tree of sections and properties reads back the same from the
// file, with a non-ASCII value kept in the ANSI code page.
TEST_F(XmlExchange, StoredSectionsAndPropertiesLoadBackFromTheFile) {
    {
        CXTPPropExchangeXMLNode px(FALSE, "settings");
        CString title = "Caf\xE9 & <co>";
        EXPECT_TRUE(PX_String(&px, "title", title));
        CXTPPropExchangeSection window(&px, "window");
        CString size = "800x600";
        EXPECT_TRUE(PX_String(window, "size", size));
        std::unique_ptr<CXTPPropExchangeEnumerator> items(px.GetEnumerator("item"));
        POSITION pos = items->GetPosition(3);
        int n = 0;
        while (pos != nullptr) {
            CXTPPropExchangeSection item(items->GetNext(pos));
            CString value = CString("v") + static_cast<char>('0' + n++);
            PX_String(item, "value", value);
        }
        EXPECT_EQ(n, 3);
        ASSERT_TRUE(px.SaveToFile(Path("saved.xml").c_str()));
    }
    std::ifstream in(Path("saved.xml"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("encoding=\"UTF-8\""), std::string::npos);
    EXPECT_NE(text.find("Caf\xC3\xA9 &amp; &lt;co&gt;"), std::string::npos);

    CXTPPropExchangeXMLNode px(TRUE, "settings");
    ASSERT_TRUE(px.LoadFromFile(Path("saved.xml").c_str()));
    CString title;
    EXPECT_TRUE(PX_String(&px, "title", title));
    EXPECT_STREQ(title, "Caf\xE9 & <co>");
    EXPECT_TRUE(px.IsSectionExists("window"));
    EXPECT_FALSE(px.IsSectionExists("door"));
    CXTPPropExchangeSection window(&px, "window");
    CString size;
    PX_String(window, "size", size);
    EXPECT_STREQ(size, "800x600");

    std::unique_ptr<CXTPPropExchangeEnumerator> items(px.GetEnumerator("item"));
    std::vector<std::string> values;
    for (POSITION pos = items->GetPosition(); pos != nullptr;) {
        CXTPPropExchangeSection item(items->GetNext(pos));
        CString value;
        PX_String(item, "value", value);
        values.emplace_back(value.GetString());
    }
    EXPECT_EQ(values, (std::vector<std::string>{"v0", "v1", "v2"}));
}

// Loading: absent sections and properties read their defaults; elements
// are matched by their local names, namespace prefixes and other elements
// between them notwithstanding.
TEST_F(XmlExchange, AbsentPartsReadDefaultsAndPrefixedNamesMatch) {
    CXTPPropExchangeXMLNode px(TRUE, "assembly");
    ASSERT_TRUE(px.LoadFromString(
        "<?xml version='1.0'?><a:assembly xmlns:a='urn:x'><a:dep n='1'/><other/><dep n='2'/></a:assembly>"));
    CString value = "stale";
    EXPECT_FALSE(PX_String(&px, "missing", value, "fallback"));
    EXPECT_STREQ(value, "fallback");
    EXPECT_FALSE(PX_String(&px, "missing", value));
    EXPECT_STREQ(value, "");

    CXTPPropExchangeSection absent(&px, "nothing");
    value = "stale";
    PX_String(absent, "n", value);
    EXPECT_STREQ(value, "");
    std::unique_ptr<CXTPPropExchangeEnumerator> none(absent->GetEnumerator("dep"));
    EXPECT_EQ(none->GetPosition(), nullptr);

    std::unique_ptr<CXTPPropExchangeEnumerator> deps(px.GetEnumerator("dep"));
    std::string seen;
    for (POSITION pos = deps->GetPosition(); pos != nullptr;) {
        CXTPPropExchangeSection dep(deps->GetNext(pos));
        PX_String(dep, "n", value);
        seen += value.GetString();
    }
    EXPECT_EQ(seen, "12");
}

// Text that is not well-formed XML, or whose root has another name, is
// refused and leaves the node empty; an external entity is never read.
TEST_F(XmlExchange, DamagedOrForeignDocumentsAreRefused) {
    {
        std::ofstream secret(Path("secret.txt"));
        secret << "classified";
    }
    const std::string entity = "<?xml version='1.0'?><!DOCTYPE assembly [<!ENTITY e SYSTEM 'file://" +
                               Path("secret.txt") + "'>]><assembly v='&e;'><x>&e;</x></assembly>";
    struct Case {
        std::string text;
        BOOL loads;
    } cases[] = {
        {"<assembly a='1'/>", TRUE},
        {"<assembly a='1'>", FALSE},
        {"<assembly a='1'></assembl>", FALSE},
        {"<assembly a=1/>", FALSE},
        {"not xml at all", FALSE},
        {"", FALSE},
        {"<other a='1'/>", FALSE},
        {"<assembly a='1'/><assembly/>", FALSE},
    };
    for (const auto& c : cases) {
        CXTPPropExchangeXMLNode px(TRUE, "assembly");
        ASSERT_TRUE(px.LoadFromString("<assembly a='old'/>"));
        EXPECT_EQ(px.LoadFromString(c.text.c_str()), c.loads) << c.text;
        CString a;
        PX_String(&px, "a", a);
        EXPECT_STREQ(a, c.loads ? "1" : "") << c.text;
    }

    CXTPPropExchangeXMLNode px(TRUE, "assembly");
    if (px.LoadFromString(entity.c_str())) {
        EXPECT_EQ(px.GetXML().Find("classified"), -1);
    }
    EXPECT_FALSE(px.LoadFromFile(Path("no-such.xml").c_str()));
    EXPECT_FALSE(px.SaveToFile(Path("empty.xml").c_str()));
}

// A storing root whose name is no XML name holds no document, and
// properties and sections with such names are not written.
TEST_F(XmlExchange, NamesThatAreNotXmlNamesAreNotWritten) {
    CXTPPropExchangeXMLNode bad(FALSE, "two words");
    CString v = "x";
    EXPECT_FALSE(PX_String(&bad, "a", v));
    EXPECT_FALSE(bad.SaveToFile(Path("bad.xml").c_str()));

    CXTPPropExchangeXMLNode px(FALSE, "root");
    EXPECT_FALSE(PX_String(&px, "1st", v));
    CXTPPropExchangeSection section(&px, "<no>");
    EXPECT_FALSE(PX_String(section, "a", v));
    EXPECT_STREQ(px.GetXML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root/>\n");
}

}  // namespace
