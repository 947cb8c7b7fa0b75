/*
 * Keeps the choice in m_symbol, which the constructor presets, Set replaces and OnOK overwrites
 * from the controls. OnInitDialog loads the controls from it, then ApplyFace gives the grid and
 * the field one shared font. A face commit runs ApplyFace again, while a new grid selection only
 * refreshes the field.
 */
#include "SymbolDlg.h"

#include "KvCharFmt100.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CSymbolDlg, CDialog2)
    ON_NOTIFY(CFontComboBase::FCN_COMMIT, IDC_SYMBOL_FACE, &CSymbolDlg::OnFaceCommit)
    ON_LBN_SELCHANGE(IDC_SYMBOL_GRID, &CSymbolDlg::OnGridSelChange)
    ON_LBN_DBLCLK(IDC_SYMBOL_GRID, &CSymbolDlg::OnGridDblClk)
END_MESSAGE_MAP()

CSymbolDlg::CSymbolDlg(CDC* pDC, LPCSTR lpszTitle, CWnd* pParent)
    : CDialog2(IDD_SYMBOL, pParent, CKvCharFmt100::GetInstanceHandle()),
      m_strTitleText(lpszTitle ? lpszTitle : ""),
      m_pDC(pDC) {
    m_symbol.strFaceName = "Wingdings";
    m_symbol.cChar = 'J';
    m_symbol.nCharSet = SYMBOL_CHARSET;
    SetLeftColumnImage(CWindowsResource(CKvCharFmt100::GetInstanceHandle(), IDJ_SYMBOL_COLUMN, "JPEG"));
    SetHelpID(0);
}

CSymbolDlg::~CSymbolDlg() = default;

void CSymbolDlg::Set(const SYMBOL& symbol) { m_symbol = symbol; }

void CSymbolDlg::Get(SYMBOL* pSymbol) const {
    if (pSymbol)
        *pSymbol = m_symbol;
}

void CSymbolDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SYMBOL_GRID, m_grid);
    DDX_Control(pDX, IDC_SYMBOL_FACE, m_face);
    DDX_Control(pDX, IDC_SYMBOL_CHAR, m_char);
}

BOOL CSymbolDlg::OnInitDialog() {
    CDialog2::OnInitDialog();
    SetWindowTextA(m_strTitleText);

    // The fonts of the symbol's character set, and the symbol fonts too.
    CArray<BYTE, BYTE> charSets;
    charSets.Add(m_symbol.nCharSet);
    // Keeps the symbol set from being listed twice: a start with charset 0 gives 0 and 2, a start
    // with 2 gives just 2.
    if (m_symbol.nCharSet != SYMBOL_CHARSET)
        charSets.Add((BYTE)SYMBOL_CHARSET);
    CClientDC screen(nullptr);
    m_face.Populate(m_pDC ? m_pDC : &screen, charSets);

    m_face.Set(CTriStateString(m_symbol.strFaceName), CTriStateInt(m_symbol.nCharSet));
    m_grid.Set(m_symbol.cChar);
    // Selecting an item from code sends no LBN_SELCHANGE, so the field gets its first character
    // through this call.
    ApplyFace();
    SendMessage(WM_NEXTDLGCTL, (WPARAM)m_grid.m_hWnd, TRUE);
    // FALSE keeps the focus just given to the grid; TRUE would let the dialog manager set it
    // elsewhere.
    return FALSE;
}

void CSymbolDlg::ApplyFace() {
    CTriStateString face;
    CTriStateInt charSet;
    m_face.Get(&face, &charSet);
    if (!face.IsDefined())
        return;
    LOGFONT lf = {};
    const CString name = face.GetString();
    // Copies at most 31 characters; the zeroed structure supplies the terminator for a longer
    // name.
    strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    lf.lfCharSet = charSet.IsDefined() ? (BYTE)charSet.GetValue() : (BYTE)SYMBOL_CHARSET;
    CFont* font = m_fontMgr.GetFont(&lf);
    m_char.SetFont(font, TRUE);
    // The grid stores this pointer without owning it, so the font must stay alive while the grid
    // draws.
    m_grid.SetFont(font);
    ShowCharacter();
}

void CSymbolDlg::ShowCharacter() {
    const char ch = m_grid.Get();
    // Get returns 0 when nothing is selected, which empties the field.
    m_char.SetWindowText(ch ? CString(ch) : CString());
}

void CSymbolDlg::OnFaceCommit(NMHDR*, LRESULT* pResult) {
    ApplyFace();
    if (pResult)
        *pResult = 0;
}

void CSymbolDlg::OnGridSelChange() { ShowCharacter(); }

void CSymbolDlg::OnGridDblClk() { OnOK(); }

void CSymbolDlg::OnOK() {
    CTriStateString face;
    CTriStateInt charSet;
    m_face.Get(&face, &charSet);
    m_symbol.strFaceName = face.GetString();
    m_symbol.nCharSet = charSet.IsDefined() ? (BYTE)charSet.GetValue() : (BYTE)SYMBOL_CHARSET;
    m_symbol.cChar = m_grid.Get();
    CDialog2::OnOK();
}
