// The two passes of compiling a pattern: CRegValidator checks the syntax
// and measures the program, CRegCompiler writes it into a buffer of exactly
// that size.
#pragma once
#include "RegCompilerBase.h"

class AFX_EXT_CLASS CRegValidator : public CRegCompilerBase {
public:
    explicit CRegValidator(const char* pattern) : CRegCompilerBase(pattern) {}
    // The program's size in bytes, the check byte included.
    long Size() const { return m_size; }

protected:
    void regc(char) override { ++m_size; }
    char* regnode(char) override {
        m_size += kNodeHeader;
        return m_scratch;
    }
    void reginsert(char, char*) override { m_size += kNodeHeader; }
    void regtail(char*, const char*) override {}
    void regoptail(char*, const char*) override {}

private:
    long m_size = 1;
    // What every node of this pass is: a node without a next link.
    char m_scratch[kNodeHeader] = {0, 0, 0};
};

class AFX_EXT_CLASS CRegCompiler : public CRegCompilerBase {
public:
    // Writes the program into buffer (size bytes, as the validator measured);
    // the check byte goes first.
    CRegCompiler(const char* pattern, char* buffer, long size);
    // Whether every byte stayed inside the buffer.
    bool Fits() const { return !m_overflow; }

protected:
    void regc(char b) override;
    char* regnode(char op) override;
    void reginsert(char op, char* opnd) override;
    void regtail(char* p, const char* val) override;
    void regoptail(char* p, const char* val) override;

private:
    bool Room(long bytes);

    char* m_regcode;  // the write cursor
    char* m_end;
    bool m_overflow = false;
    char m_scratch[kNodeHeader] = {0, 0, 0};
};
