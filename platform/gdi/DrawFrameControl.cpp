// DrawFrameControl: buttons, scroll-bar arrows, size grips, combo arrows,
// menu marks and caption buttons in the classic look.  Everything is
// painted with FillRect in logical units (the controls assume MM_TEXT),
// so metafile DCs record the same rectangles that a screen shows.
//
// Buttons and caption buttons are raised faces (sunken while pushed, the
// glyph moved one pixel down and right); inactive glyphs are grey with a
// highlight shadow.  Menu marks are drawn black on white, the way the
// platform draws them for use as masks.  Glyphs are fixed pixel patterns
// centred in the rectangle, doubled (tripled...) for large rectangles.
#include <platform/gdi/DeviceContext.h>

#include <wingdi.h>
#include <winbase.h>
#include <winuser.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

using Glyph = std::vector<const char*>;

const Glyph kArrowUp{"...#...", "..###..", ".#####.", "#######"};
const Glyph kArrowDown{"#######", ".#####.", "..###..", "...#..."};
const Glyph kArrowLeft{"...#", "..##", ".###", "####", ".###", "..##", "...#"};
const Glyph kArrowRight{"#...", "##..", "###.", "####", "###.", "##..", "#..."};
const Glyph kCheck{"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
const Glyph kBullet{".###.", "#####", "#####", "#####", ".###."};
const Glyph kClose{"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
const Glyph kMinimize{"......", "......", "......", "......", "......", "......", "######", "######"};
const Glyph kMaximize{"#########", "#########", "#.......#", "#.......#", "#.......#",
                      "#.......#", "#.......#", "#.......#", "#########"};
const Glyph kRestore{"..######", "..######", "..#....#", "######.#", "######.#",
                     "#....###", "#....#..", "#....#..", "######.."};
const Glyph kHelp{".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..", "..##.."};

// Paints with FillRect, one brush per colour, released at the end.
class Painter {
public:
    explicit Painter(HDC hdc) : hdc_(hdc) {}
    ~Painter() {
        for (auto& [color, brush] : brushes_) DeleteObject(brush);
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void Fill(LONG l, LONG t, LONG r, LONG b, COLORREF color) {
        if (r <= l || b <= t) return;
        const RECT rc{l, t, r, b};
        if (!FillRect(hdc_, &rc, Brush(color))) ok_ = false;
    }
    void System(LONG l, LONG t, LONG r, LONG b, int index) { Fill(l, t, r, b, GetSysColor(index)); }

    // A glyph centred in `rc`, moved by (dx, dy).
    void Draw(const Glyph& g, const RECT& rc, COLORREF color, LONG dx = 0, LONG dy = 0) {
        const LONG gw = static_cast<LONG>(std::string(g[0]).size()), gh = static_cast<LONG>(g.size());
        const LONG w = rc.right - rc.left, h = rc.bottom - rc.top;
        const LONG scale = std::max<LONG>(1, std::min(w / gw, h / gh) / 2);
        const LONG x0 = rc.left + (w - gw * scale) / 2 + dx, y0 = rc.top + (h - gh * scale) / 2 + dy;
        for (LONG y = 0; y < gh; ++y) {
            const char* row = g[static_cast<size_t>(y)];
            for (LONG x = 0; x < gw;) {
                if (row[x] != '#') {
                    ++x;
                    continue;
                }
                LONG end = x;
                while (end < gw && row[end] == '#') ++end;
                Fill(x0 + x * scale, y0 + y * scale, x0 + end * scale, y0 + (y + 1) * scale, color);
                x = end;
            }
        }
    }

    bool ok() const { return ok_; }
    HDC dc() const { return hdc_; }

private:
    HBRUSH Brush(COLORREF color) {
        auto it = brushes_.find(color);
        if (it != brushes_.end()) return it->second;
        HBRUSH brush = CreateSolidBrush(color);
        brushes_[color] = brush;
        return brush;
    }

    HDC hdc_;
    std::map<COLORREF, HBRUSH> brushes_;
    bool ok_ = true;
};

RECT Square(const RECT& rc) {
    const LONG s = std::min(rc.right - rc.left, rc.bottom - rc.top);
    const LONG x = rc.left + (rc.right - rc.left - s) / 2, y = rc.top + (rc.bottom - rc.top - s) / 2;
    return RECT{x, y, x + s, y + s};
}

// The glyph of a button face in its state: grey with a highlight shadow
// when inactive, moved by a pixel when pushed.
void FaceGlyph(Painter& p, const Glyph& g, const RECT& rc, UINT state) {
    const LONG shift = (state & DFCS_PUSHED) ? 1 : 0;
    if (state & DFCS_INACTIVE) {
        p.Draw(g, rc, GetSysColor(COLOR_3DHILIGHT), shift + 1, shift + 1);
        p.Draw(g, rc, GetSysColor(COLOR_3DSHADOW), shift, shift);
        return;
    }
    p.Draw(g, rc, GetSysColor(COLOR_BTNTEXT), shift, shift);
}

bool Face(HDC hdc, RECT rc, UINT state) {
    UINT flags = BF_RECT | BF_MIDDLE;
    if (state & DFCS_FLAT) flags |= BF_FLAT;
    if (state & DFCS_MONO) flags |= BF_MONO;
    const UINT edge = (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED;
    return DrawEdge(hdc, &rc, edge, flags | ((state & (DFCS_PUSHED | DFCS_CHECKED)) ? 0 : BF_SOFT)) != FALSE;
}

bool CheckBox(Painter& p, const RECT& area, UINT type, UINT state) {
    RECT box = Square(area);
    RECT inner = box;
    if (!DrawEdge(p.dc(), &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0) |
                                                     ((state & DFCS_MONO) ? BF_MONO : 0)))
        return false;
    const bool grey = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
    p.System(inner.left, inner.top, inner.right, inner.bottom, grey ? COLOR_3DFACE : COLOR_WINDOW);
    if (state & DFCS_CHECKED) {
        const bool dim = (state & DFCS_INACTIVE) || (type & DFCS_BUTTON3STATE);
        p.Draw(kCheck, inner, GetSysColor(dim ? COLOR_3DSHADOW : COLOR_WINDOWTEXT));
    }
    return true;
}

// A round button: two rings (shadow and dark shadow at the top left,
// highlight and 3D light at the bottom right), the window colour inside
// and a dot when checked.  The mask form is black on white.
void Radio(Painter& p, const RECT& area, UINT type, UINT state) {
    const RECT sq = Square(area);
    const LONG s = sq.right - sq.left;
    if (s <= 0) return;
    const double c = (s - 1) / 2.0, radius = s / 2.0;
    const bool mask = (type & 0x1F) == DFCS_BUTTONRADIOMASK;
    const bool grey = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
    for (LONG y = 0; y < s; ++y) {
        LONG runStart = 0;
        COLORREF run = CLR_INVALID;
        for (LONG x = 0; x <= s; ++x) {
            COLORREF color = CLR_INVALID;
            if (x < s) {
                const double dx = x - c, dy = y - c;
                const double d = std::sqrt(dx * dx + dy * dy);
                const bool upperLeft = dx + dy < 0;
                if (mask) {
                    color = d < radius ? RGB(0, 0, 0) : RGB(255, 255, 255);
                } else if (d < radius - 2) {
                    color = GetSysColor(grey ? COLOR_3DFACE : COLOR_WINDOW);
                    if ((state & DFCS_CHECKED) && d < radius * 0.4)
                        color = GetSysColor((state & DFCS_INACTIVE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT);
                } else if (d < radius - 1) {
                    color = GetSysColor(upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
                } else if (d < radius) {
                    color = GetSysColor(upperLeft ? COLOR_3DSHADOW : COLOR_3DHILIGHT);
                }
            }
            if (color != run) {
                if (run != CLR_INVALID) p.Fill(sq.left + runStart, sq.top + y, sq.left + x, sq.top + y + 1, run);
                run = color;
                runStart = x;
            }
        }
    }
}

bool Button(Painter& p, RECT* rc, UINT state) {
    const UINT kind = state & 0x1F;
    if (kind & DFCS_BUTTONPUSH) {
        if (!Face(p.dc(), *rc, state)) return false;
        if (state & DFCS_ADJUSTRECT) {
            rc->left += 2;
            rc->top += 2;
            rc->right -= 2;
            rc->bottom -= 2;
        }
        return true;
    }
    if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
        Radio(p, *rc, kind & DFCS_BUTTONRADIOMASK ? DFCS_BUTTONRADIOMASK : DFCS_BUTTONRADIO, state);
        return true;
    }
    return CheckBox(p, *rc, kind, state);
}

// The size grip: three diagonal ridges (a highlight line and two shadow
// lines each) in the bottom-right corner on the face colour.
void SizeGrip(Painter& p, const RECT& rc, UINT state) {
    const bool right = (state & DFCS_SCROLLSIZEGRIPRIGHT) != 0;
    p.System(rc.left, rc.top, rc.right, rc.bottom, COLOR_3DFACE);
    const LONG s = std::min(rc.right - rc.left, rc.bottom - rc.top);
    for (LONG ridge = 0; ridge < 3; ++ridge)
        for (LONG line = 0; line < 3; ++line) {
            const LONG d = 4 * ridge + line + 2;  // distance of the line from the corner
            if (d > s) continue;
            const int color = line == 0 ? COLOR_3DHILIGHT : COLOR_3DSHADOW;
            for (LONG i = 0; i < d; ++i) {
                const LONG y = rc.bottom - 1 - i;
                const LONG x = right ? rc.left + (d - 1 - i) : rc.right - d + i;
                p.System(x, y, x + 1, y + 1, color);
            }
        }
}

bool Scroll(Painter& p, const RECT& rc, UINT state) {
    const UINT kind = state & 0x1F;
    if (kind == DFCS_SCROLLSIZEGRIP || (kind & DFCS_SCROLLSIZEGRIPRIGHT)) {
        SizeGrip(p, rc, state);
        return true;
    }
    const Glyph* glyph = nullptr;
    switch (kind) {
    case DFCS_SCROLLUP: glyph = &kArrowUp; break;
    case DFCS_SCROLLDOWN:
    case DFCS_SCROLLCOMBOBOX: glyph = &kArrowDown; break;
    case DFCS_SCROLLLEFT: glyph = &kArrowLeft; break;
    case DFCS_SCROLLRIGHT: glyph = &kArrowRight; break;
    default: return false;
    }
    if (state & DFCS_PUSHED) {
        // A pushed arrow is flat: a shadow frame around the face.
        p.System(rc.left, rc.top, rc.right, rc.bottom, COLOR_3DSHADOW);
        p.System(rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1, COLOR_3DFACE);
    } else if (!Face(p.dc(), rc, state & ~DFCS_CHECKED)) {
        return false;
    }
    FaceGlyph(p, *glyph, rc, state);
    return true;
}

bool Menu(Painter& p, const RECT& rc, UINT state) {
    const Glyph* glyph = nullptr;
    switch (state & 0x1F) {
    case DFCS_MENUARROW: glyph = &kArrowRight; break;
    case DFCS_MENUARROWRIGHT: glyph = &kArrowLeft; break;  // for right-to-left menus
    case DFCS_MENUCHECK: glyph = &kCheck; break;
    case DFCS_MENUBULLET: glyph = &kBullet; break;
    default: return false;
    }
    p.Fill(rc.left, rc.top, rc.right, rc.bottom, RGB(255, 255, 255));
    p.Draw(*glyph, rc, RGB(0, 0, 0));
    return true;
}

bool Caption(Painter& p, const RECT& rc, UINT state) {
    const Glyph* glyph = nullptr;
    switch (state & 0x1F) {
    case DFCS_CAPTIONCLOSE: glyph = &kClose; break;
    case DFCS_CAPTIONMIN: glyph = &kMinimize; break;
    case DFCS_CAPTIONMAX: glyph = &kMaximize; break;
    case DFCS_CAPTIONRESTORE: glyph = &kRestore; break;
    case DFCS_CAPTIONHELP: glyph = &kHelp; break;
    default: return false;
    }
    if (!Face(p.dc(), rc, state & ~DFCS_CHECKED)) return false;
    FaceGlyph(p, *glyph, rc, state);
    return true;
}

}  // namespace

extern "C" BOOL WINAPI DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState) {
    if (!platform::gdi::LookupDC(hdc)) return FALSE;
    if (!lprc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Painter p(hdc);
    bool ok = false;
    switch (uType) {
    case DFC_BUTTON: ok = Button(p, lprc, uState); break;
    case DFC_SCROLL: ok = Scroll(p, *lprc, uState); break;
    case DFC_MENU:
    case DFC_POPUPMENU: ok = Menu(p, *lprc, uState); break;
    case DFC_CAPTION: ok = Caption(p, *lprc, uState); break;
    default: break;
    }
    if (!ok) SetLastError(ERROR_INVALID_PARAMETER);
    return ok && p.ok() ? TRUE : FALSE;
}
