#include "CheckSpellingDlg.h"

#include "KvLex100Module.h"
#include "LinkSpellchecker.h"
#include "SpellChecker.h"
#include "resource.h"

#include <afxcoll.h>
#include <richedit.h>

namespace {

// How far the dialog keeps from the word it shows, above and below.
constexpr int kWordMargin = 30;

// The engine's search depth and the number of suggestions the dialog lists.
constexpr WORD kSuggestDepth = 100;
constexpr WORD kSuggestCount = 16;

}  // namespace

BEGIN_MESSAGE_MAP(CCheckSpellingDlg, CDialog2)
    ON_BN_CLICKED(IDC_SPELL_IGNORE, &CCheckSpellingDlg::OnIgnore)
    ON_BN_CLICKED(IDC_SPELL_IGNORE_ALL, &CCheckSpellingDlg::OnIgnoreAll)
    ON_BN_CLICKED(IDC_SPELL_ADD, &CCheckSpellingDlg::OnAdd)
    ON_BN_CLICKED(IDC_SPELL_CHANGE, &CCheckSpellingDlg::OnChange)
    ON_BN_CLICKED(IDC_SPELL_CHANGE_ALL, &CCheckSpellingDlg::OnChangeAll)
    ON_LBN_DBLCLK(IDC_SPELL_SUGGESTIONS, &CCheckSpellingDlg::OnChange)
    ON_EN_CHANGE(IDC_SPELL_WORD, &CCheckSpellingDlg::OnWordModified)
    ON_LBN_SELCHANGE(IDC_SPELL_SUGGESTIONS, &CCheckSpellingDlg::OnLBSelChange)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCheckSpellingDlg::CCheckSpellingDlg(CWnd* pEditor, CLinkSpellcheckerToEditor& link, CWnd* pParent)
    : CDialog2(IDD_CHECK_SPELLING, pParent, CKvLex100Module::GetInstanceHandle(), TRUE),
      m_btnIgnore(FALSE),
      m_btnIgnoreAll(FALSE),
      m_btnAdd(FALSE),
      m_btnChange(FALSE),
      m_btnChangeAll(FALSE),
      m_editWord(FALSE),
      m_pEditor(pEditor),
      m_pLink(&link),
      m_nStart(-1),
      m_nEnd(-1) {
    SetLeftColumnImage(CWindowsResource());
}

CCheckSpellingDlg::~CCheckSpellingDlg() = default;

void CCheckSpellingDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog2::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPELL_IGNORE, m_btnIgnore);
    DDX_Control(pDX, IDC_SPELL_IGNORE_ALL, m_btnIgnoreAll);
    DDX_Control(pDX, IDC_SPELL_ADD, m_btnAdd);
    DDX_Control(pDX, IDC_SPELL_CHANGE, m_btnChange);
    DDX_Control(pDX, IDC_SPELL_CHANGE_ALL, m_btnChangeAll);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_SPELL_WORD, m_editWord);
    DDX_Control(pDX, IDC_SPELL_SUGGESTIONS, m_listSuggestions);
}

BOOL CCheckSpellingDlg::OnInitDialog() {
    CDialog2::OnInitDialog();
    RefreshText();
    m_pLink->MarkText(0, m_strText.GetLength(), false);
    if (!GoNextError()) {
        PostMessage(WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    m_btnOK.SetWindowText(CKvLex100Module::GetString(IDS_SPELL_SUGGEST));
    m_btnCancel.SetWindowText(CKvLex100Module::GetString(IDS_SPELL_CLOSE));
    ShowWindow(SW_SHOW);
    m_editWord.SetFocus();
    return FALSE;
}

void CCheckSpellingDlg::RefreshText() { m_pLink->GetText(m_strText); }

CString CCheckSpellingDlg::CurrentWord() const {
    if (m_nStart < 0 || m_nEnd <= m_nStart)
        return CString();
    return m_strText.Mid(m_nStart, m_nEnd - m_nStart);
}

bool CCheckSpellingDlg::GoNextError() {
    int pos = m_nEnd + 1;
    while (pos < m_strText.GetLength()) {
        int start = 0;
        int end = 0;
        const bool letters = CLinkSpellcheckerToEditor::RunAt(m_strText, pos, start, end);
        if (end <= pos)
            end = pos + 1;  // the walk always moves on
        m_nStart = start;
        m_nEnd = end;
        if (letters) {
            const CString word = m_strText.Mid(start, end - start);
            if (CSpellChecker::Get().CheckWord(word) != 0) {
                m_editWord.SetWindowText(word);
                m_strWord = word;
                FillSuggestions();
                m_pLink->MarkText(start, end, true);
                EnsureWordVisible(start, end);
                return true;
            }
        }
        pos = end + 1;
    }
    m_nStart = -1;
    return false;
}

void CCheckSpellingDlg::NextErrorOrClose() {
    if (!GoNextError())
        PostMessage(WM_COMMAND, IDCANCEL, 0);
}

void CCheckSpellingDlg::FillSuggestions() {
    CString text;
    m_editWord.GetWindowText(text);
    CStringList suggestions;
    CSpellChecker::Get().Suggest(text, suggestions, kSuggestDepth, kSuggestCount);
    m_listSuggestions.ResetContent();
    for (POSITION pos = suggestions.GetHeadPosition(); pos != nullptr;)
        m_listSuggestions.AddString(suggestions.GetNext(pos));
    if (m_listSuggestions.GetCount() > 0)
        m_listSuggestions.SetCurSel(0);
    SafeEnableChild(&m_btnOK, FALSE);
}

void CCheckSpellingDlg::OnOK() { FillSuggestions(); }

bool CCheckSpellingDlg::GetReplaceString(CString& replacement) {
    CString edited;
    m_editWord.GetWindowText(edited);
    if (edited != m_strWord) {
        replacement = edited;
        return true;
    }
    const int selected = m_listSuggestions.GetCurSel();
    if (selected < 0)
        return false;
    m_listSuggestions.GetText(selected, replacement);
    return true;
}

void CCheckSpellingDlg::OnChange() {
    CString replacement;
    if (m_nStart < 0 || !GetReplaceString(replacement))
        return;
    m_pLink->MarkText(m_nStart, m_nEnd, false);
    m_pLink->Replace(m_nStart, m_nEnd, replacement);
    // The replaced word is looked at again: it may be misspelled too.
    m_nEnd = m_nStart;
    RefreshText();
    NextErrorOrClose();
}

void CCheckSpellingDlg::OnChangeAll() {
    CString replacement;
    if (m_nStart < 0 || !GetReplaceString(replacement))
        return;
    ReplaceAll(CurrentWord(), replacement);
    NextErrorOrClose();
}

void CCheckSpellingDlg::ReplaceAll(const CString& word, const CString& replacement) {
    m_nEnd = m_nStart;
    int pos = m_nStart;
    while (pos >= 0 && pos < m_strText.GetLength()) {
        int start = 0;
        int end = 0;
        const bool letters = CLinkSpellcheckerToEditor::RunAt(m_strText, pos, start, end);
        if (end <= pos)
            end = pos + 1;
        if (letters && m_strText.Mid(start, end - start) == word) {
            m_pLink->MarkText(start, end, false);
            if (m_pLink->Replace(start, end, replacement)) {
                RefreshText();
                // Just after the inserted text, so that the replacement is
                // never looked at again.
                pos = start + replacement.GetLength();
                continue;
            }
        }
        pos = end;
    }
}

void CCheckSpellingDlg::PassOver() {
    m_pLink->MarkText(m_nStart, m_nEnd, false);
    NextErrorOrClose();
}

void CCheckSpellingDlg::OnIgnore() {
    if (m_nStart >= 0)
        PassOver();
}

void CCheckSpellingDlg::OnIgnoreAll() {
    if (m_nStart < 0)
        return;
    CSpellChecker::Get().AddWordToTmpLex(CurrentWord());
    PassOver();
}

void CCheckSpellingDlg::OnAdd() {
    if (m_nStart < 0)
        return;
    CSpellChecker::Get().AddWordToUserDict(CurrentWord());
    PassOver();
}

void CCheckSpellingDlg::OnWordModified() { m_btnOK.EnableWindow(TRUE); }

void CCheckSpellingDlg::OnLBSelChange() {
    const int selected = m_listSuggestions.GetCurSel();
    if (selected < 0)
        return;
    CString suggestion;
    m_listSuggestions.GetText(selected, suggestion);
    m_editWord.SetWindowText(suggestion);
}

void CCheckSpellingDlg::EnsureWordVisible(int start, int end) {
    if (m_pEditor == nullptr || !::IsWindow(m_pEditor->GetSafeHwnd()))
        return;
    m_pEditor->SendMessage(EM_SETSEL, (WPARAM)start, (LPARAM)end);
    m_pEditor->SendMessage(EM_HIDESELECTION, FALSE, 0);
    const LRESULT at = m_pEditor->SendMessage(EM_POSFROMCHAR, (WPARAM)start, 0);
    CPoint word((SHORT)LOWORD(at), (SHORT)HIWORD(at));
    m_pEditor->ClientToScreen(&word);

    CRect dialog;
    GetWindowRect(&dialog);
    CRect around = dialog;
    around.InflateRect(0, kWordMargin);
    if (word.y <= around.top || word.y >= around.bottom)
        return;
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // In the upper half of the screen the dialog goes below the word, else
    // above it.
    const int top = word.y < screenHeight - word.y ? word.y + kWordMargin : word.y - around.Height();
    MoveWindow(dialog.left, top, dialog.Width(), dialog.Height(), TRUE);
}

void CCheckSpellingDlg::OnDestroy() {
    if (m_pEditor != nullptr && ::IsWindow(m_pEditor->GetSafeHwnd())) {
        m_pEditor->SendMessage(EM_SETSEL, 0, 0);
        m_pEditor->SendMessage(EM_HIDESELECTION, FALSE, 0);
    }
    CDialog2::OnDestroy();
}
