// The class factory through which other programs create the program's
// document-conversion automation object, "Cvdesk.ConvertInterface".  One
// running program serves every client (not multi-instance); the factory
// lives for the whole run and is not registered with the system at
// start-up.  The conversion class itself is not part of this program yet,
// so every creation request is refused as the class being unavailable.
#pragma once
#include <afxdisp.h>

extern const CLSID CLSID_CvdeskConvertInterface;

class CConvertInterfaceFactory : public COleObjectFactory {
public:
    CConvertInterfaceFactory();
    // Throws the OLE exception CLASS_E_CLASSNOTAVAILABLE.
    CCmdTarget* OnCreateObject() override;
};

CConvertInterfaceFactory& GetConvertInterfaceFactory();
