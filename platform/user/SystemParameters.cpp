// SystemParametersInfoA: the system parameters of this process.
//
// The GET actions report the classic look's settings; the SET actions a
// program may use change them for this process only (SPIF_UPDATEINIFILE is
// accepted, but nothing is written anywhere: the desktop's own settings are
// not ours to change).  With SPIF_SENDCHANGE every top-level window gets
// WM_SETTINGCHANGE once the value is stored.  The non-client metrics and
// the high-contrast state are fixed (the layer lays out windows the same on
// every machine), so their SET forms are not offered.
#include "SystemParameters.h"

#include <platform/user/DisplayBackend.h>

#include <cstring>
#include <optional>
#include <vector>

namespace platform::user {

std::mutex& SystemParametersLock() {
    static std::mutex lock;
    return lock;
}

SystemParameterValues& SystemParametersStore() {
    static SystemParameterValues values;
    return values;
}

SystemParameterValues CurrentSystemParameters() {
    std::lock_guard<std::mutex> lock(SystemParametersLock());
    return SystemParametersStore();
}

namespace {

// The work area a program set with SPI_SETWORKAREA; the whole screen otherwise.
std::optional<RECT>& StoredWorkArea() {
    static std::optional<RECT> area;
    return area;
}

RECT WorkArea() {
    {
        std::lock_guard<std::mutex> lock(SystemParametersLock());
        if (StoredWorkArea())
            return *StoredWorkArea();
    }
    SIZE s = Backend().ScreenSize();
    return RECT{0, 0, s.cx, s.cy};
}

// The caption, menu, status and message fonts: the dialog face at 8 points
// (96 dots per inch), the caption's bold.
LOGFONTA DialogFont(LONG weight) {
    LOGFONTA lf{};
    lf.lfHeight = -11;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    return lf;
}

// The structure's size without iPaddedBorderWidth (the older form).
constexpr UINT kOldNonClientMetricsSize = sizeof(NONCLIENTMETRICSA) - sizeof(int);

bool FillNonClientMetrics(NONCLIENTMETRICSA& m) {
    UINT size = m.cbSize;
    if (size != sizeof(NONCLIENTMETRICSA) && size != kOldNonClientMetricsSize)
        return false;
    NONCLIENTMETRICSA out{};
    out.cbSize = size;
    // The sizing border is drawn around a three-pixel frame: SM_CXFRAME is
    // iBorderWidth + 3.  Captions and menu bars report one line more than
    // their buttons (the border below them).
    out.iBorderWidth = GetSystemMetrics(SM_CXFRAME) - 3;
    out.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    out.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    out.iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
    out.iCaptionHeight = GetSystemMetrics(SM_CYCAPTION) - 1;
    out.lfCaptionFont = DialogFont(FW_BOLD);
    out.iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
    out.iSmCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION) - 1;
    out.lfSmCaptionFont = DialogFont(FW_BOLD);
    out.iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
    out.iMenuHeight = GetSystemMetrics(SM_CYMENU) - 1;
    out.lfMenuFont = DialogFont(FW_NORMAL);
    out.lfStatusFont = DialogFont(FW_NORMAL);
    out.lfMessageFont = DialogFont(FW_NORMAL);
    out.iPaddedBorderWidth = 0;
    std::memcpy(&m, &out, size);
    return true;
}

BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

// WM_SETTINGCHANGE to every top-level window, wParam the action.  A window
// of a thread that does not answer within a few seconds is skipped.
void BroadcastSettingChange(UINT action) {
    std::vector<HWND> windows;
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
    for (HWND hwnd : windows) {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(hwnd, WM_SETTINGCHANGE, action, 0, SMTO_ABORTIFHUNG, 5000, &result);
    }
}

bool Fail() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

template <typename T>
bool Put(PVOID pv, T value) {
    if (!pv)
        return Fail();
    *static_cast<T*>(pv) = value;
    return true;
}

// A BOOL setting: GET writes it through pvParam; SET takes it from
// `fromPv` ? pvParam : uiParam (the platform differs by action).
using BoolField = BOOL SystemParameterValues::*;
using UintField = UINT SystemParameterValues::*;
using IntField = int SystemParameterValues::*;

struct Setting {
    UINT get;
    UINT set;      // 0: read-only
    bool fromPv;   // the SET form takes its value in pvParam
    BoolField boolField = nullptr;
    UintField uintField = nullptr;
    IntField intField = nullptr;
    UINT maxValue = 0xFFFFFFFF;  // SET values above it fail
};

const std::vector<Setting>& Settings() {
    using V = SystemParameterValues;
    static const std::vector<Setting> table = {
        {SPI_GETBEEP, SPI_SETBEEP, false, &V::beep},
        {SPI_GETKEYBOARDSPEED, SPI_SETKEYBOARDSPEED, false, nullptr, &V::keyboardSpeed, nullptr, 31},
        {SPI_GETKEYBOARDDELAY, SPI_SETKEYBOARDDELAY, false, nullptr, &V::keyboardDelay, nullptr, 3},
        {SPI_GETMENUDROPALIGNMENT, SPI_SETMENUDROPALIGNMENT, false, &V::menuDropRightAligned},
        {0, SPI_SETDOUBLECLKWIDTH, false, nullptr, nullptr, &V::doubleClickWidth},
        {0, SPI_SETDOUBLECLKHEIGHT, false, nullptr, nullptr, &V::doubleClickHeight},
        {0, SPI_SETDRAGWIDTH, false, nullptr, nullptr, &V::dragWidth},
        {0, SPI_SETDRAGHEIGHT, false, nullptr, nullptr, &V::dragHeight},
        {SPI_GETDRAGFULLWINDOWS, SPI_SETDRAGFULLWINDOWS, false, &V::dragFullWindows},
        {SPI_GETSHOWSOUNDS, SPI_SETSHOWSOUNDS, false, &V::showSounds},
        {SPI_GETKEYBOARDPREF, SPI_SETKEYBOARDPREF, false, &V::keyboardPref},
        {SPI_GETSCREENREADER, SPI_SETSCREENREADER, false, &V::screenReader},
        {SPI_GETMOUSEHOVERWIDTH, SPI_SETMOUSEHOVERWIDTH, false, nullptr, &V::mouseHoverWidth},
        {SPI_GETMOUSEHOVERHEIGHT, SPI_SETMOUSEHOVERHEIGHT, false, nullptr, &V::mouseHoverHeight},
        {SPI_GETMOUSEHOVERTIME, SPI_SETMOUSEHOVERTIME, false, nullptr, &V::mouseHoverTime},
        {SPI_GETWHEELSCROLLLINES, SPI_SETWHEELSCROLLLINES, false, nullptr, &V::wheelScrollLines},
        {SPI_GETMENUSHOWDELAY, SPI_SETMENUSHOWDELAY, false, nullptr, &V::menuShowDelay},
        {SPI_GETWHEELSCROLLCHARS, SPI_SETWHEELSCROLLCHARS, false, nullptr, &V::wheelScrollChars},
        {SPI_GETMENUANIMATION, SPI_SETMENUANIMATION, true, &V::menuAnimation},
        {SPI_GETCOMBOBOXANIMATION, SPI_SETCOMBOBOXANIMATION, true, &V::comboBoxAnimation},
        {SPI_GETLISTBOXSMOOTHSCROLLING, SPI_SETLISTBOXSMOOTHSCROLLING, true, &V::listBoxSmoothScrolling},
        {SPI_GETGRADIENTCAPTIONS, SPI_SETGRADIENTCAPTIONS, true, &V::gradientCaptions},
        {SPI_GETKEYBOARDCUES, SPI_SETKEYBOARDCUES, true, &V::keyboardCues},
        {SPI_GETHOTTRACKING, SPI_SETHOTTRACKING, true, &V::hotTracking},
        {SPI_GETMENUFADE, SPI_SETMENUFADE, true, &V::menuFade},
        {SPI_GETSELECTIONFADE, SPI_SETSELECTIONFADE, true, &V::selectionFade},
        {SPI_GETTOOLTIPANIMATION, SPI_SETTOOLTIPANIMATION, true, &V::toolTipAnimation},
        {SPI_GETTOOLTIPFADE, SPI_SETTOOLTIPFADE, true, &V::toolTipFade},
        {SPI_GETCURSORSHADOW, SPI_SETCURSORSHADOW, true, &V::cursorShadow},
        {SPI_GETFLATMENU, SPI_SETFLATMENU, true, &V::flatMenu},
        {SPI_GETDROPSHADOW, SPI_SETDROPSHADOW, true, &V::dropShadow},
        {SPI_GETUIEFFECTS, SPI_SETUIEFFECTS, true, &V::uiEffects},
        {SPI_GETCARETWIDTH, SPI_SETCARETWIDTH, true, nullptr, &V::caretWidth},
        {SPI_GETFOCUSBORDERWIDTH, SPI_SETFOCUSBORDERWIDTH, true, nullptr, &V::focusBorderWidth},
        {SPI_GETFOCUSBORDERHEIGHT, SPI_SETFOCUSBORDERHEIGHT, true, nullptr, &V::focusBorderHeight},
    };
    return table;
}

// The table's actions; nullopt when the action is not one of them.
std::optional<bool> TableAction(UINT action, UINT uiParam, PVOID pvParam, bool& changed) {
    for (const Setting& s : Settings()) {
        if (s.get != 0 && s.get == action) {
            SystemParameterValues v = CurrentSystemParameters();
            if (s.boolField)
                return Put<BOOL>(pvParam, v.*s.boolField);
            if (s.uintField)
                return Put<UINT>(pvParam, v.*s.uintField);
            return Put<int>(pvParam, v.*s.intField);
        }
        if (s.set == action) {
            UINT value = s.fromPv ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(pvParam)) : uiParam;
            if (value > s.maxValue)
                return Fail();
            ChangeSystemParameters([&](SystemParameterValues& v) {
                if (s.boolField)
                    v.*s.boolField = value != 0;
                else if (s.uintField)
                    v.*s.uintField = value;
                else
                    v.*s.intField = static_cast<int>(value);
            });
            changed = true;
            return true;
        }
    }
    return std::nullopt;
}

bool OtherAction(UINT action, UINT uiParam, PVOID pvParam, bool& changed) {
    switch (action) {
    case SPI_GETWORKAREA:
        return Put<RECT>(pvParam, WorkArea());
    case SPI_SETWORKAREA: {
        // A null rectangle restores the whole screen.
        std::optional<RECT> area;
        if (pvParam) {
            RECT r = *static_cast<const RECT*>(pvParam);
            if (r.right <= r.left || r.bottom <= r.top)
                return Fail();
            area = r;
        }
        std::lock_guard<std::mutex> lock(SystemParametersLock());
        StoredWorkArea() = area;
        changed = true;
        return true;
    }
    case SPI_GETHIGHCONTRAST: {
        auto* hc = static_cast<HIGHCONTRASTA*>(pvParam);
        if (!hc || hc->cbSize != sizeof(HIGHCONTRASTA))
            return Fail();
        // High contrast is off and no high-contrast scheme is installed.
        static char noScheme[1] = "";
        hc->dwFlags = 0;
        hc->lpszDefaultScheme = noScheme;
        return true;
    }
    case SPI_GETNONCLIENTMETRICS: {
        auto* m = static_cast<NONCLIENTMETRICSA*>(pvParam);
        if (!m || !FillNonClientMetrics(*m))
            return Fail();
        return true;
    }
    case SPI_GETICONTITLELOGFONT:
        if (uiParam != 0 && uiParam != sizeof(LOGFONTA))
            return Fail();
        return Put<LOGFONTA>(pvParam, DialogFont(FW_NORMAL));
    case SPI_SETDOUBLECLICKTIME:
        StoreDoubleClickTime(uiParam);
        changed = true;
        return true;
    case SPI_GETBORDER:
        return Put<int>(pvParam, GetSystemMetrics(SM_CXFRAME) - 3);
    case SPI_GETICONTITLEWRAP:
    case SPI_GETFONTSMOOTHING:
        return Put<BOOL>(pvParam, TRUE);
    case SPI_GETCLIENTAREAANIMATION:
        return Put<BOOL>(pvParam, FALSE);
    default:
        return Fail();
    }
}

}  // namespace
}  // namespace platform::user

extern "C" BOOL WINAPI SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
    using namespace platform::user;
    bool changed = false;
    bool ok;
    if (auto r = TableAction(uiAction, uiParam, pvParam, changed))
        ok = *r;
    else
        ok = OtherAction(uiAction, uiParam, pvParam, changed);
    if (ok && changed && (fWinIni & SPIF_SENDCHANGE))
        BroadcastSettingChange(uiAction);
    return ok ? TRUE : FALSE;
}
