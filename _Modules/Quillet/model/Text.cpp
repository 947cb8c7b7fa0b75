// The document record, the paragraph list, iterators and text positions.
#include "model/Text.h"

#include "formats/ExtObj.h"
#include "model/Paragraph.h"
#include "model/Undo.h"
#include "shell/EngineState.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

TEXT::TEXT() {
    // Only the undo list is constructed here; every other field is set by Init.
    undo = UNDOLIST{};
}

void TEXT::DeletingDtor(unsigned flags) {
    // The paragraphs, page list and saved ranges are not released in this body; FreeText does
    // that, so it has to run before the record is deleted with bit 0 set.
    undo.Clear();
    // The document's own 16-colour table (from the C heap) and the
    // ExtObjParam text the control set go with it.
    std::free(colourTable);
    colourTable = nullptr;
    std::free(extObjParam);
    extObjParam = nullptr;
    if (flags & 1) delete this;
}

TEXT* TEXT::Init(TEXT* doc, int32_t width, int32_t height) {
    // The list is set up as empty without freeing what it held, so Init belongs on a record that
    // owns no paragraphs yet.
    ParListInit(&doc->parList, 0);
    doc->parCount = 0;
    doc->fontTable = nullptr;
    doc->docWidth = width;
    doc->docHeight = height;
    DAConstruct__(16, &doc->pageList, 10, 0, "Text", __LINE__);
    doc->printScaleNum = 1;
    doc->printScaleDen = 1;
    doc->printerDrawFlag = 0;
    doc->settings[0] = 0;
    return doc;
}

int TEXTPAR::StrLen() const {
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

void FreeText(TEXT* doc) {
    if (!doc) return;
    for (int32_t i = 0; i < doc->parList.count; ++i) {
        TEXTPAR* par = *doc->parList.At<TEXTPAR*>(i);
        if (!par) continue;
        ReleaseParObjects(par);
        // ParListFree below frees only the records themselves, so each paragraph has to give up
        // its text and arrays here, after its objects were released.
        CopyParagraph(par, nullptr);
    }
    ParListFree(&doc->parList);
    doc->parCount = 0;
    DADestruct__(&doc->pageList);
    // The open saved ranges hold blocks of their own; a freed document has
    // nothing to give them back to, so they are destroyed with it.
    for (int d = doc->savedDepth; d >= 1; --d) {
        // Open entries occupy slots 1 to savedDepth and slot 0 stays unused, which is why the
        // array has one element more than kSavedRangeCount.
        SAVEDRANGE& entry = doc->savedRanges[d];
        if (entry.block) entry.block->DeletingDtor(1);
        entry = SAVEDRANGE{};
    }
    doc->savedDepth = 0;
    doc->undo.nesting = 0;
    doc->undo.Clear();
    // The comment the RTF reader collected goes with the document.
    std::free(doc->comment);
    doc->comment = nullptr;
}

// Both empty forms answer non-zero, so the result also works as a plain truth test.
int IsDocEmpty(const TEXT* doc) {
    if (doc->parCount == 0) return 1;
    if (doc->parCount == 1) {
        const TEXTPAR* par = ParAt(doc, 0);
        if (par && par->charCount == 0) return 2;
    }
    return 0;
}

// The elements are pointers to separately allocated records, so a TEXTPAR keeps its address when
// the list grows or shifts.
DYNARR* ParListInit(DYNARR* list, uint16_t count) {
    return DAConstruct__(kPtrElemSize, list, 2, count, "Text", __LINE__);
}

// The copy is bitwise: a record made from a given one shares its text and arrays, so only one of
// the two may go on owning them. parCount is left to the caller.
int ParListInsert(TEXT* doc, int32_t index, const TEXTPAR* record) {
    // A given record is copied whole; only an empty one needs zeroing.
    auto* par = static_cast<TEXTPAR*>(record ? std::malloc(sizeof(TEXTPAR)) : std::calloc(1, sizeof(TEXTPAR)));
    if (!par) return 0;
    if (record) std::memcpy(par, record, sizeof(TEXTPAR));
    if (!DAReplace__(&doc->parList, static_cast<unsigned>(index), 0, &par, 1)) {
        std::free(par);
        return 0;
    }
    return 1;
}

// Frees the records but not the text and arrays they point to, so callers empty each paragraph
// first; they also adjust parCount.
void ParListRemove(TEXT* doc, int32_t first, int32_t n) {
    if (n <= 0) return;
    for (int32_t i = first; i < first + n && i < doc->parList.count; ++i)
        std::free(*doc->parList.At<TEXTPAR*>(i));
    DAReplace__(&doc->parList, static_cast<unsigned>(first), static_cast<unsigned>(n), nullptr, 0);
}

void ParListFree(DYNARR* list) {
    for (unsigned i = 0; i < list->count; ++i) std::free(*list->At<TEXTPAR*>(i));
    DADestruct__(list);
}

TEXTPAR* ParAt(const TEXT* doc, int32_t index) {
    if (!doc || index < 0 || index >= doc->parList.count) return nullptr;
    return *doc->parList.At<TEXTPAR*>(static_cast<unsigned>(index));
}

// A run's end is exclusive. With runs ending at 5 and 32000, character 4 gives index 0 and
// character 5 gives index 1. A character past the last end falls to the last run; an array without
// runs gives -1.
int32_t RunIndexAt(const DYNARR* runs, int32_t c) {
    int32_t n = runs->count;
    for (int32_t i = 0; i < n; ++i)
        if (c < runs->At<TEXTRUN>(i)->end) return i;
    return n > 0 ? n - 1 : -1;
}

int32_t RunValueAt(const DYNARR* runs, int32_t c) {
    int32_t i = RunIndexAt(runs, c);
    // An array without runs reads as 0, the same answer as a run whose value is 0.
    return i < 0 ? 0 : runs->At<TEXTRUN>(i)->value;
}

// ---- iterators

PARITER* PARITER::Init(TEXT* document, int32_t start) {
    doc = document;
    return Seek(start), this;
}

TEXTPAR* PARITER::Seek(int32_t i) {
    // The index is kept even when it lies outside the list, so stepping back works: with 3
    // paragraphs, Next from index 2 gives null at index 3, and Prev then returns to paragraph 2.
    index = i;
    par = ParAt(doc, i);
    return par;
}

TEXTPAR* PARITER::Next() { return Seek(index + 1); }
TEXTPAR* PARITER::Prev() { return Seek(index - 1); }

// ---- text positions

void CopyTextPos(TEXTPOS* dst, const TEXTPOS* src) {
    // Only par and chr are copied; dst->chunk keeps what it held before.
    dst->par = src->par;
    dst->chr = src->chr;
}

bool TextPosLess(const TEXTPOS& a, const TEXTPOS& b) {
    // The paragraph decides first and the character only breaks ties, so paragraph 1, character 50
    // comes before paragraph 2, character 0.
    return a.par < b.par || (a.par == b.par && a.chr < b.chr);
}

bool TextPosLessEqual(const TEXTPOS& a, const TEXTPOS& b) {
    return a.par < b.par || (a.par == b.par && a.chr <= b.chr);
}

bool TextPosEqual(const TEXTPOS& a, const TEXTPOS& b) {
    return a.par == b.par && a.chr == b.chr;
}

// ---- paragraph list operations of editing

int InsertParagraphAt(TEXT* doc, int32_t index, const TEXTPAR* par, int recompute) {
    if (g_errorKind) return g_errorKind;
    if (!doc || !par) return -1;
    if (index < 0 || index > doc->parCount) index = doc->parCount;
    if (par->height < 0) return -1;
    // The slot starts as a zero-filled record, so the deep copy below finds no old text or arrays
    // in it.
    if (!ParListInsert(doc, index, nullptr)) return -1;
    TEXTPAR* slot = ParAt(doc, index);
    if (CopyParagraph(slot, par) != 0) {
        // parCount has not been raised yet, so taking the slot out again leaves list and count in
        // agreement.
        ParListRemove(doc, index, 1);
        return -1;
    }
    ++doc->parCount;
    MarkDataChanged(doc->control, kChangeKindData);
    if (recompute) RecalcParPositions(doc, index, 0);
    return 0;
}

int InsertParagraph(TEXT* doc, int32_t index, const TEXTPAR* par) {
    return InsertParagraphAt(doc, index, par, 1);
}

int ReplaceParagraphAt(TEXT* doc, int32_t index, const TEXTPAR* par, int deep) {
    TEXTPAR* target = ParAt(doc, index);
    if (!target || !par || par->height < 0) return -1;
    if (deep) {
        if (CopyParagraph(target, par) != 0) return -1;
    } else {
        CopyParShape(target, par);
    }
    MarkDataChanged(doc->control, kChangeKindData);
    RecalcParPositions(doc, index, 0);
    return 0;
}

int DeleteParagraphs(TEXT* doc, int32_t first, int32_t count, int releaseObjects) {
    if (!doc || first < 0 || first >= doc->parCount) return -1;
    // Held to the paragraphs that exist: first 3 and count 10 in a document of 5 gives 2.
    count = std::min(count, doc->parCount - first);
    if (count <= 0) return 0;
    // The contents go first while every slot stays in place, so the indexes remain valid; the list
    // closes up only afterwards.
    for (int32_t i = first; i < first + count; ++i) {
        TEXTPAR* par = ParAt(doc, i);
        if (!par) continue;
        if (releaseObjects) ReleaseParObjects(par);
        CopyParagraph(par, nullptr);
    }
    ParListRemove(doc, first, count);
    doc->parCount -= count;
    MarkDataChanged(doc->control, kChangeKindData);
    return 0;
}

int DeleteParagraph(TEXT* doc, int32_t index, TEXTPAR* copyOut, int releaseObjects) {
    TEXTPAR* par = ParAt(doc, index);
    if (!par || index >= doc->parCount) return -1;
    if (copyOut) {
        // The copy takes the objects over: nothing is released.
        CopyParagraph(copyOut, par);
    } else if (releaseObjects) {
        ReleaseParObjects(par);
    }
    CopyParagraph(par, nullptr);
    ParListRemove(doc, index, 1);
    --doc->parCount;
    MarkDataChanged(doc->control, kChangeKindData);
    // After the removal, index names the paragraph that followed the deleted one, the first whose
    // position can have changed.
    RecalcParPositions(doc, index, 0);
    return 0;
}

int CopyParShape(TEXTPAR* dst, const TEXTPAR* src) {
    if (!dst || !src) return -1;
    // The height is part of the shape, so paragraphs below may move; ReplaceParagraphAt recomputes
    // positions after this call. Text, runs, tabs and layout flags stay the target's own.
    dst->height = src->height;
    dst->spaceBefore = src->spaceBefore;
    dst->firstIndent = src->firstIndent;
    dst->lineSpacing = src->lineSpacing;
    dst->spaceAfter = src->spaceAfter;
    dst->borders = src->borders;
    return 0;
}
