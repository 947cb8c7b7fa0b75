// Playing enhanced-metafile records onto a device context through the
// public drawing functions.  Private to the metafile sources.
//
// The picture's own mapping (its map mode, window, viewport and world
// transform, measured on its reference device) is tracked on a scratch
// information context with the reference device's size and resolution.
// After every change, when the picture lands pixel for pixel (the frame
// has the rectangle's size in the target's pixels, the target maps
// logical units to pixels one to one and has no world transform), the
// target's page mapping becomes the picture's own, moved to the
// rectangle, and the target stays in its graphics mode: calls play exactly
// as they were drawn.  Otherwise the target's world transform becomes
//   picture logical -> reference device (the scratch DC's mapping)
//   -> target logical (the picture frame onto the playback rectangle)
//   -> the target's own world transform at the start,
// and the target keeps its own page mapping, so the picture lands in the
// rectangle whatever the target's map mode.  Without a transform (a record
// played on its own, outside an enumeration) the mapping records go to the
// target as they are.
#pragma once
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/EnhMetafile.h>

#include <optional>
#include <vector>

namespace platform::gdi {

class EnhMetafilePlayback final : public EnhMetafileVisitor {
public:
    // Direct playback: records go to `hdc` as they are.
    explicit EnhMetafilePlayback(HDC hdc) : hdc_(hdc) {}
    ~EnhMetafilePlayback() override;
    EnhMetafilePlayback(const EnhMetafilePlayback&) = delete;
    EnhMetafilePlayback& operator=(const EnhMetafilePlayback&) = delete;

    // Maps the picture frame of `header` onto `rect` (target logical
    // units): saves the target's state, puts it in GM_ADVANCED and makes
    // its clip region the limit of the picture's clipping.  False when the
    // target refuses.
    bool Begin(const ENHMETAHEADER& header, const RECT& rect);
    // Restores the target's state (before the objects of the handle table
    // are deleted).
    void End();

    // Whether the last record played was damaged.
    bool damaged = false;
    // Position of the record being played.
    size_t index = 0;

    void OnDamagedRecord(size_t, const EnhRecord&) override { damaged = true; }
    void DestroyObject(HGDIOBJ object) override;

    void OnSetMapMode(const EMRSETMAPMODE& r, const EnhRecord&) override;
    void OnSetWindowExtEx(const EMRSETWINDOWEXTEX& r, const EnhRecord&) override;
    void OnSetWindowOrgEx(const EMRSETWINDOWORGEX& r, const EnhRecord&) override;
    void OnSetViewportExtEx(const EMRSETVIEWPORTEXTEX& r, const EnhRecord&) override;
    void OnSetViewportOrgEx(const EMRSETVIEWPORTORGEX& r, const EnhRecord&) override;
    void OnScaleViewportExtEx(const EMRSCALEVIEWPORTEXTEX& r, const EnhRecord&) override;
    void OnScaleWindowExtEx(const EMRSCALEWINDOWEXTEX& r, const EnhRecord&) override;
    void OnSetWorldTransform(const EMRSETWORLDTRANSFORM& r, const EnhRecord&) override;
    void OnModifyWorldTransform(const EMRMODIFYWORLDTRANSFORM& r, const EnhRecord&) override;
    void OnSetBrushOrgEx(const EMRSETBRUSHORGEX& r, const EnhRecord&) override;
    void OnSetMapperFlags(const EMRSETMAPPERFLAGS& r, const EnhRecord&) override;
    void OnSetBkMode(const EMRSETBKMODE& r, const EnhRecord&) override;
    void OnSetPolyFillMode(const EMRSETPOLYFILLMODE& r, const EnhRecord&) override;
    void OnSetROP2(const EMRSETROP2& r, const EnhRecord&) override;
    void OnSetStretchBltMode(const EMRSETSTRETCHBLTMODE& r, const EnhRecord&) override;
    void OnSetTextAlign(const EMRSETTEXTALIGN& r, const EnhRecord&) override;
    void OnSetTextColor(const EMRSETTEXTCOLOR& r, const EnhRecord&) override;
    void OnSetBkColor(const EMRSETBKCOLOR& r, const EnhRecord&) override;
    void OnSetArcDirection(const EMRSETARCDIRECTION& r, const EnhRecord&) override;
    void OnSetTextJustification(const EMRSETTEXTJUSTIFICATION& r, const EnhRecord&) override;
    void OnSaveDC(const EMRSAVEDC& r, const EnhRecord&) override;
    void OnRestoreDC(const EMRRESTOREDC& r, const EnhRecord&) override;
    void OnIntersectClipRect(const EMRINTERSECTCLIPRECT& r, const EnhRecord&) override;
    void OnExcludeClipRect(const EMREXCLUDECLIPRECT& r, const EnhRecord&) override;
    void OnOffsetClipRgn(const EMROFFSETCLIPRGN& r, const EnhRecord&) override;
    void OnExtSelectClipRgn(const EMREXTSELECTCLIPRGN& r, const EnhRecord& raw) override;
    void OnMoveToEx(const EMRMOVETOEX& r, const EnhRecord&) override;
    void OnLineTo(const EMRLINETO& r, const EnhRecord&) override;
    void OnSetPixelV(const EMRSETPIXELV& r, const EnhRecord&) override;
    void OnRectangle(const EMRRECTANGLE& r, const EnhRecord&) override;
    void OnRoundRect(const EMRROUNDRECT& r, const EnhRecord&) override;
    void OnEllipse(const EMRELLIPSE& r, const EnhRecord&) override;
    void OnArc(const EMRARC& r, const EnhRecord&) override;
    void OnArcTo(const EMRARCTO& r, const EnhRecord&) override;
    void OnChord(const EMRCHORD& r, const EnhRecord&) override;
    void OnPie(const EMRPIE& r, const EnhRecord&) override;
    void OnPolyline(const EMRPOLYLINE& r, const EnhRecord& raw) override;
    void OnPolygon(const EMRPOLYGON& r, const EnhRecord& raw) override;
    void OnPolyBezier(const EMRPOLYBEZIER& r, const EnhRecord& raw) override;
    void OnPolyBezierTo(const EMRPOLYBEZIERTO& r, const EnhRecord& raw) override;
    void OnPolylineTo(const EMRPOLYLINETO& r, const EnhRecord& raw) override;
    void OnPolyline16(const EMRPOLYLINE16& r, const EnhRecord& raw) override;
    void OnPolygon16(const EMRPOLYGON16& r, const EnhRecord& raw) override;
    void OnPolyBezier16(const EMRPOLYBEZIER16& r, const EnhRecord& raw) override;
    void OnPolyBezierTo16(const EMRPOLYBEZIERTO16& r, const EnhRecord& raw) override;
    void OnPolylineTo16(const EMRPOLYLINETO16& r, const EnhRecord& raw) override;
    void OnPolyPolyline(const EMRPOLYPOLYLINE& r, const EnhRecord& raw) override;
    void OnPolyPolygon(const EMRPOLYPOLYGON& r, const EnhRecord& raw) override;
    void OnPolyPolyline16(const EMRPOLYPOLYLINE16& r, const EnhRecord& raw) override;
    void OnPolyPolygon16(const EMRPOLYPOLYGON16& r, const EnhRecord& raw) override;
    void OnInvertRgn(const EMRINVERTRGN& r, const EnhRecord& raw) override;
    void OnPaintRgn(const EMRPAINTRGN& r, const EnhRecord& raw) override;
    void OnFillRgn(const EMRFILLRGN& r, HGDIOBJ brush, const EnhRecord& raw) override;
    void OnFrameRgn(const EMRFRAMERGN& r, HGDIOBJ brush, const EnhRecord& raw) override;
    void OnExtTextOutA(const EMREXTTEXTOUTA& r, const EnhRecord& raw) override;
    void OnExtTextOutW(const EMREXTTEXTOUTW& r, const EnhRecord& raw) override;
    void OnBitBlt(const EMRBITBLT& r, const EnhRecord& raw) override;
    void OnStretchBlt(const EMRSTRETCHBLT& r, const EnhRecord& raw) override;
    void OnAlphaBlend(const EMRALPHABLEND& r, const EnhRecord& raw) override;
    void OnTransparentBlt(const EMRTRANSPARENTBLT& r, const EnhRecord& raw) override;
    void OnMaskBlt(const EMRMASKBLT& r, const EnhRecord& raw) override;
    void OnStretchDIBits(const EMRSTRETCHDIBITS& r, const EnhRecord& raw) override;
    void OnSetDIBitsToDevice(const EMRSETDIBITSTODEVICE& r, const EnhRecord& raw) override;
    void OnGradientFill(const EMRGRADIENTFILL& r, const EnhRecord& raw) override;
    void OnRealizePalette(const EMRREALIZEPALETTE& r, const EnhRecord&) override;
    void OnGdiComment(const EMRGDICOMMENT& r, const EnhRecord& raw) override;

    HGDIOBJ OnCreatePen(const EMRCREATEPEN& r, const EnhRecord&) override;
    HGDIOBJ OnExtCreatePen(const EMREXTCREATEPEN& r, const EnhRecord& raw) override;
    HGDIOBJ OnCreateBrushIndirect(const EMRCREATEBRUSHINDIRECT& r, const EnhRecord&) override;
    HGDIOBJ OnExtCreateFontIndirectW(const EMREXTCREATEFONTINDIRECTW& r, const EnhRecord&) override;
    HGDIOBJ OnCreatePalette(const EMRCREATEPALETTE& r, const EnhRecord& raw) override;
    HGDIOBJ OnCreateDibPatternBrushPt(const EMRCREATEDIBPATTERNBRUSHPT& r, const EnhRecord& raw) override;
    HGDIOBJ OnCreateMonoBrush(const EMRCREATEMONOBRUSH& r, const EnhRecord& raw) override;
    void OnSelectObject(const EMRSELECTOBJECT& r, HGDIOBJ object) override;
    void OnSelectPalette(const EMRSELECTPALETTE& r, HGDIOBJ palette) override;

private:
    RECT TargetBox(const RECTL& box) const;
    // After a change of the picture's mapping: the target's world transform.
    void UpdateTransform();
    // A blit record's source bitmap selected into a memory DC, or null.
    struct SourceDC;
    // The region of a record's RGNDATA, mapped from reference-device
    // units to the target's device units when `device`.
    HRGN RegionOf(std::span<const BYTE> data, bool device) const;

    HDC hdc_;
    HDC scratch_ = nullptr;      // the picture's mapping on its reference device
    Matrix frameToTarget_;       // reference device -> target logical, then the target's first world transform
    Matrix referenceToDevice_;   // reference device -> target device
    int savedState_ = 0;         // the target's SaveDC level before playback
    int depth_ = 0;              // the picture's own SaveDC nesting
    bool transformed_ = false;
    // Pixel-for-pixel playback through the target's page mapping, moved by
    // `shift_` device pixels; the target's own mapping at the start.
    bool pageMode_ = false;
    POINT shift_{0, 0};
    DcState initial_;
    std::optional<double> savedDefaultEm_;  // the target's own, put back at the end
};

// Stock objects named in records (ENHMETA_STOCK_OBJECT | n).
HGDIOBJ EnhStockObject(DWORD index);

}  // namespace platform::gdi
