/*
 * Carries text and RTF between the control and a string, a memory block, a file, the host's events
 * or a long string. Writers call Put, PutString, PutByte or Printf, which collect bytes in buf;
 * Flush hands them to the class's QLTput, and a non-zero result sets the error flag. Readers take
 * chunks with Get and report through SetCount how much they used, so that the next Get returns the
 * remainder first, or they read single bytes with GetChar. RTF from files, the host and long
 * strings also passes through RTFREST, which moves each cut to a space, a line break or a lone
 * backslash.
 */
#include "formats/Stream.h"

#include "model/Notify.h"

#include "model/LongString.h"
#include "shell/Controls.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// A negative n means a zero-terminated string, which is then measured; a null pointer counts as
// empty. Data that contains zero bytes must come with its length.
int32_t StreamLength(const char* data, int n) {
    return n < 0 ? static_cast<int32_t>(data ? std::strlen(data) : 0) : n;
}

}  // namespace

// ---- RTF carry-over

RTFREST::~RTFREST() { std::free(rest); }

// Searches backwards for the last place where RTF can be cut: after a space or CR LF, or before a
// lone backslash. In "\b1 te" (6 bytes) the space at index 3 gives start 4 and the tail "te",
// length 2. Without a break the whole portion is the tail.
char* FindBreakTail(char* portion, int n, int* taillen) {
    // A backslash beside another may be half of an escaped pair, which a cut would part. With i at
    // n - 1 that test reads portion[n], so the portion needs a readable byte after its data.
    for (int i = n - 1; i >= 1; --i) {
        char c = portion[i];
        int start = -1;
        if (c == ' ' || (c == '\n' && portion[i - 1] == '\r')) {
            start = i + 1;
        } else if (c == '\\' && portion[i - 1] != '\\' && portion[i + 1] != '\\') {
            start = i;
        }
        if (start >= 0) {
            *taillen = n - start;
            return portion + start;
        }
    }
    *taillen = n;
    return portion;
}

// Takes over the portion: it is freed here or becomes the result, which the caller must free. Null
// with *n = -1 means that nothing can be handed out yet; a null portion marks the end of the input
// and releases what is still held. The portions "\b1 te" and "xt \i" give "\b1 " and then "text ",
// while "\i" waits.
char* RTFREST::PrepareRealRtf(char* portion, int* n) {
    if (!portion) {
        if (restlen > 0) {
            char* last = rest;
            *n = restlen;
            // The block now belongs to the caller, so rest must let go of it before a later call
            // or the destructor frees it.
            rest = nullptr;
            restlen = 0;
            return last;
        }
        std::free(rest);
        rest = nullptr;
        *n = 0;
        return nullptr;
    }
    int taillen = 0;
    char* tail = FindBreakTail(portion, *n, &taillen);
    int headlen = *n - taillen;
    auto dropAll = [&]() -> char* {
        // Out of memory: the data involved is dropped and reading goes on.
        std::free(rest);
        rest = nullptr;
        restlen = 0;
        std::free(portion);
        *n = -1;
        return nullptr;
    };
    // The portion has no break, so all of it joins the carry-over, which grows until a break
    // arrives or the input ends.
    if (headlen == 0) {
        auto* grown = static_cast<char*>(std::realloc(rest, static_cast<size_t>(restlen) + taillen + 1));
        if (!grown) return dropAll();
        rest = grown;
        std::memcpy(rest + restlen, portion, static_cast<size_t>(taillen));
        restlen += taillen;
        rest[restlen] = 0;
        std::free(portion);
        *n = -1;
        return nullptr;
    }
    char* newRest = nullptr;
    // The tail is copied before the head gets its terminator, because out[headlen] = 0 overwrites
    // the tail's first byte in the same block.
    if (taillen > 0) {
        newRest = static_cast<char*>(std::malloc(static_cast<size_t>(taillen) + 1));
        if (!newRest) return dropAll();
        std::memcpy(newRest, tail, static_cast<size_t>(taillen));
        newRest[taillen] = 0;
    }
    char* out;
    if (restlen == 0) {
        out = portion;
        out[headlen] = 0;
    } else {
        out = static_cast<char*>(std::malloc(static_cast<size_t>(restlen) + headlen + 1));
        if (!out) {
            std::free(newRest);
            return dropAll();
        }
        std::memcpy(out, rest, static_cast<size_t>(restlen));
        std::memcpy(out + restlen, portion, static_cast<size_t>(headlen));
        out[restlen + headlen] = 0;
        std::free(portion);
    }
    *n = restlen + headlen;
    std::free(rest);
    rest = newRest;
    restlen = taillen;
    return out;
}

// ---- the base stream

QLTSTREAM::QLTSTREAM(TEXT* doc, int* ownedBlock) : text(doc), owned(ownedBlock) {}

// Leaves chunk and buf alone: in the string stream chunk is the caller's memory, so the streams
// that allocate these free them in their own destructors.
QLTSTREAM::~QLTSTREAM() {
    std::free(owned);
    owned = nullptr;
}

void QLTSTREAM::AllocBuffer() {
    buf = static_cast<char*>(std::calloc(kStreamBufferSize, 1));
    if (!buf) error = 1;
}

void QLTSTREAM::FreeChunk() {
    std::free(chunk);
    chunk = nullptr;
}

// Here pos says how much of the chunk its reader used. With len 100 and pos 30 the result is chunk
// + 30, and pos returns to 0 until SetCount is called again. A pos of 0 means the chunk was taken
// whole, so it is freed and the caller fetches a new one.
int QLTSTREAM::RestOfChunk(char** out) {
    if (chunk && pos > 0 && pos < len) {
        *out = chunk + pos;
        pos = 0;
        return 1;
    }
    FreeChunk();
    return 0;
}

int QLTSTREAM::GetChar() { return 0; }

char* QLTSTREAM::Get(int* err) {
    if (err) *err = 1;
    return nullptr;
}

// p may point into the middle of the chunk, as a remainder from Get does, so the position is
// counted from the chunk's start: p at chunk + 30 with 20 bytes used gives pos 50.
void QLTSTREAM::SetCount(char* p, int n) { pos = static_cast<int32_t>(p - chunk) + n; }

int QLTSTREAM::QLTput(char*, int) { return 1; }

int QLTSTREAM::Reserved() { return 0; }

// The count is cleared even when the sink fails, so the same bytes are not sent twice; the error
// flag stays set and makes later Put calls fail.
int QLTSTREAM::Flush() {
    if (!buf) {
        error = 1;
        return 1;
    }
    int result = QLTput(buf, count);
    if (result != 0) error = 1;
    count = 0;
    return result;
}

// Copies a portion to the start of the emptied buffer.  A portion longer
// than the buffer can hold goes to the sink in buffer-sized pieces first.
int QLTSTREAM::CopyToBuffer(const char* data, int n) {
    // One byte stays free because sinks write a terminator at data[n]. That is also why the pieces
    // go through buf: the caller's data is const and must stay unchanged.
    const int most = kStreamBufferSize - 1;
    while (n > most) {
        std::memcpy(buf, data, static_cast<size_t>(most));
        count = most;
        if (Flush() != 0) return 1;
        data += most;
        n -= most;
    }
    if (n > 0) std::memcpy(buf, data, static_cast<size_t>(n));
    count = n;
    return 0;
}

// The older bytes go out first, which keeps the sink's order equal to the order of the calls. The
// new portion's last piece then waits in the buffer for the next flush.
int QLTSTREAM::FlushPut(const char* data, int n) {
    if (Flush() != 0) return 1;
    return CopyToBuffer(data, StreamLength(data, n));
}

// Unless raw is set, a CR LF goes in before a portion that would carry count over a multiple of
// 256: with count 250 and n 10 the break lands at 250 and the data starts at 252. RTF readers
// ignore such breaks, but plain text would be changed by them. The break never falls inside a
// portion, so a control word should be put in one call.
int QLTSTREAM::Put(const char* data, int n) {
    if (error || !buf) return 1;
    n = StreamLength(data, n);
    if (!raw && count / 256 != (count + n) / 256) {
        // A buffer filled past its flush point by one large portion has no
        // room left for the line break: it goes to the sink first.
        if (count + 2 >= kStreamBufferSize && Flush() != 0) return 1;
        // The flush may have set count to 0, so the crossing is tested again and the break may no
        // longer be due.
        if (count / 256 != (count + n) / 256) {
            buf[count++] = '\r';
            buf[count++] = '\n';
        }
    }
    if (count + n >= kStreamFlushAt) return FlushPut(data, n);
    if (n > 0) std::memcpy(buf + count, data, static_cast<size_t>(n));
    count += n;
    return 0;
}

int QLTSTREAM::PutString(const char* text) { return Put(text ? text : "", -1); }

int QLTSTREAM::PutByte(unsigned char byte) {
    const char one = static_cast<char>(byte);
    return Put(&one, 1);
}

// Formats straight into buf and so, unlike Put, adds no line breaks. wvsprintfA knows no
// floating-point formats.
int QLTSTREAM::Printf(const char* format, ...) {
    if (!buf) return 1;
    // The formatted text takes at most 1024 bytes with its terminator.
    if (count + 1024 >= kStreamBufferSize && Flush() != 0) return 1;
    va_list args;
    va_start(args, format);
    int written = wvsprintfA(buf + count, format, args);
    va_end(args);
    if (written > 0) count += written;
    if (count >= kStreamFlushAt) return Flush();
    return 0;
}

namespace {

// Reading through a chunk byte by byte, fetching the next chunk at its end.
template <class Stream>
int StreamReadChar(Stream* s) {
    // The result is the byte as 0 to 255, 0 at the end of the data, or -1 when Get reports an
    // error. A zero byte in the data therefore reads like the end.
    if (!s->chunk || s->pos >= s->len) {
        int err = 0;
        char* next = s->Get(&err);
        if (err) return -1;
        if (!next) return 0;
    }
    if (s->pos >= s->len) return 0;
    return static_cast<unsigned char>(s->chunk[s->pos++]);
}

// Turns a raw portion of a file or long string into the chunk to hand out:
// plain text as it is, RTF through the carry-over.  *readOn is set when the
// whole portion was held back and the next portion must be read.
char* StreamPortionToChunk(RTFREST* carry, int32_t txtFormat, char* portion, int* n, int* readOn) {
    *readOn = 0;
    if (txtFormat || !carry) return portion;
    char* out = carry->PrepareRealRtf(portion, n);
    if (portion && !out) *readOn = 1;
    return out;
}

}  // namespace

// ---- the string stream

REAL1_QLTSTREAM::REAL1_QLTSTREAM() : QLTSTREAM(nullptr, nullptr) {}

// The string is borrowed, not copied, and must outlive the reading.
REAL1_QLTSTREAM::REAL1_QLTSTREAM(TEXT* doc, int* ownedBlock, char* string) : QLTSTREAM(doc, ownedBlock) {
    source = string;
    len = string ? static_cast<int32_t>(std::strlen(string)) : 0;
}

REAL1_QLTSTREAM::~REAL1_QLTSTREAM() = default;

// Makes the stream ready for another string. The owned block is freed only if a different one
// replaces it, so passing the same block again is allowed.
void REAL1_QLTSTREAM::Set(TEXT* doc, int* ownedBlock, char* string) {
    if (owned != ownedBlock) std::free(owned);
    raw = pos = count = error = 0;
    chunk = nullptr;
    buf = nullptr;
    text = doc;
    owned = ownedBlock;
    source = string;
    len = string ? static_cast<int32_t>(std::strlen(string)) : 0;
    one = 1;
}

void REAL1_QLTSTREAM::FinishStream() {
    std::free(owned);
    owned = nullptr;
}

// The first call gives the whole string, later ones the remainder after SetCount; if nothing was
// counted, the second call already means the end. RestOfChunk is not used, since it would free the
// caller's string.
char* REAL1_QLTSTREAM::Get(int* err) {
    if (err) *err = 0;
    if (!chunk) {
        chunk = source;
        pos = 0;
        return chunk;
    }
    if (pos > 0 && pos < len) {
        char* rest = chunk + pos;
        pos = 0;
        return rest;
    }
    return nullptr;
}

int REAL1_QLTSTREAM::GetChar() {
    if (!chunk) Get(nullptr);
    if (!chunk || pos >= len) return 0;
    return static_cast<unsigned char>(chunk[pos++]);
}

int REAL1_QLTSTREAM::QLTput(char*, int) { return 0; }

// ---- the memory stream

REAL2_QLTSTREAM::REAL2_QLTSTREAM(TEXT* doc, int* ownedBlock, CQLT32Ctrl* ctrl, HWND window, void* memory,
                                 long maxBytes)
    : QLTSTREAM(doc, ownedBlock), control(ctrl), hwnd(window), limit(static_cast<int32_t>(maxBytes)) {
    lstr = new (std::nothrow) LSTRBUF(static_cast<HGLOBAL>(memory));
    AllocBuffer();
    if (!lstr) error = 1;
}

REAL2_QLTSTREAM::~REAL2_QLTSTREAM() {
    // The flush must come first, as it ends in this class's QLTput, which needs both buf and lstr.
    if (flushOnClose) Flush();
    std::free(buf);
    buf = nullptr;
    FreeChunk();
    delete lstr;
    lstr = nullptr;
}

char* REAL2_QLTSTREAM::Get(int* err) {
    if (err) *err = 0;
    char* rest = nullptr;
    if (RestOfChunk(&rest)) return rest;
    pos = len = 0;
    if (!lstr) return nullptr;
    for (;;) {
        char* portion = lstr->GetNext(1);
        if (!portion) return nullptr;
        auto n = static_cast<int32_t>(std::strlen(portion));
        // An empty portion is not the end of the memory, but a byte reader would take it for that,
        // so it is skipped.
        if (n == 0) {
            std::free(portion);
            continue;
        }
        chunk = portion;
        len = n;
        return chunk;
    }
}

int REAL2_QLTSTREAM::GetChar() { return StreamReadChar(this); }

int REAL2_QLTSTREAM::QLTput(char* data, int n) {
    n = StreamLength(data, n);
    data[n] = 0;
    if (!lstr) return 1;
    // A negative limit means no limit. With limit 1000, size 990 and n 25, only 10 bytes are kept.
    // Dropped bytes still count as success, so the writer runs on to its end without the error
    // flag.
    if (limit >= 0 && static_cast<int64_t>(lstr->Size()) + n > limit) {
        // The memory takes no more than its limit: what does not fit is
        // dropped, and the host hears of it once.
        n = limit - lstr->Size();
        if (!truncated) {
            truncated = 1;
            const QLTERRORENTRY& e = ErrorTableEntry(kErrTooManyCharacters);
            FireErrorEvent(control, hwnd, e.code, e.text);
        }
        if (n < 1) return 0;
    }
    return lstr->Append(data, n) ? 0 : 1;
}

// ---- the file and host-event stream

REAL4_QLTSTREAM::REAL4_QLTSTREAM(TEXT* doc, int* ownedBlock, CQLT32Ctrl* ctrl, HWND window, int openMode,
                                 char* path)
    : QLTSTREAM(doc, ownedBlock), control(ctrl), hwnd(window), mode(openMode < 0 ? -openMode : openMode) {
    carry = new (std::nothrow) RTFREST();
    // The sign of openMode gives the direction: above zero the file is opened for reading,
    // otherwise it is created. The absolute value gives the route: 3 uses only the host's events,
    // 2 passes file data through them, and other values use the file alone.
    if (mode != 3) {
        file = HFILE_ERROR;
        if (path) file = openMode <= 0 ? _lcreat(path, 0) : _lopen(path, OF_READ);
        if (file == HFILE_ERROR) {
            error = 1;
            return;
        }
    }
    AllocBuffer();
}

REAL4_QLTSTREAM::~REAL4_QLTSTREAM() {
    // buf is null when the file could not be opened, and then there is nothing to flush.
    if (flushOnClose && buf) Flush();
    std::free(buf);
    buf = nullptr;
    FreeChunk();
    delete carry;
    carry = nullptr;
    if (file != HFILE_ERROR) _lclose(file);
    file = HFILE_ERROR;
}

void REAL4_QLTSTREAM::SetTxtFormat(int format) { txtFormat = format; }

// In mode 2 the host sees each block and its answer is what gets read. At the file's end it is
// still asked, with a null block, and may supply more data; only a null answer ends the input.
char* REAL4_QLTSTREAM::ReadPortion(int* n, int* failed) {
    *n = 0;
    *failed = 0;
    if (mode == 3) {
        int32_t length = 0;
        char* data = FireQLTGET(control, &length, nullptr, 0, failed);
        *n = length;
        return data;
    }
    if (file == HFILE_ERROR) return nullptr;
    // The spare zeroed bytes end the data for string use and cover the look ahead in
    // FindBreakTail.
    auto* block = static_cast<char*>(std::calloc(kStreamFilePortion + 10, 1));
    if (!block) return nullptr;
    UINT got = _lread(file, block, kStreamFilePortion);
    if (got == static_cast<UINT>(HFILE_ERROR) || got == 0) {
        std::free(block);
        block = nullptr;
        got = 0;
    }
    if (mode == 2) {
        int32_t length = 0;
        char* data = FireQLTGET(control, &length, block, block ? 1 : 0, failed);
        *n = length;
        return data;
    }
    *n = static_cast<int>(got);
    return block;
}

// A failed host event ends the reading with null but leaves *err at 0; the error value 2 tells it
// from a normal end.
char* REAL4_QLTSTREAM::Get(int* err) {
    if (err) *err = 0;
    char* rest = nullptr;
    if (RestOfChunk(&rest)) return rest;
    pos = len = 0;
    if (atEnd) return nullptr;
    for (;;) {
        int n = 0, failed = 0;
        char* portion = ReadPortion(&n, &failed);
        if (failed) {
            std::free(portion);
            atEnd = 1;
            error = 2;
            return nullptr;
        }
        int readOn = 0;
        char* out = StreamPortionToChunk(carry, txtFormat, portion, &n, &readOn);
        if (readOn) continue;
        // Set even when the carry-over still gives a last chunk, so that the following call stops
        // without asking the file or host again.
        if (!portion) atEnd = 1;
        chunk = out;
        len = out ? n : 0;
        return out;
    }
}

int REAL4_QLTSTREAM::GetChar() { return StreamReadChar(this); }

// FireQLTPUT returns 0 for failure, so its result is turned round here. In mode 2 only what the
// host leaves in left reaches the file, and an empty left is a success.
int REAL4_QLTSTREAM::QLTput(char* data, int n) {
    n = StreamLength(data, n);
    data[n] = 0;
    if (mode == 3) {
        std::string left;
        return FireQLTPUT(control, 1, data, n, &left) == 0 ? 1 : 0;
    }
    if (file == HFILE_ERROR) return 1;
    if (mode == 2) {
        std::string left;
        if (FireQLTPUT(control, 1, data, n, &left) == 0) return 1;
        if (left.empty()) return 0;
        UINT wrote = _lwrite(file, left.data(), static_cast<UINT>(left.size()));
        return wrote == left.size() ? 0 : 1;
    }
    // Only this route skips an empty portion; in modes 2 and 3 the host's event is fired with
    // length 0 too.
    if (n == 0) return 0;
    UINT wrote = _lwrite(file, data, static_cast<UINT>(n));
    return wrote == static_cast<UINT>(n) ? 0 : 1;
}

// ---- the long-string stream

REAL5_QLTSTREAM::REAL5_QLTSTREAM(TEXT* doc, int* ownedBlock, CQLT32Ctrl* ctrl, HWND window, long handle)
    : QLTSTREAM(doc, ownedBlock), control(ctrl), hwnd(window), longString(static_cast<int32_t>(handle)) {
    carry = new (std::nothrow) RTFREST();
    AllocBuffer();
}

REAL5_QLTSTREAM::~REAL5_QLTSTREAM() {
    if (flushOnClose) Flush();
    std::free(buf);
    buf = nullptr;
    FreeChunk();
    delete carry;
    carry = nullptr;
}

void REAL5_QLTSTREAM::SetTxtFormat(int format) { txtFormat = format; }

// offset keeps the reading place between calls. When no bytes come back, the null portion makes
// the carry-over give out its rest, and the call after that returns null.
char* REAL5_QLTSTREAM::Get(int* err) {
    if (err) *err = 0;
    char* rest = nullptr;
    if (RestOfChunk(&rest)) return rest;
    pos = len = 0;
    for (;;) {
        auto* block = static_cast<char*>(std::calloc(kStreamLongPortion + 10, 1));
        if (!block) return nullptr;
        int32_t got = kStreamLongPortion;
        if (_LSTR_GET(longString, offset, &got, block) != 0) {
            std::free(block);
            if (err) *err = 1;
            return nullptr;
        }
        char* portion = nullptr;
        int n = 0;
        if (got > 0) {
            // The reported length is capped before it moves offset and indexes block, which holds
            // just one portion and its spare bytes.
            if (got > kStreamLongPortion) got = kStreamLongPortion;
            offset += got;
            block[got] = 0;
            portion = block;
            n = got;
        } else {
            std::free(block);
        }
        int readOn = 0;
        char* out = StreamPortionToChunk(carry, txtFormat, portion, &n, &readOn);
        if (readOn) continue;
        chunk = out;
        len = out ? n : 0;
        return out;
    }
}

int REAL5_QLTSTREAM::GetChar() { return StreamReadChar(this); }

int REAL5_QLTSTREAM::QLTput(char* data, int n) {
    n = StreamLength(data, n);
    data[n] = 0;
    // A negative handle means there is no string yet, so the first flush creates one; later
    // flushes write at its current length and so append.
    if (longString < 0) return _LSTR_NEW(&longString, 0, data, n);
    int32_t length = 0;
    int32_t result = _LSTR_LEN(longString, &length);
    if (result != 0) return result;
    return _LSTR_PUT(longString, length, 0, data, n);
}

// ---- the long-string module's calls

int32_t _LSTR_NEW(int32_t*, int32_t, const char*, int32_t) { return -1; }
// The length is zeroed before the -1, so the caller's count does not keep the size it asked for.
// In REAL5_QLTSTREAM the -1 makes Get set *err and GetChar return -1.
int32_t _LSTR_GET(int32_t, int32_t, int32_t* length, char*) {
    if (length) *length = 0;
    return -1;
}
int32_t _LSTR_PUT(int32_t, int32_t, int32_t, const char*, int32_t) { return -1; }
int32_t _LSTR_LEN(int32_t, int32_t* length) {
    if (length) *length = 0;
    return -1;
}
