// The cup series page and its full view hosted in a view harness as the promotions window drives them, against the
// real tournaments table fed recorded "trnupdate" rules: the accordion, the detail blocks by stage tags (with the
// application configuration's tags winning), the schedule buttons, the header button and the popup's glow and bubble.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CConfigAppDatabase.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/promotions/support/CPromotionPageReader.h"
#include "pokerlib/ui/promotions/CCombinedPromotionsView.h"
#include "pokerlib/ui/promotions/frenchCup/CFrenchCupPromoFullViewPopup.h"
#include "pokerlib/ui/promotions/frenchCup/CFrenchCupPromoViewPage.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

using ktvpokerlib::CFrenchCupPromoFullViewPopup;
using ktvpokerlib::CFrenchCupPromoViewPage;
using ktvpokertest::CViewHarnessModule;
using ktvpokertest::Json;

namespace {

// Answers for the tournaments with a real table that the fixture fills directly, and passes other
// table ids on to the configuration database, which also holds the application configuration's
// values.
class CCupDatabase : public ktvpokertest::CConfigAppDatabase {
public:
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // Compared by content, as equal ids needn't share one address. The cast to the interface
        // comes before the pointer turns into a void*, after which it could no longer be adjusted.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBTournamentsDataTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBTournamentsDataTable*>(&tournaments);
            return true;
        }
        return CConfigAppDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    ktvpokerlib::CKtvPokerDBTournamentsDataTable tournaments;
};

// Returns the address of its own member, so callers get a non-null but default-constructed variant
// that lives as long as the item.
class CCupItem : public ktvpokertest::CStubPromotionProviderItem {
public:
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return &custom; }
    CKtvVariant custom;
};

// The content is child 0 and the indicator child 1, as the containerContent and
// indicatorExpandDetails patterns say. The content is laid out hidden, so each item starts closed.
std::string AccordionItem(int n)
{
    const std::string strId = "fcItemContainer" + std::to_string(n);
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "touchable": true, "children": [
        {"type": "framelayout", "id": ")" + strId + R"(Content", "visible": false},
        {"type": "quad", "id": ")" + strId + R"(Indicator", "width": 8, "height": 8}]})";
}

// The tag tells the page which stage's tournament the block shows. The texts start as "laid out",
// a marker by which a test can tell a field the page has left alone from one it has written.
std::string DetailBlock(int n, const char* pszStage)
{
    const std::string strId = "fcDetailedInfoContainer" + std::to_string(n);
    std::string strTexts;
    // This order matches the patterns textDateValue 0 to textBountyValue 3.
    for (const char* pszText : {"Date", "BuyIn", "Players", "Bounty"})
        strTexts += std::string(strTexts.empty() ? "" : ",") + R"({"type": "text", "id": ")" + strId + pszText +
                    R"(", "width": 100, "height": 20, "text": "laid out"})";
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "tag": {"detailedInfoTournamentStage": ")" + pszStage +
           R"("}, "children": [)" + strTexts + "]}";
}

std::string CupDefinitions(int nHeaderId = 0)
{
    // With 0 the key is left out altogether, which makes the page fall back on its default message
    // id.
    const std::string strHeader = nHeaderId ? R"("messageIdPageHeaderCustomButton": )" + std::to_string(nHeaderId) + "," : "";
    // Tags are given for the quarter-final and the final only, so the block marked "semi" has
    // none. Of the popup's arrows just BigArrow0 has infoBubbleParams, so clicking another one
    // selects it without a bubble. All layouts are for landscape.
    return R"({"defFrenchCupPromoViewConfiguration": {)" + strHeader + R"(
        "tournamentTags": {"tagsQuarterFinal": ["cup", "quarter"], "tagsFinal": ["cup", "final"]},
        "frenchCupTournamentScheduleTabTags": ["cup"], "langIdPageHeaderCustomButtonLabel": "cup.header",
        "itemChildrenPatterns": {"landscape": {"containerContent": "0", "indicatorExpandDetails": "1",
          "textDateValue": "0", "textBuyinValue": "1", "textPlayersValue": "2", "textBountyValue": "3"}}},
      "defFrenchCupPromoViewLandscape": {"type": "framelayout", "id": "fc", "width": 400, "height": 300, "children": [
        )" + AccordionItem(0) + "," + AccordionItem(1) + "," + AccordionItem(2) + "," + DetailBlock(0, "qFinal") + "," +
           DetailBlock(1, "final") + "," + DetailBlock(2, "semi") + R"(,
        {"type": "quad", "id": "fcSeeTournamentsButton", "width": 10, "height": 10, "touchable": true},
        {"type": "quad", "id": "fcSeeQualifiersButton", "width": 10, "height": 10, "touchable": true}]},
      "fcPopupConfig": {"viewLayoutCreateDefIdPrefix": "fcPopupLayout",
        "glowFilterDataSelectedItem": {"filter": "glow", "filter_data": {}}},
      "fcPopupLayoutLandscape": {"type": "framelayout", "id": "frenchCupFullViewPopup", "width": 400, "height": 300,
        "touchable": true, "children": [
        {"type": "quad", "id": "frenchCupFullViewPopupButtonClose", "width": 10, "height": 10, "touchable": true},
        {"type": "image", "id": "frenchCupFullViewPopupBigArrow0", "width": 10, "height": 10, "touchable": true,
         "tag": {"infoBubbleParams": {"text": "The first qualifiers"}}},
        {"type": "framelayout", "id": "frenchCupFullViewPopupInfoBubblePopup", "layout_size": [80, 30], "visible": false,
         "tag": {"bubbleConfig": {"alignmentHotPoint": "left|vcenter", "closeOnClick": true}}, "children": [
          {"type": "image", "id": "frenchCupFullViewPopupInfoBubblePopupImageBackground", "layout_size": [80, 30]},
          {"type": "text", "id": "frenchCupFullViewPopupInfoBubblePopupTextField", "layout_size": [60, 20]}]},
        {"type": "image", "id": "frenchCupFullViewPopupBigArrow1", "width": 10, "height": 10, "touchable": true},
        {"type": "image", "id": "frenchCupFullViewPopupBigArrow2", "width": 10, "height": 10, "touchable": true},
        {"type": "quad", "id": "frenchCupFullViewPopupSecondChanceWildCardsItem0", "width": 10, "height": 10,
         "touchable": true}]}})";
}

class FrenchCupPromoTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // The label for langIdPageHeaderCustomButtonLabel; the header test expects this text back
        // from the page.
        m_localizer.Labels({{"cup.header", "The cup"}});
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDatabase);
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        // Ids, order of adding and start times all rise together, so "first tournament" means the
        // same by any of them. Tournament 1 has no cup tag, 2 has a bounty of 0, 3 a real bounty,
        // and 4 is reached only through the tag "quarterB".
        AddTournament(1, R"({"trid":1,"tname":"Daily","tournamentType":"MTT","time":1900000000,"buyIn":100,
            "maximumPlayers":90,"tournamentTags":["daily"]})");
        AddTournament(2, R"({"trid":2,"tname":"Quarter","tournamentType":"MTT","time":1900003600,"buyIn":2500,
            "maximumPlayers":500,"bounty":{"value":0},"tournamentTags":["cup","quarter"]})");
        AddTournament(3, R"({"trid":3,"tname":"Final","tournamentType":"MTT","time":1900007200,"buyIn":10000,
            "maximumPlayers":64,"bounty":{"value":5000},"tournamentTags":["cup","final"]})");
        AddTournament(4, R"({"trid":4,"tname":"Quarter B","tournamentType":"MTT","time":1900010800,"buyIn":3000,
            "maximumPlayers":200,"tournamentTags":["cup","quarterB"]})");
        BuildWindow();
    }
    // The window's pages container and the full view's placeholder, which the full view's layout replaces.
    void BuildWindow()
    {
        // The page was created on an object of the harness and so goes first. The old harness is
        // reset explicitly because a plain assignment would construct the new one while the old
        // one still existed.
        m_upPage.reset();
        m_upHarness.reset();
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        // The placeholder's tag names fcPopupConfig, whose prefix "fcPopupLayout" plus "Landscape"
        // gives the layout to build. That layout's root has the same id as the placeholder.
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "window", "children": [
            {"type": "framelayout", "id": "pages", "width": 400, "height": 300},
            {"type": "framelayout", "id": "frenchCupFullViewPopup", "tag": {"configurationDefId": "fcPopupConfig"}}]})"));
    }
    void TearDown() override
    {
        // Page before harness, as in BuildWindow. The factory is reset last, so the database and
        // the formatter remain registered while the views are taken down.
        m_upPage.reset();
        m_upHarness.reset();
        CKtvPokerLibApplicationFactory::Reset();
    }
    void AddTournament(uint64_t nId, const char* pszRules)
    {
        // Wraps the rules the way an update carries them: the id beside a "rules" map that holds
        // the same id again, so nId and the "trid" in pszRules have to agree.
        CKtvVariant wrapper(CKtvVariant::VariantMap{});
        // uint64_t is unsigned long on some platforms and unsigned long long on others; the cast
        // gives the variant the same type on all of them.
        wrapper.AddToMap("trid", static_cast<unsigned long long>(nId));
        wrapper.AddToMap("rules", Json(pszRules));
        m_spDatabase->tournaments.Update(wrapper, "rules", 0.0);
    }
    // The page takes its tags while it is built, so a test that changes the application
    // configuration has to do so before this call.
    void MakePage(int nHeaderId = 0)
    {
        m_definitions = CViewHarnessModule::Definitions(CupDefinitions(nHeaderId));
        m_upPage = std::make_unique<CFrenchCupPromoViewPage>();
        ASSERT_TRUE(m_upPage->Create(&m_item, m_upHarness->Find("pages"), &m_definitions));
        m_upPage->SetPromotionProviderItem(&m_item);
        ASSERT_TRUE(m_upPage->Show(true));
    }
    libzarn::IDisplayObject* Object(const std::string& strId) const { return Reader().Object(strId); }
    bool Visible(const std::string& strId) const { return Reader().Visible(strId); }
    std::string Text(const std::string& strId) const { return Reader().Text(strId); }
    // Made anew for each call, because BuildWindow replaces the harness and a stored reader would
    // keep pointing at the old one.
    ktvpokertest::CPromotionPageReader Reader() const { return ktvpokertest::CPromotionPageReader(m_upHarness.get()); }
    // Hands the click straight to the page without going through the stage, and returns the page's
    // answer; the tests expect 0 for a click it has handled.
    int Click(const std::string& strId) { return m_upPage->OnMessage(Object(strId), libzarn::ZRM_LCLICK_END, CKtvVariant()); }
    float Rotation(int n) const { return Object("fcItemContainer" + std::to_string(n) + "Indicator")->GetRotation(); }
    bool Open(int n) const { return Visible("fcItemContainer" + std::to_string(n) + "Content"); }
    // Formats with the formatter the page gets from the factory, so the tests check the amount and
    // the chosen format without spelling out the currency text.
    std::string Euro(int64_t nAmount, libzarn::ELIBZARNELOFORMATAMOUNT eMode) const
    {
        return m_spFormatter->FormatEuro(nAmount, eMode).c_str();
    }

    ktvpokertest::CScopedDefaultLocalizer m_localizer;
    // Shared with the factory; the fixture keeps its own pointer so that tests can add tournaments
    // and configuration values.
    std::shared_ptr<CCupDatabase> m_spDatabase = std::make_shared<CCupDatabase>();
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter =
        std::make_shared<ktvpokerlib::CKtvPokerCurrencyFormatter>(CKtvVariant());
    CCupItem m_item;
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::unique_ptr<CFrenchCupPromoViewPage> m_upPage;
};

TEST_F(FrenchCupPromoTest, TheAccordionKeepsOneItemOpenAndHidingKeepsIt)
{
    MakePage();
    EXPECT_EQ(Click("fcItemContainer0"), 0);
    EXPECT_TRUE(Open(0));
    EXPECT_FLOAT_EQ(Rotation(0), 180.0f);
    // Opening item 2 has to close item 0 and turn its indicator back from 180 to 0 degrees.
    EXPECT_EQ(Click("fcItemContainer2"), 0);
    EXPECT_FALSE(Open(0));
    EXPECT_FLOAT_EQ(Rotation(0), 0.0f);
    EXPECT_TRUE(Open(2));
    EXPECT_FLOAT_EQ(Rotation(2), 180.0f);
    // While the page is hidden the content doesn't show, but the index of the open item is kept,
    // so showing the page again brings item 2 back.
    m_upPage->Show(false);
    EXPECT_FALSE(Open(2));
    m_upPage->Show(true);
    EXPECT_TRUE(Open(2)) << "the open item stays open";
    EXPECT_EQ(m_upPage->GetExpandedItem(), 2);
    // A click on the item that is already open closes it, and -1 stands for none open.
    EXPECT_EQ(Click("fcItemContainer2"), 0);
    EXPECT_FALSE(Open(2));
    EXPECT_EQ(m_upPage->GetExpandedItem(), -1);
}

TEST_F(FrenchCupPromoTest, DetailBlocksShowEachStagesFirstTournamentAndLeaveZeroValuesAsLaidOut)
{
    MakePage();
    // Block 0 takes tournament 2, the one with both "cup" and "quarter". Tournament 4 has
    // "quarterB", which doesn't count as "quarter".
    EXPECT_EQ(Text("fcDetailedInfoContainer0BuyIn"), Euro(2500, libzarn::FORMAT_AMOUNT_AUTO));
    EXPECT_EQ(Text("fcDetailedInfoContainer0Players"), "500");
    EXPECT_EQ(Text("fcDetailedInfoContainer0Bounty"), "laid out") << "bounty 0";
    // Checks just that a date was written, not how it is formatted.
    EXPECT_NE(Text("fcDetailedInfoContainer0Date"), "laid out");
    EXPECT_EQ(Text("fcDetailedInfoContainer1BuyIn"), Euro(10000, libzarn::FORMAT_AMOUNT_AUTO));
    // The bounty uses the grouped format and the buy-in the plain automatic one, so the two
    // expectations aren't interchangeable.
    EXPECT_EQ(Text("fcDetailedInfoContainer1Bounty"), Euro(5000, libzarn::FORMAT_AMOUNT_AUTO_GROUPED));
    // With no tags for "semi" nothing is filtered out, and the block shows tournament 1 with its
    // 90 players, though that isn't a cup tournament.
    EXPECT_EQ(Text("fcDetailedInfoContainer2Players"), "90") << "another stage: the first valid tournament of all";
}

TEST_F(FrenchCupPromoTest, TheApplicationConfigurationsTagsWinOverTheDefinitions)
{
    // Overrides one key. The quarter-final block then moves from tournament 2 (500 players) to
    // tournament 4 (200), while the final still uses the definition's tags and finds tournament 3.
    m_spDatabase->m_mapValues["promotionFrenchCup"] = Json(R"({"tagsQuarterFinal": ["cup", "quarterB"]})");
    MakePage();
    EXPECT_EQ(Text("fcDetailedInfoContainer0Players"), "200");
    EXPECT_EQ(Text("fcDetailedInfoContainer1Players"), "64") << "the final keeps the definition's tags";
}

TEST_F(FrenchCupPromoTest, TheScheduleButtonsFilterTheScheduleAndCloseTheWindow)
{
    MakePage();
    ktvpokertest::CBroadcastWitness witness;
    // The result is dropped on purpose: it takes in whatever was broadcast before the click, so
    // that the next Collect is about the click.
    witness.Collect();
    EXPECT_EQ(Click("fcSeeQualifiersButton"), 0);
    std::vector<int> vecIds;
    for (const auto& message : witness.Collect()) {
        if (message.id == ktvpokerlib::ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER) {
            // The ASSERT comes first because AsVector below needs a vector. The one tag expected
            // is "cup", from frenchCupTournamentScheduleTabTags.
            const CKtvVariant* pTags = message.payload.GetFromMap("tags");
            ASSERT_TRUE(pTags && pTags->GetType() == CKtvVariant::Type::VECTOR);
            EXPECT_EQ(pTags->AsVector().size(), 1u);
        }
        // Other broadcasts are ignored, but the order of these two is kept: the schedule filter
        // has to go out before the message that hides the window.
        if (message.id == ktvpokerlib::ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER ||
            message.id == ktvpokerlib::CCombinedPromotionsView::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE)
            vecIds.push_back(message.id);
    }
    EXPECT_EQ(vecIds, (std::vector<int>{ktvpokerlib::ZRM_KTVPOKERLIB_MTT_SCHEDULE_FILTER,
                                        ktvpokerlib::CCombinedPromotionsView::ZRM_KTVPOKERLIB_PROMOTIONS_VIEW_HIDE}));
}

TEST_F(FrenchCupPromoTest, TheHeaderButtonOpensOneFullViewWithTheConfiguredIdOnly)
{
    struct SCase {
        // 0 means that no id is configured. nPosted is the message the page then receives, and
        // nButtonId is the id it should report, with -1 for no button.
        int nConfigured;
        int nPosted;
        int nButtonId;
        bool bOpens;
    };
    // Without a configured id the page uses 110299. A configured 110400 replaces it, so 110299
    // then no longer opens anything. The id 108196 is refused: the page reports -1 and doesn't
    // open the full view even when that very message arrives.
    const SCase cases[] = {
        {0, 110299, 110299, true},
        {110400, 110400, 110400, true},
        {110400, 110299, 110400, false},
        {108196, 108196, -1, false},
    };
    for (const SCase& c : cases) {
        // Opening the full view uses up the placeholder in the window, so each case needs a fresh
        // one.
        BuildWindow();
        MakePage(c.nConfigured);
        EXPECT_EQ(m_upPage->GetCustomButtonMessageId(), c.nButtonId) << c.nConfigured;
        // The label is there in all the cases, even when the page has no button id to go with it.
        EXPECT_STREQ(m_upPage->GetCustomButtonLabelText().c_str(), "The cup");
        m_upPage->OnMessage(Object("pages"), c.nPosted, CKtvVariant());
        // An ASSERT, since the popup is dereferenced below when it is expected to be open.
        ASSERT_EQ(m_upPage->GetFullViewPopup() != nullptr, c.bOpens) << c.nConfigured << " " << c.nPosted;
        if (!c.bOpens)
            continue;
        CFrenchCupPromoFullViewPopup* pPopup = m_upPage->GetFullViewPopup();
        EXPECT_TRUE(pPopup->GetVisible());
        // Hides the popup but not the page, so the second message has something to show again. The
        // same pointer afterwards proves that no second popup was made.
        pPopup->Show(false);
        m_upPage->OnMessage(Object("pages"), c.nPosted, CKtvVariant());
        EXPECT_EQ(m_upPage->GetFullViewPopup(), pPopup) << "a second click shows the same popup";
        EXPECT_TRUE(pPopup->GetVisible());
        m_upPage->Show(false);
        EXPECT_FALSE(pPopup->GetVisible()) << "hiding the page hides its popup";
    }
}

TEST_F(FrenchCupPromoTest, TheFullViewsGlowFollowsTheSelectionAndItsNoticesReachTheStage)
{
    MakePage();
    // Drops what building the page has posted, so that the notices counted at the end come from
    // the popup alone.
    m_upHarness->ClearPosted();
    m_upPage->OnMessage(Object("pages"), CFrenchCupPromoViewPage::ZRM_KTVPOKERLIB_FRENCH_CUP_POPUP, CKtvVariant());
    CFrenchCupPromoFullViewPopup* pPopup = m_upPage->GetFullViewPopup();
    ASSERT_NE(pPopup, nullptr);
    // This arrow exists only in the popup's layout, so finding it proves that the layout was built
    // in place of the empty placeholder.
    ASSERT_TRUE(Object("frenchCupFullViewPopupBigArrow2")) << "the layout replaced its placeholder";
    EXPECT_EQ(pPopup->OnMessage(Object("frenchCupFullViewPopupBigArrow2"), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_TRUE(Object("frenchCupFullViewPopupBigArrow2")->GetFilter());
    EXPECT_EQ(pPopup->OnMessage(Object("frenchCupFullViewPopupSecondChanceWildCardsItem0"), libzarn::ZRM_LCLICK_END,
                                CKtvVariant()),
              0);
    EXPECT_FALSE(Object("frenchCupFullViewPopupBigArrow2")->GetFilter()) << "the glow moved";
    EXPECT_TRUE(Object("frenchCupFullViewPopupSecondChanceWildCardsItem0")->GetFilter());
    // The selection counts through all the clickable elements: the three arrows are 0 to 2, and
    // the first wild card item comes next as 3.
    EXPECT_EQ(pPopup->GetSelectedItem(), 3);
    // The popup's root object is its background; clicking it has to clear both the glow and the
    // index.
    EXPECT_EQ(pPopup->OnMessage(Object("frenchCupFullViewPopup"), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_FALSE(Object("frenchCupFullViewPopupSecondChanceWildCardsItem0")->GetFilter()) << "background click clears";
    EXPECT_EQ(pPopup->GetSelectedItem(), -1);

    // The layout has elements 0 to 3, so 9 has nothing to glow. The index is kept all the same,
    // and -1 puts the selection back to none before the popup is closed.
    pPopup->SelectItem(9);
    EXPECT_EQ(pPopup->GetSelectedItem(), 9) << "an index outside the elements is kept";
    pPopup->SelectItem(-1);

    EXPECT_EQ(pPopup->OnMessage(Object("frenchCupFullViewPopupButtonClose"), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_FALSE(pPopup->GetVisible());
    // The notices are posted to the stage and not sent at once, so the queue has to be pumped
    // before they can be read.
    ASSERT_TRUE(m_upHarness->Pump());
    std::vector<int> vecNotices;
    for (const auto& posted : m_upHarness->Posted()) {
        if (posted.nId == CFrenchCupPromoFullViewPopup::ZRM_KTVPOKERLIB_FRENCH_CUP_PROMO_FULL_VIEW_POPUP_SHOWN ||
            posted.nId == CFrenchCupPromoFullViewPopup::ZRM_KTVPOKERLIB_FRENCH_CUP_PROMO_FULL_VIEW_POPUP_HIDDEN)
            vecNotices.push_back(posted.nId);
    }
    // One notice for showing and one for hiding, in that order; the selections in between must not
    // send either of them.
    EXPECT_EQ(vecNotices, (std::vector<int>{110301, 110302}));
}

TEST_F(FrenchCupPromoTest, ClosingTheInfoBubbleOrRotatingClearsTheGlow)
{
    MakePage();
    m_upPage->OnMessage(Object("pages"), CFrenchCupPromoViewPage::ZRM_KTVPOKERLIB_FRENCH_CUP_POPUP, CKtvVariant());
    CFrenchCupPromoFullViewPopup* pPopup = m_upPage->GetFullViewPopup();
    ASSERT_NE(pPopup, nullptr);
    libzarn::IDisplayObject* pArrow = Object("frenchCupFullViewPopupBigArrow0");
    ASSERT_NE(pArrow, nullptr);
    // Arrow 0 is the one with bubble text, so this click both selects it and opens the bubble.
    EXPECT_EQ(pPopup->OnMessage(pArrow, libzarn::ZRM_LCLICK_END, CKtvVariant()), 0) << "the bubble opens, the arrow glows";
    EXPECT_EQ(pPopup->GetSelectedItem(), 0);
    EXPECT_TRUE(pArrow->GetFilter());
    // The click lands on the text inside the bubble, not on the bubble itself, and still has to
    // close it, as closeOnClick asks. Closing it also ends the selection.
    EXPECT_EQ(pPopup->OnMessage(Object("frenchCupFullViewPopupInfoBubblePopupTextField"), libzarn::ZRM_LCLICK_END,
                                CKtvVariant()),
              0)
        << "a click on the bubble closes it";
    EXPECT_EQ(pPopup->GetSelectedItem(), -1);
    EXPECT_FALSE(pArrow->GetFilter());

    // Arrow 1 has no bubble, so the glow that disappears below can't have been cleared by a bubble
    // closing; it has to be the rotation.
    pPopup->OnMessage(Object("frenchCupFullViewPopupBigArrow1"), libzarn::ZRM_LCLICK_END, CKtvVariant());
    ASSERT_EQ(pPopup->GetSelectedItem(), 1);
    // The selection is already gone after the first of the two rotation calls, before the page
    // hears of the new orientation. Landscape is used again because the definitions have no other
    // layout.
    m_upPage->OnBeforeOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    EXPECT_EQ(pPopup->GetSelectedItem(), -1);
    EXPECT_FALSE(Object("frenchCupFullViewPopupBigArrow1")->GetFilter());
    m_upPage->OnOrientationChanged(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE, m_upHarness->Stage());
    // A popup that was open before the rotation has to be open after it, and its root must still
    // be found under the same id.
    EXPECT_TRUE(pPopup->GetVisible());
    EXPECT_TRUE(Visible("frenchCupFullViewPopup"));
}

} // namespace
