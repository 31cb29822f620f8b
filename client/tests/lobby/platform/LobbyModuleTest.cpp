// The lobby module made by the game modules manager on the headless root window from the bundle's own lobby
// definition and language, with a recording tables manager: the start (login view or ticket, ready reported
// once), the exit question and the closing after the last other module, the order in which a message is offered
// (a view that consumes it, the carousel last, a foreign stage), opening tables and what their answers show, and
// the disconnection reasons, the bounded retries of its assets while another load holds the loader, and the banner
// carousel over the client's banners service following the content area's view; the one-touch close layer over the
// balance and badge popups. The only lobby test folder that reaches the stand-ins (the bundle folder).

#include "client/tests/lobby/platform/support/LobbyModuleTest.h"

namespace {

using namespace ktvclienttest::lobbymodule;

TEST_F(LobbyModuleTest, WithoutATicketTheLoginViewShowsAndReadyIsReportedOnce)
{
    StartLobby(nullptr);
    ASSERT_TRUE(m_spLobby->IsReadyReported());
    ASSERT_NE(m_spLobby->GetLoginView(), nullptr);
    libzarn::IStage* pLogin = m_spLobby->GetLoginStage();
    ASSERT_NE(pLogin, nullptr);
    EXPECT_TRUE(pLogin->GetVisible());
    EXPECT_TRUE(Find(pLogin, ids::LOGIN_PLACEHOLDER)->GetVisible()) << "no embedded browser: the placeholder";
    EXPECT_EQ(Count(ids::ZRM_KTVPOKERLIB_LOGIN_TICKET), 0u);
    // The views whose classes exist are all made from the bundle; the popups wait for their first request.
    for (const char* pszId : {ids::GENERIC_CLOCK_CONTROL, ids::APP_FULL_SCREEN_MSG_BOX, ids::LOGIN_IN_PROGRESS_POPUP,
                              ids::DISCONNECTED_INDICATOR})
        EXPECT_NE(m_spLobby->GetView(pszId), nullptr) << pszId;
    EXPECT_EQ(m_spLobby->GetView(ids::APP_ABOUT_POPUP), nullptr);

    // A failed login reports ready again: the manager is still told once.
    Post(ids::ZRM_KTVPOKERLIB_LOGIN_ERROR, CKtvVariant());
    EXPECT_EQ(BoxText(), "Login failure!\n#UNSPECIFIED");
    EXPECT_EQ(m_spLobby->GetLoginView(), nullptr) << "the login view goes while the box shows";
    ClickBoxButton(0);
    EXPECT_NE(m_spLobby->GetLoginView(), nullptr) << "and comes back when it closes";
    Post(ids::ZRM_KTVPOKERLIB_LOGIN_ERROR, Map({{"details", Map({{"message", CKtvVariant("Ticket refused")}})}}));
    EXPECT_EQ(BoxText(), "Ticket refused");
    EXPECT_EQ(Count(GAME_READY), 1u);
}

TEST_F(LobbyModuleTest, ATicketLogsInWithoutTheLoginViewAndTheLobbyShowsOnceLoggedIn)
{
    StartLobby("T1");
    const auto tickets = m_spRecorder->WaitFor(ids::ZRM_KTVPOKERLIB_LOGIN_TICKET, 1);
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(std::string(tickets[0].payload.AsString()), "T1");
    ASSERT_NE(m_spLobby->GetLoginStage(), nullptr);
    EXPECT_FALSE(m_spLobby->GetLoginStage()->GetVisible()) << "no login page for a ticket";
    EXPECT_FALSE(m_spLobby->IsReadyReported()) << "the start-up screen covers the ticket login";
    EXPECT_EQ(Count(GAME_READY), 0u);

    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    EXPECT_TRUE(m_spLobby->IsLoggedIn());
    EXPECT_TRUE(m_spLobby->IsReadyReported());
    EXPECT_TRUE(m_spLobby->IsAllSetAfterLogin()) << "no valid-user start-up service: all set at login";
    EXPECT_EQ(m_spLobby->GetLoginView(), nullptr) << "the login view goes at login";
    EXPECT_EQ(Count(GAME_READY), 1u);
    libzarn::IStage* pMain = m_spLobby->GetValidGameModuleMainStage();
    EXPECT_TRUE(pMain->GetVisible());
    EXPECT_TRUE(Find(pMain, ids::BOTTOM_BAR_BUTTONS_CONTAINER)->GetVisible());
    EXPECT_TRUE(Find(pMain, ids::MAIN_MENU_BUTTON)->GetEnabled());
    EXPECT_TRUE(Find(pMain, ids::TOPBAR_LOGOTYPE_CONTAINER)->GetTouchable());
}

// Answers the lobby's ticket on the window's thread as the lobby's assets complete (the answers queue up ahead of the
// lobby's making of its layouts, which takes one more message): a login quicker than the lobby's loading.
class CTicketAnswerer : public libzarn::IWindowMessageCallback {
public:
    explicit CTicketAnswerer(std::vector<std::pair<int, CKtvVariant>> vecAnswers) : m_vecAnswers(std::move(vecAnswers))
    {
    }
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        if (nId == ids::ZRM_KTVPOKERLIB_LOGIN_TICKET)
            m_bTicket = true;
        if (nId == ids::ZRM_ASSETS_LOAD_COMPLETED && m_bTicket && !m_bAnswered.exchange(true)) {
            for (const auto& [nAnswer, payload] : m_vecAnswers)
                ktvpokertest::CHeadlessFramework::RootWindow()->PostDisplayObjectMessage(nullptr, nAnswer, payload);
        }
        return MESSAGE_PASSED_ON;
    }

private:
    const std::vector<std::pair<int, CKtvVariant>> m_vecAnswers;
    std::atomic<bool> m_bTicket{false};
    std::atomic<bool> m_bAnswered{false};
};

// A login's answers and what the lobby shows once it took them.
struct SEarlyAnswer {
    const char* pszCase;
    std::vector<std::pair<int, CKtvVariant>> vecAnswers;
    bool bLoggedIn;
    const char* pszBox;
};

class LobbyEarlyLoginTest : public LobbyModuleTest, public ::testing::WithParamInterface<SEarlyAnswer> {};

// The login's answers reach the lobby before its assets are in (the ticket goes out before the definition is
// read): the lobby takes them once its layouts are made, as a later answer.
TEST_P(LobbyEarlyLoginTest, ALoginAnsweredBeforeTheLayoutsIsTakenOnceTheyAreMade)
{
    const SEarlyAnswer& row = GetParam();
    auto spAnswerer = std::make_shared<CTicketAnswerer>(row.vecAnswers);
    Root()->RegisterWindowMessageCallback(spAnswerer);
    StartLobby("T1");
    Root()->UnregisterWindowMessageCallback(spAnswerer);
    const auto messages =
        m_spRecorder->WaitUntil([](const auto& m) { return m.id == ids::ZRM_TALVEK_LOBBY_CREATE_LAYOUTS; });
    const auto fnAt = [&](int nId) {
        return std::find_if(messages.begin(), messages.end(), [nId](const auto& m) { return m.id == nId; });
    };
    ASSERT_LT(fnAt(row.vecAnswers.back().first), fnAt(ids::ZRM_TALVEK_LOBBY_CREATE_LAYOUTS))
        << "the answers came before the layouts";
    EXPECT_EQ(m_spLobby->IsLoggedIn(), row.bLoggedIn);
    EXPECT_TRUE(m_spLobby->IsReadyReported());
    EXPECT_EQ(Count(GAME_READY), 1u);
    EXPECT_EQ(BoxText(), row.pszBox);
    libzarn::IStage* pMain = m_spLobby->GetValidGameModuleMainStage();
    EXPECT_TRUE(pMain->GetVisible());
    EXPECT_EQ(Find(pMain, ids::MAIN_MENU_BUTTON)->GetEnabled(), row.bLoggedIn);
    EXPECT_EQ(Find(pMain, ids::TOPBAR_LOGOTYPE_CONTAINER)->GetTouchable(), row.bLoggedIn);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LobbyEarlyLoginTest,
    ::testing::Values(SEarlyAnswer{"LoggedIn",
                                   {{ids::ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED, CKtvVariant()},
                                    {ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, CKtvVariant()}},
                                   true, "<no box>"},
                      SEarlyAnswer{"Refused",
                                   {{ids::ZRM_KTVPOKERLIB_LOGIN_ERROR,
                                     Map({{"details", Map({{"message", CKtvVariant("Ticket refused")}})}})}},
                                   false, "Ticket refused"}),
    [](const ::testing::TestParamInfo<SEarlyAnswer>& info) { return std::string(info.param.pszCase); });

TEST_F(LobbyModuleTest, TheExitQuestionAndTheClosingAfterTheLastOtherModule)
{
    StartLobby(nullptr);
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    const struct {
        uint32_t nOpened;
        const char* pszQuestion;
    } rows[] = {{1, "common.questions.exit_from_app_active"}, {0, "common.questions.exit_from_app"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszQuestion);
        m_tables.Answer(0, row.nOpened);
        EXPECT_FALSE(m_spLobby->CanDestroy());
        EXPECT_TRUE(m_spLobby->IsExitRequested());
        EXPECT_EQ(BoxText(), Label(row.pszQuestion));
        ClickBoxButton(1);
        EXPECT_FALSE(m_spLobby->IsExitRequested()) << "declined: the application goes on";
    }

    long long llOther = Modules()->GenerateNextGameId();
    ASSERT_EQ(Modules()->CreateGameModule(llOther, "lobbyTestOther", &llOther, nullptr), 0);
    m_llOther = llOther;
    EXPECT_FALSE(m_spLobby->CanDestroy());
    ClickBoxButton(0);
    EXPECT_EQ(Count(ids::ZRM_KTVPOKERLIB_APP_EXIT_REQUEST), 1u);
    EXPECT_FALSE(m_spLobby->IsClosing()) << "another module is still active";
    EXPECT_TRUE(m_spLobby->CanDestroy()) << "confirmed: the window may close";

    // The module goes with its stages: the test holds it no longer.
    const std::weak_ptr<CTalvekLobby> wpLobby = m_spLobby;
    m_spLobby.reset();
    ASSERT_FALSE(wpLobby.expired());
    Modules()->DestroyGameModule(m_llOther, true, true);
    m_llOther = 0;
    EXPECT_TRUE(WaitUntil([&] { return wpLobby.expired(); })) << "the last other module's end closes it";
    m_llLobby = 0;
}

// A lobby whose closing flag is set: the state a destroy request leaves it in until the manager destroys it.
class CClosingLobby : public CTalvekLobby {
public:
    void MarkClosing() { m_bClosing = true; }
};

TEST_F(LobbyModuleTest, OnceClosingEveryMessageIsRefusedWithoutEffect)
{
    for (const bool bClosing : {false, true}) {
        SCOPED_TRACE(bClosing);
        CClosingLobby lobby;
        if (bClosing)
            lobby.MarkClosing();
        EXPECT_EQ(lobby.OnMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, CKtvVariant()), bClosing ? 0 : -1);
        EXPECT_EQ(lobby.IsLoggedIn(), !bClosing);
        EXPECT_EQ(lobby.OnMessage(nullptr, 990777, CKtvVariant()), bClosing ? 0 : -1);
    }
}

TEST_F(LobbyModuleTest, AMessageAViewConsumedIsNotHandledAgainAndTheCarouselGetsTheRest)
{
    auto spConsumer = std::make_shared<CRecordingView>(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    auto spCarousel = std::make_shared<CRecordingView>(-1);
    CTalvekLobby::SetViewCreator(ids::BALANCE_WIDGET, [spConsumer] { return CTalvekLobby::SCreatedView{spConsumer, spConsumer}; });
    CTalvekLobby::SetViewCreator(ids::PROMO_BANNERS_CAROUSEL_CONTAINER,
                                 [spCarousel] { return CTalvekLobby::SCreatedView{spCarousel, spCarousel}; });
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    EXPECT_TRUE(spConsumer->WasOffered(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN));
    EXPECT_FALSE(m_spLobby->IsLoggedIn()) << "the view took it: the lobby's own switch never ran";
    EXPECT_FALSE(spCarousel->WasOffered(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN));

    constexpr int UNKNOWN = 990777;
    Post(UNKNOWN);
    EXPECT_TRUE(spCarousel->WasOffered(UNKNOWN)) << "nobody took it: the carousel is asked last";
    PostFromLobby(ids::GM_KTVPOKER_ABOUT_POPUP_SHOW);
    EXPECT_NE(m_spLobby->GetView(ids::APP_ABOUT_POPUP), nullptr);
    EXPECT_FALSE(spCarousel->WasOffered(ids::GM_KTVPOKER_ABOUT_POPUP_SHOW)) << "the lobby took it";

    // A sender on a stage of another module is not the lobby's.
    libzarn::CStage* pForeign = dynamic_cast<libzarn::CStage*>(Root()->CreateWindowStage());
    ASSERT_NE(pForeign, nullptr);
    auto spForeign = libzarn::CDisplayObject::Create();
    pForeign->Lock();
    pForeign->AddChild(spForeign, false);
    pForeign->Unlock();
    EXPECT_EQ(m_spLobby->OnMessage(spForeign.get(), ids::GM_KTVPOKER_ABOUT_POPUP_SHOW, CKtvVariant()), -1);
    Root()->RemoveStage(pForeign);

    // The login-view request nobody takes brings the login view.
    PostFromLobby(ids::ZRM_KTVPOKERLIB_LOBBY_LOGIN_VIEW_REQUEST);
    EXPECT_NE(m_spLobby->GetLoginView(), nullptr);
}

TEST_F(LobbyModuleTest, TheWelcomeMessageOpensTheBundlesWelcomeScreenAndAPageCloseHidesIt)
{
    ktvclienttest::welcome::RegisterWelcomeTypes();
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    EXPECT_EQ(m_spLobby->GetView(ids::WELCOME_SCREEN), nullptr) << "nothing opens it after the login";

    // As the "welcome" link path posts it: without a sender, with a payload.
    Post(ids::GM_KTVPOKER_WELCOME_SCREEN_SHOW, CKtvVariant("link"));
    auto spScreen = std::dynamic_pointer_cast<CTalvekWelcomeScreen>(m_spLobby->GetView(ids::WELCOME_SCREEN));
    ASSERT_NE(spScreen, nullptr);
    EXPECT_TRUE(spScreen->GetVisible());
    EXPECT_EQ(spScreen->GetAvailablePageIds(), (std::vector<std::string>{"dailySpecials", "welcome"}));
    libzarn::IStage* pModal = m_spLobby->GetModalStage();
    EXPECT_TRUE(Find(pModal, ids::WELCOME_SCREEN)->GetVisible());
    ASSERT_TRUE(WaitUntil([&] {
        pModal->Lock();
        ITalvekWelcomeScreenPage* pPage = spScreen->GetPageInstance(0);
        const bool bShown = pPage && pPage->GetVisible();
        pModal->Unlock();
        return bShown;
    })) << "the accordion attaches the page as its current one on its layout";

    // The page's own close button asks to close (210291 on the modal stage); the lobby hides the screen.
    pModal->Lock();
    std::shared_ptr<libzarn::IDisplayObject> spClose =
        spScreen->GetPageInstance(0)->GetPageContainerDisplayObjectPtr()->GetChildAt(3);
    pModal->Unlock();
    Root()->PostDisplayObjectMessage(spClose, ids::ZRM_LCLICK_END, CKtvVariant());
    ASSERT_TRUE(WaitUntil([&] {
        Drain();
        return !spScreen->GetVisible();
    }));
    EXPECT_FALSE(Find(pModal, ids::WELCOME_SCREEN)->GetVisible());

    // As the slide menu's item posts it: from an object of the lobby; the same screen shows again.
    PostFromLobby(ids::GM_KTVPOKER_WELCOME_SCREEN_SHOW);
    EXPECT_EQ(m_spLobby->GetView(ids::WELCOME_SCREEN), spScreen);
    EXPECT_TRUE(spScreen->GetVisible());
}

// A link given at start-up is addressed to the root window's primary stage, still another module's while the lobby
// loads, and comes before the login: the lobby takes the welcome request all the same and shows the screen once it
// is all set. Nothing else addressed to that stage is the lobby's.
TEST_F(LobbyModuleTest, AWelcomeRequestToThePrimaryStageBeforeTheLoginOpensTheScreenAtTheLogin)
{
    ktvclienttest::welcome::RegisterWelcomeTypes();
    long long llOther = Modules()->GenerateNextGameId();
    ASSERT_EQ(Modules()->CreateGameModule(llOther, "lobbyTestOther", &llOther, Root()), 0);
    m_llOther = llOther;
    StartLobby("T1");
    libzarn::IStage* pPrimary = Root()->GetPrimaryStage();
    ASSERT_NE(pPrimary, nullptr);
    ASSERT_NE(pPrimary, static_cast<libzarn::IStage*>(m_spLobby->GetValidGameModuleMainStage()))
        << "the other module holds the primary stage";

    EXPECT_EQ(m_spLobby->OnMessage(pPrimary, ids::GM_KTVPOKER_ABOUT_POPUP_SHOW, CKtvVariant()), -1);
    Root()->PostDisplayObjectMessage(pPrimary->GetSelfDisplayObjectPtr(), ids::GM_KTVPOKER_WELCOME_SCREEN_SHOW,
                                     CKtvVariant("link"));
    Drain();
    EXPECT_EQ(m_spLobby->GetView(ids::WELCOME_SCREEN), nullptr) << "held until the login";

    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    auto spScreen = std::dynamic_pointer_cast<CTalvekWelcomeScreen>(m_spLobby->GetView(ids::WELCOME_SCREEN));
    ASSERT_NE(spScreen, nullptr);
    EXPECT_TRUE(spScreen->GetVisible());
    EXPECT_EQ(m_spLobby->GetView(ids::APP_ABOUT_POPUP), nullptr);

    // Shown once: hidden, the next login does not bring it back.
    PostFromLobby(ids::GM_KTVPOKER_WELCOME_SCREEN_HIDE);
    ASSERT_FALSE(spScreen->GetVisible());
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    EXPECT_FALSE(spScreen->GetVisible());

    // The primary stage goes with its module while the lobby's window stays.
    Modules()->DestroyGameModule(m_llOther, true, false);
    m_llOther = 0;
}

TEST_F(LobbyModuleTest, TableOpeningMessagesOpenTheirTypeWithTheirParameters)
{
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    for (const ids::SOpenTableRow& row : ids::OPEN_TABLE_ROWS) {
        m_tables.Clear();
        Post(row.nMessageId, Map({{"tableId", CKtvVariant(42)}}));
        const auto opens = m_tables.Opens();
        ASSERT_EQ(opens.size(), 1u) << row.nMessageId;
        EXPECT_EQ(opens[0].nType, row.nTableType) << row.nMessageId;
        EXPECT_EQ(opens[0].params.GetFromMap("tableId")->AsInt(), 42) << "passed unchanged";
    }

    const struct {
        int nId;
        CKtvVariant payload;
        int nType; // -1: nothing opened
        int64_t nTicket; // -1: no ticket
    } buyIns[] = {
        {ids::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_DONE, Map({{"id", CKtvVariant(7)}, {"ticket", CKtvVariant(3)}}), 3, 3},
        {ids::ZRM_KTVPOKERLIB_SNG_BUYIN_DONE, Map({{"id", CKtvVariant(7)}}), 1, -1},
        {ids::ZRM_KTVPOKERLIB_SNG_BUYIN_DONE, Map({{"id", CKtvVariant("7")}}), -1, -1},
        {ids::ZRM_KTVPOKERLIB_SNG_BUYIN_DONE, Map({{"id", CKtvVariant(static_cast<long long>(1) << 32)}}), -1, -1},
        {ids::ZRM_KTVPOKERLIB_SNG_BUYIN_DONE, Map({{"id", CKtvVariant(-7)}}), -1, -1},
        {ids::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_DONE, Map({{"id", CKtvVariant(7)}, {"ticket", CKtvVariant(2.5)}}), -1, -1},
        {ids::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_DONE, CKtvVariant(7), -1, -1},
    };
    for (const auto& row : buyIns) {
        SCOPED_TRACE(std::to_string(row.nId) + " row " + std::to_string(&row - buyIns));
        m_tables.Clear();
        PostFromLobby(row.nId, row.payload);
        const auto opens = m_tables.Opens();
        ASSERT_EQ(opens.size(), row.nType < 0 ? 0u : 1u);
        if (row.nType < 0)
            continue;
        EXPECT_EQ(opens[0].nType, row.nType);
        EXPECT_EQ(opens[0].params.GetFromMap("sngId")->AsInt(), 7);
        const CKtvVariant* pSpecific = opens[0].params.GetFromMap("specific");
        ASSERT_NE(pSpecific, nullptr);
        EXPECT_EQ(pSpecific->GetFromMap("skipbuyinpopup")->AsInt(), 1);
        EXPECT_EQ(pSpecific->KeyExists("ticket") ? pSpecific->GetFromMap("ticket")->AsInt64() : -1, row.nTicket);
    }

    // A cash game from a ticket goes round the cash-table message, then opens as a cash game.
    const struct {
        CKtvVariant payload;
        int nCashGameId; // -1: nothing opened
    } cash[] = {
        {Map({{"id", CKtvVariant(12)}, {"ticket", CKtvVariant(5)}}), 12},
        {CKtvVariant(12), 12},
        {Map({{"ticket", CKtvVariant(5)}}), -1},
        {CKtvVariant("12"), -1},
    };
    for (const auto& row : cash) {
        SCOPED_TRACE("cash row " + std::to_string(&row - cash));
        m_tables.Clear();
        PostFromLobby(ids::GM_KTVPOKER_CASH_TICKET_PLAY, row.payload);
        Drain();
        const auto opens = m_tables.Opens();
        ASSERT_EQ(opens.size(), row.nCashGameId < 0 ? 0u : 1u);
        if (row.nCashGameId < 0)
            continue;
        EXPECT_EQ(opens[0].nType, 0);
        EXPECT_EQ(opens[0].params.GetFromMap("cashGameId")->AsInt(), row.nCashGameId);
    }
}

// A link's requests are addressed to the root window's primary stage and carry texts only: a cash table opens by
// its decimal game id, and nothing else the link gave reaches the open; any other id text opens nothing. The
// tournament lobby's request brings the content area back.
TEST_F(LobbyModuleTest, LinkRequestsOpenACashTableByItsDecimalGameIdAndShowTheContentArea)
{
    auto spContainer = std::make_shared<CScriptedContainer>();
    MakeTheseViews(spContainer, std::make_shared<CRecordingSelector>());
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    libzarn::IStage* pPrimary = Root()->GetPrimaryStage();
    ASSERT_NE(pPrimary, nullptr);
    const auto postToPrimary = [&](int nId, const CKtvVariant& payload) {
        Root()->PostDisplayObjectMessage(pPrimary->GetSelfDisplayObjectPtr(), nId, payload);
        Drain();
    };

    const struct {
        const char* pszId;
        int64_t nOpened; // -1: nothing opened
    } cases[] = {
        {"7101", 7101}, {"2147483647", 2147483647}, {"2147483648", -1}, {"99999999999999999999999", -1},
        {"07101", -1},  {"0", -1},                   {"-7101", -1},      {"+7101", -1},
        {" 7101", -1},  {"7101 ", -1},               {"71.01", -1},      {"7101x", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("id \"") + c.pszId + "\"");
        m_tables.Clear();
        postToPrimary(ids::ZRM_KTVPOKERLIB_OPEN_CASH_TABLE,
                      Map({{"cashGameId", CKtvVariant(c.pszId)}, {"instance", CKtvVariant("linked")},
                           {"tableJid", CKtvVariant("elsewhere@game.localhost/1")}}));
        const auto opens = m_tables.Opens();
        ASSERT_EQ(opens.size(), c.nOpened < 0 ? 0u : 1u);
        if (c.nOpened < 0)
            continue;
        EXPECT_EQ(opens[0].nType, 0);
        ASSERT_TRUE(opens[0].params.KeyExists("cashGameId"));
        EXPECT_EQ(opens[0].params.GetFromMap("cashGameId")->AsInt64(), c.nOpened);
        EXPECT_EQ(opens[0].params.AsMap().size(), 1u) << "only the game id";
    }

    spContainer->Show(false);
    postToPrimary(ids::ZRM_KTVPOKERLIB_OPEN_TOURNAMENT_LOBBY, Map({{"tourId", CKtvVariant("7301")}}));
    EXPECT_TRUE(spContainer->GetVisible());
    EXPECT_TRUE(m_tables.Opens().empty());
}

TEST_F(LobbyModuleTest, AnOpenAnswerShowsItsText)
{
    StartLobby("T1");
    const struct {
        int32_t nCode;
        int32_t nKind;
        uint32_t nOpened;
        int32_t nLimit;
        const char* pszText; // null: no box
    } rows[] = {
        {0, ids::OPEN_KIND_CASH, 3, 2, nullptr},
        {3, ids::OPEN_KIND_CASH, 3, 2, nullptr},
        {5, ids::OPEN_KIND_CASH, 3, 2, nullptr},
        {1, ids::OPEN_KIND_CASH, 3, 2, "You have 3 tables open: at most 3 may be open at once."},
        {4, ids::OPEN_KIND_SNG, 3, 2, "You have 3 tables open: at most 2 may be open at once."},
        {4, ids::OPEN_KIND_MTT, 3, 2, "No tournament can start now: at most 2 tournament tables may be open at once."},
        {-1, ids::OPEN_KIND_NONE, 3, 2, "Something went wrong. Please try again later."},
        {2, ids::OPEN_KIND_ZENTRIX, 3, 2, "The table could not be opened. Please try again."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nCode);
        m_tables.Answer(row.nCode, row.nOpened, row.nLimit);
        const std::optional<Str> text = m_spLobby->OpenTableAnswerText(row.nCode, row.nKind);
        EXPECT_EQ(text ? std::string(*text) : "<none>", row.pszText ? row.pszText : "<none>");
    }
    // The same through an open request, in the lobby's box.
    m_tables.Answer(1, 3, 2);
    Post(ids::ZRM_KTVPOKERLIB_OPEN_SNG_TABLE, Map({{"sngId", CKtvVariant(1)}}));
    EXPECT_EQ(BoxText(), "You have 3 tables open: at most 3 may be open at once.");
    ClickBoxButton(0);
    // A language whose pattern does not fit the two numbers shows its text as it is.
    ASSERT_TRUE(Localizer()->LoadBuffer(R"({"commom": {"notification": {"max_table_reached": "%s of %d %n"}}})",
                                        "en_US", true));
    EXPECT_EQ(std::string(*m_spLobby->OpenTableAnswerText(1, ids::OPEN_KIND_CASH)), "%s of %d %n");
}

TEST_F(LobbyModuleTest, EachDisconnectionReasonShowsItsBoxOrTheLoginView)
{
    StartLobby("T1");
    const struct {
        int nReason;
        const char* pszBox; // null: no box, the login view at once
    } rows[] = {
        {0, nullptr},
        {1, nullptr},
        {2, "dialogs.connectionDialogs.loginFailed.text"},
        {3, "dialogs.connectionDialogs.sessionConflict.text"},
        {4, "dialogs.connectionDialogs.serverShutdown.text"},
        {5, "message.NL_SESSIONLIMIT_EXCEEDED_DAILY"},
        {6, "message.NL_SESSIONLIMIT_EXCEEDED_WEEKLY"},
        {7, "message.NL_SESSIONLIMIT_EXCEEDED_MONTHLY"},
        {8, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nReason);
        Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
        ASSERT_TRUE(m_spLobby->IsLoggedIn());
        EXPECT_EQ(m_spLobby->GetLoginView(), nullptr);
        Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant(row.nReason));
        EXPECT_FALSE(m_spLobby->IsLoggedIn());
        EXPECT_FALSE(Find(m_spLobby->GetValidGameModuleMainStage(), ids::BOTTOM_BAR_BUTTONS_CONTAINER)->GetVisible());
        if (row.pszBox) {
            EXPECT_EQ(BoxText(), Label(row.pszBox));
            EXPECT_EQ(m_spLobby->GetLoginView(), nullptr) << "the login view waits for the box";
            ClickBoxButton(0);
        } else {
            EXPECT_EQ(BoxText(), "<no box>");
        }
        EXPECT_NE(m_spLobby->GetLoginView(), nullptr);
    }
    EXPECT_EQ(Count(GAME_READY), 1u);
}

// While another transaction holds the assets manager the lobby asks again every 300 ms, on its timer object's
// clock (a manual one here): at most MAX_ENQUEUE_RETRIES attempts in all, then it stops asking and reports its
// assets done once, so that the start goes on without them.
TEST_F(LobbyModuleTest, AssetsWaitingForABusyLoaderAreAskedForABoundedNumberOfTimes)
{
    libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance()->GetSharedAssetsManager();
    ASSERT_NE(pAssets, nullptr);
    int64_t llHeld = 0;
    bool bHeld = false;
    ASSERT_TRUE(WaitUntil([&] {
        bHeld = bHeld || pAssets->StartTransaction(llHeld) == libzarn::CAssetsManager::AR_OK;
        return bHeld;
    }));
    ms_pApp->m_varAppStartupParameters = CKtvVariant();
    long long llId = Modules()->GenerateNextGameId();
    ASSERT_EQ(Modules()->CreateGameModule(llId, CTalvekLobby::GAMEMODULE_NAME, &llId, Root()), 0);
    m_llLobby = llId;
    m_spLobby = std::dynamic_pointer_cast<CTalvekLobby>(Modules()->GetGameModuleInstance(llId));
    ASSERT_NE(m_spLobby, nullptr);
    ASSERT_EQ(Modules()->LoadGameModule(llId, {}, nullptr), 0);
    Drain();

    // The timer object is the main stage's child with a timer set.
    libzarn::IStage* pMain = m_spLobby->GetValidGameModuleMainStage();
    ASSERT_NE(pMain, nullptr);
    libzarn::CDisplayObject* pTimer = nullptr;
    auto clock = std::make_shared<ktvtest::CManualClock>(libzarn::CSteadyClock::GetShared()->GetNowNanoseconds());
    pMain->Lock();
    for (int i = 0; i < pMain->GetChildrenCount() && !pTimer; ++i) {
        std::shared_ptr<libzarn::IDisplayObject> spChild = pMain->GetChildAt(i);
        if (spChild && spChild->GetTimerSetValue() == CTalvekLobby::RETRY_DELAY_MS)
            pTimer = dynamic_cast<libzarn::CDisplayObject*>(spChild.get());
    }
    if (pTimer)
        pTimer->SetClock(clock);
    pMain->Unlock();
    ASSERT_NE(pTimer, nullptr) << "the first attempt found the loader busy and set the timer";
    Root()->Show(true);

    constexpr int TIMER_MESSAGE = 275;
    const size_t nRetries = CTalvekLobby::MAX_ENQUEUE_RETRIES - 1;
    for (size_t n = 1; n <= nRetries + 5 && Count(ids::ZRM_KTVPOKERLIB_LOBBY_ASSETS_LOADED) == 0; ++n) {
        clock->AdvanceMs(CTalvekLobby::RETRY_DELAY_MS);
        m_spRecorder->WaitFor(TIMER_MESSAGE, n, 10s);
    }
    EXPECT_EQ(Count(TIMER_MESSAGE), nRetries) << "the first attempt and then one per timer";
    EXPECT_EQ(Count(ids::ZRM_KTVPOKERLIB_LOBBY_ASSETS_LOADED), 1u);
    pMain->Lock();
    const long long llTimer = pTimer->GetTimerSetValue();
    pMain->Unlock();
    EXPECT_EQ(llTimer, 0) << "no attempt is left";
    clock->AdvanceMs(10 * CTalvekLobby::RETRY_DELAY_MS);
    EXPECT_EQ(Count(TIMER_MESSAGE), nRetries);
    pAssets->CancelTransaction(llHeld);
}

// The client's banners service lists the bundle's static banner: once logged in the carousel shows it on its one
// page, with the bundle's image, at the foot of the content area.
TEST_F(LobbyModuleTest, OnceLoggedInTheCarouselShowsTheBundlesStaticBanner)
{
    ktvclienttest::promo::CSingleStaticBannerService banners;
    ASSERT_TRUE(banners.StartService());
    m_pBanners = &banners;
    StartLobby("T1");
    auto spCarousel = std::dynamic_pointer_cast<ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel>(
        m_spLobby->GetView(ids::PROMO_BANNERS_CAROUSEL_CONTAINER));
    ASSERT_NE(spCarousel, nullptr) << "made over the bundle's container";
    EXPECT_FALSE(spCarousel->GetVisible()) << "not before the login";
    EXPECT_EQ(spCarousel->GetSwitchDelayMs(), ktvpokerlib::CKtvPokerLobbyPromoBannersCarousel::DEFAULT_SWITCH_DELAY_MS);

    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    ASSERT_TRUE(spCarousel->GetVisible());
    ASSERT_EQ(spCarousel->GetPages().size(), 1u);
    EXPECT_EQ(spCarousel->GetPages()[0].nBannerType, ktvpokerlib::PROMO_BANNERS_PROVIDER_SINGLE_STATIC);
    libzarn::IStage* pMain = m_spLobby->GetValidGameModuleMainStage();
    EXPECT_TRUE(Find(pMain, ids::PROMO_BANNERS_CAROUSEL_CONTAINER)->GetVisible());
    std::string strTexture;
    ASSERT_TRUE(WaitUntil([&] {
        std::shared_ptr<libzarn::IDisplayObject> spImage = Find(pMain, "lobbyBannerStaticPageImageBackground");
        if (!spImage)
            return false;
        pMain->Lock();
        static_cast<libzarn::IImage*>(spImage->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
            ->GetTextureName(strTexture);
        const bool bShown = spImage->GetVisible();
        pMain->Unlock();
        return bShown && !strTexture.empty();
    })) << "the page switch asks for the page";
    EXPECT_EQ(strTexture, "lobbyStaticBannerLandscape");

    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant(0));
    EXPECT_FALSE(spCarousel->GetVisible()) << "hidden with the content area";
    banners.StopService();
}

// After every view change of the content area the banner shows exactly while the area is shown and its view wants
// it; the identity badge follows the view's wish and placement only while the area is shown.
TEST_F(LobbyModuleTest, TheCarouselAndTheBadgeFollowTheContentAreasView)
{
    ktvclienttest::promo::CSingleStaticBannerService banners;
    ASSERT_TRUE(banners.StartService());
    m_pBanners = &banners;
    auto spContainer = std::make_shared<CScriptedContainer>();
    auto spSelector = std::make_shared<CRecordingSelector>();
    MakeTheseViews(spContainer, spSelector);
    StartLobby("T1");
    auto spCarousel = m_spLobby->GetView(ids::PROMO_BANNERS_CAROUSEL_CONTAINER);
    ASSERT_NE(spCarousel, nullptr);
    ASSERT_EQ(m_spLobby->GetView(ids::IDENTITY_QUICK_SELECTOR), spSelector);
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    ASSERT_TRUE(spContainer->GetVisible());

    struct SCase {
        const char* pszWhat;
        bool bContainerShown, bBanner, bAvatar;
        int nPlacement;
        bool bCarouselExpected, bBadgeExpected;
        int nPlacementExpected; // -1: left as it was
    } const cases[] = {
        {"a view with banner and badge", true, true, true, 2, true, true, 2},
        {"the area hidden: no banner, the badge untouched", false, true, true, 1, false, false, -1},
        {"a view without banner", true, false, true, 1, false, true, 1},
        {"a view without badge", true, true, false, 0, true, false, 0},
        {"neither", true, false, false, 3, false, false, 3},
    };
    for (const SCase& test : cases) {
        spContainer->bBanner = test.bBanner;
        spContainer->bAvatar = test.bAvatar;
        spContainer->nPlacement = test.nPlacement;
        spContainer->Show(test.bContainerShown);
        // The badge starts opposite to the view's wish, so that an untouched badge shows.
        spSelector->bShown = !test.bAvatar;
        spSelector->nPlacement = -1;
        PostFromLobby(ids::GM_KTVPOKER_SDI_CHILD_VIEW_SHOWN);
        EXPECT_EQ(spCarousel->GetVisible(), test.bCarouselExpected) << test.pszWhat;
        EXPECT_EQ(spSelector->bShown.load(), test.bBadgeExpected) << test.pszWhat;
        EXPECT_EQ(spSelector->nPlacement.load(), test.nPlacementExpected) << test.pszWhat;
    }
    banners.StopService();
}

} // namespace

namespace {

// A profile update shows the hidden badge once logged in, unless the shown content area's view does not want it;
// a badge that shows itself under such a view is hidden again, and a shown badge is never hidden by an update.
TEST_F(LobbyModuleTest, TheBadgeShowsWithTheProfileWhereTheContentAreasViewWantsIt)
{
    auto spContainer = std::make_shared<CScriptedContainer>();
    auto spSelector = std::make_shared<CRecordingSelector>();
    MakeTheseViews(spContainer, spSelector);
    StartLobby("T1");
    ASSERT_EQ(m_spLobby->GetView(ids::IDENTITY_QUICK_SELECTOR), spSelector);
    Post(ids::ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED);
    EXPECT_FALSE(spSelector->bShown.load()) << "not before the login";
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);

    struct SCase {
        const char* pszWhat;
        bool bContainerShown, bAvatar, bShownBefore;
        int nMessage;
        bool bShownAfter;
    } const cases[] = {
        {"an update, the area hidden", false, false, false, ids::ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED, true},
        {"an update, a view that wants the badge", true, true, false, ids::ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED, true},
        {"an update, a view without the badge", true, false, false, ids::ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED, false},
        {"an update leaves a shown badge", true, false, true, ids::ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED, true},
        {"shown under a view without the badge", true, false, true, ids::ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_SHOWN, false},
        {"shown under a view with the badge", true, true, true, ids::ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_SHOWN, true},
        {"shown while the area is hidden", false, false, true, ids::ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_SHOWN, true},
    };
    for (const SCase& test : cases) {
        spContainer->bAvatar = test.bAvatar;
        spContainer->Show(test.bContainerShown);
        spSelector->bShown = test.bShownBefore;
        if (test.nMessage == ids::ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_SHOWN)
            PostFromLobby(test.nMessage);
        else
            Post(test.nMessage);
        EXPECT_EQ(spSelector->bShown.load(), test.bShownAfter) << test.pszWhat;
    }

    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant(0));
    spSelector->bShown = false;
    Post(ids::ZRM_KTVPOKERLIB_PLAYER_PROFILE_CHANGED);
    EXPECT_FALSE(spSelector->bShown.load()) << "not once logged out";
}

} // namespace

namespace {

// The balance popup and the badge's popup in the lobby's one-touch close layer, as their own open and closed
// notices keep it: a press outside the recorded popup closes it, a press inside does not; a popup that opens
// closes the one recorded before; a popup's own closing notice forgets only that popup, however late it comes;
// the operator web view's hiding closes what is recorded and gives the badge the content area's settings.
TEST_F(LobbyModuleTest, TheOneTouchLayerFollowsTheBalanceAndBadgePopups)
{
    auto spContainer = std::make_shared<CScriptedContainer>();
    auto spSelector = std::make_shared<CRecordingSelector>();
    auto spBalance = std::make_shared<CRecordingLayerPopup>();
    MakeTheseViews(spContainer, spSelector);
    CTalvekLobby::SetViewCreator(ids::BALANCE_POPUP,
                                 [spBalance] { return CTalvekLobby::SCreatedView{spBalance, spBalance}; });
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    PostFromLobby(ids::ZRM_KTVPOKERLIB_BALANCE_POPUP_SHOW);
    ASSERT_EQ(m_spLobby->GetView(ids::BALANCE_POPUP), spBalance);
    // The balance widget stands for "inside" the balance popup, the lobby's root for "outside" both.
    const auto spInside = Find(m_spLobby->GetValidGameModuleMainStage(), ids::BALANCE_WIDGET);
    ASSERT_NE(spInside, nullptr);
    spBalance->pInside = spInside.get();
    spSelector->pInside = spInside.get();
    constexpr int BALANCE_OPENED = ids::ZRM_KTVPOKERLIB_BALANCE_POPUP_OPENED;
    constexpr int BALANCE_HIDDEN = ids::ZRM_KTVPOKERLIB_BALANCE_POPUP_HIDDEN;
    constexpr int BADGE_OPENED = ids::ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_POPUP_OPENED;
    constexpr int BADGE_CLOSED = ids::ZRM_KTVPOKERLIB_IDENTITY_SELECTOR_POPUP_CLOSED;
    constexpr int PRESS_INSIDE = -1, PRESS_OUTSIDE = -2;

    struct SCase {
        const char* pszWhat;
        std::vector<int> steps;
        int nBalanceClosed, nBadgeClosed; // told to close by the layer, over the steps
    } const cases[] = {
        {"a press outside the balance popup closes it", {BALANCE_OPENED, PRESS_OUTSIDE, PRESS_OUTSIDE}, 1, 0},
        {"a press inside the balance popup does not", {BALANCE_OPENED, PRESS_INSIDE, PRESS_INSIDE}, 0, 0},
        {"a press outside the badge's popup closes it", {BADGE_OPENED, PRESS_INSIDE, PRESS_OUTSIDE}, 0, 1},
        {"the balance popup closed by itself is forgotten", {BALANCE_OPENED, BALANCE_HIDDEN, PRESS_OUTSIDE}, 1, 0},
        {"the badge's popup closed by itself is forgotten", {BADGE_OPENED, BADGE_CLOSED, PRESS_OUTSIDE}, 0, 1},
        {"the badge's popup opening closes the balance popup", {BALANCE_OPENED, BADGE_OPENED, PRESS_OUTSIDE}, 1, 1},
        {"the badge's late closing notice leaves the balance popup open",
         {BADGE_OPENED, BALANCE_OPENED, BADGE_CLOSED, PRESS_INSIDE}, 0, 1},
        {"and a press outside then closes the balance popup",
         {BADGE_OPENED, BALANCE_OPENED, BADGE_CLOSED, PRESS_OUTSIDE}, 1, 1},
        {"the balance popup's late hidden notice leaves the badge's popup open",
         {BALANCE_OPENED, BADGE_OPENED, BALANCE_HIDDEN, PRESS_INSIDE}, 1, 0},
        {"the operator web view's hiding closes the recorded popup",
         {BALANCE_OPENED, ids::GM_KTVPOKER_OPERATOR_WEB_VIEW_HIDDEN, PRESS_OUTSIDE}, 1, 0},
    };
    for (const SCase& test : cases) {
        // Nothing recorded between the cases: a popup recorded and closed by the web view's hiding.
        PostFromLobby(BADGE_OPENED);
        PostFromLobby(ids::GM_KTVPOKER_OPERATOR_WEB_VIEW_HIDDEN);
        spBalance->nClosed = 0;
        spSelector->nClosed = 0;
        for (int nStep : test.steps) {
            if (nStep == PRESS_INSIDE || nStep == PRESS_OUTSIDE)
                PostFromLobby(libzarn::ZRM_LCLICK, CKtvVariant(),
                              nStep == PRESS_INSIDE ? ids::BALANCE_WIDGET : "lobby");
            else
                PostFromLobby(nStep);
        }
        EXPECT_EQ(spBalance->nClosed.load(), test.nBalanceClosed) << test.pszWhat;
        EXPECT_EQ(spSelector->nClosed.load(), test.nBadgeClosed) << test.pszWhat;
    }
}

// The operator web view's hiding gives the badge the content area's current wish and placement set.
TEST_F(LobbyModuleTest, TheOperatorWebViewsHidingGivesTheBadgeTheContentAreasSettings)
{
    auto spContainer = std::make_shared<CScriptedContainer>();
    auto spSelector = std::make_shared<CRecordingSelector>();
    MakeTheseViews(spContainer, spSelector);
    StartLobby("T1");
    Post(ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN);
    ASSERT_TRUE(spContainer->GetVisible());
    for (const bool bAvatar : {false, true}) {
        spContainer->bAvatar = bAvatar;
        spContainer->nPlacement = bAvatar ? 2 : 1;
        spSelector->bShown = !bAvatar;
        spSelector->nPlacement = -1;
        PostFromLobby(ids::GM_KTVPOKER_OPERATOR_WEB_VIEW_HIDDEN);
        EXPECT_EQ(spSelector->bShown.load(), bAvatar);
        EXPECT_EQ(spSelector->nPlacement.load(), bAvatar ? 2 : 1);
    }
}

} // namespace

namespace {

// A platform token shows the login-in-progress popup only while the start-up messages service runs; the service's
// end hides it.
TEST_F(LobbyModuleTest, ATokenShowsTheLoginInProgressPopupWhileTheStartupMessagesRun)
{
    auto spStartup = std::make_shared<CValidUserStartup>();
    m_spValidUser = spStartup;
    auto spPopup = std::make_shared<CRecordingView>(0);
    CTalvekLobby::SetViewCreator(ids::LOGIN_IN_PROGRESS_POPUP,
                                 [spPopup] { return CTalvekLobby::SCreatedView{spPopup, spPopup}; });
    StartLobby("T1");
    ASSERT_EQ(m_spLobby->GetView(ids::LOGIN_IN_PROGRESS_POPUP), spPopup);
    for (const bool bActive : {false, true}) {
        spStartup->bActive = bActive;
        spPopup->Show(false);
        Post(ids::ZRM_KTVPOKERLIB_PLATFORM_TOKEN_RECEIVED);
        EXPECT_EQ(spPopup->GetVisible(), bActive) << (bActive ? "running" : "not running");
    }
    Post(ids::ZRM_KTVPOKERLIB_VALID_USER_STARTUP_DONE);
    EXPECT_FALSE(spPopup->GetVisible());
}

} // namespace
