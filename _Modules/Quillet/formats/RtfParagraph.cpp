// RTF paragraph assembly: text and special characters appended to the
// paragraph under construction with the document's current formats, and the
// hand-over of finished paragraphs to the document.
#include "formats/RtfReader.h"

#include "layout/Reconst.h"
#include "model/Fonts.h"
#include "model/Notify.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Text buffers grow to the length plus one, rounded up to 64, plus 2.
int32_t RtfTextBufferSize(int32_t length) { return (length + 1 + 63) / 64 * 64 + 2; }

// Brings one run array up to date with the value new text receives.
bool RtfExtendRuns(DYNARR* runs, int32_t value, int32_t length, bool leaveFirst) {
    if (runs->sizeLess1 == 0 && runs->growExact == 0) DAConstruct__(sizeof(TEXTRUN), runs, 2, 0, "RtfParagraph", __LINE__);
    if (length == 0 || runs->count == 0) {
        TEXTRUN first{value, kParEnd};
        if (runs->count == 0) return DAReplace__(runs, 0, 0, &first, 1) != nullptr;
        TEXTRUN* r0 = runs->At<TEXTRUN>(0);
        if (!leaveFirst) r0->value = value;
        r0->end = kParEnd;
        if (runs->count > 1) DASetCount__(runs, 1, 0);
        return true;
    }
    TEXTRUN* last = runs->At<TEXTRUN>(runs->count - 1u);
    if (last->value == value) return true;
    if (runs->count >= 2 && runs->At<TEXTRUN>(runs->count - 2u)->end >= length) {
        // The last run holds no text yet: it takes the value, or goes when
        // the run before it has the value already.
        TEXTRUN* before = runs->At<TEXTRUN>(runs->count - 2u);
        if (before->value == value) {
            before->end = kParEnd;
            DASetCount__(runs, runs->count - 1u, 0);
        } else {
            last->value = value;
        }
        return true;
    }
    if (runs->count == UINT16_MAX) return false;
    last->end = length;
    TEXTRUN next{value, kParEnd};
    return DAReplace__(runs, runs->count, 0, &next, 1) != nullptr;
}

}  // namespace

void RtfReader::AppendComment(const char* text, int32_t n) {
    int32_t have = doc->comment ? static_cast<int32_t>(std::strlen(doc->comment)) : 0;
    int32_t add = 0;
    for (int32_t i = 0; i < n; ++i)
        if (text[i] != '\r' && text[i] != '\n') ++add;
    if (add == 0) return;
    auto* grown = static_cast<char*>(std::realloc(doc->comment, static_cast<size_t>(RtfTextBufferSize(have + add))));
    if (!grown) {
        status = kRtfStop;
        return;
    }
    char* out = grown + have;
    for (int32_t i = 0; i < n; ++i)
        if (text[i] != '\r' && text[i] != '\n') *out++ = text[i];
    *out = '\0';
    doc->comment = grown;
}

void RtfReader::AppendText(const char* end, int flags) {
    const char* from = cur;
    const char* to = end && end > cur ? end : cur;
    if (mode == kRtfModeComment) {
        AppendComment(from, static_cast<int32_t>(to - from));
        return;
    }
    const bool keepLineEnds = (flags & kRtfKeepLineEnds) != 0;
    const auto span = static_cast<size_t>(to - from);
    // Text without line ends (the usual case) is taken as it stands.
    const bool plain = keepLineEnds || (!std::memchr(from, '\r', span) && !std::memchr(from, '\n', span));
    do {
        // What fits into the paragraph; the rest starts a new paragraph.
        int32_t room = kRtfMaxParChars - par.charCount;
        const char* stop = from;
        int32_t add = 0;
        if (plain) {
            add = static_cast<int32_t>(std::min<ptrdiff_t>(to - from, room));
            stop = from + add;
        } else {
            while (stop < to && (add < room || *stop == '\r' || *stop == '\n')) {
                if (*stop != '\r' && *stop != '\n') ++add;
                ++stop;
            }
        }
        const int32_t values[4] = {CurrentFontIndex(), doc->newColour, doc->newHTag, doc->newNTag};
        DYNARR* arrays[4] = {&par.fontRuns, &par.colourRuns, &par.hTagRuns, &par.nTagRuns};
        for (int k = 0; k < 4; ++k) {
            bool leaveFirst = k == 0 && (flags & kRtfFirstFontUnset) && par.charCount == 0;
            if (!RtfExtendRuns(arrays[k], values[k], par.charCount, leaveFirst)) {
                status = kRtfStop;
                return;
            }
            curRun[k] = arrays[k]->count - 1;
        }
        if (add > 0) {
            int32_t length = par.charCount + add;
            int32_t size = RtfTextBufferSize(length);
            if (size > par.textSize || !par.text) {
                auto* grown = static_cast<char*>(std::realloc(par.text, static_cast<size_t>(size)));
                if (!grown) {
                    status = kRtfStop;
                    return;
                }
                par.text = grown;
                par.textSize = size;
            }
            char* out = par.text + par.charCount;
            if (plain) {
                std::memcpy(out, from, static_cast<size_t>(add));
            } else {
                for (const char* p = from; p < stop; ++p)
                    if (*p != '\r' && *p != '\n') *out++ = *p;
            }
            par.charCount = length;
            par.text[length] = '\0';
            par.text[length + 1] = '\0';
        }
        from = stop;
        if (from < to && SplitLongParagraph()) return;
    } while (from < to);
}

void RtfReader::AppendEscaped() {
    ++cur;  // the backslash
    AppendText(cur + 1, kRtfKeepLineEnds);
    ++cur;
}

void RtfReader::AppendChar(int code) {
    char one[2] = {static_cast<char>(code), 0};
    char* held = cur;
    cur = one;
    AppendText(one + 1, kRtfKeepLineEnds);
    cur = held;
}

void RtfReader::ApplyIndents() {
    // A hanging first line is taken out of the left indent; indents that
    // leave no room count as none.
    int64_t left = leftIndent;
    if (par.firstIndent < 0) left -= -static_cast<int64_t>(par.firstIndent);
    int64_t right = rightIndent;
    if (static_cast<int64_t>(width) - 55 < left + right) left = right = 0;
    par.leftEdge = par.leftIndent = static_cast<int32_t>(left + kTextXOffset);
    par.textWidth = static_cast<int32_t>(width - left - right - kTextXOffset);
}

int RtfReader::SplitLongParagraph() { return FlushParagraph(kRtfNewParagraph); }

namespace {

// A cheap hash of the fields in which the formats of one document differ;
// the key comparison after it decides.
uint32_t RtfFontKeyHash(const FONTREC& key) {
    uint64_t face = 0;
    std::memcpy(&face, key.face, sizeof face);
    uint64_t h = face * 0x9E3779B97F4A7C15ull;
    const int32_t fields[] = {key.height, key.width,  key.bold,   key.italic, key.strike,  key.allCaps,
                              key.underline, key.shadow, key.subSup, key.hidden, key.charset, key.pitchFamily};
    for (int32_t f : fields) h = (h ^ static_cast<uint32_t>(f)) * 0x100000001B3ull;
    return static_cast<uint32_t>(h >> 32) ^ static_cast<uint32_t>(h);
}

}  // namespace

int32_t RtfReader::CurrentFontIndex() {
    FONTTABLE* table = DocFontTable(doc);
    const int32_t cached = doc->cachedFontIndex;
    if (cached >= 0 && cached < table->count) return cached;
    // The table answers a key as asked for with the same record until it
    // renumbers its records (its generation changes); a record that holds
    // the asked key itself is the answer wherever compaction moved it.
    FONTREC key{};
    std::memcpy(&key, &doc->pending, kFontKeySize);
    ComputeDeviceRequest(doc, &key);
    RtfFontCacheEntry& entry = fontCache[RtfFontKeyHash(key) & (kRtfFontCacheSlots - 1)];
    int32_t guess = entry.index - 1;
    const bool remembered = guess >= 0 && guess < table->count && entry.generation == table->generation &&
                            std::memcmp(entry.key, &key, kFontKeySize) == 0;
    if (!remembered) guess = -1;
    if (guess < 0 && entry.index > 0 && entry.index - 1 < table->count &&
        std::memcmp(&table->records[entry.index - 1], &key, kFontKeySize) == 0)
        guess = entry.index - 1;
    if (guess >= 0) {
        doc->cachedFontIndex = guess;
        std::memcpy(&doc->pending, &table->records[guess], sizeof(FONTREC));
        return guess;
    }
    const int32_t index = GetCurrentFontIndex(doc);
    // A lookup that fell back on the default record (a crowded index, a
    // table that could not grow) is not remembered.
    if (index > 0 || (index == 0 && table->count > 0 && std::memcmp(&table->records[0], &key, kFontKeySize) == 0)) {
        std::memcpy(entry.key, &key, kFontKeySize);
        entry.index = index + 1;
        entry.generation = table->generation;
    }
    return index;
}

int RtfReader::FlushParagraph(int flags) {
    if (!widthSettled && docWasEmpty) {
        width = 8640;
        widthSettled = 1;
    }
    pardCount = 0;
    ApplyIndents();
    if (!par.text || par.charCount == 0) {
        char* held = cur;
        AppendText(cur, flags & kRtfFirstFontUnset);
        cur = held;
        if (status == kRtfStop) return 1;
    }

    TEXTCTX ctx(doc, dc);
    if (doc->parCount == 0) {
        TEXTPAR empty{};
        InitParagraph(doc, &empty, 0);
        int added = InsertParagraphAt(doc, 0, &empty, 0);
        FreeParagraphContents(&empty);
        if (added != 0) {
            status = kRtfStop;
            return 1;
        }
    }
    // The tab stops carry on into the next paragraph whether the document
    // took the record over or merged its text.
    DYNARR keptTabs{};
    if (par.tabs.count) DACopy__(&keptTabs, &par.tabs, "RtfParagraph", __LINE__);
    const int newPar = (flags & kRtfNewParagraph) != 0;
    int result = ctx.AddParagraph(pos, &par, newPar, par.objects.count ? par.objects.At<EXTOBJ*>(0) : nullptr,
                                  par.objects.count, 0, 0);
    if (ctx.errorFlag || g_errorKind == kErrNoMemory) {
        DADestruct__(&keptTabs);
        status = kRtfStop;
        return 1;
    }
    if (result == 0) {
        // The record is a paragraph of the document now: only its format
        // fields stay with the reader.
        par.text = nullptr;
        par.charCount = par.textSize = 0;
        DYNARR* arrays[] = {&par.objects, &par.tabs, &par.fontRuns, &par.colourRuns,
                            &par.hTagRuns, &par.nTagRuns, &par.chunks, &par.lines};
        for (DYNARR* a : arrays) *a = DYNARR{};
    } else {
        FreeParagraphContents(&par);
    }
    if (newPar) {
        CurrentFontIndex();  // the new record's first run takes it from the cache
        InitParagraph(doc, &par, 0);
        if (keptTabs.count) {
            DADestruct__(&par.tabs);
            par.tabs = keptTabs;
            keptTabs = DYNARR{};
        }
        pos->par += 1;
        pos->chr = 0;
        pos->chunk = nullptr;
        if (!par.text) {
            status = kRtfStop;
            return 1;
        }
    }
    DADestruct__(&keptTabs);
    return 0;
}
