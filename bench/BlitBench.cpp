// The blit engine on a full letter page at 300 dpi (2550 x 3300, 32 bpp):
// a plain copy, a copy combined with a pattern brush, and a halftone
// stretch that shrinks the page to half size.
#include <platform/gdi/Raster.h>

#include <benchmark/benchmark.h>

using namespace platform::gdi;

namespace {

constexpr int kWidth = 2550, kHeight = 3300;
const RECT kPage{0, 0, kWidth, kHeight};

OwnedPixels Page() {
    OwnedPixels page(kWidth, kHeight, 32);
    for (int y = 0; y < kHeight; ++y) {
        std::uint32_t* row = page.View().Row32(y);
        for (int x = 0; x < kWidth; ++x) row[x] = static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u) & 0xFFFFFF;
    }
    return page;
}

void BM_BitBltSrcCopy(benchmark::State& state) {
    OwnedPixels src = Page(), dst(kWidth, kHeight, 32);
    for (auto _ : state) {
        BitBltPixels(dst.View(), kPage, &src.View(), POINT{0, 0}, {}, SRCCOPY, {}, {&kPage, 1});
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_BitBltSrcCopy)->Unit(benchmark::kMillisecond);

// 0xB8 (pattern where the source is 0, destination where it is 1) reads
// all three operands through an 8x8 pattern brush.
void BM_BitBltPatternRop(benchmark::State& state) {
    OwnedPixels src = Page(), dst = Page(), brush(8, 8, 32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) brush.View().SetRaw(x, y, ((x + y) & 1) ? 0xFF0000 : 0x00FF00);
    BlitPattern pattern;
    pattern.bits = &brush.View();
    for (auto _ : state) {
        BitBltPixels(dst.View(), kPage, &src.View(), POINT{0, 0}, pattern, 0x00B8074A, {}, {&kPage, 1});
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_BitBltPatternRop)->Unit(benchmark::kMillisecond);

void BM_StretchBltHalftone(benchmark::State& state) {
    OwnedPixels src = Page(), dst(kWidth / 2, kHeight / 2, 32);
    const RECT clip{0, 0, kWidth / 2, kHeight / 2};
    for (auto _ : state) {
        StretchBltPixels(dst.View(), BlitArea{0, 0, kWidth / 2, kHeight / 2}, &src.View(),
                         BlitArea{0, 0, kWidth, kHeight}, {}, SRCCOPY, HALFTONE, {}, {&clip, 1});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchBltHalftone)->Unit(benchmark::kMillisecond);

}  // namespace
