/*
 * Prepares a private set of folders, environment variables and sandbox rules for one player, then
 * runs the client on the calling thread while a second thread plays. Run waits until the lobby has
 * its stages, passes them to the driver function and asks the client to end once that returns. The
 * static helpers build on each other for the driver: bounds are read under the stage's lock,
 * watched over fresh frames until they rest, and turned into a window point to click.
 * MatchReference compares a region of such frames with a stored image. Environment and working
 * folder belong to the whole process, so only one run can be active at a time.
 */
#include "client/tests/support/platform/CSandboxClientViewsRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "assets/tests/support/CReferenceImage.h"
#include "client/app/CTalvekApp.h"
#include "client/lobby/CTalvekLobby.h"
#include "client/log/CClientLog.h"
#include "client/platform/CSingleInstance.h"
#include "client/platform/CTerminationSignals.h"
#include "client/startup/CTalvekModuleFactories.h"
#include "client/tests/support/CAppRunScope.h"
#include "client/tests/support/CClientProcess.h"
#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "framework/window/CWindowsManager.h"
#include "framework/tests/support/CFrameRequest.h"
#include "pokerlib/services/webview/cef/CKetraWebViewService.h"

using namespace std::chrono_literals;

namespace ktvclienttest {

namespace {

namespace fs = std::filesystem;
namespace ui = standin::ui;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The region of a frame as 8-bit RGBA rows.
std::vector<uint8_t> RegionRgba(const standin::headless::Frame& frame, const libzarn::TRect<int>& region)
{
    std::vector<uint8_t> vecRgba;
    vecRgba.reserve(static_cast<size_t>((region.right - region.left) * (region.bottom - region.top)) * 4);
    for (int y = region.top; y < region.bottom; ++y) {
        for (int x = region.left; x < region.right; ++x) {
            // Pixel gives blue, green, red; the images want red first. Alpha is always written as
            // 255, so only colour can differ. Nothing is clipped here: the region must lie inside
            // the frame.
            const auto bgra = frame.Pixel(x, y);
            vecRgba.insert(vecRgba.end(), {bgra[2], bgra[1], bgra[0], 255});
        }
    }
    return vecRgba;
}

} // namespace

std::shared_ptr<libzarn::IGameModule> CSandboxClientViewsRun::FindModule(
    const std::function<bool(const std::shared_ptr<libzarn::IGameModule>&)>& fnMatch)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    libzarn::CGameModulesManager* pModules = pBoss ? pBoss->GetGameModulesManager() : nullptr;
    // Indexes 0 to 15 are tried and empty ones skipped, not taken as the end of the list. The
    // shared pointer returned keeps the module alive for as long as the caller holds it.
    for (int i = 0; pModules && i < 16; ++i) {
        std::shared_ptr<libzarn::IGameModule> spModule = pModules->GetGameModuleInstanceByIndex(i);
        if (spModule && fnMatch(spModule))
            return spModule;
    }
    return nullptr;
}

std::shared_ptr<CTalvekLobby> CSandboxClientViewsRun::FindLobby()
{
    return FindModuleOf<CTalvekLobby>();
}

libzarn::ZarneloWindow* CSandboxClientViewsRun::NativeRootWindow()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    libzarn::CWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    // A root window of another class gives null, as a missing framework does. The caller gets a
    // bare pointer, which does not keep the native window alive.
    auto* pRoot = pWindows ? dynamic_cast<libzarn::CWindow*>(pWindows->GetRootWindow()) : nullptr;
    return pRoot ? pRoot->GetNativeWindow().get() : nullptr;
}

CSandboxClientViewsRun::CSandboxClientViewsRun(size_t nUserIndex, const std::string& strName)
    : CSandboxClientViewsRun(ktvsandbox::CSandboxState::Load(), nUserIndex, strName)
{
}

CSandboxClientViewsRun::CSandboxClientViewsRun(const ktvsandbox::CSandboxState& state, size_t nUserIndex,
                                               const std::string& strName)
    : m_state(state), m_nUserIndex(nUserIndex)
{
    if (m_state.users.size() <= nUserIndex) {
        ADD_FAILURE() << "the sandbox starts " << m_state.users.size() << " players";
        // Leaves m_strOwner empty, which is how Run and the destructor know that there is no
        // player.
        return;
    }
    m_user = m_state.users[nUserIndex];
    m_root = fs::path(KTV_CLIENT_TEST_SCRATCH_DIR) / (strName + "-" + std::to_string(getpid()));
    // Name and process id make the folder, so a second run of the same name in one process starts
    // by emptying what the first left.
    fs::remove_all(m_root);
    fs::create_directories(m_root);
    // Writes into m_root, so the folder has to exist by now.
    SetConfigServiceBase(m_state.httpsBase);
    setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
    // The run folder CClientProcess gives a later start.
    fs::create_directories(m_root / "run");
    chmod((m_root / "run").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", (m_root / "run").c_str(), 1);
    setenv("STANDIN_BACKEND", "headless", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    // The lobby's defaults first (they win over the client's), for this player's connections only.
    m_strOwner = strName + "-" + std::to_string(getpid());
    for (const char* pszProfile : {"lobby-default", "client-default"})
        InstallRules(pszProfile);
}

void CSandboxClientViewsRun::SetConfigServiceBase(const std::string& strBase) const
{
    const fs::path profile = m_root / "operator.json";
    // The stream is a temporary: it is closed at the end of the statement, so the file is complete
    // before its mode is changed and its path published. Only the configuration service follows
    // strBase; the reachability address and the CA stay the sandbox's.
    std::ofstream(profile) << "{\"name\":\"test\",\"configServiceBase\":"
                           << ktvsandbox::CSandboxControl::Quote(strBase) << ",\"reachabilityUrl\":"
                           << ktvsandbox::CSandboxControl::Quote(m_state.httpsBase + "/ping")
                           << ",\"caFile\":" << ktvsandbox::CSandboxControl::Quote(m_state.caFile)
                           << ",\"monitorPassword\":" << ktvsandbox::CSandboxControl::Quote(m_state.monitorPassword)
                           << "}";
    // The file holds the monitor password, so it is readable by its owner only.
    chmod(profile.c_str(), 0600);
    setenv("KTV_OPERATOR_FILE", profile.c_str(), 1);
}

std::string CSandboxClientViewsRun::LogTail(size_t nLines) const
{
    std::ifstream in(CClientLog::GetLogFilePath());
    std::deque<std::string> lines;
    for (std::string strLine; std::getline(in, strLine);) {
        lines.push_back(strLine);
        // Keeps no more than nLines lines while reading: with nLines 2 and the lines a, b, c,
        // adding c drops a. A log that cannot be opened leaves just the heading.
        if (lines.size() > nLines)
            lines.pop_front();
    }
    std::string strTail = "--- the end of the client's log:\n";
    for (const std::string& strLine : lines)
        strTail += strLine + "\n";
    return strTail;
}

CSandboxClientViewsRun::~CSandboxClientViewsRun()
{
    // All rules of the run were installed under this one owner, so one call covers them. It is
    // empty when the constructor gave up early and installed none.
    if (!m_strOwner.empty())
        m_control.RemoveGameRules(m_strOwner);
    unsetenv("KTV_OPERATOR_FILE");
    unsetenv("XDG_RUNTIME_DIR");
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

void CSandboxClientViewsRun::InstallRules(const std::string& strProfile)
{
    std::string strRules = ReadText(fs::path(KTV_SOURCE_DIR) / ("sandbox/profiles/" + strProfile + ".json"));
    // A profile that cannot be read comes back empty and fails here, before anything is sent.
    ASSERT_FALSE(strRules.empty()) << strProfile;
    const std::string strOwner = "\"" + strProfile + "\"";
    // Each quoted profile name becomes this run's owner followed by a "from" member with the
    // player's jid: "lobby-default" turns into "name-4242","from":"<jid>". The search goes on from
    // the start of the replacement, which ends because the new owner, closed by the process id, is
    // not the profile's name.
    for (size_t at = strRules.find(strOwner); at != std::string::npos; at = strRules.find(strOwner, at))
        strRules.replace(at, strOwner.size(), "\"" + m_strOwner + "\",\"from\":\"" + m_user.jid + "\"");
    m_control.Call("POST", "/_sandbox/game/rules", strRules);
}

int CSandboxClientViewsRun::Run(const std::vector<std::string>& vecArguments,
                                const std::function<void(const SClient&)>& fnDrive)
{
    if (m_strOwner.empty())
        return -1; // no such player: nothing to log in with
    const CAppRunScope appRun;
    std::vector<std::string> vecAll = {"ketrapoker"};
    // The ticket counts players from 1 while the index counts from 0: index 0 gives "ticket=T1",
    // and index 2 with the prefix "L" and the suffix "-NL" gives "ticket=L3-NL".
    if (m_bTicket)
        vecAll.push_back("ticket=" + m_strTicketPrefix + std::to_string(m_nUserIndex + 1) + m_strTicketSuffix);
    vecAll.insert(vecAll.end(), vecArguments.begin(), vecArguments.end());
    standin::headless::SetArguments(vecAll);
    standin::headless::SetMainBundleFolder(KTV_CLIENT_BUNDLE_DIR);
    CTalvekModuleFactories::RegisterBuiltModules();
    const fs::path previous = fs::current_path();
    fs::current_path(KTV_CLIENT_BUNDLE_DIR);
    std::mutex mutex;
    std::optional<SClient> published;
    bool bDone = false;
    // The lobby is looked for from the driver, once the window's thread has run a pass (the framework is up): on
    // that thread, its lock could wait for a lobby thread that itself waits for the window's thread to make a
    // table's window.
    std::atomic<bool> bPassed{false};
    // A run that ends before the lobby is up (a refused login, a failed start) ends the wait with it.
    std::atomic<bool> bRunEnded{false};
    standin::headless::SetPassHook([&bPassed] { bPassed = true; });
    // Fills published only when lobby, modal stage and native window are all there; until then the
    // wait calls it again. The main stage is not among the conditions, so pMainStage may be null.
    const auto fnPublish = [&] {
        std::shared_ptr<CTalvekLobby> spLobby = FindLobby();
        libzarn::ZarneloWindow* pNative = NativeRootWindow();
        if (!spLobby || !spLobby->GetModalStage() || !pNative)
            return;
        published = SClient{spLobby, pNative, spLobby->GetValidGameModuleMainStage(), spLobby->GetModalStage()};
    };
    std::thread driver([&] {
        std::optional<SClient> client;
        WaitUntil([&] {
            std::lock_guard<std::mutex> lock(mutex);
            if (!published && !bDone && bPassed)
                fnPublish();
            client = published;
            return client.has_value() || bRunEnded;
        }, 90s);
        // The wait also ends when the run is over or the time is up, so the client itself, not the
        // wait's result, decides whether there is anything to drive.
        if (client)
            fnDrive(*client);
        else
            ADD_FAILURE() << "the lobby never made its stages" << (bRunEnded ? " (the client's run ended first)" : "")
                          << (bPassed ? "" : ", the window never ran a pass") << "\n" << LogTail();
        // This copy and the published one both hold the lobby. They are dropped before the client
        // is asked to end, so that neither keeps the lobby alive through the shutdown; a copy kept
        // by fnDrive would.
        client.reset();
        {
            std::lock_guard<std::mutex> lock(mutex);
            published.reset();
            bDone = true;
        }
        // Asked for after a failure too, since app.Run would otherwise go on with no driver left
        // to end it.
        CTerminationSignals::Request();
    });
    int nResult = -1;
    {
        CSingleInstance instance(CTalvekApp::APP_FOLDER_NAME);
        std::string strError;
        // EXPECT, not ASSERT: returning from here would destroy a thread that has not been joined,
        // which terminates the process.
        EXPECT_EQ(instance.Acquire("", strError), CSingleInstance::EResult::PRIMARY) << strError;
        EXPECT_TRUE(instance.Listen(strError)) << strError;
        {
            // A block of its own, so that the application is destroyed before the instance stops
            // listening.
            CTalvekApp app;
            if (m_bWebViews)
                ktvpokerlib::CKetraWebViewService::GetInstance()->InitializeDeferred();
            nResult = app.Run();
        }
        instance.StopListening();
    }
    // Set before the join, so that a driver still looking for the lobby stops at its next check
    // instead of sitting out the 90 s.
    bRunEnded = true;
    driver.join();
    // The hook refers to bPassed in this call's frame, so it must be gone before Run returns.
    standin::headless::SetPassHook({});
    fs::current_path(previous);
    CClientLog::GetInstance().Flush();
    return nResult;
}

int CSandboxClientViewsRun::StartWithLink(const std::string& strLink) const
{
    // The same folders as the running client's, so that the start finds its lock and hands the link over.
    CClientProcess start(m_root);
    // Here -1 means that the program could not be started at all.
    if (!start.Start(std::string(KTV_CLIENT_BUNDLE_DIR) + "/ketrapoker", {strLink}))
        return -1;
    return start.WaitForExit();
}

bool CSandboxClientViewsRun::WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout)
{
    // The steady clock keeps a change of the system time from stretching or cutting the wait. The
    // time is looked at between calls only, so a slow condition can overrun it.
    const auto tpEnd = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < tpEnd) {
        if (fnDone())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    // One more call after the deadline catches a condition that came true during the last sleep,
    // and makes sure that it is called at least once even with a timeout of zero.
    return fnDone();
}

CSandboxClientViewsRun::FnFind CSandboxClientViewsRun::ById(const std::string& strId)
{
    // The id is captured by value, so the finder may outlive the caller's string.
    return [strId](libzarn::IStage* pStage) { return pStage->GetDisplayObjectPtr(strId); };
}

libzarn::TRect<int> CSandboxClientViewsRun::BoundsOf(libzarn::IStage* pStage, const FnFind& fnFind)
{
    libzarn::TRect<int> rect;
    if (!pStage)
        return rect;
    // fnFind runs with the stage locked, so it must not wait for a thread that needs this stage.
    // The object found is released again before the unlock.
    pStage->Lock();
    if (const Object spObject = fnFind(pStage))
        spObject->GetBounds(pStage, rect);
    pStage->Unlock();
    return rect;
}

bool CSandboxClientViewsRun::ClickOn(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const FnFind& fnFind)
{
    const libzarn::TRect<int> rect = BoundsOf(pStage, fnFind);
    if (IsEmpty(rect))
        return false;
    int x = (rect.left + rect.right) / 2;
    int y = (rect.top + rect.bottom) / 2;
    // The window maps its points into the stage through the stage's viewport (a window fitted to a designed size
    // scales and centres its stage): the click goes to the window point that maps onto the object.
    pStage->Lock();
    // Size and viewport are read under one lock, so that they belong to the same layout.
    const libzarn::TSize<int> size = pStage->GetSize();
    const libzarn::TRect<int> viewport = pStage->GetViewport();
    pStage->Unlock();
    // A stage 1000 wide shown in a viewport from 100 to 600 puts the stage point 500 at 100 + 500
    // * 500 / 1000 = 350. The product is taken in 64 bits and before the division, so it neither
    // overflows an int nor loses the fraction early. With an empty size or viewport the stage
    // point is used as it is.
    if (size.width > 0 && size.height > 0 && viewport.right > viewport.left && viewport.bottom > viewport.top) {
        x = viewport.left + static_cast<int>(static_cast<int64_t>(x) * (viewport.right - viewport.left) / size.width);
        y = viewport.top + static_cast<int>(static_cast<int64_t>(y) * (viewport.bottom - viewport.top) / size.height);
    }
    standin::headless::InjectMouse(pNative, ui::EventType::MouseMoved, x, y);
    standin::headless::InjectMouse(pNative, ui::EventType::LeftMouseDown, x, y);
    standin::headless::InjectMouse(pNative, ui::EventType::LeftMouseUp, x, y);
    // True says that the click was sent, not that anything reacted to it.
    return true;
}

bool CSandboxClientViewsRun::ClickUntil(const SClient& client, libzarn::IStage* pStage, const FnFind& fnFind,
                                        const std::function<bool()>& fnDone)
{
    // Each round checks first, so nothing is clicked when fnDone already holds. A missing object
    // or 5 s without effect ends the round with false and the next one starts. The outer 60 s are
    // looked at between rounds only, and WaitUntil adds a last round after them, so the call can
    // last noticeably longer and click once more.
    return WaitUntil([&] {
        if (fnDone())
            return true;
        SettledBounds(client.pNative, pStage, fnFind);
        return ClickOn(client.pNative, pStage, fnFind) && WaitUntil(fnDone, 5s);
    });
}

bool CSandboxClientViewsRun::ClickOnce(const SClient& client, libzarn::IStage* pStage, const FnFind& fnFind,
                                       const std::function<bool()>& fnDone)
{
    // Only the waiting matters here; ClickOn reads the bounds again. If the object is not there by
    // then, the result is false at once and fnDone is not awaited.
    SettledBounds(client.pNative, pStage, fnFind);
    return ClickOn(client.pNative, pStage, fnFind) && WaitUntil(fnDone);
}

std::optional<standin::headless::Frame> CSandboxClientViewsRun::FreshFrame(libzarn::ZarneloWindow* pNative)
{
    if (!pNative)
        return std::nullopt;
    // The shown frame may lag the layer's presents and one frame may be in flight at the call.
    for (int i = 0; i < 3; ++i) {
        // The serial is taken before the frame is asked for. The other way round, the requested
        // frame could already be the last one, and the wait would be for a further frame that an
        // unchanged window does not present.
        const auto last = standin::headless::LastPresentedFrame(pNative);
        // An unchanged window presents nothing: each wait asks for the frame it waits for.
        ktvtest::CFrameRequest::Ask(pNative);
        if (!standin::headless::WaitForPresent(pNative, last ? last->serial : 0, 5000))
            return std::nullopt;
    }
    return standin::headless::LastPresentedFrame(pNative);
}

bool CSandboxClientViewsRun::IsColourAt(const standin::headless::Frame& frame, int nX, int nY, uint32_t uRgb)
{
    if (nX < 0 || nY < 0 || nX >= frame.width || nY >= frame.height)
        return false;
    const auto bgra = frame.Pixel(nX, nY);
    // Lowest byte first, to match the pixel's order of blue, green, red: 0x336699 gives 153, 102,
    // 51. A blue of 159 still passes, 160 does not.
    const int nWant[3] = {static_cast<int>(uRgb & 0xFF), static_cast<int>((uRgb >> 8) & 0xFF),
                          static_cast<int>((uRgb >> 16) & 0xFF)};
    for (int c = 0; c < 3; ++c)
        if (std::abs(static_cast<int>(bgra[c]) - nWant[c]) > 6)
            return false;
    return true;
}

libzarn::TRect<int> CSandboxClientViewsRun::SettledBounds(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage,
                                                          const FnFind& fnFind)
{
    libzarn::TRect<int> last = BoundsOf(pStage, fnFind);
    // Bounds are compared across a fresh frame: left edges of 300, 310, 310 settle at the third
    // reading. An absent object reads as empty, which never counts as settled, so it is waited for
    // until the 30 s are up.
    WaitUntil([&] {
        // With no frame coming, further readings would tell nothing new, so the wait ends with the
        // bounds known so far.
        if (!FreshFrame(pNative))
            return true;
        const libzarn::TRect<int> now = BoundsOf(pStage, fnFind);
        const bool bSame = !IsEmpty(now) && now.left == last.left && now.top == last.top &&
                           now.right == last.right && now.bottom == last.bottom;
        last = now;
        return bSame;
    }, 30s);
    // Returned after a timeout as well, so the rectangle can be empty or still moving; callers
    // that need the object have to check.
    return last;
}

std::string CSandboxClientViewsRun::MatchReference(libzarn::ZarneloWindow* pNative,
                                                   const std::string& strReferenceDir, const std::string& strName,
                                                   const libzarn::TRect<int>& region,
                                                   const std::function<bool()>& fnWhile)
{
    // Any text returned means failure, so an object that was not found cannot pass as a match.
    if (IsEmpty(region))
        return "empty region";
    const int nWidth = region.right - region.left;
    const int nHeight = region.bottom - region.top;
    const std::string strReference = strReferenceDir + "/" + strName + ".png";
    const fs::path review = fs::path(KTV_CLIENT_TEST_SCRATCH_DIR) / "frames" / (strName + ".png");
    fs::create_directories(review.parent_path());
    const char* pszUpdate = std::getenv("KTV_UPDATE_REFERENCE_FRAMES");
    // Only the exact value "1" turns updating on.
    const bool bUpdate = pszUpdate && std::string(pszUpdate) == "1";
    int nRefWidth = 0;
    int nRefHeight = 0;
    std::vector<uint8_t> vecExpected;
    // When updating, the old reference is not even read, so a missing or damaged one does not
    // matter.
    const bool bHaveReference =
        !bUpdate && ktvbundletest::CReferenceImage::Read(strReference, nRefWidth, nRefHeight, vecExpected);
    std::string strDiff = bHaveReference || bUpdate ? "" : "no reference image " + strReference;
    // A view that has just opened may still be drawing its texts: frames are read until one matches.
    std::optional<standin::headless::Frame> last;
    int nCompared = 0;
    WaitUntil([&] {
        // The view is over: the text gives the number of frames compared and, after a colon, the
        // last difference found, if there was one.
        if (fnWhile && !fnWhile()) {
            strDiff = "none of the " + std::to_string(nCompared) + " frames read while the view lasted matched" +
                      (strDiff.empty() ? "" : ": " + strDiff);
            return true;
        }
        const auto frame = FreshFrame(pNative);
        if (!frame) {
            strDiff = "no frame presented";
            return true;
        }
        // A frame begun while the view lasted counts only when the view still lasts once it is presented.
        if (fnWhile && !fnWhile())
            return false;
        // Counts only frames for which fnWhile held both before and after they were presented.
        ++nCompared;
        last = frame;
        const std::vector<uint8_t> vecActual = RegionRgba(*frame, region);
        // Written for every frame compared, so the file ends up showing the last one.
        ktvbundletest::CReferenceImage::Write(review.string(), nWidth, nHeight, vecActual);
        // The first frame counted becomes the reference without any comparison, and the empty
        // result reports success.
        if (bUpdate) {
            ktvbundletest::CReferenceImage::Write(strReference, nWidth, nHeight, vecActual);
            return true;
        }
        // One frame is enough without a reference: it has been written for review, and strDiff
        // still names the missing file.
        if (!bHaveReference)
            return true;
        // Compare takes one width and height for both images, so the sizes have to agree first. A
        // region of 200x50 with a reference of 200x48 gives "size 200x50 against 200x48".
        strDiff = nRefWidth != nWidth || nRefHeight != nHeight
                      ? "size " + std::to_string(nWidth) + "x" + std::to_string(nHeight) + " against " +
                            std::to_string(nRefWidth) + "x" + std::to_string(nRefHeight)
                      : ktvbundletest::CReferenceImage::Compare(nWidth, nHeight, vecActual, vecExpected, TOLERANCE);
        // A difference leads to another frame until the 20 s are up; strDiff is replaced each
        // time, so the latest one is reported.
        return strDiff.empty();
    }, 20s);
    // A mismatch keeps the whole window beside the region, under a name a later passing run does not overwrite.
    if (!strDiff.empty() && last)
        ktvbundletest::CReferenceImage::Write((review.parent_path() / (strName + "-failed-window.png")).string(),
                                              last->width, last->height,
                                              RegionRgba(*last, libzarn::TRect<int>(0, 0, last->width, last->height)));
    return strDiff;
}

} // namespace ktvclienttest
