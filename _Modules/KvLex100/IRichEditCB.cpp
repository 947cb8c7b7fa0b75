#include "IRichEditCB.h"

#include <afxcoll.h>
#include <windows.h>

#include "KvLex100Module.h"
#include "LinkSpellchecker.h"
#include "SpellChecker.h"

IRichEditCB::IRichEditCB(CLinkSpellcheckerToEditor& link, UINT nThesaurusCmd, UINT nThesaurusLabel,
                         UINT nSpellCmd, UINT nSpellLabel, UINT nFirstSuggestionCmd, UINT nMaxSuggestionIndex)
    : m_nThesaurusCmd(nThesaurusCmd), m_nThesaurusLabel(nThesaurusLabel), m_nSpellCmd(nSpellCmd),
      m_nSpellLabel(nSpellLabel), m_nFirstSuggestionCmd(nFirstSuggestionCmd),
      m_nMaxSuggestionIndex(nMaxSuggestionIndex), m_cRef(1), m_link(link), m_nWordStart(0), m_nWordEnd(0) {}

IRichEditCB::~IRichEditCB() = default;

STDMETHODIMP IRichEditCB::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRichEditOleCallback)) {
        *ppvObject = static_cast<IRichEditOleCallback*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) IRichEditCB::AddRef() { return ++m_cRef; }

STDMETHODIMP_(ULONG) IRichEditCB::Release() {
    const ULONG count = --m_cRef;
    if (count == 0)
        delete this;
    return count;
}

STDMETHODIMP IRichEditCB::GetNewStorage(LPSTORAGE*) { return E_NOTIMPL; }
STDMETHODIMP IRichEditCB::GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*, LPOLEINPLACEFRAMEINFO) {
    return E_NOTIMPL;
}
STDMETHODIMP IRichEditCB::ShowContainerUI(BOOL) { return E_NOTIMPL; }
STDMETHODIMP IRichEditCB::QueryInsertObject(LPCLSID, LPSTORAGE, LONG) { return E_NOTIMPL; }
STDMETHODIMP IRichEditCB::DeleteObject(LPOLEOBJECT) { return E_NOTIMPL; }
STDMETHODIMP IRichEditCB::QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) { return E_NOTIMPL; }
STDMETHODIMP IRichEditCB::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
STDMETHODIMP IRichEditCB::GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) { return E_NOTIMPL; }
STDMETHODIMP IRichEditCB::GetDragDropEffect(BOOL, DWORD, LPDWORD) { return E_NOTIMPL; }

STDMETHODIMP IRichEditCB::GetContextMenu(WORD seltype, LPOLEOBJECT /*lpoleobj*/, CHARRANGE* lpchrg,
                                         HMENU* lphmenu) {
    m_suggestions.clear();
    if (lpchrg == nullptr)
        return E_NOTIMPL;
    if (lphmenu == nullptr)
        return E_INVALIDARG;

    CString text;
    m_link.GetText(text);
    CString word;
    if (seltype == SEL_EMPTY) {
        // A run of blanks or punctuation is no word to check or look up.
        if (CLinkSpellcheckerToEditor::RunAt(text, lpchrg->cpMin, m_nWordStart, m_nWordEnd))
            word = text.Mid(m_nWordStart, m_nWordEnd - m_nWordStart);
    } else if (seltype & SEL_TEXT) {
        m_nWordStart = lpchrg->cpMin;
        m_nWordEnd = lpchrg->cpMax;
        if (m_nWordStart >= 0 && m_nWordEnd > m_nWordStart)
            word = text.Mid(m_nWordStart, m_nWordEnd - m_nWordStart);
    }

    if (*lphmenu == nullptr)
        *lphmenu = ::CreatePopupMenu();
    if (*lphmenu == nullptr)
        return E_OUTOFMEMORY;
    HMENU menu = *lphmenu;
    ::AppendMenuA(menu, MF_STRING, m_nSpellCmd, CKvLex100Module::GetString(m_nSpellLabel));

    if (!word.IsEmpty()) {
        CSpellChecker& checker = CSpellChecker::Get();
        if (checker.CheckWord(word) != 0) {
            CStringList list;
            if (checker.Suggest(word, list, CSpellChecker::DEFAULT_SUGGEST_DEPTH,
                                CSpellChecker::DEFAULT_SUGGESTIONS_NEEDED) == 0 &&
                !list.IsEmpty()) {
                ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
                POSITION pos = list.GetHeadPosition();
                for (UINT i = 0; pos != nullptr && i <= m_nMaxSuggestionIndex; ++i) {
                    const CString& suggestion = list.GetNext(pos);
                    const UINT nID = m_nFirstSuggestionCmd + i;
                    ::AppendMenuA(menu, MF_STRING, nID, suggestion);
                    m_suggestions.push_back({nID, suggestion});
                }
            }
        } else {
            ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuA(menu, MF_STRING, m_nThesaurusCmd, CKvLex100Module::GetString(m_nThesaurusLabel));
        }
    }
    return S_OK;
}

void IRichEditCB::_OnSuggestionCmd(UINT nID) {
    for (const SUGGESTION& suggestion : m_suggestions) {
        if (suggestion.nID == nID) {
            m_link.MarkText(m_nWordStart, m_nWordEnd, false);
            m_link.Replace(m_nWordStart, m_nWordEnd, suggestion.strText);
            break;
        }
    }
    m_suggestions.clear();
}

void IRichEditCB::_OnEnMsgfilterEditor(NMHDR* pNotifyStruct, LRESULT* pResult) {
    const auto* pFilter = reinterpret_cast<const MSGFILTER*>(pNotifyStruct);
    if (pFilter != nullptr && pFilter->msg == WM_RBUTTONDOWN) {
        POINTL point = {GET_X_LPARAM(pFilter->lParam), GET_Y_LPARAM(pFilter->lParam)};
        const LRESULT pos = ::SendMessageA(pFilter->nmhdr.hwndFrom, EM_CHARFROMPOS, 0,
                                           reinterpret_cast<LPARAM>(&point));
        if (pos >= 0) {
            CHARRANGE caret = {static_cast<LONG>(pos), static_cast<LONG>(pos)};
            ::SendMessageA(pFilter->nmhdr.hwndFrom, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
        }
    }
    if (pResult != nullptr)
        *pResult = 0;
}
