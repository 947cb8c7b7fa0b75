// Test support of the window layer (our own extension): drive windows the
// way a user would, find them, take pictures of them, and script the
// answers of message boxes and of the mail kit.  Works with every display
// backend.  Skips that CI accepts: <platform/test_skip.h>.
#pragma once
#include <platform/test_skip.h>
#include <windows.h>

#include <string>
#include <vector>

namespace platform::testing {

// Runs the current thread's messages (sent, posted, input, paint and the
// timers already due) until none is left, or until `maxMilliseconds` have
// passed.  Returns false when it stopped on the time limit (a window that
// keeps posting to itself, say).  WM_QUIT is left in the queue.
PLATFORM_API bool PumpUntilIdle(DWORD maxMilliseconds = 2000);

// Mouse and keyboard as a user gives them: each call injects the hardware
// events (moving the pointer there first) and pumps until idle.  Points are
// in the client coordinates of `hwnd`; without one, the middle of its
// client area.
PLATFORM_API void Click(HWND hwnd, UINT button = VK_LBUTTON);
PLATFORM_API void Click(HWND hwnd, POINT client, UINT button = VK_LBUTTON);
PLATFORM_API void DoubleClick(HWND hwnd, POINT client, UINT button = VK_LBUTTON);
PLATFORM_API void Drag(HWND hwnd, POINT fromClient, POINT toClient, UINT button = VK_LBUTTON);
PLATFORM_API void MoveMouse(HWND hwnd, POINT client);
PLATFORM_API void Wheel(HWND hwnd, POINT client, int delta);
// A key press and release; `modifiers` are VK_SHIFT, VK_CONTROL and VK_MENU
// keys held around it.
PLATFORM_API void PressKey(UINT vk, std::vector<UINT> modifiers = {});
PLATFORM_API void KeyDown(UINT vk);
PLATFORM_API void KeyUp(UINT vk);
// Types Windows-1252 text into the focus window as key presses (letters,
// digits and the punctuation of the US keyboard, shifted as needed) and,
// for characters no key gives, as text input.
PLATFORM_API void TypeText(const std::string& text);

// Finding windows.  `parent` null searches every top-level window and its
// descendants; otherwise the descendants of `parent`.  Null when none.
PLATFORM_API HWND FindWindowByClass(LPCSTR className, HWND parent = nullptr);
PLATFORM_API HWND FindWindowById(HWND parent, int id);
PLATFORM_API HWND FindWindowByText(LPCSTR text, HWND parent = nullptr);

// Pictures.  A window as it is on screen (its whole window rectangle,
// children and frame included; painting what is pending first), or a
// device context's surface, written as a PNG file.
PLATFORM_API bool SaveWindowPng(HWND hwnd, const std::string& path);
PLATFORM_API bool SaveDcPng(HDC hdc, const std::string& path);

// A picture of a window's client area as its window procedure paints it:
// WM_PRINTCLIENT (with `flags`) into a 32-bit bitmap first filled with
// kUnpainted, a colour no control paints.  The pixels are read as COLORREFs.
class PLATFORM_API ClientPicture {
public:
    static constexpr COLORREF kUnpainted = RGB(1, 2, 3);

    explicit ClientPicture(HWND hwnd, UINT flags = PRF_CLIENT);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The colour at a point; kUnpainted outside the picture.
    COLORREF At(int x, int y) const;
    // How many pixels of `color` the rectangle (clipped to the picture) holds.
    int Count(COLORREF color, RECT r) const;
    int Count(COLORREF color) const { return Count(color, RECT{0, 0, width_, height_}); }
    // The bounding box of the pixels of `color` within `r`; empty when none.
    RECT Bounds(COLORREF color, RECT r) const;
    RECT Bounds(COLORREF color) const { return Bounds(color, RECT{0, 0, width_, height_}); }
    // Whether both pictures agree on every pixel of `r`.
    bool SameAs(const ClientPicture& other, RECT r) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<DWORD> pixels_;
};

// A visible top-level window (WS_OVERLAPPEDWINDOW) to hold the controls a
// test makes, with a window procedure of the test's own (one that records
// what the controls tell their parent, say).  The class is registered the
// first time a parent of that name is made; the window is destroyed, and
// what that sends pumped, when the object goes.
class PLATFORM_API ControlParent {
public:
    struct Options {
        LPCSTR className = "ControlTestParent";
        WNDPROC proc = nullptr;  // DefWindowProcA when null
        RECT at{20, 20, 660, 500};  // screen coordinates
        UINT classStyle = CS_DBLCLKS;
        LPCSTR title = "controls";
    };

    explicit ControlParent(const Options& options);
    ~ControlParent();
    ControlParent(const ControlParent&) = delete;
    ControlParent& operator=(const ControlParent&) = delete;

    // The parent, null when it could not be made.
    HWND Handle() const { return hwnd_; }
    // A visible child control of class `cls` with the id `id` at `at`
    // (parent client coordinates), made for the module `instance` (null for
    // none), with what its creation sends pumped.  Null when it could not
    // be made.
    HWND MakeControl(LPCSTR cls, DWORD style, LPCSTR text, int id, RECT at, DWORD exStyle = 0,
                     HINSTANCE instance = GetModuleHandleA(nullptr)) const;

private:
    HWND hwnd_ = nullptr;
};

// Message boxes: every MessageBox (also under AfxMessageBox) in a headless
// run is recorded and answered by the next scripted answer, or by its
// default button when none is queued.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type = 0;
    UINT helpId = 0;
    int answer = 0;
};
PLATFORM_API void PushMessageBoxAnswer(int answer);
PLATFORM_API void ClearMessageBoxAnswers();
PLATFORM_API std::vector<MessageBoxRecord> RecordedMessageBoxes();
PLATFORM_API void ClearRecordedMessageBoxes();

// The mail kit (MAPISendMail, <mapi.h>): while an answer is set, every
// message that passes the kit's checks is answered as the user would answer
// in the compose window, and nothing is written or started: MAPI_USER_ABORT
// as a cancelled window, SUCCESS_SUCCESS as a sent message, an error code
// as what the mail program reported.  A message the kit refuses (no
// recipient without MAPI_DIALOG, a missing attachment) is refused first, as
// without an answer.  One answer per process, kept until cleared: clear it
// in a test's TearDown.  These two are the mail kit's (platform_mapi): a
// test that calls them links it.
PLATFORM_API void SetMailAnswer(ULONG result);
PLATFORM_API void ClearMailAnswer();

}  // namespace platform::testing

// The scripted answers of the common dialogs.
#include <platform/comdlg/testing.h>
