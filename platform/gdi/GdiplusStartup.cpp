#include <gdiplus.h>

#include <mutex>
#include <set>

namespace Gdiplus {

namespace {

struct StartupTokens {
    std::mutex lock;
    std::set<ULONG_PTR> live;
    ULONG_PTR next = 1;
};

StartupTokens& Tokens() {
    static StartupTokens tokens;
    return tokens;
}

// The hooks a caller without the background thread runs around its
// message loop: there is no thread's work to take over here.
Status WINAPI NotificationHook(ULONG_PTR* token) {
    if (!token) return InvalidParameter;
    *token = 1;
    return Ok;
}

VOID WINAPI NotificationUnhook(ULONG_PTR) {}

}  // namespace

extern "C" Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                                        GdiplusStartupOutput* output) {
    if (!token || !input) return InvalidParameter;
    if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
    if (input->SuppressBackgroundThread) {
        if (!output) return InvalidParameter;
        output->NotificationHook = NotificationHook;
        output->NotificationUnhook = NotificationUnhook;
    }
    StartupTokens& tokens = Tokens();
    std::lock_guard<std::mutex> guard(tokens.lock);
    *token = tokens.next++;
    tokens.live.insert(*token);
    return Ok;
}

extern "C" VOID WINAPI GdiplusShutdown(ULONG_PTR token) {
    StartupTokens& tokens = Tokens();
    std::lock_guard<std::mutex> guard(tokens.lock);
    tokens.live.erase(token);
}

}  // namespace Gdiplus
