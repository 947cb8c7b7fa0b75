// Parses the preprocessed statements of a resource script into compiled
// resources.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "DialogTemplate.h"
#include "FileLocator.h"
#include "ResourceSet.h"
#include "Token.h"

namespace cvrc {

class ScriptParser {
public:
    ScriptParser(std::vector<Token> tokens, FileLocator& files, ResourceSet& out);
    void parse();

private:
    struct Value {
        std::uint32_t value = 0;
        bool isLong = false;  // written with an L suffix: a DWORD in raw data
    };

    // Tokens
    const Token& peek(std::size_t ahead = 0) const;
    const Token& next();
    bool atEnd() const { return peek().is(TokenKind::End); }
    bool isWord(const Token& t, const char* keyword) const;
    bool acceptWord(const char* keyword);
    bool acceptPunct(const char* p);
    void expectPunct(const char* p, const char* context);
    bool atBlockStart() const;
    bool atBlockEnd() const;
    SourceLocation expectBlockStart(const char* context);
    // True at END (consumed); fails at the end of the file.
    bool blockEnds(const SourceLocation& begin);
    [[noreturn]] void unexpected(const char* expected) const;

    // Values
    bool startsExpression(const Token& t) const;
    bool atCast() const;
    Value expression();
    Value bitOr();
    Value bitXor();
    Value bitAnd();
    Value shift();
    Value additive();
    Value multiplicative();
    Value unary();
    Value primary();
    std::uint32_t number(const char* what);
    std::int16_t coordinate();
    std::uint32_t style(std::uint32_t base);
    bool atString() const;
    std::u16string wideStrings();
    std::string narrowString(const char* what);
    ResourceId nameOrNumber(const char* what);
    NameOrOrdinal textOrOrdinal();
    std::vector<std::uint8_t> rawData(const SourceLocation& begin);

    // Statements
    std::uint16_t languageValue();
    void memoryOptions();
    bool commonOption(std::uint16_t& language);
    void resourceStatement();
    void stringTable();
    void accelerators(const ResourceId& name, const SourceLocation& where);
    void dialog(const ResourceId& name, const SourceLocation& where, bool extended);
    DialogControl control(bool extended);
    void menu(const ResourceId& name, const SourceLocation& where, bool extended);
    void versionInfo(const ResourceId& name, const SourceLocation& where);
    void iconOrCursor(const ResourceId& name, const SourceLocation& where, bool cursor);
    void bitmap(const ResourceId& name, const SourceLocation& where);
    void toolbar(const ResourceId& name, const SourceLocation& where);
    void userData(const ResourceId& type, const ResourceId& name, const SourceLocation& where, const Token& nameToken);
    void skipBlockResource();
    void add(const ResourceId& type, const ResourceId& name, std::uint16_t language, std::vector<std::uint8_t> data,
             const SourceLocation& where);

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    FileLocator& files_;
    ResourceSet& out_;
    std::uint16_t language_ = 0;  // LANG_NEUTRAL, SUBLANG_NEUTRAL until a LANGUAGE statement
    int nesting_ = 0;             // of expressions and blocks
};

}  // namespace cvrc
