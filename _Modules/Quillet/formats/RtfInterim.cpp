// Interim pieces of the RTF reader until the font, colour and destination
// tables land: every group is a plain group, fonts are process-wide font
// table indexes and colours the fixed colours.
#include "formats/RtfFonts.h"
#include "formats/RtfReader.h"
#include "layout/TextOut.h"
#include "model/Fonts.h"

#include <cstdlib>

class CTmpFontArray {};
class CFontRecodArray {};

CTmpFontArray* NewTmpFontArray() { return new CTmpFontArray; }
void DeleteTmpFontArray(CTmpFontArray* fonts) { delete fonts; }
CFontRecodArray* NewFontRecodArray() { return new CFontRecodArray; }
void DeleteFontRecodArray(CFontRecodArray* numbers) { delete numbers; }
void FreeRtfFontTableText(TEXT* doc) {
    std::free(doc->rtfFontTable);
    doc->rtfFontTable = nullptr;
}
int EnsureCompoundTable() { return 1; }
int RtfReader::TryDestination() { return 0; }
void RtfReader::StartObjectFromText() { mode = kRtfModeText; }
void RtfReader::SelectRtfFont(int32_t number) {
    if (number >= DocFontTable(doc)->count || number < 0) number = 0;
    doc->cachedFontIndex = number;
}
void RtfReader::SetColor(int32_t number) {
    doc->newColour = static_cast<int32_t>(kFixedColourTable[number >= 0 && number < 16 ? number : 0]);
    RecolourUnderline();
}
