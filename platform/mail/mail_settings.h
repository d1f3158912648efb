#pragma once
// The SMTP settings of reminder e-mails as the options window shows them and
// the settings file keeps them: text, in the code page.
#include <string>
#include <string_view>

namespace kelmo {

// The values of an event's FThrough: which program sends its reminder e-mail.
inline constexpr std::string_view kUserMailServer = "User's mail server";
inline constexpr std::string_view kManagerMailServer = "Manager's mail server";

struct MailSettings {
    std::string enabled; // "Yes" when reminder e-mails are on, else "No"
    std::string server;  // host name or address of the SMTP server
    std::string port;    // decimal text
    std::string from;    // sender address
    std::string auth;    // "Yes" when the server requires authentication, else "No"
    std::string user;
    std::string password; // in clear here; protected in the file
    // "Yes" unless the user allows mail, and a password, to go to a server
    // that offers no encryption.
    std::string requireEncryption = "Yes";

    bool operator==(const MailSettings&) const = default;
};

} // namespace kelmo
