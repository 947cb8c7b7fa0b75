// CKvImgCtrl: the module's ActiveX control "KVIMG.KvImgCtrl.1", which
// offers Encode to a container.
#pragma once
#include <afxctl.h>

HINSTANCE KvImgInstance();

class CKvImgCtrl : public COleControl {
    DECLARE_DYNCREATE(CKvImgCtrl)
public:
    CKvImgCtrl();

    void DoPropExchange(CPropExchange* pPX) override;
    void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;

protected:
    // As the automation object's Encode, but a DIB source is written at
    // nQuality too.
    BOOL Encode(LONGLONG hPicture, LPCSTR szFileName, short nSrcType, short nDestType, LONG nSizeX, LONG nSizeY,
                short nQuality);

    DECLARE_OLECREATE_EX(CKvImgCtrl)
    DECLARE_OLETYPELIB(CKvImgCtrl)
    DECLARE_PROPPAGEIDS(CKvImgCtrl)
    DECLARE_OLECTLTYPE(CKvImgCtrl)
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
};
