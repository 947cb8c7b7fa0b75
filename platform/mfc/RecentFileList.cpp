// CRecentFileList: the recently used files, their menu items and their
// place in the profile.
#include <afxwin.h>
#include <afxadv.h>
#include <shlwapi.h>

#include <algorithm>

namespace {

// The file's name without its folder.
CString NameOf(const CString& path) { return CString(::PathFindFileNameA(path)); }

bool SamePath(const CString& a, const CString& b) {
    // Paths are compared as the file system sees them: '\' and '/' alike.
    CString x = a, y = b;
    x.Replace('\\', '/');
    y.Replace('\\', '/');
    return x == y;
}

// A path shortened to cchMax characters: the start of the path, "...", and
// as much of its end as fits, the file name whole when bAtLeastName.
CString Abbreviate(const CString& path, int cchMax, BOOL bAtLeastName) {
    if (path.GetLength() <= cchMax) return path;
    const CString name = NameOf(path);
    if (name.GetLength() + 4 >= cchMax) return bAtLeastName ? name : path.Left(cchMax);
    // The first folder ("/home" or "C:\"), then "...", then the tail.
    const int firstSep = std::max(path.Find('/', 1), path.Find('\\', 1));
    CString head = firstSep > 0 ? path.Left(firstSep + 1) : CString();
    const int room = cchMax - head.GetLength() - 3;
    if (room < name.GetLength() + 1) head.Empty();
    const int tail = std::min(path.GetLength(), cchMax - head.GetLength() - 3);
    return head + "..." + path.Right(tail);
}

}  // namespace

CRecentFileList::CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nSize(std::max(1, std::min(nSize, 16))), m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat),
      m_nStart(nStart), m_nMaxDisplayLength(nMaxDispLen), m_arrNames(static_cast<size_t>(m_nSize)) {}

CRecentFileList::~CRecentFileList() = default;

void CRecentFileList::Add(LPCSTR lpszPathName) {
    if (lpszPathName == nullptr || *lpszPathName == '\0') return;
    char full[MAX_PATH] = {};
    const DWORD n = ::GetFullPathNameA(lpszPathName, MAX_PATH, full, nullptr);
    const CString path = (n > 0 && n < MAX_PATH) ? CString(full) : CString(lpszPathName);
    // Where it is already, or the last place; the ones before move down.
    int at = m_nSize - 1;
    for (int i = 0; i < m_nSize; ++i)
        if (SamePath(m_arrNames[static_cast<size_t>(i)], path)) {
            at = i;
            break;
        }
    for (int i = at; i > 0; --i) m_arrNames[static_cast<size_t>(i)] = m_arrNames[static_cast<size_t>(i - 1)];
    m_arrNames[0] = path;
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nSize) return;
    for (int i = nIndex; i < m_nSize - 1; ++i) m_arrNames[static_cast<size_t>(i)] = m_arrNames[static_cast<size_t>(i + 1)];
    m_arrNames[static_cast<size_t>(m_nSize - 1)].Empty();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const {
    if (nIndex < 0 || nIndex >= m_nSize) return FALSE;
    const CString& path = m_arrNames[static_cast<size_t>(nIndex)];
    if (path.IsEmpty()) return FALSE;
    // A file in the current folder shows by its name alone.
    if (lpszCurDir != nullptr && nCurDir > 0 && path.GetLength() > nCurDir &&
        SamePath(path.Left(nCurDir), CString(lpszCurDir, nCurDir)) && path.Find('/', nCurDir) < 0 &&
        path.Find('\\', nCurDir) < 0) {
        strName = path.Mid(nCurDir);
        return TRUE;
    }
    strName = m_nMaxDisplayLength > 0 ? Abbreviate(path, m_nMaxDisplayLength, bAtLeastName) : NameOf(path);
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
    CMenu* pMenu = pCmdUI->m_pMenu;
    if (m_strOriginal.IsEmpty() && pMenu != nullptr) pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    if (m_arrNames[0].IsEmpty()) {
        // No file yet: the item keeps its own text, greyed.
        if (!m_strOriginal.IsEmpty()) pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (pMenu == nullptr) return;
    for (int i = 0; i < m_nSize; ++i) pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    char curDir[MAX_PATH + 1] = {};
    DWORD nCurDir = ::GetCurrentDirectoryA(MAX_PATH, curDir);
    if (nCurDir > 0 && nCurDir < MAX_PATH && curDir[nCurDir - 1] != '/') curDir[nCurDir++] = '/';
    CString strName;
    for (int i = 0; i < m_nSize; ++i) {
        if (!GetDisplayName(strName, i, curDir, static_cast<int>(nCurDir))) break;
        // '&' in a name is shown, not a mnemonic.
        strName.Replace("&", "&&");
        // Items are numbered &1 ... &9, 1&0, then 11 ...
        const int nItem = static_cast<int>((static_cast<UINT>(i) + m_nStart) % 16) + 1;
        CString label;
        if (nItem > 10)
            label.Format("%d ", nItem);
        else if (nItem == 10)
            label = "1&0 ";
        else
            label.Format("&%d ", nItem);
        pMenu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID++, label + strName);
    }
    // The handler's position is the last item added.
    pCmdUI->m_nIndex--;
    pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList() {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) return;
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        m_arrNames[static_cast<size_t>(i)] = pApp->GetProfileString(m_strSectionName, entry, nullptr);
    }
}

void CRecentFileList::WriteList() {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) return;
    // The section is written afresh: entries of files no longer listed go.
    pApp->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < m_nSize; ++i) {
        if (m_arrNames[static_cast<size_t>(i)].IsEmpty()) break;
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        pApp->WriteProfileString(m_strSectionName, entry, m_arrNames[static_cast<size_t>(i)]);
    }
}
