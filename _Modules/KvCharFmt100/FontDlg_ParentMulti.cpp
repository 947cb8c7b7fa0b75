/*
 * Edits many formats through one page by keeping a heap-allocated RECORD for each list row,
 * matched by index. The selected flag in a record marks the items the page currently stands for,
 * because the list box already holds the new selection when a change is reported. Each change
 * first writes the page into the flagged records, then reads the new selection, merges its formats
 * and shows the result. OnOK writes the page back one last time.
 */
#include "FontDlg_ParentMulti.h"

#include "KvCharFmt100.h"
#include "resource.h"

// The dialog bases above the owner-drawn dialog carry no run-time class of
// their own, so the nearest one that does is named.
IMPLEMENT_DYNAMIC(CFontDlg_ParentMulti, COwnerDrawDlg)

BEGIN_MESSAGE_MAP(CFontDlg_ParentMulti, CDialog2)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_LBN_SELCHANGE(IDC_FONTDLG_ITEMS, &CFontDlg_ParentMulti::OnItemsSelChange)
    ON_BN_CLICKED(IDC_FONTDLG_SELECT_ALL, &CFontDlg_ParentMulti::OnSelectAll)
END_MESSAGE_MAP()

CFontDlg_ParentMulti::CFontDlg_ParentMulti(CDC* pDC, FLAGS flags, CWnd* pParent)
    : CDialog2(IDD_FONTDLG_MULTI, pParent, CKvCharFmt100::GetInstanceHandle()),
      m_selectAll(FALSE),
      m_pPage(std::make_unique<CFontDlg_Child>()),
      m_nFlags(flags),
      m_pDC(pDC) {
    SetLeftColumnImage(CWindowsResource(CKvCharFmt100::GetInstanceHandle(), IDJ_FONTDLG_COLUMN, "JPEG"));
}

CFontDlg_ParentMulti::~CFontDlg_ParentMulti() { RemoveAll(); }

void CFontDlg_ParentMulti::AddItem(const char* name, const char* description, const char* sampleText,
                                   const CKvCharFormat2& format, LONG lParam) {
    auto* record = new RECORD{name ? name : "", description ? description : "", sampleText ? sampleText : "",
                              FALSE, CKvCharFormat2(format), lParam};
    // The array takes ownership of the record, and RemoveAll frees it. Rows are created only in
    // OnInitDialog, so items have to be added before the dialog opens.
    m_records.Add(record);
}

void CFontDlg_ParentMulti::RemoveAll() {
    // The array holds plain pointers and deletes nothing itself. References obtained from
    // GetItemFont are no longer valid after this.
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
        delete m_records[i];
    m_records.RemoveAll();
}

const CFontDlg_ParentMulti::RECORD* CFontDlg_ParentMulti::GetRecord(int index) const {
    if (index < 0 || index >= GetItemCount())
        AfxThrowInvalidArgException();
    return m_records[index];
}

const CKvCharFormat2& CFontDlg_ParentMulti::GetItemFont(int index) const { return GetRecord(index)->format; }

LONG CFontDlg_ParentMulti::GetItemLPARAM(int index) const { return GetRecord(index)->lParam; }

void CFontDlg_ParentMulti::SetFontSampleControl(CFontSample_Base* pSample) { m_pPage->SetFontSampleControl(pSample); }

void CFontDlg_ParentMulti::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FONTDLG_ITEMS, m_items);
    DDX_Control(pDX, IDC_FONTDLG_SELECT_ALL, m_selectAll);
    DDX_Control(pDX, IDC_FONTDLG_PLACEHOLDER, m_placeholder);
}

int CFontDlg_ParentMulti::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialog2::OnCreate(lpCreateStruct) == -1)
        return -1;
    return 0;
}

void CFontDlg_ParentMulti::OnDestroy() { COwnerDrawResizeDlg2::OnDestroy(); }

void CFontDlg_ParentMulti::OnVideoClicked(const char* videoContext) { CDialog2::OnVideoClicked(videoContext); }

BOOL CFontDlg_ParentMulti::OnInitDialog() {
    CDialog2::OnInitDialog();
    CWaitCursor wait;

    // The two FLAGS enums number their bits differently: hiding colour is 1 here but 8 on the
    // page, where 1 leaves out symbol fonts, so the flag is translated. With it set the page gets
    // 1 + 4 + 8 = 13, otherwise 5.
    const int pageFlags = CFontDlg_Child::FLAG_NO_SYMBOL_FONTS | CFontDlg_Child::FLAG_HIDE_OFFSET |
                          ((m_nFlags & FLAG_HIDE_COLOR) ? CFontDlg_Child::FLAG_HIDE_COLOR : 0);
    m_pPage->CreateInPlaceOf(&m_placeholder, m_pDC, (CFontDlg_Child::FLAGS)pageFlags);
    CenterWindow(GetParent());

    m_items.ResetContent();
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
        // Row i must stay record i, since SelectionChanged asks the list for row i. AddString
        // keeps that order only in a list that does not sort.
        m_items.AddString(m_records[i]->name);
        // With no record flagged, the SavePage inside the first SelectionChanged writes nothing
        // from the still unfilled page.
        m_records[i]->selected = FALSE;
    }
    // Selecting from code sends no LBN_SELCHANGE, so SelectionChanged is called by hand.
    m_items.SetSel(0, TRUE);
    SelectionChanged();
    return TRUE;
}

void CFontDlg_ParentMulti::SavePage() {
    if (!::IsWindow(m_pPage->GetSafeHwnd()))
        return;
    CKvCharFormat2 edited;
    m_pPage->Get(&edited);
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
        RECORD* record = m_records[i];
        if (!record->selected)
            continue;
        // The mask limits the copy to attributes the page shows as defined. If a 10-point and a
        // 12-point item are selected and Bold is ticked, both become bold and each keeps its size.
        record->format.CopySelectedAttributes(edited, edited.GetMask());
        record->selected = FALSE;
    }
}

void CFontDlg_ParentMulti::SelectionChanged() {
    // This must come before the flags are read again; otherwise edits made for the old selection
    // would land in the newly selected items.
    SavePage();

    // GetSel returns -1 on an error, so only a positive result counts as selected.
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
        m_records[i]->selected = m_items.GetSel((int)i) > 0;

    // What the selected items share; an attribute on which they differ is
    // mixed.  With nothing selected every attribute is mixed.
    CKvCharFormat2 merged;
    CString sampleText;
    bool first = true;
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
        const RECORD* record = m_records[i];
        if (!record->selected)
            continue;
        // The first selected record is copied whole as the starting point, because merging into
        // the cleared format would leave nothing defined. It also supplies the preview text.
        if (first) {
            merged = record->format;
            sampleText = record->sampleText;
            first = false;
        } else {
            merged.MarkConflictsAsUndefined(record->format);
        }
    }
    m_pPage->Set(merged, sampleText);
}

void CFontDlg_ParentMulti::OnItemsSelChange() { SelectionChanged(); }

void CFontDlg_ParentMulti::OnSelectAll() {
    const int count = m_items.GetCount();
    if (count <= 0)
        return;
    // The range is inclusive, so five items give 0 to 4. The message brings no selection
    // notification, hence the explicit SelectionChanged below.
    m_items.SendMessage(LB_SELITEMRANGEEX, 0, (LPARAM)(count - 1));
    Invalidate(TRUE);
    SelectionChanged();
    UpdateWindow();
}

void CFontDlg_ParentMulti::OnOK() {
    // Edits to the current selection exist only in the page's controls until now, so they are
    // saved while its window still exists.
    SavePage();
    CDialog2::OnOK();
}
