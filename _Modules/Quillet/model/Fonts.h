// The process-wide font table: lookup and insertion of font records, their
// realisation as GDI fonts on the document's devices, compaction, rebuild,
// release, and the small services on records (symbol test, measuring a piece
// of a chunk in its run's font).
//
// A font run's value is an index into the one FONTTABLE of the process, so an
// index means the same record in every document.  Record 0 is the default
// font ("Arial", 10 points).
#pragma once

#include "model/FontRec.h"

#include <windows.h>

#include <cstdint>

struct TEXT;
struct TEXTPAR;
struct TEXTRUN;
struct TEXTCTX;
struct tagDatCharFormatEx;

// ---- sizes

// The points-per-twip factor, held in single precision as the table has
// always held it; every conversion promotes it to double.
constexpr float kFontPointsPerTwip = 0.05f;

// -truncate(|points / 0.05 + 0.5|): a size in points as a record height.
int32_t FontPointsToHeight(double points);
// truncate(|height * 0.05| + 0.5): a record height in whole points (0 for 0).
int32_t FontHeightToPoints(int32_t height);
// -truncate(points / 0.05): the fixed sizes of font mapping (9 pt is -179).
int32_t FontFixedHeight(int32_t points);

// ---- the flags field of a record

constexpr int32_t kFontOneObject = 1;   // the display and reference fonts are one object
constexpr int32_t kFontReleased = 255;  // the count of a released record
// The count kept in bits 1 and up: the records that borrow this record's
// GDI fonts.  It is never wrapped; a released record holds kFontReleased.
int32_t FontRecCount(const FONTREC* rec);
void SetFontRecCount(FONTREC* rec, int32_t count);

// ---- the table

// The table a document works with (the process-wide one when the document
// has not been pointed at it yet).
FONTTABLE* DocFontTable(const TEXT* doc);
// The record at an index of the process-wide table, or null outside it.
FONTREC* FontRecordAt(int32_t index);

// Room for two records, count 0, both indexes empty.
void ConstructFontTable(FONTTABLE* table);

// index < 0: the record with the same primary key, or a new one appended for
// it (the size clamp may change the record's height).  index >= 0: registers
// the record stored at that index and answers 0.
int32_t FindOrAddFont(TEXT* doc, FONTREC* rec, int32_t index, int32_t base);
// Appends a record with the key part of rec, realised; borrows the fonts of
// base when base >= 0.  The new index, or -1 when the table cannot grow.
int32_t AppendFontRecord(TEXT* doc, const FONTREC* rec, int32_t base);
// The record with the same share key, or -1; an empty slot takes index.
int32_t FindFontShare(TEXT* doc, const FONTREC* rec, int32_t index);
// Drops the records no run of any live document uses and renumbers the runs.
void CompactFontTable(TEXT* doc, int resetCurrent);
// Registers every record again under the key it holds now.
void ReindexFontTable(TEXT* doc);
// Puts the key part of rec at index and realises every record again, each
// keeping its index.
void RebuildFontTable(TEXT* doc, const FONTREC* rec, int32_t index);

// The C interface's record access.  PutFontRecord answers the index of the
// record; GetFontRecord answers -1, or 0 (writing nothing) outside the table.
// The face buffer holds kFaceSize characters.
int32_t PutFontRecord(TEXTCTX* ctx, int32_t index, int32_t family, int32_t charset, const char* face,
                      int32_t faceLength, int32_t height, int32_t width, int32_t bold, int32_t italic,
                      int32_t underline, int32_t strike, int32_t allCaps, int32_t shadow, int32_t subSup);
int32_t GetFontRecord(TEXTCTX* ctx, int32_t index, int32_t* family, int32_t* charset, char* face,
                      int32_t* height, int32_t* width, int32_t* bold, int32_t* italic, int32_t* underline,
                      int32_t* strike, int32_t* allCaps, int32_t* shadow, int32_t* subSup);

// Release of GDI fonts.
void ReleaseFontRecord(FONTTABLE* table, int32_t index);
void DropRecordFonts(TEXT* doc, int32_t index);
// Selects the stock GUI font into the measuring and reference device
// contexts of every live document, so that no record's font stays selected.
void ResetMeasuringFonts();
void FreeFontRecords(FONTTABLE* table);
void DestroyFontTable(FONTTABLE* table);

// 1 for a record in the symbol character set, 0 otherwise and for none.
int IsSymbolFont(const FONTREC* rec);
// Width in twips of characters first..last of the paragraph in the font
// selected on the document's reference (else measuring) device context:
// upper-cased for an all-caps run, less the record's display overhang.
int32_t MeasureChunkText(TEXT* doc, const TEXTRUN* fontRun, const TEXTPAR* par, int32_t first, int32_t last);

// ---- font mapping and realisation

// Fills the record's device request from its logical font by the document's
// text edit mode.
void ComputeDeviceRequest(const TEXT* doc, FONTREC* rec);
// Makes the record's GDI fonts and metrics from the key part of request
// (which may be rec itself); borrows those of record base when base >= 0.
// Non-zero when the display font was made.
int RealiseFontRecord(TEXT* doc, FONTREC* rec, const FONTREC* request, int32_t base);
// The display LOGFONT derived from a font realised on the reference device.
void MapDisplayFont(HDC display, HDC reference, const LOGFONTA* font, LOGFONTA* out);
// Makes the fonts of every record of the document's format flag again (after
// the document's reference device changed).
void RecreateDeviceFonts(TEXT* doc);
// Adds the default record ("Arial", 10 points); answers its index.
int32_t CreateDefaultFontRecord(TEXT* doc);

void FontRecToLogFont(LOGFONTA* out, const FONTREC* rec);
void LogFontToFontRec(FONTREC* rec, const LOGFONTA* font);

// ---- the current character format of a document

// The index of the current format, looked up (or added) from the pending
// format when no record is cached.
int32_t GetCurrentFontIndex(TEXT* doc);
// Starts a change from the current format: a cached record's key part
// becomes the pending format and the cached index -1.
void BeginCharFormatChange(TEXT* doc);
// The record that the pending format's given fields make of record index
// (which is not changed).
int32_t MergeCharFormatChange(TEXT* doc, int32_t index);
// The common format of a non-empty selection into the pending format (and
// the selection colour, tags and paragraph tag); the record's symbol guards
// leave symbol-font runs out.
void ScanSelectionFormat(TEXT* doc, tagDatCharFormatEx* rec);
// One paragraph's part of the scan over [from, to); answers 1 when it held
// characters of the range.
int ScanParagraphFormat(TEXT* doc, int32_t parIndex, TEXTPAR* par, int32_t from, int32_t to, int first,
                        tagDatCharFormatEx* rec);
// 1 when a field of the run's record differed from the pending format (which
// then holds -4096 there, or an empty face); *skipped = 1 for a run the
// symbol guards leave out.
int RunFormatDiffers(TEXT* doc, int32_t parIndex, int32_t runStart, int32_t runEnd, int32_t scanStart,
                     int32_t scanEnd, FONTREC* pending, const FONTREC* runRec, int* skipped,
                     tagDatCharFormatEx* rec);
// Rescans a non-empty selection from scratch.
void RefreshSelectionFormat(TEXT* doc, tagDatCharFormatEx* rec);
// Gives every selected paragraph the paragraph tag.
void SetSelectedParagraphTag(TEXT* doc, int32_t value);
