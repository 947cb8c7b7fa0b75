// The typed facade over the control wrapper.  Records, texts and messages
// whose addresses the control takes as 32-bit integers are lent to it by
// number for the duration of the call; device contexts cross as the
// layer's handle numbers.
#include "QLT32_Emulator.h"

#include "EditorState.h"

#include <platform/handle32.h>

#include <new>

BEGIN_MESSAGE_MAP(CQLT32_Emulator, CQLT32)
END_MESSAGE_MAP()

CQLT32_Emulator::CQLT32_Emulator() = default;
CQLT32_Emulator::~CQLT32_Emulator() = default;

void* CQLT32_Emulator::operator new(std::size_t size) { return ::operator new(size); }
void* CQLT32_Emulator::operator new(std::size_t, void* where) noexcept { return where; }
void CQLT32_Emulator::operator delete(void* p) noexcept { ::operator delete(p); }
void CQLT32_Emulator::operator delete(void*, void*) noexcept {}

// ---- text and content

void CQLT32_Emulator::SetFText(const char* text) {
    platform::Handle32Lease lease(text);
    CQLT32::SetFText(lease.Number());
}

void CQLT32_Emulator::SetSelFText(const char* text) {
    platform::Handle32Lease lease(text);
    CQLT32::SetSelFText(lease.Number());
}

// ---- character format

short CQLT32_Emulator::SetFontCharFormat(const tagDatCharFormatEx* format) {
    platform::Handle32Lease lease(format);
    return CQLT32::SetFontCharFormat(lease.Number());
}

void CQLT32_Emulator::GetFontCharFormat(tagDatCharFormatEx* format) {
    platform::Handle32Lease lease(format);
    CQLT32::GetFontCharFormat(lease.Number());
}

void CQLT32_Emulator::GetDominantCharFormat(tagDatCharFormatEx* format) {
    platform::Handle32Lease lease(format);
    CQLT32::GetDominantCharFormat(lease.Number());
}

void CQLT32_Emulator::SetLimitFontColors(BOOL limit) { CQLT32::SetLimitFontColors(static_cast<short>(limit)); }
BOOL CQLT32_Emulator::GetLimitFontColors() { return CQLT32::GetLimitFontColors(); }

COLORREF CQLT32_Emulator::SetHilightColor(COLORREF color) {
    return static_cast<COLORREF>(CQLT32::SetHilightColor(static_cast<LONG>(color)));
}

// ---- paragraph format

void CQLT32_Emulator::SetAlignment(QLT_PARAGRAPH alignment) { CQLT32::SetAlignment(alignment); }

CQLT32_Emulator::QLT_PARAGRAPH CQLT32_Emulator::GetAlignment() {
    return static_cast<QLT_PARAGRAPH>(CQLT32::GetAlignment());
}

CKvParaFormat2::CTriState_ALIGNMENT2 CQLT32_Emulator::AlignmentToParaFormat(short alignment) {
    switch (alignment) {
    case QLT_PARAGRAPH_MIXED: return {};
    case QLT_PARAGRAPH_RIGHT: return CKvParaFormat2::ALIGNMENT2_RIGHT;
    case QLT_PARAGRAPH_CENTER: return CKvParaFormat2::ALIGNMENT2_CENTER;
    case QLT_PARAGRAPH_JUSTIFY: return CKvParaFormat2::ALIGNMENT2_JUSTIFY;
    default: return CKvParaFormat2::ALIGNMENT2_LEFT;
    }
}

CQLT32_Emulator::QLT_PARAGRAPH
CQLT32_Emulator::AlignmentFromParaFormat(const CKvParaFormat2::CTriState_ALIGNMENT2& alignment) {
    if (!alignment.IsDefined()) return QLT_PARAGRAPH_MIXED;
    switch (alignment.GetValue()) {
    case CKvParaFormat2::ALIGNMENT2_RIGHT: return QLT_PARAGRAPH_RIGHT;
    case CKvParaFormat2::ALIGNMENT2_CENTER: return QLT_PARAGRAPH_CENTER;
    case CKvParaFormat2::ALIGNMENT2_JUSTIFY: return QLT_PARAGRAPH_JUSTIFY;
    default: return QLT_PARAGRAPH_LEFT;
    }
}

void CQLT32_Emulator::GetParaFormat(CKvParaFormat2* format) {
    format->Clear();
    format->SetAlignment2(AlignmentToParaFormat(CQLT32::GetAlignment()));
}

void CQLT32_Emulator::SetParaFormat(const CKvParaFormat2& format) {
    SetAlignment(AlignmentFromParaFormat(format.GetAlignment2()));
}

// ---- bullets

CString CQLT32_Emulator::GetBulletRTF(const char* typeface, unsigned char bullet) {
    CString rtf;
    rtf.Format("{\\rtf1\\ansi\\deff0\\deflang1033{\\fonttbl{\\f0\\froman\\fcharset2 %s;}}\\f0 %c\\fs8\\tab}",
               typeface ? typeface : "", bullet);
    return rtf;
}

BOOL CQLT32_Emulator::BulletSelectedParagraph(const char* typeface, unsigned char bullet, BOOL samePar) {
    const CString rtf = GetBulletRTF(typeface, bullet);
    return CQLT32::BulletSelectedParagraph(rtf, samePar);
}

BOOL CQLT32_Emulator::ReplaceSelectedParagraphBullet(const char* typeface, unsigned char bullet, BOOL samePar) {
    const CString rtf = GetBulletRTF(typeface, bullet);
    return CQLT32::ReplaceSelectedParagraphBullet(rtf, samePar);
}

BOOL CQLT32_Emulator::RemoveParagraphBullet() { return CQLT32::BulletSelectedParagraph(nullptr, FALSE); }

// ---- layout and page

void CQLT32_Emulator::SetFormatDC(HDC dc) { CQLT32::SetFormatDC(platform::HandleNumber(dc)); }
HDC CQLT32_Emulator::GetFormatDC() { return platform::HandleFromNumber<HDC>(CQLT32::GetFormatDC()); }

void CQLT32_Emulator::SetScaledFormatDC(HDC dc, LONG scaleX, LONG scaleY) {
    CQLT32::SetScaledFormatDC(platform::HandleNumber(dc), scaleX, scaleY);
}

LONG CQLT32_Emulator::ScaledFormatRange(_formatrangeEx* range, LONG scaleX, LONG scaleY, short pageFrom,
                                        short pageTo, BOOL display, LONG param) {
    platform::Handle32Lease lease(range);
    return CQLT32::ScaledFormatRange(lease.Number(), scaleX, scaleY, pageFrom, pageTo, display, param);
}

void CQLT32_Emulator::SetFormatFlag(AFX_FORMATFLAG flag) { CQLT32::SetFormatFlag(flag); }

CQLT32_Emulator::AFX_FORMATFLAG CQLT32_Emulator::GetFormatFlag() {
    return static_cast<AFX_FORMATFLAG>(CQLT32::GetFormatFlag());
}

void CQLT32_Emulator::SetEditingScale(short numerator, short denominator) {
    CQLT32::SetEditingScale(numerator, denominator);
    Invalidate(TRUE);
}

// ---- view and window

void CQLT32_Emulator::SetScrollBarH(QLT_SCROLLBAR mode) { CQLT32::SetScrollBarH(mode); }
void CQLT32_Emulator::SetScrollBarV(QLT_SCROLLBAR mode) { CQLT32::SetScrollBarV(mode); }

CQLT32_Emulator::QLT_SCROLLBAR CQLT32_Emulator::GetScrollBarH() {
    return static_cast<QLT_SCROLLBAR>(CQLT32::GetScrollBarH());
}

CQLT32_Emulator::QLT_SCROLLBAR CQLT32_Emulator::GetScrollBarV() {
    return static_cast<QLT_SCROLLBAR>(CQLT32::GetScrollBarV());
}

void CQLT32_Emulator::SetBackColor(COLORREF color) { CQLT32::SetBackColor(static_cast<LONG>(color)); }

void CQLT32_Emulator::SetTextEditMode(QLT_SF_EDIT_MODE mode) { CQLT32::SetTextEditMode(mode); }

CQLT32_Emulator::QLT_SF_EDIT_MODE CQLT32_Emulator::GetTextEditMode() {
    return static_cast<QLT_SF_EDIT_MODE>(CQLT32::GetTextEditMode());
}

void CQLT32_Emulator::SetWriteProtect(QLT_PROTECT protect) { CQLT32::SetWriteProtect(protect); }

CQLT32_Emulator::QLT_PROTECT CQLT32_Emulator::GetWriteProtect() {
    return static_cast<QLT_PROTECT>(CQLT32::GetWriteProtect());
}

void CQLT32_Emulator::Invalidate(BOOL) { CWnd::Invalidate(TRUE); }

void CQLT32_Emulator::OnPaletteChanged(CWnd* focusWnd) {
    DefWindowProc(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(focusWnd ? focusWnd->GetSafeHwnd() : nullptr), 0);
}

BOOL CQLT32_Emulator::DoPreTranslateMessage(MSG* msg) {
    platform::Handle32Lease lease(msg);
    return CQLT32::DoPreTranslateMessage(lease.Number());
}

// ---- undo and clipboard

void CQLT32_Emulator::EditUndo() { SendMessage(WM_UNDO); }
void CQLT32_Emulator::EditCut() { SendMessage(WM_CUT); }
void CQLT32_Emulator::EditCopy() { SendMessage(WM_COPY); }
void CQLT32_Emulator::EditPaste() { SendMessage(WM_PASTE); }

// ---- state

void CQLT32_Emulator::ClearAll() { CQLT32::ClearAll(); }

void CQLT32_Emulator::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        CEditorState::Store(GetControlUnknown(), ar);
    else
        CEditorState::Load(GetControlUnknown(), ar);
}

void CQLT32_Emulator::CopyTo(CQLT32_Emulator* target) {
    CMemFile file(1024);
    {
        CArchive store(&file, CArchive::store, 4096);
        Serialize(store);
        store.Close();
    }
    file.SeekToBegin();
    {
        CArchive load(&file, CArchive::load, 4096);
        target->Serialize(load);
        load.Close();
    }

    target->SetFormatDC(GetFormatDC());
    target->SetFormatFlag(GetFormatFlag());
    short numerator = 0, denominator = 0;
    GetEditingScale(&numerator, &denominator);
    target->SetEditingScale(numerator, denominator);
    target->CQLT32::SetBackColor(CQLT32::GetBackColor());
    target->SetScrollBarH(GetScrollBarH());
    target->SetScrollBarV(GetScrollBarV());

    // The complete formatted text, in the selector that carries all of it.
    const short ownType = GetSelFType();
    const short targetType = target->GetSelFType();
    SetSelFType(kSelFTypeComplete);
    target->SetSelFType(kSelFTypeComplete);
    const CString text = GetFText();
    target->SetFText(text);
    SetSelFType(ownType);
    target->SetSelFType(targetType);

    target->SetTextFormatted(-1);
}
