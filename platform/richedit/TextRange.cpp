// ITextRange: a stretch of the control's text between two positions.
#include "TextDocument.h"

#include "RichEditControl.h"

#include <platform/text.h>

#include <algorithm>

namespace platform::richedit {
namespace {

// Lets the font find the range behind an ITextRange of ours.
// {6F1B36B4-0E57-4D83-9C3A-2A6A52B1C0D1}
constexpr IID kTextRangeImpl = {0x6F1B36B4, 0x0E57, 0x4D83, {0x9C, 0x3A, 0x2A, 0x6A, 0x52, 0xB1, 0xC0, 0xD1}};

class TextRange final : public NoTypeInfo<ITextRange> {
public:
    TextRange(TextDocument* document, LONG a, LONG b) : doc_(document) {
        doc_->AddRef();
        start_ = std::max<LONG>(0, std::min(a, b));
        end_ = std::max<LONG>(0, std::max(a, b));
        doc_->Track(&ends_);
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == kTextRangeImpl) {
            *ppv = this;  // no reference: for this library's own use
            return S_OK;
        }
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ITextRange) {
            *ppv = static_cast<ITextRange*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }

    // The range within the text as it is now.
    void Clamp(RichEditControl& c) {
        end_ = std::clamp<LONG>(end_, 0, c.text_.Length());
        start_ = std::clamp<LONG>(start_, 0, end_);
    }

    HRESULT STDMETHODCALLTYPE GetText(BSTR* pbstr) override {
        if (!pbstr) return E_INVALIDARG;
        *pbstr = nullptr;
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            const std::u16string w = platform::AnsiToUtf16(c.text_.Slice(start_, end_));
            *pbstr = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
            return *pbstr || w.empty() ? S_OK : E_OUTOFMEMORY;
        });
    }
    HRESULT STDMETHODCALLTYPE SetText(BSTR bstr) override {
        const std::string text = ToModelText(platform::Utf16ToAnsi(std::u16string_view(bstr ? bstr : u"", SysStringLen(bstr))));
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            if (c.ReadOnly()) return E_ACCESSDENIED;
            c.ReplaceRange(start_, end_, text);
            end_ = start_ + static_cast<LONG>(text.size());
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetChar(LONG* pChar) override {
        if (!pChar) return E_INVALIDARG;
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            *pChar = start_ < c.text_.Length()
                         ? static_cast<LONG>(platform::AnsiToUtf16(c.text_.Slice(start_, start_ + 1))[0])
                         : 0;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE SetChar(LONG Char) override {
        const char16_t w = static_cast<char16_t>(Char);
        const std::string one = ToModelText(platform::Utf16ToAnsi(std::u16string_view(&w, 1)));
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            if (c.ReadOnly()) return E_ACCESSDENIED;
            c.ReplaceRange(start_, std::min(start_ + 1, c.text_.Length()), one);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetDuplicate(ITextRange** ppRange) override {
        if (!ppRange) return E_INVALIDARG;
        *ppRange = NewTextRange(doc_, start_, end_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetFormattedText(ITextRange** ppRange) override { return GetDuplicate(ppRange); }
    HRESULT STDMETHODCALLTYPE SetFormattedText(ITextRange*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStart(LONG* pcpFirst) override {
        if (!pcpFirst) return E_INVALIDARG;
        *pcpFirst = start_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetStart(LONG cpFirst) override {
        return doc_->OnControl([&](RichEditControl& c) {
            start_ = std::clamp<LONG>(cpFirst, 0, c.text_.Length());
            if (end_ < start_) end_ = start_.load();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetEnd(LONG* pcpLim) override {
        if (!pcpLim) return E_INVALIDARG;
        *pcpLim = end_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetEnd(LONG cpLim) override {
        return doc_->OnControl([&](RichEditControl& c) {
            end_ = std::clamp<LONG>(cpLim, 0, c.text_.Length());
            if (start_ > end_) start_ = end_.load();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetFont(ITextFont** pFont) override {
        if (!pFont) return E_INVALIDARG;
        *pFont = NewRangeFont(doc_, this);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetFont(ITextFont* pFont) override {
        if (!pFont) return E_INVALIDARG;
        ITextFont* mine = nullptr;
        if (FAILED(GetFont(&mine))) return E_FAIL;
        const HRESULT hr = mine->SetDuplicate(pFont);
        mine->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE GetPara(ITextPara** ppPara) override {
        if (ppPara) *ppPara = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetPara(ITextPara*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStoryLength(LONG* pCount) override {
        if (!pCount) return E_INVALIDARG;
        return doc_->OnControl([&](RichEditControl& c) {
            *pCount = c.text_.Length();
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetStoryType(LONG* pValue) override {
        if (!pValue) return E_INVALIDARG;
        *pValue = tomMainTextStory;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Collapse(LONG bStart) override {
        if (bStart) end_ = start_.load();
        else start_ = end_.load();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Expand(LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIndex(LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetIndex(LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetRange(LONG cpAnchor, LONG cpActive) override {
        return doc_->OnControl([&](RichEditControl& c) {
            const LONG len = c.text_.Length();
            start_ = std::clamp<LONG>(std::min(cpAnchor, cpActive), 0, len);
            end_ = std::clamp<LONG>(std::max(cpAnchor, cpActive), 0, len);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE InRange(ITextRange* pRange, LONG* pValue) override {
        TextRange* other = Of(pRange);
        if (!other) return E_INVALIDARG;
        const bool in = start_ >= other->start_ && end_ <= other->end_;
        if (pValue) *pValue = in ? tomTrue : tomFalse;
        return in ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE InStory(ITextRange* pRange, LONG* pValue) override {
        TextRange* other = Of(pRange);
        if (!other) return E_INVALIDARG;
        const bool same = other->doc_ == doc_;
        if (pValue) *pValue = same ? tomTrue : tomFalse;
        return same ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE IsEqual(ITextRange* pRange, LONG* pValue) override {
        TextRange* other = Of(pRange);
        if (!other) return E_INVALIDARG;
        const bool eq = other->doc_ == doc_ && other->start_ == start_ && other->end_ == end_;
        if (pValue) *pValue = eq ? tomTrue : tomFalse;
        return eq ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Select() override {
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            CHARRANGE cr{start_, end_};
            SendMessageA(c.hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE StartOf(LONG, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EndOf(LONG, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Move(LONG, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveStart(LONG, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveEnd(LONG, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveWhile(VARIANT*, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveStartWhile(VARIANT*, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveEndWhile(VARIANT*, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveUntil(VARIANT*, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveStartUntil(VARIANT*, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveEndUntil(VARIANT*, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindText(BSTR, LONG, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindTextStart(BSTR, LONG, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindTextEnd(BSTR, LONG, LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Delete(LONG Unit, LONG Count, LONG* pDelta) override {
        // Deletes the range, or without one Count characters after it
        // (before it when negative).
        if (Unit != tomCharacter) return E_NOTIMPL;
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            if (c.ReadOnly()) return E_ACCESSDENIED;
            LONG s = start_, e = end_;
            if (s == e) {
                if (Count > 0) e = std::min(c.text_.Length(), s + Count);
                else if (Count < 0) s = std::max<LONG>(0, s + Count);
            }
            if (pDelta) *pDelta = s == e ? 0 : (Count < 0 ? -(e - s) : e - s);
            if (s == e) return S_FALSE;
            c.ReplaceRange(s, e, "");
            start_ = end_ = s;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE Cut(VARIANT* pVar) override {
        if (pVar) return E_NOTIMPL;  // only the clipboard
        HRESULT hr = Copy(nullptr);
        if (SUCCEEDED(hr)) hr = Delete(tomCharacter, 0, nullptr);
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Copy(VARIANT* pVar) override {
        if (pVar) return E_NOTIMPL;
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            const LONG a = c.text_.Anchor(), k = c.text_.Caret();
            c.text_.SetSel(start_, end_);
            c.Copy();
            c.text_.SetSel(a, k);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE Paste(VARIANT* pVar, LONG) override {
        if (pVar) return E_NOTIMPL;
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            if (c.ReadOnly()) return E_ACCESSDENIED;
            std::string text;
            if (OpenClipboard(c.hwnd_)) {
                if (HANDLE h = GetClipboardData(CF_TEXT)) {
                    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
                        text.assign(p, strnlen(p, GlobalSize(h)));
                        GlobalUnlock(h);
                    }
                }
                CloseClipboard();
            }
            const std::string model = ToModelText(text);
            c.ReplaceRange(start_, end_, model);
            start_ = end_ = start_ + static_cast<LONG>(model.size());
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE CanPaste(VARIANT* pVar, LONG, LONG* pValue) override {
        if (pVar) return E_NOTIMPL;
        const bool can = IsClipboardFormatAvailable(CF_TEXT) != FALSE;
        if (pValue) *pValue = can ? tomTrue : tomFalse;
        return can ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE CanEdit(LONG* pValue) override {
        bool can = false;
        const HRESULT hr = doc_->OnControl([&](RichEditControl& c) {
            can = !c.ReadOnly();
            return S_OK;
        });
        if (FAILED(hr)) return hr;
        if (pValue) *pValue = can ? tomTrue : tomFalse;
        return can ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE ChangeCase(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPoint(LONG, LONG*, LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPoint(LONG, LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ScrollIntoView(LONG) override {
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            const int line = c.layout_.LineFromChar(start_);
            if (line < c.firstLine_ ||
                c.layout_.Line(line).y + c.layout_.Line(line).height - c.FirstLineY() > c.VisibleHeight())
                c.ScrollToLine(line);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetEmbeddedObject(IUnknown** ppObject) override {
        if (!ppObject) return E_INVALIDARG;
        *ppObject = nullptr;
        return S_FALSE;  // the control holds no objects
    }

    static TextRange* Of(ITextRange* range) {
        void* p = nullptr;
        if (!range || FAILED(range->QueryInterface(kTextRangeImpl, &p))) return nullptr;
        return static_cast<TextRange*>(p);
    }

    TextDocument* doc_;
    TrackedEnds ends_;
    std::atomic<LONG>& start_ = ends_.start;
    std::atomic<LONG>& end_ = ends_.end;

private:
    ~TextRange() {
        doc_->Untrack(&ends_);
        doc_->Release();
    }
    std::atomic<ULONG> refs_{1};
};

}  // namespace

ITextRange* NewTextRange(TextDocument* document, LONG start, LONG end) { return new TextRange(document, start, end); }

// The font of a range reads the range's current ends.
bool RangeEnds(ITextRange* range, LONG& start, LONG& end) {
    TextRange* r = TextRange::Of(range);
    if (!r) return false;
    start = r->start_;
    end = r->end_;
    return true;
}

}  // namespace platform::richedit
