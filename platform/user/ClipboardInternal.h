// The clipboard's own parts (private to the window layer).
#pragma once
#include <windows.h>

#include <platform/user/DisplayBackend.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::user::clipboard {

// What kind of handle a format's data is, which says how it is freed.
enum class DataKind {
    Memory,      // HGLOBAL: GlobalFree
    GdiObject,   // CF_BITMAP, CF_PALETTE, CF_DSPBITMAP, CF_GDIOBJFIRST..LAST: DeleteObject
    EnhMetafile, // CF_ENHMETAFILE, CF_DSPENHMETAFILE: DeleteEnhMetaFile
    MetafilePict,// CF_METAFILEPICT, CF_DSPMETAFILEPICT: the METAFILEPICT's metafile, then the memory
    Unowned,     // CF_OWNERDISPLAY and CF_PRIVATEFIRST..LAST: the owner frees them
};
DataKind KindOf(UINT format);
PLATFORM_API void FreeData(UINT format, HANDLE data);

// The formats each format can be converted into, and for a target format
// the sources to convert from, best first.
PLATFORM_API std::vector<UINT> ConversionsOf(UINT format);
std::vector<UINT> SourcesFor(UINT format);
// Converts `data` of format `from` into a new handle of format `to`;
// null when the data is damaged or the conversion does not exist.
PLATFORM_API HANDLE Convert(UINT from, HANDLE data, UINT to);

// Text in and out of the text formats (bounded by the memory block's size).
PLATFORM_API std::optional<std::string> ReadAnsiText(HANDLE data);
PLATFORM_API std::optional<std::u16string> ReadUnicodeText(HANDLE data);
HGLOBAL MakeAnsiText(const std::string& text);
HGLOBAL MakeUnicodeText(const std::u16string& text);
// The bytes of a memory block.
PLATFORM_API std::vector<BYTE> ReadBytes(HANDLE data);
PLATFORM_API HGLOBAL MakeBytes(const std::vector<BYTE>& bytes);

// The registered format "Rich Text Format" (registered on first use): RTF,
// 7-bit text ended by a zero byte.
PLATFORM_API UINT RichTextFormat();

// A format's data as it is on the clipboard now.
struct FormatData {
    UINT format = 0;
    HANDLE data = nullptr;
};
// What goes to the desktop's clipboard from the formats whose data is there
// (`ready`, in the order placed; data still to be rendered is not asked
// for): the best text form as UTF-8, the image as a packed DIB (CF_DIB,
// CF_DIBV5, else CF_BITMAP converted) and the rich text's bytes up to the
// first zero byte.
PLATFORM_API DesktopContents CollectForDesktop(const std::vector<FormatData>& ready);
// The formats that show the desktop's contents on our clipboard, in the
// order to place them: the rich text under RichTextFormat() (with its
// terminating zero), the text as CF_UNICODETEXT and the image as CF_DIB.
// The caller owns the memory.
PLATFORM_API std::vector<FormatData> FormatsFromDesktop(const DesktopContents& contents);

}  // namespace platform::user::clipboard
