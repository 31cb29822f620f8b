// The days-of-promo page over the real days-of-promo provider (its campaigns and missions tables fed recorded
// payloads) and the real texture services loading the day pictures from image files: calendar days counted from
// today across a month end, step names, "monetaryOnly" missions and the pictures released on every close.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/images/IImage.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/promotions/IPromotionProviderDaysOfPromo.h"
#include "pokerlib/services/promotions/providers/CPromotionProviderDaysOfPromo.h"
#include "pokerlib/tests/services/promotions/providers/support/CMissionsPromotionsWorld.h"
#include "pokerlib/tests/services/textures/support/CTextureServicesFixture.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionPageReader.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CDaysOfPromoViewPage.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CalendarViewTools.h"
#include "pokerlib/utils/CDateTimeUtil.h"

using ktvpokerlib::CDateTimeUtil;
using ktvpokerlib::CDaysOfPromoViewPage;
using ktvpokertest::CViewHarnessModule;

namespace {

// 2026-12-30 00:00:00 UTC.
constexpr int64_t kPromoStart = 1798588800;
// Seconds, like the mission windows and the fixed time. Day n starts at kPromoStart + n *
// kPromoDay, so n = 1 gives 1798675200 (the 31st) and n = 2 gives 1798761600 (1 January 2027).
constexpr int64_t kPromoDay = 86400;

// The promotions service's one answer the page asks for: the running days-of-promo provider.
class CDaysOfPromoService : public ktvpokertest::CKeyedPromotionsService {
public:
    // With no provider set this answers false and leaves *ppItem unwritten; otherwise the provider
    // itself decides whether it supports the asked interface.
    bool QueryProviderItem(const char* pszIID, bool, void** ppItem) override
    {
        return pProvider && pProvider->QueryInterface(pszIID, ppItem);
    }
    // Borrowed from the fixture, which sets it once the provider has started and clears it before
    // the provider is stopped and destroyed.
    ktvpokerlib::CPromotionProviderDaysOfPromo* pProvider = nullptr;
};

std::string PromoText(const std::string& strId)
{
    return R"({"type": "text", "id": ")" + strId + R"(", "width": 60, "height": 12})";
}
std::string PromoImage(const std::string& strId)
{
    return R"({"type": "image", "id": ")" + strId + R"(", "width": 12, "height": 12})";
}

// The order of the children is what counts: itemChildrenPatterns in PromoDefinitions finds them by
// position, from Calendar at 0 and Day at 1 to Check at 7. A child added or moved here needs its
// pattern index changed there. The ids are for the tests, e.g. card 1's picture is
// "dpItemDayMission1Symbol".
std::string PromoCard(int n)
{
    const std::string strId = "dpItemDayMission" + std::to_string(n);
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "children": [)" + PromoImage(strId + "Calendar") + "," +
           PromoText(strId + "Day") + "," + PromoImage(strId + "Symbol") + "," + PromoText(strId + "Name") + "," +
           PromoText(strId + "Desc") + "," + PromoText(strId + "Progress") + "," + PromoText(strId + "Reward") + "," +
           PromoImage(strId + "Check") + "]}";
}

// strAdditional is spliced between the brackets of "additionalMissions", so it holds
// comma-separated JSON objects without brackets of their own; an empty string gives an empty list.
// The layout has three day cards and one additional container, fewer than the campaign's four
// days.
std::string PromoDefinitions(const std::string& strAdditional)
{
    std::string strImages;
    // The comma goes before each entry but the first. Entry n pairs the texture id "dop/day<n>"
    // with "days/<n>.png", the name under which SetUp writes the picture.
    for (int n = 0; n < 4; ++n)
        strImages += std::string(n ? "," : "") + R"({"id": "dop/day)" + std::to_string(n) + R"(", "file": "days/)" +
                     std::to_string(n) + R"(.png"})";
    // The last entry of daySymbolImages has a file but no id, so the page also meets an entry that
    // it can't register under a name.
    return R"({"defDaysOfPromoViewConfiguration": {"itemChildrenPatterns": {"landscape": {"imageCalendar": "0",
        "textDayOfMonth": "1", "imageDaySymbol": "2", "textStepName": "3", "textStepDescription": "4",
        "textStepProgress": "5", "textRewardDescription": "6", "imageCheckmark": "7",
        "additionalMissionTextDescription": "0", "additionalMissionRewardDescription": "1",
        "additionalMissionTextProgress": "2"}},
        "daySymbolImages": [)" + strImages + R"(, {"file": "days/0.png"}], "additionalMissions": [)" + strAdditional + R"(]},
      "defDaysOfPromoViewLandscape": {"type": "framelayout", "id": "dp", "width": 400, "height": 300, "children": [
        )" + PromoCard(0) + "," + PromoCard(1) + "," + PromoCard(2) + "," + PromoText("dpTextExpiredValue") + R"(,
        {"type": "framelayout", "id": "dpContainerAdditionalMission0", "children": [)" +
           PromoText("dpContainerAdditionalMission0Desc") + "," + PromoText("dpContainerAdditionalMission0Reward") + "," +
           PromoText("dpContainerAdditionalMission0Progress") + "]}]}}";
}

class DaysOfPromoViewPageTest : public ktvpokertest::CTextureServicesFixture {
protected:
    void SetUp() override
    {
        CTextureServicesFixture::SetUp();
        // Writes days/0.png to days/3.png, the files that the definitions name, before the texture
        // services are started below.
        for (int n = 0; n < 4; ++n)
            Png("days/" + std::to_string(n) + ".png");
        m_spWorld->mapExtraTables[ktvpokerlib::IKtvCommonDBUserSettingsTable::IID] =
            static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&Settings());
        m_spWorld->missionsToken.SetTokenJson("{}");
        ::CKtvPokerLibApplicationFactory::SetAppDatabase(m_spWorld);
        ::CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            // The query is installed before Start(), so the two texture services are tested for
            // null at the time of each call. Each pointer is cast to the asked interface before it
            // is stored, because a void* can't be adjusted to another base class later. For an
            // unknown id the function returns false with *ppService unwritten.
            const std::string strIID = pszIID;
            if (strIID == ktvpokerlib::IKtvCachedFilesService::IID && spFiles)
                *ppService = static_cast<ktvpokerlib::IKtvCachedFilesService*>(spFiles.get());
            else if (strIID == ktvpokerlib::IKtvPokerTextureServices::IID && spService)
                *ppService = static_cast<ktvpokerlib::IKtvPokerTextureServices*>(spService.get());
            else if (strIID == ktvpokerlib::IPromotionsHelperService::IID)
                *ppService = static_cast<ktvpokerlib::IPromotionsHelperService*>(&m_service);
            else
                return false;
            return true;
        });
        // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs. It
        // must therefore cope with a page, provider, harness and localizer that were never made.
        ASSERT_TRUE(Start());
        Settle();
        m_upLocalizer = std::make_unique<ktvpokertest::CScopedDefaultLocalizer>();
        // The step labels end in the step type that Campaign sends, 104, and {0} takes the step's
        // value, so "3" gives "Play 3 hands". The promo labels are an additional mission's
        // prefixLangId plus ".description".
        m_upLocalizer->Labels({{"srv.mission.step.name.104", "Hands"},
                               {"srv.mission.step.desc.104", "Play {0} hands"},
                               {"promo.money1.description", "Cash days"},
                               {"promo.free11.description", "Free days"}});
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "window", "children": [
            {"type": "framelayout", "id": "pages", "width": 400, "height": 300}]})"));
    }
    void TearDown() override
    {
        // The page goes first, since it was created on an object of the harness and reads from the
        // provider. The fixed time is set through a static call and would otherwise carry over
        // into later tests.
        m_upPage.reset();
        StopProvider();
        m_upHarness.reset();
        m_upLocalizer.reset();
        CDateTimeUtil::SetFixedTime(0);
        CTextureServicesFixture::TearDown();
    }
    void StopProvider()
    {
        // Makes the call harmless when there is no provider, as on a test's first MakePage or
        // after a SetUp that failed early.
        if (!m_upProvider)
            return;
        // Cleared before the provider is stopped, so that a query during the shutdown finds no
        // provider rather than one half taken down.
        m_service.pProvider = nullptr;
        m_upProvider->StopPromotionProvider();
        m_upProvider->DestroyPromotionProvider();
        m_upProvider.reset();
    }
    // Four days from the 30th; today's mission is the one whose window holds the fixed time.
    void Campaign()
    {
        // Missions 21 to 24 get windows that touch: mission 21 ends at 1798675200, the very second
        // at which mission 22 starts. The step's flag is true for mission 21 alone. The tests call
        // this before MakePage, so the table is filled when the provider starts.
        std::string strMissions;
        for (int n = 0; n < 4; ++n)
            strMissions += std::string(n ? "," : "") + R"({"missionid": )" + std::to_string(21 + n) + R"(, "start": )" +
                           std::to_string(kPromoStart + n * kPromoDay) + R"(, "end": )" +
                           std::to_string(kPromoStart + (n + 1) * kPromoDay) + R"(, "steps": [[104, )" +
                           (n == 0 ? "true" : "false") + R"(, "3"]]})";
        m_spWorld->campaigns.Update(ktvpokertest::PromotionsJson(R"({"daysofpromo": {"missions": [)" + strMissions + "]}}"));
    }
    void MakePage(const std::string& strAdditional = "")
    {
        // The old provider is taken down before a new one is built, which lets a test call
        // MakePage once per case. The new one is handed to the service only after it has started,
        // and the page is created last because it asks the service for it.
        StopProvider();
        m_upProvider = std::make_unique<ktvpokerlib::CPromotionProviderDaysOfPromo>();
        ASSERT_TRUE(m_upProvider->InitializePromotionProvider(
            ktvpokertest::PromotionsJson(R"({"id": "daysofpromo", "icon": "dpIcon", "statusMessages": [108730]})")));
        ASSERT_TRUE(m_upProvider->StartPromotionProvider());
        m_service.pProvider = m_upProvider.get();
        // Kept in a member because Create is given its address, which has to stay valid after this
        // method returns.
        m_definitions = CViewHarnessModule::Definitions(PromoDefinitions(strAdditional));
        // The assignment destroys the page of the previous case, so by the time Create runs there
        // is just one page.
        m_upPage = std::make_unique<CDaysOfPromoViewPage>();
        ASSERT_TRUE(m_upPage->Create(&m_item, m_upHarness->Find("pages"), &m_definitions));
        ASSERT_TRUE(m_upPage->Show(true));
    }
    ktvpokertest::CPromotionPageReader Reader() const { return ktvpokertest::CPromotionPageReader(m_upHarness.get()); }
    // Gives the texture name of card n's picture, or an empty string if the object isn't an image,
    // so that a wrong layout shows up as a failed comparison with the expected id.
    std::string Symbol(int n) const
    {
        std::string strName;
        if (libzarn::IImage* pImage = ktvpokerlib::calendars::AsImage(Reader().Object("dpItemDayMission" + std::to_string(n) + "Symbol")))
            pImage->GetTextureName(strName);
        return strName;
    }

    std::shared_ptr<ktvpokertest::CMissionsTestDatabase> m_spWorld = std::make_shared<ktvpokertest::CMissionsTestDatabase>();
    CDaysOfPromoService m_service;
    std::unique_ptr<ktvpokerlib::CPromotionProviderDaysOfPromo> m_upProvider;
    std::unique_ptr<ktvpokertest::CScopedDefaultLocalizer> m_upLocalizer;
    ktvpokertest::CStubPromotionProviderItem m_item;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CDaysOfPromoViewPage> m_upPage;
};

TEST_F(DaysOfPromoViewPageTest, DayNumbersCountFromTodayAcrossTheMonthsEnd)
{
    struct SCase {
        const char* pszName;
        int64_t nNow;
        std::vector<std::string> vecDays;
        std::vector<std::string> vecSymbols;
    };
    // The two times are one second apart, 1798675199 and 1798675200. That second moves the first
    // card from the 30th to the 31st. The pictures move along with the days, so they belong to the
    // mission's place in the campaign and not to the card: card 0 goes from "dop/day0" to
    // "dop/day1".
    const std::vector<SCase> vecCases = {
        {"the 30th, a second before midnight", kPromoStart + kPromoDay - 1, {"30", "31", "1"}, {"dop/day0", "dop/day1", "dop/day2"}},
        {"the 31st at midnight", kPromoStart + kPromoDay, {"31", "1", "2"}, {"dop/day1", "dop/day2", "dop/day3"}},
    };
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        // Fixed before the provider starts and the page is built, since what the cards show
        // depends on which day is today.
        CDateTimeUtil::SetFixedTime(c.nNow);
        Campaign();
        MakePage();
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(Reader().Text("dpItemDayMission" + std::to_string(n) + "Day"), c.vecDays[static_cast<size_t>(n)]) << n;
            EXPECT_EQ(Symbol(n), c.vecSymbols[static_cast<size_t>(n)]) << n;
            EXPECT_EQ(Reader().Text("dpItemDayMission" + std::to_string(n) + "Name"), "Hands:") << n;
            EXPECT_EQ(Reader().Text("dpItemDayMission" + std::to_string(n) + "Desc"), "Play 3 hands") << n;
        }
        // Card 0 is today's card in both cases, and its picture must keep its colours whether the
        // mission's step flag is true (the 30th) or false (the 31st).
        EXPECT_FALSE(ktvpokerlib::calendars::AsImage(Reader().Object("dpItemDayMission0Symbol"))->GetBlackWhiteState());
        // Closing releases this page's day pictures before the next case registers the same
        // texture ids again.
        m_upPage->OnNotifyParentViewClosing();
    }
}

TEST_F(DaysOfPromoViewPageTest, DayPicturesAreReleasedOnEveryCloseAndRegisteredAgainOnReopening)
{
    // A hundred seconds into the 31st, so the three cards use pictures 1 to 3. Picture 0 belongs
    // to the day before and isn't checked.
    CDateTimeUtil::SetFixedTime(kPromoStart + kPromoDay + 100);
    Campaign();
    MakePage();
    // The id is above zero while the pictures are registered and 0 after a close.
    const int64_t llFirst = m_upPage->GetDayImagesSubscriberId();
    EXPECT_GT(llFirst, 0);
    Settle();
    for (const char* pszId : {"dop/day1", "dop/day2", "dop/day3"})
        EXPECT_NE(pAssets->GetTexture(pszId), nullptr) << pszId;
    // Two rounds show that releasing and registering also work on a page that has already been
    // reopened once.
    for (int nRound = 0; nRound < 2; ++nRound) {
        SCOPED_TRACE(nRound);
        m_upPage->OnNotifyParentViewClosing();
        EXPECT_EQ(m_upPage->GetDayImagesSubscriberId(), 0);
        // There is no Settle() between the close and this check, so the textures have to be gone
        // as soon as the close returns.
        for (const char* pszId : {"dop/day1", "dop/day2", "dop/day3"})
            EXPECT_EQ(pAssets->GetTexture(pszId), nullptr) << pszId << " released";
        // A second close in a row, with the id already 0, must do no harm: the page still has to
        // open again below.
        m_upPage->OnNotifyParentViewClosing();
        ASSERT_TRUE(m_upPage->Show(false));
        // Create isn't called again, so showing the page has to be enough to register the
        // pictures.
        ASSERT_TRUE(m_upPage->Show(true));
        EXPECT_GT(m_upPage->GetDayImagesSubscriberId(), 0) << "registered again under a live id";
        // Compared with the very first id only; the ids of the two rounds aren't compared with
        // each other.
        EXPECT_NE(m_upPage->GetDayImagesSubscriberId(), llFirst);
        Settle();
        for (const char* pszId : {"dop/day1", "dop/day2", "dop/day3"})
            EXPECT_NE(pAssets->GetTexture(pszId), nullptr) << pszId << " loaded again";
    }
}

TEST_F(DaysOfPromoViewPageTest, MonetaryOnlyMissionsFollowTheJurisdiction)
{
    struct SCase {
        const char* pszName;
        bool bMonetary;
        const char* pszDefinition;
        const char* pszShown;
    };
    // The layout has one additional container, so the first mission that passes the filter fills
    // it. In the first case promo.money1 is dropped and promo.free11 moves up into container 0; in
    // the second promo.money1 passes and comes first. The third shows that "monetaryOnly": false
    // counts as no restriction.
    const std::vector<SCase> vecCases = {
        {"monetary only, non-monetary jurisdiction", false,
         R"({"prefixLangId": "promo.money1", "monetaryOnly": true}, {"prefixLangId": "promo.free11"})", "Free days"},
        {"monetary only, monetary jurisdiction", true,
         R"({"prefixLangId": "promo.money1", "monetaryOnly": true}, {"prefixLangId": "promo.free11"})", "Cash days"},
        {"not monetary only, non-monetary jurisdiction", false,
         R"({"prefixLangId": "promo.money1", "monetaryOnly": false})", "Cash days"},
    };
    // The time lies in mission 21's window and holds for all the cases, so it is set once along
    // with the campaign; the jurisdiction and the definitions change per case.
    CDateTimeUtil::SetFixedTime(kPromoStart + 100);
    Campaign();
    for (const SCase& c : vecCases) {
        SCOPED_TRACE(c.pszName);
        // Set before MakePage, because the choice of missions is checked right after the page is
        // built and shown.
        m_service.bMonetary = c.bMonetary;
        MakePage(c.pszDefinition);
        EXPECT_TRUE(Reader().Visible("dpContainerAdditionalMission0"));
        EXPECT_EQ(Reader().Text("dpContainerAdditionalMission0Desc"), c.pszShown);
    }
}

} // namespace
