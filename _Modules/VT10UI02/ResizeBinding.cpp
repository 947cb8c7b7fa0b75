#include "ResizeBinding.h"

namespace {

// The child's window rectangle in its parent's client coordinates.
CRect ChildRectInParent(HWND child, HWND parent) {
    CRect rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

CResizeBinding::CResizeBinding(CWnd* pChild, int nLeft, int nTop, int nWidth, int nHeight) {
    Set(pChild, nLeft, nTop, nWidth, nHeight);
}

CResizeBinding::~CResizeBinding() = default;

void CResizeBinding::Set(CWnd* pChild, int nLeft, int nTop, int nWidth, int nHeight) {
    m_pChild = pChild;
    m_nLeft = nLeft;
    m_nTop = nTop;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_rcChild.SetRectEmpty();
    m_sizeParent = CSize(0, 0);
    HWND child = pChild ? pChild->GetSafeHwnd() : nullptr;
    HWND parent = child ? ::GetParent(child) : nullptr;
    if (child == nullptr || parent == nullptr) return;
    m_rcChild = ChildRectInParent(child, parent);
    CRect client;
    ::GetClientRect(parent, &client);
    m_sizeParent = client.Size();
}

CRect CResizeBinding::CalcRect(CSize parentClient) const {
    const int dx = parentClient.cx - m_sizeParent.cx;
    const int dy = parentClient.cy - m_sizeParent.cy;
    const int left = m_rcChild.left + m_nLeft * dx / 100;
    const int top = m_rcChild.top + m_nTop * dy / 100;
    const int width = m_rcChild.Width() + m_nWidth * dx / 100;
    const int height = m_rcChild.Height() + m_nHeight * dy / 100;
    return CRect(left, top, left + width, top + height);
}

void CResizeBinding::OnSizeChange(HDWP hdwp) const {
    HWND child = m_pChild ? m_pChild->GetSafeHwnd() : nullptr;
    if (child == nullptr || !::IsWindow(child)) return;
    HWND parent = ::GetParent(child);
    if (parent == nullptr || !::IsWindow(parent)) return;
    CRect client;
    ::GetClientRect(parent, &client);
    const CRect target = CalcRect(client.Size());
    if (target == ChildRectInParent(child, parent)) return;
    ::DeferWindowPos(hdwp, child, nullptr, target.left, target.top, target.Width(), target.Height(), SWP_NOZORDER);
}
