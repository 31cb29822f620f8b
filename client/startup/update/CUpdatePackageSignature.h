#pragma once
// Checks an update package against its detached signature: Ed25519 over the package's manifest (its file name, its
// version and the SHA-256 of its bytes), verified with the public key built into the client. A build trusts the key
// its build setting names, the sandbox's test key only when it is a test build, and none without a setting: nothing
// downloaded runs unless this answers true.

#include <array>
#include <optional>
#include <string>

class CUpdatePackageSignature {
public:
    using PublicKey = std::array<unsigned char, 32>;
    using Digest = std::array<unsigned char, 32>;

    // The public half of the sandbox's test key (sandbox/update/update-signing-key.pem).
    static constexpr const char* SANDBOX_TEST_KEY_HEX =
        "2ae9bcbd65d151fcde92118d756afa2573397bef473a49582e07f56c042e71bd";

    // The key this build trusts, or none; BuiltInKeyProblem says why there is none.
    static const std::optional<PublicKey>& BuiltInKey();
    static const std::string& BuiltInKeyProblem();
    // The choice behind BuiltInKey: configuredHex is the build setting (64 hex digits, or empty).
    static std::optional<PublicKey> SelectKey(const std::string& configuredHex, bool bTestBuild, std::string& strWhy);

    // The signed text: one line each for the format, the package's file name, its version and its digest (hex).
    // Empty when the name or the version cannot be written in it (a name with "/" or a line end, a version that is
    // not dotted digits).
    static std::string Manifest(const std::string& name, const std::string& version, const Digest& digest);

    // The package's SHA-256 digest; false when the file cannot be read. The descriptor is read from its start.
    static bool FileDigest(const std::string& path, Digest& digest);
    static bool DescriptorDigest(int fd, Digest& digest);

    // signatureBase64: the version file's "sig" (64 bytes, base64), made over the manifest of name, version and
    // digest. False for a missing, malformed or wrong signature.
    static bool VerifyDigest(const Digest& digest, const std::string& name, const std::string& version,
                             const std::string& signatureBase64, const PublicKey& key);
    // The same for a file, named by the last part of its path; false also for an unreadable file.
    static bool Verify(const std::string& path, const std::string& version, const std::string& signatureBase64,
                       const PublicKey& key);

    // Base64 to bytes; false on characters outside the alphabet or a bad length.
    static bool DecodeBase64(const std::string& text, std::string& bytes);
};
