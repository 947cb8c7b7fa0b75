// Fuzz target over the clipboard's conversions: the text formats into each
// other, CF_DIB into CF_BITMAP and back, the desktop's image files into a
// packed DIB and back, and the desktop's text, image and rich text into
// clipboard formats and back.  The first byte picks the form (see
// ClipboardFuzz.h), the rest is its data.  Every conversion may refuse its
// input; what it gives must convert again to the same result.
#include "ClipboardFuzz.h"

#include "../../tools/fuzz/FuzzCheck.h"
#include "../ClipboardInternal.h"
#include "../SdlBackendImageFormats.h"

#include <platform/gdi/ImageCodec.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace clipboard_fuzz {

namespace cb = platform::user::clipboard;
using platform::fuzz::Check;
using Bytes = std::vector<BYTE>;

namespace {

constexpr size_t kMaxInput = 1 << 20;

// A handle of the conversions' making, freed as its format says.
class Data {
public:
    Data(UINT format, HANDLE handle) : format_(format), handle_(handle) {}
    ~Data() {
        if (handle_) cb::FreeData(format_, handle_);
    }
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    HANDLE Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    UINT format_;
    HANDLE handle_;
};

Data ConvertData(UINT from, HANDLE handle, UINT to) { return Data(to, cb::Convert(from, handle, to)); }

// The text a text block holds up to its terminator, in its own encoding.
Bytes TextBytes(UINT format, HANDLE handle) {
    if (format == CF_UNICODETEXT) {
        const std::optional<std::u16string> text = cb::ReadUnicodeText(handle);
        Bytes bytes;
        if (text) {
            for (char16_t c : *text) {
                bytes.push_back(static_cast<BYTE>(c & 0xFF));
                bytes.push_back(static_cast<BYTE>(c >> 8));
            }
        }
        return bytes;
    }
    const std::optional<std::string> text = cb::ReadAnsiText(handle);
    return text ? Bytes(text->begin(), text->end()) : Bytes();
}

constexpr std::array<UINT, 3> kTextFormats{CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT};

// Every text format converts into the others.  The two 8-bit code pages
// map every byte to a character and back, so their text survives a trip
// through Unicode; Unicode text through an 8-bit form loses what the code
// page lacks once, and nothing more the second time.
void ConvertText(UINT format, const Bytes& payload) {
    Data block(format, cb::MakeBytes(payload));
    // A Unicode block too short for one character holds no text.
    if (!block || (format == CF_UNICODETEXT && !cb::ReadUnicodeText(block.Get()))) return;
    const Bytes original = TextBytes(format, block.Get());
    for (UINT to : kTextFormats) {
        if (to == format) continue;
        Data there = ConvertData(format, block.Get(), to);
        Check(static_cast<bool>(there), "text converts into every text format");
        Data back = ConvertData(to, there.Get(), format);
        Check(static_cast<bool>(back), "converted text converts back");
        if (format != CF_UNICODETEXT && to == CF_UNICODETEXT)
            Check(TextBytes(format, back.Get()) == original, "8-bit text survives a trip through Unicode");
        Data again = ConvertData(format, back.Get(), to);
        Check(again && TextBytes(to, again.Get()) == TextBytes(to, there.Get()), "a second trip changes nothing");
    }
}

Bytes DibOfBitmap(HANDLE bitmap) {
    Data dib = ConvertData(CF_BITMAP, bitmap, CF_DIB);
    return dib ? cb::ReadBytes(dib.Get()) : Bytes();
}

// CF_DIB into CF_BITMAP; the bitmap's DIB reads, and converts through a
// bitmap to the same DIB again.
void ConvertDib(const Bytes& payload) {
    Data block(CF_DIB, cb::MakeBytes(payload));
    if (!block) return;
    Data bitmap = ConvertData(CF_DIB, block.Get(), CF_BITMAP);
    if (!bitmap) return;
    const Bytes dib = DibOfBitmap(bitmap.Get());
    Check(!dib.empty(), "the bitmap of a DIB converts to a DIB");
    platform::gdi::Image image;
    Check(platform::gdi::ReadPackedDib(dib, image) == platform::gdi::ImageError::None, "that DIB reads");
    Data copy(CF_DIB, cb::MakeBytes(dib));
    Data bitmapAgain = ConvertData(CF_DIB, copy.Get(), CF_BITMAP);
    Check(bitmapAgain && DibOfBitmap(bitmapAgain.Get()) == dib, "a DIB made from a bitmap converts stably");
}

// Whether two packed DIBs hold the same pixels.  (The resolution is left
// out: a PNG keeps it only when both axes have one.)
bool SamePixels(const Bytes& a, const Bytes& b) {
    platform::gdi::Image first, second;
    if (platform::gdi::ReadPackedDib(a, first) != platform::gdi::ImageError::None ||
        platform::gdi::ReadPackedDib(b, second) != platform::gdi::ImageError::None)
        return false;
    return first.width == second.width && first.height == second.height && first.hasAlpha == second.hasAlpha &&
           first.pixels == second.pixels;
}

// A packed DIB as the desktop's image files: both encode the same image,
// so both read back with the same pixels.
void OfferImage(const Bytes& dib) {
    const platform::user::DesktopImageFiles files = platform::user::EncodeDesktopImage(dib);
    std::optional<Bytes> fromPng, fromBmp;
    if (!files.png.empty()) {
        fromPng = platform::user::DecodeDesktopImage(files.png);
        Check(fromPng.has_value(), "the PNG offered reads back");
    }
    if (!files.bmp.empty()) {
        fromBmp = platform::user::DecodeDesktopImage(files.bmp);
        Check(fromBmp.has_value(), "the .bmp offered reads back");
    }
    if (fromPng && fromBmp) Check(SamePixels(*fromPng, *fromBmp), "the PNG and the .bmp offered hold the same image");
}

// An image file of another program: its packed DIB offers as files that
// read back as the same DIB, and converts into a bitmap.
void PasteImage(const Bytes& file) {
    const std::optional<Bytes> dib = platform::user::DecodeDesktopImage(file);
    if (!dib) return;
    const platform::user::DesktopImageFiles files = platform::user::EncodeDesktopImage(*dib);
    Check(!files.png.empty() && !files.bmp.empty(), "a pasted image offers as PNG and .bmp");
    const std::optional<Bytes> again = platform::user::DecodeDesktopImage(files.png);
    Check(again && SamePixels(*again, *dib), "a pasted image offers as the same image");
    OfferImage(*dib);
    Data block(CF_DIB, cb::MakeBytes(*dib));
    Check(static_cast<bool>(ConvertData(CF_DIB, block.Get(), CF_BITMAP)), "a pasted image converts to a bitmap");
}

// The desktop's contents: two 16-bit lengths, then the text (UTF-8 as the
// desktop gives it), the rich text's bytes and an image file.
std::optional<platform::user::DesktopContents> DesktopInput(const Bytes& payload) {
    if (payload.size() < 4) return std::nullopt;
    const size_t textSize = payload[0] | (payload[1] << 8);
    const size_t rtfSize = payload[2] | (payload[3] << 8);
    if (4 + textSize + rtfSize > payload.size()) return std::nullopt;
    const auto text = payload.begin() + 4;
    const auto rtf = text + static_cast<std::ptrdiff_t>(textSize);
    const auto image = rtf + static_cast<std::ptrdiff_t>(rtfSize);
    platform::user::DesktopContents contents;
    if (textSize != 0) contents.text = std::string(text, rtf);
    contents.rtf = platform::user::DesktopRichText(Bytes(rtf, image));
    if (image != payload.end()) contents.image = platform::user::DecodeDesktopImage(Bytes(image, payload.end()));
    return contents;
}

// The desktop's contents as clipboard formats and back; the contents come
// back the same from the second trip on, and each format's own
// conversions take what was placed.
platform::user::DesktopContents Exchange(const platform::user::DesktopContents& contents) {
    std::vector<cb::FormatData> formats = cb::FormatsFromDesktop(contents);
    for (const cb::FormatData& f : formats) {
        for (UINT to : cb::ConversionsOf(f.format)) {
            Data converted = ConvertData(f.format, f.data, to);
            Check(static_cast<bool>(converted), "a format from the desktop converts");
        }
    }
    platform::user::DesktopContents back = cb::CollectForDesktop(formats);
    for (const cb::FormatData& f : formats) cb::FreeData(f.format, f.data);
    return back;
}

void ExchangeWithDesktop(const Bytes& payload) {
    const std::optional<platform::user::DesktopContents> contents = DesktopInput(payload);
    if (!contents) return;
    const platform::user::DesktopContents once = Exchange(*contents);
    Check(once.rtf == contents->rtf && once.image == contents->image, "rich text and image come back unchanged");
    Check(Exchange(once) == once, "the desktop's contents exchange stably");
    if (once.image) OfferImage(*once.image);
}

}  // namespace

}  // namespace clipboard_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace clipboard_fuzz;
    if (size < 1 || size > kMaxInput) return 0;
    const Bytes payload(data + 1, data + size);
    switch (data[0] % kFormCount) {
    case kAnsiText: ConvertText(CF_TEXT, payload); break;
    case kOemText: ConvertText(CF_OEMTEXT, payload); break;
    case kUnicodeText: ConvertText(CF_UNICODETEXT, payload); break;
    case kDib: ConvertDib(payload); OfferImage(payload); break;
    case kDesktopImage: PasteImage(payload); break;
    default: ExchangeWithDesktop(payload); break;
    }
    return 0;
}
