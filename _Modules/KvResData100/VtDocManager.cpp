// The program's document manager: the open and save dialogs.
#include "VtDocManager.h"

#include "RegistryUtil2.h"
#include "TranslateCVStrings.h"
#include "UiModule.h"
#include "Variant.h"
#include "resource.h"

#include <afxdlgs.h>
#include <afxres.h>

IMPLEMENT_DYNAMIC(CVtDocManager, CDocManager)

namespace {

// A template's entry: its filter name and "*" + its extension; none for a
// template without either.
bool TemplateEntry(CDocTemplate* pTemplate, CString& name, CString& extension) {
    if (!pTemplate) return false;
    pTemplate->GetDocString(name, CDocTemplate::filterName);
    pTemplate->GetDocString(extension, CDocTemplate::filterExt);
    return !name.IsEmpty() && !extension.IsEmpty();
}

bool HasExtension(const CString& path) {
    int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return path.Mid(slash + 1).Find('.') >= 0;
}

}  // namespace

CVtDocManager::CVtDocManager() = default;

CVtDocManager::~CVtDocManager() = default;

CString CVtDocManager::GetFolder(LPCSTR path) { return CKvDirUtil::GetParentFolder(path); }

void CVtDocManager::SetMRUFolder(LPCSTR folder) { m_strMRUFolder = folder ? folder : ""; }

CDocument* CVtDocManager::OpenDocumentFile(LPCSTR lpszFileName, BOOL bAddToMRU) {
    CDocument* document = CDocManager::OpenDocumentFile(lpszFileName, bAddToMRU);
    if (document) m_strMRUFolder = GetFolder(lpszFileName);
    return document;
}

BOOL CVtDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                     CDocTemplate* pTemplate) {
    CString title;
    title.LoadString(nIDSTitle);

    // The filter, '|' between the parts.
    CString filter;
    CString defaultExt;
    CString name;
    CString extension;
    if (pTemplate) {
        if (TemplateEntry(pTemplate, name, extension)) {
            filter += name + "|*" + extension + "|";
            defaultExt = extension.Left(1) == "." ? extension.Mid(1) : extension;
        }
    } else {
        CString combinedName = UiString(IDS_ENV_FAMILY_FILES);
        CTranslateCVStrings::Translate(&combinedName, 0);
        CString combined;
        CString entries;
        for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
            if (!TemplateEntry(GetNextDocTemplate(pos), name, extension)) continue;
            if (!combined.IsEmpty()) combined += ";";
            combined += "*" + extension;
            entries += name + "|*" + extension + "|";
        }
        filter += combinedName + "|" + combined + "|" + entries;
        CString all;
        all.LoadString(AFX_IDS_ALLFILTER);
        filter += all + "|*.*|";
    }
    filter += "|";

    // An auto-save copy is never proposed under its own name.
    const CString autoSave = UiString(IDS_ENV_AUTOSAVE_PREFIX);
    CString prefix = fileName.Left(3);
    prefix.MakeUpper();
    CString autoSaveUpper = autoSave;
    autoSaveUpper.MakeUpper();
    if (!autoSave.IsEmpty() && prefix == autoSaveUpper) fileName = UiString(IDS_ENV_UNTITLED);

    if (m_strMRUFolder.IsEmpty() || GetFileAttributesA(m_strMRUFolder) == INVALID_FILE_ATTRIBUTES)
        m_strMRUFolder = CVariant::GetUserLocation();
    const CString initialFolder = m_strMRUFolder;

    CFileDialog dialog(bOpenFileDialog, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | lFlags | OFN_EXPLORER,
                       filter, AfxGetMainWnd());
    char buffer[MAX_PATH] = "";
    lstrcpynA(buffer, fileName, MAX_PATH);
    dialog.m_ofn.lpstrFile = buffer;
    dialog.m_ofn.nMaxFile = MAX_PATH;
    dialog.m_ofn.lpstrInitialDir = initialFolder;
    if (!title.IsEmpty()) dialog.m_ofn.lpstrTitle = title;
    if (pTemplate && !defaultExt.IsEmpty()) {
        dialog.m_ofn.lpstrDefExt = defaultExt;
        dialog.m_ofn.nFilterIndex = 1;
    }
    if (dialog.DoModal() != IDOK) return FALSE;
    fileName = dialog.GetPathName();
    if (pTemplate && TemplateEntry(pTemplate, name, extension) && !HasExtension(fileName)) fileName += extension;
    m_strMRUFolder = GetFolder(fileName);
    return TRUE;
}
