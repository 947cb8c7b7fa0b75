// The rich-edit control's OLE object and its text object model: one
// object answers IRichEditOle and ITextDocument; ranges and fonts are
// objects of their own that read and change the control through the
// document.  Every call reaches the control on its own thread; once the
// control is gone the objects answer CO_E_RELEASED.
#pragma once
#include <richole.h>
#include <tom.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>
#include <string>

namespace platform::richedit {

class RichEditControl;

// The ends of a range, kept in step with changes of the text.
struct TrackedEnds {
    std::atomic<LONG> start{0};
    std::atomic<LONG> end{0};
};

// The late-bound half of the model's dual interfaces: the model carries no
// type information, so only its early-bound methods are there.
template <class Interface>
class NoTypeInfo : public Interface {
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override {
        if (!pctinfo) return E_INVALIDARG;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

protected:
    ~NoTypeInfo() = default;
};

class TextDocument final : public IRichEditOle, public NoTypeInfo<ITextDocument> {
public:
    explicit TextDocument(HWND hwnd);

    IRichEditOle* RichEditOle() { return this; }
    // The control is going away: later calls answer CO_E_RELEASED.  Drops
    // the control's reference.
    void Detach();
    // Ranges register their ends to follow the text's changes.
    void Track(TrackedEnds* ends);
    void Untrack(TrackedEnds* ends);
    // The control's text changed: at `pos`, `removed` characters gave way
    // to `inserted` ones.  Text inserted at a range's start goes before it;
    // a range's end inside removed text comes to the change's position.
    void TextChanged(LONG pos, LONG removed, LONG inserted);
    // Runs `call` on the control; CO_E_RELEASED when it is gone.
    HRESULT OnControl(const std::function<HRESULT(RichEditControl&)>& call);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IRichEditOle
    HRESULT STDMETHODCALLTYPE GetClientSite(LPOLECLIENTSITE* lplpolesite) override;
    LONG STDMETHODCALLTYPE GetObjectCount() override;
    LONG STDMETHODCALLTYPE GetLinkCount() override;
    HRESULT STDMETHODCALLTYPE GetObject(LONG iob, REOBJECT* lpreobject, DWORD dwFlags) override;
    HRESULT STDMETHODCALLTYPE InsertObject(REOBJECT* lpreobject) override;
    HRESULT STDMETHODCALLTYPE ConvertObject(LONG iob, REFCLSID rclsidNew, LPCSTR lpstrUserTypeNew) override;
    HRESULT STDMETHODCALLTYPE ActivateAs(REFCLSID rclsid, REFCLSID rclsidAs) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCSTR lpstrContainerApp, LPCSTR lpstrContainerObj) override;
    HRESULT STDMETHODCALLTYPE SetLinkAvailable(LONG iob, BOOL fAvailable) override;
    HRESULT STDMETHODCALLTYPE SetDvaspect(LONG iob, DWORD dvaspect) override;
    HRESULT STDMETHODCALLTYPE HandsOffStorage(LONG iob) override;
    HRESULT STDMETHODCALLTYPE SaveCompleted(LONG iob, LPSTORAGE lpstg) override;
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL fEnterMode) override;
    HRESULT STDMETHODCALLTYPE GetClipboardData(CHARRANGE* lpchrg, DWORD reco, LPDATAOBJECT* lplpdataobj) override;
    HRESULT STDMETHODCALLTYPE ImportDataObject(LPDATAOBJECT lpdataobj, CLIPFORMAT cf, HGLOBAL hMetaPict) override;

    // ITextDocument
    HRESULT STDMETHODCALLTYPE GetName(BSTR* pName) override;
    HRESULT STDMETHODCALLTYPE GetSelection(ITextSelection** ppSel) override;
    HRESULT STDMETHODCALLTYPE GetStoryCount(LONG* pCount) override;
    HRESULT STDMETHODCALLTYPE GetStoryRanges(ITextStoryRanges** ppStories) override;
    HRESULT STDMETHODCALLTYPE GetSaved(LONG* pValue) override;
    HRESULT STDMETHODCALLTYPE SetSaved(LONG Value) override;
    HRESULT STDMETHODCALLTYPE GetDefaultTabStop(float* pValue) override;
    HRESULT STDMETHODCALLTYPE SetDefaultTabStop(float Value) override;
    HRESULT STDMETHODCALLTYPE New() override;
    HRESULT STDMETHODCALLTYPE Open(VARIANT* pVar, LONG Flags, LONG CodePage) override;
    HRESULT STDMETHODCALLTYPE Save(VARIANT* pVar, LONG Flags, LONG CodePage) override;
    HRESULT STDMETHODCALLTYPE Freeze(LONG* pCount) override;
    HRESULT STDMETHODCALLTYPE Unfreeze(LONG* pCount) override;
    HRESULT STDMETHODCALLTYPE BeginEditCollection() override;
    HRESULT STDMETHODCALLTYPE EndEditCollection() override;
    HRESULT STDMETHODCALLTYPE Undo(LONG Count, LONG* pProp) override;
    HRESULT STDMETHODCALLTYPE Redo(LONG Count, LONG* pProp) override;
    HRESULT STDMETHODCALLTYPE Range(LONG cpActive, LONG cpAnchor, ITextRange** ppRange) override;
    HRESULT STDMETHODCALLTYPE RangeFromPoint(LONG x, LONG y, ITextRange** ppRange) override;

private:
    ~TextDocument() = default;
    std::atomic<HWND> hwnd_;
    std::atomic<ULONG> refs_{1};  // the control's
    std::mutex rangesMutex_;
    std::vector<TrackedEnds*> ranges_;
};

// Makes a range over start..end of the document's text (clamped when used).
ITextRange* NewTextRange(TextDocument* document, LONG start, LONG end);
// The ends of a range this library made; false for another's.
bool RangeEnds(ITextRange* range, LONG& start, LONG& end);
// A font that reads and changes the characters of a range.
ITextFont* NewRangeFont(TextDocument* document, ITextRange* range);

}  // namespace platform::richedit
