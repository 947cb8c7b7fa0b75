// The automation object's two methods, over the compressor and the decoder.
#include <afxole.h>

#include "ImageCompressorInterface.h"

#include "JPegCompressor.h"
#include "JpegDecode.h"
#include "KvImg.h"

// Exposes JPEG encoding and decoding to automation clients through one dispatch map, with picture
// handles carried as 64-bit integers. Encode narrows the handle back to pointer size and passes it
// to KvImgEncodePicture. Decode wraps either a named file or the client's IStream in a CFile
// object, so both inputs share KvImgDecodeToDib. The object keeps no picture state between calls,
// so the two methods may be called in any order.
IMPLEMENT_DYNCREATE(CImageCompressorInterface, CCmdTarget)

// {3396E087-C54B-11D1-A938-0020AFD0095F}
IMPLEMENT_OLECREATE(CImageCompressorInterface, "KvImg.ImageCompressorInterface", 0x3396E087, 0xC54B, 0x11D1, 0xA9,
                    0x38, 0x00, 0x20, 0xAF, 0xD0, 0x09, 0x5F)

BEGIN_DISPATCH_MAP(CImageCompressorInterface, CCmdTarget)
DISP_FUNCTION_ID(CImageCompressorInterface, "Encode", kDispidEncode, Encode, VT_BOOL,
                 VTS_I8 VTS_BSTR VTS_I2 VTS_I2 VTS_I4 VTS_I4 VTS_I2)
DISP_FUNCTION_ID(CImageCompressorInterface, "Decode", kDispidDecode, Decode, VT_I8, VTS_UNKNOWN VTS_I2)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(CImageCompressorInterface, CCmdTarget)
INTERFACE_PART(CImageCompressorInterface, DIID_IImageCompressorInterface, Dispatch)
END_INTERFACE_MAP()

CImageCompressorInterface::CImageCompressorInterface() {
    EnableAutomation();
    AfxOleLockApp();
}

// Balances the constructor's lock; without it DllCanUnloadNow would go on refusing to release the
// module.
CImageCompressorInterface::~CImageCompressorInterface() { AfxOleUnlockApp(); }

BOOL CImageCompressorInterface::Encode(LONGLONG hPicture, LPCSTR szFileName, short nSrcType, short, LONG nSizeX,
                                       LONG nSizeY, short nQuality) {
    const int quality = nSrcType == kImgSourceDib ? 100 : nQuality;
    return KvImgEncodePicture(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(hPicture)), szFileName, nSrcType, nSizeX,
                              nSizeY, quality);
}

LONGLONG CImageCompressorInterface::Decode(LPUNKNOWN pUnknown, short nOutputType) {
    // This test must come before pUnknown is used as an interface: for this kind it points at
    // characters, and QueryInterface would call through them.
    if (nOutputType == kImgDecodeFileName) {
        CFile file(reinterpret_cast<LPCSTR>(pUnknown), CFile::modeRead);
        return reinterpret_cast<INT_PTR>(KvImgDecodeToDib(&file));
    }
    if (pUnknown == nullptr) return 0;
    LPSTREAM pStream = nullptr;
    if (FAILED(pUnknown->QueryInterface(IID_IStream, reinterpret_cast<void**>(&pStream))) || pStream == nullptr)
        return 0;
    // The stream file takes over the reference the query gave and lets it
    // go when it is destroyed.
    COleStreamFile file(pStream);
    try {
        // The client may hand over a stream positioned at its end, for instance just after writing
        // it. A failed seek throws, and the exception becomes a 0 result.
        file.SeekToBegin();
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    // Needs no catch for failed reads: the JPEG source turns them into a libjpeg error, which
    // arrives here as a null handle.
    return reinterpret_cast<INT_PTR>(KvImgDecodeToDib(&file));
}
