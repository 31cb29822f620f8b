// The sit-and-go and multiplier ticket details, opened by their pages over the real ticket and queue tables: what
// opening refuses, the seat icons, the rows and their play buttons (the message, the missing game, the buy-in not
// yet allowed and allowed again), the messages that close the view or pass it by, reopening a ticket.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/tickets/CTicketDetailsGamesListDataProvider.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "client/lobby/tickets/sng/CSngTicketDetailsView.h"
#include "client/lobby/tickets/sng/CSngTicketsViewPage.h"
#include "client/lobby/tickets/zentrix/CZentrixTicketsViewPage.h"
#include "client/tests/lobby/tickets/support/CTicketPagesSuite.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/base/IDataObserver.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/tests/support/CFakeJurisdictionService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace {

using ktvclienttest::CTicketPagesSuite;
using Jurisdiction = ktvpokerlib::IKtvPokerJurisdictionService;

// Lets a test compare the count before and after a message, so that one refresh can be told from
// none or from two. Invalidations are not counted.
class CChangesCountingObserver : public libzarn::IDataObserver {
public:
    void OnChanged() override { ++nChanged; }
    void OnInvalidated() override {}
    int nChanged = 0;
};

// Puts a controllable jurisdiction service and a fixed set of queues under the pages. The tests
// set the service's answer or take the service away, open a ticket through Open and then read the
// rows and the posted messages.
class QueueTicketDetailsViewTest : public CTicketPagesSuite {
protected:
    void SetUp() override
    {
        CTicketPagesSuite::SetUp();
        // The query reads m_bJurisdiction each time it is asked, so a test can withdraw the
        // service after SetUp. Returning false means there is no such service, which is also the
        // answer to every other interface id.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (!m_bJurisdiction || std::strcmp(pszIID, Jurisdiction::IID) != 0)
                return false;
            *ppService = static_cast<Jurisdiction*>(&m_jurisdiction);
            return true;
        });
        const std::string strTags = R"(["sng", "hu"])";
        // The tags and amounts are chosen so that each ticket picks its queues clearly. At amount
        // 100, tags sng and hu leave only 7201 with 2 seats, while sng alone also takes 7202 with
        // 5 seats. At amount 200 only 7203 is left.
        FeedQueues("getsngs", {Queue("SNG", 7201, 100, 2, strTags), Queue("SNG", 7202, 100, 5, R"(["sng", "x"])"),
                               Queue("SNG", 7203, 200, 5, strTags)});
        FeedQueues("getjpsngs", {Queue("JPSNG", 7301, 100, 3, R"(["sng", "hu", "zxtrad"])")});
    }
    void TearDown() override
    {
        CTicketPagesSuite::TearDown();
        // The lambda holds a bare pointer to this fixture, so the factory must let go of it before
        // the fixture is destroyed.
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }
    // A page holding the tickets, its details opened for one of them.
    CTicketDetailsView* Open(std::unique_ptr<CTournamentTicketsViewPage> upPage, const std::string& strTickets, uint64_t uId)
    {
        FeedTickets(strTickets);
        if (!Make(std::move(upPage)))
            return nullptr;
        m_spPage->ShowTicketDetailsView(uId);
        // Empties the record of posted messages, so that a later Posted() answers only what
        // happened after the opening.
        Posted();
        return m_spPage->GetDetailsView();
    }
    // The row is built under the stage lock, but the shared pointer keeps it alive for the caller
    // after the lock is released.
    std::shared_ptr<libzarn::IDisplayObject> GameRow(CTicketDetailsView& view, int nPosition)
    {
        ktvpokerlib::CKtvStageLock lock(m_upHarness->Stage());
        return view.GetProvider()->GetDisplayObject(nPosition, nullptr);
    }
    // The placeholder makes a missing or wrongly typed object fail as a readable text mismatch
    // instead of a null access.
    static std::string Text(libzarn::IDisplayObject* pObject)
    {
        auto* pText = dynamic_cast<libzarn::CTextField*>(pObject);
        return pText ? std::string(pText->GetText().c_str()) : "<none>";
    }
    // An object that can't be found counts as hidden, so a true answer proves both that it exists
    // and that it is shown.
    bool Visible(const std::string& strId) const
    {
        libzarn::IDisplayObject* pObject = Object(strId);
        return pObject && pObject->GetVisible();
    }

    ktvpokertest::CFakeJurisdictionService m_jurisdiction;
    // While false, the service query answers as if no jurisdiction service were installed,
    // whatever m_jurisdiction would say.
    bool m_bJurisdiction = true;
};

TEST_F(QueueTicketDetailsViewTest, OpeningNeedsATicketAndHidingTwiceDoesNothing)
{
    // Ticket 5 is there, but id 0 names no ticket, so the page is left without a details view.
    CTicketDetailsView* pView = Open(std::make_unique<CSngTicketsViewPage>(), "[" + Ticket(5, 100, R"(["sng","hu"])") + "]", 0);
    EXPECT_EQ(pView, nullptr);
    Posted();
    m_spPage->ShowTicketDetailsView(5);
    pView = m_spPage->GetDetailsView();
    ASSERT_TRUE(pView && pView->GetVisible());
    EXPECT_EQ(Posted(), std::vector<int>{talveklobby::GM_KTVPOKER_SNG_TICKET_DETAILS_VIEW_SHOWN});
    // Show answers whether it changed anything. Hiding also resets the ticket id to 0, so the
    // second hide has nothing to do and Show(true) is refused until a ticket is set through the
    // page again.
    EXPECT_TRUE(pView->Show(false));
    EXPECT_EQ(pView->GetTicketId(), 0u);
    EXPECT_FALSE(pView->Show(false));
    EXPECT_FALSE(pView->Show(true));
    // Three calls to Show leave a single message, because the two refused ones post nothing.
    EXPECT_EQ(Posted(), std::vector<int>{talveklobby::GM_KTVPOKER_SNG_TICKET_DETAILS_VIEW_HIDDEN});
    EXPECT_EQ(pView->GetProvider()->GetCount(), 0);
}

TEST_F(QueueTicketDetailsViewTest, TheSeatIconsShowTheSeatsOfTheTicketsQueues)
{
    // The separator is expected only between two icons, so it is true in just the case where both
    // seat counts are found. Empty tags are expected to match no queue rather than all of them.
    struct SCase {
        const char* pszName;
        std::string strTags;
        int64_t llAmount;
        bool bFive;
        bool bTwo;
        bool bSeparator;
    } cases[] = {
        {"2 and 5 seats", R"(["sng"])", 100, true, true, true},
        {"only 5 seats", R"(["sng", "hu"])", 200, true, false, false},
        {"only 2 seats", R"(["sng", "hu"])", 100, false, true, false},
        {"no queue", R"(["none"])", 100, false, false, false},
        {"no tags, no queue", "[]", 100, false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CTicketDetailsView* pView =
            Open(std::make_unique<CSngTicketsViewPage>(), "[" + Ticket(5, c.llAmount, c.strTags) + "]", 5);
        ASSERT_TRUE(pView);
        // Amounts are in cents: 100 is shown as €1 and 200 as €2.
        EXPECT_EQ(Text(Object("lobbySngTicketDetailsViewTicketItemBuyInText")), c.llAmount == 100 ? "€1" : "€2");
        EXPECT_EQ(Visible("lobbySngTicketDetailsViewTicketItemGameTypeIcon0"), c.bFive);
        EXPECT_EQ(Visible("lobbySngTicketDetailsViewTicketItemGameTypeIcon1"), c.bTwo);
        EXPECT_EQ(Visible("lobbySngTicketDetailsViewTicketItemGameTypeSeparator"), c.bSeparator);
        // The next case feeds other tickets and makes its own page, so this one has to go first.
        DropPage();
    }
}

TEST_F(QueueTicketDetailsViewTest, APlayButtonOpensItsQueueAndClosesTheView)
{
    // The two kinds of row are laid out differently: the sit-and-go row has its text at child 1
    // and its button at 2, the multiplier row at 0 and 1.
    struct SCase {
        const char* pszName;
        bool bZentrix;
        int nRows;
        const char* pszFirstText;
        int nTextChild;
        int nButtonChild;
        int nMessage;
        uint32_t uQueue;
        int nHidden;
    } cases[] = {
        {"sit-and-go", false, 1, "2 seats", 1, 2, talveklobby::ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW, 7201,
         talveklobby::GM_KTVPOKER_SNG_TICKET_DETAILS_VIEW_HIDDEN},
        {"multiplier", true, 1, "€1  ", 0, 1, talveklobby::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW, 7301,
         talveklobby::GM_KTVPOKER_ZENTRIX_TICKET_DETAILS_VIEW_HIDDEN},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::unique_ptr<CTournamentTicketsViewPage> upPage;
        if (c.bZentrix)
            upPage = std::make_unique<CZentrixTicketsViewPage>();
        else
            upPage = std::make_unique<CSngTicketsViewPage>();
        CTicketDetailsView* pView = Open(std::move(upPage), "[" + Ticket(5, 100, R"(["sng","hu"])") + "]", 5);
        ASSERT_TRUE(pView);
        ASSERT_EQ(pView->GetProvider()->GetCount(), c.nRows);
        const auto spRow = GameRow(*pView, 0);
        ASSERT_TRUE(spRow);
        // Only the start of the text is compared, so the rest of the label may change without
        // breaking this test.
        EXPECT_EQ(Text(spRow->GetChildAt(c.nTextChild).get()).substr(0, std::strlen(c.pszFirstText)), c.pszFirstText);
        const auto spButton = spRow->GetChildAt(c.nButtonChild);
        EXPECT_TRUE(spButton->GetEnabled());
        // OnMessage answers 0 for a message the page has consumed and -1 for one it passes on.
        EXPECT_EQ(m_spPage->OnMessage(spButton.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
        const std::vector<int> vecPosted = Posted();
        // The order matters here: the buy-in popup is asked for first, and only then is the view
        // reported hidden.
        EXPECT_EQ(vecPosted, (std::vector<int>{c.nMessage, c.nHidden}));
        // The type is checked apart from the value, so the queue id has to travel as an unsigned
        // number.
        EXPECT_EQ(LastPayload(c.nMessage).GetType(), CKtvVariant::Type::UINT);
        EXPECT_EQ(LastPayload(c.nMessage).AsUInt(), c.uQueue);
        EXPECT_FALSE(pView->GetVisible());
        DropPage();
    }
}

TEST_F(QueueTicketDetailsViewTest, APlayButtonWithoutItsGameIsConsumedAndPostsNothing)
{
    CTicketDetailsView* pView = Open(std::make_unique<CSngTicketsViewPage>(), "[" + Ticket(5, 100, R"(["sng","hu"])") + "]", 5);
    ASSERT_TRUE(pView);
    // The row itself is dropped at the end of this line; the button lives on through its own
    // shared pointer.
    const auto spButton = GameRow(*pView, 0)->GetChildAt(2);
    // The id is absent, zero, or text instead of a number. Even the text "7201", which spells an
    // existing queue, is not accepted.
    for (const char* pszTag : {"{}", R"({"gameId": 0})", R"({"gameId": "7201"})"}) {
        SCOPED_TRACE(pszTag);
        spButton->SetTag(ktvpokertest::Json(pszTag));
        EXPECT_EQ(m_spPage->OnMessage(spButton.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
        EXPECT_TRUE(Posted().empty());
        EXPECT_TRUE(pView->GetVisible());
    }
}

TEST_F(QueueTicketDetailsViewTest, PlayButtonsWaitForTheBuyInAllowanceAndTheRowsRefreshWhenItArrives)
{
    // Set before the row is built, since the button takes its state from the answer at that time.
    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_SERVICE_NOT_READY;
    CTicketDetailsView* pView = Open(std::make_unique<CSngTicketsViewPage>(), "[" + Ticket(5, 100, R"(["sng","hu"])") + "]", 5);
    ASSERT_TRUE(pView);
    auto spRow = GameRow(*pView, 0);
    auto spButton = spRow->GetChildAt(2);
    EXPECT_FALSE(spButton->GetEnabled());
    // A disabled button carries no game id, so a press that still reaches the page has nothing to
    // open.
    EXPECT_FALSE(spButton->GetTag().KeyExists("gameId"));
    // A press on the disabled button opens nothing.
    EXPECT_EQ(m_spPage->OnMessage(spButton.get(), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_TRUE(Posted().empty());
    auto spObserver = std::make_shared<CChangesCountingObserver>();
    pView->GetProvider()->RegisterDataSetObserver(spObserver);
    // Both answers enable the button: a buy-in that still needs an allowance is not held back
    // here, only one whose service isn't ready.
    for (const int nAnswer : {Jurisdiction::BUYIN_ALLOWED, Jurisdiction::BUYIN_ALLOWANCE_NEEDED}) {
        SCOPED_TRACE(nAnswer);
        m_jurisdiction.m_nAnswer = nAnswer;
        const int nBefore = spObserver->nChanged;
        // The view refreshes its rows but passes the message on with -1, so others can react to it
        // too.
        EXPECT_EQ(m_spPage->OnMessage(nullptr, Jurisdiction::ZRM_KTVPOKERLIB_REALITY_CHECK_COMPLIANCE_COMPLETED,
                                      CKtvVariant(static_cast<long long>(41))),
                  -1);
        EXPECT_EQ(spObserver->nChanged, nBefore + 1);
        // The row is fetched again because the change notice only tells that rows are outdated;
        // the new state is read from a newly requested row.
        spRow = GameRow(*pView, 0);
        EXPECT_TRUE(spRow->GetChildAt(2)->GetEnabled());
        EXPECT_EQ(spRow->GetChildAt(2)->GetTag().GetFromMap("gameId")->AsUInt(), 7201u);
    }
    // Without the service every button is enabled.
    pView->GetProvider()->UnregisterDataSetObserver(spObserver);
    // The observer is unregistered just before this, while the provider can still be reached
    // through the page.
    DropPage();
    m_bJurisdiction = false;
    // The refusing answer is set on purpose: the button can only be enabled if the absent service
    // is not asked.
    m_jurisdiction.m_nAnswer = Jurisdiction::BUYIN_SERVICE_NOT_READY;
    pView = Open(std::make_unique<CSngTicketsViewPage>(), "[" + Ticket(5, 100, R"(["sng","hu"])") + "]", 5);
    ASSERT_TRUE(pView);
    EXPECT_TRUE(GameRow(*pView, 0)->GetChildAt(2)->GetEnabled());
}

TEST_F(QueueTicketDetailsViewTest, TheDisconnectionClosesTheViewAndPassesOnAndReopeningRefillsTheList)
{
    CTicketDetailsView* pView = Open(std::make_unique<CSngTicketsViewPage>(), "[" + Ticket(5, 100, R"(["sng","hu"])") + "]", 5);
    ASSERT_TRUE(pView);
    EXPECT_EQ(m_spPage->OnMessage(nullptr, libzarn::ZRM_LANGUAGE_CHANGED, CKtvVariant()), -1);
    EXPECT_TRUE(pView->GetVisible());
    EXPECT_EQ(m_spPage->OnMessage(nullptr, ktvpokerlib::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant()), -1);
    EXPECT_FALSE(pView->GetVisible());
    EXPECT_EQ(pView->GetProvider()->GetCount(), 0);
    // The same view object is shown again, so its emptied list has to be filled anew for the
    // ticket: one row, for queue 7201.
    m_spPage->ShowTicketDetailsView(5);
    EXPECT_TRUE(pView->GetVisible());
    EXPECT_EQ(pView->GetProvider()->GetCount(), 1);
    // The close button closes it; new records for the page close it too.
    EXPECT_EQ(m_spPage->OnMessage(Object("lobbySngTicketDetailsViewButtonClose"), libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_FALSE(pView->GetVisible());
    m_spPage->ShowTicketDetailsView(5);
    // The tickets are the same as before; the raised generation is what presents them as new
    // records.
    m_spPage->ShowTournamentTickets(&m_vecTickets, m_uGeneration + 1);
    EXPECT_FALSE(pView->GetVisible());
}

} // namespace
