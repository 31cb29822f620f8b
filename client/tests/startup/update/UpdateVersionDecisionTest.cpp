// The version file's decision: malformed documents, the first "osx" entry, strictly newer versions only, https
// for the download and the web page, and the package name taken from the download address's path only.

#include <gtest/gtest.h>

#include <string>

#include "client/startup/update/CUpdatePackageName.h"
#include "client/startup/update/CUpdateVersionDecision.h"

namespace {

using D = CUpdateVersionDecision;

// Feeds version files as JSON text to Decide together with the running version, and checks the
// outcome and the entry that come back. Entry builds one "osx" object and puts the extra text
// right before the closing brace, so that text must begin with a comma. The address check and the
// package name are tested on their own, as tables of inputs and expected results.
std::string Entry(const std::string& version, const std::string& extra = "")
{
    return "{\"os\":\"osx\",\"version\":\"" + version + "\"" + extra + "}";
}

// A download offer needs both fields; without the MD5, Decide falls back to the web page.
const std::string kDownload = ",\"md5\":\"0123456789abcdef0123456789abcdef\",\"download\":\"https://h/u/p.tar.gz\"";

TEST(UpdateVersionDecisionTest, EachDocumentGivesItsOutcome)
{
    struct SCase {
        const char* name;
        std::string body;
        std::string app;
        D::eOutcome outcome;
        bool bMandatory;
    };
    // Versions compare number by number: 1.10 is newer than 1.9.0 because 10 beats 9, and 1.0
    // equals 1.0.0. An illegal version in the file does not count as newer, while an illegal
    // running version loses to a legal one. A plain http download ends the decision, but a missing
    // MD5 moves on to the web page. Where two osx entries follow each other, 0.1 decides although
    // 9 comes after it.
    const SCase cases[] = {
        {"empty body", "", "1.0.0", D::eConfigError, false},
        {"not json", "not json", "1.0.0", D::eConfigError, false},
        {"top-level array", "[]", "1.0.0", D::eConfigError, false},
        {"no versions", "{}", "1.0.0", D::eConfigError, false},
        {"versions not an array", "{\"versions\":{}}", "1.0.0", D::eConfigError, false},
        {"no osx entry", "{\"versions\":[{\"os\":\"win\",\"version\":\"9.0\"}]}", "1.0.0", D::eNoEntry, false},
        {"osx entry without version", "{\"versions\":[{\"os\":\"osx\"}]}", "1.0.0", D::eNoEntry, false},
        {"version of the wrong kind", "{\"versions\":[{\"os\":\"osx\",\"version\":2}]}", "1.0.0", D::eNoEntry, false},
        {"older", "{\"versions\":[" + Entry("0.9.9", kDownload) + "]}", "1.0.0", D::eNotNewer, false},
        {"equal with a missing part", "{\"versions\":[" + Entry("1.0", kDownload) + "]}", "1.0.0", D::eNotNewer,
         false},
        {"illegal file version", "{\"versions\":[" + Entry("1.x", kDownload) + "]}", "1.0.0", D::eNotNewer, false},
        {"newer optional download", "{\"versions\":[" + Entry("1.0.1", kDownload) + "]}", "1.0.0",
         D::eOfferDownload, false},
        {"newer mandatory download",
         "{\"versions\":[" + Entry("1.10", kDownload + ",\"mandatory\":true") + "]}", "1.9.0", D::eOfferDownload,
         true},
        {"mandatory as a text is not mandatory",
         "{\"versions\":[" + Entry("2", kDownload + ",\"mandatory\":\"true\"") + "]}", "1", D::eOfferDownload, false},
        {"plain http download refused",
         "{\"versions\":[" + Entry("2", ",\"md5\":\"ab\",\"download\":\"http://h/p.tar.gz\"") + "]}", "1",
         D::eInsecureAddress, false},
        {"download without md5 falls to the page",
         "{\"versions\":[" + Entry("2", ",\"download\":\"https://h/p\",\"url\":\"https://h/notes\"") + "]}", "1",
         D::eOfferWebPage, false},
        {"web page only", "{\"versions\":[" + Entry("2", ",\"url\":\"https://h/notes\"") + "]}", "1",
         D::eOfferWebPage, false},
        {"web page of another scheme is dropped",
         "{\"versions\":[" + Entry("2", ",\"url\":\"file:///etc/passwd\"") + "]}", "1", D::eNoUpdateData, false},
        {"newer without data", "{\"versions\":[" + Entry("2") + "]}", "1", D::eNoUpdateData, false},
        {"the first osx entry wins",
         "{\"versions\":[{\"os\":\"win\",\"version\":\"9\"}," + Entry("0.1") + "," + Entry("9", kDownload) + "]}",
         "1", D::eNotNewer, false},
        {"an illegal app version sees any legal one as newer",
         "{\"versions\":[" + Entry("0.0.1", kDownload) + "]}", "", D::eOfferDownload, false},
    };
    for (const SCase& c : cases) {
        const D::SResult result = D::Decide(c.body, c.app);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        // Checked for the failed outcomes too, where it must stay false; only a JSON true sets it.
        EXPECT_EQ(result.entry.mandatory, c.bMandatory) << c.name;
    }
}

TEST(UpdateVersionDecisionTest, OfferCarriesTheEntry)
{
    // With both a download and a web page present the download wins, and the page address is still
    // carried along.
    const D::SResult result = D::Decide(
        "{\"versions\":[" + Entry("3.0", kDownload + ",\"url\":\"https://h/n\",\"sig\":\"c2ln\"") + "]}", "2.0");
    ASSERT_EQ(result.outcome, D::eOfferDownload);
    EXPECT_TRUE(result.bHasEntry);
    EXPECT_EQ(result.entry.version, "3.0");
    EXPECT_EQ(result.entry.md5, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(result.entry.download, "https://h/u/p.tar.gz");
    EXPECT_EQ(result.entry.url, "https://h/n");
    // Decide hands the signature on without judging it; the package check refuses this same text
    // as too short.
    EXPECT_EQ(result.entry.sig, "c2ln");
}

TEST(UpdateVersionDecisionTest, SecureAddresses)
{
    struct SCase {
        const char* url;
        bool bSecure;
    };
    const SCase cases[] = {{"https://h/p", true}, {"HTTPS://h", true},  {"http://h/p", false}, {"https://", false},
                           {"https:///p", false}, {"ftp://h/p", false}, {"", false},           {" https://h", false}};
    for (const SCase& c : cases)
        EXPECT_EQ(D::IsSecureAddress(c.url), c.bSecure) << c.url;
}

TEST(UpdatePackageNameTest, NameComesFromThePathOnly)
{
    struct SCase {
        const char* url;
        const char* name;
    };
    // Query and fragment are cut before the last slash is looked for; otherwise "?token=a/b" would
    // give "b". Escapes are decoded before the name is judged, so "%2e%2e" is refused as ".." and
    // "a%2Fb" for its slash. A refused name is not repaired but replaced whole by the fixed one.
    const SCase cases[] = {
        {"https://h/update/ketrapoker-0.9.1.tar.gz", "ketrapoker-0.9.1.tar.gz"},
        {"https://h/update/p.tar.gz?token=a/b", "p.tar.gz"},
        {"https://h/update/p.tar.gz#x/y", "p.tar.gz"},
        {"https://h/update/ketra%2Dpoker.tgz", "ketra-poker.tgz"},
        {"https://h/update/..", "update-package"},
        {"https://h/update/.", "update-package"},
        {"https://h/update/.hidden", "update-package"},
        {"https://h/update/", "update-package"},
        {"https://h", "update-package"},
        {"https://h/update/%2e%2e", "update-package"},
        {"https://h/update/a%2Fb", "update-package"},
        {"https://h/update/bad%zz", "update-package"},
        {"https://h/update/trail%4", "update-package"},
        {"https://h/update/sp ace", "update-package"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CUpdatePackageName::FromDownloadUrl(c.url), c.name) << c.url;
    // A name of 128 characters is still taken; one more gives the fixed name.
    EXPECT_EQ(CUpdatePackageName::FromDownloadUrl("https://h/u/" + std::string(128, 'a')), std::string(128, 'a'));
    EXPECT_EQ(CUpdatePackageName::FromDownloadUrl("https://h/u/" + std::string(129, 'a')), "update-package");
}

} // namespace
