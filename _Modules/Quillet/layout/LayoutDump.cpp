/*
 * Describes the finished layout of a control as text, for comparing stored widths with measured
 * ones. CDebugProperties asks a CParagraph, which builds its report from a CLine per line, a CWord
 * per chunk and a CQltFont per font run. These objects hold only an owner and an index and look
 * the record up again on every call, so an index that no longer fits gives -1, 0 or an empty
 * string. Nothing here lays text out, so the report shows whatever layout is stored. The chunk
 * dump is separate: it appends the raw chunk values of all paragraphs to a text file.
 */
#include "layout/LayoutDump.h"

#include "layout/Chunks.h"
#include "layout/Line.h"
#include "layout/SegmentWalk.h"
#include "layout/Tabs_fun.h"
#include "model/Fonts.h"
#include "model/Text.h"
#include "shell/Controls.h"
#include "shell/TextCtx.h"

#include <platform/text.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The document behind a control, or null when the control or its data is missing; the lookups
// below build on this null.
TEXT* DumpControlDoc(CQLT32Ctrl* control) {
    CONTROLDATA* data = control ? GetControlData(control) : nullptr;
    return data ? data->doc : nullptr;
}

// The signed 10-bit width correction in bits 6-15 of a chunk's flags.
int32_t DumpChunkCorrection(const TEXTCHUNK* chunk) {
    // The left shift brings bit 15 to the sign bit, and the arithmetic right shift by 22 brings
    // bit 6 down to bit 0. Flags of 0x0040 give 1 and 0xFFC0 give -1.
    return static_cast<int32_t>(static_cast<uint32_t>(chunk->kindFlags) << 16) >> 22;
}

// Where line i of a paragraph lies, walked from the first line as painting
// walks it; index -1 when the paragraph has no line i.
LINEPLACE DumpLinePlace(const TEXTPAR* par, int32_t i) {
    LINEPLACE place;
    place.index = -1;
    if (!par || i < 0 || i >= par->lines.count) return place;
    place.index = 0;
    // Each step needs the place before it, so the cost grows with i.
    place.top = par->top;
    while (place.index < i) place = NextLinePlace(par, place);
    return place;
}

// The characters [start, start + count) of a paragraph, clipped to its text.
CString DumpParText(const TEXTPAR* par, int32_t start, int32_t count) {
    if (!par || !par->text || start < 0 || count <= 0 || start >= par->charCount) return CString();
    // With 10 characters, a start of 8 and a count of 5, two characters are returned.
    const int32_t n = std::min(count, par->charCount - start);
    return CString(par->text + start, n);
}

}  // namespace

// ---- CDebugProperties

CDebugProperties::~CDebugProperties() = default;

// Reports in reference measures; x and y are added to the printed positions, not to the widths.
CString CDebugProperties::Describe(int32_t n, int32_t x, int32_t y) const {
    CParagraph par(m_control, n);
    return par.Describe(x, y, true);
}

// The string is newly allocated, and the caller must free it with SysFreeString.
BSTR CDebugProperties::DescribeAsBstr(int32_t n, int32_t x, int32_t y) const {
    return Describe(n, x, y).AllocSysString();
}

// Finds the paragraph whose line numbers include the given one. With docLine 4 and 3 lines it
// answers to 4, 5 and 6; a paragraph without lines matches nothing. Returns -1 when no paragraph
// fits.
int32_t CDebugProperties::ParagraphOfDocLine(int32_t line) const {
    const TEXT* doc = DumpControlDoc(m_control);
    if (!doc) return -1;
    for (int32_t p = 0; p < doc->parCount; ++p) {
        const TEXTPAR* par = ParAt(doc, p);
        if (par && line >= par->docLine && line < par->docLine + par->lines.count) return p;
    }
    return -1;
}

// ---- CParagraph

CParagraph::~CParagraph() = default;

TEXT* CParagraph::Document() const { return DumpControlDoc(m_control); }

// The index is resolved anew each time, so after paragraphs are inserted or removed the same
// object may describe another one.
TEXTPAR* CParagraph::Par() const {
    const TEXT* doc = Document();
    return doc ? ParAt(doc, m_index) : nullptr;
}

// In document coordinates, without scroll or centring; a missing paragraph gives an all-zero
// rectangle.
RECT CParagraph::Rect() const {
    const TEXTPAR* par = Par();
    if (!par) return RECT{};
    return RECT{par->leftEdge, par->top, par->leftEdge + par->textWidth, par->top + par->height};
}

int32_t CParagraph::RunCount() const {
    const TEXTPAR* par = Par();
    return par ? par->fontRuns.count : 0;
}

// A run stores only its end, so its start is the end of the run before it. With ends 4 and 9 and 7
// characters, run 1 starts at 4 and is 3 long, because both ends are cut at the text.
int32_t CParagraph::RunStart(int32_t i) const {
    const TEXTPAR* par = Par();
    if (!par || i < 0 || i >= par->fontRuns.count) return -1;
    if (i == 0) return 0;
    return std::min(RunAtIndex(&par->fontRuns, i - 1)->end, par->charCount);
}

int32_t CParagraph::RunLength(int32_t i) const {
    const int32_t start = RunStart(i);
    // A valid start also proves that the paragraph and the run exist, so neither is tested again
    // below.
    if (start < 0) return -1;
    const TEXTPAR* par = Par();
    const int32_t end = std::min(RunAtIndex(&par->fontRuns, i)->end, par->charCount);
    return std::max(end - start, 0);
}

// The value of a font run is an index into the document's font table, as CQltFont takes it.
int32_t CParagraph::RunFont(int32_t i) const {
    const TEXTPAR* par = Par();
    const TEXTRUN* run = par ? RunAtIndex(&par->fontRuns, i) : nullptr;
    return run ? run->value : -1;
}

int32_t CParagraph::ChunkCount() const {
    const TEXTPAR* par = Par();
    return par ? par->chunks.count : 0;
}

// A chunk knows its length but not its position, so the lengths of all chunks before it are added
// up.
int32_t CParagraph::ChunkStart(int32_t i) const {
    const TEXTPAR* par = Par();
    if (!par || i < 0 || i >= par->chunks.count) return -1;
    int32_t at = 0;
    for (int32_t k = 0; k < i; ++k) at += CharsInChunk(par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(k)));
    return at;
}

int32_t CParagraph::ChunkChars(int32_t i) const {
    const TEXTPAR* par = Par();
    if (!par || i < 0 || i >= par->chunks.count) return -1;
    return CharsInChunk(par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(i)));
}

int32_t CParagraph::LineCount() const {
    const TEXTPAR* par = Par();
    return par ? par->lines.count : 0;
}

int32_t CParagraph::LineFirstChar(int32_t i) const {
    const TEXTPAR* par = Par();
    const TEXTLINE* line = par ? ParLineAt(par, i) : nullptr;
    return line ? line->firstChar : -1;
}

// A line ends where the next begins. The last line runs to the end of the text.
int32_t CParagraph::LineChars(int32_t i) const {
    const TEXTPAR* par = Par();
    const TEXTLINE* line = par ? ParLineAt(par, i) : nullptr;
    if (!line) return -1;
    const TEXTLINE* next = ParLineAt(par, i + 1);
    return (next ? next->firstChar : par->charCount) - line->firstChar;
}

// Builds the whole report: the paragraph's box, its tabs, each line with its chunks, then the text
// and font of each run. x and y shift positions into the caller's coordinates. With reference set,
// widths and font measures are those of the reference device.
CString CParagraph::Describe(int32_t x, int32_t y, bool reference) const {
    const TEXT* doc = Document();
    const TEXTPAR* par = Par();
    CString out;
    if (!par) return out;
    out.AppendFormat(
        "Par %d of %d: Left: %d, Top: %d, Width: %d, Height: %d, First line indent: %d, Space after: %d, "
        "Line space: %d\n",
        m_index + 1, doc->parCount, x + par->leftEdge, y + par->top, par->textWidth, par->height, par->firstIndent,
        par->spaceAfter, par->lineSpacing);

    const int tabs = par->TabCount();
    if (tabs > 0) {
        out += "Tabs: ";
        // A tab word holds more than the position, so the mask is applied before x is added.
        for (int t = 0; t < tabs; ++t) out.AppendFormat(t ? ", %d" : "%d", x + (par->TabWord(t) & kTabPosMask));
        out += "\n";
    }

    for (int32_t i = 0; i < LineCount(); ++i) {
        CLine line(*this, i);
        out += line.Describe(x, y, reference);
        out += "Words: ";
        int32_t sum = 0;
        const int32_t first = line.FirstChunk();
        for (int32_t k = 0; k < line.ChunkCount(); ++k) {
            CWord word(*this, first + k);
            // A line may claim more chunks than the paragraph has; the list then ends early, and
            // the sum below shows the difference.
            if (!word.Chunk()) break;
            sum += word.Width(reference);
            out += word.Describe(x, reference);
        }
        out += "\n";
        const int32_t width = line.Width(reference);
        // Written only on a mismatch: chunk widths adding up to 1200 on a line of 1180 give
        // diff=20. A line that owns no chunks of its own sums to 0.
        if (sum != width) out.AppendFormat("Note: sum_of_word_widths=%d, line_width=%d, diff=%d\n", sum, width, sum - width);
    }

    const int32_t runs = RunCount();
    if (runs > 0) {
        out += "Fonts: ";
        for (int32_t r = 0; r < runs; ++r) {
            const int32_t length = RunLength(r);
            // Runs that are empty, or lie wholly past the end of the text, are left out.
            if (length < 1) continue;
            const CString text = DumpParText(par, RunStart(r), length);
            const CString font = CQltFont(m_control, RunFont(r)).Describe(reference);
            out.AppendFormat("[Text: \"%s\", Font: %s ]", text.GetString(), font.GetString());
        }
    }
    return out;
}

// ---- CLine

CLine::~CLine() = default;

const TEXTLINE* CLine::Record() const {
    const TEXTPAR* par = m_par.Par();
    return par ? ParLineAt(par, m_index) : nullptr;
}

int32_t CLine::ChunkCount() const {
    const TEXTLINE* line = Record();
    return line ? line->chunkCount : 0;
}

// Walked from the paragraph's top, so it is a document coordinate without the centring offset. A
// missing line gives 0, which is also a valid top.
int32_t CLine::Top() const {
    const LINEPLACE place = DumpLinePlace(m_par.Par(), m_index);
    return place.index < 0 ? 0 : place.top;
}

int32_t CLine::Left() const {
    const TEXTPAR* par = m_par.Par();
    // A paragraph with bit 4 set in align reports 0 here, not an aligned start.
    if (!par || !Record() || (par->align & 4)) return 0;
    return AlignedLineStart(par, m_index).x;
}

// The line keeps two widths, one for the reference device and one for the display.
int32_t CLine::Width(bool reference) const {
    const TEXTLINE* line = Record();
    if (!line) return 0;
    return reference ? line->widthRef : line->widthDisp;
}

int32_t CLine::Height() const {
    const TEXTLINE* line = Record();
    return line ? line->height : 0;
}

// The index of the chunk in which the line begins; a chunk continued from the line above can be
// that one.
int32_t CLine::FirstChunk() const {
    const LINEPLACE place = DumpLinePlace(m_par.Par(), m_index);
    return place.index < 0 ? 0 : place.firstChunk;
}

RECT CLine::Rect(bool reference) const {
    const int32_t left = Left(), top = Top();
    return RECT{left, top, left + Width(reference), top + Height()};
}

// Unlike the other descriptions, a missing line gives the word "empty", so a gap stands out in the
// report.
CString CLine::Describe(int32_t x, int32_t y, bool reference) const {
    const TEXTLINE* line = Record();
    if (!line) return CString("empty");
    const int32_t top = Top();
    CString out;
    out.Format(
        "Line %d of %d: left: %d, top: %d, baseline=top+ascent: %d, width:%d, height:%d, ascent:%d, ext. lead:%d, "
        "int. lead:%d \n",
        m_index + 1, m_par.LineCount(), x + Left(), y + top, y + top + line->ascent, Width(reference), line->height,
        line->ascent, line->extLeading, line->intLeading);
    return out;
}

// ---- CWord

CWord::~CWord() = default;

const TEXTCHUNK* CWord::Chunk() const {
    const TEXTPAR* par = m_par.Par();
    if (!par || m_index < 0 || m_index >= par->chunks.count) return nullptr;
    return par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(m_index));
}

// A released chunk yields no text, so its place in the report shows only its kind.
CString CWord::Text() const {
    const TEXTCHUNK* chunk = Chunk();
    if (!chunk || chunk->Kind() == kChunkReleased) return CString();
    return DumpParText(m_par.Par(), m_par.ChunkStart(m_index), CharsInChunk(chunk));
}

// Plain text and a missing chunk both give an empty name, and Describe then leaves out the name
// and its comma.
const char* CWord::KindName() const {
    const TEXTCHUNK* chunk = Chunk();
    if (!chunk) return "";
    switch (chunk->Kind()) {
        case kChunkText: return "";
        case kChunkTab: return "TAB";
        case kChunkPageBreak: return "PageBreak";
        case kChunkLineBreak: return "SoftBreak";
        case kChunkObject: return "Ole";
        case kChunkReleased: return "Delete";
        default: return "Other";
    }
}

int32_t CWord::WidthCorrection() const {
    const TEXTCHUNK* chunk = Chunk();
    return chunk ? DumpChunkCorrection(chunk) : 0;
}

// The correction belongs to reference widths only, and tabs never take it. A word of width 500
// with a correction of -3 is 497 in reference measure and 500 on the display.
int32_t CWord::Width(bool reference) const {
    const TEXTCHUNK* chunk = Chunk();
    if (!chunk) return 0;
    if (reference && chunk->Kind() != kChunkTab) return chunk->width + DumpChunkCorrection(chunk);
    return chunk->width;
}

// Finds the line whose range of chunks includes this one. Lines with a chunk count of 0 match
// nothing, so a chunk spread over several lines is found on the line that counts it.
int32_t CWord::Line() const {
    const TEXTPAR* par = m_par.Par();
    if (!par || !Chunk()) return -1;
    // In a paragraph without lines the place is invalid, but the loop then does not run.
    LINEPLACE place = DumpLinePlace(par, 0);
    for (int32_t i = 0; i < par->lines.count; ++i, place = NextLinePlace(par, place)) {
        const int32_t count = ParLineAt(par, i)->chunkCount;
        if (m_index >= place.firstChunk && m_index < place.firstChunk + count) return i;
    }
    return -1;
}

// Adds the widths of the chunks before this one to the line's left edge. Justification gaps are
// not included, so on a stretched line the result can differ from what is painted.
int32_t CWord::Left(bool reference) const {
    const int32_t lineIndex = Line();
    if (lineIndex < 0) return 0;
    CLine line(m_par, lineIndex);
    int32_t x = line.Left();
    for (int32_t k = line.FirstChunk(); k < m_index; ++k) x += CWord(m_par, k).Width(reference);
    return x;
}

// Measures the chunk's text again, font by font, as a check on the stored width. Each run is cut
// to the part inside the chunk: a chunk of characters 5 to 12 (end excluded) over runs 0 to 8 and
// 8 to 20 is measured as 3 characters in the first font and 4 in the second.
int32_t CWord::MeasuredWidth(bool reference) const {
    const TEXTPAR* par = m_par.Par();
    const TEXTCHUNK* chunk = Chunk();
    if (!par || !par->text || !chunk || chunk->Kind() == kChunkReleased) return 0;
    const int32_t start = m_par.ChunkStart(m_index);
    const int32_t end = std::min(start + CharsInChunk(chunk), par->charCount);
    int32_t width = 0;
    for (int32_t r = 0; r < m_par.RunCount(); ++r) {
        const int32_t runStart = std::max(m_par.RunStart(r), start);
        const int32_t runEnd = std::min(m_par.RunStart(r) + m_par.RunLength(r), end);
        // Runs wholly outside the chunk have an empty overlap.
        if (runEnd <= runStart) continue;
        width += CQltFont(m_par.Control(), m_par.RunFont(r)).TextWidth(par->text + runStart, runEnd - runStart, reference);
    }
    return width;
}

// Gives entries such as ("word",l:1440, w:500), with the kind before the position for anything but
// plain text.
CString CWord::Describe(int32_t x, bool reference) const {
    const TEXTCHUNK* chunk = Chunk();
    if (!chunk) return CString();
    const int32_t width = Width(reference);
    CString predicted;
    // Only text chunks are checked, because the widths of tabs, breaks and objects do not come
    // from their characters. The measured value is added only when it differs from the stored one.
    if (chunk->Kind() == kChunkText) {
        const int32_t measured = MeasuredWidth(reference);
        if (measured != width) predicted.Format(" **** We predicted %d!", measured);
    }
    const char* kind = KindName();
    CString out;
    out.Format("(\"%s\",%s%sl:%d, w:%d%s)", Text().GetString(), kind, *kind ? "," : "", x + Left(reference), width,
               predicted.GetString());
    return out;
}

// ---- CQltFont

CQltFont::~CQltFont() = default;

// Returns a pointer into the document's font table; callers fetch it for each use and do not keep
// it.
const FONTREC* CQltFont::Record() const {
    const FONTTABLE* table = DocFontTable(DumpControlDoc(m_control));
    if (!table->records || m_index < 0 || m_index >= table->count) return nullptr;
    return &table->records[m_index];
}

CString CQltFont::Describe(bool reference) const {
    const FONTREC* rec = Record();
    CString out;
    if (!rec) return out;
    // The name may fill its field without a closing zero, so its length is bounded by the field
    // size.
    const CString face(rec->realFace, static_cast<int>(strnlen(rec->realFace, kFaceSize)));
    // The nominal height is the same for both devices; the measures from Height to Width follow
    // the reference flag.
    out.Format(
        "Face: %s, Nominal height: %d, Height: %d, Ascent: %d, Descent: %d, Int lead: %d, Ext lead: %d, "
        "Overhang: %d, Width: %d, Underline: %d, Bold: %d ",
        face.GetString(), rec->height, reference ? rec->refHeight : rec->displayHeight,
        reference ? rec->refAscent : rec->displayAscent, reference ? rec->refDescent : rec->displayDescent,
        reference ? rec->refIntLeading : rec->displayIntLeading, reference ? rec->refExtLeading : rec->displayExtLeading,
        reference ? rec->refOverhang : rec->displayOverhang, reference ? rec->refSpaceWidth : rec->displaySpaceWidth,
        static_cast<int>(rec->realExtra[8]), rec->bold);
    return out;
}

// Measures with the font of the device asked for. Without a reference device context the display
// is used even when reference is set, so both widths are then equal.
int32_t CQltFont::TextWidth(const char* text, int count, bool reference) const {
    const TEXT* doc = DumpControlDoc(m_control);
    const FONTREC* rec = Record();
    if (!doc || !rec || !text || count <= 0) return 0;
    if (reference && doc->refDC) return FontTextExtent(doc->refDC, rec->refFont, text, count, rec->allCaps);
    return FontTextExtent(doc->screenDC, rec->displayFont, text, count, rec->allCaps);
}

// ---- the chunk dump

int TEXTCTX::DumpWord() {
    if (!text) return 0;
    // Opened for appending, so repeated dumps follow one another; the scaling line marks where
    // each begins.
    std::FILE* file = std::fopen(platform::HostPath("DumpWord.txt").c_str(), "a");
    if (!file) return 0;
    std::fprintf(file, "SCALING %d %d ----------------\n", text->printScaleNum, text->printScaleDen);
    for (int32_t i = 0; i < text->parCount; ++i) {
        const TEXTPAR* par = ParAt(text, i);
        if (!par) continue;
        for (int32_t j = 0; j < par->chunks.count; ++j) {
            const TEXTCHUNK* chunk = par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(j));
            std::fprintf(file, "  Par, Word %d %d\n", i, j);
            std::fprintf(file, " CharLength %d\n", CharsInChunk(chunk));
            // The stored width is written without its correction, which follows on its own line;
            // the reference width of a chunk other than a tab is the sum of both.
            std::fprintf(file, "PixelLength %d\n", chunk->width);
            std::fprintf(file, "      Delta %d\n", DumpChunkCorrection(chunk));
            // After the kind come bit 3 and the two-bit value in bits 4 and 5: flags of 0x28 print
            // 1 and 2 there.
            std::fprintf(file, "     Filags %d %d %d\n", chunk->Kind(), (chunk->kindFlags >> 3) & 1,
                         (chunk->kindFlags >> 4) & 3);
            std::fprintf(file, "\n\n");
        }
    }
    std::fclose(file);
    return 1;
}
