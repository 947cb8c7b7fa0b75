#include "SetNoRedraw.h"

#include <map>

namespace {

// The module's lock table: an entry exists only while its count is above 0.
// Touched by the user-interface thread only.
std::map<CWnd*, int>& LockTable() {
    static std::map<CWnd*, int> table;
    return table;
}

}  // namespace

CSetNoRedraw::CSetNoRedraw(CWnd* wnd) : m_pWnd(wnd) {
    int& count = LockTable()[m_pWnd];
    int old = count++;
    if (old == 0 && m_pWnd && ::IsWindow(m_pWnd->GetSafeHwnd()))
        m_pWnd->SendMessage(WM_SETREDRAW, FALSE);
}

CSetNoRedraw::~CSetNoRedraw() {
    auto& table = LockTable();
    auto it = table.find(m_pWnd);
    int old = it == table.end() ? 0 : it->second;
    if (it != table.end() && old - 1 <= 0)
        table.erase(it);
    else if (it != table.end())
        it->second = old - 1;
    if (m_pWnd && ::IsWindow(m_pWnd->GetSafeHwnd()) && old == 1)
        m_pWnd->SendMessage(WM_SETREDRAW, TRUE);
}
