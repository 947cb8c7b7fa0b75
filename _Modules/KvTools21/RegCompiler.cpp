// The writing pass of the compiler: nodes, operands and the links between
// them in the program buffer.
#include "RegCompiler.h"

#include <cstring>

CRegCompiler::CRegCompiler(const char* pattern, char* buffer, long size)
    : CRegCompilerBase(pattern), m_regcode(buffer), m_end(buffer + size) {
    if (Room(1)) *m_regcode++ = static_cast<char>(kRegMagic);
}

bool CRegCompiler::Room(long bytes) {
    // The validator measured the same parse, so this never fails; it keeps a
    // broken measurement from writing past the buffer.
    if (m_overflow || m_end - m_regcode < bytes) {
        m_overflow = true;
        return false;
    }
    return true;
}

void CRegCompiler::regc(char b) {
    if (Room(1)) *m_regcode++ = b;
}

char* CRegCompiler::regnode(char op) {
    if (!Room(kNodeHeader)) return m_scratch;  // a node outside the program, never linked
    char* ret = m_regcode;
    ret[0] = op;
    ret[1] = 0;
    ret[2] = 0;
    m_regcode += kNodeHeader;
    return ret;
}

void CRegCompiler::reginsert(char op, char* opnd) {
    if (!Room(kNodeHeader)) return;
    std::memmove(opnd + kNodeHeader, opnd, static_cast<size_t>(m_regcode - opnd));
    m_regcode += kNodeHeader;
    opnd[0] = op;
    opnd[1] = 0;
    opnd[2] = 0;
}

void CRegCompiler::regtail(char* p, const char* val) {
    if (p == nullptr || m_overflow) return;
    char* scan = p;
    for (char* next = regnext(scan); next != nullptr; next = regnext(scan)) scan = next;
    const long offset = OP(scan) == BACK ? scan - val : val - scan;
    scan[1] = static_cast<char>(offset & 0xFF);
    scan[2] = static_cast<char>((offset >> 8) & 0xFF);
}

void CRegCompiler::regoptail(char* p, const char* val) {
    // Only the operand of a branch is linked.
    if (p == nullptr || OP(p) != BRANCH) return;
    regtail(OPERAND(p), val);
}
