// ITextFont: the character attributes of a range (reading them answers
// tomUndefined where the characters differ; setting them changes every
// character of the range), or a duplicate that holds its own values.
#include "TextDocument.h"

#include "RichEditControl.h"

#include <platform/text.h>

#include <cmath>
#include <cstring>

namespace platform::richedit {
namespace {

// {A1D3E0F2-5B7C-4E21-8F0A-3C9D2E7B6A15}
constexpr IID kTextFontImpl = {0xA1D3E0F2, 0x5B7C, 0x4E21, {0x8F, 0x0A, 0x3C, 0x9D, 0x2E, 0x7B, 0x6A, 0x15}};

LONG TwipsOf(float points) { return static_cast<LONG>(std::lround(points * 20.0f)); }

class TextFont final : public NoTypeInfo<ITextFont> {
public:
    // A font of a range (range non-null) or a duplicate with its own values.
    TextFont(TextDocument* document, ITextRange* range) : doc_(document), range_(range) {
        doc_->AddRef();
        if (range_) range_->AddRef();
    }
    TextFont(TextDocument* document, const CHARFORMAT2A& cf, DWORD mask)
        : doc_(document), range_(nullptr), cf_(cf), mask_(mask) {
        doc_->AddRef();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (riid == kTextFontImpl) {
            *ppv = this;  // no reference: for this library's own use
            return S_OK;
        }
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ITextFont) {
            *ppv = static_cast<ITextFont*>(this);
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

    // The values and the mask of those that are defined.
    HRESULT Read(CHARFORMAT2A& cf, DWORD& mask) {
        if (!range_) {
            cf = cf_;
            mask = mask_;
            return S_OK;
        }
        LONG s = 0, e = 0;
        RangeEnds(range_, s, e);
        return doc_->OnControl([&](RichEditControl& c) {
            mask = c.text_.RangeFormat(s, e, cf);
            return S_OK;
        });
    }
    // Applies the attributes `mask` names.
    HRESULT Write(const CHARFORMAT2A& cf, DWORD mask) {
        if (!range_) {
            MergeCharFormat(cf_, cf, mask);
            mask_ |= mask;
            return S_OK;
        }
        LONG s = 0, e = 0;
        RangeEnds(range_, s, e);
        return doc_->OnControl([&](RichEditControl& c) {
            if (c.ReadOnly()) return E_ACCESSDENIED;
            c.ApplyRangeFormat(s, e, cf, mask);
            return S_OK;
        });
    }

    HRESULT GetFlag(DWORD maskBit, DWORD effect, LONG* pValue) {
        if (!pValue) return E_INVALIDARG;
        CHARFORMAT2A cf{};
        DWORD mask = 0;
        const HRESULT hr = Read(cf, mask);
        if (FAILED(hr)) return hr;
        *pValue = !(mask & maskBit) ? tomUndefined : ((cf.dwEffects & effect) ? tomTrue : tomFalse);
        return S_OK;
    }
    HRESULT SetFlag(DWORD maskBit, DWORD effect, LONG value) {
        if (value == tomUndefined) return S_OK;
        CHARFORMAT2A cf{};
        if (value == tomToggle) {
            DWORD mask = 0;
            const HRESULT hr = Read(cf, mask);
            if (FAILED(hr)) return hr;
            const bool on = (mask & maskBit) && (cf.dwEffects & effect);
            cf.dwEffects = on ? 0 : effect;
        } else if (value == tomTrue || value == tomFalse) {
            cf.dwEffects = value == tomTrue ? effect : 0;
        } else {
            return E_INVALIDARG;
        }
        return Write(cf, maskBit);
    }
    template <class T, class Get>
    HRESULT GetValue(DWORD maskBit, T* pValue, Get get) {
        if (!pValue) return E_INVALIDARG;
        CHARFORMAT2A cf{};
        DWORD mask = 0;
        const HRESULT hr = Read(cf, mask);
        if (FAILED(hr)) return hr;
        *pValue = (mask & maskBit) ? get(cf) : static_cast<T>(tomUndefined);
        return S_OK;
    }
    template <class Set>
    HRESULT SetValue(DWORD maskBit, Set set) {
        CHARFORMAT2A cf{};
        set(cf);
        return Write(cf, maskBit);
    }

    HRESULT STDMETHODCALLTYPE GetDuplicate(ITextFont** ppFont) override {
        if (!ppFont) return E_INVALIDARG;
        CHARFORMAT2A cf{};
        DWORD mask = 0;
        const HRESULT hr = Read(cf, mask);
        if (FAILED(hr)) return hr;
        *ppFont = new TextFont(doc_, cf, mask);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetDuplicate(ITextFont* pFont) override {
        TextFont* other = Of(pFont);
        if (!other) return E_INVALIDARG;
        CHARFORMAT2A cf{};
        DWORD mask = 0;
        const HRESULT hr = other->Read(cf, mask);
        if (FAILED(hr)) return hr;
        return Write(cf, mask);
    }
    HRESULT STDMETHODCALLTYPE CanChange(LONG* pValue) override {
        bool can = true;
        if (range_) {
            const HRESULT hr = doc_->OnControl([&](RichEditControl& c) {
                can = !c.ReadOnly();
                return S_OK;
            });
            if (FAILED(hr)) return hr;
        }
        if (pValue) *pValue = can ? tomTrue : tomFalse;
        return can ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE IsEqual(ITextFont* pFont, LONG* pValue) override {
        TextFont* other = Of(pFont);
        if (!other) return E_INVALIDARG;
        CHARFORMAT2A a{}, b{};
        DWORD ma = 0, mb = 0;
        if (FAILED(Read(a, ma)) || FAILED(other->Read(b, mb))) return E_FAIL;
        const bool eq = ma == mb && AgreeingMask(a, b, ma) == ma;
        if (pValue) *pValue = eq ? tomTrue : tomFalse;
        return eq ? S_OK : S_FALSE;
    }
    // tomDefault gives the default character format: to the text of a
    // range's font, or as the properties of a duplicate; tomUndefined leaves
    // a duplicate with none defined.
    HRESULT STDMETHODCALLTYPE Reset(LONG Value) override {
        if (range_) {
            if (Value != tomDefault) return E_INVALIDARG;
            LONG s = 0, e = 0;
            RangeEnds(range_, s, e);
            return doc_->OnControl([&](RichEditControl& c) {
                if (c.ReadOnly()) return E_ACCESSDENIED;
                c.ApplyRangeFormat(s, e, c.text_.DefaultFormat().cf, CharMaskOfSize(sizeof(CHARFORMAT2A)));
                return S_OK;
            });
        }
        if (Value == tomUndefined) {
            mask_ = 0;
            return S_OK;
        }
        if (Value == tomDefault) {
            return doc_->OnControl([&](RichEditControl& c) {
                cf_ = c.text_.DefaultFormat().cf;
                mask_ = CharMaskOfSize(sizeof(CHARFORMAT2A));
                return S_OK;
            });
        }
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE GetStyle(LONG* p) override {
        return GetValue(CFM_STYLE, p, [](const CHARFORMAT2A& cf) { return static_cast<LONG>(cf.sStyle); });
    }
    HRESULT STDMETHODCALLTYPE SetStyle(LONG v) override {
        return SetValue(CFM_STYLE, [&](CHARFORMAT2A& cf) { cf.sStyle = static_cast<SHORT>(v); });
    }
    HRESULT STDMETHODCALLTYPE GetAllCaps(LONG* p) override { return GetFlag(CFM_ALLCAPS, CFE_ALLCAPS, p); }
    HRESULT STDMETHODCALLTYPE SetAllCaps(LONG v) override { return SetFlag(CFM_ALLCAPS, CFE_ALLCAPS, v); }
    HRESULT STDMETHODCALLTYPE GetAnimation(LONG* p) override {
        return GetValue(CFM_ANIMATION, p, [](const CHARFORMAT2A& cf) { return static_cast<LONG>(cf.bAnimation); });
    }
    HRESULT STDMETHODCALLTYPE SetAnimation(LONG v) override {
        return SetValue(CFM_ANIMATION, [&](CHARFORMAT2A& cf) { cf.bAnimation = static_cast<BYTE>(v); });
    }
    HRESULT STDMETHODCALLTYPE GetBackColor(LONG* p) override {
        return GetValue(CFM_BACKCOLOR, p, [](const CHARFORMAT2A& cf) {
            return (cf.dwEffects & CFE_AUTOBACKCOLOR) ? static_cast<LONG>(tomAutoColor) : static_cast<LONG>(cf.crBackColor);
        });
    }
    HRESULT STDMETHODCALLTYPE SetBackColor(LONG v) override {
        if (v == tomUndefined) return S_OK;
        return SetValue(CFM_BACKCOLOR, [&](CHARFORMAT2A& cf) {
            if (v == tomAutoColor) cf.dwEffects = CFE_AUTOBACKCOLOR;
            else cf.crBackColor = static_cast<COLORREF>(v);
        });
    }
    HRESULT STDMETHODCALLTYPE GetBold(LONG* p) override { return GetFlag(CFM_BOLD, CFE_BOLD, p); }
    HRESULT STDMETHODCALLTYPE SetBold(LONG v) override { return SetFlag(CFM_BOLD, CFE_BOLD, v); }
    HRESULT STDMETHODCALLTYPE GetEmboss(LONG* p) override { return GetFlag(CFM_EMBOSS, CFE_EMBOSS, p); }
    HRESULT STDMETHODCALLTYPE SetEmboss(LONG v) override { return SetFlag(CFM_EMBOSS, CFE_EMBOSS, v); }
    HRESULT STDMETHODCALLTYPE GetForeColor(LONG* p) override {
        return GetValue(CFM_COLOR, p, [](const CHARFORMAT2A& cf) {
            return (cf.dwEffects & CFE_AUTOCOLOR) ? static_cast<LONG>(tomAutoColor) : static_cast<LONG>(cf.crTextColor);
        });
    }
    HRESULT STDMETHODCALLTYPE SetForeColor(LONG v) override {
        if (v == tomUndefined) return S_OK;
        return SetValue(CFM_COLOR, [&](CHARFORMAT2A& cf) {
            if (v == tomAutoColor) cf.dwEffects = CFE_AUTOCOLOR;
            else cf.crTextColor = static_cast<COLORREF>(v);
        });
    }
    HRESULT STDMETHODCALLTYPE GetHidden(LONG* p) override { return GetFlag(CFM_HIDDEN, CFE_HIDDEN, p); }
    HRESULT STDMETHODCALLTYPE SetHidden(LONG v) override { return SetFlag(CFM_HIDDEN, CFE_HIDDEN, v); }
    HRESULT STDMETHODCALLTYPE GetEngrave(LONG* p) override { return GetFlag(CFM_IMPRINT, CFE_IMPRINT, p); }
    HRESULT STDMETHODCALLTYPE SetEngrave(LONG v) override { return SetFlag(CFM_IMPRINT, CFE_IMPRINT, v); }
    HRESULT STDMETHODCALLTYPE GetItalic(LONG* p) override { return GetFlag(CFM_ITALIC, CFE_ITALIC, p); }
    HRESULT STDMETHODCALLTYPE SetItalic(LONG v) override { return SetFlag(CFM_ITALIC, CFE_ITALIC, v); }
    HRESULT STDMETHODCALLTYPE GetKerning(float* p) override {
        return GetValue(CFM_KERNING, p, [](const CHARFORMAT2A& cf) { return static_cast<float>(cf.wKerning) / 20.0f; });
    }
    HRESULT STDMETHODCALLTYPE SetKerning(float v) override {
        return SetValue(CFM_KERNING, [&](CHARFORMAT2A& cf) { cf.wKerning = static_cast<WORD>(TwipsOf(v)); });
    }
    HRESULT STDMETHODCALLTYPE GetLanguageID(LONG* p) override {
        return GetValue(CFM_LCID, p, [](const CHARFORMAT2A& cf) { return static_cast<LONG>(cf.lcid); });
    }
    HRESULT STDMETHODCALLTYPE SetLanguageID(LONG v) override {
        return SetValue(CFM_LCID, [&](CHARFORMAT2A& cf) { cf.lcid = static_cast<LCID>(v); });
    }
    HRESULT STDMETHODCALLTYPE GetName(BSTR* pbstr) override {
        if (!pbstr) return E_INVALIDARG;
        *pbstr = nullptr;
        CHARFORMAT2A cf{};
        DWORD mask = 0;
        const HRESULT hr = Read(cf, mask);
        if (FAILED(hr)) return hr;
        // Mixed faces give an empty name.
        const std::u16string w = (mask & CFM_FACE) ? platform::AnsiToUtf16(cf.szFaceName) : std::u16string();
        *pbstr = SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetName(BSTR bstr) override {
        if (!bstr) return E_INVALIDARG;
        const std::string name = platform::Utf16ToAnsi(std::u16string_view(bstr, SysStringLen(bstr)));
        if (name.empty() || name.size() >= LF_FACESIZE) return E_INVALIDARG;
        return SetValue(CFM_FACE, [&](CHARFORMAT2A& cf) {
            std::memcpy(cf.szFaceName, name.c_str(), name.size() + 1);
            cf.bPitchAndFamily = DEFAULT_PITCH;
        });
    }
    HRESULT STDMETHODCALLTYPE GetOutline(LONG* p) override { return GetFlag(CFM_OUTLINE, CFE_OUTLINE, p); }
    HRESULT STDMETHODCALLTYPE SetOutline(LONG v) override { return SetFlag(CFM_OUTLINE, CFE_OUTLINE, v); }
    HRESULT STDMETHODCALLTYPE GetPosition(float* p) override {
        return GetValue(CFM_OFFSET, p, [](const CHARFORMAT2A& cf) { return static_cast<float>(cf.yOffset) / 20.0f; });
    }
    HRESULT STDMETHODCALLTYPE SetPosition(float v) override {
        return SetValue(CFM_OFFSET, [&](CHARFORMAT2A& cf) { cf.yOffset = TwipsOf(v); });
    }
    HRESULT STDMETHODCALLTYPE GetProtected(LONG* p) override { return GetFlag(CFM_PROTECTED, CFE_PROTECTED, p); }
    HRESULT STDMETHODCALLTYPE SetProtected(LONG v) override { return SetFlag(CFM_PROTECTED, CFE_PROTECTED, v); }
    HRESULT STDMETHODCALLTYPE GetShadow(LONG* p) override { return GetFlag(CFM_SHADOW, CFE_SHADOW, p); }
    HRESULT STDMETHODCALLTYPE SetShadow(LONG v) override { return SetFlag(CFM_SHADOW, CFE_SHADOW, v); }
    HRESULT STDMETHODCALLTYPE GetSize(float* p) override {
        return GetValue(CFM_SIZE, p, [](const CHARFORMAT2A& cf) { return static_cast<float>(cf.yHeight) / 20.0f; });
    }
    HRESULT STDMETHODCALLTYPE SetSize(float v) override {
        if (v <= 0.0f) return E_INVALIDARG;
        return SetValue(CFM_SIZE, [&](CHARFORMAT2A& cf) { cf.yHeight = TwipsOf(v); });
    }
    HRESULT STDMETHODCALLTYPE GetSmallCaps(LONG* p) override { return GetFlag(CFM_SMALLCAPS, CFE_SMALLCAPS, p); }
    HRESULT STDMETHODCALLTYPE SetSmallCaps(LONG v) override { return SetFlag(CFM_SMALLCAPS, CFE_SMALLCAPS, v); }
    HRESULT STDMETHODCALLTYPE GetSpacing(float* p) override {
        return GetValue(CFM_SPACING, p, [](const CHARFORMAT2A& cf) { return static_cast<float>(cf.sSpacing) / 20.0f; });
    }
    HRESULT STDMETHODCALLTYPE SetSpacing(float v) override {
        return SetValue(CFM_SPACING, [&](CHARFORMAT2A& cf) { cf.sSpacing = static_cast<SHORT>(TwipsOf(v)); });
    }
    HRESULT STDMETHODCALLTYPE GetStrikeThrough(LONG* p) override { return GetFlag(CFM_STRIKEOUT, CFE_STRIKEOUT, p); }
    HRESULT STDMETHODCALLTYPE SetStrikeThrough(LONG v) override { return SetFlag(CFM_STRIKEOUT, CFE_STRIKEOUT, v); }
    HRESULT STDMETHODCALLTYPE GetSubscript(LONG* p) override { return GetFlag(CFM_SUBSCRIPT, CFE_SUBSCRIPT, p); }
    HRESULT STDMETHODCALLTYPE SetSubscript(LONG v) override { return SetFlag(CFM_SUBSCRIPT, CFE_SUBSCRIPT, v); }
    HRESULT STDMETHODCALLTYPE GetSuperscript(LONG* p) override { return GetFlag(CFM_SUPERSCRIPT, CFE_SUPERSCRIPT, p); }
    HRESULT STDMETHODCALLTYPE SetSuperscript(LONG v) override { return SetFlag(CFM_SUPERSCRIPT, CFE_SUPERSCRIPT, v); }
    // The underline: tomNone, or its kind with the colour index in the
    // high nibble, as in the character record.
    HRESULT STDMETHODCALLTYPE GetUnderline(LONG* p) override {
        return GetValue(CFM_UNDERLINETYPE, p, [](const CHARFORMAT2A& cf) {
            if (!(cf.dwEffects & CFE_UNDERLINE)) return static_cast<LONG>(tomNone);
            return cf.bUnderlineType ? static_cast<LONG>(cf.bUnderlineType) : static_cast<LONG>(tomSingle);
        });
    }
    HRESULT STDMETHODCALLTYPE SetUnderline(LONG v) override {
        if (v == tomUndefined) return S_OK;
        if (v == tomToggle) {
            LONG now = tomNone;
            const HRESULT hr = GetUnderline(&now);
            if (FAILED(hr)) return hr;
            v = now == tomNone ? tomSingle : tomNone;
        }
        if (v == tomTrue) v = tomSingle;
        if (v < 0 || v > 0xFF) return E_INVALIDARG;
        return SetValue(CFM_UNDERLINETYPE, [&](CHARFORMAT2A& cf) { cf.bUnderlineType = static_cast<BYTE>(v); });
    }
    HRESULT STDMETHODCALLTYPE GetWeight(LONG* p) override {
        return GetValue(CFM_WEIGHT, p, [](const CHARFORMAT2A& cf) { return static_cast<LONG>(cf.wWeight); });
    }
    HRESULT STDMETHODCALLTYPE SetWeight(LONG v) override {
        if (v == tomUndefined) return S_OK;
        if (v < 1 || v > 1000) return E_INVALIDARG;
        return SetValue(CFM_WEIGHT, [&](CHARFORMAT2A& cf) { cf.wWeight = static_cast<WORD>(v); });
    }

    static TextFont* Of(ITextFont* font) {
        void* p = nullptr;
        if (!font || FAILED(font->QueryInterface(kTextFontImpl, &p))) return nullptr;
        return static_cast<TextFont*>(p);
    }

private:
    ~TextFont() {
        if (range_) range_->Release();
        doc_->Release();
    }
    TextDocument* doc_;
    ITextRange* range_;
    CHARFORMAT2A cf_{};
    DWORD mask_ = 0;
    std::atomic<ULONG> refs_{1};
};

}  // namespace

ITextFont* NewRangeFont(TextDocument* document, ITextRange* range) { return new TextFont(document, range); }

}  // namespace platform::richedit
