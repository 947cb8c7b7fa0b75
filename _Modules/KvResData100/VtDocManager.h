// CVtDocManager: the program's document manager.  Its file dialog offers
// one entry for every kind of document the program knows, starts in the
// folder the user last used (or the user's data folder), never proposes an
// auto-save name, and adds a missing extension.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CVtDocManager : public CDocManager {
    DECLARE_DYNAMIC(CVtDocManager)
public:
    CVtDocManager();
    ~CVtDocManager() override;

    CDocument* OpenDocumentFile(LPCSTR lpszFileName, BOOL bAddToMRU = TRUE) override;
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate) override;

    // The drive and directory of the path, with a final "\".
    static CString GetFolder(LPCSTR path);
    void SetMRUFolder(LPCSTR folder);

protected:
    CString m_strMRUFolder;
};
