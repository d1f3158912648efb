#pragma once
// The SMTP settings of reminder e-mails, ".\zazevi.dat" in the program
// folder: the Base64 text of a small INI file, apart from the program's
// settings file. The INI is built and read in memory only; the password in it
// is always protected for the user who saved it.
#include "platform/secrets/secret_protector.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kelmo {

inline constexpr const char* kMailSettingsFile = "zazevi.dat";
// A plain copy that older versions kept beside it for a moment; never written.
inline constexpr const char* kPlainMailSettingsFile = "zazeviorig.dat";

// The values as text, in the code page, as the options window shows them.
struct MailSettings {
    std::string enabled;  // [cbEReminder] Checked: "Yes" or "No"
    std::string server;   // [SMTPServer] Edit
    std::string port;     // [Port] Edit
    std::string from;     // [From] Edit
    std::string auth;     // [Auth] Checked: "Yes" or "No"
    std::string user;     // [User] Edit
    std::string password; // [Password] Edit, in clear here
    // [TLS] Checked: "Yes" (a missing key reads so) unless the user allows a
    // password to go to a server that offers no encryption.
    std::string requireEncryption = "Yes";

    bool operator==(const MailSettings&) const = default;
};

// The settings of the folder's file; nullopt without the file. A text that is
// not Base64, or keys that are missing, read as empty values; a password that
// cannot be unprotected reads empty. A plain copy left beside it is removed.
// Throws FileError when the file exists but cannot be read.
std::optional<MailSettings> readMailSettings(const std::filesystem::path& folder,
                                             const SecretProtector& protector);

// Replaces the folder's file whole (readable by its owner alone). Throws
// FileError or SecretError; the old file then stays as it was.
void writeMailSettings(const std::filesystem::path& folder, const MailSettings& settings,
                       const SecretProtector& protector);

// The INI text inside the file, and back.
std::string mailSettingsText(const MailSettings& settings, const std::string& storedPassword);
MailSettings parseMailSettingsText(std::string_view text);

} // namespace kelmo
