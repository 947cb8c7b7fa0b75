#include "StreamMethods.h"

#include <algorithm>
#include <limits>

namespace platform::com {

HRESULT SeekPosition(ULONGLONG current, ULONGLONG size, LARGE_INTEGER move, DWORD origin, ULONGLONG& position) {
    ULONGLONG base = 0;
    switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = current; break;
    case STREAM_SEEK_END: base = size; break;
    default: return STG_E_INVALIDFUNCTION;
    }
    constexpr auto kLast = static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max());
    if (base > kLast) return STG_E_INVALIDFUNCTION;
    LONGLONG target = 0;
    if (__builtin_add_overflow(static_cast<LONGLONG>(base), move.QuadPart, &target) || target < 0)
        return STG_E_INVALIDFUNCTION;
    position = static_cast<ULONGLONG>(target);
    return S_OK;
}

HRESULT CopyStream(ISequentialStream& source, ISequentialStream* target, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                   ULARGE_INTEGER* pcbWritten) {
    if (pcbRead) pcbRead->QuadPart = 0;
    if (pcbWritten) pcbWritten->QuadPart = 0;
    if (!target) return STG_E_INVALIDPOINTER;
    ULONGLONG left = cb.QuadPart, read = 0, written = 0;
    HRESULT result = S_OK;
    BYTE buffer[16384];
    while (left > 0) {
        ULONG got = 0;
        result = source.Read(buffer, static_cast<ULONG>(std::min<ULONGLONG>(left, sizeof buffer)), &got);
        if (FAILED(result) || got == 0) break;
        read += got;
        ULONG put = 0;
        result = target->Write(buffer, got, &put);
        written += put;
        if (FAILED(result)) break;
        left -= got;
    }
    if (pcbRead) pcbRead->QuadPart = read;
    if (pcbWritten) pcbWritten->QuadPart = written;
    // A short read at the end of the source is S_OK, not the read's S_FALSE.
    return FAILED(result) ? result : S_OK;
}

}  // namespace platform::com
