// The sdl backend's exchange of images and rich text with an X11 desktop's
// clipboard (private to it).  SDL2 exchanges text only, and it owns its
// connection and serves its own text selection; the other forms go over a
// connection of our own.
//
// Offering: a small window owns CLIPBOARD and a thread of its own answers
// SelectionRequest for TARGETS, TIMESTAMP, image/png and image/bmp while an
// image is offered, text/rtf and application/rtf while rich text is, and
// the program's text as UTF8_STRING (one selection has one owner, so the
// text that SDL would have served comes along).  Data larger than one
// request goes by INCR, as the ICCCM describes.  Reading: CLIPBOARD is
// converted to TARGETS, then to image/png or image/bmp and to text/rtf or
// application/rtf, with a timeout on every step, so that an owner that
// never answers gives nothing.
#pragma once
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::user {

// What CLIPBOARD holds, as far as our connection reads it.
struct X11Selection {
    // Whether it may hold text: false when there is no owner or its
    // TARGETS name no text form.  (SDL asks for text by UTF8_STRING alone,
    // and an owner that sends whatever it has for any target would start
    // an INCR transfer of its image that SDL never takes, and then answer
    // nobody.)
    bool mayHoldText = false;
    std::optional<std::vector<BYTE>> image;  // a packed DIB
    std::optional<std::string> rtf;          // up to its first zero byte
};

class X11Clipboard {
public:
    // Connects to the X server of $DISPLAY; null when there is none.
    static std::unique_ptr<X11Clipboard> Open();
    virtual ~X11Clipboard() = default;

    // Owns CLIPBOARD with the image (a packed DIB), the rich text and the
    // text (UTF-8); an empty one is not offered.  False when there is
    // neither an image that can be encoded nor rich text to offer, or
    // ownership was not obtained.
    virtual bool Offer(const std::vector<BYTE>& packedDib, const std::string& rtf, const std::string& utf8) = 0;
    // Gives CLIPBOARD up if we own it.
    virtual void Withdraw() = 0;
    // SDL of this process has just taken CLIPBOARD for text: its window is
    // never asked for an image or rich text.
    virtual void TextOwnerTookOver() = 0;
    // The image and rich text on CLIPBOARD (our own offer as it was given);
    // a form is missing when it is not there, it is damaged, or the owner
    // does not answer.
    virtual X11Selection Read() = 0;
};

}  // namespace platform::user
