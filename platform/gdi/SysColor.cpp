// The system colours of the classic look: GetSysColor, GetSysColorBrush and
// SetSysColors.
//
// The colours are this process's own: SetSysColors changes what every later
// call answers (and the colour of the element's system brush), but there is
// no other process to tell.
#include <platform/gdi/DeviceContext.h>
#include <winbase.h>
#include <winuser.h>

#include <array>
#include <mutex>

using namespace platform::gdi;

namespace {

constexpr int kColorCount = COLOR_MENUBAR + 1;
// Index 25 is unused by the system: GetSysColor answers 0 for it and
// GetSysColorBrush NULL, as for any index out of range.
constexpr int kUnusedIndex = 25;

constexpr std::array<COLORREF, kColorCount> kClassicColors = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(223, 223, 223),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    0,                   // unused
    RGB(0, 0, 128),      // COLOR_HOTLIGHT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),      // COLOR_MENUHILIGHT
    RGB(192, 192, 192),  // COLOR_MENUBAR
};

bool ValidIndex(int index) { return index >= 0 && index < kColorCount && index != kUnusedIndex; }

struct SystemColors {
    std::mutex mutex;
    std::array<COLORREF, kColorCount> colors = kClassicColors;
    // Made on first use; stock, so DeleteObject leaves them alone.
    std::array<std::shared_ptr<BrushObject>, kColorCount> brushes;
    std::array<HBRUSH, kColorCount> handles{};
};

SystemColors& Colors() {
    static SystemColors* colors = new SystemColors;  // its brushes outlive every static destructor
    return *colors;
}

}  // namespace

extern "C" DWORD WINAPI GetSysColor(int nIndex) {
    if (!ValidIndex(nIndex)) return 0;
    SystemColors& sys = Colors();
    std::lock_guard lock(sys.mutex);
    return sys.colors[static_cast<std::size_t>(nIndex)];
}

extern "C" HBRUSH WINAPI GetSysColorBrush(int nIndex) {
    if (!ValidIndex(nIndex)) return nullptr;
    SystemColors& sys = Colors();
    std::lock_guard lock(sys.mutex);
    const auto i = static_cast<std::size_t>(nIndex);
    if (!sys.handles[i]) {
        auto brush = std::make_shared<BrushObject>();
        brush->style = BS_SOLID;
        brush->color = sys.colors[i];
        brush->MarkStock();
        sys.brushes[i] = brush;
        sys.handles[i] = InsertGdiObjectAs<HBRUSH>(std::move(brush));
    }
    return sys.handles[i];
}

// Every index is checked before any colour changes, so a bad list changes
// nothing.  The window layer repaints on its own; there is no
// WM_SYSCOLORCHANGE to other processes.
extern "C" BOOL WINAPI SetSysColors(int cElements, const INT* lpaElements, const COLORREF* lpaRgbValues) {
    if (cElements < 0 || (cElements > 0 && (lpaElements == nullptr || lpaRgbValues == nullptr))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (int i = 0; i < cElements; ++i) {
        if (!ValidIndex(lpaElements[i])) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    SystemColors& sys = Colors();
    std::lock_guard lock(sys.mutex);
    for (int i = 0; i < cElements; ++i) {
        const auto index = static_cast<std::size_t>(lpaElements[i]);
        const COLORREF color = lpaRgbValues[i] & 0x00FFFFFF;
        sys.colors[index] = color;
        if (sys.brushes[index]) sys.brushes[index]->color = color;
    }
    return TRUE;
}
