/*
 * Supplies the do-nothing answers an embedded object gives when its class overrides nothing, the
 * doubly linked chain of hidden-text groups, and the search that locates an object in a document.
 * Objects are destroyed through DeletingDtor, since the destructors are protected. Destroying the
 * head of a hidden-text chain destroys every group linked after it, so a group meant to go alone
 * has to be unlinked first. The search relies on each object's own IsSame for the comparison.
 */
#include "formats/ExtObj.h"

#include "model/Paragraph.h"
#include "model/Text.h"

#include <cstdlib>

EXTOBJ::EXTOBJ() : x(0), y(0), baselineDescent(0), kind(kExtObjKindObject) {}
EXTOBJ::~EXTOBJ() = default;

EXTOBJ* EXTOBJ::DeletingDtor(unsigned flags) {
    // With bit 0 clear nothing is destroyed and the object comes back usable; with it set, the
    // null result tells the caller that the pointer is dead.
    if (flags & 1) {
        delete this;
        return nullptr;
    }
    return this;
}

int EXTOBJ::Insert(const char*) { return 1; }
int EXTOBJ::Create(const char*) { return 1; }
int EXTOBJ::GetData(int, void*, int*, int*, int*) { return 0; }
void EXTOBJ::PrintAt(HDC, int, int) {}
int EXTOBJ::PaintAt(HDC, int, int) { return 0; }
void EXTOBJ::DrawAt(HDC, int, int, const RECT*) {}
void EXTOBJ::PlaceWindow(HWND, int, int) {}
void EXTOBJ::GetRect(RECT*) {}
void EXTOBJ::DoVerb(HWND, int) {}
void EXTOBJ::Reserved10(intptr_t, intptr_t) {}
const char* EXTOBJ::GetName() { return nullptr; }
int EXTOBJ::GetNumber() { return 0; }
int EXTOBJ::Write(QLTSTREAM*, const char*) { return 1; }
int EXTOBJ::Read(QLTSTREAM*, const char*) { return 1; }
void EXTOBJ::Release() {}
void EXTOBJ::Hide(TEXTPAR*) {}
int EXTOBJ::Reserved17() { return 0; }
int EXTOBJ::SetParam(const char*, int, const char*, int) { return -1; }
int EXTOBJ::GetParam(const char*, int, BSTR*, int) { return -1; }
int EXTOBJ::GetParamName(const char*, int, BSTR* name) {
    if (name) *name = nullptr;
    return -1;
}
int EXTOBJ::GetParamType(const char*, const char*, QLT_PARAMTYPE*) { return -1; }
void EXTOBJ::Reserved22(intptr_t) {}
// The base compares addresses. FindExtObj accepts exactly 1 as a match, so an override returning
// another nonzero value is never found.
int EXTOBJ::IsSame(const EXTOBJ* other) { return other == this ? 1 : 0; }

// ---- hidden-text groups

LISTELEMENT::LISTELEMENT()
    : next(nullptr), prev(nullptr), paragraph(nullptr), partial(0), toParagraphEnd(0), hiddenLevel(0) {
    baselineDescent = 0;
    kind = kExtObjKindHidden;
}

LISTELEMENT::~LISTELEMENT() {
    if (paragraph) {
        // Without this flag the record's objects are looked up in its objects list instead of its
        // chunks, as FindExtObj does.
        paragraph->layoutFlags &= ~kParChunksValid;
        ReleaseParObjects(paragraph);
        CopyParagraph(paragraph, nullptr);
        std::free(paragraph);
        paragraph = nullptr;
    }
    // The head of a block takes the rest of the chain with it.
    if (!prev) {
        LISTELEMENT* rest = next;
        next = nullptr;
        while (rest) {
            LISTELEMENT* following = rest->next;
            // Both links are cleared before the node is destroyed. With prev null and next still
            // set, its destructor would take itself for a head and free the rest, leaving
            // following dangling.
            rest->prev = nullptr;
            rest->next = nullptr;
            rest->DeletingDtor(1);
            rest = following;
        }
    }
}

EXTOBJ* LISTELEMENT::DeletingDtor(unsigned flags) {
    if (flags & 1) {
        delete this;
        return nullptr;
    }
    return this;
}

void LISTELEMENT::GetRect(RECT* out) {
    if (out) *out = RECT{0, 0, 1, 1};
}

LISTELEMENT* LISTELEMENT::LinkBefore(LISTELEMENT* other) {
    if (!other) return Unlink0();
    prev = other->prev;
    other->prev = this;
    next = other;
    return this;
}

LISTELEMENT* LISTELEMENT::LinkAfter(LISTELEMENT* other) {
    if (!other) return Unlink0();
    next = other->next;
    other->next = this;
    prev = other;
    return this;
}

LISTELEMENT* LISTELEMENT::Unlink() {
    // The neighbours are joined before Unlink0, which clears only this node's own links and would
    // lose them.
    if (next) next->prev = prev;
    if (prev) prev->next = next;
    return Unlink0();
}

LISTELEMENT* LISTELEMENT::Unlink0() {
    next = nullptr;
    prev = nullptr;
    return this;
}

int FindExtObj(TEXT* doc, const EXTOBJ* object, int* parIndex, int* chunkIndex, int* charOffset) {
    for (int32_t p = 0; p < doc->parCount; ++p) {
        TEXTPAR* par = ParAt(doc, p);
        if (!par) continue;
        if (par->layoutFlags & kParChunksValid) {
            int chars = 0;
            for (unsigned i = 0; i < par->chunks.count; ++i) {
                TEXTCHUNK* chunk = par->chunks.At<TEXTCHUNK>(i);
                int kindOf = chunk->Kind();
                if (kindOf == kChunkObject && chunk->object && chunk->object->IsSame(object) == 1) {
                    if (parIndex) *parIndex = p;
                    if (chunkIndex) *chunkIndex = static_cast<int>(i);
                    if (charOffset) *charOffset = chars;
                    return 1;
                }
                // Text counts its characters and any other chunk counts as one. With chunks of
                // text 5, object, text 3, object, the second object is at chunk 3, offset 9.
                chars += (kindOf == kChunkText) ? chunk->count : 1;
            }
        } else {
            // Without valid chunks only the paragraph is known, so chunk index and offset are
            // reported as 0.
            for (unsigned i = 0; i < par->objects.count; ++i) {
                EXTOBJ* obj = *par->objects.At<EXTOBJ*>(i);
                if (obj && obj->IsSame(object) == 1) {
                    if (parIndex) *parIndex = p;
                    if (chunkIndex) *chunkIndex = 0;
                    if (charOffset) *charOffset = 0;
                    return 1;
                }
            }
        }
    }
    return 0;
}
