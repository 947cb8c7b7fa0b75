#include "ResizeBindings.h"

CResizeBindings::CResizeBindings() : m_map(10) {}

CResizeBindings::~CResizeBindings() { DeleteAll(); }

void CResizeBindings::Add(CWnd* pChild, int nLeft, int nTop, int nWidth, int nHeight) {
    auto* binding = new CResizeBinding(pChild, nLeft, nTop, nWidth, nHeight);
    CResizeBinding* previous = nullptr;
    if (m_map.Lookup(pChild, previous)) delete previous;
    m_map.SetAt(pChild, binding);
}

void CResizeBindings::Set(CWnd* pChild, int nLeft, int nTop, int nWidth, int nHeight) {
    if (CResizeBinding* binding = GetBinding(pChild)) binding->Set(pChild, nLeft, nTop, nWidth, nHeight);
}

void CResizeBindings::Delete(CWnd* pChild) {
    CResizeBinding* binding = nullptr;
    if (!m_map.Lookup(pChild, binding)) return;
    delete binding;
    m_map.RemoveKey(pChild);
}

void CResizeBindings::DeleteAll() {
    POSITION pos = m_map.GetStartPosition();
    while (pos != nullptr) {
        CWnd* child = nullptr;
        CResizeBinding* binding = nullptr;
        m_map.GetNextAssoc(pos, child, binding);
        delete binding;
    }
    m_map.RemoveAll();
}

CResizeBinding* CResizeBindings::GetBinding(CWnd* pChild) const {
    CResizeBinding* binding = nullptr;
    return m_map.Lookup(pChild, binding) ? binding : nullptr;
}

void CResizeBindings::OnSizeChange() const {
    if (m_map.IsEmpty()) return;
    HDWP hdwp = ::BeginDeferWindowPos(static_cast<int>(m_map.GetCount()));
    if (hdwp == nullptr) return;
    POSITION pos = m_map.GetStartPosition();
    while (pos != nullptr) {
        CWnd* child = nullptr;
        CResizeBinding* binding = nullptr;
        m_map.GetNextAssoc(pos, child, binding);
        binding->OnSizeChange(hdwp);
    }
    ::EndDeferWindowPos(hdwp);
}
