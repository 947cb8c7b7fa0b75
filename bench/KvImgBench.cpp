// The image compressor on a page-sized picture, a Letter page at 150 dpi
// (2550 x 3300, 24 bits): a white page with lines of dark text strokes and a
// photograph-like block, encoded to a JPEG file from a DIB (at the automation
// object's quality 100 and at the HTML pictures' 80) and from a device
// context read pixel by pixel, and the file decoded back into a DIB.
#include <afxwin.h>

#include "JPegCompressor.h"
#include "JpegDecode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kPageWidth = 2550;
constexpr int kPageHeight = 3300;

// The page's colour at (x, y), top row 0.
COLORREF PageColour(int x, int y) {
    // A photograph in the top right corner: smooth colour with some grain.
    if (x >= 1700 && x < 2350 && y >= 200 && y < 1000) {
        const int grain = ((x * 7 + y * 13) % 17) - 8;
        return RGB(std::clamp(80 + (x - 1700) / 5 + grain, 0, 255), std::clamp(120 + (y - 200) / 8 + grain, 0, 255),
                   std::clamp(160 - (x - 1700) / 8 + grain, 0, 255));
    }
    // Lines of text: strokes 3 pixels wide in rows 24 pixels high.
    const int line = y % 48;
    if (x >= 200 && x < 2350 && y >= 1100 && y < 3100 && line >= 12 && line < 36) {
        const int column = x % 19;
        if (column < 3 || (line >= 20 && line < 23 && column < 12)) return RGB(30, 30, 40);
    }
    return RGB(255, 255, 255);
}

HGLOBAL MakePageDib() {
    const size_t rowSize = (static_cast<size_t>(kPageWidth) * 24 + 31) / 32 * 4;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + rowSize * kPageHeight);
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = kPageWidth;
    header.biHeight = kPageHeight;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::memcpy(bytes, &header, sizeof header);
    for (int y = 0; y < kPageHeight; ++y) {
        BYTE* row = bytes + sizeof header + (kPageHeight - 1 - y) * rowSize;
        for (int x = 0; x < kPageWidth; ++x) {
            const COLORREF c = PageColour(x, y);
            row[3 * x] = GetBValue(c), row[3 * x + 1] = GetGValue(c), row[3 * x + 2] = GetRValue(c);
        }
    }
    GlobalUnlock(block);
    return block;
}

std::string BenchFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_KvImgEncodeDibPage(benchmark::State& state) {
    HGLOBAL dib = MakePageDib();
    const std::string path = BenchFile("kvimg-bench-dib.jpg");
    for (auto _ : state) {
        CDibJPegCompressor compressor(dib);
        if (!compressor.Compress(path.c_str(), static_cast<int>(state.range(0)))) state.SkipWithError("not written");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(kPageWidth) * kPageHeight / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(path);
    GlobalFree(dib);
}
BENCHMARK(BM_KvImgEncodeDibPage)->Arg(100)->Arg(80)->Unit(benchmark::kMillisecond);

void BM_KvImgEncodeDeviceContextPage(benchmark::State& state) {
    HGLOBAL dib = MakePageDib();
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(dib));
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::memcpy(bits, reinterpret_cast<BYTE*>(info) + sizeof(BITMAPINFOHEADER),
                GlobalSize(dib) - sizeof(BITMAPINFOHEADER));
    GlobalUnlock(dib);
    GlobalFree(dib);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const std::string path = BenchFile("kvimg-bench-dc.jpg");
    for (auto _ : state) {
        CDCJPegCompressor compressor(dc, kPageWidth, kPageHeight);
        if (!compressor.Compress(path.c_str(), 100)) state.SkipWithError("not written");
    }
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(kPageWidth) * kPageHeight / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(path);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(BM_KvImgEncodeDeviceContextPage)->Unit(benchmark::kMillisecond);

void BM_KvImgDecodePage(benchmark::State& state) {
    HGLOBAL dib = MakePageDib();
    const std::string path = BenchFile("kvimg-bench-decode.jpg");
    {
        CDibJPegCompressor compressor(dib);
        compressor.Compress(path.c_str(), 100);
    }
    GlobalFree(dib);
    for (auto _ : state) {
        CFile file(path.c_str(), CFile::modeRead);
        HGLOBAL decoded = KvImgDecodeToDib(&file);
        if (decoded == nullptr) state.SkipWithError("not decoded");
        GlobalFree(decoded);
    }
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(kPageWidth) * kPageHeight / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(path);
}
BENCHMARK(BM_KvImgDecodePage)->Unit(benchmark::kMillisecond);

}  // namespace
