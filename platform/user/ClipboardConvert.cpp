// Synthesized clipboard formats: the three text formats convert into each
// other (CF_TEXT is Windows-1252, CF_OEMTEXT the OEM code page 437,
// CF_UNICODETEXT UTF-16), and CF_DIB and CF_BITMAP into each other.  Every
// reader is bounded by the size of the memory block it reads.
#include "ClipboardInternal.h"

#include <platform/gdi/ImageCodec.h>

#include <algorithm>
#include <cstring>

namespace platform::user::clipboard {

// Copies the whole block, so callers work on bytes that stay valid after the unlock. An empty
// result stands for a zero size and for a failed lock alike; the readers below treat both as no
// data.
std::vector<BYTE> ReadBytes(HANDLE data) {
    std::vector<BYTE> bytes;
    const SIZE_T size = GlobalSize(data);
    if (size == 0) return bytes;
    const auto* p = static_cast<const BYTE*>(GlobalLock(data));
    if (!p) return bytes;
    bytes.assign(p, p + size);
    GlobalUnlock(data);
    return bytes;
}

// The caller owns the returned handle. At least one byte is allocated, because a movable block of
// size zero comes back discarded and cannot be locked; empty input therefore gives a block holding
// a single zero.
HGLOBAL MakeBytes(const std::vector<BYTE>& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, std::max<size_t>(bytes.size(), 1));
    if (!h) return nullptr;
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

// Text ends at the first zero, or at the end of the block when there is none. A block that starts
// with zero gives an empty string, while an unreadable or empty block gives nullopt; callers rely
// on the difference.
std::optional<std::string> ReadAnsiText(HANDLE data) {
    const std::vector<BYTE> bytes = ReadBytes(data);
    if (bytes.empty()) return std::nullopt;
    const auto end = std::find(bytes.begin(), bytes.end(), BYTE{0});
    return std::string(bytes.begin(), end);
}

std::optional<std::u16string> ReadUnicodeText(HANDLE data) {
    const std::vector<BYTE> bytes = ReadBytes(data);
    if (bytes.size() < 2) return std::nullopt;
    std::u16string text;
    // Units are stored low byte first. Testing i + 1 skips an odd last byte: a block of 5 bytes
    // yields at most 2 units.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

HGLOBAL MakeAnsiText(const std::string& text) {
    std::vector<BYTE> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return MakeBytes(bytes);
}

HGLOBAL MakeUnicodeText(const std::u16string& text) {
    std::vector<BYTE> bytes;
    // Two bytes a unit plus a two-byte terminator: "Hi" becomes 48 00 69 00 00 00, 6 bytes.
    bytes.reserve(text.size() * 2 + 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return MakeBytes(bytes);
}

namespace {

// The first call measures, the second fills. Passing the explicit length keeps a terminator out of
// the count, and empty text returns early because the API treats a length of zero as an error. A
// failed conversion gives an empty string, the same as empty text.
std::u16string ToUnicode(UINT codePage, const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(std::max(n, 0)), u'\0');
    if (n > 0) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string FromUnicode(UINT codePage, const std::u16string& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
    if (n > 0) {
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                            nullptr);
    }
    return out;
}

// Every format but CF_OEMTEXT maps to CP_ACP, so callers must deal with CF_UNICODETEXT before
// asking.
UINT CodePageOf(UINT format) { return format == CF_OEMTEXT ? CP_OEMCP : CP_ACP; }

// The text of any text format as UTF-16.
std::optional<std::u16string> TextOfFormat(UINT format, HANDLE data) {
    if (format == CF_UNICODETEXT) return ReadUnicodeText(data);
    std::optional<std::string> bytes = ReadAnsiText(data);
    if (!bytes) return std::nullopt;
    return ToUnicode(CodePageOf(format), *bytes);
}

HANDLE TextAs(UINT format, const std::u16string& text) {
    if (format == CF_UNICODETEXT) return MakeUnicodeText(text);
    return MakeAnsiText(FromUnicode(CodePageOf(format), text));
}

// CF_BITMAP to CF_DIB: a monochrome bitmap gives a 1-bit DIB, a 32-bit DIB
// section a 32-bit one (its alpha kept), every other bitmap 24 bits.
HANDLE BitmapToDib(HBITMAP bitmap) {
    BITMAP bm{};
    if (GetObjectA(bitmap, sizeof(bm), &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
    WORD bitCount = 24;
    if (bm.bmBitsPixel == 1) bitCount = 1;
    // bmBits is set only for a DIB section; a 32-bit bitmap without it stays at 24 bits.
    if (bm.bmBitsPixel == 32 && bm.bmBits != nullptr) bitCount = 32;
    const DWORD colors = bitCount == 1 ? 2 : 0;
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
    // = 4 whole units, so 16 bytes for 15 of pixels.
    const DWORD stride = ((static_cast<DWORD>(bm.bmWidth) * bitCount + 31) / 32) * 4;
    const DWORD imageSize = stride * static_cast<DWORD>(bm.bmHeight);
    // A packed DIB has its pixels right behind the header and colour table: at 40 + 2 * 4 = 48 for
    // a monochrome bitmap, at 40 otherwise.
    const size_t headerSize = sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD);
    std::vector<BYTE> dib(headerSize + imageSize);
    auto* info = reinterpret_cast<BITMAPINFO*>(dib.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = bm.bmWidth;
    info->bmiHeader.biHeight = bm.bmHeight;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = bitCount;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biSizeImage = imageSize;
    info->bmiHeader.biClrUsed = colors;
    HDC dc = CreateCompatibleDC(nullptr);
    // With one bit a pixel this also writes the two colours into the table behind the header,
    // which is why room for them was reserved. Fewer lines than the height counts as failure, so
    // no half-filled image is handed out.
    const int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), dib.data() + headerSize, info,
                                DIB_RGB_COLORS);
    DeleteDC(dc);
    if (lines != bm.bmHeight) return nullptr;
    // GetDIBits may have rewritten the header's counts; keep them coherent.
    info->bmiHeader.biClrUsed = colors;
    info->bmiHeader.biSizeImage = imageSize;
    return MakeBytes(dib);
}

// CF_DIB to CF_BITMAP: decoded whatever its depth and compression, then
// written into a colour bitmap compatible with the screen.
HANDLE DibToBitmap(HANDLE data) {
    const std::vector<BYTE> bytes = ReadBytes(data);
    gdi::Image image;
    if (bytes.empty() || gdi::ReadPackedDib(bytes, image) != gdi::ImageError::None) return nullptr;
    HBITMAP bitmap = CreateBitmap(static_cast<int>(image.width), static_cast<int>(image.height), 1, 32, nullptr);
    if (!bitmap) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = static_cast<LONG>(image.width);
    info.bmiHeader.biHeight = -static_cast<LONG>(image.height);  // the image's rows are top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    const int lines = SetDIBits(dc, bitmap, 0, image.height, image.pixels.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    // Nobody else holds the bitmap yet, so it must be deleted here when not all rows were written.
    if (lines != static_cast<int>(image.height)) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

bool IsText(UINT format) { return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT; }

}  // namespace

// Must mirror SourcesFor: the clipboard lists formats from this table but produces them through
// the other, so a pair present only here would be announced and then yield no data. The order
// within a case is the order in which the synthesized formats are enumerated.
std::vector<UINT> ConversionsOf(UINT format) {
    switch (format) {
    case CF_TEXT: return {CF_UNICODETEXT, CF_OEMTEXT};
    case CF_OEMTEXT: return {CF_UNICODETEXT, CF_TEXT};
    case CF_UNICODETEXT: return {CF_TEXT, CF_OEMTEXT};
    case CF_BITMAP: return {CF_DIB};
    case CF_DIB: return {CF_BITMAP};
    default: return {};
    }
}

// GetClipboardData tries the sources in this order and moves on when one is not placed, cannot be
// rendered or fails to convert.
std::vector<UINT> SourcesFor(UINT format) {
    // Unicode text loses nothing, so it is the preferred source of both
    // 8-bit forms.
    switch (format) {
    case CF_TEXT: return {CF_UNICODETEXT, CF_OEMTEXT};
    case CF_OEMTEXT: return {CF_UNICODETEXT, CF_TEXT};
    case CF_UNICODETEXT: return {CF_TEXT, CF_OEMTEXT};
    case CF_BITMAP: return {CF_DIB};
    case CF_DIB: return {CF_BITMAP};
    default: return {};
    }
}

// Leaves the input untouched and returns a new handle that the caller must free or keep, or null
// on failure. GetClipboardData calls this with the clipboard's mutex held, and that mutex is not
// recursive, so nothing below may call a clipboard function that takes it.
HANDLE Convert(UINT from, HANDLE data, UINT to) {
    if (!data) return nullptr;
    // Text goes through UTF-16 even between the two 8-bit forms: CF_OEMTEXT to CF_TEXT is decoded
    // with CP_OEMCP, then encoded with CP_ACP.
    if (IsText(from) && IsText(to)) {
        const std::optional<std::u16string> text = TextOfFormat(from, data);
        if (!text) return nullptr;
        return TextAs(to, *text);
    }
    if (from == CF_BITMAP && to == CF_DIB) return BitmapToDib(static_cast<HBITMAP>(data));
    if (from == CF_DIB && to == CF_BITMAP) return DibToBitmap(data);
    return nullptr;
}

}  // namespace platform::user::clipboard
