// CreateFormatEnumerator: an IEnumFORMATETC over its own copy of a list of
// formats (the target devices copied with the task allocator, freed by
// whoever receives each FORMATETC).
#include "ComInternal.h"

#include <ole2.h>

#include <platform/com/ComObject.h>

#include <cstring>
#include <memory>
#include <vector>

namespace platform::com {
namespace {

DVTARGETDEVICE* CopyTargetDevice(const DVTARGETDEVICE* ptd) {
    if (!ptd) return nullptr;
    auto* copy = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(ptd->tdSize));
    if (copy) std::memcpy(copy, ptd, ptd->tdSize);
    return copy;
}

class FormatList {
public:
    explicit FormatList(std::vector<FORMATETC> formats) : formats_(std::move(formats)) {}
    ~FormatList() {
        for (auto& f : formats_) CoTaskMemFree(f.ptd);
    }
    FormatList(const FormatList&) = delete;
    FormatList& operator=(const FormatList&) = delete;
    const std::vector<FORMATETC>& Formats() const { return formats_; }

private:
    std::vector<FORMATETC> formats_;
};

class FormatEnumerator final : public ComObject<IEnumFORMATETC> {
public:
    FormatEnumerator(std::shared_ptr<const FormatList> list, size_t next) : list_(std::move(list)), next_(next) {}

    HRESULT STDMETHODCALLTYPE Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) override {
        if (!rgelt || (celt > 1 && !pceltFetched)) return E_INVALIDARG;
        const auto& formats = list_->Formats();
        ULONG fetched = 0;
        while (fetched < celt && next_ < formats.size()) {
            rgelt[fetched] = formats[next_];
            rgelt[fetched].ptd = CopyTargetDevice(formats[next_].ptd);
            ++fetched;
            ++next_;
        }
        if (pceltFetched) *pceltFetched = fetched;
        return fetched == celt ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG celt) override {
        const size_t left = list_->Formats().size() - next_;
        next_ += std::min<size_t>(celt, left);
        return celt <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** ppenum) override {
        if (!ppenum) return E_INVALIDARG;
        *ppenum = new FormatEnumerator(list_, next_);
        return S_OK;
    }

private:
    std::shared_ptr<const FormatList> list_;
    size_t next_;
};

}  // namespace
}  // namespace platform::com

extern "C" HRESULT WINAPI CreateFormatEnumerator(UINT cfmtetc, FORMATETC* rgfmtetc, IEnumFORMATETC** ppenumfmtetc) {
    using namespace platform::com;
    if (!ppenumfmtetc) return E_INVALIDARG;
    *ppenumfmtetc = nullptr;
    if (cfmtetc > 0 && !rgfmtetc) return E_INVALIDARG;
    std::vector<FORMATETC> formats(rgfmtetc, rgfmtetc + cfmtetc);
    for (auto& f : formats) f.ptd = CopyTargetDevice(f.ptd);
    *ppenumfmtetc = new FormatEnumerator(std::make_shared<const FormatList>(std::move(formats)), 0);
    return S_OK;
}
