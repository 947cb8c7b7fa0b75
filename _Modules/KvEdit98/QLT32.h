// CQLT32: the window through which the editor library reaches the
// rich-text control.  Create makes the control by its class identifier as a
// windowed ActiveX control in a parent window; every other member is one
// IDispatch call on it with a fixed DISPID and returns after the control
// has finished.  The class keeps no state of its own.
//
// Values the interface passes as LONGs stay numbers, never cut pointers:
// window and device-context handles are the layer's 32-bit handles
// (platform::HandleNumber), and records and texts passed by address (the
// character-format record, the format-range record, the texts of SetFText
// and SetSelFText, a message, a rectangle, a buffer) are the numbers of a
// platform::Handle32Lease the caller holds for the call.  The control
// refuses a number that is stale or of another kind.
//
// A call the control fails throws the class library's dispatch exception
// (COleDispatchException, or COleException for a failure of the call
// itself); no member catches it.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CQLT32 : public CWnd {
    DECLARE_DYNCREATE(CQLT32)

public:
    CQLT32() = default;
    ~CQLT32() override;

    // The control's class identifier.
    static const CLSID& GetClsid();
    // Makes the control a child of parent with the id at rect, initialised
    // from persist when given (its stream, or with storage the compound
    // file it holds).  FALSE when the control cannot be made (not
    // registered, or it refused).
    BOOL Create(LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, CFile* persist = nullptr,
                BOOL storage = FALSE);

    // ---- properties: Get reads, Set writes.  MousePointer, BackStyle,
    // DataType, FontFamily, MouseHPointer, ScrollBarH, ScrollBarV and
    // DpAlignment are 16-bit in the control and pass as VT_I4 here; the
    // control converts.  GetText reads nothing when the text is empty.
    short GetOleVerb();
    void SetOleVerb(short value);
    short GetSelFType();
    void SetSelFType(short value);
    BOOL GetF3on();
    void SetF3on(BOOL value);
    BOOL GetShowHidden();
    void SetShowHidden(BOOL value);
    LONG GetMousePointer();
    void SetMousePointer(LONG value);
    BOOL GetBackPictureRefresh();
    void SetBackPictureRefresh(BOOL value);
    LONG GetBackPictureX();
    void SetBackPictureX(LONG value);
    LONG GetBackPictureY();
    void SetBackPictureY(LONG value);
    LONG GetBackStyle();
    void SetBackStyle(LONG value);
    LONG GetBorder();
    void SetBorder(LONG value);
    LONG GetBottomIndent();
    void SetBottomIndent(LONG value);
    short GetCaretWidth();
    void SetCaretWidth(short value);
    LONG GetChangeEventMask();
    void SetChangeEventMask(LONG value);
    short GetCurChar();
    void SetCurChar(short value);
    LONG GetCurPar();
    void SetCurPar(LONG value);
    LONG GetDPAdd();
    void SetDPAdd(LONG value);
    LONG GetDPBottomIndent();
    void SetDPBottomIndent(LONG value);
    short GetDPFirstLineIndent();
    void SetDPFirstLineIndent(short value);
    LONG GetDPLeftIndent();
    void SetDPLeftIndent(LONG value);
    short GetDPLineSpacing();
    void SetDPLineSpacing(short value);
    LONG GetDPRightIndent();
    void SetDPRightIndent(LONG value);
    LONG GetDPtoParF();
    void SetDPtoParF(LONG value);
    LONG GetDPtoParP();
    void SetDPtoParP(LONG value);
    LONG GetDataType();
    void SetDataType(LONG value);
    BOOL GetDirectScreenOut();
    void SetDirectScreenOut(BOOL value);
    LONG GetDocWidth();
    void SetDocWidth(LONG value);
    short GetDropFileMode();
    void SetDropFileMode(short value);
    short GetExtDataType();
    void SetExtDataType(short value);
    CString GetExtObjParam();
    void SetExtObjParam(LPCSTR value);
    LPDISPATCH GetExtObjPicture();
    void SetExtObjPicture(LPDISPATCH value);
    CString GetExtObjValue();
    void SetExtObjValue(LPCSTR value);
    BOOL GetF2on();
    void SetF2on(BOOL value);
    short GetFileLoad();
    void SetFileLoad(short value);
    CString GetFileName();
    void SetFileName(LPCSTR value);
    short GetFileSave();
    void SetFileSave(short value);
    short GetFirstLineIndent();
    void SetFirstLineIndent(short value);
    short GetFontBold();
    void SetFontBold(short value);
    short GetFontCharSet();
    void SetFontCharSet(short value);
    LONG GetFontColor();
    void SetFontColor(LONG value);
    LONG GetFontFamily();
    void SetFontFamily(LONG value);
    short GetFontHidden();
    void SetFontHidden(short value);
    short GetFontIndex();
    void SetFontIndex(short value);
    short GetFontItalic();
    void SetFontItalic(short value);
    CString GetFontName();
    void SetFontName(LPCSTR value);
    short GetFontShadow();
    void SetFontShadow(short value);
    short GetFontSize();
    void SetFontSize(short value);
    short GetFontStrike();
    void SetFontStrike(short value);
    short GetFontSubSup();
    void SetFontSubSup(short value);
    short GetFontTableSize();
    void SetFontTableSize(short value);
    short GetFontUnder();
    void SetFontUnder(short value);
    short GetFontWidth();
    void SetFontWidth(short value);
    BOOL GetFormatPaste();
    void SetFormatPaste(BOOL value);
    LONG GetHTag();
    void SetHTag(LONG value);
    LONG GetHTagL();
    void SetHTagL(LONG value);
    CString GetInternalBound();
    void SetInternalBound(LPCSTR value);
    LONG GetLeftIndent();
    void SetLeftIndent(LONG value);
    LONG GetLineNumber();
    void SetLineNumber(LONG value);
    short GetLineSpacing();
    void SetLineSpacing(short value);
    LONG GetMouseHPointer();
    void SetMouseHPointer(LONG value);
    LONG GetNTag();
    void SetNTag(LONG value);
    LONG GetNTagL();
    void SetNTagL(LONG value);
    short GetOleCode();
    void SetOleCode(short value);
    CString GetOleObject();
    void SetOleObject(LPCSTR value);
    BOOL GetOvertype();
    void SetOvertype(BOOL value);
    LONG GetPTag();
    void SetPTag(LONG value);
    LONG GetPageHeight();
    void SetPageHeight(LONG value);
    LONG GetPageLineNumber();
    void SetPageLineNumber(LONG value);
    short GetPageNumber();
    void SetPageNumber(short value);
    LONG GetParToDP();
    void SetParToDP(LONG value);
    LONG GetParToDPF();
    void SetParToDPF(LONG value);
    LONG GetParToDPP();
    void SetParToDPP(LONG value);
    LPDISPATCH GetBackPicture();
    void SetBackPicture(LPDISPATCH value);
    BOOL GetPrinterDC();
    void SetPrinterDC(BOOL value);
    LONG GetRightIndent();
    void SetRightIndent(LONG value);
    LONG GetScrollBarH();
    void SetScrollBarH(LONG value);
    LONG GetScrollBarV();
    void SetScrollBarV(LONG value);
    LONG GetScrollHorz();
    void SetScrollHorz(LONG value);
    LONG GetScrollVert();
    void SetScrollVert(LONG value);
    LONG GetSelLength();
    void SetSelLength(LONG value);
    LONG GetSelStart();
    void SetSelStart(LONG value);
    CString GetSelText();
    void SetSelText(LPCSTR value);
    short GetSelToChar();
    void SetSelToChar(short value);
    LONG GetSelToPar();
    void SetSelToPar(LONG value);
    short GetSelect();
    void SetSelect(short value);
    LONG GetTabAdd();
    void SetTabAdd(LONG value);
    short GetTabCount();
    void SetTabCount(short value);
    LONG GetTabDel();
    void SetTabDel(LONG value);
    BOOL GetTabEnabled();
    void SetTabEnabled(BOOL value);
    short GetTabStep();
    void SetTabStep(short value);
    LONG GetTextFormatted();
    void SetTextFormatted(LONG value);
    LONG GetTopIndent();
    void SetTopIndent(LONG value);
    short GetUnDoAction();
    void SetUnDoAction(short value);
    short GetWriteProtect();
    void SetWriteProtect(short value);
    LONG GetDpAlignment();
    void SetDpAlignment(LONG value);
    LONG GetDpBorder();
    void SetDpBorder(LONG value);
    LONG GetDpTabAdd();
    void SetDpTabAdd(LONG value);
    short GetDpTabCount();
    void SetDpTabCount(short value);
    LONG GetDpTabDel();
    void SetDpTabDel(LONG value);
    short GetDpTabStep();
    void SetDpTabStep(short value);
    CString GetDpText();
    void SetDpText(LPCSTR value);
    LONG GetDpTopIndent();
    void SetDpTopIndent(LONG value);
    short GetAlignment();
    void SetAlignment(short value);
    LPDISPATCH GetPalette();
    void SetPalette(LPDISPATCH value);
    short GetObjectRefreshMethod();
    void SetObjectRefreshMethod(short value);
    BOOL GetDataChanged();
    void SetDataChanged(BOOL value);
    short GetLimitFontColors();
    void SetLimitFontColors(short value);
    short GetTagReadSelect();
    void SetTagReadSelect(short value);
    LONG GetEventMask();
    void SetEventMask(LONG value);
    LONG GetId();
    void SetId(LONG value);
    LONG GetHeaderHeight();
    void SetHeaderHeight(LONG value);
    LONG GetBulletIndent();
    void SetBulletIndent(LONG value);
    short GetFontAllCaps();
    void SetFontAllCaps(short value);
    CString GetText();
    void SetText(LPCSTR value);
    LONG GetHWnd();
    void SetHWnd(LONG value);
    BOOL GetEnabled();
    void SetEnabled(BOOL value);
    short GetBorderStyle();
    void SetBorderStyle(short value);
    LONG GetBackColor();
    void SetBackColor(LONG value);

    // ---- methods
    CString About();
    short ClearAll();
    void ClipboardAction(short action);
    LONG DocHeight();
    BOOL IsHidden();
    LONG NewHTag();
    LONG NewNTag();
    LONG TextLength();
    void delPar(LONG parnum);
    LONG numParagraphs();
    LONG QltStruct();
    void RequestResize();
    LONG GetLineExtent(LONG line);
    LONG GetLineCount();
    void SetFormatDC(LONG hDC);
    LONG GetFormatDC();
    void RequestPendingResize();
    LONG FindPhraseEx(LPUNKNOWN unknown, LPCSTR searchText, short dir, LPCSTR fontName, short hi, LONG tag, LONG* begin,
                      LONG* end);
    short CursorToXY(LPUNKNOWN unknown, LONG paragraph, short character, LONG* xPos, LONG* yPos);
    BOOL SelectPTagBlock(LONG tagBegin, LONG tagEnd, short page);
    BOOL GetPTagBlockRect(LONG tagBegin, LONG tagEnd, short page, LONG rect);
    LONG ScaledFormatRange(LONG formatRange, LONG scaleX, LONG scaleY, short pageFrom, short pageTo, BOOL display,
                           LONG param);
    LONG GetPageCount();
    void SetScaledFormatDC(LONG hDC, LONG scaleX, LONG scaleY);
    BOOL SubclassEdit(LONG hEdit);
    CString GetSelAllFText(short selFType);
    void SetSelAllFText(LPCSTR newValue, short selFType);
    void SetTextEditMode(short textEditMode);
    BOOL IsSelAll();
    CString GetSelQuillet();
    void SetSelQuillet(LPCSTR newValue);
    short MakeUnderline(short lineStyle, short doubleFlag, short colorIndex);
    void GetUnderline(short underline, short* style, short* doubleFlag, short* colorIndex);
    void IndentRuler(LONG indent, BOOL hasTextToLeft);
    BOOL IsBullet();
    short GetTextEditMode();
    void FixupPTagBlockBullet(LONG tagBegin, LONG tagEnd);
    short SetFontCharFormat(LONG charFormat);
    void GetFontCharFormat(LONG charFormat);
    short SelectLine(LONG line);
    LONG BalanceText();
    void SetSingleLineEdit(BOOL singleLineEdit);
    short FixupBlockBullet(LONG parNum);
    void SetMargin(LONG leftMargin, LONG rightMargin, LONG topMargin, LONG bottomMargin, LONG pageWidth,
                   LONG pageHeight);
    void PrepareFontForAsciiExport();
    void PrepareBulletForAsciiExport();
    void PrepareTextForHtmlExport();
    void AddToBulletMap(short index, LPCSTR bullet);
    void ResetBulletMapUsedFlag();
    void ClearBulletMap();
    CString GetHtmlParBullet(LONG parNum);
    BOOL IsBulletUsed(short index);
    void DoSetFocus();
    BOOL GetSingleLineEdit();
    BOOL DoPreTranslateMessage(LONG message);
    void TrimLeft();
    void TrimRight();
    LONG GetTextLeftMargin();
    void SetFText(LONG text);
    CString GetFText();
    CString GetSelFText();
    void SetSelFText(LONG text);
    void SetHtmlUserDir(LPCSTR dir);
    void ResetHtmlFileNameCounter();
    void GetDominantCharFormat(LONG charFormat);
    void SetFormatFlag(short formatFlag);
    short GetFormatFlag();
    void PrepareTextForRtfExport();
    short GetTextAlignment();
    BOOL BulletParagraph(LPCSTR bullet, LONG parNum, BOOL forceBullet);
    BOOL BulletSelectedParagraph(LPCSTR bullet, BOOL forceBullet);
    BOOL ReplaceSelectedParagraphBullet(LPCSTR bullet, BOOL forceBullet);
    void PrepareFontForSpellCheckExport();
    void InsertSymbol(LPCSTR symbol, LPCSTR fontName, short charSet);
    void InsertPageBreak();
    void InsertSoftReturn();
    LONG GetMinimalDocHeight();
    void SetUnifontMode(BOOL unifont);
    BOOL GetUnifontMode();
    void SetEditingScale(short scaleX, short scaleY);
    void GetEditingScale(short* scaleX, short* scaleY);
    void EnableUndo(BOOL enabled);
    void SetUseMSWordCompatibleHeight(BOOL compatible);
    BOOL GetUseMSWordCompatibleHeight();
    void SetFontSizeDisplayLimit(short fontSizePoint);
    short GetFontSizeDisplayLimit();
    short InsertPicture(LPCSTR pictureFile);
    LONG GetDibEnhMetaFileBits(LONG size, LONG buffer, LONG* width, LONG* height, BOOL* isDib);
    void SetBackgroundTile(LPCSTR tileFile);
    void SetHtmlFilePrefix(LPCSTR prefix);
    void SetStealthSelLength(LONG selLength);
    LONG SetHilightColor(LONG color);
    CString GetGeneratedAuxFileList();
    LONG SetAutoTabShift(LONG autoTabShift);
    void SetRenderer(BOOL renderer);
    void AboutBox();

    // ---- indexed properties
    CString GetFooterFText(short index);
    void SetFooterFText(short index, LPCSTR value);
    CString GetHeaderFText(short index);
    void SetHeaderFText(short index, LPCSTR value);
    short GetTabAlignment(short index);
    void SetTabAlignment(short index, short value);
    LONG GetTabLocations(short index);
    void SetTabLocations(short index, LONG value);
    short GetDpTabAlignment(short index);
    void SetDpTabAlignment(short index, short value);
    LONG GetDpTabLocations(short index);
    void SetDpTabLocations(short index, LONG value);
};
