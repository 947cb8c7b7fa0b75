// What hosts know of the rich-text control's COM identity: its class, its
// property page, its type library and its dispatch and event interfaces,
// and the ProgIDs they are registered under.
#pragma once

#include <guiddef.h>

// {36AB2340-0A3A-11CF-BCEB-02608C0F6057}
inline constexpr GUID LIBID_QLT32Lib = {0x36AB2340, 0x0A3A, 0x11CF, {0xBC, 0xEB, 0x02, 0x60, 0x8C, 0x0F, 0x60, 0x57}};
// {36AB2341-0A3A-11CF-BCEB-02608C0F6057}
inline constexpr IID DIID__DQLT32 = {0x36AB2341, 0x0A3A, 0x11CF, {0xBC, 0xEB, 0x02, 0x60, 0x8C, 0x0F, 0x60, 0x57}};
// {36AB2342-0A3A-11CF-BCEB-02608C0F6057}
inline constexpr IID DIID__DQLT32Events = {0x36AB2342, 0x0A3A, 0x11CF,
                                           {0xBC, 0xEB, 0x02, 0x60, 0x8C, 0x0F, 0x60, 0x57}};
// {36AB2343-0A3A-11CF-BCEB-02608C0F6057}
inline constexpr CLSID CLSID_QLT32Ctrl = {0x36AB2343, 0x0A3A, 0x11CF, {0xBC, 0xEB, 0x02, 0x60, 0x8C, 0x0F, 0x60, 0x57}};
// {36AB2344-0A3A-11CF-BCEB-02608C0F6057}
inline constexpr CLSID CLSID_QLT32PropPage = {0x36AB2344, 0x0A3A, 0x11CF,
                                              {0xBC, 0xEB, 0x02, 0x60, 0x8C, 0x0F, 0x60, 0x57}};

inline constexpr char kQlt32CtrlProgId[] = "KvQLT32.QLT32Ctrl.1";
inline constexpr char kQlt32PropPageProgId[] = "QLT32.QLT32PropPage.1";
// The type library's version.
inline constexpr unsigned short kQlt32LibMajor = 1;
inline constexpr unsigned short kQlt32LibMinor = 0;

// The DISPIDs of the control's custom events (their positions in the event
// table); the stock events keep their standard DISPIDs.
enum QltEventDispid : long {
    kEvQLTChange = 1,
    kEvQLTError,
    kEvQLTGet,
    kEvQLTPut,
    kEvQLTVScrollClick,
    kEvDropFile,
    kEvDropFileStart,
    kEvExternOleAction,
    kEvPrintEndPage,
    kEvPrintStartPage,
    kEvPrintThisPage,
    kEvQLTHScrollClick,
    kEvNotifyEvent,
    kEvRequestWidthResize,
    kEvFireFocusChanged,
};

#include <windows.h>

#include <cstdint>

// The message-filter record (code 0x700) of the NotifyEvent event: a key
// or mouse message offered to the host before the engine handles it.  The
// host may change message, wParam and lParam; the control goes on with
// them.  NotifyEvent's lParam is the record's address, passed whole (64
// bits).
struct QLTMSGFILTER {
    HWND window;
    int32_t id;
    int32_t code;  // 0x700
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
inline constexpr int32_t kQltMsgFilterCode = 0x700;
inline constexpr int32_t kQltRequestResizeCode = 0x701;
