// The poker manager: the service registry by interface id for every group, failed and repeated creation,
// registration order, the shut-down order, and a shut-down while the root window is delivering a message.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <utility>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/db/CTalvekDB.h"
#include "client/manager/CTalvekPokerManager.h"
#include "client/tests/support/CScratchUserFolders.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/services/IKtvPokerLibService.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "pokerlib/utils/CKtvPokerTicketHelper.h"
#include "shared/variant/CKtvObject.h"

using Manager = CTalvekPokerManager;

namespace {

// Shared by the fixture and the fakes through a shared_ptr, so a record can still be read after
// the manager has deleted the services that wrote it. The list of names is guarded by the mutex;
// the message count is atomic because deliveries and the test's polling run on different threads.
struct SJournal {
    std::mutex mutex;
    std::vector<std::string> destroyed;
    std::atomic<int> nMessages{0};
    // Names are appended in call order, so the vector is the shut-down sequence itself. A service
    // destroyed twice would appear twice and break the comparison with the expected list.
    void Destroyed(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex);
        destroyed.push_back(name);
    }
};

// Stands in for a row of the service table. Its name is the row's number in decimal, which lets a
// test compare the journal with the manager's destroy order without knowing the concrete services.
class CFakeService : public ktvpokerlib::IKtvPokerLibService {
public:
    CFakeService(std::string name, bool bInit, std::shared_ptr<SJournal> spJournal)
        : m_strName(std::move(name)), m_bInit(bInit), m_spJournal(std::move(spJournal))
    {
    }
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        ++m_nMessages;
        // Counted before the sleep below: a test that polls this count sees the delivery while it
        // is still running, and can begin a shut-down in the middle of it.
        ++m_spJournal->nMessages;
        if (nId == SLOW_MESSAGE)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // With -1 the manager goes on to the next service, so one message adds one to the journal
        // for each registered service.
        return -1;
    }
    // With false the manager drops the service: its interface id is then not answered and it is
    // not among the registered ones.
    bool InitializeService(const CKtvVariant&) override { return m_bInit; }
    void DestroyService() override { m_spJournal->Destroyed(m_strName); }
    bool StartService() override { return bStart; }
    bool StopService() override { return true; }

    // The only id on which OnMessage sleeps, for 200 ms; other messages return at once, so the
    // remaining tests are not slowed.
    static constexpr int SLOW_MESSAGE = 777001;
    std::atomic<int> m_nMessages{0};
    bool bStart = true;

private:
    std::string m_strName;
    bool m_bInit;
    std::shared_ptr<SJournal> m_spJournal;
};

// Gives each row of the service table a fake factory, so the tests exercise the manager's own
// bookkeeping: which rows are made, in what order they are registered, and how they are destroyed.
class TalvekPokerManagerTest : public ktvpokertest::CFrameworkSuite {
protected:
    // The factories must be in place before Initialize, which already makes the first group. A
    // test that wants a failing or absent service replaces single factories after this and before
    // it calls Start.
    void SetUp() override
    {
        ktvpokertest::CFrameworkSuite::SetUp();
        m_upFolders = std::make_unique<ktvclienttest::CScratchUserFolders>();
        m_spJournal = std::make_shared<SJournal>();
        for (int i = 0; i < Manager::SERVICE_COUNT; ++i)
            Plug(static_cast<Manager::EService>(i), true);
    }
    // The observer goes first, since it may refer to a test's local variables. The manager is
    // destroyed while the scratch folders still exist. The factories are static and would
    // otherwise carry over into the next test. Destroy merely returns false when a test has
    // already shut the manager down.
    void TearDown() override
    {
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetPokerTicketHelper().SetLocalizerTakenObserverForTesting(nullptr);
        Manager::Destroy();
        for (int i = 0; i < Manager::SERVICE_COUNT; ++i)
            Manager::SetServiceFactory(static_cast<Manager::EService>(i), nullptr);
        m_upFolders.reset();
    }

    // Replaces the factory of one row. The lambda holds its own reference to the journal instead
    // of the fixture, and makes a new fake on each call. The returned pair is the owning pointer
    // and the raw interface pointer that QueryService is to hand out.
    void Plug(Manager::EService service, bool bInit)
    {
        auto spJournal = m_spJournal;
        Manager::SetServiceFactory(service, [service, bInit, spJournal](bool) {
            auto sp = std::make_shared<CFakeService>(std::to_string(service), bInit, spJournal);
            return Manager::SServiceObject{sp, sp.get()};
        });
    }

    // Needs both a true result and a non-null pointer, so an answer without an object counts as
    // not found.
    static bool Query(Manager::EService service)
    {
        void* p = nullptr;
        return Manager::GetInstance()->QueryService(Manager::GetServiceIID(service), &p) && p;
    }

    // A failed ASSERT in here returns only from Start; the calling test is marked as failed but
    // still runs on.
    static void Start()
    {
        CKtvObject definition;
        ASSERT_TRUE(Manager::GetInstance()->Initialize(definition));
    }

    std::shared_ptr<SJournal> m_spJournal;
    std::unique_ptr<ktvclienttest::CScratchUserFolders> m_upFolders;
};

// Walks through the four creation steps and checks the whole table around each one, so a service
// made too early is caught as well as one that is missing.
TEST_F(TalvekPokerManagerTest, EveryInterfaceIdAnswersOnlyOnceItsGroupExists)
{
    using M = Manager;
    const std::vector<std::vector<M::EService>> groups = {
        {M::SERVICE_CACHED_FILES, M::SERVICE_TEXTURES, M::SERVICE_SOUNDS, M::SERVICE_TABLES_MANAGER,
         M::SERVICE_ACHIEVEMENTS, M::SERVICE_DEEPLINK, M::SERVICE_USER_STARTUP},
        {M::SERVICE_TILING, M::SERVICE_DETACHED_MTT_LOBBY, M::SERVICE_IN_APP_BROWSER},
        {M::SERVICE_CIP, M::SERVICE_JURISDICTION, M::SERVICE_NEW_TICKET_AWARD, M::SERVICE_TOURNAMENT_MONITOR,
         M::SERVICE_APP_RATING, M::SERVICE_TABLE_CHAT, M::SERVICE_GLOBAL_THEME},
        {M::SERVICE_PROMOTIONS, M::SERVICE_PROMO_PACKAGE, M::SERVICE_DASHBOARD_VIEW, M::SERVICE_PROMOTION_GAMES,
         M::SERVICE_PROMO_BANNERS},
    };
    // Matched to the groups above by index: triggers[g] must create exactly the services of
    // groups[g]. A new group needs an entry in both lists, at the same position.
    const std::vector<std::function<void()>> triggers = {
        [] { Start(); },
        [] { Manager::GetInstance()->TryInitializeAppOneWindowModeTiling(); },
        [] { Manager::GetInstance()->CreateConfigurationServices(); },
        [] { Manager::GetInstance()->CreatePromotionServices(); },
    };
    void* p = nullptr;
    // The listener pool is in none of the groups, so it is asked for by its own id: refused here,
    // before Initialize, and answered after the last trigger.
    EXPECT_FALSE(Manager::GetInstance()->QueryService(ktvpokerlib::IHttpListenerPoolService::IID, &p));
    for (size_t g = 0; g < groups.size(); ++g) {
        // Starts at g, not at 0, because earlier groups already exist. Before the third trigger (g
        // = 2), for example, the configuration and promotion groups must be silent, while the
        // first two are no longer asked.
        for (size_t later = g; later < groups.size(); ++later)
            for (M::EService service : groups[later])
                EXPECT_FALSE(Query(service)) << "row " << service << " before group " << g + 1;
        triggers[g]();
        for (M::EService service : groups[g])
            EXPECT_TRUE(Query(service)) << "row " << service << " after group " << g + 1;
    }
    EXPECT_TRUE(Manager::GetInstance()->QueryService(ktvpokerlib::IHttpListenerPoolService::IID, &p));
    // Never created, not in the table, the one-window view of the tiling manager in multi-window mode.
    for (M::EService service : {M::SERVICE_HUD, M::SERVICE_BIOMETRIC, M::SERVICE_HAND_HISTORY_EXPORT})
        EXPECT_FALSE(Query(service));
    for (const char* pszIID : {"9ebfcc34-a46e-461a-80c9-0ec5c9c322b5", "00000000-0000-0000-0000-000000000000", ""})
        EXPECT_FALSE(Manager::GetInstance()->QueryService(pszIID, &p)) << pszIID;
    // These two rows have no interface id and so cannot be found through QueryService, which is
    // why they do not appear in the groups above.
    EXPECT_EQ(nullptr, M::GetServiceIID(M::SERVICE_LOGIN_MANAGER));
    EXPECT_EQ(nullptr, M::GetServiceIID(M::SERVICE_URI_SCHEME_DEEPLINK));
    // The library's lookup answers exactly as the manager does.
    void* pLib = nullptr;
    EXPECT_TRUE(CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(M::GetServiceIID(M::SERVICE_CIP), &pLib));
    EXPECT_TRUE(Manager::GetInstance()->QueryService(M::GetServiceIID(M::SERVICE_CIP), &p));
    // Comparing the addresses shows that both routes lead to the same object, not just that both
    // succeed.
    EXPECT_EQ(p, pLib);
    EXPECT_FALSE(CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(M::GetServiceIID(M::SERVICE_HUD), &pLib));
    EXPECT_TRUE(CKtvPokerLibApplicationFactory::GetAppDatabase());
}

TEST_F(TalvekPokerManagerTest, AFailedServiceLeavesNoTraceAndTheRestOfItsGroupIsMade)
{
    // Two different ways to be missing: achievements are made but fail to initialise, while sounds
    // have no factory at all. Both must be set before Start, which creates this group.
    Plug(Manager::SERVICE_ACHIEVEMENTS, false);
    Manager::SetServiceFactory(Manager::SERVICE_SOUNDS, nullptr); // not built: absent
    Start();
    EXPECT_FALSE(Query(Manager::SERVICE_ACHIEVEMENTS));
    EXPECT_FALSE(Query(Manager::SERVICE_SOUNDS));
    EXPECT_TRUE(Query(Manager::SERVICE_DEEPLINK));
    EXPECT_TRUE(Query(Manager::SERVICE_USER_STARTUP));
    // Cached files are held but never offered messages; with achievements failed and sounds absent, 5 remain.
    EXPECT_EQ(5u, Manager::GetInstance()->GetRegisteredServices().size());
}

// Each trigger may be called again at any stage of the start-up. Initialize also returns true the
// second time, as the ASSERT inside Start requires.
TEST_F(TalvekPokerManagerTest, RepeatedTriggersRegisterNothingTwice)
{
    Start();
    Start();
    auto* pManager = Manager::GetInstance();
    for (int i = 0; i < 2; ++i) {
        pManager->TryInitializeAppOneWindowModeTiling();
        pManager->CreateConfigurationServices();
        pManager->CreatePromotionServices();
        // Asks for creation straight from the current configuration, past the group triggers; rows
        // that already exist must be left alone here too.
        pManager->CreateServices(pManager->GetServicesConfiguration());
    }
    std::vector<ktvpokerlib::IKtvPokerLibService*> registered = pManager->GetRegisteredServices();
    // 24 rows are made; the cached files are not registered.
    EXPECT_EQ(23u, registered.size());
    // Equal pointers need not be neighbours in registration order, and adjacent_find sees only
    // neighbours, hence the sort. It works on the local vector and leaves the manager's order as
    // it is.
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(registered.end(), std::adjacent_find(registered.begin(), registered.end()));
}

// Removal fills the gap with the last entry instead of shifting the rest: A B C D without B
// becomes A D C. Registration order is therefore not kept after a removal, which also decides who
// hears a message next.
TEST_F(TalvekPokerManagerTest, UnregisteringFromTheMiddleMovesTheLastIntoItsPlace)
{
    Start();
    auto* pManager = Manager::GetInstance();
    std::vector<ktvpokerlib::IKtvPokerLibService*> before = pManager->GetRegisteredServices();
    // With three entries the last one is not the one removed, so its move to position 1 can be
    // seen. With only two, after[1] would not exist.
    ASSERT_GE(before.size(), 3u);
    pManager->UnregisterPokerLibService(before[1]);
    std::vector<ktvpokerlib::IKtvPokerLibService*> after = pManager->GetRegisteredServices();
    ASSERT_EQ(before.size() - 1, after.size());
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ(before.back(), after[1]);
    // Null is ignored: the list keeps its size.
    pManager->UnregisterPokerLibService(nullptr);
    EXPECT_EQ(after.size(), pManager->GetRegisteredServices().size());
}

// Compares the full journal with the manager's published order, so a service that is skipped,
// repeated or out of place fails the test.
TEST_F(TalvekPokerManagerTest, DestroyRunsInItsFixedOrderAndOnlyOnce)
{
    EXPECT_FALSE(Manager::Destroy()); // before Initialize
    Start();
    Manager::GetInstance()->TryInitializeAppOneWindowModeTiling();
    Manager::GetInstance()->CreateConfigurationServices();
    Manager::GetInstance()->CreatePromotionServices();
    EXPECT_TRUE(Manager::Destroy());
    EXPECT_EQ(nullptr, Manager::TryGetInstance());
    EXPECT_FALSE(Manager::Destroy());

    std::vector<std::string> expected;
    // The order also names three rows that no trigger creates; they have no fake and leave no
    // journal entry, so they are filtered out.
    for (Manager::EService service : Manager::GetDestroyOrder())
        if (service != Manager::SERVICE_HUD && service != Manager::SERVICE_BIOMETRIC &&
            service != Manager::SERVICE_HAND_HISTORY_EXPORT)
            expected.push_back(std::to_string(service));
    // Textures and sounds are not part of the published order. They go after everything in it,
    // textures first, so that they outlast the other services.
    expected.push_back(std::to_string(Manager::SERVICE_TEXTURES));
    expected.push_back(std::to_string(Manager::SERVICE_SOUNDS));
    EXPECT_EQ(expected, m_spJournal->destroyed);
    // The application database is reachable only while the manager lives.
    EXPECT_FALSE(CKtvPokerLibApplicationFactory::GetAppDatabase());
}

// Four threads keep broadcasting while the manager is shut down. Each fake takes 200 ms over the
// message and each sender pauses only 5 ms, so a delivery is nearly certain to be running when
// Destroy is called.
TEST_F(TalvekPokerManagerTest, MessagesReachTheRegisteredServicesAndStopAtDestroy)
{
    Start();
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    std::atomic<bool> bStop{false};
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&] {
            while (!bStop) {
                pBoss->BroadcastFrameworkMessage(CFakeService::SLOW_MESSAGE, CKtvVariant());
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    // Delivery does not happen on this thread, so the test polls for the first one. The deadline
    // makes a lost message a failure instead of an endless wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (m_spJournal->nMessages.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // EXPECT and not ASSERT from here on: leaving the test early would destroy threads that have
    // not been joined, which ends the whole process.
    EXPECT_GT(m_spJournal->nMessages.load(), 0);
    // A delivery is (very likely) in flight: Destroy waits for it, and nothing reaches a deleted service after.
    EXPECT_TRUE(Manager::Destroy());
    // Taken after Destroy while the senders are still running. They broadcast for another 100 ms,
    // and the count must not move; stopping them first would prove nothing.
    int nAtDestroy = m_spJournal->nMessages.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(nAtDestroy, m_spJournal->nMessages.load());
    bStop = true;
    for (std::thread& th : senders)
        th.join();
}

// 108204 asks for the promotion mini-games to be registered: only with a promotion games manager, and the message
// still goes on to every service.
TEST_F(TalvekPokerManagerTest, PromotionGamesAreRegisteredOnlyWithTheirManager)
{
    constexpr int PROMOTION_GAMES_MANAGER_INITIALIZED = 108204;
    Start();
    auto* pManager = Manager::GetInstance();
    const size_t nServices = pManager->GetRegisteredServices().size();
    // The count is compared with this starting value, because framework messages may have reached
    // the fakes during the start-up.
    const int nBefore = m_spJournal->nMessages.load();
    EXPECT_EQ(-1, pManager->OnWindowMessageCallback(nullptr, PROMOTION_GAMES_MANAGER_INITIALIZED, CKtvVariant()));
    EXPECT_EQ(nBefore + static_cast<int>(nServices), m_spJournal->nMessages.load());
    EXPECT_FALSE(pManager->RegisterPromotionGames());
    pManager->CreatePromotionServices();
    EXPECT_TRUE(pManager->RegisterPromotionGames());
}

// The definition's font substitutions reach the assets manager for the loaded language, and the configuration's
// arrival gives the library's ticket helper its five texts from the default localizer.
TEST_F(TalvekPokerManagerTest, FontSubstitutionsAndTheTicketTextsAreSetUp)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss->CreateLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    // The localizer is loaded before Initialize so that "fi" is the current language when the
    // substitutions are applied; the definition holds pairs for that language only.
    ASSERT_NE(nullptr, pLocalizer);
    ASSERT_TRUE(pLocalizer->LoadBuffer(R"({"lobby":{"ticketsView":{"expDayShort":"Exp.","expiresInLabel":"Ends in",
        "expiresInLessDaysValue":"{0} days","expiresInLessHoursValue":"{0} h"}}})", "fi", true));
    CKtvObject definition;
    CKtvVariant fonts;
    CKtvVariant pairs;
    CKtvVariant pair;
    // The expected shape is a map from language to a list of pairs, each pair being the font asked
    // for and then its replacement.
    pair.AddToVector(TKtvString<char>("TitleFont"));
    pair.AddToVector(TKtvString<char>("TitleFontFi"));
    pairs.AddToVector(pair);
    fonts.AddToMap("fi", pairs);
    definition.AddParameter("appFontsSubstitutionData", fonts);
    ASSERT_TRUE(Manager::GetInstance()->Initialize(definition));
    EXPECT_EQ("TitleFontFi", pBoss->GetSharedAssetsManager()->GetFontSubstitute("TitleFont"));

    Manager::GetInstance()->CreateConfigurationServices();
    // 7200 seconds ahead is less than a day, so the hours text is chosen: "{0} h" with 2 gives "2
    // h".
    const uint64_t nInTwoHours = static_cast<uint64_t>(ktvpokerlib::CDateTimeUtil::GetTimestamp() + 7200);
    auto& helper = ktvpokerlib::CKtvPokerLibHelpersCollection::GetPokerTicketHelper();
    EXPECT_EQ("Ends in", helper.GetExpirationLabelByTimestamp(nInTwoHours));
    EXPECT_EQ("2 h", helper.GetExpirationValueByTimestamp(nInTwoHours));
    // The language change of the load may still be on its way to the manager, which reads the localizer when it
    // handles it: the manager's message handling ends before the localizer goes, as at the application's exit.
    EXPECT_TRUE(Manager::Destroy());
    pBoss->RemoveLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
}

// A language change that the manager is handling when the shut-down begins: its handling holds the default
// localizer (the ticket texts are read from it on the window's thread), and is over once Destroy returns, so the
// localizer may go at once.
TEST_F(TalvekPokerManagerTest, ALanguageChangeBeingHandledIsOverWhenDestroyReturns)
{
    struct SLanguage {
        const char* pszName;
        const char* pszData;
        const char* pszLabel;
    };
    const SLanguage languages[] = {
        {"fi", R"({"lobby":{"ticketsView":{"expiresInLabel":"Ends in"}}})", "Ends in"},
        {"sv", R"({"lobby":{"ticketsView":{"expiresInLabel":"Slutar om"}}})", "Slutar om"},
    };
    // The rounds alternate between two languages whose labels differ. A label left over from the
    // round before is therefore wrong in this one and cannot pass as a fresh result.
    constexpr int kRounds = 20;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    auto& helper = ktvpokerlib::CKtvPokerLibHelpersCollection::GetPokerTicketHelper();
    std::mutex mutex;
    std::condition_variable cv;
    bool bArmed = false;
    bool bTaken = false;
    bool bClosing = false;
    int nTaken = 0;
    // The first reading after the arming waits, localizer in hand, until the shut-down is under way.
    helper.SetLocalizerTakenObserverForTesting([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!std::exchange(bArmed, false))
            return;
        ++nTaken;
        bTaken = true;
        cv.notify_all();
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return bClosing; });
    });
    int nRightTexts = 0;
    for (int n = 0; n < kRounds; ++n) {
        const SLanguage& language = languages[n % 2];
        libzarn::CLangLocalizer* pLocalizer = pBoss->CreateLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        ASSERT_TRUE(pLocalizer->LoadBuffer(language.pszData, language.pszName, true));
        CKtvObject definition;
        ASSERT_TRUE(Manager::GetInstance()->Initialize(definition));
        Manager::GetInstance()->CreateConfigurationServices();
        {
            // Armed only after the services are created, because creating the configuration group
            // also reads the ticket texts and would otherwise use up the one reading that is to
            // wait.
            std::lock_guard<std::mutex> lock(mutex);
            bArmed = true;
            bTaken = false;
            bClosing = false;
        }
        const CKtvVariant name(TKtvString<char>(language.pszName));
        ASSERT_TRUE(pBoss->BroadcastFrameworkMessage(libzarn::ZRM_LANGUAGE_CHANGED, name));
        {
            std::unique_lock<std::mutex> lock(mutex);
            // From here the handler is known to hold the localizer. It is released immediately
            // before Destroy, so the rest of its work overlaps with the shut-down.
            ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return bTaken; }));
            bClosing = true;
            cv.notify_all();
        }
        ASSERT_TRUE(Manager::Destroy());
        // The localizer is removed with no pause after Destroy. A handler still running at this
        // point would be reading a deleted object, so this order is the heart of the test.
        pBoss->RemoveLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
        const uint64_t nInTwoHours = static_cast<uint64_t>(ktvpokerlib::CDateTimeUtil::GetTimestamp() + 7200);
        // Asked after the localizer has gone: the right label shows that the handler finished
        // storing this round's text before Destroy returned.
        if (helper.GetExpirationLabelByTimestamp(nInTwoHours) == language.pszLabel)
            ++nRightTexts;
    }
    // The observer refers to this test's local variables and must be gone before they are.
    helper.SetLocalizerTakenObserverForTesting(nullptr);
    EXPECT_EQ(kRounds, nTaken);
    EXPECT_EQ(kRounds, nRightTexts);
}

// Services that change the list while a message is handed on: the rest of the message goes on by position over the
// changed list, exactly as a walk by index would.
class COrderService : public ktvpokerlib::IKtvPokerLibService {
public:
    // The string is held by reference and shared by all services of a round, so it must outlive
    // them; the tests declare it before the container of services.
    COrderService(char cName, std::string& strOrder) : m_cName(cName), m_strOrder(strOrder) {}
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override
    {
        // The letter is written before the action runs, so a service that removes itself still
        // appears in the order.
        m_strOrder += m_cName;
        if (fnOnMessage)
            std::exchange(fnOnMessage, nullptr)();
        return -1;
    }
    bool InitializeService(const CKtvVariant&) override { return true; }
    void DestroyService() override {}
    bool StartService() override { return true; }
    bool StopService() override { return true; }
    std::function<void()> fnOnMessage;

private:
    char m_cName;
    std::string& m_strOrder;
};

TEST_F(TalvekPokerManagerTest, AListChangedDuringAMessageIsWalkedOnByPosition)
{
    struct SCase {
        const char* what;
        char cActor;     // the service that changes the list
        char cTarget;    // the service it adds or removes
        bool bRegister;  // adds (else removes)
        const char* first;  // order of the message that changes the list
        const char* second; // order of the next message
    };
    // For the last two rows: A removes D, nothing has to move, and the walk ends after C. B adds E
    // at the end, position 4, which the walk has not yet reached, so E already hears the current
    // message.
    const SCase cases[] = {
        // ABCD; A removes B: the last (D) takes its place, the walk goes on at position 1.
        {"a later one removed", 'A', 'B', false, "ADC", "ADC"},
        // C removes A: D moves to position 0, already passed; the walk ends.
        {"an earlier one removed", 'C', 'A', false, "ABC", "DBC"},
        // B removes itself: D takes position 1, next comes C.
        {"itself removed", 'B', 'B', false, "ABC", "ADC"},
        {"the last removed", 'A', 'D', false, "ABC", "ABC"},
        {"one added", 'B', 'E', true, "ABCDE", "ABCDE"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string strOrder;
        std::map<char, std::unique_ptr<COrderService>> services;
        for (char cName : std::string("ABCDE"))
            services[cName] = std::make_unique<COrderService>(cName, strOrder);
        Manager* pManager = Manager::GetInstance();
        // E is made but not registered, so that it can be the one added in the last case.
        for (char cName : std::string("ABCD"))
            pManager->RegisterPokerLibService(services[cName].get());
        ktvpokerlib::IKtvPokerLibService* pTarget = services[c.cTarget].get();
        services[c.cActor]->fnOnMessage = [pManager, pTarget, c] {
            if (c.bRegister)
                pManager->RegisterPokerLibService(pTarget);
            else
                pManager->UnregisterPokerLibService(pTarget);
        };
        // Called directly, so the walk runs on this thread and the order is complete when the call
        // returns.
        pManager->OnWindowMessageCallback(nullptr, 1, CKtvVariant());
        EXPECT_EQ(c.first, strOrder);
        strOrder.clear();
        pManager->OnWindowMessageCallback(nullptr, 1, CKtvVariant());
        EXPECT_EQ(c.second, strOrder);
        // The same manager serves the next case, while these services are deleted at the end of
        // this one, so no pointer may stay in the list. Some are not registered at this point,
        // such as E in the removal cases.
        for (auto& [cName, upService] : services)
            pManager->UnregisterPokerLibService(upService.get());
    }
}

TEST_F(TalvekPokerManagerTest, EveryServiceHearsEachMessageOnceHoweverManyAreRegistered)
{
    // The counts include an empty list, which must simply deliver nothing.
    for (const size_t nServices : {size_t{0}, size_t{1}, size_t{32}, size_t{33}, size_t{40}}) {
        SCOPED_TRACE(nServices);
        std::string strOrder;
        std::vector<std::unique_ptr<COrderService>> services;
        Manager* pManager = Manager::GetInstance();
        std::string strExpected;
        for (size_t i = 0; i < nServices; ++i) {
            // Gives each service its own character: the largest count, 40, runs from '0' to 'W'.
            // Comparing the strings thus checks at once that each service is reached, only once,
            // and in registration order.
            const char cName = static_cast<char>('0' + i);
            services.push_back(std::make_unique<COrderService>(cName, strOrder));
            pManager->RegisterPokerLibService(services.back().get());
            strExpected += cName;
        }
        pManager->OnWindowMessageCallback(nullptr, 1, CKtvVariant());
        EXPECT_EQ(strExpected, strOrder);
        // Removes from the front, so the last entry keeps moving into the first place; removal
        // goes by pointer and is not disturbed by that.
        for (auto& upService : services)
            pManager->UnregisterPokerLibService(upService.get());
        strOrder.clear();
        pManager->OnWindowMessageCallback(nullptr, 1, CKtvVariant());
        EXPECT_EQ("", strOrder) << "none after all are gone";
    }
}

} // namespace
