// The system cursor the GDI layer's drawings leave out: IDC_ICON, the
// empty icon frame.  It joins the shared images under the name LoadCursor
// looks up (a null module, "#32641"), so that LoadCursor(NULL, IDC_ICON)
// finds it like the other IDC_ cursors.
#include <platform/gdi/Icon.h>

#include <windows.h>

namespace platform::user {
namespace {

HCURSOR MakeIconFrameCursor() {
    constexpr int n = gdi::kCursorSize;
    std::vector<gdi::Bgra> color(static_cast<size_t>(n) * n, gdi::BgraFromColorRef(RGB(0, 0, 0), 255));
    std::vector<uint8_t> mask(static_cast<size_t>(n) * n, 1);
    // A square of 16 pixels: a black frame two pixels wide, white inside.
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) {
            const size_t i = static_cast<size_t>(y) * n + x;
            mask[i] = 0;
            const bool frame = x < 10 || x >= 22 || y < 10 || y >= 22;
            color[i] = gdi::BgraFromColorRef(frame ? RGB(0, 0, 0) : RGB(255, 255, 255), 255);
        }
    auto cursor = std::make_shared<gdi::IconObject>(n, n, std::move(color), std::move(mask), false, true, false,
                                                    POINT{16, 16});
    cursor->shared = true;
    cursor->MarkStock();
    return gdi::InsertIcon(std::move(cursor));
}

struct Registrar {
    Registrar() {
        LPCSTR id = IDC_ICON;
        if (gdi::SystemCursor(reinterpret_cast<ULONG_PTR>(id))) return;  // drawn by the GDI layer after all
        if (HCURSOR cursor = MakeIconFrameCursor())
            gdi::RememberSharedImage(nullptr, gdi::ResourceKeyOf(id), IMAGE_CURSOR, gdi::kCursorSize,
                                     gdi::kCursorSize, cursor);
    }
};
const Registrar registrar;

}  // namespace
}  // namespace platform::user
