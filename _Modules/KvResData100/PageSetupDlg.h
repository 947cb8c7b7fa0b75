// The default page size and margins of new documents, kept in twips in
// the application's profile and edited in inches or centimetres.
#pragma once
#include <Dialog2.h>

class AFX_EXT_CLASS CPageSetupDlg : public CDialog2 {
public:
    explicit CPageSetupDlg(CWnd* pParent = nullptr);
    ~CPageSetupDlg() override;

    // The stored values, each with its default: the country's paper
    // (Letter in the United States and Canada, else A4) and one-inch
    // margins.
    int GetPageWidth() const;
    int GetPageHeight() const;
    int GetMarginLeft() const;
    int GetMarginTop() const;
    int GetMarginRight() const;
    int GetMarginBottom() const;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnClickedLetter();
    afx_msg void OnClickedA4();
    // Shows a page size in the current unit.
    void SetPagesizeText(int nWidth, int nHeight);
    DECLARE_MESSAGE_MAP()

private:
    int m_nDefaultWidth;
    int m_nDefaultHeight;
};
