// Test support: small picture files written byte by byte (BMP files of
// every header version, GIF files through a real LZW coder, Windows
// metafiles), and the colour of a pixel of a packed DIB.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace picture_bytes {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void Set32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The colour that every test picture has at (x, y), y = 0 the top row.
inline COLORREF TestColour(int x, int y) {
    return RGB(static_cast<BYTE>(x * 40 + 8), static_cast<BYTE>(y * 64 + 16), static_cast<BYTE>((x + y) * 24 + 32));
}

struct BmpShape {
    uint32_t headerSize;  // 12, 40, 108 or 124
    int bits;             // 1, 4, 8, 16, 24, 32
    bool topDown;
    uint32_t gap;         // bytes between the colour table and the pixels
    int width = 5;
    int height = 3;
};

// The colour table entry of an indexed test picture, and the index of (x, y).
inline int TestIndex(const BmpShape& s, int x, int y) { return (x + y * s.width) % (1 << s.bits); }
inline COLORREF TableColour(int i) {
    return RGB(static_cast<BYTE>(i * 13 + 1), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7 + 3));
}

// What a 16-bit pixel of 5 bits a component reads back as.
inline BYTE Expand5(BYTE v) { return static_cast<BYTE>(((v >> 3) * 255 + 15) / 31); }
inline BYTE Expand6(BYTE v) { return static_cast<BYTE>(((v >> 2) * 255 + 31) / 63); }

// The colour the file's pixel (x, y) should read back as.
inline COLORREF ExpectedColour(const BmpShape& s, int x, int y) {
    if (s.bits <= 8) return TableColour(TestIndex(s, x, y));
    const COLORREF c = TestColour(x, y);
    if (s.bits != 16) return c;
    if (s.headerSize >= 108)  // 5-6-5 through the header's masks
        return RGB(Expand5(GetRValue(c)), Expand6(GetGValue(c)), Expand5(GetBValue(c)));
    return RGB(Expand5(GetRValue(c)), Expand5(GetGValue(c)), Expand5(GetBValue(c)));
}

// A BMP file of the shape.  16 and 32 bits use the default masks with a
// 12/40-byte header and bit fields (5-6-5, 8-8-8) in the larger headers.
inline Bytes MakeBmp(const BmpShape& s) {
    Bytes info;
    const bool core = s.headerSize == 12;
    const int entries = s.bits <= 8 ? 1 << s.bits : 0;
    const bool fields = !core && s.headerSize >= 108 && (s.bits == 16 || s.bits == 32);
    const int row = (s.width * s.bits + 31) / 32 * 4;
    Put32(info, s.headerSize);
    if (core) {
        Put16(info, s.width);
        Put16(info, s.height);
        Put16(info, 1);
        Put16(info, s.bits);
    } else {
        Put32(info, s.width);
        Put32(info, static_cast<uint32_t>(s.topDown ? -s.height : s.height));
        Put16(info, 1);
        Put16(info, s.bits);
        Put32(info, fields ? BI_BITFIELDS : BI_RGB);
        Put32(info, static_cast<uint32_t>(row * s.height));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, 0);
        Put32(info, 0);
        if (s.headerSize >= 108) {
            const uint32_t r = s.bits == 16 ? 0xF800 : 0xFF0000, g = s.bits == 16 ? 0x07E0 : 0xFF00,
                           b = s.bits == 16 ? 0x001F : 0xFF;
            Put32(info, fields ? r : 0);
            Put32(info, fields ? g : 0);
            Put32(info, fields ? b : 0);
            Put32(info, 0);
            while (info.size() < s.headerSize) info.push_back(0);
        }
    }
    for (int i = 0; i < entries; ++i) {
        const COLORREF c = TableColour(i);
        info.push_back(GetBValue(c));
        info.push_back(GetGValue(c));
        info.push_back(GetRValue(c));
        if (!core) info.push_back(0);
    }
    Bytes pixels;
    for (int fileRow = 0; fileRow < s.height; ++fileRow) {
        const int y = s.topDown ? fileRow : s.height - 1 - fileRow;
        Bytes line(static_cast<size_t>(row), 0);
        for (int x = 0; x < s.width; ++x) {
            const COLORREF c = TestColour(x, y);
            const BYTE r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            switch (s.bits) {
            case 1: line[x / 8] |= static_cast<uint8_t>(TestIndex(s, x, y) << (7 - x % 8)); break;
            case 4: line[x / 2] |= static_cast<uint8_t>(TestIndex(s, x, y) << (x % 2 ? 0 : 4)); break;
            case 8: line[x] = static_cast<uint8_t>(TestIndex(s, x, y)); break;
            case 16: {
                const uint32_t v = fields ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                                          : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
                line[2 * x] = static_cast<uint8_t>(v);
                line[2 * x + 1] = static_cast<uint8_t>(v >> 8);
                break;
            }
            case 24: line[3 * x] = b, line[3 * x + 1] = g, line[3 * x + 2] = r; break;
            case 32: line[4 * x] = b, line[4 * x + 1] = g, line[4 * x + 2] = r, line[4 * x + 3] = 0x77; break;
            }
        }
        pixels.insert(pixels.end(), line.begin(), line.end());
    }
    Bytes file;
    const uint32_t offBits = static_cast<uint32_t>(14 + info.size() + s.gap);
    file.push_back('B');
    file.push_back('M');
    Put32(file, static_cast<uint32_t>(offBits + pixels.size()));
    Put32(file, 0);
    Put32(file, offBits);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), s.gap, 0xEE);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// A 4 x 2 run-length file of 8 bits: encoded runs, the end of a line, an
// absolute run and the end of the picture.  Colour i of its table is
// RGB(i, 2i, 3i); the bottom row is 1 1 2 2, the top row 3 1 2 3.
inline Bytes MakeRunLengthBmp() {
    const Bytes runs = {2, 1, 2, 2, 0, 0, 0, 4, 3, 1, 2, 3, 0, 1};
    Bytes info;
    Put32(info, 40);
    Put32(info, 4);
    Put32(info, 2);
    Put16(info, 1);
    Put16(info, 8);
    Put32(info, BI_RLE8);
    Put32(info, static_cast<uint32_t>(runs.size()));
    for (int i = 0; i < 4; ++i) Put32(info, 0);
    for (uint32_t i = 0; i < 256; ++i) Put32(info, i * 0x010203);
    Bytes file = {'B', 'M'};
    Put32(file, static_cast<uint32_t>(14 + info.size() + runs.size()));
    Put32(file, 0);
    Put32(file, static_cast<uint32_t>(14 + info.size()));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), runs.begin(), runs.end());
    return file;
}

// A run-length BMP of 60 bytes that claims 1 x 134,000,000 pixels: one
// colour and an end-of-picture mark.  Decoding it would fill half a
// gigabyte twice over.
inline Bytes MakeHugeRunLengthBmp() {
    const Bytes runs = {0, 1};
    Bytes info;
    Put32(info, 40);
    Put32(info, 1);
    Put32(info, 134000000);
    Put16(info, 1);
    Put16(info, 8);
    Put32(info, BI_RLE8);
    Put32(info, static_cast<uint32_t>(runs.size()));
    Put32(info, 0);
    Put32(info, 0);
    Put32(info, 1);  // one colour in the table
    Put32(info, 0);
    Put32(info, 0x00FFFFFF);
    Bytes file = {'B', 'M'};
    Put32(file, static_cast<uint32_t>(14 + info.size() + runs.size()));
    Put32(file, 0);
    Put32(file, static_cast<uint32_t>(14 + info.size()));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), runs.begin(), runs.end());
    return file;
}

// The colour of pixel (x, y), y = 0 the top row, of a packed DIB with a
// 40-byte header, bottom-up rows and 1, 4, 8 or 24 bits.
inline COLORREF DibPixel(HGLOBAL dib, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(GlobalLock(dib));
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(p);
    const int bits = h->biBitCount;
    const int entries = bits <= 8 ? (h->biClrUsed ? static_cast<int>(h->biClrUsed) : 1 << bits) : 0;
    const int row = (h->biWidth * bits + 31) / 32 * 4;
    const uint8_t* table = p + 40;
    const uint8_t* line = table + entries * 4 + static_cast<size_t>(h->biHeight - 1 - y) * row;
    int index = -1;
    COLORREF c = 0;
    switch (bits) {
    case 1: index = (line[x / 8] >> (7 - x % 8)) & 1; break;
    case 4: index = (line[x / 2] >> (x % 2 ? 0 : 4)) & 15; break;
    case 8: index = line[x]; break;
    case 24: c = RGB(line[3 * x + 2], line[3 * x + 1], line[3 * x]); break;
    }
    if (index >= 0) c = RGB(table[4 * index + 2], table[4 * index + 1], table[4 * index]);
    GlobalUnlock(dib);
    return c;
}

// ---- GIF ----

// LZW codes of the pixels in the GIF bit order.
inline Bytes LzwEncode(const Bytes& pixels, int minCodeSize) {
    Bytes out;
    uint32_t acc = 0;
    int n = 0;
    auto put = [&](int code, int size) {
        acc |= uint32_t(code) << n;
        n += size;
        while (n >= 8) {
            out.push_back(static_cast<uint8_t>(acc));
            acc >>= 8;
            n -= 8;
        }
    };
    const int clear = 1 << minCodeSize, end = clear + 1;
    int next = end + 1, size = minCodeSize + 1;
    std::map<std::pair<int, int>, int> dict;
    put(clear, size);
    int prefix = pixels.empty() ? 0 : pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const int k = pixels[i];
        auto it = dict.find({prefix, k});
        if (it != dict.end()) {
            prefix = it->second;
            continue;
        }
        put(prefix, size);
        if (next < 4096) {
            dict[{prefix, k}] = next++;
            if (next > (1 << size) && size < 12) ++size;
        } else {
            put(clear, size);
            dict.clear();
            next = end + 1;
            size = minCodeSize + 1;
        }
        prefix = k;
    }
    put(prefix, size);
    put(end, size);
    if (n > 0) out.push_back(static_cast<uint8_t>(acc));
    return out;
}

// Sub-blocks of at most 255 bytes and the terminator.
inline void PutSubBlocks(Bytes& b, const Bytes& data) {
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t n = std::min<size_t>(255, data.size() - i);
        b.push_back(static_cast<uint8_t>(n));
        b.insert(b.end(), data.begin() + static_cast<long>(i), data.begin() + static_cast<long>(i + n));
    }
    b.push_back(0);
}

struct GifShape {
    bool gif89 = false;
    bool extensions = false;   // graphic control, comment, application, plain text
    bool interlaced = false;
    bool globalTable = true;
    bool localTable = false;
    int minCodeSize = 2;
    int width = 7;
    int height = 10;
    int colours = 4;           // entries of each table
};

// The colour of table entry i of the global (local = false) or local table.
inline COLORREF GifTableColour(int i, bool local) {
    return local ? RGB(static_cast<BYTE>(200 - i), static_cast<BYTE>(i * 3), 77)
                 : RGB(static_cast<BYTE>(i * 50), static_cast<BYTE>(100 + i), static_cast<BYTE>(250 - i * 9));
}
inline int GifIndex(const GifShape& s, int x, int y) { return (x * 3 + y * 5 + x * y) % s.colours; }

inline void PutGifTable(Bytes& b, int colours, bool local) {
    for (int i = 0; i < colours; ++i) {
        const COLORREF c = GifTableColour(i, local);
        b.push_back(GetRValue(c));
        b.push_back(GetGValue(c));
        b.push_back(GetBValue(c));
    }
}

inline Bytes MakeGif(const GifShape& s) {
    int sizeBits = 0;
    while ((2 << sizeBits) < s.colours) ++sizeBits;
    const char* sig = s.gif89 ? "GIF89a" : "GIF87a";
    Bytes b(sig, sig + 6);
    Put16(b, s.width);
    Put16(b, s.height);
    b.push_back(static_cast<uint8_t>((s.globalTable ? 0x80 : 0) | 0x70 | sizeBits));
    b.push_back(0);
    b.push_back(0);
    if (s.globalTable) PutGifTable(b, s.colours, false);
    if (s.extensions) {
        const uint8_t gce[] = {0x21, 0xF9, 4, 0x01, 10, 0, 3, 0};
        b.insert(b.end(), gce, gce + sizeof gce);
        b.push_back(0x21);
        b.push_back(0xFE);
        PutSubBlocks(b, Bytes{'h', 'e', 'l', 'l', 'o'});
        b.push_back(0x21);
        b.push_back(0xFF);
        Bytes app = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        b.push_back(11);
        b.insert(b.end(), app.begin(), app.end());
        const uint8_t loop[] = {3, 1, 0, 0, 0};
        b.insert(b.end(), loop, loop + sizeof loop);
        b.push_back(0x21);
        b.push_back(0x01);
        PutSubBlocks(b, Bytes(12, 1));
    }
    b.push_back(',');
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, s.width);
    Put16(b, s.height);
    b.push_back(static_cast<uint8_t>((s.localTable ? 0x80 | sizeBits : 0) | (s.interlaced ? 0x40 : 0)));
    if (s.localTable) PutGifTable(b, s.colours, true);
    // The rows in the order the file keeps them.
    std::vector<int> order;
    if (s.interlaced) {
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
            for (int y = start[p]; y < s.height; y += step[p]) order.push_back(y);
    } else {
        for (int y = 0; y < s.height; ++y) order.push_back(y);
    }
    Bytes pixels;
    for (int y : order)
        for (int x = 0; x < s.width; ++x) pixels.push_back(static_cast<uint8_t>(GifIndex(s, x, y)));
    b.push_back(static_cast<uint8_t>(s.minCodeSize));
    PutSubBlocks(b, LzwEncode(pixels, s.minCodeSize));
    b.push_back(';');
    return b;
}

// ---- Windows metafiles ----

// A metafile that sets its window extent and draws a rectangle.
inline Bytes MakeMetafileBytes(int cx, int cy) {
    HDC dc = CreateMetaFileA(nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, cx, cy, nullptr);
    Rectangle(dc, 0, 0, cx, cy);
    HMETAFILE mf = CloseMetaFile(dc);
    const UINT n = GetMetaFileBitsEx(mf, 0, nullptr);
    Bytes b(n);
    GetMetaFileBitsEx(mf, n, b.data());
    DeleteMetaFile(mf);
    return b;
}

// The 22-byte placeable header over the bounding box at the units per inch.
inline Bytes MakePlaceable(const Bytes& meta, int left, int top, int right, int bottom, int inch) {
    Bytes b;
    Put32(b, 0x9AC6CDD7);
    Put16(b, 0);
    Put16(b, static_cast<uint16_t>(left));
    Put16(b, static_cast<uint16_t>(top));
    Put16(b, static_cast<uint16_t>(right));
    Put16(b, static_cast<uint16_t>(bottom));
    Put16(b, static_cast<uint16_t>(inch));
    Put32(b, 0);
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2) sum ^= static_cast<uint16_t>(b[i] | (b[i + 1] << 8));
    Put16(b, sum);
    b.insert(b.end(), meta.begin(), meta.end());
    return b;
}

inline std::string Hex(const uint8_t* p, size_t n) {
    static const char k[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += k[p[i] >> 4];
        s += k[p[i] & 15];
    }
    return s;
}
inline std::string Hex(const Bytes& b) { return Hex(b.data(), b.size()); }

}  // namespace picture_bytes
