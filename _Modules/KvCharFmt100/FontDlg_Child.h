// CFontDlg_Child: the font page.  A child dialog with the face, size,
// bold, italic, all-caps, underline, baseline offset and colour controls
// and a live preview, which edits one character format and shows every
// undefined attribute as mixed.  The Font and Fonts dialogs each create
// one over a placeholder of their own template.
#pragma once
#include <OwnerDrawDlg.h>
#include <Button2.h>
#include <uisupport/Static2.h>

#include <memory>

#include "FontColorCombo.h"
#include "FontNameCombo.h"
#include "FontSample_Base.h"
#include "FontSizeCombo.h"
#include "FontSubSup.h"
#include "FontUnderlineCombo.h"
#include "KvCharFormat2.h"

class CFontSample_RichEditCtrl;

class AFX_EXT_CLASS CFontDlg_Child : public COwnerDrawDlg {
    DECLARE_DYNAMIC(CFontDlg_Child)
public:
    // What the page leaves out, combined by OR.
    enum FLAGS {
        FLAG_NONE = 0,
        FLAG_NO_SYMBOL_FONTS = 1,  // the face list leaves out the symbol character set
        FLAG_NO_ANSI_FONTS = 2,    // the face list leaves out the ANSI character set
        FLAG_HIDE_OFFSET = 4,      // no baseline offset shown or read
        FLAG_HIDE_COLOR = 8,       // no text colour shown or read
    };

    CFontDlg_Child();
    CFontDlg_Child(UINT nIDTemplate, CWnd* pParent, HINSTANCE hInstance);
    ~CFontDlg_Child() override;

    using COwnerDrawDlg::Create;
    // A modeless child of pParent from the library's page template; pDC is
    // the context fonts and sizes are enumerated on (not owned).
    BOOL Create(CWnd* pParent, CDC* pDC, FLAGS flags);
    // Creates the page in place of a placeholder of a host dialog: the
    // placeholder is hidden and the page, a child of the same dialog, takes
    // its rectangle and its place in the tab and z-order.
    BOOL CreateInPlaceOf(CWnd* pPlaceholder, CDC* pDC, FLAGS flags);
    // The preview text of a format that is neither raised nor lowered.
    static CString LoadSampleText();
    // Before Create: the preview control to use in place of the page's own
    // (not owned).
    void SetFontSampleControl(CFontSample_Base* pSample);
    // Shows a copy of the format; the text is what a raised or lowered
    // format previews.
    void Set(const CKvCharFormat2& format, const char* text);
    // Clears the format and fills it from the controls: what they show as
    // mixed stays undefined.
    void Get(CKvCharFormat2* pFormat);

    BOOL OnInitDialog() override;
    void CanvasDraw(CDC* pDC, const CRect& rect) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ShowFormat(const CKvCharFormat2& format);
    void DrawPreview(const CKvCharFormat2& format);
    // Reads every control and shows the result again.
    void OnControlChanged();

    afx_msg void OnCommitNotify(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnPickerSelChange();
    afx_msg void OnEffectClicked();
    DECLARE_MESSAGE_MAP()

    CDC* m_pDC;
    FLAGS m_flags;
    CString m_strText;
    CFontSample_Base* m_pSample;
    std::unique_ptr<CFontSample_RichEditCtrl> m_pDefaultSample;
    CFontNameCombo m_faces;
    CFontSizeCombo m_sizes;
    CFontColorCombo m_color;
    CFontUnderlineCombo m_underline;
    CFontSubSup m_offset;
    CButton2 m_bold;
    CButton2 m_italic;
    CButton2 m_allCaps;
    CStatic2 m_colorLabel;
    CStatic2 m_offsetLabel;
};
