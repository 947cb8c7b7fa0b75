// The sdl backend's image exchange with an X11 desktop's clipboard (private
// to it).  SDL2 exchanges text only, and it owns its connection and serves
// its own text selection; images go over a connection of our own.
//
// Offering: a small window owns CLIPBOARD and a thread of its own answers
// SelectionRequest for TARGETS, TIMESTAMP, image/png, image/bmp and, while
// an image is offered, the program's text as UTF8_STRING (one selection has
// one owner, so the text that SDL would have served comes along).  Data
// larger than one request goes by INCR, as the ICCCM describes.  Reading:
// CLIPBOARD is converted to TARGETS, then to image/png or image/bmp, with a
// timeout on every step, so that an owner that never answers gives nothing.
#pragma once
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::user {

class X11ImageClipboard {
public:
    // Connects to the X server of $DISPLAY; null when there is none.
    static std::unique_ptr<X11ImageClipboard> Open();
    virtual ~X11ImageClipboard() = default;

    // Owns CLIPBOARD with the image (a packed DIB) and the text (UTF-8,
    // empty: none); false when the image cannot be encoded or ownership was
    // not obtained.
    virtual bool Offer(const std::vector<BYTE>& packedDib, const std::string& utf8) = 0;
    // Gives CLIPBOARD up if we own it.
    virtual void Withdraw() = 0;
    // Whether CLIPBOARD may hold text: false when there is no owner or its
    // TARGETS name no text form.  (SDL asks for text by UTF8_STRING alone,
    // and an owner that sends whatever it has for any target would start
    // an INCR transfer of its image that SDL never takes, and then answer
    // nobody.)
    virtual bool MayOfferText() = 0;
    // SDL of this process has just taken CLIPBOARD for text: its window is
    // never asked for an image.
    virtual void TextOwnerTookOver() = 0;
    // The image on CLIPBOARD as a packed DIB (our own offer as it was given);
    // nullopt when there is none, it is damaged, or the owner does not answer.
    virtual std::optional<std::vector<BYTE>> Read() = 0;
};

}  // namespace platform::user
