/*
 * Reads the contents of an RTF picture group into a picture record and writes a record back as
 * such contents. Reading goes through PictInput, which fills the global word table g_rtfPictWords
 * and turns hex digits into bytes; the format words seen then choose how the bytes become a packed
 * DIB or a metafile. The object's size and the user strings are left in the table, so they have to
 * be fetched before the next read resets it, and two reads must not overlap. Writing takes its
 * values from the fields and the record, and ends the words with a line end because the reader
 * starts a data block at white space.
 */
#include "formats/RtfPicture.h"

#include "KvImg/KvImg.h"
#include "formats/Dib.h"
#include "formats/ImageClient.h"
#include "formats/PictFiles.h"
#include "formats/PictRec.h"
#include "formats/Stream.h"
#include "layout/Units.h"
#include "shell/EngineState.h"

#include <atlimage.h>
#include <objidl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// The picture word table (see shell/EngineState.h).
RTFPICTWORD g_rtfPictWords[kPictWordCount] = {
    {"wmetafile", 0, 0, 0, nullptr},   {"picw", 0, 0, 0, nullptr},         {"pich", 0, 0, 0, nullptr},
    {"picwgoal", 0, 0, 0, nullptr},    {"pichgoal", 0, 0, 0, nullptr},     {"picscalex", 0, 0, 100, nullptr},
    {"picscaley", 0, 0, 100, nullptr}, {"picbmp", 0, 0, 0, nullptr},       {"picbpp", 0, 0, 0, nullptr},
    {"wbitmap", 0, 0, 0, nullptr},     {"dibitmap", 0, 0, 0, nullptr},     {"wbmbitspixel", 0, 0, 0, nullptr},
    {"wbmplanes", 0, 0, 0, nullptr},   {"wbmwidthbytes", 0, 0, 0, nullptr}, {"qltwidth", 0, 0, 0, nullptr},
    {"qltheight", 0, 0, 0, nullptr},   {"qltframe", 0, 0, 0, nullptr},     {"qltdiscent", 0, 0, 0, nullptr},
    {"qltusersone", 1, 0, 0, nullptr}, {"qltuserstwo", 1, 0, 0, nullptr},  {"qltusersthr", 1, 0, 0, nullptr},
    {"pngblip", 0, 0, 0, nullptr},     {"jpegblip", 0, 0, 0, nullptr},
};

namespace {

// Twips per hundredth of a millimetre, as picture sizes are converted.
constexpr double kHimetricPerTwip = 1.7638924;
// Capacity is added in steps of this size while hex data is collected, which keeps the unused
// memory behind a large picture small where doubling would not.
constexpr size_t kPictDataStep = 16384;
// Longer words are cut to this many letters. The longest word in the table has 13, so a cut word
// matches no row.
constexpr size_t kPictWordMax = 32;

// The character tests here also accept the value below 0 that marks the end of the stream and
// answer no to it, so loops over white space, letters or digits stop there.
bool PictIsWhite(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool PictIsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
int PictHexValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Words that take no value; white space after them ends the word.
bool PictWordTakesNoValue(int row) { return row == kPictWordPngblip || row == kPictWordJpegblip; }

// Case is ignored. An unknown word gives kPictWordCount, one past the last row, so the result has
// to be compared with that before it serves as an index.
int FindPictWord(const char* word) {
    for (int i = 0; i < kPictWordCount; ++i)
        if (strcasecmp(word, g_rtfPictWords[i].word) == 0) return i;
    return kPictWordCount;
}

// Character input with one character of push-back; below 0 at the end of
// the stream.
struct PictInput {
    QLTSTREAM* stream;
    // Holds -1 while empty. A second Unget before the next Get would overwrite the first, so a
    // reader may push back no more than the one character that stopped it.
    int pushed = -1;

    int Get() {
        if (pushed >= 0) {
            const int c = pushed;
            pushed = -1;
            return c;
        }
        const int c = stream->GetChar();
        // A zero byte counts as the end as well, which leaves callers a single test for values
        // below 0.
        return c <= 0 ? -1 : c;
    }
    void Unget(int c) { pushed = c; }

    // Pairs of hex digits (white space between them skipped) into bytes
    // until a character that is neither, which is pushed back.  Beyond the
    // largest picture the rest is skipped and false answered.
    bool ReadHex(std::vector<uint8_t>* out) {
        out->clear();
        bool fits = true;
        for (;;) {
            int c = Get();
            while (PictIsWhite(c)) c = Get();
            int high = PictHexValue(c);
            if (high < 0) {
                if (c >= 0) Unget(c);
                return fits;
            }
            // A lone digit keeps its own value: "4}" gives the byte 0x04, not 0x40, and the brace
            // goes back to the stream.
            int value = high;
            c = Get();
            while (PictIsWhite(c)) c = Get();
            const int low = PictHexValue(c);
            if (low >= 0) {
                value = high * 16 + low;
            } else if (c >= 0) {
                Unget(c);  // the pair ends early with the one digit
            }
            // After a failure the digits are still consumed but no longer stored, so that parsing
            // resumes behind the block and not in the middle of it.
            if (!fits) continue;
            // The test comes before the byte is stored: a block of exactly kMaxPictureBytes is
            // accepted, and one byte more drops all of it.
            if (out->size() >= kMaxPictureBytes) {
                fits = false;
                out->clear();
                out->shrink_to_fit();
                continue;
            }
            try {
                if (out->size() == out->capacity()) out->reserve(out->size() + kPictDataStep);
                out->push_back(static_cast<uint8_t>(value));
            } catch (const std::bad_alloc&) {
                // Lack of memory ends like an oversized block: the bytes are released, the rest is
                // skipped and the caller gets false.
                fits = false;
                out->clear();
                out->shrink_to_fit();
            }
        }
    }

    // A word after its backslash and its value.
    void ReadWord() {
        char word[kPictWordMax + 1];
        size_t n = 0;
        int c = Get();
        // White space between the name and its value is passed over, so "picw 120" and "picw120"
        // both give 120. The loop leaves in c the first character that belongs to neither.
        for (;;) {
            if (PictIsLetter(c)) {
                if (n < kPictWordMax) word[n++] = static_cast<char>(c);
                c = Get();
            } else if (PictIsWhite(c)) {
                word[n] = '\0';
                // With "pngblip", a line end and then 8950, going on would take the first image
                // digits as the word's value. Stopping here keeps the white space in c; it is
                // pushed back below and makes ReadRtfPicture start a data block.
                if (n > 0 && PictWordTakesNoValue(FindPictWord(word))) break;
                c = Get();
            } else {
                break;
            }
        }
        word[n] = '\0';
        const int row = FindPictWord(word);
        RTFPICTWORD* entry = row < kPictWordCount ? &g_rtfPictWords[row] : nullptr;
        if ((c >= '0' && c <= '9') || c == '-') {
            if (entry && entry->hex) {
                // The digit belongs to the word; the hex string follows.
                std::vector<uint8_t> bytes;
                // In "qltusersone14142" the 1 is already in c and ends the name, and 4142 becomes
                // the text "AB". The next backslash or brace stops the hex run and is pushed back.
                ReadHex(&bytes);
                // The word can occur twice in a group, so an earlier string is freed first. The
                // extra zeroed byte ends the text, and it makes a string without digits an empty
                // text instead of null.
                std::free(entry->text);
                entry->text = static_cast<char*>(std::calloc(bytes.size() + 1, 1));
                if (entry->text && !bytes.empty()) std::memcpy(entry->text, bytes.data(), bytes.size());
                entry->seen = 1;
                return;
            }
            int64_t value = 0;
            if (c != '-') {
                // Ten digits reach at most 9999999999, which a 64-bit value holds. The cast
                // further down keeps the low 32 bits, so 4294967295 becomes -1. Digits after the
                // tenth go back to the stream, where ReadRtfPicture passes over them.
                for (int digits = 0; digits < 10 && c >= '0' && c <= '9'; ++digits) {
                    value = value * 10 + (c - '0');
                    c = Get();
                }
            } else {
                c = Get();  // a "-" ends the number at once
            }
            // The character after the number has to go back, as it may be the white space that
            // starts the data: in "picw120 0100" the block would be lost without it.
            if (c >= 0) Unget(c);
            if (entry) {
                entry->value = static_cast<int32_t>(static_cast<uint32_t>(value));
                entry->seen = 1;
            }
            return;
        }
        if (c >= 0) Unget(c);
        // A word without a number counts as seen with the value 0, which also replaces the 100
        // that the two scale words start with.
        if (entry) {
            entry->value = 0;
            entry->seen = 1;
        }
    }
};

// A measure computed in floating point as a whole number of the 32-bit
// range, cut toward zero (NaN gives 0): sizes and scales from documents
// can be any 32-bit number, and what is computed from them must not
// overflow the conversion.
int32_t SaturatedInt(double value) {
    // NaN is the one value that differs from itself. It is caught first because the clamp would
    // let it through to the cast. Of the others, 3e9 gives 2147483647 and -2.7 gives -2.
    if (!(value == value)) return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

int32_t PictValue(int row) { return g_rtfPictWords[row].value; }
bool PictSeen(int row) { return g_rtfPictWords[row].seen != 0; }

// PNG bytes as a 24-bit packed DIB, drawn over white where the image is
// transparent.
HGLOBAL PngBytesToDib(const std::vector<uint8_t>& data) {
    // The header's size is checked before the image is decoded.
    if (data.size() < 24 || std::memcmp(data.data(), "\x89PNG\r\n\x1a\n", 8) != 0) return nullptr;
    // PNG numbers have their high byte first, so 00 00 01 00 is 256. Behind the 8 signature bytes
    // and 8 bytes of chunk length and type, the width stands at 16 and the height at 20, which is
    // why 24 bytes are required above.
    auto be32 = [&](size_t at) {
        return (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) | (uint32_t(data[at + 2]) << 8) |
               uint32_t(data[at + 3]);
    };
    if (!PictureSizeAllowed(be32(16), be32(20), 24)) return nullptr;

    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, data.size());
    if (!memory) return nullptr;
    std::memcpy(GlobalLock(memory), data.data(), data.size());
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    // TRUE hands the memory to the stream, whose last Release frees it. If no stream comes about,
    // the block is still ours and is freed here.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream)) || !stream) {
        GlobalFree(memory);
        return nullptr;
    }
    CImage image;
    const HRESULT loaded = image.Load(stream);
    stream->Release();
    if (FAILED(loaded) || image.IsNull() || image.GetWidth() <= 0 || image.GetHeight() <= 0) return nullptr;

    const int32_t width = image.GetWidth(), height = image.GetHeight();
    BITMAPINFOHEADER header;
    InitBitmapInfoHeader(&header, width, height, 24);
    // The rows follow the header directly, as 24-bit pixels need no colour table. Allocating
    // before the GDI objects are made means that a failure here has nothing else to release.
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, sizeof header + header.biSizeImage);
    if (!dib) return nullptr;
    void* sectionBits = nullptr;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP section = CreateDIBSection(mem, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &sectionBits,
                                       nullptr, 0);
    bool ok = false;
    if (mem && section && sectionBits) {
        HGDIOBJ old = SelectObject(mem, section);
        std::memset(sectionBits, 0xFF, header.biSizeImage);
        ok = image.Draw(mem, 0, 0) != FALSE;
        auto* out = static_cast<uint8_t*>(GlobalLock(dib));
        std::memcpy(out, &header, sizeof header);
        std::memcpy(out + sizeof header, sectionBits, header.biSizeImage);
        GlobalUnlock(dib);
        // The section has to leave the device context before DeleteObject can free it.
        SelectObject(mem, old);
    }
    if (section) DeleteObject(section);
    if (mem) DeleteDC(mem);
    if (!ok) {
        GlobalFree(dib);
        return nullptr;
    }
    return dib;
}

// JPEG bytes through the image compressor, which decodes files: the bytes
// go to a temporary file first.  The compressor's DIB is taken over as a
// block of this module's own form.
HGLOBAL JpegBytesToDib(const std::vector<uint8_t>& data) {
    char folder[MAX_PATH] = {};
    char path[MAX_PATH] = {};
    if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "qpj", 0, path)) return nullptr;
    HGLOBAL result = nullptr;
    // GetTempFileNameA has already created the file, because its number argument is 0, so a failed
    // open or write must also reach the DeleteFileA below.
    if (FILE* f = std::fopen(path, "wb")) {
        const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
        // Buffered bytes may be written no earlier than the close, so a full disk can show up
        // there; the file is decoded only if both steps succeeded.
        if (std::fclose(f) == 0 && written) {
            if (HGLOBAL decoded = CImageCompressorDriver::Decode(path, kImgDecodeFileName)) {
                if (const void* p = GlobalLock(decoded)) {
                    result = PackDib(p, GlobalSize(decoded), nullptr, 0);
                    GlobalUnlock(decoded);
                }
                GlobalFree(decoded);
            }
        }
    }
    DeleteFileA(path);
    return result;
}

// A device-dependent bitmap of "picw" x "pich" pixels made from the data,
// as a packed DIB; null when the data is too short for the size.
HGLOBAL DeviceBitmapToDib(const std::vector<uint8_t>& data) {
    const int64_t w = PictValue(kPictWordPicw), h = PictValue(kPictWordPich);
    const int64_t planes = PictValue(kPictWordWbmplanes), bits = PictValue(kPictWordWbmbitspixel);
    // The bitmap becomes a DIB of 24 bits at most.
    if (!PictureSizeAllowed(w, h, 24) || planes <= 0 || planes > 8 || bits <= 0 || bits > 32) return nullptr;
    // Device bitmap rows are padded to 16 bits.
    const uint64_t rowBytes = (uint64_t(w) * uint64_t(bits) + 15) / 16 * 2;
    // CreateBitmap reads as many bytes as the sizes call for and is not told how many there are,
    // so short data is refused. For 17 pixels of 1 bit a row is (17 + 15) / 16 * 2 = 4 bytes, and
    // 10 rows in one plane need 40. The "wbmwidthbytes" value is not consulted.
    if (rowBytes * uint64_t(h) * uint64_t(planes) > data.size()) return nullptr;
    HBITMAP bitmap = CreateBitmap(static_cast<int>(w), static_cast<int>(h), static_cast<UINT>(planes),
                                  static_cast<UINT>(bits), data.data());
    if (!bitmap) return nullptr;
    HGLOBAL dib = BitmapToDIB(bitmap, nullptr);
    DeleteObject(bitmap);
    return dib;
}

// A bitmap whose group gave no object size gets its own.
void SettleBitmapSize(HGLOBAL dib) {
    const void* p = GlobalLock(dib);
    if (!p) return;
    const int32_t w = DIBWidth(p), h = DIBHeight(p);
    GlobalUnlock(dib);
    // A goal that is absent or not positive gives the bitmap's own pixels, and the scale is then
    // not applied: 200 pixels with a scale of 50 but no goal stay 200.
    auto goal = [](int row, int scaleRow, int pixels, bool horizontal) {
        if (!PictSeen(row) || PictValue(row) <= 0) return pixels;
        return PictureGoalPixels(PictValue(row), PictValue(scaleRow), horizontal);
    };
    // The computed size goes into the value while seen stays 0, so the row still differs from one
    // the group stated itself.
    if (!PictSeen(kPictWordQltwidth)) g_rtfPictWords[kPictWordQltwidth].value = goal(kPictWordPicwgoal, kPictWordPicscalex, w, true);
    if (!PictSeen(kPictWordQltheight)) g_rtfPictWords[kPictWordQltheight].value = goal(kPictWordPichgoal, kPictWordPicscaley, h, false);
}

void PutPictHex(QLTSTREAM* s, const uint8_t* bytes, size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    // The size must stay even: digits go in by pairs, so the count lands exactly on 256 after 128
    // bytes and the flush test cannot be stepped over.
    char piece[256];
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        piece[k++] = kDigits[bytes[i] >> 4];
        piece[k++] = kDigits[bytes[i] & 15];
        if (k == sizeof piece) {
            s->Put(piece, static_cast<int>(k));
            k = 0;
        }
    }
    if (k) s->Put(piece, static_cast<int>(k));
}

void PutPrivateWords(QLTSTREAM* s, const PICTFIELDS& f) {
    // The trailing digit is part of what ReadWord expects: it consumes one digit after these names
    // before the hex string begins. The backslash of the word that follows ends the string.
    static const char* const kUserWords[3] = {"\\qltusersone1", "\\qltuserstwo2", "\\qltusersthr3"};
    for (int i = 0; i < 3; ++i) {
        if (!f.userStrings[i]) continue;
        s->PutString(kUserWords[i]);
        PutPictHex(s, reinterpret_cast<const uint8_t*>(f.userStrings[i]), std::strlen(f.userStrings[i]));
    }
    s->Printf("\\qltwidth%d", static_cast<int>(ClampPictureSize(f.width)));
    s->Printf("\\qltheight%d", static_cast<int>(ClampPictureSize(f.height)));
    s->Printf("\\qltframe%d", static_cast<int>(f.frameType));
    s->Printf("\\qltdiscent%d", static_cast<int>(f.descent));
}

void WriteMetafilePicture(QLTSTREAM* s, const PICTFIELDS& f, HMETAFILE metafile, int32_t cx, int32_t cy,
                          const char* beforePrivate) {
    s->PutString("\\wmetafile8");
    // Twips become hundredths of a millimetre and ReadRtfPicture converts them back: 1440 gives
    // 2540, and 2540 / 1.7638924 + 0.5 is cut to 1440 again.
    s->Printf("\\picw%d", static_cast<int>(SaturatedInt(cx * kHimetricPerTwip + 0.5)));
    s->Printf("\\pich%d", static_cast<int>(SaturatedInt(cy * kHimetricPerTwip + 0.5)));
    s->Printf("\\picwgoal%d", static_cast<int>(cx));
    s->Printf("\\pichgoal%d", static_cast<int>(cy));
    s->PutString(" ");
    // The scale makes the goal the object's size (held within the picture
    // limits, so that its twips are a 32-bit number).
    const int sx = cx ? SaturatedInt(PixelsToTwipsX(ClampPictureSize(f.width)) * 100.0 / cx + 0.5) : 100;
    // An object 1500 twips high with a goal of 3000 gets a scale of 50. A zero goal would divide
    // by zero and takes 100 instead.
    const int sy = cy ? SaturatedInt(PixelsToTwipsY(ClampPictureSize(f.height)) * 100.0 / cy + 0.5) : 100;
    // A scale of 100 can be left out because the reader starts both scale words at 100.
    if (sx != 100) s->Printf("\\picscalex%d", sx);
    if (sy != 100) s->Printf("\\picscaley%d", sy);
    if (beforePrivate) s->PutString(beforePrivate);
    PutPrivateWords(s, f);
    s->PutString("\r\n");
    const UINT size = metafile ? GetMetaFileBitsEx(metafile, 0, nullptr) : 0;
    // Without metafile bits the words stand alone, and ReadRtfPicture answers 0 for such a group
    // because it finds no data.
    if (size == 0) return;
    std::vector<uint8_t> bytes(size);
    if (GetMetaFileBitsEx(metafile, size, bytes.data()) != size) return;
    // The length the header gives, in 16-bit words.
    size_t length = size;
    // Bytes 6 to 9 of a metafile header hold its length, low byte first. A length of 50 words
    // writes 100 bytes even if the system returned more; one that exceeds the returned bytes is
    // ignored. The 64-bit type keeps the doubling from overflowing.
    if (size >= 10) {
        const uint64_t words = uint32_t(bytes[6]) | (uint32_t(bytes[7]) << 8) | (uint32_t(bytes[8]) << 16) |
                               (uint32_t(bytes[9]) << 24);
        if (words * 2 <= size) length = static_cast<size_t>(words * 2);
    }
    PutPictHex(s, bytes.data(), length);
}

// An icon drawn on white at the system icon size, recorded into a memory
// metafile.
HMETAFILE IconToMetafile(HICON icon, int cx, int cy) {
    // The icon is first painted into a bitmap, so the metafile records one finished image. The
    // caller owns the result and releases it with DeleteMetaFile; it is null when a needed GDI
    // object could not be made.
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, cx, cy);
    ReleaseDC(nullptr, screen);
    HMETAFILE metafile = nullptr;
    if (mem && bitmap) {
        HGDIOBJ old = SelectObject(mem, bitmap);
        RECT all{0, 0, cx, cy};
        FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawIcon(mem, 0, 0, icon);
        if (HDC meta = CreateMetaFileA(nullptr)) {
            // The window extent equals the bitmap's size, so playback stretches the image over the
            // viewport that is set then.
            SetWindowExtEx(meta, cx, cy, nullptr);
            SetTextColor(meta, RGB(0, 0, 0));
            SetBkColor(meta, RGB(0xC0, 0xC0, 0xC0));
            SetStretchBltMode(meta, BLACKONWHITE);
            StretchBlt(meta, 0, 0, cx, cy, mem, 0, 0, cx, cy, SRCCOPY);
            metafile = CloseMetaFile(meta);
        }
        SelectObject(mem, old);
    }
    if (bitmap) DeleteObject(bitmap);
    if (mem) DeleteDC(mem);
    return metafile;
}

}  // namespace

// Relies on the three user string rows being neighbours in the table. Setting the pointers to null
// makes a repeated call harmless.
void ClearRtfPictureStrings() {
    for (int row = kPictWordUserOne; row <= kPictWordUserThree; ++row) {
        std::free(g_rtfPictWords[row].text);
        g_rtfPictWords[row].text = nullptr;
    }
}

// Ownership passes to the caller, who releases the text with std::free. The row is emptied, so a
// second call for it gives null and the next reset does not free the text again.
char* TakeRtfPictureString(int row) {
    if (row < kPictWordUserOne || row > kPictWordUserThree) return nullptr;
    char* text = g_rtfPictWords[row].text;
    g_rtfPictWords[row].text = nullptr;
    return text;
}

int32_t PictureGoalPixels(int32_t goalTwips, int32_t scalePercent, bool horizontal) {
    // In ten-thousandths of a twip, so that the scale acts on the exact size.
    const double perPixel = horizontal ? g_twipsPerPixelX : g_twipsPerPixelY;
    // The quotient is in ten-thousandths of a pixel, and the divisor below is 10000 times 100
    // percent. At 15 twips per pixel, 1440 twips give 960000; with a scale of 50 that is 48.5
    // after rounding is added, cut to 48. A resolution that is not positive counts as size 0
    // before the clamp.
    const double pixels = perPixel > 0 ? std::trunc(goalTwips * 10000.0 / perPixel) : 0.0;
    return ClampPictureSize(SaturatedInt(pixels * scalePercent / 1000000.0 + 0.5));
}

// The stream has to stand inside the picture group, behind its opening brace, since the first
// unmatched closing brace ends the read. The answer is 1 with the record filled, or 0 with the
// record untouched.
int ReadRtfPicture(QLTSTREAM* stream, PICTREC* record) {
    if (!stream || !record) return 0;
    // Every group starts from the table's first values: what a group does
    // not say is not taken from the group read before it.
    for (RTFPICTWORD& w : g_rtfPictWords) {
        w.seen = 0;
        w.value = 0;
    }
    g_rtfPictWords[kPictWordPicscalex].value = 100;
    g_rtfPictWords[kPictWordPicscaley].value = 100;
    ClearRtfPictureStrings();

    PictInput in{stream};
    std::vector<uint8_t> data;
    bool haveData = false;
    int depth = 0;  // groups nested in the picture group are skipped whole
    for (;;) {
        const int c = in.Get();
        if (c < 0) break;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth == 0) break;
            --depth;
        } else if (depth > 0) {
            if (c == '\\') in.Get();  // an escaped brace does not count
        } else if (c == '\\') {
            in.ReadWord();
        } else if (PictIsWhite(c)) {
            std::vector<uint8_t> block;
            const bool fits = in.ReadHex(&block);
            // White space between words gives empty blocks, which must not wipe out data already
            // read. Otherwise the last block counts, and one that was too large cancels the data
            // before it.
            if (!block.empty() || !fits) {
                data.swap(block);
                haveData = fits && !data.empty();
            }
        }
    }
    if (!haveData) return 0;

    PICTREC read;
    // The order decides when a group names several formats: PNG goes before JPEG, and both before
    // metafile, device bitmap and DIB.
    if (PictSeen(kPictWordPngblip) || PictSeen(kPictWordJpegblip)) {
        read.type = kPictDib;
        read.dib = PictSeen(kPictWordPngblip) ? PngBytesToDib(data) : JpegBytesToDib(data);
    } else if (PictSeen(kPictWordWmetafile)) {
        read.type = kPictMetafile;
        read.metafile = MetafileFromBytes(data.data(), data.size());
        if (!read.metafile) return 0;
        // Dividing by more than 1 keeps the result within 32 bits for whatever value the document
        // gives, so this needs no saturation.
        read.extent.cx = static_cast<int32_t>(PictValue(kPictWordPicw) / kHimetricPerTwip + 0.5);
        read.extent.cy = static_cast<int32_t>(PictValue(kPictWordPich) / kHimetricPerTwip + 0.5);
    } else if (PictSeen(kPictWordWbitmap)) {
        read.type = kPictDib;
        read.dib = DeviceBitmapToDib(data);
    } else if (PictSeen(kPictWordDibitmap)) {
        read.type = kPictDib;
        read.dib = PackDib(data.data(), data.size(), nullptr, 0);
    }
    if (read.type == kPictDib) {
        if (!read.dib) return 0;
        read.palette = CreateDIBPalette(read.dib);
        // Runs after the whole group is read, because the goal, scale and size words may come in a
        // different order.
        SettleBitmapSize(read.dib);
    }
    *record = read;
    return 1;
}

// Writes the words and data but not the group's braces, which are left to the caller. A missing
// record, or a DIB record without a DIB, still gets its private words, so size and strings are
// kept.
int WritePictureRtf(QLTSTREAM* s, const PICTFIELDS& f, const PICTREC* record) {
    if (!s) return 1;
    const uint32_t type = record ? record->type : kPictNone;
    if (type == kPictDib && record->dib) {
        const size_t size = GlobalSize(record->dib);
        const auto* p = static_cast<const uint8_t*>(GlobalLock(record->dib));
        if (p && size >= sizeof(BITMAPCOREHEADER)) {
            // The first field of a DIB is its header's size. The core header has 16-bit width and
            // height, so its planes and bit count lie at other offsets than in the info header.
            const bool core = *reinterpret_cast<const DWORD*>(p) == sizeof(BITMAPCOREHEADER);
            const int bits = core ? reinterpret_cast<const BITMAPCOREHEADER*>(p)->bcBitCount
                                  : reinterpret_cast<const BITMAPINFOHEADER*>(p)->biBitCount;
            const int planes = core ? reinterpret_cast<const BITMAPCOREHEADER*>(p)->bcPlanes
                                    : reinterpret_cast<const BITMAPINFOHEADER*>(p)->biPlanes;
            const int width = DIBWidth(p), height = DIBHeight(p);
            s->PutString("\\dibitmap0");
            s->Printf("\\wbmbitspixel%d", bits);
            s->Printf("\\wbmplanes%d", planes);
            // DIB rows are padded to 32 bits: 10 pixels of 24 bits give (240 + 31) / 32 * 4 = 32
            // bytes.
            s->Printf("\\wbmwidthbytes%d", static_cast<int>(SaturatedInt((int64_t(bits) * width + 31) / 32 * 4)));
            s->Printf("\\picw%d", width);
            s->Printf("\\pich%d", height);
            PutPrivateWords(s, f);
            s->PutString("\r\n");
            PutPictHex(s, p, size);
        } else {
            PutPrivateWords(s, f);
        }
        GlobalUnlock(record->dib);
    } else if (type == kPictMetafile) {
        WriteMetafilePicture(s, f, record->metafile, record->extent.cx, record->extent.cy, nullptr);
    } else if (type == kPictIcon) {
        // Icons are written as metafiles and also come back as metafiles, since the reader has no
        // icon case.
        const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
        HMETAFILE metafile = IconToMetafile(record->icon, cx, cy);
        WriteMetafilePicture(s, f, metafile, PixelsToTwipsX(cx), PixelsToTwipsY(cy), "\\picbmp\\picbpp1");
        if (metafile) DeleteMetaFile(metafile);
    } else {
        PutPrivateWords(s, f);
    }
    return 1;
}
