// The module state: AfxMessageBox through the window layer's recorder, and the
// resource chain that string loading walks.
#include <afx.h>
#include <afxres.h>

#include <gtest/gtest.h>

#include "AfxThrow.h"
#include <platform/module.h>
#include <platform/resource_table.h>
#include <platform/testing.h>

namespace mb = platform::testing;

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        mb::ClearRecordedMessageBoxes();
        mb::ClearMessageBoxAnswers();
        AfxSetAppName("Test App");
    }
    void TearDown() override {
        mb::ClearRecordedMessageBoxes();
        mb::ClearMessageBoxAnswers();
        AfxSetAppName(nullptr);
    }
};

TEST_F(MessageBoxTest, DefaultAnswerIsTheDefaultButton) {
    struct Case {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_OK | MB_DEFBUTTON3, IDOK},  // a button the box lacks: the first
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AfxMessageBox("question", c.type), c.answer) << std::hex << c.type;
    }
}

TEST_F(MessageBoxTest, RecordsTextCaptionTypeAndAnswer) {
    mb::PushMessageBoxAnswer(IDNO);
    mb::PushMessageBoxAnswer(IDCANCEL);
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNOCANCEL | MB_ICONQUESTION, 77), IDNO);
    EXPECT_EQ(AfxMessageBox("Really?", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(AfxMessageBox("Done."), IDOK);  // queue used up: the default
    AfxSetAppName(nullptr);
    AfxMessageBox("No caption");

    std::vector<mb::MessageBoxRecord> records = mb::RecordedMessageBoxes();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].text, "Save changes?");
    EXPECT_EQ(records[0].caption, "Test App");
    EXPECT_EQ(records[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(records[0].helpId, 77u);
    EXPECT_EQ(records[0].answer, IDNO);
    EXPECT_EQ(records[1].answer, IDCANCEL);
    EXPECT_EQ(records[2].answer, IDOK);
    EXPECT_EQ(records[3].caption, "Error");
    mb::ClearRecordedMessageBoxes();
    EXPECT_TRUE(mb::RecordedMessageBoxes().empty());
}

// ---------------------------------------------------------------------------
// The resource chain, with string tables registered by hand: the test
// program plays the application, the class library's own module plays an
// extension library.

void AnchorOfTheProgram() {}

// A string-table block: 16 entries, each a 16-bit length and UTF-16 units.
std::vector<unsigned char> StringBlock(std::initializer_list<std::pair<int, std::u16string>> strings) {
    std::u16string entries[16];
    for (const auto& [index, text] : strings) entries[index] = text;
    std::vector<unsigned char> data;
    for (const std::u16string& e : entries) {
        data.push_back(static_cast<unsigned char>(e.size()));
        data.push_back(static_cast<unsigned char>(e.size() >> 8));
        for (char16_t c : e) {
            data.push_back(static_cast<unsigned char>(c));
            data.push_back(static_cast<unsigned char>(c >> 8));
        }
    }
    return data;
}

PlatformResource StringResource(WORD block, const std::vector<unsigned char>& data) {
    return PlatformResource{nullptr, 6, nullptr, block, 0x0409, data.data(), static_cast<DWORD>(data.size())};
}

class ResourceChainTest : public ::testing::Test {
protected:
    static const void* ProgramAnchor() { return reinterpret_cast<const void*>(&AnchorOfTheProgram); }
    // An extension library stands in as another shared library of the
    // layer that has no resources of its own (the window layer).
    static const void* LibraryAnchor() { return reinterpret_cast<const void*>(&::IsWindow); }

    void SetUp() override {
        m_programBlock = StringBlock({{1, u"Program string"}, {2, u"%1 and %2"}, {4, u"Program four"},
                                      {5, u"Count: %d"}});
        m_libraryBlock1 = StringBlock({{3, u"Library three \u20AC"}, {4, u"Library four"}});
        m_libraryBlock2 = StringBlock({{4, u"Library twenty"}});  // id 20
        m_programTable = {StringResource(1, m_programBlock)};
        m_libraryTable = {StringResource(1, m_libraryBlock1), StringResource(2, m_libraryBlock2)};
        PlatformRegisterResources(ProgramAnchor(), m_programTable.data(), m_programTable.size());
        PlatformRegisterResources(LibraryAnchor(), m_libraryTable.data(), m_libraryTable.size());
        m_program = PlatformModuleFromAddress(ProgramAnchor());
        m_library = PlatformModuleFromAddress(LibraryAnchor());
        ASSERT_NE(m_program, nullptr);
        ASSERT_NE(m_library, nullptr);
        ASSERT_NE(m_program, m_library);
        AfxSetInstanceHandle(m_program);
        AfxSetResourceHandle(m_program);
    }
    void TearDown() override {
        AfxSetResourceHandle(nullptr);
        AfxSetInstanceHandle(nullptr);
        PlatformUnregisterResources(ProgramAnchor());
        PlatformUnregisterResources(LibraryAnchor());
        mb::ClearRecordedMessageBoxes();
    }

    std::vector<unsigned char> m_programBlock, m_libraryBlock1, m_libraryBlock2;
    std::vector<PlatformResource> m_programTable, m_libraryTable;
    HINSTANCE m_program = nullptr;
    HINSTANCE m_library = nullptr;
};

TEST_F(ResourceChainTest, StringsOfTheProgram) {
    CString s;
    EXPECT_TRUE(s.LoadString(1));
    EXPECT_STREQ(s.GetString(), "Program string");
    EXPECT_STREQ(CString(MAKEINTRESOURCE(1)).GetString(), "Program string");
    EXPECT_FALSE(s.LoadString(3));  // only the library has it, and it has not joined
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(s.LoadString(m_program, 4, 0x0409));
    EXPECT_STREQ(s.GetString(), "Program four");
    EXPECT_FALSE(s.LoadString(m_program, 7, 0x0409));

    s.Format(5, 42);
    EXPECT_STREQ(s.GetString(), "Count: 42");
    EXPECT_AFX_THROW(s.Format(99, 1), CResourceException);
    AfxFormatString2(s, 2, "this", "that");
    EXPECT_STREQ(s.GetString(), "this and that");
    AfxFormatString1(s, 2, "one");
    EXPECT_STREQ(s.GetString(), "one and ");
    char buffer[8];
    EXPECT_EQ(AfxLoadString(1, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "Program");
}

TEST_F(ResourceChainTest, ExtensionLibraryJoinsAndLeaves) {
    AFX_EXTENSION_MODULE extension = {};
    EXPECT_FALSE(AfxInitExtensionModule(extension, nullptr));
    ASSERT_TRUE(AfxInitExtensionModule(extension, m_library));
    EXPECT_EQ(AfxFindStringResourceHandle(3), nullptr);

    new CDynLinkLibrary(extension);
    CString s;
    EXPECT_TRUE(s.LoadString(3));
    EXPECT_STREQ(s.GetString(), "Library three \x80");
    // The program's resource handle comes first.
    EXPECT_TRUE(s.LoadString(4));
    EXPECT_STREQ(s.GetString(), "Program four");
    EXPECT_TRUE(s.LoadString(20));
    EXPECT_STREQ(s.GetString(), "Library twenty");
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(2), RT_STRING), m_library);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(1), RT_STRING), m_program);
    // Not found anywhere: the resource handle.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(9), RT_STRING), m_program);

    AfxMessageBox(3, MB_OK);
    auto records = mb::RecordedMessageBoxes();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "Library three \x80");
    EXPECT_EQ(records[0].helpId, 3u);  // the prompt's id is its help id

    AfxTermExtensionModule(extension);
    EXPECT_EQ(AfxGetModuleState()->m_pDynLinkList, nullptr);
    EXPECT_FALSE(s.LoadString(3));
}

TEST_F(ResourceChainTest, LibraryDestructorLeavesTheChain) {
    CDynLinkLibrary* first = new CDynLinkLibrary(m_library, m_library);
    {
        CDynLinkLibrary second(m_library, m_library);
        EXPECT_EQ(AfxGetModuleState()->m_pDynLinkList, &second);
        EXPECT_EQ(second.m_pNextDLL, first);
    }
    EXPECT_EQ(AfxGetModuleState()->m_pDynLinkList, first);
    delete first;
    EXPECT_EQ(AfxGetModuleState()->m_pDynLinkList, nullptr);
}

}  // namespace

namespace {

TEST(LibraryTextsTest, TheStandardPromptsComeFromTheLibraryWhenTheProgramHasNone) {
    struct Case {
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        {AFX_IDS_UNTITLED, "Untitled"},
        {AFX_IDP_PARSE_INT, "Please enter an integer."},
        {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
        {AFX_IDS_IDLEMESSAGE, "Ready"},
    };
    for (const Case& c : cases) {
        CString s;
        EXPECT_TRUE(s.LoadString(c.id)) << c.id;
        EXPECT_STREQ(s, c.text);
    }
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, "Letter.rtf");
    EXPECT_STREQ(prompt, "Save changes to Letter.rtf?");
}

}  // namespace
