/*
 * Turns the mail settings into INI text and back, and keeps that text Base64-encoded in the
 * folder's file. One table of keys drives both directions, so a setting added there is both
 * written and read. The password goes through the protector on its way in and out; the text
 * functions themselves only carry the stored form.
 */
#include "shared-app/mail/mail_settings_file.h"

#include "platform/files/profile_file.h"
#include "platform/files/whole_file.h"
#include "platform/net/base64.h"

#include <array>
#include <string_view>
#include <utility>

namespace kelmo {
namespace {

struct Key {
    const char* section;
    const char* key;
    // A pointer to the member, so the loops can reach each setting without naming it.
    std::string MailSettings::*value;
};

// In the order the file holds them; [TLS] last, so that older readers, which
// read only the keys they know, are not disturbed.
const std::array<Key, 8> kKeys{{
    {"cbEReminder", "Checked", &MailSettings::enabled},
    {"SMTPServer", "Edit", &MailSettings::server},
    {"Port", "Edit", &MailSettings::port},
    {"From", "Edit", &MailSettings::from},
    {"Auth", "Checked", &MailSettings::auth},
    {"User", "Edit", &MailSettings::user},
    {"Password", "Edit", &MailSettings::password},
    {"TLS", "Checked", &MailSettings::requireEncryption},
}};

// One line of the INI cannot hold a line break.
std::string oneLine(std::string value) {
    // A break inside a value would start a new line, which could then be read as a key or section
    // of its own. Each character is replaced singly, so "\r\n" becomes two spaces.
    for (char& c : value) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return value;
}

} // namespace

std::string mailSettingsText(const MailSettings& settings, const std::string& storedPassword) {
    std::string text;
    for (const Key& key : kKeys) {
        // The password row takes the protected form passed in, so the settings' own plain password
        // does not enter the text.
        const std::string& value =
            key.value == &MailSettings::password ? storedPassword : settings.*key.value;
        text += std::string("[") + key.section + "]\r\n" + key.key + "=" + oneLine(value) + "\r\n";
    }
    return text;
}

MailSettings parseMailSettingsText(std::string_view text) {
    const ProfileFile ini({}, text, {});
    MailSettings settings;
    for (const Key& key : kKeys)
        settings.*key.value = ini.readString(key.section, key.key, "");
    // Only a missing key is filled in; a stored "No" stays "No".
    if (!ini.valueExists("TLS", "Checked"))
        settings.requireEncryption = "Yes";
    return settings;
}

std::optional<MailSettings> readMailSettings(const std::filesystem::path& folder,
                                             const SecretProtector& protector) {
    std::error_code ignored;
    std::filesystem::remove(folder / kPlainMailSettingsFile, ignored);
    const std::optional<std::string> bytes = readWholeFile(folder / kMailSettingsFile);
    if (!bytes)
        return std::nullopt;
    // Text that does not decode is parsed as empty, so the settings come back blank apart from
    // requireEncryption, which becomes "Yes".
    const std::optional<std::string> text = base64Decode(*bytes);
    MailSettings settings = parseMailSettingsText(text ? *text : std::string());
    settings.password = protector.reveal(settings.password);
    return settings;
}

void writeMailSettings(const std::filesystem::path& folder, const MailSettings& settings,
                       const SecretProtector& protector) {
    std::error_code ignored;
    std::filesystem::remove(folder / kPlainMailSettingsFile, ignored);
    // Protection comes before the writer is opened, so if it throws, the file has not been
    // touched. An empty password is stored empty, without the protector.
    const std::string stored =
        settings.password.empty() ? std::string() : protector.protect(settings.password);
    const std::filesystem::path file = folder / kMailSettingsFile;
    WholeFileWriter writer(file, 0600);
    writer.write(base64Encode(mailSettingsText(settings, stored)));
    writer.commit();
}

} // namespace kelmo
