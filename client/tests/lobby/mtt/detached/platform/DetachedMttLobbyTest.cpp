// Detached tournament lobbies with the real game modules manager and headless windows: one window per tournament
// (raised, not opened twice, also before it is ready), the open-windows limit, a window the user closes, a module
// that fails to show its tournament, disconnection; and the module: its cached definitions, the window size unless
// tiling is on, the title, the registration results one box at a time, the priority-errors box with its text per
// error, and the messages it consumes.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/lobby/mtt/CTalvekLobbyMttSpecific.h"
#include "client/lobby/mtt/detached/CDetachedSpecificMttLobbyService.h"
#include "client/lobby/mtt/detached/CMttSpecificLobbyGameModule.h"
#include "client/tests/lobby/gamesSelector/pages/mttGames/schedule/support/CScheduleTestBench.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/CStage.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/onewindow/IKtvPriorityErrorsBox.h"
#include "pokerlib/tests/platform/support/CHeadlessWindows.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeTilingManager.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/ui/buyin/CKtvPokerMttBuyInPopup.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"
#include "shared/variant/CKtvObject.h"

using namespace std::chrono_literals;
using Module = CMttSpecificLobbyGameModule;
using Service = CDetachedSpecificMttLobbyService;
using ktvpokertest::CHeadlessWindows;

namespace {

// Drives the detached lobby service end to end: a test asks it for a tournament, the modules
// manager makes a CTestDetachedModule through the registered Make, and the test gets that module
// back by tournament id with Find. The windows handle messages on their own threads while the test
// thread plays the main one, so checks first run frames with WaitUntil or empty a window's queue
// with DrainWindowMessages. The module registration, the parser, the parsed definitions, the
// static flags and the service query outlive a test, so SetUp puts each in a known state before
// the service starts. TearDown stops the service first, waits for modules and windows to go, and
// only then withdraws what they used.
libzarn::CGameModulesManager* Modules()
{
    return libzarn::CBoss::GetInstance()->GetGameModulesManager();
}

// Must be called on the thread that plays the main one, as it runs frames itself; a plain sleep
// here would never let the calls queued by the windows happen. It returns as soon as the condition
// holds, so a long timeout costs time only on failure.
bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 30s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    // The windows' calls for the main thread (titles, raising) run on its frames, as the application loop does them.
    while (std::chrono::steady_clock::now() < tpEnd) {
        if (fnDone())
            return true;
        libzarn::CBoss::GetInstance()->UpdateOnNextFrame();
        CHeadlessWindows::PumpEvents();
        std::this_thread::sleep_for(5ms);
    }
    // One last look, for a condition that came true during the final frame or sleep.
    return fnDone();
}

// Atomic so that the count holds whichever thread a module parses its definition on. SetUp puts it
// back to zero.
std::atomic<int> g_nDefinitionReads{0};

// The bundle's definition, read from beside the client the tests build; every read counted.
bool ReadBundleDefinition(const std::string& strPath, CKtvObject& out)
{
    // Counted before the path is checked, so a refused path is a read too.
    ++g_nDefinitionReads;
    const std::string strPrefix = "app:/";
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // test.
    if (strPath.rfind(strPrefix, 0) != 0)
        return false;
    // The part after the prefix is taken relative to the executable's folder: "app:/a/b.json"
    // becomes "a/b.json" in that folder. It has to stay relative, as joining an absolute path
    // would drop the folder.
    const std::filesystem::path file = std::filesystem::path(KTV_CLIENT_EXECUTABLE).parent_path() /
                                       strPath.substr(strPrefix.size());
    out.Deserialize(file.string().c_str());
    // Success is judged by the outcome: an object left without parameters counts as a definition
    // that could not be read.
    return !out.GetParameters().empty();
}

// A priority-errors box that records the codes it was told and whether it was shown.
class CRecordingPriorityErrors : public ktvpokerlib::IKtvPriorityErrorsBox {
public:
    // Needs only a container; the definition object is ignored, so the recorder works whatever the
    // bundle holds.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*) override
    {
        return container != nullptr;
    }
    bool GetVisible() const override { return m_bShown; }
    bool Show(bool bShow) override
    {
        m_bShown = bShow;
        return true;
    }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}
    // Zero stands for a code the box has no error for and is answered with false; any other value
    // is accepted. The code is recorded either way.
    bool SetCurrentErrorCode(int32_t nCode) override
    {
        m_vecCodes.push_back(nCode);
        return nCode != 0;
    }

    std::vector<int32_t> m_vecCodes;
    // Follows the last Show call. A test that sends several errors clears it between them,
    // otherwise an earlier error would pass for a later one.
    bool m_bShown = false;
};

// The module as the service makes it; its lobby view can be made to fail.
class CTestDetachedModule : public CMttSpecificLobbyGameModule {
public:
    // Static because the manager makes the module, leaving a test no instance to configure: set it
    // before the request that opens the window. Atomic because the view may be made on another
    // thread than the test's.
    static inline std::atomic<bool> ms_bFailView{false};
    // The library's own priority-errors box instead of the recording one.
    static inline std::atomic<bool> ms_bRealPriorityErrors{false};
    // Guards ms_vecMade, which Make fills and Find walks.
    static inline std::mutex ms_mutex;
    // Weak, so that the list does not keep a closed module alive. Entries are not removed; Find
    // passes over the expired ones.
    static inline std::vector<std::weak_ptr<CTestDetachedModule>> ms_vecMade;

    static std::shared_ptr<libzarn::IGameModule> Make()
    {
        auto spModule = std::make_shared<CTestDetachedModule>();
        std::lock_guard<std::mutex> lock(ms_mutex);
        ms_vecMade.push_back(spModule);
        return spModule;
    }
    // Walks the modules in the order they were made and returns the first live one with this id,
    // or null. After a close and a reopening, an old module that somebody still holds would be
    // found before the new one, so a test drops its own pointer before it reopens.
    static std::shared_ptr<CTestDetachedModule> Find(uint64_t nTournament)
    {
        std::lock_guard<std::mutex> lock(ms_mutex);
        for (const auto& wp : ms_vecMade)
            if (auto sp = wp.lock(); sp && sp->GetTournamentId() == nTournament)
                return sp;
        return nullptr;
    }
    // Null until the module has made its box, and for good when the library's own box is in use,
    // so callers check it.
    CRecordingPriorityErrors* Errors() const { return m_pErrors; }

protected:
    std::shared_ptr<CTalvekLobbyMttSpecific> MakeLobbyView() override
    {
        // A null view is how the failure is played: the module is made and registered as usual,
        // and fails only when it comes to build its lobby.
        return ms_bFailView ? nullptr : CMttSpecificLobbyGameModule::MakeLobbyView();
    }
    std::shared_ptr<ktvpokerlib::IKtvPriorityErrorsBox> MakePriorityErrorsBox() override
    {
        if (ms_bRealPriorityErrors)
            return CMttSpecificLobbyGameModule::MakePriorityErrorsBox();
        auto sp = std::make_shared<CRecordingPriorityErrors>();
        // Only a plain pointer is kept; the box belongs to whoever receives the returned one. It
        // is valid as long as that owner keeps the box, so it is read only through a live module.
        m_pErrors = sp.get();
        return sp;
    }

private:
    CRecordingPriorityErrors* m_pErrors = nullptr;
};

// Each test gets its own service, tournaments table and root recorder, on the framework and root
// window that CFrameworkSuite provides. Tests use different tournament ids, so a late message
// about one test's tournament does not fit another's.
class DetachedMttLobbyTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        // Offers the fake tiling manager only while m_bTiling is set, and answers false for every
        // other interface. The cast to the interface comes before the address goes through void**,
        // which cannot adjust a pointer later. The function holds this fixture, so TearDown has to
        // remove it.
        CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
            if (!m_bTiling || std::strcmp(pszIID, ktvpokerlib::IKtvPokerGameModulesTilingManager::IID) != 0)
                return false;
            *ppService = static_cast<ktvpokerlib::IKtvPokerGameModulesTilingManager*>(&m_tiling);
            return true;
        });
        ASSERT_TRUE(Localizer()->LoadBuffer(TEXTS, "en_US", true));
        // The counter and the parsed definitions are reset together: a definition left over from
        // an earlier test would be reused without a read, and the counts the tests expect would be
        // one short.
        g_nDefinitionReads = 0;
        Module::ClearParsedDefinitions();
        Module::SetDefinitionParser(&ReadBundleDefinition);
        CTestDetachedModule::ms_bFailView = false;
        CTestDetachedModule::ms_bRealPriorityErrors = false;
        // Takes away any registration under the module's name first, so that the manager makes the
        // test's subclass and Find can see the modules.
        Modules()->UnregisterGameModule(Module::GAME_MODULE_NAME);
        Modules()->RegisterGameModule(Module::GAME_MODULE_NAME, &CTestDetachedModule::Make);
        // The lobby holds the root window's stage, as in the client: every module made without a window gets its own.
        if (auto* pPrimary = dynamic_cast<libzarn::CStage*>(Root()->GetPrimaryStage())) {
            // The earlier state is kept so that TearDown gives the shared root stage back as it
            // was.
            m_bPrimaryWasInUse = pPrimary->IsInUse();
            pPrimary->SetInUse(true);
        }
        m_spRootRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
        Root()->RegisterWindowMessageCallback(m_spRootRecorder);
        // Comes last, when the module, its parser, the texts and the recorder are in place for the
        // first request.
        m_upService = std::make_unique<Service>();
        ASSERT_TRUE(m_upService->InitializeService(CKtvVariant()));
    }
    void TearDown() override
    {
        // The service may be missing here: a failed ASSERT in SetUp leaves before it is made, and
        // TearDown runs all the same.
        if (m_upService)
            m_upService->StopService();
        m_upService.reset();
        // The service knows nothing of the fillers, so they are destroyed by their ids; without
        // this the wait for zero modules would time out.
        for (long long llId : m_vecFillers)
            Modules()->DestroyGameModule(llId, true, false);
        // Modules go over the following frames, not at once. The registration and the parser stay
        // until then, since a module still opening could ask for its definition.
        EXPECT_TRUE(WaitUntil([] { return Modules()->GetActiveGameModulesCount() == 0; }));
        // The windows go with their render threads, whose last frames may still hold a window's objects: the texts
        // hear no language change after their stage is gone.
        EXPECT_TRUE(WaitUntil([] { return libzarn::CBoss::GetInstance()->GetWindowsManager()->GetWindowsCount() == 1; }));
        Modules()->UnregisterGameModule(Module::GAME_MODULE_NAME);
        Module::SetDefinitionParser(nullptr);
        Module::ClearParsedDefinitions();
        // What is still queued for the root window is delivered while the recorder is registered,
        // so nothing is left over for the next test.
        EXPECT_TRUE(ktvpokertest::DrainWindowMessages(Root()));
        Root()->UnregisterWindowMessageCallback(m_spRootRecorder);
        if (auto* pPrimary = dynamic_cast<libzarn::CStage*>(Root()->GetPrimaryStage()))
            pPrimary->SetInUse(m_bPrimaryWasInUse);
        Localizer()->LoadBuffer("{}", "en_US", true);
        // The query function points into this fixture and must be gone before the fixture is
        // destroyed.
        CKtvPokerLibApplicationFactory::SetServiceQuery(nullptr);
    }

    static libzarn::IWindow* Root() { return ktvpokertest::CHeadlessFramework::RootWindow(); }
    static libzarn::CLangLocalizer* Localizer()
    {
        return libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    }
    // The name is built from the id, 13301 giving "Detached13301", which is what the title checks
    // rely on. A tournament that was not pushed is unknown to the service.
    void Push(uint64_t nId) { m_db.Push(nId, "Detached" + std::to_string(nId), R"("time": 4102444800)"); }
    // Requested and shown: the window and its module.
    std::shared_ptr<CTestDetachedModule> OpenShown(uint64_t nId)
    {
        // The pending count reaches zero both when the window is shown and when it failed, so the
        // lookup afterwards tells the two apart. EXPECT is used since ASSERT cannot leave a
        // function that returns a value; callers test the pointer themselves.
        Push(nId);
        EXPECT_TRUE(m_upService->OpenTournamentView(nId));
        EXPECT_TRUE(WaitUntil([&] { return m_upService->GetPendingViewCount() == 0; }));
        auto sp = CTestDetachedModule::Find(nId);
        EXPECT_TRUE(sp);
        return sp;
    }
    // Null for a null module, so a failed OpenShown can be passed on without a check.
    static libzarn::IWindow* WindowOf(const std::shared_ptr<CTestDetachedModule>& sp)
    {
        return sp ? Modules()->GetGameModuleMainWindow(sp->GetGameId()) : nullptr;
    }
    // The full-screen box's text, "" while it shows none.
    static std::string BoxText(const std::shared_ptr<CTestDetachedModule>& sp)
    {
        // A missing module, a missing box and a hidden box all give the empty text.
        ktvpokerlib::CKtvFullScreenMsgBox* pBox = sp ? sp->GetFullScreenMsgBox() : nullptr;
        return pBox && pBox->IsShown() ? std::string(pBox->GetText().c_str()) : std::string();
    }
    // Reaches every window, each of which handles it on its own thread. A test drains the windows
    // it looks at before reading a result, above all when it expects that nothing happened.
    void Broadcast(int nId, const char* pszJson)
    {
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(nId, ktvpokertest::Json(pszJson));
    }
    long long AddFiller()
    {
        long long llId = Modules()->GenerateNextGameId();
        // Made on the root window, a filler counts towards the modules limit without opening a
        // window; zero means it was created.
        EXPECT_EQ(Modules()->CreateGameModule(llId, "detachedTestFiller", nullptr, Root()), 0);
        m_vecFillers.push_back(llId);
        return llId;
    }

    // The "{0}" is filled with the limit. TOURSTARTED is the only error code with a text under
    // "message", so other codes have to end in unregisterFailedMessage.
    static constexpr const char* TEXTS = R"({
        "schedule": {"lobby": "Lobby"},
        "registerButton": {"registerSuccessMessage": "Registered", "unregisterSuccessMessage": "Unregistered",
            "unregisterFailedMessage": "Not unregistered"},
        "commom": {"notification": {"maxAppWindowsReached": "At most {0} windows"}},
        "message": {"TOURSTARTED": "It has started"},
        "priorityErrors": {"message": "Set your limits", "selfExcluded": "You are self-excluded",
            "lossLimitExceeded": "Your loss limit is reached", "betLimitNotSet": "Set a bet limit"}})";

    ktvclienttest::CScheduleTestDatabase m_db;
    // The service query hands out the address of this member, so it has to live as long as a
    // module may ask for it.
    ktvpokertest::CFakeTilingManager m_tiling;
    // Whether a tiling manager can be found at all; whether it is active is set separately on
    // m_tiling.
    bool m_bTiling = false;
    bool m_bPrimaryWasInUse = false;
    std::shared_ptr<ktvpokertest::CMessageRecorder> m_spRootRecorder;
    std::unique_ptr<Service> m_upService;
    std::vector<long long> m_vecFillers;
};

TEST_F(DetachedMttLobbyTest, EachTournamentGetsOneWindowTitledWithItAndAnOpenOneIsRaised)
{
    auto spFirst = OpenShown(13301);
    ASSERT_TRUE(spFirst);
    libzarn::IWindow* pFirst = WindowOf(spFirst);
    ASSERT_TRUE(pFirst);
    EXPECT_NE(pFirst, Root()) << "a window of its own";
    // The title is set by a call queued for the main thread, so it arrives some frames after the
    // window is ready.
    EXPECT_TRUE(WaitUntil([&] { return CHeadlessWindows::Title(pFirst) == "Lobby (13301) - Detached13301"; }))
        << CHeadlessWindows::Title(pFirst);
    EXPECT_TRUE(m_upService->IsTournamentViewOpened(13301));
    EXPECT_EQ(m_upService->GetOpenedViewCount(), 1u);
    ASSERT_TRUE(spFirst->GetLobbyView());
    EXPECT_TRUE(spFirst->GetLobbyView()->IsDetached());

    auto spSecond = OpenShown(13302);
    ASSERT_TRUE(spSecond);
    EXPECT_NE(WindowOf(spSecond), pFirst);
    EXPECT_EQ(m_upService->GetOpenedViewCount(), 2u);
    // Asked again, the first comes to the front; nothing new opens.
    const size_t nModules = Modules()->GetActiveGameModulesCount();
    // The second window is made the key one explicitly, and the next line confirms it: otherwise
    // the first might be in front already and the raise would prove nothing.
    CHeadlessWindows::SetKeyWindow(WindowOf(spSecond));
    ASSERT_FALSE(CHeadlessWindows::IsKeyWindow(pFirst));
    EXPECT_TRUE(m_upService->OpenTournamentView(13301));
    EXPECT_TRUE(WaitUntil([&] { return CHeadlessWindows::IsKeyWindow(pFirst); }));
    EXPECT_EQ(Modules()->GetActiveGameModulesCount(), nModules);
    EXPECT_EQ(m_upService->GetOpenedViewCount(), 2u);
}

TEST_F(DetachedMttLobbyTest, RequestsAreRefusedOrDroppedWhereNoWindowMayOpen)
{
    struct SCase {
        const char* pszName;
        CKtvVariant payload;
    };
    // Only a positive whole number names a tournament. The text, the fraction and the map all
    // carry 13303, so reading them loosely would open its window.
    const SCase cases[] = {{"zero", CKtvVariant(0)}, {"text", CKtvVariant("13303")}, {"negative", CKtvVariant(-5)},
                           {"fraction", CKtvVariant(13303.5)}, {"map", ktvpokertest::Json(R"({"trid": 13303})")}};
    // The tournament is known, so a refusal below can come only from the payload and not from a
    // missing row.
    Push(13303);
    for (const SCase& c : cases) {
        // Zero means consumed: the message is the service's own even when its payload is refused.
        EXPECT_EQ(m_upService->OnMessage(nullptr, Service::GM_KTVPOKER_OPEN_DETACHED_TOURNAMENT_LOBBY, c.payload), 0)
            << c.pszName;
        EXPECT_FALSE(m_upService->IsTournamentViewOpened(13303)) << c.pszName;
    }
    // A tournament the tournaments table does not know makes no window, and no message.
    EXPECT_FALSE(m_upService->OpenTournamentView(13399));
    EXPECT_EQ(Modules()->GetActiveGameModulesCount(), 0u);
    EXPECT_FALSE(m_upService->IsTournamentViewOpened(13399));
    // Messages with a sender are not the service's.
    EXPECT_EQ(m_upService->OnMessage(Root()->GetPrimaryStage(), Service::GM_KTVPOKER_OPEN_DETACHED_TOURNAMENT_LOBBY,
                                     CKtvVariant(13303)),
              -1);
}

TEST_F(DetachedMttLobbyTest, TwoRequestsBeforeTheWindowIsReadyOpenOneWindow)
{
    Push(13304);
    ASSERT_TRUE(m_upService->OpenTournamentView(13304));
    EXPECT_TRUE(m_upService->IsTournamentViewOpened(13304)) << "pending counts as open";
    // No frame has run since the first request, so the window cannot be ready yet. The repeated
    // request still succeeds, and the module count of one shows that it joined the pending one.
    EXPECT_TRUE(m_upService->OpenTournamentView(13304));
    EXPECT_EQ(Modules()->GetActiveGameModulesCount(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return m_upService->GetOpenedViewCount() == 1; }));
    EXPECT_EQ(m_upService->GetPendingViewCount(), 0u);
    EXPECT_EQ(Modules()->GetActiveGameModulesCount(), 1u);
}

TEST_F(DetachedMttLobbyTest, AtTheModulesLimitTheRequestShowsTheLimitAndOpensNothing)
{
    Modules()->RegisterGameModule("detachedTestFiller", [] { return std::make_shared<CTestDetachedModule>(); });
    const int64_t llMaximum = CKtvPokerLibApplicationFactory::GetMaximumOpenedGameModulesCount();
    // The numbers below, and the "21" in the expected text, depend on this limit.
    ASSERT_EQ(llMaximum, 21);
    // Fillers on the root window: Initialize fails for them without a tournament, so they are made by hand.
    Modules()->UnregisterGameModule("detachedTestFiller");
    class CFiller : public CTestDetachedModule {
    public:
        bool Initialize(libzarn::CStage*, void*) override { return true; }
    };
    // Fillers do not go through Make, so they are not in ms_vecMade and Find cannot return one.
    Modules()->RegisterGameModule("detachedTestFiller", [] { return std::make_shared<CFiller>(); });
    auto spOpen = OpenShown(13305);
    ASSERT_TRUE(spOpen);
    // Stops at 20: the window of 13305 and 19 fillers. The request for 13306 then takes the last
    // place.
    while (static_cast<int64_t>(Modules()->GetActiveGameModulesCount()) < llMaximum - 1)
        AddFiller();
    Push(13306);
    // One more fits: 21 in all.
    EXPECT_TRUE(m_upService->OpenTournamentView(13306));
    // The service counts its own two windows only, while the manager counts 21 modules; the limit
    // is about the latter.
    ASSERT_TRUE(WaitUntil([&] { return m_upService->GetOpenedViewCount() == 2; }));
    ASSERT_EQ(static_cast<int64_t>(Modules()->GetActiveGameModulesCount()), llMaximum);
    // Cleared so that the one box expected below belongs to the refused request.
    m_spRootRecorder->Clear();
    Push(13307);
    EXPECT_FALSE(m_upService->OpenTournamentView(13307));
    EXPECT_FALSE(m_upService->IsTournamentViewOpened(13307));
    const auto boxes = m_spRootRecorder->WaitFor(Service::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(std::string(ktvpokerlib::dbread::String(boxes[0].payload.GetFromMap("text")).c_str()),
              "At most 21 windows");
    EXPECT_EQ(ktvpokerlib::dbread::Int(boxes[0].payload.GetFromMap("buttons")), 1);
    // An open one is still raised at the limit.
    EXPECT_TRUE(m_upService->OpenTournamentView(13305));
    // Only the registration goes here; the fillers themselves are destroyed in TearDown.
    Modules()->UnregisterGameModule("detachedTestFiller");
}

TEST_F(DetachedMttLobbyTest, AClosedWindowLetsTheNextRequestOpenANewOne)
{
    auto spModule = OpenShown(13308);
    ASSERT_TRUE(spModule);
    // The id is kept rather than the pointer: a new module could be given the address of the freed
    // one, while the ids can be compared after the old module is gone.
    const long long llFirstId = spModule->GetGameId();
    libzarn::IWindow* pWindow = WindowOf(spModule);
    // Let go before closing, so that the test neither keeps the module alive nor makes Find return
    // it for the reopened tournament. The window is looked up first, as that needs the module.
    spModule.reset();
    CHeadlessWindows::UserClose(pWindow);
    ASSERT_TRUE(WaitUntil([&] { return !m_upService->IsTournamentViewOpened(13308); }));
    EXPECT_EQ(m_upService->GetOpenedViewCount(), 0u);
    auto spAgain = OpenShown(13308);
    ASSERT_TRUE(spAgain);
    EXPECT_NE(spAgain->GetGameId(), llFirstId);
    EXPECT_TRUE(m_upService->IsTournamentViewOpened(13308));
}

TEST_F(DetachedMttLobbyTest, AModuleThatCannotShowItsTournamentLeavesNothingBehind)
{
    CTestDetachedModule::ms_bFailView = true;
    Push(13309);
    // The request itself succeeds, since the view is built later; the failure shows only in the
    // waits that follow.
    ASSERT_TRUE(m_upService->OpenTournamentView(13309));
    ASSERT_TRUE(WaitUntil([&] { return Modules()->GetActiveGameModulesCount() == 0; }));
    ASSERT_TRUE(WaitUntil([&] { return m_upService->GetPendingViewCount() == 0; }));
    EXPECT_FALSE(m_upService->IsTournamentViewOpened(13309));
    // The same tournament opens once views can be made again, which a leftover pending or open
    // entry would prevent.
    CTestDetachedModule::ms_bFailView = false;
    EXPECT_TRUE(OpenShown(13309));
}

TEST_F(DetachedMttLobbyTest, DisconnectionClosesEveryWindowAndAReconnectionOpensFreshOnes)
{
    ASSERT_TRUE(OpenShown(13310));
    ASSERT_TRUE(OpenShown(13311));
    Push(13312);
    // Deliberately not waited for: the disconnection has to drop a window that is still pending as
    // well as the two that are shown.
    ASSERT_TRUE(m_upService->OpenTournamentView(13312));
    // The -1 leaves the message to its other listeners. The service forgets its windows within
    // this call, as the counts are zero at once, while the modules themselves take some frames to
    // go.
    EXPECT_EQ(m_upService->OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant()), -1);
    EXPECT_EQ(m_upService->GetOpenedViewCount(), 0u);
    EXPECT_EQ(m_upService->GetPendingViewCount(), 0u);
    for (uint64_t nId : {13310u, 13311u, 13312u})
        EXPECT_FALSE(m_upService->IsTournamentViewOpened(nId)) << nId;
    ASSERT_TRUE(WaitUntil([&] { return Modules()->GetActiveGameModulesCount() == 0; }));
    EXPECT_EQ(m_upService->OnMessage(nullptr, Service::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, CKtvVariant()), -1);
    ASSERT_TRUE(OpenShown(13310));
    EXPECT_EQ(m_upService->GetOpenedViewCount(), 1u);
}

// Sets two paths against each other: one thread keeps asking for an open window while four others
// become ready on theirs and the main thread runs frames.
TEST_F(DetachedMttLobbyTest, RaisingAnOpenWindowWhileAnotherReportsReadyNeverDeadlocks)
{
    ASSERT_TRUE(OpenShown(13313));
    for (uint64_t nId = 13314; nId < 13318; ++nId)
        Push(nId);
    std::atomic<bool> bStop{false};
    auto raising = std::async(std::launch::async, [&] {
        // Each raise queues a call for the main thread: paced, so that the frames keep up.
        int nRaised = 0;
        // The cap ends the thread even if it is never told to stop. With the pause, 5000 rounds
        // last at least one second.
        while (!bStop && nRaised < 5000) {
            m_upService->OpenTournamentView(13313);
            m_upService->IsTournamentViewOpened(13314);
            ++nRaised;
            std::this_thread::sleep_for(200us);
        }
        return nRaised;
    });
    for (uint64_t nId = 13314; nId < 13318; ++nId)
        EXPECT_TRUE(m_upService->OpenTournamentView(nId));
    // A watchdog, not a measure: a lock-order inversion would hang here for good.
    const bool bAllReady = WaitUntil([&] { return m_upService->GetOpenedViewCount() == 5; }, 120s);
    bStop = true;
    // A wait with a limit comes before get, which would block without end on a stuck thread. The
    // thread uses m_upService, so it has to finish before TearDown releases it.
    ASSERT_EQ(raising.wait_for(120s), std::future_status::ready) << "the raising thread is stuck";
    EXPECT_GT(raising.get(), 0);
    EXPECT_TRUE(bAllReady);
}

TEST_F(DetachedMttLobbyTest, TheSecondWindowReusesTheParsedDefinitions)
{
    ASSERT_TRUE(OpenShown(13319));
    // SetUp cleared both the cache and the counter, so the first window accounts for exactly one
    // read. The count stays at 1 for the second window and goes to 2 only after the cache is
    // cleared.
    EXPECT_EQ(g_nDefinitionReads, 1);
    ASSERT_TRUE(OpenShown(13320));
    EXPECT_EQ(g_nDefinitionReads, 1);
    Module::ClearParsedDefinitions();
    ASSERT_TRUE(OpenShown(13321));
    EXPECT_EQ(g_nDefinitionReads, 2);
}

TEST_F(DetachedMttLobbyTest, TheWindowTakesItsDefinedSizeUnlessTilingIsOn)
{
    struct SCase {
        bool bTiling;
        bool bDefinedSize;
    };
    uint64_t nId = 13322;
    for (const SCase& c : {SCase{false, true}, SCase{true, false}}) {
        // Both switches are set before the window opens: the first makes the tiling manager
        // available, the second makes it report that tiling is on.
        m_bTiling = c.bTiling;
        m_tiling.m_bActive = c.bTiling;
        auto spModule = OpenShown(++nId);
        ASSERT_TRUE(spModule);
        const libzarn::TSize<int> size = WindowOf(spModule)->GetSize();
        // Compares two booleans: without tiling the size must be exactly 1280 x 720, with tiling
        // it must merely be something else.
        EXPECT_EQ(size.width == 1280 && size.height == 720, c.bDefinedSize)
            << c.bTiling << ": " << size.width << " x " << size.height;
    }
}

TEST_F(DetachedMttLobbyTest, RegistrationResultsOfItsTournamentShowOneBoxAtATime)
{
    auto spModule = OpenShown(13330);
    auto spOther = OpenShown(13331);
    ASSERT_TRUE(spModule && spOther);
    Broadcast(Module::ZRM_KTVPOKERLIB_TOURNAMENT_REGISTERED, R"({"trid": 13330})");
    Broadcast(Module::ZRM_KTVPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED,
              R"({"trid": 13330, "errorcode": "UNHANDLED"})");
    Broadcast(Module::ZRM_KTVPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED,
              R"({"trid": 13330, "errorcode": "TOURSTARTED"})");
    Broadcast(Module::ZRM_KTVPOKERLIB_TOURNAMENT_UNREGISTRATION_FAILED,
              R"({"trid": 13330, "errorcode": "NO_SUCH_KEY"})");
    // Both windows are drained first, so that an empty box in the other one means that it ignored
    // the results, not that it has yet to handle them.
    ASSERT_TRUE(ktvpokertest::DrainWindowMessages(WindowOf(spModule)));
    ASSERT_TRUE(ktvpokertest::DrainWindowMessages(WindowOf(spOther)));
    EXPECT_EQ(BoxText(spOther), "") << "another tournament's results show nothing";
    // The boxes come in the order of the broadcasts. Neighbouring texts differ, so a wait cannot
    // be satisfied by the box just closed, although "Not unregistered" comes twice.
    for (const char* pszExpected : {"Registered", "Not unregistered", "It has started", "Not unregistered"}) {
        ASSERT_TRUE(WaitUntil([&] { return BoxText(spModule) == pszExpected; })) << pszExpected << " / "
                                                                                 << BoxText(spModule);
        // The shown box counts as queued until it is closed: at the fourth text nothing waits
        // behind it, and the count must still be at least 1.
        EXPECT_GE(spModule->GetQueuedMessageBoxes(), 1u);
        // Releasing the button closes this box and lets the next one come up.
        spModule->GetFullScreenMsgBox()->OnButtonReleased(0);
    }
    ASSERT_TRUE(WaitUntil([&] { return spModule->GetQueuedMessageBoxes() == 0; }));
    ASSERT_TRUE(ktvpokertest::DrainWindowMessages(WindowOf(spModule)));
    EXPECT_EQ(BoxText(spModule), "");
}

TEST_F(DetachedMttLobbyTest, APriorityErrorShowsInTheWindowOfItsTournamentOrInEveryOneWithoutATournament)
{
    auto spModule = OpenShown(13332);
    auto spOther = OpenShown(13333);
    ASSERT_TRUE(spModule && spOther);
    struct SCase {
        const char* pszPayload;
        bool bModule;
        bool bOther;
    };
    // With a trid only that tournament's window shows the error, without one both do. A code that
    // is unknown, or a number instead of a text, shows nothing even in the right window.
    const SCase cases[] = {{R"({"trid": 13332, "errorcode": "PLAYER_SELF_EXCLUDED"})", true, false},
                           {R"({"errorcode": "BETLIMIT_NOT_SET"})", true, true},
                           {R"({"trid": 13332, "errorcode": "SOMETHING_ELSE"})", false, false},
                           {R"({"trid": 13332, "errorcode": 7})", false, false}};
    for (const SCase& c : cases) {
        // The recorders keep their state from the previous case, so they are hidden by hand first.
        for (const auto& sp : {spModule, spOther})
            if (sp->Errors())
                sp->Errors()->m_bShown = false;
        Broadcast(Module::ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_FAILED, c.pszPayload);
        ASSERT_TRUE(ktvpokertest::DrainWindowMessages(WindowOf(spModule)));
        ASSERT_TRUE(ktvpokertest::DrainWindowMessages(WindowOf(spOther)));
        // A module without a box counts as showing none.
        EXPECT_EQ(spModule->Errors() && spModule->Errors()->m_bShown, c.bModule) << c.pszPayload;
        EXPECT_EQ(spOther->Errors() && spOther->Errors()->m_bShown, c.bOther) << c.pszPayload;
    }
}

TEST_F(DetachedMttLobbyTest, ThePriorityErrorsBoxSaysWhichLimitRefusedAndItsOkClosesIt)
{
    // Set before the window opens, as the module chooses its box while it is being made ready.
    // Errors() stays null then, so the box is read from the stage by its object names.
    CTestDetachedModule::ms_bRealPriorityErrors = true;
    auto spModule = OpenShown(13337);
    ASSERT_TRUE(spModule);
    libzarn::IWindow* pWindow = WindowOf(spModule);
    libzarn::CStage* pStage = spModule->GetValidGameModuleMainStage();
    ASSERT_TRUE(pStage);
    // The box's text and whether it shows, read under the stage's lock; "-" while hidden, "?" without the box.
    auto fnBox = [&] {
        pStage->Lock();
        libzarn::IDisplayObject* pBox = pStage->GetDisplayObject(std::string("priorityErrorsFrMsgBox"));
        auto* pText = dynamic_cast<libzarn::ITextField*>(
            pStage->GetDisplayObject(std::string("priorityErrorsFrMsgBoxInfoText")));
        // The text is copied into a string while the lock is held, since the field may change as
        // soon as it is released.
        const std::string strOut = !pBox || !pText ? "?" : !pBox->GetVisible() ? "-" : pText->GetText().c_str();
        pStage->Unlock();
        return strOut;
    };
    EXPECT_EQ(fnBox(), "-") << "hidden until an error comes";
    struct SCase {
        const char* pszCode;
        const char* pszText;
    };
    const SCase cases[] = {{"PLAYER_SELF_EXCLUDED", "You are self-excluded"},
                           {"LOSS_LIMIT_EXCEEDED", "Your loss limit is reached"},
                           {"BETLIMIT_NOT_SET", "Set a bet limit"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszCode);
        Broadcast(Module::ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_FAILED,
                  ("{\"trid\": 13337, \"errorcode\": \"" + std::string(c.pszCode) + "\"}").c_str());
        ASSERT_TRUE(ktvpokertest::DrainWindowMessages(pWindow));
        EXPECT_EQ(fnBox(), c.pszText);
        // The OK's click, handled on the window's thread as the button posts it.
        pStage->Lock();
        libzarn::IDisplayObject* pOk = pStage->GetDisplayObject(std::string("priorityErrorsFrMsgBoxButtonOK"));
        // A missing button is only remembered here. The ASSERT on it waits until after Unlock,
        // because it leaves the test at once and would leave the stage locked.
        if (pOk)
            pOk->PostFrameworkMessage(libzarn::ZRM_LCLICK_END, CKtvVariant());
        pStage->Unlock();
        ASSERT_TRUE(pOk);
        ASSERT_TRUE(ktvpokertest::DrainWindowMessages(pWindow));
        EXPECT_EQ(fnBox(), "-") << "its OK closes it";
    }
}

TEST_F(DetachedMttLobbyTest, TheTitleFollowsTheLanguageAndTheWindowStaysOnACloseRequest)
{
    auto spModule = OpenShown(13334);
    ASSERT_TRUE(spModule);
    libzarn::IWindow* pWindow = WindowOf(spModule);
    // The text changes under the same language code, so the title can become "Salle" only if the
    // module reads it again when the language message comes.
    ASSERT_TRUE(Localizer()->LoadBuffer(R"({"schedule": {"lobby": "Salle"}})", "en_US", true));
    Broadcast(Module::ZRM_LANGUAGE_CHANGED, "0");
    EXPECT_TRUE(WaitUntil([&] { return CHeadlessWindows::Title(pWindow) == "Salle (13334) - Detached13334"; }))
        << CHeadlessWindows::Title(pWindow);
    ASSERT_TRUE(ktvpokertest::DrainWindowMessages(pWindow));
    // Asked directly, the module consumes the close request with 0; the broadcast then takes the
    // usual way through the window's queue. Neither may close the window.
    EXPECT_EQ(spModule->OnMessage(nullptr, Module::ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant()), 0);
    Broadcast(Module::ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, "0");
    ASSERT_TRUE(ktvpokertest::DrainWindowMessages(pWindow));
    EXPECT_TRUE(m_upService->IsTournamentViewOpened(13334));
    EXPECT_EQ(Modules()->GetGameModuleMainWindow(spModule->GetGameId()), pWindow);
}

TEST_F(DetachedMttLobbyTest, TheRegistrationPopupOpensOnlyForATournament)
{
    auto spModule = OpenShown(13335);
    ASSERT_TRUE(spModule);
    ASSERT_TRUE(ktvpokertest::DrainWindowMessages(WindowOf(spModule)));
    struct SCase {
        const char* pszName;
        CKtvVariant payload;
        bool bOpens;
    };
    // The case that opens the popup comes last, as the popup would stay visible and spoil the
    // refusals after it. The text "13335" is refused although its digits name the right
    // tournament.
    const SCase cases[] = {{"a map without gameId", ktvpokertest::Json(R"({"ticketId": 4})"), false},
                           {"a map naming no tournament", ktvpokertest::Json(R"({"gameId": 0})"), false},
                           {"a text", CKtvVariant("13335"), false},
                           {"the tournament", CKtvVariant(13335), true}};
    // Posted to the window's stage as the view posts it, and handled on the window's thread.
    libzarn::CStage* pStage = spModule->GetValidGameModuleMainStage();
    for (const SCase& c : cases) {
        pStage->PostFrameworkMessage(Module::ZRM_KTVPOKERLIB_MTT_BUYIN_POPUP_SHOW, c.payload);
        ASSERT_TRUE(ktvpokertest::DrainWindowMessages(WindowOf(spModule))) << c.pszName;
        // The popup object has to exist even after a refused message; only its visibility tells
        // whether it opened.
        ASSERT_TRUE(spModule->GetBuyInPopup()) << c.pszName;
        EXPECT_EQ(spModule->GetBuyInPopup()->GetVisible(), c.bOpens) << c.pszName;
    }
}

TEST_F(DetachedMttLobbyTest, TheWindowsSafeAreaClipsTheViewportUnlessItIsEmpty)
{
    auto spModule = OpenShown(13336);
    ASSERT_TRUE(spModule);
    libzarn::IWindow* pWindow = WindowOf(spModule);
    using Rect = libzarn::TRect<int>;
    struct SCase {
        Rect rcSafe;
        Rect rcExpected;
    };
    // Both {0, 0, 0, 0} and {5, 5, 5, 5} have no width or height and are ignored. An area 1000 or
    // 1280 wide and 720 or 620 high is used whole. The last one, 1280 by 520, is too wide for its
    // height: it is narrowed to 1155, about 2.22 times the height, and centred, as (1280 - 1155) /
    // 2 gives 62 and 62 + 1155 gives 1217.
    const SCase cases[] = {{{0, 0, 0, 0}, {0, 0, 1280, 720}},
                           {{5, 5, 5, 5}, {0, 0, 1280, 720}},
                           {{100, 0, 1100, 720}, {100, 0, 1100, 720}},
                           {{0, 100, 1280, 720}, {0, 100, 1280, 720}},
                           {{0, 200, 1280, 720}, {62, 200, 1217, 720}}};
    for (const SCase& c : cases) {
        pWindow->SetSafeAreaViewport(c.rcSafe);
        Rect rcOut;
        // Called directly with the full window each time, so the result depends only on the safe
        // area just set and not on an earlier layout.
        spModule->CalculateValidLayoutStageSizeAndViewport(Rect(0, 0, 1280, 720), rcOut);
        EXPECT_EQ(rcOut, c.rcExpected) << c.rcSafe.left << "," << c.rcSafe.top << "," << c.rcSafe.right << ","
                                       << c.rcSafe.bottom << " gave " << rcOut.left << "," << rcOut.top << ","
                                       << rcOut.right << "," << rcOut.bottom;
    }
    // Leaves the window with an empty safe area, which does not clip, before it is closed in
    // TearDown.
    pWindow->SetSafeAreaViewport(Rect());
}

} // namespace
