// The base of the form views that print and export their content as plain
// lines of text: it paginates the lines the derived view produces, prints
// and previews them with a page-number footer, and exports them to a text
// file.  The derived view says what to output and gives the next line.
#pragma once
#include "PageSetupDlg.h"

#include <uisupport/SharedFontMgr.h>
#include <uisupport/SharedImageListMgr.h>

#include <afxcoll.h>
#include <afxext.h>

class AFX_EXT_CLASS CPrintView : public CFormView {
    DECLARE_DYNAMIC(CPrintView)

protected:
    explicit CPrintView(UINT nIDTemplate);

public:
    ~CPrintView() override;

protected:
    // Prepares the output (the derived views ask the user what to output);
    // FALSE cancels.  bExport is TRUE for the export command.
    virtual BOOL PrepareOutput(BOOL bExport) = 0;
    // With bRestart the production starts again from the first line; the
    // next line goes into `line`.  FALSE when there are no more lines.
    virtual BOOL GetOutputLine(CString& line, BOOL bRestart) = 0;
    // The spaces that begin every continuation line AddItem makes.
    virtual int GetNewLineIndent();

    void SetCharsPerLine(int nChars) { m_nCharsPerLine = nChars; }
    int GetCharsPerLine() const { return m_nCharsPerLine; }
    unsigned GetNextLine() const { return m_nNextLine; }

    // Wraps one text item into lines of at most the characters per line,
    // at spaces where it can, and puts them at the head of the line queue.
    void AddItem(const char* pszText);
    // Print to file offered, copies made by the print loop, collated.
    void SetPrintingDialogFlags(CPrintInfo* pInfo);

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;

    afx_msg void OnFilePageSetup();
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    afx_msg void OnPreviewPrintButton();
    afx_msg void OnExport();
    DECLARE_MESSAGE_MAP()

    CPageSetupDlg m_pageSetup;
    CSharedImageListMgr m_imageListMgr;
    CSharedFontMgr m_fontMgr;
    // Wrapped lines: AddItem puts them at the head, the derived view takes
    // them from the tail.
    CStringList m_lines;
    // 0 while the number of pages is not known.
    unsigned m_nPageCount;
    // The lines the derived view has produced since its last restart; the
    // derived view keeps it.
    unsigned m_nNextLine;
    int m_nCharsPerLine;
};
