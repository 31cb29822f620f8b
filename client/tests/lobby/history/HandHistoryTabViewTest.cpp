// The hand-history tab in a real history page against the scripted listener: the first showing, the filters and
// their labels, the sort headers, the waiting and error screens, the games popup and the disconnection.

#include <gtest/gtest.h>

#include <string>

#include "client/lobby/history/CHistoryViewFilterGamesPopup.h"
#include "client/tests/lobby/history/support/CHandHistoryTabFixture.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CEditBox.h"
#include "pokerlib/db/DBValueReaders.h"

namespace handhistorytabunit {
namespace {

using handhistorytest::TAB_PAST_DAY;
namespace dbread = ktvpokerlib::dbread;

// Plays the user and the lobby against one history page: clicks go to widgets by id, while choices
// made in lobby popups arrive as messages through OnMessage. Each step is judged by the request
// body it causes, the texts and visibility of the widgets, and the state the tab reports. The
// order of answers matters, since the tab blocks its filters while loading and does not ask again
// for a past day whose list is finished. Popup requests travel the other way, as posted messages
// that are read after Pump.
class HandHistoryTabViewTest : public handhistorytest::CHandHistoryTabFixture {
protected:
    CKtvVariant BodyValue(const char* pszKey)
    {
        CKtvVariant value;
        LastBody().GetParameter(pszKey, value);
        return value;
    }
    uint64_t BodyDay()
    {
        // In a list request stime is the selected day, whereas in a details request it is the time
        // of the hand.
        const CKtvVariant day = BodyValue("stime");
        return dbread::UInt64(&day);
    }
    bool IndicatorFlipped(int i)
    {
        // There is one indicator image per column, and a vertical flip marks the reversed
        // direction.
        return static_cast<libzarn::CImage*>(Object("hh157TabColumnSortOrderIndicator" + std::to_string(i)))
            ->GetFlipTextureV();
    }
};

TEST_F(HandHistoryTabViewTest, FirstShowingLoadsTodayBehindTheWaitingScreenThatTheFirstPageCloses)
{
    Make();
    ASSERT_EQ(Posts(), 1u);
    EXPECT_EQ(Listener().m_vecPosts[0].strUrl, "https://hh157.test/api/poker/handhistory/gethands");
    EXPECT_EQ(m_pTab->GetSelectedDate(), CLobbyHistoryPageHandsListDataProvider::GetTodayStart());
    EXPECT_EQ(BodyDay(), m_pTab->GetSelectedDate());
    // This fixed date holds only because the tests run on a fixed clock.
    EXPECT_EQ(Text("hh157TabFilterDayText"), "17.11.2023");
    EXPECT_EQ(Text("hh157TabFilterBuyInText"), "All games");
    EXPECT_EQ(Text("hh157TabFilterTextTableTypeSelector"), "All");
    EXPECT_TRUE(Visible("hh157TabWaitingContainer"));
    EXPECT_EQ(Text("hh157TabWaitingText"), "Loading hands");
    // The day filter is blocked until the first page arrives, so no second choice can be made
    // while the list is loading.
    EXPECT_FALSE(Object("hh157TabFilterDay")->GetTouchable());
    EXPECT_TRUE(Visible("hh157TabDetailsViewButtonCopy"));
    EXPECT_TRUE(Visible("hh157TabColumnSortOrderIndicator0"));
    EXPECT_FALSE(IndicatorFlipped(0)) << "newest hands first";

    AnswerList({3, 2, 1});
    EXPECT_FALSE(Visible("hh157TabWaitingContainer"));
    EXPECT_TRUE(Object("hh157TabFilterDay")->GetTouchable());
    EXPECT_EQ(m_pTab->GetProvider()->GetHandRecordData(0)->m_uHandId, 3u);
}

TEST_F(HandHistoryTabViewTest, TableTypeLabelFollowsTheShowParameterAndTheChoiceWhichReloads)
{
    Make(false, "0");
    EXPECT_EQ(Text("hh157TabFilterTextTableTypeSelector"), "Cash games") << "a \"langId\" label is localised";
    const CKtvVariant type = BodyValue("tabletype");
    // The fallback of -9 keeps a missing table type from passing as 0, which is a real type here.
    EXPECT_EQ(dbread::Int(&type, -9), 0);
    AnswerList({5});
    m_upPage->OnMessage(m_upHarness->Stage(), 210204, CKtvVariant(static_cast<unsigned long long>(TAB_PAST_DAY)));
    AnswerList({5});
    // The second entry repeats type 1 and must not post, as the day is already complete for it.
    // Type 7 has no label, so the text becomes empty, yet the change still loads the list again.
    const struct {
        int nType;
        const char* pszLabel;
        size_t nNewPosts;
    } cases[] = {{1, "Tournaments", 1}, {1, "Tournaments", 0}, {7, "", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        const size_t nBefore = Posts();
        EXPECT_EQ(m_upPage->OnMessage(m_upHarness->Stage(), 210324, CKtvVariant(c.nType)), -1)
            << "passed on without games popup";
        EXPECT_EQ(Text("hh157TabFilterTextTableTypeSelector"), c.pszLabel);
        EXPECT_EQ(Posts() - nBefore, c.nNewPosts) << "the same type of a finished past day asks nothing";
        // The answer completes the day for this type; the next case relies on that when it expects
        // no request.
        if (c.nNewPosts)
            AnswerList({5});
    }
}

TEST_F(HandHistoryTabViewTest, SortHeadersReverseOnASecondClickAndAnotherDayResetsSortSearchAndFilter)
{
    Make();
    AnswerList({3, 2, 1});
    EXPECT_EQ(Click("hh157TabHeaderSortableColumn1"), 0);
    EXPECT_EQ(m_pTab->GetSortValue(), 1);
    EXPECT_FALSE(Visible("hh157TabColumnSortOrderIndicator0"));
    EXPECT_TRUE(Visible("hh157TabColumnSortOrderIndicator1"));
    EXPECT_FALSE(m_pTab->IsSortReversed());
    // Only a click on the column already in use turns the direction round; the first click just
    // selected it.
    Click("hh157TabHeaderSortableColumn1");
    EXPECT_TRUE(m_pTab->IsSortReversed());
    EXPECT_TRUE(IndicatorFlipped(1));
    // The reversed direction carries over from column 1 to column 0, so the hand with the lowest
    // id, the oldest one, comes first.
    Click("hh157TabHeaderSortableColumn0");
    EXPECT_EQ(m_pTab->GetProvider()->GetHandRecordData(0)->m_uHandId, 1u) << "reversed time order: oldest first";

    Click("hh157TabHeaderSortableColumn3");
    EXPECT_EQ(m_pTab->GetSortColumnIndex(), 0u) << "a header without a sort value resets to the first";
    EXPECT_EQ(m_pTab->GetSortValue(), 0);
    EXPECT_FALSE(m_pTab->IsSortReversed());

    // Two clicks leave column 2 reversed, and the id field is filled next, so the change of day
    // has a sort column, a direction and a search text to reset.
    Click("hh157TabHeaderSortableColumn2");
    Click("hh157TabHeaderSortableColumn2");
    static_cast<libzarn::CEditBox*>(Object("hh157TabHandIdInput"))->SetText("99");
    const uint64_t uOtherDay = TAB_PAST_DAY - 86400;
    EXPECT_EQ(m_upPage->OnMessage(m_upHarness->Stage(), 210204, CKtvVariant(static_cast<unsigned long long>(uOtherDay))),
              0);
    EXPECT_EQ(BodyDay(), uOtherDay);
    EXPECT_EQ(m_pTab->GetSortColumnIndex(), 0u);
    EXPECT_FALSE(m_pTab->IsSortReversed());
    EXPECT_FALSE(Visible("hh157TabColumnSortOrderIndicator2"));
    EXPECT_TRUE(Visible("hh157TabColumnSortOrderIndicator0"));
    EXPECT_EQ(static_cast<libzarn::CEditBox*>(Object("hh157TabHandIdInput"))->GetText(), "");
}

TEST_F(HandHistoryTabViewTest, AListErrorShowsWithoutAnimationAndATapOrTheNextPageClosesIt)
{
    Make();
    Listener().Answer(R"({"status": "error"})");
    EXPECT_TRUE(Visible("hh157TabWaitingContainer"));
    EXPECT_EQ(Text("hh157TabWaitingText"), "Something went wrong\nTap to continue");
    EXPECT_EQ(Click("hh157TabWaitingContainer"), 0);
    EXPECT_FALSE(Visible("hh157TabWaitingContainer"));

    m_upPage->OnMessage(m_upHarness->Stage(), 210204, CKtvVariant(static_cast<unsigned long long>(TAB_PAST_DAY)));
    // An HTTP error with an empty object must show the same screen as a refused answer. This time
    // it is not tapped away, so that the next page has to close it.
    Listener().Answer("{}", 503);
    EXPECT_TRUE(Visible("hh157TabWaitingContainer"));
    m_upPage->OnMessage(m_upHarness->Stage(), 210204, CKtvVariant(static_cast<unsigned long long>(TAB_PAST_DAY - 86400)));
    AnswerList({4});
    EXPECT_FALSE(Visible("hh157TabWaitingContainer"));
}

TEST_F(HandHistoryTabViewTest, TheGameFilterNeedsTwoGamesAndItsChoiceReloadsWithTheBuyIn)
{
    Make();
    AnswerList({3, 2});
    EXPECT_EQ(Click("hh157TabFilterBuyIn"), 0);
    EXPECT_EQ(m_pTab->GetGamesPopup(), nullptr) << "one game: nothing to choose";

    m_upPage->OnMessage(m_upHarness->Stage(), 210204, CKtvVariant(static_cast<unsigned long long>(TAB_PAST_DAY)));
    // Two hands of different games, 7 and 8, both named in refs, are what makes the popup
    // available; the list before had one game only.
    Listener().Answer(R"({"status": "ok", "hands": [)" + handhistorytest::TabHand(9, 7) + "," +
                      handhistorytest::TabHand(8, 8) + R"(], "refs": {"7": "Holdem", "8": "Omaha"}})");
    Deliver();
    EXPECT_EQ(Click("hh157TabFilterBuyIn"), 0);
    ASSERT_NE(m_pTab->GetGamesPopup(), nullptr);
    EXPECT_TRUE(m_pTab->GetGamesPopup()->GetVisible());
    Click("historyViewFilterGamesPopupButtonGame2");
    // The choice is posted and not applied directly. The test takes it from the queue after Pump
    // and passes its payload to the page itself, as the lobby would.
    m_upHarness->Pump();
    const auto vecChoices = m_upHarness->Posted(210208);
    ASSERT_EQ(vecChoices.size(), 1u);
    m_upPage->OnMessage(m_upHarness->Stage(), 210208, vecChoices[0].payload);
    EXPECT_EQ(Text("hh157TabFilterBuyInText"), "Omaha");
    EXPECT_NE(m_pTab->GetGameFilter(), 0);
}

TEST_F(HandHistoryTabViewTest, ADisconnectionWhileHiddenForgetsTheDaySoTheNextShowingLoadsToday)
{
    Make();
    m_upPage->OnMessage(m_upHarness->Stage(), 210204, CKtvVariant(static_cast<unsigned long long>(TAB_PAST_DAY)));
    AnswerList({2});
    ASSERT_TRUE(m_upPage->Show(false));
    EXPECT_FALSE(Visible("hh157Tab"));
    // The message comes without a stage and while the page is hidden, so its handling must not
    // depend on either. It sets the selected day to 0, which makes the next showing start with
    // today.
    EXPECT_EQ(m_upPage->OnMessage(nullptr, 108992, CKtvVariant()), -1);
    EXPECT_EQ(m_pTab->GetSelectedDate(), 0u);
    ASSERT_TRUE(m_upPage->Show(true));
    EXPECT_EQ(BodyDay(), CLobbyHistoryPageHandsListDataProvider::GetTodayStart());
    EXPECT_TRUE(Visible("hh157Tab"));
}

TEST_F(HandHistoryTabViewTest, TheDayAndTableTypeButtonsAskTheLobbyForTheirPopups)
{
    Make(false, "1");
    // Drops the messages posted while the page was made, so the exact counts below cover just
    // these two clicks.
    m_upHarness->ClearPosted();
    EXPECT_EQ(Click("hh157TabFilterDay"), 0);
    EXPECT_EQ(Click("hh157TabFilterButtonTableTypeSelector"), 0);
    m_upHarness->Pump();
    const auto vecCalendar = m_upHarness->Posted(210205);
    ASSERT_EQ(vecCalendar.size(), 1u);
    EXPECT_EQ(dbread::UInt64(dbread::Find(vecCalendar[0].payload, "preselectedDate")), m_pTab->GetSelectedDate());
    const auto vecTypes = m_upHarness->Posted(210353);
    ASSERT_EQ(vecTypes.size(), 1u);
    // The popup opens on what is already chosen: the day currently selected and the type 1 given
    // when the page was made.
    EXPECT_EQ(dbread::Int(dbread::Find(vecTypes[0].payload, "preselectedIndex")), 1);
    EXPECT_EQ(dbread::VectorSize(dbread::Find(vecTypes[0].payload, "tableTypes")), 4u);
}

} // namespace
} // namespace handhistorytabunit
