#include "Vt10UI01.h"

#include <uisupport/CatalogueLookup.h>
#include <uisupport/ExtensionModuleEntry.h>

namespace {

// The library's entry; it does not join the resource chain, so that its
// resources never shadow the program's.
const CExtensionModuleEntry g_entry;

}  // namespace

const CVt10UI01::RECORD CVt10UI01::m_lookup[CVt10UI01::RecordCount] = {
    {4, JPEG_4},
    {100, MISSING_100_A},
    {100, MISSING_100_B},
    {6020, BITMAP_6020},
    {6021, BITMAP_6021},
    {6022, BITMAP_6022},
    {6023, BITMAP_6023},
    {6024, IMAGE_6024},
    {6026, JPEG_6026},
    {6027, BITMAP_6027},
    {6028, BITMAP_6028},
    {6029, BITMAP_6029},
    {6030, MISSING_6030},
    {6031, BITMAP_6031},
    {6033, BITMAP_6033},
    {6034, BITMAP_6034},
    {6035, LEFTCOLUMN_PANEL_TILE},
    {6038, BITMAP_6038},
    {6040, BITMAP_6040},
    {6045, BITMAP_6045},
    {6046, BITMAP_6046},
    {6047, BITMAP_6047},
    {6048, BITMAP_6048},
    {6050, BITMAP_6050},
    {6051, BITMAP_6051},
    {6052, BITMAP_6052},
    {6053, BITMAP_6053},
    {6055, BITMAP_6055},
    {6056, BITMAP_6056},
    {6059, VIDEO_PLAYER_IMAGE},
    {6061, BITMAP_6061},
    {6063, BITMAP_6063},
    {6064, MISSING_6064},
    {6067, MISSING_6067},
    {6068, JPEG_6068},
    {6071, STYLES_PANEL_BACKGROUND},
    {6072, BITMAP_6072},
    {6073, STYLE_LIST_ITEM},
    {6074, THEME_LIST_IMAGE},
    {6075, BITMAP_6075},
    {6077, BITMAP_6077},
    {6080, BITMAP_6080},
    {6084, BITMAP_6084},
    {6087, JPEG_6087},
    {6091, VIDEO_DIALOG_PICTURE},
    {6093, JPEG_6093},
    {6094, BITMAP_6094},
    {6095, BITMAP_6095},
    {6096, BITMAP_6096},
    {6098, BITMAP_6098},
    {6099, BITMAP_6099},
    {6100, BITMAP_6100},
    {6101, BITMAP_6101},
    {6102, BITMAP_6102},
    {6103, BITMAP_6103},
    {6104, BITMAP_6104},
    {6106, BITMAP_6106},
    {6108, JPEG_6108},
    {6110, BITMAP_6110},
    {6112, BITMAP_6112},
    {6118, AUDITOR_BOTTOM_STRIP},
    {6119, AUDITOR_TOP_STRIP},
    {6120, AUDITOR_OPTIONS_BACKGROUND},
    {6121, AUDITOR_CHECKING_BACKGROUND},
    {6132, JPEG_6132},
    {6137, JPEG_6137},
    {6147, BENEFITS_LEFT_COLUMN},
    {6148, JPEG_6148},
    {6149, JPEG_6149},
    {6150, JPEG_6150},
    {6151, JPEG_6151},
    {6152, JPEG_6152},
    {6153, JPEG_6153},
    {6154, JPEG_6154},
    {6155, JPEG_6155},
    {6156, JPEG_6156},
    {6157, COMMON_LEFT_COLUMN},
    {6159, JPEG_6159},
    {6160, JPEG_6160},
    {6161, JPEG_6161},
    {6162, JPEG_6162},
    {6163, CONTACT_BUTTON_ADD},
    {6164, BITMAP_6164},
    {6165, BITMAP_6165},
    {6166, CONTACT_BUTTON_EDIT},
    {6167, CONTACT_BUTTON_DELETE},
    {6168, WIZARD_SCHOOL_LEFT_COLUMN},
    {6169, JPEG_6169},
    {6170, JPEG_6170},
    {6171, CONTACT_LEFT_COLUMN},
    {6181, AUDITOR_OPTION_GLYPH},
    {6182, JPEG_6182},
    {6185, JPEG_6185},
    {6202, WIZARD_TOP_STRIP},
    {6201, WIZARD_BOTTOM_STRIP},
    {6200, WIZARD_PAGE_BACKGROUND},
    {6189, WIZARD_ITEM_GLYPH},
    {6190, WIZARD_PROGRESS_IMAGE},
    {6193, VIDEO_PANEL_TOP},
    {6194, VIDEO_PANEL_BACKGROUND},
    {6195, VIDEO_PANEL_BOTTOM},
    {6198, PASSWORD_LEFT_COLUMN},
    {6199, BITMAP_6199},
    {6203, BAR_IMAGE_TYPE2},
    {6204, BAR_IMAGE_TYPE0},
    {6205, BAR_IMAGE_TYPE1},
    {6206, DIALOG_LEFT_COLUMN},
};

HINSTANCE CVt10UI01::GetInstanceHandle() { return g_entry.GetInstanceHandle(); }

int CVt10UI01::GetResourceID(RESOURCE key) {
    // Built on first use and filled once; it goes when the library unloads.
    static CMap<RESOURCE, RESOURCE, int, int> lookup(10);
    return LookupCatalogueID(lookup, m_lookup, key);
}

CWindowsResource CVt10UI01::GetResource(RESOURCE key, LPCSTR lpszType) {
    return CWindowsResource(GetInstanceHandle(), static_cast<UINT>(GetResourceID(key)), lpszType);
}

CString CVt10UI01::GetString(int nID) {
    CString text;
    text.LoadString(GetInstanceHandle(), static_cast<UINT>(nID));
    return text;
}
