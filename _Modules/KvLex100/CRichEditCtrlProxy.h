// CRichEditCtrlProxy: what the check-while-typing thread needs of a
// rich-edit window, for any editor that can answer it.
#pragma once
#include <afxwin.h>
#include <richedit.h>

class AFX_EXT_CLASS CRichEditCtrlProxy {
public:
    CRichEditCtrlProxy(const CRichEditCtrlProxy& other);
    explicit CRichEditCtrlProxy(CWnd* pWnd);
    virtual ~CRichEditCtrlProxy();

    // The window: repainted while lines are checked and sent each line.
    virtual CWnd* GetWnd() = 0;
    // The line holding a character position.
    virtual int LineFromChar(int nChar) = 0;
    // The character position of a line's start; -1 past the last line.
    virtual int LineIndex(int nLine) = 0;
    virtual LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual int GetLineCount() = 0;
    virtual int LineLength(int nChar) = 0;
    virtual int GetLine(int nLine, CString& text) = 0;
    virtual int GetTextLength() = 0;
    virtual void GetSel(CHARRANGE& range) = 0;
    virtual void SetSel(const CHARRANGE& range) = 0;
    virtual CString GetSelText() = 0;
    virtual void ReplaceSel(const char* text, BOOL bCanUndo) = 0;
    virtual WORD GetSelectionType() = 0;
    virtual DWORD GetSelectionCharFormat(CHARFORMAT2& format) = 0;
    virtual BOOL SetSelectionCharFormat(CHARFORMAT2& format) = 0;
    virtual DWORD GetEventMask() = 0;
    virtual DWORD SetEventMask(DWORD mask) = 0;
    virtual void HideSelection(BOOL bHide) = 0;
    virtual int GetFirstVisibleLine() = 0;
    virtual BOOL GetModify() = 0;
    virtual void SetModify(BOOL bModified) = 0;
    // Where the caret goes after a correction; nothing by default.
    virtual void SetCursorPos(int nChar);
    virtual int GetUndoCount();
    // Joins the last changes into one undo step; nothing by default.
    virtual void GroupUndos(int nCount);
};
