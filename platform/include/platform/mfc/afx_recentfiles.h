// CRecentFileList: the most recently used files of the File menu, kept in
// the application's profile.
#pragma once
#include <afx.h>

#include <platform/mfc/afx_cmdtarget.h>

#include <vector>

// The longest name a recent-file menu item shows before it is abbreviated.
#define AFX_ABBREV_FILENAME_LEN 30

class PLATFORM_API CRecentFileList {
public:
    // nStart: the number of the first menu item (its id is ID_FILE_MRU_FILE1
    // + nStart); lpszEntryFormat: the profile entries ("File%d").
    CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
    virtual ~CRecentFileList();

    int GetSize() const { return static_cast<int>(m_arrNames.size()); }
    CString& operator[](int nIndex) { return m_arrNames[static_cast<size_t>(nIndex)]; }
    // Puts the file first (a file already in the list moves up).
    virtual void Add(LPCSTR lpszPathName);
    virtual void Remove(int nIndex);
    // The name an item shows: the file name alone when it is in lpszCurDir,
    // else the path shortened in the middle.
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;
    // Replaces the first recent-file item of the menu by one item per file
    // ("&1 name" ...), or greys it when the list is empty.
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    virtual void ReadList();
    virtual void WriteList();

    int m_nSize;
    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;
    int m_nMaxDisplayLength;
    CString m_strOriginal;  // the menu item's text before any file was added

protected:
    std::vector<CString> m_arrNames;
};
