// CKvImgCtrl: a control with one method and no events, invisible at run
// time; in design views it shows a white rectangle with an ellipse.
#include "KvImgCtrl.h"

#include "JPegCompressor.h"
#include "KvImg.h"
#include "KvImgPropPage.h"
#include "resource.h"

// Binds an ActiveX control to its class factory, type library and property page through the class
// library's maps. A client's Encode call passes through the dispatch map to KvImgEncodePicture,
// the function the automation object also uses. The registry entry and the control's own status
// share kKvImgOleMisc, so the two agree.
IMPLEMENT_DYNCREATE(CKvImgCtrl, COleControl)

BEGIN_DISPATCH_MAP(CKvImgCtrl, COleControl)
DISP_FUNCTION_ID(CKvImgCtrl, "Encode", kDispidEncode, Encode, VT_BOOL,
                 VTS_I8 VTS_BSTR VTS_I2 VTS_I2 VTS_I4 VTS_I4 VTS_I2)
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CKvImgCtrl, COleControl)
END_EVENT_MAP()

BEGIN_PROPPAGEIDS(CKvImgCtrl, 1)
PROPPAGEID(CKvImgPropPage::guid)
END_PROPPAGEIDS(CKvImgCtrl)

// {18FC77C8-C4A2-11D1-A938-0020AFD0095F}
IMPLEMENT_OLECREATE_EX(CKvImgCtrl, "KVIMG.KvImgCtrl.1", 0x18FC77C8, 0xC4A2, 0x11D1, 0xA9, 0x38, 0x00, 0x20, 0xAF,
                       0xD0, 0x09, 0x5F)
IMPLEMENT_OLETYPELIB(CKvImgCtrl, LIBID_KvImgLib, 1, 0)

namespace {
// Set client site first, invisible at run time, inside-out, cannot link
// inside, recompose on resize: 0x20491.
const DWORD kKvImgOleMisc = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INVISIBLEATRUNTIME | OLEMISC_INSIDEOUT |
                            OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE;
}  // namespace

IMPLEMENT_OLECTLTYPE(CKvImgCtrl, IDS_KVIMG, kKvImgOleMisc)

BOOL CKvImgCtrl::CKvImgCtrlFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister) return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
    // The library version 1, 0 has to match the one given to IMPLEMENT_OLETYPELIB and to
    // DllUnregisterServer. A FALSE result surfaces as SELFREG_E_CLASS from the module's
    // registration entry points.
    return AfxOleRegisterControlClass(KvImgInstance(), m_clsid, m_lpszProgID, IDS_KVIMG, IDB_KVIMG,
                                      afxRegApartmentThreading, kKvImgOleMisc, LIBID_KvImgLib, 1, 0);
}

CKvImgCtrl::CKvImgCtrl() { InitializeIIDs(&DIID__DKvImg, &DIID__DKvImgEvents); }

void CKvImgCtrl::DoPropExchange(CPropExchange* pPX) {
    // MAKELONG(0, 1) puts minor 0 in the low word and major 1 in the high word, giving 0x00010000.
    // The version is exchanged before the base class's properties, because a saved binary stream
    // is read back in the order it was written.
    ExchangeVersion(pPX, MAKELONG(0, 1));
    COleControl::DoPropExchange(pPX);
}

void CKvImgCtrl::OnDraw(CDC* pDC, const CRect& rcBounds, const CRect&) {
    pDC->FillRect(rcBounds, CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))));
    pDC->Ellipse(rcBounds);
}

BOOL CKvImgCtrl::Encode(LONGLONG hPicture, LPCSTR szFileName, short nSrcType, short, LONG nSizeX, LONG nSizeY,
                        short nQuality) {
    // The quality passes through unchanged for both source kinds: a DIB sent with 30 is written at
    // 30 here, but at 100 through the automation object.
    return KvImgEncodePicture(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(hPicture)), szFileName, nSrcType, nSizeX,
                              nSizeY, nQuality);
}
