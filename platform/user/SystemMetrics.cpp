// GetSystemMetrics: the classic look at 96 dots per inch.
//
// Every size is fixed, so that windows are laid out the same on every
// machine; only the screen comes from the display backend.  The work area
// is the whole screen (there is no task bar to leave room for) unless a
// program set another with SPI_SETWORKAREA.
#include <platform/user/DisplayBackend.h>
#include "SystemParameters.h"

namespace {

// The classic scheme's element sizes.  The caption is 18 pixels and the
// caption metric reports it with the border line below it (19); the menu
// bar likewise (18 + 1).  The small caption is 14 + 1.
constexpr int kBorder = 1;
constexpr int kEdge = 2;
constexpr int kFixedFrame = 3;
constexpr int kSizeFrame = 4;
constexpr int kCaption = 19;
constexpr int kSmallCaption = 15;
constexpr int kCaptionButton = 18;
constexpr int kSmallCaptionButtonWidth = 12;
constexpr int kSmallCaptionButtonHeight = 14;
constexpr int kMenu = 19;
constexpr int kMenuButton = 18;
constexpr int kScroll = 16;
constexpr int kThumb = 16;
constexpr int kIcon = 32;
constexpr int kSmallIcon = 16;
constexpr int kCursor = 32;
constexpr int kMenuCheck = 13;
constexpr int kIconSpacing = 75;
// A minimised window, and the grid minimised windows are arranged on.
constexpr int kMinimizedWidth = 160;
constexpr int kMinimizedHeight = 24;
// The smallest a sizable overlapped window can be made: room for the
// caption buttons and a little of the title.
constexpr int kMinTrackWidth = 112;
constexpr int kMinTrackHeight = 27;

}  // namespace

extern "C" int WINAPI GetSystemMetrics(int nIndex) {
    auto screen = [] { return platform::user::Backend().ScreenSize(); };
    auto workArea = [] {
        RECT r{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
        return SIZE{r.right - r.left, r.bottom - r.top};
    };
    switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
        return screen().cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return screen().cy;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
        return 0;
    // The client area of a full-screen window: the work area less a caption.
    case SM_CXFULLSCREEN:
        return workArea().cx;
    case SM_CYFULLSCREEN:
        return workArea().cy - kCaption;
    // A maximised window covers the work area with its sizing frame outside it.
    case SM_CXMAXIMIZED:
        return workArea().cx + 2 * kSizeFrame;
    case SM_CYMAXIMIZED:
        return workArea().cy + 2 * kSizeFrame;
    case SM_CXMAXTRACK:
        return screen().cx + 2 * kSizeFrame;
    case SM_CYMAXTRACK:
        return screen().cy + 2 * kSizeFrame;

    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return kScroll;
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return kThumb;
    case SM_CYCAPTION:
        return kCaption;
    case SM_CYSMCAPTION:
        return kSmallCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return kBorder;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return kEdge;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return kFixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kSizeFrame;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return kCaptionButton;
    case SM_CXSMSIZE:
        return kSmallCaptionButtonWidth;
    case SM_CYSMSIZE:
        return kSmallCaptionButtonHeight;
    case SM_CYMENU:
        return kMenu;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return kMenuButton;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return kMenuCheck;
    case SM_CXICON:
    case SM_CYICON:
        return kIcon;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return kSmallIcon;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return kCursor;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return kIconSpacing;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return kMinTrackWidth;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return kMinTrackHeight;
    case SM_CXMINIMIZED:
    case SM_CXMINSPACING:
        return kMinimizedWidth;
    case SM_CYMINIMIZED:
    case SM_CYMINSPACING:
        return kMinimizedHeight;
    // The double-click and drag rectangles follow SystemParametersInfo.
    case SM_CXDOUBLECLK:
        return platform::user::CurrentSystemParameters().doubleClickWidth;
    case SM_CYDOUBLECLK:
        return platform::user::CurrentSystemParameters().doubleClickHeight;
    case SM_CXDRAG:
        return platform::user::CurrentSystemParameters().dragWidth;
    case SM_CYDRAG:
        return platform::user::CurrentSystemParameters().dragHeight;
    case SM_MENUDROPALIGNMENT:
        return platform::user::CurrentSystemParameters().menuDropRightAligned ? 1 : 0;
    case SM_SHOWSOUNDS:
        return platform::user::CurrentSystemParameters().showSounds ? 1 : 0;
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER:
        return 1;
    case SM_ARRANGE:
        return ARW_BOTTOMLEFT | ARW_LEFT;
    case SM_CXPADDEDBORDER:
        return 0;

    // The machine: one monitor, a three-button wheel mouse, no pen, no
    // double-byte text, no remote session.
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_MOUSEHORIZONTALWHEELPRESENT:
    case SM_CMONITORS:
    case SM_SAMEDISPLAYFORMAT:
    case SM_NETWORK:
    case SM_CARETBLINKINGENABLED:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_CYKANJIWINDOW:
    case SM_DEBUG:
    case SM_SWAPBUTTON:
    case SM_PENWINDOWS:
    case SM_DBCSENABLED:
    case SM_SECURE:
    case SM_CLEANBOOT:
    case SM_SLOWMACHINE:
    case SM_MIDEASTENABLED:
    case SM_IMMENABLED:
    case SM_TABLETPC:
    case SM_MEDIACENTER:
    case SM_STARTER:
    case SM_SERVERR2:
    case SM_DIGITIZER:
    case SM_MAXIMUMTOUCHES:
    case SM_REMOTESESSION:
    case SM_SHUTTINGDOWN:
    case SM_REMOTECONTROL:
        return 0;
    default:
        return 0;
    }
}
