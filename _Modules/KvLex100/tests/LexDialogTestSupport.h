// What the spelling library's dialog tests share: a dialog run modally
// with a script acting as the user, the texts and items of its controls,
// and an editor link over a plain edit control that records what the
// dialogs mark and replace.
#pragma once
#include <DialogTestSupport.h>
#include <LinkSpellchecker.h>

#include <afxwin.h>
#include <gtest/gtest.h>
#include <platform/testing.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lextest {

inline std::string WindowText(HWND hwnd) {
    const int length = ::GetWindowTextLengthA(hwnd);
    std::string text(length + 1, '\0');
    ::GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(length);
    return text;
}

inline HWND Item(HWND dialog, int id) { return ::GetDlgItem(dialog, id); }

// The items of a list box, or of a combo box's list (with the combo box's
// messages).
inline std::vector<std::string> ListItems(HWND list, UINT count = LB_GETCOUNT, UINT length = LB_GETTEXTLEN,
                                          UINT get = LB_GETTEXT) {
    std::vector<std::string> items;
    const int n = (int)::SendMessageA(list, count, 0, 0);
    for (int i = 0; i < n; ++i) {
        std::string text((size_t)::SendMessageA(list, length, i, 0) + 1, '\0');
        ::SendMessageA(list, get, i, (LPARAM)text.data());
        items.push_back(text.c_str());
    }
    return items;
}

inline std::vector<std::string> ComboItems(HWND combo) {
    return ListItems(combo, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

// Opens a combo box's list with a click on its arrow and clicks an entry.
inline void ChooseFromTheList(HWND combo, int index) {
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(combo, &info));
    platform::testing::Click(combo, POINT{(info.rcButton.left + info.rcButton.right) / 2,
                                          (info.rcButton.top + info.rcButton.bottom) / 2});
    ASSERT_TRUE(::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    ::SendMessageA(info.hwndList, LB_SETTOPINDEX, (WPARAM)index, 0);
    RECT r{};
    ::SendMessageA(info.hwndList, LB_GETITEMRECT, (WPARAM)index, (LPARAM)&r);
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    platform::testing::MoveMouse(info.hwndList, centre);
    platform::testing::Click(info.hwndList, centre);
}

// Runs the dialog's modal loop.  `script` runs once the loop shows the
// dialog, with the thread's keys routed through the dialog manager, and is
// expected to end the dialog; a script that leaves it open cancels it.
// `shown` tells whether the dialog was ever shown.
inline INT_PTR RunModal(CDialog& dialog, std::function<void(HWND)> script, bool* shown = nullptr) {
    static std::function<void(HWND)> pending;
    static CDialog* running = nullptr;
    static bool ran = false;
    pending = std::move(script);
    running = &dialog;
    ran = false;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        if (running == nullptr || !::IsWindow(running->m_hWnd) || !::IsWindowVisible(running->m_hWnd))
            return;
        ::KillTimer(nullptr, id);
        ran = true;
        std::function<void(HWND)> step = std::move(pending);
        pending = nullptr;
        const HWND hwnd = running->m_hWnd;
        {
            dlgtest::DialogKeys keys(hwnd);
            if (step)
                step(hwnd);
        }
        if (::IsWindow(hwnd))
            ::PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
    });
    const INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, timer);
    pending = nullptr;
    running = nullptr;
    platform::testing::PumpUntilIdle();
    if (shown != nullptr)
        *shown = ran;
    return result;
}

// An editor for the spelling dialogs: a multi-line edit control in a
// top-level window, and a link over its text that records every mark and
// replacement.  The edit control answers EM_SETSEL and EM_POSFROMCHAR as
// an editor does; the link keeps its text in step.
class FakeEditor : public CLinkSpellcheckerToEditor {
public:
    struct Mark {
        int start;
        int end;
        bool mark;
    };
    struct Replacement {
        int start;
        int end;
        std::string text;
    };

    // The window's top-left corner on the screen.
    FakeEditor(const char* text, POINT at = {20, 20})
        : m_parent({"LexEditorParent", nullptr, RECT{at.x, at.y, at.x + 600, at.y + 200}}), m_text(text) {
        const HWND edit = m_parent.MakeControl("Edit", ES_MULTILINE | WS_BORDER, text, 100, RECT{0, 0, 560, 160});
        m_window.Attach(edit);
    }
    ~FakeEditor() override { m_window.Detach(); }
    FakeEditor(const FakeEditor&) = delete;
    FakeEditor& operator=(const FakeEditor&) = delete;

    CWnd* Window() { return &m_window; }
    std::string Text() const { return std::string(m_text); }
    const std::vector<Mark>& Marks() const { return m_marks; }
    const std::vector<Replacement>& Replacements() const { return m_replacements; }

    // The ranges marked now, in the order they were marked.
    std::vector<std::pair<int, int>> Marked() const {
        std::vector<std::pair<int, int>> marked;
        for (const Mark& m : m_marks) {
            if (m.mark) {
                marked.emplace_back(m.start, m.end);
                continue;
            }
            std::erase_if(marked, [&](const std::pair<int, int>& r) { return r.first >= m.start && r.second <= m.end; });
        }
        return marked;
    }

    // The editor's selection.
    std::pair<int, int> Selection() const {
        DWORD start = 0;
        DWORD end = 0;
        ::SendMessageA(m_window.m_hWnd, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        return {(int)start, (int)end};
    }

    // The screen point of a character, as the dialog asks for it.
    POINT ScreenPointOf(int position) const {
        const LRESULT at = ::SendMessageA(m_window.m_hWnd, EM_POSFROMCHAR, (WPARAM)position, 0);
        POINT point{(SHORT)LOWORD(at), (SHORT)HIWORD(at)};
        ::ClientToScreen(m_window.m_hWnd, &point);
        return point;
    }

    void DeselectAll() override { ::SendMessageA(m_window.m_hWnd, EM_SETSEL, 0, 0); }
    void GetSel(CHARRANGE& range) override {
        const std::pair<int, int> sel = Selection();
        range.cpMin = sel.first;
        range.cpMax = sel.second;
    }
    void GetText(CString& text) override { text = m_text; }
    void MarkText(int start, int end, bool mark) override { m_marks.push_back({start, end, mark}); }
    bool IsMarked(int start, int end) override {
        for (const std::pair<int, int>& r : Marked())
            if (r.first == start && r.second == end)
                return true;
        return false;
    }
    bool Replace(int start, int end, const char* text) override {
        m_replacements.push_back({start, end, text});
        m_text = m_text.Left(start) + text + m_text.Mid(end);
        ::SetWindowTextA(m_window.m_hWnd, m_text);
        ::SendMessageA(m_window.m_hWnd, EM_SETSEL, (WPARAM)start, (LPARAM)(start + (int)strlen(text)));
        return true;
    }
    void EnableNotify(DWORD) override {}
    void DisableNotify(DWORD) override {}

private:
    platform::testing::ControlParent m_parent;
    CWnd m_window;
    CString m_text;
    std::vector<Mark> m_marks;
    std::vector<Replacement> m_replacements;
};

}  // namespace lextest
