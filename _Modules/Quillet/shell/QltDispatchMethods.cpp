// The dispatch methods that forward to the engine or read and write a
// field of the document: engine numbers, switches of the document, the
// character-format record lent by number, searches and tagged blocks,
// the editing scale, focus and message routing, and the about box.
#include "shell/Controls.h"

#include "formats/ExtObj.h"
#include "formats/ObjParams.h"
#include "layout/Chunks.h"
#include "layout/PageBreaks.h"
#include "model/CharFormat.h"
#include "model/Notify.h"
#include "model/ParObjects.h"
#include "model/Search.h"
#include "model/Text.h"
#include "model/Undo.h"
#include "shell/CExports.h"
#include "shell/CtlProc.h"
#include "shell/EngineState.h"
#include "shell/TextCtx.h"

#include <platform/handle32.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A record the caller lent under the number, or null when the number is 0,
// its lease ended or it is of another kind.
template <class T>
T* LentRecord(LONG number) {
    return platform::Handle32Lent<T>(number);
}

}  // namespace

// ---- engine numbers

BSTR CQLT32Ctrl::About() { return GetEngineString(115, kAnyMode); }
short CQLT32Ctrl::ClearAll() { return GetEngineShort(19, kAnyMode); }
void CQLT32Ctrl::ClipboardAction(short action) { EngineSet(139, EngineValue(action)); }
LONG CQLT32Ctrl::DocHeight() { return GetEngineLong(17, kAnyMode); }
BOOL CQLT32Ctrl::IsHidden() { return GetEngineLong(145, kAnyMode) ? TRUE : FALSE; }
LONG CQLT32Ctrl::NewHTag() { return GetEngineLong(105, kAnyMode); }
LONG CQLT32Ctrl::NewNTag() { return GetEngineLong(119, kAnyMode); }
LONG CQLT32Ctrl::TextLength() { return GetEngineLong(73, kAnyMode); }
void CQLT32Ctrl::delPar(LONG parnum) { EngineSet(60, EngineValue(parnum)); }
LONG CQLT32Ctrl::numParagraphs() { return GetEngineLong(18, kAnyMode); }

LONG CQLT32Ctrl::QltStruct() {
    ThrowIfDesignMode();
    return ControlStructValue(this);
}

// 0 formats for the screen; a handle that names no live device context (a
// deleted one, a window's, any other number) is ignored.
void CQLT32Ctrl::SetFormatDC(LONG hDC) {
    const HDC dc = platform::HandleFromNumber<HDC>(hDC);
    if (hDC && !IsDeviceContext(dc)) return;
    EngineSet(127, reinterpret_cast<LPARAM>(dc));
}

LONG CQLT32Ctrl::GetFormatDC() {
    HDC dc = nullptr;
    EngineGet(127, &dc);
    return platform::HandleNumber(dc);
}

BOOL CQLT32Ctrl::IsSelAll() { return GetSelLength() == TextLength() ? TRUE : FALSE; }

// ---- texts in the SelFType format

// A number that names no lent text is taken as no text.
void CQLT32Ctrl::SetFText(LONG lParam) { EngineSet(136, reinterpret_cast<LPARAM>(LentRecord<const char>(lParam))); }
BSTR CQLT32Ctrl::GetFText() { return GetEngineString(136, kRun); }
BSTR CQLT32Ctrl::GetSelFText() { return GetEngineString(30, kRun); }

void CQLT32Ctrl::SetSelFText(LONG lParam) {
    const char* text = LentRecord<const char>(lParam);
    if (!text) return;
    // A copy two bytes longer than the text, zero-filled behind it.
    const size_t length = std::strlen(text);
    std::vector<char> copy(length + 3, '\0');
    std::memcpy(copy.data(), text, length);
    EngineSet(30, reinterpret_cast<LPARAM>(copy.data()));
}

// ---- the character-format record, lent by number

short CQLT32Ctrl::SetFontCharFormat(LONG pCharFormat) {
    auto* rec = LentRecord<tagDatCharFormatEx>(pCharFormat);
    if (!rec) return 0;
    TEXT* doc = EnsureControlDocument(this);
    doc->undo.BeginGroup();
    EngineSet(38, reinterpret_cast<LPARAM>(rec));
    doc = EnsureControlDocument(this);
    doc->undo.EndGroup();
    return 0;
}

void CQLT32Ctrl::GetFontCharFormat(LONG pCharFormat) {
    if (auto* rec = LentRecord<tagDatCharFormatEx>(pCharFormat)) EngineGet(38, rec);
}

void CQLT32Ctrl::GetDominantCharFormat(LONG pCharFormat) {
    SetTextFormatted(-1);
    if (auto* rec = LentRecord<tagDatCharFormatEx>(pCharFormat)) EngineGet(39, rec);
}

// ---- searching, cursor points and tagged blocks

LONG CQLT32Ctrl::FindPhraseEx(LPUNKNOWN pUnknown, LPCSTR szSearchText, short nDir, LPCSTR szFontName, short nHi,
                              LONG lTag, LONG* plBegin, LONG* plEnd) {
    // Every format criterion other than the face, hidden and H tag: any.
    return find_phraseEX(pUnknown, szSearchText, nDir, 0, szFontName, kNotGiven, kNotGiven, kNotGiven, kNotGiven,
                         kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, nHi, lTag, plBegin, plEnd);
}

short CQLT32Ctrl::CursorToXY(LPUNKNOWN pUnknown, LONG lParagraph, short nCharacter, LONG* plXPos, LONG* plYPos) {
    return QLT_CURTOXY(pUnknown, lParagraph, nCharacter, plXPos, plYPos);
}

BOOL CQLT32Ctrl::SelectPTagBlock(LONG lTagBegin, LONG lTagEnd, short nPage) {
    return ::SelectPTagBlock(this, lTagBegin, lTagEnd, nPage) ? TRUE : FALSE;
}

// lParam: the number of the lent rectangle to fill; without one the block
// is still looked for.
BOOL CQLT32Ctrl::GetPTagBlockRect(LONG lTagBegin, LONG lTagEnd, short nPage, LONG lParam) {
    RECT* rect = LentRecord<RECT>(lParam);
    RECT local{};
    return ::GetPTagBlockRect(this, lTagBegin, lTagEnd, nPage, rect ? rect : &local) ? TRUE : FALSE;
}

void CQLT32Ctrl::FixupPTagBlockBullet(LONG lTagBegin, LONG lTagEnd) {
    TEXTCTX ctx(this);
    TEXT* doc = ctx.text;
    if (!doc) return;
    bool inBlock = false;
    for (int32_t p = 0; p < doc->parCount; ++p) {
        const TEXTPAR* par = ParAt(doc, p);
        if (!par) continue;
        if (!inBlock && par->parTag == lTagBegin) inBlock = true;
        if (!inBlock) continue;
        ctx.ApplyAutoColorMarkers(p);
        if (par->parTag == lTagEnd) break;
    }
}

short CQLT32Ctrl::FixupBlockBullet(LONG lParNum) {
    TEXTCTX ctx(this);
    ctx.ApplyAutoColorMarkers(lParNum);
    return 0;
}

// ---- underline words

short CQLT32Ctrl::MakeUnderline(short nLineStyle, short nDoubleFlag, short nColorIndex) {
    return static_cast<short>(MAKE_UNDERLINE(nLineStyle, nDoubleFlag, nColorIndex));
}

void CQLT32Ctrl::GetUnderline(short nUnderline, short* pnStyle, short* pnDouble, short* pnColorIndex) {
    GET_UNDERLINE(nUnderline, pnStyle, pnDouble, pnColorIndex);
}

// ---- switches and fields of the document

void CQLT32Ctrl::SetTextEditMode(short nTextEditMode) {
    TEXT* doc = EnsureControlDocument(this);
    doc->textEditMode = nTextEditMode;
    for (int32_t p = 0; p < doc->parCount; ++p) {
        PARITER it{};
        it.Init(doc, p);
        if (it.Par()) DiscardParLayout(doc, &it);
    }
    RecalcPageBreaks(doc, doc->parCount);
}

short CQLT32Ctrl::GetTextEditMode() { return EnsureControlDocument(this)->textEditMode; }
void CQLT32Ctrl::SetSingleLineEdit(BOOL bSingleLineEdit) { EnsureControlDocument(this)->singleLineEdit = bSingleLineEdit; }
BOOL CQLT32Ctrl::GetSingleLineEditMode() { return EnsureControlDocument(this)->singleLineEdit ? TRUE : FALSE; }

void CQLT32Ctrl::SetMargin(LONG lLeftMargin, LONG lRightMargin, LONG lTopMargin, LONG lBottomMargin,
                           LONG lPageWidth, LONG lPageHeight) {
    int32_t* m = EnsureControlDocument(this)->margins;
    m[0] = lLeftMargin;
    m[1] = lRightMargin;
    m[2] = lTopMargin;
    m[3] = lBottomMargin;
    m[4] = lPageWidth;
    m[5] = lPageHeight;
}

void CQLT32Ctrl::SetFormatFlag(short nFormatFlag) { EnsureControlDocument(this)->formatFlag = nFormatFlag; }
short CQLT32Ctrl::GetFormatFlag() { return EnsureControlDocument(this)->formatFlag; }
void CQLT32Ctrl::SetUnifontMode(BOOL bUnifont) { EnsureControlDocument(this)->unifontMode = bUnifont; }
BOOL CQLT32Ctrl::GetUnifontMode() { return EnsureControlDocument(this)->unifontMode ? TRUE : FALSE; }

void CQLT32Ctrl::SetEditingScale(short nScaleX, short nScaleY) {
    TEXT* doc = EnsureControlDocument(this);
    doc->editScaleNum = nScaleX;
    doc->editScaleDen = nScaleY;
}

void CQLT32Ctrl::GetEditingScale(short* pnScaleX, short* pnScaleY) {
    const TEXT* doc = EnsureControlDocument(this);
    if (pnScaleX) *pnScaleX = static_cast<short>(doc->editScaleNum);
    if (pnScaleY) *pnScaleY = static_cast<short>(doc->editScaleDen);
}

void CQLT32Ctrl::EnableUndo(BOOL bEnabled) { EnsureControlDocument(this)->undo.Enable(bEnabled ? 1 : 0); }

void CQLT32Ctrl::SetUseMSWordCompatibleHeight(BOOL bUseMSWordCompatibleHeight) {
    EnsureControlDocument(this)->wordCompatibleHeight = bUseMSWordCompatibleHeight;
}
BOOL CQLT32Ctrl::GetUseMSWordCompatibleHeight() {
    return EnsureControlDocument(this)->wordCompatibleHeight ? TRUE : FALSE;
}

void CQLT32Ctrl::SetFontSizeDisplayLimit(short nFontSizePoint) {
    EnsureControlDocument(this)->fontSizeDisplayLimit = nFontSizePoint;
}
short CQLT32Ctrl::GetFontSizeDisplayLimit() { return EnsureControlDocument(this)->fontSizeDisplayLimit; }

OLE_COLOR CQLT32Ctrl::SetHilightColor(OLE_COLOR crInvert) {
    TEXT* doc = EnsureControlDocument(this);
    const OLE_COLOR previous = doc->selectionColour;
    doc->selectionColour = crInvert;
    return previous;
}

LONG CQLT32Ctrl::SetAutoTabShift(LONG lAutoTabShift) {
    EnsureControlDocument(this)->autoTabShift = lAutoTabShift;
    return 0;
}

void CQLT32Ctrl::SetRenderer(BOOL m_bRenderer) { EnsureControlDocument(this)->renderer = m_bRenderer; }

LONG CQLT32Ctrl::GetTextLeftMargin() { return kTextXOffset + 15; }

// ---- trims and focus (InsertPageBreak and InsertSoftReturn go through the
// keyboard editing, shell/Keyboard.cpp)

void CQLT32Ctrl::TrimLeft() {
    {
        TEXTCTX ctx(this);
        ctx.TrimLeft();
    }
    RepaintControl();
}

void CQLT32Ctrl::TrimRight() {
    {
        TEXTCTX ctx(this);
        ctx.TrimRight();
    }
    RepaintControl();
}

void CQLT32Ctrl::RepaintControl() {
    HWND window = GetWindow();
    if (!window) return;
    if (RunMode() == 2)
        InvalidateWithChildren(window);
    else
        ::InvalidateRect(window, nullptr, FALSE);
}

void CQLT32Ctrl::DoSetFocus() {
    if (GetWindow()) ::SetFocus(GetWindow());
}

BOOL CQLT32Ctrl::DoPreTranslateMessage(LONG lParam) {
    MSG* message = LentRecord<MSG>(lParam);
    return message && PreTranslateMessage(message) ? TRUE : FALSE;
}

BOOL CQLT32Ctrl::SubclassEdit(LONG hEdit) {
    const HWND window = platform::HandleFromNumber<HWND>(hEdit);
    if (!window || !::IsWindow(window)) return FALSE;
    return SubclassWindow(window) ? TRUE : FALSE;
}

// ---- HTML export

BSTR CQLT32Ctrl::GetHtmlParBullet(LONG lParNum) {
    TEXTCTX ctx(this);
    const std::string html = ctx.GetHtmlParBullet(lParNum);
    return AnsiBstr(html.data(), html.size());
}

// ---- embedded objects

short CQLT32Ctrl::InsertPicture(LPCSTR lpszPictureFile) {
    TEXTCTX ctx(this);
    TEXT* doc = ctx.text;
    if (!doc || doc->streamBusy) return 0;
    const std::string description = std::string("qltpic:") + (lpszPictureFile ? lpszPictureFile : "");
    const LONG direct = GetEngineLong(138, kAnyMode);
    EngineSet(138, 0);
    const int result = InsertPictureFile(&ctx, description.c_str());
    EngineSet(138, direct);
    return static_cast<short>(result);
}

// lpBuffer: the number of a lent buffer of lSize bytes; without one the
// answer is the size the data needs.
LONG CQLT32Ctrl::GetDibEnhMetaFileBits(LONG lSize, LONG lpBuffer, LONG* plWidth, LONG* plHeight,
                                       BOOL* pbIsDib) {
    TEXTCTX ctx(this);
    TEXT* doc = ctx.text;
    if (!doc) return 0;
    EXTOBJ* first = nullptr;
    for (int32_t p = 0; p < doc->parCount && !first; ++p) {
        ForEachParObject(ParAt(doc, p), [&](int32_t, TEXTCHUNK*, EXTOBJ* object) {
            first = object;
            return object != nullptr;
        });
    }
    if (!first) return 0;
    int width = 0, height = 0, isDib = 0;
    const int answer = first->GetData(lSize, LentRecord<void>(lpBuffer), &width, &height, &isDib);
    if (plWidth) *plWidth = width;
    if (plHeight) *plHeight = height;
    if (pbIsDib) *pbIsDib = isDib ? TRUE : FALSE;
    return answer;
}

// ---- the about box: dialog 1 of the control's module, modal

void CQLT32Ctrl::AboutBox() {
    const HINSTANCE previous = AfxGetResourceHandle();
    if (ControlModuleHandle) AfxSetResourceHandle(ControlModuleHandle);
    CDialog about(1, this);
    about.DoModal();
    AfxSetResourceHandle(previous);
}
