// CFileDialog: the Open and Save As dialogs around GetOpenFileName and
// GetSaveFileName, the answer read back from m_ofn, a multiple selection
// walked name by name, and the Explorer dialog's CDM_ messages while it
// is up.
#include <afxdlgs.h>

#include <shlwapi.h>

#include <cstring>

namespace {

// The length of the string at `offset` of a buffer of `size` characters,
// never reading past the buffer.
size_t BoundedLength(LPCSTR buffer, size_t size, size_t offset) {
    return offset < size ? strnlen(buffer + offset, size - offset) : 0;
}

// The folder and a name joined with the folder's own separator ('/' when
// it has none).
CString JoinPath(const CString& folder, const CString& name) {
    if (folder.IsEmpty()) return name;
    const char last = folder[folder.GetLength() - 1];
    if (last == '\\' || last == '/' || last == ':') return folder + name;
    const int back = folder.ReverseFind('\\'), slash = folder.ReverseFind('/');
    return folder + (back > slash ? '\\' : '/') + name;
}

}  // namespace

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize)
    : CCommonDialog(pParentWnd), m_ofn(m_ofnActual), m_bOpenFileDialog(bOpenFileDialog), m_ofnActual{},
      m_szFileTitle{}, m_szFileName{}, m_bInFileNameOK(FALSE) {
    m_ofn.lStructSize = dwSize != 0 ? dwSize : static_cast<DWORD>(sizeof(m_ofnActual));
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = _MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER | OFN_ENABLESIZING;
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpfnHook = AfxCommDlgProc;
    if (lpszDefExt != nullptr) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName != nullptr) ::lstrcpynA(m_szFileName, lpszFileName, _MAX_PATH);
    if (lpszFilter != nullptr) {
        // "Text (*.txt)|*.txt|All files|*.*||": each '|' becomes the NUL
        // the structure separates its strings with, and the list ends with
        // two NULs even when the caller left off the closing "||".
        m_strFilter = lpszFilter;
        while (m_strFilter.Right(2) != "||") m_strFilter += '|';
        const int nLength = m_strFilter.GetLength();
        char* pch = m_strFilter.GetBuffer(nLength);
        for (int i = 0; i < nLength; ++i)
            if (pch[i] == '|') pch[i] = '\0';
        // No ReleaseBuffer: the string keeps its length across the NULs.
        m_ofn.lpstrFilter = m_strFilter.GetString();
    }
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal() {
    if (m_hWnd != nullptr) return -1;  // already up
    // What follows the initial name is cleared, so that a multiple
    // selection reads cleanly whatever the buffer held before.
    if (m_ofn.lpstrFile != nullptr && m_ofn.nMaxFile > 0) {
        const size_t nLength = BoundedLength(m_ofn.lpstrFile, m_ofn.nMaxFile, 0);
        if (nLength + 1 < m_ofn.nMaxFile) std::memset(m_ofn.lpstrFile + nLength + 1, 0, m_ofn.nMaxFile - nLength - 1);
    }
    auto pfnDialog = m_bOpenFileDialog ? &::GetOpenFileNameA : &::GetSaveFileNameA;
    const BOOL bExplorerHook = (m_ofn.Flags & (OFN_EXPLORER | OFN_ENABLEHOOK)) == (OFN_EXPLORER | OFN_ENABLEHOOK) &&
                               m_ofn.lpfnHook == AfxCommDlgProc;
    const BOOL bResult = RunCommonDialog(m_ofn.hwndOwner, pfnDialog, &m_ofn, bExplorerHook);
    return bResult ? IDOK : IDCANCEL;
}

// ---------------------------------------------------------------------------
// The answer.
BOOL CFileDialog::IsExplorerUp() const {
    return m_hWnd != nullptr && (m_ofn.Flags & OFN_EXPLORER) && !m_bInFileNameOK && ::GetParent(m_hWnd) != nullptr;
}

CString CFileDialog::QueryParent(UINT nMsg) const {
    HWND hDialog = ::GetParent(m_hWnd);
    const LRESULT nNeeded = ::SendMessageA(hDialog, nMsg, 0, 0);
    if (nNeeded <= 1) return CString();
    CString result;
    const int nLength = static_cast<int>(nNeeded);
    ::SendMessageA(hDialog, nMsg, static_cast<WPARAM>(nLength), reinterpret_cast<LPARAM>(result.GetBuffer(nLength)));
    result.ReleaseBuffer();
    return result;
}

CString CFileDialog::GetPathName() const {
    if (IsExplorerUp()) return QueryParent(CDM_GETFILEPATH);
    if (m_ofn.lpstrFile == nullptr) return CString();
    return CString(m_ofn.lpstrFile, static_cast<int>(BoundedLength(m_ofn.lpstrFile, m_ofn.nMaxFile, 0)));
}

CString CFileDialog::GetFileName() const {
    if (IsExplorerUp()) return QueryParent(CDM_GETSPEC);
    const CString path = GetPathName();
    return CString(::PathFindFileNameA(path));
}

CString CFileDialog::GetFileExt() const {
    const CString name = GetFileName();
    LPCSTR ext = ::PathFindExtensionA(name);
    return CString(*ext == '.' ? ext + 1 : ext);
}

CString CFileDialog::GetFileTitle() const {
    CString title = GetFileName();
    const int nDot = title.ReverseFind('.');
    if (nDot > 0) title = title.Left(nDot);
    return title;
}

CString CFileDialog::GetFolderPath() const {
    if (IsExplorerUp()) return QueryParent(CDM_GETFOLDERPATH);
    // After the dialog: the folder of the name chosen (a multiple
    // selection's first string is the folder itself).
    const CString first = GetPathName();
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && GetStartPosition() != nullptr) {
        const size_t nFirst = BoundedLength(m_ofn.lpstrFile, m_ofn.nMaxFile, 0);
        if ((m_ofn.Flags & OFN_EXPLORER) && BoundedLength(m_ofn.lpstrFile, m_ofn.nMaxFile, nFirst + 1) > 0)
            return first;
        if (!(m_ofn.Flags & OFN_EXPLORER) && first.Find(' ') >= 0) return first.Left(first.Find(' '));
    }
    const int nOffset = m_ofn.nFileOffset;
    if (nOffset > 0 && nOffset <= first.GetLength()) {
        CString folder = first.Left(nOffset);
        // The root keeps its separator; any other folder loses it.
        if (folder.GetLength() > 1 && (folder.Right(1) == "\\" || folder.Right(1) == "/"))
            folder = folder.Left(folder.GetLength() - 1);
        return folder;
    }
    return CString();
}

BOOL CFileDialog::GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

POSITION CFileDialog::GetStartPosition() const {
    if (m_ofn.lpstrFile == nullptr || m_ofn.nMaxFile == 0 || m_ofn.lpstrFile[0] == '\0') return nullptr;
    return reinterpret_cast<POSITION>(m_ofn.lpstrFile);
}

// The selection as the dialog wrote it: one full path; or, for a multiple
// selection, the folder followed by the names, each ended by a NUL and the
// list by one more (Explorer), or all separated by spaces (older style).
// A position is the address of the next name in m_ofn.lpstrFile.
CString CFileDialog::GetNextPathName(POSITION& pos) const {
    LPCSTR pBuffer = m_ofn.lpstrFile;
    const size_t nSize = m_ofn.nMaxFile;
    const auto* pAt = reinterpret_cast<LPCSTR>(pos);
    if (pBuffer == nullptr || pAt < pBuffer || pAt >= pBuffer + nSize) {
        pos = nullptr;
        return CString();
    }
    size_t nOffset = static_cast<size_t>(pAt - pBuffer);
    const size_t nFirst = BoundedLength(pBuffer, nSize, 0);
    const CString first(pBuffer, static_cast<int>(nFirst));

    if (!(m_ofn.Flags & OFN_EXPLORER) && (m_ofn.Flags & OFN_ALLOWMULTISELECT)) {
        // "folder name1 name2": the names after the first space.
        const int nSpace = first.Find(' ');
        if (nSpace < 0) {
            pos = nullptr;
            return first;
        }
        if (nOffset == 0) nOffset = static_cast<size_t>(nSpace) + 1;
        if (nOffset > nFirst) {
            pos = nullptr;
            return CString();
        }
        const CString rest = first.Mid(static_cast<int>(nOffset));
        const int nNext = rest.Find(' ');
        const CString name = nNext < 0 ? rest : rest.Left(nNext);
        pos = nNext < 0 ? nullptr : reinterpret_cast<POSITION>(const_cast<LPSTR>(pBuffer + nOffset + nNext + 1));
        return JoinPath(first.Left(nSpace), name);
    }

    if (nOffset == 0) {
        // A single name, or a multiple selection of one: the full path.
        if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || BoundedLength(pBuffer, nSize, nFirst + 1) == 0) {
            pos = nullptr;
            return first;
        }
        nOffset = nFirst + 1;
    }
    const size_t nName = BoundedLength(pBuffer, nSize, nOffset);
    const CString name(pBuffer + nOffset, static_cast<int>(nName));
    const size_t nNext = nOffset + nName + 1;
    pos = BoundedLength(pBuffer, nSize, nNext) > 0 ? reinterpret_cast<POSITION>(const_cast<LPSTR>(pBuffer + nNext))
                                                   : nullptr;
    return JoinPath(first, name);
}

// ---------------------------------------------------------------------------
// While the dialog is up.
void CFileDialog::SetDefExt(LPCSTR lpszExt) {
    if (m_hWnd == nullptr || !(m_ofn.Flags & OFN_EXPLORER)) return;
    ::SendMessageA(::GetParent(m_hWnd), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(lpszExt));
}

void CFileDialog::SetControlText(int nID, LPCSTR lpsz) {
    if (m_hWnd == nullptr || !(m_ofn.Flags & OFN_EXPLORER)) return;
    ::SendMessageA(::GetParent(m_hWnd), CDM_SETCONTROLTEXT, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(lpsz));
}

void CFileDialog::HideControl(int nID) {
    if (m_hWnd == nullptr || !(m_ofn.Flags & OFN_EXPLORER)) return;
    ::SendMessageA(::GetParent(m_hWnd), CDM_HIDECONTROL, static_cast<WPARAM>(nID), 0);
}

// ---------------------------------------------------------------------------
// Notifications.
BOOL CFileDialog::OnFileNameOK() { return FALSE; }
void CFileDialog::OnInitDone() {}
void CFileDialog::OnFileNameChange() {}
void CFileDialog::OnFolderChange() {}
void CFileDialog::OnTypeChange() {}
UINT CFileDialog::OnShareViolation(LPCSTR) { return OFN_SHAREWARN; }
void CFileDialog::OnLBSelChangedNotify(UINT, UINT, UINT) {}

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The message map's ON_NOTIFY entries come first.
    if (CCommonDialog::OnNotify(wParam, lParam, pResult)) return TRUE;
    const auto* pNotify = reinterpret_cast<const OFNOTIFYA*>(lParam);
    switch (pNotify->hdr.code) {
    case CDN_INITDONE: OnInitDone(); return TRUE;
    case CDN_SELCHANGE: OnFileNameChange(); return TRUE;
    case CDN_FOLDERCHANGE: OnFolderChange(); return TRUE;
    case CDN_TYPECHANGE: OnTypeChange(); return TRUE;
    case CDN_SHAREVIOLATION: *pResult = OnShareViolation(pNotify->pszFile); return TRUE;
    case CDN_HELP: SendMessage(WM_COMMAND, ID_HELP); return TRUE;
    case CDN_FILEOK:
        m_bInFileNameOK = TRUE;
        *pResult = OnFileNameOK();
        m_bInFileNameOK = FALSE;
        return TRUE;
    default: return FALSE;
    }
}
