// The common dialog objects: each round-trips through a scripted answer
// (the structure filled, the answer read back through the accessors), the
// cancel and failure paths, the notifications reaching an overriding
// class (a refusal keeps the dialog up for the next answer), multiple
// selection, the DEVNAMES reader on damaged blocks and the page-setup
// sample drawn through OnDrawPage.
#include <afxdlgs.h>
#include <platform/testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../../comdlg/tests/CommonDialogTestSupport.h"
#include "DocViewResources.h"

namespace {

using platform::testing::CommonDialogKind;

// The common dialogs' own fixture (a temporary folder, the answers and
// records cleared) with the class library's temporary objects let go.
class CommonDialogsTest : public comdlg_test::CommonDialogTest {
protected:
    void SetUp() override {
        // The base makes the temporary folder first, so Dir() is read after it.
        comdlg_test::CommonDialogTest::SetUp();
        dir_ = Dir();
    }
    void TearDown() override {
        // Messages still queued are handled while the fixture is intact. The temporary CWnd
        // objects go after that, since handling a message can create more of them, and the base
        // cleans up last.
        platform::testing::PumpUntilIdle();
        CWnd::DeleteTempMap();
        comdlg_test::CommonDialogTest::TearDown();
    }
    static void Observe(std::function<void(HWND)> f) {
        // Drops the kind of dialog, which the tests here don't need. The function is copied into
        // the observer, but whatever it captured by reference must outlive the dialog's run, so
        // the tests declare those locals before DoModal.
        platform::testing::SetCommonDialogObserver([f](HWND dlg, CommonDialogKind) { f(dlg); });
    }
    static std::vector<platform::testing::CommonDialogRecord> Records() {
        return platform::testing::RecordedCommonDialogs();
    }
    static CString ItemText(HWND dlg, int id) {
        // Zero-filled so that a missing control reads as an empty string. Text longer than 255
        // characters would be cut.
        char text[256] = {};
        ::GetDlgItemTextA(dlg, id, text, sizeof text);
        return CString(text);
    }

    // Kept as a member because lpstrInitialDir stores a bare pointer: the dir_.c_str() given to a
    // dialog must stay valid through DoModal, which a temporary from Dir() would not.
    std::string dir_;
};

// ---------------------------------------------------------------------------
// CFileDialog.

TEST_F(CommonDialogsTest, FileDialogTurnsTheFilterIntoTheStructuresFormWhateverItsEnding) {
    // The same two pairs with two closing bars, one, and none. All three must end up as the same
    // list in the structure.
    const char* filters[] = {"Text (*.txt)|*.txt|All|*.*||", "Text (*.txt)|*.txt|All|*.*|",
                             "Text (*.txt)|*.txt|All|*.*"};
    for (const char* filter : filters) {
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, filter);
        const char* p = dlg.m_ofn.lpstrFilter;
        ASSERT_NE(p, nullptr);
        std::vector<std::string> parts;
        // Walks a list of NUL-terminated strings closed by an empty one. "Text (*.txt)" has 12
        // characters, so p moves 13 to reach "*.txt". If the constructor left out the closing
        // empty string, this loop would run past the list.
        for (; *p != '\0'; p += std::strlen(p) + 1) parts.emplace_back(p);
        EXPECT_EQ(parts, (std::vector<std::string>{"Text (*.txt)", "*.txt", "All", "*.*"})) << filter;
    }
    // Without a filter the pointer stays null instead of pointing at an empty list, while the hook
    // and the Explorer flags are set by the constructor in either case.
    CFileDialog none(TRUE);
    EXPECT_EQ(none.m_ofn.lpstrFilter, nullptr);
    EXPECT_EQ(none.m_ofn.lpfnHook, &AfxCommDlgProc);
    EXPECT_EQ(none.m_ofn.Flags & (OFN_EXPLORER | OFN_ENABLEHOOK), DWORD(OFN_EXPLORER | OFN_ENABLEHOOK));
}

// The user types "notes" and only notes.txt exists. With OFN_FILEMUSTEXIST the answer can succeed
// only if the default extension is added before the file is looked for.
TEST_F(CommonDialogsTest, FileDialogOpensWithTheDefaultExtensionAndGivesThePartsOfTheName) {
    MakeFile("notes.txt");
    CFileDialog dlg(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "Text (*.txt)|*.txt|All|*.*||");
    dlg.m_ofn.lpstrInitialDir = dir_.c_str();
    dlg.m_ofn.lpstrTitle = "Pick a note";
    platform::testing::PushFileDialogAnswer("notes");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.GetPathName(), Path("notes.txt").c_str());
    EXPECT_STREQ(dlg.GetFileName(), "notes.txt");
    EXPECT_STREQ(dlg.GetFileExt(), "txt");
    EXPECT_STREQ(dlg.GetFileTitle(), "notes");
    EXPECT_STREQ(dlg.GetFolderPath(), dir_.c_str());
    EXPECT_FALSE(dlg.GetReadOnlyPref());
    // The object is attached to a window only while the dialog is up, so the accessors above
    // answer from the structure and not from controls.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, CommonDialogKind::Open);
    EXPECT_EQ(records[0].title, "Pick a note");
    // The record gives the filter back in its bar form, without the closing bars.
    EXPECT_EQ(records[0].filter, "Text (*.txt)|*.txt|All|*.*");
    EXPECT_TRUE(records[0].answered);
}

// DoModal returns IDCANCEL both for a user's cancel and for a dialog that could not start.
// CommDlgExtendedError tells them apart: 0 for the cancel, an error code for the failure.
TEST_F(CommonDialogsTest, FileDialogCancelAndFailureGiveCancel) {
    CFileDialog dlg(FALSE, nullptr, "start.txt");
    platform::testing::PushFileDialogCancel();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(::CommDlgExtendedError(), 0u);
    EXPECT_STREQ(dlg.GetPathName(), "start.txt") << "the buffer keeps what it held";

    // The last argument is the structure size, and 12 bytes is no valid OPENFILENAME. No answer is
    // queued, because the dialog fails before it comes up.
    CFileDialog bad(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, nullptr, nullptr, 12);
    EXPECT_EQ(bad.DoModal(), IDCANCEL);
    EXPECT_EQ(::CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    EXPECT_EQ(Records().size(), 1u) << "only the first dialog came up";
}

// Records what the Explorer notifications call, refuses names with "bad",
// and works the dialog from OnInitDone.
class CNotedFileDialog : public CFileDialog {
public:
    using CFileDialog::CFileDialog;
    // Names of the overrides in the order they ran, compared as one list so that a missing, extra
    // or misplaced notification shows up.
    std::vector<std::string> calls;
    std::vector<CString> offered;
    // Taken inside OnInitDone, since after DoModal the object has no window left to ask about.
    HWND parentAtInit = nullptr;
    BOOL attachedAtInit = FALSE;

protected:
    // For an Explorer-style dialog m_hWnd is the hook's child window, so the file dialog itself is
    // its parent. SetControlText, HideControl and SetDefExt act on that parent's controls and
    // settings, which exist by the time this runs.
    void OnInitDone() override {
        calls.push_back("init");
        parentAtInit = ::GetParent(m_hWnd);
        attachedAtInit = CWnd::FromHandlePermanent(m_hWnd) == this;
        SetControlText(IDOK, "Keep");
        HideControl(stc2);
        SetDefExt("doc");
    }
    void OnFolderChange() override { calls.push_back("folder"); }
    void OnTypeChange() override { calls.push_back("type"); }
    void OnFileNameChange() override { calls.push_back("selection"); }
    // A nonzero result refuses the name and keeps the dialog open. Find gives the index of the
    // match or -1, so "bad.doc" gives 0 and is refused, while "good.doc" gives -1 and is accepted.
    BOOL OnFileNameOK() override {
        calls.push_back("ok");
        offered.push_back(GetPathName());
        return GetFileName().Find("bad") >= 0;
    }
};

TEST_F(CommonDialogsTest, ExplorerNotificationsReachTheObjectAndARefusedNameTakesTheNextAnswer) {
    CNotedFileDialog dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, "Text|*.txt|All|*.*||");
    dlg.m_ofn.lpstrInitialDir = dir_.c_str();
    // The 2 selects the second filter, "All", which is what raises the type change. The second
    // answer names no filter and the index stays at 2, so "type" appears once in the expected
    // calls.
    platform::testing::PushFileDialogAnswer("bad", 2);
    platform::testing::PushFileDialogAnswer("good");
    CString okText, specWhileUp, folderWhileUp;
    BOOL typeLabelVisible = TRUE;
    // Runs while the dialog is up, where the accessors must ask the window. Each run overwrites
    // the locals, so the checks below see the state left by the last answer, "good".
    Observe([&](HWND hDlg) {
        okText = ItemText(hDlg, IDOK);
        typeLabelVisible = ::IsWindowVisible(::GetDlgItem(hDlg, stc2));
        specWhileUp = dlg.GetFileName();
        folderWhileUp = dlg.GetFolderPath();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_NE(dlg.parentAtInit, nullptr) << "the object is the hook's child of the file dialog";
    EXPECT_TRUE(dlg.attachedAtInit);
    EXPECT_STREQ(okText, "Keep");
    EXPECT_FALSE(typeLabelVisible);
    EXPECT_STREQ(specWhileUp, "good") << "CDM_GETSPEC while up";
    EXPECT_STREQ(folderWhileUp, dir_.c_str());
    // The default extension SetDefExt gave (the "All" filter names none).
    ASSERT_EQ(dlg.offered.size(), 2u);
    EXPECT_STREQ(dlg.offered[0], Path("bad.doc").c_str());
    EXPECT_STREQ(dlg.GetPathName(), Path("good.doc").c_str());
    // One opening sequence followed by two "ok" calls, the refused name and the accepted one.
    // "selection" is absent because a scripted name is typed and not picked in the list.
    const std::vector<std::string> expected = {"init", "folder", "type", "ok", "ok"};
    EXPECT_EQ(dlg.calls, expected);
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
}

// An old-style dialog: the object is the dialog itself, and the registered
// messages reach it.
class COldStyleFileDialog : public CFileDialog {
public:
    using CFileDialog::CFileDialog;
    // Counts the calls of OnFileNameOK, not just the refusals: the first call sees 0 and refuses,
    // the second sees 1 and accepts, so a finished run leaves 2.
    int refusals = 0;
    std::vector<UINT> selections;

protected:
    BOOL OnFileNameOK() override {
        if (refusals++ == 0) return TRUE;
        return FALSE;
    }
    // Replaces the list instead of adding to it, so the test sees the arguments of the last
    // selection change.
    void OnLBSelChangedNotify(UINT nIDBox, UINT iCurSel, UINT nCode) override {
        selections = {nIDBox, iCurSel, nCode};
    }
};

TEST_F(CommonDialogsTest, OldStyleRegisteredMessagesReachTheVirtualFunctions) {
    MakeFile("a.txt");
    MakeFile("b.txt");
    COldStyleFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Text|*.txt||");
    // The constructor turns OFN_EXPLORER on, so the old style has to be chosen by clearing the
    // flag afterwards and before DoModal.
    dlg.m_ofn.Flags &= ~static_cast<DWORD>(OFN_EXPLORER);
    dlg.m_ofn.lpstrInitialDir = dir_.c_str();
    // The same name twice: OnFileNameOK refuses the first, and the observer changes the second to
    // b.txt before it is accepted.
    platform::testing::PushFileDialogAnswer("a.txt");
    platform::testing::PushFileDialogAnswer("a.txt");
    int steps = 0;
    BOOL attached = FALSE;
    Observe([&](HWND hDlg) {
        // Here the object is attached to the dialog window itself. In the Explorer style this
        // lookup would have to use the hook's child.
        attached = CWnd::FromHandlePermanent(hDlg) == &dlg;
        if (steps++ == 1) {
            // The user picks b.txt in the list on the second try.
            HWND list = ::GetDlgItem(hDlg, lst1);
            // Searching from -1 starts at the top of the list. LB_SETCURSEL sends no
            // LBN_SELCHANGE, so the notification is sent by hand; without it the dialog would not
            // learn of the new selection and a.txt would remain the answer.
            const LRESULT index = ::SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>("b.txt"));
            ::SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
            ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        }
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(attached);
    EXPECT_EQ(dlg.refusals, 2);
    // The list holds a.txt at 0 and b.txt at 1, hence the index 1 between the control's identifier
    // and the code for a plain selection change.
    EXPECT_EQ(dlg.selections, (std::vector<UINT>{lst1, 1u, UINT(CD_LBSELCHANGE)}));
    EXPECT_STREQ(dlg.GetPathName(), Path("b.txt").c_str());
}

// Answers a sharing violation as told, and records the file it was about.
class CShareFileDialog : public CFileDialog {
public:
    // The style is settled here, after the base constructor has set OFN_EXPLORER, so one class
    // serves both ways a sharing violation is reported: by notification and by registered message.
    CShareFileDialog(UINT answer, bool explorer)
        : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST), m_nAnswer(answer) {
        if (!explorer) m_ofn.Flags &= ~static_cast<DWORD>(OFN_EXPLORER);
    }
    std::vector<CString> violations;

protected:
    // The return value decides what the dialog does with the name: OFN_SHAREFALLTHROUGH accepts
    // it, OFN_SHARENOWARN refuses it silently and OFN_SHAREWARN refuses it with the standard
    // warning.
    UINT OnShareViolation(LPCSTR lpszPathName) override {
        violations.emplace_back(lpszPathName);
        return m_nAnswer;
    }
    UINT m_nAnswer;
};

TEST_F(CommonDialogsTest, OnShareViolationDecidesAboutAFileHeldWithoutSharing) {
    MakeFile("busy.txt");
    MakeFile("free.txt");
    // A share mode of 0 makes further attempts to open busy.txt fail with a sharing violation for
    // as long as this handle is open, so it is closed only after the loop.
    HANDLE held = ::CreateFileA(Path("busy.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    struct Case {
        UINT answer;
        bool explorer;
        const char* chosen;
        size_t messages;
    };
    // Falling through returns busy.txt at once. The two refusals make the dialog go on to the
    // second answer, free.txt, and they differ only in the message box, which OFN_SHAREWARN alone
    // brings up.
    const Case cases[] = {
        {OFN_SHAREFALLTHROUGH, true, "busy.txt", 0},
        {OFN_SHARENOWARN, true, "free.txt", 0},
        {OFN_SHAREWARN, true, "free.txt", 1},
        {OFN_SHAREFALLTHROUGH, false, "busy.txt", 0},
        {OFN_SHARENOWARN, false, "free.txt", 0},
    };
    for (const Case& c : cases) {
        // A case that falls through leaves "free.txt" unused in the queue. Without clearing, the
        // next dialog would take it as its first answer, and message boxes from an earlier case
        // would be counted again.
        Clear();
        CShareFileDialog dlg(c.answer, c.explorer);
        dlg.m_ofn.lpstrInitialDir = dir_.c_str();
        platform::testing::PushFileDialogAnswer("busy.txt");
        platform::testing::PushFileDialogAnswer("free.txt");
        ASSERT_EQ(dlg.DoModal(), IDOK) << c.answer << " " << c.explorer;
        EXPECT_STREQ(dlg.GetPathName(), Path(c.chosen).c_str()) << c.answer << " " << c.explorer;
        // One violation in every case: busy.txt is always offered first, and free.txt, when it is
        // reached, is held by nobody.
        ASSERT_EQ(dlg.violations.size(), 1u) << c.answer << " " << c.explorer;
        EXPECT_STREQ(dlg.violations[0], Path("busy.txt").c_str());
        EXPECT_EQ(platform::testing::RecordedMessageBoxes().size(), c.messages) << c.answer << " " << c.explorer;
    }
    ::CloseHandle(held);
}

TEST_F(CommonDialogsTest, MultipleSelectionWalksEachPathInBothForms) {
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) MakeFile(name);
    // The two styles lay out the buffer differently, the Explorer one separating folder and names
    // with NULs and the old one with spaces. The accessors must hide that difference.
    for (const bool explorer : {true, false}) {
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
        if (!explorer) dlg.m_ofn.Flags &= ~static_cast<DWORD>(OFN_EXPLORER);
        // Room for several names, supplied by the caller in place of the object's own buffer. It
        // must outlive both DoModal calls and the walks, which read the paths from it.
        std::vector<char> buffer(2048, '\0');
        dlg.m_ofn.lpstrFile = buffer.data();
        dlg.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
        dlg.m_ofn.lpstrInitialDir = dir_.c_str();
        platform::testing::PushFileDialogAnswer("\"a.txt\" \"c.txt\" \"b.txt\"");
        ASSERT_EQ(dlg.DoModal(), IDOK) << explorer;
        std::vector<std::string> paths;
        // GetNextPathName moves pos on and makes it null after the last name. The paths come in
        // the order typed, a, c, b, and not sorted.
        for (POSITION pos = dlg.GetStartPosition(); pos != nullptr;) paths.emplace_back(dlg.GetNextPathName(pos));
        EXPECT_EQ(paths, (std::vector<std::string>{Path("a.txt"), Path("c.txt"), Path("b.txt")})) << explorer;
        EXPECT_STREQ(dlg.GetFolderPath(), dir_.c_str()) << explorer;

        // One name of a multiple selection is a full path of its own.
        buffer[0] = '\0';
        // The buffer also supplies the name the dialog starts with, so it was emptied first to
        // keep the old selection out of this run.
        platform::testing::PushFileDialogAnswer("b.txt");
        ASSERT_EQ(dlg.DoModal(), IDOK) << explorer;
        // A single name is stored as one full path with no separate folder part. The reader must
        // return it whole and end the walk at once, instead of taking it for a folder without
        // files.
        POSITION pos = dlg.GetStartPosition();
        EXPECT_STREQ(dlg.GetNextPathName(pos), Path("b.txt").c_str());
        EXPECT_EQ(pos, nullptr);
    }
}

TEST_F(CommonDialogsTest, MultipleSelectionTooBigForTheBufferFailsWithTheDocumentedError) {
    std::string names;
    for (int i = 0; i < 30; ++i) {
        // Each name has 36 or 37 characters, 1100 in all for the 30 files before separators. No
        // larger buffer is supplied below, so the selection cannot fit in the object's own.
        const std::string name = "a-rather-long-file-name-number-" + std::to_string(i) + ".txt";
        MakeFile(name);
        names += "\"" + name + "\" ";
    }
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT);
    dlg.m_ofn.lpstrInitialDir = dir_.c_str();
    platform::testing::PushFileDialogAnswer(names);
    // The overflow is reported as a failure and not as a shortened list. IDCANCEL alone would look
    // like a user's cancel, so the extended error is checked as well.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(::CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
}

// The reader of a selection never leaves the buffer, whatever it holds.
class CBufferFileDialog : public CFileDialog {
public:
    // Copies exactly size bytes and adds no NUL, so nMaxFile is the sole limit in the unterminated
    // cases. The flags replace those of the constructor, because they tell the reader which layout
    // to expect.
    CBufferFileDialog(DWORD flags, const char* data, size_t size) : CFileDialog(TRUE), bytes(data, data + size) {
        m_ofn.Flags = flags;
        m_ofn.lpstrFile = bytes.data();
        m_ofn.nMaxFile = static_cast<DWORD>(bytes.size());
    }
    std::vector<std::string> Walk() {
        std::vector<std::string> out;
        // Stops after ten paths, so a reader that failed to advance would give a wrong list
        // instead of hanging the test.
        for (POSITION pos = GetStartPosition(); pos != nullptr && out.size() < 10;) out.emplace_back(GetNextPathName(pos));
        return out;
    }
    std::vector<char> bytes;
};

TEST_F(CommonDialogsTest, TheSelectionReaderStaysInsideTheBuffer) {
    struct Case {
        const char* what;
        DWORD flags;
        // Held as a std::string built with an explicit length, since a plain C string would stop
        // at the first NUL inside the data.
        std::string data;
        std::vector<std::string> paths;
    };
    const DWORD multi = OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    // The folder is joined to each name with the separator it already uses: "/d" and "x" give
    // "/d/x", "C:\d" gives "C:\d\x", and the root "/" gives "/x" without a doubled slash. Where
    // the closing NULs are missing, the end of the buffer ends the name, so the five bytes of
    // "/d", NUL, "xy" give "/d/xy". An empty buffer has no start position at all.
    const Case cases[] = {
        {"explorer list", multi, std::string("/d\0x\0y\0\0", 9), {"/d/x", "/d/y"}},
        {"backslash folder", multi, std::string("C:\\d\0x\0\0", 8), {"C:\\d\\x"}},
        {"root folder", multi, std::string("/\0x\0\0", 5), {"/x"}},
        {"single path", OFN_EXPLORER, std::string("/d/x.txt\0", 9), {"/d/x.txt"}},
        {"list without its last NULs", multi, std::string("/d\0xy", 5), {"/d/xy"}},
        {"unterminated single", OFN_EXPLORER, std::string("abc", 3), {"abc"}},
        {"old style", OFN_ALLOWMULTISELECT, std::string("/d x y\0", 7), {"/d/x", "/d/y"}},
        {"empty", multi, std::string("\0\0", 2), {}},
    };
    for (const Case& c : cases) {
        CBufferFileDialog dlg(c.flags, c.data.data(), c.data.size());
        EXPECT_EQ(dlg.Walk(), c.paths) << c.what;
    }
    // A position that is not in the buffer ends the walk.
    CBufferFileDialog dlg(multi, "/d\0x\0\0", 6);
    // Readable memory outside the dialog's buffer. A reader that followed the position without a
    // range check would return "z" instead of an empty string.
    char elsewhere[4] = "z";
    POSITION pos = reinterpret_cast<POSITION>(elsewhere);
    EXPECT_STREQ(dlg.GetNextPathName(pos), "");
    EXPECT_EQ(pos, nullptr);
}

TEST_F(CommonDialogsTest, DocumentManagerPromptsThroughTheFileDialogWithTheTemplatesFilter) {
    CDocManager manager;
    // The manager takes over the template and deletes it in its destructor, so the test must not.
    manager.AddDocTemplate(new CSingleDocTemplate(IDR_NOTE, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CFrameWnd),
                                                  RUNTIME_CLASS(CView)));
    // A full path without an extension: ".note" in the result has to come from the template's own
    // strings.
    platform::testing::PushFileDialogAnswer(Path("letter"));
    CString name;
    // FALSE asks for a save prompt, and the null template means that the filter is built from the
    // templates the manager holds.
    ASSERT_TRUE(manager.DoPromptFileName(name, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY, FALSE, nullptr));
    EXPECT_STREQ(name, Path("letter.note").c_str());
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, CommonDialogKind::Save);
    // rfind with position 0 tests whether the filter begins with the template's pair; what follows
    // it is left open.
    EXPECT_EQ(records[0].filter.rfind("Note Files (*.note)|*.note|", 0), 0u) << records[0].filter;
    // The call passed only OFN_HIDEREADONLY, so the overwrite prompt must have been added on the
    // way to the dialog.
    EXPECT_TRUE(records[0].flags & OFN_OVERWRITEPROMPT);
    platform::testing::PushFileDialogCancel();
    EXPECT_FALSE(manager.DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_FILEMUSTEXIST, TRUE, nullptr));
    EXPECT_STREQ(name, Path("letter.note").c_str()) << "a cancelled prompt leaves the name";
}

// ---------------------------------------------------------------------------
// CCommonDialog's modal run.

TEST_F(CommonDialogsTest, DoModalDisablesTheOwnerWhileUpAndGivesItBack) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                               nullptr));
    CColorDialog dlg(RGB(1, 2, 3), 0, &owner);
    BOOL enabledWhileUp = TRUE;
    HWND ownerWhileUp = nullptr;
    // The owner's state has to be sampled while the dialog is up, because DoModal enables the
    // owner again before it returns. Starting from TRUE, the flag also shows that the observer
    // ran.
    Observe([&](HWND hDlg) {
        enabledWhileUp = owner.IsWindowEnabled();
        ownerWhileUp = ::GetWindow(hDlg, GW_OWNER);
    });
    platform::testing::PushColorDialogCancel();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(enabledWhileUp);
    EXPECT_EQ(ownerWhileUp, owner.m_hWnd);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    owner.DestroyWindow();
}

// The Help button of any common dialog is the class library's ID_HELP.
template <class Base>
class CHelpedDialog : public Base {
public:
    using Base::Base;
    // Counts the ID_HELP commands that reach the object; one press must give exactly one.
    int helps = 0;

protected:
    afx_msg void OnHelp() { ++helps; }
    DECLARE_MESSAGE_MAP()
};
// The class is a template, so its map needs the template form of the macro, which takes the class,
// its type parameter and the base whose map is searched next.
BEGIN_TEMPLATE_MESSAGE_MAP(CHelpedDialog, Base, Base)
ON_COMMAND(ID_HELP, &CHelpedDialog::OnHelp)
END_MESSAGE_MAP()

TEST_F(CommonDialogsTest, TheHelpButtonIsTheHelpCommand) {
    // Sends what a click on the dialog's own pshHelp button would send. The handler is mapped to
    // ID_HELP, so it runs only if the library translates one into the other.
    auto pressHelp = [](HWND hDlg) {
        ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(pshHelp, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, pshHelp)));
    };
    // The flag asks for a Help button; without it the dialog would have no such control to press.
    CHelpedDialog<CColorDialog> color(0, CC_SHOWHELP);
    Observe(pressHelp);
    platform::testing::PushColorDialogCancel();
    EXPECT_EQ(color.DoModal(), IDCANCEL);
    EXPECT_EQ(color.helps, 1) << "old-style hook";

    CHelpedDialog<CFileDialog> file(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_SHOWHELP);
    platform::testing::PushFileDialogCancel();
    EXPECT_EQ(file.DoModal(), IDCANCEL);
    EXPECT_EQ(file.helps, 1) << "CDN_HELP to the Explorer child";
}

// ---------------------------------------------------------------------------
// CFontDialog.

TEST_F(CommonDialogsTest, FontDialogFillsTheCallersFontAndTheGetters) {
    LOGFONTA initial{};
    std::strcpy(initial.lfFaceName, "Courier New");
    // A negative height means character height without internal leading, in logical units. The
    // answer replaces it, and the test compares the new value through both the caller's font and
    // the object.
    initial.lfHeight = -16;
    CFontDialog dlg(&initial);
    EXPECT_EQ(dlg.m_cf.Flags & CF_INITTOLOGFONTSTRUCT, DWORD(CF_INITTOLOGFONTSTRUCT));
    platform::testing::FontDialogAnswer a;
    a.face = "Times New Roman";
    a.style = "Bold Italic";
    // GetSize answers in tenths of a point, so 14 here is read back as 140.
    a.pointSize = 14;
    a.underline = true;
    a.color = RGB(0, 0, 128);
    platform::testing::PushFontDialogAnswer(a);
    LOGFONTA whileUp{};
    // While the dialog is up, GetCurrentFont asks the dialog for its present choice. After DoModal
    // the same call returns the stored font, which is checked further down.
    Observe([&](HWND) { dlg.GetCurrentFont(&whileUp); });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(whileUp.lfFaceName, "Times New Roman") << "the dialog's font while up";
    EXPECT_STREQ(dlg.GetFaceName(), "Times New Roman");
    EXPECT_STREQ(dlg.GetStyleName(), "Bold Italic");
    EXPECT_EQ(dlg.GetSize(), 140);
    EXPECT_EQ(dlg.GetColor(), RGB(0, 0, 128));
    EXPECT_EQ(dlg.GetWeight(), FW_BOLD);
    EXPECT_TRUE(dlg.IsBold());
    EXPECT_TRUE(dlg.IsItalic());
    EXPECT_TRUE(dlg.IsUnderline());
    EXPECT_FALSE(dlg.IsStrikeOut());
    EXPECT_STREQ(initial.lfFaceName, "Times New Roman") << "the caller's font receives the answer";
    EXPECT_STREQ(dlg.m_lf.lfFaceName, "Times New Roman");
    LOGFONTA after{};
    dlg.GetCurrentFont(&after);
    EXPECT_EQ(after.lfHeight, initial.lfHeight);

    // Starts from the font just chosen, so any write made by a cancelled dialog would show in the
    // face name.
    LOGFONTA kept = initial;
    CFontDialog cancelled(&kept);
    platform::testing::PushFontDialogCancel();
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_STREQ(kept.lfFaceName, "Times New Roman");
}

TEST_F(CommonDialogsTest, FontDialogWithAPrinterListsItsFonts) {
    CDC printer;
    // Attach makes the object the owner of the DC and sets m_hAttribDC as well, the handle that
    // the font dialog takes over below.
    ASSERT_TRUE(printer.Attach(::CreateDCA("winspool", "Print to PDF", nullptr, nullptr)));
    CFontDialog dlg(nullptr, CF_EFFECTS, &printer);
    EXPECT_EQ(dlg.m_cf.hDC, printer.m_hAttribDC);
    platform::testing::FontDialogAnswer a;
    a.face = "Courier New";
    a.pointSize = 12;
    platform::testing::PushFontDialogAnswer(a);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(Records().size(), 1u);
    // Only CF_EFFECTS was passed; the printer DC given to the constructor is what adds the printer
    // fonts.
    EXPECT_TRUE(Records()[0].flags & CF_PRINTERFONTS);
    EXPECT_TRUE(dlg.m_cf.nFontType & PRINTER_FONTTYPE);
    // The answer named no style, so the plain one is reported.
    EXPECT_STREQ(dlg.GetStyleName(), "Regular");
    printer.DeleteDC();
}

// ---------------------------------------------------------------------------
// CColorDialog.

class CPickyColorDialog : public CColorDialog {
public:
    using CColorDialog::CColorDialog;
    std::vector<COLORREF> offered;

protected:
    // GetColor already gives the colour being offered. A nonzero result refuses it and keeps the
    // dialog up, so magenta is turned down and the next scripted answer is taken.
    BOOL OnColorOK() override {
        offered.push_back(GetColor());
        return GetColor() == RGB(255, 0, 255);  // never magenta
    }
};

TEST_F(CommonDialogsTest, ColorDialogOnColorOKCanKeepItOpenForTheNextAnswer) {
    CPickyColorDialog dlg(RGB(0, 0, 255), CC_FULLOPEN);
    // Blue is not zero, so it counts as an initial colour. The default constructor's black is 0
    // and leaves the flag off, as the last part of this test checks.
    EXPECT_EQ(dlg.m_cc.Flags & CC_RGBINIT, DWORD(CC_RGBINIT));
    EXPECT_EQ(dlg.m_cc.lpCustColors, CColorDialog::GetSavedCustomColors());
    platform::testing::PushColorDialogAnswer({RGB(255, 0, 255), false});
    // The true asks for the colour to be added to the custom colours too.
    platform::testing::PushColorDialogAnswer({RGB(10, 20, 30), true});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.offered, (std::vector<COLORREF>{RGB(255, 0, 255), RGB(10, 20, 30)}));
    EXPECT_EQ(dlg.GetColor(), RGB(10, 20, 30));

    // The custom colour added is there for the next colour dialog.
    bool shared = false;
    // The custom colours are one array of 16 shared by the colour dialogs. All slots are searched,
    // so the test does not depend on which one receives the colour.
    for (int i = 0; i < 16; ++i) shared |= CColorDialog::GetSavedCustomColors()[i] == RGB(10, 20, 30);
    EXPECT_TRUE(shared);
    CColorDialog next;
    EXPECT_EQ(next.m_cc.Flags & CC_RGBINIT, 0u) << "black is no initial colour";
    platform::testing::PushColorDialogCancel();
    EXPECT_EQ(next.DoModal(), IDCANCEL);
}

TEST_F(CommonDialogsTest, SetCurrentColorWhileUpChangesTheAnswer) {
    CColorDialog dlg;
    platform::testing::PushColorDialogAnswer({RGB(1, 1, 1), false});
    // The observer runs after the scripted colour is set and before OK, so the later colour
    // replaces RGB(1, 1, 1) in the result.
    Observe([&](HWND) { dlg.SetCurrentColor(RGB(200, 100, 50)); });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), RGB(200, 100, 50));
}

// ---------------------------------------------------------------------------
// CPrintDialog.

void FreeBlocks(HGLOBAL& hDevMode, HGLOBAL& hDevNames) {
    if (hDevMode != nullptr) ::GlobalFree(hDevMode);
    if (hDevNames != nullptr) ::GlobalFree(hDevNames);
    // The parameters are references to the dialog's own fields, so nulling them keeps the
    // structure from holding freed handles that a later call would use or free again.
    hDevMode = hDevNames = nullptr;
}

TEST_F(CommonDialogsTest, PrintDialogGivesRangeCopiesCollateAndTheDC) {
    struct Case {
        DWORD copiesFlag;
        const char* what;
    };
    // A printer that makes copies itself (the PDF printer makes none).
    const char* office = comdlg_test::OfferCopyingPrinter();
    for (const Case& c : {Case{PD_USEDEVMODECOPIES, "the printer makes the copies"},
                          Case{0, "the program makes the copies"}}) {
        // The flag decides where the copy count is kept: in the DEVMODE when the printer makes the
        // copies, in the structure's nCopies when the program does. GetCopies and PrintCollate
        // must give 3 and true either way.
        CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_HIDEPRINTTOFILE | PD_NOSELECTION | c.copiesFlag);
        dlg.m_pd.nMinPage = 1;
        dlg.m_pd.nMaxPage = 9;
        platform::testing::PrintDialogAnswer a;
        a.printer = office;
        a.range = PD_PAGENUMS;
        a.fromPage = 2;
        a.toPage = 5;
        a.copies = 3;
        a.collate = true;
        platform::testing::PushPrintDialogAnswer(a);
        ASSERT_EQ(dlg.DoModal(), IDOK) << c.what;
        EXPECT_TRUE(dlg.PrintRange()) << c.what;
        EXPECT_FALSE(dlg.PrintAll());
        EXPECT_FALSE(dlg.PrintSelection());
        EXPECT_EQ(dlg.GetFromPage(), 2);
        EXPECT_EQ(dlg.GetToPage(), 5);
        EXPECT_EQ(dlg.GetCopies(), 3) << c.what;
        EXPECT_TRUE(dlg.PrintCollate()) << c.what;
        EXPECT_FALSE(dlg.GetDeviceName().IsEmpty());
        EXPECT_FALSE(dlg.GetDriverName().IsEmpty());
        // GetDevMode locks the block to return a pointer into it, so each successful call is
        // matched by a GlobalUnlock once the pointer is no longer used.
        LPDEVMODEA pDevMode = dlg.GetDevMode();
        ASSERT_NE(pDevMode, nullptr);
        EXPECT_STREQ(reinterpret_cast<const char*>(pDevMode->dmDeviceName), dlg.GetDeviceName());
        ::GlobalUnlock(dlg.m_pd.hDevMode);
        // The DC passes to the caller along with the two blocks, so every pass of the loop deletes
        // and frees its own before the next dialog is made.
        HDC hDC = dlg.GetPrinterDC();
        ASSERT_NE(hDC, nullptr) << "the print form returns its DC";
        EXPECT_GT(::GetDeviceCaps(hDC, HORZRES), 0);
        ::DeleteDC(hDC);
        FreeBlocks(dlg.m_pd.hDevMode, dlg.m_pd.hDevNames);
    }
    // Sets an empty printer list, so the copying printer is not still on offer in later tests.
    platform::gdi::SetCupsPrintersForTesting({}, "");
}

TEST_F(CommonDialogsTest, PrintSetupChoosesThePaperAndCreatePrinterDCMakesTheDC) {
    // TRUE selects the setup form, which chooses a printer and paper but returns no DC.
    // CreatePrinterDC makes one later from the blocks the dialog left behind.
    CPrintDialog dlg(TRUE);
    EXPECT_TRUE(dlg.m_pd.Flags & PD_PRINTSETUP);
    platform::testing::PrintDialogAnswer a;
    a.paper = DMPAPER_A4;
    a.orientation = DMORIENT_LANDSCAPE;
    platform::testing::PushPrintDialogAnswer(a);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].kind, CommonDialogKind::PrintSetup);
    EXPECT_EQ(dlg.GetPrinterDC(), nullptr) << "print setup makes no DC";
    LPDEVMODEA pDevMode = dlg.GetDevMode();
    ASSERT_NE(pDevMode, nullptr);
    EXPECT_EQ(pDevMode->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(pDevMode->dmOrientation, DMORIENT_LANDSCAPE);
    ::GlobalUnlock(dlg.m_pd.hDevMode);
    HDC hDC = dlg.CreatePrinterDC();
    ASSERT_NE(hDC, nullptr);
    EXPECT_EQ(dlg.m_pd.hDC, hDC);
    // A page wider than high shows that the DC was made with the chosen DEVMODE and not with the
    // printer's defaults.
    EXPECT_GT(::GetDeviceCaps(hDC, HORZRES), ::GetDeviceCaps(hDC, VERTRES)) << "landscape";
    ::DeleteDC(hDC);

    // Cancel keeps the blocks the dialog was given.
    const HGLOBAL hDevMode = dlg.m_pd.hDevMode;
    platform::testing::PushPrintDialogCancel();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_pd.hDevMode, hDevMode);
    FreeBlocks(dlg.m_pd.hDevMode, dlg.m_pd.hDevNames);
}

TEST_F(CommonDialogsTest, GetDefaultsTakesTheDefaultPrinterWithoutADialog) {
    CPrintDialog dlg(TRUE);
    ASSERT_TRUE(dlg.GetDefaults());
    EXPECT_TRUE(Records().empty());
    EXPECT_FALSE(dlg.GetDeviceName().IsEmpty());
    // The flag is set just for the call. Left on, it would make a later DoModal return the
    // defaults without showing a dialog.
    EXPECT_EQ(dlg.m_pd.Flags & PD_RETURNDEFAULT, 0u);
    // Blocks already there are refused, as PD_RETURNDEFAULT documents.
    EXPECT_FALSE(dlg.GetDefaults());
    EXPECT_EQ(::CommDlgExtendedError(), DWORD(PDERR_RETDEFFAILURE));
    FreeBlocks(dlg.m_pd.hDevMode, dlg.m_pd.hDevNames);
}

// A DEVNAMES block of `size` bytes with the given offsets and bytes after
// the header.
HGLOBAL DevNames(size_t size, WORD driver, WORD device, WORD output, const std::string& tail) {
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* p = static_cast<char*>(::GlobalLock(h));
    // The header is four 16-bit words, 8 bytes, so an offset of 8 points at the first byte of the
    // tail.
    const WORD header[4] = {driver, device, output, 0};
    // Both copies are clipped to the block: a 6-byte block receives the first three words and no
    // tail.
    std::memcpy(p, header, std::min(size, sizeof header));
    if (size > sizeof header) std::memcpy(p + sizeof header, tail.data(), std::min(tail.size(), size - sizeof header));
    ::GlobalUnlock(h);
    return h;
}

TEST_F(CommonDialogsTest, DevNamesReaderRefusesWhatLiesOutsideTheBlock) {
    struct Case {
        const char* what;
        size_t size;
        WORD offsets[3];
        std::string tail;
        const char* names[3];
    };
    // Offsets count from the start of the block. With the tail "drv", NUL, "dev", NUL, the names
    // lie at 8 and 12. An offset below 8 falls in the header and one of 900 past the end, and both
    // read as empty. In the fourth block "dev" fills bytes 12 to 14 of 15 and has no NUL, so it is
    // refused and not cut off. One bad offset leaves the other names readable.
    const Case cases[] = {
        {"sound block", 8 + 12, {8, 12, 16}, std::string("drv\0dev\0prt\0", 12), {"drv", "dev", "prt"}},
        {"offset past the end", 8 + 8, {8, 12, 900}, std::string("drv\0dev\0", 8), {"drv", "dev", ""}},
        {"offset inside the header", 8 + 4, {2, 8, 8}, std::string("drv\0", 4), {"", "drv", "drv"}},
        {"name without its NUL", 8 + 7, {8, 12, 12}, std::string("drv\0dev", 7), {"drv", "", ""}},
        {"shorter than the header", 6, {8, 8, 8}, "", {"", "", ""}},
    };
    for (const Case& c : cases) {
        HGLOBAL h = DevNames(c.size, c.offsets[0], c.offsets[1], c.offsets[2], c.tail);
        for (int i = 0; i < 3; ++i) EXPECT_STREQ(AfxGetDevNamesString(h, i), c.names[i]) << c.what << " " << i;
        // Index 0 is the driver, 1 the device and 2 the output; an index beyond these gives an
        // empty string.
        EXPECT_STREQ(AfxGetDevNamesString(h, 3), "") << c.what;
        ::GlobalFree(h);
    }
    EXPECT_STREQ(AfxGetDevNamesString(nullptr, 1), "");
    EXPECT_EQ(AfxCreateDC(nullptr, nullptr), nullptr);
    // A well-formed block naming a printer that does not exist: the names can be read, but no DC
    // can be made from them.
    HGLOBAL unknown = DevNames(8 + 20, 8, 12, 0, std::string("drv\0No Such Printer\0", 20));
    EXPECT_EQ(AfxCreateDC(unknown, nullptr), nullptr);
    ::GlobalFree(unknown);
}

// ---------------------------------------------------------------------------
// CPageSetupDialog.

class CDrawingPageSetupDialog : public CPageSetupDialog {
public:
    using CPageSetupDialog::CPageSetupDialog;
    // Returned by PreDrawPage: nonzero says the whole sample has been drawn, so OnDrawPage is not
    // called for its parts.
    BOOL drawAll = FALSE;
    std::vector<WORD> papers;
    std::vector<UINT> parts;
    bool everyPartHadADC = true;

    UINT PreDrawPage(WORD wPaper, WORD, LPPAGESETUPDLGA pPSD) override {
        papers.push_back(wPaper);
        EXPECT_EQ(pPSD, &m_psd);
        return drawAll;
    }
    UINT OnDrawPage(CDC* pDC, UINT nMessage, LPRECT lpRect) override {
        parts.push_back(nMessage);
        // Gathers the checks over all calls, so one part without a DC or a rectangle leaves the
        // flag false for good.
        everyPartHadADC = everyPartHadADC && pDC != nullptr && pDC->GetSafeHdc() != nullptr && lpRect != nullptr;
        // Zero leaves the drawing of this part to the dialog, which then goes on to the next one.
        return 0;
    }
};

TEST_F(CommonDialogsTest, PageSetupGivesPaperMarginsAndPrinter) {
    CPageSetupDialog dlg(PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES);
    // One inch on each side to begin with. The answer gives four different values, so swapped or
    // untouched margins would be noticed.
    dlg.m_psd.rtMargin = {1000, 1000, 1000, 1000};
    platform::testing::PageSetupAnswer a;
    a.paper = DMPAPER_LETTER;
    a.orientation = DMORIENT_PORTRAIT;
    a.margins = RECT{500, 600, 700, 800};
    platform::testing::PushPageSetupAnswer(a);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Letter paper is 8.5 by 11 inches, which is 8500 by 11000 in the thousandths of an inch
    // chosen by the flags.
    EXPECT_EQ(dlg.GetPaperSize(), CSize(8500, 11000));
    // The minimum margins start at -1, a value the dialog would not give, so the check for 0 or
    // more shows that they were really written.
    RECT margins{}, minMargins{-1, -1, -1, -1};
    dlg.GetMargins(&margins, &minMargins);
    EXPECT_EQ(margins.left, 500);
    EXPECT_EQ(margins.top, 600);
    EXPECT_EQ(margins.right, 700);
    EXPECT_EQ(margins.bottom, 800);
    EXPECT_GE(minMargins.left, 0);
    dlg.GetMargins(nullptr, nullptr);  // either may be left out
    LPDEVMODEA pDevMode = dlg.GetDevMode();
    ASSERT_NE(pDevMode, nullptr);
    EXPECT_EQ(pDevMode->dmPaperSize, DMPAPER_LETTER);
    ::GlobalUnlock(dlg.m_psd.hDevMode);
    EXPECT_FALSE(dlg.GetDeviceName().IsEmpty());
    EXPECT_FALSE(dlg.GetPortName().IsEmpty());
    HDC hDC = dlg.CreatePrinterDC();
    ASSERT_NE(hDC, nullptr);
    ::DeleteDC(hDC);

    CPageSetupDialog cancelled;
    platform::testing::PushPageSetupCancel();
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetDevMode(), nullptr);
}

TEST_F(CommonDialogsTest, ThePaintHookDrawsTheSamplePageThroughPreDrawPageAndOnDrawPage) {
    // FALSE lets the parts reach OnDrawPage one by one, while TRUE stops after PreDrawPage. The
    // paper is passed to PreDrawPage in both cases.
    for (const BOOL drawAll : {FALSE, TRUE}) {
        CDrawingPageSetupDialog dlg(PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES);
        dlg.drawAll = drawAll;
        platform::testing::PageSetupAnswer a;
        a.paper = DMPAPER_LETTER;
        platform::testing::PushPageSetupAnswer(a);
        // A picture of the dialog paints the sample.
        Observe([&](HWND hDlg) { platform::testing::SaveWindowPng(hDlg, Path("sample.png")); });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        ASSERT_FALSE(dlg.papers.empty()) << drawAll;
        EXPECT_EQ(dlg.papers[0], DMPAPER_LETTER);
        if (drawAll) {
            EXPECT_TRUE(dlg.parts.empty()) << "PreDrawPage drew the whole sample";
        } else {
            // The sample may be painted more than once and has further parts, so only the first
            // four are compared: full page, minimum margins, margins, then the text area.
            ASSERT_GE(dlg.parts.size(), 4u);
            const std::vector<UINT> first(dlg.parts.begin(), dlg.parts.begin() + 4);
            EXPECT_EQ(first, (std::vector<UINT>{WM_PSD_FULLPAGERECT, WM_PSD_MINMARGINRECT, WM_PSD_MARGINRECT,
                                                WM_PSD_GREEKTEXTRECT}));
            EXPECT_TRUE(dlg.everyPartHadADC);
        }
    }
}

}  // namespace
