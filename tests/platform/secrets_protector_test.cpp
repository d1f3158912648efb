/*
 * Seals secrets with a key kept in a file and reveals them again, on real files in a temporary
 * folder. A protector is built from a path alone; the key file comes into being with the first
 * protect(), so a test either seals a value first and then alters the file, or puts something in
 * its place beforehand. The two directions fail differently: reveal() answers what it cannot open
 * with an empty string, while protect() throws SecretError when the key file is refused. The
 * helpers look at the key file's mode and bytes directly, without going through the protector.
 */
#include "platform/secrets/key_file.h"
#include "platform/secrets/secret_protector.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {
namespace {

class SecretsProtector : public testing::Test {
protected:
    std::filesystem::path file(const char* name) const {
        return std::filesystem::path(folder.path().toStdString()) / name;
    }
    // lstat() describes a link itself, not its target. The mask drops the file type bits, so a
    // folder with st_mode 040700 compares equal to 0700.
    static mode_t modeOf(const std::filesystem::path& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(path.c_str(), &status), 0);
        return status.st_mode & 07777;
    }
    static std::string contents(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Stands before protector, whose initialiser calls file() and needs the folder's path.
    QTemporaryDir folder;
    SecretProtector protector{file("secret.key")};
};

TEST_F(SecretsProtector, ValuesRoundTripAndNeverShowInClear) {
    // The length 15 is given because the text holds a NUL byte; it counts 14 characters and the
    // literal's closing NUL.
    for (const std::string& plain :
         {std::string(), std::string("s3cret pass"), std::string("\xE9t\xE9=;[x]\r\n\0end", 15)}) {
        const std::string sealed = protector.protect(plain);
        EXPECT_TRUE(SecretProtector::isProtected(sealed));
        EXPECT_EQ(sealed.find_first_of("\r\n"), std::string::npos);
        // An empty text is found at position 0 of every string, so this check would fail for it.
        if (!plain.empty()) {
            EXPECT_EQ(sealed.find(plain), std::string::npos);
        }
        EXPECT_EQ(protector.reveal(sealed), plain);
    }
    // Every sealing takes a fresh nonce.
    EXPECT_NE(protector.protect("same"), protector.protect("same"));
}

TEST_F(SecretsProtector, AValueWithoutTheMarkIsTheSecretItself) {
    EXPECT_FALSE(SecretProtector::isProtected("plain password"));
    EXPECT_EQ(protector.reveal("plain password"), "plain password");
    EXPECT_EQ(protector.reveal(""), "");
    // Only unmarked values are read as they are; nothing needs a key for them.
    EXPECT_FALSE(std::filesystem::exists(protector.keyFile()));
}

TEST_F(SecretsProtector, ChangedOrForeignValuesReadEmpty) {
    const std::string sealed = protector.protect("s3cret");
    std::string flipped = sealed;
    // Mark and length stay as they were. The new character is often Base64 too ('B' becomes 'C'),
    // but 'A' becomes '@'; the value must read empty either way.
    flipped[SecretProtector::kProtectedMark.size() + 20] ^= 1; // inside the ciphertext's Base64
    const std::string cases[] = {
        flipped,
        sealed.substr(0, sealed.size() - 4), // tag cut short
        std::string(SecretProtector::kProtectedMark) + "not*base64",
        std::string(SecretProtector::kProtectedMark),
        SecretProtector(file("other.key")).protect("s3cret"), // another user's key
    };
    for (const std::string& value : cases)
        EXPECT_EQ(protector.reveal(value), "") << value;
}

TEST_F(SecretsProtector, NoKeyFileRevealsNothingAndMakesNone) {
    const std::string sealed = protector.protect("s3cret");
    std::filesystem::remove(protector.keyFile());
    // A new key could not open a value sealed under the old one, so reveal() makes none, unlike
    // protect().
    EXPECT_EQ(protector.reveal(sealed), "");
    EXPECT_FALSE(std::filesystem::exists(protector.keyFile()));
}

TEST_F(SecretsProtector, TheKeyFileIsTheOwnersAloneWhateverTheUmask) {
    // The umask belongs to the whole process and is put back below. With 0 no requested bit is
    // held back; with 0377 a file created as 0600 would come out as 0400, so the mode must not
    // depend on creation alone.
    const mode_t old = ::umask(0);
    protector.protect("x");
    ::umask(0377);
    SecretProtector strict(file("strict.key"));
    const std::string sealed = strict.protect("y");
    ::umask(old);
    EXPECT_EQ(modeOf(protector.keyFile()), 0600u);
    EXPECT_EQ(modeOf(strict.keyFile()), 0600u);
    EXPECT_EQ(strict.reveal(sealed), "y");
    EXPECT_EQ(std::filesystem::file_size(protector.keyFile()), 32u);
}

TEST_F(SecretsProtector, TheKeyFolderIsMadePrivate) {
    // Two levels of folders are missing here, and protect() has to make both before it can write
    // the key.
    SecretProtector nested(file("config") / "kelmo" / "secret.key");
    EXPECT_EQ(nested.reveal(nested.protect("z")), "z");
    EXPECT_EQ(modeOf(file("config") / "kelmo"), 0700u);
}

TEST_F(SecretsProtector, AKeyFileOthersMayReadOrChangeIsRefused) {
    const std::string sealed = protector.protect("s3cret");
    // One extra bit is enough: 0602 lets others write but not read, and is refused like the
    // readable ones.
    for (const mode_t mode : {0644, 0660, 0602}) {
        ASSERT_EQ(::chmod(protector.keyFile().c_str(), mode), 0);
        EXPECT_EQ(protector.reveal(sealed), "") << std::oct << mode;
        EXPECT_THROW(protector.protect("new"), SecretError) << std::oct << mode;
    }
    // Write permission for the owner is not required. The old value opening again also shows that
    // the refusals left the key unchanged.
    ASSERT_EQ(::chmod(protector.keyFile().c_str(), 0400), 0);
    EXPECT_EQ(protector.reveal(sealed), "s3cret");
}

TEST_F(SecretsProtector, AKeyFileOfAnotherUserIsRefused) {
    const std::string sealed = protector.protect("s3cret");
    // The mode stays 0600 and root can open the file anyway, so the refusal has to come from the
    // owner.
    if (::chown(protector.keyFile().c_str(), ::geteuid() + 1, ::getegid()) != 0)
        GTEST_SKIP() << "giving a file away needs root";
    EXPECT_EQ(protector.reveal(sealed), "");
    EXPECT_THROW(protector.protect("new"), SecretError);
}

TEST_F(SecretsProtector, ADamagedKeyFileIsRefusedAndKept) {
    std::ofstream(protector.keyFile(), std::ios::binary) << "short";
    ::chmod(protector.keyFile().c_str(), 0600);
    EXPECT_THROW(protector.protect("new"), SecretError);
    EXPECT_EQ(contents(protector.keyFile()), "short");
}

TEST_F(SecretsProtector, NoKeyIsWrittenOrReadThroughALink) {
    // A link planted where the key goes, to a file of the attacker's choice
    // or to nowhere: the key is neither written there nor read from there.
    const std::filesystem::path target = file("target");
    std::ofstream(target) << "victim";
    std::filesystem::create_symlink(target, protector.keyFile());
    EXPECT_THROW(protector.protect("s3cret"), SecretError);
    EXPECT_EQ(contents(target), "victim");

    // This removes the link and not the file it points to.
    std::filesystem::remove(protector.keyFile());
    const std::filesystem::path dangling = file("made-by-the-link");
    std::filesystem::create_symlink(dangling, protector.keyFile());
    EXPECT_THROW(protector.protect("s3cret"), SecretError);
    EXPECT_FALSE(std::filesystem::exists(dangling));

    // A link to a real key is not followed either.
    std::filesystem::remove(protector.keyFile());
    // This key is valid in itself, so the link is the one reason left for the empty answer.
    SecretProtector real(file("real.key"));
    const std::string sealed = real.protect("s3cret");
    std::filesystem::create_symlink(real.keyFile(), protector.keyFile());
    EXPECT_EQ(protector.reveal(sealed), "");
}

TEST_F(SecretsProtector, AKeyThatIsNotARegularFileIsRefused) {
    // Owner and mode would pass for a key file; just the file type is wrong.
    std::filesystem::create_directory(protector.keyFile());
    ::chmod(protector.keyFile().c_str(), 0700);
    EXPECT_THROW(protector.protect("s3cret"), SecretError);
    EXPECT_THROW(readKeyFile(protector.keyFile()), SecretError);
}

} // namespace
} // namespace kelmo
