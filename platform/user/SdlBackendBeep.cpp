// MessageBeep through SDL's audio: a sine tone of 150 ms with short fades,
// queued on an audio device opened on first use.
#include "SdlBackendBeep.h"

#include <cmath>
#include <numbers>
#include <cstdio>
#include <vector>

namespace platform::user {

SdlBeeper::~SdlBeeper() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlBeeper::Open() {
    if (tried_) return device_ != 0;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlBeeper::Beep(UINT type) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!Open()) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
        return;
    }
    // The icon sounds of message boxes, told apart by pitch.
    double frequency = 880.0;
    switch (type & 0xF0) {
    case 0x10: frequency = 392.0; break;  // MB_ICONHAND: stop
    case 0x20: frequency = 660.0; break;  // MB_ICONQUESTION
    case 0x30: frequency = 523.0; break;  // MB_ICONEXCLAMATION
    case 0x40: frequency = 784.0; break;  // MB_ICONASTERISK
    default: break;
    }
    const int samples = rate_ * 150 / 1000;
    const int fade = rate_ * 10 / 1000;
    std::vector<Sint16> tone(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        double envelope = 1.0;
        if (i < fade) envelope = static_cast<double>(i) / fade;
        if (samples - i < fade) envelope = static_cast<double>(samples - i) / fade;
        tone[static_cast<size_t>(i)] =
            static_cast<Sint16>(std::sin(2.0 * std::numbers::pi * frequency * i / rate_) * envelope * 8000.0);
    }
    SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(Sint16)));
}

}  // namespace platform::user
