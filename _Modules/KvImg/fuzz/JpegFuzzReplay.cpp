// Replays the JPEG decoder's fuzz target without libFuzzer (see
// FuzzReplay.h).  The seeds are the compressor's own pictures (colour
// blocks and a gradient at two qualities, written as the codec tests write
// them) and the JPEG images of the work tree's dialog art, which are
// baseline files of several sizes.  Run inside the work tree for the files.
#include "FuzzFolder.h"
#include "FuzzReplay.h"
#include "FuzzSeeds.h"

#include "JPegCompressor.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using platform::fuzz::Seed;

constexpr const char* kFiles[] = {
    "_Modules/vt10ui01/images/6182.jpg",
    "_Modules/vt10ui01/images/6194.jpg",
    "_Modules/vt10ui01/images/6132.jpg",
};

// A packed 24-bit DIB in movable global memory, pixels from colour(x, y).
template <class Colour>
HGLOBAL MakeDib24(int width, int height, Colour colour) {
    const size_t rowSize = (static_cast<size_t>(width) * 24 + 31) / 32 * 4;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof header + rowSize * height);
    auto* p = static_cast<BYTE*>(GlobalLock(block));
    std::memcpy(p, &header, sizeof header);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* q = p + sizeof header + rowSize * (height - 1 - y) + x * 3;
            const COLORREF c = colour(x, y);
            q[0] = GetBValue(c), q[1] = GetGValue(c), q[2] = GetRValue(c);
        }
    GlobalUnlock(block);
    return block;
}

int WriteSeedCorpus(const char* dir) {
    std::vector<Seed> seeds;
    platform::fuzz::FuzzFolder folder("jpeg-seeds");
    auto compress = [&](const std::string& name, HGLOBAL dib, int quality) {
        const std::string path = folder.Path() + "/" + name;
        {
            CDibJPegCompressor compressor(dib);
            if (compressor.Compress(path.c_str(), quality)) {
                std::vector<uint8_t> bytes = platform::fuzz::ReadFileBytes(path);
                if (!bytes.empty()) seeds.push_back({name, std::move(bytes)});
            }
        }
        GlobalFree(dib);
    };
    const COLORREF blocks[4] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200), RGB(240, 240, 240)};
    compress("blocks-q90", MakeDib24(64, 16, [&](int x, int) { return blocks[x / 16]; }), 90);
    auto gradient = [](int x, int y) { return RGB(30 + 3 * x, 50 + 3 * y, 100 + (x + y) / 2); };
    compress("gradient-q90", MakeDib24(33, 17, gradient), 90);
    compress("gradient-q10", MakeDib24(33, 17, gradient), 10);
    compress("pixel-q75", MakeDib24(1, 1, [](int, int) { return RGB(1, 2, 3); }), 75);

    const fs::path root = platform::fuzz::WorkTree(kFiles[0]);
    if (root.empty()) std::fprintf(stderr, "run inside the work tree for the images: %s not found\n", kFiles[0]);
    else
        for (const char* file : kFiles) {
            std::vector<uint8_t> bytes = platform::fuzz::ReadFileBytes(root / file);
            if (!bytes.empty()) seeds.push_back({"file-" + fs::path(file).filename().string(), std::move(bytes)});
        }
    return platform::fuzz::WriteSeeds(dir, seeds);
}

}  // namespace

int main(int argc, char** argv) {
    return platform::fuzz::RunReplay(argc, argv, {WriteSeedCorpus, 20260307u});
}
