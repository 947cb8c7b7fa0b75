// CDocManager: the application's document templates, File New (choosing a
// template when there are several), File Open, and the documents across
// templates.
#include <afxwin.h>
#include <afxdlgs.h>

#include <platform/mfc/afx_frame.h>

#include "DialogTemplateWriter.h"
#include "FilterExtensions.h"

#include <vector>

IMPLEMENT_DYNAMIC(CDocManager, CObject)

CDocManager::CDocManager() = default;

CDocManager::~CDocManager() {
    for (POSITION pos = m_templateList.GetHeadPosition(); pos != nullptr;) {
        auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        if (pTemplate->m_bAutoDelete) delete pTemplate;
    }
    m_templateList.RemoveAll();
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate) {
    if (pTemplate == nullptr || m_templateList.Find(pTemplate) != nullptr) return;
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const {
    return static_cast<CDocTemplate*>(const_cast<CPtrList&>(m_templateList).GetNext(pos));
}

int CDocManager::GetDocumentCount() {
    int count = 0;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        for (POSITION docPos = pTemplate->GetFirstDocPosition(); docPos != nullptr;) {
            pTemplate->GetNextDoc(docPos);
            ++count;
        }
    }
    return count;
}

BOOL CDocManager::SaveAllModified() {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;)
        if (!GetNextDocTemplate(pos)->SaveAllModified()) return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession) {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

void CDocManager::OnIdle() {
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) GetNextDocTemplate(pos)->OnIdle();
}

namespace {

// The templates a user can make a new document of: those with a "new" name.
std::vector<CDocTemplate*> NewableTemplates(const CDocManager& manager) {
    std::vector<CDocTemplate*> templates;
    for (POSITION pos = manager.GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = manager.GetNextDocTemplate(pos);
        CString name;
        if (pTemplate->GetDocString(name, CDocTemplate::fileNewName) && !name.IsEmpty())
            templates.push_back(pTemplate);
    }
    return templates;
}

// The "New" dialog: a list of the template names, OK and Cancel.
constexpr WORD kIdList = 101;

std::vector<BYTE> NewDialogTemplate() {
    platform::mfc::DialogTemplateWriter w;
    w.Header(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 3, 180, 90, "New", 8,
             "MS Shell Dlg");
    w.Item(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 7, 7, 110, 76, kIdList, nullptr,
           0x0083, "");
    w.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 123, 7, 50, 14, IDOK, nullptr, 0x0080, "OK");
    w.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 123, 24, 50, 14, IDCANCEL, nullptr, 0x0080, "Cancel");
    return w.Take();
}

struct NewDialogData {
    std::vector<CDocTemplate*> templates;
    int chosen = -1;
};

INT_PTR CALLBACK NewDialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* data = reinterpret_cast<NewDialogData*>(lParam);
        ::SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
        HWND list = ::GetDlgItem(hDlg, kIdList);
        for (size_t i = 0; i < data->templates.size(); ++i) {
            CString name;
            data->templates[i]->GetDocString(name, CDocTemplate::fileNewName);
            const LRESULT index = ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
            ::SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(i));
        }
        ::SendMessageA(list, LB_SETCURSEL, 0, 0);
        return TRUE;
    }
    case WM_COMMAND: {
        auto* data = reinterpret_cast<NewDialogData*>(::GetWindowLongPtrA(hDlg, DWLP_USER));
        const UINT id = LOWORD(wParam);
        if (id == IDOK || (id == kIdList && HIWORD(wParam) == LBN_DBLCLK)) {
            HWND list = ::GetDlgItem(hDlg, kIdList);
            const LRESULT sel = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
            if (sel == LB_ERR) return TRUE;
            data->chosen = static_cast<int>(::SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
            ::EndDialog(hDlg, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            ::EndDialog(hDlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    default: return FALSE;
    }
}

}  // namespace

CDocTemplate* CDocManager::ChooseNewTemplate() {
    NewDialogData data;
    data.templates = NewableTemplates(*this);
    if (data.templates.empty()) return nullptr;
    if (data.templates.size() == 1) return data.templates.front();
    const std::vector<BYTE> dialog = NewDialogTemplate();
    CWnd* pOwner = CWnd::GetSafeOwner(nullptr);
    const INT_PTR answer =
        ::DialogBoxIndirectParamA(AfxGetInstanceHandle(), reinterpret_cast<LPCDLGTEMPLATEA>(dialog.data()),
                                  AfxGetSafeHwnd(pOwner), NewDialogProc, reinterpret_cast<LPARAM>(&data));
    if (answer != IDOK || data.chosen < 0) return nullptr;
    return data.templates[static_cast<size_t>(data.chosen)];
}

void CDocManager::OnFileNew() {
    if (m_templateList.IsEmpty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    // With one template there is nothing to choose, whatever its strings.
    CDocTemplate* pTemplate = m_templateList.GetCount() == 1 ? static_cast<CDocTemplate*>(m_templateList.GetHead())
                                                             : ChooseNewTemplate();
    if (pTemplate == nullptr) return;
    pTemplate->OpenDocumentFile(nullptr);
}

CDocument* CDocManager::OpenDocumentFile(LPCSTR lpszFileName, BOOL bAddToMRU) {
    if (lpszFileName == nullptr || *lpszFileName == '\0') return nullptr;
    char full[MAX_PATH] = {};
    const DWORD n = ::GetFullPathNameA(lpszFileName, MAX_PATH, full, nullptr);
    const CString path = (n > 0 && n < MAX_PATH) ? CString(full) : CString(lpszFileName);

    // The template that suits the file best; a document of the file that is
    // open already is shown instead of opened again.
    CDocTemplate* pBestTemplate = nullptr;
    CDocument* pOpenDocument = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CDocument* pMatch = nullptr;
        const CDocTemplate::Confidence match = pTemplate->MatchDocType(path, pMatch);
        if (match > bestMatch) {
            bestMatch = match;
            pBestTemplate = pTemplate;
        }
        if (match == CDocTemplate::yesAlreadyOpen) {
            pOpenDocument = pMatch;
            break;
        }
    }
    if (pOpenDocument != nullptr) {
        POSITION pos = pOpenDocument->GetFirstViewPosition();
        if (pos != nullptr) {
            CView* pView = pOpenDocument->GetNextView(pos);
            if (CFrameWnd* pFrame = pView->GetParentFrame()) {
                pFrame->ActivateFrame();
                if (CFrameWnd* pAppFrame = pFrame->GetTopLevelFrame(); pAppFrame != nullptr && pAppFrame != pFrame)
                    pAppFrame->ActivateFrame();
            }
        }
        return pOpenDocument;
    }
    if (pBestTemplate == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    return pBestTemplate->OpenDocumentFile(path, bAddToMRU, TRUE);
}

namespace {

// One filter pair of the open/save dialog for a template: "Name", "*.ext".
void AppendTemplateFilter(CString& filter, CDocTemplate* pTemplate, CString* pDefaultExt) {
    CString filterName, filterExt;
    if (!pTemplate->GetDocString(filterName, CDocTemplate::filterName) || filterName.IsEmpty()) return;
    if (!pTemplate->GetDocString(filterExt, CDocTemplate::filterExt) || filterExt.IsEmpty()) return;
    CString patterns;
    for (const CString& one : platform::mfc::FilterExtensions(filterExt)) {
        if (!patterns.IsEmpty()) patterns += ";";
        patterns += "*" + one;
        if (pDefaultExt != nullptr && pDefaultExt->IsEmpty()) *pDefaultExt = one.Mid(1);
    }
    if (patterns.IsEmpty()) return;
    filter += filterName;
    filter += '|';
    filter += patterns;
    filter += '|';
}

}  // namespace

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate) {
    CString title;
    title.LoadString(nIDSTitle);
    // The filters: the template's own first, then the others', then all
    // files; '|' stands for the terminators until the end.
    CString filter, defaultExt;
    if (pTemplate != nullptr) {
        AppendTemplateFilter(filter, pTemplate, &defaultExt);
    } else {
        for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;)
            AppendTemplateFilter(filter, GetNextDocTemplate(pos), defaultExt.IsEmpty() ? &defaultExt : nullptr);
    }
    CString allFilter;
    allFilter.LoadString(AFX_IDS_ALLFILTER);
    filter += allFilter + "|*.*||";

    CFileDialog dlgFile(bOpenFileDialog, defaultExt.IsEmpty() ? nullptr : defaultExt.GetString(), fileName,
                        lFlags | (bOpenFileDialog ? 0 : OFN_OVERWRITEPROMPT), filter);
    dlgFile.m_ofn.nFilterIndex = 1;
    if (!title.IsEmpty()) dlgFile.m_ofn.lpstrTitle = title;
    if (dlgFile.DoModal() != IDOK) return FALSE;
    fileName = dlgFile.GetPathName();
    return TRUE;
}

void CDocManager::OnFileOpen() {
    CString newName;
    if (!DoPromptFileName(newName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    if (CWinApp* pApp = AfxGetApp())
        pApp->OpenDocumentFile(newName);
    else
        OpenDocumentFile(newName);
}
