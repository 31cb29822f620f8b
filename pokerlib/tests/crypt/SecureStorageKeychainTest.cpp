// The secure storage on a real Secret Service (run inside with-secret-service) and without one (no session bus):
// items keyed by bundle and key, replaced on a second store, never in the clear; the software protection round
// trips under the user's private key file and refuses anything tampered with.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "pokerlib/crypt/KtvCrypt.h"

// GLib and its bus thread synchronise in ways ThreadSanitizer cannot see (it is not built with it); only reports
// from inside those libraries are left out.
extern "C" const char* __tsan_default_suppressions()
{
    // ThreadSanitizer's runtime calls this function itself and reads one suppression per line, so
    // each literal must keep its "\n" or two entries would run together. The called_from_lib
    // entries cover calls the libraries make into intercepted functions, the race entries cover
    // reports with a frame inside them.
    return "called_from_lib:libglib-2.0.so.0\n"
           "called_from_lib:libgio-2.0.so.0\n"
           "called_from_lib:libgobject-2.0.so.0\n"
           "called_from_lib:libsecret-1.so.0\n"
           "race:libglib-2.0.so.0\n"
           "race:libgio-2.0.so.0\n"
           "race:libgobject-2.0.so.0\n"
           "race:libsecret-1.so.0\n";
}

namespace ktvpokerlib::crypt {
namespace {

// Builds a blob from the exact bytes of a string. The length comes from the std::string and not
// from a terminator, so blobs with a zero byte inside can be made and compared.
CKtvBlob StoredBlob(const std::string& str)
{
    CKtvBlob blob;
    blob.m_vecData.assign(str.begin(), str.end());
    return blob;
}

// Tells whether the run was started with a Secret Service. An unset variable and any text other
// than exactly "1" count as no, and the fixture below then skips its tests.
bool ExpectService()
{
    const char* psz = std::getenv("KTV_EXPECT_SECRET_SERVICE");
    // The pointer is checked first because building a std::string from null is undefined.
    return psz && std::string(psz) == "1";
}

TEST(SecureStorageKeychainTest, AvailabilityIsProbedQuickly)
{
    const auto t0 = std::chrono::steady_clock::now();
    // Checked in both directions: a probe that says yes without a service fails here just like one
    // that misses a running service.
    EXPECT_EQ(IsSecurityStorageAvailable(), ExpectService());
    // The limit also holds without a session bus, where a probe could otherwise hang until a bus
    // timeout. The steady clock keeps changes of the system time out of the measurement.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
}

class SecretServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the store calls in the bodies need
        // no check of their own.
        if (!ExpectService())
            GTEST_SKIP() << "no Secret Service in this run";
    }
};

TEST_F(SecretServiceTest, StoringTwiceKeepsTheSecondBlob)
{
    StoreDataInSecurityStorage("com.test.a", "twice", StoredBlob("first"));
    // The length 6 is given because the literal alone would end at the zero byte and leave "sec".
    // The read below thus proves both the replacement and that the bytes after the zero survive.
    StoreDataInSecurityStorage("com.test.a", "twice", StoredBlob(std::string("sec\0nd", 6)));
    CKtvBlob out;
    ASSERT_TRUE(GetDataFromSecurityStorage("com.test.a", "twice", out));
    EXPECT_EQ(out.m_vecData, StoredBlob(std::string("sec\0nd", 6)).m_vecData);
}

TEST_F(SecretServiceTest, MissingKeyLeavesTheBlobAlone)
{
    // The blob starts with known bytes so that a failed read which clears or half fills it is
    // noticed.
    CKtvBlob out = StoredBlob("untouched");
    EXPECT_FALSE(GetDataFromSecurityStorage("com.test.a", "never-stored", out));
    EXPECT_EQ(out.m_vecData, StoredBlob("untouched").m_vecData);
}

TEST_F(SecretServiceTest, BundlesDoNotShareItems)
{
    // Both bundles use the same key, so a store that looked items up by key alone would return
    // "two" for both reads.
    StoreDataInSecurityStorage("com.test.one", "k", StoredBlob("one"));
    StoreDataInSecurityStorage("com.test.two", "k", StoredBlob("two"));
    CKtvBlob one;
    CKtvBlob two;
    ASSERT_TRUE(GetDataFromSecurityStorage("com.test.one", "k", one));
    ASSERT_TRUE(GetDataFromSecurityStorage("com.test.two", "k", two));
    EXPECT_EQ(one.m_vecData, StoredBlob("one").m_vecData);
    EXPECT_EQ(two.m_vecData, StoredBlob("two").m_vecData);
}

TEST_F(SecretServiceTest, EmptyKeyAndEmptyBlob)
{
    // The account is the bundle, a dash and the key, so an empty key still leaves the dash at the
    // end.
    EXPECT_EQ(MakeAccount("com.test.e", ""), "com.test.e-");
    StoreDataInSecurityStorage("com.test.e", "", StoredBlob("empty key"));
    CKtvBlob out;
    ASSERT_TRUE(GetDataFromSecurityStorage("com.test.e", "", out));
    EXPECT_EQ(out.m_vecData, StoredBlob("empty key").m_vecData);
    // "com.test" with key "e-" makes another account than "com.test.e" with the empty key only by the text itself.
    CKtvBlob other = StoredBlob("x");
    // By the same rule key "-" gives "com.test.e--", which must not find the item stored as
    // "com.test.e-".
    EXPECT_FALSE(GetDataFromSecurityStorage("com.test.e", "-", other));
}

TEST_F(SecretServiceTest, KeyThatIsNotUtf8IsRefused)
{
    // The byte 0xff cannot occur in UTF-8. The test takes no result from the store call, so the
    // refusal shows in the read that follows: nothing is found and the blob keeps its bytes.
    StoreDataInSecurityStorage("com.test.u", "bad\xff", StoredBlob("v"));
    CKtvBlob out = StoredBlob("untouched");
    EXPECT_FALSE(GetDataFromSecurityStorage("com.test.u", "bad\xff", out));
    EXPECT_EQ(out.m_vecData, StoredBlob("untouched").m_vecData);
}

// Seals a text, opens it again, then tries a changed byte, a wrong name and a cut blob. The key
// file is looked at after the first seal, when it has to exist.
TEST(SoftwareProtectionTest, RoundTripAndTampering)
{
    CKtvBlob sealed;
    ASSERT_TRUE(KtvCryptProtectData("page-data", StoredBlob("secret text"), sealed));
    const std::string strSealed(sealed.m_vecData.begin(), sealed.m_vecData.end());
    EXPECT_EQ(strSealed.find("secret text"), std::string::npos) << "stored in the clear";
    CKtvBlob plain;
    ASSERT_TRUE(KtvCryptUnprotectData("page-data", sealed, plain));
    EXPECT_EQ(plain.m_vecData, StoredBlob("secret text").m_vecData);

    struct stat st {};
    ASSERT_EQ(stat(GetProtectionKeyFile().c_str(), &st), 0);
    // The mask keeps the nine permission bits: the owner may read and write, group and others get
    // nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    CKtvBlob flipped = sealed;
    // Index 30 needs at least 31 bytes. The same check makes the resize to 20 below a real cut
    // instead of a growth.
    ASSERT_GT(flipped.m_vecData.size(), 30u);
    // One flipped bit is enough to make the whole blob refused.
    flipped.m_vecData[30] ^= 1;
    CKtvBlob shortened = sealed;
    shortened.m_vecData.resize(20);
    CKtvBlob out = StoredBlob("untouched");
    EXPECT_FALSE(KtvCryptUnprotectData("page-data", flipped, out));
    // The blob is unchanged here and the name differs, so the name given when sealing is bound to
    // the result and must be repeated to open it.
    EXPECT_FALSE(KtvCryptUnprotectData("other-name", sealed, out));
    EXPECT_FALSE(KtvCryptUnprotectData("page-data", shortened, out));
    // One check after all three refusals: none of them may have written part of a plain text into
    // the output.
    EXPECT_EQ(out.m_vecData, StoredBlob("untouched").m_vecData);

    CKtvBlob empty;
    // Empty data is valid input. Opening it must succeed and clear out, which still holds
    // "untouched" at this point.
    ASSERT_TRUE(KtvCryptProtectData("e", CKtvBlob(), empty));
    ASSERT_TRUE(KtvCryptUnprotectData("e", empty, out));
    EXPECT_TRUE(out.m_vecData.empty());
}

struct SBase64Case {
    std::string strBytes;
    const char* pszText;
};

TEST(SoftwareProtectionTest, Base64)
{
    // Covers each padding length: one byte gives two "=", two bytes give one, three give none. The
    // last case has a zero byte and a high byte: 00 ff splits into the six-bit values 0, 15 and
    // 60, which are "A", "P" and "8".
    const SBase64Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
                                 {std::string("\0\xff", 2), "AP8="}};
    for (const SBase64Case& c : cases) {
        TKtvString<char> strText;
        ASSERT_TRUE(KtvCryptBinaryToBase64(StoredBlob(c.strBytes), strText));
        EXPECT_EQ(strText, c.pszText);
        CKtvBlob back;
        ASSERT_TRUE(KtvCryptBase64ToBinaryProtectData(strText, back));
        EXPECT_EQ(back.m_vecData, StoredBlob(c.strBytes).m_vecData) << c.pszText;
    }
    CKtvBlob out = StoredBlob("untouched");
    // In order: a length that is no multiple of four, a character outside the alphabet, and valid
    // text followed by a newline, which is not skipped as white space.
    for (const char* pszBad : {"Zg=", "Z!==", "Zm9v\n"})
        EXPECT_FALSE(KtvCryptBase64ToBinaryProtectData(pszBad, out)) << pszBad;
    EXPECT_EQ(out.m_vecData, StoredBlob("untouched").m_vecData);
}

} // namespace
} // namespace ktvpokerlib::crypt
