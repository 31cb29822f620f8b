#pragma once
// The client run in this process on the headless backend, logged in to the sandbox with one player's ticket (or
// started without one, for its login page), while a driver thread acts as the player through the window's pointer;
// what the driver reads back: objects' bounds on a stage, fresh frames, and a region of a frame against a committed
// reference image (within 2 per channel; KTV_UPDATE_REFERENCE_FRAMES=1 writes the region over the reference, every
// region is also written for review).

#include <standin/headless.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/IGameModule.h"
#include "framework/base/TRect.h"
#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"

class CTalvekLobby;

namespace libzarn {
class IDisplayObject;
class IStage;
class ZarneloWindow;
} // namespace libzarn

namespace ktvclienttest {

class CSandboxClientViewsRun {
public:
    struct SClient {
        std::shared_ptr<CTalvekLobby> spLobby;
        libzarn::ZarneloWindow* pNative = nullptr;
        libzarn::IStage* pMainStage = nullptr;
        libzarn::IStage* pModalStage = nullptr;
    };
    using Object = std::shared_ptr<libzarn::IDisplayObject>;
    using FnFind = std::function<Object(libzarn::IStage*)>;

    static constexpr int TOLERANCE = 2;

    // The player of that index of the fixture's sandbox, its folders below the build folder under the name.
    CSandboxClientViewsRun(size_t nUserIndex, const std::string& strName);
    // The same with the player of another sandbox, one the test started itself.
    CSandboxClientViewsRun(const ktvsandbox::CSandboxState& state, size_t nUserIndex, const std::string& strName);
    ~CSandboxClientViewsRun();
    CSandboxClientViewsRun(const CSandboxClientViewsRun&) = delete;
    CSandboxClientViewsRun& operator=(const CSandboxClientViewsRun&) = delete;

    // Runs the client with the ticket and the arguments until fnDrive returns; the client's exit status. The run
    // holds the one-client lock of its own runtime folder, so that a later start hands its links over to it.
    int Run(const std::vector<std::string>& vecArguments, const std::function<void(const SClient&)>& fnDrive);
    const ktvsandbox::CSandboxState& State() const { return m_state; }
    // The operator profile's configuration service, for a run against another configuration document (a
    // CSandboxBundleCdn's); the sandbox's own base unless set.
    void SetConfigServiceBase(const std::string& strBase) const;
    // The ticket's letter before the player's number ("T" unless set; "L" gives the token of the newer loyalty
    // programme).
    void SetTicketPrefix(const std::string& strPrefix) { m_strTicketPrefix = strPrefix; }
    // What follows the player's number in the ticket (none unless set; "-NL" gives the token of that jurisdiction).
    void SetTicketSuffix(const std::string& strSuffix) { m_strTicketSuffix = strSuffix; }
    // Starts the client without a ticket, as a player who signs in on the lobby's login page does (the player's
    // default answers are installed all the same).
    void SetWithoutTicket() { m_bTicket = false; }
    // Sets up the web views' browser engine with the application, deferred as the client program does (off unless
    // set: a run without web views starts no browser).
    void SetWebViews(bool bWebViews) { m_bWebViews = bWebViews; }

    // A later start of the client program with the link, which hands it to the running client as a browser's click
    // does; that start's exit status.
    int StartWithLink(const std::string& strLink) const;
    // The last lines of the client's log, for a failure's message.
    std::string LogTail(size_t nLines = 40) const;

    // Calls the condition until it holds or the time is up; true at its first true, after which it is not called
    // again (a condition may act, a click until something shows, and a second call would act once more).
    static bool WaitUntil(const std::function<bool()>& fnDone,
                          std::chrono::milliseconds timeout = std::chrono::seconds(60));
    static FnFind ById(const std::string& strId);
    // The first game module the manager lists (modules being destroyed are no longer listed) that fnMatch takes.
    static std::shared_ptr<libzarn::IGameModule> FindModule(
        const std::function<bool(const std::shared_ptr<libzarn::IGameModule>&)>& fnMatch);
    // The first of them of that kind that fnMatch takes (the first of that kind without it).
    template <typename T>
    static std::shared_ptr<T> FindModuleOf(const std::function<bool(T&)>& fnMatch = {})
    {
        const auto fnOfKind = [&fnMatch](const std::shared_ptr<libzarn::IGameModule>& spModule) {
            T* pModule = dynamic_cast<T*>(spModule.get());
            return pModule && (!fnMatch || fnMatch(*pModule));
        };
        return std::dynamic_pointer_cast<T>(FindModule(fnOfKind));
    }
    // The lobby module among them, and the native window of the windows manager's root window; each null while the
    // framework has none (neither makes the framework's instance).
    static std::shared_ptr<CTalvekLobby> FindLobby();
    static libzarn::ZarneloWindow* NativeRootWindow();
    // Taken under the stage's lock; empty when the object is not there.
    static libzarn::TRect<int> BoundsOf(libzarn::IStage* pStage, const FnFind& fnFind);
    static bool IsEmpty(const libzarn::TRect<int>& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }
    // A left click in the middle of the object, as the mouse gives it; false when it is not on the stage.
    static bool ClickOn(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage, const FnFind& fnFind);
    // The object clicked, once its bounds settle, until fnDone holds (a click a page takes while it still lays out is
    // given again; each click is given 5 s to take); true once it does.
    static bool ClickUntil(const SClient& client, libzarn::IStage* pStage, const FnFind& fnFind,
                           const std::function<bool()>& fnDone);
    // One click on the object once its bounds settle (a Play clicked twice would play twice), then fnDone awaited.
    static bool ClickOnce(const SClient& client, libzarn::IStage* pStage, const FnFind& fnFind,
                          const std::function<bool()>& fnDone);
    // Whether the frame's pixel at the point is the colour (0xRRGGBB), within 6 per channel; false outside it.
    static bool IsColourAt(const standin::headless::Frame& frame, int nX, int nY, uint32_t uRgb);
    // A frame the window presented after this call and begun after it.
    static std::optional<standin::headless::Frame> FreshFrame(libzarn::ZarneloWindow* pNative);
    // The object's bounds once they stay the same over three fresh frames.
    static libzarn::TRect<int> SettledBounds(libzarn::ZarneloWindow* pNative, libzarn::IStage* pStage,
                                             const FnFind& fnFind);
    // Fresh frames until the region matches "<name>.png" of the references or the time is up: empty when it
    // matched, else what differed in the last frame. With fnWhile, only frames presented while it holds count, and
    // the reading ends once it no longer holds (a view that lasts a moment).
    static std::string MatchReference(libzarn::ZarneloWindow* pNative, const std::string& strReferenceDir,
                                      const std::string& strName, const libzarn::TRect<int>& region,
                                      const std::function<bool()>& fnWhile = {});

    // The default answers of another of the sandbox's profiles (sandbox/profiles/<name>.json) for this player's
    // connections, removed with the run's own.
    void InstallRules(const std::string& strProfile);

private:

    ktvsandbox::CSandboxState m_state;
    ktvsandbox::CSandboxControl m_control{m_state};
    ktvsandbox::SSandboxUser m_user;
    size_t m_nUserIndex = 0;
    std::filesystem::path m_root;
    std::string m_strOwner;
    std::string m_strTicketPrefix = "T";
    std::string m_strTicketSuffix;
    bool m_bWebViews = false;
    bool m_bTicket = true;
};

} // namespace ktvclienttest
