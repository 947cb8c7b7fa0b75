#include "VT10UI02.h"

#include <platform/module.h>

namespace {

// The library's record of itself as a class-library extension module.  The
// library does not join the resource chain: its resources are found only
// through its own handle, so that they never shadow the program's.
AFX_EXTENSION_MODULE g_extension = {};
HINSTANCE g_hInstance = nullptr;

// Stands in for the library's entry point: process attach when the library
// is loaded, process detach when it is unloaded.
struct LibraryEntry {
    LibraryEntry() {
        HINSTANCE hModule = PlatformModuleFromAddress(this);
        if (AfxInitExtensionModule(g_extension, hModule)) g_hInstance = hModule;
    }
    ~LibraryEntry() {
        AfxTermExtensionModule(g_extension);
        g_hInstance = nullptr;
    }
    LibraryEntry(const LibraryEntry&) = delete;
    LibraryEntry& operator=(const LibraryEntry&) = delete;
};
const LibraryEntry g_entry;

}  // namespace

const CVT10UI02::RECORD CVT10UI02::m_lookup[CVT10UI02::RecordCount] = {
    {8000, STRING_CANCEL},
    {8001, STRING_HELP},
    {8002, STRING_OK},
    {8003, STRING_VIDEO},
    {8004, STRING_CLICK},
    {8004, ID_VIDEO},
    {8005, STRING_CLOSE},
    {8005, CHECKBOX_GLYPHS},
    {8006, STRING_WORDS_ONLY},
    {8006, ID_8006},
    {8007, RADIO_GLYPHS},
    {8008, DIALOG_SHEET},
    {8009, PNG_8009},
    {8010, ID_8010},
    {8012, ID_WIZARD_HELP},
    {8013, ID_WIZARD_CANCEL},
    {8014, ID_WIZARD_BACK},
    {8015, ID_WIZARD_NEXT},
    {8016, SHEET_BACKGROUND},
    {8017, PANEL_BACKGROUND},
    {8018, BITMAP_8018},
    {8019, BITMAP_8019},
    {8020, BITMAP_8020},
    {8021, BITMAP_8021},
    {8022, BITMAP_8022},
    {8023, BITMAP_8023},
    {8024, BITMAP_8024},
    {8025, BITMAP_8025},
    {8026, PUSH_BUTTON_FACES},
    {8027, TAB_FACES},
    {8028, BITMAP_8028},
    {8029, SHEET_LEFT_COLUMN},
    {8030, BITMAP_8030},
    {8031, STD_IMAGE_MOVE_UP_BITMAP},
    {8032, STD_IMAGE_MOVE_DOWN_BITMAP},
    {8033, DIALOG_TEST_MAIN},
    {8034, DIALOG_TEST_PAGE1},
    {8034, ID_8034},
    {8035, DIALOG_TEST_PAGE2},
    {8036, BITMAP_8036},
    {8037, BITMAP_8037},
    {8038, JPEG_8038},
    {8039, JPEG_8039},
    {8040, DIALOG_8040},
    {8041, DIALOG_8041},
    {8042, SIZE_GRIP},
    {8043, CLICK_HERE_ARROW},
    {8009, MUSTARD_BUTTON_FACES},
    {8010, WIZARD_BACK_GLYPH},
    {8011, WIZARD_NEXT_GLYPH},
};

HINSTANCE CVT10UI02::GetInstanceHandle() { return g_hInstance; }

int CVT10UI02::GetResourceID(RESOURCE key) {
    // Built on first use and filled once; it goes when the library unloads.
    static CMap<RESOURCE, RESOURCE, int, int> lookup(10);
    if (lookup.IsEmpty()) {
        lookup.InitHashTable(17);
        for (const RECORD& record : m_lookup) lookup.SetAt(record.key, record.nID);
    }
    int nID = 0;
    return lookup.Lookup(key, nID) ? nID : 0;
}

CWindowsResource CVT10UI02::GetResource(RESOURCE key, LPCSTR lpszType) {
    return CWindowsResource(GetInstanceHandle(), static_cast<UINT>(GetResourceID(key)), lpszType);
}

CString CVT10UI02::LoadStringA(RESOURCE key) {
    CString text;
    const int nID = GetResourceID(key);
    if (nID != 0) text.LoadString(GetInstanceHandle(), static_cast<UINT>(nID));
    return text;
}
