// The daily specials' textures from the operator's files: the provider's common, day and week textures fetched from
// the sandbox's HTTPS service through the real file cache and cached-assets helper into the shared assets manager,
// the event starting only once they are there, the week view told when its textures are, a nudge held for its icon
// until the day textures arrive, and loads whose files are gone ending without a hang, releasing what waits for them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/dailyspecials/CDailySpecialsPromotionProvider.h"
#include "pokerlib/tests/services/cachedfiles/support/CCachedFilesSandboxFixture.h"
#include "pokerlib/tests/services/promotions/providers/dailyspecials/support/CDailySpecialsSuite.h"
#include "pokerlib/tests/services/promotions/providers/support/CProviderOnRootWindow.h"
#include "pokerlib/tests/support/AssetsGroupRemoval.h"
#include "pokerlib/tests/table/onewindow/support/COneWindowDefinitionFile.h"

namespace ktvpokertest {
namespace {

using namespace std::chrono_literals;
using Provider = ktvpokerlib::CDailySpecialsPromotionProvider;
using Fixture = CCachedFilesSandboxFixtureOn<CDailySpecialsSuite>;
using SMessage = CMessageRecorder::SMessage;

// The daily-specials tables, and for everything else (the configuration with the "cdnassets" base) the fixture's.
class CTexturesDatabase : public CDailySpecialsTestDatabase {
public:
    explicit CTexturesDatabase(CFakeHelpersDatabase* pHelpers) : m_pHelpers(pHelpers) {}
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        return CDailySpecialsTestDatabase::QueryAppDBTable(pszIID, ppTable) ||
               m_pHelpers->QueryAppDBTable(pszIID, ppTable);
    }

private:
    CFakeHelpersDatabase* m_pHelpers;
};

std::string BundleImage(const char* pszName)
{
    std::ifstream in(std::string(KTV_BUNDLE_DIR) + "/assets/ui/teamcollector/" + pszName, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class DailySpecialsTexturesSandboxTest : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        m_spDb = std::make_shared<CTexturesDatabase>(database.operator->());
        m_spDb->cash.Add(101, "Holdem", "NL", "trad", 0);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        Fixture::Start();
        m_pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
        ASSERT_NE(m_pAssets, nullptr);
        m_strImage = BundleImage("team_28.png");
        ASSERT_FALSE(m_strImage.empty()) << "the bundle's picture";
    }
    void TearDown() override
    {
        if (m_spOnRoot)
            CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spOnRoot);
        if (m_upProvider) {
            m_upProvider->StopPromotionProvider();
            m_upProvider->DestroyPromotionProvider();
        }
        m_upProvider.reset();
        EXPECT_TRUE(RemoveAssetsGroup(Group().c_str(), true));
        Fixture::TearDown();
        CDailySpecialsSuite::TearDown();
    }
    // A texture definition of the operator's file of that name.
    std::string Texture(const std::string& strName) const
    {
        return R"({"id":")" + Id(strName) + R"(","file":")" + base + strName + "\"}";
    }
    std::string Id(const std::string& strName) const { return owner + "-" + strName; }
    // The test's own assets group: the manager removes a group a moment after it is asked.
    std::string Group() const { return owner + "-group"; }
    bool Loaded(const std::string& strName) { return m_pAssets->GetTexture(Id(strName)) != nullptr; }
    // The provider of event 17 (a cash event at game 101) with those textures, started and handed the root
    // window's messages as the promotions service hands them.
    void StartWith(const std::string& strEvent, const std::string& strCommon)
    {
        const std::string strAssets = R"(, "assets": {"common": {"textures": [)" + strCommon +
                                      R"(]}}, "assetsGroupName": ")" + Group() + "\"" + m_strNudgesExtra;
        CDailySpecialsSuite::Start("{\"17\":{" + strEvent + "}}", strAssets);
        m_spOnRoot = std::make_shared<CProviderOnRootWindow>(m_upProvider.get());
        CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spOnRoot);
        m_witness.Collect();
    }
    void ScheduleToday()
    {
        Schedule(WeekJson({{0, DayJson(17, 0, DS_EVENT_START, DS_EVENT_START + 2 * DS_HOUR, "[101]")}}));
    }
    // As StartWith, with event 17's nudges schedule: its icon and its rows (a JSON array text).
    void StartWithNudges(const std::string& strEvent, const std::string& strIcon, const std::string& strRows)
    {
        m_upNudges = std::make_unique<COneWindowDefinitionFile>((R"({"defDailySpecialsPromoNudgesSchedule": {"17": {)"
                                                                 R"("icon": ")" + strIcon + R"(", "schedule": )" +
                                                                 strRows + "}}}")
                                                                    .c_str());
        const std::string strPath = m_upNudges->Path();
        m_strNudgesExtra = R"(, "nudgesScheduleDefFilename": ")" + strPath.substr(0, strPath.size() - 4) + "\"";
        StartWith(strEvent, "");
    }
    // Waits for the broadcast, generously, and answers whether it came.
    bool WaitBroadcast(int nId)
    {
        const auto vec = m_witness.Recorder().WaitUntil([nId](const SMessage& m) { return m.id == nId; }, 30s);
        return std::any_of(vec.begin(), vec.end(), [nId](const SMessage& m) { return m.id == nId; });
    }
    // Waits until the provider's helper is gone (its load ended), generously.
    bool WaitLoadEnded()
    {
        for (int i = 0; i < 3000 && m_upProvider->HasPendingLoad(); ++i)
            std::this_thread::sleep_for(10ms);
        return !m_upProvider->HasPendingLoad();
    }

    // Once the file's request, and those of the files fetched with it, have reached the sandbox (each has its route
    // from then on), the test's routes and the file go: the waiting request ends in a 404.
    void RemoveMidway(const std::string& strName, const std::vector<std::string>& vecFetchedWith = {})
    {
        for (const std::string& strOther : vecFetchedWith)
            ASSERT_EQ(Gets(strOther, 1).size(), 1u) << strOther << " was never asked for";
        ASSERT_EQ(Gets(strName, 1).size(), 1u) << strName << " was never asked for";
        control.Call("DELETE", "/_sandbox/http/routes?owner=" + owner);
        std::filesystem::remove(scratch + "/served/" + strName);
    }

    std::unique_ptr<COneWindowDefinitionFile> m_upNudges;
    std::string m_strNudgesExtra;
    libzarn::CAssetsManager* m_pAssets = nullptr;
    std::shared_ptr<CProviderOnRootWindow> m_spOnRoot;
    std::string m_strImage;
};

// The first schedule fetches the common and day textures; the event starts once they are in the assets manager, and
// the week view's textures come on request, told by 109035.
TEST_F(DailySpecialsTexturesSandboxTest, TodaysTexturesComeFromTheOperatorsFilesBeforeTheEventStarts)
{
    ServeFile("common.png", m_strImage);
    ServeFile("day17.png", m_strImage);
    ServeFile("week17.png", m_strImage, 300);
    StartWith(R"("dayTextures":[)" + Texture("day17.png") + R"(],"weekTextures":[)" + Texture("week17.png") + "]",
              Texture("common.png"));
    ScheduleToday();
    EXPECT_FALSE(m_upProvider->IsPromotionProviderItemActive(nullptr)) << "not before the textures";
    ASSERT_TRUE(WaitBroadcast(ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENT_STARTED));
    EXPECT_TRUE(Loaded("common.png"));
    EXPECT_TRUE(Loaded("day17.png"));
    EXPECT_FALSE(Loaded("week17.png")) << "the week's only on request";
    EXPECT_TRUE(m_upProvider->IsPromotionAssetsLoad());
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActive(nullptr));
    EXPECT_EQ(m_upProvider->GetCurrentlyActiveEventId(), 17);
    EXPECT_EQ(Gets("day17.png", 1).size(), 1u);

    m_witness.Collect();
    ASSERT_TRUE(m_upProvider->RequestLoadWeekTextures(0));
    ASSERT_TRUE(WaitBroadcast(ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_UPDATE));
    EXPECT_TRUE(Loaded("week17.png"));
    EXPECT_TRUE(WaitLoadEnded());
    EXPECT_EQ(Gets("week17.png", 1).size(), 1u);
}

// A week texture whose file goes while it is fetched: the load ends without it and the week view is still told;
// asked again once the file is back, the week's textures are fetched again.
TEST_F(DailySpecialsTexturesSandboxTest, AWeekTextureGoneMidwayReleasesTheWeekViewAndIsAskedForAgain)
{
    ServeFile("day17.png", m_strImage);
    ServeFile("week17.png", m_strImage, 1500);
    StartWith(R"("dayTextures":[)" + Texture("day17.png") + R"(],"weekTextures":[)" + Texture("week17.png") + "]", "");
    ScheduleToday();
    ASSERT_TRUE(WaitBroadcast(ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENT_STARTED));
    m_witness.Collect();
    ASSERT_TRUE(m_upProvider->RequestLoadWeekTextures(0));
    RemoveMidway("week17.png");
    ASSERT_TRUE(WaitBroadcast(ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_UPDATE)) << "the week view waits forever";
    EXPECT_TRUE(WaitLoadEnded());
    EXPECT_FALSE(Loaded("week17.png"));
    EXPECT_TRUE(Loaded("day17.png")) << "what was loaded stays";
    EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActive(nullptr));

    ServeFile("week17.png", m_strImage);
    m_witness.Collect();
    ASSERT_TRUE(m_upProvider->RequestLoadWeekTextures(0)) << "a texture that never arrived is asked for again";
    ASSERT_TRUE(WaitBroadcast(ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_UPDATE));
    EXPECT_TRUE(Loaded("week17.png"));
}

// Today's texture, or a common one, whose file goes while it is fetched: the load ends (the event starts without it,
// as a load that brought nothing ends); the next schedule asks for it again and it arrives.
TEST_F(DailySpecialsTexturesSandboxTest, ATextureGoneMidwayEndsItsLoadAndTheNextScheduleAsksAgain)
{
    for (const bool bDayGoes : {true, false}) {
        SCOPED_TRACE(bDayGoes ? "the day texture goes" : "the common texture goes");
        const std::string strDay = bDayGoes ? "day17.png" : "day17b.png";
        const std::string strCommon = bDayGoes ? "common.png" : "commonb.png";
        const std::string& strGone = bDayGoes ? strDay : strCommon;
        const std::string& strStays = bDayGoes ? strCommon : strDay;
        ServeFile(strStays, m_strImage);
        ServeFile(strGone, m_strImage, 1500);
        StartWith(R"("dayTextures":[)" + Texture(strDay) + "]", Texture(strCommon));
        ScheduleToday();
        RemoveMidway(strGone, {strStays});
        ASSERT_TRUE(WaitBroadcast(ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENT_STARTED)) << "the event waits";
        EXPECT_TRUE(WaitLoadEnded());
        EXPECT_TRUE(Loaded(strStays));
        EXPECT_FALSE(Loaded(strGone));

        ServeFile(strGone, m_strImage);
        ServeFile(strStays, m_strImage);
        m_witness.Collect();
        ScheduleToday();
        EXPECT_TRUE(m_upProvider->HasPendingLoad()) << "the missing texture is asked for again";
        ASSERT_TRUE(WaitLoadEnded());
        EXPECT_TRUE(Loaded(strGone));
        EXPECT_GE(Gets(strGone, 2).size(), 2u);
        EXPECT_EQ(Gets(strStays, 1).size(), 1u) << "what arrived is not asked for again";
        EXPECT_TRUE(m_upProvider->IsPromotionProviderItemActive(nullptr));
        CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spOnRoot);
        m_spOnRoot.reset();
        m_upProvider->StopPromotionProvider();
        m_upProvider.reset();
    }
}

// The nudge's icon is a day texture whose file failed at the first schedule: when the nudge falls due it is held
// while the day textures are fetched again, and goes out with the icon once they are in the assets manager.
TEST_F(DailySpecialsTexturesSandboxTest, ANudgeWaitsForItsIconFromTheOperatorsFilesAndThenGoesOut)
{
    ServeFile("icon17.png", m_strImage, 1500);
    StartWithNudges(R"("dayTextures":[)" + Texture("icon17.png") + "]", Id("icon17.png"),
                    R"([{"start": -60, "text": "Soon"}])");
    ScheduleToday();
    RemoveMidway("icon17.png");
    ASSERT_TRUE(WaitBroadcast(ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENT_STARTED));
    ASSERT_TRUE(WaitLoadEnded());
    ASSERT_FALSE(Loaded("icon17.png"));

    ServeFile("icon17.png", m_strImage);
    m_witness.Collect();
    SetNow(DS_EVENT_START - DS_HOUR);
    m_spJuggler->AdvanceTime((DS_EVENT_START - DS_HOUR - (DS_MONDAY + 10 * DS_HOUR)) * 1000);
    EXPECT_TRUE(m_upProvider->HasPendingLoad()) << "held for its icon";
    ASSERT_TRUE(WaitLoadEnded());
    m_spJuggler->AdvanceTime(1); // a call the load's end left for the juggler's next turn
    const auto vecShown = m_witness.Collect();
    const auto it = std::find_if(vecShown.begin(), vecShown.end(), [](const SMessage& m) {
        return m.id == ktvpokerlib::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOW;
    });
    ASSERT_NE(it, vecShown.end()) << "the held nudge never went out";
    EXPECT_EQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(it->payload, "textureId")), Id("icon17.png"));
    EXPECT_EQ(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(it->payload, "text")), "Soon");
    EXPECT_TRUE(Loaded("icon17.png")) << "the icon arrived before the nudge";
}

} // namespace
} // namespace ktvpokertest
