// The sdl backend's beep (private to it): a short tone through SDL's audio.
#pragma once
#include <SDL.h>
#include <windows.h>

#include <mutex>

namespace platform::user {

class SdlBeeper {
public:
    SdlBeeper() = default;
    SdlBeeper(const SdlBeeper&) = delete;
    SdlBeeper& operator=(const SdlBeeper&) = delete;
    ~SdlBeeper();

    // Plays the tone of a MessageBeep type (the MB_ICON* sounds differ in
    // pitch); without an audio output, nothing (and nothing on the
    // terminal either).
    void Beep(UINT type);

private:
    bool Open();

    std::mutex lock_;
    bool tried_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
};

}  // namespace platform::user
