// The engine's error numbers and texts.
#include "RegErrorHandler.h"

namespace {

// One row of the table below. Rows are matched by number and not by position, so a new error may
// go in at any place, but a repeated number would hide the later row.
struct ErrorText {
    int number;
    const char* text;
};

// 1-5 come from the matcher, 7-9 from substitution, 10-23 from the compiler
// and 24 from the wrapper.
const ErrorText kErrors[] = {
    {1, "NULL argument to regexec"},
    {2, "corrupted regexp"},
    {3, "regexp corruption"},
    {4, "corrupted pointers"},
    {5, "internal error: bad call of regrepeat"},
    {6, "corrupted opcode"},
    {7, "NULL parm to regsub"},
    {8, "damaged regexp fed to regsub"},
    {9, "damaged match string"},
    {10, "NULL argument to regcomp"},
    {11, "regexp too big"},
    {12, "too many ()"},
    {13, "unterminated ()"},
    {14, "unmatched ()"},
    {15, "internal error: junk on end"},
    {16, "*+ operand could be empty"},
    {17, "nested *?+"},
    {18, "invalid [] range"},
    {19, "unmatched []"},
    {20, "internal error: \\0|) unexpected"},
    {21, "?+* follows nothing"},
    {22, "trailing \\"},
    {23, "internal error: strcspn 0"},
    {24, "NULL regexp"},
};

}  // namespace

// A null text counts as an empty one, so passing null clears the error.
void CRegErrorHandler::regerror(const char* text) { m_strError = text != nullptr ? text : ""; }

void CRegErrorHandler::regerror(int number) { m_strError = FindErr(number); }

// Searches linearly and returns the table's own literal, which stays valid for the whole program
// and must not be freed.
const char* CRegErrorHandler::FindErr(int number) {
    for (const ErrorText& e : kErrors)
        if (e.number == number) return e.text;
    // An undefined number still yields a non-empty text, so regerror(int) never leaves the error
    // looking unset.
    return "Unknown error";
}
