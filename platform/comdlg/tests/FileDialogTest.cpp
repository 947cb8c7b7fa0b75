// GetOpenFileName / GetSaveFileName: the answers entered into the dialog,
// its validation and messages, and what the structure receives.
#include "CommonDialogTestSupport.h"

#include <cstring>

namespace comdlg_test {
namespace {

using platform::testing::FileDialogAnswer;
using platform::testing::PushFileDialogAnswer;
using platform::testing::RecordedCommonDialogs;
using platform::testing::RecordedMessageBoxes;

// Drives GetOpenFileNameA and GetSaveFileNameA with scripted names and checks the returned path,
// offsets, flags, message boxes and hook calls. A test prepares files in the temporary folder,
// builds the structure with Ofn, queues its answers and then makes the call. A refused name leaves
// the dialog open for the next queued answer, and an empty queue cancels it, so the number of
// answers decides how a run ends. The hooks report through globals that a test sets or resets
// first. The filter below holds name and pattern pairs; its written final NUL and the literal's
// own one form the empty string that ends the list.
const char kFilter[] = "Documents (*.doc;*.rtf)\0*.doc;*.rtf\0Text (*.txt)\0*.txt\0All files\0*.*\0";

class FileDialogTest : public CommonDialogTest {
protected:
    // The buffers are fixture members, so the pointers stay valid in the returned copy. file_ is
    // not cleared here: a second dialog in the same test starts with the earlier result as its
    // initial name.
    OPENFILENAMEA Ofn(DWORD flags) {
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = kFilter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file_;
        ofn.nMaxFile = sizeof file_;
        ofn.lpstrFileTitle = title_;
        ofn.nMaxFileTitle = sizeof title_;
        // Dir() returns a temporary string; without this copy lpstrInitialDir would dangle as soon
        // as the statement ended.
        dirCopy_ = Dir();
        ofn.lpstrInitialDir = dirCopy_.c_str();
        ofn.Flags = flags;
        return ofn;
    }
    char file_[1024] = {};
    char title_[256] = {};
    std::string dirCopy_;
};

TEST_F(FileDialogTest, StructureSizeIsChecked) {
    struct Case {
        DWORD size;
        BOOL ok;
    };
    // Two sizes are valid: the full structure and the shorter one of older programs. The rows 4
    // bytes off show that the sizes are matched and not treated as a range.
    const Case cases[] = {
        {sizeof(OPENFILENAMEA), TRUE},
        {OPENFILENAME_SIZE_VERSION_400A, TRUE},
        {0, FALSE},
        {sizeof(OPENFILENAMEA) + 4, FALSE},
        {OPENFILENAME_SIZE_VERSION_400A - 4, FALSE},
    };
    MakeFile("a.txt");
    for (const Case& c : cases) {
        OPENFILENAMEA ofn = Ofn(OFN_EXPLORER);
        ofn.lStructSize = c.size;
        // Queued for the failing rows too, so that FALSE there comes from the size check and not
        // from a missing answer.
        PushFileDialogAnswer("a.txt");
        EXPECT_EQ(GetOpenFileNameA(&ofn), c.ok) << c.size;
        EXPECT_EQ(CommDlgExtendedError(), c.ok ? 0u : DWORD(CDERR_STRUCTSIZE)) << c.size;
        // A row refused for its size never used its answer; left in the queue, it would be there
        // for the next row.
        platform::testing::ClearCommonDialogAnswers();
    }
    EXPECT_FALSE(GetOpenFileNameA(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
}

TEST_F(FileDialogTest, InitialNameErrors) {
    struct Case {
        const char* what;
        const char* initial;
        DWORD maxFile;  // 0: the whole buffer
        DWORD error;
    };
    // In the last row the limit of 3 covers just "abc", so no terminating NUL lies inside the
    // buffer the caller declared, although the real buffer is larger.
    const Case cases[] = {
        {"no buffer size", "", 1, 0},  // an empty name in a one-character buffer is fine
        {"invalid character", "a|b.doc", 0, FNERR_INVALIDFILENAME},
        {"control character", "a\tb.doc", 0, FNERR_INVALIDFILENAME},
        {"not terminated", "abcdef", 3, FNERR_INVALIDFILENAME},
    };
    for (const Case& c : cases) {
        OPENFILENAMEA ofn = Ofn(OFN_EXPLORER);
        std::strcpy(file_, c.initial);
        if (c.maxFile != 0) ofn.nMaxFile = c.maxFile;
        EXPECT_FALSE(GetOpenFileNameA(&ofn)) << c.what;  // no answer: cancelled, or the error
        // Every row returns FALSE, so the extended error is what separates the first one, a plain
        // cancel, from the bad names.
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
    }
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER);
    ofn.lpstrFile = nullptr;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
}

TEST_F(FileDialogTest, NoAnswerCancelsWithoutError) {
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER);
    ofn.lpstrTitle = "Pick a resume";
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    auto records = RecordedCommonDialogs();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, platform::testing::CommonDialogKind::Open);
    EXPECT_EQ(records[0].title, "Pick a resume");
    EXPECT_EQ(records[0].initialFolder, Dir());
    // The record joins the NUL-separated filter with bars: three name and pattern pairs give six
    // fields and five bars.
    EXPECT_EQ(records[0].filter, "Documents (*.doc;*.rtf)|*.doc;*.rtf|Text (*.txt)|*.txt|All files|*.*");
    EXPECT_FALSE(records[0].answered);
}

TEST_F(FileDialogTest, OpenGivesPathOffsetsAndTitle) {
    MakeFile("letter.rtf");
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_FILEMUSTEXIST);
    PushFileDialogAnswer("letter.rtf");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    std::string expected = Path("letter.rtf");
    EXPECT_EQ(std::string(file_), expected);
    // Offsets count from the start of the path. With "/tmp/comdlg_test_XXXXXX/letter.rtf", 34
    // characters long, the name starts at 34 - 10 = 24 and the extension, after its dot, at 34 - 3
    // = 31.
    EXPECT_EQ(ofn.nFileOffset, expected.size() - std::strlen("letter.rtf"));
    EXPECT_EQ(ofn.nFileExtension, expected.size() - 3);
    EXPECT_STREQ(title_, "letter.rtf");
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_TRUE(RecordedCommonDialogs().at(0).answered);
}

TEST_F(FileDialogTest, DefaultExtensionAndFilterIndex) {
    struct Case {
        const char* typed;
        int filterIndex;
        const char* defExt;
        const char* expected;
        DWORD filterOut;
    };
    // A filter index of 0 in the answer leaves the filter from Ofn, number 1, in place, which is
    // why those rows expect 1 back.
    const Case cases[] = {
        {"resume", 0, "doc", "resume.doc", 1},       // the filter's first pattern names "doc"
        {"resume", 2, "doc", "resume.txt", 2},       // the chosen filter's extension
        {"resume", 3, "doc", "resume.doc", 3},       // "*.*" names none: lpstrDefExt
        {"resume.rtf", 0, "doc", "resume.rtf", 1},   // typed extensions stay
        {"resume", 0, nullptr, "resume", 1},         // no lpstrDefExt: nothing added
        {"resume.", 0, "doc", "resume.", 1},         // a trailing dot means no extension
    };
    for (const Case& c : cases) {
        OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_OVERWRITEPROMPT);
        ofn.lpstrDefExt = c.defExt;
        PushFileDialogAnswer(c.typed, c.filterIndex);
        ASSERT_TRUE(GetSaveFileNameA(&ofn)) << c.typed;
        EXPECT_EQ(std::string(file_), Path(c.expected)) << c.typed << " " << c.filterIndex;
        EXPECT_EQ(ofn.nFilterIndex, c.filterOut) << c.typed;
        // Otherwise this row's result would be the initial name of the next dialog.
        file_[0] = '\0';
    }
}

TEST_F(FileDialogTest, FileMustExistRefusesWithMessage) {
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_FILEMUSTEXIST);
    // The only answer is refused, so the dialog then finds the queue empty and cancels itself.
    PushFileDialogAnswer("missing.doc");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);  // refused, then cancelled
    auto boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "missing.doc\nFile not found.\nCheck the file name and try again.");
    // A second answer after the refusal is taken.
    MakeFile("there.doc");
    // The same ofn is used again. The message box of the first run is still recorded, so from here
    // the path is checked and not the number of boxes.
    PushFileDialogAnswer("missing.doc");
    PushFileDialogAnswer("there.doc");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(file_), Path("there.doc"));
}

TEST_F(FileDialogTest, PathMustExist) {
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_PATHMUSTEXIST);
    // The folder "nowhere" is never made; the file itself would be new, which is fine when saving.
    PushFileDialogAnswer("nowhere/new.doc");
    EXPECT_FALSE(GetSaveFileNameA(&ofn));
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_NE(RecordedMessageBoxes()[0].text.find("Path does not exist."), std::string::npos);
}

TEST_F(FileDialogTest, OverwritePrompt) {
    MakeFile("cv.doc");
    struct Case {
        int answer;
        BOOL result;
    };
    for (const Case& c : {Case{IDYES, TRUE}, Case{IDNO, FALSE}}) {
        // Clears the records so that exactly one box is expected per pass. The file cv.doc stays
        // on disk.
        Clear();
        OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_OVERWRITEPROMPT);
        // Must be queued before the call, because the prompt comes up while GetSaveFileNameA is
        // still running.
        platform::testing::PushMessageBoxAnswer(c.answer);
        PushFileDialogAnswer("cv.doc");
        // Yes accepts the name. No returns to the dialog, which has no second answer and is
        // cancelled.
        EXPECT_EQ(GetSaveFileNameA(&ofn), c.result);
        auto boxes = RecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "cv.doc already exists.\nDo you want to replace it?");
        // The mask strips the icon and default button bits and leaves the set of buttons.
        EXPECT_EQ(boxes[0].type & MB_TYPEMASK, UINT(MB_YESNO));
        EXPECT_EQ(boxes[0].caption, "Save As");
    }
    // No keeps the dialog open: the next name is taken.
    Clear();
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_OVERWRITEPROMPT);
    platform::testing::PushMessageBoxAnswer(IDNO);
    PushFileDialogAnswer("cv.doc");
    PushFileDialogAnswer("cv2.doc");
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(file_), Path("cv2.doc"));
    EXPECT_FALSE(fs::exists(Path("cv2.doc")));  // the creation test leaves nothing behind
}

TEST_F(FileDialogTest, InvalidNameUnlessNoValidate) {
    // The extra flags double as the switch for the expectations: 0 means the name is checked and
    // refused, nonzero means it passes as typed.
    for (DWORD extra : {DWORD(0), DWORD(OFN_NOVALIDATE | OFN_NOTESTFILECREATE)}) {
        Clear();
        OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | extra);
        PushFileDialogAnswer("a|b.doc");
        EXPECT_EQ(GetSaveFileNameA(&ofn), extra ? TRUE : FALSE);
        if (extra) {
            EXPECT_EQ(std::string(file_), Path("a|b.doc"));
        } else {
            ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
            EXPECT_EQ(RecordedMessageBoxes()[0].text, "a|b.doc\nThe file name is not valid.");
        }
    }
    // OFN_NOVALIDATE keeps the overwrite prompt.
    MakeFile("kept.doc");
    Clear();
    // Validation and the overwrite prompt are separate: the existing file still raises one box,
    // and No followed by an empty queue cancels.
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_NOVALIDATE | OFN_OVERWRITEPROMPT);
    platform::testing::PushMessageBoxAnswer(IDNO);
    PushFileDialogAnswer("kept.doc");
    EXPECT_FALSE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
}

TEST_F(FileDialogTest, CreatePrompt) {
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_CREATEPROMPT);
    // The answer Yes lets an open dialog return a name for which no file exists.
    platform::testing::PushMessageBoxAnswer(IDYES);
    PushFileDialogAnswer("fresh.doc");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].text, "fresh.doc\nThis file does not exist.\nDo you want to create it?");
}

TEST_F(FileDialogTest, BufferTooSmallGivesNeededSize) {
    MakeFile("a-rather-long-name.doc");
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER);
    // Eight bytes cannot hold the temporary folder's path, let alone the name.
    char small[8] = {};
    ofn.lpstrFile = small;
    ofn.nMaxFile = sizeof small;
    PushFileDialogAnswer("a-rather-long-name.doc");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    // On this error the first two bytes of the buffer carry the needed size, NUL included: 24 for
    // the folder and slash + 22 for the name + 1 = 47. memcpy reads them without assuming a WORD's
    // alignment.
    WORD needed = 0;
    std::memcpy(&needed, small, 2);
    EXPECT_EQ(needed, Path("a-rather-long-name.doc").size() + 1);
}

TEST_F(FileDialogTest, MultipleSelectionFormats) {
    MakeFile("one.doc");
    MakeFile("two.doc");
    {
        OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
        PushFileDialogAnswer("\"one.doc\" \"two.doc\"");
        ASSERT_TRUE(GetOpenFileNameA(&ofn));
        std::string folder = Dir();
        // The explorer format is folder, NUL, first name, NUL, second name, NUL, NUL. Reading the
        // buffer as a C string therefore gives the folder alone.
        ASSERT_EQ(std::string(file_), folder);
        EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);
        const char* p = file_ + folder.size() + 1;
        EXPECT_STREQ(p, "one.doc");
        // Steps over the name and its NUL to the next entry.
        p += std::strlen(p) + 1;
        EXPECT_STREQ(p, "two.doc");
        p += std::strlen(p) + 1;
        EXPECT_EQ(*p, '\0');  // the list ends with an empty string
    }
    {
        // Without OFN_EXPLORER the same answer comes back as one string, with spaces between the
        // folder and the names.
        OPENFILENAMEA ofn = Ofn(OFN_ALLOWMULTISELECT);
        PushFileDialogAnswer("\"one.doc\" \"two.doc\"");
        ASSERT_TRUE(GetOpenFileNameA(&ofn));
        EXPECT_EQ(std::string(file_), Dir() + " one.doc two.doc");
    }
}

TEST_F(FileDialogTest, InitialPathInFileAndSeparatorKept) {
    MakeFolder("sub");
    MakeFile("sub/notes.txt");
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER);
    // With no initial folder given, the dialog has to take it from the path already in the file
    // buffer.
    ofn.lpstrInitialDir = nullptr;
    std::string given = Dir() + "\\sub\\draft.txt";
    std::strcpy(file_, given.c_str());
    // Filter 2 is the text filter, matching the .txt name.
    PushFileDialogAnswer("notes.txt", 2);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    std::string expected = Dir() + "/sub/notes.txt";
    // The caller wrote its path with backslashes, so the result is expected with backslashes as
    // well, while the record of the initial folder keeps forward slashes.
    for (char& ch : expected)
        if (ch == '/') ch = '\\';
    EXPECT_EQ(std::string(file_), expected);
    EXPECT_EQ(RecordedCommonDialogs().at(0).initialFolder, Dir() + "/sub");
}

TEST_F(FileDialogTest, CurrentDirectoryFollowsUnlessNoChangeDir) {
    MakeFile("a.doc");
    for (DWORD extra : {DWORD(0), DWORD(OFN_NOCHANGEDIR)}) {
        // Start from a folder that differs from Dir() in each pass, or the change made by the
        // first pass would hide what the second one does.
        ASSERT_TRUE(SetCurrentDirectoryA("/"));
        OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | extra);
        PushFileDialogAnswer("a.doc");
        ASSERT_TRUE(GetOpenFileNameA(&ofn));
        char cwd[1024] = {};
        GetCurrentDirectoryA(sizeof cwd, cwd);
        EXPECT_EQ(std::string(cwd), extra ? std::string("/") : Dir()) << extra;
    }
}

TEST_F(FileDialogTest, ReadOnlyBox) {
    MakeFile("a.doc");
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER);
    FileDialogAnswer a;
    a.name = "a.doc";
    a.readOnly = true;
    platform::testing::PushFileDialogAnswer(a);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    // The box's state comes back in the same Flags field the caller passed in.
    EXPECT_TRUE(ofn.Flags & OFN_READONLY);
}

// The explorer hook: WM_INITDIALOG with the structure, then the CDN_
// notifications in order; CDN_FILEOK may refuse.
struct HookLog {
    std::vector<UINT> codes;
    LPARAM initParam = 0;
    // The hook clears this when it refuses, so a run refuses at most one name.
    bool refuseFirst = false;
    std::string folderAtInit;
};
// ExplorerHook uses this without a null test; set it before the dialog opens and reset it before
// the log goes out of scope.
HookLog* gLog = nullptr;

// An explorer hook belongs to a child dialog, so the file dialog itself is its parent, and CDM_
// messages must be sent there.
UINT_PTR CALLBACK ExplorerHook(HWND child, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        gLog->initParam = lParam;
        return TRUE;
    }
    if (msg == WM_NOTIFY) {
        auto* n = reinterpret_cast<OFNOTIFYA*>(lParam);
        gLog->codes.push_back(n->hdr.code);
        if (n->hdr.code == CDN_INITDONE) {
            char folder[1024] = {};
            SendMessageA(GetParent(child), CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
            gLog->folderAtInit = folder;
        }
        if (n->hdr.code == CDN_FILEOK && gLog->refuseFirst) {
            gLog->refuseFirst = false;
            // A dialog procedure's return value only says that the message was handled. The actual
            // reply goes into DWLP_MSGRESULT, where nonzero keeps the dialog open; both parts are
            // needed.
            SetWindowLongPtrA(child, DWLP_MSGRESULT, 1);
            return TRUE;
        }
    }
    return 0;
}

TEST_F(FileDialogTest, ExplorerHookNotifications) {
    MakeFile("a.doc");
    HookLog log;
    log.refuseFirst = true;
    gLog = &log;
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_ENABLEHOOK);
    ofn.lpfnHook = ExplorerHook;
    // The first time, the user clicks the file in the list.
    bool clicked = false;
    platform::testing::SetCommonDialogObserver([&](HWND dlg, platform::testing::CommonDialogKind) {
        // The observer can be called again for the second answer; a second click would add another
        // CDN_SELCHANGE to the log.
        if (clicked) return;
        clicked = true;
        HWND list = GetDlgItem(dlg, lst1);
        RECT r{};
        // The rectangle is in the list's client coordinates; the click goes to its centre.
        SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        platform::testing::Click(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    });
    // An empty answer types nothing and keeps the name the click selected. The hook refuses that
    // one, so the second answer is needed to finish.
    PushFileDialogAnswer("");
    PushFileDialogAnswer("a.doc");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    gLog = nullptr;
    EXPECT_EQ(log.initParam, reinterpret_cast<LPARAM>(&ofn));
    EXPECT_EQ(log.folderAtInit, Dir());
    // One CDN_FILEOK for the refused name and one for the accepted name; the click accounts for
    // the single CDN_SELCHANGE.
    const std::vector<UINT> expected = {CDN_INITDONE, CDN_FOLDERCHANGE, CDN_SELCHANGE, CDN_FILEOK, CDN_FILEOK};
    EXPECT_EQ(log.codes, expected);
}

TEST_F(FileDialogTest, HookWithoutProcedureFails) {
    // Ofn leaves lpfnHook null, so the flag promises a hook that is not there.
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_ENABLEHOOK);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_NOHOOK));
}

TEST_F(FileDialogTest, TypedFolderOpensItAndWildcardBecomesCustomFilter) {
    MakeFolder("sub");
    MakeFile("sub/plan.doc");
    // The caller's buffer starts with its own label; the dialog writes the last typed pattern
    // behind it. The pattern must therefore begin at strlen("Mine") + 1 = 5.
    char custom[64] = "Mine\0";
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_FILEMUSTEXIST);
    ofn.lpstrCustomFilter = custom;
    ofn.nMaxCustFilter = sizeof custom;
    PushFileDialogAnswer("sub");      // opens the folder, the dialog stays
    PushFileDialogAnswer("*.doc");    // a pattern: the list shows it, the dialog stays
    // Resolved in the folder opened by the first answer, so the result lies in "sub".
    PushFileDialogAnswer("plan.doc");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(file_), Path("sub/plan.doc"));
    EXPECT_STREQ(custom, "Mine");
    EXPECT_STREQ(custom + 5, "*.doc");
    EXPECT_EQ(ofn.nFilterIndex, 0u);  // the custom filter
}

TEST_F(FileDialogTest, DoubleClickOnFolderOpensIt) {
    MakeFolder("Letters");
    MakeFile("Letters/cover.doc");
    platform::testing::SetCommonDialogObserver([](HWND dlg, platform::testing::CommonDialogKind) {
        HWND list = GetDlgItem(dlg, lst1);
        // The list shows folders in brackets. A start index of -1 searches from the top.
        LRESULT index = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>("[Letters]"));
        ASSERT_GE(index, 0);
        RECT r{};
        SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        platform::testing::DoubleClick(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    });
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_FILEMUSTEXIST);
    // The double click has changed the folder by the time this name is entered, so it is found in
    // Letters and not in the temporary folder.
    PushFileDialogAnswer("cover.doc");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(file_), Path("Letters/cover.doc"));
}

// A hook without OFN_EXPLORER sees the dialog's own messages and may refuse
// the name through FILEOKSTRING.
int gFileOkAsked = 0;
UINT_PTR CALLBACK OldStyleHook(HWND, UINT msg, WPARAM, LPARAM lParam) {
    static const UINT fileOk = RegisterWindowMessageA(FILEOKSTRINGA);
    if (msg == fileOk) {
        auto* ofn = reinterpret_cast<OPENFILENAMEA*>(lParam);
        ++gFileOkAsked;
        // The candidate name is already in lpstrFile when the message arrives. Nonzero refuses it
        // and keeps the dialog open.
        return std::strstr(ofn->lpstrFile, "refused") != nullptr;
    }
    return 0;
}

TEST_F(FileDialogTest, OldStyleHookRefusesThroughFileOkString) {
    MakeFile("refused.doc");
    MakeFile("taken.doc");
    // The counter is global, so it is reset for a count that belongs to this run.
    gFileOkAsked = 0;
    OPENFILENAMEA ofn = Ofn(OFN_ENABLEHOOK | OFN_FILEMUSTEXIST);
    ofn.lpfnHook = OldStyleHook;
    PushFileDialogAnswer("refused.doc");
    PushFileDialogAnswer("taken.doc");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(gFileOkAsked, 2);
    EXPECT_EQ(std::string(file_), Path("taken.doc"));
}

TEST_F(FileDialogTest, TemplateWithoutExplorerIsRefused) {
    OPENFILENAMEA ofn = Ofn(OFN_ENABLETEMPLATE);
    ofn.lpTemplateName = "FILEOPENORD";
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_NOTEMPLATE));
    // Only the flags change and the template name stays. The dialog now gets as far as looking the
    // resource up, so the error becomes a different one.
    ofn.Flags = OFN_EXPLORER | OFN_ENABLETEMPLATE;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));  // no such resource in this module
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_FINDRESFAILURE));
}

TEST_F(FileDialogTest, TypedNameAndEnterAsAUserWould) {
    MakeFile("typed.doc");
    HWND owner = CreateWindowExA(0, "Static", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    bool ownerDisabled = false;
    HWND dialogOwner = nullptr;
    platform::testing::SetCommonDialogObserver([&](HWND dlg, platform::testing::CommonDialogKind) {
        // Read while the dialog is up: the owner is enabled again once the call returns, so it
        // would be too late afterwards.
        ownerDisabled = !IsWindowEnabled(owner);
        dialogOwner = GetWindow(dlg, GW_OWNER);
        HWND edit = GetDlgItem(dlg, edt1);
        // Typed characters go to the window with the focus, so the edit box must have it first.
        SetFocus(edit);
        platform::testing::TypeText("typed.doc");
        platform::testing::PressKey(VK_RETURN);
    });
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_FILEMUSTEXIST);
    ofn.hwndOwner = owner;
    PushFileDialogAnswer("");  // the observer types the name
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(file_), Path("typed.doc"));
    EXPECT_TRUE(ownerDisabled);  // the modal loop disables the owner
    EXPECT_EQ(dialogOwner, owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

// An explorer template by handle: a child dialog under the standard
// controls, its controls seen by the hook.
std::vector<WORD> ChildTemplateWithCheckBox() {
    // Builds a dialog template in memory as 16-bit words: the header with style, extended style,
    // item count, position, size, menu, class and title, then one item.
    std::vector<WORD> w;
    auto dword = [&](DWORD v) {
        // Low word first, the order a 32-bit value has in little-endian memory.
        w.push_back(LOWORD(v));
        w.push_back(HIWORD(v));
    };
    dword(WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_3DLOOK | WS_CLIPSIBLINGS);
    dword(0);
    w.insert(w.end(), {1, 0, 0, 200, 20, 0, 0, 0});  // one item, 200x20, no menu, class or title
    // An item must start on a 32-bit boundary. The header is 2 + 2 + 8 = 12 words, so nothing is
    // added now; a title of odd length would need it.
    if (w.size() % 2) w.push_back(0);
    dword(WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP);
    dword(0);
    // Position 7, 4 and size 120x10, then the control ID that TemplateHook looks up. 0xFFFF
    // announces a predefined class by number, here the button.
    w.insert(w.end(), {7, 4, 120, 10, 0x0500, 0xFFFF, 0x0080});
    for (char c : std::string("Use as template")) w.push_back(static_cast<WORD>(c));
    // The first zero ends the text and the second says that no creation data follows.
    w.insert(w.end(), {0, 0});
    return w;
}

HWND gTemplateCheck = nullptr;
UINT_PTR CALLBACK TemplateHook(HWND child, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) gTemplateCheck = GetDlgItem(child, 0x0500);
    return 0;
}

TEST_F(FileDialogTest, ExplorerTemplateByHandle) {
    MakeFile("a.doc");
    // The structure will point into this vector, so it must stay alive and unchanged until the
    // dialog has returned.
    std::vector<WORD> tmpl = ChildTemplateWithCheckBox();
    gTemplateCheck = nullptr;
    int grownBy = 0;
    platform::testing::SetCommonDialogObserver([&](HWND dlg, platform::testing::CommonDialogKind) {
        RECT client{}, ok{};
        GetClientRect(dlg, &client);
        GetWindowRect(GetDlgItem(dlg, IDCANCEL), &ok);
        // GetWindowRect gives screen coordinates, so the bottom edge of Cancel is converted before
        // it is compared with the client height.
        POINT bottom{0, ok.bottom};
        ScreenToClient(dlg, &bottom);
        grownBy = client.bottom - bottom.y;
    });
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER | OFN_ENABLETEMPLATEHANDLE | OFN_ENABLEHOOK);
    // With OFN_ENABLETEMPLATEHANDLE this field holds the template's memory and not a module.
    ofn.hInstance = reinterpret_cast<HINSTANCE>(tmpl.data());
    ofn.lpfnHook = TemplateHook;
    PushFileDialogAnswer("a.doc");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_NE(gTemplateCheck, nullptr);
    EXPECT_GT(grownBy, 25);  // room for the child below the standard controls
}

TEST(GetFileTitleTest, NamesAndSizes) {
    struct Case {
        const char* path;
        WORD size;
        short result;
        const char* title;
    };
    // The result is 0 on success, negative for a path without a usable name, and the needed size
    // when the buffer is too small: "resume.doc" has 10 characters + 1 for the NUL = 11.
    const Case cases[] = {
        {"/tmp/resume.doc", 64, 0, "resume.doc"},
        {"C:\\Letters\\cover.txt", 64, 0, "cover.txt"},
        {"/tmp/resume.doc", 4, 11, ""},   // too small: the size needed
        {"/tmp/", 64, -1, ""},             // no name
        {"/tmp/*.doc", 64, -1, ""},
    };
    for (const Case& c : cases) {
        // A fresh zeroed buffer per row, so an empty title shows that a failed call left no text
        // in it.
        char buf[64] = {};
        EXPECT_EQ(GetFileTitleA(c.path, buf, c.size), c.result) << c.path;
        EXPECT_STREQ(buf, c.title) << c.path;
    }
}

TEST_F(FileDialogTest, PictureOfTheDialog) {
    MakeFolder("Letters");
    MakeFile("resume.doc");
    MakeFile("notes.txt");
    // Installs the observer, so it has to come before the dialog opens.
    TakePictures("open");
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER);
    PushFileDialogAnswer("resume.doc");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    ASSERT_EQ(pictures_.size(), 1u);
    EXPECT_TRUE(IsPicture(pictures_[0], 300, 200));
}

TEST_F(FileDialogTest, AFileHeldWithoutSharingIsRefusedWithAWarningUnlessShareAware) {
    MakeFile("busy.txt");
    MakeFile("free.txt");
    // A share mode of 0 denies every other open while the handle exists; it is kept until both
    // dialogs are done.
    HANDLE held = CreateFileA(Path("busy.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    OPENFILENAMEA ofn = Ofn(OFN_EXPLORER);
    PushFileDialogAnswer("busy.txt");
    PushFileDialogAnswer("free.txt");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(file_), Path("free.txt"));
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_NE(RecordedMessageBoxes()[0].text.find("in use"), std::string::npos);

    ofn = Ofn(OFN_EXPLORER | OFN_SHAREAWARE);
    PushFileDialogAnswer("busy.txt");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(file_), Path("busy.txt"));
    // Still the one box of the first dialog: with OFN_SHAREAWARE the held file is returned without
    // a warning.
    EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
    CloseHandle(held);
}

}  // namespace
}  // namespace comdlg_test
