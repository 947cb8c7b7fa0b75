// How one child follows its parent's size: the parts (in percent) of the
// parent's size change that its left and top edges and its width and
// height take on, measured from the rectangles recorded when it was bound.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CResizeBinding : public CObject {
public:
    CResizeBinding(CWnd* pChild, int nLeft, int nTop, int nWidth, int nHeight);
    ~CResizeBinding() override;

    // Stores the child and the shares and records the child's rectangle in
    // its parent's client coordinates and the parent's client size.
    void Set(CWnd* pChild, int nLeft, int nTop, int nWidth, int nHeight);
    // Adds the child's new place to a deferred-positioning pass; nothing
    // when it has not changed or a window has gone.
    void OnSizeChange(HDWP hdwp) const;

    // The rectangle the child takes for the parent's current client size.
    CRect CalcRect(CSize parentClient) const;

protected:
    CWnd* m_pChild = nullptr;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    CRect m_rcChild;
    CSize m_sizeParent;
};
