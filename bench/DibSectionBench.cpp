// Drawing a small image many times, as owner-drawn controls do: through a
// CDibSection, whose device context comes from the module's pool, against
// creating and deleting a memory DC for every call; and the nine-grid of a
// transparent image over a dialog-sized area.
#include <uisupport/DibSection.h>
#include <uisupport/OffScreenBuffer.h>
#include <uisupport/OffScreenBufferDC.h>
#include <uisupport/TransparentDIBSection.h>

#include <benchmark/benchmark.h>


namespace {

void BM_DibSectionDrawPooledDC(benchmark::State& state) {
    CDibSection image;
    image.Create(16, 16);
    COffScreenBuffer target;
    target.Create(64, 64);
    COffScreenBufferDC dc(target);
    for (auto _ : state) benchmark::DoNotOptimize(image.Draw(dc, CRect(8, 8, 24, 24)));
}
BENCHMARK(BM_DibSectionDrawPooledDC);

void BM_DibSectionDrawFreshDC(benchmark::State& state) {
    CDibSection image;
    image.Create(16, 16);
    COffScreenBuffer target;
    target.Create(64, 64);
    COffScreenBufferDC dc(target);
    for (auto _ : state) {
        HDC hMem = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hMem, image.GetSafeHandle());
        benchmark::DoNotOptimize(::StretchBlt(dc, 8, 8, 16, 16, hMem, 0, 0, 16, 16, SRCCOPY));
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
    }
}
BENCHMARK(BM_DibSectionDrawFreshDC);

void BM_TransparentNineGrid(benchmark::State& state) {
    CTransparentDIBSection image;
    CDibSection source;
    source.Create(30, 30);
    image.Attach(source.Detach());
    image.SetTransparentColor(CTransparentDIBSection::TopLeftPixel);
    COffScreenBuffer target;
    target.Create(400, 300);
    COffScreenBufferDC dc(target);
    for (auto _ : state) image.DrawNineGrid(&dc, CRect(0, 0, 400, 300));
}
BENCHMARK(BM_TransparentNineGrid)->Unit(benchmark::kMillisecond);

}  // namespace
