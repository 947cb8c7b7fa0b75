// GUIDs: new ones from the system's random source, and the braced text
// form "{01234567-89AB-CDEF-0123-456789ABCDEF}" both ways.
#include "ComInternal.h"

#include <platform/text.h>

#include <cstdio>
#include <random>

namespace {

// One brace, groups of 8, 4, 4, 4 and 12 digits, four dashes and the closing brace make 38;
// buffers add one for the NUL.
constexpr int kGuidChars = 38;  // without the NUL

std::string FormatGuid(REFGUID g) {
    char text[kGuidChars + 1];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

// Takes either case, though FormatGuid writes capitals: 'b' and 'B' both give 11. -1 marks a
// character that is no hex digit.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Reads `digits` hex digits at `at`; false when one is not a hex digit.
bool ReadHex(std::u16string_view text, size_t at, int digits, unsigned long long& value) {
    value = 0;
    // Does no bounds check: the caller must ensure that `at + digits` lies within the text, as the
    // length test in ParseBracedGuid does.
    for (int i = 0; i < digits; ++i) {
        const int v = HexValue(text[at + i]);
        if (v < 0) return false;
        // Each digit moves the earlier ones up four bits: "4F" gives 4, then 4 * 16 + 15 = 79.
        value = value << 4 | static_cast<unsigned>(v);
    }
    return true;
}

// Scans for the terminating NUL, so `text` must not be null. The view copies nothing and lives
// only as long as the caller's string.
std::u16string_view ViewOf(LPCOLESTR text) {
    size_t n = 0;
    while (text[n]) ++n;
    return {text, n};
}

}  // namespace

namespace platform::com {

std::string GuidKeyText(REFGUID guid) { return FormatGuid(guid); }

bool ParseBracedGuid(std::u16string_view t, GUID& guid) {
    // The length is tested first, which keeps the fixed indexes here and in the reads below inside
    // the text.
    if (t.size() != kGuidChars || t[0] != u'{' || t[37] != u'}' || t[9] != u'-' || t[14] != u'-' || t[19] != u'-' ||
        t[24] != u'-')
        return false;
    unsigned long long v;
    // Filled apart from the output, so that a failed parse leaves `guid` untouched.
    // CLSIDFromString relies on this to keep its CLSID_NULL.
    GUID g{};
    if (!ReadHex(t, 1, 8, v)) return false;
    g.Data1 = static_cast<DWORD>(v);
    if (!ReadHex(t, 10, 4, v)) return false;
    g.Data2 = static_cast<WORD>(v);
    if (!ReadHex(t, 15, 4, v)) return false;
    g.Data3 = static_cast<WORD>(v);
    // Where each Data4 byte's two digits start; the step from 22 to 25 jumps the dash at 24.
    static constexpr size_t kBytes[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(t, kBytes[i], 2, v)) return false;
        g.Data4[i] = static_cast<BYTE>(v);
    }
    guid = g;
    return true;
}

// The block is the caller's to free with CoTaskMemFree. Empty text still gives a block, holding
// just the NUL; null means that the allocation failed.
LPOLESTR TaskMemString(std::u16string_view text) {
    auto* block = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (!block) return nullptr;
    text.copy(block, text.size());
    block[text.size()] = 0;
    return block;
}

}  // namespace platform::com

using namespace platform::com;

extern "C" {

HRESULT WINAPI CoCreateGuid(GUID* pguid) {
    if (!pguid) return E_INVALIDARG;
    // A version-4 (random) GUID: the version in Data3's top nibble and the
    // variant bits 10 at the top of Data4[0].
    std::random_device source;
    std::uniform_int_distribution<unsigned> byte(0, 255);
    BYTE bytes[16];
    for (BYTE& b : bytes) b = static_cast<BYTE>(byte(source));
    // The casts come before the shifts because a BYTE promotes to signed int, where a high bit
    // shifted by 24 would not fit.
    pguid->Data1 = static_cast<DWORD>(bytes[0]) << 24 | static_cast<DWORD>(bytes[1]) << 16 |
                   static_cast<DWORD>(bytes[2]) << 8 | bytes[3];
    pguid->Data2 = static_cast<WORD>(bytes[4] << 8 | bytes[5]);
    // Random bytes AB CD become 0x0BCD, then 0x4BCD.
    pguid->Data3 = static_cast<WORD>(((bytes[6] << 8 | bytes[7]) & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i) pguid->Data4[i] = bytes[8 + i];
    // FF becomes 3F, then BF; the result lies between 80 and BF, so the fourth group's text starts
    // with 8, 9, A or B.
    pguid->Data4[0] = static_cast<BYTE>((pguid->Data4[0] & 0x3F) | 0x80);
    return S_OK;
}

int WINAPI StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
    // Room for 39 characters is needed. With less, 0 is returned and the buffer is not written; on
    // success the count returned includes the NUL.
    if (!lpsz || cchMax < kGuidChars + 1) return 0;
    const std::string text = FormatGuid(rguid);
    for (int i = 0; i < kGuidChars; ++i) lpsz[i] = static_cast<OLECHAR>(text[i]);
    lpsz[kGuidChars] = 0;
    return kGuidChars + 1;
}

HRESULT WINAPI StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) {
    if (!lplpsz) return E_INVALIDARG;
    const std::string text = FormatGuid(rclsid);
    *lplpsz = TaskMemString(std::u16string(text.begin(), text.end()));
    return *lplpsz ? S_OK : E_OUTOFMEMORY;
}

HRESULT WINAPI StringFromIID(REFIID rclsid, LPOLESTR* lplpsz) { return StringFromCLSID(rclsid, lplpsz); }

HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
    if (!pclsid) return E_INVALIDARG;
    *pclsid = CLSID_NULL;
    if (!lpsz) return S_OK;
    const std::u16string_view text = ViewOf(lpsz);
    if (ParseBracedGuid(text, *pclsid)) return S_OK;
    // An opening brace rules out the ProgID lookup, so a malformed GUID gets the class-string
    // error.
    if (!text.empty() && text[0] == u'{') return CO_E_CLASSSTRING;
    // Not a class identifier's form: the text may be a ProgID.
    return CLSIDFromProgID(lpsz, pclsid);
}

HRESULT WINAPI IIDFromString(LPCOLESTR lpsz, LPIID lpiid) {
    if (!lpiid) return E_INVALIDARG;
    if (!lpsz) {
        *lpiid = IID_NULL;
        return S_OK;
    }
    // Unlike CLSIDFromString there is no ProgID fallback, and a failed parse leaves `*lpiid` as it
    // was.
    return ParseBracedGuid(ViewOf(lpsz), *lpiid) ? S_OK : E_INVALIDARG;
}

}  // extern "C"
