// CKvImgPropPage: registered under its type name, captioned "General".
#include "KvImgPropPage.h"

#include "KvImgCtrl.h"
#include "resource.h"

// Makes the property page a creatable COM class: its factory registers it, or removes it by class
// ID, and its constructor ties the page to a dialog template and a caption string.
IMPLEMENT_DYNCREATE(CKvImgPropPage, COlePropertyPage)

// {18FC77C9-C4A2-11D1-A938-0020AFD0095F}
IMPLEMENT_OLECREATE_EX(CKvImgPropPage, "KVIMG.KvImgPropPage.1", 0x18FC77C9, 0xC4A2, 0x11D1, 0xA9, 0x38, 0x00, 0x20,
                       0xAF, 0xD0, 0x09, 0x5F)

BOOL CKvImgPropPage::CKvImgPropPageFactory::UpdateRegistry(BOOL bRegister) {
    // Registration below takes no ProgID, so none is named for removal.
    if (!bRegister) return AfxOleUnregisterClass(m_clsid, nullptr);
    return AfxOleRegisterPropertyPageClass(KvImgInstance(), m_clsid, IDS_KVIMG_PPG, afxRegApartmentThreading);
}

CKvImgPropPage::CKvImgPropPage() : COlePropertyPage(IDD_PROPPAGE_KVIMG, IDS_KVIMG_PPG_CAPTION) {}

void CKvImgPropPage::DoDataExchange(CDataExchange* pDX) { DDP_PostProcessing(pDX); }
