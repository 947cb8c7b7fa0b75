// Paragraph copies.
#include "model/Paragraph.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Both callers reset the eight descriptors right afterwards, one with empty ones, the other by
// zeroing the record, so neither depends on what the destruction leaves in them.
void DestructParArrays(TEXTPAR* p) {
    DADestruct__(&p->objects);
    DADestruct__(&p->tabs);
    DADestruct__(&p->fontRuns);
    DADestruct__(&p->colourRuns);
    DADestruct__(&p->hTagRuns);
    DADestruct__(&p->nTagRuns);
    DADestruct__(&p->chunks);
    DADestruct__(&p->lines);
}

}  // namespace

int FreeParagraphContents(TEXTPAR* par) {
    if (!par) return -1;
    std::free(par->text);
    par->text = nullptr;
    par->charCount = 0;
    par->textSize = 0;
    DestructParArrays(par);
    DYNARR* arrays[] = {&par->objects, &par->tabs, &par->fontRuns, &par->colourRuns,
                        &par->hTagRuns, &par->nTagRuns, &par->chunks, &par->lines};
    // A zeroed descriptor counts as unconstructed: CopyParagraph skips such an array and
    // SetRunRange constructs it again on first use.
    for (DYNARR* a : arrays) *a = DYNARR{};
    par->layoutFlags &= ~(kParLinesValid | kParChunksValid);
    return 1;
}

int CopyParagraph(TEXTPAR* dst, const TEXTPAR* src) {
    if (!dst) return -1;
    if (dst->text) {
        std::free(dst->text);
        DestructParArrays(dst);
    }
    std::memset(dst, 0, sizeof(TEXTPAR));
    if (!src) return 0;
    std::memcpy(dst, src, sizeof(TEXTPAR));
    int len = src->StrLen();
    // Leaves at least four zero bytes after the text: a textSize of 8 and a length of 10 give 14
    // bytes, and calloc's zeros terminate the copy.
    size_t size = static_cast<size_t>(std::max(src->textSize, len + 4));
    dst->text = static_cast<char*>(std::calloc(size, 1));
    if (!dst->text) {
        // The descriptors copied by memcpy still point at the source's storage here; zeroing them
        // keeps a later release of dst from freeing the source's arrays.
        std::memset(dst, 0, sizeof(TEXTPAR));
        return -1;
    }
    if (src->text) std::memcpy(dst->text, src->text, static_cast<size_t>(len));
    // Each array gets storage of its own; unconstructed arrays stay empty.
    const DYNARR* from[] = {&src->chunks, &src->lines, &src->fontRuns, &src->colourRuns,
                            &src->hTagRuns, &src->nTagRuns, &src->tabs, &src->objects};
    DYNARR* to[] = {&dst->chunks, &dst->lines, &dst->fontRuns, &dst->colourRuns,
                    &dst->hTagRuns, &dst->nTagRuns, &dst->tabs, &dst->objects};
    for (int i = 0; i < 8; ++i) {
        *to[i] = DYNARR{};
        if (from[i]->sizeLess1 != 0 || from[i]->growExact != 0)
            DACopy__(to[i], from[i], "Par_chan", __LINE__);
    }
    return 0;
}
