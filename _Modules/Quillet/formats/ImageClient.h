// The image compressor's client side: its automation object, created by
// its ProgID for each call and released after it, and the rendering of a
// picture for Encode.
#pragma once

#include <windows.h>

#include <cstdint>

struct PICTREC;

struct CImageCompressorDriver {
    // Encode (handle, file name, source kind, destination kind, width,
    // height, quality): the method's boolean; FALSE when the compressor
    // cannot be created or reports an error.
    static BOOL Encode(HANDLE picture, const char* fileName, short sourceType, short destinationType, long width,
                       long height, short quality);
    // Decode (file name, output kind): the handle of a packed DIB block
    // that the caller owns, or null when the compressor cannot be created
    // or cannot read the file.
    static HGLOBAL Decode(const char* fileName, short outputType);
};

// Writes the picture as a JPEG file of width x height pixels: a DIB picture
// directly, any other picture rendered into a screen-compatible bitmap
// first.  Answers Encode's result.
BOOL SavePictureAsJpeg(const PICTREC* record, int32_t width, int32_t height, const char* path, int quality);
