// Font mapping: the device request of a record under the document's text
// edit mode, the realisation of a record as a reference font (on the device
// layout measures with) and a display font derived from it for the screen,
// their re-creation for a new device, their selection into device contexts,
// the default record, the LOGFONT conversions and the font dialog.
#include "model/Fonts.h"

#include "layout/Chunks.h"
#include "layout/Units.h"
#include "model/Text.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <afxwin.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Clears the whole field before copying, so bytes after a short name are zero and two records with
// the same face agree under a memcmp. At most kFaceSize - 1 characters are copied, which keeps the
// terminator, and a null source gives an empty name. The source must not be the destination, since
// it would be wiped first.
void CopyFace(char* dst, const char* src) {
    std::memset(dst, 0, kFaceSize);
    if (src) std::memcpy(dst, src, strnlen(src, kFaceSize - 1));
}

// Letter case is ignored, so "ARIAL" and "Arial" count as one face. The comparison stops at a
// terminator or after kFaceSize characters.
bool SameFace(const char* a, const char* b) { return strncasecmp(a, b, kFaceSize) == 0; }

// The width is in the logical units of the context's current mapping, for whatever font is
// selected at the time. Callers select the font first.
int32_t TextWidth(HDC dc, const char* s) {
    SIZE size{};
    GetTextExtentPoint32A(dc, s, static_cast<int>(std::strlen(s)), &size);
    return size.cx;
}

// The "a" / "aa" test: a font whose two letters are not twice as wide as one
// draws with an overhang that the metrics must keep.
bool OverhangShows(HDC dc) { return 2 * TextWidth(dc, "a") != TextWidth(dc, "aa"); }

// Selects a font when there is one; answers what it replaced (or null).
HGDIOBJ SelectIfAny(HDC dc, HGDIOBJ font) { return dc && font ? SelectObject(dc, font) : nullptr; }

// Counterpart of SelectIfAny: a null previous object means nothing was replaced, so nothing is put
// back. It has to run before the temporary font is deleted, because GDI does not free a font that
// is still selected.
void SelectBack(HDC dc, HGDIOBJ previous) {
    if (dc && previous) SelectObject(dc, previous);
}

HDC DisplayDeviceOf(const TEXT* doc) {
    return doc && doc->measureDevice ? AfxGetSafeHdc(doc->measureDevice) : nullptr;
}

// GetVersion packs the major number into the low byte of the low word and the minor into its high
// byte. A low word of 0x0A03 is therefore 3.10, and passes.
bool SystemIsAtLeast310() {
    DWORD version = GetVersion();
    int major = LOBYTE(LOWORD(version));
    int minor = HIBYTE(LOWORD(version));
    return major > 3 || (major == 3 && minor >= 10);
}

// The screen's dots per inch, which the font dialog sizes its list with.
int DialogDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    // The fallback keeps the result positive, so the dialog's scaling never works with a zero
    // resolution.
    return dpi > 0 ? dpi : 96;
}

}  // namespace

// Fills the dev fields from the record's logical fields, which stay as they are, so the request
// can be computed again whenever the mode or the logical font changes. A null document is treated
// as mode 0 and gets a plain copy.
void ComputeDeviceRequest(const TEXT* doc, FONTREC* rec) {
    if (!rec) return;
    int mode = doc ? doc->textEditMode : 0;
    switch (mode) {
    // Every record asks for the same plain font here, whatever its own face, size and attributes
    // are.
    case 1:
        CopyFace(rec->devFace, "Arial");
        rec->devPitchFamily = FF_SWISS;
        rec->devCharset = DEFAULT_CHARSET;
        rec->devHeight = FontFixedHeight(9);
        rec->devWidth = 0;
        rec->devBold = rec->devItalic = rec->devStrike = rec->devAllCaps = 0;
        rec->devUnderline = rec->devShadow = rec->devSubSup = rec->devHidden = 0;
        break;
    case 3:
        CopyFace(rec->devFace, "Courier New");
        rec->devPitchFamily = FF_MODERN;
        rec->devCharset = DEFAULT_CHARSET;
        rec->devHeight = FontFixedHeight(12);
        rec->devWidth = 0;
        rec->devBold = rec->devItalic = rec->devStrike = 0;
        rec->devUnderline = rec->devShadow = rec->devSubSup = rec->devHidden = 0;
        // Unlike mode 1, this mode lets the capitals attribute through; the other attributes are
        // dropped.
        rec->devAllCaps = rec->allCaps;
        break;
    default: {
        char face[kFaceSize];
        std::memcpy(face, rec->face, kFaceSize);
        face[kFaceSize - 1] = 0;
        CopyFace(rec->devFace, face);
        rec->devPitchFamily = rec->pitchFamily;
        rec->devCharset = rec->charset;
        rec->devHeight = rec->height;
        if (mode == 2) {
            int limit = doc->fontSizeDisplayLimit;
            // Turns the limit from points into the unit of the record's height. At twenty twips to
            // the point, a limit of 24 gives about 480: a height of 600 or -600 is then replaced
            // by the limit's own height, while 400 is kept. The sign is ignored because heights
            // may be stored negative.
            int32_t threshold = static_cast<int32_t>(limit * 1.0 / static_cast<double>(kFontPointsPerTwip));
            if (std::abs(rec->height) >= threshold) rec->devHeight = FontFixedHeight(limit);
        }
        rec->devWidth = rec->width;
        rec->devBold = rec->bold;
        rec->devItalic = rec->italic;
        rec->devStrike = rec->strike;
        rec->devAllCaps = rec->allCaps;
        rec->devUnderline = rec->underline;
        rec->devShadow = rec->shadow;
        rec->devSubSup = rec->subSup;
        rec->devHidden = rec->hidden;
        break;
    }
    }
    // Stamps the request with the document's format flag. RecreateDeviceFonts later uses it to
    // pick the records it must rebuild, and RealiseFontRecord to find a lender of the same kind.
    rec->formatFlag = doc ? doc->formatFlag : 0;
}

// Creates the font on the reference device, reads back which face and metrics that device really
// chose, and describes a screen font from those answers instead of from the request. The output is
// written only at the end, and nothing is written when either pointer is null.
void MapDisplayFont(HDC /*display*/, HDC reference, const LOGFONTA* font, LOGFONTA* out) {
    if (!font || !out) return;
    TEXTMETRICA tm{};
    char face[kFaceSize] = {};
    HFONT probe = CreateFontIndirectA(font);
    HGDIOBJ before = SelectIfAny(reference, probe);
    GetTextMetricsA(reference, &tm);
    GetTextFaceA(reference, kFaceSize, face);
    SelectBack(reference, before);
    if (probe) DeleteObject(probe);

    LOGFONTA lf{};
    // A negative lfHeight asks for a character height, not a cell height, so the internal leading
    // is taken off. A cell of 270 with 40 of leading becomes -230.
    lf.lfHeight = -(std::abs(tm.tmHeight) - tm.tmInternalLeading);
    lf.lfWidth = 0;
    lf.lfWeight = tm.tmWeight;
    lf.lfItalic = tm.tmItalic;
    lf.lfUnderline = tm.tmUnderlined;
    lf.lfStrikeOut = tm.tmStruckOut;
    lf.lfCharSet = tm.tmCharSet;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfClipPrecision = 0;
    lf.lfQuality = 0;
    // TMPF_FIXED_PITCH set means a variable-pitch font.
    lf.lfPitchAndFamily = static_cast<BYTE>((tm.tmPitchAndFamily & 0xF0) |
                                            ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? VARIABLE_PITCH : FIXED_PITCH));
    CopyFace(lf.lfFaceName, face);
    // Runs after the device's face has been copied, so it replaces the two older names with Arial
    // and leaves other faces alone.
    if (SystemIsAtLeast310() && (SameFace(face, "Helvetica") || SameFace(face, "Helv"))) CopyFace(lf.lfFaceName, "Arial");

    // A face the screen can show only much taller than asked is left to the
    // TrueType fonts.
    // An information context: the test only measures, so no drawing
    // surface is made for it.
    HDC screen = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    if (screen) {
        // The same mapping arguments that RealiseFontRecord gives the reference context, so the
        // height measured here can be compared with the one derived from that device.
        SetMap(screen, 1, 1);
        SetWindowOrgEx(screen, 0, 0, nullptr);
        SetViewportOrgEx(screen, 0, 0, nullptr);
        HFONT test = CreateFontIndirectA(&lf);
        HGDIOBJ previous = SelectIfAny(screen, test);
        TEXTMETRICA shown{};
        GetTextMetricsA(screen, &shown);
        // Twenty units of excess are tolerated. For a request of -200, a shown character height of
        // 220 passes and 221 does not. On failure the name is emptied, which leaves the choice to
        // family, pitch and charset among TrueType fonts.
        if (std::abs(lf.lfHeight) + 20 < shown.tmHeight - shown.tmInternalLeading) {
            lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
            lf.lfFaceName[0] = 0;
        }
        SelectBack(screen, previous);
        if (test) DeleteObject(test);
        DeleteDC(screen);
    }
    *out = lf;
}

// Gives rec its two fonts and its metrics. A valid base makes rec share the fonts of that record;
// otherwise it gets fonts of its own. The request supplies only the key, the first kFontKeySize
// bytes, and the result is 1 when a display font exists.
int RealiseFontRecord(TEXT* doc, FONTREC* rec, const FONTREC* request, int32_t base) {
    if (!rec || !request) return 0;
    FONTTABLE* table = DocFontTable(doc);
    FONTREC wanted;
    // The key is copied out first because rec is overwritten below and the request may point into
    // it. Only these leading bytes of the local record are filled, so nothing beyond the key may
    // be read from it.
    std::memcpy(&wanted, request, kFontKeySize);

    // The measuring device context, borrowed from the window when the
    // document has none, with its state kept for the end.
    HWND window = doc ? doc->window : nullptr;
    HDC measuring = doc ? doc->screenDC : nullptr;
    bool borrowed = false;
    if (!measuring) {
        measuring = GetDC(window);
        borrowed = measuring != nullptr;
        // The borrowed context is published in the document for the length of this call and
        // cleared again at the end.
        if (doc) doc->screenDC = measuring;
    }
    int savedState = measuring ? SaveDC(measuring) : 0;
    HDC reference = doc && doc->refDC ? doc->refDC : measuring;
    HDC displayObject = doc && doc->measureDeviceFlag ? DisplayDeviceOf(doc) : nullptr;
    HDC display = displayObject ? displayObject : measuring;
    if (doc && doc->refDC) SetMap(doc->refDC, 1, 1);
    if (measuring && (borrowed || display == measuring)) SetMap(measuring, 1, 1);

    TEXTMETRICA tmRef{}, tmDisplay{};
    bool overhangShows = false;
    HGDIOBJ displayBefore = nullptr;
    // This is shared scratch storage, not a local. Realising a new font overwrites whatever a
    // caller left in it.
    LOGFONTA& lf = g_sharedLogFont;

    // An index outside the table, or one that names rec itself, is no owner. The record then goes
    // to the other branch and is stored with base -1.
    if (base >= 0 && base < table->count && &table->records[base] != rec) {
        // Borrowing: the owner's fonts and metrics, this record's key.
        FONTREC* owner = &table->records[base];
        // The order matters: the whole owner is copied first, then this record's key is laid over
        // it. The owner's count and base index come along with the copy and are replaced further
        // down.
        std::memcpy(rec, owner, sizeof *rec);
        SetFontRecCount(owner, FontRecCount(owner) + 1);
        std::memcpy(rec, &wanted, kFontKeySize);
        // The metrics are read again although the fonts are shared, because underline, shadow and
        // raising belong to this record's key and change the ascent and descent worked out below.
        HGDIOBJ refBefore = SelectIfAny(reference, rec->refFont);
        GetTextMetricsA(reference, &tmRef);
        overhangShows = OverhangShows(reference);
        SelectBack(reference, refBefore);
        displayBefore = SelectIfAny(display, rec->displayFont);
        GetTextMetricsA(display, &tmDisplay);
    } else {
        base = -1;
        std::memcpy(rec, &wanted, kFontKeySize);
        std::memset(&lf, 0, sizeof lf);
        // The sign of the stored height does not matter: 240 and -240 both ask for a character
        // height of 240.
        lf.lfHeight = -std::abs(rec->devHeight);
        lf.lfWeight = rec->devBold ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = rec->devItalic ? 1 : 0;
        lf.lfStrikeOut = rec->devStrike ? 1 : 0;
        lf.lfCharSet = static_cast<BYTE>(rec->devCharset);
        CopyFace(lf.lfFaceName, rec->devFace);
        HFONT refFont = CreateFontIndirectA(&lf);
        HGDIOBJ refBefore = SelectIfAny(reference, refFont);
        GetTextMetricsA(reference, &tmRef);
        std::memset(rec->realFace, 0, kFaceSize);
        GetTextFaceA(reference, kFaceSize, rec->realFace);
        rec->realFace[kFaceSize - 1] = 0;
        // The device has the requested face, so its own family and charset become the record's
        // logical and real values. The change to the logical ones is picked up near the end of the
        // method, where the request is computed again.
        if (SameFace(rec->realFace, rec->devFace)) {
            rec->pitchFamily = tmRef.tmPitchAndFamily & 0xF0;
            rec->charset = tmRef.tmCharSet;
            rec->realPitchFamily = rec->pitchFamily;
            rec->realCharset = rec->charset;
        } else {
            // The device has no such face: take what an earlier record of the
            // same face, charset and device was given, else what the device
            // picks for the family and charset.
            SelectBack(reference, refBefore);
            refBefore = nullptr;
            if (refFont) DeleteObject(refFont);
            const FONTREC* lender = nullptr;
            // The scan does not stop at the first match, so the last suitable record becomes the
            // lender.
            for (int32_t i = 0; i < table->count; ++i) {
                const FONTREC* other = &table->records[i];
                if (other == rec) continue;
                if (SameFace(other->face, rec->devFace) && other->charset == rec->devCharset &&
                    other->formatFlag == rec->formatFlag)
                    lender = other;
            }
            if (lender) {
                rec->charset = lender->charset;
                rec->realCharset = lender->realCharset;
                rec->pitchFamily = lender->pitchFamily;
                rec->realPitchFamily = lender->realPitchFamily;
                std::memcpy(rec->realFace, lender->realFace, kFaceSize);
            } else {
                lf.lfPitchAndFamily = static_cast<BYTE>(rec->devPitchFamily & 0xF0);
                // The default charset is replaced by the ANSI one here, so the device picks a
                // substitute for a definite charset.
                lf.lfCharSet = static_cast<BYTE>(rec->devCharset == DEFAULT_CHARSET ? ANSI_CHARSET : rec->devCharset);
                HFONT picked = CreateFontIndirectA(&lf);
                HGDIOBJ before = SelectIfAny(reference, picked);
                TEXTMETRICA tm{};
                GetTextMetricsA(reference, &tm);
                std::memset(rec->realFace, 0, kFaceSize);
                GetTextFaceA(reference, kFaceSize, rec->realFace);
                rec->realFace[kFaceSize - 1] = 0;
                rec->realPitchFamily = tm.tmPitchAndFamily;
                rec->realCharset = tm.tmCharSet;
                SelectBack(reference, before);
                // This font served only to learn the name, family and charset of the substitute.
                // The font the record keeps is created below from those values.
                if (picked) DeleteObject(picked);
            }
            lf.lfPitchAndFamily = static_cast<BYTE>(rec->realPitchFamily);
            lf.lfCharSet = static_cast<BYTE>(rec->realCharset);
            CopyFace(lf.lfFaceName, rec->realFace);
            refFont = CreateFontIndirectA(&lf);
            refBefore = SelectIfAny(reference, refFont);
            // Replaces the metrics of the font that was thrown away, so everything computed from
            // tmRef describes the substitute.
            GetTextMetricsA(reference, &tmRef);
        }
        rec->refFont = refFont;
        // Measured as layout measures reference fonts.
        rec->refSpaceWidth = doc && doc->refDC ? ReferenceTextExtent(doc, refFont, " ", 1, 0) : TextWidth(reference, " ");
        rec->trueType = tmRef.tmPitchAndFamily & TMPF_TRUETYPE;
        overhangShows = OverhangShows(reference);
        SelectBack(reference, refBefore);

        LOGFONTA shown{};
        // lf still describes the font just made for the reference device, whether requested or
        // substituted, so the screen font follows what layout really measures with.
        MapDisplayFont(display, reference, &lf, &shown);
        rec->displayFont = CreateFontIndirectA(&shown);
        displayBefore = SelectIfAny(display, rec->displayFont);
        GetTextMetricsA(display, &tmDisplay);
        rec->displaySpaceWidth = TextWidth(display, " ");
    }

    SelectBack(display, displayBefore);
    // Holds -1 for a record with its own fonts, else the owner's index. RecreateDeviceFonts relies
    // on this to rebuild owners before borrowers.
    rec->baseIndex = base;
    SetFontRecCount(rec, 0);

    // Room above and below for shadows and underlines.
    int32_t above = 0, below = 0;
    if (rec->devShadow != 0) {
        // Two four-bit fields of the shadow value give the extra room: 0x230 yields 2 above and 3
        // below.
        above = (rec->devShadow >> 8) & 15;
        below = (rec->devShadow >> 4) & 15;
    }
    if (rec->devUnderline != 0) {
        // An underline needs 4 units under the baseline when bit 0x100 is set, else 3. The smaller
        // of the two descents decides, so both devices have room. With a need of 3, a descent of 1
        // and no shadow, 2 units are added; a descent of 3 adds none.
        int32_t u = (rec->devUnderline & 0x100) ? 4 : 3;
        int32_t descent = std::min<int32_t>(tmRef.tmDescent, tmDisplay.tmDescent);
        if (below < u && descent < u) below = std::max<int32_t>(0, u - descent);
    }
    rec->refAscent = tmRef.tmAscent + above;
    rec->displayAscent = tmDisplay.tmAscent + above;
    rec->refDescent = tmRef.tmDescent + below;
    rec->displayDescent = tmDisplay.tmDescent + below;
    rec->spaceAbove = above;
    // A positive value raises the text, moving height from descent to ascent; a negative one does
    // the reverse. The descent is held at one unit or more above the extra room: a descent of 4
    // raised by 6 would be -2 and becomes 1 when below is 0.
    if (rec->devSubSup != 0) {
        rec->refAscent += rec->devSubSup;
        rec->displayAscent += rec->devSubSup;
        rec->refDescent -= rec->devSubSup;
        rec->displayDescent -= rec->devSubSup;
        rec->refDescent = std::max(rec->refDescent, below + 1);
        rec->displayDescent = std::max(rec->displayDescent, below + 1);
    }
    rec->displayExtLeading = tmDisplay.tmExternalLeading;
    rec->refExtLeading = tmRef.tmExternalLeading;
    rec->displayIntLeading = tmDisplay.tmInternalLeading;
    rec->refIntLeading = tmRef.tmInternalLeading;
    // Heights are summed last, after the shadow, underline and raising adjustments, so they always
    // equal ascent plus descent.
    rec->displayHeight = rec->displayAscent + rec->displayDescent;
    rec->refHeight = rec->refAscent + rec->refDescent;
    // The overhang is kept only for fonts that are not TrueType and whose letter pair is not
    // exactly double. Widths of 8 and 15 keep it, 8 and 16 do not.
    if (!overhangShows || rec->trueType) {
        rec->refOverhang = 0;
        rec->displayOverhang = 0;
    } else {
        rec->refOverhang = tmRef.tmOverhang;
        rec->displayOverhang = tmDisplay.tmOverhang;
    }
    rec->realExtra[8] = static_cast<uint8_t>(rec->devUnderline);
    rec->realExtra[9] = static_cast<uint8_t>(rec->devStrike);
    // Set afresh each time, since a borrower has just copied its owner's flags. Two null fonts do
    // not count as one object.
    if (rec->displayFont && rec->displayFont == rec->refFont) rec->flags |= kFontOneObject;
    else rec->flags &= ~kFontOneObject;

    // When the device rewrote the logical family or charset, the request
    // follows the logical font again, so that the key the record holds is
    // the one its own format asks for.
    if (rec->pitchFamily != wanted.pitchFamily || rec->charset != wanted.charset) {
        // ComputeDeviceRequest stamps the document's current flag into the record, so the record's
        // own flag is saved around the call.
        int32_t formatFlag = rec->formatFlag;
        ComputeDeviceRequest(doc, rec);
        rec->formatFlag = formatFlag;
    }

    // The state must be restored while the context is still held, so this comes before the
    // release.
    if (measuring && savedState) RestoreDC(measuring, savedState);
    if (borrowed) {
        ReleaseDC(window, measuring);
        if (doc) doc->screenDC = nullptr;
    }
    return rec->displayFont != nullptr;
}

// Rebuilds the fonts of the records that carry the document's current format flag and leaves the
// others untouched. The order is fixed: deselect the old fonts, drop them all, realise owners,
// realise borrowers, then reindex if a key changed.
void RecreateDeviceFonts(TEXT* doc) {
    FONTTABLE* table = DocFontTable(doc);
    if (!table->records || !doc) return;
    ResetMeasuringFonts();
    if (table->count > 0) {
        // A stock font takes the place of whatever is selected, because a font still selected into
        // a context cannot be freed.
        if (doc->screenDC) SelectObject(doc->screenDC, GetStockObject(DEFAULT_GUI_FONT));
        if (doc->refDC) SelectObject(doc->refDC, GetStockObject(DEFAULT_GUI_FONT));
    }
    bool keysMoved = false;
    for (int32_t i = 0; i < table->count; ++i)
        if (table->records[i].formatFlag == doc->formatFlag) DropRecordFonts(doc, i);
    // Owners first, so that every borrower takes its owner's new fonts.
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t i = 0; i < table->count; ++i) {
            FONTREC* rec = &table->records[i];
            // The first pass takes records with a negative base index, the second those that
            // borrow.
            if (rec->formatFlag != doc->formatFlag || (rec->baseIndex < 0) != (pass == 0)) continue;
            // Keeps the key as it was before the device had its say, both as the request and for
            // the comparison after the call.
            FONTREC key;
            std::memcpy(&key, rec, kFontKeySize);
            RealiseFontRecord(doc, rec, &key, rec->baseIndex);
            keysMoved = keysMoved || std::memcmp(&key, rec, kFontPrimaryKeySize) != 0;
        }
    }
    if (keysMoved) {
        // The new device rewrote keys: every record is found again under
        // the key it now holds.
        ReindexFontTable(doc);
    }
}

int32_t CreateDefaultFontRecord(TEXT* doc) {
    FONTREC rec{};
    CopyFace(rec.face, "Arial");
    rec.pitchFamily = FF_SWISS;
    rec.charset = DEFAULT_CHARSET;
    rec.height = FontFixedHeight(10);
    // The request must be filled in before the lookup, because the record is handed over with its
    // dev fields. The remaining attributes stay zero from the initialisation.
    ComputeDeviceRequest(doc, &rec);
    return FindOrAddFont(doc, &rec, -1, -1);
}

// Height and width are copied unscaled, in the record's own unit, so a caller that wants pixels
// converts them afterwards. Attributes shrink to 0 or 1, which loses an underline's style.
void FontRecToLogFont(LOGFONTA* out, const FONTREC* rec) {
    if (!out || !rec) return;
    std::memset(out, 0, sizeof *out);
    out->lfPitchAndFamily = static_cast<BYTE>(rec->pitchFamily);
    out->lfCharSet = static_cast<BYTE>(rec->charset);
    char face[kFaceSize];
    std::memcpy(face, rec->face, kFaceSize);
    face[kFaceSize - 1] = 0;
    CopyFace(out->lfFaceName, face);
    out->lfHeight = rec->height;
    out->lfWidth = rec->width;
    out->lfWeight = rec->bold ? FW_BOLD : FW_NORMAL;
    out->lfItalic = rec->italic ? 1 : 0;
    out->lfUnderline = rec->underline ? 1 : 0;
    out->lfStrikeOut = rec->strike ? 1 : 0;
}

// Writes only the logical fields that a LOGFONT can express. Shadow, raising, capitals and the dev
// fields keep their values, so the device request must be computed separately.
void LogFontToFontRec(FONTREC* rec, const LOGFONTA* font) {
    if (!rec || !font) return;
    rec->pitchFamily = font->lfPitchAndFamily & 0xF0;
    rec->charset = font->lfCharSet;
    char face[kFaceSize];
    std::memcpy(face, font->lfFaceName, kFaceSize);
    face[kFaceSize - 1] = 0;
    CopyFace(rec->face, face);
    rec->height = font->lfHeight;
    rec->width = font->lfWidth;
    // The limit lies above medium weight: 500 counts as normal, 600 as bold.
    rec->bold = font->lfWeight > 500 ? 1 : 0;
    rec->italic = font->lfItalic ? 1 : 0;
    rec->underline = font->lfUnderline ? 1 : 0;
    rec->strike = font->lfStrikeOut ? 1 : 0;
}

// ---- selection into device contexts

HFONT TEXTCTX::SelectFont(int32_t index) {
    FONTTABLE* table = DocFontTable(text);
    if (!table->records || table->count <= 0) return nullptr;
    // An index outside the table falls back to the first record, so a stale one still selects a
    // usable entry.
    if (index < 0 || index >= table->count) index = 0;
    const FONTREC* rec = &table->records[index];
    if (text && text->refDC) SelectIfAny(text->refDC, rec->refFont);
    SelectIfAny(DisplayDeviceOf(text), rec->displayFont);
    auto previous = static_cast<HFONT>(SelectIfAny(hdc, rec->displayFont));
    // Only the first font replaced is remembered, so further selections do not overwrite the one
    // the context started with.
    if (!savedFont && previous) savedFont = previous;
    return previous;
}

// Works like SelectFont but puts the reference font into hdc as well, and leaves the display
// device alone.
HFONT TEXTCTX::SelectReferenceFont(int32_t index) {
    FONTTABLE* table = DocFontTable(text);
    if (!table->records || table->count <= 0) return nullptr;
    if (index < 0 || index >= table->count) index = 0;
    const FONTREC* rec = &table->records[index];
    if (text && text->refDC) SelectIfAny(text->refDC, rec->refFont);
    auto previous = static_cast<HFONT>(SelectIfAny(hdc, rec->refFont));
    if (!savedFont && previous) savedFont = previous;
    return previous;
}

// A null run selects record 0.
HFONT TEXTCTX::SelectRunFont(const TEXTRUN* run) { return SelectFont(run ? run->value : 0); }

// ---- the font dialog

int TEXTCTX::ShowChooseFontDialog() {
    if (!text) return 0;
    FONTTABLE* table = DocFontTable(text);
    int32_t cached = text->cachedFontIndex;
    // Starts from the pending format, then takes the key of the cached record when its index is
    // valid.
    FONTREC source = text->pending;
    if (cached >= 0 && cached < table->count) std::memcpy(&source, &table->records[cached], kFontKeySize);
    LOGFONTA& lf = g_sharedLogFont;
    FontRecToLogFont(&lf, &source);
    BYTE pitchBefore = lf.lfPitchAndFamily;
    BYTE charsetBefore = lf.lfCharSet;

    // The dialog speaks the screen's pixels and tenths of a point; the
    // record speaks twips.
    int dpi = DialogDpi();
    // There are 1440 twips to the inch, so 240 twips at 96 dots per inch become 16 pixels, negated
    // to mean character height. A height that is not given is passed as 0.
    lf.lfHeight = source.height == kNotGiven ? 0 : -MulDiv(std::abs(source.height), dpi, 1440);
    if (source.width == kNotGiven) lf.lfWidth = 0;
    else lf.lfWidth = MulDiv(lf.lfWidth, dpi, 1440);

    char style[LF_FACESIZE] = {};
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    cf.hDC = text->refDC ? text->refDC : text->screenDC;
    cf.lpLogFont = &lf;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_ANSIONLY | CF_LIMITSIZE;
    if (text->refDC) cf.Flags |= CF_PRINTERFONTS;
    // When bold or italic is undecided, the dialog opens without a style chosen.
    if (source.bold == kNotGiven || source.italic == kNotGiven) cf.Flags |= CF_NOSTYLESEL | CF_USESTYLE;
    cf.rgbColors = static_cast<COLORREF>(text->newColour);
    cf.lpszStyle = style;
    cf.nFontType = SCREEN_FONTTYPE;
    cf.nSizeMin = 4;
    cf.nSizeMax = FontHeightToPoints(255);
    // On cancel the pending format, the colour and the cached index are all still unchanged.
    if (!ChooseFontA(&cf)) return 0;

    if (lf.lfPitchAndFamily == 0) lf.lfPitchAndFamily = pitchBefore;
    if (lf.lfCharSet == 0) lf.lfCharSet = charsetBefore;
    text->newColour = static_cast<int32_t>(cf.rgbColors);
    // The dialog reports tenths of a point, so 125 means 12.5 points. Without a size the source
    // height stays.
    lf.lfHeight = cf.iPointSize > 0 ? FontPointsToHeight(cf.iPointSize / 10.0) : source.height;
    if (cf.Flags & CF_NOSIZESEL) lf.lfHeight = kNotGiven;
    // Puts back the width in the record's unit, since the structure held it scaled to pixels for
    // the dialog.
    lf.lfWidth = source.width;

    FONTREC& pending = text->pending;
    std::memcpy(&pending, &source, kFontKeySize);
    // These attributes are carried around the conversion, which would otherwise reduce an
    // underline style to 0 or 1.
    int32_t underline = pending.underline, strike = pending.strike, shadow = pending.shadow;
    int32_t subSup = pending.subSup, allCaps = pending.allCaps;
    LogFontToFontRec(&pending, &lf);
    pending.underline = underline;
    pending.strike = strike;
    pending.shadow = shadow;
    pending.subSup = subSup;
    pending.allCaps = allCaps;
    // Has to follow the conversion, which always writes 0 or 1. If the user chose no style, both
    // attributes remain undecided.
    if (cf.Flags & CF_NOSTYLESEL) {
        pending.bold = kNotGiven;
        pending.italic = kNotGiven;
    }
    // The cached record no longer matches the pending format, so the index is dropped and the next
    // dialog starts from pending.
    text->cachedFontIndex = -1;
    text->changeFlags |= 4;
    return 1;
}
