// Resource bytes, the memory file that archives read them from, and HTML
// resources whose include directives name other HTML resources.
#include "KvHTMLResource.h"
#include "KvMemFile.h"
#include "KvResource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

HINSTANCE Self() { return ::GetModuleHandleA(nullptr); }

TEST(KvResource, AMissingResourceGivesNothingAndLeavesTheTargetsAlone) {
    CKvResource missing(Self(), "NOPE", RT_RCDATA);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.GetSize(), 0u);
    EXPECT_EQ(missing.GetDataPtr(), nullptr);
    CString text("before");
    EXPECT_FALSE(missing.GetData(&text));
    EXPECT_STREQ(text, "before");
    CComBSTR bstr(u"before");
    EXPECT_FALSE(missing.GetData(std::addressof(bstr)));
    EXPECT_EQ(bstr.Length(), 6u);
}

TEST(KvResource, TheBytesComeAsAStringAndAsABstrOfTheirOwnLength) {
    CKvResource ten(Self(), 7u, RT_RCDATA);
    ASSERT_TRUE(ten.IsValid());
    EXPECT_EQ(ten.GetSize(), 10u);
    EXPECT_EQ(std::memcmp(ten.GetDataPtr(), "0123456789", 10), 0);
    CString text;
    ASSERT_TRUE(ten.GetData(&text));
    EXPECT_EQ(text.GetLength(), 10);
    EXPECT_STREQ(text, "0123456789");
    CComBSTR bstr(u"old");
    ASSERT_TRUE(ten.GetData(std::addressof(bstr)));
    EXPECT_EQ(bstr.ByteLength(), 10u);
    EXPECT_EQ(std::memcmp(static_cast<BSTR>(bstr), "0123456789", 10), 0) << "the bytes, unconverted";

    CKvResource empty(Self(), "EMPTY", RT_RCDATA);
    ASSERT_TRUE(empty.IsValid());
    ASSERT_TRUE(empty.GetData(std::addressof(bstr)));
    EXPECT_NE(static_cast<BSTR>(bstr), nullptr);
    EXPECT_EQ(bstr.ByteLength(), 0u);
}

TEST(KvMemFile, BytesPouredInAreReadBackThroughAnArchive) {
    std::vector<BYTE> stored;
    {
        CMemFile out;
        CArchive ar(&out, CArchive::store);
        ar << CString("a resume held as a resource") << static_cast<DWORD>(5000);
        ar.Close();
        const auto length = static_cast<UINT>(out.GetLength());
        BYTE* bytes = out.Detach();
        stored.assign(bytes, bytes + length);
        free(bytes);
    }
    CKvMemFile file(1024, static_cast<DWORD>(stored.size()));
    file.CopyMemoryIn(stored.data(), static_cast<DWORD>(stored.size()));
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.GetLength(), stored.size());
    CArchive ar(&file, CArchive::load, 4096);
    CString text;
    DWORD number = 0;
    ar >> text >> number;
    EXPECT_STREQ(text, "a resume held as a resource");
    EXPECT_EQ(number, 5000u);
}

TEST(KvMemFile, FiveThousandBytesLeaveTheFileThatLongAndRewound) {
    std::vector<BYTE> bytes(5000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 7);
    CKvMemFile file(1024, 5000);
    file.CopyMemoryIn(bytes.data(), 5000);
    EXPECT_EQ(file.GetLength(), 5000u);
    EXPECT_EQ(file.GetPosition(), 0u);
    std::vector<BYTE> back(5000);
    EXPECT_EQ(file.Read(back.data(), 5000), 5000u);
    EXPECT_EQ(back, bytes);
}

// An HTML resource of the test module as text, optionally expanded.
CString Html(const char* name, BOOL expand) {
    CString text("untouched");
    EXPECT_TRUE(CKvHTMLResource(Self(), name).GetData(&text, expand)) << name;
    return text;
}

TEST(KvHTMLResource, DirectivesAreReplacedByTheResourcesTheyName) {
    struct Case {
        const char* name;
        const char* expanded;
    } const kCases[] = {
        // Nested includes; a directive in capitals, with blanks around "=".
        {"PAGE", "<html>A:[a [c] a]|B:[b]|end</html>"},
        // No blank after "#include": not a directive.  A quoted name and an
        // unknown name name no resource: those directives go.
        {"ODD", "keep <!-- #includefile=PART_B --> quoted  missing ."},
        // Cycles stop where a resource would include itself again.
        {"SELF", "self()"},
        {"LOOP_X", "x(y())"},
    };
    for (const Case& c : kCases) EXPECT_STREQ(Html(c.name, TRUE), c.expanded) << c.name;
}

TEST(KvHTMLResource, WithoutExpansionTheTextIsTheResourceAsItIs) {
    EXPECT_STREQ(Html("PAGE", FALSE),
                 "<html>A:<!-- #include file=PART_A -->|B:<!--#INCLUDE  name = Part_B  -->|end</html>");
    CString byId;
    ASSERT_TRUE(CKvHTMLResource(Self(), 12u).GetData(&byId, TRUE));
    EXPECT_STREQ(byId, "[b]");

    CString text("untouched");
    CKvHTMLResource missing(Self(), "NOPE");
    EXPECT_FALSE(missing.GetData(&text, TRUE));
    EXPECT_STREQ(text, "untouched");
    EXPECT_TRUE(missing.IsKindOf(RUNTIME_CLASS(CKvHTMLResource)));
}

}  // namespace
