// The command target of one editor: the editing commands 900 to 976 and
// their enabling rules.
#include "RichQltCmdTarget.h"

#include "BulletCmdTarget.h"
#include "FontSample_RichQlt.h"
#include "KvEdit98.h"
#include "KvEditHost.h"
#include "RichMenus.h"
#include "RichQlt.h"
#include "resource.h"

#include <FontDlg_ParentSingle.h>
#include <KvCharFormat2.h>
#include <KvColorTable.h>
#include <KvParaFormat2.h>
#include <SymbolDlg.h>
#include <ThesMenuSynonyms.h>
#include <Thesaurus.h>
#include <ThesaurusDlg.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// The synonyms the submenu lists at most (ids 956 to 976).
constexpr int kMaxSynonyms = ID_QLT_SYNONYM_LAST - ID_QLT_SYNONYM_FIRST + 1;

// The number a box's text begins with, as "%d" reads it; FALSE when the
// text does not begin with one or it does not fit an int.
BOOL LeadingNumber(const CString& text, int* pNumber) {
    const char* begin = text;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return FALSE;
    *pNumber = (int)value;
    return TRUE;
}

// The control's alignment of an alignment command.
CQLT32_Emulator::QLT_PARAGRAPH AlignmentOfCommand(UINT nID) {
    switch (nID) {
    case ID_QLT_ALIGN_CENTER: return CQLT32_Emulator::QLT_PARAGRAPH_CENTER;
    case ID_QLT_ALIGN_JUSTIFY: return CQLT32_Emulator::QLT_PARAGRAPH_JUSTIFY;
    case ID_QLT_ALIGN_RIGHT: return CQLT32_Emulator::QLT_PARAGRAPH_RIGHT;
    default: return CQLT32_Emulator::QLT_PARAGRAPH_LEFT;
    }
}

CString LibraryString(UINT nID) {
    CString text;
    text.LoadString(CKvEdit98::GetInstanceHandle(), nID);
    return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CRichQltCmdTarget, CCmdTarget)

BEGIN_MESSAGE_MAP(CRichQltCmdTarget, CCmdTarget)
    ON_COMMAND_RANGE(ID_QLT_COLOR_FIRST, ID_QLT_COLOR_LAST, &CRichQltCmdTarget::OnColor)
    ON_UPDATE_COMMAND_UI_RANGE(ID_QLT_COLOR_FIRST, ID_QLT_COLOR_LAST, &CRichQltCmdTarget::OnUpdateColor)
    ON_COMMAND_RANGE(ID_QLT_SIZE_FIRST, ID_QLT_SIZE_LAST, &CRichQltCmdTarget::OnFontSize)
    ON_UPDATE_COMMAND_UI_RANGE(ID_QLT_SIZE_FIRST, ID_QLT_SIZE_LAST, &CRichQltCmdTarget::OnUpdateFontSize)
    ON_COMMAND_RANGE(ID_QLT_ALIGN_CENTER, ID_QLT_ALIGN_LEFT, &CRichQltCmdTarget::OnAlignment)
    ON_UPDATE_COMMAND_UI_RANGE(ID_QLT_ALIGN_CENTER, ID_QLT_ALIGN_LEFT, &CRichQltCmdTarget::OnUpdateAlignment)
    ON_COMMAND(ID_QLT_PAGE_BREAK, &CRichQltCmdTarget::OnPageBreak)
    ON_UPDATE_COMMAND_UI(ID_QLT_PAGE_BREAK, &CRichQltCmdTarget::OnUpdatePageBreak)
    ON_COMMAND(ID_QLT_SOFT_RETURN, &CRichQltCmdTarget::OnSoftReturn)
    ON_UPDATE_COMMAND_UI(ID_QLT_SOFT_RETURN, &CRichQltCmdTarget::OnUpdateSoftReturn)
    ON_COMMAND(ID_QLT_INSERT_SYMBOL, &CRichQltCmdTarget::OnInsertSymbol)
    ON_UPDATE_COMMAND_UI(ID_QLT_INSERT_SYMBOL, &CRichQltCmdTarget::OnUpdateInsertSymbol)
    ON_COMMAND(ID_QLT_BOLD, &CRichQltCmdTarget::OnBold)
    ON_UPDATE_COMMAND_UI(ID_QLT_BOLD, &CRichQltCmdTarget::OnUpdateBold)
    ON_COMMAND(ID_QLT_ITALIC, &CRichQltCmdTarget::OnItalic)
    ON_UPDATE_COMMAND_UI(ID_QLT_ITALIC, &CRichQltCmdTarget::OnUpdateItalic)
    ON_COMMAND(ID_QLT_UNDERLINE, &CRichQltCmdTarget::OnUnderline)
    ON_UPDATE_COMMAND_UI(ID_QLT_UNDERLINE, &CRichQltCmdTarget::OnUpdateUnderline)
    ON_COMMAND(ID_QLT_SELECT_ALL, &CRichQltCmdTarget::OnSelectAll)
    ON_UPDATE_COMMAND_UI(ID_QLT_SELECT_ALL, &CRichQltCmdTarget::OnUpdateSelectAll)
    ON_COMMAND(ID_QLT_INSERT_PICTURE, &CRichQltCmdTarget::OnInsertPicture)
    ON_UPDATE_COMMAND_UI(ID_QLT_INSERT_PICTURE, &CRichQltCmdTarget::OnUpdateInsertPicture)
    ON_COMMAND(ID_QLT_COPY, &CRichQltCmdTarget::OnCopy)
    ON_UPDATE_COMMAND_UI(ID_QLT_COPY, &CRichQltCmdTarget::OnUpdateCopy)
    ON_COMMAND(ID_QLT_CUT, &CRichQltCmdTarget::OnCut)
    ON_UPDATE_COMMAND_UI(ID_QLT_CUT, &CRichQltCmdTarget::OnUpdateCut)
    ON_COMMAND(ID_QLT_PASTE, &CRichQltCmdTarget::OnPaste)
    ON_UPDATE_COMMAND_UI(ID_QLT_PASTE, &CRichQltCmdTarget::OnUpdatePaste)
    ON_COMMAND(ID_QLT_UNDO, &CRichQltCmdTarget::OnUndo)
    ON_UPDATE_COMMAND_UI(ID_QLT_UNDO, &CRichQltCmdTarget::OnUpdateUndo)
    ON_COMMAND(ID_QLT_FONT, &CRichQltCmdTarget::OnFontDialog)
    ON_UPDATE_COMMAND_UI(ID_QLT_FONT, &CRichQltCmdTarget::OnUpdateFontDialog)
    ON_UPDATE_COMMAND_UI(ID_QLT_FONT_FACE_BOX, &CRichQltCmdTarget::OnUpdateFontFaceBox)
    ON_UPDATE_COMMAND_UI(ID_QLT_FONT_SIZE_BOX, &CRichQltCmdTarget::OnUpdateFontSizeBox)
    ON_UPDATE_COMMAND_UI(ID_QLT_ZOOM_BOX, &CRichQltCmdTarget::OnUpdateZoomBox)
    ON_UPDATE_COMMAND_UI(ID_QLT_CHARFORMAT_QUERY, &CRichQltCmdTarget::OnUpdateCharFormatQuery)
    ON_UPDATE_COMMAND_UI(ID_QLT_PARAFORMAT_QUERY, &CRichQltCmdTarget::OnUpdateParaFormatQuery)
    ON_COMMAND(ID_QLT_THESAURUS, &CRichQltCmdTarget::OnThesaurus)
    ON_UPDATE_COMMAND_UI(ID_QLT_THESAURUS, &CRichQltCmdTarget::OnUpdateThesaurus)
    ON_COMMAND_RANGE(ID_QLT_SYNONYM_FIRST, ID_QLT_SYNONYM_LAST, &CRichQltCmdTarget::OnSynonym)
END_MESSAGE_MAP()

const CRichQltCmdTarget::TABLE CRichQltCmdTarget::m_table[10] = {
    {"&8", 8, 916},   {"&9", 9, 917},   {"1&0", 10, 918}, {"1&1", 11, 919}, {"1&2", 12, 920},
    {"1&3", 13, 921}, {"1&4", 14, 922}, {"1&6", 16, 923}, {"&24", 24, 924}, {"48", 48, 925},
};

CRichQltCmdTarget::CRichQltCmdTarget(CRichQlt* pQlt) : m_pQlt(pQlt), m_pBulletCmdTarget(new CBulletCmdTarget(pQlt)) {}

CRichQltCmdTarget::~CRichQltCmdTarget() { delete m_pBulletCmdTarget; }

UINT CRichQltCmdTarget::GetFontSizePoints(UINT id) {
    for (const TABLE& row : m_table)
        if (row.id == id) return row.points;
    return m_table[0].points;
}

int CRichQltCmdTarget::AppendFontSizeMenuItems(CMenu* pMenu) {
    for (const TABLE& row : m_table) pMenu->AppendMenu(MF_STRING, row.id, row.text);
    return TRUE;
}

// ---- routing

BOOL CRichQltCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Without its control window the editor has nothing to edit or show.
    if (m_pQlt == nullptr || m_pQlt->GetSafeHwnd() == nullptr) return FALSE;
    if (nCode == CN_COMMAND && pHandlerInfo == nullptr) {
        switch (nID) {
        case ID_QLT_FONT_FACE_BOX:
            if (CComboBox* pComboBox = ComboBoxOf(pExtra)) OnFontFaceBox(pComboBox);
            return TRUE;
        case ID_QLT_FONT_SIZE_BOX:
            if (CComboBox* pComboBox = ComboBoxOf(pExtra)) OnFontSizeBox(pComboBox);
            return TRUE;
        case ID_QLT_ZOOM_BOX:
            if (CComboBox* pComboBox = ComboBoxOf(pExtra)) OnZoomBox(pComboBox);
            return TRUE;
        case ID_QLT_COLOR_VALUE:
            SetTextColor((COLORREF)(DWORD_PTR)pExtra);
            SetFocusToControl();
            return TRUE;
        default:
            break;
        }
    }
    if (m_pBulletCmdTarget && m_pBulletCmdTarget->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CComboBox* CRichQltCmdTarget::ComboBoxOf(void* pObject) {
    auto* object = static_cast<CObject*>(pObject);
    if (object == nullptr || !object->IsKindOf(RUNTIME_CLASS(CComboBox))) return nullptr;
    auto* pComboBox = static_cast<CComboBox*>(object);
    return ::IsWindow(pComboBox->GetSafeHwnd()) ? pComboBox : nullptr;
}

int CRichQltCmdTarget::CanUpdateComboBox(CComboBox* pComboBox) {
    const HWND combo = pComboBox->GetSafeHwnd();
    const HWND focus = ::GetFocus();
    // The edit part of a combo box has the combo as its parent.
    if (focus != nullptr && (focus == combo || ::GetParent(focus) == combo)) return FALSE;
    return !pComboBox->GetDroppedState();
}

// ---- helpers

CCharFormatEx98 CRichQltCmdTarget::GetSelectionFormat() {
    CCharFormatEx98 format;
    format.SetAllMasksOn();
    format.GetCharFormatEx(m_pQlt);
    return format;
}

void CRichQltCmdTarget::ApplyFormat(const CCharFormatEx98& format, BOOL bFocus) {
    format.SetCharFormatEx(m_pQlt);
    if (bFocus) SetFocusToControl();
}

void CRichQltCmdTarget::SetFocusToControl() {
    if (m_pQlt->GetSafeHwnd()) m_pQlt->SetFocus();
}

void CRichQltCmdTarget::ScrollSingleLineToTop() {
    if (IsSingleLine()) m_pQlt->SetScrollVert(0);
}

BOOL CRichQltCmdTarget::IsSingleLine() { return m_pQlt->GetSingleLineEdit(); }

BOOL CRichQltCmdTarget::IsReadOnly() { return (m_pQlt->GetStyle() & ES_READONLY) != 0; }

CDC* CRichQltCmdTarget::GetLayoutDC() { return CDC::FromHandle(CKvEdit98::GetHost().GetPrinterStateViewAsDC()); }

BOOL CRichQltCmdTarget::IsThesaurusOn() {
    return CKvEdit98::GetHost().IsFeatureEnabled(CKvEditHost::featureThesaurus) != 0;
}

void CRichQltCmdTarget::SetTextColor(COLORREF color) {
    CCharFormatEx98 format;
    format.SetTextColor(CTriStateCOLORREF(color));
    ApplyFormat(format, FALSE);
}

void CRichQltCmdTarget::ToggleEffect(CCharFormatEx98::EFFECT effect) {
    const CTriStateBOOL current = GetSelectionFormat().GetEffect(effect);
    const BOOL on = current.IsDefined() && current.GetValue();
    CCharFormatEx98 format;
    format.SetEffect(effect, CTriStateBOOL(!on));
    format.SetDontChangeSymbol(1, 0, 1);
    ApplyFormat(format, TRUE);
}

// ---- colours

void CRichQltCmdTarget::OnColor(UINT nID) {
    SetTextColor(CKvColorTable::GetColor((int)(nID - ID_QLT_COLOR_FIRST)));
    SetFocusToControl();
}

void CRichQltCmdTarget::OnUpdateColor(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    const CTriStateCOLORREF color = GetSelectionFormat().GetTextColor();
    const COLORREF wanted = CKvColorTable::GetColor((int)(pCmdUI->m_nID - ID_QLT_COLOR_FIRST));
    pCmdUI->SetCheck(color.IsDefined() && (COLORREF)color.GetValue() == wanted);
}

// ---- sizes

void CRichQltCmdTarget::OnFontSize(UINT nID) {
    CCharFormatEx98 format;
    format.SetHeight(CTriStateInt((int)GetFontSizePoints(nID) * 20));
    ApplyFormat(format, TRUE);
    ScrollSingleLineToTop();
}

void CRichQltCmdTarget::OnUpdateFontSize(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    const CTriStateInt height = GetSelectionFormat().GetHeight();
    pCmdUI->SetCheck(height.IsDefined() &&
                     (UINT)(std::abs(height.GetValue()) / 20) == GetFontSizePoints(pCmdUI->m_nID));
}

// ---- alignment

void CRichQltCmdTarget::OnAlignment(UINT nID) {
    m_pQlt->OnFormatAlignment(AlignmentOfCommand(nID));
    SetFocusToControl();
}

void CRichQltCmdTarget::OnUpdateAlignment(CCmdUI* pCmdUI) {
    m_pQlt->OnUpdateFormatAlignment(pCmdUI, AlignmentOfCommand(pCmdUI->m_nID));
}

// ---- breaks

void CRichQltCmdTarget::OnPageBreak() {
    m_pQlt->InsertPageBreak();
    SetFocusToControl();
}

void CRichQltCmdTarget::OnUpdatePageBreak(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!IsSingleLine());
    pCmdUI->SetCheck(0);
}

void CRichQltCmdTarget::OnSoftReturn() {
    m_pQlt->InsertSoftReturn();
    SetFocusToControl();
}

void CRichQltCmdTarget::OnUpdateSoftReturn(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(0);
}

// ---- symbols

void CRichQltCmdTarget::OnInsertSymbol() {
    // Kept so that typing goes on in it after the symbol.
    const CCharFormatEx98 previous = GetSelectionFormat();

    CSymbolDlg dialog(GetLayoutDC(), LibraryString(IDS_QLT_SYMBOL_TITLE), m_pQlt);
    const CTriStateInt charSet = previous.GetCharSet();
    if (charSet.IsDefined() && charSet.GetValue() == SYMBOL_CHARSET) {
        CSymbolDlg::SYMBOL preset;
        preset.strFaceName = previous.GetFaceName().GetString();
        const CString selected = m_pQlt->HasSelectedText() ? m_pQlt->GetSelText() : CString();
        preset.cChar = selected.IsEmpty() ? '\0' : selected[0];
        preset.nCharSet = SYMBOL_CHARSET;
        dialog.Set(preset);
    }

    if (dialog.DoModal() == IDOK) {
        CSymbolDlg::SYMBOL symbol;
        dialog.Get(&symbol);
        // A dialog that ended with no character chosen inserts nothing:
        // an empty symbol would only take the selection's place.
        if (symbol.cChar != '\0') {
            const char text[2] = {symbol.cChar, '\0'};
            m_pQlt->InsertSymbol(text, symbol.strFaceName, symbol.nCharSet);
            LONG start = 0, end = 0;
            m_pQlt->GetSel(start, end);
            if (end - start == 1) {
                m_pQlt->SetSel(end, end);
                ApplyFormat(previous, FALSE);
            }
        }
    }
    SetFocusToControl();
}

void CRichQltCmdTarget::OnUpdateInsertSymbol(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// ---- effects

void CRichQltCmdTarget::OnBold() { ToggleEffect(CCharFormatEx98::EFFECT_BOLD); }

void CRichQltCmdTarget::OnUpdateBold(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(GetSelectionFormat().IsBold());
}

void CRichQltCmdTarget::OnItalic() { ToggleEffect(CCharFormatEx98::EFFECT_ITALIC); }

void CRichQltCmdTarget::OnUpdateItalic(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(GetSelectionFormat().IsItalic());
}

void CRichQltCmdTarget::OnUnderline() {
    const CTriStateUnderlineType current = GetSelectionFormat().GetUnderlineType();
    const BOOL on = current.IsDefined() && current.GetValue() != CTriStateUnderlineType::UNDERLINE_NONE;
    CCharFormatEx98 format;
    format.SetUnderlineType(
        CTriStateUnderlineType(on ? CTriStateUnderlineType::UNDERLINE_NONE : CTriStateUnderlineType::UNDERLINE_SINGLE));
    format.SetDontChangeSymbol(1, 0, 1);
    ApplyFormat(format, TRUE);
}

void CRichQltCmdTarget::OnUpdateUnderline(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    const CTriStateUnderlineType current = GetSelectionFormat().GetUnderlineType();
    pCmdUI->SetCheck(current.IsDefined() && current.GetValue() != CTriStateUnderlineType::UNDERLINE_NONE);
}

// ---- selection, pictures, clipboard and undo

void CRichQltCmdTarget::OnSelectAll() {
    m_pQlt->SetSel(0, -1);
    SetFocusToControl();
}

void CRichQltCmdTarget::OnUpdateSelectAll(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CRichQltCmdTarget::OnInsertPicture() { m_pQlt->DoInsertPicture(AfxGetMainWnd()); }

void CRichQltCmdTarget::OnUpdateInsertPicture(CCmdUI* pCmdUI) { pCmdUI->Enable(!IsSingleLine()); }

void CRichQltCmdTarget::OnCopy() {
    m_pQlt->EditCopy();
    SetFocusToControl();
}

void CRichQltCmdTarget::OnUpdateCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pQlt->HasSelectedText()); }

void CRichQltCmdTarget::OnCut() {
    m_pQlt->EditCut();
    SetFocusToControl();
}

void CRichQltCmdTarget::OnUpdateCut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pQlt->HasSelectedText() && !IsReadOnly()); }

void CRichQltCmdTarget::OnPaste() {
    m_pQlt->EditPaste();
    SetFocusToControl();
}

void CRichQltCmdTarget::OnUpdatePaste(CCmdUI* pCmdUI) {
    static const UINT rtfFormat = ::RegisterClipboardFormatA("Rich Text Format");
    const BOOL offered = ::IsClipboardFormatAvailable(rtfFormat) || ::IsClipboardFormatAvailable(CF_TEXT);
    pCmdUI->Enable(offered && !IsReadOnly());
}

void CRichQltCmdTarget::OnUndo() {
    m_pQlt->EditUndo();
    SetFocusToControl();
}

void CRichQltCmdTarget::OnUpdateUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pQlt->GetUnDoAction() > 0); }

// ---- the face change and the font dialog

int CRichQltCmdTarget::FaceChangeHelper(FACE_CHANGE_STATE* pState, int bBegin) {
    if (bBegin) {
        m_pQlt->GetSel(pState->nStart, pState->nEnd);
        pState->format.Init();
        pState->format.SetAllMasksOn();
        pState->format.SetDontChangeSymbol(1, 0, 0);
        pState->format.GetCharFormatEx(m_pQlt);
        pState->bMixedSymbol = pState->format.HasMixedSymbol();
        return TRUE;
    }

    m_pQlt->SetSel(pState->nStart, pState->nEnd);
    if (pState->bMixedSymbol && pState->format.GetFaceName().IsDefined()) {
        switch (AfxMessageBox(LibraryString(IDS_QLT_FACE_CHANGE_MIXED), MB_YESNOCANCEL | MB_ICONWARNING)) {
        case IDYES:
            pState->format.SetDontChangeSymbol(1, 0, 0);
            break;
        case IDNO:
            pState->format.SetDontChangeSymbol(1, 1, 1);
            break;
        default:
            // Cancel abandons the change.
            return FALSE;
        }
    } else {
        pState->format.SetDontChangeSymbol(1, 0, 1);
    }
    pState->format.SetCharFormatEx(m_pQlt);
    return TRUE;
}

void CRichQltCmdTarget::OnFontDialog() {
    FACE_CHANGE_STATE state;
    FaceChangeHelper(&state, TRUE);

    const BOOL colorOn = CKvEdit98::GetHost().IsFeatureEnabled(CKvEditHost::featureColor) != 0;
    CFontDlg_ParentSingle dialog(GetLayoutDC(),
                                 colorOn ? CFontDlg_ParentSingle::FLAG_NONE : CFontDlg_ParentSingle::FLAG_HIDE_COLOR,
                                 m_pQlt);
    // The sample shows the format as the editor draws it.
    CFontSample_RichQlt sample;
    dialog.SetFontSampleControl(&sample);
    CKvCharFormat2 chosen;
    state.format.CopyTo(&chosen);
    dialog.Set(chosen);
    const INT_PTR result = dialog.DoModal();
    dialog.Get(&chosen);
    state.format.CopyFrom(chosen);

    if (result == IDOK) FaceChangeHelper(&state, FALSE);
    SetFocusToControl();
    ScrollSingleLineToTop();
}

void CRichQltCmdTarget::OnUpdateFontDialog(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// ---- the toolbar's boxes

void CRichQltCmdTarget::ShowInComboBox(CComboBox* pComboBox, const CString& text) {
    // An empty text begins every item: it is shown as it is.
    const int index = text.IsEmpty() ? CB_ERR : pComboBox->FindString(-1, text);
    if (index != CB_ERR)
        pComboBox->SetCurSel(index);
    else
        pComboBox->SetWindowText(text);
}

void CRichQltCmdTarget::OnFontFaceBox(CComboBox* pComboBox) {
    CString face;
    pComboBox->GetWindowText(face);
    if (face.IsEmpty()) return;
    FACE_CHANGE_STATE state;
    FaceChangeHelper(&state, TRUE);
    state.format.SetFaceName(CTriStateString(face), DEFAULT_CHARSET);
    FaceChangeHelper(&state, FALSE);
    SetFocusToControl();
}

void CRichQltCmdTarget::OnUpdateFontFaceBox(CCmdUI* pCmdUI) {
    CComboBox* pComboBox = ComboBoxOf(pCmdUI->m_pOther);
    if (pComboBox == nullptr || !CanUpdateComboBox(pComboBox)) return;
    CCharFormatEx98 format;
    format.SetAllMasksOn();
    format.SetDontChangeSymbol(0, 1, 0);
    format.GetCharFormatEx(m_pQlt);
    const CString face = format.GetFaceName().GetString();
    CString shown;
    pComboBox->GetWindowText(shown);
    if (face.CompareNoCase(shown) != 0) ShowInComboBox(pComboBox, face);
}

void CRichQltCmdTarget::OnFontSizeBox(CComboBox* pComboBox) {
    CString text;
    pComboBox->GetWindowText(text);
    int points = 0;
    // Heights in twips must fit the format's int.
    if (!LeadingNumber(text, &points) || points <= 0 || points > INT_MAX / 20) return;
    CKvCharFormat2 format;
    format.SetHeight(CTriStateInt(points * 20));
    m_pQlt->SetCharFormat(format);
    SetFocusToControl();
}

void CRichQltCmdTarget::OnUpdateFontSizeBox(CCmdUI* pCmdUI) {
    CComboBox* pComboBox = ComboBoxOf(pCmdUI->m_pOther);
    if (pComboBox == nullptr || !CanUpdateComboBox(pComboBox)) return;
    const CTriStateInt height = GetSelectionFormat().GetHeight();
    if (!height.IsDefined()) {
        pComboBox->SetWindowText("");
        return;
    }
    CString text;
    text.Format("%d", std::abs(height.GetValue()) / 20);
    CString shown;
    pComboBox->GetWindowText(shown);
    if (text.CompareNoCase(shown) != 0) pComboBox->SetWindowText(text);
}

void CRichQltCmdTarget::OnZoomBox(CComboBox* pComboBox) {
    CString text;
    pComboBox->GetWindowText(text);
    int zoom = 0;
    // The scale is a pair of shorts; a zoom of nothing or less is none.
    if (!LeadingNumber(text, &zoom) || zoom <= 0 || zoom > SHRT_MAX) return;
    short numerator = 0, denominator = 0;
    m_pQlt->GetEditingScale(&numerator, &denominator);
    if (denominator == 0) return;
    if (zoom != numerator * 100 / denominator) m_pQlt->SetEditingScale((short)zoom, 100);
}

void CRichQltCmdTarget::OnUpdateZoomBox(CCmdUI* pCmdUI) {
    CComboBox* pComboBox = ComboBoxOf(pCmdUI->m_pOther);
    if (pComboBox == nullptr || !CanUpdateComboBox(pComboBox)) return;
    short numerator = 0, denominator = 0;
    m_pQlt->GetEditingScale(&numerator, &denominator);
    if (denominator == 0) return;
    const int zoom = numerator * 100 / denominator;
    if (zoom < 1) return;
    CString text;
    text.Format("%d%%", zoom);
    CString shown;
    pComboBox->GetWindowText(shown);
    if (text.CompareNoCase(shown) != 0) ShowInComboBox(pComboBox, text);
}

// ---- the format queries

void CRichQltCmdTarget::OnUpdateCharFormatQuery(CCmdUI* pCmdUI) {
    auto* pTarget = reinterpret_cast<CHARFORMAT2A*>(pCmdUI->m_pOther);
    if (pTarget == nullptr) return;
    CKvCharFormat2 format;
    m_pQlt->GetCharFormat(&format);
    CHARFORMAT2A cf;
    format.GetCHARFORMAT2(&cf);
    std::memcpy(pTarget, &cf, sizeof cf);
}

void CRichQltCmdTarget::OnUpdateParaFormatQuery(CCmdUI* pCmdUI) {
    auto* pTarget = reinterpret_cast<PARAFORMAT2*>(pCmdUI->m_pOther);
    if (pTarget == nullptr) return;
    CKvParaFormat2 format;
    m_pQlt->GetParaFormat(&format);
    format.SetNumbering2(m_pQlt->IsBullet() ? CKvParaFormat2::NUMBERING2_BULLET : CKvParaFormat2::NUMBERING2_NONE);
    PARAFORMAT2 pf = format.GetPARAFORMAT2();
    pf.cbSize = sizeof pf;
    std::memcpy(pTarget, &pf, sizeof pf);
}

void CRichQltCmdTarget::OnCharFormat2(CHARFORMAT2A* pCF) {
    if (pCF == nullptr) return;
    m_pQlt->SetCharFormat(CKvCharFormat2(*pCF));
}

void CRichQltCmdTarget::OnParaFormat2(PARAFORMAT2* pPF) {
    if (pPF == nullptr || !(pPF->dwMask & PFM_ALIGNMENT)) return;
    m_pQlt->SetParaFormat(CKvParaFormat2(*pPF));
}

// ---- the thesaurus

void CRichQltCmdTarget::OnThesaurus() {
    if (!IsThesaurusOn()) return;
    CThesaurusDlg dialog(&CThesaurus::Get(), nullptr);
    dialog.SetTerm(m_pQlt->GetThesaurusContextWord());
    if (dialog.DoModal() != IDOK) return;
    const CString term = dialog.GetTerm();
    if (term.IsEmpty()) return;
    m_pQlt->ReplaceThesaurusContextWord(term);
    SetFocusToControl();
}

void CRichQltCmdTarget::OnUpdateThesaurus(CCmdUI* pCmdUI) {
    if (!IsThesaurusOn()) {
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(TRUE);
    CThesMenuSynonyms& synonyms = m_pQlt->GetMenuRichContext().GetMenuThesSynonyms();
    if (pCmdUI->m_pMenu == nullptr || synonyms.m_hMenu == nullptr || pCmdUI->m_pMenu->m_hMenu != synonyms.m_hMenu)
        return;
    const CString word = m_pQlt->GetThesaurusContextWord();
    synonyms.UpdateSuggestions(&CThesaurus::Get(), word, ID_QLT_THESAURUS, ID_QLT_SYNONYM_FIRST, kMaxSynonyms);
}

void CRichQltCmdTarget::OnSynonym(UINT nID) {
    if (!IsThesaurusOn()) return;
    const CString synonym = m_pQlt->GetMenuRichContext().GetMenuThesSynonyms().GetSuggestion((int)nID);
    if (synonym.IsEmpty()) return;
    m_pQlt->ReplaceThesaurusContextWord(synonym);
    SetFocusToControl();
}
