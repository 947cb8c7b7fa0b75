// Long-string buffers: a growable byte string in one movable block of
// global memory.
//
// Text that leaves or enters the control in bulk (clipboard, drag and drop,
// string-valued properties) is built here, so that the block's handle can be
// handed to the clipboard or the host as it is.  Writers append; readers take
// the string back in portions of at most 10240 bytes, cut for RTF where no
// control word is split.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int32_t kLongStringPortion = 10240;

struct LSTRBUF {
    // With a handle: reads that block (size = its allocated size), which
    // stays the caller's.  With null: an empty buffer that makes its own
    // block on the first append.
    explicit LSTRBUF(HGLOBAL handle = nullptr);
    ~LSTRBUF();
    LSTRBUF(const LSTRBUF&) = delete;
    LSTRBUF& operator=(const LSTRBUF&) = delete;

    // Frees an owned block; afterwards the buffer is empty.
    void Reset();
    void UnlockAll();
    // Frees the block, whoever made it.
    void Free();
    // Hands the block to the caller (clipboard, host) and forgets it.
    HGLOBAL Detach();
    // Appends n bytes (n < 0: up to the terminating zero).  1 on success,
    // also for n = 0; 0 when memory runs out.
    int Append(const char* bytes, int32_t n);
    // The next portion as a new zero-filled heap block (length + 3 bytes)
    // that the caller frees; null at the end of the data or when the block
    // can't be locked.  With rtf set, a portion never ends inside a control
    // word.
    char* GetNext(int rtf);
    int32_t Size() const { return size; }

    int32_t size = 0;        // bytes of string data; the block holds one more, a zero
    int32_t position = 0;    // read offset of the next portion
    HGLOBAL handle = nullptr;
    int32_t lockCount = 0;
    int32_t freed = 0;       // set once the buffer freed its block
    int32_t owned = 0;       // the buffer made its block and frees it on reset

private:
    char* Lock();
    void Unlock();
};

// The first occurrence of c in s, or null.
const char* FindCharInString(const char* s, int c);
// The length of an RTF-safe piece of text no longer than limit, searching
// back from offset limit - 1 down to 1 for a place after a space, after a
// CR LF, or before a backslash that is not part of an escaped pair; 0 when
// there is none.  text[limit] must be readable.
int32_t FindRtfBreak(const char* text, int32_t limit);
