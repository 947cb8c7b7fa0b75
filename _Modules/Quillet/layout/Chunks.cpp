// Chunk building, layout on demand, discarding layout, and the measuring
// of text across font runs.
#include "layout/Chunks.h"

#include <afxwin.h>

#include "formats/ExtObj.h"
#include "layout/Line.h"
#include "layout/Reconst.h"
#include "layout/Reformat.h"
#include "layout/RunFonts.h"
#include "layout/Units.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

constexpr uint16_t kChunkElemSize = sizeof(TEXTCHUNK);
constexpr uint16_t kLineElemSize = sizeof(TEXTLINE);
constexpr unsigned kMaxChunks = 65535;  // what a chunk array's count holds

// An upper-cased copy of count characters when allCaps asks for one.
const char* CasedText(const char* text, int count, int allCaps, std::string* buffer) {
    if (!allCaps) return text;
    buffer->assign(text, static_cast<size_t>(count));
    for (char& c : *buffer) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return buffer->data();
}

// One device to measure on: a device context, or the class library's object.
struct Measurer {
    HDC dc = nullptr;
    CDC* cdc = nullptr;
    int Extent(const char* text, int n, int allCaps) const {
        return cdc ? TextExtentCDC(cdc, text, n, allCaps) : TextExtent(dc, text, n, allCaps);
    }
    int Fit(const char* text, int* n, int limit, int allCaps) const {
        return cdc ? FitCharsCDC(cdc, text, n, limit, allCaps) : FitChars(dc, text, n, limit, allCaps);
    }
    HGDIOBJ Select(HGDIOBJ font) const {
        if (!font) return nullptr;
        if (cdc) return cdc->SelectObject(font);
        return dc ? SelectObject(dc, font) : nullptr;
    }
};

// While a paragraph's chunks are built every word is measured on its own,
// mostly in the font of the word before: the run's font then stays selected
// from one word to the next, and the device's own font is put back once,
// when the chunks are done.  Only one device is held at a time; a pass on
// another device puts the first one's font back before it starts.
class HeldFont {
public:
    HeldFont() : outer_(current_) { current_ = this; }
    ~HeldFont() {
        Release();
        current_ = outer_;
    }
    HeldFont(const HeldFont&) = delete;
    HeldFont& operator=(const HeldFont&) = delete;

    static HeldFont* Current() { return current_; }

    void Select(const Measurer& m, HGDIOBJ font) {
        if (held_ && (m.dc != device_.dc || m.cdc != device_.cdc)) Release();
        if (held_ && font == selected_) return;
        HGDIOBJ prev = m.Select(font);
        if (!prev) return;
        if (!held_) {
            device_ = m;
            original_ = prev;
            held_ = true;
        }
        selected_ = font;
    }

private:
    void Release() {
        if (held_) device_.Select(original_);
        held_ = false;
        selected_ = nullptr;
    }

    static thread_local HeldFont* current_;
    HeldFont* outer_;
    Measurer device_;
    HGDIOBJ original_ = nullptr;
    HGDIOBJ selected_ = nullptr;
    bool held_ = false;
};

thread_local HeldFont* HeldFont::current_ = nullptr;

// The fonts one measuring pass selects, put back when the pass ends (or
// left to the HeldFont of the chunks being built).
class PassFonts {
public:
    explicit PassFonts(const Measurer& m) : m_(m), held_(HeldFont::Current()) {}
    ~PassFonts() {
        if (selected_) m_.Select(first_);
    }
    PassFonts(const PassFonts&) = delete;
    PassFonts& operator=(const PassFonts&) = delete;

    void Select(HGDIOBJ font) {
        if (!font) return;
        if (held_) {
            held_->Select(m_, font);
            return;
        }
        HGDIOBJ prev = m_.Select(font);
        if (!selected_ && prev) {
            first_ = prev;
            selected_ = true;
        }
    }

private:
    const Measurer& m_;
    HeldFont* held_;
    HGDIOBJ first_ = nullptr;
    bool selected_ = false;
};

// Bisection shared by both fitting forms: the largest count whose width does
// not pass the limit, never less than one character.
template <class ExtentOf>
int FitByBisection(ExtentOf extentOf, int* count, int limit) {
    int n = *count;
    if (limit == 0 || n <= 1) return extentOf(n);
    int low = 0, high = n;
    for (;;) {
        int mid = low + (high - low) / 2;
        int w = extentOf(mid);
        *count = mid;
        if (mid == low) return w;
        if (w > limit) {
            if (mid == 1) return w;  // one character is taken even when too wide
            high = mid;
        } else {
            low = mid;
        }
    }
}

// One measuring pass over the runs from *run: the width of [s, *e); when the
// limit is passed, *e becomes the end of what fits.  Fonts of the reference
// set or of the display set are selected and put back (see PassFonts).
int32_t MeasurePass(const TEXT* doc, const Measurer& m, bool reference, const char* text, int32_t s,
                    int32_t* e, const TEXTRUN* run, int32_t limit) {
    int32_t end = *e;
    int32_t width = 0;
    int32_t offset = s;
    PassFonts fonts(m);
    const TEXTRUN* r = run;
    while (offset < end) {
        if (r->end <= offset) {
            ++r;
            continue;
        }
        const FONTREC* rec = RunFontRecord(doc, r);
        int allCaps = rec ? rec->allCaps : 0;
        if (rec) fonts.Select(reference ? rec->refFont : rec->displayFont);
        int32_t segEnd = std::min(r->end, end);
        int n = segEnd - offset;
        int32_t w = m.Extent(text + offset, n, allCaps);
        if (width + w > limit) {
            if (n > 1) {
                int32_t room = limit - width;
                if (room > 0 || offset == s) {
                    int count = n;
                    int32_t fitted = m.Fit(text + offset, &count, std::max(room, 1), allCaps);
                    *e = offset + count;
                    return width + fitted;
                }
            }
            // Nothing more of a later run fits: the measured part ends here.
            if (offset > s) {
                *e = offset;
                return width;
            }
        }
        width += w;
        offset = segEnd;
        if (segEnd < end && rec) {
            int32_t join = reference ? ItalicJoinCorrectionPrinter(doc, r, r + 1) : ItalicJoinCorrection(doc, r, r + 1);
            width += join - (reference ? rec->refOverhang : rec->displayOverhang);
        }
    }
    return width;
}

// How many chunks text of len characters makes: one more than the places
// where NextWordLength ends a word, which are before and after each
// character that is a chunk of its own and where spaces give way to anything
// else.  The chunk array is made that long at once rather than grown a slot
// at a time.
unsigned ChunkCountOf(const char* s, int32_t len) {
    auto own = [](char c) {
        return c == kChTab || c == kChObject || c == kChObjectAlt || c == kChPageBreak || c == kChLineBreak;
    };
    unsigned n = 1;
    for (int32_t i = 1; i < len; ++i) {
        const char a = s[i - 1], b = s[i];
        if (own(a) || own(b) || (a == ' ' && b != ' ')) ++n;
    }
    return n;
}

// Every run array ends at 32000; a damaged one is mended before it is walked.
void MendFontRuns(TEXTPAR* par) {
    if (par->fontRuns.count == 0) {
        if (par->fontRuns.sizeLess1 == 0 && par->fontRuns.growExact == 0)
            DAConstruct__(sizeof(TEXTRUN), &par->fontRuns, 2, 0, "Chunks", __LINE__);
        TEXTRUN run{0, kParEnd};
        DAReplace__(&par->fontRuns, 0, 0, &run, 1);
        return;
    }
    par->fontRuns.At<TEXTRUN>(par->fontRuns.count - 1u)->end = kParEnd;
}

// Objects of the object chunks back into the object list, in text order; the
// chunks become released-object chunks.  False, with nothing changed, when
// the list can't be made.
bool FoldChunkObjects(TEXTPAR* par) {
    unsigned n = 0;
    for (unsigned i = 0; i < par->chunks.count; ++i) {
        const TEXTCHUNK* chunk = par->chunks.At<TEXTCHUNK>(i);
        if (chunk->Kind() == kChunkObject && chunk->object) ++n;
    }
    DYNARR list{};
    DAConstruct__(kPtrElemSize, &list, 4, 0, "Chunks", __LINE__);
    if (n && !DASetCount__(&list, n, 0)) return false;
    unsigned k = 0;
    for (unsigned i = 0; i < par->chunks.count; ++i) {
        TEXTCHUNK* chunk = par->chunks.At<TEXTCHUNK>(i);
        if (chunk->Kind() != kChunkObject) continue;
        EXTOBJ* obj = chunk->object;
        if (obj) {
            *list.At<EXTOBJ*>(k++) = obj;
            obj->Hide(par);
        }
        chunk->object = nullptr;
        chunk->kindFlags = (chunk->kindFlags & ~kChunkKindMask) | kChunkReleased;
    }
    DADestruct__(&par->objects);
    par->objects = list;
    return true;
}

void LowerLayoutIndexes(TEXT* doc, int32_t index) {
    if (!doc) return;
    doc->firstDirtyTop = std::min(doc->firstDirtyTop, index);
    doc->backgroundLayoutPar = std::min(doc->backgroundLayoutPar, index);
}

}  // namespace

// ---- measuring

int TextExtent(HDC dc, const char* text, int count, int allCaps) {
    if (!dc || !text || count <= 0) return 0;
    std::string upper;
    SIZE size{};
    if (!GetTextExtentPoint32A(dc, CasedText(text, count, allCaps, &upper), count, &size)) return 0;
    return size.cx;
}

int TextExtentCDC(CDC* dc, const char* text, int count, int allCaps) {
    if (!dc || !text || count <= 0) return 0;
    std::string upper;
    return dc->GetTextExtent(CasedText(text, count, allCaps, &upper), count).cx;
}

int32_t FontTextExtent(HDC dc, HGDIOBJ font, const char* text, int count, int allCaps) {
    if (!dc || !font || count <= 0) return 0;
    HGDIOBJ before = SelectObject(dc, font);
    int32_t w = TextExtent(dc, text, count, allCaps);
    if (before) SelectObject(dc, before);
    return w;
}

int32_t ReferenceTextExtent(const TEXT* doc, HGDIOBJ refFont, const char* text, int count, int allCaps) {
    return FontTextExtent(doc ? doc->refDC : nullptr, refFont, text, count, allCaps);
}

int FitChars(HDC dc, const char* text, int* count, int limit, int allCaps) {
    return FitByBisection([&](int n) { return TextExtent(dc, text, n, allCaps); }, count, limit);
}

int FitCharsCDC(CDC* dc, const char* text, int* count, int limit, int allCaps) {
    return FitByBisection([&](int n) { return TextExtentCDC(dc, text, n, allCaps); }, count, limit);
}

int32_t TEXTCTX::MeasureRuns(const char* str, int32_t start, int32_t* end, TEXTRUN** run, int16_t* out,
                             int32_t limit) {
    if (out) *out = 0;
    if (!str || !end || !run || !*run || *end <= start) return 0;
    int32_t result = 0;
    bool haveReference = text && text->refDC;
    if (haveReference) {
        Measurer ref;
        ref.dc = text->refDC;
        result = MeasurePass(text, ref, true, str, start, end, *run, limit);
    } else {
        Measurer screen;
        if (text && text->measureDevice && text->measureDeviceFlag) {
            SetMap(text->measureDevice, 1, 1);
            screen.cdc = text->measureDevice;
        } else {
            AcquireDC();
            screen.dc = hdc ? hdc : (text ? text->screenDC : nullptr);
        }
        result = MeasurePass(text, screen, false, str, start, end, *run, limit);
    }
    // The caller's run pointer moves over every run that ends before the end.
    while ((*run)->end < *end) ++*run;
    return result;
}

int32_t MeasureLiteral(TEXTCTX* ctx, const TEXTRUN* run, const char* literal, int n) {
    TEXTRUN one{run ? run->value : 0, n};
    TEXTRUN* r = &one;
    int32_t e = n;
    return ctx->MeasureRuns(literal, 0, &e, &r, nullptr, kMeasureUnbounded);
}

// ---- building the chunks

int TEXTCTX::ExpandChunks(TEXTPAR* par, EXTOBJ** objects, int count) {
    AcquireDC();
    if (!par || !par->text) return -1;
    MendFontRuns(par);
    DADestruct__(&par->chunks);
    int32_t len = par->StrLen();
    const unsigned expected = std::min(ChunkCountOf(par->text, len), kMaxChunks);
    DAConstruct__(kChunkElemSize, &par->chunks, 2, static_cast<uint16_t>(expected), "Chunks", __LINE__);
    par->layoutFlags |= kParChunksValid;
    par->charCount = len;
    par->textSize = len;
    char* s = par->text;
    int32_t offset = 0;
    int objectIndex = 0;
    TEXTRUN* run = par->fontRuns.At<TEXTRUN>(0);
    TEXTCHUNK* slot = par->chunks.At<TEXTCHUNK>(0);
    unsigned made = 0;
    HeldFont held;
    do {
        int trailing = 0;
        int32_t n = len == 0 ? 0 : NextWordLength(s, offset, 0, &trailing);
        slot = par->chunks.At<TEXTCHUNK>(made);
        if (!DAEnsureSlot__(&par->chunks, slot)) {
            par->layoutFlags &= ~kParChunksValid;
            DADestruct__(&par->chunks);
            return 0;
        }
        slot = par->chunks.At<TEXTCHUNK>(made);
        *slot = TEXTCHUNK{};
        char c = len == 0 ? 0 : s[offset];
        while (run->end <= offset && run->end < kParEnd) ++run;
        if (c == kChObject || c == kChObjectAlt) {
            if (objects && objectIndex < count) {
                s[offset] = kChObject;
                slot->object = objects[objectIndex++];
                slot->kindFlags = kChunkObject;
            } else {
                s[offset] = ' ';
                slot->count = 1;
                int32_t e = offset + 1;
                slot->width = MeasureRuns(s, offset, &e, &run, nullptr, kMeasureUnbounded);
                slot->kindFlags = kChunkText | kChunkEndsInSpace;
            }
        } else if (c == kChPageBreak) {
            *slot = TEXTCHUNK{{1}, 10, kChunkPageBreak};
        } else if (c == kChLineBreak) {
            *slot = TEXTCHUNK{{1}, MeasureLiteral(this, run, "em", 2), kChunkLineBreak};
        } else if (c == kChTab) {
            *slot = TEXTCHUNK{{1}, 0, kChunkTab};
        } else {
            slot->count = n;
            int32_t e = offset + n;
            slot->width = n > 0 ? MeasureRuns(s, offset, &e, &run, nullptr, kMeasureUnbounded) : 0;
            slot->kindFlags = kChunkText | (trailing > 0 ? kChunkEndsInSpace : 0);
        }
        ++made;
        offset += n;
    } while (offset < len);
    // The count made is the count the words gave; the array keeps no more.
    if (made < par->chunks.count) DASetCount__(&par->chunks, made, 0);
    return 1;
}

int TEXTCTX::ExpandParChunks(TEXTPAR* par) {
    if (!par) return -1;
    int result = ExpandChunks(par, par->objects.At<EXTOBJ*>(0), par->objects.count);
    // Once the chunks hold the objects the object list no longer owns them.
    if (result == 1) {
        DADestruct__(&par->objects);
        DAConstruct__(kPtrElemSize, &par->objects, 4, 0, "Chunks", __LINE__);
    }
    return result;
}

// ---- layout on demand

int TEXTCTX::EnsureLayout(PARITER* it) {
    TEXTPAR* par = it ? it->Par() : nullptr;
    if (!par) return 0;
    if (!(par->layoutFlags & kParChunksValid) || !par->chunks.storage) {
        ExpandParChunks(par);
        if (!(par->layoutFlags & kParChunksValid)) return 0;
    }
    if (par->layoutFlags & kParLinesValid) return 1;
    ReflowParagraph(par);
    if (text) text->firstDirtyTop = std::min(text->firstDirtyTop, it->index);
    return par->layoutFlags & kParLinesValid;
}

int EnsureParLayout(TEXT* doc, TEXTPAR* par) {
    TEXTCTX ctx(doc);
    PARITER it{doc, 0, par};
    return ctx.EnsureLayout(&it);
}

void TEXTCTX::ReflowParagraph(TEXTPAR* par) {
    if (!par) return;
    DADestruct__(&par->lines);
    DAConstruct__(kLineElemSize, &par->lines, 2, 0, "Chunks", __LINE__);
    int32_t firstChar = 0, endChar = 0, caretLine = 0, height = 0;
    ReformatParagraph(par, 0, 0, 0, 0, &firstChar, &endChar, &caretLine, &height, -1, nullptr);
}

// ---- discarding layout

void DiscardParLines(TEXT* doc, PARITER* it) {
    TEXTPAR* par = it ? it->Par() : nullptr;
    if (!par) return;
    DADestruct__(&par->lines);
    par->layoutFlags &= ~kParLinesValid;
    LowerLayoutIndexes(doc, it->index);
}

void DiscardParLayout(TEXT* doc, PARITER* it) {
    TEXTPAR* par = it ? it->Par() : nullptr;
    if (!par) return;
    if ((par->layoutFlags & kParChunksValid) && !FoldChunkObjects(par)) {
        // Without room for the objects the chunks keep them: only the lines go.
        DiscardParLines(doc, it);
        return;
    }
    DADestruct__(&par->chunks);
    DADestruct__(&par->lines);
    par->layoutFlags &= ~(kParChunksValid | kParLinesValid);
    LowerLayoutIndexes(doc, it->index);
}

// ---- the document width

void TEXTCTX::SetDocWidth(int32_t width) {
    TEXT* doc = text;
    if (!doc || width == doc->docWidth) return;
    // The least width the text needs: 720, or what a paragraph keeps beside its text.
    int32_t least = 720;
    for (int32_t i = 0; i < doc->parCount; ++i) {
        PARITER it{doc, i, ParAt(doc, i)};
        if (!it.par) continue;
        DiscardParLines(doc, &it);
        least = std::max(least, doc->docWidth - it.par->textWidth);
    }
    if (width < least) return;
    int32_t shift = width - doc->docWidth;
    for (int32_t i = 0; i < doc->parCount; ++i)
        if (TEXTPAR* par = ParAt(doc, i)) par->textWidth += shift;
    doc->docWidth = width;
    MarkDataChanged(control, kChangeKindData, -1);
}
