// The resize bindings of one dialog's children, one per child, applied
// together in one deferred-positioning pass.
#pragma once
#include "ResizeBinding.h"

#include <afxtempl.h>

class AFX_EXT_CLASS CResizeBindings : public CObject {
public:
    CResizeBindings();
    ~CResizeBindings() override;
    CResizeBindings(const CResizeBindings&) = delete;
    CResizeBindings& operator=(const CResizeBindings&) = delete;

    // A new binding of the child, replacing any earlier one.
    void Add(CWnd* pChild, int nLeft, int nTop, int nWidth, int nHeight);
    // Re-binds a child that has a binding; nothing otherwise.
    void Set(CWnd* pChild, int nLeft, int nTop, int nWidth, int nHeight);
    void Delete(CWnd* pChild);
    void DeleteAll();
    int GetCount() const { return static_cast<int>(m_map.GetCount()); }
    void OnSizeChange() const;

protected:
    CResizeBinding* GetBinding(CWnd* pChild) const;

    CMap<CWnd*, CWnd*, CResizeBinding*, CResizeBinding*> m_map;
};
