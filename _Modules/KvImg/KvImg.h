// What clients of the image compressor module know of it: its classes,
// ProgIDs and dispatch interfaces, the dispatch identifiers of its methods
// and the kinds of picture and source they take.
//
//   KvImg.ImageCompressorInterface (automation object):
//     Encode(picture, file name, source kind, destination kind, width,
//            height, quality) -> BOOL, TRUE when the JPEG file was written
//     Decode(source, output kind) -> handle of a movable global memory block
//            holding a packed 24-bit bottom-up DIB (the caller owns it), or 0
//   KVIMG.KvImgCtrl.1 (control): Encode, the same but for the quality of a
//     DIB source (see ImageCompressorInterface.h).
//
// Handles travel as pointer-sized integers (VT_I8): the picture argument of
// Encode and the result of Decode.  Strings are single-byte strings.
#pragma once
#include <guiddef.h>

// {18FC77C5-C4A2-11D1-A938-0020AFD0095F}
inline constexpr GUID LIBID_KvImgLib = {0x18FC77C5, 0xC4A2, 0x11D1, {0xA9, 0x38, 0x00, 0x20, 0xAF, 0xD0, 0x09, 0x5F}};
// {18FC77C6-C4A2-11D1-A938-0020AFD0095F}
inline constexpr IID DIID__DKvImg = {0x18FC77C6, 0xC4A2, 0x11D1, {0xA9, 0x38, 0x00, 0x20, 0xAF, 0xD0, 0x09, 0x5F}};
// {18FC77C7-C4A2-11D1-A938-0020AFD0095F}
inline constexpr IID DIID__DKvImgEvents = {0x18FC77C7, 0xC4A2, 0x11D1,
                                           {0xA9, 0x38, 0x00, 0x20, 0xAF, 0xD0, 0x09, 0x5F}};
// {18FC77C8-C4A2-11D1-A938-0020AFD0095F}
inline constexpr CLSID CLSID_KvImg = {0x18FC77C8, 0xC4A2, 0x11D1, {0xA9, 0x38, 0x00, 0x20, 0xAF, 0xD0, 0x09, 0x5F}};
// {18FC77C9-C4A2-11D1-A938-0020AFD0095F}
inline constexpr CLSID CLSID_KvImgPropPage = {0x18FC77C9, 0xC4A2, 0x11D1,
                                              {0xA9, 0x38, 0x00, 0x20, 0xAF, 0xD0, 0x09, 0x5F}};
// {3396E086-C54B-11D1-A938-0020AFD0095F}
inline constexpr IID DIID_IImageCompressorInterface = {0x3396E086, 0xC54B, 0x11D1,
                                                       {0xA9, 0x38, 0x00, 0x20, 0xAF, 0xD0, 0x09, 0x5F}};
// {3396E087-C54B-11D1-A938-0020AFD0095F}
inline constexpr CLSID CLSID_ImageCompressorInterface = {0x3396E087, 0xC54B, 0x11D1,
                                                         {0xA9, 0x38, 0x00, 0x20, 0xAF, 0xD0, 0x09, 0x5F}};

inline constexpr char kImageCompressorProgId[] = "KvImg.ImageCompressorInterface";
inline constexpr char kKvImgCtrlProgId[] = "KVIMG.KvImgCtrl.1";
inline constexpr char kKvImgPropPageProgId[] = "KVIMG.KvImgPropPage.1";

// Dispatch identifiers.
inline constexpr long kDispidEncode = 1;
inline constexpr long kDispidDecode = 2;

// Encode's source kinds: a packed DIB in a global memory block, or the
// area (0, 0)-(width, height) of a device context.
inline constexpr short kImgSourceDib = 0;
inline constexpr short kImgSourceDC = 1;
// Decode's output kind whose source argument is the address of a
// zero-terminated file name (in process only); any other kind reads the
// IStream the argument provides.
inline constexpr short kImgDecodeFileName = 3;
