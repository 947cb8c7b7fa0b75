#include "LinkSpellchecker.h"

#include <cctype>

CLinkSpellcheckerToEditor::~CLinkSpellcheckerToEditor() = default;

bool CLinkSpellcheckerToEditor::IsAlphaEx(int ch) {
    // Only the 7-bit letters count: the C library's answer for 8-bit
    // characters depends on the locale, so they all separate words.
    return ch >= 1 && ch <= 126 && std::isalpha(ch) != 0;
}

namespace {

// The character at pos, or NUL outside the text (NUL separates words).
int CharAt(const CString& text, int pos) {
    if (pos < 0 || pos >= text.GetLength())
        return 0;
    return static_cast<unsigned char>(text.GetAt(pos));
}

}  // namespace

void CLinkSpellcheckerToEditor::StepBack(CString& text, int& pos) {
    if (pos < 0)
        pos = 0;
    if (pos > text.GetLength())
        pos = text.GetLength();
    const bool letter = IsAlphaEx(CharAt(text, pos));
    while (pos > 0 && IsAlphaEx(CharAt(text, pos)) == letter)
        --pos;
    // The walk stops on the first character of another class, or at 0;
    // 0 belongs to the run only when it is of the run's class.
    if (!(pos == 0 && IsAlphaEx(CharAt(text, 0)) == letter))
        ++pos;
}

void CLinkSpellcheckerToEditor::StepFwd(CString& text, int& pos) {
    if (pos < 0)
        pos = 0;
    const int length = text.GetLength();
    if (pos >= length) {
        pos = length;
        return;
    }
    const bool letter = IsAlphaEx(CharAt(text, pos));
    while (pos < length && IsAlphaEx(CharAt(text, pos)) == letter)
        ++pos;
}

bool CLinkSpellcheckerToEditor::RunAt(CString& text, int pos, int& start, int& end) {
    start = pos;
    StepBack(text, start);
    end = start;
    StepFwd(text, end);
    return end > start && IsAlphaEx(CharAt(text, start));
}
