// The catalogue of the image library: every picture of the library is named
// by a key of RESOURCE, and GetResource turns a key into a reference to the
// picture inside this library.  Callers never use the resource ids.
#pragma once
#include <afxwin.h>
#include <uisupport/WindowsResource.h>

class AFX_EXT_CLASS CVt10UI01 {
public:
    // The keys, in table order.  98 is not used; keys 1, 2, 12, 32 and 33
    // name ids that hold no picture.
    enum RESOURCE : int {
        JPEG_4 = 0,
        MISSING_100_A = 1,
        MISSING_100_B = 2,
        BITMAP_6020 = 3,
        BITMAP_6021 = 4,
        BITMAP_6022 = 5,
        BITMAP_6023 = 6,
        IMAGE_6024 = 7,  // a JPEG and a bitmap under one id; the type chooses
        JPEG_6026 = 8,
        BITMAP_6027 = 9,
        BITMAP_6028 = 10,
        BITMAP_6029 = 11,
        MISSING_6030 = 12,
        BITMAP_6031 = 13,
        BITMAP_6033 = 14,
        BITMAP_6034 = 15,
        LEFTCOLUMN_PANEL_TILE = 16,
        BITMAP_6038 = 17,
        BITMAP_6040 = 18,
        BITMAP_6045 = 19,
        BITMAP_6046 = 20,
        BITMAP_6047 = 21,
        BITMAP_6048 = 22,
        BITMAP_6050 = 23,
        BITMAP_6051 = 24,
        BITMAP_6052 = 25,
        BITMAP_6053 = 26,
        BITMAP_6055 = 27,
        BITMAP_6056 = 28,
        VIDEO_PLAYER_IMAGE = 29,
        BITMAP_6061 = 30,
        BITMAP_6063 = 31,
        MISSING_6064 = 32,
        MISSING_6067 = 33,
        JPEG_6068 = 34,
        STYLES_PANEL_BACKGROUND = 35,
        BITMAP_6072 = 36,
        STYLE_LIST_ITEM = 37,
        THEME_LIST_IMAGE = 38,
        BITMAP_6075 = 39,
        BITMAP_6077 = 40,
        BITMAP_6080 = 41,
        BITMAP_6084 = 42,
        JPEG_6087 = 43,
        VIDEO_DIALOG_PICTURE = 44,
        JPEG_6093 = 45,
        BITMAP_6094 = 46,
        BITMAP_6095 = 47,
        BITMAP_6096 = 48,
        BITMAP_6098 = 49,
        BITMAP_6099 = 50,
        BITMAP_6100 = 51,
        BITMAP_6101 = 52,
        BITMAP_6102 = 53,
        BITMAP_6103 = 54,
        BITMAP_6104 = 55,
        BITMAP_6106 = 56,
        JPEG_6108 = 57,
        BITMAP_6110 = 58,
        BITMAP_6112 = 59,
        AUDITOR_BOTTOM_STRIP = 60,
        AUDITOR_TOP_STRIP = 61,
        AUDITOR_OPTIONS_BACKGROUND = 62,
        AUDITOR_CHECKING_BACKGROUND = 63,
        JPEG_6132 = 64,
        JPEG_6137 = 65,
        BENEFITS_LEFT_COLUMN = 66,
        JPEG_6148 = 67,
        JPEG_6149 = 68,
        JPEG_6150 = 69,
        JPEG_6151 = 70,
        JPEG_6152 = 71,
        JPEG_6153 = 72,
        JPEG_6154 = 73,
        JPEG_6155 = 74,
        JPEG_6156 = 75,
        COMMON_LEFT_COLUMN = 76,
        JPEG_6159 = 77,
        JPEG_6160 = 78,
        JPEG_6161 = 79,
        JPEG_6162 = 80,
        CONTACT_BUTTON_ADD = 81,
        BITMAP_6164 = 82,
        BITMAP_6165 = 83,
        CONTACT_BUTTON_EDIT = 84,
        CONTACT_BUTTON_DELETE = 85,
        WIZARD_SCHOOL_LEFT_COLUMN = 86,
        JPEG_6169 = 87,
        JPEG_6170 = 88,
        CONTACT_LEFT_COLUMN = 89,
        AUDITOR_OPTION_GLYPH = 90,
        JPEG_6182 = 91,
        JPEG_6185 = 92,
        WIZARD_TOP_STRIP = 93,
        WIZARD_BOTTOM_STRIP = 94,
        WIZARD_PAGE_BACKGROUND = 95,
        WIZARD_ITEM_GLYPH = 96,
        WIZARD_PROGRESS_IMAGE = 97,
        VIDEO_PANEL_TOP = 99,
        VIDEO_PANEL_BACKGROUND = 100,
        VIDEO_PANEL_BOTTOM = 101,
        PASSWORD_LEFT_COLUMN = 102,
        BITMAP_6199 = 103,
        BAR_IMAGE_TYPE2 = 104,
        BAR_IMAGE_TYPE0 = 105,
        BAR_IMAGE_TYPE1 = 106,
        DIALOG_LEFT_COLUMN = 107,
    };

    // One row of the catalogue: the resource id and its key.
    struct RECORD {
        int nID;
        RESOURCE key;
    };

    static constexpr int RecordCount = 107;
    // The catalogue, one row per key in key order.
    static const RECORD m_lookup[RecordCount];

    CVt10UI01() = delete;
    CVt10UI01& operator=(const CVt10UI01&) { return *this; }

    // A reference to the key's picture in this library under the given type
    // ("JPEG", "PNG" or RT_BITMAP); a key the catalogue lacks gives id 0,
    // which names nothing.
    static CWindowsResource GetResource(RESOURCE key, LPCSTR lpszType);
    // A string of this library's string table; the library has none, so the
    // text is always empty.
    static CString GetString(int nID);

protected:
    static HINSTANCE GetInstanceHandle();
    // The key's resource id; 0 for a key the catalogue does not hold.
    static int GetResourceID(RESOURCE key);
};
