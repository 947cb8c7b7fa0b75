/*
 * Creates dialogs from a template in a given module, optionally rescaled, and paints their
 * background through a canvas hook. WM_CREATE sets the hooks; OnInitDialog then gives the plain
 * controls the library's classes and removes an unneeded video button. Painting, the mustard
 * buttons and the read-only edits all draw on the stored background or the two shared caches,
 * which last until WM_DESTROY. Template, scale and video context must therefore be set before
 * creation.
 */
#include "OwnerDrawDlg.h"

#include "Button2.h"
#include "LibraryImageList.h"
#include "VT10UI02.h"

#include <uisupport/Edit2.h>
#include <uisupport/RescaleDialogTemplate.h>
#include <uisupport/SaveDC.h>
#include <uisupport/Static2.h>
#include <uisupport/TransparentDIBSection.h>

#include <algorithm>
#include <vector>

namespace {

constexpr COLORREF kEditText = RGB(0, 0, 128);
constexpr COLORREF kEditBackground = RGB(255, 255, 255);

// The rescaled copy of a template, locked for one creation and freed after.
class CRescaledTemplate {
public:
    CRescaledTemplate(const CWindowsResource& dialogTemplate, CSize scale)
        : m_hCopy(RescaleDialogTemplate(dialogTemplate, scale.cx, scale.cy)),
          m_pTemplate(m_hCopy ? static_cast<LPCDLGTEMPLATE>(::GlobalLock(m_hCopy)) : nullptr) {}
    ~CRescaledTemplate() {
        if (m_pTemplate != nullptr) ::GlobalUnlock(m_hCopy);
        if (m_hCopy != nullptr) ::GlobalFree(m_hCopy);
    }
    CRescaledTemplate(const CRescaledTemplate&) = delete;
    CRescaledTemplate& operator=(const CRescaledTemplate&) = delete;
    LPCDLGTEMPLATE Get() const { return m_pTemplate; }

private:
    // The handle must stay declared before the pointer: members are initialised in this order, and
    // the pointer is locked from the handle.
    HGLOBAL m_hCopy;
    LPCDLGTEMPLATE m_pTemplate;
};

}  // namespace

IMPLEMENT_DYNAMIC(COwnerDrawDlg, CDialog)

BEGIN_MESSAGE_MAP(COwnerDrawDlg, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_KICKIDLE, &COwnerDrawDlg::OnKickIdle)
    ON_WM_INITMENUPOPUP()
    ON_BN_CLICKED(COwnerDrawDlg::IDC_VIDEO, &COwnerDrawDlg::_OnVideoClicked)
END_MESSAGE_MAP()

COwnerDrawDlg::COwnerDrawDlg(CWindowsResource templateResource, CWnd* pParent)
    : m_templateResource(templateResource) {
    // The base is built by its default constructor, so parent and help id are filled in here; the
    // template is found later through m_templateResource and its own module.
    m_pParentWnd = pParent;
    m_nIDHelp = templateResource.GetID();
    Construct();
}

COwnerDrawDlg::COwnerDrawDlg(UINT nIDTemplate, CWnd* pParent, HINSTANCE hModule)
    : m_templateResource(hModule, nIDTemplate, RT_DIALOG) {
    m_pParentWnd = pParent;
    m_nIDHelp = nIDTemplate;
    Construct();
}

COwnerDrawDlg::COwnerDrawDlg() { Construct(); }

COwnerDrawDlg::~COwnerDrawDlg() = default;

// Holds the defaults common to the three constructors. A scale of (0, 0) means that the template
// is used as it stands. The help id is not touched, since the constructors set it themselves.
void COwnerDrawDlg::Construct() {
    m_pEventHandler = nullptr;
    m_sizeTemplateScale = CSize(0, 0);
    m_backgroundResource = CVT10UI02::GetResource(CVT10UI02::PANEL_BACKGROUND, "PNG");
    m_strVideoContext.Empty();
    m_crTransparent = RGB(0, 0, 255);  // 0xFF0000, stored only
    m_bNineGrid = FALSE;
}

// ---------------------------------------------------------------------------
// Creation.

BOOL COwnerDrawDlg::Create(CWnd* pParent) {
    return Create(m_templateResource.GetID(), pParent, m_templateResource.GetInstanceHandle());
}

BOOL COwnerDrawDlg::Create(UINT nIDTemplate, CWnd* pParent, HINSTANCE hModule) {
    const CWindowsResource dialogTemplate(hModule, nIDTemplate, RT_DIALOG);
    // An unscaled template is used straight from the module's resource. A scaled one is a
    // temporary copy, which needs to last only until CreateDlgIndirect returns, because the
    // controls exist by then.
    if (m_sizeTemplateScale == CSize(0, 0)) {
        HGLOBAL hTemplate = dialogTemplate.Load();
        if (hTemplate == nullptr) return FALSE;
        m_hDialogTemplate = hTemplate;
        const auto* pTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate));
        return pTemplate != nullptr && CreateDlgIndirect(pTemplate, pParent, hModule);
    }
    const CRescaledTemplate copy(dialogTemplate, m_sizeTemplateScale);
    return copy.Get() != nullptr && CreateDlgIndirect(copy.Get(), pParent, hModule);
}

INT_PTR COwnerDrawDlg::DoModal() {
    // With no template name set, CDialog takes the template from the handle or pointer set below
    // and does not search for it by name. Each branch sets one of the two and clears the other.
    m_lpszTemplateName = nullptr;
    if (m_sizeTemplateScale == CSize(0, 0)) {
        HGLOBAL hTemplate = m_templateResource.Load();
        // The value -1 is also what CDialog::DoModal returns when the dialog cannot be created.
        if (hTemplate == nullptr) return -1;
        m_hDialogTemplate = hTemplate;
        m_lpDialogTemplate = nullptr;
        return CDialog::DoModal();
    }
    // The copy is declared at this level so that it lives until the modal loop has ended.
    const CRescaledTemplate copy(m_templateResource, m_sizeTemplateScale);
    if (copy.Get() == nullptr) return -1;
    m_hDialogTemplate = nullptr;
    InitModalIndirect(copy.Get(), m_pParentWnd, nullptr);
    const INT_PTR result = CDialog::DoModal();
    m_lpDialogTemplate = nullptr;  // the copy goes with this scope
    return result;
}

// ---------------------------------------------------------------------------
// Appearance.

void COwnerDrawDlg::SetBackground(const CWindowsResource& image, COLORREF crTransparent, BOOL bNineGrid) {
    // Nothing is repainted here; the picture shows from the next paint. Read-only edits take their
    // background colour once, in SubclassChildren, so a later change of picture does not reach
    // them.
    m_backgroundResource = image;
    m_crTransparent = crTransparent;
    m_bNineGrid = bNineGrid;
}

COLORREF COwnerDrawDlg::GetBackgndColor(CDC*) {
    CTransparentDIBSection image;
    image.LoadFromResource(m_backgroundResource, CTransparentDIBSection::NoTransparency,
                           CTransparentDIBSection::KindFromType);
    // Without a usable picture the colour is that of a plain dialog face. Otherwise the middle
    // pixel stands for the whole: (20, 15) in a 40 x 30 picture.
    if (image.IsEmpty()) return ::GetSysColor(COLOR_BTNFACE);
    const CSize size = image.GetSize();
    return image.GetPixel(size.cx / 2, size.cy / 2);
}

void COwnerDrawDlg::SetMustardButton(CButton2* pButton) {
    if (pButton == nullptr) return;
    pButton->SetImageList(
        1, GetLibraryImageList(m_imageListMgr, CVT10UI02::GetResource(CVT10UI02::MUSTARD_BUTTON_FACES, "PNG"), 4));
    pButton->SetColor(CButton1::PartText, RGB(0, 0, 0));
    // The font belongs to m_fontMgr and the button only uses it, so the dialog must not release it
    // while the button still draws. A button without a window keeps its colours but gets no font,
    // so it is best created first.
    CFont* font = m_fontMgr.GetArialFont(-12, FW_BOLD, 0);
    if (font != nullptr && ::IsWindow(pButton->GetSafeHwnd()))
        pButton->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
}

void COwnerDrawDlg::InvalidateRect(CRect* rect, BOOL bErase) { CCanvasHook::InvalidateRect(rect, bErase); }

BOOL COwnerDrawDlg::Invalidate(BOOL bErase) {
    InvalidateRect(nullptr, bErase);
    return TRUE;
}

void COwnerDrawDlg::UpdateWindow() { CCanvasHook::UpdateWindow(); }

void COwnerDrawDlg::InvalidateChildrenRecursively(CWnd* pWnd) {
    // Null stands for the dialog itself. A window is invalidated before its children, and the walk
    // goes down through all levels.
    if (pWnd == nullptr) pWnd = this;
    if (!::IsWindow(pWnd->GetSafeHwnd())) return;
    InvalidateWindowCallback(pWnd, TRUE);
    for (HWND child = ::GetWindow(pWnd->m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        InvalidateChildrenRecursively(CWnd::FromHandle(child));
}

void COwnerDrawDlg::CanvasDraw(CDC* pDC, const CRect&) { DrawImageOverClient(pDC, m_backgroundResource, m_bNineGrid); }

void COwnerDrawDlg::DrawImageOverClient(CDC* pDC, const CWindowsResource& picture, BOOL bNineGrid) {
    // Both a missing reference and a picture that fails to load leave the canvas as it is.
    if (picture.IsEmpty()) return;
    kvuilib100::CSaveDC saved(pDC);
    CTransparentDIBSection image;
    image.LoadFromResource(picture, CTransparentDIBSection::NoTransparency, CTransparentDIBSection::KindFromType);
    if (image.IsEmpty()) return;
    CRect client;
    GetClientRect(&client);
    if (bNineGrid) {
        image.DrawNineGrid(pDC, client);
    } else {
        const CSize size = image.GetSize();
        image.StretchDraw(pDC, client, CRect(0, 0, size.cx, size.cy));
    }
}

// ---------------------------------------------------------------------------
// Help, video and handler.

COwnerDrawDlg::CEvent* COwnerDrawDlg::SetEventHandler(CEvent* pHandler) {
    // The earlier handler is returned so that the caller can put it back. The dialog does not own
    // the handler, which must stay alive for as long as it is set.
    CEvent* previous = m_pEventHandler;
    m_pEventHandler = pHandler;
    return previous;
}

void COwnerDrawDlg::OnVideoClicked(const char*) {}

void COwnerDrawDlg::_OnVideoClicked() {
    // The handler comes first; the virtual OnVideoClicked runs only when there is no handler or it
    // returns false.
    if (m_pEventHandler != nullptr && m_pEventHandler->HandleVideoClicked(m_strVideoContext)) return;
    OnVideoClicked(m_strVideoContext);
}

void COwnerDrawDlg::DestroyVideoButtonIfNotNeeded() {
    if (!m_strVideoContext.IsEmpty()) return;
    if (HWND video = ::GetDlgItem(m_hWnd, IDC_VIDEO)) {
        // SubclassChildren may already have attached an object to the button, so the window is
        // destroyed through that object if there is one.
        if (CWnd* object = CWnd::FromHandlePermanent(video)) object->DestroyWindow();
        else ::DestroyWindow(video);
    }
}

// ---------------------------------------------------------------------------
// Controls.

void COwnerDrawDlg::SafeEnableChild(CWnd* pChild, BOOL bEnable) {
    if (pChild == nullptr || !::IsWindow(pChild->GetSafeHwnd())) return;
    // Focus has to move before the control is disabled, since a disabled window that keeps it
    // would leave the keyboard without a target.
    if (!bEnable && ::GetFocus() == pChild->m_hWnd) {
        HWND from = pChild->m_hWnd;
        for (;;) {
            HWND next = ::GetNextDlgTabItem(m_hWnd, from, FALSE);
            // The search ends without moving the focus when there is no next control, when it
            // comes round to the child or when it stands still; without these tests it could loop
            // for ever.
            if (next == nullptr || next == pChild->m_hWnd || next == from) break;
            if (::IsWindowEnabled(next)) {
                ::SetFocus(next);
                break;
            }
            from = next;
        }
    }
    pChild->EnableWindow(bEnable);
}

void COwnerDrawDlg::UpdateDialogControlsVirtual(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) {
    UpdateDialogControls(pTarget, bDisableIfNoHandler);
}

// This is the width of the primary screen: 800 itself does not count as small, 799 does.
BOOL COwnerDrawDlg::IsSmallScreen800() { return ::GetSystemMetrics(SM_CXSCREEN) < 800; }

CString COwnerDrawDlg::GetDlgKey(DWORD dwParam) const {
    CString templateName;
    // A template is named by a number or by a string; a number must not be formatted with %s,
    // which would read it as an address.
    const LPCSTR name = m_templateResource.GetName();
    if (IS_INTRESOURCE(name))
        templateName.Format("%d", static_cast<int>(reinterpret_cast<UINT_PTR>(name)));
    else
        templateName.Format("%s", name);
    const CRuntimeClass* runtimeClass = GetRuntimeClass();
    CString key;
    // For module handle 4194304, template and help id 130, no video context and class CKey the
    // text is 4194304\130\130\\CKey\. The handle is a load address, so the key is not fit for
    // storing from one run to the next.
    key.Format("%lld\\%s\\%d\\%s\\%s\\",
               static_cast<long long>(reinterpret_cast<INT_PTR>(m_templateResource.GetInstanceHandle())),
               static_cast<LPCSTR>(templateName), static_cast<int>(m_nIDHelp), static_cast<LPCSTR>(m_strVideoContext),
               runtimeClass != nullptr && runtimeClass->m_lpszClassName ? runtimeClass->m_lpszClassName : "");
    std::vector<CString> childKeys;
    if (::IsWindow(m_hWnd)) {
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
            const CWnd* object = CWnd::FromHandlePermanent(child);
            // Only children with a permanent object of this class family add a key; temporary
            // wrappers and ordinary controls are passed over.
            if (object != nullptr && object->IsKindOf(RUNTIME_CLASS(COwnerDrawDlg)))
                childKeys.push_back(static_cast<const COwnerDrawDlg*>(object)->GetDlgKey(dwParam));
        }
    }
    // Children are met in Z order, which can change while the dialog is open; sorting makes the
    // key independent of it.
    std::stable_sort(childKeys.begin(), childKeys.end(),
                     [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    for (const CString& childKey : childKeys) key += "\\" + childKey;
    return key;
}

void COwnerDrawDlg::DoDataExchange(CDataExchange*) {}

void COwnerDrawDlg::SubclassChildren() {
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Controls that already have an object, such as those attached by a derived class's data
        // exchange, keep it.
        if (CWnd::FromHandlePermanent(child) != nullptr) continue;
        CWnd* window = CWnd::FromHandle(child);
        // The first class that accepts the control takes it, and the remaining ones are not tried.
        if (CButton2::SubclassIfYouCan(window, TRUE) != nullptr) continue;
        if (CStatic2::SubclassIfYouCan(window, TRUE) != nullptr) continue;
        if (CEdit2* edit = SubclassEdit(window, TRUE)) {
            edit->SetColor(CEdit2::colorText, kEditText);
            edit->SetColor(CEdit2::colorBackground, kEditBackground);
            CClientDC dc(this);
            // A read-only edit gets the colour of the background picture's middle, so that it
            // blends into the panel instead of looking like an input field.
            edit->SetColor(CEdit2::colorReadOnlyBackground, GetBackgndColor(&dc));
        }
    }
}

// ---------------------------------------------------------------------------
// Messages.

BOOL COwnerDrawDlg::OnInitDialog() {
    // The base call comes first because it runs the data exchange, which attaches derived classes'
    // own control objects; SubclassChildren then sees them and leaves them alone.
    CDialog::OnInitDialog();
    SubclassChildren();
    DestroyVideoButtonIfNotNeeded();
    return TRUE;
}

int COwnerDrawDlg::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
    // At WM_CREATE the template's controls do not exist yet, so the hooks are in place before the
    // first of them is created. A failed base call returns -1, which stops the creation.
    CCanvasHook::HookWindow(this);
    m_paletteHook.HookWindow(this);
    return 0;
}

void COwnerDrawDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // The background is fitted to the whole client area, so a new size makes all of it out of
    // date. Before the hook is set, the window is invalidated directly.
    if (CCanvasHook::IsHooked())
        Invalidate(TRUE);
    else
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void COwnerDrawDlg::OnDestroy() {
    CDialog::OnDestroy();
    // Fonts and image lists handed out by these caches must not be used after this point.
    m_fontMgr.ReleaseAll();
    m_imageListMgr.ReleaseAll();
    m_nFlags = 0;
}

LRESULT COwnerDrawDlg::OnKickIdle(WPARAM, LPARAM) {
    UpdateDialogControlsVirtual(this, FALSE);
    // Zero tells the modal loop that no further idle calls are wanted until new messages arrive.
    return 0;
}

void COwnerDrawDlg::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    CDialog::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    // The system menu holds window commands, not the dialog's own, and is left to the base class.
    if (bSysMenu || pPopupMenu == nullptr) return;

    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    // The menu that holds the popup: the menu being tracked when the popup
    // is that menu, else the top-level parent's menu when the popup is one
    // of its submenus.
    HMENU hParentMenu = nullptr;
    if (AfxGetThreadState()->m_hTrackingMenu == pPopupMenu->m_hMenu) {
        hParentMenu = pPopupMenu->m_hMenu;
    } else if (CWnd* top = GetTopLevelParent()) {
        if (HMENU hMenu = ::GetMenu(top->m_hWnd)) {
            const int count = ::GetMenuItemCount(hMenu);
            for (int i = 0; i < count; ++i) {
                // The search compares handles, so it finds direct submenus of the menu bar; for a
                // popup nested deeper the parent menu stays null.
                if (::GetSubMenu(hMenu, i) == pPopupMenu->m_hMenu) {
                    hParentMenu = hMenu;
                    break;
                }
            }
        }
    }
    state.m_pParentMenu = hParentMenu ? CMenu::FromHandle(hParentMenu) : nullptr;

    platform::mfc::UpdateMenuItems(state, this, TRUE);
}
