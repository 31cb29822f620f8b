// The start-up's readers of server answers: the system notification of any shape, the geo decision against the
// allow list and the blocked countries, time lines clamped to a printable range, and the locale rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/startup/CTalvekStartupAnswers.h"
#include "client/startup/CTalvekStartupVersionStep.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"

namespace {

using Answers = CTalvekStartupAnswers;

// Being active takes the JSON boolean true and a begin of some kind; the string "true" is not
// enough, while a begin of "soon" is. Bodies that are no object, no JSON or empty give an inactive
// notification.
TEST(StartupAnswers, ASystemNotificationIsActiveOnlyForTheBooleanTrueWithABegin)
{
    struct SCase {
        const char* pszBody;
        bool bActive;
        // Any endeta other than null counts as an end, even an object; null is treated like a
        // missing one.
        bool bHasEnd;
        // An infolink that is not a string, such as 7, reads as an empty link.
        const char* pszLink;
    } cases[] = {
        {R"({"active":true,"begin":1767225600,"endeta":1767232800,"infolink":"https://x/y"})", true, true, "https://x/y"},
        {R"({"active":true,"begin":1767225600})", true, false, ""},
        {R"({"active":true,"begin":1,"endeta":null})", true, false, ""},
        {R"({"active":true,"begin":"soon","endeta":{"a":1},"infolink":7})", true, true, ""},
        {R"({"active":"true","begin":1})", false, false, ""},
        {R"({"active":true})", false, false, ""},
        {R"({"active":false,"begin":1})", false, false, ""},
        {"[]", false, false, ""},
        {"not json", false, false, ""},
        {"", false, false, ""},
    };
    for (const SCase& c : cases) {
        const Answers::SNotification n = Answers::ReadSystemNotification(c.pszBody);
        EXPECT_EQ(c.bActive, n.bActive) << c.pszBody;
        EXPECT_EQ(c.bHasEnd, n.bHasEnd) << c.pszBody;
        // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(c.pszLink, n.strInfoLink.c_str()) << c.pszBody;
    }
}

TEST(StartupAnswers, TimesAreFormattedInUtcAndClampedToPrintableYears)
{
    EXPECT_STREQ("2026-01-01 00:00 UTC", Answers::FormatTimestamp(1767225600).c_str());
    // The extremes check that clamping comes before the calendar conversion: the lowest value
    // lands on the epoch and the highest on the last minute of year 9999.
    EXPECT_STREQ("1970-01-01 00:00 UTC", Answers::FormatTimestamp(INT64_MIN).c_str());
    EXPECT_STREQ("9999-12-31 23:59 UTC", Answers::FormatTimestamp(INT64_MAX).c_str());
    EXPECT_STREQ("Since 2026 and 2026", Answers::ReplaceTag("Since {0} and {0}", "2026").c_str());
    // Replaced text is not searched again. If it were, a value containing the tag itself would
    // keep growing.
    EXPECT_STREQ("{0}{0}", Answers::ReplaceTag("{0}", "{0}{0}").c_str());
}

// The country is matched without regard to case: "se" passes a list holding "SE". An empty allow
// list admits any country that is not blocked, so "kp" is declined even then. An answer without a
// country is allowed, but a country of the wrong type cannot be identified. GEO_DENIED declines
// with or without a status, while an error status alone does not.
TEST(StartupAnswers, TheGeoCheckAllowsDeclinesOrCannotIdentify)
{
    using E = Answers::EGeoOutcome;
    const std::vector<TKtvString<char>> none, allowSE = {"SE"}, blockKP = {"KP"};
    struct SCase {
        const char* pszBody;
        // Points at the local lists above, which must therefore be declared before the table and
        // outlive it.
        const std::vector<TKtvString<char>>* pAllowed;
        E eOutcome;
    } cases[] = {
        {R"({"status":"ok","geoiploc":"se"})", &none, E::ALLOWED},
        {R"({"status":"ok","geoiploc":"se"})", &allowSE, E::ALLOWED},
        {R"({"status":"ok","geoiploc":"de"})", &allowSE, E::DECLINED},
        {R"({"status":"ok","geoiploc":"kp"})", &none, E::DECLINED},
        {R"({"status":"ok"})", &allowSE, E::ALLOWED},
        {R"({"status":"ok","geoiploc":5})", &none, E::UNABLE_TO_IDENTIFY},
        {R"({"status":"error","errorCode":"GEO_DENIED"})", &none, E::DECLINED},
        {R"({"errorCode":"GEO_DENIED"})", &none, E::DECLINED},
        {R"({"status":"error"})", &none, E::ALLOWED},
        {R"({"foo":1})", &none, E::ALLOWED},
        {"not json", &none, E::UNABLE_TO_IDENTIFY},
        {"{}", &none, E::UNABLE_TO_IDENTIFY},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(static_cast<int>(c.eOutcome), static_cast<int>(Answers::DecideGeo(c.pszBody, *c.pAllowed, blockKP)))
            << c.pszBody;
}

TEST(StartupAnswers, LocalesComeFromTheSupportedList)
{
    // The last two entries are malformed on purpose: a pair of numbers and a bare string have to
    // be passed over without upsetting the search.
    const CKtvObject doc = KtvJsonParse(R"({"list":[["English","en_US"],["Deutsch","de_DE"],[1,2],"x"]})");
    CKtvVariant list;
    ASSERT_TRUE(doc.GetParameter("list", list));
    EXPECT_TRUE(Answers::IsLocaleAvailable(&list, "de_DE"));
    EXPECT_FALSE(Answers::IsLocaleAvailable(&list, "de_AT"));
    EXPECT_FALSE(Answers::IsLocaleAvailable(nullptr, "en_US"));
    // No exact de_AT is listed, so the language part "de" finds de_DE.
    EXPECT_STREQ("de_DE", Answers::GetPossibleLocaleByTheLanguage(&list, "de_AT").c_str());
    EXPECT_STREQ("", Answers::GetPossibleLocaleByTheLanguage(&list, "fr").c_str());
    // "d" begins "de_DE" but is not its whole language part, so a mere prefix must not match.
    EXPECT_STREQ("", Answers::GetPossibleLocaleByTheLanguage(&list, "d").c_str());
}

// An empty array is a valid document with nothing to offer, whereas an object in its place, a
// top-level array or an empty text is a bad one.
TEST(StartupAnswers, AVersionFileWithoutAListOfVersionsIsBad)
{
    using E = CTalvekStartupVersionStep::EOutcome;
    EXPECT_EQ(E::BAD_DOCUMENT, CTalvekStartupVersionStep::Decide("[]", "1.0.0"));
    EXPECT_EQ(E::BAD_DOCUMENT, CTalvekStartupVersionStep::Decide(R"({"versions":{}})", "1.0.0"));
    EXPECT_EQ(E::BAD_DOCUMENT, CTalvekStartupVersionStep::Decide("", "1.0.0"));
    EXPECT_EQ(E::NO_NEWER_VERSION, CTalvekStartupVersionStep::Decide(R"({"versions":[]})", "1.0.0"));
}

// The running version is 1.0.0, so equal and older entries offer nothing whatever links they
// carry. For 1.0.1 the outcome follows the links: a download over https with its md5 is offered,
// and a plain http download fails the update. A web page over plain http counts as no data at all.
TEST(StartupAnswers, AVersionFileOffersOnlyANewerVersion)
{
    using E = CTalvekStartupVersionStep::EOutcome;
    const struct {
        const char* pszEntry;
        E expected;
    } cases[] = {
        {R"("version":"1.0.0","md5":"m","download":"https://h/p.tar.gz")", E::NO_NEWER_VERSION},
        {R"("version":"0.9","md5":"m","download":"https://h/p.tar.gz")", E::NO_NEWER_VERSION},
        {R"("version":"1.0.1","md5":"m","download":"https://h/p.tar.gz")", E::OFFER_DOWNLOAD},
        {R"("version":"1.0.1","url":"https://h/notes")", E::OFFER_WEB_PAGE},
        {R"("version":"1.0.1","md5":"m","download":"http://h/p.tar.gz")", E::UPDATE_FAILED},
        {R"("version":"1.0.1","url":"http://h/notes")", E::NO_UPDATE_DATA},
        {R"("version":"1.0.1")", E::NO_UPDATE_DATA},
    };
    for (const auto& c : cases) {
        // The entries are fragments without braces, closed here into one object. The third becomes
        // {"versions":[{"os":"osx","version":"1.0.1",...}]}.
        const std::string strFile = std::string(R"({"versions":[{"os":"osx",)") + c.pszEntry + "}]}";
        EXPECT_EQ(c.expected, CTalvekStartupVersionStep::Decide(strFile.c_str(), "1.0.0")) << c.pszEntry;
    }
}

} // namespace
