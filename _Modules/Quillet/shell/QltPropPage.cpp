// CQLT32PropPage: registered under its type name, captioned "General".
#include "shell/QltPropPage.h"

#include "module/resource.h"
#include "shell/EngineState.h"
#include "shell/QltIds.h"

IMPLEMENT_DYNCREATE(CQLT32PropPage, COlePropertyPage)

IMPLEMENT_OLECREATE_EX(CQLT32PropPage, kQlt32PropPageProgId, 0x36AB2344, 0x0A3A, 0x11CF, 0xBC, 0xEB, 0x02, 0x60,
                       0x8C, 0x0F, 0x60, 0x57)

// Unregistering removes the class; the page has no ProgID key of its own.
BOOL CQLT32PropPage::CQLT32PropPageFactory::UpdateRegistry(BOOL bRegister) {
    if (!bRegister) return AfxOleUnregisterClass(m_clsid, nullptr);
    return AfxOleRegisterPropertyPageClass(ControlModuleHandle, m_clsid, IDS_QLT32_PPG, afxRegApartmentThreading);
}

CQLT32PropPage::CQLT32PropPage() : COlePropertyPage(IDD_PROPPAGE_QLT32, IDS_QLT32_PPG_CAPTION) {}

void CQLT32PropPage::DoDataExchange(CDataExchange* pDX) { DDP_PostProcessing(pDX); }
