#include "MenuTemplate.h"

#include "ByteWriter.h"

namespace cvrc {

namespace {

void writeItems(ByteWriter& w, const std::vector<MenuItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        std::uint16_t option = item.options;
        if (item.popup) option |= kMfPopup;
        if (i + 1 == items.size()) option |= kMfEnd;
        w.word(option);
        if (!item.popup) w.word(static_cast<std::uint16_t>(item.id));
        w.wideString(item.text);
        if (item.popup) writeItems(w, item.children);
    }
}

void writeItemsEx(ByteWriter& w, const std::vector<MenuItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        w.align(4);
        w.dword(item.type);
        w.dword(item.state);
        w.dword(item.id);
        std::uint16_t flags = 0;
        if (item.popup) flags |= 0x01;
        if (i + 1 == items.size()) flags |= 0x80;
        w.word(flags);
        w.wideString(item.text);
        if (item.popup) {
            w.align(4);
            w.dword(item.helpId);
            writeItemsEx(w, item.children);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> encodeMenu(const std::vector<MenuItem>& items) {
    ByteWriter w;
    w.word(0);  // versionNumber
    w.word(0);  // offset: the items follow the header
    writeItems(w, items);
    return w.take();
}

std::vector<std::uint8_t> encodeMenuEx(const std::vector<MenuItem>& items, std::uint32_t helpId) {
    ByteWriter w;
    w.word(1);  // wVersion
    w.word(4);  // wOffset: from the end of this field to the first item
    w.dword(helpId);
    writeItemsEx(w, items);
    return w.take();
}

}  // namespace cvrc
