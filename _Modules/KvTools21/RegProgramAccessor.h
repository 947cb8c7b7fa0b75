// The compiled form of a regular expression and how to walk it.
//
// A program is the check byte kRegMagic followed by nodes.  A node is its
// code (one byte), a signed 16-bit little-endian offset to the next node of
// its chain (0: none; counted backwards for a back node, forwards for all
// others) and its operand: nothing, a NUL-terminated string, or nodes.
#pragma once
#include "RegErrorHandler.h"

class AFX_EXT_CLASS CRegProgramAccessor : public CRegErrorHandler {
public:
    // The program's first byte.
    static constexpr unsigned char kRegMagic = 156;
    // Node codes.
    static constexpr char END = 0;       // the whole pattern has matched
    static constexpr char BOL = 1;       // empty string at the start of the subject
    static constexpr char EOL = 2;       // empty string at the end of the subject
    static constexpr char ANY = 3;       // any one character but the terminating NUL
    static constexpr char ANYOF = 4;     // one character of the operand string
    static constexpr char ANYBUT = 5;    // one character (not NUL) not in the operand string
    static constexpr char BRANCH = 6;    // one alternative; the next alternative follows through next
    static constexpr char BACK = 7;      // empty string; next points backwards
    static constexpr char EXACTLY = 8;   // the operand string
    static constexpr char NOTHING = 9;   // empty string
    static constexpr char STAR = 10;     // the single-character operand node, zero or more times
    static constexpr char PLUS = 11;     // the single-character operand node, one or more times
    static constexpr char WORDA = 12;    // empty string at the start of a word
    static constexpr char WORDZ = 13;    // empty string at the end of a word
    static constexpr char OPEN = 20;     // OPEN + n: group n starts here (n = 1...39)
    static constexpr char CLOSE = 61;    // CLOSE + n: group n ends here
    // Groups 1...39; slot 0 is the whole match.
    static constexpr int NSUBEXP = 40;
    // The header of a node: its code and the next offset.
    static constexpr int kNodeHeader = 3;

    static char OP(const char* p) { return *p; }
    static const char* OPERAND(const char* p) { return p + kNodeHeader; }
    static char* OPERAND(char* p) { return p + kNodeHeader; }
    // The raw next offset of a node.
    static int NEXT(const char* p) {
        return static_cast<short>(static_cast<unsigned char>(p[1]) | (static_cast<unsigned char>(p[2]) << 8));
    }
    // The next node of the chain, null when there is none.
    static const char* regnext(const char* p);
    static char* regnext(char* p) { return const_cast<char*>(regnext(static_cast<const char*>(p))); }
};
