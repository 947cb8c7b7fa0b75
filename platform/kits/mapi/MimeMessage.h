// A mail message in the standard MIME form (internal to the mail kit).
#pragma once
#include <string>
#include <vector>

namespace platform::mapi {

struct MailAddress {
    std::string name;     // UTF-8, may be empty
    std::string address;  // bare address
};

struct MailAttachment {
    std::string displayName;  // UTF-8
    std::string contents;     // the file's bytes
};

struct MailMessage {
    std::string subject;  // UTF-8
    std::string body;     // UTF-8
    MailAddress from;
    std::vector<MailAddress> to, cc, bcc;
    std::vector<MailAttachment> attachments;
};

// The message as RFC 5322 text with CR LF line ends: a text part in UTF-8
// (quoted-printable), then each attachment in base64 under its name.  It is
// marked unsent, so that mail programs open it as a draft.
std::string ComposeMime(const MailMessage& message);

}  // namespace platform::mapi
