#include "ThesaurusDlg.h"

#include "KvLex100Module.h"
#include "Thesaurus.h"
#include "resource.h"

#include <afxcoll.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CThesaurusDlg, COwnerDrawDlg)

std::vector<CString> CThesaurusDlg::m_History;

namespace {

// Item data of the tree: headings and notes, and words that can be taken.
constexpr DWORD_PTR kHeading = 0;
constexpr DWORD_PTR kWord = 1;

CString Lowered(CString text) {
    text.MakeLower();
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CThesaurusDlg, CDialog2)
    ON_BN_CLICKED(IDC_THES_LOOKUP, &CThesaurusDlg::OnBnClickedLookup)
    ON_CBN_SELENDOK(IDC_THES_TERM, &CThesaurusDlg::OnCbnSelendokCbxTerm)
    ON_NOTIFY(TVN_SELCHANGED, IDC_THES_TREE, &CThesaurusDlg::OnNotifySelChangedTree)
    ON_NOTIFY(NM_DBLCLK, IDC_THES_TREE, &CThesaurusDlg::OnNMDblclkTree)
END_MESSAGE_MAP()

CThesaurusDlg::CThesaurusDlg(CThesaurus* pThesaurus, CWnd* pParent)
    : CDialog2(IDD_THESAURUS, pParent, CKvLex100Module::GetInstanceHandle()),
      m_btnLookup(FALSE),
      m_pThesaurus(pThesaurus) {
    SetHelpID(0);
    SetLeftColumnImage(CWindowsResource());
}

CThesaurusDlg::~CThesaurusDlg() = default;

void CThesaurusDlg::SetTerm(const char* term) { m_strTerm = Lowered(term != nullptr ? term : ""); }

void CThesaurusDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_THES_TERM, m_cbxTerm);
    DDX_Control(pDX, IDC_THES_TREE, m_tree);
    DDX_Control(pDX, IDC_THES_LOOKUP, m_btnLookup);
}

BOOL CThesaurusDlg::AddToHistory(const CString& word) {
    // An empty search is no word: it is not remembered.
    if (word.IsEmpty() || std::find(m_History.begin(), m_History.end(), word) != m_History.end())
        return FALSE;
    m_History.push_back(word);
    return TRUE;
}

BOOL CThesaurusDlg::OnInitDialog() {
    CDialog2::OnInitDialog();
    SendMessage(DM_SETDEFID, IDC_THES_LOOKUP);

    m_strTerm.MakeLower();
    m_cbxTerm.SetWindowText(m_strTerm);
    AddToHistory(m_strTerm);
    for (const CString& word : m_History)
        m_cbxTerm.InsertString(0, word);
    InitTree(m_strTerm);

    if (m_strTerm.IsEmpty()) {
        m_btnOK.DestroyWindow();
        m_btnCancel.SetWindowText(CKvLex100Module::GetString(IDS_THES_CLOSE));
    }
    return TRUE;
}

HTREEITEM CThesaurusDlg::InsertHeading(const CString& text, HTREEITEM hParent) {
    return m_tree.InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_PARAM, text, 0, 0, TVIS_BOLD, TVIS_BOLD, kHeading,
                             hParent, TVI_LAST);
}

void CThesaurusDlg::InsertCategory(const CString& category, HTREEITEM hParent) {
    CStringList terms;
    if (m_pThesaurus != nullptr)
        m_pThesaurus->AddSynonims(category, terms);
    const HTREEITEM heading = InsertHeading(category, hParent);
    for (POSITION pos = terms.GetHeadPosition(); pos != nullptr;)
        m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, terms.GetNext(pos), 0, 0, 0, 0, kWord, heading, TVI_LAST);
    m_tree.Expand(heading, TVE_EXPAND);
}

HTREEITEM CThesaurusDlg::InsertRoot(const CString& title, const CStringList& categories) {
    const HTREEITEM root = InsertHeading(title, TVI_ROOT);
    if (categories.IsEmpty())
        InsertHeading(CKvLex100Module::GetString(IDS_THES_NO_RESULTS), root);
    for (POSITION pos = categories.GetHeadPosition(); pos != nullptr;)
        InsertCategory(categories.GetNext(pos), root);
    m_tree.Expand(root, TVE_EXPAND);
    return root;
}

void CThesaurusDlg::InitTree(const CString& word) {
    if (AddToHistory(word))
        m_cbxTerm.InsertString(0, word);

    CStringList categories;
    CStringList antonyms;
    if (m_pThesaurus != nullptr && !word.IsEmpty())
        m_pThesaurus->GetCategoriesWA(word, categories, antonyms);

    m_tree.SetRedraw(FALSE);
    m_tree.DeleteAllItems();
    if (!word.IsEmpty()) {
        const HTREEITEM synonyms = InsertRoot(CKvLex100Module::GetString(IDS_THES_SYNONYMS), categories);
        InsertRoot(CKvLex100Module::GetString(IDS_THES_ANTONYMS), antonyms);
        m_tree.EnsureVisible(synonyms);
    } else {
        InsertHeading(CKvLex100Module::GetString(IDS_THES_ENTER_WORD), TVI_ROOT);
    }
    m_tree.SetRedraw(TRUE);
    m_tree.Invalidate();
}

void CThesaurusDlg::OnBnClickedLookup() {
    CString text;
    m_cbxTerm.GetWindowText(text);
    InitTree(Lowered(text));
}

void CThesaurusDlg::OnCbnSelendokCbxTerm() {
    const int selected = m_cbxTerm.GetCurSel();
    if (selected < 0)
        return;
    CString text;
    m_cbxTerm.GetLBText(selected, text);
    InitTree(Lowered(text));
}

void CThesaurusDlg::OnNotifySelChangedTree(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* pView = reinterpret_cast<const NMTREEVIEWA*>(pNMHDR);
    const HTREEITEM item = pView->itemNew.hItem;
    if (item != nullptr && m_tree.GetItemData(item) != kHeading)
        m_cbxTerm.SetWindowText(m_tree.GetItemText(item));
    *pResult = 0;
}

void CThesaurusDlg::OnNMDblclkTree(NMHDR*, LRESULT* pResult) {
    OnOK();
    *pResult = 0;
}

void CThesaurusDlg::OnOK() {
    CString text;
    m_cbxTerm.GetWindowText(text);
    if (text.IsEmpty())
        return;
    m_strTerm = text;
    CDialog2::OnOK();
}
