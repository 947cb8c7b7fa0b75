// ChooseFont: the font families of the GDI layer (EnumFontFamiliesEx on
// the screen or the printer's device context), their styles and sizes,
// the effects (strikeout, underline, colour) and a sample drawn in the
// chosen font.
#include "DialogHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace platform::comdlg {
namespace {

// Runs the font selection dialog, from checking the caller's CHOOSEFONTA to writing the chosen
// font back into it. ChooseFontA collects the families through CollectFamily, hands them to a
// FontDialog, lets it build its controls and then runs it. While the dialog is open the choice
// lives in the controls themselves: CurrentFont reads them for the sample, for the hook's queries
// and for the final answer. Sizes travel as tenths of a point and become pixel heights only at the
// end. The caller's structure and the device context are borrowed, so both must stay valid until
// the run is over.
constexpr int kFaceCombo = cmb1;
constexpr int kStyleCombo = cmb2;
constexpr int kSizeCombo = cmb1 + 2;   // cmb3
constexpr int kColorCombo = cmb1 + 3;  // cmb4
constexpr int kStrikeout = chx1;
constexpr int kUnderline = chx1 + 1;   // chx2
constexpr int kSample = stc1 + 4;      // stc5
constexpr int kApply = psh1 + 2;       // psh3
constexpr int kEffectsGroup = 0x0430;  // grp1
constexpr int kSampleGroup = 0x0431;   // grp2
constexpr int kColorLabel = stc1 + 3;  // stc4

// One face as the enumeration delivered it. Its character set and pitch go into the final
// LOGFONTA, and `source` tells which device listed it first.
struct Family {
    LOGFONTA font{};
    DWORD fontType = 0;
    WORD source = SCREEN_FONTTYPE;
};

// A style offered alike for every family. The name is both the text in the list and the key by
// which FindStyle gets back the weight and slant.
struct StyleEntry {
    const char* name;
    LONG weight;
    bool italic;
};
constexpr StyleEntry kStyles[] = {
    {"Regular", FW_NORMAL, false}, {"Italic", FW_NORMAL, true}, {"Bold", FW_BOLD, false}, {"Bold Italic", FW_BOLD, true}};

// The colour is stored as item data of its list entry, so a selection yields the colour without
// going back to this table.
struct NamedColor {
    const char* name;
    COLORREF color;
};
constexpr NamedColor kColors[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},   {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},     {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)}, {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},     {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

// Suggestions for the size list only; other sizes can be typed and are checked by ParseSize and
// Accept.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// What CollectFamily needs, passed through its LPARAM. `out` is borrowed, and the screen and
// printer enumerations append to the same vector.
struct Collector {
    std::vector<Family>* out;
    DWORD flags;
    WORD source;
};

// Returning 1 keeps the enumeration going, so a rejected font returns 1 as well; 0 would end the
// list at the first font filtered out.
int CALLBACK CollectFamily(const LOGFONTA* lf, const TEXTMETRICA*, DWORD fontType, LPARAM lParam) {
    auto* c = reinterpret_cast<Collector*>(lParam);
    const std::string face = lf->lfFaceName;
    if (face.empty()) return 1;
    // A leading '@' marks the face of a font rotated for vertical writing.
    if ((c->flags & CF_NOVERTFONTS) && face[0] == '@') return 1;
    if ((c->flags & CF_TTONLY) && !(fontType & TRUETYPE_FONTTYPE)) return 1;
    if ((c->flags & CF_SCALABLEONLY) && (fontType & RASTER_FONTTYPE)) return 1;
    // GDI has no type bit for vector fonts; they are the ones that are neither raster nor
    // TrueType.
    if ((c->flags & CF_NOVECTORFONTS) && !(fontType & (RASTER_FONTTYPE | TRUETYPE_FONTTYPE))) return 1;
    // The low two bits hold the pitch and the upper ones the family, so they are masked before
    // comparing.
    if ((c->flags & CF_FIXEDPITCHONLY) && (lf->lfPitchAndFamily & 0x03) != FIXED_PITCH) return 1;
    if ((c->flags & CF_SCRIPTSONLY) && lf->lfCharSet == SYMBOL_CHARSET) return 1;
    // A face is reported once for each character set it supports, and may exist on both devices.
    // The first report wins, so a face found on screen and printer keeps the screen as its source.
    for (const Family& f : *c->out)
        if (strcasecmp(f.font.lfFaceName, lf->lfFaceName) == 0) return 1;
    Family family;
    family.font = *lf;
    family.fontType = fontType;
    family.source = c->source;
    c->out->push_back(family);
    return 1;
}

std::string Lower(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// The dialog on top of DialogHost. Build must fill the builder before Run uses it, and the
// overrides then serve initialisation, commands, messages and acceptance. The caller's structure
// is both input and output; apart from a flags message, it is written only by a successful Accept.
class FontDialog : public DialogHost {
public:
    FontDialog(LPCHOOSEFONTA cf, std::vector<Family> families, HDC metricsDc)
        : DialogHost(CommonDialogKind::Font, cf->hwndOwner), cf_(cf), families_(std::move(families)), dc_(metricsDc) {
        // Enumeration order is arbitrary and the face list has no sort style, so the order made
        // here is the one shown. It also decides which family is the default when no LOGFONTA is
        // given.
        std::sort(families_.begin(), families_.end(), [](const Family& a, const Family& b) {
            return strcasecmp(a.font.lfFaceName, b.font.lfFaceName) < 0;
        });
        // The hook gets the CHOOSEFONTA itself as its parameter, so it can reach the caller's
        // custom data.
        if (cf->Flags & CF_ENABLEHOOK) SetHook(cf->lpfnHook, reinterpret_cast<LPARAM>(cf));
    }

    void Build(DialogBuilder& b) const {
        const DWORD flags = cf_->Flags;
        b.Label("&Font:", -1, 7, 7, 98, 9);
        b.Add(ControlClass::ComboBox, "", kFaceCombo,
              CBS_SIMPLE | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
              7, 17, 98, 76);
        b.Label("Font st&yle:", -1, 112, 7, 74, 9);
        b.Add(ControlClass::ComboBox, "", kStyleCombo, CBS_SIMPLE | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 112,
              17, 74, 76);
        b.Label("&Size:", -1, 193, 7, 36, 9);
        b.Add(ControlClass::ComboBox, "", kSizeCombo, CBS_SIMPLE | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 193,
              17, 36, 76);
        b.PushButton("OK", IDOK, 236, 17, 50, 14, true);
        b.PushButton("Cancel", IDCANCEL, 236, 34, 50, 14);
        // Help moves up when there is no Apply button: it sits at 51 alone and at 68 below Apply.
        short y = 51;
        if (flags & CF_APPLY) {
            b.PushButton("&Apply", kApply, 236, y, 50, 14);
            y = static_cast<short>(y + 17);
        }
        if (flags & CF_SHOWHELP) b.PushButton("&Help", pshHelp, 236, y, 50, 14);
        // Without CF_EFFECTS these controls do not exist, which is why other methods test Item()
        // for null before using them.
        if (flags & CF_EFFECTS) {
            b.Group("Effects", kEffectsGroup, 7, 97, 98, 72);
            b.CheckBox("Stri&keout", kStrikeout, 13, 110, 49, 10);
            b.CheckBox("&Underline", kUnderline, 13, 123, 51, 10);
            b.Label("&Color:", kColorLabel, 13, 136, 30, 9);
            b.Add(ControlClass::ComboBox, "", kColorCombo, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 13, 146, 82,
                  100);
        }
        b.Group("Sample", kSampleGroup, 112, 97, 174, 49);
        // Owner drawing makes the sample arrive as WM_DRAWITEM, which OnMessage passes to
        // DrawSample.
        b.Label("", kSample, 118, 108, 162, 33, SS_OWNERDRAW);
    }

protected:
    // Fills the lists before choosing anything, so that the selections have entries to find. Later
    // steps override earlier ones: the LOGFONTA first, then the style buffer, then the flags that
    // blank a field.
    void OnInit() override {
        for (size_t i = 0; i < families_.size(); ++i)
            SendDlgItemMessageA(dlg_, kFaceCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(families_[i].font.lfFaceName));
        for (const StyleEntry& s : kStyles) SendDlgItemMessageA(dlg_, kStyleCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.name));
        for (int size : kSizes) {
            // Limits only shorten the list here; a typed size is held to them in Accept.
            if ((cf_->Flags & CF_LIMITSIZE) && (size < cf_->nSizeMin || size > cf_->nSizeMax)) continue;
            char text[16];
            std::snprintf(text, sizeof text, "%d", size);
            SendDlgItemMessageA(dlg_, kSizeCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        if (cf_->Flags & CF_EFFECTS) {
            bool known = false;
            for (const NamedColor& c : kColors) {
                LRESULT i = SendDlgItemMessageA(dlg_, kColorCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.name));
                // The index returned by CB_ADDSTRING is used, not the loop position, so the colour
                // stays with its name wherever the entry lands.
                SendDlgItemMessageA(dlg_, kColorCombo, CB_SETITEMDATA, static_cast<WPARAM>(i), c.color);
                // Only the low 24 bits of a COLORREF are red, green and blue, so the top byte is
                // left out of the comparison.
                if (c.color == (cf_->rgbColors & 0x00FFFFFF)) {
                    SendDlgItemMessageA(dlg_, kColorCombo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                    known = true;
                }
            }
            // A colour outside the table gets an entry of its own; otherwise nothing would be
            // selected and the caller's colour would not show in the list.
            if (!known) {
                LRESULT i = SendDlgItemMessageA(dlg_, kColorCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Custom"));
                SendDlgItemMessageA(dlg_, kColorCombo, CB_SETITEMDATA, static_cast<WPARAM>(i), cf_->rgbColors & 0x00FFFFFF);
                SendDlgItemMessageA(dlg_, kColorCombo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            }
        }
        // The initial choice: the LOGFONTA given, else the first family.
        std::string style = "Regular";
        // Tenths of a point; 0 means that no size is known yet.
        int points10 = 0;
        if ((cf_->Flags & CF_INITTOLOGFONTSTRUCT) && cf_->lpLogFont != nullptr) {
            const LOGFONTA& lf = *cf_->lpLogFont;
            SetFace(lf.lfFaceName);
            // FW_SEMIBOLD is the line between regular and bold: weight 700 with italic gives "Bold
            // Italic", and weight 400 without it gives an empty text, replaced below by "Regular".
            style = std::string(lf.lfWeight >= FW_SEMIBOLD ? "Bold" : "") +
                    (lf.lfItalic ? (lf.lfWeight >= FW_SEMIBOLD ? " Italic" : "Italic") : "");
            if (style.empty()) style = "Regular";
            if (lf.lfHeight != 0) {
                const int dpi = GetDeviceCaps(dc_, LOGPIXELSY);
                // Pixels become points by 72/dpi, rounded to a whole point before scaling to
                // tenths: a height of -13 at 96 dpi is 9.75, so 10 points and 100 tenths. The
                // fallback of 96 covers a device that reports no resolution.
                points10 = MulDiv(std::abs(lf.lfHeight), 72, dpi > 0 ? dpi : 96) * 10;
            }
            SetChecked(kStrikeout, lf.lfStrikeOut != 0);
            SetChecked(kUnderline, lf.lfUnderline != 0);
        } else if (!families_.empty()) {
            SetFace(families_[0].font.lfFaceName);
        }
        if ((cf_->Flags & CF_USESTYLE) && cf_->lpszStyle != nullptr && cf_->lpszStyle[0] != '\0') style = cf_->lpszStyle;
        SelectComboText(kStyleCombo, style);
        // The caller's point size, already in tenths, counts only if the LOGFONTA gave none.
        if (points10 == 0 && cf_->iPointSize > 0) points10 = cf_->iPointSize;
        if (points10 > 0) SetSizeText(points10);
        // Blanking comes last, or the selections above would fill the fields again.
        if (cf_->Flags & CF_NOFACESEL) SetWindowTextA(Item(kFaceCombo), "");
        if (cf_->Flags & CF_NOSTYLESEL) SetWindowTextA(Item(kStyleCombo), "");
        if (cf_->Flags & CF_NOSIZESEL) SetWindowTextA(Item(kSizeCombo), "");
    }

    bool OnCommand(int id, int code, HWND) override {
        if (id == kFaceCombo || id == kStyleCombo || id == kSizeCombo || id == kColorCombo) {
            // Nothing is stored on a change; the repaint reads the controls afresh. CBN_EDITCHANGE
            // covers text typed into the edit part of a combo box.
            if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) InvalidateRect(Item(kSample), nullptr, TRUE);
            return true;
        }
        if (id == kStrikeout || id == kUnderline) {
            InvalidateRect(Item(kSample), nullptr, TRUE);
            return true;
        }
        if (id == pshHelp && code == BN_CLICKED) {
            // The number of a registered message is fixed for the session, so one lookup serves
            // all later clicks.
            static const UINT help = RegisterWindowMessageA(HELPMSGSTRINGA);
            if (cf_->hwndOwner != nullptr) SendMessageA(cf_->hwndOwner, help, 0, reinterpret_cast<LPARAM>(cf_));
            return true;
        }
        return id == kApply;  // Apply is the hook's to handle
    }

    bool OnMessage(UINT msg, WPARAM, LPARAM lParam, INT_PTR& result) override {
        if (msg == WM_DRAWITEM) {
            DrawSample(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            result = TRUE;
            return true;
        }
        if (msg == WM_CHOOSEFONT_GETLOGFONT && lParam != 0) {
            LOGFONTA lf{};
            int points10 = 0;
            // Passing 0 tenths makes CurrentFont read the size box; an unusable size there yields
            // a height of 0.
            CurrentFont(lf, points10);
            *reinterpret_cast<LOGFONTA*>(lParam) = lf;
            result = TRUE;
            return true;
        }
        if (msg == WM_CHOOSEFONT_SETLOGFONT && lParam != 0) {
            const LOGFONTA& lf = *reinterpret_cast<const LOGFONTA*>(lParam);
            SetFace(lf.lfFaceName);
            SelectComboText(kStyleCombo, lf.lfWeight >= FW_SEMIBOLD ? (lf.lfItalic ? "Bold Italic" : "Bold")
                                                                     : (lf.lfItalic ? "Italic" : "Regular"));
            const int dpi = GetDeviceCaps(dc_, LOGPIXELSY);
            // A height of zero carries no size, so the size box keeps its text.
            if (lf.lfHeight != 0) SetSizeText(MulDiv(std::abs(lf.lfHeight), 72, dpi > 0 ? dpi : 96) * 10);
            SetChecked(kStrikeout, lf.lfStrikeOut != 0);
            SetChecked(kUnderline, lf.lfUnderline != 0);
            InvalidateRect(Item(kSample), nullptr, TRUE);
            result = TRUE;
            return true;
        }
        if (msg == WM_CHOOSEFONT_SETFLAGS) {
            // The new flags affect later checks but add or remove no controls. CF_EFFECTS can
            // therefore be set while the colour list is absent, a case CurrentColor handles by
            // testing for the control.
            cf_->Flags = static_cast<DWORD>(lParam);
            result = TRUE;
            return true;
        }
        return false;
    }

    // Checks face, style and size in that order before anything is written, so a refused choice
    // leaves the caller's structure as it was. Each refusal shows a message and puts the focus on
    // the field concerned.
    bool Accept() override {
        const DWORD flags = cf_->Flags;
        std::string face = ItemText(kFaceCombo);
        const Family* family = FindFamily(face);
        // An unknown face passes unless the caller demands an existing font; an empty one is
        // refused either way.
        if (family == nullptr && ((flags & CF_FORCEFONTEXIST) || face.empty())) {
            Message("There is no font with that name.\nChoose a font from the list of fonts.", MB_OK | MB_ICONEXCLAMATION);
            SetFocus(Item(kFaceCombo));
            return false;
        }
        const StyleEntry* style = FindStyle(ItemText(kStyleCombo));
        // Without the flag an unknown style is let through, and CurrentFont then uses normal
        // weight without italic.
        if (style == nullptr && (flags & CF_FORCEFONTEXIST)) {
            Message("This font style is not available.\nChoose a style from the list of styles.",
                    MB_OK | MB_ICONEXCLAMATION);
            SetFocus(Item(kStyleCombo));
            return false;
        }
        int points10 = 0;
        if (!ParseSize(ItemText(kSizeCombo), points10)) {
            Message("Size must be a number.", MB_OK | MB_ICONEXCLAMATION);
            SetFocus(Item(kSizeCombo));
            return false;
        }
        // The limits are whole points and are scaled to tenths: with a maximum of 72, a typed 72.5
        // is 725 against 720 and is refused.
        if ((flags & CF_LIMITSIZE) && (points10 < cf_->nSizeMin * 10 || points10 > cf_->nSizeMax * 10)) {
            char text[96];
            std::snprintf(text, sizeof text, "Size must be between %d and %d points.", cf_->nSizeMin, cf_->nSizeMax);
            Message(text, MB_OK | MB_ICONEXCLAMATION);
            SetFocus(Item(kSizeCombo));
            return false;
        }
        LOGFONTA lf{};
        // ParseSize accepts only sizes above zero, so CurrentFont takes this value and does not
        // read the box again.
        CurrentFont(lf, points10);
        *cf_->lpLogFont = lf;
        cf_->iPointSize = points10;
        if (flags & CF_EFFECTS) cf_->rgbColors = CurrentColor();
        // The type combines the listing device with the style bits; a typed face found in no list
        // counts as a screen font. The regular bit is set only when neither bold nor italic
        // applies.
        WORD type = family != nullptr ? family->source : SCREEN_FONTTYPE;
        if (lf.lfWeight >= FW_SEMIBOLD) type |= BOLD_FONTTYPE;
        if (lf.lfItalic) type |= ITALIC_FONTTYPE;
        if (lf.lfWeight < FW_SEMIBOLD && !lf.lfItalic) type |= REGULAR_FONTTYPE;
        cf_->nFontType = type;
        // The style shown goes back whenever there is a buffer for it;
        // CF_USESTYLE only says the buffer also chose the style shown first.
        if (cf_->lpszStyle != nullptr) {
            std::string name = style != nullptr ? style->name : ItemText(kStyleCombo);
            // At most LF_FACESIZE - 1 characters and a NUL are written, so the caller's buffer
            // must hold LF_FACESIZE bytes.
            size_t n = std::min<size_t>(name.size(), LF_FACESIZE - 1);
            std::memcpy(cf_->lpszStyle, name.data(), n);
            cf_->lpszStyle[n] = '\0';
        }
        return true;
    }

    // Enters a prepared answer into the controls as a user would, and leaves the caller's
    // structure to Accept. No answer, or one that cancels, gives false; fields left empty keep
    // what OnInit chose.
    bool EnterScriptedAnswer() override {
        std::optional<Scripted<testing::FontDialogAnswer>> next = PopFontAnswer();
        if (!next || next->cancel) return false;
        const testing::FontDialogAnswer& a = next->answer;
        if (!a.face.empty()) SetFace(a.face);
        if (!a.style.empty() && !SelectComboText(kStyleCombo, a.style)) SetWindowTextA(Item(kStyleCombo), a.style.c_str());
        if (a.pointSize > 0) SetSizeText(a.pointSize * 10);
        // The answer may leave an effect unset, and the check box exists only if the dialog was
        // built with effects.
        if (a.underline && Item(kUnderline)) SetChecked(kUnderline, *a.underline);
        if (a.strikeout && Item(kStrikeout)) SetChecked(kStrikeout, *a.strikeout);
        if (a.color && Item(kColorCombo)) {
            LRESULT count = SendDlgItemMessageA(dlg_, kColorCombo, CB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < count; ++i)
                if (static_cast<COLORREF>(SendDlgItemMessageA(dlg_, kColorCombo, CB_GETITEMDATA, i, 0)) == *a.color) {
                    SendDlgItemMessageA(dlg_, kColorCombo, CB_SETCURSEL, i, 0);
                    // Selecting by message sends no CBN_SELCHANGE of its own, so the notification
                    // has to be made here.
                    NotifySelChange(kColorCombo, true);
                }
        }
        return true;
    }

private:
    // The pointer leads into families_, which does not change after construction, so it stays
    // valid as long as the dialog. Null means the face is not listed.
    const Family* FindFamily(const std::string& face) const {
        for (const Family& f : families_)
            if (strcasecmp(f.font.lfFaceName, face.c_str()) == 0) return &f;
        return nullptr;
    }

    // The whole name must agree, apart from case: "bold italic" is found, "Bold It" is not.
    static const StyleEntry* FindStyle(const std::string& name) {
        for (const StyleEntry& s : kStyles)
            if (Lower(s.name) == Lower(name)) return &s;
        return nullptr;
    }

    void SetFace(const std::string& face) {
        // A face missing from the list is still shown as typed text; Accept decides whether it may
        // stay.
        if (!SelectComboText(kFaceCombo, face)) SetWindowTextA(Item(kFaceCombo), face.c_str());
    }

    void SetSizeText(int points10) {
        char text[16];
        // Whole sizes are written without a decimal so that they equal the list entries: 120 gives
        // "12", 105 gives "10.5".
        if (points10 % 10 == 0)
            std::snprintf(text, sizeof text, "%d", points10 / 10);
        else
            std::snprintf(text, sizeof text, "%d.%d", points10 / 10, points10 % 10);
        if (!SelectComboText(kSizeCombo, text)) SetWindowTextA(Item(kSizeCombo), text);
    }

    // Points with at most one decimal ("10", "10.5"), in tenths.
    static bool ParseSize(const std::string& text, int& points10) {
        size_t a = text.find_first_not_of(' ');
        if (a == std::string::npos) return false;
        std::string t = text.substr(a, text.find_last_not_of(' ') - a + 1);
        int whole = 0, tenth = 0;
        size_t i = 0;
        if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) return false;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
            whole = whole * 10 + (t[i] - '0');
            // The bound stops a long row of digits before it can overflow the int, and leaves room
            // for the later multiplication by ten.
            if (whole > 100000) return false;
            ++i;
        }
        if (i < t.size() && t[i] == '.') {
            ++i;
            // Only the first decimal counts and further ones are skipped without rounding: "10.57"
            // gives 105 and "10." gives 100.
            if (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) tenth = t[i++] - '0';
            while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        }
        // Any text left over, such as the unit in "10pt", makes the size invalid.
        if (i != t.size()) return false;
        points10 = whole * 10 + tenth;
        return points10 > 0;
    }

    COLORREF CurrentColor() const {
        if (Item(kColorCombo) == nullptr) return cf_->rgbColors;
        LRESULT sel = SendDlgItemMessageA(dlg_, kColorCombo, CB_GETCURSEL, 0, 0);
        // With nothing selected, the caller's colour is handed back unchanged.
        if (sel < 0) return cf_->rgbColors;
        return static_cast<COLORREF>(SendDlgItemMessageA(dlg_, kColorCombo, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
    }

    // The LOGFONTA of what the dialog shows; `points10` 0 takes the size box.
    void CurrentFont(LOGFONTA& lf, int& points10) const {
        std::string face = ItemText(kFaceCombo);
        const Family* family = FindFamily(face);
        lf = LOGFONTA{};
        if (family != nullptr) {
            lf.lfCharSet = family->font.lfCharSet;
            lf.lfPitchAndFamily = family->font.lfPitchAndFamily;
            // The listed spelling replaces the typed one, so "arial" comes back as "Arial".
            face = family->font.lfFaceName;
        } else {
            lf.lfCharSet = DEFAULT_CHARSET;
        }
        const StyleEntry* style = FindStyle(ItemText(kStyleCombo));
        lf.lfWeight = style != nullptr ? style->weight : FW_NORMAL;
        lf.lfItalic = style != nullptr && style->italic ? 1 : 0;
        if (Item(kUnderline) != nullptr) lf.lfUnderline = Checked(kUnderline) ? 1 : 0;
        if (Item(kStrikeout) != nullptr) lf.lfStrikeOut = Checked(kStrikeout) ? 1 : 0;
        if (points10 == 0 && !ParseSize(ItemText(kSizeCombo), points10)) points10 = 0;
        const int dpi = GetDeviceCaps(dc_, LOGPIXELSY);
        // Tenths of a point become pixels by dpi/720: 105 tenths at 96 dpi give 14. The minus sign
        // asks GDI for the height of the characters, not of the whole cell.
        lf.lfHeight = points10 > 0 ? -MulDiv(points10, dpi > 0 ? dpi : 96, 720) : 0;
        lf.lfOutPrecision = OUT_STROKE_PRECIS;
        lf.lfClipPrecision = CLIP_STROKE_PRECIS;
        lf.lfQuality = DRAFT_QUALITY;
        // Cuts a long face to 31 characters and always adds the NUL.
        lstrcpynA(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    }

    void DrawSample(const DRAWITEMSTRUCT& d) const {
        RECT r = d.rcItem;
        FillRect(d.hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
        LOGFONTA lf{};
        int points10 = 0;
        CurrentFont(lf, points10);
        // The sample is drawn at the screen's size of the font.
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        // CurrentFont may have measured on the printer. At 600 dpi a 10-point font is 83 pixels
        // high, but on a 96 dpi screen it must be 13 to look its size.
        if (points10 > 0) lf.lfHeight = -MulDiv(points10, dpi > 0 ? dpi : 96, 720);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(d.hDC, font);
        SetBkMode(d.hDC, TRANSPARENT);
        SetTextColor(d.hDC, (cf_->Flags & CF_EFFECTS) ? CurrentColor() : GetSysColor(COLOR_WINDOWTEXT));
        const char* sample = lf.lfCharSet == SYMBOL_CHARSET ? "Symbol" : "AaBbYyZz";
        DrawTextA(d.hDC, sample, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // GDI does not free a font that is still selected, so the old one goes back before the
        // deletion.
        SelectObject(d.hDC, old);
        DeleteObject(font);
    }

    LPCHOOSEFONTA cf_;
    std::vector<Family> families_;
    // Used only to ask for the vertical resolution; the dialog does not release it.
    HDC dc_;
};

}  // namespace
}  // namespace platform::comdlg

extern "C" BOOL WINAPI ChooseFontA(LPCHOOSEFONTA lpcf) {
    using namespace platform::comdlg;
    // Clears the error first, so a code left by an earlier call is not taken for the outcome of
    // this one.
    SetExtendedError(0);
    if (lpcf == nullptr) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    // The size tells which layout the caller was built with, so it is checked before other fields
    // are read.
    if (lpcf->lStructSize != sizeof(CHOOSEFONTA)) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    // The LOGFONTA is required even without CF_INITTOLOGFONTSTRUCT, because Accept writes the
    // result through it.
    if (lpcf->lpLogFont == nullptr || (lpcf->hwndOwner != nullptr && !IsWindow(lpcf->hwndOwner))) {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if ((lpcf->Flags & CF_ENABLEHOOK) && lpcf->lpfnHook == nullptr) {
        SetExtendedError(CDERR_NOHOOK);
        return FALSE;
    }
    if (lpcf->Flags & (CF_ENABLETEMPLATE | CF_ENABLETEMPLATEHANDLE)) {
        SetExtendedError(CDERR_NOTEMPLATE);
        return FALSE;
    }
    // With the limits reversed no size could ever be accepted, so the dialog would be impossible
    // to confirm.
    if ((lpcf->Flags & CF_LIMITSIZE) && lpcf->nSizeMax < lpcf->nSizeMin) {
        SetExtendedError(CFERR_MAXLESSTHANMIN);
        return FALSE;
    }
    // The families of the screen, of the printer's device context, or both.
    std::vector<Family> families;
    HDC screen = GetDC(nullptr);
    auto collect = [&](HDC dc, WORD source) {
        LOGFONTA filter{};
        // DEFAULT_CHARSET with an empty face name enumerates every face in every character set.
        filter.lfCharSet = DEFAULT_CHARSET;
        Collector c{&families, lpcf->Flags, source};
        EnumFontFamiliesExA(dc, &filter, CollectFamily, reinterpret_cast<LPARAM>(&c), 0);
    };
    // The screen goes first, which gives it precedence for faces that both devices have. With
    // neither flag set the list stays empty and the call ends with CFERR_NOFONTS.
    if (lpcf->Flags & CF_SCREENFONTS) collect(screen, SCREEN_FONTTYPE);
    if ((lpcf->Flags & CF_PRINTERFONTS) && lpcf->hDC != nullptr) collect(lpcf->hDC, PRINTER_FONTTYPE);
    if (families.empty()) {
        ReleaseDC(nullptr, screen);
        SetExtendedError(CFERR_NOFONTS);
        return FALSE;
    }
    // Sizes are measured on the printer when only its fonts are listed.
    HDC metrics = ((lpcf->Flags & CF_BOTH) == CF_PRINTERFONTS && lpcf->hDC != nullptr) ? lpcf->hDC : screen;
    FontDialog dialog(lpcf, std::move(families), metrics);
    DialogBuilder builder("Font", 293, 176);
    dialog.Build(builder);
    platform::testing::CommonDialogRecord record;
    record.kind = CommonDialogKind::Font;
    record.title = "Font";
    record.flags = lpcf->Flags;
    INT_PTR result = dialog.Run(builder, record);
    // The dialog may measure on this device context for as long as it runs, so it is released only
    // afterwards.
    ReleaseDC(nullptr, screen);
    return result == IDOK ? TRUE : FALSE;
}
