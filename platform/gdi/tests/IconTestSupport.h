// Helpers of the icon tests: icon images, .ico/.cur files and icon
// resources built byte by byte, and readers of icons and bitmaps.
#pragma once
#include <platform/gdi/Bitmap.h>
#include <platform/gdi/Icon.h>
#include <platform/resource_table.h>
#include <winbase.h>
#include <wingdi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace icon_test {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// One icon image as a DIB: 32-bpp XOR pixels (0xAARRGGBB from `pixel`),
// bottom-up, then the AND mask (1 from `mask`).
inline Bytes IconDib32(int w, int h, const std::function<uint32_t(int, int)>& pixel,
                       const std::function<bool(int, int)>& mask) {
    Bytes b;
    Put32(b, 40);
    Put32(b, uint32_t(w));
    Put32(b, uint32_t(h * 2));
    Put16(b, 1);
    Put16(b, 32);
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) Put32(b, pixel(x, y));
    const int stride = (w + 31) / 32 * 4;
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(size_t(stride), 0);
        for (int x = 0; x < w; ++x)
            if (mask(x, y)) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// A solid opaque icon image with no mask bits.
inline Bytes SolidIcon(int size, uint32_t argb) {
    return IconDib32(size, size, [=](int, int) { return argb; }, [](int, int) { return false; });
}

struct Entry {
    int width;
    int height;
    uint16_t planesOrHotX;
    uint16_t bitsOrHotY;
    Bytes data;
};

// An .ico (type 1) or .cur (type 2) file.
inline Bytes IconFile(uint16_t type, const std::vector<Entry>& entries) {
    Bytes b;
    Put16(b, 0);
    Put16(b, type);
    Put16(b, uint32_t(entries.size()));
    uint32_t offset = 6 + 16 * uint32_t(entries.size());
    for (const Entry& e : entries) {
        b.push_back(uint8_t(e.width));
        b.push_back(uint8_t(e.height));
        b.push_back(0);
        b.push_back(0);
        Put16(b, e.planesOrHotX);
        Put16(b, e.bitsOrHotY);
        Put32(b, uint32_t(e.data.size()));
        Put32(b, offset);
        offset += uint32_t(e.data.size());
    }
    for (const Entry& e : entries) b.insert(b.end(), e.data.begin(), e.data.end());
    return b;
}

struct GroupEntry {
    int width;
    int height;
    uint16_t bitCount;
    uint32_t bytes;
    uint16_t id;
};

// An RT_GROUP_ICON (type 1) or RT_GROUP_CURSOR (type 2) directory.  A
// cursor entry stores width and doubled height as WORDs.
inline Bytes GroupResource(uint16_t type, const std::vector<GroupEntry>& entries) {
    Bytes b;
    Put16(b, 0);
    Put16(b, type);
    Put16(b, uint32_t(entries.size()));
    for (const GroupEntry& e : entries) {
        if (type == 1) {
            b.push_back(uint8_t(e.width));
            b.push_back(uint8_t(e.height));
            b.push_back(0);
            b.push_back(0);
        } else {
            Put16(b, uint32_t(e.width));
            Put16(b, uint32_t(e.height * 2));
        }
        Put16(b, 1);
        Put16(b, e.bitCount);
        Put32(b, e.bytes);
        Put16(b, e.id);
    }
    return b;
}

// Registers resources for the test program while it lives.
class Resources {
public:
    struct Item {
        WORD type;
        const char* name;  // null: the number id
        WORD id;
        Bytes data;
    };
    explicit Resources(std::vector<Item> items) : items_(std::move(items)) {
        for (const Item& i : items_)
            table_.push_back(PlatformResource{nullptr, i.type, i.name, i.name ? WORD(0) : i.id, 0, i.data.data(),
                                              DWORD(i.data.size())});
        PlatformRegisterResources(&anchor_, table_.data(), table_.size());
    }
    ~Resources() { PlatformUnregisterResources(&anchor_); }
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

private:
    static inline char anchor_ = 0;
    std::vector<Item> items_;
    std::vector<PlatformResource> table_;
};

inline std::shared_ptr<platform::gdi::IconObject> Icon(HANDLE h) {
    return platform::gdi::LookupIcon(static_cast<HICON>(h));
}

inline COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
    auto object = platform::gdi::LookupBitmap(bitmap);
    return object ? object->Pixels().GetColor(x, y) : CLR_INVALID;
}

}  // namespace icon_test
