// The control's IRichEditOle and ITextDocument.  The control has no
// embedded objects, so the object methods answer as for an index that
// names none.
#include "TextDocument.h"

#include "RichEditControl.h"

#include <oleauto.h>

#include <algorithm>

namespace platform::richedit {

TextDocument::TextDocument(HWND hwnd) : hwnd_(hwnd) {}

void TextDocument::Detach() {
    hwnd_ = nullptr;
    Release();
}

void TextDocument::Track(TrackedEnds* ends) {
    std::lock_guard lock(rangesMutex_);
    ranges_.push_back(ends);
}

void TextDocument::Untrack(TrackedEnds* ends) {
    std::lock_guard lock(rangesMutex_);
    ranges_.erase(std::remove(ranges_.begin(), ranges_.end(), ends), ranges_.end());
}

void TextDocument::TextChanged(LONG pos, LONG removed, LONG inserted) {
    std::lock_guard lock(rangesMutex_);
    for (TrackedEnds* r : ranges_) {
        const LONG s = r->start, e = r->end;
        auto moved = [&](LONG p, bool isStart) {
            if (p < pos) return p;
            if (p >= pos + removed && (p > pos || (isStart && removed == 0 && e > s))) return p + inserted - removed;
            return pos;
        };
        r->start = moved(s, true);
        r->end = std::max(r->start.load(), moved(e, false));
    }
}

HRESULT TextDocument::OnControl(const std::function<HRESULT(RichEditControl&)>& call) {
    HWND hwnd = hwnd_;
    if (!hwnd) return CO_E_RELEASED;
    HRESULT hr = CO_E_RELEASED;
    if (!CallOnControl(hwnd, [&](RichEditControl& c) { hr = call(c); })) return CO_E_RELEASED;
    return hr;
}

HRESULT TextDocument::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IRichEditOle) {
        *ppv = static_cast<IRichEditOle*>(this);
    } else if (riid == IID_ITextDocument || riid == IID_IDispatch) {
        *ppv = static_cast<ITextDocument*>(this);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG TextDocument::AddRef() { return ++refs_; }

ULONG TextDocument::Release() {
    const ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
}

// --- IRichEditOle ----------------------------------------------------------

HRESULT TextDocument::GetClientSite(LPOLECLIENTSITE* lplpolesite) {
    if (lplpolesite) *lplpolesite = nullptr;
    return E_NOTIMPL;
}

LONG TextDocument::GetObjectCount() { return 0; }
LONG TextDocument::GetLinkCount() { return 0; }

HRESULT TextDocument::GetObject(LONG, REOBJECT*, DWORD) { return E_INVALIDARG; }  // no object has any index

HRESULT TextDocument::InsertObject(REOBJECT*) { return E_NOTIMPL; }
HRESULT TextDocument::ConvertObject(LONG, REFCLSID, LPCSTR) { return E_INVALIDARG; }
HRESULT TextDocument::ActivateAs(REFCLSID, REFCLSID) { return E_NOTIMPL; }

// The names are for the objects embedded in the text, and the control
// embeds none: nothing keeps them.
HRESULT TextDocument::SetHostNames(LPCSTR lpstrContainerApp, LPCSTR) {
    return lpstrContainerApp ? S_OK : E_INVALIDARG;
}

HRESULT TextDocument::SetLinkAvailable(LONG, BOOL) { return E_INVALIDARG; }
HRESULT TextDocument::SetDvaspect(LONG, DWORD) { return E_INVALIDARG; }
HRESULT TextDocument::HandsOffStorage(LONG) { return E_INVALIDARG; }
HRESULT TextDocument::SaveCompleted(LONG, LPSTORAGE) { return E_INVALIDARG; }
HRESULT TextDocument::InPlaceDeactivate() { return S_OK; }  // no object is active
HRESULT TextDocument::ContextSensitiveHelp(BOOL) { return S_OK; }

HRESULT TextDocument::GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT* lplpdataobj) {
    if (lplpdataobj) *lplpdataobj = nullptr;
    return E_NOTIMPL;
}

HRESULT TextDocument::ImportDataObject(LPDATAOBJECT, CLIPFORMAT, HGLOBAL) { return E_NOTIMPL; }

// --- ITextDocument ---------------------------------------------------------

HRESULT TextDocument::GetName(BSTR* pName) {
    if (!pName) return E_INVALIDARG;
    *pName = nullptr;
    return S_FALSE;  // the control's text has no file name
}

HRESULT TextDocument::GetSelection(ITextSelection** ppSel) {
    if (ppSel) *ppSel = nullptr;
    return E_NOTIMPL;
}

HRESULT TextDocument::GetStoryCount(LONG* pCount) {
    if (!pCount) return E_INVALIDARG;
    *pCount = 1;
    return S_OK;
}

HRESULT TextDocument::GetStoryRanges(ITextStoryRanges** ppStories) {
    if (ppStories) *ppStories = nullptr;
    return E_NOTIMPL;
}

HRESULT TextDocument::GetSaved(LONG* pValue) {
    if (!pValue) return E_INVALIDARG;
    return OnControl([&](RichEditControl& c) {
        *pValue = c.text_.Modified() ? tomFalse : tomTrue;
        return S_OK;
    });
}

HRESULT TextDocument::SetSaved(LONG Value) {
    if (Value != tomTrue && Value != tomFalse) return E_INVALIDARG;
    return OnControl([&](RichEditControl& c) {
        c.text_.SetModified(Value == tomFalse);
        return S_OK;
    });
}

HRESULT TextDocument::GetDefaultTabStop(float* pValue) {
    if (!pValue) return E_INVALIDARG;
    return OnControl([&](RichEditControl& c) {
        *pValue = static_cast<float>(c.layout_.DefaultTab()) / 20.0f;  // twips to points
        return S_OK;
    });
}

HRESULT TextDocument::SetDefaultTabStop(float Value) {
    if (!(Value > 0.0f) || Value > 1584.0f) return E_INVALIDARG;  // up to 22 inches
    return OnControl([&](RichEditControl& c) {
        c.layout_.SetDefaultTab(std::max<LONG>(1, static_cast<LONG>(Value * 20.0f + 0.5f)));
        c.Relayout();
        c.Invalidate();
        return S_OK;
    });
}

HRESULT TextDocument::New() {
    return OnControl([](RichEditControl& c) {
        SendMessageA(c.hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        return S_OK;
    });
}

HRESULT TextDocument::Open(VARIANT*, LONG, LONG) { return E_NOTIMPL; }
HRESULT TextDocument::Save(VARIANT*, LONG, LONG) { return E_NOTIMPL; }

HRESULT TextDocument::Freeze(LONG* pCount) {
    return OnControl([&](RichEditControl& c) {
        c.Freeze();
        if (pCount) *pCount = c.frozen_;
        return S_OK;
    });
}

HRESULT TextDocument::Unfreeze(LONG* pCount) {
    return OnControl([&](RichEditControl& c) {
        c.Unfreeze();
        if (pCount) *pCount = c.frozen_;
        return c.frozen_ == 0 ? S_OK : S_FALSE;
    });
}

// Edits between the two undo as one step; collections nest.
HRESULT TextDocument::BeginEditCollection() {
    return OnControl([](RichEditControl& c) {
        c.text_.BeginCollection();
        return S_OK;
    });
}

HRESULT TextDocument::EndEditCollection() {
    return OnControl([](RichEditControl& c) { return c.text_.EndCollection() ? S_OK : S_FALSE; });
}

HRESULT TextDocument::Undo(LONG Count, LONG* pProp) {
    return OnControl([&](RichEditControl& c) {
        LONG done = 0;
        while (done < Count && c.Undo()) ++done;
        if (pProp) *pProp = done;
        return done == Count ? S_OK : S_FALSE;
    });
}

HRESULT TextDocument::Redo(LONG Count, LONG* pProp) {
    return OnControl([&](RichEditControl& c) {
        LONG done = 0;
        while (done < Count && c.Redo()) ++done;
        if (pProp) *pProp = done;
        return done == Count ? S_OK : S_FALSE;
    });
}

HRESULT TextDocument::Range(LONG cpActive, LONG cpAnchor, ITextRange** ppRange) {
    if (!ppRange) return E_INVALIDARG;
    *ppRange = nullptr;
    if (!hwnd_) return CO_E_RELEASED;
    *ppRange = NewTextRange(this, cpActive, cpAnchor);
    return S_OK;
}

HRESULT TextDocument::RangeFromPoint(LONG x, LONG y, ITextRange** ppRange) {
    if (!ppRange) return E_INVALIDARG;
    *ppRange = nullptr;
    LONG pos = 0;
    const HRESULT hr = OnControl([&](RichEditControl& c) {
        POINT pt{x, y};
        ScreenToClient(c.hwnd_, &pt);
        pos = c.CharAtPoint(pt);
        return S_OK;
    });
    if (FAILED(hr)) return hr;
    *ppRange = NewTextRange(this, pos, pos);
    return S_OK;
}

}  // namespace platform::richedit
