// The advent calendar page as the lobby bundle builds it, drawn headless over the lobby: the page made from the
// lobby definition's configuration and layout on the content area's page view, filled from the real campaigns and
// missions tables holding a recorded five-day campaign with today the third day, and compared with its committed
// frame (the day strip from today, the done day before it left out). KTV_UPDATE_REFERENCE_FRAMES=1 rewrites it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsCampaignsTable.h"
#include "pokerlib/db/tables/achievements/CKtvPokerDBMissionsTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CDaysOfChristmasPromoViewPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvbundletest::CScreenRun;
using ktvbundletest::definitions::LOBBY;
using libzarn::IStage;

// 2026-12-30 00:00 UTC; today is the third day, the 1st of the next month.
constexpr int64_t CAMPAIGN_START = 1798588800;
// Seconds in a day. Day n of the campaign, counted from 0, runs from CAMPAIGN_START + n * ONE_DAY
// to the start of the next day.
constexpr int64_t ONE_DAY = 86400;

// A parse error is recorded with the JSON text, but the value is still returned, so the table's
// Update runs with whatever was parsed.
CKtvVariant CampaignJson(const std::string& strJson)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(strJson.c_str(), static_cast<int>(strJson.size()), {}, {});
    EXPECT_TRUE(parser.ParseJson(value)) << strJson;
    return value;
}

// The tables are members, so the pointers handed out stay valid as long as the database does. They
// are public so that SCalendarRun can fill them directly. An id other than these two gets false,
// with ppTable untouched.
class CCampaignDatabase : public ktvpokertest::CStubAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBMissionsCampaignsTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBMissionsCampaignsTable*>(&campaigns);
        else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBMissionsTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBMissionsTable*>(&missions);
        else
            return false;
        return true;
    }
    ktvpokerlib::CKtvPokerDBMissionsCampaignsTable campaigns;
    ktvpokerlib::CKtvPokerDBMissionsTable missions;
};

class CAdventCampaignItem : public ktvpokertest::CStubPromotionProviderItem {
public:
    bool GetPromotionProviderItemNativeId(TKtvString<char>& strId) override
    {
        // The same string is the key of the campaign in the JSON given to the campaigns table; the
        // two have to be changed together.
        strId = "daysOfChristmas";
        return true;
    }
};

// The constructor sets the process-wide clock and application database, and the destructor undoes
// both, so the length of this object's life is the time in which the page can work. The member
// initializers run before the constructor's body, so spDatabase already exists there.
struct SCalendarRun {
    SCalendarRun()
    {
        // Two days and one hour after the start is 2027-01-01 01:00 UTC. That lies inside the
        // window of n = 2, mission 33, an hour clear of the day's boundary.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(CAMPAIGN_START + 2 * ONE_DAY + 3600);
        CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
        std::string strMissions;
        // Missions 31 to 35 get adjoining one-day windows, with a comma before all but the first.
        // The step is marked true for n = 0 and 1, the two days already past, and false from today
        // on.
        for (int n = 0; n < 5; ++n)
            strMissions += std::string(n ? "," : "") + R"({"missionid": )" + std::to_string(31 + n) + R"(, "start": )" +
                           std::to_string(CAMPAIGN_START + n * ONE_DAY) + R"(, "end": )" +
                           std::to_string(CAMPAIGN_START + (n + 1) * ONE_DAY) + R"(, "phaseid": 900, "steps": [[7, )" +
                           (n < 2 ? "true" : "false") + R"(]]})";
        // The weeks refer to the missions by id, so today's mission 33 is the last of the first
        // group of three.
        spDatabase->campaigns.Update(CampaignJson(R"({"daysOfChristmas": {"missions": [)" + strMissions +
                                                  R"(], "weeks": [[31, 32, 33], [34, 35]]}})"));
        // Progress is given for today's mission alone: 2 of 5 steps, not done.
        spDatabase->missions.Update(CampaignJson(
            R"({"missions": [{"missionid": 33, "phases": [{"phase": 1, "done": 0, "stepProgress": [{"current": 2, "max": 5}]}]}]})"));
    }
    ~SCalendarRun()
    {
        // The page goes first, while the database and the fixed clock are still set. Left to the
        // members' own destruction, it would outlive both resets below.
        upPage.reset();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::Reset();
    }
    std::shared_ptr<CCampaignDatabase> spDatabase = std::make_shared<CCampaignDatabase>();
    CAdventCampaignItem item;
    CKtvObject definitions;
    // Declared after item and definitions, whose addresses are passed to the page's Create, so
    // that they are constructed before it and destroyed after it.
    std::unique_ptr<ktvpokerlib::CDaysOfChristmasPromoViewPage> upPage;
};

std::string TextOf(IStage& stage, const char* pszId)
{
    libzarn::IDisplayObject* pObject = stage.GetDisplayObject(std::string(pszId));
    auto* pText = pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                          : nullptr;
    return pText ? pText->GetText().c_str() : "?";
}

// The day strip from today: days 3 to 5 of the campaign, today's step progress 2/5, the weekly mission's count.
TEST(CalendarsReferenceFrames, AdventCalendarDayStrip)
{
    static std::unique_ptr<SCalendarRun> s_upRun;
    CScreenRun::SScreen screen;
    screen.strDefinition = LOBBY;
    screen.vecLayoutKeys = {"layout"};
    screen.fnPrepare = [](IStage& stage) {
        stage.GetDisplayObject(std::string("lobbyMainSDIContainer"))->SetVisible(true);
        // Built before the page is created, because its constructor sets the clock and fills the
        // tables that the page reads.
        s_upRun = std::make_unique<SCalendarRun>();
        s_upRun->definitions.Deserialize(LOBBY);
        s_upRun->upPage = std::make_unique<ktvpokerlib::CDaysOfChristmasPromoViewPage>();
        ASSERT_TRUE(s_upRun->upPage->Create(&s_upRun->item, stage.GetDisplayObjectPtr(std::string("lobbyMainSDIContainerPageView")),
                                            &s_upRun->definitions));
        ASSERT_TRUE(s_upRun->upPage->Show(true));
        // The items are numbered from 0 starting at today, so 0, 1 and 2 stand for missions 33, 34
        // and 35. With two of the five days past, item 2 is the last one filled and item 3 stays
        // hidden.
        EXPECT_TRUE(stage.GetDisplayObject(std::string("daysOfChristmasPromoViewItemDayMission2"))->GetVisible());
        EXPECT_FALSE(stage.GetDisplayObject(std::string("daysOfChristmasPromoViewItemDayMission3"))->GetVisible())
            << "the campaign ends two days after today";
        EXPECT_TRUE(stage.GetDisplayObject(std::string("daysOfChristmasPromoViewContainerWeeklyMission"))->GetVisible());
        EXPECT_NE(TextOf(stage, "daysOfChristmasPromoViewTextExpiredValue"), "") << "the campaign's end";
    };
    // Releases the page together with its clock and database through the screen's own hook. The
    // reset after Check does nothing if the pointer is already empty.
    screen.fnRelease = [](IStage&) { s_upRun.reset(); };
    ktvbundletest::CReferenceFrameCheck::Check("promo-advent-day-strip", screen);
    s_upRun.reset();
}

} // namespace
