// One matching run of a compiled pattern over a subject.  The matcher is a
// backtracking interpreter of the program's nodes; its recursion (one level
// per alternative tried and per iteration of a repeated group) is bounded,
// so that a long subject makes the match fail instead of exhausting the
// stack.
#pragma once
#include "regexp.h"

class AFX_EXT_CLASS CRegExecutor : public CRegErrorHandler {
public:
    // The deepest the matcher goes before it gives the run up.
    static constexpr int kMaxDepth = 10000;

    CRegExecutor(regexp* prog, const char* subject);
    CRegExecutor(const CRegExecutor&) = delete;
    CRegExecutor& operator=(const CRegExecutor&) = delete;

    // Tries the positions of the subject from its start (only the start for
    // an anchored pattern, only the places of its first character when that
    // is fixed); the first match found wins.
    bool regexec();
    // Whether the run was given up (an error of the matcher); no later
    // position is tried then.
    bool Aborted() const { return m_bAborted; }

private:
    bool regtry(const char* at);
    bool regmatch(const char* prog);
    int regrepeat(const char* node);
    void Fail(int error);
    static bool IsWordChar(char c);

    const char* m_reginput;
    const char* m_regbol;
    const char** m_startp;
    const char** m_endp;
    regexp* m_prog;
    int m_depth = 0;
    bool m_bAborted = false;
};
