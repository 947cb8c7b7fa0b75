// The pointer's shape in the sdl backend (private to it).
#pragma once
#include <SDL.h>
#include <windows.h>

#include <map>

namespace platform::user {

// An icon or cursor of the layer as a new 32-bit SDL surface (the caller
// frees it), or null.  The AND mask lets the screen show through where the
// colour is black; where the mask is set over a colour (the platform
// inverts the screen there) the colour is drawn, as SDL has no inverting
// pixels.
SDL_Surface* SurfaceOfIcon(HICON icon);

// SDL cursors for the layer's cursors, made on first use and kept: the
// system cursors (LoadCursor(NULL, IDC_x)) map to the desktop's own shapes,
// any other cursor is made from its image.  Used on the backend's thread.
class SdlCursors {
public:
    SdlCursors() = default;
    SdlCursors(const SdlCursors&) = delete;
    SdlCursors& operator=(const SdlCursors&) = delete;
    ~SdlCursors();

    // Shows `cursor`; null hides the pointer, as SetCursor(NULL) does.
    void Show(HCURSOR cursor);

private:
    SDL_Cursor* Make(HCURSOR cursor);

    std::map<HCURSOR, SDL_Cursor*> made_;
    bool hidden_ = false;
};

}  // namespace platform::user
