// The in-memory dialog templates of the common dialogs.
#include "DialogBuilder.h"

#include <platform/text.h>

namespace platform::comdlg {
namespace {

void PutDword(std::vector<WORD>& w, DWORD v) {
    w.push_back(LOWORD(v));
    w.push_back(HIWORD(v));
}

void PutString(std::vector<WORD>& w, const std::string& ansi) {
    for (char16_t c : AnsiToUtf16(ansi)) w.push_back(static_cast<WORD>(c));
    w.push_back(0);
}

}  // namespace

DialogBuilder::DialogBuilder(const std::string& caption, short cx, short cy)
    : style_(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT | DS_CENTER),
      caption_(caption), cx_(cx), cy_(cy) {}

void DialogBuilder::Add(ControlClass cls, const std::string& text, int id, DWORD style, short x, short y, short cx,
                        short cy, DWORD exStyle) {
    items_.push_back(Item{cls, text, id, WS_CHILD | WS_VISIBLE | style, exStyle, x, y, cx, cy});
}

void DialogBuilder::Label(const std::string& text, int id, short x, short y, short cx, short cy, DWORD style) {
    Add(ControlClass::Static, text, id, style, x, y, cx, cy);
}

void DialogBuilder::PushButton(const std::string& text, int id, short x, short y, short cx, short cy,
                               bool isDefault) {
    Add(ControlClass::Button, text, id, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y, cx, cy);
}

void DialogBuilder::CheckBox(const std::string& text, int id, short x, short y, short cx, short cy) {
    Add(ControlClass::Button, text, id, WS_TABSTOP | BS_AUTOCHECKBOX, x, y, cx, cy);
}

void DialogBuilder::Radio(const std::string& text, int id, short x, short y, short cx, short cy, bool first) {
    Add(ControlClass::Button, text, id, BS_AUTORADIOBUTTON | (first ? WS_GROUP | WS_TABSTOP : 0), x, y, cx, cy);
}

void DialogBuilder::Group(const std::string& text, int id, short x, short y, short cx, short cy) {
    Add(ControlClass::Button, text, id, BS_GROUPBOX, x, y, cx, cy);
}

void DialogBuilder::EditBox(int id, short x, short y, short cx, short cy, DWORD style) {
    Add(ControlClass::Edit, "", id, WS_TABSTOP | WS_BORDER | style, x, y, cx, cy);
}

const DLGTEMPLATE* DialogBuilder::Template() {
    std::vector<WORD>& w = words_;
    w.clear();
    PutDword(w, style_);
    PutDword(w, 0);
    w.push_back(static_cast<WORD>(items_.size()));
    w.push_back(0);  // x, y: DS_CENTER places the dialog
    w.push_back(0);
    w.push_back(static_cast<WORD>(cx_));
    w.push_back(static_cast<WORD>(cy_));
    w.push_back(0);  // no menu
    w.push_back(0);  // the dialog class
    PutString(w, caption_);
    w.push_back(8);  // DS_SETFONT: 8 point "MS Shell Dlg"
    PutString(w, "MS Shell Dlg");
    for (const Item& item : items_) {
        if (w.size() % 2 != 0) w.push_back(0);  // DWORD alignment
        PutDword(w, item.style);
        PutDword(w, item.exStyle);
        w.push_back(static_cast<WORD>(item.x));
        w.push_back(static_cast<WORD>(item.y));
        w.push_back(static_cast<WORD>(item.cx));
        w.push_back(static_cast<WORD>(item.cy));
        w.push_back(static_cast<WORD>(item.id));
        w.push_back(0xFFFF);
        w.push_back(static_cast<WORD>(item.cls));
        PutString(w, item.text);
        w.push_back(0);  // no creation data
    }
    return reinterpret_cast<const DLGTEMPLATE*>(w.data());
}

}  // namespace platform::comdlg
