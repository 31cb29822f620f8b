#pragma once
// Checks an update package against its detached signature: Ed25519 over the SHA-256 digest of the package's
// bytes, verified with the public key built into the client. Nothing downloaded runs unless this answers true.

#include <array>
#include <string>

class CUpdatePackageSignature {
public:
    using PublicKey = std::array<unsigned char, 32>;

    // The release signing key's public half.
    static const PublicKey& BuiltInKey();

    // The package's SHA-256 digest; false when the file cannot be read.
    static bool FileDigest(const std::string& path, std::array<unsigned char, 32>& digest);

    // signatureBase64: the version file's "sig" (64 bytes, base64). False for a missing, malformed or wrong
    // signature and for an unreadable file.
    static bool Verify(const std::string& path, const std::string& signatureBase64,
                       const PublicKey& key = BuiltInKey());

    // Base64 to bytes; false on characters outside the alphabet or a bad length.
    static bool DecodeBase64(const std::string& text, std::string& bytes);
};
