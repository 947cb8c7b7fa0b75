// Test support of the dialog tests: dialog templates written as bytes in
// the platform's two binary forms, and a headless display.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

namespace dialog_test {

// One control of a template.  `cls` is a predefined class ordinal
// (0x0080 Button ... 0x0085 ComboBox) or, when 0, the name in `className`.
struct Item {
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    WORD cls = 0;
    std::string className;
    std::string text;
    DWORD exStyle = 0;
    std::vector<BYTE> creationData;
};

struct Dialog {
    bool extended = false;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    DWORD exStyle = 0;
    short x = 10, y = 10, cx = 200, cy = 100;
    std::string menu;       // empty: none
    std::string className;  // empty: the dialog class
    std::string caption = "Test";
    WORD pointSize = 8;     // with DS_SETFONT
    std::string face = "MS Shell Dlg";
    std::vector<Item> items;
};

// The template's bytes, DWORD aligned in memory.
class Bytes {
public:
    void Word(WORD v) {
        b_.push_back(static_cast<BYTE>(v));
        b_.push_back(static_cast<BYTE>(v >> 8));
    }
    void Dword(DWORD v) {
        Word(static_cast<WORD>(v));
        Word(static_cast<WORD>(v >> 16));
    }
    void Byte(BYTE v) { b_.push_back(v); }
    void String(const std::string& s) {
        for (unsigned char c : s) Word(c);
        Word(0);
    }
    void NameOrOrdinal(const std::string& s) {
        if (s.empty())
            Word(0);
        else
            String(s);
    }
    void Align() {
        while (b_.size() % 4) b_.push_back(0);
    }
    std::vector<BYTE>& Data() { return b_; }

private:
    std::vector<BYTE> b_;
};

inline std::vector<BYTE> Encode(const Dialog& d) {
    Bytes w;
    if (d.extended) {
        w.Word(1);
        w.Word(0xFFFF);
        w.Dword(0);  // help id
        w.Dword(d.exStyle);
        w.Dword(d.style);
    } else {
        w.Dword(d.style);
        w.Dword(d.exStyle);
    }
    w.Word(static_cast<WORD>(d.items.size()));
    w.Word(static_cast<WORD>(d.x));
    w.Word(static_cast<WORD>(d.y));
    w.Word(static_cast<WORD>(d.cx));
    w.Word(static_cast<WORD>(d.cy));
    w.NameOrOrdinal(d.menu);
    w.NameOrOrdinal(d.className);
    w.String(d.caption);
    if (d.style & DS_SETFONT) {
        w.Word(d.pointSize);
        if (d.extended) {
            w.Word(FW_NORMAL);
            w.Byte(0);
            w.Byte(DEFAULT_CHARSET);
        }
        w.String(d.face);
    }
    for (const Item& item : d.items) {
        w.Align();
        if (d.extended) {
            w.Dword(0);
            w.Dword(item.exStyle);
            w.Dword(item.style);
        } else {
            w.Dword(item.style);
            w.Dword(item.exStyle);
        }
        w.Word(static_cast<WORD>(item.x));
        w.Word(static_cast<WORD>(item.y));
        w.Word(static_cast<WORD>(item.cx));
        w.Word(static_cast<WORD>(item.cy));
        if (d.extended)
            w.Dword(item.id);
        else
            w.Word(static_cast<WORD>(item.id));
        if (item.cls != 0) {
            w.Word(0xFFFF);
            w.Word(item.cls);
        } else {
            w.String(item.className);
        }
        w.String(item.text);
        if (item.creationData.empty()) {
            w.Word(0);
        } else if (d.extended) {
            w.Word(static_cast<WORD>(item.creationData.size()));
            for (BYTE b : item.creationData) w.Byte(b);
        } else {
            w.Word(static_cast<WORD>(item.creationData.size() + 2));
            for (BYTE b : item.creationData) w.Byte(b);
        }
    }
    return w.Data();
}

// A template kept in DWORD-aligned storage.
struct Memory {
    explicit Memory(const Dialog& d) {
        std::vector<BYTE> bytes = Encode(d);
        words.resize((bytes.size() + 3) / 4);
        std::memcpy(words.data(), bytes.data(), bytes.size());
        size = bytes.size();
    }
    LPCDLGTEMPLATEA Get() const { return reinterpret_cast<LPCDLGTEMPLATEA>(words.data()); }
    const BYTE* Data() const { return reinterpret_cast<const BYTE*>(words.data()); }
    std::vector<DWORD> words;
    size_t size = 0;
};

inline Item Button(std::string text, DWORD id, DWORD style = BS_PUSHBUTTON | WS_TABSTOP, short x = 0, short y = 0) {
    Item i;
    i.cls = 0x0080;
    i.text = std::move(text);
    i.id = id;
    i.style = WS_VISIBLE | style;
    i.x = x;
    i.y = y;
    i.cx = 50;
    i.cy = 14;
    return i;
}
inline Item Edit(DWORD id, DWORD style = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, std::string text = "") {
    Item i;
    i.cls = 0x0081;
    i.id = id;
    i.text = std::move(text);
    i.style = WS_VISIBLE | style;
    i.cx = 80;
    i.cy = 12;
    return i;
}
inline Item Label(std::string text, DWORD id = 0xFFFF, DWORD style = SS_LEFT) {
    Item i;
    i.cls = 0x0082;
    i.id = id;
    i.text = std::move(text);
    i.style = WS_VISIBLE | style;
    i.cx = 40;
    i.cy = 8;
    return i;
}

}  // namespace dialog_test

#include <gtest/gtest.h>
#include <platform/testing.h>

namespace dialog_test {

// Every dialog test runs headless and leaves no window behind.
class DialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("CVDESK_DISPLAY", "headless", 1); }
    void TearDown() override {
        for (HWND w : windows_)
            if (IsWindow(w)) DestroyWindow(w);
        platform::testing::PumpUntilIdle(200);
    }
    // A modeless dialog from a template in memory.
    HWND Create(const Dialog& d, DLGPROC proc = nullptr, LPARAM param = 0, HWND parent = nullptr) {
        Memory m(d);
        HWND dlg = CreateDialogIndirectParamA(nullptr, m.Get(), parent, proc, param);
        if (dlg != nullptr) windows_.push_back(dlg);
        return dlg;
    }
    HWND Keep(HWND w) {
        windows_.push_back(w);
        return w;
    }
    // A plain top-level window (an owner for dialogs).
    HWND CreateOwner() {
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = DefWindowProcA;
            wc.lpszClassName = "DialogTestOwner";
            RegisterClassA(&wc);
            registered = true;
        }
        HWND w = CreateWindowExA(0, "DialogTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                                 nullptr, nullptr, nullptr, nullptr);
        return Keep(w);
    }
    std::vector<HWND> windows_;
};

// Runs the dialog's messages through IsDialogMessage, as a modeless
// dialog's message loop does.
inline void PumpDialog(HWND dlg) {
    MSG msg;
    for (int guard = 0; guard < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessageA(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

}  // namespace dialog_test
