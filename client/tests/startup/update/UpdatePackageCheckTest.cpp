// The package checks before anything runs: MD5 first (exact, lower-case), then the Ed25519 signature over the
// manifest of name, version and SHA-256 with the built-in key; which key a build trusts; the cache folder's
// stored-package removal; and progress published in 0.5 % steps.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "client/startup/update/CUpdateCacheFolder.h"
#include "client/startup/update/CUpdateDownload.h"
#include "client/startup/update/CUpdatePackageSignature.h"
#include "client/tests/startup/update/support/UpdateTestPackage.h"

namespace {

namespace fs = std::filesystem;

// Checks an update package on local files alone: its MD5, then its signature, then what is stored
// beside it or removed from the cache. The fixture builds and signs a fresh package for each of
// its tests, and most rows or steps change one input to see which check stops it. Key selection
// and progress reporting need no package, so they run without the fixture. The expected MD5 and
// signature come from the finished file, so building must precede hashing and signing.
class UpdatePackageCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps concurrent runs apart, and the wipe below clears what an earlier
        // run with the same id left.
        m_root = fs::temp_directory_path() / ("ktv-update-check-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "cache");
        m_package = (m_root / "cache" / "ketrapoker-9.9.9.tar.gz").string();
        ASSERT_TRUE(ktvupdatetest::MakePackage(m_root / "work", m_package));
        m_md5 = ktvupdatetest::Md5(m_package);
        // The signature covers the file's own name as well as version and digest, so m_sig holds
        // only while the package keeps this name.
        m_sig = ktvupdatetest::Sign(m_package, kVersion);
        // Sign returns an empty text on failure. Stopping here keeps the test bodies from running
        // with a signature that would be refused for the wrong reason.
        ASSERT_FALSE(m_sig.empty());
    }
    void TearDown() override { fs::remove_all(m_root); }

    static constexpr const char* kVersion = "9.9.9";
    fs::path m_root;
    std::string m_package;
    std::string m_md5;
    std::string m_sig;
};

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST_F(UpdatePackageCheckTest, MdFiveThenSignature)
{
    std::string otherSig = m_sig;
    // Picking whichever of A and B is not there guarantees a change, while the text stays base64
    // of the same length, so the signature check refuses it and not the decoding.
    otherSig[0] = otherSig[0] == 'A' ? 'B' : 'A';
    std::string strWhy;
    // The test-build flag makes SelectKey return the sandbox key whatever the setting, so the
    // dereference has a value.
    const CUpdatePackageSignature::PublicKey key = *CUpdatePackageSignature::SelectKey("", true, strWhy);
    CUpdatePackageSignature::PublicKey otherKey = key;
    otherKey[0] ^= 1;
    const std::string renamed = (m_root / "cache" / "ketrapoker-9.9.10.tar.gz").string();
    fs::copy_file(m_package, renamed);
    struct SCase {
        const char* name;
        std::string path, md5, version, sig;
        std::optional<CUpdatePackageSignature::PublicKey> key;
        CUpdateDownload::eVerify result;
    };
    // The first row passes and each later one changes one input. A wrong MD5 ends as eCorrupt
    // although the signature is good. Four base64 characters hold at most three bytes, far from
    // the 64 of an Ed25519 signature. A build without a key has its own result, apart from a bad
    // signature.
    const SCase cases[] = {
        {"signed package", m_package, m_md5, kVersion, m_sig, key, CUpdateDownload::eVerified},
        {"upper-case md5", m_package, Upper(m_md5), kVersion, m_sig, key, CUpdateDownload::eCorrupt},
        {"empty md5", m_package, "", kVersion, m_sig, key, CUpdateDownload::eCorrupt},
        {"missing signature", m_package, m_md5, kVersion, "", key, CUpdateDownload::eBadSignature},
        {"altered signature", m_package, m_md5, kVersion, otherSig, key, CUpdateDownload::eBadSignature},
        {"not base64", m_package, m_md5, kVersion, "!!!!", key, CUpdateDownload::eBadSignature},
        {"short signature", m_package, m_md5, kVersion, "c2ln", key, CUpdateDownload::eBadSignature},
        {"another key", m_package, m_md5, kVersion, m_sig, otherKey, CUpdateDownload::eBadSignature},
        {"offered as another version", m_package, m_md5, "10.0.0", m_sig, key, CUpdateDownload::eBadSignature},
        {"offered as an illegal version", m_package, m_md5, "9.9.9\nx", m_sig, key, CUpdateDownload::eBadSignature},
        {"offered under another name", renamed, m_md5, kVersion, m_sig, key, CUpdateDownload::eBadSignature},
        {"no key in this build", m_package, m_md5, kVersion, m_sig, std::nullopt, CUpdateDownload::eNoKey},
        {"no file", m_package + ".missing", m_md5, kVersion, m_sig, key, CUpdateDownload::eUnreadable},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CUpdateDownload::Verify(c.path, c.md5, c.version, c.sig, c.key), c.result) << c.name;
}

TEST_F(UpdatePackageCheckTest, AlteredPackageFailsTheSignatureEvenWithItsOwnMdFive)
{
    {
        // Opening with in and out together does not truncate, so one byte at offset 20 is
        // overwritten and the length stays. The inner block closes the stream, which flushes the
        // byte before the package is hashed again.
        std::fstream file(m_package, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(20);
        file.put('\x5a');
    }
    // The MD5 is taken from the altered file and therefore matches; the SHA-256 in the signed
    // manifest is what no longer does.
    EXPECT_EQ(CUpdateDownload::Verify(m_package, ktvupdatetest::Md5(m_package), kVersion, m_sig),
              CUpdateDownload::eBadSignature);
}

TEST_F(UpdatePackageCheckTest, VerifyForLaunchKeepsTheSignedVersionAndSignatureBesideThePackage)
{
    // The refused call must come first: after a successful one the signature file exists, and its
    // absence could not be checked.
    EXPECT_EQ(CUpdateDownload::VerifyForLaunch(m_package, m_md5, kVersion, "c2ln"), CUpdateDownload::eBadSignature);
    EXPECT_FALSE(fs::exists(CUpdateDownload::SignaturePathOf(m_package)));
    ASSERT_EQ(CUpdateDownload::VerifyForLaunch(m_package, m_md5, kVersion, m_sig), CUpdateDownload::eVerified);
    std::ifstream in(CUpdateDownload::SignaturePathOf(m_package));
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string version;
    std::string sig;
    ASSERT_TRUE(CUpdateDownload::ParseSignatureFile(stored, version, sig)) << stored;
    EXPECT_EQ(version, kVersion);
    EXPECT_EQ(sig, m_sig);
    // The format is strict: the version line first, then the signature, a version that is not
    // empty, and a newline after both lines. The last text fails only for lacking its final
    // newline.
    for (const char* bad : {"", "version 1\n", "signature x\nversion 1\n", "version \nsignature x\n",
                            "version 1\nsignature x"})
        EXPECT_FALSE(CUpdateDownload::ParseSignatureFile(bad, version, sig)) << bad;
}

TEST(UpdateSigningKeyTest, OnlyATestBuildTrustsTheSandboxKeyAndNoSettingMeansNoKey)
{
    const std::string sandbox = CUpdatePackageSignature::SANDBOX_TEST_KEY_HEX;
    EXPECT_EQ(sandbox, ktvupdatetest::SandboxPublicKeyHex()) << "the public half of sandbox/update's key";
    const std::string operatorKey(64, 'a');
    struct SCase {
        const char* name;
        std::string configured;
        bool bTestBuild;
        std::string expected; // hex; empty: no key
    };
    // Outside a test build the sandbox key is refused even when configured, in either letter case,
    // and no default replaces it. The "not hex" text has the full 64 characters, so its last digit
    // is what refuses it.
    const SCase cases[] = {
        {"no setting", "", false, ""},
        {"the operator's key", operatorKey, false, operatorKey},
        {"the sandbox key named in a release build", sandbox, false, ""},
        {"the sandbox key in upper case", "2AE9BCBD65D151FCDE92118D756AFA2573397BEF473A49582E07F56C042E71BD", false, ""},
        {"too short", "abcd", false, ""},
        {"not hex", std::string(63, 'a') + "g", false, ""},
        {"a test build", "", true, sandbox},
        {"a test build ignores the setting", operatorKey, true, sandbox},
    };
    for (const SCase& c : cases) {
        std::string strWhy;
        const std::optional<CUpdatePackageSignature::PublicKey> key =
            CUpdatePackageSignature::SelectKey(c.configured, c.bTestBuild, strWhy);
        std::string hex;
        if (key)
            for (unsigned char byte : *key) {
                static constexpr char kHex[] = "0123456789abcdef";
                hex += kHex[byte >> 4];
                hex += kHex[byte & 0xf];
            }
        EXPECT_EQ(hex, c.expected) << c.name;
        // A reason is given exactly when there is no key.
        EXPECT_EQ(strWhy.empty(), key.has_value()) << c.name << ": " << strWhy;
    }
    EXPECT_TRUE(CUpdatePackageSignature::BuiltInKey().has_value()) << "the tests run in a test build";
}

TEST_F(UpdatePackageCheckTest, StoredPackageIsRemovedOnlyInsideTheCacheFolder)
{
    const fs::path cache = m_root / "cache";
    fs::create_directories(m_root / "outside");
    std::ofstream(m_root / "outside" / "victim") << "keep";
    fs::create_directories(cache / "sub");
    std::ofstream(cache / "sub" / "old.tar.gz") << "old";
    // The link lies in the cache but leads outside, so comparing the start of the path text would
    // not be enough to refuse it.
    fs::create_symlink(m_root / "outside" / "victim", cache / "link");
    fs::create_directories(cache / "folder");
    struct SCase {
        const char* name;
        std::string path;
        bool bRemoved;
    };
    // What counts is where a path leads, not how it is spelled. A false result covers both a
    // refusal and a file that is not there.
    const SCase cases[] = {
        {"outside", (m_root / "outside" / "victim").string(), false},
        {"dot-dot out of the folder", (cache / ".." / "outside" / "victim").string(), false},
        {"a link to outside", (cache / "link").string(), false},
        {"a folder", (cache / "folder").string(), false},
        {"empty", "", false},
        {"missing", (cache / "missing").string(), false},
        {"below the folder", (cache / "sub" / "old.tar.gz").string(), true},
        {"the package", m_package, true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CUpdateCacheFolder::RemoveStoredPackage(c.path, cache.string()), c.bRemoved) << c.name;
    EXPECT_TRUE(fs::exists(m_root / "outside" / "victim"));
    EXPECT_TRUE(fs::is_directory(cache / "folder"));
    EXPECT_EQ(CUpdateCacheFolder::PackagePath(cache.string(), "https://h/u/p.tgz?x=1"), (cache / "p.tgz").string());
}

TEST(UpdateDownloadProgressTest, PublishedInHalfPercentStepsCountingTheResumedBytes)
{
    // With no listener nothing is transferred, so the test reports progress by hand: the total
    // first, then the bytes so far.
    CUpdateDownload download(nullptr, "https://h/p", "/nonexistent/p", "");
    double fraction = 0;
    EXPECT_EQ(download.Progress(), -1.0);
    EXPECT_FALSE(download.TakeProgress(fraction));
    download.OnHttpProgress(0, 10);
    download.OnHttpProgress(100, 0);
    EXPECT_FALSE(download.TakeProgress(fraction)) << "zero totals or counts publish nothing";
    // 64-bit sizes: a 6 GiB package.
    const long long kTotal = 6LL << 30;
    // A fraction is cut down to steps of 1/200, and TakeProgress returns true once for a new step.
    download.OnHttpProgress(kTotal, kTotal / 400);  // 0.25 %: step 0
    ASSERT_TRUE(download.TakeProgress(fraction));
    EXPECT_DOUBLE_EQ(fraction, 0.0);
    download.OnHttpProgress(kTotal, kTotal / 300);  // 0.33 %: still step 0
    EXPECT_FALSE(download.TakeProgress(fraction));
    // 1.2 % is 2.4 steps, cut to 2, and 2/200 is 0.01. Step 1 was never reported, so a jump
    // publishes just the step reached.
    download.OnHttpProgress(kTotal, kTotal / 1000 * 12);  // 1.2 %: step 2
    ASSERT_TRUE(download.TakeProgress(fraction));
    EXPECT_DOUBLE_EQ(fraction, 0.01);
    download.OnHttpProgress(kTotal, kTotal / 200);  // going back is not published
    EXPECT_FALSE(download.TakeProgress(fraction));
    download.OnHttpProgress(kTotal, kTotal + 1);  // above one is ignored
    EXPECT_DOUBLE_EQ(download.Progress(), 0.01);
    download.OnHttpProgress(kTotal, kTotal);
    ASSERT_TRUE(download.TakeProgress(fraction));
    EXPECT_DOUBLE_EQ(fraction, 1.0);
    EXPECT_EQ(download.Start(), CUpdateDownload::eRefused) << "no listener";
}

TEST_F(UpdatePackageCheckTest, PrefixDigestOfThePartOnDisk)
{
    // The flag cancels the hashing: false lets PrefixMD5 read on, true makes it return an empty
    // digest.
    const std::atomic<bool> bGoOn{false};
    const auto size = static_cast<unsigned long long>(fs::file_size(m_package));
    EXPECT_EQ(CUpdateDownload::PrefixMD5(m_package, size, bGoOn), m_md5) << "the whole file";
    const std::string part = (m_root / "part").string();
    {
        std::ifstream in(m_package, std::ios::binary);
        std::string bytes(size / 2, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(part, std::ios::binary) << bytes;
    }
    EXPECT_EQ(CUpdateDownload::PrefixMD5(m_package, size / 2, bGoOn), ktvupdatetest::Md5(part)) << "the first half";
    // Too few bytes give no digest at all, rather than the digest of what is there, so a short
    // part cannot pass for a longer one.
    EXPECT_EQ(CUpdateDownload::PrefixMD5(m_package, size + 1, bGoOn), "") << "shorter than asked";
    EXPECT_EQ(CUpdateDownload::PrefixMD5((m_root / "none").string(), 1, bGoOn), "") << "no file";
    const std::atomic<bool> bCancelled{true};
    EXPECT_EQ(CUpdateDownload::PrefixMD5(m_package, size, bCancelled), "") << "cancelled";
}

} // namespace
