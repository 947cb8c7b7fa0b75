// Line breaking: laying a paragraph's chunks out into line records, fully
// or only across the lines an edit touched.
#include "layout/Reformat.h"

#include "formats/ExtObj.h"
#include "layout/Chunks.h"
#include "layout/Line.h"
#include "layout/RunFonts.h"
#include "layout/Tabs_fun.h"
#include "layout/Units.h"
#include "model/Text.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Two bits of a tab chunk's kindFlags hold the alignment of the stop it reached: value 2, shifted
// by 4, is stored as 0x20.
constexpr int32_t kTabAlignBits = 0x30;
constexpr int kTabAlignBitShift = 4;

// Every chunk that is not text stands for exactly one character, whatever its count field holds;
// the position arithmetic below relies on this.
int32_t CharsOfChunk(const TEXTCHUNK* chunk) {
    return chunk->Kind() == kChunkText ? chunk->count : 1;
}

int32_t ObjectWidthTwips(const TEXTCHUNK* chunk) {
    if (!chunk->object) return 0;
    RECT r{};
    chunk->object->GetRect(&r);
    return PixelsToTwipsX(r.right - r.left);
}

// Advances a run index while its run ends at or before pos (never past the last run).
int AdvanceRun(const DYNARR* runs, int index, int32_t pos) {
    // With an empty run array last becomes 0, so an index of 0 comes back unchanged and no run is
    // read.
    int last = runs->count > 0 ? runs->count - 1 : 0;
    while (index < last && runs->At<TEXTRUN>(static_cast<unsigned>(index))->end <= pos) ++index;
    return index;
}

// A negative result from the lookup becomes 0, so the index can be advanced and stored in a line
// record.
int RunAt(const DYNARR* runs, int32_t pos) {
    return std::max(RunIndexAt(runs, pos), 0);
}

// The state of one call of line breaking.
class LineBreaker {
public:
    LineBreaker(TEXTCTX* ctx, TEXTPAR* par, int32_t* neededWidth)
        : ctx_(ctx), doc_(ctx->text), par_(par), needed_(neededWidth) {
        // The chunk pointer and count are cached, so the paragraph's chunk array must not be
        // resized while this object is in use.
        chunks_ = par->chunks.At<TEXTCHUNK>(0);
        n_ = par->chunks.count;
    }

    // Starts at chunk ci, character pos.
    void Begin(int ci, int32_t pos) {
        // The position is taken as the first character of chunk ci and any split is forgotten. A
        // caller must therefore not start in the middle of a word divided over lines;
        // ReformatParagraph steps back to avoid that.
        ci_ = ci;
        pos_ = pos;
        cstart_ = pos;
        splitting_ = false;
        font_ = RunAt(&par_->fontRuns, pos);
        colour_ = RunAt(&par_->colourRuns, pos);
        hTag_ = RunAt(&par_->hTagRuns, pos);
        nTag_ = RunAt(&par_->nTagRuns, pos);
        LINEMETRICS m = FontMetrics(font_);
        intLead_ = m.intLeading;
        extLead_ = m.extLeading;
    }

    // Lays the next line out; lineIndex is its index in the paragraph.
    TEXTLINE LayLine(int lineIndex, int32_t caretChar, int* caretAt) {
        TEXTLINE line{};
        const int32_t extra = par_->LineIndentExtra(lineIndex);
        int32_t avail = par_->textWidth - extra + kTextXOffset;
        int32_t pixel = PixelsToTwipsX(1);
        // A width that is not a multiple of the pixel size gains one whole pixel rather than being
        // rounded up: at 15 twips to a pixel, 100 becomes 115.
        if (pixel > 0 && avail % pixel != 0) avail += pixel;

        line.firstChar = pos_;
        line.fontRun = font_;
        line.attrRun1 = colour_;
        line.attrRun2 = hTag_;
        line.attrRun3 = nTag_;
        int32_t width = 0;
        int taken = 0, spaced = 0;
        bool lastSpaced = false;
        int lastTab = -1, lastTabAlign = -1;
        int32_t objAscent = 0, objDescent = 0;
        const int lineFirstChunk = ci_;
        LINEMETRICS start = FontMetrics(font_);
        ascent_ = start.ascent;
        descent_ = start.descent;
        pending_ = nullptr;

        for (;;) {
            TEXTCHUNK* c = ci_ < n_ ? &chunks_[ci_] : nullptr;
            // A waiting centred or right tab gets its width as soon as its text ends, at the next
            // tab, a line break or the end of the paragraph, so that the width is in place before
            // the next chunk's pen position is taken.
            if (pending_ && (!c || c->Kind() == kChunkTab || c->Kind() == kChunkLineBreak)) width += Settle();
            if (!c) break;
            const int kind = c->Kind();
            const int32_t penX = width + par_->leftEdge + extra;
            // The rest of a split word has no stored width of its own; it starts as 0 here and is
            // measured from pos_ below.
            int32_t w = splitting_ ? 0 : ChunkLayoutWidth(doc_, par_, c, penX);
            // Copied at once, because the look-ahead further down may measure another tab and
            // change the global before it is used.
            const int32_t reached = g_tabAlignReached;
            // The test needs taken > 0, so a first chunk that is too wide still goes on the line
            // and the paragraph advances. With several overflowing lines, *neededWidth keeps the
            // value of the last one.
            if (!splitting_ && taken > 0 && width + w > avail) {
                if (needed_) *needed_ = width + w;
                if (pending_) width += Settle();
                break;
            }
            const int32_t chunkEnd = cstart_ + CharsOfChunk(c);
            if (kind == kChunkText && (splitting_ || (taken == 0 && w > avail))) {
                // Set for lines that begin inside or at an overlong word at or before the caret.
                // The caller keeps the last such line, which is the one nearest the caret.
                if (pos_ <= caretChar) *caretAt = 1;
                int32_t e = chunkEnd;
                TEXTRUN* run = par_->fontRuns.At<TEXTRUN>(static_cast<unsigned>(font_));
                int32_t fitted = ctx_->MeasureRuns(par_->text, pos_, &e, &run, nullptr, avail);
                // If the measured end does not get past pos_, not even one character fits; the
                // chunk is then taken whole, since a line without progress would repeat for ever.
                if (e < chunkEnd && e > pos_) {
                    // Part of the word: the rest goes on the next line.
                    width = fitted;
                    // ci_, cstart_ and taken stay as they are, so the word is counted by the line
                    // that finishes it. A 50-character word with 20 to a line gives lines starting
                    // at 0, 20 and 40, the first two with a chunkCount of 0.
                    pos_ = e;
                    splitting_ = true;
                    AdvanceAttributes();
                    AdvanceFont(pos_);
                    break;
                }
                w = fitted;
                splitting_ = false;
            }

            ++taken;
            lastSpaced = (c->kindFlags & kChunkEndsInSpace) != 0;
            if (lastSpaced) ++spaced;
            if (kind == kChunkTab) {
                c->kindFlags = (c->kindFlags & ~kTabAlignBits) | ((reached & 3) << kTabAlignBitShift);
                // The gap count restarts at a tab, so gapCount covers just the text after the
                // line's last tab.
                spaced = 0;
                lastTab = ci_ - lineFirstChunk;
                lastTabAlign = reached;
                if (reached == kTabCentre || reached == kTabRight) {
                    pending_ = c;
                    centred_ = reached == kTabCentre;
                    // w is the distance to the stop. Right-aligned text may fill all of it;
                    // centred text extends equally past the stop, so its limit is twice that. The
                    // tab itself counts as 0 wide until Settle or the overflow case below decides.
                    target_ = centred_ ? 2 * w : w;
                    collected_ = 0;
                    trail_ = 0;
                    c->width = 0;
                    w = 0;
                } else {
                    c->width = w;
                }
            } else if (pending_ && (kind == kChunkText || kind == kChunkObject || kind == kChunkReleased)) {
                collected_ += w;
                bool lastChunk = ci_ == n_ - 1;
                bool nextIsTab = !lastChunk && chunks_[ci_ + 1].Kind() == kChunkTab;
                if (collected_ >= target_ || lastChunk || nextIsTab) {
                    // Spaces at the end of the collected text do not count against the stop. If
                    // the text without them still reaches the target, no room is left and the tab
                    // keeps width 0.
                    trail_ = kind == kChunkText ? TrailingSpaceWidth(c, cstart_) : 0;
                    if (collected_ - trail_ >= target_) {
                        pending_->width = 0;
                        pending_ = nullptr;
                    }
                }
            }
            width += w;
            if (kind == kChunkPageBreak) {
                line.pageBreak = 1;
                ascent_ = PixelsToTwipsY(10);
            } else if (kind == kChunkObject && c->object) {
                RECT r{};
                c->object->GetRect(&r);
                int32_t h = PixelsToTwipsY(r.bottom - r.top);
                const FONTREC* rec = FontRecordOf(doc_, RunValue(&par_->fontRuns, font_));
                int32_t offset = rec ? rec->devSubSup : 0;
                // The object is placed on the baseline, shifted by the font's devSubSup: height
                // 300, offset 0 and baselineDescent 60 give 240 above and 60 below. These maxima
                // are kept apart from the font's and combined after the loop.
                objAscent = std::max(objAscent, h + offset - c->object->baselineDescent);
                objDescent = std::max(objDescent, c->object->baselineDescent - offset);
            }
            pos_ = chunkEnd;
            cstart_ = chunkEnd;
            ++ci_;
            AdvanceAttributes();

            const TEXTCHUNK* next = ci_ < n_ ? &chunks_[ci_] : nullptr;
            // When the next chunk will not join this line, pos_ is passed as the line's end, so a
            // font run that starts right there does not raise this line's height. Otherwise
            // kParEnd lets the next font count.
            int32_t lineEnd = kParEnd;
            if (!next || next->Kind() == kChunkLineBreak || next->Kind() == kChunkPageBreak ||
                avail < width + ChunkLayoutWidth(doc_, par_, next, width + par_->leftEdge + extra))
                lineEnd = pos_;
            AdvanceFont(lineEnd);

            // A page break stands on a line of its own; a break chunk starts the next line.
            bool breakNext = next && ((next->Kind() == kChunkLineBreak && !(doc_ && doc_->singleLineEdit)) ||
                                      next->Kind() == kChunkPageBreak);
            if (kind == kChunkPageBreak || breakNext) {
                // Leaving the loop here skips the settling at its top, so a waiting tab must get
                // its width now.
                if (pending_) width += Settle();
                break;
            }
        }

        line.chunkCount = taken;
        line.widthRef = line.widthDisp = width;
        // Trailing spaces are taken out of both widths, using the font of the last character for
        // all of them: three spaces of 60 lower widthRef by 180 and make trailSpace 180. Stopping
        // at firstChar keeps spaces of an earlier line out.
        if (pos_ > 0) {
            const FONTREC* rec = FontRecordOf(doc_, RunValueAt(&par_->fontRuns, pos_ - 1));
            if (rec) {
                for (int32_t k = pos_ - 1; k >= line.firstChar && par_->text[k] == ' '; --k) {
                    line.widthRef -= rec->refSpaceWidth;
                    line.trailSpace += rec->refSpaceWidth;
                    line.widthDisp -= rec->displaySpaceWidth;
                }
                line.widthRef += rec->displayOverhang;
                line.widthDisp += rec->displayOverhang;
            }
        }
        int32_t ascent = std::max(ascent_, objAscent);
        int32_t descent = std::max(descent_, objDescent);
        line.ascent = ascent;
        if (doc_ && doc_->wordCompatibleHeight)
            line.height = ascent + descent;
        else
            line.height = PixelsToTwipsY(TwipsToPixelsY(ascent + descent + PixelsToTwipsY(1)));
        line.intLeading = intLead_;
        line.extLeading = extLead_;
        // Spacing acts as a minimum, and the surplus goes above the baseline: ascent 190 and
        // height 240 with spacing 360 become 310 and 360. The sign of lineSpacing is ignored here.
        int32_t spacing = std::abs(par_->lineSpacing);
        if (spacing > line.height) {
            line.ascent += spacing - line.height;
            line.height = spacing;
        }
        // A space that ends the line is no gap between words: three chunks all ending in spaces
        // give 2. The stored count is at least 1, even for a single word.
        int gaps = spaced - (lastSpaced ? 1 : 0);
        line.gapCount = gaps < 2 ? 1 : gaps;
        // Counted from the line's own first chunk, so it stays valid when chunks are inserted
        // before the line; -1 means no tab.
        line.lastTabChunk = lastTab;
        line.lastTabAlign = lastTabAlign;
        return line;
    }

    int Chunk() const { return ci_; }
    int32_t Pos() const { return pos_; }
    bool Splitting() const { return splitting_; }
    bool Done() const { return ci_ >= n_; }
    int FontRun() const { return font_; }
    int ColourRun() const { return colour_; }
    int HTagRun() const { return hTag_; }
    int NTagRun() const { return nTag_; }

private:
    // An empty run array yields value 0 instead of an element read.
    static int32_t RunValue(const DYNARR* runs, int i) {
        return runs->count > 0 ? runs->At<TEXTRUN>(static_cast<unsigned>(i))->value : 0;
    }

    LINEMETRICS FontMetrics(int run) const {
        return LineMetricsOf(doc_, FontRecordOf(doc_, RunValue(&par_->fontRuns, run)));
    }

    // Unlike the font, these runs do not affect line height, so they can be advanced without
    // knowing where the line ends.
    void AdvanceAttributes() {
        colour_ = AdvanceRun(&par_->colourRuns, colour_, pos_);
        hTag_ = AdvanceRun(&par_->hTagRuns, hTag_, pos_);
        nTag_ = AdvanceRun(&par_->nTagRuns, nTag_, pos_);
    }

    // Steps over the font runs that end at or before the position; each one
    // stepped over that does not end the line lends the next font's metrics.
    void AdvanceFont(int32_t lineEnd) {
        int last = par_->fontRuns.count > 0 ? par_->fontRuns.count - 1 : 0;
        while (font_ < last && par_->fontRuns.At<TEXTRUN>(static_cast<unsigned>(font_))->end <= pos_) {
            int32_t end = par_->fontRuns.At<TEXTRUN>(static_cast<unsigned>(font_))->end;
            ++font_;
            // This run starts on the next line, so its metrics must not count here; LayLine reads
            // them when that line begins.
            if (end == lineEnd) continue;
            LINEMETRICS m = FontMetrics(font_);
            ascent_ = std::max(ascent_, m.ascent);
            descent_ = std::max(descent_, m.descent < 1 ? 0 : m.descent);
            intLead_ = std::max(intLead_, m.intLeading);
            extLead_ = std::max(extLead_, m.extLeading);
        }
    }

    // The width of a word chunk's trailing spaces.
    int32_t TrailingSpaceWidth(const TEXTCHUNK* c, int32_t start) {
        // The word is measured up to its first space and subtracted from the stored chunk width,
        // so the spaces need no measuring of their own. The run is first moved back, if needed, to
        // the one holding the chunk's start.
        if (!(c->kindFlags & kChunkEndsInSpace)) return 0;
        int32_t k = start;
        while (k < start + c->count && par_->text[k] != ' ') ++k;
        int32_t e = k;
        TEXTRUN* run = par_->fontRuns.At<TEXTRUN>(static_cast<unsigned>(font_));
        while (run > par_->fontRuns.At<TEXTRUN>(0) && (run - 1)->end > start) --run;
        int32_t word = ctx_->MeasureRuns(par_->text, start, &e, &run, nullptr, kMeasureUnbounded);
        return c->width - word;
    }

    // A centred or right tab gets the room its text leaves before the stop.
    int32_t Settle() {
        // With the stop 1000 away and text 400 wide, a right tab gets 600. A centred one gets
        // (2000 - 400) / 2 = 800, placing the text from 800 to 1200 around the stop. Text too wide
        // for the room gives 0.
        int32_t w = target_ + trail_ - collected_;
        if (centred_) w >>= 1;
        w = std::max(w, 0);
        pending_->width = w;
        pending_ = nullptr;
        return w;
    }

    TEXTCTX* ctx_;
    TEXT* doc_;
    TEXTPAR* par_;
    int32_t* needed_;
    TEXTCHUNK* chunks_ = nullptr;
    int n_ = 0;
    int ci_ = 0;
    // Next character to lay out; it is ahead of cstart_ only while a word is being split over
    // lines.
    int32_t pos_ = 0;
    int32_t cstart_ = 0;  // first character of chunk ci_
    bool splitting_ = false;
    int font_ = 0, colour_ = 0, hTag_ = 0, nTag_ = 0;
    int32_t ascent_ = 0, descent_ = 0, intLead_ = 0, extLead_ = 0;
    // The centred or right tab whose width is still open, or null; target_, collected_ and trail_
    // have meaning only while it is set.
    TEXTCHUNK* pending_ = nullptr;
    bool centred_ = false;
    int32_t target_ = 0, collected_ = 0, trail_ = 0;
};

// First character of chunk ci.
int32_t ChunkStartChar(const TEXTPAR* par, int ci) {
    int32_t at = 0;
    for (int i = 0; i < ci && i < par->chunks.count; ++i) at += CharsOfChunk(par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(i)));
    return at;
}

// Sums the half-open range [from, to), so an empty range gives 0.
int32_t SumHeights(const TEXTLINE* lines, int from, int to) {
    int32_t h = 0;
    for (int i = from; i < to; ++i) h += lines[i].height;
    return h;
}

}  // namespace

// penX matters for tabs alone, whose width is the distance from the pen to the next stop. A page
// break claims the full text width, and a line break has a width only in a single-line edit.
int32_t ChunkLayoutWidth(const TEXT* doc, const TEXTPAR* par, const TEXTCHUNK* chunk, int32_t penX) {
    switch (chunk->Kind()) {
    case kChunkTab:
        return NextTabX(doc, par, penX) - penX;
    case kChunkPageBreak:
        return par->textWidth;
    case kChunkLineBreak:
        return doc && doc->singleLineEdit ? chunk->width : 0;
    case kChunkObject:
        return ObjectWidthTwips(chunk);
    default:
        return chunk->width;
    }
}

// A tab's stored width is used because LayLine has already settled it, alignment included;
// computing it again from a pen position of 0 would give a different stop.
int32_t ChunkDisplayWidth(const TEXT* doc, const TEXTPAR* par, const TEXTCHUNK* chunk) {
    return chunk->Kind() == kChunkTab ? chunk->width : ChunkLayoutWidth(doc, par, chunk, 0);
}

// Works from chunks that are already rebuilt and lines that still describe the old ones. It lays
// lines into a separate array until a new break coincides with an old one, splices them in, and
// shifts the records after them by the deltas. firstChunk and oldChunkCount give the replaced
// chunks in the old numbering.
void TEXTCTX::ReformatParagraph(TEXTPAR* par, int32_t firstChunk, int32_t oldChunkCount, int32_t chunkDelta,
                                int32_t charDelta, int32_t* firstChar, int32_t* endChar, int32_t* caretLine,
                                int32_t* height, int32_t caretChar, int32_t* neededWidth) {
    errorFlag = 0;
    if (!par) return;
    update.top = 0;
    update.bottom = par->height;
    auto zeroOutputs = [&]() {
        *firstChar = 0;
        *endChar = 0;
        *caretLine = 0;
        *height = 0;
    };
    // Without valid chunks the old lines would refer to chunks that no longer match, so they are
    // dropped and marked invalid.
    if (!(par->layoutFlags & kParChunksValid) || !par->text) {
        par->layoutFlags &= ~kParLinesValid;
        DADestruct__(&par->lines);
        zeroOutputs();
        par->bulletGap = IsBulletedPar(par);
        return;
    }
    // Nothing changed and lines exist, so they stay as they are; without lines the same arguments
    // lead to a full layout.
    if (oldChunkCount == 0 && chunkDelta == 0 && charDelta == 0 && par->lines.count > 0) {
        zeroOutputs();
        par->bulletGap = IsBulletedPar(par);
        return;
    }
    if (par->lines.sizeLess1 == 0 && par->lines.growExact == 0)
        DAConstruct__(sizeof(TEXTLINE), &par->lines, 2, 0, "Reformat", __LINE__);
    // Set ahead of the work; the failure exits below clear it again.
    par->layoutFlags |= kParLinesValid;
    const int32_t oldParHeight = par->height;
    const int oldCount = par->lines.count;
    TEXTLINE* old = par->lines.At<TEXTLINE>(0);

    // A paragraph without characters has no lines: its height is its font's.
    if (par->StrLen() == 0) {
        // Taken before the lines are removed, so that the update area also covers the space they
        // occupied.
        int32_t oldBottom = SumHeights(old, 0, oldCount);
        DASetCount__(&par->lines, 0, 0);
        LINEMETRICS m = LineMetricsOf(text, FontRecordOf(text, RunValueAt(&par->fontRuns, 0)));
        par->height = m.ascent + m.descent;
        par->layoutFlags &= ~kParHasPageBreak;
        update.top = par->top;
        update.bottom = par->top + std::max(par->height, oldBottom);
        *firstChar = 0;
        *endChar = 0;
        *caretLine = 0;
        *height = oldBottom;
        par->bulletGap = 0;
        return;
    }

    // Where re-laying starts: the line holding the first changed chunk, or
    // the one before when the change starts that line; never inside a word
    // split over lines.
    const bool full = oldCount == 0;
    // start is the first old line to replace, changed the line holding the edit, and covered the
    // number of old lines replaced. target is the chunk index, in the new numbering, where the old
    // line after them begins.
    int start = 0, changed = 0, covered = 0;
    int32_t target = 0;
    int startChunk = 0;
    if (!full) {
        int s = 0;
        changed = oldCount - 1;
        for (int k = 0; k < oldCount; ++k) {
            // With lines of 4, 5 and 3 chunks and firstChunk 6, the second line matches, as 4 + 5
            // > 6. Lines with a chunkCount of 0 are passed over, so for a split word this finds
            // the line that completes it.
            if (s + old[k].chunkCount > firstChunk) {
                changed = k;
                break;
            }
            s += old[k].chunkCount;
        }
        int changedStart = 0;
        for (int k = 0; k < changed; ++k) changedStart += old[k].chunkCount;
        start = changed;
        startChunk = changedStart;
        // A changed first word may now fit at the end of the line before, so that line is tried
        // again too.
        if (changed > 0 && firstChunk == changedStart) {
            --start;
            startChunk -= old[start].chunkCount;
        }
        // A firstChar that differs from its chunk's start marks the continuation of a split word.
        // Going back to the word's first line gives Begin the chunk boundary it needs.
        while (start > 0 && old[start].firstChar != ChunkStartChar(par, startChunk)) {
            --start;
            startChunk -= old[start].chunkCount;
        }
        int32_t total = startChunk;
        // At least one line is covered, then enough to include the last replaced chunk. Adding
        // chunkDelta turns the old index into a new one: total 12 with two more chunks gives
        // target 14.
        while (start + covered < oldCount && (covered == 0 || total < firstChunk + oldChunkCount)) {
            total += old[start + covered].chunkCount;
            ++covered;
        }
        target = total + chunkDelta;
    } else {
        par->layoutFlags &= ~kParHasPageBreak;
        par->pageBreakLine = 0;
    }

    LineBreaker breaker(this, par, neededWidth);
    breaker.Begin(startChunk, full ? 0 : old[start].firstChar);
    DYNARR fresh{};
    DAConstruct__(sizeof(TEXTLINE), &fresh, 2, 0, "Reformat", __LINE__);
    int caretAbs = -1;
    bool startSettled = full || start >= changed;
    for (;;) {
        int caretHit = 0;
        int index = start + fresh.count;
        TEXTLINE line = breaker.LayLine(index, caretChar, &caretHit);
        if (caretHit) caretAbs = index;
        if (!DAReplace__(&fresh, fresh.count, 0, &line, 1)) {
            DADestruct__(&fresh);
            par->layoutFlags &= ~kParLinesValid;
            errorFlag = 1;
            par->bulletGap = IsBulletedPar(par);
            return;
        }
        if (line.pageBreak) {
            par->layoutFlags |= kParHasPageBreak;
            par->pageBreakLine = index;
        }
        // A line before the change that comes out as it was stays as it was.
        if (!startSettled) {
            // The same number of whole chunks means the break has not moved, so the fresh line is
            // discarded, the old record kept, and the replaced range begins one line later.
            if (line.chunkCount > 0 && line.chunkCount == old[start].chunkCount && !breaker.Splitting()) {
                DASetCount__(&fresh, 0, 0);
                ++start;
                --covered;
                startSettled = start >= changed;
                if (!breaker.Done()) continue;
            } else {
                startSettled = true;
            }
        }
        if (breaker.Done() && !breaker.Splitting()) break;
        if (full) continue;
        // The new lines have run past the old break, so further old lines are absorbed: at chunk
        // 15 with target 14, an old line of 4 chunks moves the target to 18.
        while (breaker.Chunk() > target && start + covered < oldCount) {
            target += old[start + covered].chunkCount;
            ++covered;
        }
        if (breaker.Chunk() == target && !breaker.Splitting()) {
            if (start + covered >= oldCount) break;
            // Equal chunk indexes are not enough, since the old line may start within a split
            // word. The shifted character position must agree too before the remaining lines can
            // be kept; otherwise one more is absorbed.
            if (old[start + covered].firstChar + charDelta == breaker.Pos()) break;
            target += old[start + covered].chunkCount;
            ++covered;
        }
    }

    // Old lines after the re-laid ones keep their geometry.
    int kept = start + covered;
    if (kept < oldCount) {
        // Runs after the edit moved as a block, so one difference per array corrects all kept
        // lines: a breaker at font run 5 where the old record says 3 adds 2.
        int dFont = breaker.FontRun() - old[kept].fontRun;
        int dColour = breaker.ColourRun() - old[kept].attrRun1;
        int dHTag = breaker.HTagRun() - old[kept].attrRun2;
        int dNTag = breaker.NTagRun() - old[kept].attrRun3;
        for (int k = kept; k < oldCount; ++k) {
            old[k].firstChar += charDelta;
            old[k].fontRun += dFont;
            old[k].attrRun1 += dColour;
            old[k].attrRun2 += dHTag;
            old[k].attrRun3 += dNTag;
        }
    }
    *height = SumHeights(old, 0, kept);
    const int newCount = fresh.count;
    // fresh is empty when the lines tried before the change all came out the same and ended the
    // paragraph; the breaker's position then serves. It is read here because fresh is destroyed
    // below.
    const int32_t firstNewChar = newCount > 0 ? fresh.At<TEXTLINE>(0)->firstChar : breaker.Pos();
    if (!DAReplace__(&par->lines, static_cast<unsigned>(start), static_cast<unsigned>(covered), fresh.storage,
                     fresh.count)) {
        DADestruct__(&fresh);
        par->layoutFlags &= ~kParLinesValid;
        errorFlag = 1;
        par->bulletGap = IsBulletedPar(par);
        return;
    }
    DADestruct__(&fresh);

    const TEXTLINE* lines = par->lines.At<TEXTLINE>(0);
    const int count = par->lines.count;
    // Worked out again from the final array, since the splice can remove a page break or move it
    // to another index. With several, the last one is recorded.
    par->layoutFlags &= ~kParHasPageBreak;
    for (int k = 0; k < count; ++k) {
        if (!lines[k].pageBreak) continue;
        par->layoutFlags |= kParHasPageBreak;
        par->pageBreakLine = k;
    }
    // Without a split word at or before the caret, the first replaced line is used.
    int caretAt = caretAbs >= 0 ? caretAbs : start;
    update.top = par->top + SumHeights(lines, 0, std::min(caretAt, count));
    update.bottom = par->top + SumHeights(lines, 0, std::min(start + newCount, count));
    par->height = SumHeights(lines, 0, count);

    // Objects in the chunks after the re-laid lines keep their line geometry but shift with it: a
    // paragraph growing from 900 to 1140 moves them down by 240.
    int32_t moved = par->height - oldParHeight;
    if (moved != 0) {
        for (int i = breaker.Chunk(); i < par->chunks.count; ++i) {
            TEXTCHUNK* c = par->chunks.At<TEXTCHUNK>(static_cast<unsigned>(i));
            if (c->Kind() == kChunkObject && c->object) c->object->y += moved;
        }
    }
    *firstChar = firstNewChar;
    *endChar = breaker.Pos();
    *caretLine = caretAt;
    par->bulletGap = IsBulletedPar(par);
}
