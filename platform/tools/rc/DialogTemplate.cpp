#include "DialogTemplate.h"

#include "ByteWriter.h"

namespace cvrc {

namespace {

void writeNameOrOrdinal(ByteWriter& w, const NameOrOrdinal& v) {
    if (v.ordinal) {
        w.word(0xFFFF);
        w.word(*v.ordinal);
    } else {
        w.wideString(v.text);  // an empty string is the single 0x0000
    }
}

void writeShorts(ByteWriter& w, std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy) {
    w.word(static_cast<std::uint16_t>(x));
    w.word(static_cast<std::uint16_t>(y));
    w.word(static_cast<std::uint16_t>(cx));
    w.word(static_cast<std::uint16_t>(cy));
}

}  // namespace

std::vector<std::uint8_t> encodeDialog(const DialogTemplate& d) {
    ByteWriter w;
    const DialogFont font = d.font.value_or(DialogFont{});
    const bool hasFont = (d.style & kDsSetFont) != 0;
    const auto count = static_cast<std::uint16_t>(d.controls.size());
    if (d.extended) {
        w.word(1);       // dlgVer
        w.word(0xFFFF);  // signature
        w.dword(d.helpId);
        w.dword(d.exStyle);
        w.dword(d.style);
    } else {
        w.dword(d.style);
        w.dword(d.exStyle);
    }
    w.word(count);
    writeShorts(w, d.x, d.y, d.cx, d.cy);
    writeNameOrOrdinal(w, d.menu);
    writeNameOrOrdinal(w, d.windowClass);
    w.wideString(d.caption);
    if (hasFont) {
        w.word(font.pointSize);
        if (d.extended) {
            w.word(font.weight);
            w.byte(font.italic);
            w.byte(font.charset);
        }
        w.wideString(font.face);
    }
    for (const DialogControl& c : d.controls) {
        w.align(4);  // every item starts on a DWORD boundary
        if (d.extended) {
            w.dword(c.helpId);
            w.dword(c.exStyle);
            w.dword(c.style);
            writeShorts(w, c.x, c.y, c.cx, c.cy);
            w.dword(c.id);
        } else {
            w.dword(c.style);
            w.dword(c.exStyle);
            writeShorts(w, c.x, c.y, c.cx, c.cy);
            w.word(static_cast<std::uint16_t>(c.id));
        }
        writeNameOrOrdinal(w, c.windowClass);
        writeNameOrOrdinal(w, c.text);
        if (d.extended) {
            w.word(static_cast<std::uint16_t>(c.creationData.size()));
            w.bytes(c.creationData);
        } else {
            w.word(0);
        }
    }
    return w.take();
}

}  // namespace cvrc
