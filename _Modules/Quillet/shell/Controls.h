// The control object (the ActiveX control: it owns the settings block and
// the document and carries the events to its container), its settings
// block, the list of live controls and the guarded event firers.
//
// The engine fires events through the sink installed with SetEvents; the
// control installs its own, which fires them to the container's event
// connections (none: an event reaches nobody, as with a control that has
// no sink).
#pragma once

#include "model/DynArr.h"

#include <afxctl.h>
#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <string>

struct TEXT;
struct TEXTPAR;
struct TEXTCTX;
class CQltDropTarget;
class CQltDataSource;
class CQltRenderData;
class CHtmlBulletMap;
struct CHtmlExportState;

// The settings block of one control (numbered-property engine values).
struct CONTROLDATA {
    int32_t hiddenFont;
    int8_t showHidden;            // initial 1
    int32_t dropFileMode;
    int32_t changeEventMask;      // initial 3
    int32_t docWidth;
    int32_t backgroundX, backgroundY;
    int32_t selMode;
    int32_t selStartPar, selStartChar, selEndPar, selEndChar;
    int32_t fontFamily, fontCharSet;
    int32_t fontSize, fontWidth;
    int32_t fontBold, fontItalic;
    int32_t fontUnder, fontStrike, fontShadow, fontAllCaps;
    int32_t dpAlign, dpLeftIndent, dpRightIndent, dpTopIndent, dpTabStep;
    BSTR dpText;
    int32_t lastDPtoParP, lastDPtoParF, lastParToDPP, lastParToDPF, lastDPAdd;
    int32_t scrollBarV, scrollBarH;
    int32_t f2on, formatPaste;
    int32_t overtype;
    int32_t fontSubSup;
    int32_t transparent;
    int32_t lastLoadResult, lastSaveResult;
    BSTR fileName;
    int32_t dpBottomIndent, dpLineSpacing, dpFirstIndent;
    int32_t tabKeyEnabled;
    int32_t dpTabAlign, tabAlign;
    int32_t hoverPointer;
    int32_t dataType, externalDataType;
    TEXT* doc;
    TEXTPAR* staging;
    int32_t vBarShown, hBarShown;
    int32_t clientWidth, clientHeight;   // pixels
    int32_t hOrigin;                     // horizontal scroll position, twips: window origin
    int32_t vPosition;                   // vertical scroll position, twips
    int32_t mouseDrag;
    int32_t visibleHeight;
    // Current-format fields written by the font properties.
    char fontName[32];
    int32_t fontIndex;
    int32_t fontColor;
};

// The request-resize record of the NotifyEvent event.
struct QLTNOTIFY {
    HWND window;
    int32_t id;
    int32_t code;      // 0x701 request resize
    int32_t reserved1, reserved2;
    int32_t width, height;
};

// The control's events as the engine fires them.  Arguments passed by
// reference may be changed by the host.
class IQltEvents {
public:
    virtual ~IQltEvents() = default;
    virtual void QLTChange(int32_t& kind, int32_t& newValue, int32_t& oldValue) = 0;
    virtual void QLTError(int32_t code, const char* text) = 0;
    virtual void QLTGet(int16_t& flag, std::string& data) = 0;
    virtual void QLTPut(int16_t& flag, std::string& data) = 0;
    virtual void QLTVScrollClick(int32_t& value) = 0;
    virtual void QLTHScrollClick(int32_t& value) = 0;
    virtual void PrintEndPage(int16_t& page, int16_t& last) = 0;
    virtual void PrintStartPage(int16_t& page, int32_t& y, int32_t& x) = 0;
    virtual void PrintThisPage(int16_t& page, std::string& text, int16_t& skip) = 0;
    virtual void ExternOleAction(int16_t& a, std::string& b, int32_t& c, int32_t& d, int16_t& e,
                                 int32_t& f, std::string& g) = 0;
    virtual void NotifyEvent(QLTNOTIFY& record) = 0;
    virtual void KeyPress(int16_t& key) = 0;
    // The stock KeyDown event (key code and Shift/Ctrl/Alt mask, both
    // changeable), the file-drop events, the width request and the focus
    // event.  A sink that does not override one of them ignores it.
    virtual void KeyDown(int16_t& /*key*/, int16_t& /*shift*/) {}
    virtual void DropFileStart(int32_t& /*x*/, int32_t& /*y*/, int16_t& /*count*/) {}
    virtual void DropFile(int32_t& /*x*/, int32_t& /*y*/, std::string& /*name*/, int16_t& /*index*/) {}
    virtual void RequestWidthResize(int16_t /*id*/, QLTNOTIFY& /*record*/, int32_t& /*result*/) {}
    virtual void FocusChanged(VARIANT_BOOL /*receive*/, VARIANT_BOOL /*lastWasQuillet*/, HWND /*window*/,
                              int32_t /*id*/) {}
    // The host message filter record (code 0x700) of NotifyEvent: the host
    // may change message, wParam and lParam.
    virtual void MessageFilter(int16_t /*id*/, UINT& /*message*/, WPARAM& /*wParam*/, LPARAM& /*lParam*/) {}
};

class CQLT32Ctrl : public COleControl {
    DECLARE_DYNCREATE(CQLT32Ctrl)
public:
    CQLT32Ctrl();
    ~CQLT32Ctrl() override;

    CONTROLDATA* GetControlData() { return &m_data; }
    HWND GetWindow() const { return m_hWndEngine; }
    // The control's window; its drop target is registered for it (and
    // revoked from the window before).
    void SetWindow(HWND window);
    // The drag-and-drop objects the control owns, made with it.
    CQltDropTarget* DropTarget() const { return m_dropTarget; }
    CQltDataSource* DataSource() const { return m_dataSource; }
    CQltRenderData* RenderData() const { return m_renderData; }
    IQltEvents* GetEvents() const { return m_events; }
    void SetEvents(IQltEvents* events) { m_events = events; }
    // 2 at run time (the container's user mode), 1 at design time.
    int RunMode() const { return m_runMode; }
    void SetRunMode(int mode) { m_runMode = mode; }
    int32_t GetSingleLineEdit() const;
    // The container's extended control (its own properties of the control,
    // such as "DataChanged"), counted for the caller; null without a
    // container site.
    virtual IDispatch* GetExtendedControl() { return COleControl::GetExtendedControl(); }
    // The control's modified flag (the one containers read to decide
    // whether to save).
    virtual BOOL IsModified() { return COleControl::IsModified(); }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { COleControl::SetModifiedFlag(modified); }
    // The control identifier reported in notify records.
    int32_t m_controlId = 0;
    // The scaled-format-range invalidation switch (InvalidateControl).
    int32_t m_scrollInvalidate = 0;
    // 1 while QLT_PRINT_REGION prints a region.
    int32_t m_regionPrint = 0;
    // The EventMask property: bit 0x40000 asks for resize requests.
    int32_t m_eventMask = 0;

    // ---- the control's own property values (defaults of the control
    // object's member table; the dispatch properties keep and persist them,
    // the engine reads the ones it acts on)
    int16_t m_objectRefreshMethod = 1;
    BOOL m_dataChanged = FALSE;
    int16_t m_writeProtect = 0;
    int32_t m_docWidth = 6000;
    int32_t m_backPictureX = 0, m_backPictureY = 0;
    int16_t m_dpAlignment = 0;
    std::string m_dpText;
    int32_t m_DPtoParP = 0, m_DPtoParF = 0, m_ParToDPP = 0, m_ParToDPF = 0, m_ParToDP = 0, m_DPAdd = 0;
    int16_t m_scrollBarV = 0, m_scrollBarH = 0;
    BOOL m_F2ON = FALSE, m_formatPaste = TRUE, m_overtype = FALSE;
    int16_t m_backStyle = 1;
    std::string m_fileName;
    int32_t m_DPBottomIndent = 0;
    int16_t m_DPLineSpacing = 0, m_DPFirstLineIndent = 0;
    int16_t m_caretWidth = 1;
    BOOL m_tabEnabled = TRUE;
    int16_t m_mouseHPointer = 0, m_dataType = 0, m_oleCode = 64;
    int32_t m_changeEventMask = 3;
    int16_t m_dropFileMode = 0;
    BOOL m_printerDC = FALSE;
    int16_t m_oleVerb = 0, m_selFType = 4;
    BOOL m_F3ON = FALSE, m_showHidden = TRUE;
    int16_t m_mousePointer = 0, m_borderStyle = 0;
    // The container's BackColor as a COLORREF (the stock property).
    virtual COLORREF GetBackColorRef();
    // The background picture's dispatch interface (not counted), or null.
    virtual IDispatch* GetBackPictureDispatch();

    // ---- [ctl] the ActiveX control (shell/QltCtrl*.cpp)
    // Re-reads the run mode from the container's ambient UserMode.
    void ReadRunMode();
    // The defaults of the control's own property values.
    void ResetPropertyDefaults();
    // A message to the engine's control procedure for this control.
    LRESULT ToEngine(UINT message, WPARAM wParam, LPARAM lParam);
    // The firing wrappers of the events the control itself raises.
    void FireDropFileStart(int32_t* x, int32_t* y, int16_t* count);
    // 1 when the control went away during the event; the host's file name
    // goes back into the 256-byte buffer.
    int FireDropFile(int32_t x, int32_t y, char* name, int16_t* limit);
    void FireFocusChanged(BOOL receive, BOOL lastWasQuillet, HWND other, int32_t id);
    // For every other live control whose window is not this one, whose
    // document has no drag pending and whose selection is not empty: the
    // selection collapsed and the view scrolled back to its top-left corner.
    static void DeselectOtherControls(HWND window);
    // The event sink the control installs at construction: it fires the
    // engine's events to the container's event connections.
    IQltEvents* m_containerEvents = nullptr;

    void DoPropExchange(CPropExchange* pPX) override;
    void OnResetState() override;
    void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnBorderStyleChanged() override;
    HRESULT OnActivateInPlace(BOOL bUIActivate, LPMSG pMsg) override;

    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* newWnd);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnPaletteChanged(CWnd* focusWnd);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDeadChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysDeadChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short delta, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg LRESULT OnRefreshMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnModalLoopMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDragLoopMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReleaseObjectMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInsertObjectMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetTextMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLengthMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCutMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCopyMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPasteMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClearMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUndoMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetSelMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_OLECREATE_EX(CQLT32Ctrl)
    DECLARE_OLETYPELIB(CQLT32Ctrl)
    DECLARE_OLECTLTYPE(CQLT32Ctrl)
    DECLARE_PROPPAGEIDS(CQLT32Ctrl)
public:

    // ---- [wndproc] window procedure, input and scrolling
    // The window's engine state beside the document: the erase counter
    // and the resize flag of painting, the region of the transparent
    // background captured so far, whether a capture waits for the parent's
    // repaint, whether the saved background is fresh and whether the
    // window has the focus.
    int32_t m_eraseCount = 0;
    int32_t m_resized = 0;
    HRGN m_capturedRegion = nullptr;
    int32_t m_capturePending = 0;
    int32_t m_backgroundRefreshed = 0;
    int32_t m_hasFocus = 0;

    // ---- [props-text] numbered properties: selection, text, positions

    // ---- [props-format] numbered properties: formats, fonts, switches

    // The hover cursor shown over H-tagged text (MouseHPointer; null for
    // none) and whether it is on screen now.
    HCURSOR m_hoverCursor = nullptr;
    BOOL m_hoverCursorShown = FALSE;
    // The picture last given to ExtObjPicture, handed over with its
    // reference (the caller releases it; the control forgets it), or null.
    virtual IDispatch* TakeExtObjPicture();
    // The memory device context the control made to format its document
    // for the screen (SetFormatDC with 0), deleted with the control.
    struct FormatMemoryDC {
        HDC dc = nullptr;
        FormatMemoryDC() = default;
        FormatMemoryDC(const FormatMemoryDC&) = delete;
        FormatMemoryDC& operator=(const FormatMemoryDC&) = delete;
        ~FormatMemoryDC();
    };
    FormatMemoryDC m_formatMemoryDC;

    // ---- [props-par] numbered properties: paragraphs, staging, files
    // The staging paragraph of the settings block, created empty when there
    // is none yet (null only when memory runs out); freed with the control.
    TEXTPAR* StagingParagraph();
    void FreeStagingParagraph();

    // ---- [input] keyboard, mouse and scrolling
    // The dispatch methods InsertPageBreak and InsertSoftReturn: a carriage
    // return typed with Ctrl (page break) or Shift (soft return), through
    // the keyboard's character path.
    void InsertPageBreak();
    void InsertSoftReturn();
    // The mouse: where the last selection drag started (client pixels),
    // the message time of the last double click and whether one came, and
    // the H tag under the mouse (the hover check's).
    POINT m_dragStart{};
    DWORD m_lastDoubleClick = 0;
    BOOL m_doubleClickSeen = FALSE;
    int32_t m_mouseHTag = 0;

    // ---- [dispatch] dispatch properties and methods
    // Whether the handle names a live device context: the format device
    // context methods ignore any other handle.
    static bool IsDeviceContext(HDC dc);
    // The drawing request of ScaledFormatRange, lent by number: the
    // drawing device context, the target device context the document is
    // formatted against, the drawing rectangle and the page rectangle.
    struct _formatrangeEx {
        CDC* pDC;
        HDC hdcTarget;
        RECT rc;
        RECT rcPage;
    };
    // Every property and method of the dispatch interface is a member
    // below (shell/QltDispatch*.cpp); the dispatch map lists them by their
    // fixed DISPIDs.  Getters of run properties fail in design mode.
    // Methods that take a record's address take the 32-bit number of a
    // record lent through the layer's table (platform::Handle32Lease);
    // device-context and window handles cross as their 32-bit numbers.
    // Properties (Get<Property> and Set<Property>), in dispatch order.
    short GetOleVerb();
    void SetOleVerb(short newValue);
    short GetSelFType();
    void SetSelFType(short newValue);
    BOOL GetF3ON();
    void SetF3ON(BOOL newValue);
    BOOL GetShowHidden();
    void SetShowHidden(BOOL newValue);
    short GetMousePointer();
    void SetMousePointer(short newValue);
    BOOL GetBackPictureRefresh();
    void SetBackPictureRefresh(BOOL newValue);
    LONG GetBackPictureX();
    void SetBackPictureX(LONG newValue);
    LONG GetBackPictureY();
    void SetBackPictureY(LONG newValue);
    short GetBackStyle();
    void SetBackStyle(short newValue);
    LONG GetBorder();
    void SetBorder(LONG newValue);
    LONG GetBottomIndent();
    void SetBottomIndent(LONG newValue);
    short GetCaretWidth();
    void SetCaretWidth(short newValue);
    LONG GetChangeEventMask();
    void SetChangeEventMask(LONG newValue);
    short GetCurChar();
    void SetCurChar(short newValue);
    LONG GetCurPar();
    void SetCurPar(LONG newValue);
    LONG GetDPAdd();
    void SetDPAdd(LONG newValue);
    LONG GetDPBottomIndent();
    void SetDPBottomIndent(LONG newValue);
    short GetDPFirstLineIndent();
    void SetDPFirstLineIndent(short newValue);
    LONG GetDPLeftIndent();
    void SetDPLeftIndent(LONG newValue);
    short GetDPLineSpacing();
    void SetDPLineSpacing(short newValue);
    LONG GetDPRightIndent();
    void SetDPRightIndent(LONG newValue);
    LONG GetDPtoParF();
    void SetDPtoParF(LONG newValue);
    LONG GetDPtoParP();
    void SetDPtoParP(LONG newValue);
    short GetDataType();
    void SetDataType(short newValue);
    BOOL GetDirectScreenOut();
    void SetDirectScreenOut(BOOL newValue);
    LONG GetDocWidth();
    void SetDocWidth(LONG newValue);
    short GetDropFileMode();
    void SetDropFileMode(short newValue);
    short GetExtDataType();
    void SetExtDataType(short newValue);
    BSTR GetExtObjParam();
    void SetExtObjParam(LPCSTR lpszNewValue);
    LPPICTUREDISP GetExtObjPicture();
    void SetExtObjPicture(LPDISPATCH newValue);
    BSTR GetExtObjValue();
    void SetExtObjValue(LPCSTR lpszNewValue);
    BOOL GetF2ON();
    void SetF2ON(BOOL newValue);
    short GetFileLoad();
    void SetFileLoad(short newValue);
    BSTR GetFileName();
    void SetFileName(LPCSTR lpszNewValue);
    short GetFileSave();
    void SetFileSave(short newValue);
    short GetFirstLineIndent();
    void SetFirstLineIndent(short newValue);
    short GetFontBold();
    void SetFontBold(short newValue);
    short GetFontCharSet();
    void SetFontCharSet(short newValue);
    OLE_COLOR GetFontColor();
    void SetFontColor(OLE_COLOR newValue);
    short GetFontFamily();
    void SetFontFamily(short newValue);
    short GetFontHidden();
    void SetFontHidden(short newValue);
    short GetFontIndex();
    void SetFontIndex(short newValue);
    short GetFontItalic();
    void SetFontItalic(short newValue);
    BSTR GetFontName();
    void SetFontName(LPCSTR lpszNewValue);
    short GetFontShadow();
    void SetFontShadow(short newValue);
    short GetFontSize();
    void SetFontSize(short newValue);
    short GetFontStrike();
    void SetFontStrike(short newValue);
    short GetFontSubSup();
    void SetFontSubSup(short newValue);
    short GetFontTableSize();
    void SetFontTableSize(short newValue);
    short GetFontUnder();
    void SetFontUnder(short newValue);
    short GetFontWidth();
    void SetFontWidth(short newValue);
    BOOL GetFormatPaste();
    void SetFormatPaste(BOOL newValue);
    LONG GetHTag();
    void SetHTag(LONG newValue);
    LONG GetHTagL();
    void SetHTagL(LONG newValue);
    BSTR GetInternalBound();
    void SetInternalBound(LPCSTR lpszNewValue);
    LONG GetLeftIndent();
    void SetLeftIndent(LONG newValue);
    LONG GetLineNumber();
    void SetLineNumber(LONG newValue);
    short GetLineSpacing();
    void SetLineSpacing(short newValue);
    short GetMouseHPointer();
    void SetMouseHPointer(short newValue);
    LONG GetNTag();
    void SetNTag(LONG newValue);
    LONG GetNTagL();
    void SetNTagL(LONG newValue);
    short GetOleCode();
    void SetOleCode(short newValue);
    BSTR GetOleObject();
    void SetOleObject(LPCSTR lpszNewValue);
    BOOL GetOvertype();
    void SetOvertype(BOOL newValue);
    LONG GetPTag();
    void SetPTag(LONG newValue);
    LONG GetPageHeight();
    void SetPageHeight(LONG newValue);
    LONG GetPageLineNumber();
    void SetPageLineNumber(LONG newValue);
    short GetPageNumber();
    void SetPageNumber(short newValue);
    LONG GetParToDP();
    void SetParToDP(LONG newValue);
    LONG GetParToDPF();
    void SetParToDPF(LONG newValue);
    LONG GetParToDPP();
    void SetParToDPP(LONG newValue);
    LPPICTUREDISP GetBackPicture();
    void SetBackPicture(LPDISPATCH newValue);
    BOOL GetPrinterDC();
    void SetPrinterDC(BOOL newValue);
    LONG GetRightIndent();
    void SetRightIndent(LONG newValue);
    short GetScrollBarH();
    void SetScrollBarH(short newValue);
    short GetScrollBarV();
    void SetScrollBarV(short newValue);
    LONG GetScrollHorz();
    void SetScrollHorz(LONG newValue);
    LONG GetScrollVert();
    void SetScrollVert(LONG newValue);
    LONG GetSelLength();
    void SetSelLength(LONG newValue);
    LONG GetSelStart();
    void SetSelStart(LONG newValue);
    BSTR GetSelText();
    void SetSelText(LPCSTR lpszNewValue);
    short GetSelToChar();
    void SetSelToChar(short newValue);
    LONG GetSelToPar();
    void SetSelToPar(LONG newValue);
    short GetSelect();
    void SetSelect(short newValue);
    LONG GetTabAdd();
    void SetTabAdd(LONG newValue);
    short GetTabCount();
    void SetTabCount(short newValue);
    LONG GetTabDel();
    void SetTabDel(LONG newValue);
    BOOL GetTabEnabled();
    void SetTabEnabled(BOOL newValue);
    short GetTabStep();
    void SetTabStep(short newValue);
    LONG GetTextFormatted();
    void SetTextFormatted(LONG newValue);
    LONG GetTopIndent();
    void SetTopIndent(LONG newValue);
    short GetUnDoAction();
    void SetUnDoAction(short newValue);
    short GetWriteProtect();
    void SetWriteProtect(short newValue);
    short GetdpAlignment();
    void SetdpAlignment(short newValue);
    LONG GetdpBorder();
    void SetdpBorder(LONG newValue);
    LONG GetdpTabAdd();
    void SetdpTabAdd(LONG newValue);
    short GetdpTabCount();
    void SetdpTabCount(short newValue);
    LONG GetdpTabDel();
    void SetdpTabDel(LONG newValue);
    short GetdpTabStep();
    void SetdpTabStep(short newValue);
    BSTR GetdpText();
    void SetdpText(LPCSTR lpszNewValue);
    LONG GetdpTopIndent();
    void SetdpTopIndent(LONG newValue);
    short GetAlignment();
    void SetAlignment(short newValue);
    LPPICTUREDISP GetPalette();
    void SetPalette(LPDISPATCH newValue);
    short GetObjectRefreshMethod();
    void SetObjectRefreshMethod(short newValue);
    BOOL GetDataChanged();
    void SetDataChanged(BOOL newValue);
    short GetLimitFontColors();
    void SetLimitFontColors(short newValue);
    short GetTagReadSelect();
    void SetTagReadSelect(short newValue);
    LONG GetEventMask();
    void SetEventMask(LONG newValue);
    LONG GetID();
    void SetID(LONG newValue);
    LONG GetHeaderHeight();
    void SetHeaderHeight(LONG newValue);
    LONG GetBulletIndent();
    void SetBulletIndent(LONG newValue);
    short GetFontAllCaps();
    void SetFontAllCaps(short newValue);
    // Methods, in dispatch order.
    BSTR About();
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
    LONG GetLineExtent(LONG lLine);
    LONG GetLineCount();
    void SetFormatDC(LONG hDC);
    LONG GetFormatDC();
    void RequestPendingResize();
    LONG FindPhraseEx(LPUNKNOWN pUnknown, LPCSTR szSearchText, short nDir, LPCSTR szFontName, short nHi, LONG lTag, LONG* plBegin, LONG* plEnd);
    short CursorToXY(LPUNKNOWN pUnknown, LONG lParagraph, short nCharacter, LONG* plXPos, LONG* plYPos);
    BOOL SelectPTagBlock(LONG lTagBegin, LONG lTagEnd, short nPage);
    BOOL GetPTagBlockRect(LONG lTagBegin, LONG lTagEnd, short nPage, LONG lParam);
    LONG ScaledFormatRange(LONG pFormatRange, LONG lScaleX, LONG lScaleY, short nPageFrom, short nPageTo, BOOL bDisplay, LONG lParam);
    LONG GetPageCount();
    void SetScaledFormatDC(LONG hDC, LONG lScaleX, LONG lScaleY);
    BOOL SubclassEdit(LONG hEdit);
    BSTR GetSelAllFText(short nSelFType);
    void SetSelAllFText(LPCSTR lpszNewValue, short nSelFType);
    void SetTextEditMode(short nTextEditMode);
    BOOL IsSelAll();
    BSTR GetSelQuillet();
    void SetSelQuillet(LPCSTR lpszNewValue);
    short MakeUnderline(short nLineStyle, short nDoubleFlag, short nColorIndex);
    void GetUnderline(short nUnderline, short* pnStyle, short* pnDouble, short* pnColorIndex);
    void IndentRuler(LONG lIndent, BOOL bHasTextToLeft);
    BOOL IsBullet();
    short GetTextEditMode();
    void FixupPTagBlockBullet(LONG lTagBegin, LONG lTagEnd);
    short SetFontCharFormat(LONG pCharFormat);
    void GetFontCharFormat(LONG pCharFormat);
    short SelectLine(LONG lLine);
    LONG BalanceText();
    void SetSingleLineEdit(BOOL bSingleLineEdit);
    short FixupBlockBullet(LONG lParNum);
    void SetMargin(LONG lLeftMargin, LONG lRightMargin, LONG lTopMargin, LONG lBottomMargin, LONG lPageWidth, LONG lPageHeight);
    void PrepareFontForAsciiExport();
    void PrepareBulletForAsciiExport();
    void PrepareTextForHtmlExport();
    BSTR GetHtmlParBullet(LONG lParNum);
    void DoSetFocus();
    BOOL GetSingleLineEditMode();
    BOOL DoPreTranslateMessage(LONG lParam);
    void TrimLeft();
    void TrimRight();
    LONG GetTextLeftMargin();
    void SetFText(LONG lParam);
    BSTR GetFText();
    BSTR GetSelFText();
    void SetSelFText(LONG lParam);
    void GetDominantCharFormat(LONG pCharFormat);
    void SetFormatFlag(short nFormatFlag);
    short GetFormatFlag();
    void PrepareTextForRtfExport();
    short GetTextAlignment();
    BOOL BulletParagraph(LPCSTR szBullet, LONG lParNum, BOOL bForceBullet);
    BOOL BulletSelectedParagraph(LPCSTR szBullet, BOOL bForceBullet);
    BOOL ReplaceSelectedParagraphBullet(LPCSTR szBullet, BOOL bForceBullet);
    void PrepareFontForSpellCheckExport();
    void InsertSymbol(LPCSTR szSymbol, LPCSTR szFontName, short nCharSet);
    LONG GetMinimalDocHeight();
    void SetUnifontMode(BOOL bUnifont);
    BOOL GetUnifontMode();
    void SetEditingScale(short nScaleX, short nScaleY);
    void GetEditingScale(short* pnScaleX, short* pnScaleY);
    void EnableUndo(BOOL bEnabled);
    void SetUseMSWordCompatibleHeight(BOOL bUseMSWordCompatibleHeight);
    BOOL GetUseMSWordCompatibleHeight();
    void SetFontSizeDisplayLimit(short nFontSizePoint);
    short GetFontSizeDisplayLimit();
    short InsertPicture(LPCSTR lpszPictureFile);
    LONG GetDibEnhMetaFileBits(LONG lSize, LONG lpBuffer, LONG* plWidth, LONG* plHeight, BOOL* pbIsDib);
    void SetStealthSelLength(LONG lSelLength);
    OLE_COLOR SetHilightColor(OLE_COLOR crInvert);
    LONG SetAutoTabShift(LONG lAutoTabShift);
    void SetRenderer(BOOL m_bRenderer);
    // Indexed properties.
    BSTR GetFooterFText(short whatFooter);
    void SetFooterFText(short whatFooter, LPCSTR lpszNewValue);
    BSTR GetHeaderFText(short whatHeader);
    void SetHeaderFText(short whatHeader, LPCSTR lpszNewValue);
    short GetTabAlignment(short index);
    void SetTabAlignment(short index, short newValue);
    LONG GetTabLocations(short index);
    void SetTabLocations(short index, LONG newValue);
    short GetdpTabAlignment(short index);
    void SetdpTabAlignment(short index, short newValue);
    LONG GetdpTabLocations(short index);
    void SetdpTabLocations(short index, LONG newValue);
    // The custom stock entries: BorderStyle kept by the control, and Text
    // read and written through the engine.
    short GetBorderStyle();
    void SetBorderStyle(short newValue);
    BSTR GetText();
    void SetText(LPCSTR lpszNewValue);
    void AboutBox();

    // The picture holders of BackPicture, Palette and ExtObjPicture, each
    // holding an empty picture from construction on.
    struct CEmptyPictureHolder : CPictureHolder {
        CEmptyPictureHolder() { CreateEmpty(); }
    };
    CEmptyPictureHolder m_backPicture, m_palette, m_extObjPicture;
    // An ExtObjPicture assignment the engine has not taken yet.
    bool m_extObjPicturePending = false;

    // The engine calls of the dispatch handlers.  kRun: the value can't be
    // read in design mode (the base class's error, no engine call).
    enum DispatchReadMode { kAnyMode = 0, kRun = 1 };
    // Fails the current automation call when the container is in design mode.
    void ThrowIfDesignMode();
    // GET (4099) with the slot's address, SET (4101) with the value.
    int32_t EngineGet(int32_t number, void* slot);
    int32_t EngineSet(int32_t number, LPARAM value);
    // SET values: short and long sign-extended, colours as they are.
    static LPARAM EngineValue(int32_t value) { return value; }
    static LPARAM EngineValue(uint32_t value) { return value; }
    int32_t GetEngineLong(int32_t number, int mode);
    short GetEngineShort(int32_t number, int mode);
    // A new string (the caller owns it); empty when the engine gives none.
    BSTR GetEngineString(int32_t number, int mode);
    // The engine receives the address of a zero-terminated copy.
    void SetEngineString(int32_t number, LPCSTR value);
    // A cached property: the engine reads into (and the getter returns) the
    // control's copy.
    template <class T>
    T GetEngineCached(int32_t number, T* copy, int mode) {
        if (mode == kRun) ThrowIfDesignMode();
        EngineGet(number, copy);
        return *copy;
    }
    // A new string of the ANSI text (the caller owns it).
    static BSTR AnsiBstr(const char* text, size_t length);
    // The error a run property's read gets in design mode: the base class's
    // "property cannot be read" (what its GetNotSupported reports).
    static constexpr SCODE kDesignTimeReadError = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, 394);
    // Runs GET or SET of an indexed number through an INDEXEDVALUE record.
    int32_t EngineIndexed(UINT message, int32_t number, short index, LPARAM* value);
    LONG IndexedLong(int32_t number, short index);
    short IndexedShort(int32_t number, short index);
    void IndexedSet(int32_t number, short index, int32_t newValue);
    BSTR IndexedString(int32_t number, short index);
    // Also marks the control modified and announces a data change.
    void IndexedSetString(int32_t number, short index, LPCSTR text);
    // The document's line count as GetLineCount gives it.
    int32_t CountLines(TEXTCTX& ctx);
    // Reformats the whole text for a resize request; false without a
    // document or a window.
    bool ReformatForResize();
    // Repaints the whole control window (nothing without a window).
    void RepaintControl();
    // The export preparations: kind 0, 2, 3, or -1 for the bullets of plain
    // text; then the noted paragraphs selected whole.
    void PrepareForExport(int kind);
    void SelectWholeParagraphs(int32_t startPar, int32_t endPar, bool toEnd);
    // Write protection 2 and an undo group while the bulleting engine runs.
    class CBulletScope {
    public:
        explicit CBulletScope(CQLT32Ctrl* control);
        ~CBulletScope();
        CBulletScope(const CBulletScope&) = delete;
        CBulletScope& operator=(const CBulletScope&) = delete;

    private:
        CQLT32Ctrl* m_control;
        int32_t m_savedProtect = 0;
    };
    // The picture interface of an object, or null (not counted).
    static LPPICTUREDISP AsPictureDisp(LPDISPATCH object);
    // The holder takes the picture behind the object (an empty one for an
    // object that is not a picture).
    static void HoldPicture(CPictureHolder& holder, LPDISPATCH object);

    // ---- [cexports] C interface

    // The control's 32-bit number for hosts (what its QltStruct method
    // answers): given by the platform layer's table of live objects when
    // the control is made and forgotten when it is destroyed, so that a
    // stale number finds nothing.
    int32_t StructNumber() const;
    // The control with that number, or null for a stale or foreign number.
    static CQLT32Ctrl* FromStructNumber(int32_t number);
    // Registration in the table (the constructor) and leaving it (the
    // destructor).
    void RegisterStructNumber();
    void ForgetStructNumber();

    // ---- HTML export: the bullet-image map and the export state, made and
    // destroyed with the control, and the bullet typeface name (string
    // resource 101) loaded at construction.
    CHtmlBulletMap* GetBulletMap() const { return m_bulletMap; }
    CHtmlExportState* GetHtmlExportState() const { return m_htmlExport; }
    const char* GetBulletTypeface() const { return m_bulletTypeface.c_str(); }
    // The methods of the same names: each forwards to the map or the state.
    void AddToBulletMap(int16_t key, const char* fileName);
    int32_t IsBulletUsed(int32_t character);
    void ResetBulletMapUsedFlag();
    void ClearBulletMap();
    void SetHtmlUserDir(const char* folder);
    void SetHtmlFilePrefix(const char* prefix);
    void SetBackgroundTile(const char* pictureFile);
    void ResetHtmlFileNameCounter();
    // A new string the caller frees.
    BSTR GetGeneratedAuxFileList();

protected:
    CONTROLDATA m_data;
    HWND m_hWndEngine = nullptr;
    IQltEvents* m_events = nullptr;
    int m_runMode = 2;
    CQltDropTarget* m_dropTarget = nullptr;
    CQltDataSource* m_dataSource = nullptr;
    CQltRenderData* m_renderData = nullptr;
    CHtmlBulletMap* m_bulletMap = nullptr;
    CHtmlExportState* m_htmlExport = nullptr;
    std::string m_bulletTypeface;

    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
};

// The document of a control, created zero-filled and initialised on first
// use; the control owns it until DestroyControlDocument.
TEXT* EnsureControlDocument(CQLT32Ctrl* control);
// Frees the control's document the way window destruction does.
void DestroyControlDocument(CQLT32Ctrl* control);
// The document reset of the engine context (TEXTCTX::ResetDocument) in a
// context of the control's own.
void ResetDocument(CQLT32Ctrl* control, int createDefaultFont);

// ---- live controls

// Adding lists the control once and starts the one-second timer when none
// runs.  Removing stops the timer, drops the control's entry (when listed)
// and sends 1324 with 1 to the first control left, which starts the timer
// again.
int AddLiveControl(CQLT32Ctrl* control);
int RemoveLiveControl(CQLT32Ctrl* control);
// The timer: started when none runs (thread timer, 1000 ms); each tick
// sends 1324 with 0 to one listed control, going round the list.
void StartLiveTimer();
void StopLiveTimer();
void CALLBACK LiveTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
int FindLiveControl(const CQLT32Ctrl* control);
CQLT32Ctrl* FindControlByWindow(HWND window);
int LiveControlCount();
CQLT32Ctrl* LiveControlAt(int index);
// Counts a destroyed control window; the guarded firers see the change.
void NoteWindowDestroyed();
// Whether the control went away since the destroyed-window counter stood
// at before: the counter moved and the control is no longer listed.
int ControlGoneSince(const CQLT32Ctrl* control, uint32_t before);

// ---- guarded event firers: each answers whether the control went away
// during the event (1) or not (0) where the engine needs to know.

void FireQLTChange(CQLT32Ctrl* control, int32_t kind, int32_t newValue, int32_t oldValue);
int FireErrorEvent(CQLT32Ctrl* control, HWND window, int32_t code, const char* text);
// QLTGet: data (consumed, may be null) in, a new heap copy (100 spare bytes)
// of what the host left out, or null; failed = 1 when the control went away.
char* FireQLTGET(CQLT32Ctrl* control, int32_t* outLength, char* data, int16_t flag, int* failed);
// QLTPut: the flag the host left (0 when the control went away); the host's
// string goes to *out when given.
int16_t FireQLTPUT(CQLT32Ctrl* control, int16_t flag, const char* data, int32_t length, std::string* out);
void FireQLTVScrollClick(CQLT32Ctrl* control, int32_t value);
void FireQLTHScrollClick(CQLT32Ctrl* control, int32_t value);
int FirePrintEndPage(CQLT32Ctrl* control, int16_t page, int16_t* last);
int FirePrintStartPage(CQLT32Ctrl* control, int16_t page, int32_t* y, int32_t* x);
int FirePrintThisPage(CQLT32Ctrl* control, int16_t page, char* text90, int16_t* skip);
// ExternOleAction: the values the host left go back through the pointers
// (a null pointer passes a local zero; the kind's changes are dropped).
int FireExternOleAction(CQLT32Ctrl* control, int16_t* action, const char* kind, int32_t* value1, int32_t* value2,
                        int16_t* verb, int32_t* extra, std::string* text);
// KeyPress: the key as the host left it.
int16_t FireKeyPress(CQLT32Ctrl* control, int16_t key);
void RequestResize(CQLT32Ctrl* control);
// Repaints the whole client area: the window scrolled by -5400 with its
// children and invalidated.  The scroll call's result, 0 for no window.
BOOL InvalidateWithChildren(HWND window);
void RequestResizeWidth(CQLT32Ctrl* control, int32_t width);
