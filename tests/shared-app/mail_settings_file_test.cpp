// ".\zazevi.dat": Base64 of an INI built in memory, the password protected,
// never a plain copy on disk, and a failed save that keeps the old file.
#include "platform/files/whole_file.h"
#include "platform/net/base64.h"
#include "shared-app/mail/mail_settings_file.h"
#include "tests/shared-app/calendar_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kelmo {
namespace {

class MailSettingsFile : public testing::Test {
protected:
    std::filesystem::path folder() const { return dir.Path(); }
    std::string file() const { return dir.File(kMailSettingsFile); }

    // The password holds one byte above 0x7F, so the round trip also covers text that is not
    // ASCII. The \xE9 escape ends where it should because s is no hex digit.
    static MailSettings sample() {
        return {"Yes", "smtp.kelmo.test", "587", "me@kelmo.test", "Yes", "me", "s\xE9same", "Yes"};
    }

    // Members are built in this order and destroyed in reverse: protector takes its path from
    // keys, so keys must stay declared above it.
    test::TestFolder dir;
    test::TestFolder keys;
    SecretProtector protector{keys.Path() / "key"};
};

TEST_F(MailSettingsFile, SettingsRoundTripWithThePasswordNeverInClear) {
    writeMailSettings(folder(), sample(), protector);
    EXPECT_EQ(readMailSettings(folder(), protector), sample());
    const std::string ini = *base64Decode(test::Bytes(file()));
    EXPECT_EQ(ini.find("s\xE9same"), std::string::npos);
    // rfind from position 0 can match only at the start, so this tests a prefix: the INI opens
    // with these two sections in this order.
    EXPECT_EQ(ini.rfind("[cbEReminder]\r\nChecked=Yes\r\n[SMTPServer]\r\n", 0), 0u);
    EXPECT_NE(ini.find("[Password]\r\nEdit=kelmo-protected:"), std::string::npos);
    EXPECT_TRUE(ini.ends_with("[TLS]\r\nChecked=Yes\r\n"));
    struct stat status {};
    ASSERT_EQ(::stat(file().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(folder() / kPlainMailSettingsFile));
}

TEST_F(MailSettingsFile, OlderFilesReadWithOrWithoutLineBreaksAndPlainPasswords) {
    const std::string ini = "[cbEReminder]\r\nChecked=Yes\r\n[Port]\r\nEdit=25\r\n"
                            "[Auth]\r\nChecked=Yes\r\n[Password]\r\nEdit=plain\r\n";
    std::string wrapped = base64Encode(ini);
    // A line is 76 characters plus two for its break, hence the step of 78. The 90 bytes of INI
    // give 120 characters, so one break goes in at 76 and 44 characters follow it.
    for (std::size_t at = 76; at < wrapped.size(); at += 78)
        wrapped.insert(at, "\r\n");
    for (const std::string& text : {base64Encode(ini), wrapped}) {
        writeFileAtomically(file(), text);
        const std::optional<MailSettings> read = readMailSettings(folder(), protector);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->enabled, "Yes");
        EXPECT_EQ(read->port, "25");
        EXPECT_EQ(read->server, "");
        EXPECT_EQ(read->password, "plain");
        EXPECT_EQ(read->requireEncryption, "Yes") << "a file without [TLS] asks for encryption";
    }
    // Reading and saving again is what converts an old file: the plain password leaves the stored
    // text but still reads back.
    writeMailSettings(folder(), *readMailSettings(folder(), protector), protector);
    EXPECT_EQ(base64Decode(test::Bytes(file()))->find("plain"), std::string::npos);
    EXPECT_EQ(readMailSettings(folder(), protector)->password, "plain");
}

TEST_F(MailSettingsFile, MissingDamagedAndForeignFilesKeepRemindersOff) {
    EXPECT_FALSE(readMailSettings(folder(), protector));
    writeFileAtomically(file(), "not base64 at all!");
    // Unlike a missing file, which gives no settings at all, a damaged one gives settings with
    // enabled empty.
    EXPECT_EQ(readMailSettings(folder(), protector)->enabled, "");
    // A password protected for another user or key reads empty.
    writeMailSettings(folder(), sample(), protector);
    test::TestFolder otherKeys;
    EXPECT_EQ(readMailSettings(folder(), SecretProtector(otherKeys.Path() / "key"))->password, "");
}

TEST_F(MailSettingsFile, AFailedSaveKeepsTheOldFileAndALeftoverPlainCopyGoes) {
    writeMailSettings(folder(), sample(), protector);
    const std::string before = test::Bytes(file());
    writeFileAtomically(folder() / kPlainMailSettingsFile, "[Password]\r\nEdit=secret\r\n");
    ::chmod(file().c_str(), 0400);
    MailSettings changed = sample();
    changed.server = "other.kelmo.test";
    // The file is read-only by now, so the save throws. The plain copy must be gone even so, which
    // means its removal cannot depend on the save succeeding.
    EXPECT_THROW(writeMailSettings(folder(), changed, protector), FileError);
    EXPECT_EQ(test::Bytes(file()), before);
    EXPECT_FALSE(std::filesystem::exists(folder() / kPlainMailSettingsFile));
}

TEST_F(MailSettingsFile, LineBreaksInAValueCannotMakeKeysOfTheirOwn) {
    MailSettings settings = sample();
    // Written as it stands, this value would put a second [Auth] with Checked=No into the INI,
    // ahead of the real one if that comes later.
    settings.server = "smtp.kelmo.test\r\n[Auth]\r\nChecked=No";
    writeMailSettings(folder(), settings, protector);
    EXPECT_EQ(readMailSettings(folder(), protector)->auth, "Yes");
}

} // namespace
} // namespace kelmo
