// CFontSample_RichEditCtrl: the font page's own preview.  It keeps the
// preview text with one character record per character and paints it
// itself, read-only on white inside a border, wrapped at word boundaries
// within the control.  It draws the face, the size, bold, italic, the
// underline kinds, strikeout, all caps, the text colour and the baseline
// offset; the other attributes of the records are kept but not drawn.
#pragma once
#include <vector>

#include "FontSample_Base.h"
#include "KvCharFormat2.h"

class AFX_EXT_CLASS CFontSample_RichEditCtrl : public CFontSample_Base {
    DECLARE_DYNAMIC(CFontSample_RichEditCtrl)
public:
    CFontSample_RichEditCtrl();
    ~CFontSample_RichEditCtrl() override;

    // The new text takes the format of the first character of the old one
    // (the default format when there was none).
    void SetWindowTextA(const char* lpszText) override;
    // A start of -1 selects nothing; ends outside the text are limited to it.
    void SetSel(LONG nStart, LONG nEnd) override;
    // Takes cbSize bytes of the record, at most 84; a record shorter than
    // the 60-byte version applies nothing and gives FALSE, and a record
    // shorter than 84 bytes applies only the attributes of that version.
    // With nothing selected the record becomes the format of new text.
    BOOL SetSelectionCharFormat(const CHARFORMAT2A& cf) override;

protected:
    // One stretch of equally formatted characters on one line, in client
    // coordinates: its box from the font's ascent to its descent, and the
    // baseline the characters stand on (raised or lowered by the offset).
    struct PIECE {
        int nFirst;
        int nCount;
        CRect rect;
        int nBaseline;
    };

    // The area the text is laid out in: the client area inside the border.
    void CreateTextArea();
    // Lays the text out in the text area; pLeft and pWidth, when given,
    // receive each character's left edge and width.
    void Layout(CDC* pDC, std::vector<PIECE>* pPieces, std::vector<int>* pLeft = nullptr,
                std::vector<int>* pWidth = nullptr) const;
    const CKvCharFormat2& GetCharFormat(int nChar) const { return m_formats[(size_t)nChar]; }
    int GetTextLength() const { return m_strText.GetLength(); }
    // The characters as drawn: all caps applied.
    CString GetDrawnText() const;
    void DrawLines(CDC* pDC, const PIECE& piece, const std::vector<int>& left, const std::vector<int>& width,
                   const TEXTMETRICA& tm) const;

    void Paint(CDC* pDC);

    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CString m_strText;
    std::vector<CKvCharFormat2> m_formats;
    CKvCharFormat2 m_newTextFormat;
    LONG m_nSelStart;
    LONG m_nSelEnd;
    CRect m_rcFormat;
    BOOL m_bTextArea;
};
