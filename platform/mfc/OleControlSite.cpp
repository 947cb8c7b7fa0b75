// COleControlSite: making, initialising, in-place activating and closing
// one control, and the client, in-place and control site interfaces the
// control talks to its container through.
#include <afxocc.h>

#include <coml2api.h>

#include "OleControlSiteMetrics.h"

#include <cstring>
#include <vector>

BEGIN_INTERFACE_MAP(COleControlSite, CCmdTarget)
INTERFACE_PART(COleControlSite, IID_IOleClientSite, OleClientSite)
INTERFACE_PART(COleControlSite, IID_IOleInPlaceSite, OleIPSite)
INTERFACE_PART(COleControlSite, IID_IOleWindow, OleIPSite)
INTERFACE_PART(COleControlSite, IID_IOleControlSite, OleControlSite)
INTERFACE_PART(COleControlSite, IID_IDispatch, AmbientProps)
INTERFACE_PART(COleControlSite, IID_IPropertyNotifySink, PropertyNotifySink)
END_INTERFACE_MAP()

COleControlSite::COleControlSite(COleControlContainer* pCtrlCont) : m_pCtrlCont(pCtrlCont), m_clsid(CLSID_NULL) {
    std::memset(&m_ctlInfo, 0, sizeof m_ctlInfo);
    m_iidEvents = IID_NULL;
}

COleControlSite::~COleControlSite() { ReleaseControl(); }

namespace {

using platform::mfc::HimetricToPixels;
using platform::mfc::PixelsToHimetric;
using platform::mfc::ScreenDpi;

// The bytes of a file from its position to its end, in global memory.
HGLOBAL ReadRest(CFile* pFile) {
    const ULONGLONG length = pFile->GetLength();
    const ULONGLONG position = pFile->GetPosition();
    const ULONGLONG size = length > position ? length - position : 0;
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size != 0 ? size : 1));
    if (hMem == nullptr) return nullptr;
    void* p = ::GlobalLock(hMem);
    const UINT got = size != 0 ? pFile->Read(p, static_cast<UINT>(size)) : 0;
    ::GlobalUnlock(hMem);
    if (got != size) {
        ::GlobalFree(hMem);
        return nullptr;
    }
    return hMem;
}

// IPersistStorage's Load over the compound file in hMem (taken over), or
// its InitNew over a new one when hMem is null.
HRESULT PersistStorage(IPersistStorage* pPersist, HGLOBAL hMem) {
    ILockBytes* pBytes = nullptr;
    IStorage* pStorage = nullptr;
    HRESULT hr = CreateILockBytesOnHGlobal(hMem, TRUE, &pBytes);
    if (FAILED(hr)) {
        if (hMem != nullptr) ::GlobalFree(hMem);
        return hr;
    }
    const DWORD mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    hr = hMem != nullptr ? StgOpenStorageOnILockBytes(pBytes, nullptr, mode, nullptr, 0, &pStorage)
                         : StgCreateDocfileOnILockBytes(pBytes, mode | STGM_CREATE, 0, &pStorage);
    if (SUCCEEDED(hr)) hr = hMem != nullptr ? pPersist->Load(pStorage) : pPersist->InitNew(pStorage);
    if (pStorage != nullptr) pStorage->Release();
    pBytes->Release();
    return hr;
}

template <class I>
I* Query(IUnknown* pUnk, REFIID iid) {
    I* p = nullptr;
    if (pUnk == nullptr || FAILED(pUnk->QueryInterface(iid, reinterpret_cast<void**>(&p)))) return nullptr;
    return p;
}

}  // namespace

HRESULT COleControlSite::InitControl(CFile* pPersist, BOOL bStorage) {
    if (pPersist != nullptr && bStorage) {
        // A compound file held in the file.
        auto* pPersistStorage = Query<IPersistStorage>(m_pObject, IID_IPersistStorage);
        if (pPersistStorage == nullptr) return E_NOINTERFACE;
        HGLOBAL hMem = ReadRest(pPersist);
        const HRESULT hr = hMem != nullptr ? PersistStorage(pPersistStorage, hMem) : E_OUTOFMEMORY;
        pPersistStorage->Release();
        return hr;
    }
    if (pPersist != nullptr) {
        // The control's stream, from the file's position on.
        IStream* pStream = nullptr;
        HGLOBAL hMem = ReadRest(pPersist);
        if (hMem == nullptr) return E_OUTOFMEMORY;
        HRESULT hr = CreateStreamOnHGlobal(hMem, TRUE, &pStream);
        if (FAILED(hr)) {
            ::GlobalFree(hMem);
            return hr;
        }
        if (auto* pInit = Query<IPersistStreamInit>(m_pObject, IID_IPersistStreamInit)) {
            hr = pInit->Load(pStream);
            pInit->Release();
        } else if (auto* pStm = Query<IPersistStream>(m_pObject, IID_IPersistStream)) {
            hr = pStm->Load(pStream);
            pStm->Release();
        } else {
            hr = E_NOINTERFACE;
        }
        pStream->Release();
        return hr;
    }
    // A new control, through whichever persistence it offers.
    if (auto* pInit = Query<IPersistStreamInit>(m_pObject, IID_IPersistStreamInit)) {
        const HRESULT hr = pInit->InitNew();
        pInit->Release();
        return hr;
    }
    if (auto* pPersistStorage = Query<IPersistStorage>(m_pObject, IID_IPersistStorage)) {
        const HRESULT hr = PersistStorage(pPersistStorage, nullptr);
        pPersistStorage->Release();
        return hr;
    }
    if (auto* pBag = Query<IPersistPropertyBag>(m_pObject, IID_IPersistPropertyBag)) {
        const HRESULT hr = pBag->InitNew();
        pBag->Release();
        return hr;
    }
    return S_OK;  // a control without persistent state
}

HRESULT COleControlSite::CreateControl(CWnd* pWndCtrl, REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle,
                                       const RECT* prect, UINT nID, CFile* pPersist, BOOL bStorage, BSTR bstrLicKey) {
    if (m_pCtrlCont == nullptr || m_pCtrlCont->m_pWnd == nullptr || m_pObject != nullptr) return E_UNEXPECTED;
    if (pWndCtrl != nullptr && (pWndCtrl->m_hWnd != nullptr || pWndCtrl->m_pCtrlSite != nullptr)) return E_UNEXPECTED;
    m_clsid = clsid;
    m_nID = nID;
    m_dwStyle = dwStyle;
    if (lpszWindowName != nullptr) m_strName = lpszWindowName;

    HRESULT hr;
    if (bstrLicKey != nullptr) {
        // A licensed control, with the run-time key.
        IClassFactory2* pFactory = nullptr;
        hr = CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory2,
                              reinterpret_cast<void**>(&pFactory));
        if (SUCCEEDED(hr)) {
            hr = pFactory->CreateInstanceLic(nullptr, nullptr, IID_IOleObject, bstrLicKey,
                                             reinterpret_cast<void**>(&m_pObject));
            pFactory->Release();
        }
    } else {
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              reinterpret_cast<void**>(&m_pObject));
    }
    if (FAILED(hr)) {
        m_pObject = nullptr;
        return hr;
    }

    // Some controls need their site before they load.
    m_pObject->GetMiscStatus(DVASPECT_CONTENT, &m_dwMiscStatus);
    const bool siteFirst = (m_dwMiscStatus & OLEMISC_SETCLIENTSITEFIRST) != 0;
    if (siteFirst && FAILED(hr = m_pObject->SetClientSite(&m_xOleClientSite))) return hr;
    if (FAILED(hr = InitControl(pPersist, bStorage))) return hr;
    if (!siteFirst && FAILED(hr = m_pObject->SetClientSite(&m_xOleClientSite))) return hr;

    // Where it goes: the rectangle given, or its own extent.
    const int dpiX = ScreenDpi(LOGPIXELSX), dpiY = ScreenDpi(LOGPIXELSY);
    if (prect != nullptr && !::IsRectEmpty(prect)) {
        m_rect = *prect;
        SIZEL extent{PixelsToHimetric(m_rect.Width(), dpiX), PixelsToHimetric(m_rect.Height(), dpiY)};
        m_pObject->SetExtent(DVASPECT_CONTENT, &extent);
    } else {
        SIZEL extent{0, 0};
        m_pObject->GetExtent(DVASPECT_CONTENT, &extent);
        const LONG left = prect != nullptr ? prect->left : 0, top = prect != nullptr ? prect->top : 0;
        m_rect.SetRect(left, top, left + HimetricToPixels(extent.cx, dpiX), top + HimetricToPixels(extent.cy, dpiY));
    }

    GetControlInfo();
    LPDISPATCH pDispatch = Query<IDispatch>(m_pObject, IID_IDispatch);
    if (pDispatch != nullptr) m_dispDriver.AttachDispatch(pDispatch, TRUE);
    ConnectSinks();

    // In-place active, with a window of its own in the container window.
    HWND hWndContainer = m_pCtrlCont->m_pWnd->GetSafeHwnd();
    hr = m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &m_xOleClientSite, 0, hWndContainer, &m_rect);
    if (FAILED(hr)) return hr;
    m_pInPlaceObject = Query<IOleInPlaceObject>(m_pObject, IID_IOleInPlaceObject);
    if (m_pInPlaceObject == nullptr) return E_NOINTERFACE;
    HWND hWnd = nullptr;
    if (FAILED(m_pInPlaceObject->GetWindow(&hWnd)) || hWnd == nullptr || !::IsWindow(hWnd)) return E_FAIL;
    m_hWnd = hWnd;
    ::SetWindowLongPtrA(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nID));
    ApplyStyle(dwStyle);

    if (pWndCtrl != nullptr) {
        m_pWndCtrl = pWndCtrl;
        pWndCtrl->m_hWnd = m_hWnd;
        pWndCtrl->m_pCtrlSite = this;
    }
    // The window name is the control's text or caption, when it has one.
    if (lpszWindowName != nullptr && *lpszWindowName != '\0') SetWindowText(lpszWindowName);
    return S_OK;
}

void COleControlSite::ApplyStyle(DWORD dwStyle) {
    const DWORD kept = WS_TABSTOP | WS_GROUP | WS_BORDER;
    DWORD style = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    style = (style & ~kept) | (dwStyle & kept);
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(style));
    ::ShowWindow(m_hWnd, (dwStyle & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    if (dwStyle & WS_DISABLED) EnableWindow(FALSE);
}

void COleControlSite::ReleaseControl() {
    DisconnectSinks();
    m_dispDriver.ReleaseDispatch();
    if (m_pActiveObject != nullptr) {
        m_pActiveObject->Release();
        m_pActiveObject = nullptr;
    }
    if (m_pInPlaceObject != nullptr) {
        if (m_bInPlaceActive) m_pInPlaceObject->InPlaceDeactivate();
        m_pInPlaceObject->Release();
        m_pInPlaceObject = nullptr;
    }
    if (m_pObject != nullptr) {
        LPOLEOBJECT pObject = m_pObject;
        m_pObject = nullptr;
        pObject->Close(OLECLOSE_NOSAVE);
        pObject->SetClientSite(nullptr);
        pObject->Release();
    }
    // A window the control left behind goes with it.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

BOOL COleControlSite::DestroyControl() {
    // Keeps the site alive until the end of this call.
    InternalAddRef();
    if (m_pWndCtrl != nullptr) {
        CWnd* pWndCtrl = m_pWndCtrl;
        m_pWndCtrl = nullptr;
        pWndCtrl->m_hWnd = nullptr;
        pWndCtrl->m_pCtrlSite = nullptr;
        if (m_bAutoDeleteWndCtrl) delete pWndCtrl;
    }
    ReleaseControl();
    if (m_pCtrlCont != nullptr) m_pCtrlCont->RemoveSite(this);
    InternalRelease();
    return TRUE;
}

void COleControlSite::GetControlInfo() {
    std::memset(&m_ctlInfo, 0, sizeof m_ctlInfo);
    m_ctlInfo.cb = sizeof m_ctlInfo;
    if (auto* pControl = Query<IOleControl>(m_pObject, IID_IOleControl)) {
        if (FAILED(pControl->GetControlInfo(&m_ctlInfo))) {
            std::memset(&m_ctlInfo, 0, sizeof m_ctlInfo);
            m_ctlInfo.cb = sizeof m_ctlInfo;
        }
        pControl->Release();
    }
}

HRESULT COleControlSite::SetObjectRects(const RECT& rect) {
    m_rect = rect;
    if (m_pInPlaceObject == nullptr) return E_UNEXPECTED;
    CRect clip;
    if (m_pCtrlCont != nullptr && m_pCtrlCont->m_pWnd != nullptr)
        m_pCtrlCont->m_pWnd->GetClientRect(&clip);
    else
        clip = rect;
    return m_pInPlaceObject->SetObjectRects(&m_rect, &clip);
}

// --- IOleClientSite -----------------------------------------------------------

HRESULT COleControlSite::XOleClientSite::SaveObject() { return E_NOTIMPL; }

HRESULT COleControlSite::XOleClientSite::GetMoniker(DWORD, DWORD, IMoniker** ppmk) {
    if (ppmk != nullptr) *ppmk = nullptr;
    return E_NOTIMPL;
}

HRESULT COleControlSite::XOleClientSite::GetContainer(IOleContainer** ppContainer) {
    if (ppContainer == nullptr) return E_POINTER;
    *ppContainer = nullptr;
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    if (pThis->m_pCtrlCont == nullptr) return E_NOINTERFACE;
    return static_cast<HRESULT>(
        pThis->m_pCtrlCont->ExternalQueryInterface(&IID_IOleContainer, reinterpret_cast<void**>(ppContainer)));
}

HRESULT COleControlSite::XOleClientSite::ShowObject() { return S_OK; }
HRESULT COleControlSite::XOleClientSite::OnShowWindow(BOOL) { return S_OK; }
HRESULT COleControlSite::XOleClientSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// --- IOleInPlaceSite ----------------------------------------------------------

HRESULT COleControlSite::XOleIPSite::GetWindow(HWND* phwnd) {
    if (phwnd == nullptr) return E_POINTER;
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    *phwnd = pThis->m_pCtrlCont != nullptr ? AfxGetSafeHwnd(pThis->m_pCtrlCont->m_pWnd) : nullptr;
    return *phwnd != nullptr ? S_OK : E_FAIL;
}

HRESULT COleControlSite::XOleIPSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

HRESULT COleControlSite::XOleIPSite::CanInPlaceActivate() {
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    return pThis->m_pCtrlCont != nullptr ? S_OK : S_FALSE;
}

HRESULT COleControlSite::XOleIPSite::OnInPlaceActivate() {
    static_cast<COleControlSite*>(m_pOwner)->m_bInPlaceActive = TRUE;
    return S_OK;
}

HRESULT COleControlSite::XOleIPSite::OnUIActivate() {
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    pThis->m_bUIActive = TRUE;
    if (pThis->m_pCtrlCont != nullptr) pThis->m_pCtrlCont->OnUIActivate(pThis);
    return S_OK;
}

HRESULT COleControlSite::XOleIPSite::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                                      LPRECT lprcPosRect, LPRECT lprcClipRect,
                                                      LPOLEINPLACEFRAMEINFO lpFrameInfo) {
    if (ppFrame == nullptr || ppDoc == nullptr || lprcPosRect == nullptr || lprcClipRect == nullptr) return E_POINTER;
    *ppFrame = nullptr;
    *ppDoc = nullptr;
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    COleControlContainer* pCont = pThis->m_pCtrlCont;
    if (pCont == nullptr || pCont->m_pWnd == nullptr) return E_UNEXPECTED;
    pCont->ExternalQueryInterface(&IID_IOleInPlaceFrame, reinterpret_cast<void**>(ppFrame));
    *lprcPosRect = pThis->m_rect;
    pCont->m_pWnd->GetClientRect(lprcClipRect);
    if (lpFrameInfo != nullptr) {
        lpFrameInfo->fMDIApp = FALSE;
        lpFrameInfo->hwndFrame = pCont->m_pWnd->GetSafeHwnd();
        lpFrameInfo->haccel = nullptr;
        lpFrameInfo->cAccelEntries = 0;
    }
    return S_OK;
}

HRESULT COleControlSite::XOleIPSite::Scroll(SIZE) { return S_FALSE; }  // the container does not scroll

HRESULT COleControlSite::XOleIPSite::OnUIDeactivate(BOOL) {
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    pThis->m_bUIActive = FALSE;
    if (pThis->m_pCtrlCont != nullptr) pThis->m_pCtrlCont->OnUIDeactivate(pThis);
    return S_OK;
}

HRESULT COleControlSite::XOleIPSite::OnInPlaceDeactivate() {
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    pThis->m_bInPlaceActive = FALSE;
    pThis->m_bUIActive = FALSE;
    return S_OK;
}

HRESULT COleControlSite::XOleIPSite::DiscardUndoState() { return S_OK; }

HRESULT COleControlSite::XOleIPSite::DeactivateAndUndo() {
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    return pThis->m_pInPlaceObject != nullptr ? pThis->m_pInPlaceObject->UIDeactivate() : E_UNEXPECTED;
}

HRESULT COleControlSite::XOleIPSite::OnPosRectChange(LPCRECT lprcPosRect) {
    if (lprcPosRect == nullptr) return E_POINTER;
    return static_cast<COleControlSite*>(m_pOwner)->SetObjectRects(*lprcPosRect);
}

// --- IOleControlSite ----------------------------------------------------------

HRESULT COleControlSite::XOleControlSite::OnControlInfoChanged() {
    static_cast<COleControlSite*>(m_pOwner)->GetControlInfo();
    return S_OK;
}

HRESULT COleControlSite::XOleControlSite::LockInPlaceActive(BOOL fLock) {
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    if (fLock)
        ++pThis->m_nInPlaceLocks;
    else if (pThis->m_nInPlaceLocks > 0)
        --pThis->m_nInPlaceLocks;
    return S_OK;
}

HRESULT COleControlSite::XOleControlSite::GetExtendedControl(IDispatch** ppDisp) {
    if (ppDisp == nullptr) return E_POINTER;
    *ppDisp = static_cast<COleControlSite*>(m_pOwner)->GetExtendedControl();
    return *ppDisp != nullptr ? S_OK : E_NOTIMPL;
}

HRESULT COleControlSite::XOleControlSite::TransformCoords(POINTL* pPtlHimetric, POINTF* pPtfContainer, DWORD dwFlags) {
    if (pPtlHimetric == nullptr || pPtfContainer == nullptr) return E_POINTER;
    // The container's coordinates are pixels; a size and a position scale alike.
    const float dpiX = static_cast<float>(ScreenDpi(LOGPIXELSX)), dpiY = static_cast<float>(ScreenDpi(LOGPIXELSY));
    if (dwFlags & XFORMCOORDS_HIMETRICTOCONTAINER) {
        pPtfContainer->x = static_cast<float>(pPtlHimetric->x) * dpiX / 2540.0f;
        pPtfContainer->y = static_cast<float>(pPtlHimetric->y) * dpiY / 2540.0f;
        return S_OK;
    }
    if (dwFlags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
        pPtlHimetric->x = static_cast<LONG>(pPtfContainer->x * 2540.0f / dpiX + (pPtfContainer->x < 0 ? -0.5f : 0.5f));
        pPtlHimetric->y = static_cast<LONG>(pPtfContainer->y * 2540.0f / dpiY + (pPtfContainer->y < 0 ? -0.5f : 0.5f));
        return S_OK;
    }
    return E_INVALIDARG;
}

// A key the control does not use is the container window's to translate.
HRESULT COleControlSite::XOleControlSite::TranslateAccelerator(MSG* pMsg, DWORD) {
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    if (pMsg == nullptr || pThis->m_pCtrlCont == nullptr || pThis->m_pCtrlCont->m_pWnd == nullptr) return S_FALSE;
    return pThis->m_pCtrlCont->m_pWnd->PreTranslateMessage(pMsg) ? S_OK : S_FALSE;
}

HRESULT COleControlSite::XOleControlSite::OnFocus(BOOL fGotFocus) {
    auto* pThis = static_cast<COleControlSite*>(m_pOwner);
    if (pThis->m_pCtrlCont == nullptr) return S_OK;
    if (fGotFocus)
        pThis->m_pCtrlCont->m_pSiteFocus = pThis;
    else if (pThis->m_pCtrlCont->m_pSiteFocus == pThis)
        pThis->m_pCtrlCont->m_pSiteFocus = nullptr;
    return S_OK;
}

// The container has no property frame of its own.
HRESULT COleControlSite::XOleControlSite::ShowPropertyFrame() { return E_NOTIMPL; }
