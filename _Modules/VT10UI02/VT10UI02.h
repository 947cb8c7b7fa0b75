// The catalogue of the dialog library: the library's strings, templates and
// pictures are named by a key of RESOURCE, and GetResource turns a key into
// a reference to the resource inside this library.  The library does not
// join the resource chain; everything is found through its own handle.
#pragma once
#include <afxwin.h>
#include <uisupport/WindowsResource.h>

class AFX_EXT_CLASS CVT10UI02 {
public:
    // The keys, in table order.  Several ids carry more than one kind of
    // resource; the type given to GetResource chooses.
    enum RESOURCE : int {
        STRING_CANCEL = 0,
        STRING_HELP = 1,
        STRING_OK = 2,
        STRING_VIDEO = 3,
        STRING_CLICK = 4,
        ID_VIDEO = 5,  // the Video button's control id; no resource of its own
        STRING_CLOSE = 6,
        CHECKBOX_GLYPHS = 7,
        STRING_WORDS_ONLY = 8,
        ID_8006 = 9,
        RADIO_GLYPHS = 10,
        DIALOG_SHEET = 11,
        PNG_8009 = 12,
        ID_8010 = 13,  // a bitmap and a child template under one id
        ID_WIZARD_HELP = 14,
        ID_WIZARD_CANCEL = 15,
        ID_WIZARD_BACK = 16,
        ID_WIZARD_NEXT = 17,
        SHEET_BACKGROUND = 18,  // a PNG; also the wizard's Finish command
        PANEL_BACKGROUND = 19,  // a PNG and the wizard's template
        BITMAP_8018 = 20,
        BITMAP_8019 = 21,
        BITMAP_8020 = 22,
        BITMAP_8021 = 23,
        BITMAP_8022 = 24,
        BITMAP_8023 = 25,
        BITMAP_8024 = 26,
        BITMAP_8025 = 27,
        PUSH_BUTTON_FACES = 28,
        TAB_FACES = 29,
        BITMAP_8028 = 30,
        SHEET_LEFT_COLUMN = 31,
        BITMAP_8030 = 32,
        STD_IMAGE_MOVE_UP_BITMAP = 33,
        STD_IMAGE_MOVE_DOWN_BITMAP = 34,
        DIALOG_TEST_MAIN = 35,
        DIALOG_TEST_PAGE1 = 36,
        ID_8034 = 37,
        DIALOG_TEST_PAGE2 = 38,
        BITMAP_8036 = 39,
        BITMAP_8037 = 40,
        JPEG_8038 = 41,
        JPEG_8039 = 42,
        DIALOG_8040 = 43,
        DIALOG_8041 = 44,
        SIZE_GRIP = 45,
        CLICK_HERE_ARROW = 46,
        MUSTARD_BUTTON_FACES = 47,
        WIZARD_BACK_GLYPH = 48,
        WIZARD_NEXT_GLYPH = 49,
    };

    // One row of the catalogue: the resource id and its key.
    struct RECORD {
        int nID;
        RESOURCE key;
    };

    static constexpr int RecordCount = 50;
    // The catalogue, one row per key in key order.
    static const RECORD m_lookup[RecordCount];

    CVT10UI02() = delete;

    // This library's module handle.
    static HINSTANCE GetInstanceHandle();
    // A reference to the key's resource in this library under the given type
    // (RT_BITMAP, RT_DIALOG, "PNG", "JPEG" ...); a key the catalogue lacks
    // gives id 0, which names nothing.
    static CWindowsResource GetResource(RESOURCE key, LPCSTR lpszType);
    // The string with the key's id from this library; empty when there is
    // none.
    static CString LoadStringA(RESOURCE key);

protected:
    // The key's resource id; 0 for a key the catalogue does not hold.
    static int GetResourceID(RESOURCE key);
};
