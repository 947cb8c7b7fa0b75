// CRichTextEditor: the rich-text edit field of dialogs and section pages.
// A static placeholder on the dialog template becomes the field; the field
// borrows a hidden editor from the pool when it is made, shows it over its
// own client area while its window lives and gives it back when it goes.
//
// CRichTextEditor_CmdRouter: shared by the fields of one page, it sends the
// page's formatting commands to the field that had the focus last.
//
// DDX_RichTextEditor exchanges a field's text with a rich-text value.
#pragma once
#include <afxwin.h>

#include <uisupport/Static2.h>

#include "RichTextEditor.h"

class CRTFEngine;
class CRTFPlus;

class AFX_EXT_CLASS CRichTextEditor_CmdRouter : public CCmdTarget {
    DECLARE_DYNAMIC(CRichTextEditor_CmdRouter)
public:
    CRichTextEditor_CmdRouter();
    ~CRichTextEditor_CmdRouter() override;

    // The editor that reported the focus last; null forgets it.
    void OnSetFocus(IRichTextEditor* pEditor);
    IRichTextEditor* GetFocusedEditor() const { return m_pFocusedEditor; }

    // The focused editor first; what it does not take, the router's own
    // routing.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    IRichTextEditor* m_pFocusedEditor;
};

class AFX_EXT_CLASS CRichTextEditor : public CStatic2, public IRichTextEditor::CEventTarget {
    DECLARE_DYNAMIC(CRichTextEditor)
public:
    // Borrows an editor of the kind at once: single-line fields pass
    // FLAGS_SINGLELINE, multi-line ones FLAGS_NONE or FLAGS_NEEDS_CONTROL.
    // The router is not owned and may be null.
    explicit CRichTextEditor(IRichTextEditor::FLAGS flags = IRichTextEditor::FLAGS_NONE,
                             CRichTextEditor_CmdRouter* pRouter = nullptr);
    // Gives the editor back to the pool.
    ~CRichTextEditor() override;
    CRichTextEditor(const CRichTextEditor&) = delete;
    CRichTextEditor& operator=(const CRichTextEditor&) = delete;

    IRichTextEditor& GetIEditor();
    const IRichTextEditor& GetIEditor() const;

    // The editor first, then the field's own routing.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void CanvasDraw(CDC* pDC, const CRect& rect) override;

    // Tells the router, when there is one.
    void IRichTextEditor_OnSetFocus(IRichTextEditor* pEditor) override;

protected:
    // Shows the borrowed editor as a child over the field.
    void PreSubclassWindow() override;
    // The editor's window over the field's client area.
    void FitEditor();

    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CRichTextEditor_CmdRouter* m_pRouter;
    CRTFEngine* m_pEngine;
};

// Saving: the value takes the field's RTF of the whole text (so that RTF
// without characters becomes the empty string).  Loading: the field takes
// the value's RTF; an empty field then starts typing in the value's default
// character format; the undo history starts empty with undo on.  The
// control must be a CRichTextEditor; another window throws
// CNotSupportedException, as a missing control does.
AFX_EXT_API void DDX_RichTextEditor(CDataExchange* pDX, int nIDC, CRTFPlus& value);
