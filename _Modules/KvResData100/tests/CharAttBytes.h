// Saved forms of character attributes for the attribute and font-table
// tests.
#pragma once
#include <CharAtt.h>

#include <string>

#include "ArchiveBytes.h"

namespace charatt_bytes {

using archive_bytes::Builder;
using archive_bytes::Bytes;

struct Image {
    short height = 0;
    short weight = 0;
    BYTE italic = 0;
    BYTE underline = 0;
    BYTE charset = 0;
    BYTE pitchAndFamily = 0;
    std::string face = "Arial";
};

// The 50-byte font image.
inline Bytes FontImage(const Image& image) {
    Builder b;
    b.Word((WORD)image.height).Word(0).Word(0).Word(0).Word((WORD)image.weight);
    b.Byte(image.italic).Byte(image.underline).Byte(0).Byte(image.charset).Byte(0).Byte(0).Byte(0);
    b.Byte(image.pitchAndFamily);
    Bytes face(32, 0);
    for (size_t i = 0; i < image.face.size() && i < 32; ++i) face[i] = (BYTE)image.face[i];
    return b.Raw(face);
}

// A whole entry: the bag with version, colour, capitals and underline
// code, the WORD 50 and the image.
inline Bytes Entry(const Image& image, DWORD version = 2, DWORD colour = 0, DWORD capitals = 0,
                   DWORD underlineCode = 0) {
    return Builder()
        .IntBag({{0, version}, {1, colour}, {2, capitals}, {3, underlineCode}})
        .Word(50)
        .Raw(FontImage(image));
}

inline LOGFONTA FontOf(const CCharAtt& att) {
    LOGFONTA font;
    att.GetLogfont(&font);
    return font;
}

}  // namespace charatt_bytes
