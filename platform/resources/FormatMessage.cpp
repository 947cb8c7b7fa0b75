// FormatMessage: finds a message text (a caller's string or a module's
// string table) and fills in its inserts and escapes.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <platform/text.h>

namespace {

// One %n insert of a message: its number and its printf conversion.
struct Insert {
    // Inserts count from 1, so 0 means no number has been read yet.
    int number = 0;
    // A bare %1 stands for %1!s!, so the text of the conversion starts as "s".
    std::string format = "s";
};

// The conversion letter is the last character, so "08lX" gives 'X'.
char ConversionOf(const std::string& format) { return format.empty() ? 's' : format.back(); }

bool IsPointerConversion(char c) { return c == 's' || c == 'p'; }

// Says whether an integer argument fills 64 bits. Load uses it to choose how much to take from the
// va_list, and Format uses it to choose how wide a value to print.
bool Is64BitFormat(const std::string& format) {
    return format.find("I64") != std::string::npos || format.find("ll") != std::string::npos ||
           format.find('z') != std::string::npos || format.find('p') != std::string::npos;
}

// A printf conversion of one value: flags, width, precision, a size prefix
// and the conversion letter.  Anything else (%n, a '*' width that would take
// more arguments) is refused, since the format comes with the message.
bool IsPlainConversion(std::string_view format) {
    // Walks the parts in printf order: flags, width, precision, size, letter. Each part may be
    // absent, and i stops at the first character that doesn't belong to it.
    size_t i = 0;
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos) ++i;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    if (i < format.size() && format[i] == '.') {
        ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
    }
    std::string_view size;
    // Longer prefixes come before their own beginnings: with "l" tried first, "lld" would leave
    // "ld" behind and be refused by the length check below.
    for (std::string_view prefix : {"I64", "I32", "ll", "hh", "l", "h", "z"}) {
        if (format.substr(i, prefix.size()) == prefix) {
            size = prefix;
            i += prefix.size();
            break;
        }
    }
    // Exactly one character must remain, the conversion letter. "08lX" leaves 'X' and passes;
    // "d%n" leaves three characters and fails, as does an empty format.
    if (i + 1 != format.size()) return false;
    // Wide characters and strings (%S, %ls, %lc) are not taken by the ANSI form.
    if (size == "l" && (format[i] == 's' || format[i] == 'c')) return false;
    return std::string_view("diouxXcspeEfgG").find(format[i]) != std::string_view::npos;
}

// Reads "%n[!format!]" at text[pos] ('%' already seen, pos at the digit).
std::optional<Insert> ParseInsert(std::string_view text, size_t& pos) {
    // On success pos ends just past the insert. For "%12!05d! x" the number is 12, the format is
    // "05d" and pos stands on the space after the closing '!'.
    Insert insert;
    size_t digits = 0;
    // At most two digits belong to the number, so "%123" is insert 12 followed by the character
    // '3'.
    while (pos < text.size() && digits < 2 && text[pos] >= '0' && text[pos] <= '9') {
        insert.number = insert.number * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (insert.number < 1) return std::nullopt;
    if (pos < text.size() && text[pos] == '!') {
        // An opening '!' without a closing one makes the whole message invalid, as Expand returns
        // false on nullopt.
        const size_t end = text.find('!', pos + 1);
        if (end == std::string_view::npos) return std::nullopt;
        insert.format.assign(text.substr(pos + 1, end - pos - 1));
        if (!IsPlainConversion(insert.format)) return std::nullopt;
        pos = end + 1;
    }
    return insert;
}

// The value of each insert, read once from the caller's arguments.
class Arguments {
public:
    // With FORMAT_MESSAGE_ARGUMENT_ARRAY the pointer really leads to an array of DWORD_PTR,
    // whatever its declared type, and Load casts it accordingly.
    Arguments(DWORD flags, va_list* args) : m_array((flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) != 0), m_args(args) {}

    // Reads the arguments up to the largest insert, each with the type its
    // insert's conversion calls for, since a va_list is read in order.
    bool Load(const std::map<int, std::string>& formats) {
        // A message without inserts needs no arguments, so a null pointer is an error just when
        // some insert would have to read from it.
        if (m_args == nullptr) return formats.empty();
        const int last = formats.empty() ? 0 : formats.rbegin()->first;
        const DWORD_PTR* array = m_array ? reinterpret_cast<const DWORD_PTR*>(m_args) : nullptr;
        for (int n = 1; n <= last; ++n) {
            auto found = formats.find(n);
            // A number the message skips must still be stepped over. In "%1 %3" insert 2 is read
            // as a pointer-sized value, so that insert 3 comes from the right place.
            const std::string format = found == formats.end() ? "p" : found->second;
            const char conversion = ConversionOf(format);
            Value value;
            if (array != nullptr) {
                value.bits = array[n - 1];
            } else if (IsPointerConversion(conversion) || Is64BitFormat(format)) {
                value.bits = va_arg(*m_args, DWORD_PTR);
            } else if (conversion == 'f' || conversion == 'e' || conversion == 'g' || conversion == 'E' ||
                       conversion == 'G') {
                value.real = va_arg(*m_args, double);
            } else {
                // Going through unsigned keeps the upper half zero: -1 is stored as 0xFFFFFFFF,
                // and Format narrows it back to 32 bits, so %d prints -1 again.
                value.bits = static_cast<DWORD_PTR>(static_cast<unsigned>(va_arg(*m_args, int)));
            }
            m_values[n] = value;
        }
        return true;
    }

    // Prints a value that Load has already stored; at() throws for a number Load has not covered.
    // The argument passed to snprintf is chosen by the conversion letter, so it must agree with
    // the type Load read.
    std::string Format(const Insert& insert) const {
        const Value& value = m_values.at(insert.number);
        std::string conversionText = insert.format;
        // The platform's size prefixes, in the C library's spelling.
        // %ld is 32 bits wide on the platform, as int is here.
        for (const char* prefix : {"I64", "I32"}) {
            const size_t at = conversionText.find(prefix);
            if (at != std::string::npos) conversionText.replace(at, 3, std::strcmp(prefix, "I64") == 0 ? "ll" : "");
        }
        // A single 'l' goes, but "ll" stays: "lu" becomes "u" and matches the 32-bit argument
        // below, while "I64u" has become "llu" and keeps its 64 bits.
        if (conversionText.find("ll") == std::string::npos) {
            const size_t at = conversionText.find('l');
            if (at != std::string::npos) conversionText.erase(at, 1);
        }
        const std::string format = "%" + conversionText;
        const char conversion = ConversionOf(conversionText);
        char buffer[512];
        int length = 0;
        if (conversion == 's') {
            const char* text = reinterpret_cast<const char*>(value.bits);
            // snprintf returns the length the full text needs, even when it has cut the output to
            // fit the buffer.
            length = std::snprintf(buffer, sizeof buffer, format.c_str(), text ? text : "(null)");
            if (length >= static_cast<int>(sizeof buffer)) {
                // The string needs one extra character for the terminator that snprintf writes,
                // and pop_back removes it afterwards.
                std::string big(static_cast<size_t>(length) + 1, '\0');
                std::snprintf(big.data(), big.size(), format.c_str(), text ? text : "(null)");
                big.pop_back();
                return big;
            }
        } else if (conversion == 'f' || conversion == 'e' || conversion == 'g' || conversion == 'E' ||
                   conversion == 'G') {
            length = std::snprintf(buffer, sizeof buffer, format.c_str(), value.real);
        } else if (conversion == 'p') {
            length = std::snprintf(buffer, sizeof buffer, format.c_str(), reinterpret_cast<void*>(value.bits));
        } else if (Is64BitFormat(conversionText)) {
            length = std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<unsigned long long>(value.bits));
        } else {
            length = std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<unsigned>(value.bits));
        }
        if (length < 0) return {};
        // A large width in the message can make length exceed the buffer, so the copy is limited
        // to the 511 characters that were actually written.
        return std::string(buffer, std::min<size_t>(static_cast<size_t>(length), sizeof buffer - 1));
    }

private:
    struct Value {
        DWORD_PTR bits = 0;
        double real = 0;
    };
    bool m_array;
    va_list* m_args;
    std::map<int, Value> m_values;
};

// The message's own line breaks: kept (width 0), turned into spaces
// (FORMAT_MESSAGE_MAX_WIDTH_MASK), or the text re-broken at a width.
std::string ApplyWidth(const std::string& text, DWORD width) {
    // The width is the low byte of the flags: 0 keeps the text as it is, and the full mask joins
    // lines without breaking them again.
    if (width == 0) return text;
    std::string out;
    size_t column = 0;
    size_t lastSpace = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Dropping the '\r' of a pair lets the '\n' after it become one space instead of two.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r') c = ' ';
        out += c;
        ++column;
        if (c == ' ') lastSpace = out.size() - 1;
        // The line is broken at its last space once it grows too long. A word longer than the
        // width has no space to break at and runs on until the next one.
        if (width != FORMAT_MESSAGE_MAX_WIDTH_MASK && column > width && lastSpace != std::string::npos) {
            out.replace(lastSpace, 1, "\r\n");
            // The characters after the break already belong to the new line. With width 4, "ab cd"
            // breaks at index 2 into "ab\r\ncd", six characters long, and column becomes 6 - 4 =
            // 2.
            column = out.size() - (lastSpace + 2);
            lastSpace = std::string::npos;
        }
    }
    return out;
}

// Hard breaks (%n) survive the width rule, so they are marked while the
// text is re-broken and put back after.
constexpr char kHardBreak = '\x01';

// Works in two passes over the text: the first collects the conversion of each insert, the second
// builds the output. Load has to run between them, because a va_list can be read just once and in
// order, while a message may use its inserts in any order or repeatedly.
bool Expand(std::string_view text, DWORD flags, va_list* args, std::string& out) {
    // Here '%' sequences stay in the text as written and args is not touched; the width rule still
    // applies.
    if (flags & FORMAT_MESSAGE_IGNORE_INSERTS) {
        out = ApplyWidth(std::string(text), flags & FORMAT_MESSAGE_MAX_WIDTH_MASK);
        return true;
    }
    std::map<int, std::string> formats;
    for (size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] != '%' || pos + 1 >= text.size()) continue;
        // Steps onto the character after '%', so that the second '%' of "%%1" is not taken for the
        // start of an insert.
        ++pos;
        if (text[pos] >= '1' && text[pos] <= '9') {
            std::optional<Insert> insert = ParseInsert(text, pos);
            if (!insert) return false;
            formats.emplace(insert->number, insert->format);
            // ParseInsert leaves pos after the insert and the loop adds one more, so pos goes back
            // by one to keep the next character.
            --pos;
        }
    }
    Arguments values(flags, args);
    if (!values.Load(formats)) return false;

    std::string body;
    for (size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c != '%') {
            body += c;
            continue;
        }
        // A lone '%' at the very end of the message is dropped.
        if (pos + 1 >= text.size()) break;
        const char next = text[++pos];
        switch (next) {
            // %0 ends the message: whatever follows it, such as a closing line break, is left out.
            case '0': out = ApplyWidth(body, flags & FORMAT_MESSAGE_MAX_WIDTH_MASK); goto done;
            case 'n': body += kHardBreak; break;
            case 'r': body += '\r'; break;
            case 't': body += '\t'; break;
            case 'b': body += ' '; break;
            default:
                if (next >= '1' && next <= '9') {
                    // The first pass has parsed this same insert successfully, so the result holds
                    // a value here.
                    std::optional<Insert> insert = ParseInsert(text, pos);
                    body += values.Format(*insert);
                    --pos;
                } else {
                    // "%%", "% ", "%." and "%!" stand for the character.
                    body += next;
                }
        }
    }
    out = ApplyWidth(body, flags & FORMAT_MESSAGE_MAX_WIDTH_MASK);
done:
    std::string result;
    for (char ch : out) {
        if (ch == kHardBreak) {
            result += "\r\n";
        } else {
            result += ch;
        }
    }
    out.swap(result);
    return true;
}

// The text of message dwMessageId in the module's string table.
std::optional<std::string> ModuleMessage(HMODULE module, DWORD id) {
    // String table ids are 16 bits wide.
    if (id > 0xFFFF) return std::nullopt;
    LPWSTR text = nullptr;
    // A buffer size of 0 makes LoadStringW store a pointer to the string itself in text. That
    // string has no terminator, so the returned length must go along with it.
    const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) return std::nullopt;
    return platform::Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

}  // namespace

// Picks the message, expands it, then delivers it in the caller's buffer or a new block. The
// result is the length without the terminator, or 0 with the last error set on failure.
extern "C" DWORD WINAPI FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD,
                                       LPSTR lpBuffer, DWORD nSize, va_list* Arguments) {
    if (lpBuffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::optional<std::string> message;
    // When both source flags are given, the string takes precedence over the module.
    if (dwFlags & FORMAT_MESSAGE_FROM_STRING) {
        if (lpSource == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        message = static_cast<const char*>(lpSource);
    } else if (dwFlags & FORMAT_MESSAGE_FROM_HMODULE) {
        message = ModuleMessage(static_cast<HMODULE>(const_cast<void*>(lpSource)), dwMessageId);
    }
    if (!message) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    std::string text;
    if (!Expand(*message, dwFlags, Arguments, text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const DWORD length = static_cast<DWORD>(text.size());
    if (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // nSize acts as a minimum here: a text of 3 characters with nSize 100 gets 100 bytes, and
        // with nSize 0 it gets 4.
        const SIZE_T bytes = std::max<SIZE_T>(length + 1, nSize);
        auto* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, bytes));
        if (block == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        // With this flag lpBuffer is the address of the caller's pointer, which receives the
        // block. The caller then owns it and releases it with LocalFree.
        std::memcpy(block, text.c_str(), length + 1);
        *reinterpret_cast<LPSTR*>(lpBuffer) = block;
        return length;
    }
    // A text that doesn't fit is refused rather than cut: "abc" needs nSize to be at least 4, and
    // lpBuffer stays untouched otherwise.
    if (length + 1 > nSize) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpBuffer, text.c_str(), length + 1);
    return length;
}
