// The dispatch methods that edit through the selection properties: whole
// texts in a chosen format, shifting the text for a moved ruler origin,
// the paragraph alignments in use, the export preparations, bulleting,
// symbols and the selection end set without moving the cursor.
#include "shell/Controls.h"

#include "model/Selection.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/TextCtx.h"

#include <platform/handle32.h>

#include <cstring>
#include <string>

namespace {

// The document's undo group around an edit made of several steps.
class CUndoGroup {
public:
    explicit CUndoGroup(CQLT32Ctrl* control) : m_control(control) { EnsureControlDocument(control)->undo.BeginGroup(); }
    ~CUndoGroup() { EnsureControlDocument(m_control)->undo.EndGroup(); }
    CUndoGroup(const CUndoGroup&) = delete;
    CUndoGroup& operator=(const CUndoGroup&) = delete;

private:
    CQLT32Ctrl* m_control;
};

// Runs a bulleting operation of the engine over the selection, under the
// bulleting scope; the selection's start and end as they were before.
// False without a document.
template <class Operation>
bool BulletSelection(CQLT32Ctrl* control, TEXTPOS* start, TEXTPOS* end, Operation operation) {
    TEXTCTX ctx(control);
    if (!ctx.text) return false;
    *start = ctx.text->selStart;
    *end = ctx.text->selEnd;
    CQLT32Ctrl::CBulletScope scope(control);
    operation(ctx);
    return true;
}

}  // namespace

// ---- whole texts

BSTR CQLT32Ctrl::GetSelAllFText(short nSelFType) {
    SetSelFType(nSelFType ? nSelFType : 81);
    return GetFText();
}

void CQLT32Ctrl::SetSelAllFText(LPCSTR lpszNewValue, short nSelFType) {
    SetSelFType(nSelFType ? nSelFType : 81);
    const std::string text = lpszNewValue ? lpszNewValue : "";
    platform::Handle32Lease lease(text.c_str());
    SetFText(lease.Number());
    SetScrollHorz(0);
    SetScrollVert(0);
}

BSTR CQLT32Ctrl::GetSelQuillet() {
    const LONG start = GetSelStart(), length = GetSelLength();
    SetSelStart(0);
    SetSelLength(TextLength());
    BSTR text = GetSelText();
    SetSelStart(start);
    SetSelLength(length);
    return text;
}

void CQLT32Ctrl::SetSelQuillet(LPCSTR lpszNewValue) {
    const LONG start = GetSelStart(), length = GetSelLength();
    SetSelStart(0);
    SetSelLength(TextLength());
    SetSelText(lpszNewValue);
    SetSelStart(start);
    SetSelLength(length);
    SetScrollHorz(0);
    SetScrollVert(0);
}

// ---- the ruler's origin moved: everything shifts right by lIndent

void CQLT32Ctrl::IndentRuler(LONG lIndent, BOOL bHasTextToLeft) {
    const int32_t count = EnsureControlDocument(this)->parCount;
    if (count <= 0) return;
    SetDocWidth(GetDocWidth() + lIndent);
    for (int32_t i = 0; i < count; ++i) {
        SetSelLength(0);
        SetCurPar(i);
        for (short j = static_cast<short>(GetTabCount() - 1); j >= 0; --j) SetTabLocations(j, GetTabLocations(j) + lIndent);
        if (!bHasTextToLeft || i > 0) {
            SetLeftIndent(GetLeftIndent() + lIndent);
            continue;
        }
        // The first paragraph follows text left of the ruler: its first line
        // keeps its place through a tab stop.
        const LONG left = GetLeftIndent() + lIndent;
        const LONG start = left + GetFirstLineIndent();
        if (GetFirstLineIndent() != 0) {
            SetTabAlignment(-1, 0);
            SetTabAdd(start);
            if (left < start) {
                platform::Handle32Lease lease("\\tab ");
                SetSelFText(lease.Number());
            }
        }
        SetLeftIndent(left);
        SetFirstLineIndent(static_cast<short>(-left));
    }
}

// ---- the paragraph alignments in use: bit n for alignment n

short CQLT32Ctrl::GetTextAlignment() {
    ThrowIfDesignMode();
    TEXT* doc = EnsureControlDocument(this);
    const TEXTPOS start = doc->selStart, end = doc->selEnd;
    short bits = 0;
    for (int32_t i = 0; i < doc->parCount; ++i) {
        doc = EnsureControlDocument(this);
        doc->selStart = doc->selEnd = TEXTPOS{i, 0, nullptr};
        const short alignment = GetAlignment();
        if (alignment >= 0 && alignment <= 3) bits = static_cast<short>(bits | (1 << alignment));
    }
    doc = EnsureControlDocument(this);
    doc->selStart = start;
    doc->selEnd = end;
    return bits;
}

BOOL CQLT32Ctrl::IsBullet() {
    TEXTCTX ctx(this);
    TEXT* doc = ctx.text;
    if (!doc) return FALSE;
    const TEXTPOS start = doc->selStart, end = doc->selEnd;
    const int any = ctx.AnySelectedBulleted();
    doc->selStart = start;
    doc->selEnd = end;
    return any ? TRUE : FALSE;
}

// ---- export preparation: the selected paragraphs rewritten for the kind,
// then selected whole

void CQLT32Ctrl::PrepareFontForAsciiExport() { PrepareForExport(0); }
void CQLT32Ctrl::PrepareFontForSpellCheckExport() { PrepareForExport(0); }
void CQLT32Ctrl::PrepareTextForHtmlExport() { PrepareForExport(2); }
void CQLT32Ctrl::PrepareTextForRtfExport() { PrepareForExport(3); }
void CQLT32Ctrl::PrepareBulletForAsciiExport() { PrepareForExport(-1); }

void CQLT32Ctrl::PrepareForExport(int kind) {
    LONG startPar = 0, endPar = 0;
    short endChar = 0;
    {
        TEXTCTX ctx(this);
        if (!ctx.text) return;
        startPar = GetEngineLong(26, kAnyMode);
        endPar = GetEngineLong(31, kAnyMode);
        endChar = GetEngineShort(32, kAnyMode);
        if (kind < 0)
            ctx.PrepareBulletsForAscii();
        else
            ctx.PrepareSelectionForExport(kind);
    }
    SelectWholeParagraphs(startPar, endPar, endChar > 0);
    RepaintControl();
}

void CQLT32Ctrl::SelectWholeParagraphs(int32_t startPar, int32_t endPar, bool toEnd) {
    SetSelect(0);
    SetCurPar(startPar);
    SetCurChar(0);
    SetSelToPar(endPar);
    if (toEnd) SetSelToChar(kParEnd);
}

// ---- bulleting: write protection 2 and one undo group around the engine

BOOL CQLT32Ctrl::BulletParagraph(LPCSTR szBullet, LONG lParNum, BOOL bForceBullet) {
    ThrowIfDesignMode();
    {
        TEXTCTX ctx(this);
        CBulletScope scope(this);
        ctx.BulletParagraph(szBullet ? szBullet : "", lParNum, bForceBullet);
    }
    RepaintControl();
    return TRUE;
}

BOOL CQLT32Ctrl::BulletSelectedParagraph(LPCSTR szBullet, BOOL bForceBullet) {
    ThrowIfDesignMode();
    const LONG length = GetSelLength(), before = TextLength();
    TEXTPOS start{}, end{};
    if (!BulletSelection(this, &start, &end, [&](TEXTCTX& ctx) {
            ctx.BulletSelectedParagraphs(szBullet ? szBullet : "", bForceBullet);
        }))
        return TRUE;
    SetSelect(0);
    if (length != 0) {
        SelectWholeParagraphs(start.par, end.par, true);
    } else {
        // The cursor stays in its paragraph, moved by what the bullet added.
        SetCurPar(start.par);
        SetCurChar(static_cast<short>(start.chr + TextLength() - before));
        SetSelLength(0);
    }
    RepaintControl();
    return TRUE;
}

BOOL CQLT32Ctrl::ReplaceSelectedParagraphBullet(LPCSTR szBullet, BOOL bForceBullet) {
    ThrowIfDesignMode();
    TEXTPOS start{}, end{};
    if (!BulletSelection(this, &start, &end, [&](TEXTCTX& ctx) {
            ctx.ReplaceSelectedBullets(szBullet ? szBullet : "", bForceBullet);
        }))
        return TRUE;
    SelectWholeParagraphs(start.par, end.par, end.chr > 0);
    RepaintControl();
    return TRUE;
}

CQLT32Ctrl::CBulletScope::CBulletScope(CQLT32Ctrl* control) : m_control(control) {
    TEXT* doc = EnsureControlDocument(control);
    m_savedProtect = doc->writeProtect;
    doc->writeProtect = 2;
    doc->undo.BeginGroup();
}

CQLT32Ctrl::CBulletScope::~CBulletScope() {
    TEXT* doc = EnsureControlDocument(m_control);
    doc->writeProtect = m_savedProtect;
    doc->undo.EndGroup();
}

// ---- a symbol inserted and left selected in its font, as one undo step

void CQLT32Ctrl::InsertSymbol(LPCSTR szSymbol, LPCSTR szFontName, short nCharSet) {
    const std::string symbol = szSymbol ? szSymbol : "";
    CUndoGroup group(this);
    const LONG start = GetSelStart();
    SetSelect(0);
    platform::Handle32Lease lease(symbol.c_str());
    SetSelFText(lease.Number());
    SetSelStart(start);
    SetSelLength(static_cast<LONG>(symbol.size()));
    SetFontCharSet(nCharSet);
    SetFontName(szFontName);
}

// ---- the end of the engine's selection cache, the cursor left alone

void CQLT32Ctrl::SetStealthSelLength(LONG lSelLength) {
    TEXT* doc = EnsureControlDocument(this);
    if (doc->streamBusy || lSelLength < 0) return;
    int32_t par = doc->selStart.par, chr = doc->selStart.chr;
    if (lSelLength > 0) AdvancePosition(doc, doc->selStart.par, doc->selStart.chr, lSelLength, &par, &chr);
    m_data.selEndPar = par;
    m_data.selEndChar = chr;
}
