// COleControlContainer: the sites of one window's controls, the ambient
// properties the window gives them, UI activation and focus among them,
// and the in-place frame and container interfaces they see.
#include <afxocc.h>

#include <platform/com/ComObject.h>
#include <platform/text.h>

#include "OleControlSiteMetrics.h"

#include <algorithm>
#include <cstring>

// Holds a list of control sites and answers the calls that the sites and their controls make back
// to the window. CreateControl puts a site in m_sites, and the site must leave through RemoveSite
// when it closes, since teardown runs until the list is empty. Ambient values are built on request
// in GetAmbientProp, while a colour change is stored first and then broadcast, so that a control
// asking again gets the new value. m_pSiteUIActive and m_pSiteFocus point into the same list and
// are cleared with the site. The nested interface objects reach this shared state through
// m_pOwner.
BEGIN_INTERFACE_MAP(COleControlContainer, CCmdTarget)
INTERFACE_PART(COleControlContainer, IID_IOleInPlaceFrame, OleIPFrame)
INTERFACE_PART(COleControlContainer, IID_IOleInPlaceUIWindow, OleIPFrame)
INTERFACE_PART(COleControlContainer, IID_IOleWindow, OleIPFrame)
INTERFACE_PART(COleControlContainer, IID_IOleContainer, OleContainer)
INTERFACE_PART(COleControlContainer, IID_IParseDisplayName, OleContainer)
END_INTERFACE_MAP()

COleControlContainer::COleControlContainer(CWnd* pWnd)
    : m_pWnd(pWnd),
      m_crBack(static_cast<COLORREF>(0x80000000 | COLOR_BTNFACE)),
      m_crFore(static_cast<COLORREF>(0x80000000 | COLOR_BTNTEXT)) {}

// The sites close first, while the list and the active object are still there for calls made
// during closing. The active object's reference, taken in SetActiveObject, is given up last.
COleControlContainer::~COleControlContainer() {
    DestroyAllSites();
    if (m_pActiveObject != nullptr) m_pActiveObject->Release();
}

BOOL COleControlContainer::CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle,
                                         const RECT& rect, UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey,
                                         COleControlSite** ppNewSite) {
    // Cleared before any check, so that a caller who passes ppNewSite gets null on each path that
    // returns FALSE.
    if (ppNewSite != nullptr) *ppNewSite = nullptr;
    if (m_pWnd == nullptr || m_pWnd->GetSafeHwnd() == nullptr) return FALSE;
    COccManager* pManager = AfxGetOccManager();
    // The control manager, if there is one, chooses the site's class; otherwise a plain
    // COleControlSite is used.
    COleControlSite* pSite = pManager != nullptr ? pManager->CreateSite(this) : new COleControlSite(this);
    if (pSite == nullptr) return FALSE;
    // The site is listed before its control exists, so calls the control makes during creation can
    // already find it here. The list now holds the reference that RemoveSite releases.
    m_sites.push_back(pSite);
    const HRESULT hr =
        pSite->CreateControl(pWndCtrl, clsid, lpszWindowName, dwStyle, &rect, nID, pPersist, bStorage, bstrLicKey);
    if (FAILED(hr)) {
        // The site is already listed, so a failed creation is undone by closing the site and not
        // by deleting it directly.
        pSite->DestroyControl();
        return FALSE;
    }
    if (ppNewSite != nullptr) *ppNewSite = pSite;
    return TRUE;
}

// Returns the first match in list order: if two controls share an ID, the one created earlier is
// found.
COleControlSite* COleControlContainer::FindItem(UINT nID) const {
    for (COleControlSite* pSite : m_sites)
        if (pSite->m_nID == nID) return pSite;
    return nullptr;
}

COleControlSite* COleControlContainer::FindSite(HWND hWnd) const {
    // Without this check a null handle would match a site whose m_hWnd is null.
    if (hWnd == nullptr) return nullptr;
    for (COleControlSite* pSite : m_sites)
        if (pSite->m_hWnd == hWnd) return pSite;
    return nullptr;
}

void COleControlContainer::RemoveSite(COleControlSite* pSite) {
    auto it = std::find(m_sites.begin(), m_sites.end(), pSite);
    // A site that is not listed is left alone, so a second call for the same site cannot release
    // the container's reference twice.
    if (it == m_sites.end()) return;
    m_sites.erase(it);
    if (m_pSiteUIActive == pSite) m_pSiteUIActive = nullptr;
    if (m_pSiteFocus == pSite) m_pSiteFocus = nullptr;
    // The back pointer goes before the release, because the release may destroy the site, and a
    // site kept alive by someone else must not reach a container that has dropped it.
    pSite->m_pCtrlCont = nullptr;
    pSite->InternalRelease();  // the container's reference
}

void COleControlContainer::DestroyAllSites() {
    // Each site leaves the list as it closes.
    while (!m_sites.empty()) m_sites.back()->DestroyControl();
}

void COleControlContainer::CloseContainer() {
    DestroyAllSites();
    // The window's pointer is cleared only if it still names this container, so one attached since
    // then is kept.
    if (m_pWnd != nullptr && m_pWnd->m_pCtrlCont == this) m_pWnd->m_pCtrlCont = nullptr;
    m_pWnd = nullptr;
    // This may be the last reference, so no member may be used after it.
    ExternalRelease();
}

namespace {

// An ambient colour as an OLE colour (a system colour stays one, so that
// the control follows the system's scheme).
void ColorVariant(VARIANT* pv, COLORREF color) {
    pv->vt = VT_I4;
    pv->lVal = static_cast<LONG>(color);
}

void BoolVariant(VARIANT* pv, bool value) {
    pv->vt = VT_BOOL;
    pv->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The container window's font (its WM_GETFONT, or the default GUI font)
// as a standard font object.
LPFONTDISP ContainerFont(CWnd* pWnd) {
    // The font belongs to the window or the system. It is only read here, and the handle must not
    // be deleted.
    HFONT hFont = pWnd != nullptr ? reinterpret_cast<HFONT>(pWnd->SendMessage(WM_GETFONT)) : nullptr;
    if (hFont == nullptr) hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    if (hFont == nullptr || ::GetObjectA(hFont, sizeof lf, &lf) == 0) return nullptr;
    const int dpi = platform::mfc::ScreenDpi(LOGPIXELSY);
    // A negative lfHeight gives the character height and a positive one the cell height; only the
    // size is used from here on.
    const LONG height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    // desc.lpstrName points into this string, so it must live until OleCreateFontIndirect returns.
    std::u16string name = platform::AnsiToUtf16(lf.lfFaceName);
    FONTDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.cbSizeofstruct = sizeof desc;
    desc.lpstrName = name.data();
    // Points, as a currency value (ten thousandths).
    desc.cySize.int64 = static_cast<LONGLONG>(height) * 72 * 10000 / dpi;
    // A weight of 0 means "don't care" in a LOGFONT, so it is given as normal weight.
    desc.sWeight = static_cast<SHORT>(lf.lfWeight != 0 ? lf.lfWeight : FW_NORMAL);
    desc.sCharset = lf.lfCharSet;
    desc.fItalic = lf.lfItalic != 0;
    desc.fUnderline = lf.lfUnderline != 0;
    desc.fStrikethrough = lf.lfStrikeOut != 0;
    LPFONTDISP pFont = nullptr;
    if (FAILED(OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&pFont)))) return nullptr;
    return pFont;
}

}  // namespace

// Returns TRUE with a filled variant, or FALSE with an empty one for a property the container does
// not supply. The caller owns the result and must clear it, as it may hold a string or a font
// reference. VariantInit frees nothing, so the variant passed in must not own anything.
BOOL COleControlContainer::GetAmbientProp(COleControlSite* pSite, DISPID dispid, VARIANT* pvarResult) {
    if (pvarResult == nullptr) return FALSE;
    VariantInit(pvarResult);
    switch (dispid) {
    case DISPID_AMBIENT_USERMODE: BoolVariant(pvarResult, true); return TRUE;
    case DISPID_AMBIENT_BACKCOLOR: ColorVariant(pvarResult, m_crBack); return TRUE;
    case DISPID_AMBIENT_FORECOLOR: ColorVariant(pvarResult, m_crFore); return TRUE;
    case DISPID_AMBIENT_FONT: {
        LPFONTDISP pFont = ContainerFont(m_pWnd);
        if (pFont == nullptr) return FALSE;
        pvarResult->vt = VT_DISPATCH;
        // The reference from ContainerFont passes to the variant, so it is not released here.
        pvarResult->pdispVal = pFont;
        return TRUE;
    }
    case DISPID_AMBIENT_DISPLAYNAME:
        pvarResult->vt = VT_BSTR;
        // A null pSite gives an empty string and not a failure.
        pvarResult->bstrVal = (pSite != nullptr ? pSite->m_strName : CString()).AllocSysString();
        return TRUE;
    case DISPID_AMBIENT_LOCALEID:
        pvarResult->vt = VT_I4;
        pvarResult->lVal = static_cast<LONG>(::GetUserDefaultLCID());
        return TRUE;
    // The container reflects its controls' notification messages to them.
    case DISPID_AMBIENT_MESSAGEREFLECT: BoolVariant(pvarResult, true); return TRUE;
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_SHOWHATCHING:
    case DISPID_AMBIENT_UIDEAD: BoolVariant(pvarResult, false); return TRUE;
    case DISPID_AMBIENT_SUPPORTSMNEMONICS:
    case DISPID_AMBIENT_AUTOCLIP: BoolVariant(pvarResult, true); return TRUE;
    // The one flag here that differs from site to site: it follows the site's m_bDefault.
    case DISPID_AMBIENT_DISPLAYASDEFAULT: BoolVariant(pvarResult, pSite != nullptr && pSite->m_bDefault); return TRUE;
    default: return FALSE;
    }
}

void COleControlContainer::BroadcastAmbientPropertyChange(DISPID dispid) {
    // A copy: a control may close while it hears the change.
    const std::vector<COleControlSite*> sites = m_sites;
    for (COleControlSite* pSite : sites) {
        // A site may be listed without a control, during its creation for example, and then has
        // nobody to tell.
        if (pSite->m_pObject == nullptr) continue;
        LPOLECONTROL pControl = nullptr;
        // A control without IOleControl is passed over; the others still hear the change.
        if (SUCCEEDED(pSite->m_pObject->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(&pControl)))) {
            pControl->OnAmbientPropertyChange(dispid);
            pControl->Release();
        }
    }
}

void COleControlContainer::SetAmbientColors(COLORREF crBack, COLORREF crFore) {
    // The comparison must come before the members are overwritten. Both new colours are stored
    // before the broadcast, because controls answer it by calling GetAmbientProp. When both
    // differ, one DISPID_UNKNOWN, which stands for several properties at once, replaces two
    // notices; when neither differs, none is sent.
    const bool back = crBack != m_crBack, fore = crFore != m_crFore;
    m_crBack = crBack;
    m_crFore = crFore;
    if (back && fore)
        BroadcastAmbientPropertyChange(DISPID_UNKNOWN);
    else if (back)
        BroadcastAmbientPropertyChange(DISPID_AMBIENT_BACKCOLOR);
    else if (fore)
        BroadcastAmbientPropertyChange(DISPID_AMBIENT_FORECOLOR);
}

void COleControlContainer::OnUIActivate(COleControlSite* pSite) {
    if (m_pSiteUIActive != nullptr && m_pSiteUIActive != pSite && m_pSiteUIActive->m_pInPlaceObject != nullptr) {
        COleControlSite* pOld = m_pSiteUIActive;
        // Cleared before the call, since UIDeactivate can lead back into OnUIDeactivate for the
        // old site. That call then finds nothing to clear, and the new site is recorded
        // afterwards.
        m_pSiteUIActive = nullptr;
        pOld->m_pInPlaceObject->UIDeactivate();
    }
    m_pSiteUIActive = pSite;
}

void COleControlContainer::OnUIDeactivate(COleControlSite* pSite) {
    // The check matters when a late notice arrives from a site that has already been replaced: the
    // newer active site stays.
    if (m_pSiteUIActive == pSite) m_pSiteUIActive = nullptr;
}

BOOL COleControlContainer::HandleSetFocus() {
    // The site with the focus comes before the UI active one. FALSE tells the caller that no
    // control window was there to take the focus.
    COleControlSite* pSite = m_pSiteFocus != nullptr ? m_pSiteFocus : m_pSiteUIActive;
    if (pSite == nullptr || pSite->m_hWnd == nullptr || !::IsWindow(pSite->m_hWnd)) return FALSE;
    pSite->SetFocus();
    return TRUE;
}

// --- IOleInPlaceFrame -------------------------------------------------------

HRESULT COleControlContainer::XOleIPFrame::GetWindow(HWND* phwnd) {
    if (phwnd == nullptr) return E_POINTER;
    auto* pThis = static_cast<COleControlContainer*>(m_pOwner);
    *phwnd = AfxGetSafeHwnd(pThis->m_pWnd);
    return *phwnd != nullptr ? S_OK : E_FAIL;
}

HRESULT COleControlContainer::XOleIPFrame::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// The container window keeps no space for a control's tools.
HRESULT COleControlContainer::XOleIPFrame::GetBorder(LPRECT lprectBorder) {
    if (lprectBorder == nullptr) return E_POINTER;
    return INPLACE_E_NOTOOLSPACE;
}

HRESULT COleControlContainer::XOleIPFrame::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }

HRESULT COleControlContainer::XOleIPFrame::SetBorderSpace(LPCBORDERWIDTHS pborderwidths) {
    // No space, or none asked for, is all the container can give.
    if (pborderwidths == nullptr) return S_OK;
    const RECT& w = *pborderwidths;
    return w.left == 0 && w.top == 0 && w.right == 0 && w.bottom == 0 ? S_OK : INPLACE_E_NOTOOLSPACE;
}

HRESULT COleControlContainer::XOleIPFrame::SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR) {
    auto* pThis = static_cast<COleControlContainer*>(m_pOwner);
    // AddRef comes before Release, so that setting the same object again cannot destroy it in
    // between. A null object just drops the current one.
    if (pActiveObject != nullptr) pActiveObject->AddRef();
    if (pThis->m_pActiveObject != nullptr) pThis->m_pActiveObject->Release();
    pThis->m_pActiveObject = pActiveObject;
    return S_OK;
}

// The container merges no menus: the control's groups are all it gets.
HRESULT COleControlContainer::XOleIPFrame::InsertMenus(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) {
    if (hmenuShared == nullptr || lpMenuWidths == nullptr) return E_INVALIDARG;
    // Groups 0, 2 and 4 are the container's share of a merged menu and 1, 3 and 5 the object's.
    // Zero widths tell the control that nothing stands before or between its own groups.
    lpMenuWidths->width[0] = lpMenuWidths->width[2] = lpMenuWidths->width[4] = 0;
    return S_OK;
}

HRESULT COleControlContainer::XOleIPFrame::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
HRESULT COleControlContainer::XOleIPFrame::RemoveMenus(HMENU) { return S_OK; }

// The text goes to the status bar of the frame the container is in.
HRESULT COleControlContainer::XOleIPFrame::SetStatusText(LPCOLESTR pszStatusText) {
    auto* pThis = static_cast<COleControlContainer*>(m_pOwner);
    CFrameWnd* pFrame = pThis->m_pWnd != nullptr ? pThis->m_pWnd->GetTopLevelFrame() : nullptr;
    if (pFrame == nullptr) return E_FAIL;
    // A null text is shown as an empty one, which clears the message.
    pFrame->SetMessageText(pszStatusText != nullptr ? CString(pszStatusText) : CString());
    return S_OK;
}

HRESULT COleControlContainer::XOleIPFrame::EnableModeless(BOOL) { return S_OK; }
// S_FALSE says that the key was not used, so the control goes on handling it.
HRESULT COleControlContainer::XOleIPFrame::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

// --- IOleContainer ------------------------------------------------------------

HRESULT COleControlContainer::XOleContainer::ParseDisplayName(IBindCtx*, LPOLESTR, ULONG* pchEaten,
                                                              IMoniker** ppmkOut) {
    if (pchEaten != nullptr) *pchEaten = 0;
    if (ppmkOut != nullptr) *ppmkOut = nullptr;
    return E_NOTIMPL;  // the controls are not linked to by name
}

namespace {

// The controls of a container as they were when it was asked, each held.
class ControlEnumerator final : public platform::com::ComObject<IEnumUnknown> {
public:
    // The loop runs over the member, as the parameter has been moved from. Each pointer gets a
    // reference here that the destructor gives back, so the controls outlive their sites if need
    // be.
    ControlEnumerator(std::vector<IUnknown*> objects, size_t next) : objects_(std::move(objects)), next_(next) {
        for (IUnknown* p : objects_) p->AddRef();
    }
    ~ControlEnumerator() override {
        for (IUnknown* p : objects_) p->Release();
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG celt, IUnknown** rgelt, ULONG* pceltFetched) override {
        // The count may be left out only when one object is asked for, because S_OK or S_FALSE
        // then tells whether it came.
        if (rgelt == nullptr || (celt > 1 && pceltFetched == nullptr)) return E_POINTER;
        ULONG fetched = 0;
        // Asking for 3 with 2 left copies 2, sets the count to 2 and returns S_FALSE. Each pointer
        // handed out carries its own reference for the caller to release.
        for (; fetched < celt && next_ < objects_.size(); ++fetched, ++next_) {
            rgelt[fetched] = objects_[next_];
            rgelt[fetched]->AddRef();
        }
        if (pceltFetched != nullptr) *pceltFetched = fetched;
        return fetched == celt ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG celt) override {
        // next_ never passes the end of the list, so this subtraction cannot wrap. Skipping 5 with
        // 2 left moves by 2 and returns S_FALSE.
        const size_t left = objects_.size() - next_;
        next_ += celt < left ? celt : left;
        return celt <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumUnknown** ppenum) override {
        // The clone starts at the current position and takes references of its own, so either
        // enumerator may be released first.
        if (ppenum == nullptr) return E_POINTER;
        *ppenum = new ControlEnumerator(objects_, next_);
        return S_OK;
    }

private:
    std::vector<IUnknown*> objects_;
    size_t next_;
};

}  // namespace

// The controls are the container's embedded objects.
HRESULT COleControlContainer::XOleContainer::EnumObjects(DWORD grfFlags, IEnumUnknown** ppenum) {
    if (ppenum == nullptr) return E_POINTER;
    auto* pThis = static_cast<COleControlContainer*>(m_pOwner);
    std::vector<IUnknown*> objects;
    // Without OLECONTF_EMBEDDINGS the caller still gets S_OK and an enumerator, but an empty one.
    // Sites that have no object are left out, so the list holds no null pointers.
    if (grfFlags & OLECONTF_EMBEDDINGS)
        for (COleControlSite* pSite : pThis->m_sites)
            if (pSite->m_pObject != nullptr) objects.push_back(pSite->m_pObject);
    *ppenum = new ControlEnumerator(std::move(objects), 0);
    return S_OK;
}

HRESULT COleControlContainer::XOleContainer::LockContainer(BOOL) { return S_OK; }
