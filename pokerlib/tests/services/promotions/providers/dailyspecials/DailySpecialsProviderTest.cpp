// The daily-specials provider: the schedule request (the next week asked on a UTC Sunday, the next request at the
// next UTC midnight), today's index, when the item becomes active (textures, game data per table type), the
// assets group kept for the unload delay after a stop, banner textures by today's event, and a start lost to the
// connection tried again at the next login.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/render/IVideoDriver.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"

#include "pokerlib/tests/services/promotions/providers/dailyspecials/support/CDailySpecialsSuite.h"

namespace ktvpokertest {
namespace {

using Provider = ktvpokerlib::CDailySpecialsPromotionProvider;

// Drives a provider through schedules, textures and game data without a server, and compares what
// it broadcasts and requests. Two clocks are set separately: SetNow gives the UTC time that
// decides the day, while m_spJuggler->AdvanceTime runs timers in milliseconds. A test usually
// calls Start with the configured events, Schedule with a week whose index 0 is Monday, then Offer
// or OnLoadingFinished to release what activation waits for. Broadcasts() hands over the messages
// gathered since its last call, so each comparison covers one step. Arrived puts a texture into
// the shared assets manager, which outlives a test, so its group has to be removed at the end.
class DailySpecialsProviderTest : public CDailySpecialsSuite {
protected:
    static constexpr const char* ARRIVED_GROUP = "dailySpecialsProviderTestArrived";
    // The texture of that id in the shared assets manager, as a load whose file arrived leaves it.
    static void Arrived(const char* pszId)
    {
        libzarn::IVideoDriver* pDriver = libzarn::CBoss::GetInstance()->GetSharedVideoDriver();
        // A failed ASSERT leaves just this helper; the calling test goes on without the texture.
        ASSERT_TRUE(pDriver);
        // Sixteen pixels of four bytes each, 64 bytes of 0xFF, which is opaque white in A8R8G8B8.
        std::vector<unsigned char> pixels(4 * 4 * 4, 0xFF);
        libzarn::CBoss::GetInstance()->GetSharedAssetsManager()->AddTexture(
            pszId, pDriver->AddTexture(pixels.data(), 4, 4, libzarn::ECF_A8R8G8B8, false, false, false, false),
            ARRIVED_GROUP);
    }
};

TEST_F(DailySpecialsProviderTest, TheRequestAsksForTheNextWeekOnlyOnAUtcSunday)
{
    struct SCase {
        int64_t nNow;
        const char* pszParams;
    };
    // The cases sit on both edges of Sunday: Monday plus 5 days, 23 hours and 3599 seconds is the
    // last second of Saturday, plus 6 days is the first second of Sunday, and plus 7 days less 1
    // second is its last.
    const SCase cases[] = {
        {DS_MONDAY + 10 * DS_HOUR, "{}"},
        {DS_MONDAY + 5 * DS_DAY + 23 * DS_HOUR + 3599, "{}"}, // Saturday 23:59:59 UTC
        {DS_MONDAY + 6 * DS_DAY, R"({"weeks":1})"},          // Sunday 00:00 UTC
        {DS_MONDAY + 7 * DS_DAY - 1, R"({"weeks":1})"},      // Sunday 23:59:59 UTC
    };
    for (const SCase& c : cases) {
        m_requests.Clear();
        SetNow(c.nNow);
        Start();
        EXPECT_TRUE(m_upProvider->IsStarted());
        // Comparing with a one-element vector checks the count too: a second request from the same
        // start would fail.
        EXPECT_EQ(m_requests.Params("getdailyspecials"), std::vector<std::string>{c.pszParams}) << c.nNow;
    }
}

TEST_F(DailySpecialsProviderTest, TheNextRequestGoesAtTheNextUtcMidnight)
{
    SetNow(DS_MONDAY + DS_DAY - 10); // 23:59:50 UTC
    Start();
    Schedule(WeekJson({}));
    // Drops the request made by the start, so what is counted below comes from the timer.
    m_requests.Clear();
    m_spJuggler->AdvanceTime(9'999);
    EXPECT_TRUE(m_requests.Params("getdailyspecials").empty());
    // Ten seconds before midnight is 10,000 ms: 9,999 have passed without a request. The date
    // moves to Tuesday before the last millisecond runs, so the timer fires when the UTC clock
    // already shows the new day.
    SetNow(DS_MONDAY + DS_DAY);
    m_spJuggler->AdvanceTime(1);
    EXPECT_EQ(m_requests.Params("getdailyspecials").size(), 1u) << "at 00:00:00";
}

TEST_F(DailySpecialsProviderTest, TodayIsTheUtcWeekdayFromMonday)
{
    std::vector<std::pair<int, std::string>> vecDays;
    // Day n carries event 11 + n, so Sunday is index 6 with event 17. Each window runs from 00:00
    // to 01:00 while the clock is set to 12:00, which shows that the current event id follows the
    // day and not the event's hours.
    for (int n = 0; n < 7; ++n)
        vecDays.emplace_back(n, DayJson(11 + n, 9, DS_MONDAY + n * DS_DAY, DS_MONDAY + n * DS_DAY + 3600));
    Start(R"({"11":{},"12":{},"13":{},"14":{},"15":{},"16":{},"17":{}})");
    for (int n = 0; n < 7; ++n) {
        SetNow(DS_MONDAY + n * DS_DAY + 12 * DS_HOUR);
        Schedule(WeekJson(vecDays));
        EXPECT_EQ(m_upProvider->GetCurrentlyActiveEventId(), 11 + n) << "day " << n;
        EXPECT_EQ(Provider::TodayIndex(), n);
    }
}

TEST_F(DailySpecialsProviderTest, ActivationWaitsForTheGameDataOfItsTableType)
{
    const int64_t nStart = DS_MONDAY + 20 * DS_HOUR;
    struct SCase {
        const char* pszName;
        std::string strDay;
        // A day of type 0 or 1 is released by its list's update message, even though no game is
        // added to the test database. The queue day stays inactive after its message because queue
        // 55 is still missing.
        int nWakeMessage;      // offered while waiting
        bool bActiveAfterWake; // the wake alone makes it active
    };
    const SCase cases[] = {
        {"cash game missing", DayJson(17, 0, nStart, nStart + 3600, "[101]"),
         ktvpokerlib::ZRM_KTVPOKERLIB_CASH_GAMES_LIST_UPDATED, true},
        {"tournament missing", DayJson(17, 1, nStart, nStart + 3600, "[]", R"(["nightly"])"),
         ktvpokerlib::ZRM_KTVPOKERLIB_TOURNAMENT_MONITOR_DATA_UPDATED, true},
        {"queue missing", DayJson(17, 2, nStart, nStart + 3600, "[55]"), ktvpokerlib::ZRM_KTVPOKERLIB_JPSNG_QUEUE_UPDATED,
         false},
    };
    for (const SCase& c : cases) {
        Start(R"({"17":{}})");
        Schedule(WeekJson({{0, c.strDay}}));
        // With no textures to wait for, today's event id is announced at once, while the item
        // itself is still inactive.
        EXPECT_EQ(Broadcasts(), std::vector<std::string>{"109033 17"}) << c.pszName;
        EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActive(nullptr)) << c.pszName;
        Offer(c.nWakeMessage);
        EXPECT_EQ(m_upProvider->IsPromotionProviderItemActive(nullptr), c.bActiveAfterWake) << c.pszName;
        if (!c.bActiveAfterWake) {
            // Now the queue exists, and the batch message makes the provider look again; this
            // second wake is what activates the item.
            m_spDb->queues.setIds.insert(55);
            Offer(ktvpokerlib::ZRM_KTVPOKERLIB_JPSNG_QUEUES_BATCH_UPDATED);
            EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActive(nullptr)) << c.pszName;
        }
        // The earlier call already took 109033, so these two messages belong to the activation,
        // and the status change comes before the event's start.
        EXPECT_EQ(Broadcasts(), (std::vector<std::string>{"111243 true", "109032"})) << c.pszName;
        m_upProvider->StopPromotionProvider();
    }
}

TEST_F(DailySpecialsProviderTest, WithoutAnEventTheFirstScheduleAnnouncesInactiveAndEachOneTheEmptyDay)
{
    Start(R"({"17":{}})");
    // The event sits on Tuesday, index 1, while today is Monday, so it does not count although 17
    // is configured. An empty day is announced with id 0.
    Schedule(WeekJson({{1, DayJson(17, 0, DS_MONDAY + DS_DAY, DS_MONDAY + DS_DAY + 3600)}}));
    EXPECT_EQ(Broadcasts(), (std::vector<std::string>{"111243 false", "109033 0"}));
    Schedule(WeekJson({}));
    EXPECT_EQ(Broadcasts(), (std::vector<std::string>{"109033 0"})) << "no new 111243: the status stayed false";
    EXPECT_EQ(m_upProvider->GetTodayEventRecordPtr(), nullptr);
}

TEST_F(DailySpecialsProviderTest, TexturesMustBeLoadedAndACancelledLoadNeverActivates)
{
    // Table 101 is present from the beginning, so the game data is ready and the textures alone
    // hold activation back.
    m_spDb->cash.Add(101, "Holdem", "NL", "trad", 0);
    const std::string strEvents = R"({"17":{"dayTextures":[{"id":"ds17Day","file":"ds/17.png"},{"file":"no-id.png"}]}})";
    const std::string strCommon = R"(, "assets": {"common": {"textures": [{"id":"dsCommon","file":"ds/c.png"}]}})";
    const std::string strDay = DayJson(17, 0, DS_MONDAY + 20 * DS_HOUR, DS_MONDAY + 22 * DS_HOUR, "[101]");
    for (const bool bCancelled : {false, true}) {
        Start(strEvents, strCommon);
        Schedule(WeekJson({{0, strDay}}));
        EXPECT_TRUE(m_upProvider->HasPendingLoad());
        EXPECT_FALSE(m_upProvider->IsPromotionAssetsLoad());
        EXPECT_TRUE(Broadcasts().empty()) << "nothing before the textures";
        // The test plays the loader and reports the end itself. A cancelled load is no longer
        // pending, yet it leaves the item inactive and even the day's 109033 unsent.
        m_upProvider->OnLoadingFinished(bCancelled);
        EXPECT_FALSE(m_upProvider->HasPendingLoad());
        EXPECT_EQ(m_upProvider->IsPromotionProviderItemActive(nullptr), !bCancelled);
        EXPECT_EQ(m_upProvider->IsPromotionAssetsLoad(), !bCancelled);
        const std::vector<std::string> vecActivated{"111243 true", "109032", "109033 17"};
        EXPECT_EQ(Broadcasts(), bCancelled ? std::vector<std::string>() : vecActivated);
        m_upProvider->StopPromotionProvider();
        m_upProvider.reset();
    }
}

TEST_F(DailySpecialsProviderTest, WeekTexturesQueuedBehindDayTexturesAreBothServed)
{
    m_spDb->cash.Add(101, "Holdem", "NL", "trad", 0);
    // The device type is set through a static call and would outlast this test, so the last line
    // puts it back to 0.
    libzarn::CDevice::SetDeviceTypeForTesting(1);
    Start(R"({"17":{"dayTextures":[{"id":"d17"}],"weekTextures":[{"id":"w17"}],"weekTexturesMobile":[{"id":"m17"}]},
              "18":{"weekTextures":[{"id":"w18"}]}})");
    Schedule(WeekJson({{0, DayJson(17, 0, DS_MONDAY + 20 * DS_HOUR, DS_MONDAY + 21 * DS_HOUR, "[101]")},
                       {1, DayJson(18, 0, DS_MONDAY + DS_DAY, DS_MONDAY + DS_DAY + 60)}}));
    // True means the request was accepted. The repeat and the indexes outside the schedule, 1 and
    // -1, are refused.
    EXPECT_TRUE(m_upProvider->RequestLoadWeekTextures(0));
    EXPECT_FALSE(m_upProvider->RequestLoadWeekTextures(0)) << "the week's textures are asked once";
    EXPECT_FALSE(m_upProvider->RequestLoadWeekTextures(1)) << "no week 1";
    EXPECT_FALSE(m_upProvider->RequestLoadWeekTextures(-1));
    m_upProvider->OnLoadingFinished(false); // the day textures' load; the week's was queued behind it
    // Game data and day textures are ready by now, but activation also waits for the queued week
    // load. It takes the second OnLoadingFinished to release everything, with 109035 ahead of the
    // activation messages.
    EXPECT_TRUE(Broadcasts().empty());
    EXPECT_TRUE(m_upProvider->HasPendingLoad());
    m_upProvider->OnLoadingFinished(false);
    EXPECT_EQ(Broadcasts(), (std::vector<std::string>{"109035", "111243 true", "109032", "109033 17"}));
    libzarn::CDevice::SetDeviceTypeForTesting(0);
}

TEST_F(DailySpecialsProviderTest, AStopKeepsTheAssetsForTheUnloadDelayAndARestartKeepsThem)
{
    m_spDb->cash.Add(101, "Holdem", "NL", "trad", 0);
    const std::string strDay = DayJson(17, 0, DS_MONDAY + 20 * DS_HOUR, DS_MONDAY + 21 * DS_HOUR, "[101]");
    // The delay is given in seconds, so 60 here matches 60'000 in AdvanceTime.
    Start(R"({"17":{"dayTextures":[{"id":"d17"}]}})", R"(, "delayPromoAssetsUnloadAfterServiceStoppped": 60)");
    Schedule(WeekJson({{0, strDay}}));
    // OnLoadingFinished brings no file with it, so the texture is put in place by hand for the
    // restart to find.
    Arrived("d17");
    m_upProvider->OnLoadingFinished(false);
    Broadcasts();
    m_upProvider->StopPromotionProvider();
    EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    EXPECT_TRUE(Broadcasts().empty()) << "a stop broadcasts nothing";
    m_spJuggler->AdvanceTime(59'000);
    EXPECT_TRUE(m_upProvider->StartPromotionProvider()) << "within the delay";
    // This brings the time since the stop to 69 seconds, past the original 60, so an unload timer
    // left running by the restart would have dropped the assets before the schedule arrives.
    m_spJuggler->AdvanceTime(10'000);
    Schedule(WeekJson({{0, strDay}}));
    EXPECT_FALSE(m_upProvider->HasPendingLoad()) << "the day textures are still there";
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    m_upProvider->StopPromotionProvider();
    // This time the full delay passes while the provider is stopped.
    m_spJuggler->AdvanceTime(60'000);
    EXPECT_TRUE(m_upProvider->StartPromotionProvider());
    Schedule(WeekJson({{0, strDay}}));
    EXPECT_TRUE(m_upProvider->HasPendingLoad()) << "unloaded after the delay: loaded again";
    EXPECT_TRUE(RemoveAssetsGroup(ARRIVED_GROUP, true));
}

TEST_F(DailySpecialsProviderTest, BannerTexturesFollowTodaysEventThenTheDefault)
{
    m_spDb->cash.Add(101, "Holdem", "NL", "trad", 0);
    Start(R"({"17":{"cpViewBannerTextures":[{"id":"b17"}]},"18":{}})",
          R"(, "customDefData": {"cpViewBannerTextures": [{"id":"bDefault"}]})");
    // Asks the provider afresh at each call, because the banner changes with the schedule; a
    // missing list gives an empty string.
    auto banner = [this] {
        const CKtvVariant* pData = m_upProvider->GetPromotionProviderItemCustomDefData();
        const CKtvVariant* pBanner = ktvpokerlib::dbread::Find(*pData, "cpViewBannerTextures");
        const CKtvVariant* pFirst = pBanner ? ktvpokerlib::dbread::At(*pBanner, 0) : nullptr;
        return pFirst ? std::string(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(*pFirst, "id")).c_str()) : "";
    };
    Schedule(WeekJson({{0, DayJson(17, 0, DS_MONDAY + 20 * DS_HOUR, DS_MONDAY + 21 * DS_HOUR, "[101]")}}));
    EXPECT_EQ(banner(), "b17");
    // Event 18 configures no banner of its own, so the lookup falls back to the list in
    // customDefData.
    Schedule(WeekJson({{0, DayJson(18, 0, DS_MONDAY + 20 * DS_HOUR, DS_MONDAY + 21 * DS_HOUR, "[101]")}}));
    EXPECT_EQ(banner(), "bDefault");
}

TEST_F(DailySpecialsProviderTest, AStartThatCouldNotBeSentIsTriedAgainAtTheNextLogin)
{
    // A sink that returns false stands for a request that could not be sent.
    pokerapi::helpers::SetRequestSink([](const CKtvObject&, const TKtvString<char>&, bool) { return false; });
    Start();
    EXPECT_FALSE(m_upProvider->IsStarted());
    pokerapi::helpers::SetRequestSink({});
    // Created once the failing sink is gone, so it counts just the request made by the retry.
    CRequestRecorder requests;
    Offer(ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    EXPECT_TRUE(m_upProvider->IsStarted());
    EXPECT_EQ(requests.Params("getdailyspecials").size(), 1u);
}

TEST_F(DailySpecialsProviderTest, PriorityFromTheTokenAndOptInByTheProviderId)
{
    CKtvObject token;
    token.SetParameter("promopriority", Json(R"({"dailyspecials":7})"));
    m_spDb->token.SetToken(token);
    Start();
    EXPECT_EQ(m_upProvider->GetPromotionProviderItemPriority(), 7);
    void* pFace = nullptr;
    ASSERT_TRUE(m_upProvider->QueryInterface(ktvpokerlib::IDailySpecialsPromotionProviderItem::IID, &pFace));
    // The void pointer must hold the address of the interface part, which can differ from that of
    // the whole object when a class has several bases.
    EXPECT_EQ(pFace, static_cast<ktvpokerlib::IDailySpecialsPromotionProviderItem*>(m_upProvider.get()));
    EXPECT_FALSE(m_upProvider->ActivatePromotionByUser("")) << "no service: nothing to opt in to";
}

TEST_F(DailySpecialsProviderTest, ViewsMayAskFromTheirThreadsWhileSchedulesArrive)
{
    m_spDb->cash.Add(101, "Holdem", "NL", "trad", 0);
    Start(R"({"17":{"prefixLeaderboardId":"dsLb","readMoreLinkId":"r17"},"18":{}})");
    std::atomic<bool> bStop{false};
    std::thread view([this, &bStop] {
        const std::vector<TKtvString<char>> vecTags{"a"};
        while (!bStop.load()) {
            // Null is allowed, since the thread may ask before the first schedule has arrived.
            const auto spToday = m_upProvider->GetTodayEventRecordPtr();
            if (spToday) {
                EXPECT_TRUE(spToday->nId == 17 || spToday->nId == 18);
            }
            m_upProvider->IsActivePromoGameTodayById(101, 0);
            m_upProvider->HasActivePromoTodayByGameTags(vecTags, -1);
            m_upProvider->GetTodayCashGameBackgroundId(101);
            m_upProvider->GetTodayEventReadMoreLink();
            TKtvString<char> strName;
            int64_t llAmount = 0;
            m_upProvider->GetTodayEventLeaderData(strName, llAmount);
        }
    });
    // Even rounds schedule event 17 and odd ones 18, so today's record keeps being replaced under
    // the reader. The last round is n = 49, which leaves 18 for the final check.
    for (int n = 0; n < 50; ++n)
        Schedule(WeekJson({{0, DayJson(17 + n % 2, 0, DS_EVENT_START, DS_EVENT_START + 60, "[101]", R"(["a"])")}}));
    // The flag has to be set before the join, or the view loop would not end and the join would
    // wait forever.
    bStop.store(true);
    view.join();
    EXPECT_EQ(m_upProvider->GetCurrentlyActiveEventId(), 18);
}

} // namespace
} // namespace ktvpokertest
