#include "ConvertFactory.h"

// {B026BE81-E24E-11D0-A938-0020AFD0095F}
const CLSID CLSID_CvdeskConvertInterface = {
    0xB026BE81, 0xE24E, 0x11D0, {0xA9, 0x38, 0x00, 0x20, 0xAF, 0xD0, 0x09, 0x5F}};

namespace {

// Made with the program's other static objects, before the application
// object, and gone at process exit.
CConvertInterfaceFactory g_convertFactory;

}  // namespace

CConvertInterfaceFactory::CConvertInterfaceFactory()
    : COleObjectFactory(CLSID_CvdeskConvertInterface, nullptr, FALSE, "Cvdesk.ConvertInterface") {}

CCmdTarget* CConvertInterfaceFactory::OnCreateObject() { AfxThrowOleException(CLASS_E_CLASSNOTAVAILABLE); }

CConvertInterfaceFactory& GetConvertInterfaceFactory() { return g_convertFactory; }
