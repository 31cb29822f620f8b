// The shared helpers: chip amounts in big blinds and stack rounding, prize pools, game-type texts, tournament times
// and level lengths, server strings, jurisdiction exclusions, the daily-specials join action and definitions by
// orientation.

#include <cstdio>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "framework/app/CBoss.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeHelpersDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

using namespace ktvpokerlib;
using ktvpokertest::CScopedHelpersDatabase;
using ktvpokertest::Json;
using H = CKtvPokerLibHelpersCollection;
using Str = TKtvString<char>;

namespace {

// A currency formatter with the built-in patterns, registered for the test.
class CScopedFormatter {
public:
    // Registers the formatter with the factory, which is where the big-blind helpers find it;
    // without one their texts are empty.
    CScopedFormatter() : m_spFormatter(std::make_shared<CKtvPokerCurrencyFormatter>(CKtvVariant()))
    {
        m_spFormatter->Setup("en");
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
    }
    // Unregistering matters beyond the test that used it:
    // WithoutAFormatterEveryBigBlindTextIsEmpty relies on no formatter being left behind.
    ~CScopedFormatter() { CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr); }

private:
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_spFormatter;
};

// Lets the tables name a form by its number: 0 writes no unit, 1 writes BB after a space, 2 and 3
// write it without one.
IKtvPokerTable::eSpecialChipsFormat Format(int n)
{
    return static_cast<IKtvPokerTable::eSpecialChipsFormat>(n);
}

// Both amounts are in the same unit and are divided: 1510 / 20 = 75.5. The form sets the digits:
// 25 / 20 = 1.25 is 1.3 in form 1 and 1.25 in form 3. The small 1 / 20 = 0.05 keeps both digits in
// form 1, while form 2 rounds it to 0.1. Trailing zeros go, so 1500 / 20 is 75.
TEST(HelpersCollectionChipsTest, CentsInBigBlindsAreRoundedAndTrimmed)
{
    CScopedFormatter formatter;
    struct SCase {
        int64_t nCents, nBigBlind;
        int nFormat;
        const char* pszText;
    };
    const SCase aCases[] = {
        {1500, 20, 1, "75 BB"},   {1510, 20, 1, "75.5 BB"}, {25, 20, 1, "1.3 BB"}, {1, 20, 1, "0.05 BB"},
        {1, 20, 2, "0.1BB"},      {1, 20, 3, "0.05BB"},     {25, 20, 3, "1.25BB"}, {1500, 20, 0, "75"},
        {0, 20, 1, "0 BB"},       {-50, 20, 1, "-0.5 BB"}, {1000, 3, 1, "333.3 BB"},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(H::GetCentsChipsValueInBB(c.nCents, c.nBigBlind, Format(c.nFormat)), c.pszText)
            << c.nCents << "/" << c.nBigBlind << " format " << c.nFormat;
    EXPECT_EQ(H::GetCentsChipsValueInBB(1500, 0, Format(1)), "");
}

TEST(HelpersCollectionChipsTest, TournamentChipsInBigBlindsRoundHalfAwayFromZero)
{
    CScopedFormatter formatter;
    // In a big-blind form the chips are in hundredths and the big blind in whole chips: 5000 / (20
    // * 100) = 2.5.
    EXPECT_EQ(H::GetTournamentChipsValueInBB(5000, 20, Format(2)), "2.5BB");
    EXPECT_EQ(H::GetTournamentChipsValueInBB(3000, 1, Format(1)), "30 BB");
    EXPECT_EQ(H::GetTournamentChipsValueInBB(0, 20, Format(1)), "0 BB");
    // Without a big-blind form the chips and the big blind are in one unit: the answer counts big blinds.
    EXPECT_EQ(H::GetTournamentChipsValueInBB(200000, 5000, Format(0)), "40");
    EXPECT_EQ(H::GetTournamentChipsValueInBB(8000, 200, Format(0)), "40");
    EXPECT_EQ(H::GetTournamentChipsValueInBB(7000, 2000, Format(0)), "4") << "3.5 rounds half away from zero";
    EXPECT_EQ(H::GetTournamentChipsValueInBB(100, 0, Format(1)), "");
    EXPECT_EQ(H::GetTournamentChipsValueInBB(INT64_MAX, 1, Format(0)).empty(), false);
}

TEST(HelpersCollectionChipsTest, WithoutAFormatterEveryBigBlindTextIsEmpty)
{
    EXPECT_EQ(H::GetCentsChipsValueInBB(1500, 20, Format(1)), "");
    EXPECT_EQ(H::GetTournamentChipsValueInBB(1500, 20, Format(1)), "");
    EXPECT_EQ(H::RoundAndApplyBBFormat(1500, Format(1), true), "");
}

// Rounding goes up to the next full hundred: 12345 becomes 12400, and 1100 stays. The amounts
// below 1000, the negative one included, pass unchanged. INT64_MAX ends in 807, so the next
// hundred would not fit in 64 bits and the value is returned as it is.
TEST(HelpersCollectionChipsTest, StackSizesFromAThousandRoundUpToHundreds)
{
    const std::pair<int64_t, int64_t> aCases[] = {{999, 999},     {1000, 1000},           {1001, 1100},
                                                  {12345, 12400}, {-5000, -5000},         {1100, 1100},
                                                  {INT64_MAX, INT64_MAX}};
    for (const auto& [nIn, nOut] : aCases)
        EXPECT_EQ(H::RoundChipsStackSizeValue(nIn), nOut) << nIn;
}

// A multiplier of 0 stands for the largest one of the queue. A record without rules counts as
// 1000, so the pool is 1000 * 500 = 500000; with maxMultiplier 12 it is 6000. A given multiplier
// wins over the record, 3 * 500 = 1500, and with neither the pool is 0.
TEST(HelpersCollectionChipsTest, PrizePoolUsesTheQueuesLargestMultiplierOrAThousand)
{
    CKtvPokerSNGQueueRecord record;
    EXPECT_EQ(H::GetJPSNGPrizepoolValue(0, 500, &record), 500000);
    record.SetData(ktvpokertest::Json(R"({"sngid":1,"rules":{"maxMultiplier":12}})"));
    EXPECT_EQ(H::GetJPSNGPrizepoolValue(0, 500, &record), 6000);
    EXPECT_EQ(H::GetJPSNGPrizepoolValue(3, 500, &record), 1500);
    EXPECT_EQ(H::GetJPSNGPrizepoolValue(0, 500, nullptr), 0);
}

// Puts a localizer with a few labels into CBoss under the default id. Most calls below pass
// nullptr as the localizer, and the helpers then take their texts from this one.
class HelpersCollectionTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pLocalizer =
            libzarn::CBoss::GetInstance()->CreateLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        // Nested keys are read as dotted labels, for example common.text.monthAbbrev.month3.
        // Months 1, 3 and 12 are the ones with a name, so the moments of the fixed examples fall
        // in them.
        m_pLocalizer->FillLanguageData(Json(R"({"common": {
            "gameType": {"texas": "Hold'em", "omaha": "Omaha"},
            "variant": {"vortanTexas": "Vortan Hold'em", "vortanOmaha": "Vortan Omaha", "trad": "Classic",
                        "vortan": "Vortan"},
            "tableType": {"jpsng": "Spin"}, "zentrixVariant": {"extreme": "Extreme", "ploExtreme": "PLO Extreme"},
            "text": {"notAvailableAbbrev": "n/a", "monthAbbrev": {"month1": "Jan", "month3": "Mar", "month12": "Dec"}}},
            "units": {"m": "m", "s": "s"}})")
                                           .AsMap(),
                                       "");
    }
    void TearDown() override
    {
        // CBoss holds the localizer for the whole process, so it has to go before tests that count
        // on built-in texts.
        libzarn::CBoss::GetInstance()->RemoveLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    }
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};

// Names count when they are spelled exactly: "Vortan" is not "vortan" and "omaha" is not "Omaha",
// so the last row ends at the plain Hold'em text.
TEST_F(HelpersCollectionTextsTest, GameTypesByVariantGameAndStructure)
{
    __SCashGameDBTableRecord__ record;
    Str strOut;
    const std::tuple<const char*, const char*, const char*> aCases[] = {{"", "HoldEm", "Hold'em"},
                                                                        {"", "Omaha", "Omaha"},
                                                                        {"vortan", "HoldEm", "Vortan Hold'em"},
                                                                        {"vortan", "Omaha", "Vortan Omaha"},
                                                                        {"Vortan", "omaha", "Hold'em"}};
    for (const auto& [pszVariant, pszGame, pszText] : aCases) {
        record.m_strVariant = pszVariant;
        record.m_strGame = pszGame;
        H::GetCashGameGameTypeStringByCashGameData(record, strOut, nullptr);
        EXPECT_EQ(strOut, pszText);
    }
    EXPECT_EQ(H::GetGameTypeLangIdByBettingStructure("PL", false), "lobby.gameType.typePL");
    EXPECT_EQ(H::GetGameTypeLangIdByBettingStructure("PL", true), "lobby.gameType.typePLShort");
    EXPECT_EQ(H::GetGameTypeLangIdByBettingStructure("NL", true), "lobby.gameType.typeNLShort");
    EXPECT_EQ(H::GetGameTypeLangIdByBettingStructure("PLO", false), "");
    EXPECT_EQ(H::GetGameTypeLangIdByBettingStructure("pl", false), "");
}

TEST_F(HelpersCollectionTextsTest, FormatTagsNameTheFirstKnownTag)
{
    // Returns the vector by value: the parsed variant is a temporary that is gone when the lambda
    // ends, and a reference into it would dangle.
    auto tags = [](const char* pszJson) { return Json(pszJson).AsMap().at("t")->AsVector(); };
    // The order of the list decides: "x" is unknown and skipped, "spintrad" is taken, and
    // "zxvortan" after it no longer matters.
    EXPECT_EQ(H::GetZenTrixGameTypeStringFromTags(tags(R"({"t": ["x", "spintrad", "zxvortan"]})"), nullptr),
              "Classic Spin");
    EXPECT_EQ(H::GetZenTrixGameTypeStringFromTags(tags(R"({"t": [5, {"a": 1}, "zxvortan"]})"), nullptr), "Spin Vortan");
    EXPECT_EQ(H::GetZenTrixGameTypeStringFromTags(tags(R"({"t": ["spinextreme"]})"), nullptr), "Spin Extreme");
    EXPECT_EQ(H::GetZenTrixGameTypeStringFromTags(tags(R"({"t": ["zxomahaex"]})"), nullptr), "PLO Extreme");
    EXPECT_EQ(H::GetZenTrixGameTypeStringFromTags({}, nullptr), "Spin");
}

// A started minute counts as a whole one, and the carry reaches the hours: 3599 seconds are 59
// minutes and 59 seconds, rounded to 60 minutes and so written as 1h 0m. 7261 is two hours and 61
// seconds, hence 2h 2m.
TEST_F(HelpersCollectionTextsTest, TournamentDurationsRoundMinutesUp)
{
    const std::pair<int, const char*> aCases[] = {{3600, "1h 0m"}, {3599, "1h 0m"}, {61, "2m"},
                                                  {0, "0m"},       {5400, "1h 30m"}, {7261, "2h 2m"}};
    for (const auto& [nSeconds, pszText] : aCases) {
        Str strOut = "stale";
        H::FormatTournamentTimeDuration(nSeconds, "h", "m", strOut);
        EXPECT_EQ(strOut, pszText) << nSeconds;
    }
}

// The flag says that lengths are in seconds, otherwise they are in minutes. The last argument is
// the number of seconds from which minutes are written: 90 lies below 300 and gives 90s, 630 / 60
// gives 10.5m, and 300 itself already counts as 5 minutes.
TEST_F(HelpersCollectionTextsTest, LevelLengthsInMinutesAndSeconds)
{
    EXPECT_EQ(H::GetTournamentLevelLengthString(600, true, nullptr, 300), "10m");
    EXPECT_EQ(H::GetTournamentLevelLengthString(630, true, nullptr, 300), "10.5m");
    EXPECT_EQ(H::GetTournamentLevelLengthString(90, true, nullptr, 300), "90s");
    EXPECT_EQ(H::GetTournamentLevelLengthString(12, false, nullptr, 300), "12m");
    EXPECT_EQ(H::GetTournamentLevelLengthString(-1, true, nullptr, 300), "n/a");
    EXPECT_EQ(H::GetTournamentLevelLengthString(600, 600, true, nullptr, 300), "10m");
    // Ends on different sides of the limit each carry their own unit; when both are on the same
    // side, as in 30-90s or 5-10m, the unit is written once at the end.
    EXPECT_EQ(H::GetTournamentLevelLengthString(90, 600, true, nullptr, 300), "90s-10m");
    EXPECT_EQ(H::GetTournamentLevelLengthString(90, 630, true, nullptr, 300), "90s-10.5m");
    EXPECT_EQ(H::GetTournamentLevelLengthString(30, 90, true, nullptr, 300), "30-90s");
    EXPECT_EQ(H::GetTournamentLevelLengthString(330, 630, true, nullptr, 300), "5.5-10.5m");
    EXPECT_EQ(H::GetTournamentLevelLengthString(330, 600, true, nullptr, 300), "5.5-10m");
    EXPECT_EQ(H::GetTournamentLevelLengthString(300, 630, true, nullptr, 300), "5-10.5m");
    EXPECT_EQ(H::GetTournamentLevelLengthString(300, 600, true, nullptr, 300), "5-10m");
    EXPECT_EQ(H::GetTournamentLevelLengthString(5, 10, false, nullptr, 300), "5-10m");
    // A negative length is not available, and one such end makes the whole range n/a.
    EXPECT_EQ(H::GetTournamentLevelLengthString(5, -1, false, nullptr, 300), "n/a");
}

TEST_F(HelpersCollectionTextsTest, TimestampsWithMonthAbbreviations)
{
    // 2024-03-05 09:07 UTC.
    const uint64_t nMoment = 1709629620;
    EXPECT_EQ(H::FormatTimestampWithMonthAbbrev(nMoment, nullptr, 0, 0, nullptr), "5 Mar, 09:07");
    EXPECT_EQ(H::FormatTimestampWithMonthAbbrev(nMoment, nullptr, 0, 3600, nullptr), "5 Mar, 10:07");
    // The offset is in seconds and is applied before the date is split: ten hours back from 09:07
    // crosses midnight, so the day changes too.
    EXPECT_EQ(H::FormatTimestampWithMonthAbbrev(nMoment, nullptr, 0, -36000, nullptr), "4 Mar, 23:07");
    // A single name is used although the month is March; a list of twelve is indexed by the month,
    // so March takes the third entry.
    const Str aOne[] = {"M"};
    EXPECT_EQ(H::FormatTimestampWithMonthAbbrev(nMoment, aOne, 1, 0, nullptr), "5 M, 09:07");
    const Str aTwelve[] = {"j", "f", "m", "a", "m", "j", "j", "a", "s", "o", "n", "d"};
    EXPECT_EQ(H::FormatTimestampWithMonthAbbrev(nMoment, aTwelve, 12, 0, nullptr), "5 m, 09:07");
    // Names that stop before the month: the localizer's.
    EXPECT_EQ(H::FormatTimestampWithMonthAbbrev(nMoment, aTwelve, 2, 0, nullptr), "5 Mar, 09:07");
}

// Against the format string it replaces ("%d %s, %02d:%02d" of the day, the month's name, the hour and the
// minute), over seeded random moments and offsets within a day, with names given and from the localizer.
TEST_F(HelpersCollectionTextsTest, ATimestampReadsAsItsFormatStringWrites)
{
    const Str aNames[] = {"j", "feb", "", "April", "m", "june", "j", "a", "s", "o", "n", "d"};
    std::mt19937_64 random(20240305);
    for (int n = 0; n < 2000; ++n) {
        const uint64_t nMoment = random() % 4102444800ull;
        // Yields -86399 to 86399: the remainders 0 to 172798, shifted down by 86399. Offsets of
        // more than a day would be replaced by the user's zone and no longer match the text built
        // here.
        const int nOffset = static_cast<int>(random() % (2 * 86399 + 1)) - 86399;
        const bool bGiven = n % 2 == 0;
        struct tm fields {};
        CDateTimeUtil::ConvertTimestampToGMTimeInfo(static_cast<int64_t>(nMoment) + nOffset, fields);
        char szLabel[64];
        // tm counts months from 0 and the labels count from 1. The fixture lacks some of these
        // labels; both sides then use what the localizer returns for them.
        std::snprintf(szLabel, sizeof(szLabel), "common.text.monthAbbrev.month%d", fields.tm_mon + 1);
        const Str strMonth = bGiven ? aNames[fields.tm_mon] : m_pLocalizer->GetText(szLabel, false);
        char szExpected[96];
        std::snprintf(szExpected, sizeof(szExpected), "%d %s, %02d:%02d", fields.tm_mday, strMonth.c_str(),
                      fields.tm_hour, fields.tm_min);
        EXPECT_EQ(H::FormatTimestampWithMonthAbbrev(nMoment, bGiven ? aNames : nullptr, bGiven ? 12 : 0, nOffset,
                                                    m_pLocalizer),
                  szExpected)
            << nMoment << " " << nOffset;
    }
}

TEST_F(HelpersCollectionTextsTest, AnOffsetOfADayOrMoreIsReplacedByTheUsersZone)
{
    const uint64_t nMoment = 1709629620;
    {
        CScopedHelpersDatabase db;
        // This setting is in minutes while the argument is in seconds: 120 minutes turn 09:07 into
        // 11:07.
        db->m_settings.Set("timeZoneOffset", CKtvVariant(120));
        EXPECT_EQ(H::FormatTimestampWithMonthAbbrev(nMoment, nullptr, 0, 90000, nullptr), "5 Mar, 11:07");
        EXPECT_EQ(H::FormatTimestampWithMonthAbbrev(nMoment, nullptr, 0, -86401, nullptr), "5 Mar, 11:07");
        // Exactly one day back is still taken as an offset; one second more, as in the line above,
        // is replaced.
        EXPECT_EQ(H::FormatTimestampWithMonthAbbrev(nMoment, nullptr, 0, -86400, nullptr), "4 Mar, 09:07");
    }
    EXPECT_EQ(H::FormatTimestampWithMonthAbbrev(nMoment, nullptr, 0, 90000, nullptr), "5 Mar, 09:07");
}

TEST_F(HelpersCollectionTextsTest, TournamentStartTimesFromDataOrTheTable)
{
    EXPECT_EQ(H::GetTourStartingTimeStringWithMonthAbbrev(Json(R"({"time": 1709629620})"), 0, nullptr), "5 Mar, 09:07");
    EXPECT_EQ(H::GetTourStartingTimeStringWithMonthAbbrev(Json(R"({"time": "x"})"), 0, nullptr), "1 Jan, 00:00");
    // The cast picks the overload that takes a tournament id. Without a database the text is
    // empty, whereas an id that an existing table lacks reads as time 0, as the last check shows.
    EXPECT_EQ(H::GetTourStartingTimeStringWithMonthAbbrev(uint64_t(7), 0, nullptr), "");
    CScopedHelpersDatabase db;
    db->m_tournaments.m_data[7] = Json(R"({"time": 1735689540})");
    EXPECT_EQ(H::GetTourStartingTimeStringWithMonthAbbrev(uint64_t(7), 0, nullptr), "31 Dec, 23:59");
    EXPECT_EQ(H::GetTourStartingTimeStringWithMonthAbbrev(uint64_t(8), 0, nullptr), "1 Jan, 00:00");
}

// Two ways lead to started: running is true and the time has passed, or running is false and the
// status is exactly ON_BREAK. If running is missing, the status alone does not count.
TEST(HelpersCollectionTest, TournamentHasStartedWhenRunningSinceItsTimeOrOnABreak)
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    auto data = [](const std::string& strJson) { return Json(strJson.c_str()); };
    EXPECT_TRUE(H::HasTournamentStarted(data(R"({"running": true, "time": )" + std::to_string(nNow - 10) + "}")));
    EXPECT_FALSE(H::HasTournamentStarted(data(R"({"running": true, "time": )" + std::to_string(nNow + 100) + "}")));
    EXPECT_FALSE(H::HasTournamentStarted(data(R"({"running": true})")));
    EXPECT_TRUE(H::HasTournamentStarted(data(R"({"running": false, "tournamentStatus": "ON_BREAK"})")));
    EXPECT_FALSE(H::HasTournamentStarted(data(R"({"running": false, "tournamentStatus": "on_break"})")));
    EXPECT_FALSE(H::HasTournamentStarted(data(R"({"tournamentStatus": "ON_BREAK"})")));
    // Wrong kinds from the server decide nothing.
    EXPECT_FALSE(H::HasTournamentStarted(data(R"({"running": [true], "time": 1})")));
    EXPECT_FALSE(H::HasTournamentStarted(data(R"({"running": true, "time": {"a": 1}})")));
    EXPECT_FALSE(H::HasTournamentStarted(data(R"({"running": false, "tournamentStatus": ["ON_BREAK"]})")));
    EXPECT_FALSE(H::HasTournamentStarted(CKtvVariant(5)));
}

TEST(HelpersCollectionTest, ServerStringsIntoCardsAndPaths)
{
    std::vector<Str> vecCards;
    EXPECT_FALSE(H::VectorizeCards("", vecCards));
    EXPECT_TRUE(vecCards.empty());
    // Cards are cut every two characters; a lone last character is kept as its own entry rather
    // than dropped.
    EXPECT_TRUE(H::VectorizeCards("AhKd5", vecCards));
    EXPECT_EQ(vecCards, (std::vector<Str>{"Ah", "Kd", "5"}));

    // Starts with a value to tell two outcomes apart: an empty path leaves the vector alone, while
    // the other paths replace its content.
    std::vector<uint64_t> vecPath{9};
    H::ParseStringPathIntoIntArray("", vecPath);
    EXPECT_EQ(vecPath, std::vector<uint64_t>{9});
    H::ParseStringPathIntoIntArray("1/22/x", vecPath);
    EXPECT_EQ(vecPath, (std::vector<uint64_t>{1, 22, 0}));
    // A part too large for long is held at LONG_MAX. The expected value is written through that
    // constant because the width of long differs between platforms.
    H::ParseStringPathIntoIntArray("123456789012345678901234567890/7", vecPath);
    EXPECT_EQ(vecPath, (std::vector<uint64_t>{uint64_t(LONG_MAX), 7}));
}

TEST(HelpersCollectionTest, StringVectorsToVariantsAndBack)
{
    const CKtvVariant empty = H::ConvertStringVectorToVariant({});
    EXPECT_EQ(empty.GetType(), CKtvVariant::Type::VECTOR);
    EXPECT_EQ(empty.GetSize(), 0u);
    const CKtvVariant two = H::ConvertStringVectorToVariant({"a", "b"});
    EXPECT_EQ(H::ConvertValueVectorToStringVector(two.AsVector()), (std::vector<Str>{"a", "b"}));
    // A number, a null pointer and a string: the entries that are no string become empty texts
    // instead of being left out, so positions stay the same.
    CKtvVariant::VariantVector mixed{std::make_shared<CKtvVariant>(5), nullptr,
                                     std::make_shared<CKtvVariant>(Str("x"))};
    EXPECT_EQ(H::ConvertValueVectorToStringVector(mixed), (std::vector<Str>{"", "", "x"}));
}

TEST(HelpersCollectionTest, JurisdictionExcludedByAListOrByAll)
{
    EXPECT_FALSE(H::IsCurrentJurisdictionExcludedByAppConfig("k"));
    CScopedHelpersDatabase db;
    // An exclusion is a list of codes or the word "all". A single code as plain text, as under
    // "self", does not count, even when it names the current jurisdiction.
    db->m_config.m_values = Json(R"({"list": ["DK", "SE"], "all": "all", "self": "SE", "num": 5})");
    EXPECT_FALSE(H::IsCurrentJurisdictionExcludedByAppConfig("list"));
    db->m_token.m_strJurisdiction = "SE";
    EXPECT_TRUE(H::IsCurrentJurisdictionExcludedByAppConfig("list"));
    EXPECT_TRUE(H::IsCurrentJurisdictionExcludedByAppConfig("all"));
    EXPECT_FALSE(H::IsCurrentJurisdictionExcludedByAppConfig("self"));
    EXPECT_FALSE(H::IsCurrentJurisdictionExcludedByAppConfig("num"));
    EXPECT_FALSE(H::IsCurrentJurisdictionExcludedByAppConfig("missing"));
    db->m_token.m_strJurisdiction = "NL";
    EXPECT_FALSE(H::IsCurrentJurisdictionExcludedByAppConfig("list"));
}

// Answers no and remembers the question. m_strAsked begins as "unset" so that being asked about an
// empty jurisdiction differs from not being asked at all.
class CPromotions : public IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>& strJurisdiction) override
    {
        m_strAsked = strJurisdiction;
        return false;
    }
    Str m_strAsked = "unset";
};

TEST(HelpersCollectionTest, PromotionsAreMonetaryUnlessTheServiceSaysOtherwise)
{
    EXPECT_TRUE(H::IsPromotionsJurisdictionMonetary());
    CPromotions promotions;
    // The query returns false for ids it does not know. The pointer is cast to the interface
    // before it becomes a void*, because a void* can be turned back correctly only into the type
    // it was made from.
    CKtvPokerLibApplicationFactory::SetServiceQuery([&](const char* pszIID, void** ppService) {
        if (std::string(pszIID) != IPromotionsHelperService::IID)
            return false;
        *ppService = static_cast<IPromotionsHelperService*>(&promotions);
        return true;
    });
    EXPECT_FALSE(H::IsPromotionsJurisdictionMonetary());
    EXPECT_EQ(promotions.m_strAsked, "");
    // The query refers to the local promotions object, so it has to be removed before that object
    // goes out of scope.
    CKtvPokerLibApplicationFactory::Reset();
}

TEST(HelpersCollectionTest, DailySpecialsJoinActionByEventTableType)
{
    CScopedHelpersDatabase db;
    db->m_cashGames.Add(11, "HoldEm", "NL", "", 0);
    db->m_cashGames.Add(12, "HoldEm", "NL", "vortan", 4);
    H::DailySpecialsEvent event;
    int nId = 0;
    CKtvVariant data;
    EXPECT_FALSE(H::PrepareDailySpecialsPromoJoinActionFrameworkMessageData(nullptr, nId, data));

    struct SCase {
        int32_t nType;
        std::vector<int32_t> vecGames;
        std::vector<Str> vecTags;
        bool bResult;
        int nId;
        const char* pszData;
    };
    // Type 0 looks up the first game id, so {12, 11} selects the vortan game, and it leaves tags
    // out. Type 1 passes tags and ignores ids. Type 2 prefers the first id and uses tags when
    // there is none. Type 3 passes tags. The types 4 and -1 are refused.
    const SCase aCases[] = {
        {0, {11}, {}, true, ZRM_KTVPOKERLIB_SELECT_CASH_GAME, R"({"selectGameId":11})"},
        {0, {12, 11}, {}, true, ZRM_KTVPOKERLIB_SELECT_VORTAN_GAME, R"({"selectGameId":12})"},
        {0, {}, {"a"}, true, ZRM_KTVPOKERLIB_SELECT_CASH_GAME, "{}"},
        {1, {5}, {"a", "b"}, true, ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER, R"({"tags":["a","b"]})"},
        {1, {}, {}, true, ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER, "{}"},
        {2, {7}, {"a"}, true, ZRM_KTVPOKERLIB_DAILY_SPECIALS_JOIN_ACTION, R"({"selectGameId":7})"},
        {2, {}, {"a"}, true, ZRM_KTVPOKERLIB_DAILY_SPECIALS_JOIN_ACTION, R"({"tags":["a"]})"},
        {3, {}, {"z"}, true, ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME, R"({"tags":["z"]})"},
        {4, {7}, {"a"}, false, -5, "{}"},
        {-1, {}, {}, false, -5, "{}"},
    };
    for (const SCase& c : aCases) {
        event.nEventTableType = c.nType;
        event.vecGameIds = c.vecGames;
        event.vecTags = c.vecTags;
        // No case expects -5 as a message id, so a refused event shows that the id was left
        // untouched. The data is emptied as well, so that keys of the previous row cannot stay
        // behind.
        nId = -5;
        data = CKtvVariant();
        EXPECT_EQ(H::PrepareDailySpecialsPromoJoinActionFrameworkMessageData(&event, nId, data), c.bResult) << c.nType;
        EXPECT_EQ(nId, c.nId) << c.nType;
        EXPECT_EQ(KtvJsonStringify(data, false), c.pszData) << c.nType;
    }
}

// Orientation 1 is the first entry and 2 the second. A list with one entry serves even orientation
// 0, which is outside a list of two.
TEST(HelpersCollectionTest, DefinitionsByOrientation)
{
    const CKtvVariant two = Json(R"({"v": [{"p": 1}, {"l": 2}]})").AsMap().at("v")->AsVector();
    const CKtvVariant one = Json(R"({"v": [{"o": 1}]})").AsMap().at("v")->AsVector();
    EXPECT_TRUE(H::GetDefinitionByOrientationFromVarPointer(&two, 1)->KeyExists("p"));
    EXPECT_TRUE(H::GetDefinitionByOrientationFromVarPointer(&two, 2)->KeyExists("l"));
    EXPECT_TRUE(H::GetDefinitionByOrientationFromVarPointer(&one, 2)->KeyExists("o"));
    EXPECT_TRUE(H::GetDefinitionByOrientationFromVarPointer(&one, 0)->KeyExists("o"));
    // Outside the list: the shared empty value, never a read before or after it.
    EXPECT_EQ(H::GetDefinitionByOrientationFromVarPointer(&two, 0), &CKtvVariant::ms_varEmpty);
    EXPECT_EQ(H::GetDefinitionByOrientationFromVarPointer(&two, 3), &CKtvVariant::ms_varEmpty);
    EXPECT_EQ(H::GetDefinitionByOrientationFromVarPointer(&two, -7), &CKtvVariant::ms_varEmpty);
    const CKtvVariant none;
    EXPECT_EQ(H::GetDefinitionByOrientationFromVarPointer(&none, 1), &CKtvVariant::ms_varEmpty);
    EXPECT_EQ(H::GetDefinitionByOrientationFromVarPointer(nullptr, 1), &CKtvVariant::ms_varEmpty);
    EXPECT_FALSE(H::ApplyObjectPropertiesFromDef(nullptr, one, true));
    EXPECT_FALSE(H::IsOneWindowModeSupportedByCurrentApp());
}

} // namespace
