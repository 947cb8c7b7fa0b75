// Cursor shapes of the sdl backend.
#include "SdlBackendCursor.h"

#include <platform/gdi/Icon.h>

namespace platform::user {
namespace {

struct SystemShape {
    LPCSTR id;
    SDL_SystemCursor shape;
};

const SystemShape kSystemShapes[] = {
    {IDC_ARROW, SDL_SYSTEM_CURSOR_ARROW},        {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},
    {IDC_WAIT, SDL_SYSTEM_CURSOR_WAIT},          {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR},
    {IDC_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENWSE},  {IDC_SIZENESW, SDL_SYSTEM_CURSOR_SIZENESW},
    {IDC_SIZEWE, SDL_SYSTEM_CURSOR_SIZEWE},      {IDC_SIZENS, SDL_SYSTEM_CURSOR_SIZENS},
    {IDC_SIZEALL, SDL_SYSTEM_CURSOR_SIZEALL},    {IDC_SIZE, SDL_SYSTEM_CURSOR_SIZEALL},
    {IDC_HAND, SDL_SYSTEM_CURSOR_HAND},          {IDC_NO, SDL_SYSTEM_CURSOR_NO},
    {IDC_APPSTARTING, SDL_SYSTEM_CURSOR_WAITARROW},
};

}  // namespace

SDL_Surface* SurfaceOfIcon(HICON handle) {
    const auto icon = gdi::LookupIcon(handle);
    if (!icon || icon->Width() <= 0 || icon->Height() <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, icon->Width(), icon->Height(), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    for (int y = 0; y < icon->Height(); ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < icon->Width(); ++x) {
            Uint32 pixel = icon->ColorAt(x, y);
            if (!icon->HasAlpha()) {
                const bool masked = icon->MaskAt(x, y);
                const bool black = (pixel & 0x00FFFFFF) == 0;
                pixel = (masked && black) ? 0 : (pixel | 0xFF000000u);
            }
            row[x] = pixel;
        }
    }
    return surface;
}

namespace {

SDL_Cursor* FromImage(HCURSOR cursor) {
    SDL_Surface* surface = SurfaceOfIcon(reinterpret_cast<HICON>(cursor));
    if (!surface) return nullptr;
    const POINT hot = gdi::LookupIcon(reinterpret_cast<HICON>(cursor))->Hotspot();
    SDL_Cursor* made = SDL_CreateColorCursor(surface, hot.x, hot.y);
    SDL_FreeSurface(surface);
    return made;
}

}  // namespace

SdlCursors::~SdlCursors() {
    for (auto& [handle, cursor] : made_) {
        if (cursor) SDL_FreeCursor(cursor);
    }
}

SDL_Cursor* SdlCursors::Make(HCURSOR cursor) {
    for (const SystemShape& s : kSystemShapes) {
        if (LoadCursorA(nullptr, s.id) == cursor) return SDL_CreateSystemCursor(s.shape);
    }
    if (SDL_Cursor* made = FromImage(cursor)) return made;
    return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
}

void SdlCursors::Show(HCURSOR cursor) {
    if (!cursor) {
        SDL_ShowCursor(SDL_DISABLE);
        hidden_ = true;
        return;
    }
    auto it = made_.find(cursor);
    if (it == made_.end()) it = made_.emplace(cursor, Make(cursor)).first;
    if (it->second) SDL_SetCursor(it->second);
    if (hidden_) {
        SDL_ShowCursor(SDL_ENABLE);
        hidden_ = false;
    }
}

}  // namespace platform::user
