// What the editing command tests share: an editor in the fixture's window
// with the test host registered, commands sent to it through its command
// routing, update rules asked through a command-UI object that records
// what the rule set, a drop-down combo box standing for a toolbar's box,
// and modal dialogs of the commands answered by a script once they show.
#pragma once
#include "TestEditHost.h"

#include "CharFormatEx98.h"
#include "RichQlt.h"
#include "RichQltCmdTarget.h"
#include "resource.h"

#include <afxwin.h>
#include <platform/testing.h>

#include <functional>
#include <string>
#include <vector>

namespace edit_test {

// Runs `step` with the first modal dialog (the active top-level window
// that is not `exceptParent`) once it is on the screen; the step is
// expected to end it.  The object stops watching when it goes.
class WhenDialogShows {
public:
    explicit WhenDialogShows(std::function<void(HWND)> step, HWND exceptParent = nullptr) {
        Step() = std::move(step);
        Except() = exceptParent;
        Seen() = nullptr;
        timer_ = ::SetTimer(nullptr, 0, 10, &WhenDialogShows::Tick);
    }
    ~WhenDialogShows() {
        ::KillTimer(nullptr, timer_);
        Step() = nullptr;
    }
    WhenDialogShows(const WhenDialogShows&) = delete;
    WhenDialogShows& operator=(const WhenDialogShows&) = delete;

    // The dialog the step ran on; null when none showed.
    static HWND& Seen() {
        static HWND seen = nullptr;
        return seen;
    }

private:
    static std::function<void(HWND)>& Step() {
        static std::function<void(HWND)> step;
        return step;
    }
    static HWND& Except() {
        static HWND except = nullptr;
        return except;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        const HWND active = ::GetActiveWindow();
        if (!active || active == Except() || !::IsWindowVisible(active) || !Step()) return;
        char cls[32] = {};
        ::GetClassNameA(active, cls, sizeof cls);
        if (std::string(cls) != "#32770") return;
        ::KillTimer(nullptr, id);
        std::function<void(HWND)> step = std::move(Step());
        Step() = nullptr;
        Seen() = active;
        step(active);
    }
    UINT_PTR timer_ = 0;
};

// "Hello world" in Arial 10 pt.
inline constexpr char kPlainRtf[] = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 Hello world}";
// "Hello " in Arial, then three characters of the symbol font.
inline constexpr char kMixedSymbolRtf[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset2 Symbol;}}\\f0\\fs20 Hello \\f1 abc}";

}  // namespace edit_test

// The editor environment with the test host (every feature on) and its
// first editor as the one the commands go to.
class CmdTargetTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ClearScripts();
    }
    void TearDown() override {
        EditorTest::TearDown();
        ClearScripts();
    }
    // The answers and records of message boxes and common dialogs.
    static void ClearScripts() {
        platform::testing::ClearMessageBoxAnswers();
        platform::testing::ClearRecordedMessageBoxes();
        platform::testing::ClearCommonDialogAnswers();
        platform::testing::ClearRecordedCommonDialogs();
    }
    void DestroyControls() override {
        if (combo_.m_hWnd) combo_.DestroyWindow();
        EditorTest::DestroyControls();
    }

    // The editor holding the RTF text, the caret at its start.
    CRichQlt& Load(const char* rtf) {
        CRichQlt& editor = Editor();
        editor.SetFText(rtf);
        editor.SetSel(0, 0);
        return editor;
    }

    // A command as a menu or toolbar sends it; whether someone took it.
    BOOL Command(UINT id, void* extra = nullptr) { return Editor().OnCmdMsg(id, CN_COMMAND, extra, nullptr); }

    // What the update rule of the id sets, asked as a menu or toolbar does.
    edit_test::CmdUIProbe Update(UINT id, CWnd* other = nullptr, CMenu* menu = nullptr) {
        edit_test::CmdUIProbe ui(id);
        ui.m_pOther = other;
        ui.m_pMenu = menu;
        Editor().OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui;
    }

    // The selection's format, all masks on.
    CCharFormatEx98 Format() {
        CCharFormatEx98 format;
        format.SetAllMasksOn();
        format.GetCharFormatEx(&Editor());
        return format;
    }
    // The format of characters start to end; the selection is left there.
    CCharFormatEx98 FormatOf(LONG start, LONG end) {
        Editor().SetSel(start, end);
        return Format();
    }
    // The face in capitals, as the control keeps faces.
    std::string FaceOf(LONG start, LONG end) {
        CString face = FormatOf(start, end).GetFaceName().GetString();
        face.MakeUpper();
        return std::string(face);
    }

    // A drop-down combo box below the editor, standing for a toolbar's box.
    CComboBox& Combo(std::initializer_list<const char*> items = {}) {
        if (!combo_.m_hWnd) {
            EXPECT_TRUE(combo_.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, CRect(10, 230, 210, 400),
                                      &parent_, 3001));
        }
        for (const char* item : items) combo_.AddString(item);
        return combo_;
    }
    std::string ComboText() {
        CString text;
        combo_.GetWindowText(text);
        return std::string(text);
    }

    CComboBox combo_;
};
