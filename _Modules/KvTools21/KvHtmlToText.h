// Converts an HTML page into readable text in one left-to-right pass: white
// space collapses, preformatted blocks keep their lines, scripts and link
// texts go, rules are drawn, bold text is marked with "\b " and "\b0 ", and
// table cells can become tabs.  The steps are virtual so that a derived
// converter can treat white space, tags or entities its own way.
#pragma once
#include <afxwin.h>

class AFX_EXT_CLASS CKvHtmlToText {
public:
    CKvHtmlToText(const CKvHtmlToText&) = default;
    CKvHtmlToText& operator=(const CKvHtmlToText&) = default;
    virtual ~CKvHtmlToText() = default;

    // The text of `html`; with `tabsForCells`, every table cell starts with a tab.
    static CString Convert(const CString& html, int tabsForCells = FALSE);

    virtual void ConvertToText();

protected:
    CKvHtmlToText(const CString& html, int tabsForCells);

    // Each step starts at `pos` and leaves it behind what it consumed.
    virtual void EatWhiteSpace(int& pos);
    virtual void EatTag(int& pos);
    virtual void EatSpecialChar(int& pos);

    CString m_strInput;
    CString m_strOutput;
    int m_bTabsForCells;
    int m_nBold;

private:
    void EatBlock(int& pos, int contentStart, const char* closeTag);
};
