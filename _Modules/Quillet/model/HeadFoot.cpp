/*
 * Stores the header and footer texts as separate heap copies in one array, the footers
 * kHeadFootSlots places after the headers. Setters replace a slot's copy, readers hand out the
 * stored pointer or a fresh copy, and a stored pointer lasts only until its slot is set again or
 * the texts are freed.
 */
#include "model/HeadFoot.h"

#include <cstdlib>
#include <cstring>

namespace {

// Null is copied as an empty text, so a null answer means that memory ran out.
char* HeadFootCopy(const char* text) {
    size_t n = text ? std::strlen(text) : 0;
    auto* copy = static_cast<char*>(std::malloc(n + 1));
    if (!copy) return nullptr;
    if (n) std::memcpy(copy, text, n);
    copy[n] = 0;
    return copy;
}

bool HeadFootIndexValid(int index) { return index >= 0 && index < kHeadFootSlots; }

}  // namespace

HEADFOOTTEXT::HEADFOOTTEXT() : texts{} {}

void HEADFOOTTEXT::SetHeader(int index, const char* text) {
    if (!HeadFootIndexValid(index)) return;
    std::free(texts[index]);
    texts[index] = HeadFootCopy(text);
}

void HEADFOOTTEXT::SetFooter(int index, const char* text) {
    if (!HeadFootIndexValid(index)) return;
    std::free(texts[kHeadFootSlots + index]);
    texts[kHeadFootSlots + index] = HeadFootCopy(text);
}

const char* HEADFOOTTEXT::Header(int index) const {
    return HeadFootIndexValid(index) ? texts[index] : nullptr;
}

const char* HEADFOOTTEXT::Footer(int index) const {
    return HeadFootIndexValid(index) ? texts[kHeadFootSlots + index] : nullptr;
}

char* HEADFOOTTEXT::DupHeader(int index) const { return HeadFootCopy(Header(index)); }

char* HEADFOOTTEXT::DupFooter(int index) const { return HeadFootCopy(Footer(index)); }

void HEADFOOTTEXT::FreeTexts() {
    for (char*& text : texts) {
        std::free(text);
        text = nullptr;
    }
}

void HEADFOOTTEXT::Delete(unsigned flags) {
    FreeTexts();
    // Needs an object made with new, which must not be touched after this.
    if (flags & 1) delete this;
}
