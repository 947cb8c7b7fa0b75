// The process-wide font table: its two hash indexes, lookup and insertion
// with the size clamp, compaction across every live document, the rebuild
// after a record was replaced, and the release of the records' GDI fonts.
//
// Both indexes are open-addressing tables of record indexes; a slot whose
// value is not a valid record index is empty.  A record is always hashed
// under the key it holds in the table: realisation may rewrite the logical
// family and character set of a new record, so a record is registered only
// after it was realised.
//
// A record either owns its two GDI fonts (base index -1) or borrows those of
// an owner that has the same share key.  An owner's count says how many
// records borrow from it; its fonts are deleted only when no record borrows
// them any more.
#include "model/Fonts.h"

#include "formats/ExtObj.h"
#include "layout/Chunks.h"
#include "model/Paragraph.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/Controls.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kFontProbeLimit = 101;
constexpr int kFontEmptySlotByte = 0x7F;
constexpr int32_t kFontSlotEmpty = -1;
constexpr int32_t kFontSlotGaveUp = -2;

int32_t FontTruncate(double value) {
    if (!(value > INT_MIN)) return INT_MIN;  // also NaN
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int32_t>(value);
}

// The result of probing an index: the slot reached and the record found
// there, or kFontSlotEmpty (the slot is free) or kFontSlotGaveUp.
struct FontProbe {
    int32_t slot;
    int32_t record;
};

// The sum of the key's bytes upper-cased as the C locale does, modulo the
// index size.
uint32_t HashFontKey(const void* key, size_t size, int32_t indexSize) {
    const auto* bytes = static_cast<const unsigned char*>(key);
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i) {
        uint32_t b = bytes[i];
        sum += b - (b - 'a' < 26u ? 32u : 0u);
    }
    return sum % static_cast<uint32_t>(indexSize);
}

// Probes an index whose slots hold entries below `count`; keyOf gives the
// key bytes of an entry.
template <class KeyOf>
FontProbe ProbeFontSlots(const int32_t* index, int32_t indexSize, int32_t count, const void* key, size_t keySize,
                         KeyOf keyOf) {
    if (!index || indexSize < 3) return FontProbe{0, kFontSlotGaveUp};
    uint32_t h = HashFontKey(key, keySize, indexSize);
    int32_t slot = static_cast<int32_t>(h % static_cast<uint32_t>(indexSize));
    int32_t step = static_cast<int32_t>(h % static_cast<uint32_t>(indexSize - 2));
    for (int n = 0; n < kFontProbeLimit; ++n) {
        int32_t value = index[slot];
        if (value < 0 || value >= count) return FontProbe{slot, kFontSlotEmpty};
        if (std::memcmp(keyOf(value), key, keySize) == 0) return FontProbe{slot, value};
        slot = (slot + step) % indexSize;
    }
    return FontProbe{slot, kFontSlotGaveUp};
}

FontProbe ProbeFontIndex(const FONTTABLE* table, const int32_t* index, int32_t indexSize, const FONTREC* key,
                         size_t keySize) {
    return ProbeFontSlots(index, indexSize, table->count, key, keySize,
                          [table](int32_t v) { return static_cast<const void*>(&table->records[v]); });
}

FontProbe ProbePrimary(const FONTTABLE* table, const FONTREC* key) {
    return ProbeFontIndex(table, table->primaryIndex, table->primarySize, key, kFontPrimaryKeySize);
}

FontProbe ProbeShare(const FONTTABLE* table, const FONTREC* key) {
    return ProbeFontIndex(table, table->shareIndex, table->shareSize, key, kFontShareKeySize);
}

}  // namespace

struct FONTALIAS {
    unsigned char key[kFontPrimaryKeySize];  // the primary key as asked for
    int32_t record;
};

namespace {

FontProbe ProbeAlias(const FONTTABLE* table, const FONTREC* key) {
    return ProbeFontSlots(table->aliasIndex, kFontIndexSize, table->aliasCount, key, kFontPrimaryKeySize,
                          [table](int32_t v) { return static_cast<const void*>(table->aliases[v].key); });
}

// The record found under a key as asked for, or -1.
int32_t FindFontAlias(const FONTTABLE* table, const FONTREC* key) {
    FontProbe probe = ProbeAlias(table, key);
    if (probe.record < 0) return -1;
    int32_t record = table->aliases[probe.record].record;
    return record >= 0 && record < table->count ? record : -1;
}

// Remembers that a key as asked for is held by record; nothing when the
// alias index is crowded or the list cannot grow.
void AddFontAlias(FONTTABLE* table, const FONTREC* key, int32_t record) {
    FontProbe probe = ProbeAlias(table, key);
    if (probe.record != kFontSlotEmpty) return;
    if (table->aliasCount == table->aliasCapacity) {
        int32_t capacity = table->aliasCapacity ? table->aliasCapacity * 2 : 16;
        auto* grown = static_cast<FONTALIAS*>(std::realloc(table->aliases, static_cast<size_t>(capacity) * sizeof(FONTALIAS)));
        if (!grown) return;
        table->aliases = grown;
        table->aliasCapacity = capacity;
    }
    FONTALIAS& alias = table->aliases[table->aliasCount];
    std::memcpy(alias.key, key, kFontPrimaryKeySize);
    alias.record = record;
    table->aliasIndex[probe.slot] = table->aliasCount++;
}

// Aliases name records by index: every renumbering or rebuild forgets them.
void ForgetFontAliases(FONTTABLE* table) {
    table->aliasCount = 0;
    if (table->aliasIndex) std::memset(table->aliasIndex, kFontEmptySlotByte, kFontIndexSize * sizeof(int32_t));
}

int32_t* NewFontIndex() {
    auto* index = static_cast<int32_t*>(std::malloc((kFontIndexSize + 1) * sizeof(int32_t)));
    if (index) std::memset(index, kFontEmptySlotByte, (kFontIndexSize + 1) * sizeof(int32_t));
    return index;
}

void ClearFontIndexes(FONTTABLE* table) {
    ++table->generation;
    ForgetFontAliases(table);
    if (table->primaryIndex)
        std::memset(table->primaryIndex, kFontEmptySlotByte, static_cast<size_t>(table->primarySize) * sizeof(int32_t));
    if (table->shareIndex)
        std::memset(table->shareIndex, kFontEmptySlotByte, static_cast<size_t>(table->shareSize) * sizeof(int32_t));
}

// The owner of the fonts a record holds: itself, or the record its borrowing
// leads to.
int32_t FontRootOwner(const FONTTABLE* table, int32_t index) {
    for (int32_t steps = 0; steps <= table->count && index >= 0 && index < table->count; ++steps) {
        int32_t base = table->records[index].baseIndex;
        if (base < 0 || base >= table->count || base == index) return index;
        index = base;
    }
    return -1;
}

bool FontRecOwns(const FONTREC* rec) { return rec->baseIndex < 0; }

void DeleteRecordFonts(FONTREC* rec) {
    if (rec->refFont) DeleteObject(rec->refFont);
    if (rec->displayFont && (rec->displayFont != rec->refFont) && !(rec->flags & kFontOneObject))
        DeleteObject(rec->displayFont);
    rec->refFont = nullptr;
    rec->displayFont = nullptr;
}

// Sets every owner's count to the number of records that borrow its fonts.
void RecountFontBorrowers(FONTTABLE* table) {
    for (int32_t i = 0; i < table->count; ++i) SetFontRecCount(&table->records[i], 0);
    for (int32_t i = 0; i < table->count; ++i) {
        FONTREC* rec = &table->records[i];
        if (FontRecOwns(rec) || !(rec->refFont || rec->displayFont)) continue;
        int32_t base = rec->baseIndex;
        if (base >= table->count || base == i) continue;
        FONTREC* owner = &table->records[base];
        SetFontRecCount(owner, FontRecCount(owner) + 1);
    }
}

// The documents a table operation walks: every live control's document in
// list order, then the calling document when no live control holds it.
std::vector<TEXT*> FontTableDocuments(TEXT* caller) {
    std::vector<TEXT*> docs;
    for (int i = 0; i < LiveControlCount(); ++i) {
        CQLT32Ctrl* control = LiveControlAt(i);
        TEXT* doc = control ? control->GetControlData()->doc : nullptr;
        bool seen = false;
        for (TEXT* d : docs) seen = seen || d == doc;
        if (doc && !seen) docs.push_back(doc);
    }
    bool listed = false;
    for (TEXT* d : docs) listed = listed || d == caller;
    if (caller && !listed) docs.push_back(caller);
    return docs;
}

void SelectGuiFontInto(HDC dc) {
    if (dc) SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
}

void ResetDocumentFonts(const TEXT* doc) {
    if (!doc) return;
    SelectGuiFontInto(doc->screenDC);
    SelectGuiFontInto(doc->refDC);
}

// Takes a new record out again (the one just appended at the table's end).
void UndoFontAppend(FONTTABLE* table, int32_t index) {
    FONTREC* rec = &table->records[index];
    if (FontRecOwns(rec)) {
        DeleteRecordFonts(rec);
    } else if (rec->baseIndex < table->count) {
        FONTREC* owner = &table->records[rec->baseIndex];
        int32_t n = FontRecCount(owner);
        if (n > 0) SetFontRecCount(owner, n - 1);
    }
    std::memset(rec, 0, sizeof *rec);
    --table->count;
    ++table->generation;
}

// ---- compaction

// Marks every record that a run of the array refers to.
void MarkFontRuns(FONTTABLE* table, const DYNARR* runs) {
    for (unsigned i = 0; i < runs->count; ++i) {
        int32_t v = runs->At<TEXTRUN>(i)->value;
        if (v >= 0 && v < table->count) table->records[v].newIndex = 1;
    }
}

struct FontRenumbering {
    FONTTABLE* table;
    int32_t nextIndex;                        // next new index for records used only in blocks
    std::unordered_set<const void*> visited;  // run arrays already renumbered
};

void RenumberFontRuns(FontRenumbering& r, DYNARR* runs, bool inBlock) {
    if (!r.visited.insert(runs).second) return;
    for (unsigned i = 0; i < runs->count; ++i) {
        TEXTRUN* run = runs->At<TEXTRUN>(i);
        if (run->value < 0 || run->value >= r.table->count) continue;
        FONTREC* rec = &r.table->records[run->value];
        if (rec->newIndex < 0) {
            if (!inBlock) continue;
            rec->newIndex = r.nextIndex++;
        }
        run->value = rec->newIndex;
    }
}

void RenumberParagraphBlocks(FontRenumbering& r, TEXTPAR* par, int depth);

// A hidden-text block: every group's paragraph, with the blocks inside it.
void RenumberBlock(FontRenumbering& r, LISTELEMENT* block, int depth) {
    if (depth > 64) return;
    for (LISTELEMENT* group = block; group; group = group->next) {
        if (!r.visited.insert(group).second) break;
        if (!group->paragraph) continue;
        RenumberParagraphBlocks(r, group->paragraph, depth + 1);
        RenumberFontRuns(r, &group->paragraph->fontRuns, true);
    }
}

// The blocks that stand in a paragraph: through its object chunks when its
// chunks are built, else through its object list.
void RenumberParagraphBlocks(FontRenumbering& r, TEXTPAR* par, int depth) {
    if (par->layoutFlags & kParChunksValid) {
        for (unsigned i = 0; i < par->chunks.count; ++i) {
            TEXTCHUNK* chunk = par->chunks.At<TEXTCHUNK>(i);
            if (chunk->Kind() == kChunkObject && chunk->object && chunk->object->kind == kExtObjKindHidden)
                RenumberBlock(r, static_cast<LISTELEMENT*>(chunk->object), depth);
        }
    } else {
        for (unsigned i = 0; i < par->objects.count; ++i) {
            EXTOBJ* obj = *par->objects.At<EXTOBJ*>(i);
            if (obj && obj->kind == kExtObjKindHidden) RenumberBlock(r, static_cast<LISTELEMENT*>(obj), depth);
        }
    }
}

// The saved blocks of the undo records, along both links, each record once.
void RenumberUndoBlocks(FontRenumbering& r, UNDOLIST* undo) {
    if (undo->suspended || !undo->head) return;
    std::vector<UNDOREC*> pending{undo->head};
    std::unordered_set<UNDOREC*> seen;
    while (!pending.empty()) {
        UNDOREC* rec = pending.back();
        pending.pop_back();
        if (!rec || !seen.insert(rec).second) continue;
        if (rec->savedBlock) RenumberBlock(r, rec->savedBlock, 0);
        pending.push_back(rec->next);
        pending.push_back(rec->olderGroup);
    }
}

void RenumberDocumentFonts(FontRenumbering& r, TEXT* doc) {
    for (int d = 1; d <= doc->savedDepth && d <= kSavedRangeCount; ++d)
        if (doc->savedRanges[d].block) RenumberBlock(r, doc->savedRanges[d].block, 0);
    RenumberUndoBlocks(r, &doc->undo);
    for (int32_t p = 0; p < doc->parList.count; ++p) {
        TEXTPAR* par = ParAt(doc, p);
        if (!par) continue;
        RenumberParagraphBlocks(r, par, 0);
        RenumberFontRuns(r, &par->fontRuns, false);
    }
    int32_t cached = doc->cachedFontIndex;
    if (cached >= 0 && cached < r.table->count) doc->cachedFontIndex = r.table->records[cached].newIndex;
}

// Hands the fonts of a dropped owner to the first surviving record that
// borrows them; the other survivors borrow from that heir.
void HandOverDroppedFonts(FONTTABLE* table) {
    for (int32_t i = 0; i < table->count; ++i) {
        FONTREC* owner = &table->records[i];
        if (owner->newIndex >= 0 || !FontRecOwns(owner)) continue;
        int32_t heir = -1;
        for (int32_t j = 0; j < table->count; ++j) {
            FONTREC* rec = &table->records[j];
            if (j == i || rec->baseIndex != i || rec->newIndex < 0) continue;
            if (heir < 0) {
                heir = j;
                rec->baseIndex = -1;
            } else {
                rec->baseIndex = heir;
            }
        }
        if (heir < 0) continue;
        // The fonts live on in the heir; the dropped owner lets go of them.
        owner->refFont = nullptr;
        owner->displayFont = nullptr;
    }
}

// Registers every record again under the key it holds, through a document
// of its format flag (the caller's first); a record whose format flag no
// document has stays unregistered.
void ReindexFontRecords(FONTTABLE* table, TEXT* caller, const std::vector<TEXT*>& docs) {
    ClearFontIndexes(table);
    for (int32_t i = 0; i < table->count; ++i) {
        FONTREC* rec = &table->records[i];
        TEXT* through = nullptr;
        if (caller && rec->formatFlag == caller->formatFlag) {
            through = caller;
        } else {
            for (TEXT* d : docs)
                if (!through && d->formatFlag == rec->formatFlag) through = d;
        }
        if (through || !caller) FindOrAddFont(through ? through : caller, rec, i, rec->baseIndex);
    }
}

// Builds a record in place at an index of the table being filled: its key
// part from src, realised (borrowing from an earlier record with the same
// share key), and registered under the key it holds.
void RefillFontRecord(TEXT* doc, FONTTABLE* table, int32_t index, const FONTREC* src) {
    FONTREC* rec = &table->records[index];
    std::memset(rec, 0, sizeof *rec);
    std::memcpy(rec, src, kFontKeySize);
    table->count = index;  // the records before it
    FontProbe share = ProbeShare(table, rec);
    int32_t base = share.record >= 0 ? FontRootOwner(table, share.record) : -1;
    RealiseFontRecord(doc, rec, rec, base);
    table->count = index + 1;
    FontProbe primary = ProbePrimary(table, rec);
    if (primary.record == kFontSlotEmpty) table->primaryIndex[primary.slot] = index;
    if (FontRecOwns(rec)) {
        share = ProbeShare(table, rec);
        if (share.record == kFontSlotEmpty) table->shareIndex[share.slot] = index;
    }
}

// Builds and tears down the process-wide table with the process.
struct FontTableLifetime {
    FontTableLifetime() { ConstructFontTable(&g_fontTable); }
    ~FontTableLifetime() { DestroyFontTable(&g_fontTable); }
    FontTableLifetime(const FontTableLifetime&) = delete;
    FontTableLifetime& operator=(const FontTableLifetime&) = delete;
};
const FontTableLifetime g_fontTableLifetime;

}  // namespace

// ---- sizes

int32_t FontPointsToHeight(double points) {
    return -FontTruncate(std::fabs(points / static_cast<double>(kFontPointsPerTwip) + 0.5));
}

int32_t FontHeightToPoints(int32_t height) {
    if (height == 0) return 0;
    return FontTruncate(std::fabs(height * static_cast<double>(kFontPointsPerTwip)) + 0.5);
}

int32_t FontFixedHeight(int32_t points) {
    return -FontTruncate(points / static_cast<double>(kFontPointsPerTwip));
}

int32_t FontRecCount(const FONTREC* rec) { return static_cast<int32_t>(static_cast<uint32_t>(rec->flags) >> 1); }

void SetFontRecCount(FONTREC* rec, int32_t count) {
    if (count < 0) count = 0;
    if (count > (INT_MAX >> 1)) count = INT_MAX >> 1;
    rec->flags = (rec->flags & kFontOneObject) | static_cast<int32_t>(static_cast<uint32_t>(count) << 1);
}

// ---- the table

FONTTABLE* DocFontTable(const TEXT* doc) {
    return doc && doc->fontTable ? doc->fontTable : &g_fontTable;
}

FONTREC* FontRecordAt(int32_t index) {
    if (index < 0 || index >= g_fontTable.count || !g_fontTable.records) return nullptr;
    return &g_fontTable.records[index];
}

void ConstructFontTable(FONTTABLE* table) {
    table->records = static_cast<FONTREC*>(std::calloc(2, sizeof(FONTREC)));
    table->count = 0;
    table->primaryIndex = NewFontIndex();
    table->shareIndex = NewFontIndex();
    table->primarySize = kFontIndexSize;
    table->shareSize = kFontIndexSize;
    table->aliases = nullptr;
    table->aliasCount = 0;
    table->aliasCapacity = 0;
    table->aliasIndex = NewFontIndex();
}

int32_t FindFontShare(TEXT* doc, const FONTREC* rec, int32_t index) {
    FONTTABLE* table = DocFontTable(doc);
    FontProbe probe = ProbeShare(table, rec);
    if (probe.record >= 0) return probe.record;
    if (probe.record == kFontSlotEmpty) table->shareIndex[probe.slot] = index;
    return -1;
}

int32_t FindOrAddFont(TEXT* doc, FONTREC* rec, int32_t index, int32_t base) {
    if (!rec) return 0;
    FONTTABLE* table = DocFontTable(doc);
    int32_t points = FontHeightToPoints(rec->height);
    if (points < 2) rec->height = FontPointsToHeight(2);
    else if (points > 2000) rec->height = FontPointsToHeight(2000);

    FontProbe probe = ProbePrimary(table, rec);
    if (probe.record >= 0) return probe.record;
    if (probe.record == kFontSlotGaveUp) return 0;

    if (index >= 0) {
        if (index >= table->count) return 0;
        FindFontShare(doc, rec, index);
        // A record keeps the fonts it owns; only a borrower names its base.
        if (base >= 0 && base < table->count && base != index) table->records[index].baseIndex = base;
        table->primaryIndex[probe.slot] = index;
        return 0;
    }

    int32_t asked = FindFontAlias(table, rec);
    if (asked >= 0) return asked;

    FontProbe share = ProbeShare(table, rec);
    int32_t shareBase = share.record >= 0 ? FontRootOwner(table, share.record) : -1;
    int32_t added = AppendFontRecord(doc, rec, shareBase);
    if (added < 0) return 0;
    FONTREC* stored = &table->records[added];
    int32_t result = added;
    if (std::memcmp(stored, rec, kFontPrimaryKeySize) == 0) {
        table->primaryIndex[probe.slot] = added;
    } else {
        // Realisation rewrote the key: the record is found under what it holds.
        FontProbe again = ProbePrimary(table, stored);
        if (again.record >= 0 && again.record != added) {
            UndoFontAppend(table, added);
            result = again.record;
        } else if (again.record == kFontSlotEmpty) {
            table->primaryIndex[again.slot] = added;
        }
        AddFontAlias(table, rec, result);
    }
    if (result == added) {
        if (FontRecOwns(stored)) {
            FontProbe own = ProbeShare(table, stored);
            if (own.record == kFontSlotEmpty) table->shareIndex[own.slot] = added;
        }
        if (doc) ++doc->addedFonts;
    }
    if (doc) doc->cachedFontIndex = result;
    return result;
}

int32_t AppendFontRecord(TEXT* doc, const FONTREC* rec, int32_t base) {
    FONTTABLE* table = DocFontTable(doc);
    size_t capacity = static_cast<size_t>(table->count) + 3;
    auto* grown = static_cast<FONTREC*>(std::realloc(table->records, capacity * sizeof(FONTREC)));
    if (!grown) return -1;
    table->records = grown;
    FONTREC* slot = &grown[table->count];
    std::memset(slot, 0, 3 * sizeof(FONTREC));
    std::memcpy(slot, rec, kFontKeySize);
    if (base >= table->count) base = -1;
    RealiseFontRecord(doc, slot, slot, base);
    return table->count++;
}

void CompactFontTable(TEXT* doc, int resetCurrent) {
    FONTTABLE* table = DocFontTable(doc);
    if (doc && resetCurrent) doc->cachedFontIndex = 0;
    if (!table->records || table->count <= 0) {
        if (doc) doc->addedFonts = 0;
        return;
    }
    std::vector<TEXT*> docs = FontTableDocuments(doc);

    // Every borrower names the owner of its fonts directly.
    for (int32_t i = 0; i < table->count; ++i) {
        FONTREC* rec = &table->records[i];
        if (FontRecOwns(rec)) continue;
        int32_t root = FontRootOwner(table, i);
        rec->baseIndex = root == i ? -1 : root;
    }

    // Usage marks, kept apart from the borrow counts.
    for (int32_t i = 0; i < table->count; ++i) table->records[i].newIndex = i == 0 ? 1 : 0;
    for (TEXT* d : docs)
        for (int32_t p = 0; p < d->parList.count; ++p)
            if (TEXTPAR* par = ParAt(d, p)) MarkFontRuns(table, &par->fontRuns);

    int32_t next = 0;
    for (int32_t i = 0; i < table->count; ++i) {
        FONTREC* rec = &table->records[i];
        rec->newIndex = rec->newIndex ? next++ : -1;
    }

    FontRenumbering renumbering{table, next, {}};
    for (TEXT* d : docs) RenumberDocumentFonts(renumbering, d);

    ResetMeasuringFonts();
    for (TEXT* d : docs) ResetDocumentFonts(d);

    RecountFontBorrowers(table);
    HandOverDroppedFonts(table);
    RecountFontBorrowers(table);
    for (int32_t i = 0; i < table->count; ++i)
        if (table->records[i].newIndex < 0 && !FontRecOwns(&table->records[i])) ReleaseFontRecord(table, i);
    for (int32_t i = 0; i < table->count; ++i)
        if (table->records[i].newIndex < 0 && FontRecOwns(&table->records[i])) ReleaseFontRecord(table, i);

    // The survivors move to their new indexes; a borrower names its owner's
    // new index.  Without room for a smaller array the old one is reused.
    int32_t survivors = renumbering.nextIndex;
    std::vector<FONTREC> moved(static_cast<size_t>(survivors));
    for (int32_t i = 0; i < table->count; ++i) {
        const FONTREC& rec = table->records[i];
        if (rec.newIndex < 0 || rec.newIndex >= survivors) continue;
        FONTREC copy = rec;
        if (copy.baseIndex >= 0)
            copy.baseIndex = copy.baseIndex < table->count ? table->records[copy.baseIndex].newIndex : -1;
        moved[static_cast<size_t>(rec.newIndex)] = copy;
    }
    auto* fresh = static_cast<FONTREC*>(std::calloc(static_cast<size_t>(survivors) + 2, sizeof(FONTREC)));
    if (fresh) {
        std::free(table->records);
        table->records = fresh;
    }
    if (survivors > 0) std::memcpy(table->records, moved.data(), moved.size() * sizeof(FONTREC));
    table->count = survivors;
    for (int32_t i = 0; i < table->count; ++i) table->records[i].newIndex = i;

    RecountFontBorrowers(table);
    ReindexFontRecords(table, doc, docs);
    if (doc) doc->addedFonts = 0;
}

void ReindexFontTable(TEXT* doc) {
    FONTTABLE* table = DocFontTable(doc);
    if (!table->records) return;
    ReindexFontRecords(table, doc, FontTableDocuments(doc));
}

void RebuildFontTable(TEXT* doc, const FONTREC* rec, int32_t index) {
    FONTTABLE* table = DocFontTable(doc);
    if (!rec || index < 0 || index >= table->count || !table->records) return;
    int32_t n = table->count;
    auto* fresh = static_cast<FONTREC*>(std::calloc(static_cast<size_t>(n) + 2, sizeof(FONTREC)));
    if (!fresh) return;
    std::vector<TEXT*> docs = FontTableDocuments(doc);
    ResetMeasuringFonts();
    for (TEXT* d : docs) ResetDocumentFonts(d);
    for (int32_t i = 0; i < n; ++i)
        if (FontRecOwns(&table->records[i])) DeleteRecordFonts(&table->records[i]);
    std::memcpy(&table->records[index], rec, kFontKeySize);

    FONTREC* old = table->records;
    table->records = fresh;
    table->count = 0;
    ClearFontIndexes(table);
    // Each record is made again at its own index, since runs refer to
    // records by index; a record that became equal to an earlier one stays
    // at its index, unregistered.
    for (int32_t i = 0; i < n; ++i) RefillFontRecord(doc, table, i, &old[i]);
    std::free(old);
    RecountFontBorrowers(table);
    if (doc) doc->addedFonts = 0;
}

int32_t PutFontRecord(TEXTCTX* ctx, int32_t index, int32_t family, int32_t charset, const char* face,
                      int32_t faceLength, int32_t height, int32_t width, int32_t bold, int32_t italic,
                      int32_t underline, int32_t strike, int32_t allCaps, int32_t shadow, int32_t subSup) {
    TEXT* doc = ctx ? ctx->text : nullptr;
    FONTTABLE* table = DocFontTable(doc);
    FONTREC rec{};
    rec.pitchFamily = (family > 0 ? family : 0) * 16;
    rec.charset = charset;
    if (face && faceLength > 0) {
        size_t n = strnlen(face, static_cast<size_t>(faceLength < kFaceSize - 1 ? faceLength : kFaceSize - 1));
        std::memcpy(rec.face, face, n);
    }
    rec.height = height;
    rec.width = width;
    rec.bold = bold ? 1 : 0;
    rec.italic = italic ? 1 : 0;
    rec.strike = strike ? 1 : 0;
    rec.allCaps = allCaps ? 1 : 0;
    rec.underline = underline == -1 ? 1024 : (underline < -1 ? 0 : underline);
    rec.shadow = shadow;
    rec.subSup = subSup;
    rec.hidden = 0;
    ComputeDeviceRequest(doc, &rec);
    if (index < 0 || index >= table->count) return FindOrAddFont(doc, &rec, -1, -1);
    RebuildFontTable(doc, &rec, index);
    if (!ctx || !doc) return index;
    // Every paragraph is measured and broken again with the new fonts.
    for (int32_t p = 0; p < doc->parCount; ++p) {
        PARITER it{};
        it.Init(doc, p);
        DiscardParLayout(doc, &it);
        ctx->EnsureLayout(&it);
    }
    MarkDataChanged(ctx->control, kChangeKindData);
    RecalcParPositions(doc, 0, 0);
    ctx->PlaceCursorAndScroll(&doc->cursor, 0);
    ctx->InvalidateAll();
    return index;
}

int32_t GetFontRecord(TEXTCTX* ctx, int32_t index, int32_t* family, int32_t* charset, char* face,
                      int32_t* height, int32_t* width, int32_t* bold, int32_t* italic, int32_t* underline,
                      int32_t* strike, int32_t* allCaps, int32_t* shadow, int32_t* subSup) {
    FONTTABLE* table = DocFontTable(ctx ? ctx->text : nullptr);
    if (index < 0 || index >= table->count || !table->records) return 0;
    const FONTREC& r = table->records[index];
    auto flag = [](int32_t v) { return v > 0 ? -1 : v; };
    if (family) *family = r.pitchFamily / 16;
    if (charset) *charset = r.charset;
    if (face) {
        std::memcpy(face, r.face, kFaceSize);
        face[kFaceSize - 1] = 0;
    }
    if (height) *height = r.height;
    if (width) *width = r.width;
    if (bold) *bold = flag(r.bold);
    if (italic) *italic = flag(r.italic);
    if (strike) *strike = flag(r.strike);
    if (allCaps) *allCaps = r.allCaps;
    if (underline) *underline = r.underline;
    if (shadow) *shadow = r.shadow;
    if (subSup) *subSup = r.subSup;
    return -1;
}

// ---- release

void ReleaseFontRecord(FONTTABLE* table, int32_t index) {
    if (!table || index < 0 || index >= table->count || !table->records) return;
    FONTREC* rec = &table->records[index];
    if (FontRecCount(rec) != 0) return;
    if (!FontRecOwns(rec)) {
        rec->refFont = nullptr;
        rec->displayFont = nullptr;
        SetFontRecCount(rec, kFontReleased);
        if (rec->baseIndex < table->count) {
            FONTREC* owner = &table->records[rec->baseIndex];
            int32_t n = FontRecCount(owner);
            if (n > 0) SetFontRecCount(owner, n - 1);
        }
        return;
    }
    DeleteRecordFonts(rec);
    SetFontRecCount(rec, kFontReleased);
}

void DropRecordFonts(TEXT* doc, int32_t index) {
    FONTTABLE* table = DocFontTable(doc);
    if (index < 0 || index >= table->count || !table->records) return;
    FONTREC* rec = &table->records[index];
    SetFontRecCount(rec, 0);
    if (!FontRecOwns(rec)) return;
    DeleteRecordFonts(rec);
}

void ResetMeasuringFonts() {
    for (int i = 0; i < LiveControlCount(); ++i) {
        CQLT32Ctrl* control = LiveControlAt(i);
        if (control) ResetDocumentFonts(control->GetControlData()->doc);
    }
}

void FreeFontRecords(FONTTABLE* table) {
    if (!table) return;
    ResetMeasuringFonts();
    if (table->records) {
        // Borrowers let go first, so that every owner is free to delete.
        for (int32_t i = 0; i < table->count; ++i)
            if (!FontRecOwns(&table->records[i])) ReleaseFontRecord(table, i);
        for (int32_t i = 0; i < table->count; ++i) {
            FONTREC* rec = &table->records[i];
            if (!FontRecOwns(rec)) continue;
            SetFontRecCount(rec, 0);
            ReleaseFontRecord(table, i);
        }
    }
    std::free(table->records);
    table->records = nullptr;
    table->count = 0;
    ClearFontIndexes(table);
}

void DestroyFontTable(FONTTABLE* table) {
    if (!table) return;
    FreeFontRecords(table);
    std::free(table->primaryIndex);
    std::free(table->shareIndex);
    std::free(table->aliasIndex);
    std::free(table->aliases);
    table->primaryIndex = nullptr;
    table->shareIndex = nullptr;
    table->aliasIndex = nullptr;
    table->aliases = nullptr;
    table->aliasCount = table->aliasCapacity = 0;
}

// ---- services on records

int IsSymbolFont(const FONTREC* rec) { return rec && rec->charset == SYMBOL_CHARSET ? 1 : 0; }

int32_t MeasureChunkText(TEXT* doc, const TEXTRUN* fontRun, const TEXTPAR* par, int32_t first, int32_t last) {
    if (!doc || !par || !par->text || first < 0 || last < first) return 0;
    HDC dc = doc->refDC ? doc->refDC : doc->screenDC;
    if (!dc) return 0;
    int32_t length = par->charCount;
    if (first >= length) return 0;
    int32_t n = last - first + 1;
    if (n > length - first) n = length - first;
    FONTTABLE* table = DocFontTable(doc);
    const FONTREC* rec = nullptr;
    if (fontRun && fontRun->value >= 0 && fontRun->value < table->count) rec = &table->records[fontRun->value];
    // With a reference device the reference font measures as layout measures it.
    if (doc->refDC && rec && rec->refFont)
        return ReferenceTextExtent(doc, rec->refFont, par->text + first, n, rec->allCaps) - rec->displayOverhang;
    SIZE extent{};
    if (rec && rec->allCaps) {
        std::vector<char> caps(par->text + first, par->text + first + n);
        for (char& c : caps) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        GetTextExtentPoint32A(dc, caps.data(), n, &extent);
    } else {
        GetTextExtentPoint32A(dc, par->text + first, n, &extent);
    }
    return extent.cx - (rec ? rec->displayOverhang : 0);
}
