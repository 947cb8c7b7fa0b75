// CRichQltCmdTarget: the command target of one editor.  It carries the
// handlers and enabling rules of every editing command, ids 900 to 976:
// colours, sizes, alignment, breaks, symbols, effects, the clipboard and
// undo, the font dialog, the face, size and zoom boxes of a toolbar, the
// format queries and the thesaurus.  The bullet commands live in the bullet
// command target it owns and asks first.
#pragma once
#include <afxwin.h>
#include <richedit.h>

#include "CharFormatEx98.h"

class CBulletCmdTarget;
class CComboBox;
class CRichQlt;

class AFX_EXT_CLASS CRichQltCmdTarget : public CCmdTarget {
    DECLARE_DYNAMIC(CRichQltCmdTarget)
public:
    // One row of the font sizes: menu text, points, command id.
    struct TABLE {
        const char* text;
        UINT points;
        UINT id;
    };
    // The ten sizes of the size commands, smallest first.
    static const TABLE m_table[10];

    // A face change in progress: the selection it applies to and the
    // selection's format, which the caller changes between the two steps.
    struct FACE_CHANGE_STATE {
        LONG nStart = 0;
        LONG nEnd = 0;
        CCharFormatEx98 format;
        // Whether the selection held regular text and symbols when the
        // change began; the format's own word no longer tells once the
        // caller has given it a face.
        int bMixedSymbol = 0;
    };

    // The editor is not owned; the bullet target is made for it.
    explicit CRichQltCmdTarget(CRichQlt* pQlt);
    ~CRichQltCmdTarget() override;

    // The points of the size command id; the first row's when none matches.
    static UINT GetFontSizePoints(UINT id);
    // Appends the ten sizes as string items in table order; TRUE.
    static int AppendFontSizeMenuItems(CMenu* pMenu);

    // The face, size and zoom boxes (944 to 946, the combo box as extra)
    // and the colour by value (952, the colour as extra) are executed here;
    // then the bullet target is asked, then this target's own map.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Applies the format's defined attributes to the selection.
    void OnCharFormat2(CHARFORMAT2A* pCF);
    // Applies the alignment (1 left, 2 right, 3 centre, 4 justify) when the
    // record's alignment mask is set.
    void OnParaFormat2(PARAFORMAT2* pPF);

protected:
    // Whether a box may show the editor's state: neither it nor its edit
    // part has the focus, and its list is not dropped down.
    static int CanUpdateComboBox(CComboBox* pComboBox);
    // The box an update or an execution names; NULL when it is none or has
    // no window.
    static CComboBox* ComboBoxOf(void* pObject);

    // Begin (TRUE): remembers the selection and reads its format into the
    // state.  End (FALSE): applies the state's format to the remembered
    // selection, asking first when the selection held regular text and
    // symbols.  FALSE when the user cancelled that question and nothing
    // was applied.
    int FaceChangeHelper(FACE_CHANGE_STATE* pState, int bBegin);

    // The selection's format with every mask on.
    CCharFormatEx98 GetSelectionFormat();
    // Applies a format to the selection; with bFocus the control gets the
    // keyboard focus afterwards.
    void ApplyFormat(const CCharFormatEx98& format, BOOL bFocus);
    void SetFocusToControl();
    // A single-line editor scrolls back to its top line.
    void ScrollSingleLineToTop();
    BOOL IsSingleLine();
    BOOL IsReadOnly();
    // The reference device context of the host, for the dialogs to measure.
    static CDC* GetLayoutDC();
    static BOOL IsThesaurusOn();

    // Bold or italic on for all of the selection when it is not on for all
    // of it, else off; symbol fonts and symbol bullets keep their faces.
    void ToggleEffect(CCharFormatEx98::EFFECT effect);
    void SetTextColor(COLORREF color);

    void OnFontFaceBox(CComboBox* pComboBox);
    void OnFontSizeBox(CComboBox* pComboBox);
    void OnZoomBox(CComboBox* pComboBox);
    // Shows the text in the box: the item it begins, else as typed.
    static void ShowInComboBox(CComboBox* pComboBox, const CString& text);

    afx_msg void OnColor(UINT nID);
    afx_msg void OnUpdateColor(CCmdUI* pCmdUI);
    afx_msg void OnFontSize(UINT nID);
    afx_msg void OnUpdateFontSize(CCmdUI* pCmdUI);
    // 926 centre, 927 justify, 928 right, 929 left.
    afx_msg void OnAlignment(UINT nID);
    afx_msg void OnUpdateAlignment(CCmdUI* pCmdUI);
    afx_msg void OnPageBreak();
    afx_msg void OnUpdatePageBreak(CCmdUI* pCmdUI);
    afx_msg void OnSoftReturn();
    afx_msg void OnUpdateSoftReturn(CCmdUI* pCmdUI);
    afx_msg void OnInsertSymbol();
    afx_msg void OnUpdateInsertSymbol(CCmdUI* pCmdUI);
    afx_msg void OnBold();
    afx_msg void OnUpdateBold(CCmdUI* pCmdUI);
    afx_msg void OnItalic();
    afx_msg void OnUpdateItalic(CCmdUI* pCmdUI);
    afx_msg void OnUnderline();
    afx_msg void OnUpdateUnderline(CCmdUI* pCmdUI);
    afx_msg void OnSelectAll();
    afx_msg void OnUpdateSelectAll(CCmdUI* pCmdUI);
    afx_msg void OnInsertPicture();
    afx_msg void OnUpdateInsertPicture(CCmdUI* pCmdUI);
    afx_msg void OnCopy();
    afx_msg void OnUpdateCopy(CCmdUI* pCmdUI);
    afx_msg void OnCut();
    afx_msg void OnUpdateCut(CCmdUI* pCmdUI);
    afx_msg void OnPaste();
    afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
    afx_msg void OnUndo();
    afx_msg void OnUpdateUndo(CCmdUI* pCmdUI);
    afx_msg void OnFontDialog();
    afx_msg void OnUpdateFontDialog(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFontFaceBox(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFontSizeBox(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomBox(CCmdUI* pCmdUI);
    afx_msg void OnUpdateCharFormatQuery(CCmdUI* pCmdUI);
    afx_msg void OnUpdateParaFormatQuery(CCmdUI* pCmdUI);
    afx_msg void OnThesaurus();
    afx_msg void OnUpdateThesaurus(CCmdUI* pCmdUI);
    afx_msg void OnSynonym(UINT nID);
    DECLARE_MESSAGE_MAP()

    CRichQlt* m_pQlt;
    CBulletCmdTarget* m_pBulletCmdTarget;
};
