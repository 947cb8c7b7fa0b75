// The rich-text editor interface: the operations built on the virtual ones,
// the saved selection and the modified detector.
#include "RichTextEditor.h"

#include "KvCharFormat2.h"
#include "RTFEngine.h"

#include <cstring>

IMPLEMENT_DYNAMIC(IRichTextEditor, CWnd)

IRichTextEditor::IRichTextEditor(FLAGS flags, CEventTarget* pEventTarget)
    : m_pModifiedDetector(new CModifiedDetector(this)), m_pEventTarget(pEventTarget), m_flags(flags) {}

IRichTextEditor::~IRichTextEditor() {
    delete m_pModifiedDetector;
    m_pModifiedDetector = nullptr;
}

BOOL IRichTextEditor::IsMultiline() const { return (m_flags & FLAGS_SINGLELINE) == 0; }

CString IRichTextEditor::GetRTF(const CCharRange& range) { return GetText(FORMAT_RTF, range); }

CString IRichTextEditor::GetASCII(const CCharRange& range) {
    CKvCharFormat2 cf;
    GetCharFormat(&cf, range);
    CString text = GetText(FORMAT_ASCII, range);
    const CTriStateBOOL allCaps = cf.GetAllCaps();
    if (allCaps.IsDefined() && allCaps.GetValue()) text.MakeUpper();
    return text;
}

void IRichTextEditor::SetRTF(const char* text, const CCharRange& range) { SetText(FORMAT_RTF, text, range); }

void IRichTextEditor::SetASCII(const char* text, const CCharRange& range) { SetText(FORMAT_ASCII, text, range); }

void IRichTextEditor::SetASCII(const char* text, const CKvCharFormat2& cf, const CCharRange& range) {
    if (range == CCharRange::rangeAll) {
        SetText(FORMAT_ASCII, text, CCharRange::rangeAll);
        SetCharFormat(cf, CCharRange::rangeAll);
        return;
    }
    // A part of the text: the run is formatted on its own in a borrowed
    // editor, and its RTF takes the range's place here, so that the text
    // around it keeps its format.
    CRTFEngine engine(FLAGS_NONE);
    IRichTextEditor& scratch = engine.Get();
    scratch.SetText(FORMAT_ASCII, text, CCharRange::rangeAll);
    scratch.SetCharFormat(cf, CCharRange::rangeAll);
    SetRTF(scratch.GetRTF(CCharRange::rangeAll), range);
}

BOOL IRichTextEditor::IsRTF(const char* text) {
    if (!text) return FALSE;
    return std::strstr(text, "{\\font") != nullptr || std::strstr(text, "{\\rtf1") != nullptr;
}

void IRichTextEditor::AppendRTF(const char* text) { SetRTF(text, CCharRangeSL(GetTextLength(), -1)); }

void IRichTextEditor::Trim(int /*bLeft*/, int /*bRight*/) {
    const CString text = GetASCII(CCharRange::rangeAll);
    const int length = text.GetLength();
    int leading = 0;
    while (leading < length && text[leading] == ' ') ++leading;
    int trailing = 0;
    if (leading < length)
        while (trailing < length - leading && text[length - 1 - trailing] == ' ') ++trailing;
    if (leading == 0 && trailing == 0) return;
    const CString kept = GetRTF(CCharRangeSL(leading, length - leading - trailing));
    SetRTF(kept, CCharRange::rangeAll);
}

void IRichTextEditor::SetModifiedFlag(BOOL bModified) { m_pModifiedDetector->SetModifiedFlag(bModified); }

BOOL IRichTextEditor::GetModifiedFlag() { return m_pModifiedDetector->GetModifiedFlag(); }

void IRichTextEditor::SetEventTarget(CEventTarget* pEventTarget) { m_pEventTarget = pEventTarget; }

IRichTextEditor::FLAGS IRichTextEditor::SetFlags(FLAGS flags) {
    const FLAGS previous = m_flags;
    m_flags = flags;
    return previous;
}

// ---- the saved selection

IRichTextEditor::CSaveState::CSaveState(IRichTextEditor* pEditor) : m_pEditor(pEditor) {
    m_pEditor->GetSel(&m_sel);
}

IRichTextEditor::CSaveState::~CSaveState() { m_pEditor->SetSel(m_sel); }

// ---- the modified detector

CModifiedDetector::CModifiedDetector(IRichTextEditor* pEditor)
    : m_pEditor(pEditor), m_nSnapshotLength(0), m_bModified(FALSE) {}

CModifiedDetector::~CModifiedDetector() = default;

void CModifiedDetector::SetModifiedFlag(BOOL bModified) {
    m_bModified = bModified;
    if (bModified) return;
    m_strSnapshotRTF = m_pEditor->GetRTF(CCharRange::rangeAll);
    m_nSnapshotLength = m_pEditor->GetTextLength();
}

BOOL CModifiedDetector::GetModifiedFlag() {
    if (m_bModified) return TRUE;
    const LONG length = m_pEditor->GetTextLength();
    if (length != m_nSnapshotLength) return TRUE;
    if (length == 0) return FALSE;
    return m_pEditor->GetRTF(CCharRange::rangeAll) != m_strSnapshotRTF;
}
