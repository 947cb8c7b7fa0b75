/*
 * Edits one character format through controls that themselves hold the current state: between
 * edits only the preview text is stored, not the format. Set passes a format to ShowFormat, which
 * fills the controls and ends in DrawPreview. A change in a control reaches OnControlChanged
 * through the message map; it reads the controls with Get and shows the result again, so that the
 * size list and the preview follow. The controls have windows only after Create has run
 * OnInitDialog, so Create comes before Set and Get.
 */
#include "FontDlg_Child.h"

#include "FontSample_RichEditCtrl.h"
#include "KvCharFmt100.h"
#include "resource.h"

namespace {

// What the preview shows for an attribute the format leaves open.
constexpr char kPreviewFace[] = "Arial";
constexpr int kPreviewHeight = 220;  // 11 points

}  // namespace

IMPLEMENT_DYNAMIC(CFontDlg_Child, COwnerDrawDlg)

BEGIN_MESSAGE_MAP(CFontDlg_Child, COwnerDrawDlg)
    ON_NOTIFY(CFontComboBase::FCN_COMMIT, IDC_FONTDLG_FACE, &CFontDlg_Child::OnCommitNotify)
    ON_NOTIFY(CFontComboBase::FCN_COMMIT, IDC_FONTDLG_SIZE, &CFontDlg_Child::OnCommitNotify)
    ON_NOTIFY(CFontComboBase::FCN_COMMIT, IDC_FONTDLG_OFFSET, &CFontDlg_Child::OnCommitNotify)
    ON_CBN_SELCHANGE(IDC_FONTDLG_UNDERLINE, &CFontDlg_Child::OnPickerSelChange)
    ON_CBN_SELCHANGE(IDC_FONTDLG_COLOR, &CFontDlg_Child::OnPickerSelChange)
    ON_BN_CLICKED(IDC_FONTDLG_ALLCAPS, &CFontDlg_Child::OnEffectClicked)
    ON_BN_CLICKED(IDC_FONTDLG_ITALIC, &CFontDlg_Child::OnEffectClicked)
    ON_BN_CLICKED(IDC_FONTDLG_BOLD, &CFontDlg_Child::OnEffectClicked)
END_MESSAGE_MAP()

CFontDlg_Child::CFontDlg_Child()
    : m_pDC(nullptr),
      m_flags(FLAG_NONE),
      m_pSample(nullptr),
      m_pDefaultSample(std::make_unique<CFontSample_RichEditCtrl>()) {
    // The page's own preview is the default. m_pSample never owns what it points to, so
    // SetFontSampleControl can redirect it while m_pDefaultSample stays alive, unused, until the
    // page goes.
    m_pSample = m_pDefaultSample.get();
}

CFontDlg_Child::CFontDlg_Child(UINT nIDTemplate, CWnd* pParent, HINSTANCE hInstance)
    : COwnerDrawDlg(nIDTemplate, pParent, hInstance),
      m_pDC(nullptr),
      m_flags(FLAG_NONE),
      m_pSample(nullptr),
      m_pDefaultSample(std::make_unique<CFontSample_RichEditCtrl>()) {
    m_pSample = m_pDefaultSample.get();
}

CFontDlg_Child::~CFontDlg_Child() {
    // The preview windows go before the objects behind them.
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CFontDlg_Child::Create(CWnd* pParent, CDC* pDC, FLAGS flags) {
    // Both values must be stored before the base call: OnInitDialog runs inside it and already
    // uses them to fill the face list.
    m_pDC = pDC;
    m_flags = flags;
    return COwnerDrawDlg::Create(IDD_FONTDLG_CHILD, pParent, CKvCharFmt100::GetInstanceHandle());
}

BOOL CFontDlg_Child::CreateInPlaceOf(CWnd* pPlaceholder, CDC* pDC, FLAGS flags) {
    CWnd* host = pPlaceholder != nullptr ? pPlaceholder->GetParent() : nullptr;
    if (host == nullptr)
        return FALSE;
    CRect rect;
    pPlaceholder->GetWindowRect(&rect);
    // MoveWindow places a child in its parent's client coordinates. With the host's client origin
    // at screen (250, 150), a placeholder at screen (300, 200) gives (50, 50).
    host->ScreenToClient(&rect);
    pPlaceholder->ShowWindow(SW_HIDE);
    if (!Create(host, pDC, flags))
        return FALSE;
    MoveWindow(&rect, TRUE);
    // Inserting the page directly behind the hidden placeholder gives it that control's turn in
    // the tab order, which in a dialog follows the z-order. The zeros are ignored because of the
    // NOMOVE and NOSIZE flags.
    SetWindowPos(pPlaceholder, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    ShowWindow(SW_SHOW);
    return TRUE;
}

CString CFontDlg_Child::LoadSampleText() {
    CString text;
    text.LoadString(CKvCharFmt100::GetInstanceHandle(), IDS_FONT_SAMPLE);
    return text;
}

void CFontDlg_Child::SetFontSampleControl(CFontSample_Base* pSample) { m_pSample = pSample; }

void CFontDlg_Child::DoDataExchange(CDataExchange* pDX) {
    COwnerDrawDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FONTDLG_ALLCAPS, m_allCaps);
    DDX_Control(pDX, IDC_FONTDLG_ITALIC, m_italic);
    DDX_Control(pDX, IDC_FONTDLG_BOLD, m_bold);
    DDX_Control(pDX, IDC_FONTDLG_UNDERLINE, m_underline);
    DDX_Control(pDX, IDC_FONTDLG_FACE, m_faces);
    DDX_Control(pDX, IDC_FONTDLG_SIZE, m_sizes);
    DDX_Control(pDX, IDC_FONTDLG_COLOR_LABEL, m_colorLabel);
    DDX_Control(pDX, IDC_FONTDLG_COLOR, m_color);
    // This attachment gives the sample its window, so a sample set later than this gets none from
    // the page. With a null sample the page runs without a preview, and DrawPreview returns at
    // once.
    if (m_pSample != nullptr)
        DDX_Control(pDX, IDC_FONTDLG_PREVIEW, *m_pSample);
    DDX_Control(pDX, IDC_FONTDLG_OFFSET, m_offset);
    DDX_Control(pDX, IDC_FONTDLG_OFFSET_LABEL, m_offsetLabel);
}

BOOL CFontDlg_Child::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the member controls. Everything below
    // needs their windows.
    COwnerDrawDlg::OnInitDialog();

    // The face and size lists reach down to the foot of the preview.
    if (m_pSample != nullptr && ::IsWindow(m_pSample->m_hWnd)) {
        CRect preview;
        m_pSample->GetWindowRect(&preview);
        ScreenToClient(&preview);
        for (CWnd* list : {static_cast<CWnd*>(&m_faces), static_cast<CWnd*>(&m_sizes)}) {
            CRect rect;
            list->GetWindowRect(&rect);
            ScreenToClient(&rect);
            // Both rectangles are in the page's client coordinates here. With the preview's bottom
            // at 180 and a list's top at 40, the list becomes 140 high; its position and width
            // stay.
            list->SetWindowPos(nullptr, 0, 0, rect.Width(), preview.bottom - rect.top,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }

    CArray<BYTE, BYTE> charSets;
    // The flags take character sets away: FLAG_NONE asks for both, FLAG_NO_SYMBOL_FONTS for ANSI
    // alone.
    if (!(m_flags & FLAG_NO_SYMBOL_FONTS))
        charSets.Add(SYMBOL_CHARSET);
    if (!(m_flags & FLAG_NO_ANSI_FONTS))
        charSets.Add(ANSI_CHARSET);
    m_faces.Populate(m_pDC, charSets);
    m_underline.Populate();
    return TRUE;
}

void CFontDlg_Child::CanvasDraw(CDC*, const CRect&) {}

void CFontDlg_Child::Set(const CKvCharFormat2& format, const char* text) {
    m_strText = text != nullptr ? text : "";
    // Without a window only the text is kept, so the page must exist before a format can be shown.
    if (::IsWindow(m_hWnd))
        ShowFormat(CKvCharFormat2(format));
}

void CFontDlg_Child::Get(CKvCharFormat2* pFormat) {
    if (pFormat == nullptr)
        return;
    // Clearing comes before the window check, so a page without a window hands back a cleared
    // format and not the caller's old one. A caller that wants to keep its values must test the
    // window first, as both parent dialogs do.
    pFormat->Clear();
    if (!::IsWindow(m_hWnd))
        return;
    CTriStateBOOL state;
    state.ReadFromButton(&m_bold);
    pFormat->SetEffect(CKvCharFormatBase::EFFECT_BOLD, state);
    state.ReadFromButton(&m_italic);
    pFormat->SetEffect(CKvCharFormatBase::EFFECT_ITALIC, state);
    state.ReadFromButton(&m_allCaps);
    pFormat->SetEffect2(CKvCharFormat2::EFFECT2_ALLCAPS, state);
    pFormat->SetUnderlineType(m_underline.Get());
    // A hidden attribute is not read and stays as Clear left it, so a caller that copies only
    // defined attributes keeps its own value.
    if (!(m_flags & FLAG_HIDE_OFFSET))
        pFormat->SetOffset(m_offset.Get());
    if (!(m_flags & FLAG_HIDE_COLOR))
        pFormat->SetTextColor(m_color.GetColor());
    CTriStateString face;
    CTriStateInt charSet;
    // Face and character set are read together because one list item supplies both.
    m_faces.Get(&face, &charSet);
    pFormat->SetFaceName(face);
    pFormat->SetCharSet(charSet);
    pFormat->SetHeight(m_sizes.GetSizeTwips());
}

void CFontDlg_Child::ShowFormat(const CKvCharFormat2& format) {
    format.GetBold().ApplyToButton(&m_bold);
    format.GetItalic().ApplyToButton(&m_italic);
    format.GetAllCaps().ApplyToButton(&m_allCaps);
    m_underline.Set(format.GetUnderlineType());

    const BOOL hideOffset = (m_flags & FLAG_HIDE_OFFSET) != 0;
    m_offset.ShowWindow(hideOffset ? SW_HIDE : SW_SHOW);
    m_offsetLabel.ShowWindow(hideOffset ? SW_HIDE : SW_SHOW);
    if (!hideOffset)
        m_offset.Set(format.GetOffset());

    const BOOL hideColor = (m_flags & FLAG_HIDE_COLOR) != 0;
    m_color.ShowWindow(hideColor ? SW_HIDE : SW_SHOW);
    m_colorLabel.ShowWindow(hideColor ? SW_HIDE : SW_SHOW);
    if (!hideColor)
        m_color.SetColor(format.GetTextColor());

    m_faces.Set(format.GetFaceName(), format.GetCharSet());
    // The sizes on offer depend on the face, so the list is refilled for the new face before the
    // height is set in it.
    m_sizes.EnumFontSizes(m_pDC, format.GetFaceName().GetString(), TRUE);
    m_sizes.SetSizeTwips(format.GetHeight());

    DrawPreview(format);
    COwnerDrawDlg::Invalidate(TRUE);
}

void CFontDlg_Child::DrawPreview(const CKvCharFormat2& format) {
    if (m_pSample == nullptr || !::IsWindow(m_pSample->m_hWnd))
        return;
    CKvCharFormat2 shown(format);
    if (shown.GetFaceName().GetString().IsEmpty()) {
        shown.SetCharSet(CTriStateInt(ANSI_CHARSET));
        shown.SetFaceName(CTriStateString(kPreviewFace));
    }
    if (shown.GetHeight().GetValue() == 0)
        shown.SetHeight(CTriStateInt(kPreviewHeight));
    // Colour is tested with IsDefined and not by value, because 0 is itself a valid colour, black.
    if (!shown.GetTextColor().IsDefined())
        shown.SetTextColor(CTriStateCOLORREF(0));

    // A raised or lowered format previews the caller's text with its first
    // word on the baseline, so that the offset shows against it.
    const BOOL shifted = shown.GetOffset().IsDefined() && shown.GetOffset().GetValue() != 0;
    const CString text = shifted ? m_strText : LoadSampleText();
    m_pSample->SetWindowTextA(text);
    m_pSample->SetSel(0, -1);
    m_pSample->SetSelectionCharFormat(shown.GetCHARFORMAT2());
    if (shifted) {
        shown.SetOffset(CTriStateInt(0));
        // The whole text already carries the offset; now the first word loses it. For "Base 2nd"
        // the blank is at 4, so characters 0 to 4 return to the baseline and " 2nd" stays shifted.
        // Without a blank the whole text is selected.
        const int blank = text.Find(' ');
        m_pSample->SetSel(0, blank < 0 ? text.GetLength() : blank);
        m_pSample->SetSelectionCharFormat(shown.GetCHARFORMAT2());
    }
}

// One round trip serves every control: Get rebuilds the format from scratch and ShowFormat applies
// it again, with m_strText left as Set stored it. Setting a check mark or a combo selection from
// code sends no BN_CLICKED or CBN_SELCHANGE, so this does not call itself through those messages.
void CFontDlg_Child::OnControlChanged() {
    CKvCharFormat2 format;
    Get(&format);
    ShowFormat(format);
}

void CFontDlg_Child::OnCommitNotify(NMHDR*, LRESULT* pResult) {
    OnControlChanged();
    if (pResult != nullptr)
        *pResult = 0;
}

void CFontDlg_Child::OnPickerSelChange() { OnControlChanged(); }

void CFontDlg_Child::OnEffectClicked() { OnControlChanged(); }
