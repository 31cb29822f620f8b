// The lobby module's views and popups: every view and popup of the bundle made of its class and opened for its
// payload's id, the buy-in popups, the flash toast, the priority errors box, the reality check, operator and
// intervention views, the casino button and its launches, the notifications list and the history filter popups.

#include "client/tests/lobby/platform/support/LobbyModuleTest.h"

using namespace ktvclienttest::lobbymodule;

namespace {

// Gives null for a view of another class as well as for a null pointer, so a check written as
// As<T>(p) && ... fails cleanly on the wrong class instead of calling into it.
template <class T>
T* As(ktvpokerlib::IKtvAppCommonUIView* pView)
{
    return dynamic_cast<T*>(pView);
}

// The tables the bundle's popups read, of the library's own classes, beside the token and settings.
class CPopupsDatabase : public ktvpokertest::CFakeAppDatabase {
public:
    // Compares the IID by its text and answers with a pointer into this object, so a table stays
    // valid only as long as the database does. IIDs not named here go on to the base class, which
    // decides the result for them.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The cast to the interface comes before the store because void** drops the type: the
        // caller reads the address back as the interface, and a bare address of the concrete class
        // could point at the wrong base part.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBBonusShopBundlesTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBBonusShopBundlesTable*>(&m_bundles);
        else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBBalanceTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBBalanceTable*>(&m_balance);
        else if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBServerNotificationHelperTable::IID) == 0)
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBServerNotificationHelperTable*>(&m_notifications);
        else
            return CFakeAppDatabase::QueryAppDBTable(pszIID, ppTable);
        return true;
    }

private:
    // The tables are held by value and handed out by address; the shared pointer in the test and
    // the one given to the application factory keep them alive while popups read them.
    ktvpokerlib::CKtvPokerDBBonusShopBundlesTable m_bundles;
    ktvpokerlib::CKtvPokerDBBalanceTable m_balance;
    ktvpokerlib::CKtvPokerDBServerNotificationHelperTable m_notifications;
};

// One view or popup of the bundle: the message that makes it (0: made with the layouts), sent by an object of the
// lobby's stage or without a sender, with its payload, and what the made view must be and show.
struct SMadeViewRow {
    const char* pszContainerId;
    // A row with 0 is left out of the posting pass but still looked up in the checking pass, so it
    // proves that starting the lobby and logging in is enough to make the view.
    int nMessageId;
    // Picks the way the message is sent: true goes through PostFromLobby, false through Post.
    bool bWithSender;
    CKtvVariant payload;
    // Gets a pointer already checked for null. It may wait, as the notifications list's row does
    // for its popup to become visible, and it runs after every row's message has been posted.
    std::function<bool(ktvpokerlib::IKtvAppCommonUIView*)> fnIsAsMade;
};

} // namespace

// Works in two passes over one table: the first posts each message, the second looks up each view.
// What a popup is checked for must therefore survive the messages of the rows after it. A new
// popup needs just a new row here.
TEST_F(LobbyModuleTest, EveryViewAndPopupOfTheBundleIsMadeOfItsClassAndOpenedForThePayloadsId)
{
    ktvpokertest::CFakeCIPService casino;
    // The fixture is given the address of a local, so the fake has to be in place before the lobby
    // starts and must outlive its use by the lobby.
    m_pCasino = &casino;
    const auto spDatabase = std::make_shared<CPopupsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    using namespace ktvpokerlib;
    // The ids differ from row to row (41, 42, 43 with ticket 7, 44), so a popup that took its id
    // from another row's message would fail where its id is compared.
    const std::vector<SMadeViewRow> rows = {
        {ids::NOTIFICATIONS_BUTTON, 0, false, CKtvVariant(),
         [](auto* p) { return As<CKtvPokerNotificationsButton>(p) != nullptr; }},
        {ids::AUX_TAB_CONTROL, 0, false, CKtvVariant(), [](auto* p) { return As<CAppAuxTabControl>(p) != nullptr; }},
        {ids::CASINO_LOBBY_BUTTON, 0, false, CKtvVariant(),
         [](auto* p) { return As<CKtvGenericCIPWidgetCtrl>(p) != nullptr; }},
        {ids::NOTIFICATIONS_LIST_POPUP, ids::ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_TOGGLE, true, CKtvVariant(),
         [](auto* p) { return As<CKtvPokerNotificationsListPopup>(p) && WaitUntil([p] { return p->GetVisible(); }); }},
        {ids::ZENTRIX_BUYIN_POPUP, ids::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW, true, CKtvVariant(41u),
         // Opened for the queue (the game type the player picks then chooses the queue it shows).
         [](auto* p) { return As<CZentrixBuyInPopup>(p) && p->GetVisible(); }},
        {ids::SNG_BUYIN_POPUP, ids::ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW, true, CKtvVariant(42u),
         [](auto* p) { return As<CKtvPokerSngBuyInPopup>(p) && As<CKtvPokerSngBuyInPopup>(p)->GetQueueId() == 42u; }},
        {ids::MTT_BUYIN_POPUP, ids::ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW, true,
         Map({{"gameId", CKtvVariant(43)}, {"ticketId", CKtvVariant(uint64_t{7})}}),
         [](auto* p) {
             // The payload is a map here, as a tournament comes with a ticket: gameId 43 must
             // arrive as the tournament and ticketId 7 as the selected ticket. Reading the two the
             // wrong way round would fail both comparisons.
             auto* pPopup = As<CKtvPokerMttBuyInPopup>(p);
             return pPopup && pPopup->GetTournamentId() == 43u && pPopup->GetSelectedTicketId() == 7u;
         }},
        {ids::BUNDLE_POPUP, ids::ZRM_KTVPOKERLIB_BUNDLE_POPUP_SHOW, true, CKtvVariant(44u),
         [](auto* p) {
             auto* pPopup = As<CKtvPokerBonusShopBuyBundlePopup>(p);
             return pPopup && pPopup->GetBundleId() == 44u && pPopup->GetVisible();
         }},
        {ids::APP_RATING_VIEW, ids::ZRM_KTVPOKERLIB_APP_RATING_SHOW, false, CKtvVariant(),
         [](auto* p) { return As<CKtvCustomAppRatingView>(p) != nullptr; }},
        {ids::SYSTEM_NOTIFICATIONS_POPUP, ids::ZRM_KTVPOKERLIB_SYSTEM_NOTIFICATION, false,
         Map({{"idSubject", CKtvVariant(55)}, {"idBody", CKtvVariant(6)}, {"clientFlashNotificationId",
                                                                            CKtvVariant(int64_t{9001})}}),
         [](auto* p) {
             // One notification was posted, so the count is 1 whether or not its toast is already
             // on screen: a toast being shown still counts as queued.
             auto* pPopup = As<CKtvPokerSystemNotificationsPopup>(p);
             return pPopup && pPopup->GetQueuedCount() == 1u;
         }},
    };
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    for (const SMadeViewRow& row : rows) {
        if (row.nMessageId == 0)
            continue;
        // Checked just before the row's own message, which proves that neither the login nor an
        // earlier row made the popup. A row whose popup is made by another row's message would
        // fail here.
        EXPECT_EQ(m_spLobby->GetView(row.pszContainerId), nullptr) << row.pszContainerId << " waits for its message";
        if (row.bWithSender)
            PostFromLobby(row.nMessageId, row.payload);
        else
            Post(row.nMessageId, row.payload);
    }
    for (const SMadeViewRow& row : rows) {
        const std::shared_ptr<ktvpokerlib::IKtvAppCommonUIView> spView = m_spLobby->GetView(row.pszContainerId);
        // Stops the test on a missing view, because the row's check below is given the raw pointer
        // and some of the checks use it.
        ASSERT_NE(spView, nullptr) << row.pszContainerId << " is not made";
        EXPECT_TRUE(row.fnIsAsMade(spView.get())) << row.pszContainerId;
    }
    // The fixture outlives the test body, so its pointer to the local casino is dropped here.
    m_pCasino = nullptr;
}

// Separates making a popup from opening it: each of the four bad payloads still has to create its
// popup, and the popup has to stay hidden.
TEST_F(LobbyModuleTest, ABuyInMessageWithoutAnIdMakesItsPopupAndLeavesItClosed)
{
    const auto spDatabase = std::make_shared<CPopupsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    // No id, an id of the wrong kind, one too wide for a queue, a tournament of id 0.
    PostFromLobby(ids::ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW, CKtvVariant());
    // The text "41" is not turned into a number, although the number 41 opens this same popup in
    // the test above.
    PostFromLobby(ids::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW, CKtvVariant("41"));
    // 1 << 33 is 8589934592, which does not fit in 32 bits. Cut down to 32 bits it would become 0,
    // so the width has to be checked before the value is narrowed.
    PostFromLobby(ids::ZRM_KTVPOKERLIB_BUNDLE_POPUP_SHOW, CKtvVariant(uint64_t{1} << 33));
    // The map is well formed and has its gameId, so this covers the value alone: 0 counts as no
    // tournament.
    PostFromLobby(ids::ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW, Map({{"gameId", CKtvVariant(0)}}));
    for (const char* pszId :
         {ids::SNG_BUYIN_POPUP, ids::ZENTRIX_BUYIN_POPUP, ids::BUNDLE_POPUP, ids::MTT_BUYIN_POPUP}) {
        const auto spPopup = m_spLobby->GetView(pszId);
        ASSERT_NE(spPopup, nullptr) << pszId;
        EXPECT_FALSE(spPopup->GetVisible()) << pszId;
    }
    // A bare number is the tournament, with no ticket.
    PostFromLobby(ids::ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW, CKtvVariant(uint64_t{77}));
    // The popup already exists from the refused message above, so this also shows that an earlier
    // bad payload does not keep a later good one from being taken. The cast gives null if the view
    // is missing or of another class.
    auto* pMtt = dynamic_cast<ktvpokerlib::CKtvPokerMttBuyInPopup*>(m_spLobby->GetView(ids::MTT_BUYIN_POPUP).get());
    ASSERT_NE(pMtt, nullptr);
    EXPECT_EQ(pMtt->GetTournamentId(), 77u);
    // A ticket id of 0 stands for no ticket chosen.
    EXPECT_EQ(pMtt->GetSelectedTicketId(), 0u);
}

TEST_F(LobbyModuleTest, AFlashNotificationForTheLobbyQueuesItsToastWithItsIdsAndPlaceholders)
{
    const auto spDatabase = std::make_shared<CPopupsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    // Builds the received message with just the scope and the id left open, so the three posts
    // below differ in nothing else. The scope sits at data, payLoad, popup, and the id beside
    // popup in payLoad.
    const auto fnRecord = [](const char* pszScope, int64_t nId) {
        CKtvVariant::VariantVector scope{std::make_shared<CKtvVariant>(pszScope)};
        // The order matters: the first number is the subject's text id and the second the body's,
        // here 12 and 34.
        CKtvVariant::VariantVector msg{std::make_shared<CKtvVariant>(12), std::make_shared<CKtvVariant>(34)};
        CKtvVariant::VariantVector ph{std::make_shared<CKtvVariant>("Anna")};
        CKtvVariant::VariantVector tags{std::make_shared<CKtvVariant>("notify"),
                                        std::make_shared<CKtvVariant>("system")};
        // The placeholders go under props as ph, apart from the text ids in msg, and the scope is
        // a list even when it names one place.
        CKtvVariant payLoad = Map({{"popup", Map({{"type", CKtvVariant("flash")}, {"scope", CKtvVariant(scope)}})},
                                   {"msg", CKtvVariant(msg)},
                                   {"props", Map({{"ph", CKtvVariant(ph)}})},
                                   {"clientFlashNotificationId", CKtvVariant(nId)}});
        return Map({{"data", Map({{"tags", CKtvVariant(tags)}, {"payLoad", payLoad}})}});
    };
    Post(ids::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, fnRecord("table", 5));
    // The popup is not even made for a notification of another scope, which is stricter than being
    // made and kept hidden.
    EXPECT_EQ(m_spLobby->GetView(ids::SYSTEM_NOTIFICATIONS_POPUP), nullptr) << "a table's notification is not shown";
    Post(ids::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, fnRecord("lobby", 6));
    auto spPopup = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerSystemNotificationsPopup>(
        m_spLobby->GetView(ids::SYSTEM_NOTIFICATIONS_POPUP));
    ASSERT_NE(spPopup, nullptr);
    EXPECT_EQ(spPopup->GetQueuedCount(), 1u);
    // Queuing is checked at once but showing is waited for, since the toast comes up some time
    // after its notification is queued. Id 6 and not 5 also proves that the table's notification
    // was not kept for later.
    EXPECT_TRUE(WaitUntil([&] { return spPopup->GetCurrentNotificationId() == 6; })) << "the toast shown is its own";
    // The same notification again is not queued twice.
    Post(ids::ZRM_KTVPOKERLIB_XMPP_MESSAGE_RECEIVED, fnRecord("all", 6));
    // The count stays at 1 although the scope now reads "all" and the first toast is already
    // showing: the toast on screen is still counted, and the repeated id 6 adds nothing.
    EXPECT_EQ(spPopup->GetQueuedCount(), 1u);
}

namespace {

// The priority-errors box as far as the lobby drives it: the code it was given (it takes any code but the current
// one) and whether it shows.
class CRecordingPriorityErrorsBox : public libzarn::IWindowMessageCallback, public ktvpokerlib::IKtvPriorityErrorsBox {
public:
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*) override
    {
        return container != nullptr;
    }
    bool GetVisible() const override { return bShown; }
    // Returns whether the visibility changed, not whether the box is visible: from hidden,
    // Show(true) gives true and a second Show(true) gives false.
    bool Show(bool bShow) override
    {
        const bool bChanged = bShown != bShow;
        bShown = bShow;
        return bChanged;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    // Returns false for the code it already holds, and this is how the lobby learns that there is
    // nothing new to show. From the starting 0, the codes 2, 1, 1 give true, true, false.
    bool SetCurrentErrorCode(int32_t nCode) override
    {
        if (nCode == nCurrent)
            return false;
        nCurrent = nCode;
        return true;
    }

    // Both values are atomic, so the test can read them whichever thread the lobby calls the box
    // on.
    std::atomic<bool> bShown{false};
    // Starts at 0, which differs from the codes 1 and 2 used below, so the first error of the test
    // counts as a new one.
    std::atomic<int32_t> nCurrent{0};
};

} // namespace

TEST_F(LobbyModuleTest, ARegistrationRefusedForAPriorityErrorOpensTheBoxWithItsCode)
{
    auto spBox = std::make_shared<CRecordingPriorityErrorsBox>();
    // Set before the lobby starts, so that the lobby makes this box in place of its own. The
    // lambda holds a shared pointer by value and gives the same object for both parts of
    // SCreatedView, which lets the test compare identities and read the box directly.
    CTalvekLobby::SetViewCreator(ids::PRIORITY_ERRORS_BOX,
                                 [spBox] { return CTalvekLobby::SCreatedView{spBox, spBox}; });
    StartLobby("T1");
    // This error code has no priority error behind it, so the failed registration must leave the
    // box unmade, not just hidden.
    Post(ids::ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_FAILED, Map({{"errorcode", CKtvVariant("NOT_ENOUGH_MONEY")}}));
    EXPECT_EQ(m_spLobby->GetView(ids::PRIORITY_ERRORS_BOX), nullptr) << "no priority error: no box";
    Post(ids::ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_FAILED, Map({{"errorcode", CKtvVariant("BETLIMIT_NOT_SET")}}));
    ASSERT_EQ(m_spLobby->GetView(ids::PRIORITY_ERRORS_BOX), spBox);
    // The text BETLIMIT_NOT_SET is turned into the number 2 on its way to the box.
    EXPECT_EQ(spBox->nCurrent.load(), 2);
    EXPECT_TRUE(spBox->GetVisible());
    // Hidden by hand, so that the visible box found after the next message must come from a new
    // Show and not from the last one.
    spBox->Show(false);
    // Sent with no payload, and the code still becomes 1. It differs from the current 2, so the
    // box takes it and is shown.
    Post(ids::ZRM_KTVPOKERLIB_PRIORITY_ERROR);
    EXPECT_EQ(spBox->nCurrent.load(), 1) << "the time limit, code 1";
    EXPECT_TRUE(spBox->GetVisible());
    spBox->Show(false);
    // The current code is already 1, so SetCurrentErrorCode returns false and the box stays as the
    // line above left it, hidden.
    Post(ids::ZRM_KTVPOKERLIB_PRIORITY_ERROR);
    EXPECT_FALSE(spBox->GetVisible()) << "a code already current is not shown again";
}

TEST_F(LobbyModuleTest, TheRealityCheckAndOperatorViewsAreMadeOnlyWhereTheirMessagesAsk)
{
    auto spRealityCheck = std::make_shared<CRecordingView>(0);
    auto spOperatorView = std::make_shared<CRecordingView>(0);
    // The creator is registered even though the first message must not use it: a null view then
    // means the lobby did not ask for one, not that it could not make one.
    CTalvekLobby::SetViewCreator(ids::REALITY_CHECK_NL_POPUP, [spRealityCheck] {
        return CTalvekLobby::SCreatedView{spRealityCheck, spRealityCheck};
    });
    CTalvekLobby::SetViewCreator(ids::OPERATOR_WEB_VIEW, [spOperatorView] {
        return CTalvekLobby::SCreatedView{spOperatorView, spOperatorView};
    });
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    // A request id of 0 means there is no request; the 12 below is the same message with a real
    // one.
    Post(ids::ZRM_KTVPOKERLIB_REALITY_CHECK_NL_ORIGIN, CKtvVariant(int64_t{0}));
    EXPECT_EQ(m_spLobby->GetView(ids::REALITY_CHECK_NL_POPUP), nullptr) << "no request: no popup";
    Post(ids::ZRM_KTVPOKERLIB_REALITY_CHECK_NL_ORIGIN, CKtvVariant(int64_t{12}));
    EXPECT_EQ(m_spLobby->GetView(ids::REALITY_CHECK_NL_POPUP), spRealityCheck);
    // On the desktop a page opens outside the client.
    Post(ids::GM_KTVPOKER_OPEN_URL,
         Map({{"url", CKtvVariant("https://example.org/")}, {"title", CKtvVariant("Help")}}));
    // A creator for this view is registered above, so null shows that the lobby never asked for
    // it.
    EXPECT_EQ(m_spLobby->GetView(ids::OPERATOR_WEB_VIEW), nullptr);
}

TEST_F(LobbyModuleTest, TheCasinoButtonShowsWhileTheCasinoIsAvailableAndPassesItsLaunchOnAsItsStateSays)
{
    ktvpokertest::CFakeCIPService casino;
    m_pCasino = &casino;
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    const auto spButton = m_spLobby->GetView(ids::CASINO_LOBBY_BUTTON);
    ASSERT_NE(spButton, nullptr);
    // Goes through both states on the same button, so whichever state it starts in, at least one
    // step has to change it.
    for (const bool bAvailable : {true, false}) {
        // Changing the flag does nothing by itself; the message that follows makes the lobby look
        // at the service again.
        casino.m_bAvailable = bAvailable;
        Post(ids::ZRM_KTVPOKERLIB_CASINO_GAMES_UPDATED);
        EXPECT_EQ(spButton->GetVisible(), bAvailable);
    }
    // Not selected: the launch goes on as the unselected casino event, with its payload.
    PostFromLobby(ids::ZRM_KTVPOKERLIB_CASINO_WIDGET_EVENT, Map({{"gameId", CKtvVariant("slots1")}}));
    const auto events = m_spRecorder->WaitFor(ids::GM_KTVPOKER_CIP_LOBBY_EVENT_UNSELECTED, 1);
    // Must hold before events[0] is read below.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::string(events[0].payload.GetFromMap("gameId")->AsString()), "slots1");
    // The launch goes out as one of two events. This rules out sending both, which waiting for the
    // unselected one would not notice.
    EXPECT_EQ(Count(ids::GM_KTVPOKER_CIP_LOBBY_EVENT), 0u);
    m_pCasino = nullptr;
}

TEST_F(LobbyModuleTest, ACasinoGameLaunchPostedFromTheLobbysStageIsRunOnceWithItsGameOnly)
{
    ktvpokertest::CFakeCIPService casino;
    m_pCasino = &casino;
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    constexpr int LAUNCH = CCIPLobbyViewGenericGamesPage::ZRM_KTVPOKERLIB_CIP_GAME_LAUNCH_POSTED;
    PostFromLobby(LAUNCH, CKtvVariant("slots1"));
    // Makes sure the launch path works before the refused ones are tried; otherwise an empty list
    // could pass for a correct refusal.
    ASSERT_TRUE(WaitUntil([&] { return !casino.Launched().empty(); }));
    // Without a game id, or without a sender on the lobby's stage, nothing is launched: the window delivers in order,
    // so these are handled before the last launch.
    PostFromLobby(LAUNCH, CKtvVariant(""));
    // A number is not taken as a game id, not even as its text "7".
    PostFromLobby(LAUNCH, CKtvVariant(7));
    Post(LAUNCH, CKtvVariant("slots2"));
    // Serves as the end mark: once slots3 has been launched, the three messages before it have
    // been handled.
    PostFromLobby(LAUNCH, CKtvVariant("slots3"));
    EXPECT_TRUE(WaitUntil([&] { return casino.Launched().size() >= 2; }));
    // Compares the whole list in order. Had slots2 been launched it would stand before slots3, and
    // the wait above, satisfied by any two launches, would still end and leave this line to fail.
    EXPECT_EQ(casino.Launched(), (std::vector<std::string>{"slots1", "slots3"}));
    m_pCasino = nullptr;
}

TEST_F(LobbyModuleTest, APressOutsideTheOpenNotificationsListClosesIt)
{
    const auto spDatabase = std::make_shared<CPopupsDatabase>();
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    PostFromLobby(ids::ZRM_KTVPOKERLIB_NOTIFICATIONS_LIST_TOGGLE);
    auto spList = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerNotificationsListPopup>(
        m_spLobby->GetView(ids::NOTIFICATIONS_LIST_POPUP));
    ASSERT_NE(spList, nullptr);
    // Waits for the slide to end as well as for visibility, so that the press meets a list at rest
    // and not one still opening.
    ASSERT_TRUE(WaitUntil([&] { return spList->GetVisible() && !spList->IsSliding(); }));
    // Lets messages left over from the opening be handled before the press is sent.
    Drain();
    // The press names "lobby" as its source and not an object of the list, which makes it a press
    // outside.
    PostFromLobby(libzarn::ZRM_LCLICK, CKtvVariant(), "lobby");
    EXPECT_TRUE(WaitUntil([&] { return !spList->GetVisible(); })) << "the one-touch layer closes it";
}

// The hand-history filters the tabs ask the lobby for: made on the first request with its payload, shown, and
// closed by a press outside them through the one-touch close layer.
TEST_F(LobbyModuleTest, TheHandHistoryCalendarAndTableTypesAreMadeOnRequestAndClosedByAPressOutside)
{
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    EXPECT_EQ(m_spLobby->GetView(ids::CALENDAR_POPUP), nullptr);
    const unsigned long long uDay = 1715292000;
    // The shown and hidden notices the popups post while handling a request are handled by the next drain.
    PostFromLobby(ids::GM_KTVPOKER_CALENDAR_POPUP_SHOW, Map({{"preselectedDate", CKtvVariant(uDay)}}));
    Drain();
    auto spCalendar = std::dynamic_pointer_cast<CHistoryViewFilterCalendarPopup>(m_spLobby->GetView(ids::CALENDAR_POPUP));
    ASSERT_NE(spCalendar, nullptr);
    EXPECT_TRUE(spCalendar->GetVisible());
    // The date must come back exactly as it was sent, not moved to the start of a day or to
    // another zone.
    EXPECT_EQ(spCalendar->GetSelectedDate(), uDay);
    PostFromLobby(libzarn::ZRM_LCLICK, CKtvVariant(), "lobby");
    Drain();
    EXPECT_FALSE(spCalendar->GetVisible()) << "a press outside closes it";

    CKtvVariant types;
    // A new variant holds no vector, so its type is set before AsVector is used to fill it.
    types.Reset(CKtvVariant::Type::VECTOR);
    for (int nType : {-1, 0}) {
        auto spItem = std::make_shared<CKtvVariant>(Map({{"tableType", CKtvVariant(nType)}, {"text", CKtvVariant("T")}}));
        types.AsVector().push_back(spItem);
    }
    PostFromLobby(ids::GM_KTVPOKER_TABLE_TYPE_POPUP_SHOW, Map({{"tableTypes", types}, {"preselectedIndex", CKtvVariant(0)}}));
    Drain();
    auto spTypes =
        std::dynamic_pointer_cast<CHistoryViewFilterTableTypeSelectorPopup>(m_spLobby->GetView(ids::TABLE_TYPE_POPUP));
    ASSERT_NE(spTypes, nullptr);
    EXPECT_TRUE(spTypes->GetVisible());
    // The expected 0 is the number sent as preselectedIndex and also the tableType of the second
    // entry; the entry at index 0 has tableType -1. Keep this in mind when changing the list
    // above.
    EXPECT_EQ(spTypes->GetSelectedTableType(), 0);
    // Asks for the calendar while the table types are still open, with no press outside in
    // between, so closing them has to come from the calendar being shown.
    PostFromLobby(ids::GM_KTVPOKER_CALENDAR_POPUP_SHOW, Map({{"preselectedDate", CKtvVariant(uDay)}}));
    Drain();
    EXPECT_TRUE(spCalendar->GetVisible());
    EXPECT_FALSE(spTypes->GetVisible()) << "the calendar shown closes the other popup of the layer";
    // Compares the pointers: the second request has to open the calendar made for the first one
    // again.
    EXPECT_EQ(m_spLobby->GetView(ids::CALENDAR_POPUP), spCalendar) << "made once";
}

// The bundle's reality checks in the lobby: the server's trigger shows its popup until the player answers, and a
// buy-in popup's request (110280 to the lobby's stage) opens the Dutch check with the jurisdiction service's figures.
TEST_F(LobbyModuleTest, TheRealityChecksOfTheBundleShowInTheLobby)
{
    ktvpokertest::CAnsweringJurisdictionService jurisdiction;
    // The answer is stored under 7, the number the request further down carries; the two have to
    // be changed together.
    jurisdiction.SetAnswer(7, Map({{"rcinfo", Map({{"duration", CKtvVariant(3599)}})},
                                   {"limits", Map({{"balance", Map({{"amount", CKtvVariant(500)}})}})}}));
    m_pJurisdiction = &jurisdiction;
    StartLobby(nullptr);
    // Looked up before any message is posted, unlike the Dutch popup below, which is asked for by
    // a message first.
    auto spTrigger = std::dynamic_pointer_cast<ktvpokerlib::CRealityCheckPopup>(m_spLobby->GetView(ids::REALITY_CHECK_POPUP));
    ASSERT_NE(spTrigger, nullptr) << "made with the layouts";
    EXPECT_EQ(spTrigger->GetCircleRanges().size(), 3u) << "the bundle's colour ranges";
    Post(ktvpokerlib::CRealityCheckPopup::ZRM_KTVPOKERLIB_REALITY_CHECK_TRIGGERED,
         Map({{"sessionlength", CKtvVariant(3599)}}));
    EXPECT_TRUE(spTrigger->GetVisible());
    // 3599 seconds are 59 minutes and 59 seconds, and the expected 59 shows that part minutes are
    // dropped, not rounded up to 60. The text is built from the bundle's label, so a new wording
    // does not break the check.
    EXPECT_EQ(std::string(spTrigger->GetDurationText().c_str()),
              std::string(FormatStringWithTags(Label("realityCheck.popup.timePlayed").c_str(), "59").c_str()));
    // Sent without a sender from the lobby, as an answer given in another window would arrive.
    Post(ktvpokerlib::CRealityCheckPopup::ZRM_KTVPOKERLIB_REALITY_CHECK_CONTINUE);
    EXPECT_FALSE(spTrigger->GetVisible()) << "an answer in any window closes it";

    PostFromLobby(ids::ZRM_KTVPOKERLIB_REALITY_CHECK_NL, CKtvVariant(7LL));
    auto spNl = std::dynamic_pointer_cast<ktvpokerlib::CRealityCheckNlOriginPopup>(m_spLobby->GetView(ids::REALITY_CHECK_NL_POPUP));
    ASSERT_NE(spNl, nullptr);
    EXPECT_TRUE(spNl->GetVisible());
    // The popup keeps the 7 of the message as its request id, which ties it to the answer stored
    // above.
    EXPECT_EQ(spNl->GetRequestId(), 7);
    EXPECT_FALSE(spNl->IsPeriodicMode());
    EXPECT_EQ(spNl->GetAutoCloseSeconds(false), 3);
}

TEST_F(LobbyModuleTest, TheInterventionPageShowsOverTheLobbyInOneViewForEveryRequest)
{
    // Registers the web view's class under its type name before the lobby starts, so that the
    // bundle's definition of that type can be built when the first request comes.
    libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->Register(ktvpokerlib::CPokerWebView::TYPE_NAME,
                                                                       ktvpokerlib::CPokerWebView::CreateWithInit);
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    Post(ids::ZRM_TALVEK_RG_INTERVENTION, Map({{"url", CKtvVariant("https://rg.example/first")}}));
    auto spView = std::dynamic_pointer_cast<CRGInterventionWebView>(m_spLobby->GetView(ids::RG_INTERVENTION_VIEW));
    ASSERT_NE(spView, nullptr) << "made from the bundle's container and web view definition";
    EXPECT_TRUE(spView->GetVisible());
    ASSERT_NE(spView->GetWebView(), nullptr);
    EXPECT_EQ(std::string(spView->GetWebView()->GetUrl()), "https://rg.example/first");
    // Kept to compare addresses after the second request; the view still owns the web view.
    ktvpokerlib::CPokerWebView* pWebView = spView->GetWebView();
    Post(ids::ZRM_TALVEK_RG_INTERVENTION, Map({{"url", CKtvVariant("https://rg.example/second")}}));
    EXPECT_EQ(m_spLobby->GetView(ids::RG_INTERVENTION_VIEW), spView);
    // The second request has to load its page in the web view that is already there. A rebuilt one
    // could show the right address too, so the address alone would not tell them apart.
    EXPECT_EQ(spView->GetWebView(), pWebView);
    EXPECT_EQ(std::string(pWebView->GetUrl()), "https://rg.example/second");
    // A lost connection has to take the page off the lobby, even though no request to close it was
    // sent.
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED);
    EXPECT_FALSE(spView->GetVisible());
}
