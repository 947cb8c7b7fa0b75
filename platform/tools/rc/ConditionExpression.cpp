#include "ConditionExpression.h"

#include "Number.h"

namespace cvrc {

namespace {

class ConditionParser {
public:
    ConditionParser(const std::vector<Token>& tokens, const SourceLocation& where) : tokens_(tokens), where_(where) {}

    std::int64_t run() {
        if (tokens_.empty()) fail(where_, "#if with no expression");
        std::int64_t v = conditional();
        if (pos_ != tokens_.size()) fail(where_, "unexpected '" + tokens_[pos_].text + "' in #if expression");
        return v;
    }

private:
    const Token* peek(std::size_t ahead = 0) const {
        return pos_ + ahead < tokens_.size() ? &tokens_[pos_ + ahead] : nullptr;
    }
    bool accept(const char* p) {
        if (peek() && peek()->isPunct(p)) {
            ++pos_;
            return true;
        }
        return false;
    }
    void expect(const char* p) {
        if (!accept(p)) fail(where_, std::string("expected '") + p + "' in #if expression");
    }

    // Parses an operand that short-circuiting leaves unevaluated when `skip`.
    template <class F>
    std::int64_t unevaluatedIf(bool skip, F parse) {
        if (skip) ++unevaluated_;
        std::int64_t v = parse();
        if (skip) --unevaluated_;
        return v;
    }

    std::int64_t conditional() {
        std::int64_t c = logicalOr();
        if (accept("?")) {
            std::int64_t a = unevaluatedIf(!c, [&] { return conditional(); });
            expect(":");
            std::int64_t b = unevaluatedIf(c != 0, [&] { return conditional(); });
            return c ? a : b;
        }
        return c;
    }
    std::int64_t logicalOr() {
        std::int64_t v = logicalAnd();
        while (accept("||")) {
            std::int64_t r = unevaluatedIf(v != 0, [&] { return logicalAnd(); });
            v = (v || r) ? 1 : 0;
        }
        return v;
    }
    std::int64_t logicalAnd() {
        std::int64_t v = bitOr();
        while (accept("&&")) {
            std::int64_t r = unevaluatedIf(v == 0, [&] { return bitOr(); });
            v = (v && r) ? 1 : 0;
        }
        return v;
    }
    std::int64_t bitOr() {
        std::int64_t v = bitXor();
        while (accept("|")) v |= bitXor();
        return v;
    }
    std::int64_t bitXor() {
        std::int64_t v = bitAnd();
        while (accept("^")) v ^= bitAnd();
        return v;
    }
    std::int64_t bitAnd() {
        std::int64_t v = equality();
        while (accept("&")) v &= equality();
        return v;
    }
    std::int64_t equality() {
        std::int64_t v = relational();
        for (;;) {
            if (accept("=="))
                v = v == relational();
            else if (accept("!="))
                v = v != relational();
            else
                return v;
        }
    }
    std::int64_t relational() {
        std::int64_t v = shift();
        for (;;) {
            if (accept("<="))
                v = v <= shift();
            else if (accept(">="))
                v = v >= shift();
            else if (accept("<"))
                v = v < shift();
            else if (accept(">"))
                v = v > shift();
            else
                return v;
        }
    }
    std::int64_t shift() {
        std::int64_t v = additive();
        for (;;) {
            if (accept("<<"))
                v = static_cast<std::int64_t>(static_cast<std::uint64_t>(v) << (additive() & 63));
            else if (accept(">>"))
                v >>= (additive() & 63);
            else
                return v;
        }
    }
    std::int64_t additive() {
        std::int64_t v = multiplicative();
        for (;;) {
            if (accept("+"))
                v = static_cast<std::int64_t>(static_cast<std::uint64_t>(v) +
                                              static_cast<std::uint64_t>(multiplicative()));
            else if (accept("-"))
                v = static_cast<std::int64_t>(static_cast<std::uint64_t>(v) -
                                              static_cast<std::uint64_t>(multiplicative()));
            else
                return v;
        }
    }
    std::int64_t multiplicative() {
        std::int64_t v = unary();
        for (;;) {
            if (accept("*")) {
                v = static_cast<std::int64_t>(static_cast<std::uint64_t>(v) * static_cast<std::uint64_t>(unary()));
            } else if (accept("/") || (peek() && peek()->isPunct("%"))) {
                bool modulo = accept("%");
                std::int64_t r = unary();
                if (r == 0) {
                    // 0 && 1/0 is fine: only an evaluated division by zero is an error.
                    if (unevaluated_ == 0) fail(where_, "division by zero in #if expression");
                    v = 0;
                    continue;
                }
                if (r == -1)
                    v = modulo ? 0 : static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(v));
                else
                    v = modulo ? v % r : v / r;
            } else {
                return v;
            }
        }
    }

    // "(" type-name ")" followed by an operand: a cast, which the
    // preprocessor ignores.
    bool atCast() const {
        if (!peek() || !peek()->isPunct("(")) return false;
        std::size_t i = 1;
        bool sawName = false;
        while (peek(i) && (peek(i)->kind == TokenKind::Identifier || peek(i)->isPunct("*"))) {
            sawName = sawName || peek(i)->kind == TokenKind::Identifier;
            ++i;
        }
        if (!sawName || !peek(i) || !peek(i)->isPunct(")")) return false;
        const Token* next = peek(i + 1);
        if (!next) return false;
        return next->kind == TokenKind::Number || next->kind == TokenKind::Identifier ||
               next->kind == TokenKind::CharLiteral || next->isPunct("(") || next->isPunct("~") || next->isPunct("!") ||
               next->isPunct("-") || next->isPunct("+");
    }

    std::int64_t unary() {
        // Deeper nesting than any header needs is refused rather than left
        // to exhaust the stack.
        if (++depth_ > 200) fail(where_, "#if expression nested too deeply");
        std::int64_t v = unaryOperand();
        --depth_;
        return v;
    }

    std::int64_t unaryOperand() {
        if (accept("!")) return !unary();
        if (accept("~")) return ~unary();
        if (accept("-")) return static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(unary()));
        if (accept("+")) return unary();
        if (atCast()) {
            while (!peek()->isPunct(")")) ++pos_;
            ++pos_;
            return unary();
        }
        return primary();
    }

    std::int64_t primary() {
        const Token* t = peek();
        if (!t) fail(where_, "incomplete #if expression");
        if (accept("(")) {
            std::int64_t v = conditional();
            expect(")");
            return v;
        }
        ++pos_;
        switch (t->kind) {
            case TokenKind::Number: {
                auto lit = parseInteger(t->text, OctalRule::C);
                if (!lit) fail(where_, "bad number '" + t->text + "'");
                return static_cast<std::int64_t>(lit->value);
            }
            case TokenKind::Identifier:
                return t->text == "true" ? 1 : 0;
            case TokenKind::CharLiteral: {
                if (t->text.empty()) fail(where_, "empty character constant");
                if (t->text[0] != '\\') return static_cast<unsigned char>(t->text[0]);
                static const std::string simple = "n\nt\tr\ra\ab\bf\fv\v0\0\\\\''\"\"";
                for (std::size_t i = 0; i + 1 < simple.size(); i += 2)
                    if (t->text.size() > 1 && t->text[1] == simple[i]) return static_cast<unsigned char>(simple[i + 1]);
                fail(where_, "unsupported character constant in #if expression");
            }
            default:
                fail(where_, "unexpected '" + t->text + "' in #if expression");
        }
    }

    const std::vector<Token>& tokens_;
    SourceLocation where_;
    std::size_t pos_ = 0;
    int unevaluated_ = 0;
    int depth_ = 0;
};

}  // namespace

std::int64_t evaluateCondition(const std::vector<Token>& tokens, const SourceLocation& where) {
    return ConditionParser(tokens, where).run();
}

}  // namespace cvrc
