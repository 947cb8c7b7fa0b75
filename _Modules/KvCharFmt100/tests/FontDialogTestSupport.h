// What the font page and font dialog tests share: a preview whose text,
// character formats and layout a test can read, a modal dialog run with a
// script that acts as the user while the dialog is open, and the states
// of the page's controls.
#pragma once
#include <FontDlg_Child.h>
#include <FontSample_RichEditCtrl.h>
#include <afxwin.h>
#include <gtest/gtest.h>
#include <platform/testing.h>
#include <resource.h>

#include "OwnerWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace charfmt_test {

// The page's own preview, opened up for reading: what its rich-edit
// control holds and shows.
class CProbeSample : public CFontSample_RichEditCtrl {
public:
    HWND Edit() const { return m_richEdit.m_hWnd; }
    CString Text() const {
        CString text;
        m_richEdit.GetWindowText(text);
        return text;
    }
    int Length() const { return (int)m_richEdit.GetTextLengthEx(GTL_DEFAULT); }
    // The format of one character as the control reports it (the control's
    // selection is left as it was).
    CKvCharFormat2 At(int index) {
        CHARRANGE keep{};
        m_richEdit.GetSel(keep);
        m_richEdit.SetSel(index, index + 1);
        CHARFORMAT2A cf{};
        cf.cbSize = sizeof cf;
        m_richEdit.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
        m_richEdit.SetSel(keep);
        return CKvCharFormat2(cf);
    }
    // Where a character (or the end of the text) stands in the control.
    CPoint PosOf(int index) const { return m_richEdit.PosFromChar((UINT)index); }
};

// A defined effect that is on or off (effects read back as their bit).
inline bool IsSet(const CTriStateBOOL& value, bool on) { return value.IsDefined() && (value.GetValue() != 0) == on; }

// Arial of the ANSI character set at a height in twips; nothing else set.
inline CKvCharFormat2 Arial(int twips) {
    CKvCharFormat2 format;
    format.SetFaceName(CTriStateString("Arial"));
    format.SetCharSet(CTriStateInt(ANSI_CHARSET));
    format.SetHeight(CTriStateInt(twips));
    return format;
}

inline CString SampleString() { return CFontDlg_Child::LoadSampleText(); }

// Runs the dialog modally; `script` runs once the dialog is on the screen
// (the modal loop shows it when it first goes idle) and ends it, with a
// click on OK or Cancel, say.  Returns what DoModal gave.
inline INT_PTR RunModal(CDialog& dialog, std::function<void()> script) {
    static std::function<void()> pending;
    static CDialog* running = nullptr;
    pending = std::move(script);
    running = &dialog;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        if (running == nullptr || !::IsWindow(running->m_hWnd) || !::IsWindowVisible(running->m_hWnd))
            return;
        ::KillTimer(nullptr, id);
        std::function<void()> step = std::move(pending);
        pending = nullptr;
        if (step)
            step();
    });
    const INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, timer);
    pending = nullptr;
    running = nullptr;
    return result;
}

inline HWND Item(HWND dialog, int id) { return platform::testing::FindWindowById(dialog, id); }

inline int CheckState(HWND dialog, int id) { return (int)::SendMessageA(Item(dialog, id), BM_GETCHECK, 0, 0); }

inline std::string WindowText(HWND hwnd) {
    char text[256] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// Clicks an item of a list box, or of the list of a simple combo box,
// with the keys held down.
inline void ClickListItem(HWND list, int index, std::vector<UINT> modifiers = {}) {
    const POINT at = ListItemCentre(list, index);
    for (UINT key : modifiers)
        platform::testing::KeyDown(key);
    platform::testing::Click(list, at);
    for (UINT key : modifiers)
        platform::testing::KeyUp(key);
}

// The list of a simple combo box.
inline HWND ComboList(HWND combo) {
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    ::GetComboBoxInfo(combo, &info);
    return info.hwndList;
}

// Chooses a face other than `not` in the page's face list with the mouse;
// returns its name.
inline std::string ChooseOtherFace(HWND dialog, const char* notThis) {
    HWND combo = Item(dialog, IDC_FONTDLG_FACE);
    HWND list = ComboList(combo);
    const int count = (int)::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char face[LF_FACESIZE + 1] = {};
        ::SendMessageA(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)face);
        if (_stricmp(face, notThis) == 0)
            continue;
        ::SendMessageA(list, LB_SETTOPINDEX, (WPARAM)i, 0);
        ClickListItem(list, i);
        return face;
    }
    ADD_FAILURE() << "no other face";
    return std::string();
}

}  // namespace charfmt_test
