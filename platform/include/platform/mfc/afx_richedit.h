// CRichEditCtrl: the class library's object for the platform's rich-edit
// control ("RichEdit20A").  Its members send the control's messages; Create
// makes a child of the control's class, which AfxInitRichEdit2 loads.
#pragma once
#include <afxwin.h>
#include <richedit.h>
#include <richole.h>

// Loads the rich-edit library that registers "RichEdit20A" (once per
// process); TRUE when the class is there.
PLATFORM_API BOOL AFXAPI AfxInitRichEdit2();
// The same, for code written against version 1.
PLATFORM_API BOOL AFXAPI AfxInitRichEdit();

class PLATFORM_API CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    CRichEditCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Text and selection.
    void GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, (LPARAM)&cr); }
    void GetSel(LONG& nStartChar, LONG& nEndChar) const;
    void SetSel(CHARRANGE& cr) { SendMessage(EM_EXSETSEL, 0, (LPARAM)&cr); }
    void SetSel(LONG nStartChar, LONG nEndChar);
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE) {
        SendMessage(EM_REPLACESEL, (WPARAM)bCanUndo, (LPARAM)lpszNewText);
    }
    CString GetSelText() const;
    LONG GetSelText(LPSTR lpBuf) const { return (LONG)SendMessage(EM_GETSELTEXT, 0, (LPARAM)lpBuf); }
    WORD GetSelectionType() const { return (WORD)SendMessage(EM_SELECTIONTYPE); }
    void HideSelection(BOOL bHide, BOOL bPerm) { SendMessage(EM_HIDESELECTION, (WPARAM)bHide, (LPARAM)bPerm); }
    LONG GetTextLength() const { return (LONG)SendMessage(WM_GETTEXTLENGTH); }
    LONG GetTextLengthEx(DWORD dwFlags, UINT uCodePage = CP_ACP) const;
    // The characters from nFirst to nLast (-1: the end of the text).
    int GetTextRange(int nFirst, int nLast, CString& refString) const;
    void LimitText(LONG nChars = 0) { SendMessage(EM_EXLIMITTEXT, 0, (LPARAM)nChars); }
    LONG GetLimitText() const { return (LONG)SendMessage(EM_GETLIMITTEXT); }

    // Formats.
    DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
    DWORD GetDefaultCharFormat(CHARFORMAT2& cf) const;
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
    DWORD GetSelectionCharFormat(CHARFORMAT2& cf) const;
    BOOL SetDefaultCharFormat(CHARFORMAT& cf);
    BOOL SetDefaultCharFormat(CHARFORMAT2& cf);
    BOOL SetSelectionCharFormat(CHARFORMAT& cf);
    BOOL SetSelectionCharFormat(CHARFORMAT2& cf);
    BOOL SetWordCharFormat(CHARFORMAT& cf);
    BOOL SetWordCharFormat(CHARFORMAT2& cf);
    DWORD GetParaFormat(PARAFORMAT& pf) const;
    DWORD GetParaFormat(PARAFORMAT2& pf) const;
    BOOL SetParaFormat(PARAFORMAT& pf);
    BOOL SetParaFormat(PARAFORMAT2& pf);
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr) {
        return (COLORREF)SendMessage(EM_SETBKGNDCOLOR, (WPARAM)bSysColor, (LPARAM)cr);
    }

    // Options, modes and notifications.
    LONG GetEventMask() const { return (LONG)SendMessage(EM_GETEVENTMASK); }
    DWORD SetEventMask(DWORD dwEventMask) { return (DWORD)SendMessage(EM_SETEVENTMASK, 0, (LPARAM)dwEventMask); }
    UINT GetOptions() const { return (UINT)SendMessage(EM_GETOPTIONS); }
    void SetOptions(WORD wOp, DWORD dwFlags) { SendMessage(EM_SETOPTIONS, (WPARAM)wOp, (LPARAM)dwFlags); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, (WPARAM)bReadOnly); }
    UINT GetTextMode() const { return (UINT)SendMessage(EM_GETTEXTMODE); }
    BOOL SetTextMode(UINT fMode) { return !SendMessage(EM_SETTEXTMODE, (WPARAM)fMode); }
    BOOL GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY); }
    void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, (WPARAM)bModified); }
    void GetRect(LPRECT lpRect) const { SendMessage(EM_GETRECT, 0, (LPARAM)lpRect); }
    void SetRect(LPCRECT lpRect) { SendMessage(EM_SETRECT, 0, (LPARAM)lpRect); }

    // Lines and positions.
    int GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT); }
    int GetLine(int nIndex, LPSTR lpszBuffer) const {
        return (int)SendMessage(EM_GETLINE, (WPARAM)nIndex, (LPARAM)lpszBuffer);
    }
    int GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const;
    int LineIndex(int nLine = -1) const { return (int)SendMessage(EM_LINEINDEX, (WPARAM)nLine); }
    LONG LineFromChar(LONG nIndex) const { return (LONG)SendMessage(EM_EXLINEFROMCHAR, 0, (LPARAM)nIndex); }
    int LineLength(int nLine = -1) const { return (int)SendMessage(EM_LINELENGTH, (WPARAM)nLine); }
    void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, (WPARAM)nChars, nLines); }
    int GetFirstVisibleLine() const { return (int)SendMessage(EM_GETFIRSTVISIBLELINE); }
    CPoint PosFromChar(UINT nChar) const;
    int CharFromPos(CPoint pt) const;

    // Editing.
    BOOL CanUndo() const { return (BOOL)SendMessage(EM_CANUNDO); }
    BOOL CanRedo() const { return (BOOL)SendMessage(EM_CANREDO); }
    BOOL Undo() { return (BOOL)SendMessage(EM_UNDO); }
    BOOL Redo() { return (BOOL)SendMessage(EM_REDO); }
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    BOOL CanPaste(UINT nFormat = 0) const { return (BOOL)SendMessage(EM_CANPASTE, (WPARAM)nFormat); }

    // OLE.  GetIRichEditOle's interface carries a reference the caller
    // releases; SetOLECallback makes the control hold one of its own.
    IRichEditOle* GetIRichEditOle() const;
    BOOL SetOLECallback(IRichEditOleCallback* pCallback) {
        return (BOOL)SendMessage(EM_SETOLECALLBACK, 0, (LPARAM)pCallback);
    }
};
