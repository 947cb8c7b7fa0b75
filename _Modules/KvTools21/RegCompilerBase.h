// The recursive-descent parser of the regular-expression syntax.  It runs
// twice over a pattern: once to check the syntax and measure the program
// (CRegValidator), once to write it (CRegCompiler); the passes differ only
// in the five emit operations.
#pragma once
#include "RegProgramAccessor.h"

class AFX_EXT_CLASS CRegCompilerBase : public CRegProgramAccessor {
public:
    // Parse flags, combined upward through the parser's levels.
    static constexpr int WORST = 0;     // none of the others
    static constexpr int HASWIDTH = 1;  // never matches the empty string
    static constexpr int SIMPLE = 2;    // exactly one character: may be the operand of STAR or PLUS
    static constexpr int SPSTART = 4;   // a repetition begins the construct

    explicit CRegCompilerBase(const char* pattern) : m_regparse(pattern) {}
    virtual ~CRegCompilerBase() = default;
    CRegCompilerBase(const CRegCompilerBase&) = delete;
    CRegCompilerBase& operator=(const CRegCompilerBase&) = delete;

    // An expression: the whole pattern with paren 0, a group's body with
    // paren 1.  Returns its first node, null on a syntax error (the error
    // text says which).
    char* reg(int paren, int* flagp);

protected:
    virtual void regc(char b) = 0;
    virtual char* regnode(char op) = 0;
    virtual void reginsert(char op, char* opnd) = 0;
    virtual void regtail(char* p, const char* val) = 0;
    virtual void regoptail(char* p, const char* val) = 0;

    char* regbranch(int* flagp);
    char* regpiece(int* flagp);
    char* regatom(int* flagp);
    static bool ISREPN(char c) { return c == '*' || c == '+' || c == '?'; }

private:
    // A run of literal characters from the cursor, as one EXACTLY node.
    char* regexactly(int* flagp);
    // The members of a set from the cursor (behind "[" and "^").
    bool regset();

    const char* m_regparse;  // the parse cursor
    int m_regnpar = 1;       // the next group number
};
