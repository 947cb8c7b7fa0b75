// Drawing shared by the static control and the button: the colours the
// parent chooses (WM_CTLCOLOR*), the control's font, text placed by
// alignment, the grey embossed text of disabled controls, and the sizes
// and drawing of the images (bitmaps, icons, enhanced metafiles) both show.
#pragma once
#include <windows.h>

#include <string>

namespace platform::user::controls {

// Saves the DC's state on construction and restores it on destruction, so
// that painting leaves a caller's DC (WM_PRINTCLIENT) as it was.
class SavedDC {
public:
    explicit SavedDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~SavedDC() {
        if (saved_) RestoreDC(dc_, saved_);
    }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC dc_;
    int saved_;
};

// Asks the parent for the control's colours with `message`
// (WM_CTLCOLORBTN, WM_CTLCOLORSTATIC): the parent sets the DC's text and
// background colours and returns the background brush.  When the parent
// (or a control without one) answers nothing, the default answer of
// DefWindowProc is used: the system text colour `textColor` on the 3D face.
HBRUSH ControlBrush(HWND hwnd, HDC dc, UINT message, int textColor);

// Selects the control's font (the system font when it has none).
void SelectControlFont(HDC dc, HFONT font);

// The window text of the control (Windows-1252).
std::string ControlText(HWND hwnd);

// Horizontal and vertical placement of content within a rectangle.
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// Where content of `size` goes in `area` for an alignment.
RECT PlaceInside(const RECT& area, SIZE size, HAlign h, VAlign v);

// Draws `text` with DrawText `format` (DT_WORDBREAK, DT_NOPREFIX, DT_SINGLELINE,
// ellipses...; no alignment bits) placed in `area` by `h` and `v`; grey
// and embossed when `disabled`.  Returns the rectangle the text takes.
RECT DrawPlacedText(HDC dc, const std::string& text, const RECT& area, UINT format, HAlign h, VAlign v,
                    bool disabled);

// DrawText into `rc` as DrawText does, or as the grey embossed text of a
// disabled control: the text in the highlight colour one pixel down and
// right, then in the shadow colour on top.
void DrawControlText(HDC dc, const std::string& text, RECT rc, UINT format, bool disabled);

// The pixel size of an IMAGE_BITMAP, IMAGE_ICON or IMAGE_CURSOR handle;
// {0, 0} for a null handle, an unknown one, or an enhanced metafile
// (metafiles have no size of their own here: they are fitted to the
// control).
SIZE ImageSize(HANDLE image, UINT type);

// Draws an image at (x, y), stretched to `size` when that differs from its
// own size.  Enhanced metafiles are played into the rectangle.
void DrawImage(HDC dc, HANDLE image, UINT type, int x, int y, SIZE size);

// The image as a disabled control shows it: its shape embossed in the 3D
// colours (highlight one pixel down and right, shadow on top), where the
// shape is every pixel the image paints other than white.
void DrawImageDisabled(HDC dc, HANDLE image, UINT type, int x, int y, SIZE size);

}  // namespace platform::user::controls
