// The matcher: a backtracking interpreter of the compiled nodes.
#include "RegExecutor.h"

#include <cstring>

// The group slots are those of prog itself: a run writes its result there and overwrites the one
// before. Subject and prog must outlive the run, and the slots point into the subject.
CRegExecutor::CRegExecutor(regexp* prog, const char* subject)
    : m_reginput(subject), m_regbol(subject), m_startp(prog->startp), m_endp(prog->endp), m_prog(prog) {}

bool CRegExecutor::regexec() {
    const char* s = m_regbol;
    if (m_prog->reganch) return regtry(s);
    if (m_prog->regstart != '\0') {
        // Only where the pattern's first character stands.
        if (regtry(s)) return true;
        // The search resumes at s + 1 because s has just been tried; the test of *s keeps it from
        // stepping past the NUL of an empty subject. With first character b, "abcb" is tried at 0,
        // 1 and 3.
        while (!m_bAborted && *s != '\0' && (s = std::strchr(s + 1, m_prog->regstart)) != nullptr)
            if (regtry(s)) return true;
        return false;
    }
    // Every position, the terminating NUL's included.
    for (;; ++s) {
        if (regtry(s)) return true;
        // The NUL is tested after the try, so a pattern that matches the empty string can still
        // succeed at the end: "ab" is tried at 0, 1 and 2.
        if (m_bAborted || *s == '\0') return false;
    }
}

bool CRegExecutor::regtry(const char* at) {
    m_reginput = at;
    // Every slot must be null before a try, since regmatch fills only null ones; a leftover would
    // be kept as this match's group.
    for (int i = 0; i < CRegProgramAccessor::NSUBEXP; ++i) {
        m_startp[i] = nullptr;
        m_endp[i] = nullptr;
    }
    // The first node stands behind the check byte.
    if (!regmatch(m_prog->program.data() + 1)) return false;
    m_startp[0] = at;
    m_endp[0] = m_reginput;
    return true;
}

// Sets the flag along with the text: the callers test it after each failed try, so an error ends
// the run instead of being taken for a mismatch and backtracked over.
void CRegExecutor::Fail(int error) {
    regerror(error);
    m_bAborted = true;
}

bool CRegExecutor::IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool CRegExecutor::regmatch(const char* prog) {
    using A = CRegProgramAccessor;
    if (m_bAborted) return false;
    // Each level of recursion is one alternative or one group boundary on
    // the way to the end node: a long subject can make very many of them.
    if (m_depth >= kMaxDepth) {
        Fail(3);
        return false;
    }
    // Lowers the depth on every return path, so m_depth counts the active calls only.
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
    } level(m_depth);

    const char* scan = prog;
    while (scan != nullptr) {
        const char* next = A::regnext(scan);
        const char op = A::OP(scan);
        switch (op) {
        case A::END:
            return true;
        case A::BOL:
            if (m_reginput != m_regbol) return false;
            break;
        case A::EOL:
            if (*m_reginput != '\0') return false;
            break;
        case A::ANY:
            if (*m_reginput == '\0') return false;
            ++m_reginput;
            break;
        case A::ANYOF:
            // strchr also finds the terminating NUL of the member string, so without the first
            // test the end of the subject would count as a member.
            if (*m_reginput == '\0' || std::strchr(A::OPERAND(scan), *m_reginput) == nullptr) return false;
            ++m_reginput;
            break;
        case A::ANYBUT:
            if (*m_reginput == '\0' || std::strchr(A::OPERAND(scan), *m_reginput) != nullptr) return false;
            ++m_reginput;
            break;
        case A::EXACTLY: {
            const char* opnd = A::OPERAND(scan);
            if (*opnd != *m_reginput) return false;
            const size_t len = std::strlen(opnd);
            if (len > 1 && std::strncmp(opnd, m_reginput, len) != 0) return false;
            m_reginput += len;
            break;
        }
        case A::NOTHING:
        case A::BACK:
            break;
        case A::WORDA:
            // The comparison with m_regbol comes first because there is no character before the
            // subject's start to read.
            if (!IsWordChar(*m_reginput) || (m_reginput != m_regbol && IsWordChar(m_reginput[-1]))) return false;
            break;
        case A::WORDZ:
            if (IsWordChar(*m_reginput)) return false;
            break;
        case A::BRANCH:
            if (next == nullptr || A::OP(next) != A::BRANCH) {
                next = A::OPERAND(scan);  // no choice: no recursion
            } else {
                do {
                    const char* save = m_reginput;
                    // The operand's chain leads on past the alternatives to the end node, so true
                    // here means that the whole rest of the pattern has matched, not just this
                    // alternative.
                    if (regmatch(A::OPERAND(scan))) return true;
                    if (m_bAborted) return false;
                    m_reginput = save;
                    scan = A::regnext(scan);
                } while (scan != nullptr && A::OP(scan) == A::BRANCH);
                return false;
            }
            break;
        case A::STAR:
        case A::PLUS: {
            // Greedy: count the repetitions in one scan, then back off one by
            // one; the character that must follow saves hopeless tries.
            const char nextch = next != nullptr && A::OP(next) == A::EXACTLY ? *A::OPERAND(next) : '\0';
            const int least = op == A::STAR ? 0 : 1;
            const char* save = m_reginput;
            int no = regrepeat(A::OPERAND(scan));
            if (m_bAborted) return false;
            for (; no >= least; --no) {
                // regrepeat has moved the cursor, so each try sets it anew from save. For a*ab on
                // "aaab" the count is 3; at 3 the next character is b, not a, and is skipped, and
                // at 2 the rest "ab" matches.
                m_reginput = save + no;
                if (nextch == '\0' || *m_reginput == nextch) {
                    if (regmatch(next)) return true;
                    if (m_bAborted) return false;
                }
            }
            return false;
        }
        default: {
            // The bounds leave out OPEN and CLOSE themselves, as slot 0 belongs to regtry. Code 22
            // opens group 2 and 63 closes it.
            const bool opens = op > A::OPEN && op < A::OPEN + A::NSUBEXP;
            const bool closes = op > A::CLOSE && op < A::CLOSE + A::NSUBEXP;
            if (opens || closes) {
                // A group boundary: recorded on the way back from a match of
                // the rest, so that a repeated group keeps its last turn.
                const char** slots = opens ? m_startp : m_endp;
                const int no = op - (opens ? A::OPEN : A::CLOSE);
                const char* save = m_reginput;
                if (!regmatch(next)) return false;
                // The deepest call returns first, so the last turn fills the slot and earlier ones
                // find it taken. For (a|b)* on "ab", group 1 starts at 1, not 0.
                if (slots[no] == nullptr) slots[no] = save;
                return true;
            }
            Fail(3);
            return false;
        }
        }
        scan = next;
    }
    // A chain that ends without reaching the end node.
    Fail(4);
    return false;
}

// Counts how many characters in a row the single-character node matches and leaves the cursor
// behind them. No loop passes the subject's NUL.
int CRegExecutor::regrepeat(const char* node) {
    using A = CRegProgramAccessor;
    const char* scan = m_reginput;
    const char* opnd = A::OPERAND(node);
    switch (A::OP(node)) {
    case A::ANY:
        scan += std::strlen(scan);
        break;
    case A::EXACTLY:
        while (*opnd == *scan) ++scan;
        break;
    case A::ANYOF:
        while (*scan != '\0' && std::strchr(opnd, *scan) != nullptr) ++scan;
        break;
    case A::ANYBUT:
        while (*scan != '\0' && std::strchr(opnd, *scan) == nullptr) ++scan;
        break;
    default:
        // Zero is also a valid count for STAR, so the caller has to test m_bAborted before using
        // the result.
        Fail(5);
        return 0;
    }
    const int count = static_cast<int>(scan - m_reginput);
    m_reginput = scan;
    return count;
}
