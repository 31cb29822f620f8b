/*
 * Runs the lobby module under a headless framework for benchmarks. RunInBundle prepares the
 * process and calls the given function, inside which a CBenchLobbyModule can be made: it puts its
 * service query and message recorder in place, then registers, creates and loads the module. Login
 * and logout are posted as window messages, and a drain after each waits until they are through
 * before the lobby's state is checked. The destructor drains before it lets go of the lobby and
 * again before it removes the recorder.
 */
#include "bench/support/CBenchLobbyModule.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <standin/headless.h>

#include "client/lobby/TalvekLobbyIds.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"

namespace ktvbench {

namespace {

using namespace std::chrono_literals;
namespace ids = talveklobby;

constexpr int MARKER = 990001;

libzarn::CGameModulesManager* Modules()
{
    return libzarn::CBoss::GetInstance()->GetGameModulesManager();
}

libzarn::IWindow* Root()
{
    return ktvpokertest::CHeadlessFramework::RootWindow();
}

// Polls fnDone every 5 ms until it holds or the timeout passes. The call after the loop decides
// the result, so a condition that comes true during the last sleep still counts.
bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout = 60s)
{
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (!fnDone() && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(5ms);
    return fnDone();
}

// The application object as far as the lobby uses it (version, start-up parameters), never run.
class CBenchApp : public ktvpokerlib::CKtvPokerLibApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

int RunWithFramework(const std::filesystem::path& bundle, const std::function<int()>& fnRun)
{
    // Made before the framework and therefore destroyed after it, as locals go in reverse order.
    auto upApp = std::make_unique<CBenchApp>();
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp()) {
        std::fprintf(stderr, "the framework did not come up\n");
        return 1;
    }
    try {
        if (!libzarn::CBoss::GetInstance()->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID)
                 ->Load((bundle / "assets/language/en_US.txt").c_str(), "en_US", true))
            throw std::runtime_error("the bundle's language did not load");
        return fnRun();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}

} // namespace

int CBenchLobbyModule::RunInBundle(const std::filesystem::path& bundle, const std::function<int()>& fnRun)
{
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time apart: process 4321 gets ktv-bench-lobby-4321.
    const fs::path home = fs::temp_directory_path() / ("ktv-bench-lobby-" + std::to_string(getpid()));
    // Set before the framework is made, so that its start-up already sees the run's own folders.
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    standin::headless::SetMainBundleFolder(bundle);
    // The bundle's files are found from the working folder, as the program enters it.
    const fs::path previous = fs::current_path();
    fs::current_path(bundle);
    const int nResult = RunWithFramework(bundle, fnRun);
    fs::current_path(previous);
    // With an error_code a file system error is not thrown, so a folder that cannot be removed
    // leaves fnRun's result as it is.
    std::error_code ec;
    fs::remove_all(home, ec);
    return nResult;
}

CBenchLobbyModule::CBenchLobbyModule(std::function<std::shared_ptr<CTalvekLobby>()> fnMake)
{
    // The query captures this and hands out the address of m_tables, so it may be used only while
    // this object lives.
    CKtvPokerLibApplicationFactory::SetServiceQuery([this](const char* pszIID, void** ppService) {
        if (std::string(pszIID) != ktvpokerlib::IKtvPokerTablesManager::IID)
            return false;
        *ppService = static_cast<ktvpokerlib::IKtvPokerTablesManager*>(&m_tables);
        return true;
    });
    // Has to be registered before the first Drain, whose marker would otherwise go unrecorded.
    Root()->RegisterWindowMessageCallback(m_spRecorder);
    // The maker of the module changes with each object made; the name is registered anew each time.
    if (Modules()->IsGameModuleRegistered(CTalvekLobby::GAMEMODULE_NAME))
        Modules()->UnregisterGameModule(CTalvekLobby::GAMEMODULE_NAME);
    Modules()->RegisterGameModule(CTalvekLobby::GAMEMODULE_NAME, [fnMake] { return fnMake(); });
    long long llId = Modules()->GenerateNextGameId();
    // The id is passed twice, as the module's key and, by address, as its data. Zero means success
    // here and in LoadGameModule.
    if (Modules()->CreateGameModule(llId, CTalvekLobby::GAMEMODULE_NAME, &llId, Root()) != 0)
        throw std::runtime_error("the lobby module was not made");
    m_llLobby = llId;
    spLobby = std::dynamic_pointer_cast<CTalvekLobby>(Modules()->GetGameModuleInstance(llId));
    if (!spLobby || Modules()->LoadGameModule(llId, {}, nullptr) != 0)
        throw std::runtime_error("the lobby module did not load");
    // Layouts may appear after the load has returned, so one of their views is polled for as the
    // sign that they exist.
    if (!WaitUntil([&] { return spLobby->GetView(ids::APP_FULL_SCREEN_MSG_BOX) != nullptr; }))
        throw std::runtime_error("the lobby made no layouts");
    Drain();
}

CBenchLobbyModule::~CBenchLobbyModule()
{
    // The lobby off the window's callbacks and every earlier message handed out: it ends here.
    Root()->SetDisabledWindowMessageCallback(spLobby, true);
    Drain();
    // Dropped before DestroyGameModule, so that this reference does not keep the module alive past
    // its destruction by the manager.
    spLobby.reset();
    if (m_llLobby > 0)
        Modules()->DestroyGameModule(m_llLobby, true, false);
    CTalvekLobby::ResetViewCreators();
    CKtvPokerLibApplicationFactory::Reset();
    if (libzarn::IWindow* pRoot = Root()) {
        Drain();
        // Comes last because Drain waits on this recorder.
        pRoot->UnregisterWindowMessageCallback(m_spRecorder);
    }
}

void CBenchLobbyModule::LogIn()
{
    Root()->PostDisplayObjectMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN, CKtvVariant());
    Drain();
    if (!spLobby->IsLoggedIn())
        throw std::runtime_error("the lobby did not take the login");
}

void CBenchLobbyModule::LogOut()
{
    Root()->PostDisplayObjectMessage(nullptr, ids::ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED, CKtvVariant(0));
    Drain();
    if (spLobby->IsLoggedIn())
        throw std::runtime_error("the lobby did not take the disconnection");
}

void CBenchLobbyModule::Drain()
{
    static std::atomic<int> s_nMarker{0};
    // The counter is static and so shared by all objects: the third call waits for payload 3 and
    // is not satisfied by the recorded markers 1 and 2. The method relies on the window handing
    // out messages in the order they were posted.
    const int nMarker = ++s_nMarker;
    Root()->PostDisplayObjectMessage(nullptr, MARKER, CKtvVariant(nMarker));
    m_spRecorder->WaitUntil([nMarker](const auto& m) { return m.id == MARKER && m.payload.AsInt() == nMarker; }, 60s);
}

} // namespace ktvbench
