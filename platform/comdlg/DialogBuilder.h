// Builds the binary DLGTEMPLATE of a common dialog in memory, so that the
// dialogs run through the dialog manager like any template-based dialog
// (DialogBoxIndirectParam with its modal loop and keyboard handling).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace platform::comdlg {

// The predefined control classes by their template ordinals.
enum class ControlClass : WORD { Button = 0x80, Edit = 0x81, Static = 0x82, ListBox = 0x83, ScrollBar = 0x84, ComboBox = 0x85 };

class DialogBuilder {
public:
    // A modal dialog of `cx` x `cy` dialog units in the dialog font.
    DialogBuilder(const std::string& caption, short cx, short cy);

    // One control; every control is a visible child.  Coordinates are in
    // dialog units.
    void Add(ControlClass cls, const std::string& text, int id, DWORD style, short x, short y, short cx, short cy,
             DWORD exStyle = 0);
    // Shorthands for the controls the dialogs use most.
    void Label(const std::string& text, int id, short x, short y, short cx, short cy, DWORD style = SS_LEFT);
    void PushButton(const std::string& text, int id, short x, short y, short cx = 50, short cy = 14,
                    bool isDefault = false);
    void CheckBox(const std::string& text, int id, short x, short y, short cx, short cy = 10);
    void Radio(const std::string& text, int id, short x, short y, short cx, short cy = 10, bool first = false);
    void Group(const std::string& text, int id, short x, short y, short cx, short cy);
    void EditBox(int id, short x, short y, short cx, short cy = 12, DWORD style = ES_AUTOHSCROLL);

    // The template (valid until the builder changes or goes).
    const DLGTEMPLATE* Template();

private:
    DWORD style_;
    std::string caption_;
    short cx_, cy_;
    struct Item {
        ControlClass cls;
        std::string text;
        int id;
        DWORD style, exStyle;
        short x, y, cx, cy;
    };
    std::vector<Item> items_;
    std::vector<WORD> words_;
};

}  // namespace platform::comdlg
