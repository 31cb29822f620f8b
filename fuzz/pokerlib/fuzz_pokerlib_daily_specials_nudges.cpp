// Fuzzes the daily specials provider with a nudges schedule, a week of events and leaderboard standings of any
// content. The input is one JSON object:
//   {"schedule": the nudges schedule (map by event id of {"icon", "schedule": [rows with any keys]}),
//    "weeks": [week 0, week 1] of day entries of any kind, "seed": the spread's seed, "login": minutes before now,
//    "advance": [minutes, ...] the clock and the juggler move by, "tags": tags asked of the queries,
//    "games": game ids asked, "cash": a cash-game kind map, "standings": [{"alias", "amount"}]}
// The clock is a fixed Monday. Checks: no abort or UB; a nudge that is scheduled is never due at once (its delay is
// above 0); every remembered code is above 0 and the shown-nudges setting holds one day only; a leader taken from
// standings is their first alias and amount.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/providers/dailyspecials/CDailySpecialsPromotionProvider.h"
#include "pokerlib/tests/services/promotions/providers/dailyspecials/support/CDailySpecialsTestDatabase.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowDefinitionFile.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

namespace dbread = ktvpokerlib::dbread;
using Provider = ktvpokerlib::CDailySpecialsPromotionProvider;
constexpr CFuzzCheck Check("fuzz_pokerlib_daily_specials_nudges");
constexpr size_t kMaxInput = 64 * 1024;
constexpr size_t kMaxSteps = 16;
constexpr size_t kMaxAsked = 16;
constexpr int64_t kMonday = 1773050400; // 2026-03-09 10:00:00 UTC

// Counts the firings of the nudge call, so that a call due at once is seen.
class CFuzzProvider : public Provider {
public:
    void OnShowScheduledNotificationNudge(const CKtvVariant& payload) override
    {
        ++nFired;
        Provider::OnShowScheduledNotificationNudge(payload);
    }
    int nFired = 0;
};

void CheckShown(ktvpokertest::CDailySpecialsTestDatabase& database)
{
    CKtvVariant shown;
    if (!database.settings.GetValue(Provider::SETTINGKEY_SHOWN_DAY_NUDGES, shown))
        return;
    Check(shown.GetType() == CKtvVariant::Type::MAP && shown.AsMap().size() == 1, "the shown nudges hold one day");
    for (const auto& [strDay, spCodes] : shown.AsMap())
        for (size_t n = 0; n < dbread::VectorSize(spCodes.get()); ++n)
            Check(dbread::Int64(dbread::At(*spCodes, n)) > 0, "a shown code is above 0");
}

// Schedules and checks that nothing fires within the first millisecond.
void ScheduleAndCheck(CFuzzProvider& provider, libzarn::CJuggler& juggler)
{
    provider.ScheduleNextNotificationNudge();
    const int nBefore = provider.nFired;
    juggler.AdvanceTime(1);
    Check(provider.nFired == nBefore, "a scheduled nudge is not due at once");
}

void AskQueries(Provider& provider, const CKtvVariant& input)
{
    std::vector<TKtvString<char>> vecTags;
    CKtvVariant::VariantVector vecTagVariants;
    const CKtvVariant* pTags = dbread::Find(input, "tags");
    for (size_t n = 0; n < dbread::VectorSize(pTags) && n < kMaxAsked; ++n) {
        vecTags.push_back(dbread::String(dbread::At(*pTags, n)));
        vecTagVariants.push_back(pTags->AsVector()[n]);
    }
    const CKtvVariant* pGames = dbread::Find(input, "games");
    for (size_t n = 0; n < dbread::VectorSize(pGames) && n < kMaxAsked; ++n) {
        const int32_t nGame = dbread::Int(dbread::At(*pGames, n));
        provider.GetTodayCashGameBackgroundId(nGame);
        provider.GetTodayTournamentBackgroundId(vecTagVariants, nGame);
        for (int32_t nType = -1; nType <= 3; ++nType) {
            provider.IsActivePromoGameTodayById(nGame, nType);
            provider.HasActivePromoTodayByGameTags(vecTags, nType);
        }
        provider.GetReadMoreLinkByWeekDay(nGame);
    }
    if (const CKtvVariant* pCash = dbread::Find(input, "cash"))
        provider.IsCashGameTypeTodayPromo(*pCash);
    provider.GetTodayEventReadMoreLink();
}

void FeedStandings(Provider& provider, const CKtvVariant& input)
{
    Provider::Standings vecStandings;
    const CKtvVariant* pStandings = dbread::Find(input, "standings");
    for (size_t n = 0; n < dbread::VectorSize(pStandings) && n < kMaxAsked; ++n) {
        const CKtvVariant* pRow = dbread::At(*pStandings, n);
        ktvpokerlib::IKtvPokerDBLeaderboardsTable::SLeaderboardStandingRecord record;
        record.m_strAlias = pRow ? dbread::String(dbread::Find(*pRow, "alias")) : TKtvString<char>();
        record.m_uAmount = pRow ? dbread::UInt(dbread::Find(*pRow, "amount")) : 0;
        vecStandings.push_back(record);
    }
    const int32_t nEvent = provider.GetCurrentlyActiveEventId();
    provider.UpdateCurrentLeaderData(nEvent, vecStandings);
    TKtvString<char> strName;
    int64_t llAmount = 0;
    if (!vecStandings.empty() && provider.GetEventLeaderData(nEvent, strName, llAmount))
        Check(strName == vecStandings.front().m_strAlias &&
                  llAmount == static_cast<int64_t>(vecStandings.front().m_uAmount),
              "the leader is the first standing");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > kMaxInput)
        return 0;
    const CKtvVariant input = CFuzzJson::Parse(pData, nSize);
    if (input.GetType() != CKtvVariant::Type::MAP)
        return 0;
    ktvpokerlib::CDateTimeUtil::SetFixedTime(kMonday);
    auto spDatabase = std::make_shared<ktvpokertest::CDailySpecialsTestDatabase>();
    spDatabase->llLoggedIn = kMonday - static_cast<int64_t>(dbread::UInt(dbread::Find(input, "login")) % (7 * 24 * 60)) * 60;
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    auto spJuggler = std::make_shared<libzarn::CJuggler>();
    ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(spJuggler);
    pokerapi::helpers::SetRequestSink([](const CKtvObject&, const TKtvString<char>&, bool) { return true; });
    {
        CKtvVariant file;
        if (const CKtvVariant* pSchedule = dbread::Find(input, "schedule"))
            file.AddToMap("defDailySpecialsPromoNudgesSchedule", *pSchedule);
        const std::string strFile = KtvJsonStringify(file, false).c_str();
        static const std::filesystem::path s_folder =
            std::filesystem::temp_directory_path() / ("ds-nudges-" + std::to_string(::getpid()));
        ktvpokertest::COneWindowDefinitionFile nudgesFile(
            file.GetType() == CKtvVariant::Type::MAP ? strFile.c_str() : "{}", s_folder);
        const std::string strPath = nudgesFile.Path();
        CKtvVariant definition = ktvpokertest::Json(
            R"({"id": "dailyspecials", "events": {"17": {"prefixLeaderboardId": "ds", "dayTextures": [{"id": "d"}]}}})");
        definition.AddToMap("nudgesScheduleDefFilename", TKtvString<char>(strPath.substr(0, strPath.size() - 4).c_str()));
        CFuzzProvider provider;
        if (provider.InitializePromotionProvider(definition) && provider.StartPromotionProvider()) {
            provider.SeedRandom(dbread::UInt64(dbread::Find(input, "seed")));
            CKtvVariant weeks;
            if (const CKtvVariant* pWeeks = dbread::Find(input, "weeks"))
                weeks.AddToMap("events", *pWeeks);
            spDatabase->daily.Update(weeks);
            provider.OnMessage(nullptr, ktvpokerlib::CKtvPokerDBDailySpecialsPromo::ZRM_KTVPOKERLIB_DAILY_SPECIALS_PROMO_UPDATED,
                               CKtvVariant());
            provider.OnLoadingFinished(false);
            ScheduleAndCheck(provider, *spJuggler);
            CheckShown(*spDatabase);
            AskQueries(provider, input);
            FeedStandings(provider, input);
            const CKtvVariant* pAdvance = dbread::Find(input, "advance");
            int64_t nNow = kMonday;
            for (size_t n = 0; n < dbread::VectorSize(pAdvance) && n < kMaxSteps; ++n) {
                const int64_t nStep = static_cast<int64_t>(dbread::UInt(dbread::At(*pAdvance, n)) % (3 * 24 * 60)) * 60;
                nNow += nStep;
                ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow);
                spJuggler->AdvanceTime(static_cast<long long>(nStep) * 1000);
                CheckShown(*spDatabase);
                provider.OnLoadingFinished(n % 2 == 1);
                ScheduleAndCheck(provider, *spJuggler);
            }
            provider.StopPromotionProvider();
        }
    }
    pokerapi::helpers::SetRequestSink({});
    ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
    CKtvPokerLibApplicationFactory::Reset();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    return 0;
}
