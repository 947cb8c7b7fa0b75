// The clipboard's own parts (private to the window layer).
#pragma once
#include <windows.h>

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
void FreeData(UINT format, HANDLE data);

// The formats each format can be converted into, and for a target format
// the sources to convert from, best first.
std::vector<UINT> ConversionsOf(UINT format);
std::vector<UINT> SourcesFor(UINT format);
// Converts `data` of format `from` into a new handle of format `to`;
// null when the data is damaged or the conversion does not exist.
HANDLE Convert(UINT from, HANDLE data, UINT to);

// Text in and out of the text formats (bounded by the memory block's size).
std::optional<std::string> ReadAnsiText(HANDLE data);
std::optional<std::u16string> ReadUnicodeText(HANDLE data);
HGLOBAL MakeAnsiText(const std::string& text);
HGLOBAL MakeUnicodeText(const std::u16string& text);
// The bytes of a memory block.
std::vector<BYTE> ReadBytes(HANDLE data);
HGLOBAL MakeBytes(const std::vector<BYTE>& bytes);

// The desktop's clipboard through the display backend: what is on it now
// (text as UTF-8, an image as a packed DIB).
struct DesktopContents {
    std::optional<std::string> text;
    std::optional<std::vector<BYTE>> image;
    bool Empty() const { return !text && !image; }
    bool operator==(const DesktopContents&) const = default;
};
DesktopContents ReadDesktop();
void WriteDesktop(const DesktopContents& contents);

}  // namespace platform::user::clipboard
