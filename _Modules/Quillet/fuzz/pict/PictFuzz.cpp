// Fuzz target over the picture object's RTF exchange.  The input is the
// text of a picture group after "\pict", read by a picture object made for
// it (APIC_OBJ::Read, the entry the RTF reader calls) and freed after it.
// Every input must be read or refused without a crash, a hang, a leak or a
// sanitizer report; a picture read must write itself back (APIC_OBJ::Write)
// as a group that a fresh object reads as the same kind of picture, a bitmap
// with the same bytes and the same size.
#include "PictFuzz.h"

#include "formats/PictRec.h"
#include "formats/PictureObject.h"
#include "formats/RtfPicture.h"
#include "formats/Stream.h"
#include "model/LongString.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxInput = 1 << 18;
constexpr SIZE_T kMaxRoundTripBytes = SIZE_T(16) << 20;

// A picture object for one input, freed with it.
struct Picture {
    Picture() : object(new APIC_OBJ(nullptr)) {}
    ~Picture() { object->DeletingDtor(1); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Reads the group text; Read's answer.
    int Read(const char* text, size_t n) {
        std::vector<char> buffer(text, text + n);
        buffer.push_back('\0');
        REAL1_QLTSTREAM stream(nullptr, nullptr, buffer.data());
        return object->Read(&stream, "rtf");
    }
    // What the object writes of itself: "{\pict", the group, "}".
    std::string Write() {
        REAL2_QLTSTREAM stream(nullptr, nullptr, nullptr, nullptr, nullptr, -1);
        stream.raw = 1;
        object->Write(&stream, nullptr);
        stream.Flush();
        std::string out;
        if (stream.lstr && stream.lstr->handle && stream.lstr->Size() > 0) {
            out.assign(static_cast<const char*>(GlobalLock(stream.lstr->handle)),
                       static_cast<size_t>(stream.lstr->Size()));
            GlobalUnlock(stream.lstr->handle);
        }
        return out;
    }
    APIC_OBJ* object;
};

std::string BlockBytes(HGLOBAL block) {
    std::string s(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    Picture first;
    if (!first.Read(reinterpret_cast<const char*>(data), size)) return 0;
    const PICTREC* read = first.object->picture;
    if (read->type == kPictDib && !read->dib) std::abort();
    if (read->type == kPictMetafile && !read->metafile) std::abort();
    if (first.object->width < 0 || first.object->height < 0) std::abort();

    // A picture of many megabytes writes twice its bytes as hex: that is the
    // format, not a fault, and it would make every such input a timeout.
    // Such pictures are read and checked, not written back.
    if (read->type == kPictDib && read->dib && GlobalSize(read->dib) > kMaxRoundTripBytes) return 0;

    static const char kOpen[] = "{\\pict";
    const std::string written = first.Write();
    if (written.compare(0, sizeof kOpen - 1, kOpen) != 0 || written.back() != '}') std::abort();
    Picture second;
    const std::string group = written.substr(sizeof kOpen - 1);
    if (!second.Read(group.data(), group.size())) {
        // Only a picture without data writes a group that holds none.
        if (read->type != kPictNone) std::abort();
        return 0;
    }
    const PICTREC* back = second.object->picture;
    if (back->type != read->type) std::abort();
    if (read->type == kPictDib) {
        if (BlockBytes(read->dib) != BlockBytes(back->dib)) std::abort();
        if (second.object->width != first.object->width || second.object->height != first.object->height)
            std::abort();
    }
    return 0;
}
