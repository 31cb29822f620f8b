/*
 * Checks an Ed25519 signature over a short text that names a package, its version and its SHA-256
 * digest. Verify hashes the file and takes the name from its path; VerifyDigest decodes the
 * signature, rebuilds the signed text and has OpenSSL compare them under the key. The built-in key
 * is chosen once per process from the build's settings and kept together with the reason when
 * there is none.
 */
#include "client/startup/update/CUpdatePackageSignature.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "client/platform/CTestBuild.h"

#ifndef KTV_UPDATE_SIGNING_PUBLIC_KEY
#define KTV_UPDATE_SIGNING_PUBLIC_KEY ""
#endif

namespace {

constexpr size_t kSignatureBytes = 64;
constexpr const char* kManifestFormat = "ketrapoker-update-manifest 1";

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Two digits make a byte, high half first: "3f" gives 3 << 4 | 15 = 63.
bool ParseKey(const std::string& hex, CUpdatePackageSignature::PublicKey& key)
{
    if (hex.size() != 2 * key.size())
        return false;
    for (size_t i = 0; i < key.size(); ++i) {
        const int hi = HexDigit(hex[2 * i]);
        const int lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        key[i] = static_cast<unsigned char>(hi << 4 | lo);
    }
    return true;
}

bool IsDottedDigits(const std::string& version)
{
    if (version.empty() || version.front() == '.')
        return false;
    char previous = '.';
    for (char c : version) {
        // Refuses an empty part between dots, as in "1..2".
        if (c == '.' && previous == '.')
            return false;
        if (c != '.' && (c < '0' || c > '9'))
            return false;
        previous = c;
    }
    return true;
}

struct SKeyChoice {
    std::optional<CUpdatePackageSignature::PublicKey> key;
    std::string strWhy;
};

const SKeyChoice& BuiltInChoice()
{
    // A function-local static is initialised once, even when threads race for it, so the
    // references handed out by BuiltInKey and BuiltInKeyProblem stay valid and belong to the same
    // choice.
    static const SKeyChoice choice = [] {
        SKeyChoice result;
        result.key = CUpdatePackageSignature::SelectKey(KTV_UPDATE_SIGNING_PUBLIC_KEY, CTestBuild::IsTestBuild(),
                                                        result.strWhy);
        return result;
    }();
    return choice;
}

} // namespace

// A test build takes the sandbox key and ignores configuredHex. Any other build needs a
// well-formed configured key that is not the sandbox's; otherwise the result is empty and strWhy
// says why.
std::optional<CUpdatePackageSignature::PublicKey> CUpdatePackageSignature::SelectKey(const std::string& configuredHex,
                                                                                     bool bTestBuild,
                                                                                     std::string& strWhy)
{
    strWhy.clear();
    PublicKey key{};
    if (bTestBuild) {
        ParseKey(SANDBOX_TEST_KEY_HEX, key);
        return key;
    }
    if (configuredHex.empty()) {
        strWhy = "this build has no update-signing key (KTV_UPDATE_SIGNING_PUBLIC_KEY)";
        return std::nullopt;
    }
    if (!ParseKey(configuredHex, key)) {
        strWhy = "this build's update-signing key is not 64 hexadecimal digits";
        return std::nullopt;
    }
    PublicKey sandbox{};
    // Compared as bytes, so spelling the digits in upper or lower case makes no difference.
    if (ParseKey(SANDBOX_TEST_KEY_HEX, sandbox) && key == sandbox) {
        strWhy = "this build names the sandbox's test key, which only a test build (KTV_TEST_BUILD) trusts";
        return std::nullopt;
    }
    return key;
}

const std::optional<CUpdatePackageSignature::PublicKey>& CUpdatePackageSignature::BuiltInKey()
{
    return BuiltInChoice().key;
}

const std::string& CUpdatePackageSignature::BuiltInKeyProblem()
{
    return BuiltInChoice().strWhy;
}

std::string CUpdatePackageSignature::Manifest(const std::string& name, const std::string& version,
                                              const Digest& digest)
{
    // The text is line based, so a line break in the name could add a field of its own. An empty
    // result means refused, and VerifyDigest treats it so.
    if (name.empty() || name.find_first_of("/\r\n") != std::string::npos || name == "." || name == ".." ||
        !IsDottedDigits(version))
        return std::string();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0xf];
    }
    // These bytes are what the signature covers: a change of order, spacing or digit case here
    // makes existing signatures fail.
    return std::string(kManifestFormat) + "\nname " + name + "\nversion " + version + "\nsha256 " + hex + "\n";
}

bool CUpdatePackageSignature::FileDigest(const std::string& path, Digest& digest)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bOk = DescriptorDigest(fd, digest);
    close(fd);
    return bOk;
}

// Reads with pread at its own offset, so the descriptor's file position neither matters nor moves.
// The descriptor stays open and remains the caller's to close.
bool CUpdatePackageSignature::DescriptorDigest(int fd, Digest& digest)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> spCtx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (fd < 0 || !spCtx || EVP_DigestInit_ex(spCtx.get(), EVP_sha256(), nullptr) != 1)
        return false;
    unsigned char buffer[1 << 16];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = pread(fd, buffer, sizeof(buffer), offset);
        // A signal interrupted the read before any data came; offset is unchanged, so the same
        // block is read again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (EVP_DigestUpdate(spCtx.get(), buffer, static_cast<size_t>(n)) != 1)
            return false;
        offset += n;
    }
    unsigned int nLength = 0;
    return EVP_DigestFinal_ex(spCtx.get(), digest.data(), &nLength) == 1 && nLength == digest.size();
}

bool CUpdatePackageSignature::DecodeBase64(const std::string& text, std::string& bytes)
{
    bytes.clear();
    if (text.empty() || text.size() % 4 != 0)
        return false;
    for (char c : text) {
        const bool bOk = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                         c == '/' || c == '=';
        if (!bOk)
            return false;
    }
    std::string out(text.size() / 4 * 3, '\0');
    // EVP_DecodeBlock counts padding as decoded zero bytes, which are cut off below. A 64-byte
    // signature is 88 characters ending in two "=": 66 bytes come back, and less 2 that leaves 64.
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0)
        return false;
    size_t nPadding = 0;
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        ++nPadding;
    if (nPadding > 2 || static_cast<size_t>(n) < nPadding)
        return false;
    out.resize(static_cast<size_t>(n) - nPadding);
    bytes = std::move(out);
    return true;
}

bool CUpdatePackageSignature::VerifyDigest(const Digest& digest, const std::string& name, const std::string& version,
                                           const std::string& signatureBase64, const PublicKey& key)
{
    std::string signature;
    if (!DecodeBase64(signatureBase64, signature) || signature.size() != kSignatureBytes)
        return false;
    const std::string manifest = Manifest(name, version, digest);
    if (manifest.empty())
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> spKey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> spCtx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest type is given and the whole manifest goes in with
    // one call.
    if (!spKey || !spCtx || EVP_DigestVerifyInit(spCtx.get(), nullptr, nullptr, nullptr, spKey.get()) != 1)
        return false;
    // Only 1 means a valid signature; 0 and negative values are both failures.
    return EVP_DigestVerify(spCtx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            reinterpret_cast<const unsigned char*>(manifest.data()), manifest.size()) == 1;
}

bool CUpdatePackageSignature::Verify(const std::string& path, const std::string& version,
                                     const std::string& signatureBase64, const PublicKey& key)
{
    Digest digest{};
    if (!FileDigest(path, digest))
        return false;
    // The signed name is compared through the file's own name on disk, so a renamed package no
    // longer verifies.
    return VerifyDigest(digest, std::filesystem::path(path).filename().string(), version, signatureBase64, key);
}
