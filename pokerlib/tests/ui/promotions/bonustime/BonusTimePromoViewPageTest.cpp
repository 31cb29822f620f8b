// The bonus-time page hosted in the pages container of a harness stage: prizes, description, progress, unplayed
// rounds and expiry from the item; the read-more link per theme; the prizes toggle kept across an orientation
// switch to another stage; the two play buttons and their messages.

#include <gtest/gtest.h>

#include <cstring>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/images/CImage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/promotions/IBonusTimePromotionProviderItem.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/ui/promotions/pages/support/PromoGamePagesFixture.h"
#include "pokerlib/ui/promotions/bonustime/CBonusTimePromoViewPage.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CBonusTimePromoViewPage;
using ktvpokerlib::IBonusTimePromotionProviderItem;

// Answers the page's queries from plain public fields, so a test changes a field and the page gets
// the new value the next time it asks the item.
class CBonusTimeItem : public TPageTestItem<>, public IBonusTimePromotionProviderItem {
public:
    bool QueryInterface(const char* pszIID, void** ppOut) override
    {
        // The interface is matched by the text of its id, so equal ids stored at different
        // addresses still match. On a mismatch ppOut is left untouched and the return value alone
        // tells the caller.
        if (std::strcmp(pszIID, IBonusTimePromotionProviderItem::IID) != 0)
            return false;
        *ppOut = static_cast<IBonusTimePromotionProviderItem*>(this);
        return true;
    }
    TKtvString<char> GetTheme() override { return strTheme.c_str(); }
    bool GetPromoData(SBonusTimePromoData& out) override
    {
        // Returning false leaves out as the caller passed it; this is how a promotion without
        // period data looks to the page.
        if (!bHasData)
            return false;
        out = data;
        return true;
    }
    uint32_t GetFirstEligibleGameId(ktvpokerlib::ePokerTableTypes eType) override
    {
        // Only the Zentrix table type can have an eligible game here. 0 means there is none, so a
        // query for another type gets 0 even when uEligible is set.
        return eType == ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX ? uEligible : 0;
    }
    int64_t GetPromotionProviderItemProgressData() override { return nProgress; }
    uint64_t GetPromotionProviderItemExpireDate() override { return ullExpiry; }

    // Written with a capital, while the description label, the banner key and the expected link
    // use "gold" in lower case. The tests thus also hold the page to lowering the case of the
    // theme.
    std::string strTheme = "Gold";
    bool bHasData = true;
    SBonusTimePromoData data;
    uint32_t uEligible = 0;
    // Two figures packed in one number: the total in the upper 32 bits, the rounds done in the
    // lower 32. (10 << 32) | 3 is shown as 3/10. The value -1 means there is no progress to show.
    int64_t nProgress = -1;
    // The expiry check in PrizesProgressAndBrokenGamesFromTheItem repeats this number, so the two
    // have to change together.
    uint64_t ullExpiry = 1'800'086'400;
};

// Builds one orientation's view; only the root id differs between the two. The order of the
// children matters, because Definitions() addresses them by position: moving or inserting a child
// shifts every later index there.
std::string Layout(const char* pszRoot)
{
    return std::string(R"({"type": "framelayout", "id": ")") + pszRoot + R"(", "children": [
        {"type": "button", "id": "btExpand", "width": 20, "height": 20},
        {"type": "image", "id": "btIndicator", "width": 20, "height": 20},
        {"type": "framelayout", "id": "btPrizes", "children": [{"type": "text", "id": "btPrizesText", "width": 200, "height": 60}]},
        {"type": "text", "id": "btDescription", "width": 200, "height": 20},
        {"type": "text", "id": "btProgress", "width": 60, "height": 20},
        {"type": "button", "id": "btPlayEligible", "width": 40, "height": 20},
        {"type": "framelayout", "id": "btBroken", "children": [{"type": "text", "id": "btBrokenText", "width": 200, "height": 20}]},
        {"type": "button", "id": "btPlayBroken", "width": 40, "height": 20},
        {"type": "text", "id": "btExpired", "width": 200, "height": 20},
        {"type": "framelayout", "id": "btReadMore"}]})";
}

std::string Definitions()
{
    // Paths of child positions from the view's root: "2/0" is the first child of the third child,
    // which is btPrizesText inside btPrizes. Each path has to match the order in Layout().
    const char* pszPatterns = R"({"buttonExpandPrizes": "0", "imageExpandPrizesIndicator": "1", "containerPrizes": "2",
        "textPrizes": "2/0", "textDescription": "3", "textProgress": "4", "buttonPlayEligibleGame": "5",
        "containerBrokenGames": "6", "textBrokenGames": "6/0", "buttonPlayBrokenGames": "7", "textExpired": "8",
        "containerReadMoreLayout": "9"})";
    // The pattern list holds one entry per orientation. Both layouts order their children alike,
    // so the same text serves twice.
    return std::string(R"({"btConfig": {"baseTagLinkId": "bonusTimeInfo", "childrenPatterns": [)") + pszPatterns + "," +
           pszPatterns + R"(]}, "defBonusTimePromoViewLandscape": )" + Layout("btLandscape") +
           R"(, "defBonusTimePromoViewPortrait": )" + Layout("btPortrait") + "}";
}

class BonusTimePromoViewPageTest : public CPromoGamePagesSuite {
protected:
    void SetUp() override
    {
        // The base comes first: m_upLocalizer, used below, is not created in this class.
        CPromoGamePagesSuite::SetUp();
        m_definitions = CViewHarnessModule::Definitions(Definitions());
        m_item.strItemId = "bonustime";
        m_item.customData = CViewHarnessModule::DefinitionValue(
            R"({"pageConfigurationDefId": "btConfig", "cpViewBannerTextures": {"gold": [{"id": "goldBanner"}]}})");
        // Prize numbers pick the labels: 4 gives "bonustime.prizes.prize4", shown as "Free spin".
        // The order of the vector is the order of the lines.
        m_item.data.m_vecPrizes = {4, 1};
        m_upLocalizer->Labels({{"bonustime.prizes.prize4", "Free spin"},
                               {"bonustime.prizes.prize1", "Cash"},
                               {"bonustime.text.description.gold", "Gold rounds"},
                               {"bonustime.text.brokenGamesAvailable", "{0} rounds to play"}});
    }
    // Hands back the result of Create, so a test can stop there before it uses the page. The page
    // gets pointers to m_item and m_definitions, not ownership.
    bool MakePage()
    {
        m_upPage = std::make_unique<CBonusTimePromoViewPage>();
        return m_upPage->Create(&m_item, m_spPages, &m_definitions);
    }
    // Makes a page that is already shown read the item again; tests call it after changing m_item.
    void Updated() { m_upPage->OnMessage(nullptr, CBonusTimePromoViewPage::ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED, CKtvVariant()); }
    // Sends the end of a left click with the object as sender. The result is 0 when the page
    // handles the click and -1 when the object is not one of its buttons.
    int Click(const char* pszId) { return m_upPage->OnMessage(Find(pszId).get(), libzarn::ZRM_LCLICK_END, CKtvVariant()); }

    CBonusTimeItem m_item;
    CKtvObject m_definitions;
    // Declared last, so it is destroyed before the item and definitions it was given pointers to.
    std::unique_ptr<CBonusTimePromoViewPage> m_upPage;
};

// An empty theme and the default theme leave the base id alone; another one is appended after an
// underscore, with underscores of its own kept: "info" and "summer_cup" give "info_summer_cup".
TEST(BonusTimeReadMoreLinkTest, TheThemeNamesTheLink)
{
    struct SCase {
        const char* pszTheme;
        const char* pszLink;
    } const cases[] = {{"", "info"}, {"default", "info"}, {"gold", "info_gold"}, {"summer_cup", "info_summer_cup"}};
    for (const SCase& test : cases)
        EXPECT_EQ(std::string(CBonusTimePromoViewPage::ReadMoreLinkId("info", test.pszTheme, "default").c_str()),
                  test.pszLink)
            << test.pszTheme;
}

// One page object goes through all four calls: the two refusals, for a null item and for an
// unknown configuration name, leave it fit for a later Create, while a second Create after a
// success is refused.
TEST_F(BonusTimePromoViewPageTest, CreateNeedsTheNamedConfiguration)
{
    CBonusTimePromoViewPage page;
    EXPECT_FALSE(page.Create(nullptr, m_spPages, &m_definitions));
    m_item.customData = CViewHarnessModule::DefinitionValue(R"({"pageConfigurationDefId": "missing"})");
    EXPECT_FALSE(page.Create(&m_item, m_spPages, &m_definitions));
    m_item.customData = CViewHarnessModule::DefinitionValue(R"({"pageConfigurationDefId": "btConfig"})");
    EXPECT_TRUE(page.Create(&m_item, m_spPages, &m_definitions));
    EXPECT_FALSE(page.Create(&m_item, m_spPages, &m_definitions));
}

TEST_F(BonusTimePromoViewPageTest, PrizesProgressAndBrokenGamesFromTheItem)
{
    struct SCase {
        std::vector<int32_t> vecPrizes;
        int64_t nProgress;
        int32_t nBroken;
        const char* pszPrizes;
        const char* pszProgress;
        // A null progress or rounds text means that its object must be hidden and empty. Prize 7
        // has no label, so its line is the bare "- ". The cast to int64_t comes before the shift,
        // since shifting a 32-bit int by 32 is undefined.
        const char* pszBroken;
    } const cases[] = {
        {{4, 1}, (int64_t{10} << 32) | 3, 2, "- Free spin\n- Cash", "3/10", "2 rounds to play"},
        {{}, -1, 0, "", nullptr, nullptr},
        {{7}, int64_t{5} << 32, 1, "- ", "0/5", "1 rounds to play"},
    };
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_FALSE(m_upPage->Show(true)) << "already shown";
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.pszPrizes);
        m_item.data.m_vecPrizes = test.vecPrizes;
        m_item.nProgress = test.nProgress;
        m_item.data.m_nBrokenGame = test.nBroken;
        // The page stays shown through the cases, so the empty second case also proves that the
        // texts and visibility left by the first are cleared.
        Updated();
        EXPECT_EQ(TextOf("btPrizesText"), test.pszPrizes);
        EXPECT_EQ(Visible("btProgress"), test.pszProgress != nullptr);
        EXPECT_EQ(TextOf("btProgress"), test.pszProgress ? test.pszProgress : "");
        EXPECT_EQ(Visible("btBroken"), test.pszBroken != nullptr);
        EXPECT_EQ(TextOf("btBrokenText"), test.pszBroken ? test.pszBroken : "");
    }
    EXPECT_EQ(TextOf("btDescription"), "Gold rounds");
    EXPECT_EQ(TextOf("btExpired"), std::string(ktvpokerlib::CDateTimeUtil::FormatTimestamp(
                                                   1'800'086'400, "%Y-%m-%d  %H:%M", true, true, false)
                                                   .c_str()));
    // The link is the configuration's baseTagLinkId joined with the lowered theme, and it is kept
    // in the container's tag under linkId.
    EXPECT_EQ(std::string(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(Find("btReadMore")->GetTag(), "linkId")).c_str()),
              "bonusTimeInfo_gold");
    CKtvVariant banner;
    ASSERT_TRUE(m_upPage->GetPageBannerDefinition(banner));
    // The one texture listed under "gold" in the item's custom data.
    EXPECT_EQ(ktvpokerlib::dbread::VectorSize(&banner), 1u);
    ASSERT_TRUE(m_upPage->Show(false));
    EXPECT_EQ(TextOf("btDescription"), "") << "hiding empties the texts";
}

// The refusal from GetPromoData fails neither Create nor Show; the page comes up with its texts
// empty.
TEST_F(BonusTimePromoViewPageTest, WithoutPeriodDataNothingIsFilled)
{
    m_item.bHasData = false;
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_EQ(TextOf("btDescription"), "");
    EXPECT_EQ(TextOf("btPrizesText"), "");
}

TEST_F(BonusTimePromoViewPageTest, TheExpandedListSurvivesAnOrientationSwitch)
{
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_FALSE(Visible("btPrizesText")) << "collapsed at first";
    EXPECT_EQ(Click("btExpand"), 0);
    EXPECT_TRUE(Visible("btPrizesText"));
    EXPECT_EQ(Click("btExpand"), 0);
    EXPECT_FALSE(Visible("btPrizesText")) << "two clicks return the list to its first state";
    // A third click leaves the list expanded, the opposite of its first state, so a view built
    // afresh without the kept state would fail below.
    EXPECT_EQ(Click("btExpand"), 0);

    // A second stage for the other orientation, holding just an empty container. The btPortrait
    // view found in it later is therefore the page's own work.
    CViewHarnessModule other;
    ASSERT_TRUE(other.IsUp());
    ASSERT_TRUE(other.Build(R"({"type": "framelayout", "id": "pagesContainer", "width": 600, "height": 800})"));
    // A switch takes two calls in this order: the first hides the view on the old stage, the
    // second brings up the other view on the stage it is given.
    m_upPage->OnBeforeOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1));
    EXPECT_FALSE(Visible("btLandscape"));
    m_upPage->OnOrientationChanged(static_cast<libzarn::IDevice::eDeviceOrientation>(1), other.Stage());
    ASSERT_TRUE(other.Find("btPortrait"));
    // Visible without another Show: a page shown before the switch is shown after it, and its
    // texts are filled too.
    EXPECT_TRUE(other.Find("btPortrait")->GetVisible());
    EXPECT_TRUE(other.Find("btExpand")->GetSelectedState());
    EXPECT_TRUE(other.Find("btPrizesText")->GetVisible());
    auto* pText = static_cast<libzarn::ITextField*>(
        other.Find("btDescription")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
    EXPECT_EQ(std::string(pText->GetText().c_str()), "Gold rounds");
    // Going back to the first stage must keep the expanded state as well. It also moves the page
    // off the second stage, which ends with this test body while the page lives on in the fixture.
    m_upPage->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    m_upPage->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    EXPECT_TRUE(Find("btExpand")->GetSelectedState());
    EXPECT_TRUE(Visible("btLandscape"));
}

TEST_F(BonusTimePromoViewPageTest, PlayButtonsAskForAnEligibleGameOrTheRoundsLeft)
{
    ASSERT_TRUE(MakePage());
    ASSERT_TRUE(m_upPage->Show(true));
    CBroadcastWitness witness;
    // The result is dropped: this call and ClearPosted set a starting point, so that messages from
    // showing the page are not counted below.
    witness.Collect();
    m_upHarness->ClearPosted();
    // The click counts as handled even when there is no eligible game; only the message is left
    // out.
    EXPECT_EQ(Click("btPlayEligible"), 0);
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_TRUE(m_upHarness->Posted(CBonusTimePromoViewPage::ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME).empty())
        << "no eligible game: nothing";
    m_item.uEligible = 4711;
    EXPECT_EQ(Click("btPlayEligible"), 0);
    ASSERT_TRUE(m_upHarness->Pump());
    const auto vecSelect = m_upHarness->Posted(CBonusTimePromoViewPage::ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME);
    ASSERT_EQ(vecSelect.size(), 1u);
    EXPECT_EQ(ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::Find(vecSelect[0].payload, "selectGameId")), 4711u);
    // Unlike the game selection, which is read from the harness's posted messages, this launch is
    // looked for among the broadcasts seen by the witness. It carries the item's id as
    // promoGameId.
    EXPECT_EQ(Click("btPlayBroken"), 0);
    std::vector<std::string> vecLaunched;
    for (const CMessageRecorder::SMessage& message : witness.Collect())
        if (message.id == CBonusTimePromoViewPage::ZRM_KTVPOKERLIB_PROMO_GAME_LAUNCH)
            vecLaunched.push_back(ktvpokerlib::dbread::String(ktvpokerlib::dbread::Find(message.payload, "promoGameId")).c_str());
    EXPECT_EQ(vecLaunched, std::vector<std::string>{"bonustime"});
    EXPECT_EQ(Click("btDescription"), -1);
}

} // namespace
} // namespace ktvpokertest
