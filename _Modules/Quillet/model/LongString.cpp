/*
 * Grows one movable global block by appending and hands its contents out again in portions. Lock
 * and Unlock keep a count, so that Free, Reset and Detach can give back open locks while the
 * handle is still known. Append advances only size and GetNext only position, so reading goes on
 * where the last portion ended.
 */
#include "model/LongString.h"

#include "model/Notify.h"

#include <cstdlib>
#include <cstring>

LSTRBUF::LSTRBUF(HGLOBAL block) : handle(block) {
    if (block) {
        // GlobalSize may report more than was asked for, so size can reach past the end of the
        // caller's string.
        size = static_cast<int32_t>(GlobalSize(block));
    } else {
        owned = 1;
    }
}

LSTRBUF::~LSTRBUF() {
    Reset();
    UnlockAll();
}

char* LSTRBUF::Lock() {
    auto* p = static_cast<char*>(GlobalLock(handle));
    if (p) ++lockCount;
    return p;
}

void LSTRBUF::Unlock() {
    if (lockCount > 0) {
        GlobalUnlock(handle);
        --lockCount;
    }
}

void LSTRBUF::UnlockAll() {
    while (lockCount > 0) Unlock();
}

void LSTRBUF::Free() {
    UnlockAll();
    if (handle) GlobalFree(handle);
    freed = 1;
    handle = nullptr;
    size = position = lockCount = 0;
}

void LSTRBUF::Reset() {
    // A block that came from the caller is only unlocked and forgotten here.
    if (owned && handle) Free();
    UnlockAll();
    handle = nullptr;
    size = position = lockCount = 0;
}

HGLOBAL LSTRBUF::Detach() {
    UnlockAll();
    HGLOBAL h = handle;
    handle = nullptr;
    size = position = lockCount = 0;
    return h;
}

int LSTRBUF::Append(const char* bytes, int32_t n) {
    if (n == 0) return 1;
    if (n < 0) n = bytes ? static_cast<int32_t>(std::strlen(bytes)) : 0;
    if (n == 0) return 1;
    SIZE_T want = static_cast<SIZE_T>(size) + static_cast<SIZE_T>(n) + 1;
    const UINT flags = GMEM_ZEROINIT | GMEM_MOVEABLE;
    // Three tries: two at once, one after GlobalCompact. The result stays apart from handle
    // because a failed GlobalReAlloc leaves the old block valid.
    auto grow = [&]() -> HGLOBAL {
        return handle ? GlobalReAlloc(handle, want, flags)
                      : GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE, want);
    };
    HGLOBAL grown = grow();
    if (!grown) grown = grow();
    if (!grown) {
        GlobalCompact(static_cast<DWORD>(-1));
        grown = grow();
    }
    if (!grown) {
        TraceError("No Memory available!", nullptr, nullptr);
        return 0;
    }
    // The grown block is the buffer's from here on, also when it can't be
    // locked below; the string in it keeps its old size.
    handle = grown;
    char* p = Lock();
    if (!p) {
        TraceError("No Memory !!!", nullptr, nullptr);
        return 0;
    }
    // Size 5 and n 3 ask for 9 bytes; the ninth is the zero that GMEM_ZEROINIT supplies, as none
    // is written here.
    std::memcpy(p + size, bytes, static_cast<size_t>(n));
    Unlock();
    size += n;
    return 1;
}

int32_t FindRtfBreak(const char* text, int32_t limit) {
    for (int32_t i = limit - 1; i >= 1; --i) {
        char c = text[i];
        if (c == ' ') return i + 1;
        if (c == '\n' && text[i - 1] == '\r') return i + 1;
        if (c == '\\' && text[i - 1] != '\\' && text[i + 1] != '\\') return i;
    }
    return 0;
}

char* LSTRBUF::GetNext(int rtf) {
    if (!handle) return nullptr;
    char* p = Lock();
    if (!p) {
        TraceError("No Memory available! (GlobalLock in LstrGetNext)", nullptr, nullptr);
        return nullptr;
    }
    if (position >= size) {
        Unlock();
        return nullptr;
    }
    const char* data = p + position;
    int32_t left = size - position;
    int32_t n = left;
    if (left > kLongStringPortion) {
        n = kLongStringPortion;
        if (rtf) {
            // Only reached with more than 10240 bytes left, so the byte at the limit, which the
            // search may look at, is readable.
            int32_t cut = FindRtfBreak(data, kLongStringPortion);
            if (cut > 0) {
                n = cut;
            } else {
                TraceError("Not Found CRLF or \\ or SPACE in RTF String. (in GetClipboardRTF)", nullptr, nullptr);
            }
        }
    }
    auto* portion = static_cast<char*>(std::calloc(static_cast<size_t>(n) + 3, 1));
    // Without memory position stays put, so a later call can fetch the same portion.
    if (portion) {
        std::memcpy(portion, data, static_cast<size_t>(n));
        position += n;
    }
    Unlock();
    return portion;
}

const char* FindCharInString(const char* s, int c) {
    return s ? std::strchr(s, c) : nullptr;
}
