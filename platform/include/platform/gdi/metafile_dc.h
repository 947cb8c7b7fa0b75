// Metafile device contexts and metafile playback: recording drawing calls
// into enhanced and Windows metafiles, playing them onto a device context,
// enumerating their records, and converting between the two formats.
// Included by <wingdi.h>.
#pragma once
#include <windef.h>
#include <platform/export.h>

// Enhanced-metafile records whose structures the playback and recording
// code need beyond those of the metafile formats' own header.
typedef struct tagEMRSETARCDIRECTION {
    EMR emr;
    DWORD iArcDirection;
} EMRSETARCDIRECTION, *PEMRSETARCDIRECTION;

typedef struct tagEMRSETWORLDTRANSFORM {
    EMR emr;
    XFORM xform;
} EMRSETWORLDTRANSFORM, *PEMRSETWORLDTRANSFORM;

typedef struct tagEMRMODIFYWORLDTRANSFORM {
    EMR emr;
    XFORM xform;
    DWORD iMode;  // MWT_IDENTITY, MWT_LEFTMULTIPLY or MWT_RIGHTMULTIPLY
} EMRMODIFYWORLDTRANSFORM, *PEMRMODIFYWORLDTRANSFORM;

// A brush made from a packed DIB (EMR_CREATEDIBPATTERNBRUSHPT) or from a
// monochrome bitmap (EMR_CREATEMONOBRUSH, whose 0 bits draw in the text
// colour and 1 bits in the background colour); the DIB's header and bits
// lie at offBmi and offBits.
typedef struct tagEMRCREATEDIBPATTERNBRUSHPT {
    EMR emr;
    DWORD ihBrush;
    DWORD iUsage;
    DWORD offBmi;
    DWORD cbBmi;
    DWORD offBits;
    DWORD cbBits;
} EMRCREATEDIBPATTERNBRUSHPT, *PEMRCREATEDIBPATTERNBRUSHPT, EMRCREATEMONOBRUSH, *PEMRCREATEMONOBRUSH;

// MaskBlt: the source bitmap as in EMR_BITBLT, then the monochrome mask.
typedef struct tagEMRMASKBLT {
    EMR emr;
    RECTL rclBounds;
    LONG xDest;
    LONG yDest;
    LONG cxDest;
    LONG cyDest;
    DWORD dwRop;  // the quaternary operation
    LONG xSrc;
    LONG ySrc;
    XFORM xformSrc;
    COLORREF crBkColorSrc;
    DWORD iUsageSrc;
    DWORD offBmiSrc;
    DWORD cbBmiSrc;
    DWORD offBitsSrc;
    DWORD cbBitsSrc;
    LONG xMask;
    LONG yMask;
    DWORD iUsageMask;
    DWORD offBmiMask;
    DWORD cbBmiMask;
    DWORD offBitsMask;
    DWORD cbBitsMask;
} EMRMASKBLT, *PEMRMASKBLT;

// TransparentBlt: laid out as EMR_STRETCHBLT; dwRop holds the transparent
// colour.
typedef struct tagEMRTRANSPARENTBLT {
    EMR emr;
    RECTL rclBounds;
    LONG xDest;
    LONG yDest;
    LONG cxDest;
    LONG cyDest;
    DWORD dwRop;
    LONG xSrc;
    LONG ySrc;
    XFORM xformSrc;
    COLORREF crBkColorSrc;
    DWORD iUsageSrc;
    DWORD offBmiSrc;
    DWORD cbBmiSrc;
    DWORD offBitsSrc;
    DWORD cbBitsSrc;
    LONG cxSrc;
    LONG cySrc;
} EMRTRANSPARENTBLT, *PEMRTRANSPARENTBLT;

// The escape a Windows metafile uses for comments (GdiComment).
#ifndef MFCOMMENT
#define MFCOMMENT 15
#endif

// Enumeration callbacks: nonzero continues, 0 stops the enumeration.
typedef int(CALLBACK* ENHMFENUMPROC)(HDC hdc, HANDLETABLE* lpht, const ENHMETARECORD* lpmr, int nHandles,
                                     LPARAM data);
typedef int(CALLBACK* MFENUMPROC)(HDC hdc, HANDLETABLE* lpht, METARECORD* lpMR, int nObj, LPARAM param);

extern "C" {
// Recording.
PLATFORM_API HDC WINAPI CreateEnhMetaFileA(HDC hdc, LPCSTR lpFilename, const RECT* lprc, LPCSTR lpDesc);
PLATFORM_API HDC WINAPI CreateEnhMetaFileW(HDC hdc, LPCWSTR lpFilename, const RECT* lprc, LPCWSTR lpDesc);
PLATFORM_API HENHMETAFILE WINAPI CloseEnhMetaFile(HDC hdc);
PLATFORM_API HDC WINAPI CreateMetaFileA(LPCSTR pszFile);
PLATFORM_API HDC WINAPI CreateMetaFileW(LPCWSTR pszFile);
PLATFORM_API HMETAFILE WINAPI CloseMetaFile(HDC hdc);
PLATFORM_API BOOL WINAPI GdiComment(HDC hdc, UINT nSize, const BYTE* lpData);

// Playback and enumeration.
PLATFORM_API BOOL WINAPI PlayEnhMetaFile(HDC hdc, HENHMETAFILE hmf, const RECT* lprect);
PLATFORM_API BOOL WINAPI EnumEnhMetaFile(HDC hdc, HENHMETAFILE hmf, ENHMFENUMPROC proc, LPVOID param,
                                         const RECT* lpRect);
PLATFORM_API BOOL WINAPI PlayEnhMetaFileRecord(HDC hdc, LPHANDLETABLE pht, const ENHMETARECORD* pmr, UINT cht);
PLATFORM_API BOOL WINAPI PlayMetaFile(HDC hdc, HMETAFILE hmf);
PLATFORM_API BOOL WINAPI EnumMetaFile(HDC hdc, HMETAFILE hmf, MFENUMPROC proc, LPARAM param);
PLATFORM_API BOOL WINAPI PlayMetaFileRecord(HDC hdc, LPHANDLETABLE lpHandleTable, LPMETARECORD lpMR, UINT noObjs);

// Conversion between the formats.
PLATFORM_API HENHMETAFILE WINAPI SetWinMetaFileBits(UINT nSize, const BYTE* lpMeta16Data, HDC hdcRef,
                                                    const METAFILEPICT* lpMFP);
PLATFORM_API UINT WINAPI GetWinMetaFileBits(HENHMETAFILE hemf, UINT cbData16, LPBYTE pData16, INT iMapMode,
                                            HDC hdcRef);
}
inline HDC CreateEnhMetaFile(HDC hdc, LPCSTR lpFilename, const RECT* lprc, LPCSTR lpDesc) {
    return CreateEnhMetaFileA(hdc, lpFilename, lprc, lpDesc);
}
inline HDC CreateMetaFile(LPCSTR pszFile) { return CreateMetaFileA(pszFile); }
