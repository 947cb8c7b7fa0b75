// CreateFormatEnumerator: an IEnumFORMATETC over its own copy of a list of
// formats (the target devices copied with the task allocator, freed by
// whoever receives each FORMATETC).
#include "ComInternal.h"

#include <ole2.h>

#include <platform/com/SnapshotEnumerator.h>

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

// The enumerator's own copy of each format holds its own copy of the target
// device, and each caller of Next receives another copy to free.
struct CopiedFormat {
    static constexpr HRESULT kBadPointer = E_INVALIDARG;
    static void Hold(FORMATETC& format) { format.ptd = CopyTargetDevice(format.ptd); }
    static void Drop(FORMATETC& format) { CoTaskMemFree(format.ptd); }
    static FORMATETC Give(const FORMATETC& format) {
        FORMATETC copy = format;
        copy.ptd = CopyTargetDevice(format.ptd);
        return copy;
    }
};

}  // namespace
}  // namespace platform::com

extern "C" HRESULT WINAPI CreateFormatEnumerator(UINT cfmtetc, FORMATETC* rgfmtetc, IEnumFORMATETC** ppenumfmtetc) {
    using namespace platform::com;
    if (!ppenumfmtetc) return E_INVALIDARG;
    *ppenumfmtetc = nullptr;
    if (cfmtetc > 0 && !rgfmtetc) return E_INVALIDARG;
    const std::vector<FORMATETC> formats(rgfmtetc, rgfmtetc + cfmtetc);
    return SnapshotEnumerator<IEnumFORMATETC, FORMATETC, CopiedFormat>::Create(formats, ppenumfmtetc);
}
