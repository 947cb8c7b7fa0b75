// What the text functions share: the DC's font, lengths mapped between
// device and logical units, extents in logical units, and ExtTextOut on a
// DeviceContext (which DrawText and TabbedTextOut draw through, so that a
// metafile DC records the ExtTextOut calls they make).  Private to the GDI
// layer.
#pragma once
#include <platform/gdi/DeviceContext.h>

#include <memory>
#include <string_view>
#include <vector>

namespace platform::gdi {

// Device units per logical unit along x and y (absolute values), and the
// direction logical y runs on the device.  How the text itself turns is
// the TextFrame's business (TextFrame.h).
struct TextScale {
    double x = 1.0;
    double y = 1.0;
    bool yUp = false;  // logical y grows towards the top of the device (MM_TWIPS ...)
};
TextScale TextScaleOf(const DeviceContext& dc);
inline TextScale TextScaleOf(const DeviceContext::TextState& text) { return TextScale{text.xScale, text.yScale, text.yUp}; }

// Device lengths as logical lengths (rounded to the nearest unit, halves
// away from zero).
// True in every mapping mode but MM_TEXT: lengths in logical units (twips,
// hundredths of a millimetre, a caller's scale) are then converted from
// their unrounded device values, so that they do not depend on the device's
// resolution.  MM_TEXT keeps the whole-pixel widths that its text is drawn
// with.
bool ExactLengths(const DeviceContext& dc);
// The scale that converts the selected font's unrounded device lengths to
// the logical lengths of its unrounded size (see ExactLengths); `scale` is
// the DC's own, TextScaleOf(dc).
TextScale ExactTextScale(const DeviceContext& dc, const TextScale& scale);

int LogicalX(const TextScale& scale, double device);
int LogicalY(const TextScale& scale, double device);

// The selected font at the DC's device size; null when no face at all can be
// read (callers fail the call).
std::shared_ptr<const FontInstance> FontOf(const DeviceContext& dc);

// The font's TEXTMETRIC with every length in logical units.
TEXTMETRICA LogicalTextMetrics(const DeviceContext& dc, const FontInstance& font);

// The extent of a string in logical units, with the DC's character extra and
// justification (GetTextExtentPoint32).
SIZE LogicalTextExtent(const DeviceContext& dc, const FontInstance& font, std::string_view text);
SIZE LogicalTextExtent(const DeviceContext& dc, const FontInstance& font, std::u16string_view text);
// The same with the DC's TextScaleOf already at hand.
SIZE LogicalTextExtent(const DeviceContext& dc, const FontInstance& font, const TextScale& scale,
                       std::string_view text);
SIZE LogicalTextExtent(const DeviceContext& dc, const FontInstance& font, const TextScale& scale,
                       std::u16string_view text);

// Device distances from the start of the string to the end of each code
// unit (both units of a surrogate pair end where the pair ends), with the
// given spacing: the partial extents of GetTextExtentExPoint.
std::vector<int> PartialExtents(const FontInstance& font, const TextSpacing& spacing, std::string_view text);
std::vector<int> PartialExtents(const FontInstance& font, const TextSpacing& spacing, std::u16string_view text);

// ExtTextOut on a DC: records through the sink of a metafile DC, draws on
// raster and vector surfaces, and moves the current position under
// TA_UPDATECP.  Arguments are the caller's, in logical units.
bool ExtTextOutOn(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, std::string_view text,
                  const INT* dx);
bool ExtTextOutOn(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, std::u16string_view text,
                  const INT* dx);

// Fills a logical rectangle with a colour the way text output paints its
// background (ExtTextOut with ETO_OPAQUE and the background colour set to
// `color` for the call), so that metafile DCs record it too.  Used for the
// '&' prefix underline of DrawText.
bool FillTextRect(DeviceContext& dc, const RECT& rect, COLORREF color);

// The Unicode character that an 8-bit code of the font stands for (for
// extractable PDF text and the wide kerning pairs).
char32_t UnicodeOfCode(const FontInstance& font, unsigned char code);

}  // namespace platform::gdi

namespace platform::gdi {

// Tab stops as TabbedTextOut and DrawText's DT_EXPANDTABS take them, in
// logical units from the tab origin.  No positions: a stop every
// `defaultInterval`; one position: a stop every that many units; more: the
// positions given (a negative one right-aligns the text that follows on its
// absolute value), then stops every `defaultInterval` past the last.
struct TabStops {
    int interval = 0;
    std::vector<int> stops;
    int NextStop(int x, bool& rightAligned) const;  // the first stop after x
};
TabStops MakeTabStops(int count, const INT* positions, int defaultInterval);

// A run of text between tabs, placed on its line (logical units from the
// line's start).
struct TabSegment {
    size_t begin = 0, end = 0;  // code units of the line
    int x = 0;
    int width = 0;
};

// Splits a line at its tabs and places the pieces; `originOffset` is the
// line start minus the tab origin.  `width` receives the line's width.
std::vector<TabSegment> LayoutTabbed(const DeviceContext& dc, const FontInstance& font, std::string_view line,
                                     const TabStops& tabs, int originOffset, int* width);
std::vector<TabSegment> LayoutTabbed(const DeviceContext& dc, const FontInstance& font, std::u16string_view line,
                                     const TabStops& tabs, int originOffset, int* width);

// Temporarily sets the DC's text alignment (and records the change on a
// metafile DC), restoring it when destroyed: the formatted-text functions
// place their pieces with TA_LEFT and no current-position update.
class ScopedTextAlign {
public:
    ScopedTextAlign(DeviceContext& dc, UINT align);
    ~ScopedTextAlign();
    ScopedTextAlign(const ScopedTextAlign&) = delete;
    ScopedTextAlign& operator=(const ScopedTextAlign&) = delete;

private:
    DeviceContext& dc_;
    UINT saved_;
};

}  // namespace platform::gdi
