// CFontSample_Base: the preview control of the font page.  The page hands
// it a text, selects ranges of it and applies character records to them;
// how the text is drawn is the control's own business, so that a host may
// supply a preview that draws through its own text engine.
#pragma once
#include <afxwin.h>
#include <richedit.h>

class AFX_EXT_CLASS CFontSample_Base : public CStatic {
    DECLARE_DYNAMIC(CFontSample_Base)
public:
    CFontSample_Base();
    ~CFontSample_Base() override;

    // Replaces the preview text.
    virtual void SetWindowTextA(const char* lpszText) = 0;
    // Selects characters start to end; an end of -1 selects to the end.
    virtual void SetSel(LONG nStart, LONG nEnd) = 0;
    // Applies the record's defined attributes to the selected characters.
    virtual BOOL SetSelectionCharFormat(const CHARFORMAT2A& cf) = 0;
};
