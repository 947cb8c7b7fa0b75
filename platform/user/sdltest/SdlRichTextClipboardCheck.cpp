// The sdl display backend's exchange of rich text with an X11 desktop's
// clipboard, checked against xclip under a virtual X server
// (run_xclip_check.sh):
//  - rich text the program copies as "Rich Text Format" (with CF_TEXT, with
//    an image as well, or alone) is on the desktop's clipboard as text/rtf
//    and application/rtf with its bytes, beside the text and the image,
//    and stays the program's own;
//  - copying text alone takes the rich text off the desktop's clipboard;
//  - text/rtf or application/rtf another program offers is pasted as
//    "Rich Text Format" memory ended by a zero byte, and goes when that
//    program later offers text alone.
// The large rich text goes by INCR in both directions.  Exits 0 when all
// holds.
#include "XclipSupport.h"

#include <platform/gdi/ImageCodec.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace gdi = platform::gdi;
using namespace xclip_check;

UINT RichText() { return RegisterClipboardFormatA("Rich Text Format"); }

// Rich text of about `bytes` bytes (a large one needs INCR).
std::string Rtf(size_t bytes, const char* word) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    while (rtf.size() < bytes) rtf += std::string("{\\b ") + word + "} caf\\'e9\\par ";
    return rtf + "}";
}

// Puts the rich text on the program's clipboard, with `text` as CF_TEXT
// and a small image as CF_DIB when asked for.
void Copy(HWND owner, const std::string& rtf, const char* text, bool image) {
    OpenClipboard(owner);
    EmptyClipboard();
    SetClipboardData(RichText(), Global(rtf.c_str(), rtf.size() + 1));
    if (text) SetClipboardData(CF_TEXT, Global(text, std::strlen(text) + 1));
    if (image) {
        gdi::Image pixels;
        gdi::AllocateImage(pixels, 3, 2);
        std::vector<uint8_t> dib;
        gdi::WritePackedDib(pixels, gdi::DibWriteOptions{}, dib);
        SetClipboardData(CF_DIB, Global(dib.data(), dib.size()));
    }
    CloseClipboard();
}

// The bytes of "Rich Text Format" on the program's clipboard, its
// terminating zero included; "<none>" when it is not there.
std::string PastedRtf(HWND owner) {
    if (!OpenClipboard(owner)) return "<not opened>";
    std::string bytes = "<none>";
    if (HANDLE h = GetClipboardData(RichText())) {
        bytes.assign(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return bytes;
}

bool Lists(const std::string& targets, const char* target) {
    // xclip prints one target a line.
    return ("\n" + targets).find(std::string("\n") + target + "\n") != std::string::npos;
}

void CheckCopy(HWND owner) {
    const std::string small = Rtf(100, "small");
    const std::string large = Rtf(1 << 20, "large");
    struct Case {
        const char* name;
        const std::string* rtf;
        const char* text;
        bool image;
    } cases[] = {{"with text", &small, "the text", false},
                 {"large, by INCR", &large, "large text", false},
                 {"with text and an image", &small, "text and image", true},
                 {"alone", &small, nullptr, false}};
    for (const Case& c : cases) {
        const std::string name = std::string("rich text ") + c.name;
        Copy(owner, *c.rtf, c.text, c.image);
        const std::string targets = XclipOut("TARGETS");
        if (!Lists(targets, "text/rtf") || !Lists(targets, "application/rtf") ||
            Lists(targets, "UTF8_STRING") != (c.text != nullptr) || Lists(targets, "image/png") != c.image)
            Fail(name + ": TARGETS lists\n" + targets);
        for (const char* target : {"text/rtf", "application/rtf"}) {
            const std::string served = XclipOut(target);
            if (served != *c.rtf)
                Fail(name + " as " + target + ": " + std::to_string(served.size()) + " bytes differ");
        }
        if (c.text && XclipOut("UTF8_STRING") != c.text) Fail(name + ": the text is not there");
        if (c.image) {
            const std::string png = XclipOut("image/png");
            gdi::Image read;
            if (gdi::DecodeImage({reinterpret_cast<const uint8_t*>(png.data()), png.size()}, read) !=
                    gdi::ImageError::None ||
                read.width != 3 || read.height != 2)
                Fail(name + ": the image is not there");
        }
        // The desktop holds what we gave it: our clipboard keeps its owner
        // and its data instead of taking them back as another program's.
        if (PastedRtf(owner) != *c.rtf + '\0') Fail(name + ": our own clipboard lost the rich text");
        if (OpenClipboard(owner)) {
            if (GetClipboardOwner() != owner) Fail(name + ": our clipboard lost its owner");
            CloseClipboard();
        }
    }
    CopyText(owner, "text alone");
    if (Lists(XclipOut("TARGETS"), "text/rtf")) Fail("text alone still offers rich text");
    if (XclipOut("UTF8_STRING") != "text alone") Fail("text alone is not on the desktop's clipboard");
}

void CheckPaste(HWND owner) {
    const std::string small = "{\\rtf1 x}";
    const std::string large = Rtf(700000, "pasted");
    const std::string ended = std::string("{\\rtf1 ended}") + '\0';
    struct Case {
        const char* target;
        const std::string* offered;
        std::string pasted;
    } cases[] = {{"text/rtf", &small, small + '\0'},
                 {"application/rtf", &small, small + '\0'},
                 {"text/rtf", &large, large + '\0'},
                 {"text/rtf", &ended, ended}};  // its own zero is not doubled
    for (const Case& c : cases) {
        const std::string name = std::string(c.target) + " of " + std::to_string(c.offered->size()) + " bytes";
        if (!Offer(c.offered->data(), c.offered->size(), c.target)) {
            Fail("xclip did not take the clipboard for " + name);
            continue;
        }
        const std::string pasted = PastedRtf(owner);
        if (pasted != c.pasted) Fail(name + ": pasted " + std::to_string(pasted.size()) + " bytes differ");
        if (OpenClipboard(owner)) {
            if (GetClipboardOwner() != nullptr) Fail(name + ": the clipboard has an owner of ours");
            if (GetClipboardData(CF_TEXT) != nullptr) Fail(name + ": text appeared that nobody offered");
            CloseClipboard();
        }
    }
    // Another program's text alone replaces its rich text.
    const char text[] = "plain";
    if (!Offer(text, sizeof text - 1, "UTF8_STRING")) {
        Fail("xclip did not take the clipboard for text");
    } else if (PastedRtf(owner) != "<none>") {
        Fail("rich text stayed after another program offered text alone");
    }
}

}  // namespace

int main() { return xclip_check::RunChecks("RICH TEXT CLIPBOARD", CheckCopy, CheckPaste); }
