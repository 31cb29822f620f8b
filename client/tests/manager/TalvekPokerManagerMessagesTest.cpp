// The poker manager's own reaction to messages: which ids act with and without a sender, the login and logout
// sequences over the service rows, the idle logout on a manual clock and juggler, which links may be opened and
// how the library opens them, which languages may be switched to, and what initialisation hands the database's
// tables.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/db/CTalvekDB.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "client/tables/CTalvekAppOneWindowModeManager.h"
#include "client/tables/CTalvekOneWindowModeSlot.h"
#include "framework/animation/CJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/events/CEventListener.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBServerNotificationHelperTable.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/services/IKtvPokerLibService.h"
#include "pokerlib/services/browser/IInAppWebBrowserService.h"
#include "pokerlib/services/startup/IKtvPokerValidUserStartupService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/tests/support/CScopedDefaultLocalizer.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "shared/variant/CKtvObject.h"

using Manager = CTalvekPokerManager;
using namespace std::chrono_literals;

namespace {

// Drives the poker manager with fake services in its rows and checks what each message makes it
// do. The fixture installs the fakes before the manager is initialised, then gives it a juggler,
// clock and URL opener of its own, so the test controls time and sees the links. Messages reach
// the manager by a direct call of its callback or through the root window's queue, where a
// recorder registered after the manager tells when it has handled them. What the fakes and the
// opener record is guarded by mutexes, since handlers may run on another thread.
struct SRowJournal {
    std::mutex mutex;
    std::map<int, int> started;
    std::map<int, int> stopped;
    std::map<int, int> messages;
};

// Implements the common service methods for whichever interface is passed in, so a fake with
// methods of its own, such as CBrowserRow, only has to add those. The journal is shared, so its
// counts outlive the services that the manager destroys.
template <typename TService>
class TRowService : public TService {
public:
    TRowService(int nRow, std::shared_ptr<SRowJournal> spJournal) : m_nRow(nRow), m_spJournal(std::move(spJournal)) {}
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        // Only the login message is counted, so messages[row] tells how many logins were handed on
        // to that row, whether or not the manager acted on them.
        if (nId == 108993) {
            std::lock_guard<std::mutex> lock(m_spJournal->mutex);
            ++m_spJournal->messages[m_nRow];
        }
        // The fake claims no message for itself; -1 is also what the tests expect from the manager
        // for a message it hands on.
        return -1;
    }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override
    {
        std::lock_guard<std::mutex> lock(m_spJournal->mutex);
        ++m_spJournal->started[m_nRow];
        return true;
    }
    bool StopService() override
    {
        std::lock_guard<std::mutex> lock(m_spJournal->mutex);
        ++m_spJournal->stopped[m_nRow];
        return true;
    }

private:
    int m_nRow;
    std::shared_ptr<SRowJournal> m_spJournal;
};
using CRowService = TRowService<ktvpokerlib::IKtvPokerLibService>;

// The cached files row: records the names asked for and answers at once with the set path, or refuses without one.
struct SFileAnswers {
    std::mutex mutex;
    std::vector<std::string> requested;
    std::string strAnswer;
};

class CFileRowService : public ktvpokerlib::IKtvCachedFilesService {
public:
    explicit CFileRowService(std::shared_ptr<SFileAnswers> spAnswers) : m_spAnswers(std::move(spAnswers)) {}
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    bool RequestFile(const __SRequestedCachedFileDataRequest__& request,
                     const std::shared_ptr<RequestedCachedFileCallback>& spCallback) override
    {
        // The answer is copied under the lock and the lock is released before the callback runs.
        // The mutex is not recursive, so a callback that asked for another file while it was held
        // would deadlock.
        std::string strAnswer;
        {
            std::lock_guard<std::mutex> lock(m_spAnswers->mutex);
            m_spAnswers->requested.push_back(request.strFile);
            strAnswer = m_spAnswers->strAnswer;
        }
        // The answer is empty until a test sets it, so by default each request is recorded and
        // then refused without a callback.
        if (strAnswer.empty())
            return false;
        __SRequestedCachedFileDataResponse__ response;
        response.strFile = strAnswer;
        response.pUserData = request.pUserData;
        // Both the shared pointer and the function it points to may be empty. The response lives
        // in this stack frame, so the callback has to take what it needs before it returns.
        if (spCallback && *spCallback)
            (*spCallback)(&response);
        return true;
    }

private:
    std::shared_ptr<SFileAnswers> m_spAnswers;
};

// Gives each test a new manager on fake rows. Tests that need another factory or start-up
// definition destroy that manager and initialise a new one themselves; they then go through
// GetInstance, because m_pManager is set only in SetUp.
class TalvekPokerManagerMessagesTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        ktvpokertest::CFrameworkSuite::SetUp();
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        for (int i = 0; i < Manager::SERVICE_COUNT; ++i) {
            // The factories are kept by the Manager class and not by one instance, so each lambda
            // holds its own reference to the journal instead of capturing the fixture.
            auto spJournal = m_spJournal;
            Manager::SetServiceFactory(static_cast<Manager::EService>(i), [i, spJournal](bool) {
                auto sp = std::make_shared<CRowService>(i, spJournal);
                return Manager::SServiceObject{sp, sp.get()};
            });
        }
        // Replaces the plain fake that the loop has just put in this row, so it has to come after
        // the loop. The manager needs RequestFile here, which CRowService does not have.
        Manager::SetServiceFactory(Manager::SERVICE_CACHED_FILES, [spAnswers = m_spFileAnswers](bool) {
            auto sp = std::make_shared<CFileRowService>(spAnswers);
            return Manager::SServiceObject{sp, static_cast<ktvpokerlib::IKtvCachedFilesService*>(sp.get())};
        });
        CKtvObject definition;
        // Comes after the factories are set, so that rows made during initialisation are already
        // the fakes.
        ASSERT_TRUE(Manager::GetInstance()->Initialize(definition));
        m_pManager = Manager::GetInstance();
        m_pManager->SetTimerJuggler(&m_juggler);
        m_pManager->SetMonotonicClock([this] { return m_nNow.load(); });
        // Keeps the link and reports success, so no test opens a real browser. The lock is needed
        // because Opened reads the same list.
        m_pManager->SetSystemUrlOpener([this](const char* pszUrl) {
            std::lock_guard<std::mutex> lock(m_mtxOpened);
            m_opened.emplace_back(pszUrl);
            return true;
        });
        // Registered after the manager, so the window calls it second: once the recorder holds a
        // message, the manager has handled it. Many waits below depend on this order.
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(m_spRecorder);
    }
    void TearDown() override
    {
        // What this test posted, and what its handlers post in turn, is handed out now, to this test's manager, and
        // never to the next test's recorder.
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(ktvpokertest::DrainWindowMessages(ktvpokertest::CHeadlessFramework::RootWindow()));
        ktvpokertest::CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(m_spRecorder);
        // The manager goes first, while its factories and folders still exist. Clearing the
        // factories then drops their references to this test's journal and answers, which would
        // otherwise carry over into the next test.
        Manager::Destroy();
        for (int i = 0; i < Manager::SERVICE_COUNT; ++i)
            Manager::SetServiceFactory(static_cast<Manager::EService>(i), nullptr);
        m_upFolders.reset();
    }
    // The map passed in has to be one of the journal's own, because it is the journal's mutex that
    // is locked here.
    int Count(std::map<int, int>& counts, Manager::EService row)
    {
        std::lock_guard<std::mutex> lock(m_spJournal->mutex);
        // A row that was never counted reads as 0, because operator[] inserts the missing entry;
        // that is why the map is taken by non-const reference.
        return counts[row];
    }
    // Returns a copy, so callers can compare the list at leisure without holding the lock.
    std::vector<std::string> Opened()
    {
        std::lock_guard<std::mutex> lock(m_mtxOpened);
        return m_opened;
    }
    ktvpokerlib::IKtvCommonDBAppConfigTable* AppConfig()
    {
        return ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBAppConfigTable>(*m_pManager->GetDatabase());
    }

    std::shared_ptr<SRowJournal> m_spJournal = std::make_shared<SRowJournal>();
    std::shared_ptr<SFileAnswers> m_spFileAnswers = std::make_shared<SFileAnswers>();
    Manager* m_pManager = nullptr;
    libzarn::CJuggler m_juggler;
    // The manual clock, in the same unit as the inactivity time-out. It starts at 100000 so that
    // the idle test can step back by 50000 without the unsigned value wrapping below zero.
    std::atomic<uint64_t> m_nNow{100000};
    std::mutex m_mtxOpened;
    std::vector<std::string> m_opened;
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
};

TEST_F(TalvekPokerManagerMessagesTest, WithASenderOnlyTheLanguageFileMessageActsButEveryMessageIsHandedOn)
{
    int nSender = 0;
    // The sender only has to be non-null. It is the address of an int under a false type, so
    // nothing on the message's way may dereference it.
    auto* pSender = reinterpret_cast<libzarn::IDisplayObject*>(&nSender);
    EXPECT_EQ(-1, m_pManager->OnWindowMessageCallback(pSender, 108993, CKtvVariant()));
    EXPECT_FALSE(m_pManager->IsLoggedIn());
    EXPECT_EQ(0, Count(m_spJournal->started, Manager::SERVICE_DEEPLINK));
    EXPECT_EQ(1, Count(m_spJournal->messages, Manager::SERVICE_DEEPLINK)) << "still handed on";

    void* p = nullptr;
    // This message works the other way round: it does nothing without a sender and acts with one.
    // The promotions row serves as the witness, as it can be queried only after the second call.
    m_pManager->OnWindowMessageCallback(nullptr, 208200, CKtvVariant());
    EXPECT_FALSE(m_pManager->QueryService(Manager::GetServiceIID(Manager::SERVICE_PROMOTIONS), &p));
    m_pManager->OnWindowMessageCallback(pSender, 208200, CKtvVariant());
    EXPECT_TRUE(m_pManager->QueryService(Manager::GetServiceIID(Manager::SERVICE_PROMOTIONS), &p));
}

TEST_F(TalvekPokerManagerMessagesTest, LoginStartsTheRowsAndTimersAndLogoutStopsThemAndDropsPendingDeepLinks)
{
    // The login starts rows that already exist, so both groups are created by hand first.
    m_pManager->CreateConfigurationServices();
    m_pManager->CreatePromotionServices();
    m_pManager->OnWindowMessageCallback(nullptr, 108993, CKtvVariant());
    EXPECT_TRUE(m_pManager->IsLoggedIn());
    for (Manager::EService row : {Manager::SERVICE_NEW_TICKET_AWARD, Manager::SERVICE_PROMOTIONS,
                                  Manager::SERVICE_DEEPLINK, Manager::SERVICE_TABLE_CHAT, Manager::SERVICE_CIP})
        EXPECT_EQ(1, Count(m_spJournal->started, row)) << row;
    EXPECT_EQ(0, Count(m_spJournal->started, Manager::SERVICE_TABLES_MANAGER));

    // Two requests are queued so that a count of 0 after the logout shows the whole list was
    // dropped and not just its oldest entry.
    m_pManager->AddPendingDeeplinkRequest(4);
    m_pManager->AddPendingDeeplinkRequest(5);
    m_pManager->OnWindowMessageCallback(nullptr, 108992, CKtvVariant());
    EXPECT_FALSE(m_pManager->IsLoggedIn());
    for (Manager::EService row : {Manager::SERVICE_USER_STARTUP, Manager::SERVICE_GLOBAL_THEME, Manager::SERVICE_DEEPLINK,
                                  Manager::SERVICE_TABLE_CHAT, Manager::SERVICE_PROMO_PACKAGE})
        EXPECT_EQ(1, Count(m_spJournal->stopped, row)) << row;
    EXPECT_EQ(0u, m_pManager->GetPendingDeeplinkRequestCount());
    // The request to close the tables goes through the window's queue, so it is waited for, unlike
    // the counts above, which are final when the callback returns.
    EXPECT_FALSE(m_spRecorder->WaitFor(108197, 1, 5s).empty()) << "open tables are asked to close";

    // Logged in again: the rows start a second time.
    m_pManager->OnWindowMessageCallback(nullptr, 108993, CKtvVariant());
    // The journal adds up over the whole test: one start from the first login and one from this
    // one.
    EXPECT_EQ(2, Count(m_spJournal->started, Manager::SERVICE_DEEPLINK));
}

// The lobby's handler of the login comes after the manager's on the root window. The dashboard's start (which saves
// its count of logins to disk at once) waits until the lobby has handled the login, and a logout before its turn
// leaves it unstarted.
TEST_F(TalvekPokerManagerMessagesTest, TheDashboardStartsOnceTheLobbyHasHandledTheLoginAndNotAfterALogout)
{
    constexpr int LOGGED_IN = 108993, LOGGED_OUT = 108992;
    // Stands for the lobby: registered after the manager, it sees each message once the manager has handled it.
    class CLobbyStandIn : public libzarn::IWindowMessageCallback {
    public:
        explicit CLobbyStandIn(std::function<int()> fnStarts) : m_fnStarts(std::move(fnStarts)) {}
        int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
        {
            // Samples the start count at the moment the login reaches the lobby. A value of 0
            // means the manager's own handler, which ran before, had not started the dashboard
            // yet.
            if (nId == LOGGED_IN)
                m_nStartsAtLogin = m_fnStarts();
            return -1;
        }
        // Begins at -1 so that a login which never arrived is not mistaken for one seen with 0
        // starts.
        std::atomic<int> m_nStartsAtLogin{-1};

    private:
        std::function<int()> m_fnStarts;
    };
    constexpr int WIDGETS_CHANGED = 209192, MARKER = 4242420;
    struct SCase {
        const char* pszName;
        std::vector<int> vecPosted;
        int nStarts; // and as many times the dashboard's view is asked to look at its tile areas again
    } const cases[] = {
        {"a login", {LOGGED_IN}, 1},
        {"a logout before the dashboard's turn", {LOGGED_IN, LOGGED_OUT}, 0},
    };
    m_pManager->CreatePromotionServices(); // the dashboard's row among them
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    ASSERT_NE(pBoss, nullptr);
    for (const SCase& c : cases) {
        // The journal and the recorder carry over from case to case, so each check works on the
        // difference from the values taken here.
        const int nBefore = Count(m_spJournal->started, Manager::SERVICE_DASHBOARD_VIEW);
        // Asking for 0 messages with no waiting time returns at once with those recorded so far.
        const size_t nTurnsBefore = m_spRecorder->WaitFor(Manager::START_DASHBOARD_AFTER_LOGIN, 0, 0s).size();
        const size_t nViewsAskedBefore = m_spRecorder->WaitFor(WIDGETS_CHANGED, 0, 0s).size();
        const size_t nMarkersBefore = m_spRecorder->WaitFor(MARKER, 0, 0s).size();
        auto spLobby = std::make_shared<CLobbyStandIn>(
            [this, nBefore] { return Count(m_spJournal->started, Manager::SERVICE_DASHBOARD_VIEW) - nBefore; });
        // Registered after both the manager and the recorder, so it is the last of the three to
        // see each message.
        ktvpokertest::CHeadlessFramework::RootWindow()->RegisterWindowMessageCallback(spLobby);
        // Queued together: the logout is there before the login's handler posts the dashboard's turn.
        std::vector<std::pair<int, CKtvVariant>> vecBatch;
        for (int nId : c.vecPosted)
            vecBatch.emplace_back(nId, CKtvVariant());
        // In the second case the queue runs login, logout, then the dashboard's turn, which the
        // login's handler posts behind the other two. By that turn the user is logged out, and
        // nothing starts.
        pBoss->BroadcastFrameworkMessages(vecBatch);
        // The turn is posted by the login itself, so it comes in both cases; only what it does
        // differs. The recorder sees it after the manager, so the start count is final once this
        // wait ends.
        EXPECT_EQ(m_spRecorder->WaitFor(Manager::START_DASHBOARD_AFTER_LOGIN, nTurnsBefore + 1, 5s).size(),
                  nTurnsBefore + 1)
            << c.pszName << ": the dashboard's turn comes";
        ktvpokertest::CHeadlessFramework::RootWindow()->UnregisterWindowMessageCallback(spLobby);
        EXPECT_EQ(spLobby->m_nStartsAtLogin.load(), 0) << c.pszName << ": the lobby handled the login first";
        EXPECT_EQ(Count(m_spJournal->started, Manager::SERVICE_DASHBOARD_VIEW) - nBefore, c.nStarts) << c.pszName;
        // Whatever the dashboard's turn posted comes before the marker.
        pBoss->PostMessageRootWindow(nullptr, MARKER, CKtvVariant());
        // Messages are handed out in the order they were posted, so once the marker has arrived, a
        // request posted during the dashboard's turn has been recorded too and can be counted
        // without waiting.
        m_spRecorder->WaitFor(MARKER, nMarkersBefore + 1, 5s);
        const size_t nViewsAsked = m_spRecorder->WaitFor(WIDGETS_CHANGED, 0, 0s).size() - nViewsAskedBefore;
        EXPECT_EQ(nViewsAsked, static_cast<size_t>(c.nStarts)) << c.pszName << ": the view looks again";
        // Leaves the manager logged out for the next case. After the second case this is a
        // repeated logout.
        m_pManager->OnWindowMessageCallback(nullptr, LOGGED_OUT, CKtvVariant());
    }
}

TEST_F(TalvekPokerManagerMessagesTest, IdleLogoutComesOnlyAfterMoreThanTheTimeOutOnTheMonotonicClock)
{
    std::atomic<int> nLogouts{0};
    auto spListener = libzarn::CEventListener::Create(Manager::EVENT_USER_LOGOUT_INITIATED,
                                                      [&](libzarn::IEvent*) { ++nLogouts; });
    m_pManager->AddEventListener(spListener);
    m_pManager->OnWindowMessageCallback(nullptr, 108993, CKtvVariant());
    // The steps of the clock below are worked out against this default, so the test stops here if
    // it is a different value.
    ASSERT_EQ(3600u, m_pManager->GetInactivityTimeout());

    // Exactly the time-out: no logout. Input resets the count.
    m_nNow += 3000;
    m_pManager->ResetInactivityTimeout();
    // The reset came at 103000 and the clock now stands at 106600: exactly 3600 have passed, and
    // only more than that counts as idle.
    m_nNow += 3600;
    m_juggler.AdvanceTime(Manager::INACTIVITY_CHECK_MS);
    // A clock that went back (a wall clock would) counts as no time at all.
    m_nNow -= 50000;
    // The clock has gone from 106600 to 56600, which is before the reset at 103000. A plain
    // unsigned subtraction would give a huge idle time and log the user out at once.
    m_juggler.AdvanceTime(Manager::INACTIVITY_CHECK_MS);
    // Nothing can be waited for when nothing should happen, so the pause gives a wrongly posted
    // logout time to arrive before the counts are checked.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(0, nLogouts.load());
    EXPECT_EQ(0u, m_spRecorder->WaitFor(109041, 100, 0ms).size());

    m_pManager->ResetInactivityTimeout();
    // The reset was at 56600 and the clock now stands at 60201, so 3601 have passed, one more than
    // the time-out.
    m_nNow += 3601;
    m_juggler.AdvanceTime(Manager::INACTIVITY_CHECK_MS);
    // The check asks the message thread for the logout, which dispatches the event there.
    ASSERT_EQ(1u, m_spRecorder->WaitFor(109041, 1, 5s).size());
    // Waits at most 500 times 10 ms, 5 seconds in all, and stops as soon as the listener has
    // counted the event.
    for (int i = 0; i < 500 && nLogouts.load() == 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(1, nLogouts.load());
    // The timer stopped itself: no second logout.
    m_nNow += 10000;
    // Five check periods pass at once with the clock far beyond the time-out, so a timer that was
    // still running would ask for another logout.
    m_juggler.AdvanceTime(5 * Manager::INACTIVITY_CHECK_MS);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(1u, m_spRecorder->WaitFor(109041, 100, 0ms).size());
    // The listener refers to the local counter, while the manager lives on until TearDown, so it
    // is removed before the counter goes.
    m_pManager->RemoveEventListener(spListener);
}

TEST_F(TalvekPokerManagerMessagesTest, BalancePollingIntervalFloorAndRearming)
{
    struct SCase {
        const char* pszConfig;
        uint32_t nInterval;
    };
    // Values under 30, negative ones included, turn polling off with 0, and 30 itself is accepted.
    // A number given as text is read as a number. 99999999999 does not fit in 32 bits and is held
    // at 86400 instead of wrapping.
    for (const SCase& c : {SCase{R"({"getBalancePollingTimeInterval":29})", 0},
                           SCase{R"({"getBalancePollingTimeInterval":30})", 30},
                           SCase{R"({"getBalancePollingTimeInterval":"45"})", 45},
                           SCase{R"({"getBalancePollingTimeInterval":-5})", 0},
                           SCase{R"({"getBalancePollingTimeInterval":99999999999})", 86400}}) {
        // The table announces the new configuration itself; the recorder, after the manager, sees it last.
        m_spRecorder->Clear();
        ASSERT_TRUE(AppConfig()->Update(c.pszConfig));
        // The recorder was cleared just before the update, so this waits for the new announcement
        // and is not met by one left from the previous case.
        ASSERT_FALSE(m_spRecorder->WaitFor(208194, 1, 5s).empty());
        EXPECT_EQ(c.nInterval, m_pManager->GetBalancePollingInterval()) << c.pszConfig;
    }
}

TEST_F(TalvekPokerManagerMessagesTest, OnlyHttpsLinksReachTheOpenerOrTheInAppBrowser)
{
    // The entries cover the forms a link may take in the configuration: a bare string, or a map
    // with the address under "url", "url_desktop" or "url_mobile". Two more carry a scheme that
    // must be refused.
    ASSERT_TRUE(AppConfig()->Update(R"J({
        "plain":"https://a.example/plain",
        "mapped":{"url":"https://a.example/mapped","title":"T","external":false},
        "desktop":{"url_desktop":"https://a.example/desktop"},
        "mobile":{"url_mobile":"https://a.example/mobile"},
        "insecure":"http://a.example/insecure",
        "script":{"url":"javascript:alert(1)"}})J"));
    // Four of these eleven open. A text that is no configured id but is itself an https address is
    // opened as it stands; one with an empty host or a space in it is refused, as are other
    // schemes and unknown ids.
    for (const char* pszId : {"plain", "desktop", "mobile", "insecure", "script", "https://b.example/id",
                              "file:///etc/passwd", "https://", "https:///x", "https://a b", "unknown"})
        m_pManager->OpenLink(pszId, false);
    EXPECT_EQ((std::vector<std::string>{"https://a.example/plain", "https://a.example/desktop",
                                        "https://a.example/mobile", "https://b.example/id"}),
              Opened());
    // This entry says "external": false, so the manager posts a message for the in-app browser and
    // the opener's list stays at four.
    m_pManager->OpenLink("mapped", false);
    const auto urls = m_spRecorder->WaitFor(210343, 1, 5s);
    ASSERT_EQ(1u, urls.size());
    EXPECT_EQ(4u, Opened().size()) << "not external: the in-app browser's message";

    // A server deep link: handled only when its id is the oldest pending request.
    m_pManager->AddPendingDeeplinkRequest(1);
    m_pManager->AddPendingDeeplinkRequest(2);
    CKtvVariant second;
    second.AddToMap("id", 2);
    CKtvVariant record;
    record.AddToMap("link", "https://c.example/two");
    record.AddToMap("view", "plain");
    second.AddToMap("deeplink", record);
    // The pending list is 1, 2, so the answer to 2 comes too early and is ignored: both requests
    // stay and nothing opens.
    m_pManager->OnDeeplinkResponseHandler(second);
    EXPECT_EQ(2u, m_pManager->GetPendingDeeplinkRequestCount());
    // The copy has to be independent of the original: its id and link are changed below, while the
    // original is sent once more and must still carry id 2 and the https link.
    CKtvVariant first = second;
    first.AddToMap("id", 1);
    record.AddToMap("link", "http://c.example/one");
    first.AddToMap("deeplink", record);
    // Request 1 is the oldest, so it leaves the list even though its http link is not opened. That
    // makes 2 the oldest, and the same answer that was ignored before is now taken.
    m_pManager->OnDeeplinkResponseHandler(first);
    m_pManager->OnDeeplinkResponseHandler(second);
    EXPECT_EQ(0u, m_pManager->GetPendingDeeplinkRequestCount());
    EXPECT_EQ("https://c.example/two", Opened().back()) << "the http one is dropped";
    EXPECT_EQ(5u, Opened().size());
}

// The library's way to links: the touch-end listener of link buttons and the link opener reach this manager.
TEST_F(TalvekPokerManagerMessagesTest, LinkButtonsAndTheLibrarysLinkOpenerOpenThroughTheManager)
{
    ASSERT_TRUE(AppConfig()->Update(R"J({"plain":"https://a.example/plain"})J"));
    std::shared_ptr<libzarn::CEventListener> spListener =
        CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener();
    ASSERT_TRUE(spListener);
    // The library hands out the manager's own listener and not a second one, so a link button
    // anywhere in the library ends in this manager.
    EXPECT_EQ(spListener, m_pManager->GetTounchEndForLinkOpenEventListener());
    std::shared_ptr<libzarn::CDisplayObject> spButton = libzarn::CDisplayObject::Create();
    spButton->AddEventListener(spListener);
    struct SCase {
        const char* pszKey; // null: a tag that is no map
        const char* pszValue;
        const char* pszOpened; // null: nothing opens
    };
    // A "linkId" is looked up in the configuration, where "plain" was stored above, while a "link"
    // is opened as given. An empty id, a map with neither key and a tag that is no map open
    // nothing.
    const SCase cases[] = {
        {"linkId", "plain", "https://a.example/plain"},
        {"link", "https://b.example/direct", "https://b.example/direct"},
        {"linkId", "", nullptr},
        {"other", "https://c.example/", nullptr},
        {nullptr, nullptr, nullptr},
    };
    for (const SCase& c : cases) {
        // The tag starts as a number and stays one in the last case, which checks that the
        // listener looks at the type before it searches for keys.
        CKtvVariant tag(5);
        if (c.pszKey) {
            tag = CKtvVariant(CKtvVariant::VariantMap());
            tag.AddToMap(c.pszKey, c.pszValue);
        }
        spButton->SetTag(tag);
        const size_t nBefore = Opened().size();
        // The listener runs inside this call, so the result can be checked straight away without
        // waiting for a message.
        spButton->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
        if (c.pszOpened) {
            ASSERT_EQ(Opened().size(), nBefore + 1) << c.pszValue;
            EXPECT_EQ(Opened().back(), c.pszOpened);
        } else {
            EXPECT_EQ(Opened().size(), nBefore) << (c.pszKey ? c.pszKey : "no map");
        }
    }
    // "linkId" wins over "link".
    CKtvVariant both{CKtvVariant::VariantMap()};
    both.AddToMap("link", "https://b.example/ignored");
    both.AddToMap("linkId", "plain");
    spButton->SetTag(both);
    spButton->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    EXPECT_EQ(Opened().back(), "https://a.example/plain");

    CKtvPokerLibApplicationFactory::OpenAppLink("https://d.example/from-library", false);
    EXPECT_EQ(Opened().back(), "https://d.example/from-library");
    EXPECT_FALSE(CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager()) << "multi-window mode";

    // After the manager has gone, the listener a button still holds and the opener do nothing.
    const size_t nOpened = Opened().size();
    // The button still holds the listener, so the listener object outlives its manager. TearDown
    // calls Destroy again, which therefore has to accept that no manager is left.
    Manager::Destroy();
    spButton->DispatchEventWith(libzarn::IDisplayObject::EVENT_TOUCH_END, false, nullptr);
    CKtvPokerLibApplicationFactory::OpenAppLink("https://d.example/late", false);
    EXPECT_EQ(Opened().size(), nOpened);
    EXPECT_FALSE(CKtvPokerLibApplicationFactory::GetAppTounchEndForLinkOpenEventListener());
}

// The server-notification presentation of the start-up definition reaches its table at initialisation.
TEST_F(TalvekPokerManagerMessagesTest, TheDefinitionsNotificationVariablesReachTheirTable)
{
    // The notification variables are read during initialisation, and SetUp has already initialised
    // with an empty definition, so a new manager is needed.
    Manager::Destroy();
    CKtvVariant variables;
    variables.AddToMap("serverNotificationsFilterActive", true);
    CKtvVariant::VariantVector allowed;
    // List items are shared pointers to variants, so the id is wrapped before it is added.
    allowed.push_back(std::make_shared<CKtvVariant>(7));
    variables.AddToMap("serverNotificationsFilterAllowedSubjectIds", CKtvVariant(std::move(allowed)));
    CKtvObject definition;
    definition.AddParameter("serverNotificationsVariables", variables);
    ASSERT_TRUE(Manager::GetInstance()->Initialize(definition));
    auto* pTable = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBServerNotificationHelperTable>(
        *Manager::GetInstance()->GetDatabase());
    ASSERT_NE(pTable, nullptr);
    // With the filter on and only 7 in the list, 7 passes and 8 does not. The second check matters
    // because a filter that was never switched on could let both through.
    EXPECT_TRUE(pTable->IsAllowedSubjectIdByFilter(7));
    EXPECT_FALSE(pTable->IsAllowedSubjectIdByFilter(8));
}

// A start-up messages service that says whether it runs.
class CStartupRow : public CRowService, public ktvpokerlib::IKtvPokerValidUserStartupService {
public:
    CStartupRow(std::shared_ptr<SRowJournal> spJournal, bool bActivated)
        : CRowService(Manager::SERVICE_USER_STARTUP, std::move(spJournal)), m_bActivated(bActivated)
    {
    }
    bool IsActivated() override { return m_bActivated; }

private:
    bool m_bActivated;
};

// The login asks for the notifications count only when no start-up messages service runs; one that runs asks
// for it itself when it is done.
TEST_F(TalvekPokerManagerMessagesTest, TheLoginAsksForTheNotificationsCountUnlessTheStartupMessagesRun)
{
    std::mutex mutex;
    int nRequests = 0;
    // The sink takes the place of the sending of requests and reports each one as sent. It refers
    // to the two locals above, so it is removed again at the end of the test.
    pokerapi::helpers::SetRequestSink([&](const CKtvObject&, const TKtvString<char>&, bool) {
        std::lock_guard<std::mutex> lock(mutex);
        ++nRequests;
        return true;
    });
    for (const bool bActivated : {true, false}) {
        // Each case needs a new manager, because the flag is fixed in the service when the factory
        // makes it.
        Manager::Destroy();
        auto spJournal = m_spJournal;
        Manager::SetServiceFactory(Manager::SERVICE_USER_STARTUP, [spJournal, bActivated](bool) {
            auto sp = std::make_shared<CStartupRow>(spJournal, bActivated);
            // The object is owned through its CRowService base, while the second pointer is cast
            // to the start-up interface. The two bases lie at different addresses within the
            // object, so one pointer cannot stand in for the other.
            return Manager::SServiceObject{std::shared_ptr<CRowService>(sp),
                                           static_cast<ktvpokerlib::IKtvPokerValidUserStartupService*>(sp.get())};
        });
        ASSERT_TRUE(Manager::GetInstance()->Initialize(CKtvObject()));
        // Only the return value matters here. The temporary gives the call somewhere to store the
        // pointer and lives until the end of the statement.
        ASSERT_TRUE(Manager::GetInstance()->QueryService(ktvpokerlib::IKtvPokerValidUserStartupService::IID,
                                                         std::make_unique<void*>().get()));
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set to zero after initialisation, so that only requests made by the login are
            // counted.
            nRequests = 0;
        }
        Manager::GetInstance()->OnWindowMessageCallback(nullptr, 108993, CKtvVariant());
        // The login was handled by a direct call, so its request, if there is one, has already
        // reached the sink and no waiting is needed.
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(nRequests, bActivated ? 0 : 1) << (bActivated ? "activated" : "not activated");
    }
    pokerapi::helpers::SetRequestSink(nullptr);
}

// An in-app browser that records the pages it is asked to show.
class CBrowserRow : public TRowService<IInAppWebBrowserService> {
public:
    explicit CBrowserRow(std::shared_ptr<SRowJournal> spJournal)
        : TRowService(Manager::SERVICE_IN_APP_BROWSER, std::move(spJournal))
    {
    }
    void OnGameModuleDestroyed(libzarn::IEvent*) override {}
    void OnGameModuleReady(libzarn::IEvent*) override {}
    void CloseOpenedGameModule() override {}
    void ShowWebView(const TKtvString<char>& strUrl, const TKtvString<char>& strTitle) override
    {
        m_vecShown.push_back(std::string(strUrl.c_str()) + "|" + strTitle.c_str());
    }
    std::vector<std::string> m_vecShown;
};

TEST_F(TalvekPokerManagerMessagesTest, AnInAppPageIsShownByTheBrowserOnADesktop)
{
    // Stays null until the manager makes the row and the factory fills it in. The factory refers
    // to this local, so the test destroys the manager and clears the factory before it returns.
    std::shared_ptr<CBrowserRow> spBrowser;
    Manager::Destroy();
    auto spJournal = m_spJournal;
    Manager::SetServiceFactory(Manager::SERVICE_IN_APP_BROWSER, [spJournal, &spBrowser](bool) {
        spBrowser = std::make_shared<CBrowserRow>(spJournal);
        return Manager::SServiceObject{spBrowser,
                                       static_cast<IInAppWebBrowserService*>(spBrowser.get())};
    });
    ASSERT_TRUE(Manager::GetInstance()->Initialize(CKtvObject()));
    Manager* pManager = Manager::GetInstance();
    auto Open = [pManager](const char* pszPayload) {
        pManager->OnWindowMessageCallback(nullptr, 210343, ktvpokertest::Json(pszPayload));
    };
    Open(R"({"url": "https://a.example/before"})");
    pManager->OnWindowMessageCallback(nullptr, 108199, CKtvVariant());
    ASSERT_TRUE(spBrowser) << "the browser comes with the lobby";
    EXPECT_EQ(spBrowser->m_vecShown, (std::vector<std::string>{"https://a.example/before|"}))
        << "the page asked for before the browser, once it is there";
    // The page held back earlier has been checked, so the list is emptied to keep it out of the
    // comparison at the end.
    spBrowser->m_vecShown.clear();

    // Of the five pages asked for from here on, two are shown. The one without an address, the
    // http one and the one asked for under another device type never reach the browser.
    Open(R"({"url": "https://a.example/page", "title": "Cashier"})");
    Open(R"({"url": "https://a.example/untitled"})");
    Open(R"({"title": "no url"})");
    Open(R"({"url": "http://a.example/plain"})");
    // The device type is set for the whole process and not for this manager, so it goes back to 0
    // right after the one page that needs it.
    libzarn::CDevice::SetDeviceTypeForTesting(2);
    Open(R"({"url": "https://a.example/touch"})");
    libzarn::CDevice::SetDeviceTypeForTesting(0);
    EXPECT_EQ(spBrowser->m_vecShown,
              (std::vector<std::string>{"https://a.example/page|Cashier", "https://a.example/untitled|"}));
    Manager::Destroy();
    Manager::SetServiceFactory(Manager::SERVICE_IN_APP_BROWSER, nullptr);
}

// The login can be through, and a start-up link's page answered, before the lobby has loaded: the page waits for
// the browser that comes with the lobby (the newest alone, shown once); a logout before drops it.
TEST_F(TalvekPokerManagerMessagesTest, APageAskedForBeforeTheLobbyLoadedIsShownOnceItsBrowserIsThere)
{
    struct SCase {
        const char* pszName;
        std::vector<std::pair<int, const char*>> vecSteps; // message, its payload (JSON, or none)
        std::vector<std::string> vecShown;
    };
    constexpr int LOGGED_IN = 108993, LOGGED_OUT = 108992, LOBBY_LOADED = 108199, PAGE = 210343;
    const char* const pszA = R"({"url": "https://a.example/a", "title": "Cashier"})";
    const char* const pszB = R"({"url": "https://a.example/b"})";
    // With two pages before the lobby, b takes the place of a in the single held slot, so only b
    // is shown. With one before and one after, a is shown when the lobby loads and b goes straight
    // to the browser, so both appear in order.
    const std::vector<SCase> vecCases = {
        {"the lobby loads first", {{LOGGED_IN, nullptr}, {LOBBY_LOADED, nullptr}, {PAGE, pszA}},
         {"https://a.example/a|Cashier"}},
        {"logged in and answered before the lobby", {{LOGGED_IN, nullptr}, {PAGE, pszA}, {LOBBY_LOADED, nullptr}},
         {"https://a.example/a|Cashier"}},
        {"two pages before the lobby", {{PAGE, pszA}, {PAGE, pszB}, {LOBBY_LOADED, nullptr}},
         {"https://a.example/b|"}},
        {"one held, one after", {{PAGE, pszA}, {LOBBY_LOADED, nullptr}, {PAGE, pszB}},
         {"https://a.example/a|Cashier", "https://a.example/b|"}},
        {"a logout before the lobby", {{LOGGED_IN, nullptr}, {PAGE, pszA}, {LOGGED_OUT, nullptr}, {LOBBY_LOADED, nullptr}},
         {}},
    };
    auto spJournal = m_spJournal;
    for (const SCase& c : vecCases) {
        // Browser and manager are new for each case, so neither a shown page nor a held one can
        // pass from one case to the next.
        std::shared_ptr<CBrowserRow> spBrowser;
        Manager::Destroy();
        Manager::SetServiceFactory(Manager::SERVICE_IN_APP_BROWSER, [spJournal, &spBrowser](bool) {
            spBrowser = std::make_shared<CBrowserRow>(spJournal);
            return Manager::SServiceObject{spBrowser, static_cast<IInAppWebBrowserService*>(spBrowser.get())};
        });
        ASSERT_TRUE(Manager::GetInstance()->Initialize(CKtvObject()));
        Manager* pManager = Manager::GetInstance();
        // The steps are direct calls made in the order listed, so whatever they show is in the
        // browser's list when the loop ends.
        for (const auto& [nId, pszPayload] : c.vecSteps)
            pManager->OnWindowMessageCallback(nullptr, nId, pszPayload ? ktvpokertest::Json(pszPayload) : CKtvVariant());
        ASSERT_TRUE(spBrowser) << c.pszName;
        EXPECT_EQ(spBrowser->m_vecShown, c.vecShown) << c.pszName;
    }
    Manager::Destroy();
    Manager::SetServiceFactory(Manager::SERVICE_IN_APP_BROWSER, nullptr);
}

// A one-window mode manager that only records the boxes it is asked to show.
class CRecordingOneWindow : public CTalvekAppOneWindowModeManager {
public:
    // Reports success without setting anything up, which is enough for the slot to accept this
    // object as its manager.
    bool Initialize(bool) override { return true; }
    bool ShowModalMessageBox(const SModalMessageBoxShowData& data) override
    {
        m_vecTexts.emplace_back(data.strText.c_str());
        // Answers the box at once with 0, as if it had been closed right away, so the caller's
        // result function still runs exactly once.
        if (data.pResultFunc)
            (*data.pResultFunc)(0, CKtvVariant());
        // Whoever shows the box owns the result function and has to free it after the call.
        // Deleting a null pointer does nothing, so no check is needed.
        delete data.pResultFunc;
        return true;
    }
    std::vector<std::string> m_vecTexts;
};

TEST_F(TalvekPokerManagerMessagesTest, ASystemNotificationForTheLobbyIsShownByTheOneWindowItself)
{
    ktvpokertest::CScopedDefaultLocalizer localizer;
    localizer.Labels({{"srv.notify.subject.3", "Subject three"}, {"srv.notify.body.4", "Body {0} of {1}"}});
    // Wraps the payload in a notification record tagged "notify" plus the given sub-kind and
    // passes it to the manager. The result is 0 when the manager dealt with it and -1 when it was
    // handed on.
    auto Notify = [this](const char* pszSubKind, const char* pszPayLoad) {
        auto spRecord = std::make_shared<CKtvVariant>();
        CKtvVariant data;
        CKtvVariant::VariantVector tags{std::make_shared<CKtvVariant>("notify"),
                                        std::make_shared<CKtvVariant>(pszSubKind)};
        data.AddToMap("tags", CKtvVariant(std::move(tags)));
        data.AddToMap("payLoad", ktvpokertest::Json(pszPayLoad));
        spRecord->AddToMap("data", data);
        return m_pManager->OnWindowMessageCallback(nullptr, 108996, CKtvVariant(spRecord));
    };
    // The two numbers in "msg" choose the subject and body labels, and "ph" fills the body's
    // places: 3 and 4 with "1" and "2" give "Body 1 of 2".
    const char* pszLobby = R"({"popup":{"type":"modal","scope":["lobby"]},"msg":[3,4],"props":{"ph":["1","2"]}})";
    EXPECT_EQ(-1, Notify("system", pszLobby)) << "multi-window mode: handed on";

    std::shared_ptr<CRecordingOneWindow> spOneWindow = std::make_shared<CRecordingOneWindow>();
    // The factory hands the slot the same object that the test keeps, so the recorded texts can be
    // read here while the slot uses it.
    CTalvekOneWindowModeSlot::SetManagerFactory([spOneWindow] { return spOneWindow; });
    ASSERT_TRUE(CTalvekOneWindowModeSlot::Create());
    struct SCase {
        const char* pszSubKind;
        const char* pszPayLoad;
        const char* pszShown; // null: handed on
    };
    // The second case has no body number, so its subject is shown instead. The cases that show
    // nothing each miss one condition: the scope, the popup type, an empty scope, an empty "msg",
    // no popup at all, or the sub-kind.
    const SCase cases[] = {
        {"system", pszLobby, "Body 1 of 2"},
        {"system", R"({"popup":{"type":"modal","scope":["all"]},"msg":[3]})", "Subject three"},
        {"system", R"({"popup":{"type":"modal","scope":["tables"]},"msg":[3]})", nullptr},
        {"system", R"({"popup":{"type":"flash","scope":["lobby"]},"msg":[3]})", nullptr},
        {"system", R"({"popup":{"type":"modal","scope":[]},"msg":[3]})", nullptr},
        {"system", R"({"popup":{"type":"modal","scope":["lobby"]},"msg":[]})", nullptr},
        {"system", R"({"msg":[3]})", nullptr},
        {"balance", pszLobby, nullptr},
    };
    for (const SCase& c : cases) {
        const size_t nBefore = spOneWindow->m_vecTexts.size();
        EXPECT_EQ(c.pszShown ? 0 : -1, Notify(c.pszSubKind, c.pszPayLoad)) << c.pszPayLoad;
        if (c.pszShown) {
            ASSERT_EQ(spOneWindow->m_vecTexts.size(), nBefore + 1) << c.pszPayLoad;
            EXPECT_EQ(spOneWindow->m_vecTexts.back(), c.pszShown);
        } else {
            EXPECT_EQ(spOneWindow->m_vecTexts.size(), nBefore) << c.pszPayLoad;
        }
    }
    // The slot and its factory are shared by the whole process. Without this the next test would
    // begin in one-window mode with this recorder in place.
    CTalvekOneWindowModeSlot::Release();
    CTalvekOneWindowModeSlot::SetManagerFactory(nullptr);
}

TEST_F(TalvekPokerManagerMessagesTest, ASynchronisedLanguageIsTakenOnlyAsALocaleName)
{
    ktvpokertest::CScopedDefaultLocalizer localizer;
    auto* pSettings = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(*m_pManager->GetDatabase());
    ASSERT_NE(nullptr, pSettings);
    // A value that is missing or not a string reads as empty, so a damaged setting shows up as a
    // failed comparison.
    auto Language = [&] {
        CKtvVariant value;
        return pSettings->GetValue("language", value) && value.GetType() == CKtvVariant::Type::STRING
                   ? std::string(value.AsString().c_str())
                   : std::string();
    };
    // Calls the manager directly, so these switches never reach the recorder. Only changes that
    // the settings table announces itself are counted there.
    auto Switch = [&](const char* pszLanguage) {
        CKtvVariant payload;
        payload.AddToMap("language", pszLanguage);
        m_pManager->OnWindowMessageCallback(nullptr, 108694, payload);
    };
    pSettings->SetValue("language", CKtvVariant("de_DE"));
    // The table announces the change itself; once the recorder (registered after the manager) has it, so has the
    // manager, before the lobby was loaded.
    ASSERT_FALSE(m_spRecorder->WaitFor(108694, 1, 5s).empty());
    // The name has a valid form, as its second use below shows, so it is only the unloaded lobby
    // that holds the switch back.
    Switch("xx_YY");
    EXPECT_EQ("de_DE", Language()) << "nothing before the lobby is loaded";
    m_pManager->OnWindowMessageCallback(nullptr, 108199, CKtvVariant());
    // The name becomes part of a file path, as in cache:/assets/language/de_DE.txt, so only the
    // form of two small letters, an underscore and two capitals passes. Path parts, a single
    // letter, wrong case, a hyphen and an empty name all leave the setting at de_DE.
    for (const char* pszBad : {"../../../etc/passwd", "en_US/../../x", "e", "EN_us", "en-US", ""}) {
        Switch(pszBad);
        EXPECT_EQ("de_DE", Language()) << pszBad;
    }
    // A locale without a file anywhere: the setting falls back.
    Switch("xx_YY");
    EXPECT_EQ("en_US", Language());
    // The fall-back is announced too; the manager has handled it before the localizer goes.
    EXPECT_EQ(2u, m_spRecorder->WaitFor(108694, 2, 5s).size());
}

// With the supported languages as the start-up stores them (the bundle's own list of [name, locale] entries), a
// listed locale is switched to and one the list lacks is refused.
TEST_F(TalvekPokerManagerMessagesTest, TheLanguageSwitchTakesTheLocalesOfTheStartupsList)
{
    ktvpokertest::CScopedDefaultLocalizer localizer;
    CKtvObject startup;
    // The file is looked for beside the client's executable, so the test needs the built client
    // with its assets folder in place.
    startup.Deserialize((std::filesystem::path(KTV_CLIENT_EXECUTABLE).parent_path() / "assets/startup/startup.rdf.bin").c_str());
    CKtvVariant supported;
    ASSERT_TRUE(startup.GetParameter("appSupportedLanguagesList", supported));
    ASSERT_EQ(CKtvVariant::Type::VECTOR, supported.GetType());
    // Stored under the same name it has in the start-up file, which is where the manager's
    // language check finds the list.
    AppConfig()->AddCustomParameter("appSupportedLanguagesList", supported);
    auto* pSettings = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(*m_pManager->GetDatabase());
    ASSERT_NE(nullptr, pSettings);
    // The settings start empty (the fixture's own folders): the change is announced, and once the recorder
    // (registered after the manager) has it, so has the manager, before the lobby was loaded.
    pSettings->SetValue("language", CKtvVariant("de_DE"));
    ASSERT_FALSE(m_spRecorder->WaitFor(108694, 1, 5s).empty());
    m_pManager->OnWindowMessageCallback(nullptr, 108199, CKtvVariant());
    auto Switch = [&](const char* pszLanguage) {
        CKtvVariant payload;
        payload.AddToMap("language", pszLanguage);
        m_pManager->OnWindowMessageCallback(nullptr, 108694, payload);
    };
    auto Language = [&] {
        CKtvVariant value;
        return pSettings->GetValue("language", value) ? std::string(value.AsString().c_str()) : std::string();
    };
    auto Loaded = [&] { return std::string(localizer.Get()->GetLoadedLanguage().c_str()); };
    // fr_FR has a valid form, so it is the list that refuses it here. The test before stored no
    // list, and there the form of the name was enough.
    Switch("fr_FR");
    // No language file has been loaded at this point, so an empty name shows that the refused
    // switch did not even try.
    EXPECT_EQ("", Loaded()) << "not in the list";
    EXPECT_EQ("de_DE", Language()) << "a refused switch changes no setting";
    // Taken: its file is loaded, or, where no file is found, the setting falls back to en_US.
    Switch("en_US");
    EXPECT_TRUE(Loaded() == "en_US" || Language() == "en_US") << Loaded() << " " << Language();
    // A fall-back is announced too: the manager has handled it before the localizer goes.
    if (Loaded() != "en_US") {
        EXPECT_EQ(2u, m_spRecorder->WaitFor(108694, 2, 5s).size());
    }
}

// With a cached files service the switch asks it for the cache name of the language file and loads its answer (a
// refused request reads the copies directly as before: the other language tests run that way).
TEST_F(TalvekPokerManagerMessagesTest, TheLanguageSwitchAsksTheCachedFilesService)
{
    ktvpokertest::CScopedDefaultLocalizer localizer;
    auto* pSettings = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvCommonDBUserSettingsTable>(*m_pManager->GetDatabase());
    ASSERT_NE(nullptr, pSettings);
    // The manager ignores language switches until the lobby is loaded, so this comes before the
    // one under test.
    m_pManager->OnWindowMessageCallback(nullptr, 108199, CKtvVariant());
    const std::string strFile = m_upFolders->Root() + "/de_DE.txt";
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // manager loads it.
    std::ofstream(strFile) << "{\"lang.test\": \"Sprache\"}";
    {
        std::lock_guard<std::mutex> lock(m_spFileAnswers->mutex);
        // From here on the fake answers requests with this path instead of refusing them.
        m_spFileAnswers->strAnswer = strFile;
    }
    CKtvVariant payload;
    payload.AddToMap("language", "de_DE");
    // The fake calls back from inside RequestFile, so the file has been asked for, answered and
    // loaded by the time this call returns.
    m_pManager->OnWindowMessageCallback(nullptr, 108694, payload);
    {
        std::lock_guard<std::mutex> lock(m_spFileAnswers->mutex);
        // The whole list is compared, so this also shows that neither initialisation nor the
        // loading of the lobby asked for a file.
        EXPECT_EQ(m_spFileAnswers->requested, (std::vector<std::string>{"cache:/assets/language/de_DE.txt"}));
    }
    EXPECT_EQ("de_DE", std::string(localizer.Get()->GetLoadedLanguage().c_str()));
    // The load announces the language; the manager (registered before the recorder) has handled it once the
    // recorder has it, so before the localizer goes.
    EXPECT_FALSE(m_spRecorder->WaitFor(libzarn::ZRM_LANGUAGE_CHANGED, 1, 5s).empty());
}

} // namespace
