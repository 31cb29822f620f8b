#include "assets/tests/platform/support/CScreenRun.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <standin/headless.h>

#include "assets/tests/support/CBundleDefinitions.h"
#include "client/factory/CTalvekLibraryFactory.h"
#include "client/factory/CTalvekPagedNavigationFactories.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/platform/osx/CApp.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/CStage.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindowMessageCallback.h"
#include "framework/window/IWindowsManager.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvbundletest {

namespace {

namespace hl = standin::headless;
using libzarn::CBoss;

// Time the run may take before it counts as hung: generous, as sanitizer builds under a loaded machine load and
// draw many times slower than a normal build.
constexpr std::chrono::seconds MAX_RUN_TIME{180};
// Frames presented after the build before one is read, so that layout and text have settled.
constexpr uint64_t SETTLE_FRAMES = 4;
// Frames presented after a pointer move before the screen is read even though none showed the hover: the move is
// handled on the window's event thread, which a loaded sanitizer build may run many frames late.
constexpr uint64_t HOVER_WAIT_FRAMES = 600;

// Frames presented after a click's events reached the window before its messages are waited for: the window
// handles input at the start of a frame, and the third frame presented after that is the first one begun after it.
constexpr uint64_t INPUT_FRAMES = 3;
// Posted to the stage after a step's click; never handed to the screen's message handler.
constexpr int STEP_MARKER_ID = 119998;
// Rounds of markers a step waits through for the messages its messages led to.
constexpr int MAX_MARKER_ROUNDS = 64;
// The platform's key code of Return.
constexpr uint16_t RETURN_KEY_CODE = 36;

// The screen's receiver of the root window's messages: hands them to the screen's handler and notes the markers
// the steps post, with how many other messages had come by then.
class CMessageTap : public libzarn::IWindowMessageCallback {
public:
    explicit CMessageTap(std::function<void(libzarn::IDisplayObject*, int, const CKtvVariant&)> fnMessage)
        : m_fnMessage(std::move(fnMessage))
    {
    }
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (nId == STEP_MARKER_ID) {
            m_nLastMarker = data.AsInt64();
            m_nMessagesAtMarker = m_nMessages;
            return MESSAGE_PASSED_ON;
        }
        ++m_nMessages;
        lock.unlock();
        // The handler may post; the screen lets go of what it handles to only after Detach.
        std::lock_guard<std::mutex> handling(m_handling);
        if (!m_bDetached && m_fnMessage)
            m_fnMessage(pTarget, nId, data);
        return MESSAGE_PASSED_ON;
    }
    // Whether the marker has come, and with it how many other messages had.
    bool MarkerSeen(int64_t nMarker, uint64_t& nMessages) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        nMessages = m_nMessagesAtMarker;
        return m_nLastMarker >= nMarker;
    }
    // No message is handed on once this returns.
    void Detach()
    {
        std::lock_guard<std::mutex> handling(m_handling);
        m_bDetached = true;
    }

private:
    std::function<void(libzarn::IDisplayObject*, int, const CKtvVariant&)> m_fnMessage;
    mutable std::mutex m_mutex;
    std::mutex m_handling;
    int64_t m_nLastMarker = 0;
    uint64_t m_nMessages = 0;
    uint64_t m_nMessagesAtMarker = 0;
    bool m_bDetached = false;
};

// Stops every animation at its first frame, so that the frame read back does not depend on timing.
void FreezeAnimations(libzarn::IDisplayObject& object)
{
    if (auto* pAnimation = static_cast<libzarn::IAnimation*>(
            object.QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))) {
        pAnimation->Play(false);
        pAnimation->ShowFrame(0);
    }
    for (int i = 0; i < object.GetChildrenCount(); ++i) {
        if (auto spChild = object.GetChildAt(i))
            FreezeAnimations(*spChild);
    }
}

class CScreenApp : public libzarn::CApp {
public:
    explicit CScreenApp(const CScreenRun::SScreen& screen) : m_screen(screen) {}

    void RegisterGPUPrograms() override
    {
        libzarn::CApp::RegisterGPUPrograms();
        CTalvekLibraryFactory::RegisterGPUPrograms();
    }

    // The frame program opens nothing: the address goes to the screen, if it wants it.
    bool openURL(const char* pszUrl) override
    {
        if (m_screen.fnOpenUrl)
            m_screen.fnOpenUrl(pszUrl ? pszUrl : "");
        return false;
    }

    bool applicationDidFinishLaunching() override
    {
        CBoss* pBoss = CBoss::GetInstance();
        // As the application does: the paged-navigation types have their factories before the types register.
        CTalvekPagedNavigationFactories::Install();
        CTalvekLibraryFactory::RegisterDisplayObjects();
        m_definition = CBundleDefinitions::Load(m_screen.strDefinition);
        if (m_definition.GetParameters().empty())
            return Fail("the definition " + m_screen.strDefinition + " does not load");
        libzarn::CAssetsManager* pAssets = pBoss->GetSharedAssetsManager();
        if (!pAssets || pAssets->StartTransaction(m_llTransaction) != libzarn::CAssetsManager::AR_OK)
            return Fail("no assets transaction");
        CKtvVariant list;
        if (m_definition.GetParameter("startup_textures", list))
            pAssets->EnqueueTextures(m_llTransaction, list, "bundle_test");
        if (!m_screen.bDirectTexturesOnly) {
            if (m_definition.GetParameter("textures", list))
                pAssets->EnqueueTextures(m_llTransaction, list, "bundle_test");
            if (m_screen.varMoreTextures.GetType() == CKtvVariant::Type::VECTOR)
                pAssets->EnqueueTextures(m_llTransaction, m_screen.varMoreTextures, "bundle_test");
            if (m_definition.GetParameter("fonts", list))
                pAssets->EnqueueTTFonts(m_llTransaction, list, "bundle_test");
            libzarn::CLangLocalizer* pLocalizer = pBoss->GetLangLocalizer(nullptr);
            if (!pLocalizer || !pLocalizer->Load("app:/assets/language/en_US.txt", "en_US", true))
                return Fail("the language file does not load");
        }
        pAssets->LoadQueue(m_llTransaction, {});
        libzarn::IWindow* pRoot = pBoss->GetWindowsManager()->GetRootWindow();
        pRoot->SetWindowSize(m_screen.nWidth, m_screen.nHeight);
        return true;
    }

    // Called inside every main-loop pass.
    void OnPass()
    {
        if (std::chrono::steady_clock::now() - m_started > MAX_RUN_TIME) {
            Fail("the screen did not settle in " + std::to_string(MAX_RUN_TIME.count()) + " s");
            SetQuitFlag();
            return;
        }
        if (m_bDone)
            return;
        CBoss* pBoss = CBoss::GetInstance();
        auto* pRoot = dynamic_cast<libzarn::CWindow*>(pBoss->GetWindowsManager()->GetRootWindow());
        libzarn::ZarneloWindow* pNative = pRoot ? pRoot->GetNativeWindow().get() : nullptr;
        if (!pNative)
            return;
        // The run counts the frames presented, and an unchanged window presents none: each pass asks for one.
        pRoot->Invalidate();
        if (!m_bBuilt) {
            if (pBoss->GetSharedAssetsManager()->IsActiveTransaction(m_llTransaction))
                return;
            // The window takes its design size first, so that the layout is made for it.
            if (pRoot->GetSize().width != m_screen.nWidth || pRoot->GetSize().height != m_screen.nHeight)
                return;
            Build(*pRoot);
            const std::optional<hl::Frame> last = hl::LastPresentedFrame(pNative);
            m_uBuiltSerial = last ? last->serial : 0;
            m_bBuilt = true;
            return;
        }
        const std::optional<hl::Frame> frame = hl::LastPresentedFrame(pNative);
        if (!frame || frame->serial < m_uBuiltSerial + SETTLE_FRAMES)
            return;
        if (RunSteps(*pRoot, pNative, frame->serial))
            return;
        if (m_screen.nHoverX >= 0 && !m_bHovered) {
            hl::InjectMouse(pNative, standin::ui::EventType::MouseMoved, m_screen.nHoverX, m_screen.nHoverY);
            m_bHovered = true;
            m_vecBeforeHover = frame->bgra;
            m_uBuiltSerial = frame->serial;
            return;
        }
        if (!m_vecBeforeHover.empty()) {
            // Wait for the first frame that shows the hover, then let it settle like the build.
            if (frame->bgra == m_vecBeforeHover && frame->serial < m_uBuiltSerial + HOVER_WAIT_FRAMES)
                return;
            m_vecBeforeHover.clear();
            m_uBuiltSerial = frame->serial;
            return;
        }
        m_frame.width = frame->width;
        m_frame.height = frame->height;
        m_frame.rgba.resize(static_cast<size_t>(frame->width) * frame->height * 4);
        for (int y = 0; y < frame->height; ++y) {
            for (int x = 0; x < frame->width; ++x) {
                const auto bgra = frame->Pixel(x, y);
                uint8_t* p = &m_frame.rgba[(static_cast<size_t>(y) * frame->width + x) * 4];
                p[0] = bgra[2];
                p[1] = bgra[1];
                p[2] = bgra[0];
                p[3] = bgra[3];
            }
        }
        m_bDone = true;
        Release(*pRoot);
        hl::UserClose(pNative);
    }

    CScreenRun::SScreen m_screen;
    SRgbaFrame m_frame;
    std::string m_strError;
    bool m_bDone = false;

private:
    void Build(libzarn::IWindow& root)
    {
        libzarn::IStage* pStage = root.GetPrimaryStage();
        libzarn::CDisplayObjectsCreator* pCreator = CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!pStage || !pCreator) {
            Fail("no stage or creator");
            return;
        }
        // A stage is drawn once something uses it, as a game module does.
        if (auto* pOwnStage = dynamic_cast<libzarn::CStage*>(pStage))
            pOwnStage->SetInUse(true);
        pStage->Lock();
        // The stage keeps the size its window had when it was made; the module gives it the window's.
        pStage->SetSize(root.GetSize());
        pStage->SetViewport(libzarn::TRect<int>(0, 0, root.GetSize().width, root.GetSize().height));
        for (const std::string& strKey : m_screen.vecLayoutKeys) {
            CKtvVariant layout;
            if (!m_definition.GetParameter(strKey.c_str(), layout) ||
                !pCreator->CreateStuctureFromDefFile(pStage, layout))
                Fail("the layout " + strKey + " does not build");
        }
        FreezeAnimations(*pStage);
        if (m_screen.fnPrepare)
            m_screen.fnPrepare(*pStage);
        pStage->SetVisible(true);
        pStage->RequestLayout();
        pStage->Unlock();
        m_spTap = std::make_shared<CMessageTap>(m_screen.fnMessage);
        root.RegisterWindowMessageCallback(m_spTap);
        root.Show(true);
    }

    // Runs the screen's steps, one stage of one step each pass, then the pointer's move away from the last one;
    // false once they are done (or there are none).
    bool RunSteps(libzarn::IWindow& root, libzarn::ZarneloWindow* pNative, uint64_t uSerial)
    {
        const std::vector<CScreenRun::SScreen::SStep>& vecSteps = m_screen.vecSteps;
        if (vecSteps.empty() || m_nStep > vecSteps.size())
            return false;
        switch (m_eInput) {
        case EInput::CLICK:
            if (m_nStep == vecSteps.size()) {
                hl::InjectMouse(pNative, standin::ui::EventType::MouseMoved, 0, 0);
            } else if (!Input(root, pNative, vecSteps[m_nStep])) {
                m_nStep = vecSteps.size() + 1;
                return false;
            }
            m_eInput = EInput::DISPATCH;
            return true;
        case EInput::DISPATCH:
            // The main loop has handed the injected events to the window since the last pass: the frames are
            // counted from here.
            m_uInputSerial = uSerial;
            m_eInput = EInput::FRAMES;
            return true;
        case EInput::FRAMES:
            if (uSerial < m_uInputSerial + INPUT_FRAMES)
                return true;
            PostMarker(root);
            m_eInput = EInput::MESSAGES;
            return true;
        case EInput::MESSAGES:
            break;
        }
        uint64_t nMessages = 0;
        if (!m_spTap->MarkerSeen(m_nMarker, nMessages))
            return true;
        // What the handled messages posted comes after the marker: another round until one brings nothing (a
        // popup's own timer keeps posting, so the rounds are bounded).
        if (nMessages != m_nMessagesBefore && ++m_nRounds < MAX_MARKER_ROUNDS) {
            PostMarker(root);
            return true;
        }
        if (m_nStep < vecSteps.size() && vecSteps[m_nStep].fnThen) {
            libzarn::IStage* pStage = root.GetPrimaryStage();
            pStage->Lock();
            vecSteps[m_nStep].fnThen(*pStage);
            pStage->Unlock();
        }
        ++m_nStep;
        m_nRounds = 0;
        m_eInput = EInput::CLICK;
        // The frame read is one that settled after the last input: the next passes wait for it.
        m_uBuiltSerial = uSerial;
        return true;
    }

    // The step's click and keys; false (the reason noted) when the object to click is not there.
    bool Input(libzarn::IWindow& root, libzarn::ZarneloWindow* pNative, const CScreenRun::SScreen::SStep& step)
    {
        int nX = step.nX, nY = step.nY;
        if (!step.strClick.empty()) {
            libzarn::IStage* pStage = root.GetPrimaryStage();
            pStage->Lock();
            libzarn::IDisplayObject* pObject = pStage->GetDisplayObject(step.strClick);
            if (pObject) {
                const libzarn::TPoint<int> ptCentre = pObject->LocalCoordinatesToGlobal(
                    libzarn::TPoint<int>(pObject->GetWidth() / 2, pObject->GetHeight() / 2));
                nX = ptCentre.x + step.nOffsetX;
                nY = ptCentre.y;
            }
            pStage->Unlock();
            if (!pObject)
                return Fail("no object " + step.strClick + " to click");
        }
        // A press on a window that is not key would only activate it; keys go to the key window.
        if (!pNative->IsKeyWindow())
            hl::SetKeyWindow(pNative);
        if (nX >= 0) {
            hl::InjectMouse(pNative, standin::ui::EventType::MouseMoved, nX, nY);
            hl::InjectMouse(pNative, standin::ui::EventType::LeftMouseDown, nX, nY);
            if (step.nDragX != 0) {
                hl::InjectMouse(pNative, standin::ui::EventType::LeftMouseDragged, nX + step.nDragX / 2, nY);
                nX += step.nDragX;
                hl::InjectMouse(pNative, standin::ui::EventType::LeftMouseDragged, nX, nY);
            }
            hl::InjectMouse(pNative, standin::ui::EventType::LeftMouseUp, nX, nY);
        }
        for (char16_t c : step.strType) {
            const uint16_t nKeyCode = c == u'\r' ? RETURN_KEY_CODE : 0;
            hl::InjectKey(pNative, true, nKeyCode, std::u16string(1, c));
            hl::InjectKey(pNative, false, nKeyCode, std::u16string(1, c));
        }
        return true;
    }

    void PostMarker(libzarn::IWindow& root)
    {
        uint64_t nMessages = 0;
        m_spTap->MarkerSeen(m_nMarker, nMessages);
        m_nMessagesBefore = nMessages;
        root.GetPrimaryStage()->PostFrameworkMessage(STEP_MARKER_ID, CKtvVariant(++m_nMarker));
    }

    void Release(libzarn::IWindow& root)
    {
        if (m_spTap) {
            root.UnregisterWindowMessageCallback(m_spTap);
            m_spTap->Detach();
        }
        libzarn::IStage* pStage = root.GetPrimaryStage();
        if (!m_screen.fnRelease || !pStage)
            return;
        pStage->Lock();
        m_screen.fnRelease(*pStage);
        pStage->Unlock();
    }

    bool Fail(const std::string& strError)
    {
        if (m_strError.empty())
            m_strError = strError;
        return false;
    }

    CKtvObject m_definition;
    int64_t m_llTransaction = 0;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    bool m_bBuilt = false;
    bool m_bHovered = false;
    enum class EInput { CLICK, DISPATCH, FRAMES, MESSAGES };
    std::shared_ptr<CMessageTap> m_spTap;
    EInput m_eInput = EInput::CLICK;
    size_t m_nStep = 0;
    uint64_t m_uInputSerial = 0;
    int64_t m_nMarker = 0;
    uint64_t m_nMessagesBefore = 0;
    int m_nRounds = 0;
    std::vector<uint8_t> m_vecBeforeHover;
    uint64_t m_uBuiltSerial = 0;
};

} // namespace

bool CScreenRun::Run(const SScreen& screen, SRgbaFrame& frame, std::string& strError)
{
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / ("ktv-bundle-screen-" + std::to_string(getpid()));
    setenv("STANDIN_BACKEND", "headless", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    hl::Reset();
    hl::SetMainBundleFolder(CBundleDefinitions::Folder());
    // "app:" is the working folder when the application learns its name, as in the client's own start.
    if (chdir(CBundleDefinitions::Folder().c_str()) != 0) {
        strError = "cannot enter the bundle folder";
        return false;
    }
    int nResult = 0;
    {
        CScreenApp app(screen);
        hl::SetPassHook([&app] { app.OnPass(); });
        nResult = app.Run();
        hl::SetPassHook(nullptr);
        frame = std::move(app.m_frame);
        strError = app.m_strError;
        if (strError.empty() && !app.m_bDone)
            strError = "no frame was read";
    }
    hl::Reset();
    std::error_code ec;
    fs::remove_all(home, ec);
    if (strError.empty() && nResult != 0)
        strError = "the run ended with " + std::to_string(nResult);
    return strError.empty();
}

} // namespace ktvbundletest
