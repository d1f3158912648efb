/*
 * Turns a password into one line of marked text and back. Protecting makes the key's folder, reads
 * or creates the key, seals the text and encodes the result; revealing undoes these steps but only
 * reads the key. Both directions share one byte layout, nonce then ciphertext then tag. They
 * differ in failure: protecting throws, while revealing gives an empty string.
 */
#include "platform/secrets/secret_protector.h"

#include "platform/files/whole_file.h"
#include "platform/net/base64.h"
#include "platform/secrets/key_file.h"
#include "platform/secrets/private_folder.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace kelmo {
namespace {

// Both sizes, in bytes, are part of the stored format: with another value here, passwords stored
// earlier no longer open.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext() {
    return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

const unsigned char* bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

// The mark is authenticated with the value, so a sealed value cannot be
// passed off under another format later.
bool addMark(EVP_CIPHER_CTX* context, bool encrypt) {
    int length = 0;
    const std::string_view mark = SecretProtector::kProtectedMark;
    // A null output buffer makes OpenSSL take the input as additional authenticated data, so this
    // has to run after the init and before the text.
    return (encrypt ? EVP_EncryptUpdate : EVP_DecryptUpdate)(context, nullptr, &length, bytes(mark),
                                                             int(mark.size())) == 1;
}

std::string seal(const SecretKey& key, std::string_view plain) {
    // A password of 5 bytes gives 12 + 5 + 16 = 33 bytes. The pointers below go into this buffer,
    // so it must keep its size while they are in use.
    std::string sealed(kNonceSize + plain.size() + kTagSize, '\0');
    unsigned char* nonce = bytes(sealed);
    unsigned char* cipher = nonce + kNonceSize;
    unsigned char* tag = cipher + plain.size();
    CipherContext context = newContext();
    int length = 0;
    // The nonce is drawn before the init that uses it, and the tag exists only after the final
    // step. GCM needs a new nonce for each value under the same key.
    if (!context || RAND_bytes(nonce, kNonceSize) != 1 ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        !addMark(context.get(), true) ||
        EVP_EncryptUpdate(context.get(), cipher, &length, bytes(plain), int(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), cipher + length, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) != 1)
        throw SecretError("The password could not be protected");
    return sealed;
}

std::string open(const SecretKey& key, std::string sealed) {
    // Shorter input would make the subtraction below wrap around; exactly 28 bytes is a sealed
    // empty password.
    if (sealed.size() < std::size_t(kNonceSize + kTagSize))
        return {};
    const std::size_t cipherSize = sealed.size() - kNonceSize - kTagSize;
    unsigned char* nonce = bytes(sealed);
    unsigned char* cipher = nonce + kNonceSize;
    unsigned char* tag = cipher + cipherSize;
    std::string plain(cipherSize, '\0');
    CipherContext context = newContext();
    int length = 0;
    // The final step checks the tag set just before it. Until it succeeds the decrypted bytes are
    // unverified, so a failure returns none of them.
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        !addMark(context.get(), false) ||
        EVP_DecryptUpdate(context.get(), bytes(plain), &length, cipher, int(cipherSize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) != 1 ||
        EVP_DecryptFinal_ex(context.get(), bytes(plain) + length, &length) != 1)
        return {};
    return plain;
}

} // namespace

SecretProtector::SecretProtector(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {
}

SecretProtector SecretProtector::forCurrentUser() {
    return SecretProtector(userConfigFolder() / "secret.key");
}

bool SecretProtector::isProtected(std::string_view stored) {
    return stored.starts_with(kProtectedMark);
}

std::string SecretProtector::protect(std::string_view plain) const {
    try {
        // The folder comes first because the key file is made inside it; its FileError is passed
        // on as the SecretError that callers expect.
        makePrivateFolder(keyFile_.parent_path());
    } catch (const FileError& error) {
        throw SecretError(error.what());
    }
    const SecretKey key = readOrMakeKeyFile(keyFile_);
    return std::string(kProtectedMark) + base64Encode(seal(key, plain));
}

std::string SecretProtector::reveal(std::string_view stored) const {
    if (!isProtected(stored))
        return std::string(stored);
    const std::optional<std::string> sealed = base64Decode(stored.substr(kProtectedMark.size()));
    if (!sealed)
        return {};
    try {
        const std::optional<SecretKey> key = readKeyFile(keyFile_);
        return key ? open(*key, *sealed) : std::string();
    } catch (const SecretError&) {
        return {};
    }
}

} // namespace kelmo
