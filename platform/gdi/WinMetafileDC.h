// The recorder behind a Windows-metafile DC: each MetafileSink call becomes
// its META_* record.  Private to the metafile sources.
//
// The format stores 16-bit logical coordinates and has no world transform:
// a DC in GM_ADVANCED records its calls with the world transform applied
// (points, pen widths, font heights), and a drawing call whose coordinates
// do not fit in 16 bits fails with ERROR_INVALID_PARAMETER.  Objects,
// stock ones included, are created in the metafile's object table the
// first time they are selected.
#pragma once
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/WinMetafile.h>

#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::gdi {

class WinMetafileSink final : public MetafileSink {
public:
    WinMetafileSink(DeviceContext& dc, WORD type) : dc_(dc), recorder_(type) {}

    std::vector<BYTE> Finish();

    void SetTextColor(COLORREF c) override { Rec(META_SETTEXTCOLOR, {HIWORD(c), LOWORD(c)}, false); }
    void SetBkColor(COLORREF c) override { Rec(META_SETBKCOLOR, {HIWORD(c), LOWORD(c)}, false); }
    void SetBkMode(int m) override { Rec(META_SETBKMODE, {m}); }
    void SetROP2(int m) override { Rec(META_SETROP2, {m}); }
    void SetPolyFillMode(int m) override { Rec(META_SETPOLYFILLMODE, {m}); }
    void SetStretchBltMode(int m) override { Rec(META_SETSTRETCHBLTMODE, {m}); }
    void SetTextAlign(UINT a) override { Rec(META_SETTEXTALIGN, {static_cast<int>(a & 0xFFFF)}); }
    void SetTextCharacterExtra(int e) override;
    void SetTextJustification(int extra, int count) override;
    void SetMapperFlags(DWORD f) override { Rec(META_SETMAPPERFLAGS, {HIWORD(f), LOWORD(f)}, false); }
    void SetMapMode(int m) override { Rec(META_SETMAPMODE, {m}); }
    void SetWindowOrgEx(int x, int y) override { Rec(META_SETWINDOWORG, {x, y}); }
    void SetWindowExtEx(int x, int y) override { Rec(META_SETWINDOWEXT, {x, y}); }
    void SetViewportOrgEx(int x, int y) override { Rec(META_SETVIEWPORTORG, {x, y}); }
    void SetViewportExtEx(int x, int y) override { Rec(META_SETVIEWPORTEXT, {x, y}); }
    void OffsetWindowOrgEx(int x, int y) override { Rec(META_OFFSETWINDOWORG, {x, y}); }
    void OffsetViewportOrgEx(int x, int y) override { Rec(META_OFFSETVIEWPORTORG, {x, y}); }
    void ScaleWindowExtEx(int a, int b, int c, int d) override { Rec(META_SCALEWINDOWEXT, {a, b, c, d}); }
    void ScaleViewportExtEx(int a, int b, int c, int d) override { Rec(META_SCALEVIEWPORTEXT, {a, b, c, d}); }
    void SaveDC() override { Rec(META_SAVEDC, {}); }
    void RestoreDC(int n) override { Rec(META_RESTOREDC, {n}); }
    void IntersectClipRect(int l, int t, int r, int b) override;
    void ExcludeClipRect(int l, int t, int r, int b) override;
    void OffsetClipRgn(int x, int y) override { Rec(META_OFFSETCLIPRGN, {x, y}); }
    void ExtSelectClipRgn(const Region* region, int mode) override;
    void SelectObject(HGDIOBJ object, DWORD type) override;
    void DeleteObject(HGDIOBJ object) override;
    void SelectPalette(HPALETTE palette, BOOL background) override;
    void RealizePalette() override { Rec(META_REALIZEPALETTE, {}); }
    void MoveToEx(int x, int y) override;

    bool LineTo(int x, int y) override;
    bool Polyline(const POINT* p, int n) override { return Poly(META_POLYLINE, p, n < 0 ? 0 : size_t(n)); }
    bool PolylineTo(const POINT* p, DWORD n) override;
    bool Polygon(const POINT* p, int n) override { return Poly(META_POLYGON, p, n < 0 ? 0 : size_t(n)); }
    bool PolyPolygon(const POINT* p, const INT* counts, int n) override;
    bool PolyPolyline(const POINT* p, const DWORD* counts, DWORD n) override;
    bool PolyBezier(const POINT* p, DWORD n) override;
    bool PolyBezierTo(const POINT* p, DWORD n) override;
    bool Rectangle(int l, int t, int r, int b) override { return Shape(META_RECTANGLE, {l, t, r, b}); }
    bool Ellipse(int l, int t, int r, int b) override { return Shape(META_ELLIPSE, {l, t, r, b}); }
    bool RoundRect(int l, int t, int r, int b, int w, int h) override;
    bool Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye) override {
        return Shape(META_ARC, {l, t, r, b, xs, ys, xe, ye});
    }
    bool ArcTo(int l, int t, int r, int b, int xs, int ys, int xe, int ye) override;
    bool Chord(int l, int t, int r, int b, int xs, int ys, int xe, int ye) override {
        return Shape(META_CHORD, {l, t, r, b, xs, ys, xe, ye});
    }
    bool Pie(int l, int t, int r, int b, int xs, int ys, int xe, int ye) override {
        return Shape(META_PIE, {l, t, r, b, xs, ys, xe, ye});
    }
    bool SetPixel(int x, int y, COLORREF color) override;
    bool FillRgn(HRGN region, HBRUSH brush) override;
    bool PaintRgn(HRGN region) override;
    bool InvertRgn(HRGN region) override;
    bool FrameRgn(HRGN region, HBRUSH brush, int w, int h) override;
    bool PatBlt(int x, int y, int w, int h, DWORD rop) override;
    bool BitBlt(int x, int y, int w, int h, DeviceContext* src, int xs, int ys, DWORD rop) override;
    bool StretchBlt(int x, int y, int w, int h, DeviceContext* src, int xs, int ys, int ws, int hs,
                    DWORD rop) override;
    bool MaskBlt(int, int, int, int, DeviceContext*, int, int, HBITMAP, int, int, DWORD) override {
        return Unsupported();
    }
    bool AlphaBlend(int, int, int, int, DeviceContext*, int, int, int, int, BLENDFUNCTION) override {
        return Unsupported();
    }
    bool TransparentBlt(int, int, int, int, DeviceContext*, int, int, int, int, UINT) override {
        return Unsupported();
    }
    bool GradientFill(const TRIVERTEX*, ULONG, const void*, ULONG, ULONG) override { return Unsupported(); }
    bool StretchDIBits(int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                       const BITMAPINFO* info, UINT usage, DWORD rop) override;
    bool SetDIBitsToDevice(int x, int y, DWORD w, DWORD h, int xs, int ys, UINT start, UINT lines, const void* bits,
                           const BITMAPINFO* info, UINT usage) override;
    bool ExtTextOutA(int x, int y, UINT options, const RECT* rect, const char* text, UINT count,
                     const INT* dx) override;
    bool ExtTextOutW(int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT count,
                     const INT* dx) override;
    bool GdiComment(UINT size, const BYTE* data) override;

private:
    struct Held {
        std::weak_ptr<GdiObject> object;
        WORD slot = 0;
    };

    // The world transform applied, when the DC is in GM_ADVANCED.
    // In doubles, so that far corners (x + w) cannot overflow; the result
    // saturates at the edges of the 32-bit plane.
    POINT World(double x, double y) const;
    double WorldScaleX() const;
    double WorldScaleY() const;
    static bool Fits(long long v) { return v >= -32768 && v <= 32767; }

    // Appends `function` with its arguments in call order (stored last
    // first); `check` refuses values that do not fit in 16 bits.  False
    // (nothing recorded) when one does not fit.
    bool Rec(WORD function, std::initializer_list<LONG> args, bool check = true);
    void Append(WORD function, const std::vector<WORD>& params);
    bool Fail();
    bool Unsupported();

    bool Poly(WORD function, const POINT* points, size_t count);
    void ExclusiveBox(LONG& l, LONG& t, LONG& r, LONG& b) const;
    bool Shape(WORD function, std::initializer_list<LONG> args);
    bool DibRecord(WORD function, std::vector<WORD> params, const std::vector<BYTE>& dib);
    bool FillRects(HRGN region, DWORD rop, HBRUSH brush);
    bool Text(int x, int y, UINT options, const RECT* rect, const std::string& bytes, std::u16string_view text,
              const INT* dx);

    // The object-table slot of an object, creating it the first time; -1
    // when it cannot be recorded.
    int SlotOf(HGDIOBJ object);

    DeviceContext& dc_;
    WinMetafileRecorder recorder_;
    std::unordered_map<HGDIOBJ, Held> held_;
    bool finished_ = false;
};

}  // namespace platform::gdi
