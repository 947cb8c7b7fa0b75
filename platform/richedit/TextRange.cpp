// ITextRange: a stretch of the control's text between two positions.
#include "TextDocument.h"

#include "RichEditControl.h"
#include "TextUnits.h"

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
    // Runs `f` on the control's thread with the range clamped to the text,
    // for a unit the methods know.
    template <class F>
    HRESULT WithUnits(LONG unit, F f) {
        if (!TextUnits::Supported(unit)) return E_NOTIMPL;
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            return f(c, TextUnits(c));
        });
    }
    // The unit methods know characters, words, lines, paragraphs and the
    // story; other units answer E_NOTIMPL, as documented.
    HRESULT STDMETHODCALLTYPE Expand(LONG Unit, LONG* pDelta) override {
        return WithUnits(Unit, [&](RichEditControl&, const TextUnits& u) {
            const LONG s = u.IsBoundary(Unit, start_) ? start_.load() : u.Previous(Unit, start_);
            const LONG e = u.IsBoundary(Unit, end_) && end_ > s ? end_.load() : u.Next(Unit, end_);
            const LONG delta = (e - s) - (end_ - start_);
            start_ = s;
            end_ = e;
            if (pDelta) *pDelta = delta;
            return delta ? S_OK : S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE GetIndex(LONG Unit, LONG* pIndex) override {
        if (!pIndex) return E_INVALIDARG;
        return WithUnits(Unit, [&](RichEditControl& c, const TextUnits& u) {
            LONG index = 1;
            for (LONG p = 0;;) {
                const LONG next = u.Next(Unit, p);
                if (next == p || next > start_ || next >= c.text_.Length()) break;
                p = next;
                ++index;
            }
            *pIndex = index;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE SetIndex(LONG Unit, LONG Index, LONG Extend) override {
        if (!TextUnits::Supported(Unit)) return E_NOTIMPL;
        if (Index == 0) return E_INVALIDARG;
        return doc_->OnControl([&](RichEditControl& c) {
            const TextUnits u(c);
            // From the start for a positive index, from the end for a negative one.
            LONG p = Index > 0 ? 0 : c.text_.Length();
            const LONG want = Index > 0 ? Index - 1 : Index;
            // The unit must exist: the story's end starts none (but in an
            // empty story).
            if (u.Move(Unit, want, p) != want || (p >= c.text_.Length() && p > 0)) return E_INVALIDARG;
            start_ = p;
            end_ = Extend ? u.Next(Unit, p) : p;
            return S_OK;
        });
    }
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
    HRESULT STDMETHODCALLTYPE StartOf(LONG Unit, LONG Extend, LONG* pDelta) override { return ToEdge(Unit, Extend, pDelta, true); }
    HRESULT STDMETHODCALLTYPE EndOf(LONG Unit, LONG Extend, LONG* pDelta) override { return ToEdge(Unit, Extend, pDelta, false); }
    // Moves the range's start back to the start of its unit (or its end on
    // to the unit's end); without Extend the range collapses there.
    HRESULT ToEdge(LONG Unit, LONG Extend, LONG* pDelta, bool toStart) {
        return WithUnits(Unit, [&](RichEditControl&, const TextUnits& u) {
            const LONG from = toStart ? start_.load() : end_.load();
            LONG to = from;
            if (toStart && !u.IsBoundary(Unit, from)) to = u.Previous(Unit, from);
            if (!toStart && !(u.IsBoundary(Unit, from) && end_ > start_)) to = u.Next(Unit, from);
            (toStart ? start_ : end_) = to;
            if (!Extend) start_ = end_ = to;
            if (pDelta) *pDelta = to - from;
            return to != from || !Extend ? S_OK : S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE Move(LONG Unit, LONG Count, LONG* pDelta) override {
        return WithUnits(Unit, [&](RichEditControl&, const TextUnits& u) {
            LONG delta = 0;
            LONG p = start_;
            if (Count != 0 && start_ != end_) {
                // Collapsing a range (to the unit's edge) counts as one unit.
                p = Count > 0 ? end_.load() : start_.load();
                if (!u.IsBoundary(Unit, p)) p = Count > 0 ? u.Next(Unit, p) : u.Previous(Unit, p);
                delta = Count > 0 ? 1 : -1;
                delta += u.Move(Unit, Count - delta, p);
            } else if (Count != 0) {
                delta = u.Move(Unit, Count, p);
            }
            if (Count != 0) start_ = end_ = p;
            if (pDelta) *pDelta = delta;
            return delta == Count && Count != 0 ? S_OK : S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE MoveStart(LONG Unit, LONG Count, LONG* pDelta) override { return MoveOneEnd(Unit, Count, pDelta, true); }
    HRESULT STDMETHODCALLTYPE MoveEnd(LONG Unit, LONG Count, LONG* pDelta) override { return MoveOneEnd(Unit, Count, pDelta, false); }
    // Moves one end by units; the other end follows when passed.
    HRESULT MoveOneEnd(LONG Unit, LONG Count, LONG* pDelta, bool theStart) {
        return WithUnits(Unit, [&](RichEditControl&, const TextUnits& u) {
            LONG p = theStart ? start_.load() : end_.load();
            const LONG delta = u.Move(Unit, Count, p);
            if (theStart) {
                start_ = p;
                if (end_ < p) end_ = p;
            } else {
                end_ = p;
                if (start_ > p) start_ = p;
            }
            if (pDelta) *pDelta = delta;
            return delta == Count && Count != 0 ? S_OK : S_FALSE;
        });
    }
    // Moving over characters in a set, or up to the first in it.
    enum class Ends { Both, Start, End };
    HRESULT MoveBySet(VARIANT* Cset, LONG Count, LONG* pDelta, Ends which, bool until) {
        if (pDelta) *pDelta = 0;
        CharSet set;
        if (FAILED(CharSet::From(Cset, set))) return E_INVALIDARG;
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            if (Count == 0) return S_FALSE;
            // The whole range goes from its end forward, or from its start back.
            const LONG origin = which == Ends::Start || (which == Ends::Both && Count < 0) ? start_.load() : end_.load();
            bool found = false;
            const LONG n = TextUnits(c).Span(set, origin, Count, until, found);
            if (until && !found) return S_FALSE;  // the range stays
            const LONG p = Count > 0 ? origin + n : origin - n;
            if (which == Ends::Both) {
                start_ = end_ = p;
            } else if (which == Ends::Start) {
                start_ = p;
                if (end_ < p) end_ = p;
            } else {
                end_ = p;
                if (start_ > p) start_ = p;
            }
            // Until counts the character found as one more.
            const LONG delta = (Count > 0 ? n : -n) + (found ? (Count > 0 ? 1 : -1) : 0);
            if (pDelta) *pDelta = delta;
            return delta != 0 ? S_OK : S_FALSE;
        });
    }
    HRESULT STDMETHODCALLTYPE MoveWhile(VARIANT* Cset, LONG Count, LONG* pDelta) override { return MoveBySet(Cset, Count, pDelta, Ends::Both, false); }
    HRESULT STDMETHODCALLTYPE MoveStartWhile(VARIANT* Cset, LONG Count, LONG* pDelta) override { return MoveBySet(Cset, Count, pDelta, Ends::Start, false); }
    HRESULT STDMETHODCALLTYPE MoveEndWhile(VARIANT* Cset, LONG Count, LONG* pDelta) override { return MoveBySet(Cset, Count, pDelta, Ends::End, false); }
    HRESULT STDMETHODCALLTYPE MoveUntil(VARIANT* Cset, LONG Count, LONG* pDelta) override { return MoveBySet(Cset, Count, pDelta, Ends::Both, true); }
    HRESULT STDMETHODCALLTYPE MoveStartUntil(VARIANT* Cset, LONG Count, LONG* pDelta) override { return MoveBySet(Cset, Count, pDelta, Ends::Start, true); }
    HRESULT STDMETHODCALLTYPE MoveEndUntil(VARIANT* Cset, LONG Count, LONG* pDelta) override { return MoveBySet(Cset, Count, pDelta, Ends::End, true); }
    // Plain strings only: a regular expression (tomMatchPattern) answers
    // E_NOTIMPL.
    enum class FindFrom { Range, Start, End };
    HRESULT Find(BSTR bstr, LONG Count, LONG Flags, LONG* pLength, FindFrom from) {
        if (pLength) *pLength = 0;
        if (Flags & tomMatchPattern) return E_NOTIMPL;
        const std::string what = ToModelText(platform::Utf16ToAnsi(std::u16string_view(bstr ? bstr : u"", SysStringLen(bstr))));
        if (what.empty()) return S_FALSE;
        const LONG n = static_cast<LONG>(what.size());
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            const TextUnits u(c);
            const LONG len = c.text_.Length();
            const LONG s = start_, e = end_;
            auto span = [&](LONG origin, LONG count) {  // the searched stretch from an origin
                return count >= 0 ? std::pair<LONG, LONG>{origin, count == 0 || count > len ? len : std::min(len, origin + count)}
                                  : std::pair<LONG, LONG>{std::max<LONG>(0, origin + count), origin};
            };
            LONG at = -1;
            if (from == FindFrom::Range) {
                if (Count > 0) {
                    const auto [a, b] = span(s, Count);
                    at = u.Find(what, a, b, true, Flags);
                    if (at == s && e == s + n) at = u.Find(what, a + 1, b, true, Flags);  // the range itself
                } else if (Count < 0) {
                    const auto [a, b] = span(e, Count);
                    at = u.Find(what, a, b, false, Flags);
                    if (at == s && at + n == e) at = u.Find(what, a, b - 1, false, Flags);
                } else {
                    at = s == e ? u.Find(what, e, len, true, Flags) : u.Find(what, s, e, true, Flags);
                }
                if (at < 0) return S_FALSE;
                start_ = at;
                end_ = at + n;
            } else {
                const LONG origin = from == FindFrom::Start ? s : e;
                const auto [a, b] = span(origin, Count == 0 ? tomForward : Count);
                at = u.Find(what, a, b, Count >= 0, Flags);
                if (at < 0) return S_FALSE;
                if (from == FindFrom::Start) {
                    start_ = at;
                    if (end_ < at + n) end_ = at + n;
                } else {
                    end_ = at + n;
                    if (start_ > end_) start_ = at;
                }
            }
            if (pLength) *pLength = n;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE FindText(BSTR bstr, LONG Count, LONG Flags, LONG* pLength) override {
        return Find(bstr, Count, Flags, pLength, FindFrom::Range);
    }
    HRESULT STDMETHODCALLTYPE FindTextStart(BSTR bstr, LONG Count, LONG Flags, LONG* pLength) override {
        return Find(bstr, Count, Flags, pLength, FindFrom::Start);
    }
    HRESULT STDMETHODCALLTYPE FindTextEnd(BSTR bstr, LONG Count, LONG Flags, LONG* pLength) override {
        return Find(bstr, Count, Flags, pLength, FindFrom::End);
    }
    HRESULT STDMETHODCALLTYPE Delete(LONG Unit, LONG Count, LONG* pDelta) override {
        // Deletes the range (which counts as one unit) and then |Count| - 1
        // more units; without a range, |Count| units after it (before it
        // when Count is negative).
        if (!TextUnits::Supported(Unit)) return E_NOTIMPL;
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            if (c.ReadOnly()) return E_ACCESSDENIED;
            const TextUnits u(c);
            LONG s = start_, e = end_, delta = 0;
            c.text_.BeginCollection();  // one undo step
            if (s != e) {
                delta = Count < 0 ? -1 : 1;
                c.ReplaceRange(s, e, "");
                e = s;
                if (Count == 0) delta = 1;
            }
            const LONG more = Count == 0 ? 0 : Count - (delta == 0 ? 0 : delta);
            if (more > 0) delta += u.Move(Unit, more, e);
            else if (more < 0) delta += u.Move(Unit, more, s);
            if (s != e) c.ReplaceRange(s, e, "");
            c.text_.EndCollection();
            start_ = end_ = s;
            if (pDelta) *pDelta = delta;
            return delta != 0 ? S_OK : S_FALSE;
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
            const std::string model = ToModelText(c.ClipboardText());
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
    HRESULT STDMETHODCALLTYPE ChangeCase(LONG Type) override {
        if (Type != tomLowerCase && Type != tomUpperCase && Type != tomTitleCase && Type != tomSentenceCase &&
            Type != tomToggleCase)
            return E_INVALIDARG;
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            if (c.ReadOnly()) return E_ACCESSDENIED;
            const std::string& all = c.text_.Text();
            std::string chars = c.text_.Slice(start_, end_);
            auto upper = [](char ch) {
                char b[2] = {ch, 0};
                CharUpperA(b);
                return b[0];
            };
            auto lower = [](char ch) {
                char b[2] = {ch, 0};
                CharLowerA(b);
                return b[0];
            };
            for (size_t i = 0; i < chars.size(); ++i) {
                const char ch = chars[i];
                const LONG pos = start_ + static_cast<LONG>(i);
                switch (Type) {
                case tomLowerCase: chars[i] = lower(ch); break;
                case tomUpperCase: chars[i] = upper(ch); break;
                case tomToggleCase: chars[i] = IsCharUpperA(ch) ? lower(ch) : (IsCharLowerA(ch) ? upper(ch) : ch); break;
                case tomTitleCase:
                    // The first letter of each word.
                    if (IsCharAlphaA(ch) && (pos == 0 || !IsCharAlphaA(all[static_cast<size_t>(pos - 1)]))) chars[i] = upper(ch);
                    break;
                default: {
                    // The first letter of each sentence: after the story's or a
                    // paragraph's start, or after . ! ? and blanks.
                    if (!IsCharAlphaA(ch)) break;
                    LONG k = pos - 1;
                    while (k >= 0 && (all[static_cast<size_t>(k)] == ' ' || all[static_cast<size_t>(k)] == '\t')) --k;
                    const char before = k >= 0 ? all[static_cast<size_t>(k)] : '\r';
                    if (before == '\r' || ((before == '.' || before == '!' || before == '?') && k < pos - 1)) chars[i] = upper(ch);
                    break;
                }
                }
            }
            if (chars == c.text_.Slice(start_, end_)) return S_FALSE;
            c.text_.Retype(start_, chars);
            c.AfterEdit(true, true);
            return S_OK;
        });
    }
    // Screen points (client points with tomClientCoord) of a character's
    // bounding rectangle, by the TA_ alignment bits.
    HRESULT STDMETHODCALLTYPE GetPoint(LONG Type, LONG* px, LONG* py) override {
        if (!px || !py) return E_INVALIDARG;
        return doc_->OnControl([&](RichEditControl& c) {
            Clamp(c);
            const LONG cp = (Type & tomStart) ? start_.load() : end_.load();
            const int line = c.layout_.LineFromChar(cp);
            const RichLine& l = c.layout_.Line(line);
            POINT pt = c.PosOfChar(cp);
            int right = pt.x;
            if (cp < c.text_.Length() && c.layout_.LineFromChar(cp + 1) == line) right = c.PosOfChar(cp + 1).x;
            switch (Type & (TA_CENTER | TA_RIGHT)) {
            case TA_CENTER: pt.x = (pt.x + right) / 2; break;
            case TA_RIGHT: pt.x = right; break;
            default: break;
            }
            switch (Type & TA_BASELINE) {
            case TA_BASELINE: pt.y += l.ascent; break;
            case TA_BOTTOM: pt.y += l.height; break;
            default: break;
            }
            RECT rc{};
            GetClientRect(c.hwnd_, &rc);
            if (!(Type & tomAllowOffClient) && (pt.x < rc.left || pt.x > rc.right || pt.y < rc.top || pt.y > rc.bottom))
                return S_FALSE;
            if (!(Type & tomClientCoord)) ClientToScreen(c.hwnd_, &pt);
            *px = pt.x;
            *py = pt.y;
            return S_OK;
        });
    }
    // The character nearest the point: an insertion point there, or (with
    // Extend) the range's start or end (by tomStart) moved to it.
    HRESULT STDMETHODCALLTYPE SetPoint(LONG x, LONG y, LONG Type, LONG Extend) override {
        return doc_->OnControl([&](RichEditControl& c) {
            POINT pt{x, y};
            if (!(Type & tomClientCoord)) ScreenToClient(c.hwnd_, &pt);
            const LONG cp = c.CharAtPoint(pt);
            const LONG s = start_, e = end_;
            if (!Extend) start_ = end_ = cp;
            else if (Type & tomStart) start_ = std::min(cp, e), end_ = std::max(cp, e);
            else start_ = std::min(cp, s), end_ = std::max(cp, s);
            return S_OK;
        });
    }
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
