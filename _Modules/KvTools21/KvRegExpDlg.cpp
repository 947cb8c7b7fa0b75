// The regular-expression tester dialog.
#include "KvRegExpDlg.h"

#include "KvRegExp.h"
#include "resource.h"

namespace {

// Tries a pattern on a text and lists the matched groups after each edit. OnChange fetches both
// fields through DoDataExchange, turns their escapes into characters, matches with a fresh
// CKvRegExp and refills the list box. The pattern is kept in the application's profile between
// uses, while the text starts as the one given to the constructor.
const char kSection[] = "REGEXP";
const char kEntry[] = "REGEXP1";
const char kDefaultPattern[] = "(.*)";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Serves both directions of conversion. The characters that stand for themselves are listed so
// that they can be written after a backslash.
const CKvRegExpDlg::LOOKUP CKvRegExpDlg::m_lookup[12] = {
    {'a', '\a'}, {'b', '\b'}, {'f', '\f'},  {'n', '\n'},  {'r', '\r'},  {'t', '\t'},
    {'v', '\v'}, {'?', '?'},  {'\'', '\''}, {'"', '"'}, {'\\', '\\'}, {'0', '\0'},
};

BEGIN_MESSAGE_MAP(CKvRegExpDlg, CDialog)
    ON_EN_CHANGE(IDC_KV_REGEXP_PATTERN, &CKvRegExpDlg::OnChange)
    ON_EN_CHANGE(IDC_KV_REGEXP_TEXT, &CKvRegExpDlg::OnChange)
END_MESSAGE_MAP()

CKvRegExpDlg::CKvRegExpDlg(const char* text, CWnd* pParent) : CDialog(IDD_KV_REGEXP, pParent), m_strText(text) {
    // The template is this library's own, whatever the resource chain holds.
    HINSTANCE hSelf = ::GetModuleHandleA("KvTools21.dll");
    HRSRC hResource = hSelf != nullptr ? ::FindResourceA(hSelf, MAKEINTRESOURCEA(IDD_KV_REGEXP), RT_DIALOG) : nullptr;
    HGLOBAL hTemplate = hResource != nullptr ? ::LoadResource(hSelf, hResource) : nullptr;
    if (hTemplate != nullptr) InitModalIndirect(static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate)), pParent);
}

BOOL CKvRegExpDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // UpdateData holds back control notifications while it loads the fields, so the first match
    // has to be started by hand.
    OnChange();
    CenterWindow();
    return TRUE;
}

void CKvRegExpDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    CWinApp* pApp = AfxGetApp();
    if (!pDX->m_bSaveAndValidate)
        m_strPattern = pApp != nullptr ? pApp->GetProfileString(kSection, kEntry, kDefaultPattern) : kDefaultPattern;
    DDX_Control(pDX, IDC_KV_REGEXP_RESULTS, m_lbResults);
    DDX_Text(pDX, IDC_KV_REGEXP_PATTERN, m_strPattern);
    DDX_Text(pDX, IDC_KV_REGEXP_TEXT, m_strText);
    // Comes after DDX_Text, which has by now put the edited pattern into m_strPattern. As OnChange
    // calls UpdateData(TRUE), the profile is written at each edit.
    if (pDX->m_bSaveAndValidate && pApp != nullptr) pApp->WriteProfileString(kSection, kEntry, m_strPattern);
}

void CKvRegExpDlg::OnChange() {
    // Emptied before matching, so a failed match leaves an empty list and not the groups of the
    // previous pattern.
    SendDlgItemMessage(IDC_KV_REGEXP_RESULTS, LB_RESETCONTENT, 0, 0);
    UpdateData(TRUE);
    CKvRegExp expression(EscapeSeqToBin(m_strPattern), TRUE);
    // The groups point into the text: it lives as long as they are read.
    const CString text = EscapeSeqToBin(m_strText);
    if (!expression.Match(text)) return;
    const int groups = expression.SubStrings();
    // Starts at 1 because group 0 is the whole match. A pattern without groups lists nothing even
    // when it matches.
    for (int i = 1; i <= groups; ++i)
        SendDlgItemMessage(IDC_KV_REGEXP_RESULTS, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(static_cast<LPCSTR>(expression[static_cast<unsigned>(i)])));
}

CString CKvRegExpDlg::EscapeSeqToBin(const char* text) {
    CString result;
    if (text == nullptr) return result;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != '\\') {
            result += *p;
            continue;
        }
        // Steps onto the letter after the backslash; the loop then steps past it. Lowering the
        // case makes \N work like \n.
        const char escape = LowerAscii(*++p);
        if (escape == '\0') break;  // a backslash at the end ends the text
        // Just the backslash and the letter are dropped; what follows stays as plain text, so \x41
        // gives 41.
        if (escape == 'x' || escape == 'd') continue;
        for (const LOOKUP& entry : m_lookup) {
            if (entry.letter == escape) {
                result.AppendChar(entry.character);
                break;
            }
        }
    }
    return result;
}

// A tab becomes a backslash and t, and a question mark also gets a backslash because the table
// lists it. EscapeSeqToBin turns the result back into the same text.
CString CKvRegExpDlg::BinToEscapeSeq(const char* text) {
    CString result;
    if (text == nullptr) return result;
    for (const char* p = text; *p != '\0'; ++p) {
        const LOOKUP* found = nullptr;
        for (const LOOKUP& entry : m_lookup)
            if (entry.character == *p) found = &entry;
        if (found != nullptr) {
            result += '\\';
            result += found->letter;
        } else {
            result += *p;
        }
    }
    return result;
}
