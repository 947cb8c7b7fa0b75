// The editor object: one control with its command target and context
// menu, and the two scope guards.
#include "RichQlt.h"

#include "KvCharFormat2.h"
#include "KvEdit98.h"
#include "KvEditHost.h"
#include "PaletteHolder.h"
#include "RichMenus.h"
#include "RichQltCmdTarget.h"
#include "Thesaurus.h"
#include "resource.h"

#include <afxdlgs.h>

#include <cstring>

CMemFile CRichQlt::m_defaults;
tagDatCharFormatEx CRichQlt::m_defaultCharFmt = {};

namespace {

// The attributes of the captured default format: size, colour, face,
// offset and character set, and the effect bits 0x1 to 0x20.
constexpr DWORD kDefaultFormatMask = 0xF800003F;
// The buffer of the archives over the captured state.
constexpr UINT kArchiveBuffer = 4096;

}  // namespace

BEGIN_MESSAGE_MAP(CRichQlt, CQLT32_Emulator)
    ON_WM_PALETTECHANGED()
    ON_WM_QUERYNEWPALETTE()
END_MESSAGE_MAP()

CRichQlt::CRichQlt()
    : m_pCmdTarget(new CRichQltCmdTarget(this)), m_pMenuRichContext(new CMenuRichContext(this)) {}

CRichQlt::~CRichQlt() {
    delete m_pMenuRichContext;
    m_pMenuRichContext = nullptr;
    delete m_pCmdTarget;
    m_pCmdTarget = nullptr;
}

// ---- creation and the process defaults

int CRichQlt::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    const BOOL created = CQLT32::Create(nullptr, dwStyle, rect, pParentWnd, nID);
    if (!created) return created;
    GiveHostPalette();
    if (m_defaults.GetLength() == 0) CaptureDefaults();
    return created;
}

void CRichQlt::CaptureDefaults() {
    m_defaults.SeekToBegin();
    try {
        CArchive ar(&m_defaults, CArchive::store, kArchiveBuffer);
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        // A state that could not be saved is no snapshot: the next editor
        // made tries again, and this one still works.
        e->Delete();
        m_defaults.SetLength(0);
        return;
    }
    std::memset(&m_defaultCharFmt, 0, sizeof m_defaultCharFmt);
    m_defaultCharFmt.cbSize = sizeof(CHARFORMATA);
    m_defaultCharFmt.dwMask = kDefaultFormatMask;
    SetSel(0, -1);
    GetFontCharFormat(&m_defaultCharFmt);
}

void CRichQlt::ClearAll() {
    CQLT32::ClearAll();

    if (m_defaults.GetLength() > 0) {
        m_defaults.SeekToBegin();
        {
            CArchive ar(&m_defaults, CArchive::load, kArchiveBuffer);
            Serialize(ar);
            ar.Close();
        }
        if (TextLength() != 0) SetFText("");
        SetSel(0, -1);
        SetFontCharFormat(&m_defaultCharFmt);
    }

    if (TextLength() != 0) SetFText("");
    SetSel(0, -1);

    CKvCharFormat2 cf;
    cf.SetFaceName(CTriStateString("Arial"));
    cf.SetPitchAndFamily(VARIABLE_PITCH | FF_SWISS);
    cf.SetEffect(CKvCharFormatBase::EFFECT_BOLD, CTriStateBOOL(FALSE));
    cf.SetHeight(CTriStateInt(200));
    cf.SetWeight(CTriStateInt(FW_NORMAL));
    cf.SetUnderlineType(CTriStateUnderlineType(CTriStateUnderlineType::UNDERLINE_NONE));
    SetCharFormat(cf);
}

// ---- selection

void CRichQlt::SetSel(LONG nStartChar, LONG nEndChar) {
    const LONG length = TextLength();
    if (nStartChar < 0) nStartChar = nEndChar = length;
    if (nEndChar < 0) nEndChar = length;
    if (nEndChar < nStartChar) {
        const LONG swap = nStartChar;
        nStartChar = nEndChar;
        nEndChar = swap;
    }
    if (nEndChar > length) nEndChar = length;
    // A start beyond the text would leave a negative length: it goes to
    // the end too.
    if (nStartChar > nEndChar) nStartChar = nEndChar;
    SetSelect(0);
    SetSelStart(nStartChar);
    SetSelLength(nEndChar - nStartChar);
}

void CRichQlt::GetSel(LONG& nStartChar, LONG& nEndChar) {
    nStartChar = GetSelStart();
    nEndChar = nStartChar + GetSelLength();
}

LONG CRichQlt::GetTextLength() { return TextLength(); }

int CRichQlt::HasSelectedText() {
    if (!::IsWindow(m_hWnd)) return FALSE;
    LONG start = 0, end = 0;
    GetSel(start, end);
    return start < end;
}

// ---- character format

void CRichQlt::SetCharFormat(const CKvCharFormat2& cf, CF_FLAGS) {
    CCharFormatEx98 format;
    format.CopyFrom(cf);
    format.SetCharFormatEx(this);
}

void CRichQlt::GetCharFormat(CKvCharFormat2* pCF, CF_FLAGS) {
    CCharFormatEx98 format;
    format.SetAllMasksOn();
    format.GetCharFormatEx(this);
    format.CopyTo(pCF);
}

// ---- alignment

void CRichQlt::OnFormatAlignment(QLT_PARAGRAPH alignment) { SetAlignment(alignment); }

void CRichQlt::OnUpdateFormatAlignment(CCmdUI* pCmdUI, QLT_PARAGRAPH alignment) {
    if (GetSingleLineEdit()) {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(0);
        return;
    }
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(GetAlignment() == alignment ? 1 : 0);
}

// ---- pictures

void CRichQlt::DoInsertPicture(CWnd* pParent) {
    CString ext, filter, title;
    ext.LoadString(IDS_QLT_PICTURE_EXT);
    filter.LoadString(IDS_QLT_PICTURE_FILTER);
    title.LoadString(IDS_QLT_PICTURE_TITLE);
    CFileDialog dialog(TRUE, ext, "", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, pParent);
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK) return;

    const CString path = dialog.GetPathName();
    if (InsertPicture(path) != 0) {
        CString message;
        AfxFormatString1(message, IDS_QLT_PICTURE_INVALID, path);
        AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    }
    DoSetFocus();
}

// ---- thesaurus

int CRichQlt::GetThesaurusSelection(int* pStart, int* pLength) {
    if (!CKvEdit98::GetHost().IsFeatureEnabled(CKvEditHost::featureThesaurus)) return FALSE;
    const CString text = GetText();
    *pStart = static_cast<int>(GetSelStart());
    *pLength = static_cast<int>(GetSelLength());
    return CThesaurus::AdjustContextTextSelection(text, pStart, pLength);
}

CString CRichQlt::GetThesaurusContextWord() {
    CString word;
    if (!CKvEdit98::GetHost().IsFeatureEnabled(CKvEditHost::featureThesaurus)) return word;
    const LONG selStart = GetSelStart();
    const LONG selLength = GetSelLength();
    int start = 0, length = 0;
    if (GetThesaurusSelection(&start, &length)) {
        // The selection moves only to read the word: the text is protected
        // meanwhile and the selection goes back where it was.
        CRichQltSetTempWriteProtect protect(this, QLT_PROTECT_INTERNAL);
        SetSel(start, start + length);
        word = GetSelText();
        word.MakeLower();
        SetSelect(0);
        SetSelStart(selStart);
        SetSelLength(selLength);
    }
    return word;
}

int CRichQlt::ReplaceThesaurusContextWord(const char* word) {
    if (!CKvEdit98::GetHost().IsFeatureEnabled(CKvEditHost::featureThesaurus)) return FALSE;
    int start = 0, length = 0;
    if (!GetThesaurusSelection(&start, &length)) return FALSE;
    SetSelect(0);
    SetSel(start, start + length);
    SetSelText(word ? word : "");
    return TRUE;
}

// ---- menus, routing and messages

CMenuRichContext& CRichQlt::GetMenuRichContext() { return *m_pMenuRichContext; }

CRichQltCmdTarget& CRichQlt::GetCmdTarget() { return *m_pCmdTarget; }

BOOL CRichQlt::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (m_pCmdTarget && m_pCmdTarget->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CQLT32_Emulator::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CRichQlt::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_RBUTTONUP) {
        // The container shows the context menu: the release goes to it and
        // never to the control.
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_RBUTTONUP, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return DoPreTranslateMessage(pMsg);
}

// ---- palette

void CRichQlt::GiveHostPalette() {
    CPaletteHolder holder;
    if (!holder.CopyFrom(CKvEdit98::GetHost().GetPalete())) return;
    LPPICTUREDISP picture = holder.GetPictureDispatch();
    if (!picture) return;
    SetPalette(picture);
    picture->Release();
}

void CRichQlt::OnPaletteChanged(CWnd* pFocusWnd) {
    CQLT32_Emulator::OnPaletteChanged(pFocusWnd);
    if (!pFocusWnd || pFocusWnd->GetSafeHwnd() != m_hWnd) GiveHostPalette();
}

BOOL CRichQlt::OnQueryNewPalette() {
    const BOOL result = static_cast<BOOL>(DefWindowProc(WM_QUERYNEWPALETTE, 0, 0));
    GiveHostPalette();
    return result;
}

// ---- rich-edit compatibility

int CRichQlt::LineLength(int) const { return 0; }
int CRichQlt::LineIndex(int) const { return 0; }
BOOL CRichQlt::SetTargetDevice(HDC, LONG) { return 0; }
BOOL CRichQlt::DisplayBand(LPRECT) { return 0; }
CPoint CRichQlt::GetCharPos(LONG) const { return CPoint(0, 0); }

// ---- scope guards

CRichQltSetTempEventMasks::CRichQltSetTempEventMasks(CRichQlt* pQlt, LONG lEventMask, LONG lChangeEventMask)
    : m_pQlt(pQlt), m_lSavedEventMask(0), m_lSavedChangeEventMask(0) {
    m_lSavedEventMask = m_pQlt->GetEventMask();
    m_pQlt->SetEventMask(lEventMask);
    m_lSavedChangeEventMask = m_pQlt->GetChangeEventMask();
    m_pQlt->SetChangeEventMask(lChangeEventMask);
}

CRichQltSetTempEventMasks::~CRichQltSetTempEventMasks() {
    m_pQlt->SetEventMask(m_lSavedEventMask);
    m_pQlt->SetChangeEventMask(m_lSavedChangeEventMask);
}

CRichQltSetTempWriteProtect::CRichQltSetTempWriteProtect(CRichQlt* pQlt, CQLT32_Emulator::QLT_PROTECT protect)
    : m_pQlt(pQlt), m_savedProtect(pQlt->GetWriteProtect()) {
    m_pQlt->SetWriteProtect(protect);
}

CRichQltSetTempWriteProtect::~CRichQltSetTempWriteProtect() { m_pQlt->SetWriteProtect(m_savedProtect); }
