// CRulerTabDialog: the modeless "Tabs" dialog of the ruler.  It lists the
// tab stops of the paragraph, shows one of them with its alignment, and
// sets, clears or clears all of them.  It never changes the ruler's copy
// itself: each change goes to the ruler as a ruler message, which the ruler
// passes on to its notification window.  Cancel puts back the tab stops
// there were when the dialog was shown.
#pragma once
#include <Dialog2.h>
#include <uisupport/Edit2.h>

#include "Ruler.h"

class AFX_EXT_CLASS CRulerTabDialog : public CDialog2 {
public:
    // SetCurrentTab's position for "no tab": the field stays empty.
    static constexpr LONG kNoPosition = -1;

    explicit CRulerTabDialog(CWnd* pParent);
    ~CRulerTabDialog() override;

    void SetRuler(CRulerControl* pRuler) { m_pRuler = pRuler; }
    void UseInches();
    void UseCentimeters();
    BOOL IsInches() const { return m_bInches; }
    double GetTwipsPerUnit() const { return m_dTwipsPerUnit; }

    // Shows the position in the field, checks the alignment's button
    // (0 left, 1 centre, 2 right) and selects the position's list entry.
    void SetCurrentTab(int nAlignment, LONG lPosition);
    void AddTabToList(LONG lPosition);
    void ClearTabList();
    // Keeps the ruler's tab stops; RestoreTabState puts them back.
    void SaveTabState();
    void RestoreTabState();

    // A position as the dialog shows it: "1.25"" or "3.20 cm".
    CString FormatPosition(LONG lPosition) const;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnSet();
    afx_msg void OnClear();
    afx_msg void OnClearall();
    afx_msg void OnSelchangeTablist();
    afx_msg void OnAleft();
    afx_msg void OnAcenter();
    afx_msg void OnAright();
    afx_msg void OnUpdatePosition();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

private:
    LRESULT SendRuler(UINT message, WPARAM wParam, LPARAM lParam);
    CString FieldText() const;
    // The position the field names: a tab stop of the ruler shown with
    // exactly that text, else the field's number in units, rounded up to
    // hundredths when bRoundUp; the number as the field gives it otherwise.
    LONG FieldPosition(BOOL bRoundUp) const;
    int CheckedAlignment() const;
    void FieldTextFromTab(LONG lPosition);
    void SetFieldText(const CString& text);

    CListBox m_listTabs;
    CEdit2 m_editPosition;
    CButton m_radioLeft;
    CButton m_radioCenter;
    CButton m_radioRight;
    BOOL m_bInches;
    double m_dTwipsPerUnit;
    CRulerControl* m_pRuler;
    CRulerControl::TABSTOP m_savedTabs[CRulerControl::MAX_TABS];
    int m_nSavedTabCount;
    // While the dialog writes the field itself, typing is not assumed.
    BOOL m_bSettingField;
};
