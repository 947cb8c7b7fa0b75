// Font records of runs, line metrics and italic join corrections.
#include "layout/RunFonts.h"

#include "model/Text.h"
#include "shell/EngineState.h"

#include <algorithm>

// The document's own table wins whenever it exists, even if it holds no records; g_fontTable only
// stands in when there is no document or no table. With 3 records, index 3 or -1 yields record 0.
const FONTREC* FontRecordOf(const TEXT* doc, int32_t index) {
    const FONTTABLE* table = doc && doc->fontTable ? doc->fontTable : &g_fontTable;
    if (!table->records || table->count <= 0) return nullptr;
    if (index < 0 || index >= table->count) index = 0;
    return &table->records[index];
}

// A null run reads as font index 0, so callers may pass the result of a failed run lookup.
const FONTREC* RunFontRecord(const TEXT* doc, const TEXTRUN* run) {
    return FontRecordOf(doc, run ? run->value : 0);
}

bool UsesReferenceMetrics(const TEXT* doc) {
    return doc && doc->refDC && (doc->formatFlag & 1);
}

// Without a record, all four metrics are zero.
LINEMETRICS LineMetricsOf(const TEXT* doc, const FONTREC* rec) {
    if (!rec) return LINEMETRICS{};
    if (UsesReferenceMetrics(doc))
        return LINEMETRICS{rec->refAscent + rec->refExtLeading, rec->refDescent, rec->refIntLeading,
                           rec->refExtLeading};
    return LINEMETRICS{rec->displayAscent + rec->displayExtLeading, rec->displayDescent,
                       rec->displayIntLeading, rec->displayExtLeading};
}

namespace {

struct SlantMetrics {
    double slant;  // overhang / height for an italic font, else 0
    int32_t ascent;
    int32_t descent;
};

// The larger slant in front: slants 0.25 and 0, ascents 12 and 10, first descent 4 give d = 10 and
// 0.25 * 14 = 3.5, so 3.
int32_t JoinCorrection(const SlantMetrics& a, const SlantMetrics& b) {
    double d = std::min(a.ascent, b.ascent);
    double v;
    if (a.slant >= b.slant) {
        v = a.slant * (d + a.descent) - b.slant * (d + b.descent);
    } else {
        // The run with the deeper descent supplies the slant, and the result is negative when that
        // is the second run: descents 4 and 8 with b.slant 0.25 give -1.
        double s = a.descent > b.descent ? a.slant : b.slant;
        v = s * (a.descent - b.descent);
    }
    return static_cast<int32_t>(v);
}

SlantMetrics ScreenSlant(const FONTREC* r) {
    // The height test prevents a division by zero, and the cast keeps the fraction that integer
    // division would drop.
    double s = r->devItalic && r->displayHeight ? static_cast<double>(r->displayOverhang) / r->displayHeight : 0.0;
    return SlantMetrics{s, r->displayAscent, r->displayDescent};
}

SlantMetrics PrinterSlant(const FONTREC* r) {
    double s = r->devItalic && r->refHeight ? static_cast<double>(r->refOverhang) / r->refHeight : 0.0;
    return SlantMetrics{s, r->refAscent, r->refDescent};
}

}  // namespace

int32_t ItalicJoinCorrection(const TEXT* doc, const TEXTRUN* before, const TEXTRUN* after) {
    const FONTREC* a = RunFontRecord(doc, before);
    const FONTREC* b = RunFontRecord(doc, after);
    if (!a || !b) return 0;
    return JoinCorrection(ScreenSlant(a), ScreenSlant(b));
}

int32_t ItalicJoinCorrectionPrinter(const TEXT* doc, const TEXTRUN* before, const TEXTRUN* after) {
    const FONTREC* a = RunFontRecord(doc, before);
    const FONTREC* b = RunFontRecord(doc, after);
    if (!a || !b) return 0;
    return JoinCorrection(PrinterSlant(a), PrinterSlant(b));
}
