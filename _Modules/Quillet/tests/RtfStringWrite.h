// Test and benchmark support: RTF written from a document into a string
// through a memory stream.
#pragma once

#include "formats/RtfWriter.h"
#include "formats/Stream.h"
#include "model/LongString.h"
#include "model/Text.h"

#include <windows.h>

#include <string>

// What a memory stream received, after flushing it.
inline std::string MemoryStreamText(REAL2_QLTSTREAM* stream) {
    std::string out;
    stream->Flush();
    LSTRBUF* lstr = stream->lstr;
    if (lstr && lstr->handle && lstr->Size() > 0) {
        const char* bytes = static_cast<const char*>(GlobalLock(lstr->handle));
        if (bytes) out.assign(bytes, static_cast<size_t>(lstr->Size()));
        GlobalUnlock(lstr->handle);
    }
    return out;
}

// Writes start .. end with the flags; raw switches the stream's line breaks
// off.  *result gets PutRTF's answer.
inline std::string WriteRtfString(TEXT* doc, TEXTPOS start, TEXTPOS end, int flags, int bullet = 0,
                                  bool raw = true, int* result = nullptr) {
    REAL2_QLTSTREAM stream(doc, nullptr, nullptr, nullptr, nullptr, -1);
    stream.raw = raw ? 1 : 0;
    int r = PutRTF(&stream, doc, &start, &end, flags, bullet);
    if (result) *result = r;
    return MemoryStreamText(&stream);
}

// The whole document.
inline std::string WriteRtfDocument(TEXT* doc, int flags, bool raw = true, int* result = nullptr) {
    return WriteRtfString(doc, TEXTPOS{0, 0, nullptr}, TEXTPOS{kParEnd, kParEnd, nullptr}, flags, 0, raw, result);
}
