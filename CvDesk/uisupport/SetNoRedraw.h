// Scope lock that suspends the repainting of one window while a list or a
// view is refilled.  Locks nest per window across all objects of a module:
// only the outermost switches redrawing off, and only its release switches
// it on again.  Releasing does not invalidate; the caller repaints.
#pragma once
#include <afxwin.h>

class CSetNoRedraw : public CObject {
public:
    explicit CSetNoRedraw(CWnd* wnd);
    ~CSetNoRedraw() override;
    CSetNoRedraw(const CSetNoRedraw&) = delete;
    CSetNoRedraw& operator=(const CSetNoRedraw&) = delete;

protected:
    CWnd* m_pWnd;
};
