// MessageBeep through SDL's audio: a sine tone of 150 ms with short fades,
// queued on an audio device opened on first use.  Where the machine has no
// audio output the beep is silent: SDL's audio is not started at all, since
// its drivers' libraries report the missing device on the terminal.
#include "SdlBackendBeep.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace platform::user {
namespace {

// Whether there is somewhere to play a sound: a sound server (PulseAudio or
// PipeWire) to connect to, or an ALSA playback device.  An audio driver the
// user chose (SDL_AUDIODRIVER) is tried whatever is found.
bool AudioOutputExists() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (const char* chosen : {"SDL_AUDIODRIVER", "PULSE_SERVER"})
        if (const char* value = std::getenv(chosen); value && *value) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(runtime) / socket, ignored)) return true;
    }
    for (const fs::directory_entry& device : fs::directory_iterator("/dev/snd", ignored)) {
        const std::string name = device.path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
    }
    return false;
}

extern "C" void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes what it cannot find (cards, PCMs of its configuration) to the
// terminal through its error handler: a quiet one takes its place.  The
// library stays loaded, so that SDL's own loading of it shares the handler.
void SilenceAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsaError);
}

}  // namespace

SdlBeeper::~SdlBeeper() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlBeeper::Open() {
    if (tried_) return device_ != 0;
    tried_ = true;
    if (!AudioOutputExists()) return false;
    SilenceAlsa();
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
    if (!Open()) return;  // no audio output: a quiet beep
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
