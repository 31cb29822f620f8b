#include "client/startup/update/CUpdatePackageSignature.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace {

constexpr size_t kSignatureBytes = 64;

// The build's setting, 64 hex digits (checked by the build).
constexpr const char* kBuiltInKeyHex = KTV_UPDATE_SIGNING_PUBLIC_KEY;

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

} // namespace

const CUpdatePackageSignature::PublicKey& CUpdatePackageSignature::BuiltInKey()
{
    static const PublicKey key = [] {
        PublicKey bytes{};
        for (size_t i = 0; i < bytes.size() && kBuiltInKeyHex[2 * i] && kBuiltInKeyHex[2 * i + 1]; ++i) {
            const int hi = HexDigit(kBuiltInKeyHex[2 * i]);
            const int lo = HexDigit(kBuiltInKeyHex[2 * i + 1]);
            if (hi < 0 || lo < 0)
                return PublicKey{}; // an all-zero key verifies nothing
            bytes[i] = static_cast<unsigned char>(hi << 4 | lo);
        }
        return bytes;
    }();
    return key;
}

bool CUpdatePackageSignature::FileDigest(const std::string& path, std::array<unsigned char, 32>& digest)
{
    std::unique_ptr<FILE, decltype(&fclose)> spFile(fopen(path.c_str(), "rb"), &fclose);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> spCtx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!spFile || !spCtx || EVP_DigestInit_ex(spCtx.get(), EVP_sha256(), nullptr) != 1)
        return false;
    unsigned char buffer[1 << 16];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof(buffer), spFile.get())) > 0) {
        if (EVP_DigestUpdate(spCtx.get(), buffer, n) != 1)
            return false;
    }
    if (ferror(spFile.get()))
        return false;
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

bool CUpdatePackageSignature::Verify(const std::string& path, const std::string& signatureBase64,
                                     const PublicKey& key)
{
    std::string signature;
    if (!DecodeBase64(signatureBase64, signature) || signature.size() != kSignatureBytes)
        return false;
    std::array<unsigned char, 32> digest{};
    if (!FileDigest(path, digest))
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> spKey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> spCtx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!spKey || !spCtx || EVP_DigestVerifyInit(spCtx.get(), nullptr, nullptr, nullptr, spKey.get()) != 1)
        return false;
    return EVP_DigestVerify(spCtx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            digest.data(), digest.size()) == 1;
}
