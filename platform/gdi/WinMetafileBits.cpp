// Converting between the two metafile formats.
//
// SetWinMetaFileBits: a Windows metafile as an enhanced metafile, made by
// playing it into an enhanced-metafile DC set up with the METAFILEPICT's
// mapping: MM_ANISOTROPIC and MM_ISOTROPIC pictures fill their extents
// (.01 mm; without a METAFILEPICT, or without extents, the whole
// reference device); the other map modes keep their own units and the
// frame follows the drawing.
//
// GetWinMetaFileBits: an enhanced metafile as a Windows metafile, made by
// playing it into a Windows-metafile DC in the given map mode.  For
// MM_ANISOTROPIC and MM_ISOTROPIC the logical unit is .01 mm and the
// window is the picture frame (the records SetWindowOrg and SetWindowExt
// begin the metafile); the fixed modes use their own units with the frame
// at its place on the reference device.
#include <platform/gdi/DeviceContext.h>
#include <platform/gdi/EnhMetafile.h>
#include <platform/gdi/WinMetafile.h>
#include <winbase.h>

#include "DcMappingSupport.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

extern "C" HENHMETAFILE WINAPI SetWinMetaFileBits(UINT nSize, const BYTE* lpMeta16Data, HDC hdcRef,
                                                  const METAFILEPICT* lpMFP) {
    using namespace platform::gdi;
    if (!lpMeta16Data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto source = WinMetafile::FromBytes(std::span<const BYTE>(lpMeta16Data, nSize));
    if (!source) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    DeviceCaps caps = DisplayCaps();
    if (hdcRef) {
        auto ref = LookupDC(hdcRef);
        if (!ref) return nullptr;
        caps = ref->caps;
    }
    const LONG mode = lpMFP ? lpMFP->mm : MM_ANISOTROPIC;
    if (mode < MM_MIN || mode > MM_MAX) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool scalable = mode == MM_ANISOTROPIC || mode == MM_ISOTROPIC;
    RECT frame{0, 0, caps.horzSize * 100, caps.vertSize * 100};
    if (scalable && lpMFP && lpMFP->xExt != 0 && lpMFP->yExt != 0)
        frame = RECT{0, 0, static_cast<LONG>(std::min<long long>(std::llabs(lpMFP->xExt), INT_MAX)),
                     static_cast<LONG>(std::min<long long>(std::llabs(lpMFP->yExt), INT_MAX))};
    HDC dc = CreateEnhMetaFileA(hdcRef, nullptr, scalable ? &frame : nullptr, nullptr);
    if (!dc) return nullptr;
    SetMapMode(dc, mode);
    if (scalable) {
        // The picture's window (set by its own records) onto the frame in
        // reference pixels.
        const int cx = RoundDeviceCoordinate(double(frame.right) * caps.logPixelsX / 2540.0);
        const int cy = RoundDeviceCoordinate(double(frame.bottom) * caps.logPixelsY / 2540.0);
        SetViewportExtEx(dc, std::max(1, cx), std::max(1, cy), nullptr);
    }
    HMETAFILE wmf = InsertWinMetafile(std::move(source));
    PlayMetaFile(dc, wmf);
    DeleteMetaFile(wmf);
    return CloseEnhMetaFile(dc);
}

extern "C" UINT WINAPI GetWinMetaFileBits(HENHMETAFILE hemf, UINT cbData16, LPBYTE pData16, INT iMapMode,
                                          HDC hdcRef) {
    using namespace platform::gdi;
    auto metafile = LookupEnhMetafile(hemf);
    if (!metafile) return 0;
    if (iMapMode < MM_MIN || iMapMode > MM_MAX) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (hdcRef && !LookupDC(hdcRef)) return 0;
    HDC dc = CreateMetaFileA(nullptr);
    if (!dc) return 0;
    const RECTL& f = metafile->Header().rclFrame;
    RECT rect{f.left, f.top, f.right, f.bottom};
    SetMapMode(dc, iMapMode);
    if (iMapMode == MM_ANISOTROPIC || iMapMode == MM_ISOTROPIC) {
        SetWindowOrgEx(dc, f.left, f.top, nullptr);
        // The frame's extents in 64 bits: its corners may lie anywhere.
        auto extent = [](LONG from, LONG to) {
            return static_cast<int>(std::clamp<long long>(static_cast<long long>(to) - from, 1, INT_MAX));
        };
        SetWindowExtEx(dc, extent(f.left, f.right), extent(f.top, f.bottom), nullptr);
    } else {
        // The frame's place in the mode's logical units, through the DC's
        // own mapping of the reference device's pixels.
        auto wmf = LookupDC(dc);
        const double px = wmf->caps.logPixelsX / 2540.0, py = wmf->caps.logPixelsY / 2540.0;
        const POINT a = wmf->ToLogical(RoundDeviceCoordinate(f.left * px), RoundDeviceCoordinate(f.top * py));
        const POINT b = wmf->ToLogical(RoundDeviceCoordinate(f.right * px), RoundDeviceCoordinate(f.bottom * py));
        rect = RECT{a.x, a.y, b.x, b.y};
    }
    PlayEnhMetaFile(dc, hemf, &rect);
    HMETAFILE wmf = CloseMetaFile(dc);
    if (!wmf) return 0;
    const UINT size = GetMetaFileBitsEx(wmf, 0, nullptr);
    UINT result = size;
    if (pData16) {
        if (cbData16 < size) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            result = 0;
        } else {
            result = GetMetaFileBitsEx(wmf, cbData16, pData16);
        }
    }
    DeleteMetaFile(wmf);
    return result;
}
