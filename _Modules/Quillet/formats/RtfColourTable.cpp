// The RTF reader's colour table: the "\colortbl" destination read into the
// reader's 200 colour values, and \cf's choice of the current colour.
#include "formats/RtfReader.h"

#include "layout/TextOut.h"
#include "model/Text.h"

#include <cctype>
#include <cstring>

namespace {

// An entry with its terminator: an entry of 103 characters or more before
// its ';' stops the read.
constexpr int kRtfColourEntrySize = 103;
constexpr int kRtfColourRead = 0;
constexpr int kRtfColourStop = 1;
constexpr int kRtfColourAutomatic = 2;
constexpr int kRtfColourDigits = 9;

void StoreRtfColour(RtfReader* r, int32_t value) {
    // Entries past the 200th are dropped: numbers above 199 select entry 0.
    if (r->colourCount < kRtfColourSlots) r->colours[r->colourCount++] = value;
}

bool IsRtfSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

int RtfReader::ReadColorTable() {
    for (;;) {
        if (!SkipSpace()) return 1;
        if (*cur == '}') {
            ++cur;
            return 0;
        }
        if (ReadColorEntry()) return 1;
    }
}

int RtfReader::ReadColorEntry() {
    int32_t red = 0, green = 0, blue = 0;
    switch (ParseColorEntry(&red, &green, &blue)) {
    case kRtfColourRead: AddColor(red, green, blue); return 0;
    case kRtfColourAutomatic: StoreRtfColour(this, 0); return 0;
    default: return 1;
    }
}

// Parts are \red, \green and \blue with their numbers (the first letter of
// the word decides), written one after the other.  What foreign RTF adds is
// read on and reported with one error event for the entry: words of other
// letters (\ctint, \cshade, theme colours) are passed over, blanks between
// the parts and stray characters are skipped, and a missing part is 0.  A
// closing brace ends the last entry of a table whose ';' is missing.
int RtfReader::ParseColorEntry(int32_t* red, int32_t* green, int32_t* blue) {
    char entry[kRtfColourEntrySize];
    int n = 0;
    for (;;) {
        char c = *cur;
        if (c == 0) {
            if (!NextChunk()) {
                status = kRtfStop;
                return kRtfColourStop;
            }
            continue;
        }
        if (c == '}') break;
        ++cur;
        if (c == ';') break;
        if (n >= kRtfColourEntrySize - 1) {
            status = kRtfStop;
            return kRtfColourStop;
        }
        entry[n++] = c;
    }
    entry[n] = 0;

    const char* p = entry;
    while (IsRtfSpace(*p)) ++p;
    if (*p == 0) return kRtfColourAutomatic;

    int32_t* components[3] = {red, green, blue};
    *red = *green = *blue = 0;
    int parts = 0;
    bool mended = false;
    while (*p) {
        if (*p != '\\') {
            mended = true;
            ++p;
            continue;
        }
        ++p;
        const char letter = *p;
        while (std::isalpha(static_cast<unsigned char>(*p))) ++p;
        const bool negative = *p == '-';
        if (negative) ++p;
        int32_t value = 0;
        for (int digits = 0; std::isdigit(static_cast<unsigned char>(*p)); ++p)
            if (digits++ < kRtfColourDigits) value = value * 10 + (*p - '0');
        if (negative) value = -value;
        static const char kPartLetters[] = "rgb";
        const char* which = letter ? std::strchr(kPartLetters, letter) : nullptr;
        if (which) {
            *components[which - kPartLetters] = value & 0xFF;
            ++parts;
        } else {
            mended = true;
        }
        if (IsRtfSpace(*p)) {
            while (IsRtfSpace(*p)) ++p;
            if (*p) mended = true;  // a blank between two parts
        }
    }
    if (parts != 3) mended = true;
    if (mended && ParseError()) {
        status = kRtfStop;
        return kRtfColourStop;
    }
    return kRtfColourRead;
}

void RtfReader::AddColor(int32_t red, int32_t green, int32_t blue) {
    auto value = static_cast<int32_t>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
    if (doc && doc->limitFontColors)
        value = static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(ColorRefToIndex(static_cast<COLORREF>(value))));
    StoreRtfColour(this, value);
}

void RtfReader::SetColor(int32_t number) {
    int32_t colour;
    if (colourCount > 0)
        colour = colours[number >= 0 && number < colourCount ? number : 0];
    else
        colour = static_cast<int32_t>(kFixedColourTable[number >= 0 && number < 16 ? number : 0]);
    if (doc) doc->newColour = colour;
    RecolourUnderline();
}
