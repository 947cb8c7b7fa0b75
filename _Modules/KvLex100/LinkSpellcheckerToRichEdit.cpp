#include "LinkSpellcheckerToRichEdit.h"

#include <afxcmn.h>
#include <richole.h>
#include <tom.h>

#include <mutex>

#include "KvLex100Module.h"

namespace {

const char kCallClass[] = "KvLex100EditorCall";
const UINT kRunCall = WM_APP + 1;

// Runs the function whose address lParam carries, on the window's thread.
LRESULT CALLBACK CallWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunCall) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 1;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND MakeCallWindow() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = CallWndProc;
        wc.hInstance = CKvLex100Module::GetInstanceHandle();
        wc.lpszClassName = kCallClass;
        ::RegisterClassA(&wc);
    });
    return ::CreateWindowExA(0, kCallClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             CKvLex100Module::GetInstanceHandle(), nullptr);
}

// The control's text document with its notifications switched off and
// its display frozen for the lifetime of the object; nothing when the
// control has no OLE interface or no document.
class CFrozenDocument {
public:
    explicit CFrozenDocument(CRichEditCtrl& edit) : m_edit(edit) {
        if (!::IsWindow(edit.m_hWnd))
            return;
        m_pOle = edit.GetIRichEditOle();
        if (m_pOle == nullptr)
            return;
        if (FAILED(m_pOle->QueryInterface(IID_ITextDocument, reinterpret_cast<void**>(&m_pDoc))))
            m_pDoc = nullptr;
        if (m_pDoc == nullptr)
            return;
        m_dwMask = edit.GetEventMask();
        edit.SetEventMask(0);
        LONG count = 0;
        m_pDoc->Freeze(&count);
    }
    ~CFrozenDocument() {
        if (m_pDoc != nullptr) {
            LONG count = 0;
            m_pDoc->Unfreeze(&count);
            m_edit.SetEventMask(m_dwMask);
            m_pDoc->Release();
        }
        if (m_pOle != nullptr)
            m_pOle->Release();
    }
    CFrozenDocument(const CFrozenDocument&) = delete;
    CFrozenDocument& operator=(const CFrozenDocument&) = delete;

    ITextDocument* Document() const { return m_pDoc; }

    // The font of start..end; null when there is none.  The caller
    // releases both.
    ITextFont* FontOf(int start, int end, ITextRange*& pRange) const {
        pRange = nullptr;
        if (m_pDoc == nullptr || FAILED(m_pDoc->Range(start, end, &pRange)) || pRange == nullptr)
            return nullptr;
        ITextFont* pFont = nullptr;
        if (FAILED(pRange->GetFont(&pFont)))
            pFont = nullptr;
        return pFont;
    }

private:
    CRichEditCtrl& m_edit;
    IRichEditOle* m_pOle = nullptr;
    ITextDocument* m_pDoc = nullptr;
    DWORD m_dwMask = 0;
};

void Release(ITextFont* pFont, ITextRange* pRange) {
    if (pFont != nullptr)
        pFont->Release();
    if (pRange != nullptr)
        pRange->Release();
}

}  // namespace

CLinkSpellcheckerToRichEdit::CLinkSpellcheckerToRichEdit(CRichEditCtrl* pEdit)
    : m_pEdit(pEdit), m_hCallWnd(MakeCallWindow()) {}

CLinkSpellcheckerToRichEdit::~CLinkSpellcheckerToRichEdit() {
    if (m_hCallWnd != nullptr)
        ::DestroyWindow(m_hCallWnd);
}

void CLinkSpellcheckerToRichEdit::OnEditorThread(const std::function<void()>& call) {
    if (m_hCallWnd != nullptr && ::GetWindowThreadProcessId(m_hCallWnd, nullptr) != ::GetCurrentThreadId())
        ::SendMessageA(m_hCallWnd, kRunCall, 0, reinterpret_cast<LPARAM>(&call));
    else
        call();
}

void CLinkSpellcheckerToRichEdit::DeselectAll() {
    // The selection is read and left as it is.
    CHARRANGE range = {};
    GetSel(range);
}

void CLinkSpellcheckerToRichEdit::GetSel(CHARRANGE& range) {
    range.cpMin = range.cpMax = 0;
    OnEditorThread([&] {
        if (::IsWindow(m_pEdit->m_hWnd))
            m_pEdit->GetSel(range);
    });
}

void CLinkSpellcheckerToRichEdit::GetText(CString& text) {
    text.Empty();
    OnEditorThread([&] {
        if (::IsWindow(m_pEdit->m_hWnd))
            m_pEdit->GetWindowText(text);
    });
    text.Replace("\r\n", "\n");
}

void CLinkSpellcheckerToRichEdit::MarkText(int start, int end, bool mark) {
    OnEditorThread([&] {
        CFrozenDocument doc(*m_pEdit);
        ITextRange* pRange = nullptr;
        ITextFont* pFont = doc.FontOf(start, end, pRange);
        if (pFont != nullptr) {
            const LONG wanted = mark ? MARK_UNDERLINE : tomNone;
            LONG value = 0;
            pFont->GetUnderline(&value);
            if (value != wanted)
                pFont->SetUnderline(wanted);
        }
        Release(pFont, pRange);
    });
}

bool CLinkSpellcheckerToRichEdit::IsMarked(int start, int end) {
    bool marked = false;
    OnEditorThread([&] {
        CFrozenDocument doc(*m_pEdit);
        ITextRange* pRange = nullptr;
        ITextFont* pFont = doc.FontOf(start, end, pRange);
        if (pFont != nullptr) {
            LONG value = 0;
            pFont->GetUnderline(&value);
            marked = value == MARK_UNDERLINE;
        }
        Release(pFont, pRange);
    });
    return marked;
}

bool CLinkSpellcheckerToRichEdit::Replace(int start, int end, const char* text) {
    bool replaced = false;
    OnEditorThread([&] {
        int length = 0;
        {
            CFrozenDocument doc(*m_pEdit);
            ITextRange* pRange = nullptr;
            if (doc.Document() == nullptr || FAILED(doc.Document()->Range(start, end, &pRange)) ||
                pRange == nullptr)
                return;
            const CString newText(text != nullptr ? text : "");
            length = newText.GetLength();
            BSTR bstr = newText.AllocSysString();
            replaced = SUCCEEDED(pRange->SetText(bstr));
            ::SysFreeString(bstr);
            pRange->Release();
        }
        if (replaced)
            m_pEdit->SetSel(start, start + length);
    });
    return replaced;
}

void CLinkSpellcheckerToRichEdit::EnableNotify(DWORD mask) {
    OnEditorThread([&] { m_pEdit->SetEventMask(static_cast<DWORD>(m_pEdit->GetEventMask()) | mask); });
}

void CLinkSpellcheckerToRichEdit::DisableNotify(DWORD mask) {
    OnEditorThread([&] { m_pEdit->SetEventMask(static_cast<DWORD>(m_pEdit->GetEventMask()) & ~mask); });
}
