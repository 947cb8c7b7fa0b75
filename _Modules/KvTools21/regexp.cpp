// Compiling a pattern, running a match, substituting the match into a
// template, the ignore-case rewrite and copies of a compiled pattern.
#include "regexp.h"

#include <cstring>
#include <vector>

#include "RegCompiler.h"
#include "RegExecutor.h"

namespace {

// The largest program the 16-bit links can address.
constexpr long kMaxProgram = 32766;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

regexp::regexp(const char* pattern, int ignoreCaseFlag) {
    if (ignoreCaseFlag != 0 && pattern != nullptr) {
        std::vector<char> folded(4 * std::strlen(pattern) + 1);
        ignoreCase(pattern, folded.data());
        m_bCompiledOK = regcomp(folded.data());
    } else {
        m_bCompiledOK = regcomp(pattern);
    }
    m_nSubStrings = 0;
    m_nShareCount = 0;
}

regexp::regexp(const regexp& other) : CRegErrorHandler() { CopyFrom(other); }

regexp& regexp::operator=(const regexp& other) {
    if (this != &other) {
        ClearErrorString();
        CopyFrom(other);
    }
    return *this;
}

void regexp::CopyFrom(const regexp& other) {
    progsize = other.progsize;
    program = other.program;
    regstart = other.regstart;
    reganch = other.reganch;
    regmlen = other.regmlen;
    regmust = other.regmust != nullptr ? program.data() + (other.regmust - other.program.data()) : nullptr;
    for (int i = 0; i < CRegProgramAccessor::NSUBEXP; ++i) {
        startp[i] = other.startp[i];
        endp[i] = other.endp[i];
    }
    m_bCompiledOK = other.m_bCompiledOK;
    m_nSubStrings = other.m_nSubStrings;
    m_nShareCount = 0;
}

regexp* regexp::getCopy() const { return new regexp(*this); }

bool regexp::regcomp(const char* pattern) {
    using A = CRegProgramAccessor;
    program.clear();
    progsize = 0;
    regstart = '\0';
    reganch = 0;
    regmust = nullptr;
    regmlen = 0;
    if (pattern == nullptr) {
        regerror(10);
        return false;
    }

    // First pass: the syntax and the program's size.
    CRegValidator validator(pattern);
    int flags = 0;
    if (validator.reg(0, &flags) == nullptr) {
        regerror(validator.GetErrorString());
        return false;
    }
    if (validator.Size() > kMaxProgram) {
        regerror(11);
        return false;
    }

    // Second pass: the program, in a buffer of exactly that size.
    program.assign(static_cast<size_t>(validator.Size()), '\0');
    progsize = static_cast<int>(validator.Size());
    CRegCompiler compiler(pattern, program.data(), validator.Size());
    if (compiler.reg(0, &flags) == nullptr || !compiler.Fits()) {
        regerror(compiler.Fits() ? static_cast<const char*>(compiler.GetErrorString()) : A::FindErr(3));
        program.clear();
        progsize = 0;
        return false;
    }

    // Hints that let the matcher skip hopeless start positions, for a
    // pattern of a single top-level alternative.
    const char* scan = program.data() + 1;
    const char* next = A::regnext(scan);
    if (next != nullptr && A::OP(next) == A::END) {
        scan = A::OPERAND(scan);
        if (A::OP(scan) == A::EXACTLY)
            regstart = *A::OPERAND(scan);
        else if (A::OP(scan) == A::BOL)
            reganch = 1;
        // A pattern that begins with a repetition is slow to try everywhere:
        // the longest literal it must contain rules out subjects cheaply.
        if (flags & CRegCompilerBase::SPSTART) {
            const char* longest = nullptr;
            size_t len = 0;
            for (; scan != nullptr; scan = A::regnext(scan)) {
                if (A::OP(scan) == A::EXACTLY && std::strlen(A::OPERAND(scan)) >= len) {
                    longest = A::OPERAND(scan);
                    len = std::strlen(longest);
                }
            }
            regmust = longest;
            regmlen = static_cast<int>(len);
        }
    }
    return true;
}

bool regexp::regexec(const char* subject) {
    if (subject == nullptr) {
        regerror(1);
        return false;
    }
    if (!IsProgram()) {
        regerror(2);
        return false;
    }
    if (regmust != nullptr && std::strstr(subject, regmust) == nullptr) return false;
    CRegExecutor run(this, subject);
    return run.regexec();
}

CString regexp::GetReplaceString(const char* source) {
    if (source == nullptr) {
        regerror(7);
        return CString();
    }
    if (!IsProgram()) {
        regerror(8);
        return CString();
    }
    CString result;
    for (const char* src = source; *src != '\0';) {
        char c = *src++;
        int no = -1;
        if (c == '&') {
            no = 0;
        } else if (c == '\\' && *src >= '0' && *src <= '9') {
            no = *src++ - '0';
        }
        if (no < 0) {
            if (c == '\\' && (*src == '\\' || *src == '&')) c = *src++;
            result += c;
            continue;
        }
        const char* from = startp[no];
        const char* to = endp[no];
        if (from == nullptr || to == nullptr || to <= from) continue;
        const size_t len = static_cast<size_t>(to - from);
        // A NUL inside the group's text: the subject has changed since the
        // match.
        if (std::memchr(from, '\0', len) != nullptr) {
            regerror(9);
            return CString();
        }
        result.Append(from, static_cast<int>(len));
    }
    return result;
}

void regexp::ignoreCase(const char* pattern, char* out) {
    bool inSet = false;
    for (const char* p = pattern; *p != '\0'; ++p) {
        const char c = *p;
        if (c == ']')
            inSet = false;
        else if (c == '[')
            inSet = true;
        if (inSet || !IsAsciiLetter(c)) {
            *out++ = c;
            continue;
        }
        *out++ = '[';
        *out++ = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
        *out++ = static_cast<char>(c >= 'a' ? c : c - 'A' + 'a');
        *out++ = ']';
    }
    *out = '\0';
}
