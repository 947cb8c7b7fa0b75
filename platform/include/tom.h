// The text object model of the rich-edit control: a document of ranges
// with their fonts, reached from the control's IRichEditOle by
// QueryInterface for ITextDocument.  The interfaces are dual (IDispatch
// based) with their methods in the platform's published order; "long"
// arguments are 32 bits.
#pragma once
#include <oaidl.h>
#include <oleauto.h>

// {8CC497C0-A1DF-11CE-8098-00AA0047BE5D}
inline constexpr IID IID_ITextDocument = {0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};
// {8CC497C1-A1DF-11CE-8098-00AA0047BE5D}
inline constexpr IID IID_ITextSelection = {0x8CC497C1, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};
// {8CC497C2-A1DF-11CE-8098-00AA0047BE5D}
inline constexpr IID IID_ITextRange = {0x8CC497C2, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};
// {8CC497C3-A1DF-11CE-8098-00AA0047BE5D}
inline constexpr IID IID_ITextFont = {0x8CC497C3, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};
// {8CC497C4-A1DF-11CE-8098-00AA0047BE5D}
inline constexpr IID IID_ITextPara = {0x8CC497C4, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};
// {8CC497C5-A1DF-11CE-8098-00AA0047BE5D}
inline constexpr IID IID_ITextStoryRanges = {0x8CC497C5, 0xA1DF, 0x11CE,
                                             {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};

// Values of the model's properties.
#define tomFalse 0
#define tomTrue (-1)
#define tomUndefined (-9999999)
#define tomToggle (-9999998)
#define tomAutoColor (-9999997)
#define tomDefault (-9999996)
#define tomSuspend (-9999995)
#define tomResume (-9999994)

// Underline kinds (ITextFont::GetUnderline/SetUnderline); as in the
// character record, a colour index may sit in the high nibble.
#define tomNone 0
#define tomSingle 1
#define tomWords 2
#define tomDouble 3
#define tomDotted 4
#define tomDash 5
#define tomDashDot 6
#define tomDashDotDot 7
#define tomWave 8
#define tomThick 9
#define tomHair 10

// Units of the range's Move, Expand and related methods.
#define tomCharacter 1
#define tomWord 2
#define tomSentence 3
#define tomParagraph 4
#define tomLine 5
#define tomStory 6

// FindText flags.
#define tomMatchWord 2
#define tomMatchCase 4
#define tomMatchPattern 8

// Counts that reach to either end of the story.
#define tomForward 0x3FFFFFFF
#define tomBackward (-0x3FFFFFFF)

// GetPoint and SetPoint: which end, and how the point is given (with the
// TA_ alignment bits of the text's bounding rectangle).
#define tomEnd 0
#define tomStart 32
#define tomClientCoord 256
#define tomAllowOffClient 512
#define tomTransform 1024
#define tomObjectArg 2048

// ChangeCase kinds.
#define tomLowerCase 0
#define tomUpperCase 1
#define tomTitleCase 2
#define tomSentenceCase 4
#define tomToggleCase 5

// Story types.
#define tomUnknownStory 0
#define tomMainTextStory 1

struct ITextRange;
struct ITextSelection;
struct ITextStoryRanges;
struct ITextFont;
struct ITextPara;

struct ITextDocument : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* pName) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSelection(ITextSelection** ppSel) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStoryCount(LONG* pCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStoryRanges(ITextStoryRanges** ppStories) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSaved(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSaved(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDefaultTabStop(float* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDefaultTabStop(float Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE New() = 0;
    virtual HRESULT STDMETHODCALLTYPE Open(VARIANT* pVar, LONG Flags, LONG CodePage) = 0;
    virtual HRESULT STDMETHODCALLTYPE Save(VARIANT* pVar, LONG Flags, LONG CodePage) = 0;
    // Freeze defers the control's painting until the count falls back to 0.
    virtual HRESULT STDMETHODCALLTYPE Freeze(LONG* pCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unfreeze(LONG* pCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE BeginEditCollection() = 0;
    virtual HRESULT STDMETHODCALLTYPE EndEditCollection() = 0;
    virtual HRESULT STDMETHODCALLTYPE Undo(LONG Count, LONG* pProp) = 0;
    virtual HRESULT STDMETHODCALLTYPE Redo(LONG Count, LONG* pProp) = 0;
    virtual HRESULT STDMETHODCALLTYPE Range(LONG cpActive, LONG cpAnchor, ITextRange** ppRange) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(LONG x, LONG y, ITextRange** ppRange) = 0;

protected:
    ~ITextDocument() = default;
};

struct ITextRange : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE GetText(BSTR* pbstr) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetText(BSTR bstr) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChar(LONG* pChar) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetChar(LONG Char) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDuplicate(ITextRange** ppRange) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFormattedText(ITextRange** ppRange) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFormattedText(ITextRange* pRange) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStart(LONG* pcpFirst) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetStart(LONG cpFirst) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEnd(LONG* pcpLim) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetEnd(LONG cpLim) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFont(ITextFont** pFont) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFont(ITextFont* pFont) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPara(ITextPara** ppPara) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPara(ITextPara* pPara) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStoryLength(LONG* pCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStoryType(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE Collapse(LONG bStart) = 0;
    virtual HRESULT STDMETHODCALLTYPE Expand(LONG Unit, LONG* pDelta) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIndex(LONG Unit, LONG* pIndex) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetIndex(LONG Unit, LONG Index, LONG Extend) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRange(LONG cpAnchor, LONG cpActive) = 0;
    virtual HRESULT STDMETHODCALLTYPE InRange(ITextRange* pRange, LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE InStory(ITextRange* pRange, LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsEqual(ITextRange* pRange, LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE Select() = 0;
    virtual HRESULT STDMETHODCALLTYPE StartOf(LONG Unit, LONG Extend, LONG* pDelta) = 0;
    virtual HRESULT STDMETHODCALLTYPE EndOf(LONG Unit, LONG Extend, LONG* pDelta) = 0;
    virtual HRESULT STDMETHODCALLTYPE Move(LONG Unit, LONG Count, LONG* pDelta) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveStart(LONG Unit, LONG Count, LONG* pDelta) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEnd(LONG Unit, LONG Count, LONG* pDelta) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveWhile(VARIANT* Cset, LONG Count, LONG* pDelta) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveStartWhile(VARIANT* Cset, LONG Count, LONG* pDelta) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndWhile(VARIANT* Cset, LONG Count, LONG* pDelta) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveUntil(VARIANT* Cset, LONG Count, LONG* pDelta) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveStartUntil(VARIANT* Cset, LONG Count, LONG* pDelta) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndUntil(VARIANT* Cset, LONG Count, LONG* pDelta) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindText(BSTR bstr, LONG Count, LONG Flags, LONG* pLength) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindTextStart(BSTR bstr, LONG Count, LONG Flags, LONG* pLength) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindTextEnd(BSTR bstr, LONG Count, LONG Flags, LONG* pLength) = 0;
    virtual HRESULT STDMETHODCALLTYPE Delete(LONG Unit, LONG Count, LONG* pDelta) = 0;
    virtual HRESULT STDMETHODCALLTYPE Cut(VARIANT* pVar) = 0;
    virtual HRESULT STDMETHODCALLTYPE Copy(VARIANT* pVar) = 0;
    virtual HRESULT STDMETHODCALLTYPE Paste(VARIANT* pVar, LONG Format) = 0;
    virtual HRESULT STDMETHODCALLTYPE CanPaste(VARIANT* pVar, LONG Format, LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE CanEdit(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE ChangeCase(LONG Type) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPoint(LONG Type, LONG* px, LONG* py) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPoint(LONG x, LONG y, LONG Type, LONG Extend) = 0;
    virtual HRESULT STDMETHODCALLTYPE ScrollIntoView(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEmbeddedObject(IUnknown** ppObject) = 0;

protected:
    ~ITextRange() = default;
};

struct ITextFont : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE GetDuplicate(ITextFont** ppFont) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDuplicate(ITextFont* pFont) = 0;
    virtual HRESULT STDMETHODCALLTYPE CanChange(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsEqual(ITextFont* pFont, LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStyle(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetStyle(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAllCaps(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAllCaps(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAnimation(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAnimation(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBackColor(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetBackColor(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBold(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetBold(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEmboss(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetEmboss(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetForeColor(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetForeColor(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHidden(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHidden(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEngrave(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetEngrave(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetItalic(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetItalic(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetKerning(float* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetKerning(float Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLanguageID(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetLanguageID(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* pbstr) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetName(BSTR bstr) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetOutline(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOutline(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPosition(float* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPosition(float Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetProtected(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetProtected(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetShadow(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetShadow(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSize(float* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSize(float Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSmallCaps(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSmallCaps(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSpacing(float* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSpacing(float Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStrikeThrough(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetStrikeThrough(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSubscript(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSubscript(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSuperscript(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSuperscript(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetUnderline(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetUnderline(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetWeight(LONG* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetWeight(LONG Value) = 0;

protected:
    ~ITextFont() = default;
};
