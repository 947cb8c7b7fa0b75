/*
 * Turns a resource script into one flat, macro-expanded token list for the parser. Lexed tokens
 * are gathered into lines; a line that begins with # goes to the directive handler, and the rest
 * is expanded into the output when it lies in an active branch of a script file. An include
 * re-enters the same line loop one level deeper, so macros, the code page and the output are
 * shared by the files of a run. The stack of open conditionals belongs to one file, so a file must
 * close what it opens.
 */
#include "Preprocessor.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ConditionExpression.h"
#include "Lexer.h"
#include "Number.h"

namespace fs = std::filesystem;

namespace cvrc {

namespace {

constexpr int kMaxIncludeDepth = 100;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The script itself and the resource scripts it includes hold statements;
// everything else is a header.
bool isScriptFile(const std::string& path) {
    std::string ext = lower(fs::path(path).extension().string());
    return ext == ".rc" || ext == ".rc2";
}

// Gives a file one spelling, which matters because onceFiles_ and filesRead_ compare paths as
// strings: "a/../b.h" and "b.h" become the same entry. The normalization is lexical and does not
// resolve links. If making the path absolute fails, it is normalized as given.
std::string absolute(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    return (ec ? fs::path(path) : p).lexically_normal().string();
}

// Builds a macro from a name and value by lexing "NAME VALUE" as the tail of a #define line.
// Newline and End tokens are dropped so that they do not become part of the macro body;
// parseDefine starts at index 0 because there is no "# define" in front.
Macro simpleMacro(const std::string& name, const std::string& value) {
    std::vector<Token> line = lexText(name + " " + value, std::make_shared<const std::string>("<command line>"));
    line.erase(std::remove_if(line.begin(), line.end(),
                              [](const Token& t) { return t.is(TokenKind::Newline) || t.is(TokenKind::End); }),
               line.end());
    return parseDefine(line, 0, {"<command line>", 0});
}

}  // namespace

std::optional<std::string> readFile(const std::string& path) {
    // Binary mode keeps the bytes unchanged. An empty file gives an empty string, not nullopt:
    // copying no characters sets failbit on s, not badbit on in.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

std::string scriptPathToHost(const std::string& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '\\') {
            // A doubled backslash counts as one separator, so "res\\x.bmp" and "res\x.bmp" both
            // become "res/x.bmp".
            if (i + 1 < path.size() && path[i + 1] == '\\') ++i;
            c = '/';
        }
        out += c;
    }
    return out;
}

Preprocessor::Preprocessor(PreprocessorOptions options) : options_(std::move(options)) {
    // What the platform's resource compiler defines for every script.
    macros_.define(simpleMacro("RC_INVOKED", "1"));
    macros_.define(simpleMacro("_WIN32", "1"));
    for (const auto& [name, value] : options_.defines) macros_.define(simpleMacro(name, value.empty() ? "1" : value));
}

std::vector<Token> Preprocessor::run(const std::string& scriptPath, const std::optional<std::string>& scriptText) {
    std::string path = absolute(scriptPath);
    scriptDir_ = fs::path(path).parent_path().string();
    std::optional<std::string> text = scriptText ? scriptText : readFile(path);
    if (!text) fail({}, "cannot open resource script '" + scriptPath + "'");
    filesRead_.push_back(path);
    // Output starts empty, but macros, the code page, the once list and the list of files read
    // carry over if run is called again.
    output_.clear();
    processFile(path, *text, true, 0);
    Token end;
    end.kind = TokenKind::End;
    end.file = std::make_shared<const std::string>(path);
    end.line = output_.empty() ? 1 : output_.back().line;
    output_.push_back(end);
    return std::move(output_);
}

void Preprocessor::processFile(const std::string& path, const std::string& text, bool scriptMode, int depth) {
    std::vector<Token> tokens = lexText(text, std::make_shared<const std::string>(path));
    std::vector<Conditional> conds;
    std::vector<Token> line;
    for (Token& t : tokens) {
        if (!t.is(TokenKind::Newline) && !t.is(TokenKind::End)) {
            if (t.is(TokenKind::String) || t.is(TokenKind::WideString)) t.codePage = codePage_;
            line.push_back(std::move(t));
            continue;
        }
        if (line.empty()) continue;
        bool active = conds.empty() || conds.back().active;
        // Directives are passed on even in inactive branches, because nested #if and #endif must
        // still be counted.
        if (line[0].isPunct("#")) {
            directive(line, path, scriptMode, depth, conds);
        } else if (active && scriptMode) {
            for (const Token& s : line)
                if (s.unterminated) fail(s.where(), "unterminated string");
            std::vector<Token> expanded = macros_.expand(line);
            for (Token& e : expanded) output_.push_back(std::move(e));
        }
        line.clear();
    }
    if (!conds.empty()) fail(conds.back().where, "unterminated #if (no matching #endif)");
}

bool Preprocessor::evaluate(const std::vector<Token>& line, std::size_t first) {
    // `defined NAME` and `defined(NAME)` are answered before expansion.
    std::vector<Token> resolved;
    for (std::size_t i = first; i < line.size(); ++i) {
        const Token& t = line[i];
        if (t.kind == TokenKind::Identifier && t.text == "defined") {
            std::size_t j = i + 1;
            bool paren = j < line.size() && line[j].isPunct("(");
            if (paren) ++j;
            if (j >= line.size() || line[j].kind != TokenKind::Identifier)
                fail(t.where(), "'defined' needs a macro name");
            if (paren && (j + 1 >= line.size() || !line[j + 1].isPunct(")")))
                fail(t.where(), "missing ')' after 'defined'");
            // The copy keeps the location of `defined`. If expansion came first, with FOO defined
            // as 5, defined(FOO) would turn into defined(5) and lose the name.
            Token v = t;
            v.kind = TokenKind::Number;
            v.text = macros_.isDefined(line[j].text) ? "1" : "0";
            resolved.push_back(v);
            i = paren ? j + 1 : j;
            continue;
        }
        resolved.push_back(t);
    }
    return evaluateCondition(macros_.expand(resolved), line[0].where()) != 0;
}

// Handles one line that starts with #. The conditionals come first and run in inactive code too,
// to keep the stack in step; the other directives stop at the active test that follows them.
// Unknown directive names are an error in scripts and are ignored in headers.
void Preprocessor::directive(std::vector<Token>& line, const std::string& path, bool scriptMode, int depth,
                             std::vector<Conditional>& conds) {
    SourceLocation where = line[0].where();
    if (line.size() == 1) return;  // the null directive
    const Token& nameTok = line[1];
    if (nameTok.kind == TokenKind::Number) return;  // a line marker: # 12 "file"
    if (nameTok.kind != TokenKind::Identifier) {
        if (scriptMode && (conds.empty() || conds.back().active))
            fail(where, "bad preprocessor directive '#" + nameTok.text + "'");
        return;
    }
    const std::string& name = nameTok.text;
    bool active = conds.empty() || conds.back().active;

    if (name == "if" || name == "ifdef" || name == "ifndef") {
        // An #if inside a skipped branch records parentActive as false and leaves its condition
        // unevaluated, so none of its branches can become active.
        Conditional c{active, false, false, false, where};
        if (active) {
            bool value;
            if (name == "if") {
                value = evaluate(line, 2);
            } else {
                if (line.size() < 3 || line[2].kind != TokenKind::Identifier)
                    fail(where, "#" + name + " needs a macro name");
                value = macros_.isDefined(line[2].text) == (name == "ifdef");
            }
            c.active = c.taken = value;
        }
        conds.push_back(c);
        return;
    }
    if (name == "elif") {
        if (conds.empty()) fail(where, "#elif without #if");
        Conditional& c = conds.back();
        if (c.sawElse) fail(where, "#elif after #else");
        // Once a branch was taken, later conditions are not evaluated. For #if 0, #elif 1, #else:
        // taken becomes true at the #elif, so the #else computes true && !true and stays off.
        if (c.parentActive && !c.taken) {
            c.active = c.taken = evaluate(line, 2);
        } else {
            c.active = false;
        }
        return;
    }
    if (name == "else") {
        if (conds.empty()) fail(where, "#else without #if");
        Conditional& c = conds.back();
        if (c.sawElse) fail(where, "#else after #else");
        c.sawElse = true;
        c.active = c.parentActive && !c.taken;
        c.taken = true;
        return;
    }
    if (name == "endif") {
        if (conds.empty()) fail(where, "#endif without #if");
        conds.pop_back();
        return;
    }
    if (!active) return;

    if (name == "define") {
        Macro m = parseDefine(line, 2, where);
        if (m.name == "defined") fail(where, "'defined' cannot be a macro name");
        macros_.define(std::move(m));
    } else if (name == "undef") {
        if (line.size() < 3 || line[2].kind != TokenKind::Identifier) fail(where, "#undef needs a macro name");
        macros_.undefine(line[2].text);
    } else if (name == "include") {
        include(line, 2, path, scriptMode, depth);
    } else if (name == "pragma") {
        // path came from absolute(), the same form that include() looks up in onceFiles_.
        if (line.size() >= 3 && line[2].kind == TokenKind::Identifier && line[2].text == "once")
            onceFiles_.insert(path);
        else
            pragma(line, 2);
    } else if (name == "error") {
        std::vector<Token> rest(line.begin() + 2, line.end());
        fail(where, "#error " + spell(rest));
    } else if (name == "line" || name == "warning" || name == "ident" || name == "sccs") {
        // Accepted; nothing in the compiled resources depends on them.
    } else if (scriptMode) {
        fail(where, "unknown preprocessor directive '#" + name + "'");
    }
}

void Preprocessor::pragma(const std::vector<Token>& line, std::size_t first) {
    // code_page(N) sets how the following strings are read; other pragmas
    // are for other compilers.
    if (first >= line.size() || line[first].text != "code_page") return;
    SourceLocation where = line[first].where();
    if (first + 3 >= line.size() || !line[first + 1].isPunct("(") || !line[first + 3].isPunct(")"))
        fail(where, "#pragma code_page needs a code page in parentheses");
    const Token& value = line[first + 2];
    if (value.kind == TokenKind::Identifier && value.text == "DEFAULT") {
        codePage_ = 1252;
        return;
    }
    auto lit = parseInteger(value.text, OctalRule::Decimal);
    if (value.kind != TokenKind::Number || !lit) fail(where, "bad code page '" + value.text + "'");
    if (lit->value != 1252 && lit->value != 65001 && lit->value != 28591 && lit->value != 20127)
        fail(where, "unsupported code page " + value.text + " (1252 and 65001 are supported)");
    // 28591 and 20127 are accepted but their strings are read as 1252, so codePage_ holds one of
    // two values.
    codePage_ = lit->value == 65001 ? 65001 : 1252;
}

// Searches the includer's folder, then the script's folder, then the include directories in their
// given order; the first regular file wins. Quoted and angle-bracket names are searched alike. An
// absolute name is tried as it stands, which the single empty directory entry stands for.
std::optional<std::string> Preprocessor::findInclude(const std::string& name, const std::string& includer) const {
    fs::path rel(scriptPathToHost(name));
    std::vector<fs::path> dirs;
    if (rel.is_absolute()) {
        dirs.push_back(fs::path());
    } else {
        dirs.push_back(fs::path(includer).parent_path());
        dirs.push_back(fs::path(scriptDir_));
        for (const std::string& d : options_.includeDirs) dirs.push_back(fs::path(scriptPathToHost(d)));
    }
    for (const fs::path& d : dirs) {
        fs::path candidate = d.empty() ? rel : d / rel;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return absolute(candidate.string());
    }
    return std::nullopt;
}

void Preprocessor::include(const std::vector<Token>& line, std::size_t first, const std::string& path, bool scriptMode,
                           int depth) {
    SourceLocation where = line[0].where();
    std::vector<Token> operand(line.begin() + static_cast<std::ptrdiff_t>(first), line.end());
    // A macro may supply the file name. Expansion is skipped when the operand already starts with
    // a string or header name.
    if (!operand.empty() && operand[0].kind == TokenKind::Identifier) operand = macros_.expand(operand);
    if (operand.empty() || (operand[0].kind != TokenKind::String && operand[0].kind != TokenKind::HeaderName))
        fail(where, "#include needs a file name in quotes or angle brackets");
    const std::string& name = operand[0].text;
    std::optional<std::string> found = findInclude(name, path);
    if (!found) {
        // Headers include the C++ standard library, which resource
        // scripts have no use for.
        if (!scriptMode && operand[0].kind == TokenKind::HeaderName) return;
        fail(where, "cannot open include file '" + name + "'");
    }
    if (onceFiles_.count(*found)) return;
    if (depth >= kMaxIncludeDepth) fail(where, "#include nested too deeply (recursive include?)");
    std::optional<std::string> text = readFile(*found);
    if (!text) fail(where, "cannot read include file '" + name + "'");
    // A file included twice is processed twice unless it is marked once, but it is listed one
    // time.
    if (std::find(filesRead_.begin(), filesRead_.end(), *found) == filesRead_.end()) filesRead_.push_back(*found);
    // Script mode depends on the included file, not on the includer: an .rc file included from a
    // header still yields statements.
    processFile(*found, *text, isScriptFile(*found), depth + 1);
}

}  // namespace cvrc
