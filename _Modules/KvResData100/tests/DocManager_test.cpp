// The document manager's open and save dialogs, the File Locations dialog
// and the CV wording, which this program keeps switched off.
#include "ResEnvTestSupport.h"

#include <FileLocationsDlg.h>
#include <KvResData100.h>
#include <Variant.h>
#include <uisupport/WindowsResource.h>
#include <TranslateCVStrings.h>
#include <VtDocManager.h>
#include <resource.h>

#include <afxwin.h>
#include <commdlg.h>
#include <platform/test_paths.h>
#include <platform/testing.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using resenv_test::DialogScript;
using resenv_test::ResEnvTest;
using platform::testing::CommonDialogKind;

struct DocManagerProbe : CVtDocManager {
    using CVtDocManager::m_strMRUFolder;
};

CDocTemplate* MakeTemplate(const char* strings) {
    auto* docTemplate = new CMultiDocTemplate(1, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CView));
    docTemplate->m_strDocStrings = strings;
    return docTemplate;
}

class DocManagerTest : public ResEnvTest {
protected:
    void SetUp() override {
        ResEnvTest::SetUp();
        platform::testing::ClearCommonDialogAnswers();
        platform::testing::ClearRecordedCommonDialogs();
        manager = new DocManagerProbe;
        app.m_pDocManager = manager;
        resume = MakeTemplate("\nResume\nResume\nResumes (*.rsm)\n.rsm\nCvDesk.Resume\nResume");
        letter = MakeTemplate("\nLetter\nLetter\nLetters (*.ltr)\n.ltr\nCvDesk.Letter\nLetter");
        manager->AddDocTemplate(resume);
        manager->AddDocTemplate(MakeTemplate("\nNote\nNote\n\n\nCvDesk.Note\nNote"));  // no filter entry
        manager->AddDocTemplate(letter);
    }
    void TearDown() override {
        platform::testing::SetCommonDialogObserver({});
        platform::testing::ClearCommonDialogAnswers();
        platform::testing::ClearRecordedCommonDialogs();
        ResEnvTest::TearDown();
    }
    platform::testing::CommonDialogRecord LastDialog() {
        auto records = platform::testing::RecordedCommonDialogs();
        return records.empty() ? platform::testing::CommonDialogRecord{} : records.back();
    }

    DocManagerProbe* manager = nullptr;  // the application deletes it
    CDocTemplate* resume = nullptr;
    CDocTemplate* letter = nullptr;
};

TEST_F(DocManagerTest, OpenListsEveryKindThenEachThenAllFiles) {
    platform::testing::PushFileDialogAnswer(Path("home/Documents/cv.rsm"));
    CString name;
    ASSERT_TRUE(manager->DoPromptFileName(name, IDS_ENV_SELECT_FOLDER, 0, TRUE, nullptr));
    const auto dialog = LastDialog();
    EXPECT_EQ(dialog.kind, CommonDialogKind::Open);
    EXPECT_EQ(dialog.title, "Select Folder");
    EXPECT_EQ(dialog.filter, "CV Desk Files|*.rsm;*.ltr|Resumes (*.rsm)|*.rsm|Letters (*.ltr)|*.ltr|"
                             "All Files (*.*)|*.*");
    EXPECT_EQ(dialog.initialFolder, Path("home/Documents"));  // the user's data folder at first
    EXPECT_TRUE(dialog.flags & OFN_HIDEREADONLY);
    EXPECT_TRUE(dialog.flags & OFN_EXPLORER);
    EXPECT_EQ(std::string(name), Path("home/Documents/cv.rsm"));
    EXPECT_EQ(std::string(manager->m_strMRUFolder), Path("home/Documents/"));
}

TEST_F(DocManagerTest, SaveWithATemplateAddsItsExtension) {
    std::filesystem::create_directories(Path("work"));
    manager->SetMRUFolder(Path("work").c_str());
    struct Case {
        const char* typed;
        std::string saved;
    } cases[] = {
        {"first", Path("work/first.rsm")},
        {"second.txt", Path("work/second.txt")},  // a typed extension stays
    };
    for (const Case& c : cases) {
        platform::testing::PushFileDialogAnswer(c.typed);
        CString name;
        ASSERT_TRUE(manager->DoPromptFileName(name, IDS_ENV_SELECT_FOLDER, 0, FALSE, resume)) << c.typed;
        EXPECT_EQ(std::string(name), c.saved);
        EXPECT_EQ(LastDialog().filter, "Resumes (*.rsm)|*.rsm");
        EXPECT_EQ(LastDialog().initialFolder, Path("work"));
    }
}

TEST_F(DocManagerTest, AutoSaveNamesAreNeverProposed) {
    std::string proposed;
    platform::testing::SetCommonDialogObserver([&](HWND dialog, CommonDialogKind) {
        proposed = resenv_test::ItemText(dialog, edt1);
    });
    struct Case {
        const char* name;
        const char* proposed;
    } cases[] = {{"_~W1234.rsm", "Untitled"}, {"_~wcopy", "Untitled"}, {"_~ letter", "_~ letter"}, {"Mine", "Mine"}};
    for (const Case& c : cases) {
        platform::testing::PushFileDialogCancel();
        CString name = c.name;
        EXPECT_FALSE(manager->DoPromptFileName(name, IDS_ENV_SELECT_FOLDER, 0, FALSE, letter));
        EXPECT_EQ(proposed, c.proposed) << c.name;
    }
}

TEST_F(DocManagerTest, DeletedFolderStartsInTheUserDataFolder) {
    manager->SetMRUFolder(Path("gone").c_str());
    platform::testing::PushFileDialogCancel();
    CString name;
    EXPECT_FALSE(manager->DoPromptFileName(name, IDS_ENV_SELECT_FOLDER, 0, TRUE, nullptr));
    EXPECT_EQ(LastDialog().initialFolder, Path("home/Documents"));
    EXPECT_EQ(std::string(CVtDocManager::GetFolder("C:\\docs\\cv.rsm")), "C:\\docs\\");
}

// --- File Locations ---------------------------------------------------------

class FileLocationsTest : public DocManagerTest {
protected:
    struct State {
        bool documents = false;
        bool custom = false;
        bool radiosEnabled = false;
        bool browseEnabled = false;
        bool policyShown = false;
        std::string folder;
    };
    static State Read(HWND dialog) {
        State s;
        s.documents = ::IsDlgButtonChecked(dialog, IDC_ENV_FILELOC_DOCUMENTS) == BST_CHECKED;
        s.custom = ::IsDlgButtonChecked(dialog, IDC_ENV_FILELOC_CUSTOM) == BST_CHECKED;
        s.radiosEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_ENV_FILELOC_DOCUMENTS)) != FALSE;
        s.browseEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_ENV_FILELOC_BROWSE)) != FALSE;
        s.policyShown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_ENV_FILELOC_POLICY)) != FALSE;
        s.folder = resenv_test::ItemText(dialog, IDC_ENV_FILELOC_FOLDER);
        return s;
    }
    static void ClickItem(HWND dialog, int id) {
        platform::testing::Click(::GetDlgItem(dialog, id));
        platform::testing::PumpUntilIdle();
    }
    std::string DefaultPath() { return std::string(app.GetProfileString("options", "DefaultPath", "")); }
};

TEST_F(FileLocationsTest, ChoosingACustomFolder) {
    std::filesystem::create_directories(Path("chosen"));
    std::vector<State> states;
    {
        DialogScript script(IDC_ENV_FILELOC_FOLDER, {[&](HWND dialog) {
                                states.push_back(Read(dialog));
                                platform::testing::PushBrowseFolderAnswer(Path("chosen"));
                                ClickItem(dialog, IDC_ENV_FILELOC_CUSTOM);
                                states.push_back(Read(dialog));
                                platform::testing::SaveWindowPng(
                                    dialog,
                                    platform::testing::BuildPath("KVRESDATA100_PICTURES", "/file_locations.png"));
                                ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                            }});
        CFileLocationsDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states[0].documents);
    EXPECT_FALSE(states[0].browseEnabled);
    EXPECT_TRUE(states[0].radiosEnabled);
    EXPECT_FALSE(states[0].policyShown);
    EXPECT_TRUE(states[1].custom);
    EXPECT_TRUE(states[1].browseEnabled);
    EXPECT_EQ(states[1].folder, Path("chosen"));
    EXPECT_EQ(DefaultPath(), Path("chosen"));
    EXPECT_EQ(std::string(manager->m_strMRUFolder), Path("chosen"));  // the document manager starts there
    EXPECT_EQ(std::string(CFileLocationsDlg::GetDefaultFolder()), Path("chosen"));
}

TEST_F(FileLocationsTest, CancelledPickerKeepsMyDocuments) {
    std::vector<State> states;
    DialogScript script(IDC_ENV_FILELOC_FOLDER, {[&](HWND dialog) {
                            platform::testing::PushBrowseFolderCancel();
                            ClickItem(dialog, IDC_ENV_FILELOC_CUSTOM);
                            states.push_back(Read(dialog));
                            // Back to "My Documents" from a custom folder empties it.
                            ::SetDlgItemTextA(dialog, IDC_ENV_FILELOC_FOLDER, "/srv/x");
                            ClickItem(dialog, IDC_ENV_FILELOC_DOCUMENTS);
                            states.push_back(Read(dialog));
                        }});
    CFileLocationsDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states[0].documents);
    EXPECT_FALSE(states[0].custom);
    EXPECT_TRUE(states[1].documents);
    EXPECT_EQ(states[1].folder, "");
}

TEST_F(FileLocationsTest, PolicyFixesTheFolder) {
    struct Case {
        const char* policy;
        bool custom;
    } cases[] = {{"", false}, {"/srv/policy", true}};
    app.WriteProfileString("options", "DefaultPath", "/home/own");
    for (const Case& c : cases) {
        SetPolicy(HKEY_CURRENT_USER, "DefaultFolder", c.policy);
        State state;
        {
            DialogScript script(IDC_ENV_FILELOC_FOLDER, {[&](HWND dialog) {
                                    state = Read(dialog);
                                    ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                                }});
            CFileLocationsDlg dialog;
            EXPECT_EQ(dialog.DoModal(), IDOK);
        }
        EXPECT_TRUE(state.policyShown) << c.policy;
        EXPECT_FALSE(state.radiosEnabled);
        EXPECT_FALSE(state.browseEnabled);
        EXPECT_EQ(state.custom, c.custom);
        EXPECT_EQ(state.documents, !c.custom);
        EXPECT_EQ(state.folder, c.policy);
        // The user's own choice is kept under the policy.
        EXPECT_EQ(DefaultPath(), "/home/own");
        EXPECT_EQ(std::string(CFileLocationsDlg::GetDefaultFolder()), *c.policy ? c.policy : Path("home/Documents"));
    }
}

// --- CV wording -------------------------------------------------------------

struct WordingProbe : CTranslateCVStrings {
    using CTranslateCVStrings::ApplyCVWording;
    using CTranslateCVStrings::Subst;
};

class CVWordingTest : public ResEnvTest {};

TEST_F(CVWordingTest, OffInThisProgram) {
    ASSERT_FALSE(CVariant::IsFeatureEnabled(CVariant::featureCVWording));
    CString text = "Resume Color";
    CTranslateCVStrings::Translate(&text, 0);
    EXPECT_EQ(std::string(text), "Resume Color");
    EXPECT_EQ(std::string(WordingProbe::Subst("my resume.rsm", 0)), "my resume.rsm");

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 10, "New Resume");
    CTranslateCVStrings::Translate(&menu, TRUE);
    CString item;
    menu.GetMenuString(0, item, MF_BYPOSITION);
    EXPECT_EQ(std::string(item), "New Resume");

    CTranslateCVStrings::MessageBoxA(CWindowsResource(CKvResData100::GetInstanceHandle(), IDS_ENV_FAMILY_FILES, nullptr),
                                     IDS_ENV_UNTITLED, MB_OK, 0);
    const auto boxes = platform::testing::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "CV Desk Files");
}

TEST_F(CVWordingTest, TheWordingItself) {
    struct Case {
        const char* text;
        UINT flags;
        const char* result;
    } cases[] = {
        {"New Resume... resume.rsm R&SM C&olor Color", 0, "New CV... CV.cv &CV C&olour Colour"},
        {"CV Desk Files", 0, "CV Desk International Files"},
        {"\nResume\nResume\nResumes (*.rsm)\n.rsm\nCvDesk.Resume\nResume", CTranslateCVStrings::flagTemplateString,
         "\nCV\nCV\nCVs (*.cv)\n.cv\nCvDesk.Resume\nCV\n"},  // line 5 keeps its identifier
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(WordingProbe::ApplyCVWording(c.text, c.flags)), c.result);
}

}  // namespace
