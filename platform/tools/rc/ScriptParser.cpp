/*
 * Reads the preprocessed tokens by recursive descent and puts compiled resources and strings into
 * a ResourceSet. The top loop handles script-wide settings and hands other statements to a method
 * for their kind, which reads the options and body, builds the resource's bytes and passes them to
 * add(). Numbers go through a chain of expression methods, one per precedence level. The methods
 * share a position in the token list, the current language and a nesting counter. They look ahead
 * with peek() and advance through next(), so a method must leave the position just after what it
 * consumed.
 */
#include "ScriptParser.h"

#include <cctype>
#include <cstring>
#include <functional>

#include "AcceleratorTable.h"
#include "BitmapFile.h"
#include "ByteWriter.h"
#include "IconFile.h"
#include "MenuTemplate.h"
#include "Number.h"
#include "ScriptString.h"
#include "VersionInfo.h"

namespace cvrc {

namespace {

// Window and control styles the statements apply by default.
constexpr std::uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_CAPTION = 0x00C00000,
                        WS_BORDER = 0x00800000, WS_SYSMENU = 0x00080000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool equalsNoCase(const std::string& a, const char* b) {
    std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string describe(const Token& t) {
    switch (t.kind) {
        case TokenKind::End:
            return "end of file";
        case TokenKind::String:
            return "\"" + t.text + "\"";
        case TokenKind::WideString:
            return "L\"" + t.text + "\"";
        default:
            return "'" + t.text + "'";
    }
}

// Parsed and dropped: these words are accepted after a resource type and have no effect on the
// result.
const char* const kMemoryOptions[] = {"MOVEABLE", "MOVABLE", "PURE",           "DISCARDABLE", "PRELOAD",  "LOADONCALL",
                                      "FIXED",    "IMPURE",  "NONDISCARDABLE", "SHARED",      "NONSHARED"};

// The predefined window classes, written as atoms in dialog templates.
struct ClassAtom {
    const char* name;
    std::uint16_t atom;
};
const ClassAtom kClassAtoms[] = {{"BUTTON", 0x80},  {"EDIT", 0x81},      {"STATIC", 0x82},
                                 {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};

// Maps a class name, regardless of case, to its atom; nullopt means the class is written by name.
std::optional<std::uint16_t> classAtom(const std::string& name) {
    for (const ClassAtom& c : kClassAtoms)
        if (equalsNoCase(name, c.name)) return c.atom;
    return std::nullopt;
}

// The control statements: their class, their default style (to which
// WS_CHILD | WS_VISIBLE is always added) and which arguments they take.
enum class ControlForm { Text, NoText, Icon, Generic };
// The kind bits of a combo box style (CBS_SIMPLE, CBS_DROPDOWN, CBS_DROPDOWNLIST).
constexpr std::uint32_t kCbsTypeMask = 0x0003;
// One row per control keyword. control() finds the row and takes from it the class, the default
// style and the layout of the arguments.
struct ControlKind {
    const char* keyword;
    // 0 for CONTROL, whose class is read from the statement instead.
    std::uint16_t atom;
    std::uint32_t style;
    ControlForm form;
};
const ControlKind kControls[] = {
    {"CONTROL", 0, 0, ControlForm::Generic},
    {"LTEXT", 0x82, 0x0000 /*SS_LEFT*/ | WS_GROUP, ControlForm::Text},
    {"RTEXT", 0x82, 0x0002 /*SS_RIGHT*/ | WS_GROUP, ControlForm::Text},
    {"CTEXT", 0x82, 0x0001 /*SS_CENTER*/ | WS_GROUP, ControlForm::Text},
    {"PUSHBUTTON", 0x80, 0x0000 /*BS_PUSHBUTTON*/ | WS_TABSTOP, ControlForm::Text},
    {"DEFPUSHBUTTON", 0x80, 0x0001 /*BS_DEFPUSHBUTTON*/ | WS_TABSTOP, ControlForm::Text},
    {"PUSHBOX", 0x80, 0x000A /*BS_PUSHBOX*/ | WS_TABSTOP, ControlForm::Text},
    {"CHECKBOX", 0x80, 0x0002 /*BS_CHECKBOX*/ | WS_TABSTOP, ControlForm::Text},
    {"AUTOCHECKBOX", 0x80, 0x0003 /*BS_AUTOCHECKBOX*/ | WS_TABSTOP, ControlForm::Text},
    {"RADIOBUTTON", 0x80, 0x0004 /*BS_RADIOBUTTON*/ | WS_TABSTOP, ControlForm::Text},
    {"AUTORADIOBUTTON", 0x80, 0x0009 /*BS_AUTORADIOBUTTON*/ | WS_TABSTOP, ControlForm::Text},
    {"STATE3", 0x80, 0x0005 /*BS_3STATE*/ | WS_TABSTOP, ControlForm::Text},
    {"AUTO3STATE", 0x80, 0x0006 /*BS_AUTO3STATE*/ | WS_TABSTOP, ControlForm::Text},
    {"GROUPBOX", 0x80, 0x0007 /*BS_GROUPBOX*/, ControlForm::Text},
    {"EDITTEXT", 0x81, 0x0000 /*ES_LEFT*/ | WS_BORDER | WS_TABSTOP, ControlForm::NoText},
    {"COMBOBOX", 0x85, 0x0001 /*CBS_SIMPLE*/ | WS_TABSTOP, ControlForm::NoText},
    {"LISTBOX", 0x83, 0x0001 /*LBS_NOTIFY*/ | WS_BORDER, ControlForm::NoText},
    {"SCROLLBAR", 0x84, 0x0000 /*SBS_HORZ*/, ControlForm::NoText},
    {"ICON", 0x82, 0x0003 /*SS_ICON*/, ControlForm::Icon},
};

struct MenuOption {
    const char* keyword;
    std::uint16_t flag;
};
const MenuOption kMenuOptions[] = {
    {"CHECKED", kMfChecked},           {"GRAYED", kMfGrayed},      {"HELP", kMfHelp}, {"INACTIVE", kMfDisabled},
    {"MENUBARBREAK", kMfMenuBarBreak}, {"MENUBREAK", kMfMenuBreak}};

struct AccelOption {
    const char* keyword;
    std::uint16_t flag;
};
// ASCII sets no bit, since a key without VIRTKEY is already taken as a character.
const AccelOption kAccelOptions[] = {{"VIRTKEY", kFVirtKey}, {"ASCII", 0},           {"NOINVERT", kFNoInvert},
                                     {"SHIFT", kFShift},     {"CONTROL", kFControl}, {"ALT", kFAlt}};

// Deeper nesting than any script needs is refused rather than left to
// exhaust the stack.
constexpr int kMaxNesting = 200;

// Counts one level of recursion for as long as it lives. Expressions, menus and VERSIONINFO blocks
// share the same counter, so the limit applies to their sum, and the destructor takes the level
// back however the scope is left.
class NestingGuard {
public:
    NestingGuard(int& depth, const SourceLocation& where) : depth_(depth) {
        if (++depth_ > kMaxNesting) fail(where, "nested too deeply");
    }
    ~NestingGuard() { --depth_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& depth_;
};

// Low byte first, as resource data is little-endian: u'A' becomes 41 00. No terminator is added.
void appendWide(std::vector<std::uint8_t>& out, const std::u16string& s) {
    for (char16_t c : s) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
}

}  // namespace

ScriptParser::ScriptParser(std::vector<Token> tokens, FileLocator& files, ResourceSet& out)
    : tokens_(std::move(tokens)), files_(files), out_(out) {
    // peek() falls back to the last token and next() computes size() - 1, so the list must not be
    // empty.
    if (tokens_.empty() || !tokens_.back().is(TokenKind::End)) tokens_.emplace_back();
}

// ---------------------------------------------------------------------------
// Tokens

const Token& ScriptParser::peek(std::size_t ahead) const {
    std::size_t i = pos_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

// Returns the current token and steps past it, but stays on the last one. The methods here do not
// change tokens_ after construction, so the returned reference stays valid.
const Token& ScriptParser::next() {
    const Token& t = peek();
    if (pos_ < tokens_.size() - 1) ++pos_;
    return t;
}

bool ScriptParser::isWord(const Token& t, const char* keyword) const {
    return t.is(TokenKind::Identifier) && equalsNoCase(t.text, keyword);
}

bool ScriptParser::acceptWord(const char* keyword) {
    if (!isWord(peek(), keyword)) return false;
    next();
    return true;
}

bool ScriptParser::acceptPunct(const char* p) {
    if (!peek().isPunct(p)) return false;
    next();
    return true;
}

void ScriptParser::expectPunct(const char* p, const char* context) {
    if (acceptPunct(p)) return;
    fail(peek().where(), std::string("expected '") + p + "' " + context + ", found " + describe(peek()));
}

void ScriptParser::unexpected(const char* expected) const {
    fail(peek().where(), std::string("expected ") + expected + ", found " + describe(peek()));
}

// BEGIN and { are interchangeable, and so are END and }; a block may open in one style and close
// in the other.
bool ScriptParser::atBlockStart() const {
    return isWord(peek(), "BEGIN") || peek().isPunct("{");
}
bool ScriptParser::atBlockEnd() const {
    return isWord(peek(), "END") || peek().isPunct("}");
}

// Returns where the block opened, which blockEnds() uses to blame an unterminated block on its
// opening instead of on the end of the file.
SourceLocation ScriptParser::expectBlockStart(const char* context) {
    if (!atBlockStart()) fail(peek().where(), std::string("expected BEGIN ") + context + ", found " + describe(peek()));
    return next().where();
}

// Loop condition for block bodies: consumes the closing token and returns true, or leaves the
// position alone and returns false. The end of input is tested first, because next() stops
// advancing there and a body loop could go on forever.
bool ScriptParser::blockEnds(const SourceLocation& begin) {
    if (atEnd()) fail(begin, "unterminated block: BEGIN has no matching END");
    if (!atBlockEnd()) return false;
    next();
    return true;
}

// ---------------------------------------------------------------------------
// Values

bool ScriptParser::startsExpression(const Token& t) const {
    // Identifiers are left out except NOT, because macros were expanded earlier and a remaining
    // name has no value.
    return t.is(TokenKind::Number) || t.isPunct("(") || t.isPunct("-") || t.isPunct("~") || t.isPunct("+") ||
           t.isPunct("!") || isWord(t, "NOT");
}

// Tells a cast from a parenthesized value by lookahead alone. Between the parentheses there must
// be names or stars with at least one name, and after them something that begins an operand:
// (WORD)5 and (LPSTR)(7) are casts, while (5) is not because 5 is no name.
bool ScriptParser::atCast() const {
    if (!peek().isPunct("(")) return false;
    std::size_t i = 1;
    bool sawName = false;
    while (peek(i).is(TokenKind::Identifier) || peek(i).isPunct("*")) {
        sawName = sawName || peek(i).is(TokenKind::Identifier);
        ++i;
    }
    if (!sawName || !peek(i).isPunct(")")) return false;
    const Token& after = peek(i + 1);
    return after.is(TokenKind::Number) || after.isPunct("(") || after.isPunct("~") || after.isPunct("-");
}

// The chain runs from | through ^, &, shifts, sums and products down to unary, each level calling
// the next tighter one. Values are unsigned 32-bit and wrap, so 0 - 1 is 0xFFFFFFFF. isLong is set
// as soon as one operand had it, which later decides between a WORD and a DWORD.
ScriptParser::Value ScriptParser::expression() {
    return bitOr();
}

ScriptParser::Value ScriptParser::bitOr() {
    Value v = bitXor();
    while (peek().isPunct("|")) {
        next();
        Value r = bitXor();
        v = {v.value | r.value, v.isLong || r.isLong};
    }
    return v;
}

ScriptParser::Value ScriptParser::bitXor() {
    Value v = bitAnd();
    while (acceptPunct("^")) {
        Value r = bitAnd();
        v = {v.value ^ r.value, v.isLong || r.isLong};
    }
    return v;
}

ScriptParser::Value ScriptParser::bitAnd() {
    Value v = shift();
    while (acceptPunct("&")) {
        Value r = shift();
        v = {v.value & r.value, v.isLong || r.isLong};
    }
    return v;
}

ScriptParser::Value ScriptParser::shift() {
    Value v = additive();
    for (;;) {
        if (acceptPunct("<<")) {
            Value r = additive();
            // A shift by 32 or more is undefined for a 32-bit value in C++, so it is given the
            // result 0.
            v = {r.value >= 32 ? 0 : v.value << r.value, v.isLong || r.isLong};
        } else if (acceptPunct(">>")) {
            Value r = additive();
            v = {r.value >= 32 ? 0 : v.value >> r.value, v.isLong || r.isLong};
        } else {
            return v;
        }
    }
}

ScriptParser::Value ScriptParser::additive() {
    Value v = multiplicative();
    for (;;) {
        if (acceptPunct("+")) {
            Value r = multiplicative();
            v = {v.value + r.value, v.isLong || r.isLong};
        } else if (acceptPunct("-")) {
            Value r = multiplicative();
            v = {v.value - r.value, v.isLong || r.isLong};
        } else {
            return v;
        }
    }
}

ScriptParser::Value ScriptParser::multiplicative() {
    Value v = unary();
    for (;;) {
        if (acceptPunct("*")) {
            Value r = unary();
            v = {v.value * r.value, v.isLong || r.isLong};
        } else if (peek().isPunct("/") || peek().isPunct("%")) {
            SourceLocation where = peek().where();
            bool modulo = next().text == "%";
            Value r = unary();
            if (r.value == 0) fail(where, "division by zero");
            // Division is signed although values are kept unsigned: -7 is held as 0xFFFFFFF9, and
            // -7 / 2 gives -3. A divisor of -1 is worked out by negation, because dividing the
            // smallest 32-bit number by -1 overflows.
            auto a = static_cast<std::int32_t>(v.value), b = static_cast<std::int32_t>(r.value);
            std::int32_t q =
                (b == -1) ? (modulo ? 0 : static_cast<std::int32_t>(0u - v.value)) : (modulo ? a % b : a / b);
            v = {static_cast<std::uint32_t>(q), v.isLong || r.isLong};
        } else {
            return v;
        }
    }
}

ScriptParser::Value ScriptParser::unary() {
    // Parentheses and prefix operators both come back through this method, so one guard here
    // bounds the depth of a whole expression.
    NestingGuard guard(nesting_, peek().where());
    if (acceptPunct("-")) {
        Value v = unary();
        return {0u - v.value, v.isLong};
    }
    if (acceptPunct("+")) return unary();
    // Inside an expression NOT is a plain complement; style() handles a NOT at the start of a term
    // itself and clears bits instead.
    if (acceptPunct("~") || acceptWord("NOT")) {
        Value v = unary();
        return {~v.value, v.isLong};
    }
    if (acceptPunct("!")) {
        Value v = unary();
        return {v.value == 0 ? 1u : 0u, v.isLong};
    }
    // Tested before primary(), which would take the ( as grouping and then stop at the type name
    // as an undefined identifier.
    if (atCast()) {
        // (DWORD)x, (LPSTR)(ULONG_PTR)(WORD)(n): casts in macros from C
        // headers change nothing here.
        while (!peek().isPunct(")")) next();
        next();
        return unary();
    }
    return primary();
}

ScriptParser::Value ScriptParser::primary() {
    const Token& t = peek();
    if (t.isPunct("(")) {
        next();
        Value v = expression();
        expectPunct(")", "to close the parenthesis");
        return v;
    }
    if (t.is(TokenKind::Number)) {
        // Leading zeros do not mean octal here: 010 is ten. Of the 64-bit value the low 32 bits
        // are kept.
        auto lit = parseInteger(t.text, OctalRule::Decimal);
        if (!lit) fail(t.where(), "bad number '" + t.text + "'");
        next();
        return {static_cast<std::uint32_t>(lit->value), lit->isLong};
    }
    if (t.is(TokenKind::Identifier)) fail(t.where(), "undefined identifier '" + t.text + "'");
    unexpected("a number");
}

std::uint32_t ScriptParser::number(const char* what) {
    // An undefined identifier is let through, so that primary() can report it by name instead of
    // with a general "expected" message.
    if (!startsExpression(peek()) && !peek().is(TokenKind::Identifier)) unexpected(what);
    return expression().value;
}

std::int16_t ScriptParser::coordinate() {
    // The cast keeps the low 16 bits, so -1, held as 0xFFFFFFFF, comes out as -1 again.
    return static_cast<std::int16_t>(number("a coordinate"));
}

// A style: terms joined by '|'; "NOT x" clears x from what the terms so far
// (and the statement's default style `base`) have set.
std::uint32_t ScriptParser::style(std::uint32_t base) {
    std::uint32_t value = base;
    do {
        // Terms to be set are read with bitXor(), the level below |, so that | is left to this
        // loop and a NOT after it can be acted on. For an LTEXT, whose base is 0x50020000, "NOT
        // 0x20000 | 1" first clears to 0x50000000 and then gives 0x50000001.
        if (acceptWord("NOT"))
            value &= ~unary().value;
        else
            value |= bitXor().value;
    } while (acceptPunct("|"));
    return value;
}

bool ScriptParser::atString() const {
    return peek().is(TokenKind::String) || peek().is(TokenKind::WideString);
}

// One or more adjacent string literals, joined.
std::u16string ScriptParser::wideStrings() {
    if (!atString()) unexpected("a string");
    std::u16string text;
    while (atString()) text += decodeWide(next());
    return text;
}

std::string ScriptParser::narrowString(const char* what) {
    if (!atString()) unexpected(what);
    std::string text;
    while (atString()) text += decodeNarrow(next());
    return text;
}

// A resource name or type: a number, or a string; an identifier that no
// #define gave a value names the resource by its spelling.
ResourceId ScriptParser::nameOrNumber(const char* what) {
    const Token& t = peek();
    // NOT is left for the expression branch below. Identifiers and strings both pass through
    // fromName, so IDD_MAIN and "idd_main" name the same resource.
    if (t.is(TokenKind::Identifier) && !isWord(t, "NOT")) return ResourceId::fromName(next().text);
    if (atString()) return ResourceId::fromName(narrowString(what));
    if (startsExpression(t)) return ResourceId::fromNumber(static_cast<std::uint16_t>(expression().value));
    unexpected(what);
}

// Control text: a string, or a number that names a resource (an icon or a
// bitmap) by ordinal; an undefined identifier names it by string.
NameOrOrdinal ScriptParser::textOrOrdinal() {
    if (atString()) return NameOrOrdinal::of(wideStrings());
    if (peek().is(TokenKind::Identifier) && !isWord(peek(), "NOT"))
        return NameOrOrdinal::of(ansiToUtf16(upper(next().text)));
    if (startsExpression(peek())) return NameOrOrdinal::of(static_cast<std::uint16_t>(expression().value));
    unexpected("the control text");
}

// The items of a raw data block after its BEGIN: numbers are WORDs (DWORDs
// with an L suffix), strings are their characters without a terminator.
std::vector<std::uint8_t> ScriptParser::rawData(const SourceLocation& begin) {
    ByteWriter w;
    while (!blockEnds(begin)) {
        if (acceptPunct(",")) continue;
        if (peek().is(TokenKind::String)) {
            std::string s = decodeNarrow(next());
            w.bytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
        } else if (peek().is(TokenKind::WideString)) {
            for (char16_t c : decodeWide(next())) w.word(static_cast<std::uint16_t>(c));
        } else if (startsExpression(peek()) || peek().is(TokenKind::Identifier)) {
            // The suffix decides the width: 1, 2L, "AB" gives a WORD, a DWORD and two bytes. The L
            // of one operand is enough to widen a whole expression.
            Value v = expression();
            if (v.isLong)
                w.dword(v.value);
            else
                w.word(static_cast<std::uint16_t>(v.value));
        } else {
            unexpected("a number, a string or END");
        }
    }
    return w.take();
}

// ---------------------------------------------------------------------------
// Statements

std::uint16_t ScriptParser::languageValue() {
    std::uint32_t primaryLang = number("a language");
    expectPunct(",", "between language and sublanguage");
    std::uint32_t sub = number("a sublanguage");
    // The sublanguage sits above the 10 bits of the primary language: 0x09, 0x01 gives (1 << 10) |
    // 9 = 0x0409.
    return static_cast<std::uint16_t>((sub << 10) | (primaryLang & 0x3FF));
}

// Repeats until a full pass finds none, so the words may come in any order and more than once.
void ScriptParser::memoryOptions() {
    for (;;) {
        bool found = false;
        for (const char* o : kMemoryOptions)
            if (acceptWord(o)) found = true;
        if (!found) return;
    }
}

// LANGUAGE, CHARACTERISTICS and VERSION inside a resource statement.
bool ScriptParser::commonOption(std::uint16_t& language) {
    // language is the caller's copy of language_, so a LANGUAGE inside a statement lasts for that
    // statement, while one at the top level changes language_ itself. Returns true when something
    // was consumed, which lets callers use it as a loop condition.
    if (acceptWord("LANGUAGE")) {
        language = languageValue();
        return true;
    }
    if (acceptWord("CHARACTERISTICS") || acceptWord("VERSION")) {
        number("a number");  // user-defined values kept only in .res files
        return true;
    }
    return false;
}

void ScriptParser::add(const ResourceId& type, const ResourceId& name, std::uint16_t language,
                       std::vector<std::uint8_t> data, const SourceLocation& where) {
    CompiledResource r;
    r.type = type;
    r.name = name;
    r.language = language;
    r.data = std::move(data);
    r.where = where;
    out_.add(std::move(r));
}

void ScriptParser::parse() {
    while (!atEnd()) {
        // The words tested here win over resource names: a statement that begins with VERSION is
        // read as this setting, not as a resource named VERSION.
        if (acceptWord("LANGUAGE")) {
            language_ = languageValue();
        } else if (isWord(peek(), "STRINGTABLE")) {
            stringTable();
        } else if (acceptWord("CHARACTERISTICS") || acceptWord("VERSION")) {
            number("a number");
        } else {
            resourceStatement();
        }
    }
}

// Reads the name and then the type, and lets the type choose the method that reads the rest. A
// type word that matches no keyword is taken as a user-defined type, so a misspelled statement is
// recognized later, in userData().
void ScriptParser::resourceStatement() {
    const Token nameToken = peek();
    SourceLocation where = nameToken.where();
    if (!nameToken.is(TokenKind::Identifier) && !atString() && !startsExpression(nameToken))
        fail(where, "unknown statement " + describe(nameToken));
    ResourceId name = nameOrNumber("a resource name");
    if (atEnd()) fail(where, "unknown statement " + describe(nameToken) + " (no resource type follows)");

    const Token& typeToken = peek();
    if (typeToken.is(TokenKind::Identifier)) {
        std::string kw = upper(typeToken.text);
        // Consumes the type word on a match, so the chosen method starts at the token after it. kw
        // is upper case already, so exact comparison is enough.
        auto keyword = [&](const char* k) {
            if (kw != k) return false;
            next();
            return true;
        };
        if (keyword("DIALOG")) return dialog(name, where, false);
        if (keyword("DIALOGEX")) return dialog(name, where, true);
        if (keyword("MENU")) return menu(name, where, false);
        if (keyword("MENUEX")) return menu(name, where, true);
        if (keyword("ACCELERATORS")) return accelerators(name, where);
        if (keyword("VERSIONINFO")) return versionInfo(name, where);
        if (keyword("ICON")) return iconOrCursor(name, where, false);
        if (keyword("CURSOR")) return iconOrCursor(name, where, true);
        if (keyword("BITMAP")) return bitmap(name, where);
        if (keyword("TOOLBAR")) return toolbar(name, where);
        // Recognized so that the body can be skipped; no resource results.
        if (keyword("TEXTINCLUDE") || keyword("DESIGNINFO") || keyword("GUIDELINES")) return skipBlockResource();
        struct Numbered {
            const char* keyword;
            ResourceType type;
        };
        // Types without a grammar of their own: userData() reads a file or raw items for them.
        static const Numbered kNumbered[] = {{"RCDATA", ResourceType::RCData},
                                             {"FONT", ResourceType::Font},
                                             {"MESSAGETABLE", ResourceType::MessageTable},
                                             {"DLGINIT", ResourceType::DlgInit},
                                             {"DLGINCLUDE", ResourceType::DlgInclude},
                                             {"HTML", ResourceType::Html},
                                             {"ANICURSOR", ResourceType::AniCursor},
                                             {"ANIICON", ResourceType::AniIcon},
                                             {"PLUGPLAY", ResourceType::PlugPlay},
                                             {"VXD", ResourceType::Vxd}};
        for (const Numbered& n : kNumbered)
            if (keyword(n.keyword)) return userData(ResourceId::fromType(n.type), name, where, nameToken);
    }
    // Covers numeric types and user-defined ones: in 1 24 "app.manifest" the type is the number
    // 24.
    ResourceId type = nameOrNumber("a resource type");
    userData(type, name, where, nameToken);
}

void ScriptParser::skipBlockResource() {
    memoryOptions();
    std::uint16_t lang = language_;
    while (commonOption(lang)) {
    }
    SourceLocation begin = expectBlockStart("to open the block");
    // Counts blocks opened inside the outer one. For BEGIN BEGIN END END the inner pair goes up to
    // 1 and back to 0, and the last END, met at depth 0, finishes.
    int depth = 0;
    for (;;) {
        if (atEnd()) fail(begin, "unterminated block: BEGIN has no matching END");
        if (atBlockStart()) ++depth;
        if (atBlockEnd()) {
            if (depth == 0) {
                next();
                return;
            }
            --depth;
        }
        next();
    }
}

void ScriptParser::stringTable() {
    // parse() only peeked at STRINGTABLE, so the word is skipped here.
    next();
    memoryOptions();
    std::uint16_t lang = language_;
    while (commonOption(lang)) {
    }
    SourceLocation begin = expectBlockStart("after STRINGTABLE");
    while (!blockEnds(begin)) {
        SourceLocation where = peek().where();
        std::uint32_t id = number("a string id");
        // Checked before the cast below, which would fold 65537 onto id 1.
        if (id > 0xFFFF) fail(where, "string id " + std::to_string(id) + " is larger than 65535");
        acceptPunct(",");
        std::u16string text = wideStrings();
        out_.addString(lang, static_cast<std::uint16_t>(id), std::move(text), where);
    }
}

// Builds the table row by row: key, command id, then options. Text keys are turned into codes
// after the options are read, because VIRTKEY changes what a letter means.
void ScriptParser::accelerators(const ResourceId& name, const SourceLocation& where) {
    memoryOptions();
    std::uint16_t lang = language_;
    while (commonOption(lang)) {
    }
    SourceLocation begin = expectBlockStart("after ACCELERATORS");
    std::vector<Accelerator> table;
    while (!blockEnds(begin)) {
        SourceLocation at = peek().where();
        std::string keyText;
        bool isText = atString();
        std::uint32_t key = 0;
        if (isText)
            keyText = narrowString("an accelerator key");
        else
            key = number("an accelerator key");
        expectPunct(",", "after the accelerator key");
        Accelerator a;
        a.id = static_cast<std::uint16_t>(number("a command id"));
        for (;;) {
            // A comma is taken only if an option follows it, so options may be separated by commas
            // or blanks, and the first other token ends the row.
            std::size_t skip = peek().isPunct(",") ? 1 : 0;
            const AccelOption* found = nullptr;
            for (const AccelOption& o : kAccelOptions)
                if (isWord(peek(skip), o.keyword)) found = &o;
            if (!found) break;
            if (skip) next();
            next();
            a.flags |= found->flag;
        }
        if (isText) {
            // "^" alone has size 1 and stays an ordinary character.
            bool control = keyText.size() == 2 && keyText[0] == '^';
            if (control) {
                // "^C": the control character of the letter.
                auto c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(keyText[1])));
                if (c < '@' || c > '_') fail(at, "'^' must be followed by a letter in accelerator \"" + keyText + "\"");
                if (a.flags & kFVirtKey)
                    fail(at, "a control-character accelerator (\"" + keyText + "\") cannot be VIRTKEY");
                // 'C' is 0x43, so "^C" gives 3; the range test above keeps the result within 0 to
                // 31.
                key = c - 0x40u;
            } else if (keyText.size() == 1) {
                auto c = static_cast<unsigned char>(keyText[0]);
                // Virtual keys of letters are their upper-case codes.
                key = (a.flags & kFVirtKey) ? static_cast<unsigned char>(std::toupper(c)) : c;
            } else {
                fail(at, "an accelerator key must be one character or '^' and a letter, not \"" + keyText + "\"");
            }
        }
        a.key = static_cast<std::uint16_t>(key);
        table.push_back(a);
    }
    add(ResourceId::fromType(ResourceType::Accelerator), name, lang, encodeAccelerators(table), where);
}

// Reads the position and size, the optional header statements in any order, then the controls up
// to END. When a header statement repeats, the last one wins.
void ScriptParser::dialog(const ResourceId& name, const SourceLocation& where, bool extended) {
    memoryOptions();
    DialogTemplate d;
    d.extended = extended;
    d.x = coordinate();
    expectPunct(",", "between dialog coordinates");
    d.y = coordinate();
    expectPunct(",", "between dialog coordinates");
    d.cx = coordinate();
    expectPunct(",", "between dialog coordinates");
    d.cy = coordinate();
    if (extended && acceptPunct(",")) d.helpId = number("a help id");

    std::uint16_t lang = language_;
    // Empty until STYLE appears, so that an explicit STYLE 0 is not replaced by the default. The
    // name hides the style() method, hence this-> below.
    std::optional<std::uint32_t> style;
    bool caption = false;
    for (;;) {
        if (commonOption(lang)) continue;
        if (acceptWord("STYLE")) {
            style = this->style(0);
        } else if (acceptWord("EXSTYLE")) {
            d.exStyle = this->style(0);
        } else if (acceptWord("CAPTION")) {
            d.caption = wideStrings();
            caption = true;
        } else if (acceptWord("CLASS")) {
            d.windowClass = atString() ? NameOrOrdinal::of(wideStrings())
                                       : NameOrOrdinal::of(static_cast<std::uint16_t>(number("a class name")));
        } else if (acceptWord("MENU")) {
            // An identifier or string arrives in upper case from nameOrNumber(), in line with
            // stored resource names.
            ResourceId menuName = nameOrNumber("a menu name");
            d.menu =
                menuName.number ? NameOrOrdinal::of(*menuName.number) : NameOrOrdinal::of(ansiToUtf16(menuName.name));
        } else if (acceptWord("FONT")) {
            DialogFont f;
            f.pointSize = static_cast<std::uint16_t>(number("a point size"));
            expectPunct(",", "after the font size");
            f.face = wideStrings();
            // Weight, italic and character set belong to the extended form; each may be given only
            // if the one before it is, and those left out keep the defaults of DialogFont.
            if (extended && acceptPunct(",")) {
                f.weight = static_cast<std::uint16_t>(number("a font weight"));
                if (acceptPunct(",")) {
                    f.italic = static_cast<std::uint8_t>(number("the italic flag"));
                    if (acceptPunct(",")) f.charset = static_cast<std::uint8_t>(number("a character set"));
                }
            }
            d.font = f;
        } else {
            break;
        }
    }
    // Without STYLE a dialog is a bordered popup with a system menu; a
    // caption needs a title bar, and a font is announced by DS_SETFONT.
    d.style = style.value_or(WS_POPUP | WS_BORDER | WS_SYSMENU);
    // These bits are added to an explicit STYLE as well. With no STYLE the value is 0x80880000,
    // and a CAPTION makes it 0x80C80000.
    if (caption) d.style |= WS_CAPTION;
    if (d.font) d.style |= kDsSetFont;

    SourceLocation begin = expectBlockStart(extended ? "after DIALOGEX" : "after DIALOG");
    while (!blockEnds(begin)) d.controls.push_back(control(extended));
    add(ResourceId::fromType(ResourceType::Dialog), name, lang, encodeDialog(d), where);
}

// Reads one control statement. The form in its table row decides the layout: CONTROL gives text,
// id, class and style before the coordinates, while the others put an optional style after the
// size. NoText rows have no leading text, and ICON may stop after its position.
DialogControl ScriptParser::control(bool extended) {
    const Token& kwToken = peek();
    const ControlKind* kind = nullptr;
    for (const ControlKind& k : kControls)
        if (isWord(kwToken, k.keyword)) kind = &k;
    if (!kind) fail(kwToken.where(), "unknown control statement " + describe(kwToken));
    next();

    DialogControl c;
    if (kind->form != ControlForm::NoText) {
        c.text = textOrOrdinal();
        expectPunct(",", "after the control text");
    }
    c.id = number("a control id");
    // A plain template stores a 16-bit id, so -1 becomes 0xFFFF; DIALOGEX keeps the full 32 bits.
    if (!extended) c.id &= 0xFFFF;
    expectPunct(",", "after the control id");

    std::uint32_t base = WS_CHILD | WS_VISIBLE | kind->style;
    bool styleDone = false;
    if (kind->form == ControlForm::Generic) {
        if (atString()) {
            std::u16string cls = wideStrings();
            // A quoted name of a predefined class becomes its atom, so "Button" and BUTTON give
            // the same class.
            std::optional<std::uint16_t> atom = classAtom(utf16ToAnsi(cls));
            c.windowClass = atom ? NameOrOrdinal::of(*atom) : NameOrOrdinal::of(cls);
        } else if (peek().is(TokenKind::Identifier) && classAtom(peek().text)) {
            c.windowClass = NameOrOrdinal::of(*classAtom(next().text));
        } else {
            c.windowClass = NameOrOrdinal::of(static_cast<std::uint16_t>(number("a window class")));
        }
        expectPunct(",", "after the window class");
        // base stays in force: plain terms add to WS_CHILD and WS_VISIBLE, and a NOT term is the
        // way to remove one.
        c.style = style(base);
        styleDone = true;
        expectPunct(",", "after the control style");
    } else {
        c.windowClass = NameOrOrdinal::of(kind->atom);
    }
    c.x = coordinate();
    expectPunct(",", "between control coordinates");
    c.y = coordinate();
    bool haveSize = true;
    // For ICON a missing size is allowed and leaves cx and cy at their defaults; for the others it
    // is an error.
    if (kind->form == ControlForm::Icon)
        haveSize = acceptPunct(",");
    else
        expectPunct(",", "between control coordinates");
    if (haveSize) {
        c.cx = coordinate();
        expectPunct(",", "between control coordinates");
        c.cy = coordinate();
    }
    if (!styleDone) c.style = base;
    if (haveSize && !styleDone && acceptPunct(",")) {
        // A combo box given its kind (CBS_DROPDOWN, CBS_DROPDOWNLIST) is that
        // kind: CBS_SIMPLE is the default only of a style that names none.
        const bool combo = kind->atom == 0x85;
        // COMBOBOX has kind 1 in its base. If it stayed there, CBS_DROPDOWN (2) would give 1 | 2 =
        // 3, which is CBS_DROPDOWNLIST. So the kind bits are cleared first, and put back when the
        // style names no kind.
        c.style = style(combo ? base & ~kCbsTypeMask : base);
        if (combo && (c.style & kCbsTypeMask) == 0) c.style |= base & kCbsTypeMask;
    }
    // The extended style may follow the style, and the help id the extended style; a later one
    // cannot come without the earlier.
    if ((styleDone || haveSize) && acceptPunct(",")) {
        c.exStyle = style(0);
        if (acceptPunct(",")) {
            SourceLocation at = peek().where();
            c.helpId = number("a help id");
            if (!extended) fail(at, "help ids of controls need DIALOGEX");
        }
    }
    if (atBlockStart()) {
        SourceLocation begin = next().where();
        if (!extended) fail(begin, "control creation data needs DIALOGEX");
        // The block uses the same notation as inline RCDATA, so the same reader serves both.
        c.creationData = rawData(begin);
    }
    return c;
}

// Parses the items recursively into a tree of MenuItem and encodes the tree once the last END is
// read, so an error inside the menu adds nothing to the set.
void ScriptParser::menu(const ResourceId& name, const SourceLocation& where, bool extended) {
    memoryOptions();
    std::uint16_t lang = language_;
    while (commonOption(lang)) {
    }
    SourceLocation begin = expectBlockStart(extended ? "after MENUEX" : "after MENU");

    // An optional numeric argument of a MENUEX item; "," "," leaves it 0.
    auto optionalNumber = [this](std::uint32_t& into, const char* what) {
        // Returns whether a comma was there, so that chained calls stop at the first argument left
        // out. In "Open", 100, , 8 the id is 100, the type call sees another comma and leaves 0,
        // and the state is 8.
        if (!acceptPunct(",")) return false;
        if (!peek().isPunct(",") && !atBlockStart()) into = number(what);
        return true;
    };

    std::function<std::vector<MenuItem>(const SourceLocation&)> items = [&](const SourceLocation& open) {
        // Limits how deep popups may nest, since each level is a recursive call.
        NestingGuard guard(nesting_, open);
        std::vector<MenuItem> list;
        while (!blockEnds(open)) {
            MenuItem item;
            SourceLocation at = peek().where();
            if (acceptWord("MENUITEM")) {
                // A separator takes no text, id or options. The normal form leaves the item empty,
                // the extended one marks it by type, and continue skips the option loop below.
                if (acceptWord("SEPARATOR")) {
                    if (extended) item.type = kMftSeparator;
                    list.push_back(item);
                    continue;
                }
                item.text = wideStrings();
                if (extended) {
                    if (optionalNumber(item.id, "a command id") && optionalNumber(item.type, "a menu item type"))
                        optionalNumber(item.state, "a menu item state");
                } else {
                    expectPunct(",", "after the menu item text");
                    item.id = number("a command id");
                }
            } else if (acceptWord("POPUP")) {
                item.popup = true;
                item.text = wideStrings();
                if (extended && optionalNumber(item.id, "a menu id") && optionalNumber(item.type, "a menu item type") &&
                    optionalNumber(item.state, "a menu item state"))
                    optionalNumber(item.helpId, "a help id");
            } else {
                fail(at, "expected MENUITEM, POPUP or END in a menu, found " + describe(peek()));
            }
            if (!extended) {
                // Options: CHECKED GRAYED HELP INACTIVE MENUBARBREAK MENUBREAK,
                // separated by commas or blanks.
                for (;;) {
                    std::size_t skip = peek().isPunct(",") ? 1 : 0;
                    const MenuOption* found = nullptr;
                    for (const MenuOption& o : kMenuOptions)
                        if (isWord(peek(skip), o.keyword)) found = &o;
                    if (!found) break;
                    if (skip) next();
                    next();
                    item.options |= found->flag;
                }
            }
            if (item.popup) {
                SourceLocation open2 = expectBlockStart("to open the popup menu");
                item.children = items(open2);
                // The normal layout marks the end of a level with MF_END on its last item, which
                // an empty popup does not have.
                if (item.children.empty() && !extended) fail(at, "a POPUP needs at least one MENUITEM");
            }
            list.push_back(std::move(item));
        }
        return list;
    };
    std::vector<MenuItem> top = items(begin);
    if (top.empty()) fail(where, "a menu needs at least one item");
    add(ResourceId::fromType(ResourceType::Menu), name, lang, extended ? encodeMenuEx(top) : encodeMenu(top), where);
}

void ScriptParser::versionInfo(const ResourceId& name, const SourceLocation& where) {
    memoryOptions();
    FixedFileInfo f;
    std::uint16_t lang = language_;
    // Packs four 16-bit fields into two DWORDs: 1,2,3,4 gives ms 0x00010002 and ls 0x00030004.
    // Fields left out are 0, so 5 alone gives 0x00050000 and 0.
    auto version = [this](std::uint32_t& ms, std::uint32_t& ls) {
        std::uint32_t field[4] = {0, 0, 0, 0};
        field[0] = number("a version number");
        for (int i = 1; i < 4 && acceptPunct(","); ++i) field[i] = number("a version number");
        ms = (field[0] & 0xFFFF) << 16 | (field[1] & 0xFFFF);
        ls = (field[2] & 0xFFFF) << 16 | (field[3] & 0xFFFF);
    };
    for (;;) {
        if (commonOption(lang)) continue;
        if (acceptWord("FILEVERSION"))
            version(f.fileVersionMS, f.fileVersionLS);
        else if (acceptWord("PRODUCTVERSION"))
            version(f.productVersionMS, f.productVersionLS);
        else if (acceptWord("FILEFLAGSMASK"))
            f.fileFlagsMask = number("a flags mask");
        else if (acceptWord("FILEFLAGS"))
            f.fileFlags = number("file flags");
        else if (acceptWord("FILEOS"))
            f.fileOS = number("a file OS");
        else if (acceptWord("FILETYPE"))
            f.fileType = number("a file type");
        else if (acceptWord("FILESUBTYPE"))
            f.fileSubtype = number("a file subtype");
        else
            break;
    }

    // Calls itself for the contents of a BLOCK; the guard bounds that recursion.
    std::function<std::vector<VersionNode>(const SourceLocation&)> children = [&](const SourceLocation& open) {
        NestingGuard guard(nesting_, open);
        std::vector<VersionNode> list;
        while (!blockEnds(open)) {
            VersionNode node;
            if (acceptWord("BLOCK")) {
                node.isBlock = true;
                node.key = wideStrings();
                node.children = children(expectBlockStart("after the BLOCK name"));
            } else if (acceptWord("VALUE")) {
                node.key = wideStrings();
                // Strings alone make a text value; numbers (WORDs, or DWORDs
                // with L) a binary one.
                std::vector<std::u16string> texts;
                // Both forms are built side by side, because a number may still follow after
                // several strings.
                ByteWriter binary;
                bool hasNumber = false;
                while (acceptPunct(",")) {
                    if (atString()) {
                        std::u16string s = wideStrings();
                        texts.push_back(s);
                        binary.wideString(s);
                    } else {
                        Value v = expression();
                        hasNumber = true;
                        if (v.isLong)
                            binary.dword(v.value);
                        else
                            binary.word(static_cast<std::uint16_t>(v.value));
                    }
                }
                // valueLength counts characters with the terminator for text, but bytes for
                // binary: "1.0" gives 4 for 8 bytes of value, and 0x409, 1200 gives 4 for two
                // WORDs. Strings separated by commas are joined with nothing between them. A VALUE
                // with a key alone becomes an empty text of length 1.
                if (!hasNumber) {
                    std::u16string text;
                    for (const auto& t : texts) text += t;
                    node.isText = true;
                    appendWide(node.value, text);
                    node.value.push_back(0);
                    node.value.push_back(0);
                    node.valueLength = static_cast<std::uint16_t>(text.size() + 1);
                } else {
                    node.value = binary.take();
                    node.valueLength = static_cast<std::uint16_t>(node.value.size());
                }
            } else {
                fail(peek().where(), "expected BLOCK, VALUE or END in VERSIONINFO, found " + describe(peek()));
            }
            list.push_back(std::move(node));
        }
        return list;
    };
    std::vector<VersionNode> blocks = children(expectBlockStart("after VERSIONINFO"));
    add(ResourceId::fromType(ResourceType::Version), name, lang, encodeVersionInfo(f, blocks), where);
}

// One file becomes several resources: an image resource for each picture, and a group under the
// script's name that is built from their ids.
void ScriptParser::iconOrCursor(const ResourceId& name, const SourceLocation& where, bool cursor) {
    memoryOptions();
    std::uint16_t lang = language_;
    while (commonOption(lang)) {
    }
    if (!atString()) unexpected(cursor ? "a cursor file name" : "an icon file name");
    const Token& fileToken = peek();
    std::string fileName = decodeFileName(fileToken);
    SourceLocation at = fileToken.where();
    next();
    IconFile file;
    // A FormatError carries no script location, so it is turned into an error at the file name,
    // with the name put in front of the message.
    try {
        file = readIconFile(files_.read(fileName, at), cursor);
    } catch (const FormatError& e) {
        fail(at, "'" + fileName + "': " + e.what());
    }
    ResourceType imageType = cursor ? ResourceType::Cursor : ResourceType::Icon;
    std::vector<std::uint16_t> ids;
    for (const IconImage& img : file.images) {
        // Ids run on across files: if the first icon has three images they get 1 to 3, and the
        // next icon starts at 4. ids stays in the order of file.images, since the group is encoded
        // from both lists.
        std::uint16_t id = out_.nextImageId(imageType);
        ids.push_back(id);
        add(ResourceId::fromType(imageType), ResourceId::fromNumber(id), lang,
            cursor ? cursorImageResource(img) : img.data, where);
    }
    add(ResourceId::fromType(cursor ? ResourceType::GroupCursor : ResourceType::GroupIcon), name, lang,
        encodeIconGroup(file, ids), where);
}

void ScriptParser::bitmap(const ResourceId& name, const SourceLocation& where) {
    memoryOptions();
    std::uint16_t lang = language_;
    while (commonOption(lang)) {
    }
    if (!atString()) unexpected("a bitmap file name");
    std::string fileName = decodeFileName(peek());
    SourceLocation at = next().where();
    std::vector<std::uint8_t> dib;
    try {
        // A bitmap resource is the BMP without its file header, hence the conversion.
        dib = packedDibFromBmp(files_.read(fileName, at));
    } catch (const FormatError& e) {
        fail(at, "'" + fileName + "': " + e.what());
    }
    add(ResourceId::fromType(ResourceType::Bitmap), name, lang, std::move(dib), where);
}

// TOOLBAR width, height BEGIN BUTTON id | SEPARATOR ... END: WORD version 1,
// button width and height, count, then one id per item (0 for separators).
void ScriptParser::toolbar(const ResourceId& name, const SourceLocation& where) {
    memoryOptions();
    std::uint16_t lang = language_;
    std::uint32_t width = number("the button width");
    expectPunct(",", "between button width and height");
    std::uint32_t height = number("the button height");
    while (commonOption(lang)) {
    }
    SourceLocation begin = expectBlockStart("after TOOLBAR");
    std::vector<std::uint16_t> ids;
    while (!blockEnds(begin)) {
        if (acceptWord("SEPARATOR"))
            ids.push_back(0);
        else if (acceptWord("BUTTON"))
            ids.push_back(static_cast<std::uint16_t>(number("a command id")));
        else
            unexpected("BUTTON, SEPARATOR or END");
    }
    ByteWriter w;
    w.word(1);
    w.word(static_cast<std::uint16_t>(width));
    w.word(static_cast<std::uint16_t>(height));
    // Separators count too: two buttons with one separator between them give a count of 3.
    w.word(static_cast<std::uint16_t>(ids.size()));
    for (std::uint16_t id : ids) w.word(id);
    add(ResourceId::fromType(ResourceType::Toolbar), name, lang, w.take(), where);
}

// RCDATA, the other numbered types and user-defined types: the bytes of a
// file, or inline data between BEGIN and END.
void ScriptParser::userData(const ResourceId& type, const ResourceId& name, const SourceLocation& where,
                            const Token& nameToken) {
    memoryOptions();
    std::uint16_t lang = language_;
    while (commonOption(lang)) {
    }
    std::vector<std::uint8_t> data;
    if (atString()) {
        std::string fileName = decodeFileName(peek());
        SourceLocation at = next().where();
        // For DLGINCLUDE the string is the data itself and no file is read: "resource.h" becomes
        // its 10 characters and a zero byte.
        if (type == ResourceId::fromType(ResourceType::DlgInclude)) {
            data.assign(fileName.begin(), fileName.end());
            data.push_back(0);
        } else {
            data = files_.read(fileName, at);
        }
    } else if (atBlockStart()) {
        SourceLocation begin = next().where();
        data = rawData(begin);
    } else if (nameToken.is(TokenKind::Identifier) && !type.number) {
        // Neither a file nor a block follows, and the type is just a name, so the error is put on
        // the first word of the statement rather than on a missing body.
        fail(where, "unknown statement '" + nameToken.text + "'");
    } else {
        fail(peek().where(),
             "expected a file name or BEGIN for resource type " + type.describe() + ", found " + describe(peek()));
    }
    add(type, name, lang, std::move(data), where);
}

}  // namespace cvrc
