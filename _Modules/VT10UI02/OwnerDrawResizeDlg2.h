// The resizable dialog: a painted size grip that answers as the bottom-
// right sizing border, tracking limits while the user drags, resize
// bindings that move and stretch the children, and a process-wide memory
// of each dialog's last size (by its dialog key), kept for the run only.
#pragma once
#include "OwnerDrawDlg.h"
#include "ResizeBindings.h"

#include <uisupport/TransparentDIBSection.h>

#include <afxtempl.h>

class AFX_EXT_CLASS COwnerDrawResizeDlg2 : public COwnerDrawDlg {
public:
    COwnerDrawResizeDlg2(UINT nIDTemplate, CWnd* pParent, HINSTANCE hModule);
    COwnerDrawResizeDlg2();
    ~COwnerDrawResizeDlg2() override;

    void SetMinimumTrackingSize(CSize size) { m_sizeMinTrack = size; }
    void SetMaximumTrackingSize(CSize size) { m_sizeMaxTrack = size; }
    // The current window size becomes the limit.
    void SetMinimumTrackingSize();
    void SetMaximumTrackingSize();
    CSize GetMinimumTrackingSize() const { return m_sizeMinTrack; }
    CSize GetMaximumTrackingSize() const { return m_sizeMaxTrack; }

    // FALSE removes the sizing border, keeping the client size; TRUE does
    // nothing.
    void EnableResizeBorder(BOOL bEnable);
    BOOL IsResizableBorder() const;
    // The grip's rectangle in screen coordinates.
    void GetGripRect(CRect* pRect);
    void DrawResizeGrip(CDC* pDC);

    // Save TRUE remembers the window's size under the dialog key; FALSE
    // brings back a remembered size, keeping the window's centre.
    void PersistResize_Exchange(BOOL bSave);
    void PersistResize_Restore() { PersistResize_Exchange(FALSE); }

    BOOL OnInitDialog() override;
    void CanvasDraw(CDC* pDC, const CRect& rect) override;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSizing(UINT nSide, LPRECT lpRect);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CTransparentDIBSection m_gripImage;
    CSize m_sizeMinTrack;
    CSize m_sizeMaxTrack;
    CResizeBindings m_resizeBindings;

    // The remembered window sizes of the process, by dialog key.
    static CMap<CString, const CString&, CSize, CSize> m_persistResizeMap;

private:
    void Construct();
};
