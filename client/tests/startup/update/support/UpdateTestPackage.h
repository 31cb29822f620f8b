#pragma once
// Test update packages: a .tar.gz bundle holding a client program, signed with the sandbox's release test key
// (the private half of the key a test build trusts), as a release would sign a real one: over the manifest of the
// package's file name, its version and its digest.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/startup/update/CUpdatePackageSignature.h"
#include "shared/files/CKtvFile.h"

extern char** environ;

namespace ktvupdatetest {

inline int RunProgram(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A bundle folder with an executable "ketrapoker" (a script that writes "started" beside itself, holding its blocked
// and ignored signals from /proc), packed to package; true on success.
inline bool MakePackage(const std::filesystem::path& work, const std::filesystem::path& package,
                        const std::string& version = "9.9.9", size_t paddingBytes = 0)
{
    const std::filesystem::path content = work / "content";
    std::filesystem::create_directories(content / "assets");
    {
        std::ofstream client(content / "ketrapoker");
        client << "#!/bin/sh\ngrep -E '^Sig(Blk|Ign):' /proc/self/status > \"$(dirname \"$0\")/started.new\"\n"
                  "mv \"$(dirname \"$0\")/started.new\" \"$(dirname \"$0\")/started\"\n";
    }
    std::filesystem::permissions(content / "ketrapoker", std::filesystem::perms::owner_all);
    std::ofstream(content / "Info.json") << "{\"CFBundleShortVersionString\":\"" << version << "\"}\n";
    std::ofstream(content / "assets" / "readme.txt") << "bundle " << version << "\n";
    if (paddingBytes > 0) {
        // Bytes that do not compress, so the package keeps about this size.
        std::ofstream padding(content / "assets" / "padding.bin", std::ios::binary);
        unsigned int x = 2463534242u;
        for (size_t i = 0; i < paddingBytes; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            padding.put(static_cast<char>(x & 0xff));
        }
    }
    return RunProgram({"tar", "-czf", package.string(), "-C", content.string(), "."}) == 0;
}

// The detached signature of the file as the version offers it: Ed25519 over the manifest of name (by default the
// file's own), version and the file's SHA-256, base64.
inline std::string Sign(const std::string& path, const std::string& version, std::string name = std::string())
{
    CUpdatePackageSignature::Digest digest{};
    if (!CUpdatePackageSignature::FileDigest(path, digest))
        return std::string();
    if (name.empty())
        name = std::filesystem::path(path).filename().string();
    const std::string manifest = CUpdatePackageSignature::Manifest(name, version, digest);
    std::unique_ptr<FILE, decltype(&fclose)> spKeyFile(fopen(KTV_UPDATE_SIGNING_KEY, "r"), &fclose);
    if (manifest.empty() || !spKeyFile)
        return std::string();
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> spKey(
        PEM_read_PrivateKey(spKeyFile.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> spCtx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!spKey || !spCtx || EVP_DigestSignInit(spCtx.get(), nullptr, nullptr, nullptr, spKey.get()) != 1)
        return std::string();
    unsigned char signature[64];
    size_t nLength = sizeof(signature);
    if (EVP_DigestSign(spCtx.get(), signature, &nLength, reinterpret_cast<const unsigned char*>(manifest.data()),
                       manifest.size()) != 1)
        return std::string();
    std::string text(4 * ((nLength + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), signature, static_cast<int>(nLength));
    text.resize(static_cast<size_t>(n));
    return text;
}

// The public half of the sandbox's test key, as 64 hex digits.
inline std::string SandboxPublicKeyHex()
{
    std::unique_ptr<FILE, decltype(&fclose)> spKeyFile(fopen(KTV_UPDATE_SIGNING_KEY, "r"), &fclose);
    if (!spKeyFile)
        return std::string();
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> spKey(
        PEM_read_PrivateKey(spKeyFile.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    unsigned char key[32];
    size_t nLength = sizeof(key);
    if (!spKey || EVP_PKEY_get_raw_public_key(spKey.get(), key, &nLength) != 1 || nLength != sizeof(key))
        return std::string();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : key) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0xf];
    }
    return hex;
}

// "blocked B ignored I" with the masks of the standard signals (1 to 31) from a process's "SigBlk:" and "SigIgn:"
// lines of /proc/<pid>/status; the C library's own real-time signals are left out.
inline std::string StandardSignalsOf(const std::string& statusLines)
{
    auto mask = [&](const char* pszName) -> std::string {
        const size_t n = statusLines.find(pszName);
        if (n == std::string::npos)
            return "?";
        const unsigned long long value = std::stoull(statusLines.substr(n + strlen(pszName)), nullptr, 16);
        return std::to_string(value & 0x7fffffffULL);
    };
    return "blocked " + mask("SigBlk:") + " ignored " + mask("SigIgn:");
}

inline std::string Md5(const std::string& path)
{
    TKtvString<char> strDigest;
    return CKtvFile::GetFileMD5(path.c_str(), strDigest) ? std::string(strDigest.c_str()) : std::string();
}

} // namespace ktvupdatetest
