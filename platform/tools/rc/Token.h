// The tokens shared by the preprocessor and the script parser.
#pragma once
#include <memory>
#include <set>
#include <string>

#include "Diagnostics.h"

namespace cvrc {

enum class TokenKind {
    Identifier,
    Number,       // a preprocessing number: digits, letters and dots, checked when used
    String,       // "..." with its body kept as written (escapes not yet decoded)
    WideString,   // L"..."
    CharLiteral,  // '...' with its body kept as written
    HeaderName,   // <...> after #include
    Punct,
    Newline,
    End,
};

// Names of the macros whose expansion produced a token; a macro is not
// expanded again inside its own expansion.
using HideSet = std::shared_ptr<const std::set<std::string>>;

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    std::shared_ptr<const std::string> file;
    int line = 0;
    bool spaceBefore = false;
    bool unterminated = false;  // a string or character literal missing its closing quote
    int codePage = 1252;        // the code page in force where a string was written
    HideSet hidden;

    bool is(TokenKind k) const { return kind == k; }
    bool isPunct(const char* p) const { return kind == TokenKind::Punct && text == p; }
    bool isHidden(const std::string& name) const { return hidden && hidden->count(name) != 0; }
    SourceLocation where() const { return {file ? *file : std::string(), line}; }
};

}  // namespace cvrc
