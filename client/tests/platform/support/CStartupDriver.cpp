#include "client/tests/platform/support/CStartupDriver.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <standin/headless.h>

#include "framework/app/CBoss.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/platform/osx/CWindow.h"
#include "framework/platform/osx/ZarneloWindow.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindowsManager.h"

namespace {

namespace hl = standin::headless;

// Time a command may wait for its object: generous, as sanitizer builds on a loaded machine are many times slower,
// and under the minute the test waits for an answer.
constexpr std::chrono::seconds MAX_PENDING_TIME{50};
// Render frames finished after the place was read before a button is pressed: the one that may be drawing at the
// reading, then a whole one begun after it.
constexpr std::uint64_t SETTLED_FRAMES = 2;

libzarn::CWindow* RootWindow()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::IWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    return pWindows ? dynamic_cast<libzarn::CWindow*>(pWindows->GetRootWindow()) : nullptr;
}

libzarn::IStage* PrimaryStage()
{
    libzarn::CWindow* pWindow = RootWindow();
    return pWindow ? pWindow->GetPrimaryStage() : nullptr;
}

std::string TextOf(libzarn::IDisplayObject* pObject)
{
    auto* pField = pObject ? static_cast<libzarn::ITextField*>(
                                 pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pField ? std::string(pField->GetText()) : std::string();
}

// What the message box shows, read from its container as the box binds it.
struct SBoxView {
    bool bShown = false;
    std::string strText;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> vecVisibleButtons;
};

SBoxView ReadBox(libzarn::IStage& stage)
{
    SBoxView view;
    std::shared_ptr<libzarn::IDisplayObject> spBox = stage.GetDisplayObjectPtr("appFullScreenMsgBox");
    if (!spBox)
        return view;
    view.bShown = spBox->GetVisible();
    const CKtvVariant& tag = spBox->GetTag();
    const CKtvVariant* pPatterns = tag.GetType() == CKtvVariant::Type::MAP ? tag.GetFromMap("childrenPatterns") : nullptr;
    if (!pPatterns || pPatterns->GetType() != CKtvVariant::Type::MAP)
        return view;
    if (const CKtvVariant* pText = pPatterns->GetFromMap("text"); pText && pText->GetType() == CKtvVariant::Type::STRING)
        view.strText = TextOf(libzarn::CDisplayObject::GetChildByIndexPattern(spBox.get(), pText->AsString()).get());
    const CKtvVariant* pButtons = pPatterns->GetFromMap("buttons");
    for (size_t i = 0; pButtons && pButtons->GetType() == CKtvVariant::Type::VECTOR && i < pButtons->GetSize(); ++i) {
        const CKtvVariant* pPath = pButtons->VectorAt(static_cast<int>(i));
        if (!pPath || pPath->GetType() != CKtvVariant::Type::STRING)
            continue;
        auto spButton = libzarn::CDisplayObject::GetChildByIndexPattern(spBox.get(), pPath->AsString());
        if (spButton && spButton->GetVisible())
            view.vecVisibleButtons.push_back(spButton);
    }
    return view;
}

std::string Escaped(const std::string& strText)
{
    std::string out;
    for (char c : strText) {
        if (c == '\n')
            out += "\\n";
        else
            out.push_back(c);
    }
    return out;
}

} // namespace

void CStartupDriver::OnPass()
{
    if (m_strFolder.empty()) {
        const char* pszFolder = std::getenv("KTV_DRIVER_DIR");
        if (!pszFolder || !*pszFolder)
            return;
        m_strFolder = pszFolder;
    }
    if (m_strPending.empty()) {
        std::ifstream in(m_strFolder + "/commands", std::ios::binary);
        if (!in)
            return;
        in.seekg(static_cast<std::streamoff>(m_uReadOffset));
        std::string strLine;
        if (!std::getline(in, strLine) || in.eof())
            return; // nothing new, or a line not yet complete
        m_uReadOffset += strLine.size() + 1;
        m_strPending = strLine;
        m_pendingSince = std::chrono::steady_clock::now();
        ++m_nLine;
    }
    std::string strAnswer = Execute(m_strPending);
    if (strAnswer.empty()) {
        if (std::chrono::steady_clock::now() - m_pendingSince < MAX_PENDING_TIME)
            return;
        strAnswer = "error timed out: " + m_strPending;
    }
    std::ofstream out(m_strFolder + "/answers", std::ios::binary | std::ios::app);
    out << m_nLine << ' ' << strAnswer << '\n';
    m_strPending.clear();
}

std::string CStartupDriver::Execute(const std::string& strCommand)
{
    std::istringstream words(strCommand);
    std::string strVerb;
    words >> strVerb;
    libzarn::CWindow* pWindow = RootWindow();
    libzarn::ZarneloWindow* pNative = pWindow ? pWindow->GetNativeWindow().get() : nullptr;
    libzarn::IStage* pStage = PrimaryStage();
    if (strVerb == "urls") {
        std::string strUrls;
        for (const std::string& strUrl : hl::OpenedURLs())
            strUrls += " " + strUrl;
        return "ok" + strUrls;
    }
    if (strVerb == "pause" || strVerb == "resume") {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        if (!pBoss)
            return "error no framework";
        if (strVerb == "pause")
            pBoss->applicationDidEnterBackground();
        else
            pBoss->applicationWillEnterForeground();
        return "ok";
    }
    if (strVerb == "broadcast") {
        int nId = 0;
        long long llValue = 0;
        words >> nId >> llValue;
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        return pBoss && pBoss->BroadcastFrameworkMessage(nId, CKtvVariant(static_cast<int64_t>(llValue))) ? "ok"
                                                                                                      : "error refused";
    }
    if (!pWindow || !pNative || !pStage)
        return {}; // the window comes later
    if (strVerb == "close") {
        hl::UserClose(pNative);
        return "ok";
    }
    if (strVerb == "resize") {
        int w = 0, h = 0;
        words >> w >> h;
        hl::UserResize(pNative, standin::Size{static_cast<double>(w), static_cast<double>(h)});
        return "ok";
    }
    if (strVerb == "stage") {
        pStage->Lock();
        const libzarn::TSize<int> stage = pStage->GetSize();
        pStage->Unlock();
        const libzarn::TSize<int> window = pWindow->GetSize();
        return "ok stage " + std::to_string(stage.width) + " " + std::to_string(stage.height) + " window " +
               std::to_string(window.width) + " " + std::to_string(window.height);
    }
    if (strVerb == "text") {
        std::string strId;
        words >> strId;
        pStage->Lock();
        const std::string strText = TextOf(pStage->GetDisplayObjectPtr(strId).get());
        pStage->Unlock();
        return "ok " + Escaped(strText);
    }
    pStage->Lock();
    const SBoxView box = ReadBox(*pStage);
    if (strVerb == "box") {
        pStage->Unlock();
        return "ok shown " + std::to_string(box.bShown ? 1 : 0) + " buttons " +
               std::to_string(box.vecVisibleButtons.size()) + " text " + Escaped(box.strText);
    }
    if (strVerb == "click") {
        size_t uButton = 0;
        words >> uButton;
        libzarn::TRect<int> bounds;
        if (box.bShown && uButton < box.vecVisibleButtons.size())
            box.vecVisibleButtons[uButton]->GetBounds(nullptr, bounds);
        const libzarn::TSize<int> stageSize = pStage->GetSize();
        const libzarn::TRect<int> viewport = pStage->GetViewport();
        // A change to the tree asks the stage for a layout, which the next render frame carries out: until then
        // the bounds are those of the box before the change.
        const bool bLayoutPending = pStage->IsLayoutRequested();
        pStage->Unlock();
        if (bLayoutPending || bounds.right <= bounds.left || bounds.bottom <= bounds.top || stageSize.width <= 0 ||
            stageSize.height <= 0)
            return {}; // not shown, or not laid out yet
        // A resize sets the stage's size and viewport apart from the layout: the click waits for all of them to
        // hold through a frame that updated and laid the stage out after they were read.
        const std::uint64_t uFrames = FinishedFrames(*pWindow);
        const int anPlace[10] = {bounds.left,   bounds.top,    bounds.right,    bounds.bottom,    stageSize.width,
                                 stageSize.height, viewport.left, viewport.top, viewport.right, viewport.bottom};
        if (!std::equal(anPlace, anPlace + 10, m_anLastPlace)) {
            std::copy(anPlace, anPlace + 10, m_anLastPlace);
            m_uPlaceSeenAtFrame = uFrames;
            return {};
        }
        if (uFrames < m_uPlaceSeenAtFrame + SETTLED_FRAMES)
            return {};
        std::fill(m_anLastPlace, m_anLastPlace + 10, 0);
        // Stage coordinates into the window's content pixels through the viewport.
        const int x = viewport.left + (bounds.left + bounds.right) / 2 * (viewport.right - viewport.left) / stageSize.width;
        const int y = viewport.top + (bounds.top + bounds.bottom) / 2 * (viewport.bottom - viewport.top) / stageSize.height;
        hl::InjectMouse(pNative, standin::ui::EventType::MouseMoved, x, y);
        hl::InjectMouse(pNative, standin::ui::EventType::LeftMouseDown, x, y);
        hl::InjectMouse(pNative, standin::ui::EventType::LeftMouseUp, x, y);
        return "ok click " + std::to_string(uButton) + " at " + std::to_string(x) + "," + std::to_string(y);
    }
    pStage->Unlock();
    return "error unknown command: " + strCommand;
}

std::uint64_t CStartupDriver::FinishedFrames(libzarn::CWindow& window)
{
    if (m_pCountedWindow != &window) {
        // Shared with the listener, which the render thread may be calling while the driver lets it go.
        auto spFrames = std::make_shared<std::atomic<std::uint64_t>>(0);
        m_spFrameListener = libzarn::CEventListener::Create(libzarn::IWindow::EVENT_RENDER_FRAME_FINISHES,
                                                            [spFrames](libzarn::IEvent*) { ++*spFrames; });
        window.AddEventListener(m_spFrameListener);
        m_spFinishedFrames = std::move(spFrames);
        m_pCountedWindow = &window;
    }
    return m_spFinishedFrames->load();
}

namespace {

// Installed when the program starts: the headless backend calls it after every pass.
struct SDriverInstall {
    SDriverInstall()
    {
        if (const char* pszFolder = std::getenv("KTV_DRIVER_DIR"); pszFolder && *pszFolder)
            hl::SetPassHook([this] { driver.OnPass(); });
    }
    CStartupDriver driver;
} s_install;

} // namespace
