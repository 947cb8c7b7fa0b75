// MIME composition: headers, quoted-printable text, base64 attachments.
#include "MimeMessage.h"

#include <cstdio>
#include <ctime>
#include <random>

namespace platform::mapi {
namespace {

bool IsPlainAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// Header text never carries a line break of its own.
std::string OneLine(const std::string& s) {
    std::string out;
    for (char c : s) out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

std::string Base64(const std::string& data, size_t lineLength) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t column = 0;
    for (size_t i = 0; i < data.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(data[i]) << 16;
        if (i + 1 < data.size()) v |= static_cast<unsigned char>(data[i + 1]) << 8;
        if (i + 2 < data.size()) v |= static_cast<unsigned char>(data[i + 2]);
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < data.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < data.size() ? digits[v & 63] : '=';
        column += 4;
        if (lineLength && column >= lineLength && i + 3 < data.size()) {
            out += "\r\n";
            column = 0;
        }
    }
    return out;
}

// An encoded word (RFC 2047) for header text that is not plain ASCII.
std::string HeaderText(const std::string& s) {
    std::string line = OneLine(s);
    if (IsPlainAscii(line)) return line;
    return "=?utf-8?B?" + Base64(line, 0) + "?=";
}

std::string AddressList(const std::vector<MailAddress>& list) {
    std::string out;
    for (const MailAddress& a : list) {
        if (!out.empty()) out += ", ";
        std::string name = OneLine(a.name);
        if (name.empty() || name == a.address) {
            out += OneLine(a.address);
        } else if (IsPlainAscii(name)) {
            std::string quoted;
            for (char c : name) {
                if (c == '"' || c == '\\') quoted += '\\';
                quoted += c;
            }
            out += "\"" + quoted + "\" <" + OneLine(a.address) + ">";
        } else {
            out += HeaderText(name) + " <" + OneLine(a.address) + ">";
        }
    }
    return out;
}

// Quoted-printable (RFC 2045) of text whose line ends are CR LF.
std::string QuotedPrintable(const std::string& text) {
    std::string normalised;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            normalised += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            normalised += "\r\n";
        } else {
            normalised += text[i];
        }
    }
    std::string out;
    size_t column = 0;
    auto put = [&](const std::string& piece) {
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += piece.size();
    };
    for (size_t i = 0; i < normalised.size(); ++i) {
        const auto c = static_cast<unsigned char>(normalised[i]);
        if (c == '\r' && i + 1 < normalised.size() && normalised[i + 1] == '\n') {
            out += "\r\n";
            column = 0;
            ++i;
            continue;
        }
        const bool lineEnds = i + 1 == normalised.size() || normalised[i + 1] == '\r';
        if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lineEnds)) {
            put(std::string(1, static_cast<char>(c)));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "=%02X", c);
            put(escaped);
        }
    }
    return out;
}

std::string ContentTypeOf(const std::string& name) {
    static const struct {
        const char* extension;
        const char* type;
    } types[] = {{".pdf", "application/pdf"}, {".rtf", "application/rtf"}, {".htm", "text/html"},
                 {".html", "text/html"},      {".txt", "text/plain"},      {".jpg", "image/jpeg"},
                 {".jpeg", "image/jpeg"},     {".png", "image/png"},       {".gif", "image/gif"},
                 {".xml", "application/xml"}, {".zip", "application/zip"}};
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        std::string extension = name.substr(dot);
        for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        for (const auto& t : types)
            if (extension == t.extension) return t.type;
    }
    return "application/octet-stream";
}

// The file-name parameter: quoted when plain ASCII, else in the form of
// RFC 2231 (utf-8, percent escapes).
std::string FileNameParameter(const char* parameter, const std::string& name) {
    if (IsPlainAscii(name) && name.find_first_of("\"\\") == std::string::npos)
        return std::string(parameter) + "=\"" + name + "\"";
    std::string out = std::string(parameter) + "*=utf-8''";
    for (unsigned char c : name) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
            c == '_') {
            out += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

std::string DateHeader() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday], utc.tm_mday,
                  months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

}  // namespace

std::string ComposeMime(const MailMessage& message) {
    std::string out;
    out += "MIME-Version: 1.0\r\n";
    out += "Date: " + DateHeader() + "\r\n";
    if (!message.from.address.empty()) out += "From: " + AddressList({message.from}) + "\r\n";
    if (!message.to.empty()) out += "To: " + AddressList(message.to) + "\r\n";
    if (!message.cc.empty()) out += "Cc: " + AddressList(message.cc) + "\r\n";
    if (!message.bcc.empty()) out += "Bcc: " + AddressList(message.bcc) + "\r\n";
    out += "Subject: " + HeaderText(message.subject) + "\r\n";
    out += "X-Unsent: 1\r\n";

    const std::string textPart = "Content-Type: text/plain; charset=utf-8\r\n"
                                 "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
                                 QuotedPrintable(message.body) + "\r\n";
    if (message.attachments.empty()) return out + textPart;

    // "=_" never occurs in quoted-printable or base64 text.
    std::random_device random;
    char boundary[48];
    std::snprintf(boundary, sizeof boundary, "=_mail_%08x%08x", random(), random());
    out += std::string("Content-Type: multipart/mixed; boundary=\"") + boundary + "\"\r\n\r\n";
    out += "This is a message in MIME format.\r\n";
    out += std::string("--") + boundary + "\r\n" + textPart;
    for (const MailAttachment& a : message.attachments) {
        out += std::string("--") + boundary + "\r\n";
        out += "Content-Type: " + ContentTypeOf(a.displayName) + "; " + FileNameParameter("name", a.displayName) + "\r\n";
        out += "Content-Disposition: attachment; " + FileNameParameter("filename", a.displayName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += Base64(a.contents, 76) + "\r\n";
    }
    out += std::string("--") + boundary + "--\r\n";
    return out;
}

}  // namespace platform::mapi
