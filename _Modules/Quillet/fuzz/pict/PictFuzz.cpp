// Fuzz target over the RTF picture reader.  The input is the text of a
// picture group after "\pict".  Every input must be read or refused without
// a crash, a hang or a sanitizer report; a bitmap or metafile read must
// write itself back and read back as the same kind of picture, a bitmap
// with the same bytes.
#include "PictFuzz.h"

#include "formats/PictRec.h"
#include "formats/RtfPicture.h"
#include "formats/Stream.h"
#include "model/LongString.h"
#include "shell/EngineState.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxInput = 1 << 18;

int ReadGroup(const char* text, size_t n, PICTREC* record) {
    std::vector<char> buffer(text, text + n);
    buffer.push_back('\0');
    REAL1_QLTSTREAM stream(nullptr, nullptr, buffer.data());
    return ReadRtfPicture(&stream, record);
}

std::string WriteGroup(const PICTREC* record) {
    PICTFIELDS fields;
    fields.width = g_rtfPictWords[kPictWordQltwidth].value;
    fields.height = g_rtfPictWords[kPictWordQltheight].value;
    fields.frameType = g_rtfPictWords[kPictWordQltframe].value;
    fields.descent = g_rtfPictWords[kPictWordQltdiscent].value;
    for (int i = 0; i < 3; ++i) fields.userStrings[i] = g_rtfPictWords[kPictWordUserOne + i].text;
    REAL2_QLTSTREAM stream(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
    WritePictureRtf(&stream, fields, record);
    stream.Flush();
    std::string out;
    if (stream.lstr && stream.lstr->handle && stream.lstr->Size() > 0) {
        out.assign(static_cast<const char*>(GlobalLock(stream.lstr->handle)), static_cast<size_t>(stream.lstr->Size()));
        GlobalUnlock(stream.lstr->handle);
    }
    return out + "}";
}

std::string BlockBytes(HGLOBAL block) {
    std::string s(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    return s;
}

void FreeRecord(PICTREC& r) {
    if (r.type == kPictMetafile && r.metafile) DeleteMetaFile(r.metafile);
    if (r.type == kPictDib) {
        if (r.dib) GlobalFree(r.dib);
        if (r.palette) DeleteObject(r.palette);
    }
    r = PICTREC{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    PICTREC first;
    if (ReadGroup(reinterpret_cast<const char*>(data), size, &first) && first.type != kPictNone) {
        if (first.type == kPictDib && !first.dib) std::abort();
        if (first.type == kPictMetafile && !first.metafile) std::abort();
        const std::string written = WriteGroup(&first);
        PICTREC second;
        if (!ReadGroup(written.data(), written.size(), &second) || second.type != first.type) std::abort();
        if (first.type == kPictDib && BlockBytes(first.dib) != BlockBytes(second.dib)) std::abort();
        FreeRecord(second);
    }
    FreeRecord(first);
    ClearRtfPictureStrings();
    return 0;
}
