// CRichTextEditor_ComboBox: a single-line rich-text field with a drop-down
// button that offers a list of ready-made entries (plain text or RTF).  The
// button or F4 opens the list; a chosen entry goes into the field.
//
// CComboBoxButton is its owner-drawn arrow button and CComboBoxMenu the
// popup menu that shows the list.
//
// DDX_CRichTextEditor_ComboBox exchanges the combo's text with a rich-text
// value.
#pragma once
#include <afxwin.h>

#include <uisupport/Static2.h>

#include "KvCharFormat2.h"
#include "RichTextField.h"

class CRTFPlus;

class AFX_EXT_CLASS CComboBoxButton : public CButton {
    DECLARE_DYNAMIC(CComboBoxButton)
public:
    CComboBoxButton();
    ~CComboBoxButton() override;

    // The combo-box arrow, pushed while the button is held down.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    // Makes the button owner-drawn.
    void PreSubclassWindow() override;
};

class AFX_EXT_CLASS CComboBoxMenu {
public:
    CComboBoxMenu() = delete;

    // Shows the entries as a popup menu whose right edge is at the point,
    // for the owner.  TRUE with the chosen entry's index in *pIndex; FALSE
    // when the menu was dismissed, *pIndex then untouched.
    static BOOL DoPopuUp(CPoint point, CWnd* pOwner, const CStringArray& entries, int* pIndex);

    // The first item's command id; item i has id kFirstItemId + i.
    static constexpr UINT kFirstItemId = 100;
};

class AFX_EXT_CLASS CRichTextEditor_ComboBox : public CStatic2 {
    DECLARE_DYNAMIC(CRichTextEditor_ComboBox)
public:
    // Child ids of the button and of the edit field.
    static constexpr UINT kButtonId = 101;
    static constexpr UINT kEditId = 102;

    // The router is not owned and may be null; a read-only combo's text
    // changes only by choosing an entry.
    explicit CRichTextEditor_ComboBox(CRichTextEditor_CmdRouter* pRouter = nullptr, int bReadOnly = FALSE);
    ~CRichTextEditor_ComboBox() override;
    CRichTextEditor_ComboBox(const CRichTextEditor_ComboBox&) = delete;
    CRichTextEditor_ComboBox& operator=(const CRichTextEditor_ComboBox&) = delete;

    void AddString(const char* text);
    // Every piece between "\n" separators is an entry, empty ones too: n
    // separators give n + 1 entries.
    void AddStrings(const char* text);
    // Removes the entries; the current selection's number stays.
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    // Stores the index and, unless it is -1, puts that entry into the field.
    // Another index outside the entries throws CInvalidArgException and
    // changes nothing.
    void SetCurSel(int nIndex);

    // The format of plain-text entries.
    void SetDefaultCharFormat(const CKvCharFormat2& cf);
    CRichTextEditor& GetEditor() { return m_edit; }

    // The edit field first, then the combo's own routing.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // F4 opens the list.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The static's drawing and a grey frame along the client area.
    void CanvasDraw(CDC* pDC, const CRect& rect) override;

protected:
    void PreSubclassWindow() override;
    // The edit field and the button, where they have no window yet.
    void CreateChildControls();
    // A square as high as the client area at its right end.
    CRect GetButtonRect() const;
    // The client area left of the button.
    CRect GetEditRect() const;
    IRichTextEditor& GetIEditor();
    // RTF goes in as RTF, any other text as plain text in the default
    // format.
    void SetEditorASCIIOrRTF(const char* text);

    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // Opens the list below the edit field.
    afx_msg void OnClick();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnEnable(BOOL bEnable);
    DECLARE_MESSAGE_MAP()

    CComboBoxButton m_button;
    CRichTextEditor m_edit;
    CStringArray m_entries;
    int m_bReadOnly;
    int m_nCurSel;
    CKvCharFormat2 m_defaultCharFormat;
};

// The combo takes the value's default character format; then the text is
// exchanged as DDX_RichTextEditor does, with the combo's edit field.
AFX_EXT_API void DDX_CRichTextEditor_ComboBox(CDataExchange* pDX, int nIDC, CRTFPlus& value);
