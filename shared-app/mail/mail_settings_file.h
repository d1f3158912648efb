#pragma once
// The SMTP settings of reminder e-mails, ".\zazevi.dat" in the program
// folder: the Base64 text of a small INI file, apart from the program's
// settings file. The INI is built and read in memory only; the password in it
// is always protected for the user who saved it.
#include "platform/mail/mail_settings.h"
#include "platform/secrets/secret_protector.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kelmo {

inline constexpr const char* kMailSettingsFile = "zazevi.dat";
// A plain copy that older versions kept beside it for a moment; never written.
inline constexpr const char* kPlainMailSettingsFile = "zazeviorig.dat";

// [TLS] Checked holds requireEncryption; it comes last, and a missing key
// reads "Yes".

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
