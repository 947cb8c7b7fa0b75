// CImageCompressorInterface: the automation object
// "KvImg.ImageCompressorInterface" through which the rich-text control
// writes pictures as JPEG files and reads JPEG files into DIBs.
#pragma once
#include <afxdisp.h>

class CImageCompressorInterface : public CCmdTarget {
    DECLARE_DYNCREATE(CImageCompressorInterface)
    DECLARE_OLECREATE(CImageCompressorInterface)
public:
    // Keeps the module in memory while the object lives.
    CImageCompressorInterface();
    ~CImageCompressorInterface() override;

protected:
    // Source kind 0: hPicture is a packed DIB's global memory handle, written
    // at quality 100 whatever nQuality says, at the DIB's own size.  Source
    // kind 1: hPicture is a device context whose area (0, 0)-(nSizeX,
    // nSizeY) is written at nQuality.  nDestType is not used.  TRUE when the
    // file was written.
    BOOL Encode(LONGLONG hPicture, LPCSTR szFileName, short nSrcType, short nDestType, LONG nSizeX, LONG nSizeY,
                short nQuality);
    // Output kind 3: pUnknown is the address of a zero-terminated file name
    // (in process only); a file that cannot be opened is the class
    // library's file exception, which reaches the caller as an automation
    // exception.  Any other kind: the IStream pUnknown provides, read from
    // its beginning.  The handle of a new packed DIB, or 0.
    LONGLONG Decode(LPUNKNOWN pUnknown, short nOutputType);

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};
