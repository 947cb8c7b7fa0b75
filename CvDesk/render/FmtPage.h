// CFmtPage: a document's page format.  Paper size, the four margins, the
// width of the heading column that the two-level layouts keep at the left
// and the line-spacing factor, all in twips except the spacing (thousandths,
// 1000 = single).  Every document owns one and stores it first among its
// parts; the renderer paginates from it and the auditor checks its margins.
#pragma once
#include <afxwin.h>

#include <iosfwd>

class CAuditResults;
// The document reader's record of the oldest document format; the page
// format takes its first 16 bytes (see ReadVersion1).
struct RECORDFORMAT;

class CFmtPage : public CObject {
    DECLARE_DYNAMIC(CFmtPage)
public:
    // Keeps the owner (not owned), zeroes every value, then SetDefaults.
    explicit CFmtPage(CCmdTarget* pOwner);
    ~CFmtPage() override;
    CFmtPage(const CFmtPage&) = delete;
    CFmtPage& operator=(const CFmtPage&) = delete;

    // One property bag of integers: key 0 the record version (1), keys 1-8
    // paper width, paper height, left, right, top and bottom margin,
    // heading width and line spacing.  Storing writes all nine keys.
    // Loading throws the generic archive exception unless key 0 holds 1;
    // a missing key 1-8 leaves its value as it was.
    void Serialize(CArchive& ar) override;
    void AssertValid() const override;
    void Dump(CDumpContext& dc) const override;

    // The paper of the user's country ("intl"/"iCountry" of WIN.INI,
    // default 1): Letter for the United States (1) and Canada (2), A4 for
    // every other country; one-inch margins, a 1800-twip heading column,
    // single spacing.
    virtual void SetDefaults();

    // Takes paper size and margins from the words at bytes 0-11 of the old
    // format record, the heading width as the heading position (byte 12)
    // less the left margin, the spacing as the tenths at byte 14 times 10.
    void ReadVersion1(const RECORDFORMAT* record);

    // Takes every value of the other format (not its owner).
    void Copy(const CFmtPage& other);

    CCmdTarget* GetOwner() const { return m_pOwner; }

    int GetPaperWidth() const { return m_nPaperWidth; }
    int GetPaperHeight() const { return m_nPaperHeight; }
    int GetMarginLeft() const { return m_nMarginLeft; }
    int GetLeftMargin() const { return m_nMarginLeft; }
    int GetMarginRight() const { return m_nMarginRight; }
    int GetMarginTop() const { return m_nMarginTop; }
    int GetMarginBottom() const { return m_nMarginBottom; }
    int GetHeadingWidth() const { return m_nHeadingWidth; }
    int GetSpacing() const { return m_nLineSpacing; }

    // No setter checks its value: the audit reports what is out of range.
    void SetPaperWidth(int twips) { m_nPaperWidth = twips; }
    void SetPaperHeight(int twips) { m_nPaperHeight = twips; }
    void SetMarginLeft(int twips) { m_nMarginLeft = twips; }
    void SetMarginRight(int twips) { m_nMarginRight = twips; }
    void SetMarginTop(int twips) { m_nMarginTop = twips; }
    void SetMarginBottom(int twips) { m_nMarginBottom = twips; }
    void SetHeadingWidth(int twips) { m_nHeadingWidth = twips; }
    void SetLineSpacing(int thousandths) { m_nLineSpacing = thousandths; }

    // Twips from the paper's top-left corner: (0, 0, width, height) and
    // (left, top, width - right, height - bottom).
    CRect GetPaperRect() const;
    CRect GetPrintableRect() const;

    // "\paperw", "\paperh", "\margl", "\margr", "\margt", "\margb", each
    // followed directly by its value in decimal.
    void WriteRtfPageWords(std::ostream& out) const;
    void WriteRtfPageWords(std::iostream& stream) const;

    // Adds the margin and heading-column findings: the resume rules ("RP")
    // when the owner is a document of the resume template, else the letter
    // rules ("LP"); each rule reports severity 1 when broken, 3 when kept.
    void Audit(CAuditResults& results) const;

protected:
    // The values in the order of their record keys (1-8), which is also
    // the order in which Copy takes them.
    static int CFmtPage::*const s_values[8];

    CCmdTarget* m_pOwner;
    int m_nPaperWidth;
    int m_nPaperHeight;
    int m_nMarginLeft;
    int m_nMarginRight;
    int m_nMarginTop;
    int m_nMarginBottom;
    int m_nHeadingWidth;
    int m_nLineSpacing;
};
