// A hand's details in the hand-history tab against the scripted listener: the gethanddetails bodies of a row and
// of a search, the answers, stepping to the previous and next hands, the header, copy and the replay broadcast.

#include <gtest/gtest.h>

#include <string>

#include "client/tests/lobby/history/support/CHandHistoryTabFixture.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CEditBox.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "shared/text/KtvStringUtils.h"

namespace handdetailsunit {
namespace {

namespace dbread = ktvpokerlib::dbread;
using handhistorytest::TAB_PAST_DAY;

// Drives the details view by clicks, typed text and scripted answers, then checks what was posted
// and what the widgets show. MakeListed leaves a finished past day on screen, so a post counted
// after it comes from the details and not from the list. SelectRow or Search then asks for a hand,
// and the test answers that request, fails it or takes its completion callback away. The hand
// shown, the selected row and the waiting screen carry over between steps, so table-driven cases
// clean up with a tap on the waiting screen or with Reset.
class HandDetailsTest : public handhistorytest::CHandHistoryTabFixture {
protected:
    // The page on a past day with the hands listed; no request under way.
    void MakeListed(const std::vector<uint64_t>& vecIds, int nMinRecordsForFiller = 1, const char* pszType = nullptr)
    {
        // Two lists are answered in turn: the one asked for by the first showing, then the one for
        // the day chosen through message 210204. The order matters, because each answer belongs to
        // the request running at that moment.
        Make(false, pszType, nMinRecordsForFiller);
        AnswerList(vecIds);
        m_upPage->OnMessage(m_upHarness->Stage(), 210204, CKtvVariant(static_cast<unsigned long long>(TAB_PAST_DAY)));
        AnswerList(vecIds);
    }
    void Search(const std::string& strText)
    {
        // The text must be set before the click, since the click is what reads it and starts the
        // search.
        static_cast<libzarn::CEditBox*>(Object("hh157TabHandIdInput"))->SetText(strText.c_str());
        Click("hh157TabFilterButtonHandIdSearch");
    }
    bool IsDetailsPost() { return Posts() > 0 && Listener().m_vecPosts.back().strUrl.find("gethanddetails") != std::string::npos; }
    CKtvVariant BodyValue(const char* pszKey)
    {
        // The result of GetParameter is ignored, so a key missing from the body gives a default
        // variant. A test that a key is absent has to look at the parameters themselves, as the
        // search test does for stime.
        CKtvVariant value;
        LastBody().GetParameter(pszKey, value);
        return value;
    }
    bool Enabled(const std::string& strId) { return Object(strId)->GetEnabled(); }
};

TEST_F(HandDetailsTest, ARowOpensItsHandOnceAndTheSameRowAgainShowsItWithoutARequest)
{
    MakeListed({30, 20, 10});
    const size_t nBefore = Posts();
    // Rows count from 0, so row 1 of 30, 20, 10 is hand 20.
    EXPECT_EQ(SelectRow(1), 0);
    ASSERT_EQ(Posts(), nBefore + 1);
    EXPECT_EQ(Listener().m_vecPosts.back().strUrl, "https://hh157.test/api/poker/handhistory/gethanddetails");
    const CKtvVariant hid = BodyValue("hid");
    EXPECT_TRUE(dbread::IsNumber(&hid)) << "a row sends its hand id as a number";
    EXPECT_EQ(dbread::UInt64(&hid), 20u);
    const CKtvVariant stime = BodyValue("stime");
    // The time sent is that of the hand, here the day plus 20, and not the bare selected day that
    // a list request carries under the same key.
    EXPECT_EQ(dbread::UInt64(&stime), TAB_PAST_DAY + 20);
    const CKtvVariant player = BodyValue("playerid");
    EXPECT_EQ(dbread::String(&player), "hh156-player");
    EXPECT_EQ(Text("hh157TabWaitingText"), "Loading the hand");

    Listener().Answer(Details(20));
    EXPECT_TRUE(Visible("hh157TabHandDetailsView"));
    EXPECT_FALSE(Visible("hh157TabHandsList"));
    EXPECT_FALSE(Visible("hh157TabWaitingContainer"));
    EXPECT_EQ(Text("hh157TabDetailsViewTextDetails"), "Hand #20 text");

    // Closing only returns to the list. The stored hand stays, which is why selecting row 1 again
    // can show it without a post.
    Click("hh157TabDetailsViewButtonClose");
    EXPECT_FALSE(Visible("hh157TabHandDetailsView"));
    EXPECT_TRUE(Visible("hh157TabHandsList"));
    SelectRow(1);
    EXPECT_EQ(Posts(), nBefore + 1) << "the hand shown last needs no request";
    EXPECT_TRUE(Visible("hh157TabHandDetailsView"));
}

TEST_F(HandDetailsTest, ASearchSendsTheTrimmedDigitsAsTextOrTellsAtOnceThatNoSuchHandExists)
{
    MakeListed({30, 20});
    // Two digits are the shortest text that is sent: "5" is ignored without a message. A letter, a
    // sign or 21 digits, more than a 64-bit id can have, give the not-found text at once and post
    // nothing.
    const struct {
        const char* pszTyped;
        const char* pszSent;     // null: nothing sent
        const char* pszWaiting;  // what the waiting screen says
    } cases[] = {
        {"12", "12", "Searching"},
        {"  4242 ", "4242", "Searching"},
        {"5", nullptr, nullptr},
        {"12a", nullptr, "No hand 12a\nTap to continue"},
        {"123456789012345678901", nullptr, "No hand 123456789012345678901\nTap to continue"},
        {"-12", nullptr, "No hand -12\nTap to continue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        // Closes what the previous case left on screen. Without this tap the "5" case would still
        // see "Searching" from the "  4242 " case and fail its check for a hidden screen.
        Click("hh157TabWaitingContainer");
        const size_t nBefore = Posts();
        Search(c.pszTyped);
        EXPECT_EQ(Posts(), nBefore + (c.pszSent ? 1 : 0));
        if (c.pszSent) {
            const CKtvVariant hid = BodyValue("hid");
            // A search sends the id as text while a row sends it as a number, so the type is
            // checked as well as the digits.
            EXPECT_EQ(hid.GetType(), CKtvVariant::Type::STRING);
            EXPECT_EQ(dbread::String(&hid), c.pszSent);
            EXPECT_FALSE(LastBody().GetParameters().count("stime"));
            // Ends the request as aborted, which leaves "Searching" in place for the check below
            // and lets the tap of the next case close the screen.
            Listener().Fail(42);
        }
        if (c.pszWaiting) {
            EXPECT_TRUE(Visible("hh157TabWaitingContainer"));
            EXPECT_EQ(Text("hh157TabWaitingText"), c.pszWaiting);
        } else {
            EXPECT_FALSE(Visible("hh157TabWaitingContainer"));
        }
    }
}

TEST_F(HandDetailsTest, AnswersShowTheHandTheNotFoundTextTheErrorOrNothing)
{
    MakeListed({30});
    // Only a clear result replaces "Searching": a hand, a not-found code, another error, a bad
    // HTTP status or a failed transfer. An abort and an answer whose status is missing or unknown
    // end the request without a message.
    const struct {
        const char* pszName;
        std::string strAnswer;
        int nHttp;          // 0: a transfer error of code nTransfer
        int nTransfer;
        bool bDetails;
        const char* pszWaiting;  // null: the waiting screen is hidden
    } cases[] = {
        {"ok", Details(77, R"(, "hcards": "AsKs", "totalpot": 500)"), 200, 0, true, nullptr},
        {"not found", R"({"status": "error", "errorcode": "HAND_NOT_FOUND"})", 200, 0, false, "No hand 77\nTap to continue"},
        {"other error", R"({"status": "error", "errorcode": "BUSY"})", 200, 0, false, "Something went wrong\nTap to continue"},
        {"http 500", "{}", 500, 0, false, "Something went wrong\nTap to continue"},
        {"transfer error", "", 0, 7, false, "Something went wrong\nTap to continue"},
        {"aborted", "", 0, 42, false, "Searching"},
        {"no status", R"({"hh": "x"})", 200, 0, false, "Searching"},
        {"odd status", R"({"status": "later"})", 200, 0, false, "Searching"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Click("hh157TabWaitingContainer");
        Search("77");
        if (c.nHttp)
            Listener().Answer(c.strAnswer, c.nHttp);
        else
            Listener().Fail(c.nTransfer);
        // The first case leaves the details open, so the second also proves that a search without
        // a result does not keep the earlier hand on screen.
        EXPECT_EQ(Visible("hh157TabHandDetailsView"), c.bDetails);
        EXPECT_EQ(Visible("hh157TabWaitingContainer"), c.pszWaiting != nullptr);
        if (c.pszWaiting) {
            EXPECT_EQ(Text("hh157TabWaitingText"), c.pszWaiting);
        }
        EXPECT_FALSE(m_pTab->IsDetailsRequestInProgress());
        // The tap closes the screen only when no request is running, so this also catches an
        // answer path that forgets to end the request.
        Click("hh157TabWaitingContainer");
        EXPECT_FALSE(Visible("hh157TabWaitingContainer")) << "a finished request leaves the screen tappable";
        if (c.bDetails) {
            EXPECT_EQ(m_pTab->GetStoredHand().m_nTotalPot, 500);
            EXPECT_FALSE(Visible("hh157TabDetailsButtonPrevHand")) << "a searched hand has no neighbours";
            EXPECT_FALSE(Visible("hh157TabDetailsButtonNextHand"));
            EXPECT_EQ(m_pTab->GetSelectedPosition(), -1);
        }
    }
}

TEST_F(HandDetailsTest, NextReachesTheLastHandWithOrWithoutABottomFillerRow)
{
    // With a threshold of 1, three hands get a filler and the list has 4 rows; with -1 it has 3.
    // Next must stop at row 2 in both layouts, so it has to go by the hands and not by the row
    // count.
    const struct {
        const char* pszName;
        int nMinRecordsForFiller;
    } layouts[] = {{"filler", 1}, {"no filler", -1}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.pszName);
        MakeListed({30, 20, 10}, layout.nMinRecordsForFiller);
        const struct {
            int nRow;
            bool bPrevious;
            bool bNext;
        } rows[] = {{0, false, true}, {1, true, true}, {2, true, false}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.nRow);
            SelectRow(row.nRow);
            // Rows 0, 1 and 2 stand for hands 30, 20 and 10, for example 30 - 10 * 2 = 10. Each
            // differs from the hand shown before it, so each selection has a request to answer.
            Listener().Answer(Details(30 - 10 * static_cast<uint64_t>(row.nRow)));
            // At the first hand the previous button stays visible and is only disabled; hiding is
            // kept for searched hands.
            EXPECT_TRUE(Visible("hh157TabDetailsButtonPrevHand"));
            EXPECT_EQ(Enabled("hh157TabDetailsButtonPrevHand"), row.bPrevious);
            EXPECT_EQ(Enabled("hh157TabDetailsButtonNextHand"), row.bNext);
        }
        // Hand 10 was shown last, so going back to row 1 asks for hand 20 again and that request
        // needs its own answer.
        SelectRow(1);
        Listener().Answer(Details(20));
        const size_t nBefore = Posts();
        Click("hh157TabDetailsButtonNextHand");
        ASSERT_EQ(Posts(), nBefore + 1);
        const CKtvVariant hid = BodyValue("hid");
        EXPECT_EQ(dbread::UInt64(&hid), 10u) << "next from the second-to-last row opens the last hand";
        Listener().Answer(Details(10));
        Click("hh157TabDetailsButtonNextHand");
        EXPECT_EQ(Posts(), nBefore + 1) << "nothing after the last hand";
        Click("hh157TabDetailsButtonPrevHand");
        const CKtvVariant previous = BodyValue("hid");
        EXPECT_EQ(dbread::UInt64(&previous), 20u);
        // The step back has left a request open; it is ended here before the page is dropped and
        // rebuilt for the other layout.
        Listener().Fail(42);
        Reset();
    }
}

TEST_F(HandDetailsTest, TheHeaderShowsTimeCardsInTextOrderPotAndWinnings)
{
    MakeListed({30});
    Search("77");
    Listener().Answer(Details(77, R"(, "hcards": "AhTd", "stime": 1700000000, "startstack": 100, "endstack": 350,
        "totalpot": 500)"));
    libzarn::IDisplayObject* pHeader = Object("hh157TabHandItemContainer");
    ASSERT_TRUE(pHeader->GetVisible());
    // The header is read by child position: 0 is the time text and 1 the group of card images. The
    // casts are unchecked, so a changed order in the layout breaks this test.
    libzarn::IDisplayObject* pCards = pHeader->GetChildAt(1).get();
    std::string strFirst;
    std::string strSecond;
    static_cast<libzarn::CImage*>(pCards->GetChildAt(0).get())->GetTextureName(strFirst);
    static_cast<libzarn::CImage*>(pCards->GetChildAt(1).get())->GetTextureName(strSecond);
    EXPECT_EQ(strFirst, "/card-ah") << "the cards in the order of the text, as the row shows them";
    EXPECT_EQ(strSecond, "/card-td");
    EXPECT_FALSE(pCards->GetChildAt(2)->GetVisible()) << "a third image without a card is hidden";
    auto* pTime = static_cast<libzarn::CTextField*>(pHeader->GetChildAt(0).get());
    // Only the length is compared, so the check does not depend on which hour is displayed.
    EXPECT_EQ(std::string(pTime->GetText().c_str()).size(), 8u) << "HH:MM:SS";
    // Winnings are the end stack minus the start stack: 350 - 100 = 250. The pot of 500 plays no
    // part.
    EXPECT_EQ(m_pTab->GetStoredHand().m_nWinnings, 250);
}

TEST_F(HandDetailsTest, CopyPutsExactlyTheHandTextOnTheClipboardAndAnEmptyTextLeavesItAsItWas)
{
    MakeListed({30});
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    ASSERT_NE(pDevice, nullptr);
    // Puts known text on the clipboard, so that a copy with no hand loaded can be seen to leave it
    // alone.
    pDevice->CopyTextToClipboard("before");
    Click("hh157TabDetailsViewButtonCopy");
    EXPECT_EQ(KtvWideString2String(std::wstring(pDevice->GetTextFromClipboard())), "before");
    Search("77");
    // The raw string leaves the escapes to the JSON parser. The accented letter must come back
    // from the wide clipboard text as the two UTF-8 bytes c3 a9, and the line break as a single
    // \n.
    Listener().Answer(R"({"status": "ok", "hid": 77, "hh": "Seat 1: \u00e9v\n** Dealing **"})");
    Click("hh157TabDetailsViewButtonCopy");
    EXPECT_EQ(KtvWideString2String(std::wstring(pDevice->GetTextFromClipboard())), "Seat 1: \xc3\xa9v\n** Dealing **");
}

TEST_F(HandDetailsTest, ReplayBroadcastsThePayloadOfTheTableTypeAndTheButtonFollowsTheHeldHands)
{
    // Type -1 uses the same key as type 2. Whether the hand is held decides both the visibility of
    // the button and the presence of instanceId.
    const struct {
        const char* pszType;
        bool bHeld;
        const char* pszGameKey;
    } cases[] = {{"0", true, "cashgameId"}, {"1", false, "mttTournamentId"}, {"2", true, "sngTournamentId"},
                 {"-1", false, "sngTournamentId"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszType);
        MakeListed({30}, 1, c.pszType);
        // The hand has to be held before the details are shown, because the visibility of the
        // button is checked right after the answer.
        if (c.bHeld)
            m_upRig->m_spDatabase->m_handHistory.m_setHands.insert(30);
        SelectRow(0);
        Listener().Answer(Details(30));
        EXPECT_EQ(Visible("hh157TabDetailsViewButtonOpenReplayer"), c.bHeld);
        // The witness exists before the click so that it hears the broadcast. The click reaches
        // the button by its id, so the cases with a hidden button broadcast too.
        ktvpokertest::CBroadcastWitness witness;
        Click("hh157TabDetailsViewButtonOpenReplayer");
        std::vector<CKtvVariant> vecReplays;
        for (const auto& message : witness.Collect())
            if (message.id == 111195)
                vecReplays.push_back(message.payload);
        ASSERT_EQ(vecReplays.size(), 1u);
        const CKtvVariant& payload = vecReplays[0];
        EXPECT_EQ(dbread::UInt64(dbread::Find(payload, "handId")), 30u);
        EXPECT_EQ(dbread::UInt64(dbread::Find(payload, c.pszGameKey)), 7u);
        // A held hand gives four entries: handId, the game key, instanceId and specific. Without
        // instanceId three remain.
        EXPECT_EQ(payload.AsMap().size(), 4u - (c.bHeld ? 0u : 1u));
        if (c.bHeld) {
            EXPECT_EQ(dbread::String(dbread::Find(payload, "instanceId")), "rpt30");
        } else {
            EXPECT_EQ(dbread::Find(payload, "instanceId"), nullptr) << "the tables manager builds it";
        }
        const CKtvVariant* pSpecific = dbread::Find(payload, "specific");
        ASSERT_NE(pSpecific, nullptr);
        EXPECT_EQ(dbread::String(dbread::Find(*pSpecific, "replayerOpenFrom")), "history");
        // The next case needs a fresh start: hand 30 held for type "0" must not be held for type
        // "1", where the button is expected to be hidden.
        Reset();
    }
}

TEST_F(HandDetailsTest, SerializedReplayDataShowsTheReplayButtonForAHandNoTableHolds)
{
    // Set before the page is made, so that the setting is already there whenever the tab reads it.
    // The hand is deliberately not added to the held ones.
    m_mapConfig["enableReplayerHandHistorySerializedData"] = CKtvVariant(true);
    MakeListed({30});
    SelectRow(0);
    Listener().Answer(Details(30));
    EXPECT_TRUE(Visible("hh157TabDetailsViewButtonOpenReplayer"));
}

TEST_F(HandDetailsTest, AnAnswerForARequestAbortedByHidingChangesNothing)
{
    MakeListed({30});
    Search("77");
    // Taking the callback out of the listener lets it run after the abort, like an answer that was
    // already on its way.
    const auto fnLate = Listener().TakeCompletion();
    ASSERT_TRUE(m_upPage->Show(false));
    EXPECT_GE(Listener().m_nAborts, 1);
    // The late answer is a valid hand with status 200, so only the tab's own check for an outdated
    // request can keep it out.
    Listener().SetResponse(Details(77));
    fnLate(&Listener(), 200);
    EXPECT_EQ(m_pTab->GetStoredHand().m_uHandId, 0u);
    EXPECT_EQ(m_pTab->GetDetailsText(), "");
    EXPECT_EQ(Text("hh157TabWaitingText"), "Searching");
    EXPECT_FALSE(Visible("hh157TabHandDetailsView"));
}

TEST_F(HandDetailsTest, ATabThatGoesAfterItsStageAbortsItsRequestWithoutReachingTheStage)
{
    MakeListed({30});
    Search("77");
    // Earlier steps may have aborted requests too, so the count is compared with its value here
    // and not with zero.
    const int nAbortsBefore = Listener().m_nAborts;
    // The stage and its tree go first, as at shut-down; the page and its tab follow.
    const std::weak_ptr<libzarn::IStage> wpStage = m_upHarness->Stage()->weak_from_this();
    m_upHarness.reset();
    // Proves that nothing else keeps the stage alive; otherwise the rest would not test a tab
    // without its stage.
    ASSERT_TRUE(wpStage.expired());
    // The raw pointer is cleared first because the tab goes away with the page on the next line.
    m_pTab = nullptr;
    m_upPage.reset();
    EXPECT_GT(Listener().m_nAborts, nAbortsBefore) << "the running details request is aborted";
}

} // namespace
} // namespace handdetailsunit
