// The seed inputs of the clipboard converters' fuzz target, from the
// clipboard tests' cases: "café" and the euro sign in each text format,
// the 3 x 2 bitmap of red, white and blue as a DIB, the tests' PNG and
// bitmap files as the desktop's images, and the desktop's text with rich
// text and an image.  Run inside the work tree for the image files.
#include "ClipboardFuzz.h"

#include "../ClipboardInternal.h"
#include "FuzzSeeds.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace clipboard_fuzz {

namespace {

using Bytes = std::vector<uint8_t>;
namespace cb = platform::user::clipboard;

constexpr const char* kImageFiles[] = {"platform/resources/tests/sample.png", "_Modules/KvTools21/tests/clr20.bmp",
                                       "_Modules/KvTools21/tests/rgb24.bmp", "_Modules/KvTools21/tests/strip8.bmp"};

struct Writer {
    std::vector<platform::fuzz::Seed> seeds;
    void Add(const std::string& name, Form form, const Bytes& bytes) {
        Bytes data{form};
        data.insert(data.end(), bytes.begin(), bytes.end());
        seeds.push_back({name, std::move(data)});
    }
};

// The clipboard tests' bitmap: white, red at the top left, blue at the
// bottom right, as the DIB the clipboard makes of it.
Bytes SampleDib() {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 3, 2, WHITENESS);
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    SetPixel(dc, 2, 1, RGB(0, 0, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    Bytes dib;
    if (HANDLE made = cb::Convert(CF_BITMAP, bitmap, CF_DIB)) {
        dib = cb::ReadBytes(made);
        cb::FreeData(CF_DIB, made);
    }
    DeleteObject(bitmap);
    return dib;
}

Bytes Desktop(const std::string& text, const std::string& rtf, const Bytes& image) {
    Bytes data{static_cast<uint8_t>(text.size() & 0xFF), static_cast<uint8_t>(text.size() >> 8),
               static_cast<uint8_t>(rtf.size() & 0xFF), static_cast<uint8_t>(rtf.size() >> 8)};
    data.insert(data.end(), text.begin(), text.end());
    data.insert(data.end(), rtf.begin(), rtf.end());
    data.insert(data.end(), image.begin(), image.end());
    return data;
}

}  // namespace

int WriteSeedCorpus(const char* dir) {
    Writer out;
    // e acute: 0xE9 in Windows-1252, 0x82 in code page 437, U+00E9; the
    // euro sign: 0x80 in Windows-1252, U+20AC, none in 437.
    out.Add("text-cafe", kAnsiText, {'c', 'a', 'f', 0xE9, 0});
    out.Add("text-euro", kAnsiText, {0x80, ' ', '5', 0});
    out.Add("oemtext-cafe", kOemText, {'c', 'a', 'f', 0x82, 0});
    out.Add("unicodetext-cafe", kUnicodeText, {'c', 0, 'a', 0, 'f', 0, 0xE9, 0, 0, 0});
    out.Add("unicodetext-euro", kUnicodeText, {0xAC, 0x20, ' ', 0, '5', 0, 0, 0});
    Bytes every;
    for (int b = 1; b < 256; ++b) every.push_back(static_cast<uint8_t>(b));
    every.push_back(0);
    out.Add("text-every-byte", kAnsiText, every);
    out.Add("oemtext-every-byte", kOemText, every);

    const Bytes dib = SampleDib();
    if (!dib.empty()) out.Add("dib-sample", kDib, dib);

    const fs::path root = platform::fuzz::WorkTree(kImageFiles[0]);
    if (root.empty()) std::fprintf(stderr, "run inside the work tree for the images: %s not found\n", kImageFiles[0]);
    Bytes png;
    for (const char* file : root.empty() ? std::vector<const char*>{} : std::vector<const char*>(
                                                                           std::begin(kImageFiles), std::end(kImageFiles))) {
        const Bytes bytes = platform::fuzz::ReadFileBytes(root / file);
        if (bytes.empty()) continue;
        if (png.empty()) png = bytes;
        out.Add("desktop-image-" + fs::path(file).filename().string(), kDesktopImage, bytes);
    }

    out.Add("desktop-text", kDesktop, Desktop("caf\xc3\xa9", "", {}));
    out.Add("desktop-rich-text", kDesktop, Desktop("caf\xc3\xa9", std::string("{\\rtf1\\ansi caf\\'e9}\0", 21), {}));
    out.Add("desktop-rich-text-junk", kDesktop, Desktop("", std::string("{\\rtf1 b}\0{junk", 15), {}));
    if (!png.empty()) out.Add("desktop-all", kDesktop, Desktop("caf\xc3\xa9", "{\\rtf1\\ansi caf\\'e9}", png));
    return platform::fuzz::WriteSeeds(dir, out.seeds);
}

}  // namespace clipboard_fuzz
