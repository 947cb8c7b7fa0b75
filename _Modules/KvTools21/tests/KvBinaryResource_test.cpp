#include "KvBinaryResource.h"
#include "KvResourceFile.h"

#include <platform/resource_table.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr UINT kTextType = 20;

const unsigned char kCrLf[] = {'a', '\r', '\n', '\r', '\n', 'b'};
const unsigned char kMixed[] = {'a', '\r', 'b', '\n'};
const unsigned char kLeading[] = {'\n', '\n', 'x'};
const unsigned char kNamed[] = {'o', 'n', 'e', '\n', 't', 'w', 'o', '\r', '\n'};

// Resources of the test program: numbered text lists, one named, one empty.
class BinaryResourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const char anchor = 0;
        static const unsigned char empty[1] = {0};
        static const PlatformResource table[] = {
            {nullptr, kTextType, nullptr, 101, 0, kCrLf, sizeof kCrLf},
            {nullptr, kTextType, nullptr, 102, 0, kMixed, sizeof kMixed},
            {nullptr, kTextType, nullptr, 103, 0, kLeading, sizeof kLeading},
            {nullptr, kTextType, nullptr, 104, 0, empty, 0},
            {nullptr, kTextType, "LIST", 0, 0, kNamed, sizeof kNamed},
        };
        PlatformRegisterResources(&anchor, table, std::size(table));
    }

    static std::vector<std::string> Lines(const CKvBinaryResource& resource) {
        std::vector<std::string> lines;
        CString line;
        for (POSITION pos = resource.GetHeadPosition(); pos;) {
            if (!resource.GetNext(&line, pos)) break;
            lines.emplace_back(line);
        }
        return lines;
    }

    HINSTANCE self = GetModuleHandleA(nullptr);
};

TEST_F(BinaryResourceTest, LinesEndAtAnyRunOfLineBreaks) {
    struct Case {
        UINT id;
        std::vector<std::string> lines;
    } cases[] = {
        {101, {"a", "b"}},
        {102, {"a", "b"}},
        {103, {"", "x"}},  // only a first line can be empty
        {104, {""}},       // no bytes: exactly one empty line
    };
    for (const Case& c : cases) {
        CKvBinaryResource resource(c.id, kTextType, self);
        ASSERT_TRUE(resource.IsOk()) << c.id;
        EXPECT_EQ(Lines(resource), c.lines) << c.id;
    }
    CKvBinaryResource named(CString("list"), kTextType, self);
    EXPECT_EQ(Lines(named), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(named.GetSize(), sizeof kNamed);
}

TEST_F(BinaryResourceTest, GetNextAtTheEndAndWithoutALine) {
    CKvBinaryResource resource(101, kTextType, self);
    POSITION pos = resource.GetHeadPosition();
    CString line;
    ASSERT_TRUE(resource.GetNext(&line, pos));
    EXPECT_FALSE(resource.GetNext(nullptr, pos));  // no line: the position stays
    EXPECT_NE(pos, nullptr);
    ASSERT_TRUE(resource.GetNext(&line, pos));
    EXPECT_EQ(pos, nullptr);
    line = "kept";
    EXPECT_FALSE(resource.GetNext(&line, pos));
    EXPECT_EQ(line, "kept");
}

TEST_F(BinaryResourceTest, MissingResourcesLeaveTheObjectEmpty) {
    CKvBinaryResource none(0, kTextType, self);  // id 0 loads nothing
    CKvBinaryResource missing(999, kTextType, self);
    CKvBinaryResource noModule(101, kTextType, nullptr);
    for (const CKvBinaryResource* r : {&none, &missing, &noModule}) {
        EXPECT_FALSE(r->IsOk());
        EXPECT_EQ(r->GetHeadPosition(), nullptr);
        EXPECT_EQ(r->GetSize(), 0u);
        CStringArray array;
        EXPECT_FALSE(r->FillArray(&array));
    }
    CKvBinaryResource loaded(101, kTextType, self);
    EXPECT_FALSE(loaded.SetResource(self, MAKEINTRESOURCEA(999), MAKEINTRESOURCEA(kTextType)));
    EXPECT_FALSE(loaded.IsOk());

    // Copies share the resource; both release it harmlessly.
    CKvBinaryResource original(102, kTextType, self);
    {
        CKvBinaryResource copy(original);
        EXPECT_EQ(copy.GetBuffer(), original.GetBuffer());
    }
    EXPECT_EQ(Lines(original), (std::vector<std::string>{"a", "b"}));
}

TEST_F(BinaryResourceTest, FillsArraysAndListBoxes) {
    CKvBinaryResource resource(CString("LIST"), kTextType, self);
    CStringArray array;
    array.Add("old");
    ASSERT_TRUE(resource.FillArray(&array));
    ASSERT_EQ(array.GetSize(), 2);
    EXPECT_EQ(array[1], "two");

    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_STANDARD, CRect(0, 0, 100, 100), CWnd::GetDesktopWindow(), 1));
    list.AddString("old");
    resource.FillList(&list);
    ASSERT_EQ(list.GetCount(), 2);
    CString text;
    list.GetText(0, text);
    EXPECT_EQ(text, "one");
    resource.FillList(nullptr);
    list.DestroyWindow();
}

TEST_F(BinaryResourceTest, WritesTheRawBytesAndSwallowsFileErrors) {
    const std::string folder = std::filesystem::temp_directory_path() / ("kvres-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/out.bin";
    std::ofstream(path) << "longer old contents to be truncated";
    CKvBinaryResource(101, kTextType, self).WriteResourceToFile(path.c_str());
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(kCrLf, kCrLf + sizeof kCrLf));
    CKvBinaryResource(0, kTextType, self).WriteResourceToFile(path.c_str());
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_NO_THROW(CKvBinaryResource(101, kTextType, self).WriteResourceToFile((folder + "/no/such/dir/x").c_str()));
    std::filesystem::remove_all(folder);
}

TEST_F(BinaryResourceTest, ResourceFilesReadButNeverWrite) {
    CKvResourceFile file(101, kTextType, self);
    ASSERT_TRUE(file.IsOk());
    EXPECT_EQ(file.GetLength(), sizeof kCrLf);
    char bytes[8] = {};
    file.Seek(5, CFile::begin);
    EXPECT_EQ(file.Read(bytes, sizeof bytes), 1u);
    EXPECT_EQ(bytes[0], 'b');
    file.SeekToBegin();
    bool refused = false;
    try {
        file.Write("x", 1);
    } catch (CFileException* e) {
        refused = e->m_cause == CFileException::accessDenied;
        e->Delete();
    }
    EXPECT_TRUE(refused);
    EXPECT_FALSE(file.SetResource(999, kTextType, self));
    EXPECT_FALSE(file.IsOk());
    EXPECT_EQ(file.GetLength(), 0u);
}

}  // namespace
