// The IStream methods whose rules are the same for every stream of the
// layer, whatever holds its bytes: where a seek lands, and CopyTo as reads
// from one stream and writes to another.
#pragma once
#include <objidl.h>

namespace platform::com {

// The position IStream::Seek moves to from `current` in a stream of `size`
// bytes.  Past the end is allowed (a write there grows the stream); before
// the start, an unknown origin, or a position beyond what a 64-bit offset
// holds is STG_E_INVALIDFUNCTION and leaves `position` as it was.
HRESULT SeekPosition(ULONGLONG current, ULONGLONG size, LARGE_INTEGER move, DWORD origin, ULONGLONG& position);

// IStream::CopyTo: up to cb bytes read from `source` at its seek pointer and
// written to `target` at its own, in blocks.  Stops early at the end of the
// source.  On failure the counts say how far the copy got and the error is
// the read's or the write's.
HRESULT CopyStream(ISequentialStream& source, ISequentialStream* target, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                   ULARGE_INTEGER* pcbWritten);

}  // namespace platform::com
