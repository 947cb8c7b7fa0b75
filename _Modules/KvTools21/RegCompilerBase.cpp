// The parser of the regular-expression syntax: alternatives, concatenations,
// repetitions and atoms, emitted through the pass's operations.
#include "RegCompilerBase.h"

#include <cstring>

char* CRegCompilerBase::reg(int paren, int* flagp) {
    *flagp = HASWIDTH;
    char* ret = nullptr;
    int parno = 0;
    if (paren) {
        if (m_regnpar >= NSUBEXP) {
            regerror(12);
            return nullptr;
        }
        parno = m_regnpar++;
        ret = regnode(static_cast<char>(OPEN + parno));
    }

    int flags = 0;
    char* br = regbranch(&flags);
    if (br == nullptr) return nullptr;
    if (ret != nullptr)
        regtail(ret, br);
    else
        ret = br;
    if (!(flags & HASWIDTH)) *flagp &= ~HASWIDTH;
    *flagp |= flags & SPSTART;
    while (*m_regparse == '|') {
        ++m_regparse;
        br = regbranch(&flags);
        if (br == nullptr) return nullptr;
        regtail(ret, br);
        if (!(flags & HASWIDTH)) *flagp &= ~HASWIDTH;
        *flagp |= flags & SPSTART;
    }

    // Every alternative ends at the closing node.
    char* ender = regnode(paren ? static_cast<char>(CLOSE + parno) : END);
    regtail(ret, ender);
    for (char* b = ret; b != nullptr; b = regnext(b)) regoptail(b, ender);

    if (paren) {
        if (*m_regparse != ')') {
            regerror(13);
            return nullptr;
        }
        ++m_regparse;
    } else if (*m_regparse != '\0') {
        regerror(*m_regparse == ')' ? 14 : 15);
        return nullptr;
    }
    return ret;
}

char* CRegCompilerBase::regbranch(int* flagp) {
    *flagp = WORST;
    char* ret = regnode(BRANCH);
    char* chain = nullptr;
    while (*m_regparse != '\0' && *m_regparse != '|' && *m_regparse != ')') {
        int flags = 0;
        char* latest = regpiece(&flags);
        if (latest == nullptr) return nullptr;
        *flagp |= flags & HASWIDTH;
        if (chain == nullptr)
            *flagp |= flags & SPSTART;
        else
            regtail(chain, latest);
        chain = latest;
    }
    if (chain == nullptr) regnode(NOTHING);  // an empty alternative
    return ret;
}

char* CRegCompilerBase::regpiece(int* flagp) {
    int flags = 0;
    char* ret = regatom(&flags);
    if (ret == nullptr) return nullptr;

    const char op = *m_regparse;
    if (!ISREPN(op)) {
        *flagp = flags;
        return ret;
    }
    if (!(flags & HASWIDTH) && op != '?') {
        regerror(16);
        return nullptr;
    }
    *flagp = op == '*' ? SPSTART : op == '+' ? (HASWIDTH | SPSTART) : WORST;

    if (op == '*' && (flags & SIMPLE)) {
        reginsert(STAR, ret);
    } else if (op == '*') {
        // x* as (x&|): x and then x again, or nothing.
        reginsert(BRANCH, ret);
        regoptail(ret, regnode(BACK));
        regoptail(ret, ret);
        regtail(ret, regnode(BRANCH));
        regtail(ret, regnode(NOTHING));
    } else if (op == '+' && (flags & SIMPLE)) {
        reginsert(PLUS, ret);
    } else if (op == '+') {
        // x+ as x(&|): x, then x again or nothing.
        char* next = regnode(BRANCH);
        regtail(ret, next);
        regtail(regnode(BACK), ret);
        regtail(next, regnode(BRANCH));
        regtail(ret, regnode(NOTHING));
    } else {
        // x? as (x|): x or nothing.
        reginsert(BRANCH, ret);
        regtail(ret, regnode(BRANCH));
        char* next = regnode(NOTHING);
        regtail(ret, next);
        regoptail(ret, next);
    }
    ++m_regparse;
    if (ISREPN(*m_regparse)) {
        regerror(17);
        return nullptr;
    }
    return ret;
}

char* CRegCompilerBase::regatom(int* flagp) {
    *flagp = WORST;
    char* ret = nullptr;
    switch (*m_regparse++) {
    case '^':
        ret = regnode(BOL);
        break;
    case '$':
        ret = regnode(EOL);
        break;
    case '.':
        ret = regnode(ANY);
        *flagp |= HASWIDTH | SIMPLE;
        break;
    case '[':
        if (*m_regparse == '^') {
            ret = regnode(ANYBUT);
            ++m_regparse;
        } else {
            ret = regnode(ANYOF);
        }
        if (!regset()) return nullptr;
        *flagp |= HASWIDTH | SIMPLE;
        break;
    case '(': {
        int flags = 0;
        ret = reg(1, &flags);
        if (ret == nullptr) return nullptr;
        *flagp |= flags & (HASWIDTH | SPSTART);
        break;
    }
    case '\0':
    case '|':
    case ')':
        // regbranch stops before these; an atom never starts on them.
        regerror(20);
        return nullptr;
    case '?':
    case '+':
    case '*':
        regerror(21);
        return nullptr;
    case '\\':
        if (*m_regparse == '\0') {
            regerror(22);
            return nullptr;
        }
        if (*m_regparse == '<' || *m_regparse == '>') {
            ret = regnode(*m_regparse == '<' ? WORDA : WORDZ);
            ++m_regparse;
            break;
        }
        // The escaped character begins a literal run.
        ret = regexactly(flagp);
        break;
    default:
        --m_regparse;
        ret = regexactly(flagp);
        break;
    }
    return ret;
}

bool CRegCompilerBase::regset() {
    // A "]" or "-" right at the start is a member.
    if (*m_regparse == ']' || *m_regparse == '-') regc(*m_regparse++);
    while (*m_regparse != '\0' && *m_regparse != ']') {
        if (*m_regparse != '-') {
            regc(*m_regparse++);
            continue;
        }
        ++m_regparse;
        if (*m_regparse == ']' || *m_regparse == '\0') {
            regc('-');
            continue;
        }
        // a-b: every character after a up to b, as signed 8-bit values (a
        // itself is already a member).  NUL would end the member string, so
        // it is left out of a range that spans it.
        const int from = static_cast<signed char>(m_regparse[-2]) + 1;
        const int to = static_cast<signed char>(*m_regparse);
        if (from > to + 1) {
            regerror(18);
            return false;
        }
        for (int c = from; c <= to; ++c)
            if (c != 0) regc(static_cast<char>(c));
        ++m_regparse;
    }
    regc('\0');
    if (*m_regparse != ']') {
        regerror(19);
        return false;
    }
    ++m_regparse;
    return true;
}

char* CRegCompilerBase::regexactly(int* flagp) {
    char* ret = regnode(EXACTLY);
    int len = 0;
    // Whether the current character was written behind a backslash: when it
    // is given back to the next atom, its backslash goes with it.
    bool escaped = false;
    for (;;) {
        const char c = *m_regparse++;
        const char n = *m_regparse;
        if (n == '\0' || std::strchr("\n$().[^|", n) != nullptr) {
            regc(c);
            ++len;
            break;
        }
        if (ISREPN(n)) {
            if (len > 0) {
                // The repetition applies to c alone: c begins the next atom.
                m_regparse -= escaped ? 2 : 1;
                break;
            }
            regc(c);
            ++len;
            break;
        }
        regc(c);
        ++len;
        if (n == '\\') {
            const char after = m_regparse[1];
            if (after == '\0' || after == '<' || after == '>') break;  // the backslash begins the next atom
            ++m_regparse;
            escaped = true;
        } else {
            escaped = false;
        }
    }
    regc('\0');
    *flagp |= HASWIDTH;
    if (len == 1) *flagp |= SIMPLE;
    return ret;
}
