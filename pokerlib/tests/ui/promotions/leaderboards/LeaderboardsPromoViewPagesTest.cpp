// The leaderboards pages hosted as the promotions window drives them, over the real table, list view and page
// switch, with a juggler the test advances: first show, the slide to a leaderboard's standings and back, the
// list's click rules and opt-in button, swiping with two reused details pages, rotation in the middle of a slide,
// the reset at a disconnection and the table subscriptions left behind.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/lists/IListView.h"
#include "pokerlib/tests/platform/support/CHeadlessFrames.h"
#include "pokerlib/tests/ui/promotions/leaderboards/support/CLeaderboardsViewsFixture.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewContextPage.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewContextPageListDataProvider.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewDetailsPage.h"

using ktvpokerlib::CLeaderboardsPromoViewPages;
using Object = std::shared_ptr<libzarn::IDisplayObject>;
using ktvpokertest::CTestLeaderboardsPages;
using ktvpokertest::Board;
using ktvpokertest::CViewHarnessModule;

namespace {

// Both ids are looked up among the messages the pages post. The first is expected only once a
// slide to a leaderboard has ended, the second once the list is back.
constexpr int PAGES_CHANGED = ktvpokerlib::IPromotionPagesView::ZRM_KTVPOKERLIB_PROMOTIONS_PAGES_CHANGED;
constexpr int CONTEXT_BACK = ktvpokerlib::IPromotionPagesView::ZRM_KTVPOKERLIB_PROMOTIONS_CONTEXT_INDICATOR;

// One payload shape serves two messages: the list's click carries the row under "selection", and
// the item selection sent to the stage carries the leaderboard index under the same key.
CKtvVariant Selection(int nIndex)
{
    CKtvVariant payload;
    payload.AddToMap("selection", nIndex);
    return payload;
}

// Each test starts with boards a, b and c, so the valid details indexes are 0 to 2 and row 3 of
// the list is the closing row. None of the three names an opt-in category, so each of them opens
// on a click.
class LeaderboardsPromoViewPagesTest : public ktvpokertest::CLeaderboardsViewsFixture {
protected:
    void SetUp() override
    {
        CLeaderboardsViewsFixture::SetUp();
        // The table is filled before any pages exist, so the first show already finds the boards.
        ASSERT_TRUE(table().List("[" + Board("a", R"("position": 3, "size": 5)") + "," + Board("b", R"("size": 4)") +
                                 "," + Board("c", R"("size": 2)") + "]"));
    }
    // Making new pages destroys those of an earlier call, so a reference returned before is dead
    // after the next call or after m_upPages is reset.
    CLeaderboardsPromoViewPages& Shown()
    {
        CLeaderboardsPromoViewPages& pages = MakePages();
        EXPECT_TRUE(pages.Show(true));
        return pages;
    }
    // A click on the list's row, as the list view reports it, then the selection handed to the pages.
    int ClickRow(int nIndex)
    {
        // The answer kept is the one to the click itself. The selection travels separately: the
        // pages post it to the stage, and only PumpToPages brings it back to them and starts the
        // slide.
        const int nAnswer = Deliver(Find("lbcList").get(), libzarn::ZRM_ITEM_SELECTED_CLICKED, Selection(nIndex));
        PumpToPages();
        return nAnswer;
    }
    // After everything posted so far reached the stage.
    bool WasPosted(int nId)
    {
        // Pumping here hands nothing back to the pages, and a later PumpToPages still delivers
        // what arrived. The count runs since the last ClearPosted, so an id seen once stays
        // posted.
        EXPECT_TRUE(m_upHarness->Pump());
        return PostedCount(nId) > 0;
    }
    // The layouts give their margins in vw and vh, so these values are shares of the reference
    // size and not pixels. The id must be on the stage, as the result of Find is used unchecked.
    float MarginLeft(const char* pszId) { return Find(pszId)->GetLayoutParams()->m_fMarginValueLeft; }
    float MarginTop(const char* pszId) { return Find(pszId)->GetLayoutParams()->m_fMarginValueTop; }
    // An id that is not on the stage counts as not visible, so a false answer does not prove that
    // the object exists.
    bool Visible(const char* pszId) { return Find(pszId) && Find(pszId)->GetVisible(); }
    // The stage's own size is the reference because the fixture sets no designed layout size. With
    // one set, the pager would measure slides against that size instead.
    float ReferenceWidth() { return static_cast<float>(m_upHarness->Stage()->GetWidth()); }
    float ReferenceHeight() { return static_cast<float>(m_upHarness->Stage()->GetHeight()); }
    std::string Title(int nSlot)
    {
        // The text is searched below the slot's own container because both details pages are built
        // from the same layout and share the id lbdTextName. A search of the whole stage could
        // find the other slot's text.
        ktvpokerlib::CLeaderboardsPromoViewDetailsPage* pPage = m_upPages->GetSlotPage(nSlot);
        return pPage ? TextOf(Below(pPage->GetPageContainerDisplayObject(), "lbdTextName").get()) : "<no page>";
    }
};

TEST_F(LeaderboardsPromoViewPagesTest, TheFirstShowListsTheBoardsAndMakesNoDetailsPage)
{
    CLeaderboardsPromoViewPages& pages = Shown();
    EXPECT_TRUE(Visible("lbp"));
    EXPECT_TRUE(Visible("lbc"));
    EXPECT_TRUE(pages.IsContextViewVisible());
    EXPECT_TRUE(pages.HasContextView());
    // While the list is shown the context page is the only page counted. Once a leaderboard is
    // open the count is that of the boards, 3 here.
    EXPECT_EQ(pages.GetViewPagesCount(), 1);
    EXPECT_EQ(pages.GetCurrentDetailsPage(), -1);
    // Details pages are made on demand, so a player who only looks at the list costs no page and
    // no subscription.
    EXPECT_EQ(pages.GetSlotPage(0), nullptr);
    // QueryInterface returns an untyped pointer, so the cast must name exactly the interface that
    // was asked for.
    auto* pList = static_cast<libzarn::IListView*>(Find("lbcList")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW));
    ASSERT_TRUE(pList && pList->GetDataProvider());
    EXPECT_EQ(pList->GetDataProvider()->GetCount(), 4) << "three boards and the closing row";
    EXPECT_TRUE(Visible("lbpDetailsPagesSwitch"));
    // The switch is visible but empty: it gets its adapter only when a leaderboard opens and loses
    // it again when the list returns.
    EXPECT_EQ(PageSwitch()->GetPageSwitchAdapter(), nullptr);
    CKtvVariant banner;
    EXPECT_TRUE(pages.GetPageBannerDefinition(banner));
    // The banner definition is the configuration's cpViewBannerTextures, which is a JSON array and
    // therefore arrives as a vector.
    EXPECT_EQ(banner.GetType(), CKtvVariant::Type::VECTOR);
}

TEST_F(LeaderboardsPromoViewPagesTest, AClickSlidesTheStandingsInAndBackSlidesTheListIn)
{
    CLeaderboardsPromoViewPages& pages = Shown();
    ASSERT_EQ(ClickRow(0), 0);
    // The list is 200 wide, and 0.02 is added so that it clears the edge. On a stage 800 wide this
    // gives 200 / 800 + 0.02 = 0.27. The page switch is 400 wide but moves by the list's offset,
    // which keeps the two views in step.
    const float fOffset = 200.0f / ReferenceWidth() + 0.02f;
    EXPECT_FLOAT_EQ(MarginLeft("lbpDetailsPagesSwitch"), fOffset) << "the page switch starts beyond the right edge";
    // Five steps of 20 ms land inside the slide, so the margin must lie strictly between the start
    // and the end.
    Advance(100);
    EXPECT_LT(MarginLeft("lbc"), 0.0f);
    EXPECT_GT(MarginLeft("lbc"), -fOffset);
    EXPECT_TRUE(Visible("lbc")) << "the list is still moving out";
    EXPECT_TRUE(Visible("lbpDetailsPagesSwitch"));
    EXPECT_FALSE(WasPosted(PAGES_CHANGED)) << "not before the slide ends";
    // With the 100 ms before, this makes 220 ms, enough for the slide to have ended.
    Advance(120);
    PumpToPages();
    EXPECT_FLOAT_EQ(MarginLeft("lbc"), -fOffset);
    EXPECT_FLOAT_EQ(MarginLeft("lbpDetailsPagesSwitch"), 0.0f);
    EXPECT_FALSE(pages.IsContextViewVisible());
    EXPECT_TRUE(WasPosted(PAGES_CHANGED));
    EXPECT_EQ(pages.GetCurrentDetailsPage(), 0);
    // The closing row of the list is no leaderboard, so the count is 3 and not the list's 4.
    EXPECT_EQ(pages.GetViewPagesCount(), 3);
    EXPECT_EQ(Title(0), "Board a");
    EXPECT_EQ(table().Subscriptions("a"), 1);

    pages.ShowContextPage();
    // The way back is vertical: the list's height of 300 over the stage height, plus the same
    // 0.02.
    const float fDown = 300.0f / ReferenceHeight() + 0.02f;
    EXPECT_FLOAT_EQ(MarginTop("lbc"), -fDown) << "the list starts above the top edge";
    // The slide to the standings left this margin at -fOffset. It has to be cleared before the
    // list comes down, or the list would arrive outside the left edge.
    EXPECT_FLOAT_EQ(MarginLeft("lbc"), 0.0f);
    Advance(220);
    PumpToPages();
    EXPECT_FLOAT_EQ(MarginTop("lbc"), 0.0f);
    EXPECT_FLOAT_EQ(MarginTop("lbpDetailsPagesSwitch"), fDown);
    EXPECT_TRUE(pages.IsContextViewVisible());
    EXPECT_FALSE(Visible("lbpDetailsPagesSwitch"));
    EXPECT_EQ(PageSwitch()->GetPageSwitchAdapter(), nullptr);
    // The details page is hidden and kept for the next opening, but its subscription ends, as the
    // empty Open() below shows.
    EXPECT_FALSE(pages.GetSlotPage(0)->GetVisible());
    EXPECT_TRUE(WasPosted(CONTEXT_BACK));
    EXPECT_TRUE(table().Open().empty());
}

TEST_F(LeaderboardsPromoViewPagesTest, TheWindowDrawsTheListThenTheStandingsInItsPlace)
{
    const std::array<uint8_t, 3> red{255, 0, 0};
    const std::array<uint8_t, 3> green{0, 255, 0};
    CLeaderboardsPromoViewPages& pages = Shown();
    std::optional<ktvpokertest::SPresentedFrame> frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value()) << "no frame was presented";
    // The red list background is 200 by 300 and the green standings background 400 by 300. Both
    // cover this pixel, so its colour tells which view is drawn.
    EXPECT_EQ(frame->Rgb(50, 50), red) << "the list";
    ClickRow(0);
    Advance(220);
    PumpToPages();
    ASSERT_FALSE(pages.IsContextViewVisible());
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->Rgb(50, 50), green) << "the standings page where the list was";
    pages.ShowContextPage();
    Advance(220);
    PumpToPages();
    frame = ktvpokertest::PresentRootWindow();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->Rgb(50, 50), red) << "the list back";
}

TEST_F(LeaderboardsPromoViewPagesTest, OnlyBoardsThePlayerTakesPartInOpen)
{
    // A board of size 0 opens only for a player who has a position in it. A board with an opt-in
    // category opens at status 0 and not at status 1. The last board names no category, so the
    // status set for "cat" does not keep it shut.
    struct SCase {
        const char* pszBoard;
        int nStatus;
        bool bOpens;
    } const cases[] = {
        {R"("size": 0)", 0, false},
        {R"("size": 0, "position": 1)", 0, true},
        {R"("size": 2, "optInCategory": "cat")", 0, true},
        {R"("size": 2, "optInCategory": "cat")", 1, false},
        {R"("size": 2)", 1, true},
    };
    int nCase = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszBoard + std::string(" status ") + std::to_string(c.nStatus));
        m_helper.mapStatuses = {{"cat", c.nStatus}};
        // A board of its own per case: the table keeps what it learnt of a board it knows, and the boards of
        // earlier cases stay listed while their details entries protect them.
        const std::string strId = "x" + std::to_string(++nCase);
        ASSERT_TRUE(table().List("[" + Board(strId, c.pszBoard) + "]"));
        Shown();
        // Boards of earlier cases may still be listed, so the row is found by id and not assumed
        // to be 0.
        int nRow = -1;
        const auto& spProvider = m_upPages->GetContextPage()->GetDataProvider();
        for (int n = 0; n < spProvider->GetLeaderboardsCount(); ++n) {
            ktvpokerlib::IKtvPokerDBLeaderboardsTable::SLeaderboardStandingData record;
            if (spProvider->GetLeaderboardStandingsData(n, record) && record.m_strId == strId.c_str())
                nRow = n;
        }
        ASSERT_GE(nRow, 0);
        // Without this the count below could include selections posted in earlier cases.
        ClearPosted();
        EXPECT_EQ(ClickRow(nRow), 0) << "a click on the list is always consumed";
        EXPECT_EQ(PostedCount(ktvpokerlib::ZRM_KTVPOKERLIB_LEADERBOARD_ITEM_SELECTED), c.bOpens ? 1 : 0);
        // The pages are new in each case, so the first leaderboard opened takes slot 0.
        EXPECT_EQ(m_upPages->GetSlotPage(0) != nullptr, c.bOpens);
        // The pages go before the next case changes the statuses and the list, so no page of this
        // case reacts to them.
        m_upPages.reset();
    }
}

TEST_F(LeaderboardsPromoViewPagesTest, TheRowsOptInButtonSendsOneOptInAndTheAnswerRebuildsTheList)
{
    // At status 1 the player has still to opt in: the row shows its button and a click on the row
    // would not open the board.
    m_helper.mapStatuses = {{"cat", 1}};
    ASSERT_TRUE(table().List("[" + Board("x", R"("size": 2, "optInCategory": "cat")") + "]"));
    Shown();
    ASSERT_EQ(m_upHarness->Stage()->GetDisplayObjectPtr(std::string("lbcList")) != nullptr, true);
    auto* pList = static_cast<libzarn::IListView*>(Find("lbcList")->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW));
    const Object spRow = pList->GetDataProvider()->GetDisplayObject(0, nullptr);
    // The path "3" is the row's fourth child, the same one the row's children patterns name as
    // buttonOptIn.
    const Object spButton = libzarn::CDisplayObject::GetChildByIndexPattern(spRow.get(), "3");
    ASSERT_TRUE(spButton && spButton->GetVisible());
    // An answer of 0 means the message was consumed and -1 that it was left for others.
    EXPECT_EQ(Deliver(spButton.get(), libzarn::ZRM_LCLICK_END), 0);
    EXPECT_FALSE(spButton->GetVisible()) << "hidden before the server answers";
    EXPECT_EQ(Deliver(spButton.get(), libzarn::ZRM_LCLICK_END), -1) << "a hidden button sends nothing";
    // The helper writes the category and a plus for an opt-in. A single entry after two clicks
    // proves that the second one sent nothing.
    EXPECT_EQ(m_helper.vecOptIns, (std::vector<std::string>{"cat+"}));
    EXPECT_EQ(Deliver(Find("lbcLinkReadMore").get(), libzarn::ZRM_LCLICK_END), -1);

    // The status must change before the message is delivered, since the message carries no status
    // and the pages ask the helper again.
    m_helper.mapStatuses = {{"cat", 0}};
    Deliver(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTIONS_DYNAMIC_ACTIVATION_CHANGED);
    ClickRow(0);
    EXPECT_NE(m_upPages->GetSlotPage(0), nullptr) << "opted in: the board opens";
}

TEST_F(LeaderboardsPromoViewPagesTest, SwipingReusesTwoDetailsPagesAndEndsEverySubscription)
{
    CLeaderboardsPromoViewPages& pages = Shown();
    ClickRow(0);
    Advance(220);
    PumpToPages();
    // Board a starts in slot 0. Index 1 then takes slot 1, index 2 slot 0, index 0 slot 1 and
    // index 1 slot 0, because a new index goes to the slot that does not show the current one.
    for (int nIndex : {1, 2, 0, 1}) {
        SCOPED_TRACE(nIndex);
        pages.ShowDetailsPage(nIndex);
        // The switch's own page change is ended by a direct frame update, not by the juggler.
        // PumpToPages must follow, since the pages hide the old page on the completion message.
        FinishPageChange();
        PumpToPages();
        EXPECT_EQ(pages.GetCurrentDetailsPage(), nIndex);
        const int nSlot = pages.GetCurrentSlot();
        ASSERT_GE(nSlot, 0);
        EXPECT_TRUE(pages.GetSlotPage(nSlot)->GetVisible());
        EXPECT_FALSE(pages.GetSlotPage(1 - nSlot)->GetVisible()) << "only the page of the completed index stays";
        EXPECT_EQ(Title(nSlot), std::string("Board ") + "abc"[nIndex]);
    }
    EXPECT_EQ(pages.GetCreatedDetailsPagesCount(), 2);
    // The sequence ends on index 1, so only board b may still be subscribed.
    EXPECT_EQ(table().Subscriptions("b"), 1);
    EXPECT_EQ(table().Subscriptions("a") + table().Subscriptions("c"), 0);
    pages.Show(false);
    EXPECT_TRUE(table().Open().empty());
}

TEST_F(LeaderboardsPromoViewPagesTest, PagesHiddenInTheMiddleOfASlidePollNothing)
{
    // At 0 ms the pages are hidden before the slide has made a step, at 60 ms after three steps of
    // 20 ms.
    for (long long nMs : {0LL, 60LL}) {
        SCOPED_TRACE(nMs);
        CLeaderboardsPromoViewPages& pages = Shown();
        ClickRow(0);
        Advance(nMs);
        pages.Show(false);
        // This runs past the slide's normal end, so an animation left on the juggler would finish
        // here and could subscribe the hidden page.
        Advance(300);
        EXPECT_TRUE(table().Open().empty());
        EXPECT_FALSE(Visible("lbp"));
        pages.Show(true);
        EXPECT_FALSE(pages.IsContextViewVisible()) << "shown again on the leaderboard the slide went to";
        EXPECT_TRUE(pages.GetSlotPage(0)->GetVisible());
        EXPECT_EQ(table().Subscriptions("a"), 1);
        m_upPages.reset();
        EXPECT_TRUE(table().Open().empty());
    }
}

TEST_F(LeaderboardsPromoViewPagesTest, IndexesOutsideTheListChangeNothing)
{
    CLeaderboardsPromoViewPages& pages = Shown();
    // These are the index below the list, the closing row's index and one past it. Each is tried
    // as a direct call and as a selection message from the stage.
    for (int nIndex : {-1, 3, 4}) {
        pages.ShowDetailsPage(nIndex);
        Deliver(m_upHarness->Stage(), ktvpokerlib::ZRM_KTVPOKERLIB_LEADERBOARD_ITEM_SELECTED, Selection(nIndex));
    }
    EXPECT_EQ(pages.GetSlotPage(0), nullptr);
    EXPECT_TRUE(pages.IsContextViewVisible());
    EXPECT_EQ(pages.GetCurrentDetailsPage(), -1);
}

TEST_F(LeaderboardsPromoViewPagesTest, ARotationInTheMiddleOfASlideFinishesItAndRestoresTheViews)
{
    CLeaderboardsPromoViewPages& pages = Shown();
    ClickRow(1);
    Advance(60);
    libzarn::CDevice::SetDeviceOrientationForTesting(1);
    {
        // The block limits the stage lock to this call, and OnOrientationChanged is made after its
        // release.
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        pages.OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation(1));
    }
    EXPECT_FALSE(Visible("lbp"));
    pages.OnOrientationChanged(libzarn::IDevice::eDeviceOrientation(1), m_upHarness->Stage());
    Advance(300);
    PumpToPages();
    EXPECT_TRUE(WasPosted(PAGES_CHANGED)) << "the slide ended when the rotation began";
    EXPECT_TRUE(Visible("lbp"));
    EXPECT_FALSE(pages.IsContextViewVisible());
    EXPECT_TRUE(Visible("lbpDetailsPagesSwitch"));
    // The switch comes back at its final place, not at the margin it had reached after 60 ms.
    EXPECT_FLOAT_EQ(MarginLeft("lbpDetailsPagesSwitch"), 0.0f);
    ASSERT_NE(pages.GetSlotPage(0), nullptr);
    // Slot and index differ here: board b has index 1 but sits in slot 0, being the first
    // leaderboard opened.
    EXPECT_TRUE(pages.GetSlotPage(0)->GetVisible());
    EXPECT_EQ(Title(0), "Board b");
    EXPECT_EQ(PageSwitch()->GetSelectedPageIndex(), 1);
    // Exactly one subscription shows that the rotation neither lost it nor added a second.
    EXPECT_EQ(table().Subscriptions("b"), 1);
}

TEST_F(LeaderboardsPromoViewPagesTest, AfterADisconnectionTheNextShowDisplaysTheList)
{
    CLeaderboardsPromoViewPages& pages = Shown();
    ClickRow(0);
    Advance(220);
    PumpToPages();
    ASSERT_FALSE(pages.IsContextViewVisible());
    // The message is answered -1 so that others can handle the disconnection too. The current
    // index is forgotten at once, while the list returns with the next show.
    EXPECT_EQ(Deliver(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED), -1);
    EXPECT_EQ(pages.GetCurrentDetailsPage(), -1);
    pages.Show(false);
    EXPECT_FALSE(Visible("lbp"));
    pages.Show(true);
    EXPECT_TRUE(pages.IsContextViewVisible());
    EXPECT_FALSE(Visible("lbpDetailsPagesSwitch"));
    // The earlier slide had moved the list out to the left, so the reset has to restore its margin
    // as well as its visibility.
    EXPECT_FLOAT_EQ(MarginLeft("lbc"), 0.0f);
    EXPECT_TRUE(table().Open().empty());
}

TEST_F(LeaderboardsPromoViewPagesTest, CreateNeedsTheItemsViewPrefixAndAContainerWithId)
{
    // The same object is used for each attempt, which shows that a failed Create leaves it able to
    // succeed later. As a local it is destroyed before TearDown releases the harness.
    CTestLeaderboardsPages pages(m_spJuggler.get());
    ktvpokertest::CLeaderboardsItem withoutView;
    withoutView.data = CViewHarnessModule::DefinitionValue(R"({"contextPage": {}})");
    EXPECT_FALSE(pages.Create(&withoutView, m_spContainer, &m_definitions));
    // The item now returns no configuration at all, unlike the item above, whose configuration
    // only lacks the "view" entry.
    m_item.bWithData = false;
    EXPECT_FALSE(pages.Create(&m_item, m_spContainer, &m_definitions));
    m_item.bWithData = true;
    EXPECT_FALSE(pages.Create(nullptr, m_spContainer, &m_definitions));
    EXPECT_FALSE(pages.Create(&m_item, nullptr, &m_definitions));
    EXPECT_TRUE(pages.Create(&m_item, m_spContainer, &m_definitions));
    EXPECT_FALSE(pages.Create(&m_item, m_spContainer, &m_definitions)) << "once";
    EXPECT_FALSE(pages.GetVisible());
}

} // namespace
