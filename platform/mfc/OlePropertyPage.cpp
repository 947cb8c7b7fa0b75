// COlePropertyPage: a child dialog that a property frame shows, editing the
// properties of the frame's objects through their IDispatch; and the DDP_
// routines of its data exchange.
#include <afxctl.h>

#include <platform/text.h>

#include <cstring>
#include <string>

// Shows a dialog as a child window of a property frame and copies values between its members and
// the properties of outside objects. The frame hands over a site and the objects, then activates
// the page; filling the dialog reads each bound property from the first object. A change by the
// user marks the page dirty and tells the site. Apply runs the exchange the other way: the DDP_
// routines record member addresses, and DDP_PostProcessing has the values written. m_bInitializing
// keeps the page's own filling from counting as a change.
IMPLEMENT_DYNAMIC(COlePropertyPage, CDialog)

BEGIN_INTERFACE_MAP(COlePropertyPage, CDialog)
INTERFACE_PART(COlePropertyPage, IID_IPropertyPage, PropertyPage)
INTERFACE_PART(COlePropertyPage, IID_IPropertyPage2, PropertyPage)
END_INTERFACE_MAP()

namespace {

// The caller owns the copy and frees it with CoTaskMemFree. Empty text gives null, as does a
// failed allocation. "Font" takes (4 + 1) * 2 = 10 bytes.
LPOLESTR TaskCopy(const CString& text) {
    if (text.IsEmpty()) return nullptr;
    const std::u16string wide = platform::AnsiToUtf16(static_cast<LPCSTR>(text));
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
    if (copy != nullptr) std::memcpy(copy, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
    return copy;
}

// Callers look the name up for each object, as classes may number the same property differently. A
// failure comes back as DISPID_UNKNOWN, which they skip.
DISPID PropertyId(LPDISPATCH pDisp, LPCSTR pszPropName) {
    std::u16string name = platform::AnsiToUtf16(pszPropName);
    LPOLESTR names[1] = {name.data()};
    DISPID dispid = DISPID_UNKNOWN;
    if (FAILED(pDisp->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid))) return DISPID_UNKNOWN;
    return dispid;
}

// The controls' notifications that mean the user changed a value.
bool IsChangeNotification(UINT code) {
    return code == EN_CHANGE || code == BN_CLICKED || code == CBN_SELCHANGE || code == CBN_EDITCHANGE ||
           code == LBN_SELCHANGE;
}

}  // namespace

COlePropertyPage::COlePropertyPage(UINT idTemplate, UINT idCaption)
    : CDialog(idTemplate), m_idTemplate(idTemplate), m_idCaption(idCaption) {
    if (idCaption != 0) m_strPageName.LoadString(idCaption);
    EnableAutomation();
    // Held until the destructor, so the library does not report itself unloadable while a page
    // exists.
    AfxOleLockApp();
}

COlePropertyPage::~COlePropertyPage() {
    if (m_hWnd != nullptr) DestroyWindow();
    ReleaseObjects();
    if (m_pPageSite != nullptr) m_pPageSite->Release();
    m_pPageSite = nullptr;
    AfxOleUnlockApp();
}

// Ends the window while the derived class is still whole, since virtual calls made from the base
// destructor no longer reach its overrides. With the count at 1, an AddRef and Release during
// DestroyWindow go 1, 2, 1 and do not reach 0 again. The page must have been created with new.
void COlePropertyPage::OnFinalRelease() {
    m_dwRef = 1;  // what the window's end counts does not end the page again
    if (m_hWnd != nullptr) DestroyWindow();
    delete this;
}

void COlePropertyPage::ReleaseObjects() {
    for (LPDISPATCH p : m_objects) p->Release();
    m_objects.clear();
}

// The array is the page's own and its pointers carry no added reference; it holds until SetObjects
// replaces the list.
LPDISPATCH* COlePropertyPage::GetObjectArray(ULONG* pnObjects) {
    if (pnObjects != nullptr) *pnObjects = static_cast<ULONG>(m_objects.size());
    return m_objects.empty() ? nullptr : m_objects.data();
}

void COlePropertyPage::SetModifiedFlag(BOOL bModified) {
    m_bDirty = bModified ? TRUE : FALSE;
    if (m_pPageSite != nullptr) m_pPageSite->OnStatusChange(m_bDirty ? PROPPAGESTATUS_DIRTY : PROPPAGESTATUS_CLEAN);
}

void COlePropertyPage::SetHelpInfo(LPCSTR lpszDocString, LPCSTR lpszHelpFile, DWORD dwHelpContext) {
    m_strDocString = lpszDocString != nullptr ? lpszDocString : "";
    m_strHelpFile = lpszHelpFile != nullptr ? lpszHelpFile : "";
    m_dwHelpContext = dwHelpContext;
}

void COlePropertyPage::OnSetPageSite() {}
BOOL COlePropertyPage::OnHelp(LPCSTR) { return FALSE; }
void COlePropertyPage::OnObjectsChanged() {}
BOOL COlePropertyPage::OnEditProperty(DISPID) { return FALSE; }

BOOL COlePropertyPage::OnInitDialog() {
    // Filling the controls from the objects is not a change by the user.
    m_bInitializing = TRUE;
    // The base class runs UpdateData(FALSE) here, so objects set before Activate already supply
    // the first values.
    const BOOL result = CDialog::OnInitDialog();
    m_bInitializing = FALSE;
    return result;
}

// Return and Escape belong to the frame: the page stays.
void COlePropertyPage::OnOK() {}
void COlePropertyPage::OnCancel() {}

BOOL COlePropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // lParam is the control's window, and zero for menus and accelerators. The code is the high
    // word: 0x030003E9 is EN_CHANGE (0x0300) from control 1001.
    if (!m_bInitializing && lParam != 0 && IsChangeNotification(HIWORD(wParam))) SetModifiedFlag(TRUE);
    return CDialog::OnCommand(wParam, lParam);
}

// Keeps the member's address, not its value: the value is read in ApplyRecordedChanges, so a DDX_
// call that follows the DDP_ call still counts. The member must live until then, and vt must match
// its true type because the pointer is cast back by it. A name recorded twice, in whatever case,
// keeps one entry with the latest member.
void COlePropertyPage::RecordPropertyChange(LPCSTR pszPropName, VARTYPE vt, void* pMember) {
    for (PendingChange& change : m_pending) {
        if (change.name.CompareNoCase(pszPropName) == 0) {
            change.vt = vt;
            change.member = pMember;
            return;
        }
    }
    m_pending.push_back({CString(pszPropName), vt, pMember});
}

void COlePropertyPage::ApplyRecordedChanges() {
    // The list is taken before the first write, so a write that throws leaves no old entries for
    // the next Apply. clear() gives the moved-from vector a definite state.
    const std::vector<PendingChange> pending = std::move(m_pending);
    m_pending.clear();
    for (const PendingChange& change : pending) {
        VARIANT value;
        VariantInit(&value);
        switch (change.vt) {
        case VT_BSTR:
            value.vt = VT_BSTR;
            value.bstrVal = static_cast<CString*>(change.member)->AllocSysString();
            break;
        case VT_I2: value.vt = VT_I2; value.iVal = *static_cast<short*>(change.member); break;
        case VT_INT: value.vt = VT_I4; value.lVal = *static_cast<int*>(change.member); break;
        // VT_I8 is only the tag for a long member; the value travels as VT_I4, narrowed to LONG.
        case VT_I8: value.vt = VT_I4; value.lVal = static_cast<LONG>(*static_cast<long*>(change.member)); break;
        case VT_R8: value.vt = VT_R8; value.dblVal = *static_cast<double*>(change.member); break;
        default: continue;
        }
        // Reading uses the first object, but writing goes to each one that knows the name.
        for (LPDISPATCH pDisp : m_objects) {
            const DISPID dispid = PropertyId(pDisp, change.name);
            if (dispid == DISPID_UNKNOWN) continue;
            COleDispatchDriver driver(pDisp, FALSE);
            driver.SetProperty(dispid, VT_VARIANT, &value);
        }
        VariantClear(&value);
    }
}

// ---- IPropertyPage2 ----

ULONG COlePropertyPage::XPropertyPage::AddRef() {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    return pThis->ExternalAddRef();
}
ULONG COlePropertyPage::XPropertyPage::Release() {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    return pThis->ExternalRelease();
}
HRESULT COlePropertyPage::XPropertyPage::QueryInterface(REFIID iid, LPVOID* ppvObj) {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}

// A second site is refused until the first has been cleared with null, so the old site is released
// only on the null call. OnSetPageSite runs once the new site is held.
HRESULT COlePropertyPage::XPropertyPage::SetPageSite(IPropertyPageSite* pPageSite) {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    if (pPageSite != nullptr && pThis->m_pPageSite != nullptr) return E_UNEXPECTED;
    if (pThis->m_pPageSite != nullptr) pThis->m_pPageSite->Release();
    pThis->m_pPageSite = pPageSite;
    if (pPageSite == nullptr) return S_OK;
    pPageSite->AddRef();
    pThis->OnSetPageSite();
    return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::Activate(HWND hWndParent, LPCRECT pRect, BOOL) {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    if (pThis->m_hWnd != nullptr) return E_UNEXPECTED;
    if (pRect == nullptr) return E_POINTER;
    // The page is a child of the frame, whatever its template says.
    if (!pThis->Create(pThis->m_idTemplate, CWnd::FromHandle(hWndParent))) return E_OUTOFMEMORY;
    LONG style = ::GetWindowLongA(pThis->m_hWnd, GWL_STYLE);
    // A child window must not keep the popup style, frame and caption. WS_VISIBLE goes too, so the
    // page stays hidden until Show. MoveWindow wants sizes: edges 7 and 307 give a width of 300.
    style &= ~static_cast<LONG>(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE);
    ::SetWindowLongA(pThis->m_hWnd, GWL_STYLE, style | WS_CHILD | WS_CLIPSIBLINGS);
    ::SetParent(pThis->m_hWnd, hWndParent);
    ::MoveWindow(pThis->m_hWnd, pRect->left, pRect->top, pRect->right - pRect->left, pRect->bottom - pRect->top,
                 FALSE);
    return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::Deactivate() {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    if (pThis->m_hWnd != nullptr) pThis->DestroyWindow();
    return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::GetPageInfo(PROPPAGEINFO* pPageInfo) {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    if (pPageInfo == nullptr) return E_POINTER;
    // The page's size is its template's: measured once on a hidden copy.
    if (pThis->m_sizePage.cx == 0 && pThis->m_sizePage.cy == 0) {
        if (pThis->m_hWnd != nullptr) {
            CRect rc;
            ::GetClientRect(pThis->m_hWnd, &rc);
            pThis->m_sizePage = {rc.Width(), rc.Height()};
        } else {
            // A plain CDialog, so measuring runs neither the page's OnInitDialog nor its data
            // exchange. If it cannot be created the size stays 0 by 0, and the next call measures
            // again.
            CDialog probe;
            if (probe.Create(pThis->m_idTemplate, CWnd::GetDesktopWindow())) {
                CRect rc;
                ::GetClientRect(probe.m_hWnd, &rc);
                pThis->m_sizePage = {rc.Width(), rc.Height()};
                probe.DestroyWindow();
            }
        }
    }
    pPageInfo->cb = sizeof(PROPPAGEINFO);
    pPageInfo->pszTitle = TaskCopy(pThis->m_strPageName);
    pPageInfo->size = pThis->m_sizePage;
    pPageInfo->pszDocString = TaskCopy(pThis->m_strDocString);
    pPageInfo->pszHelpFile = TaskCopy(pThis->m_strHelpFile);
    pPageInfo->dwHelpContext = pThis->m_dwHelpContext;
    return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::SetObjects(ULONG cObjects, IUnknown** ppUnk) {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    if (cObjects != 0 && ppUnk == nullptr) return E_POINTER;
    // The new list is built aside: if the third object has no IDispatch, the first two are
    // released and the page keeps its old objects.
    std::vector<LPDISPATCH> objects;
    for (ULONG i = 0; i < cObjects; ++i) {
        LPDISPATCH pDisp = nullptr;
        if (ppUnk[i] == nullptr ||
            FAILED(ppUnk[i]->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDisp)))) {
            for (LPDISPATCH p : objects) p->Release();
            return E_NOINTERFACE;
        }
        objects.push_back(pDisp);
    }
    // Old references go after the new ones are taken, so an object in both lists is not destroyed
    // in between.
    pThis->ReleaseObjects();
    pThis->m_objects = std::move(objects);
    pThis->OnObjectsChanged();
    // An empty list, which a frame passes at the end, has nothing to read, so the controls stay as
    // they are.
    if (pThis->m_hWnd != nullptr && !pThis->m_objects.empty()) {
        pThis->m_bInitializing = TRUE;
        pThis->UpdateData(FALSE);
        pThis->m_bInitializing = FALSE;
    }
    return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::Show(UINT nCmdShow) {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    if (pThis->m_hWnd == nullptr) return E_UNEXPECTED;
    ::ShowWindow(pThis->m_hWnd, static_cast<int>(nCmdShow));
    return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::Move(LPCRECT pRect) {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    if (pRect == nullptr) return E_POINTER;
    if (pThis->m_hWnd == nullptr) return E_UNEXPECTED;
    ::MoveWindow(pThis->m_hWnd, pRect->left, pRect->top, pRect->right - pRect->left, pRect->bottom - pRect->top,
                 TRUE);
    return S_OK;
}

// Both answers are success codes, so a caller must compare with S_OK; SUCCEEDED does not tell them
// apart.
HRESULT COlePropertyPage::XPropertyPage::IsPageDirty() {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    return pThis->m_bDirty ? S_OK : S_FALSE;
}

// A failed exchange or write leaves the page dirty, so that Apply can be tried again; objects
// already written keep their new values.
HRESULT COlePropertyPage::XPropertyPage::Apply() {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    if (pThis->m_objects.empty()) return E_UNEXPECTED;
    if (!pThis->m_bDirty) return S_OK;
    if (pThis->m_hWnd != nullptr) {
        try {
            // DDP_PostProcessing writes the values to the objects.
            if (!pThis->UpdateData(TRUE)) return E_FAIL;
        } catch (CException* e) {
            e->Delete();
            return E_FAIL;
        }
    }
    pThis->SetModifiedFlag(FALSE);
    return S_OK;
}

HRESULT COlePropertyPage::XPropertyPage::Help(LPCOLESTR pszHelpDir) {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    return pThis->OnHelp(pszHelpDir != nullptr ? CString(pszHelpDir) : CString()) ? S_OK : E_NOTIMPL;
}

HRESULT COlePropertyPage::XPropertyPage::TranslateAccelerator(MSG* pMsg) {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    if (pMsg == nullptr) return E_POINTER;
    if (pThis->m_hWnd == nullptr) return E_UNEXPECTED;
    return pThis->PreTranslateMessage(pMsg) ? S_OK : S_FALSE;
}

HRESULT COlePropertyPage::XPropertyPage::EditProperty(DISPID dispid) {
    METHOD_PROLOGUE(COlePropertyPage, PropertyPage)
    return pThis->OnEditProperty(dispid) ? S_OK : E_NOTIMPL;
}

// ---- Property data exchange ----

namespace {

// Null for a window that is not a COlePropertyPage; the DDP_ routines then do nothing.
COlePropertyPage* PageOf(CDataExchange* pDX) {
    return pDX != nullptr ? dynamic_cast<COlePropertyPage*>(pDX->m_pDlgWnd) : nullptr;
}

// The property of the page's first object converted to vt; FALSE when it
// has none or it does not convert.
bool ReadProperty(COlePropertyPage* page, LPCSTR pszPropName, VARTYPE vt, VARIANT& value) {
    ULONG count = 0;
    LPDISPATCH* objects = page->GetObjectArray(&count);
    if (count == 0 || objects == nullptr) return false;
    const DISPID dispid = PropertyId(objects[0], pszPropName);
    if (dispid == DISPID_UNKNOWN) return false;
    VARIANT raw;
    VariantInit(&raw);
    try {
        COleDispatchDriver driver(objects[0], FALSE);
        driver.GetProperty(dispid, VT_VARIANT, &raw);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    // A boolean read as a number is 1, as a check box and list index mean it.
    if (raw.vt == VT_BOOL && vt != VT_BOOL && vt != VT_BSTR) {
        // VARIANT_TRUE is -1 and would otherwise convert to -1. boolVal is read before lVal, which
        // shares its storage, is overwritten.
        raw.vt = VT_I4;
        raw.lVal = raw.boolVal != VARIANT_FALSE ? 1 : 0;
    }
    // The converted value belongs to the caller. On failure the callers leave their member
    // unchanged.
    const HRESULT hr = VariantChangeType(&value, &raw, 0, vt);
    VariantClear(&raw);
    return SUCCEEDED(hr);
}

template <class T>
void ExchangeNumber(CDataExchange* pDX, T& member, LPCSTR pszPropName, VARTYPE tag) {
    COlePropertyPage* page = PageOf(pDX);
    if (page == nullptr || pszPropName == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        page->RecordPropertyChange(pszPropName, tag, &member);
        return;
    }
    VARIANT value;
    VariantInit(&value);
    // VT_INT and VT_I8 only tag the member's C++ type; both are read as VT_I4. A number holds no
    // memory, so value needs no clearing.
    const VARTYPE vt = tag == VT_R8 ? VT_R8 : tag == VT_I2 ? VT_I2 : VT_I4;
    if (!ReadProperty(page, pszPropName, vt, value)) return;
    if (vt == VT_R8) member = static_cast<T>(value.dblVal);
    else if (vt == VT_I2) member = static_cast<T>(value.iVal);
    else member = static_cast<T>(value.lVal);
}

}  // namespace

void AFXAPI DDP_Text(CDataExchange* pDX, int, CString& member, LPCSTR pszPropName) {
    COlePropertyPage* page = PageOf(pDX);
    if (page == nullptr || pszPropName == nullptr) return;
    if (pDX->m_bSaveAndValidate) {
        page->RecordPropertyChange(pszPropName, VT_BSTR, &member);
        return;
    }
    VARIANT value;
    VariantInit(&value);
    if (!ReadProperty(page, pszPropName, VT_BSTR, value)) return;
    member = CString(value.bstrVal);
    VariantClear(&value);
}

void AFXAPI DDP_Text(CDataExchange* pDX, int, long& member, LPCSTR pszPropName) {
    ExchangeNumber(pDX, member, pszPropName, VT_I8);
}
void AFXAPI DDP_Text(CDataExchange* pDX, int, int& member, LPCSTR pszPropName) {
    ExchangeNumber(pDX, member, pszPropName, VT_INT);
}
void AFXAPI DDP_Text(CDataExchange* pDX, int, short& member, LPCSTR pszPropName) {
    ExchangeNumber(pDX, member, pszPropName, VT_I2);
}
void AFXAPI DDP_Text(CDataExchange* pDX, int, double& member, LPCSTR pszPropName) {
    ExchangeNumber(pDX, member, pszPropName, VT_R8);
}
// The check box, radio, combo box and list box forms share the int path, so a boolean property
// fills the member with 0 or 1, and the member goes back as a VT_I4.
void AFXAPI DDP_Check(CDataExchange* pDX, int, int& member, LPCSTR pszPropName) {
    ExchangeNumber(pDX, member, pszPropName, VT_INT);
}
void AFXAPI DDP_Radio(CDataExchange* pDX, int, int& member, LPCSTR pszPropName) {
    ExchangeNumber(pDX, member, pszPropName, VT_INT);
}
void AFXAPI DDP_CBIndex(CDataExchange* pDX, int, int& member, LPCSTR pszPropName) {
    ExchangeNumber(pDX, member, pszPropName, VT_INT);
}
void AFXAPI DDP_LBIndex(CDataExchange* pDX, int, int& member, LPCSTR pszPropName) {
    ExchangeNumber(pDX, member, pszPropName, VT_INT);
}

// Has to follow the page's other DDP_ and DDX_ calls: it writes what has been recorded so far,
// with the member values of that moment. When the dialog is being filled it does nothing.
void AFXAPI DDP_PostProcessing(CDataExchange* pDX) {
    COlePropertyPage* page = PageOf(pDX);
    if (page == nullptr || !pDX->m_bSaveAndValidate) return;
    page->ApplyRecordedChanges();
}
