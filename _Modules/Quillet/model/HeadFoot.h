// The header and footer texts of a document.
//
// A document keeps five header and five footer texts as RTF fragments,
// stored verbatim: the RTF reader stores the header and footer groups it
// meets, the RTF writer writes them back and the host reads and sets them
// through the control's properties.  Index 0 is the plain header (footer),
// 1 left pages, 2 right pages, 3 the first page, 4 a text written unwrapped.
#pragma once

constexpr int kHeadFootSlots = 5;

struct HEADFOOTTEXT {
    HEADFOOTTEXT();
    HEADFOOTTEXT(const HEADFOOTTEXT&) = delete;
    HEADFOOTTEXT& operator=(const HEADFOOTTEXT&) = delete;

    // Store a copy of the text at index 0-4 (null stores an empty text);
    // other indexes are ignored.
    void SetHeader(int index, const char* text);
    void SetFooter(int index, const char* text);
    // A new heap copy (the caller frees it): the stored text, or an empty
    // text when none is stored or the index lies outside 0-4.  Null only
    // when memory runs out.
    char* DupHeader(int index) const;
    char* DupFooter(int index) const;
    // The stored text or null, without copying (the RTF writer).
    const char* Header(int index) const;
    const char* Footer(int index) const;
    void FreeTexts();
    // FreeTexts, then frees the table itself when bit 0 of flags is set.
    void Delete(unsigned flags);

    char* texts[2 * kHeadFootSlots];  // headers 0-4, then footers 0-4
};
