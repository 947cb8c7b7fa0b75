// The clipboard's contents in the forms of the desktop's clipboard, which
// the display backend exchanges with the desktop, and back.
#include "ClipboardInternal.h"

#include <platform/text.h>

namespace platform::user::clipboard {

// The number of a registered format is known only at run time; it is asked for once and kept.
UINT RichTextFormat() {
    static const UINT format = RegisterClipboardFormatA("Rich Text Format");
    return format;
}

namespace {

// The handle still belongs to the clipboard, so callers must not free it.
HANDLE ReadyData(const std::vector<FormatData>& ready, UINT format) {
    for (const FormatData& f : ready) {
        if (f.format == format) return f.data;
    }
    return nullptr;
}

std::optional<std::string> DesktopText(const std::vector<FormatData>& ready) {
    // Unicode comes first because it needs no conversion. The first format that can be read wins,
    // even when its text is empty.
    for (UINT format : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}) {
        HANDLE data = ReadyData(ready, format);
        if (!data) continue;
        HANDLE unicode = format == CF_UNICODETEXT ? data : Convert(format, data, CF_UNICODETEXT);
        std::optional<std::u16string> text = ReadUnicodeText(unicode);
        // Only a converted copy is freed; the original is still clipboard contents.
        if (unicode != data) FreeData(CF_UNICODETEXT, unicode);
        if (text) return Utf16ToUtf8(*text);
    }
    return std::nullopt;
}

std::optional<std::vector<BYTE>> DesktopImage(const std::vector<FormatData>& ready) {
    std::vector<BYTE> image;
    // Only the first form present is read: a CF_DIB that yields no bytes does not fall back to the
    // others.
    if (HANDLE dib = ReadyData(ready, CF_DIB)) {
        image = ReadBytes(dib);
    } else if (HANDLE v5 = ReadyData(ready, CF_DIBV5)) {  // a packed DIB too, V5 header
        image = ReadBytes(v5);
    } else if (HANDLE bitmap = ReadyData(ready, CF_BITMAP)) {
        if (HANDLE made = Convert(CF_BITMAP, bitmap, CF_DIB)) {
            image = ReadBytes(made);
            FreeData(CF_DIB, made);
        }
    }
    if (image.empty()) return std::nullopt;
    return image;
}

}  // namespace

DesktopContents CollectForDesktop(const std::vector<FormatData>& ready) {
    DesktopContents out;
    out.text = DesktopText(ready);
    out.image = DesktopImage(ready);
    // An empty block, or one that starts with its zero, holds no rich text.
    if (HANDLE rtf = ReadyData(ready, RichTextFormat())) {
        out.rtf = ReadAnsiText(rtf);
        if (out.rtf && out.rtf->empty()) out.rtf.reset();
    }
    return out;
}

// Each block is newly made and passes to the caller, which places it on the clipboard. The order
// here becomes the order placed, so rich text is enumerated before plain text and the image.
std::vector<FormatData> FormatsFromDesktop(const DesktopContents& contents) {
    std::vector<FormatData> formats;
    const auto add = [&](UINT format, HANDLE data) {
        // A block that could not be allocated is left out, so no format is offered without data.
        if (data) formats.push_back(FormatData{format, data});
    };
    if (contents.rtf && !contents.rtf->empty()) add(RichTextFormat(), MakeAnsiText(*contents.rtf));
    if (contents.text) add(CF_UNICODETEXT, MakeUnicodeText(Utf8ToUtf16(*contents.text)));
    if (contents.image) add(CF_DIB, MakeBytes(*contents.image));
    return formats;
}

}  // namespace platform::user::clipboard
