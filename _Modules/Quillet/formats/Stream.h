// Data streams: the byte streams through which every reader gets its input
// and every writer puts its output.
//
// Readers pull zero-terminated chunks (Get) or single bytes (GetChar) and
// tell the stream how far they consumed a chunk (SetCount); writers push
// portions into a 32100-byte write buffer (Put, Printf), which is handed to
// the stream's sink (QLTput) once it holds 30000 bytes and on Flush.  The
// sinks and sources: a string (REAL1), movable global memory through a
// long-string buffer (REAL2), a file and/or the host's QLTGet and QLTPut
// events (REAL4), and a long string of the add-on module "LSTR.DLL"
// (REAL5).  Chunks belong to the stream.
#pragma once

#include <platform/export.h>
#include <windows.h>

#include <cstdint>

struct TEXT;
struct LSTRBUF;
class CQLT32Ctrl;

constexpr int32_t kStreamBufferSize = 32100;  // the write buffer
constexpr int32_t kStreamFlushAt = 30000;     // a put reaching this flushes first
constexpr int32_t kStreamFilePortion = 2000;  // bytes read from a file at once
constexpr int32_t kStreamLongPortion = 12000; // bytes read from a long string at once

// The carry-over state of RTF input: the tail of a portion that could end
// inside a control word, held back and put in front of the next portion.
struct RTFREST {
    RTFREST() = default;
    ~RTFREST();
    RTFREST(const RTFREST&) = delete;
    RTFREST& operator=(const RTFREST&) = delete;

    // Takes a heap portion of *n bytes (null: the source is exhausted) and
    // answers the chunk to hand out, its length in *n; null with *n = -1
    // when the whole portion was held back (read on), null with *n = 0
    // when nothing is left.
    char* PrepareRealRtf(char* portion, int* n);

    char* rest = nullptr;
    int32_t restlen = 0;
};

// The tail of a portion that may end inside a token: after the last space
// or CR LF, or from the last lone backslash; the whole portion when there is
// no such place.  *taillen receives its length.
char* FindBreakTail(char* portion, int n, int* taillen);

struct QLTSTREAM {
    // slot 0: the next input byte 0..255; 0 at the end; -1 on a read error.
    virtual int GetChar();
    // slot 1: the next input chunk (zero-terminated, its length in len),
    // null at the end; *err = 1 on a read error, else 0.
    virtual char* Get(int* err);
    // slot 2: the reader consumed the current chunk up to p + n.
    virtual void SetCount(char* p, int n);

private:
    // slot 3: writes n bytes (n < 0: up to the terminator) to the sink; 0 on
    // success.  The portion is terminated in place.
    virtual int QLTput(char* data, int n);

public:
    // slot 4: appends a portion to the write buffer; 0 on success, 1 on failure.
    virtual int Put(const char* data, int n);
    // slot 5: flushes, then starts the buffer with the portion.
    virtual int FlushPut(const char* data, int n);
    // slot 6: formats (wvsprintf rules, at most 1024 characters) into the buffer.
    virtual int Printf(const char* format, ...);
    // slot 7: hands the buffer to the sink and empties it; non-zero on failure.
    virtual int Flush();
    // slot 8: answers 0.
    virtual int Reserved();

    // A zero-terminated text, resp. one byte, through Put: its result.
    int PutString(const char* text);
    int PutByte(unsigned char byte);

    int32_t raw = 0;       // non-zero: Put inserts no line breaks
    int32_t pos = 0;       // read position in the current chunk
    int32_t len = 0;       // length of the current chunk
    char* chunk = nullptr; // the current input chunk
    TEXT* text = nullptr;  // the document served (for readers and writers)
    int* owned = nullptr;  // a heap block released with the stream
    char* buf = nullptr;   // the write buffer
    int32_t count = 0;     // bytes held in buf
    int32_t error = 0;     // 1 write or open failure, 2 a host event failed while reading

protected:
    QLTSTREAM(TEXT* doc, int* ownedBlock);
    // A stream is destroyed through its own class.
    ~QLTSTREAM();
    QLTSTREAM(const QLTSTREAM&) = delete;
    QLTSTREAM& operator=(const QLTSTREAM&) = delete;

    // Allocates the write buffer; error = 1 when that fails.
    void AllocBuffer();
    // The common first step of Get: 1 with *out set when the rest of the
    // current chunk is still to be read; otherwise frees the chunk.
    int RestOfChunk(char** out);
    void FreeChunk();

private:
    int CopyToBuffer(const char* data, int n);
};

// A zero-terminated string, read only.
struct PLATFORM_EXPORT REAL1_QLTSTREAM : QLTSTREAM {
    REAL1_QLTSTREAM();
    REAL1_QLTSTREAM(TEXT* doc, int* ownedBlock, char* string);
    ~REAL1_QLTSTREAM();
    // Re-initialises the stream on a new string.
    void Set(TEXT* doc, int* ownedBlock, char* string);
    // Releases the owned block.
    void FinishStream();

    int GetChar() override;
    char* Get(int* err) override;

    char* source = nullptr;
    int32_t spare = 0;
    int32_t one = 1;

private:
    int QLTput(char* data, int n) override;
};

// Movable global memory through a long-string buffer.
struct PLATFORM_EXPORT REAL2_QLTSTREAM : QLTSTREAM {
    // memory: a block to read (it stays the caller's), or null for a new
    // block that the caller detaches (lstr->Detach) before destroying the
    // stream.  limit: the most bytes the memory may receive, < 0 none.
    REAL2_QLTSTREAM(TEXT* doc, int* ownedBlock, CQLT32Ctrl* ctrl, HWND window, void* memory, long limit);
    ~REAL2_QLTSTREAM();

    int GetChar() override;
    char* Get(int* err) override;

    CQLT32Ctrl* control = nullptr;
    HWND hwnd = nullptr;
    LSTRBUF* lstr = nullptr;
    int32_t limit = -1;
    int32_t flushOnClose = 1;
    int32_t truncated = 0;  // the limit cut the data written (reported once)

private:
    int QLTput(char* data, int n) override;
};

// A file, or the host's QLTGet and QLTPut events, or both.
struct PLATFORM_EXPORT REAL4_QLTSTREAM : QLTSTREAM {
    // mode <= 0 writes, > 0 reads; |mode| 3: the host's events only, 2: the
    // file with every portion passed through the events, else the file.
    REAL4_QLTSTREAM(TEXT* doc, int* ownedBlock, CQLT32Ctrl* ctrl, HWND window, int mode, char* path);
    ~REAL4_QLTSTREAM();
    void SetTxtFormat(int format);

    int GetChar() override;
    char* Get(int* err) override;

    CQLT32Ctrl* control = nullptr;
    HWND hwnd = nullptr;
    HFILE file = HFILE_ERROR;
    int32_t mode = 0;
    RTFREST* carry = nullptr;
    int32_t txtFormat = 0;
    int32_t atEnd = 0;
    int32_t flushOnClose = 1;

private:
    int QLTput(char* data, int n) override;
    // The next raw portion from the file and/or the host; null when none.
    // *failed when the control went away during a host event.
    char* ReadPortion(int* n, int* failed);
};

// A long string of "LSTR.DLL", read in 12000-byte portions.
struct PLATFORM_EXPORT REAL5_QLTSTREAM : QLTSTREAM {
    // handle < 0: the first write creates the long string.
    REAL5_QLTSTREAM(TEXT* doc, int* ownedBlock, CQLT32Ctrl* ctrl, HWND window, long handle);
    ~REAL5_QLTSTREAM();
    void SetTxtFormat(int format);

    int GetChar() override;
    char* Get(int* err) override;

    CQLT32Ctrl* control = nullptr;
    HWND hwnd = nullptr;
    int32_t longString = -1;
    int32_t offset = 0;
    int32_t spare = 0;
    RTFREST* carry = nullptr;
    int32_t txtFormat = 0;
    int32_t flushOnClose = 1;

private:
    int QLTput(char* data, int n) override;
};

// The control's wrappers of the long-string calls of "LSTR.DLL".  The
// module is never loaded by this program, and each call answers -1 as it
// does while the module is absent.
int32_t _LSTR_NEW(int32_t* handle, int32_t flags, const char* data, int32_t n);
int32_t _LSTR_GET(int32_t handle, int32_t offset, int32_t* length, char* block);
int32_t _LSTR_PUT(int32_t handle, int32_t at, int32_t flags, const char* data, int32_t n);
int32_t _LSTR_LEN(int32_t handle, int32_t* length);
