// The font records behind font runs as layout reads them: the record of a
// run, the metrics a line takes from it, and the italic join corrections
// between two runs on the screen and on the printer.
#pragma once

#include <cstdint>

struct TEXT;
struct TEXTRUN;
struct FONTREC;

// The record of a font index (an index outside the table means record 0);
// null when the table holds no record.
const FONTREC* FontRecordOf(const TEXT* doc, int32_t index);
const FONTREC* RunFontRecord(const TEXT* doc, const TEXTRUN* run);

// Line metrics of a record: the reference set when the document has a
// reference device context and bit 0 of its format flag, else the display
// set.  The ascent includes the external leading.
struct LINEMETRICS {
    int32_t ascent;
    int32_t descent;
    int32_t intLeading;
    int32_t extLeading;
};
bool UsesReferenceMetrics(const TEXT* doc);
LINEMETRICS LineMetricsOf(const TEXT* doc, const FONTREC* rec);

// The x correction where an italic run meets the next one: screen metrics
// (display overhang, height, ascent, descent) and printer metrics (the
// reference set).  Truncated toward zero; 0 without records.
int32_t ItalicJoinCorrection(const TEXT* doc, const TEXTRUN* before, const TEXTRUN* after);
int32_t ItalicJoinCorrectionPrinter(const TEXT* doc, const TEXTRUN* before, const TEXTRUN* after);
