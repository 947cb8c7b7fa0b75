// Text measuring on the layout reference device (1440 units per inch, as the
// document's twips) and on a screen (96 dpi): the extent of a resume-sized
// paragraph, the call the layout makes for every line it breaks.
#include <platform/gdi/FontMapper.h>
#include <platform/gdi/FontInstance.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

using namespace platform::gdi;

namespace {

const std::string kParagraph =
    "Led a team of six analysts through the migration of the regional sales reporting to a single "
    "warehouse, cutting the monthly close from nine days to four and saving an estimated 1,200 hours a "
    "year; trained new hires, wrote the playbook and presented results to the leadership group.";

LOGFONTA Font(const char* face, LONG height) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

void BM_TextExtent(benchmark::State& state, const char* face, LONG height, int dpi) {
    auto font = GetFontInstance(Font(face, height), dpi, dpi);
    for (auto _ : state) benchmark::DoNotOptimize(font->TextExtentA(kParagraph));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kParagraph.size()));
}

// Every prefix of the paragraph, as a line breaker probing for the break.
void BM_TextExtentPrefixes(benchmark::State& state) {
    auto font = GetFontInstance(Font("Times New Roman", -240), 1440, 1440);
    for (auto _ : state)
        for (size_t n = 1; n <= kParagraph.size(); n += 8)
            benchmark::DoNotOptimize(font->TextExtentA(std::string_view(kParagraph).substr(0, n)));
}

}  // namespace

BENCHMARK_CAPTURE(BM_TextExtent, arial_twips, "Arial", -200, 1440);
BENCHMARK_CAPTURE(BM_TextExtent, times_twips, "Times New Roman", -240, 1440);
BENCHMARK_CAPTURE(BM_TextExtent, arial_screen, "Arial", -13, 96);
BENCHMARK(BM_TextExtentPrefixes);

// Text drawing: a resume line drawn on a screen-sized memory bitmap (glyphs
// rasterised and composited) and on a PDF page at printer resolution (glyphs
// and their text written as PDF), and a paragraph word-wrapped by DrawText.
#include <platform/gdi/DeviceContext.h>

#include <cairo-pdf.h>

namespace {

const std::string kLine = "Senior Financial Analyst, Northwind Traders (2019-2024): reporting, forecasting";

// A 32-bpp memory DC with the font selected; everything is released at the end.
class BenchMemoryDC {
public:
    BenchMemoryDC(int width, int height, const LOGFONTA& font) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        font_ = CreateFontIndirectA(&font);
        oldFont_ = SelectObject(dc_, font_);
        SetBkMode(dc_, TRANSPARENT);
    }
    ~BenchMemoryDC() {
        SelectObject(dc_, oldFont_);
        SelectObject(dc_, oldBitmap_);
        DeleteObject(font_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr, oldFont_ = nullptr;
};

// A PDF page whose output is thrown away, so that only the drawing is timed.
class DiscardedPdfSurface : public Surface {
public:
    DiscardedPdfSurface(int widthDots, int heightDots, int dpi) : size_{widthDots, heightDots} {
        const double points = 72.0 / dpi;
        surface_ = cairo_pdf_surface_create_for_stream(
            [](void*, const unsigned char*, unsigned int) { return CAIRO_STATUS_SUCCESS; }, nullptr,
            widthDots * points, heightDots * points);
        cr_ = cairo_create(surface_);
        cairo_scale(cr_, points, points);
    }
    ~DiscardedPdfSurface() override {
        cairo_destroy(cr_);
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
    }
    SIZE Size() const override { return size_; }
    cairo_t* Cairo() override { return cr_; }
    void NextPage() { cairo_show_page(cr_); }

private:
    SIZE size_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

void BM_DrawTextOutMemory(benchmark::State& state, BYTE quality) {
    LOGFONTA font = Font("Arial", -13);
    font.lfQuality = quality;
    BenchMemoryDC m(1024, 64, font);
    for (auto _ : state) benchmark::DoNotOptimize(TextOutA(m.dc(), 4, 20, kLine.data(), static_cast<int>(kLine.size())));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kLine.size()));
}

void BM_DrawTextWordBreakMemory(benchmark::State& state) {
    BenchMemoryDC m(420, 200, Font("Times New Roman", -16));
    for (auto _ : state) {
        RECT rect{10, 10, 410, 190};
        benchmark::DoNotOptimize(DrawTextA(m.dc(), kParagraph.data(), static_cast<int>(kParagraph.size()), &rect,
                                           DT_WORDBREAK | DT_NOPREFIX));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kParagraph.size()));
}

void BM_DrawTextOutPdf(benchmark::State& state) {
    DeviceCaps caps = DisplayCaps();
    caps.technology = DT_RASPRINTER;
    caps.logPixelsX = caps.logPixelsY = 600;
    caps.horzRes = 5100;
    caps.vertRes = 6600;
    auto dc = std::make_shared<DeviceContext>(DcKind::Printer, caps);
    auto surface = std::make_unique<DiscardedPdfSurface>(caps.horzRes, caps.vertRes, 600);
    DiscardedPdfSurface* page = surface.get();
    dc->surface = std::move(surface);
    const HDC hdc = InsertDC(dc);
    const LOGFONTA lf = Font("Times New Roman", -100);  // 12 points at 600 dpi
    const HFONT font = CreateFontIndirectA(&lf);
    const HGDIOBJ oldFont = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    long drawn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextOutA(hdc, 600, 600 + (drawn % 50) * 110, kLine.data(), static_cast<int>(kLine.size())));
        // A new page now and then keeps the page's content from growing without end.
        if (++drawn % 50 == 0) page->NextPage();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kLine.size()));
    SelectObject(hdc, oldFont);
    DeleteObject(font);
    RemoveGdiObject(hdc);
}

}  // namespace

BENCHMARK_CAPTURE(BM_DrawTextOutMemory, antialiased, BYTE(DEFAULT_QUALITY));
BENCHMARK_CAPTURE(BM_DrawTextOutMemory, nonantialiased, BYTE(NONANTIALIASED_QUALITY));
BENCHMARK(BM_DrawTextWordBreakMemory);
BENCHMARK(BM_DrawTextOutPdf);
