#include "Lexer.h"

#include <cctype>

namespace cvrc {

namespace {

bool isIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool isIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text with line splices and carriage returns removed, and the physical
// line on which each remaining character was written.
struct LogicalText {
    std::string chars;
    std::vector<int> lines;
};

LogicalText spliceLines(const std::string& text) {
    LogicalText out;
    out.chars.reserve(text.size());
    out.lines.reserve(text.size() + 1);
    int line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') continue;
        if (c == '\\') {
            std::size_t j = i + 1;
            while (j < text.size() && text[j] == '\r') ++j;
            if (j < text.size() && text[j] == '\n') {
                ++line;
                i = j;
                continue;
            }
        }
        out.chars.push_back(c);
        out.lines.push_back(line);
        if (c == '\n') ++line;
    }
    out.lines.push_back(line);
    return out;
}

const char* const kLongPuncts[] = {"##", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "::", "->"};

class Lexer {
public:
    Lexer(const std::string& text, std::shared_ptr<const std::string> file)
        : src_(spliceLines(text)), file_(std::move(file)) {}

    std::vector<Token> run() {
        const std::string& s = src_.chars;
        bool space = false;
        while (pos_ < s.size()) {
            char c = s[pos_];
            if (c == '\n') {
                emit(TokenKind::Newline, "\n", pos_, false);
                ++pos_;
                space = false;
                lineTokens_ = 0;
                directive_ = false;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\0' || c == '\x1a') {
                ++pos_;
                space = true;
                continue;
            }
            if (c == '/' && peek(1) == '/') {
                while (pos_ < s.size() && s[pos_] != '\n') ++pos_;
                space = true;
                continue;
            }
            if (c == '/' && peek(1) == '*') {
                std::size_t end = s.find("*/", pos_ + 2);
                pos_ = end == std::string::npos ? s.size() : end + 2;
                space = true;
                continue;
            }
            lexToken(space);
            space = false;
        }
        if (lineTokens_ != 0) emit(TokenKind::Newline, "\n", s.size(), false);
        emit(TokenKind::End, "", s.size(), false);
        return std::move(tokens_);
    }

private:
    char peek(std::size_t ahead) const {
        std::size_t i = pos_ + ahead;
        return i < src_.chars.size() ? src_.chars[i] : '\0';
    }

    void emit(TokenKind kind, std::string text, std::size_t at, bool space) {
        Token t;
        t.kind = kind;
        t.text = std::move(text);
        t.file = file_;
        t.line = src_.lines[std::min(at, src_.lines.size() - 1)];
        t.spaceBefore = space;
        tokens_.push_back(std::move(t));
        if (kind != TokenKind::Newline && kind != TokenKind::End) {
            // "#include" at the start of a line makes the next <...> a header name.
            if (lineTokens_ == 0)
                directive_ = tokens_.back().isPunct("#");
            else if (lineTokens_ == 1 && directive_)
                includeNext_ = tokens_.back().text == "include";
            else
                includeNext_ = false;
            ++lineTokens_;
        }
    }

    // A quoted literal; `""` inside a string is an escaped quote, as resource
    // scripts write it, and a backslash escapes the next character.
    void lexQuoted(TokenKind kind, char quote, std::size_t start, bool space) {
        const std::string& s = src_.chars;
        std::size_t i = pos_ + 1;
        std::string body;
        bool closed = false;
        while (i < s.size() && s[i] != '\n') {
            char c = s[i];
            if (c == '\\' && i + 1 < s.size() && s[i + 1] != '\n') {
                body += c;
                body += s[i + 1];
                i += 2;
                continue;
            }
            if (c == quote) {
                if (quote == '"' && i + 1 < s.size() && s[i + 1] == '"') {
                    body += "\"\"";
                    i += 2;
                    continue;
                }
                closed = true;
                ++i;
                break;
            }
            body += c;
            ++i;
        }
        pos_ = i;
        emit(kind, body, start, space);
        tokens_.back().unterminated = !closed;
    }

    void lexToken(bool space) {
        const std::string& s = src_.chars;
        std::size_t start = pos_;
        char c = s[pos_];
        if (includeNext_ && c == '<') {
            std::size_t end = s.find('>', pos_ + 1);
            std::size_t nl = s.find('\n', pos_ + 1);
            if (end != std::string::npos && (nl == std::string::npos || end < nl)) {
                pos_ = end + 1;
                emit(TokenKind::HeaderName, s.substr(start + 1, end - start - 1), start, space);
                return;
            }
        }
        if ((c == 'L' || c == 'l') && peek(1) == '"') {
            ++pos_;
            lexQuoted(TokenKind::WideString, '"', start, space);
            return;
        }
        if (isIdentStart(c)) {
            while (pos_ < s.size() && isIdentChar(s[pos_])) ++pos_;
            emit(TokenKind::Identifier, s.substr(start, pos_ - start), start, space);
            return;
        }
        if (isDigit(c) || (c == '.' && isDigit(peek(1)))) {
            while (pos_ < s.size() && (isIdentChar(s[pos_]) || s[pos_] == '.')) ++pos_;
            emit(TokenKind::Number, s.substr(start, pos_ - start), start, space);
            return;
        }
        if (c == '"') {
            lexQuoted(TokenKind::String, '"', start, space);
            return;
        }
        if (c == '\'') {
            lexQuoted(TokenKind::CharLiteral, '\'', start, space);
            return;
        }
        for (const char* p : kLongPuncts) {
            if (s.compare(pos_, 2, p) == 0) {
                pos_ += 2;
                emit(TokenKind::Punct, p, start, space);
                return;
            }
        }
        ++pos_;
        emit(TokenKind::Punct, std::string(1, c), start, space);
    }

    LogicalText src_;
    std::shared_ptr<const std::string> file_;
    std::size_t pos_ = 0;
    std::vector<Token> tokens_;
    int lineTokens_ = 0;
    bool directive_ = false;
    bool includeNext_ = false;
};

}  // namespace

std::vector<Token> lexText(const std::string& text, std::shared_ptr<const std::string> fileName) {
    return Lexer(text, std::move(fileName)).run();
}

}  // namespace cvrc
