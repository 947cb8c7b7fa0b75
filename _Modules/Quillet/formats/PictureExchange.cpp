// The picture object's exchange: loading picture files, writing itself as
// an RTF picture group or as an HTML image with a JPEG side file, reading
// an RTF picture group, and handing its data to the host.
#include "formats/PictureObject.h"

#include "formats/Dib.h"
#include "formats/GifReader.h"
#include "formats/ImageClient.h"
#include "formats/PictFiles.h"
#include "formats/PictRec.h"
#include "formats/RtfPicture.h"
#include "formats/Stream.h"
#include "layout/Units.h"
#include "shell/EngineState.h"

#include <afxctl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

constexpr size_t kPicPathOffset = 7;   // "qltpic:" before the path
constexpr int kPicHtmlQuality = 80;
constexpr short kPicDecodeFromFile = 3;

// Width and height from a packed DIB's header.
void PicDibSize(HGLOBAL dib, int32_t* width, int32_t* height) {
    void* header = GlobalLock(dib);
    if (!header) return;
    *width = DIBWidth(header);
    *height = DIBHeight(header);
    GlobalUnlock(dib);
}

// A packed DIB as a record of type 1 with a palette of its own.
PICTREC PicDibRecord(HGLOBAL dib) {
    PICTREC record;
    record.type = kPictDib;
    record.dib = dib;
    record.palette = CreateDIBPalette(dib);
    return record;
}

// The file at path as a record; false when nothing was loaded.  width and
// height receive the picture's size where the file kind gives one.
bool PicLoadFile(const char* path, PICTREC* record, int32_t* width, int32_t* height) {
    const char* dot = std::strrchr(path, '.');
    if (!dot) return false;
    const char* kind = dot + 1;
    if (strcasecmp(kind, "wmf") == 0) {
        PICTREC loaded;
        if (!ReadPlaceableMetafile(path, &loaded)) return false;
        *record = loaded;
        *width = TwipsToPixelsX(loaded.extent.cx);
        *height = TwipsToPixelsY(loaded.extent.cy);
        return true;
    }
    if (strcasecmp(kind, "bmp") == 0 || strcasecmp(kind, "dib") == 0) {
        HGLOBAL dib = ReadDIBFile(path);
        if (!dib) return false;
        *record = PicDibRecord(dib);
        PicDibSize(dib, width, height);
        return true;
    }
    if (strcasecmp(kind, "ico") == 0) {
        HICON icon = ExtractIconA(ControlModuleHandle, path, 0);
        // 1 names a file that holds no icons.
        if (!icon || reinterpret_cast<uintptr_t>(icon) == 1) return false;
        PICTREC loaded;
        loaded.type = kPictIcon;
        loaded.icon = icon;
        *record = loaded;
        return true;
    }
    if (strcasecmp(kind, "gif") == 0) {
        GIFREADER reader;
        HBITMAP bitmap = reader.ReadFile(path);
        if (!bitmap) return false;
        HPALETTE palette = reader.CreatePalette();
        HGLOBAL dib = BitmapToDIB(bitmap, palette);
        DeleteObject(bitmap);
        if (!dib) {
            if (palette) DeleteObject(palette);
            return false;
        }
        PICTREC loaded;
        loaded.type = kPictDib;
        loaded.dib = dib;
        loaded.palette = palette;
        *record = loaded;
        PicDibSize(dib, width, height);
        return true;
    }
    if (strcasecmp(kind, "jpg") == 0) {
        HGLOBAL dib = CImageCompressorDriver::Decode(path, kPicDecodeFromFile);
        if (!dib) return false;
        *record = PicDibRecord(dib);
        PicDibSize(dib, width, height);
        return true;
    }
    return false;
}

// The file name (with its extension) of a path whose folders end in a
// backslash or a slash.
const char* PicFileNameOf(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    return name;
}

// Copies at most size bytes of data to buffer; the count copied.
int PicCopyOut(void* buffer, int size, const void* data, size_t length) {
    const size_t n = std::min(static_cast<size_t>(size), length);
    std::memcpy(buffer, data, n);
    return static_cast<int>(n);
}

}  // namespace

int APIC_OBJ::Create(const char* text) {
    if (!text || std::strlen(text) < kPicPathOffset || !picture) return 0;
    const char* path = text + kPicPathOffset;
    PICTREC loaded;
    int32_t w = width, h = height;
    if (!PicLoadFile(path, &loaded, &w, &h)) return 0;
    EmptyHolder();
    FreePictureRecord(picture);
    *picture = loaded;
    width = ClampPictureSize(w);
    height = ClampPictureSize(h);
    RefreshHolderPicture();
    return RegisterNumber();
}

int APIC_OBJ::Write(QLTSTREAM* stream, const char* format) {
    if (g_pictureActionRunning || !stream || !picture) return 0;
    if (format && strncasecmp(format, "html", 4) == 0) {
        const char* path = std::strlen(format) >= 5 ? format + 5 : "";
        stream->PutString("\n<");
        stream->PutString("img src=\"");
        stream->PutString(PicFileNameOf(path));
        stream->PutString("\"");
        char size[64];
        std::snprintf(size, sizeof size, " width=\"%d\" height=\"%d\"", width, height);
        stream->PutString(size);
        stream->PutString(">\n");
        SavePictureAsJpeg(picture, width, height, path, kPicHtmlQuality);
        return 0;
    }
    PICTFIELDS fields;
    fields.width = width;
    fields.height = height;
    fields.frameType = frameWord & kFrameTypeMask;
    fields.descent = descent;
    for (int i = 0; i < 3; ++i) fields.userStrings[i] = userStrings[i];
    stream->PutString("{");
    stream->PutString("\\pict");
    WritePictureRtf(stream, fields, picture);
    stream->PutString("}");
    return 0;
}

int APIC_OBJ::Read(QLTSTREAM* stream, const char*) {
    if (!stream || !picture) return 0;
    ClearRtfPictureStrings();
    PICTREC read;
    if (!ReadRtfPicture(stream, &read)) return 0;

    // The new record replaces the old one only when its OLE picture could
    // be made; otherwise the old record stays and the holder is empty.
    EmptyHolder();
    PICTREC old = *picture;
    *picture = read;
    if (RefreshHolderPicture()) {
        FreePictureRecord(&old);
    } else {
        *picture = old;
        FreePictureRecord(&read);
    }

    const RTFPICTWORD* words = g_rtfPictWords;
    if (picture->type == kPictNone || picture->type == kPictDib) {
        // A bitmap's group always leaves its size (its own one when it gives
        // none); a group without a picture keeps the object's size unless
        // it gives one.
        if (words[kPictWordQltwidth].seen || picture->type == kPictDib)
            width = ClampPictureSize(words[kPictWordQltwidth].value);
        if (words[kPictWordQltheight].seen || picture->type == kPictDib)
            height = ClampPictureSize(words[kPictWordQltheight].value);
    } else {
        // A metafile is shown at its goal size, scaled; without a goal at
        // its extents; without either at the size the object had.
        auto size = [&](int goalRow, int scaleRow, int32_t extent, bool horizontal, int32_t current) {
            if (words[goalRow].seen && words[goalRow].value > 0)
                return PictureGoalPixels(words[goalRow].value, words[scaleRow].value, horizontal);
            if (extent > 0) return PictureGoalPixels(extent, words[scaleRow].value, horizontal);
            return current;
        };
        width = size(kPictWordPicwgoal, kPictWordPicscalex, picture->extent.cx, true, width);
        height = size(kPictWordPichgoal, kPictWordPicscaley, picture->extent.cy, false, height);
    }
    const int frame = words[kPictWordQltframe].seen ? (words[kPictWordQltframe].value & kFrameTypeMask) : 0;
    frameWord = static_cast<uint16_t>((frameWord & ~kFrameTypeMask) | frame);
    descent = words[kPictWordQltdiscent].seen ? words[kPictWordQltdiscent].value : g_pictureDefaults.descent;
    baselineDescent = descent;
    for (int i = 0; i < 3; ++i) {
        std::free(userStrings[i]);
        userStrings[i] = TakeRtfPictureString(kPictWordUserOne + i);
    }
    return RegisterNumber();
}

int APIC_OBJ::GetData(int bufferSize, void* buffer, int* outWidth, int* outHeight, int* isDib) {
    if (outWidth) *outWidth = PixelsToTwipsX(width);
    if (outHeight) *outHeight = PixelsToTwipsY(height);
    if (!picture) return 0;
    if (picture->type == kPictDib) {
        if (isDib) *isDib = 1;
        if (!picture->dib) return 0;
        const size_t blockSize = GlobalSize(picture->dib);
        if (!buffer || bufferSize <= 0) return static_cast<int>(blockSize);
        void* block = GlobalLock(picture->dib);
        if (!block) return 0;
        const int copied = PicCopyOut(buffer, bufferSize, block, blockSize);
        GlobalUnlock(picture->dib);
        return copied;
    }
    if (isDib) *isDib = 0;
    // An enhanced metafile in hundredths of a millimetre, its device
    // context mapping the screen's pixels onto them.
    HDC screen = GetDC(nullptr);
    const int mmX = GetDeviceCaps(screen, HORZSIZE), mmY = GetDeviceCaps(screen, VERTSIZE);
    const int pxX = GetDeviceCaps(screen, HORZRES), pxY = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    if (pxX <= 0 || pxY <= 0) return 0;
    const int factorX = mmX * 100 / pxX, factorY = mmY * 100 / pxY;
    RECT bounds{0, 0, width * factorX, height * factorY};
    HDC record = CreateEnhMetaFileA(nullptr, nullptr, &bounds, nullptr);
    if (!record) return 0;
    SetMapMode(record, MM_ANISOTROPIC);
    SetWindowExtEx(record, mmX * 100, mmY * 100, nullptr);
    SetViewportExtEx(record, pxX, pxY, nullptr);
    DrawAt(record, 0, 0, &bounds);
    HENHMETAFILE metafile = CloseEnhMetaFile(record);
    if (!metafile) return 0;
    const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    int answer = static_cast<int>(size);
    if (buffer && bufferSize > 0 && size > 0) {
        std::string bytes(size, '\0');
        GetEnhMetaFileBits(metafile, size, reinterpret_cast<BYTE*>(bytes.data()));
        answer = PicCopyOut(buffer, bufferSize, bytes.data(), size);
    }
    DeleteEnhMetaFile(metafile);
    return answer;
}
