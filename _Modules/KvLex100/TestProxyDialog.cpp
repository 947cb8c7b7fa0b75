#include "TestProxyDialog.h"

#include "CheckSpellingDlg.h"
#include "SpellChecker.h"
#include "Thesaurus.h"
#include "ThesaurusDlg.h"
#include "resource.h"

namespace {

const UINT kFirstSuggestionCmd = 2000;
const UINT kLastSuggestionCmd = 2100;
const UINT kMaxSuggestionIndex = 100;

}  // namespace

IMPLEMENT_DYNAMIC(CTestProxyDialog, CDialog)

BEGIN_MESSAGE_MAP(CTestProxyDialog, CDialog)
    ON_EN_CHANGE(IDC_TEST_EDITOR, &CTestProxyDialog::OnEnChangeEditor)
    ON_NOTIFY(EN_SELCHANGE, IDC_TEST_EDITOR, &CTestProxyDialog::OnEnSelchangeEditor)
    ON_NOTIFY(EN_MSGFILTER, IDC_TEST_EDITOR, &CTestProxyDialog::OnEnMsgfilterEditor)
    ON_COMMAND_RANGE(kFirstSuggestionCmd, kLastSuggestionCmd, &CTestProxyDialog::OnSuggestion)
    ON_COMMAND(IDC_TEST_SPELLCHECKER, &CTestProxyDialog::OnSpellchecker)
    ON_COMMAND(IDC_TEST_THESAURUS, &CTestProxyDialog::OnThesaurus)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTestProxyDialog::CTestProxyDialog(CWnd* pParent)
    : CDialog(IDD_LEX_TEST, pParent), m_link(&m_edit), m_typeSpy(m_link), m_bkgndSpell(m_link),
      m_callback(m_link, IDC_TEST_THESAURUS, IDS_MENU_THESAURUS, IDC_TEST_SPELLCHECKER, IDS_MENU_SPELLCHECKER,
                 kFirstSuggestionCmd, kMaxSuggestionIndex) {}

CTestProxyDialog::~CTestProxyDialog() = default;

void CTestProxyDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEST_EDITOR, m_edit);
}

BOOL CTestProxyDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_edit.SetEventMask(m_edit.GetEventMask() | ENM_CHANGE | ENM_KEYEVENTS | ENM_MOUSEEVENTS | ENM_SELCHANGE);
    m_edit.SetOLECallback(&m_callback);
    m_bkgndSpell.SpellRun();
    return TRUE;
}

void CTestProxyDialog::OnEnChangeEditor() {
    m_typeSpy._OnEnChangeEditor();
    m_bkgndSpell._OnEnChangeEditor();
}

void CTestProxyDialog::OnEnSelchangeEditor(NMHDR* pNotifyStruct, LRESULT* pResult) {
    m_typeSpy._OnEnSelchangeEditor(pNotifyStruct, pResult);
}

void CTestProxyDialog::OnEnMsgfilterEditor(NMHDR* pNotifyStruct, LRESULT* pResult) {
    m_bkgndSpell._OnEnMsgfilterEditor(pNotifyStruct, pResult);
    m_callback._OnEnMsgfilterEditor(pNotifyStruct, pResult);
}

void CTestProxyDialog::OnSuggestion(UINT nID) { m_callback._OnSuggestionCmd(nID); }

void CTestProxyDialog::OnSpellchecker() {
    // The dialog changes the text itself: the worker keeps off meanwhile.
    m_bkgndSpell.SpellStop();
    CCheckSpellingDlg dlg(&m_edit, m_link, this);
    dlg.DoModal();
    m_bkgndSpell.SpellRun();
}

void CTestProxyDialog::OnThesaurus() {
    CString text;
    m_link.GetText(text);
    CHARRANGE sel = {};
    m_link.GetSel(sel);
    // Only a caret on a letter names a word.
    if (sel.cpMin != sel.cpMax || sel.cpMin < 0 || sel.cpMin >= text.GetLength() ||
        !CLinkSpellcheckerToEditor::IsAlphaEx(static_cast<unsigned char>(text[sel.cpMin])))
        return;
    int start = 0;
    int end = 0;
    CLinkSpellcheckerToEditor::RunAt(text, sel.cpMin, start, end);
    const CString word = text.Mid(start, end - start);
    if (CSpellChecker::Get().CheckWord(word) != 0)
        return;
    CThesaurusDlg dlg(&CThesaurus::Get(), this);
    dlg.SetTerm(word);
    if (dlg.DoModal() == IDOK)
        m_link.Replace(start, end, dlg.GetTerm());
}

void CTestProxyDialog::OnDestroy() {
    m_bkgndSpell.SpellStop();
    CDialog::OnDestroy();
}
