#include "Macro.h"

#include <deque>

#include "Lexer.h"

namespace cvrc {

namespace {

HideSet withName(const HideSet& set, const std::string& name) {
    auto next = set ? std::make_shared<std::set<std::string>>(*set) : std::make_shared<std::set<std::string>>();
    next->insert(name);
    return next;
}

HideSet unite(const HideSet& a, const HideSet& b) {
    if (!a) return b;
    if (!b) return a;
    auto next = std::make_shared<std::set<std::string>>(*a);
    next->insert(b->begin(), b->end());
    return next;
}

std::string spellToken(const Token& t) {
    switch (t.kind) {
        case TokenKind::String:
            return "\"" + t.text + "\"";
        case TokenKind::WideString:
            return "L\"" + t.text + "\"";
        case TokenKind::CharLiteral:
            return "'" + t.text + "'";
        case TokenKind::HeaderName:
            return "<" + t.text + ">";
        default:
            return t.text;
    }
}

// The string literal that # makes of an argument: quotes and backslashes
// inside literals are escaped.
Token stringize(const std::vector<Token>& arg, const Token& site) {
    std::string text;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        if (i && arg[i].spaceBefore) text += ' ';
        std::string s = spellToken(arg[i]);
        if (arg[i].kind == TokenKind::String || arg[i].kind == TokenKind::WideString ||
            arg[i].kind == TokenKind::CharLiteral) {
            for (char c : s) {
                if (c == '"' || c == '\\') text += '\\';
                text += c;
            }
        } else {
            text += s;
        }
    }
    Token t = site;
    t.kind = TokenKind::String;
    t.text = text;
    t.hidden = nullptr;
    return t;
}

// Joins two tokens with ##; the result is lexed again into one token.
Token paste(const Token& left, const Token& right) {
    std::string text = spellToken(left) + spellToken(right);
    std::vector<Token> lexed = lexText(text, left.file);
    Token t = left;
    if (!lexed.empty() && lexed[0].kind != TokenKind::Newline && lexed[0].kind != TokenKind::End) {
        t.kind = lexed[0].kind;
        t.text = lexed[0].text;
    } else {
        t.kind = TokenKind::Punct;
        t.text = text;
    }
    return t;
}

int paramIndex(const Macro& m, const Token& t) {
    if (t.kind != TokenKind::Identifier) return -1;
    for (std::size_t i = 0; i < m.params.size(); ++i)
        if (m.params[i] == t.text) return static_cast<int>(i);
    if (m.variadic && t.text == "__VA_ARGS__") return static_cast<int>(m.params.size());
    return -1;
}

}  // namespace

std::string spell(const std::vector<Token>& tokens) {
    std::string text;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i && tokens[i].spaceBefore) text += ' ';
        text += spellToken(tokens[i]);
    }
    return text;
}

Macro parseDefine(const std::vector<Token>& line, std::size_t first, const SourceLocation& where) {
    Macro m;
    m.where = where;
    if (first >= line.size() || line[first].kind != TokenKind::Identifier) fail(where, "#define needs a macro name");
    m.name = line[first].text;
    std::size_t i = first + 1;
    if (i < line.size() && line[i].isPunct("(") && !line[i].spaceBefore) {
        m.functionLike = true;
        ++i;
        bool expectName = true;
        for (;; ++i) {
            if (i >= line.size()) fail(where, "unterminated parameter list in #define " + m.name);
            const Token& t = line[i];
            if (t.isPunct(")")) break;
            if (t.isPunct(",") && !expectName) {
                expectName = true;
                continue;
            }
            if (expectName && t.kind == TokenKind::Identifier) {
                m.params.push_back(t.text);
                expectName = false;
                continue;
            }
            if (expectName && t.isPunct(".") && i + 2 < line.size() && line[i + 1].isPunct(".") &&
                line[i + 2].isPunct(".")) {
                m.variadic = true;
                i += 2;
                expectName = false;
                continue;
            }
            fail(where, "bad parameter list in #define " + m.name);
        }
        ++i;
    }
    m.body.assign(line.begin() + static_cast<std::ptrdiff_t>(i), line.end());
    if (!m.body.empty()) m.body.front().spaceBefore = false;
    return m;
}

std::vector<Token> MacroTable::expand(const std::vector<Token>& tokens) const {
    std::deque<Token> input(tokens.begin(), tokens.end());
    std::vector<Token> output;
    while (!input.empty()) {
        Token t = std::move(input.front());
        input.pop_front();
        const Macro* m = t.kind == TokenKind::Identifier ? find(t.text) : nullptr;
        if (!m || t.isHidden(t.text)) {
            output.push_back(std::move(t));
            continue;
        }
        std::vector<std::vector<Token>> args;
        if (m->functionLike) {
            if (input.empty() || !input.front().isPunct("(")) {
                output.push_back(std::move(t));  // a function-like name without arguments stays
                continue;
            }
            input.pop_front();
            int depth = 0;
            args.emplace_back();
            for (;;) {
                if (input.empty()) fail(t.where(), "unterminated argument list for macro " + m->name);
                Token a = std::move(input.front());
                input.pop_front();
                if (a.isPunct("(")) ++depth;
                if (a.isPunct(")")) {
                    if (depth == 0) break;
                    --depth;
                }
                if (a.isPunct(",") && depth == 0 && !(m->variadic && args.size() > m->params.size())) {
                    args.emplace_back();
                    continue;
                }
                args.back().push_back(std::move(a));
            }
            if (args.size() == 1 && args[0].empty() && m->params.empty()) args.clear();
            std::size_t wanted = m->params.size() + (m->variadic ? 1 : 0);
            if (m->variadic && args.size() == m->params.size()) args.emplace_back();
            if (args.size() != wanted)
                fail(t.where(), "macro " + m->name + " takes " + std::to_string(m->params.size()) + " arguments, " +
                                    std::to_string(args.size()) + " given");
        }

        // Substitute the parameters, then paste around ##.
        HideSet hidden = withName(t.hidden, m->name);
        std::vector<Token> repl;
        std::vector<bool> pasteNext;
        const std::vector<Token>& body = m->body;
        for (std::size_t i = 0; i < body.size(); ++i) {
            const Token& b = body[i];
            if (m->functionLike && b.isPunct("#") && i + 1 < body.size() && paramIndex(*m, body[i + 1]) >= 0) {
                Token s = stringize(args[static_cast<std::size_t>(paramIndex(*m, body[i + 1]))], t);
                s.spaceBefore = b.spaceBefore;
                repl.push_back(std::move(s));
                ++i;
                continue;
            }
            if (b.isPunct("##")) {
                if (!repl.empty()) {
                    pasteNext.resize(repl.size(), false);
                    pasteNext[repl.size() - 1] = true;
                }
                continue;
            }
            int p = paramIndex(*m, b);
            if (p >= 0) {
                bool nearPaste =
                    (i + 1 < body.size() && body[i + 1].isPunct("##")) || (i > 0 && body[i - 1].isPunct("##"));
                const std::vector<Token>& arg = args[static_cast<std::size_t>(p)];
                std::vector<Token> value = nearPaste ? arg : expand(arg);
                for (std::size_t k = 0; k < value.size(); ++k) {
                    Token v = value[k];
                    if (k == 0) v.spaceBefore = b.spaceBefore;
                    repl.push_back(std::move(v));
                }
                continue;
            }
            repl.push_back(b);
        }
        pasteNext.resize(repl.size(), false);
        std::vector<Token> pasted;
        for (std::size_t i = 0; i < repl.size(); ++i) {
            Token r = repl[i];
            while (pasteNext[i] && i + 1 < repl.size()) {
                r = paste(r, repl[i + 1]);
                ++i;
            }
            pasted.push_back(std::move(r));
        }
        for (auto it = pasted.rbegin(); it != pasted.rend(); ++it) {
            Token r = *it;
            r.file = t.file;
            r.line = t.line;
            r.hidden = unite(r.hidden, hidden);
            if (it == pasted.rend() - 1) r.spaceBefore = t.spaceBefore;
            input.push_front(std::move(r));
        }
    }
    return output;
}

}  // namespace cvrc
