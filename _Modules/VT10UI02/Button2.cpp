/*
 * Gives a button its default colours, images and flags according to its window style. Creating or
 * subclassing the window leads to SetDefaultProperties, which picks one of three sets of defaults.
 * Image lists come from the library's bitmaps through m_imageListMgr: slot 1 takes the push-button
 * faces, slot 0 the check-box, radio and arrow images. SetStandardImage overrides these defaults,
 * so it belongs after the window exists.
 */
#include "Button2.h"

#include "LibraryImageList.h"
#include "VT10UI02.h"

namespace {

constexpr DWORD kPushLike = 0x1000;  // BS_PUSHLIKE
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGroupText = RGB(0, 0, 192);
constexpr COLORREF kBoxText = RGB(0, 0, 0);

// The library's bitmap cut into equal images, from the button's own cache.
CImageList* LibraryBitmapList(CSharedImageListMgr& manager, CVT10UI02::RESOURCE key, int count) {
    return GetLibraryImageList(manager, CVT10UI02::GetResource(key, RT_BITMAP), count);
}

}  // namespace

IMPLEMENT_DYNAMIC(CButton2, CButton1)

BEGIN_MESSAGE_MAP(CButton2, CButton1)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CButton2::CButton2() : CButton1(FALSE) {}

CButton2::CButton2(BOOL bAutoDelete) : CButton1(bAutoDelete) {}

CButton2::~CButton2() = default;

CButton2* CButton2::SubclassIfYouCan(CWnd* pWnd, BOOL bAutoDelete) {
    if (pWnd == nullptr || !::IsWindow(pWnd->GetSafeHwnd())) return nullptr;
    char className[21] = {};
    ::GetClassNameA(pWnd->m_hWnd, className, sizeof className);
    // A class name longer than 20 characters arrives cut short, which still cannot match.
    if (_stricmp(className, "BUTTON") != 0) return nullptr;
    const DWORD style = static_cast<DWORD>(::GetWindowLongA(pWnd->m_hWnd, GWL_STYLE));
    if ((style & BS_TYPEMASK) == BS_OWNERDRAW) return nullptr;
    // FromHandlePermanent finds only an object already attached to the window and creates no
    // temporary wrapper.
    CWnd* existing = CWnd::FromHandlePermanent(pWnd->m_hWnd);
    if (existing != nullptr && existing->IsKindOf(RUNTIME_CLASS(CButton2))) return nullptr;
    auto* button = new CButton2(bAutoDelete);
    // SubclassWindow calls PreSubclassWindow, so the defaults are in place once it succeeds. On
    // failure no window refers to the new object, and it is deleted here.
    if (!button->SubclassWindow(pWnd->m_hWnd)) {
        delete button;
        return nullptr;
    }
    return button;
}

BOOL CButton2::SetStandardImage(STD_IMAGE image) {
    CVT10UI02::RESOURCE key;
    switch (image) {
    case STD_IMAGE_MOVE_UP: key = CVT10UI02::STD_IMAGE_MOVE_UP_BITMAP; break;
    case STD_IMAGE_MOVE_DOWN: key = CVT10UI02::STD_IMAGE_MOVE_DOWN_BITMAP; break;
    default: return FALSE;
    }
    SetColor(PartText, kWhite);
    SetFlags(FlagSizeToContent | FlagNoText);
    SetImageList(0, LibraryBitmapList(m_imageListMgr, key, 4));
    // For push buttons the defaults put the faces in this slot, so it is emptied to leave the
    // arrow alone.
    SetImageList(1, nullptr);
    return TRUE;
}

void CButton2::PreSubclassWindow() {
    CButton1::PreSubclassWindow();
    SetDefaultProperties();
}

int CButton2::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    const int result = CButton1::OnCreate(lpCreateStruct);
    // For a window created through this class PreSubclassWindow has already run, so the defaults
    // are applied a second time and must stay repeatable.
    SetDefaultProperties();
    return result;
}

void CButton2::SetDefaultProperties() {
    const DWORD style = GetButtonStyle();
    const bool pushLike = (style & kPushLike) != 0;
    // The mask drops the push-like bit, which is why it is tested separately: 0x1003 masks to 3,
    // BS_AUTOCHECKBOX, yet gets the push-button look.
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: SetDefaultPushButtonProperties(); break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        if (pushLike) SetDefaultPushButtonProperties();
        else SetDefaultRadioAndCheckboxProperties(FALSE);
        break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        if (pushLike) SetDefaultPushButtonProperties();
        else SetDefaultRadioAndCheckboxProperties(TRUE);
        break;
    case BS_GROUPBOX: SetDefaultGroupProperties(); break;
    default: break;  // three-state boxes and the other kinds keep the engine's look
    }
}

void CButton2::SetDefaultPushButtonProperties() {
    SetImageList(1, LibraryBitmapList(m_imageListMgr, CVT10UI02::PUSH_BUTTON_FACES, 4));
    SetColor(PartText, kWhite);
}

void CButton2::SetDefaultGroupProperties() { SetColor(PartText, kGroupText); }

void CButton2::SetDefaultRadioAndCheckboxProperties(BOOL bRadio) {
    SetColor(PartText, kBoxText);
    SetStateColor(PartText, StateDisabled, PALETTERGB(212, 191, 170));
    SetImageList(0, LibraryBitmapList(m_imageListMgr, bRadio ? CVT10UI02::RADIO_GLYPHS : CVT10UI02::CHECKBOX_GLYPHS, 3));
    SetFlags(FlagSizeToContent);
}
