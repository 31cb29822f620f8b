// Game-module base on the headless framework: the modal message-box queue, orientation changes queued from events,
// message routing to registered elements, the designed viewport, the asset lists, and the application's pause and
// resume handed out on another thread while a module goes.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/events/CEvent.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "pokerlib/game/CKtvModalResultHandoff.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CMessageRecorder.h"
#include "pokerlib/tests/support/WindowMessagesDrain.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

using namespace ktvpokerlib;

namespace {

using Orientation = libzarn::IDevice::eDeviceOrientation;
using ResultFunction = IKtvPokerAppOneWindowModeManager::ModalResultFunction;
// The tests send these as raw numbers: an event carrying 1 ends in portrait, one carrying 2 in
// landscape.
constexpr Orientation kPortrait = CKtvAppGameModuleBase::ORIENTATION_PORTRAIT;
constexpr Orientation kLandscape = CKtvAppGameModuleBase::ORIENTATION_LANDSCAPE;

// Opens the protected state of the module base to the tests. Apart from GiveMessageBox and
// SetOrientation, its additions only read, so what a test sees is the base's own behaviour.
class CTestModule : public CKtvAppGameModuleBase {
public:
    bool Load(const ProgressFunction&, void*) override { return true; }
    // The box on a container of the main stage, as the host builds it.
    void GiveMessageBox()
    {
        auto spContainer = libzarn::CDisplayObject::Create();
        spContainer->SetID("appFullScreenMsgBox");
        // The stage's child list is changed under the stage lock, here as elsewhere in these
        // tests. The box is built only once its container is already on the stage.
        m_pMainStage->Lock();
        m_pMainStage->AddChild(spContainer, false);
        m_pMainStage->Unlock();
        m_spFullScreenMsgBox = std::make_shared<CKtvFullScreenMsgBox>();
        m_spFullScreenMsgBox->Create(spContainer, nullptr);
    }
    CKtvFullScreenMsgBox* Box() { return m_spFullScreenMsgBox.get(); }
    // Counts under the base's own queue mutex. The request now on display is still in the queue,
    // so one shown box plus one waiting gives 2, and the count falls when a box is closed, not
    // when it is shown.
    size_t Queued()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexModalMessageBoxes);
        return m_dequeModalMessageBoxes.size();
    }
    Orientation CurrentOrientation() const { return m_eDeviceOrientation; }
    libzarn::CStage* Main() const { return m_pMainStage; }
    libzarn::CStage* Secondary() const { return m_pSecondaryStage; }
    // Writes the field directly: no event is queued, no view is told and no stage changes
    // visibility. It suits tests of calculations that merely read the orientation.
    void SetOrientation(Orientation e) { m_eDeviceOrientation = e; }
    float MinLandscape() const { return m_fMinAspectRatioLandscape; }
    float MaxLandscape() const { return m_fMaxAspectRatioLandscape; }
    float MinPortrait() const { return m_fMinAspectRatioPortrait; }
    float MaxPortrait() const { return m_fMaxAspectRatioPortrait; }
    float DesignedLandscape() const { return m_fDesignedAspectRatioLandscape; }
    const SLayoutSize& Landscape() const { return m_layoutLandscape; }
    int64_t ModuleId() const { return m_nGameModuleId; }
    libzarn::IDisplayObject* Timer() const { return m_pTimerObject; }
};

// A result function that counts its calls and, through a shared token, its destruction.
struct SResultProbe {
    // Each function from Make holds one more reference to this counter. While the probe is alive,
    // a use count of 1 therefore means that all of those functions have been destroyed, and the
    // value itself tells how often they ran.
    std::shared_ptr<int> spCalls = std::make_shared<int>(0);
    // Starts at -100, a value no test uses as a button result, so an uncalled function can't be
    // mistaken for one that reported 0.
    std::shared_ptr<int> spLastResult = std::make_shared<int>(-100);
    std::weak_ptr<int> Watch() const { return spCalls; }
    // Returns an owning raw pointer. The caller must hand it to a request, whose module then frees
    // it, or put it in a unique_ptr.
    ResultFunction* Make()
    {
        // The lambda captures copies of the shared pointers rather than the probe itself, so it
        // can run or be destroyed without depending on the probe's address or lifetime.
        auto calls = spCalls;
        auto last = spLastResult;
        return new ResultFunction([calls, last](int nResult, const CKtvVariant&) {
            ++*calls;
            *last = nResult;
        });
    }
};

// Fills only the text and the function; the other fields keep the defaults of the structure.
// Ownership of pFunc goes along with the data.
CKtvAppGameModuleBase::SModalMessageBoxShowData Request(const char* pszText, ResultFunction* pFunc)
{
    CKtvAppGameModuleBase::SModalMessageBoxShowData data;
    data.strText = pszText;
    data.pResultFunc = pFunc;
    return data;
}

// Logs both orientation callbacks in one list so that their relative order can be checked. The
// sign tells them apart: leaving landscape (2) for portrait (1) is logged as -2, then +1 with the
// stage that was passed.
class CView : public IKtvAppCommonUIView {
public:
    std::vector<std::pair<int, libzarn::IStage*>> m_vecCalls; // (-orientation) before, (+orientation) after
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>&, CKtvObject*) override { return true; }
    bool GetVisible() const override { return true; }
    bool Show(bool) override { return true; }
    void OnBeforeOrientationChanged(Orientation e) override { m_vecCalls.emplace_back(-static_cast<int>(e), nullptr); }
    void OnOrientationChanged(Orientation e, libzarn::IStage* pStage) override
    {
        m_vecCalls.emplace_back(static_cast<int>(e), pStage);
    }
};

class CHandler : public libzarn::IWindowMessageCallback {
public:
    std::vector<int> m_vecIds;
    // With -1 the delivery goes on to the next handler; a test sets 0 to make this handler the
    // last one asked.
    int m_nAnswer = -1;
    std::function<void()> m_fnOnMessage;
    int OnMessage(libzarn::IDisplayObject*, int nId, const CKtvVariant&) override
    {
        // The id is noted before the hook runs, so the log is already complete if the hook calls
        // back into the module.
        m_vecIds.push_back(nId);
        if (m_fnOnMessage)
            m_fnOnMessage();
        return m_nAnswer;
    }
};

// Waits for the flag at most a few seconds, so that a fault ends in a failed expectation rather than a hang.
bool WaitFor(const std::atomic<bool>& bFlag)
{
    // The steady clock keeps the limit of ten seconds unaffected by changes to the system time.
    const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!bFlag.load() && std::chrono::steady_clock::now() < tpEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The flag is read once more after the loop, so a flag raised just as time ran out still
    // counts as success; false means a real timeout.
    return bFlag.load();
}

// What the module's handlers saw; it outlives the module.
struct SProbe {
    // The flags and the counter are atomic because the destructor, the handlers and the test body
    // may run on different threads. The two hooks are plain functions, so a test must set them
    // before it starts the thread that could lead to their use.
    std::atomic<bool> bDestroying{false};
    std::atomic<bool> bHeardWhileDestroying{false};
    std::atomic<int> nHeard{0};
    // Called inside each handler, after it noted the call.
    std::function<void()> fnInHandler;
    // Called inside the destructor, after it noted its start.
    std::function<void()> fnInDestructor;
};

// Reports to an outside probe when its destruction starts and when it hears a pause or resume. It
// keeps only a reference, so the probe must be declared before the module and outlive it.
class CProbeModule : public CKtvAppGameModuleBase {
public:
    explicit CProbeModule(SProbe& probe) : m_probe(probe) {}
    // A derived destructor body runs before the base destructor. Holding it open through the hook
    // therefore stretches the moment in which the object is already ending while the base part has
    // not yet begun its own cleanup.
    ~CProbeModule() override
    {
        // Raised before the hook, because the hook may wait for a thread that is itself waiting
        // for this flag.
        m_probe.bDestroying = true;
        if (m_probe.fnInDestructor)
            m_probe.fnInDestructor();
    }
    bool Load(const ProgressFunction&, void*) override { return true; }
    void OnAppPauseEventHandler(libzarn::IEvent* pEvent) override
    {
        // Noted before the base handler runs, so a call that arrives during destruction is
        // recorded whatever the base then does.
        Heard();
        CKtvAppGameModuleBase::OnAppPauseEventHandler(pEvent);
    }
    void OnAppResumeEventHandler(libzarn::IEvent* pEvent) override
    {
        Heard();
        CKtvAppGameModuleBase::OnAppResumeEventHandler(pEvent);
    }

private:
    void Heard()
    {
        // The check comes before the hook, which may block for a while: it has to describe the
        // moment the call arrived.
        if (m_probe.bDestroying)
            m_probe.bHeardWhileDestroying = true;
        m_probe.nHeard.fetch_add(1);
        if (m_probe.fnInHandler)
            m_probe.fnInHandler();
    }
    SProbe& m_probe;
};

// Each test starts with an initialized module on a fresh window stage, plus a display object on
// that stage to act as the sender of messages. The module has no message box until a test calls
// GiveMessageBox.
class GameModuleBaseTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_pWindow = ktvpokertest::CHeadlessFramework::RootWindow();
        // A fatal failure here leaves SetUp at once and GoogleTest then skips the test body, but
        // TearDown still runs; that is why it checks the stage pointer before using it.
        ASSERT_NE(m_pWindow, nullptr);
        m_pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        ASSERT_NE(m_pStage, nullptr);
        m_spModule = std::make_unique<CTestModule>();
        // A local is enough: the module keeps the number itself, as the first test reads 4242 back
        // after SetUp has returned.
        int64_t nId = 4242;
        ASSERT_TRUE(m_spModule->Initialize(m_pStage, &nId));
        // The module answers a message according to the stage its sender is on. This object stands
        // on the module's main stage, so messages from it are treated as the module's own.
        m_spSender = libzarn::CDisplayObject::Create();
        m_pStage->Lock();
        m_pStage->AddChild(m_spSender, false);
        m_pStage->Unlock();
    }
    void TearDown() override
    {
        // The module and the sender go while their stage still exists, the reverse of the order in
        // SetUp. A test that wants the stage to go first removes it itself and sets the pointer to
        // null, which makes the step below skip it.
        m_spModule.reset();
        m_spSender.reset();
        if (m_pStage)
            m_pWindow->RemoveStage(m_pStage);
        CKtvPokerLibApplicationFactory::Reset();
        // A box's close notice is handed out before the next test listens to the window.
        EXPECT_TRUE(ktvpokertest::DrainWindowMessages(m_pWindow));
    }
    // A module held by a shared owner, as the modules manager holds every module it makes.
    std::shared_ptr<CProbeModule> SharedModule(SProbe& probe)
    {
        // Shared ownership matters to the tests built on this: they check what happens when the
        // last owner lets go while application events are being handed out. The module in
        // m_spModule has a unique owner instead and does not report to the probe.
        auto spModule = std::make_shared<CProbeModule>(probe);
        int64_t nId = 4343;
        // A refused Initialize becomes a null pointer, which the callers' assertions turn into a
        // test failure.
        return spModule->Initialize(m_pStage, &nId) ? spModule : nullptr;
    }
    // Both events go through the one application object, so every listening module can hear them,
    // and they are dispatched on the calling thread. Being static, it needs nothing from the
    // fixture and can be called from a helper thread.
    static void PauseAndResume()
    {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        pBoss->DispatchEventWith(libzarn::CEvent::EVENT_APP_PAUSE, false, nullptr);
        pBoss->DispatchEventWith(libzarn::CEvent::EVENT_APP_RESUME, false, nullptr);
    }
    // The event carries a pointer to this function's own parameter, valid only until the dispatch
    // returns; a listener has to read the number during the call.
    void DispatchOrientation(int32_t nOrientation)
    {
        libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_DEVICE_ORIENTATION_CHANGED, false,
                                                         &nOrientation);
    }

    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
    std::unique_ptr<CTestModule> m_spModule;
    std::shared_ptr<libzarn::IDisplayObject> m_spSender;
};

// Covers the state right after Initialize: landscape is current, so the main stage is the valid
// one, and the second stage exists but is hidden.
TEST_F(GameModuleBaseTest, InitializeTakesTheIdAndMakesAHiddenPortraitStage)
{
    EXPECT_EQ(m_spModule->ModuleId(), 4242);
    ASSERT_NE(m_spModule->Secondary(), nullptr);
    EXPECT_FALSE(m_spModule->Secondary()->GetVisible());
    EXPECT_NE(m_spModule->Timer(), nullptr);
    std::vector<libzarn::CStage*> vecStages;
    m_spModule->GetModuleStages(vecStages);
    // The order is part of the check: main stage first, secondary stage second.
    EXPECT_EQ(vecStages, (std::vector<libzarn::CStage*>{m_pStage, m_spModule->Secondary()}));
    EXPECT_EQ(m_spModule->GetValidGameModuleMainStage(), m_pStage);
    EXPECT_TRUE(m_spModule->CanDestroy());

    // Without a stage, Initialize refuses. The module is then destroyed uninitialized at the end
    // of the scope, so destruction has to cope with that state too.
    CTestModule other;
    EXPECT_FALSE(other.Initialize(nullptr, nullptr));
}

// The modules manager removes a module's stage while a delivery on the message thread may still hold the module:
// the module ending after its stage leaves the freed stage alone (the sanitizer build reads freed memory if not).
TEST_F(GameModuleBaseTest, AModuleThatOutlivesItsStageEndsWithoutTouchingIt)
{
    // The sender is released before its stage goes, then the stage before the module. The null
    // pointer in between keeps TearDown from removing the same stage a second time.
    m_spSender.reset();
    m_pWindow->RemoveStage(m_pStage);
    m_pStage = nullptr;
    m_spModule.reset();

    // A stage still there is emptied of the module's objects as before.
    libzarn::CStage* pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
    ASSERT_NE(pStage, nullptr);
    // The opposite order on a second stage: here the module ends first and the stage is still
    // there to be inspected.
    auto spModule = std::make_unique<CTestModule>();
    int64_t nId = 7;
    ASSERT_TRUE(spModule->Initialize(pStage, &nId));
    pStage->Lock();
    // The test adds this child itself and keeps no reference. A count of 0 afterwards shows that
    // the ending module cleared the whole stage, including an object it had not created.
    pStage->AddChild(libzarn::CDisplayObject::Create(), false);
    pStage->Unlock();
    spModule.reset();
    pStage->Lock();
    EXPECT_EQ(pStage->GetChildrenCount(), 0);
    pStage->Unlock();
    m_pWindow->RemoveStage(pStage);
}

TEST_F(GameModuleBaseTest, QueryInterfaceAnswersOnlyItsTwoIds)
{
    // An address that no query would return. Finding it unchanged after the refused query proves
    // that a failure leaves the output alone instead of setting it to null.
    void* pOut = reinterpret_cast<void*>(0x1);
    EXPECT_FALSE(m_spModule->QueryInterface("KTV_something_else", &pOut));
    EXPECT_EQ(pOut, reinterpret_cast<void*>(0x1));
    EXPECT_TRUE(m_spModule->QueryInterface(libzarn::IGameModule::IID, &pOut));
    // The cast matters: with several bases, a base part may lie at another address than the object
    // itself, so the result is compared with the pointer to exactly the interface that was asked
    // for.
    EXPECT_EQ(pOut, static_cast<libzarn::IGameModule*>(m_spModule.get()));
    EXPECT_TRUE(m_spModule->QueryInterface(libzarn::ILibZarneloUnknown::IID, &pOut));
    EXPECT_EQ(pOut, static_cast<libzarn::ILibZarneloUnknown*>(m_spModule.get()));
}

// Follows two requests through the queue: the first is shown at once, the second waits. Closing a
// box takes its request off the queue and calls its function, but the next box appears only when
// the module handles the message posted by the close.
TEST_F(GameModuleBaseTest, ModalBoxesShowOneAfterAnother)
{
    m_spModule->GiveMessageBox();
    auto spRecorder = std::make_shared<ktvpokertest::CMessageRecorder>();
    // The recorder has to listen before the first box closes, since the close posts its message
    // straight away.
    m_pWindow->RegisterWindowMessageCallback(spRecorder);
    SResultProbe first, second;
    EXPECT_TRUE(m_spModule->ShowAppModalMessageBox(Request("one", first.Make())));
    EXPECT_TRUE(m_spModule->ShowAppModalMessageBox(Request("two", second.Make())));
    EXPECT_EQ(m_spModule->Box()->GetText(), "one");
    EXPECT_EQ(m_spModule->Queued(), 2u);
    // Asking again while a box is shown changes nothing.
    m_spModule->CheckShowMessageBoxQueue();
    EXPECT_EQ(m_spModule->Box()->GetText(), "one");
    EXPECT_EQ(m_spModule->Queued(), 2u);

    // The button number becomes the result: releasing button 1 calls the first function with 1,
    // and releasing button 0 further down calls the second with 0.
    m_spModule->Box()->OnButtonReleased(1);
    EXPECT_EQ(*first.spCalls, 1);
    EXPECT_EQ(*first.spLastResult, 1);
    // The probe still holds its counter, so the count of 1 is what decides here: the function was
    // destroyed after its single call.
    EXPECT_TRUE(first.Watch().expired() || first.spCalls.use_count() == 1);
    EXPECT_EQ(m_spModule->Queued(), 1u);
    // One request is still queued but nothing is shown. The gap between two boxes lasts until the
    // closed message is handled.
    EXPECT_FALSE(m_spModule->Box()->IsShown());
    // The close posts 111254 to the main stage; handled, it shows the next box.
    EXPECT_EQ(spRecorder->WaitFor(CKtvAppGameModuleBase::ZRM_KTVPOKERLIB_MODAL_MESSAGE_BOX_CLOSED, 1).size(), 1u);
    m_pWindow->UnregisterWindowMessageCallback(spRecorder);
    // The test passes the message to the module by hand, which makes the moment of the switch
    // exact. The answer 0 means the module took it as its own.
    EXPECT_EQ(m_spModule->OnMessage(m_spSender.get(), CKtvAppGameModuleBase::ZRM_KTVPOKERLIB_MODAL_MESSAGE_BOX_CLOSED,
                                    CKtvVariant()),
              0);
    EXPECT_EQ(m_spModule->Box()->GetText(), "two");
    m_spModule->Box()->OnButtonReleased(0);
    EXPECT_EQ(*second.spCalls, 1);
    EXPECT_EQ(*second.spLastResult, 0);
    EXPECT_EQ(m_spModule->Queued(), 0u);
    // A close report with an empty queue only posts again.
    m_spModule->OnModalMessageBoxClosedCallback(3, CKtvVariant());
    EXPECT_EQ(*second.spCalls, 1);
}

// A request hands over its function even when it is refused. The caller must not free or call the
// function after a false return.
TEST_F(GameModuleBaseTest, RequestWithoutBoxIsRefusedAndItsFunctionFreedUncalled)
{
    SResultProbe probe;
    ResultFunction* pFunc = probe.Make();
    EXPECT_FALSE(m_spModule->ShowAppModalMessageBox(Request("none", pFunc)));
    EXPECT_EQ(*probe.spCalls, 0);
    // Only the probe's own reference is left. A count of 2 would mean that the refused function is
    // still held somewhere.
    EXPECT_EQ(probe.spCalls.use_count(), 1) << "the function object was freed";
    EXPECT_EQ(m_spModule->Queued(), 0u);

    // A request without a function only advances the queue when closed.
    m_spModule->GiveMessageBox();
    // A null function is a valid request. Closing the box must skip the call and still take the
    // entry off the queue.
    EXPECT_TRUE(m_spModule->ShowAppModalMessageBox(Request("plain", nullptr)));
    m_spModule->Box()->OnButtonReleased(0);
    EXPECT_EQ(m_spModule->Queued(), 0u);
}

// Three requests are waiting, the first of them on display, when the module ends. Destruction has
// to release the functions without running them, since no button was pressed for any of the three.
TEST_F(GameModuleBaseTest, DestructionFreesEveryQueuedFunctionUncalled)
{
    m_spModule->GiveMessageBox();
    SResultProbe probes[3];
    for (auto& probe : probes)
        EXPECT_TRUE(m_spModule->ShowAppModalMessageBox(Request("queued", probe.Make())));
    EXPECT_EQ(m_spModule->Queued(), 3u);
    m_spModule.reset();
    for (auto& probe : probes) {
        EXPECT_EQ(*probe.spCalls, 0);
        // The count drops from 2 to 1 for each probe once the module has deleted the function it
        // was given.
        EXPECT_EQ(probe.spCalls.use_count(), 1);
    }
}

// The same request can arrive as a message whose payload map carries the fields by name. It is
// accepted only from a sender on one of the module's stages, and its function comes wrapped
// instead of as a bare pointer.
TEST_F(GameModuleBaseTest, ShowMessageFromThePayloadOfAStageSender)
{
    m_spModule->GiveMessageBox();
    SResultProbe probe;
    CKtvVariant payload;
    payload.AddToMap("text", "hello");
    payload.AddToMap("textFooter", "small print");
    payload.AddToMap("buttons", 3);
    payload.AddToMap("userParam", 17);
    {
        // The function is moved out of its heap object into the wrapper. The emptied object is
        // then deleted at the closing brace, which leaves the payload as the holder of the
        // callable.
        std::unique_ptr<ResultFunction> upFunction(probe.Make());
        payload.AddToMap("resultFunc", CKtvModalResultHandoff::Wrap(std::move(*upFunction)));
    }
    EXPECT_EQ(m_spModule->OnMessage(m_spSender.get(), CKtvAppGameModuleBase::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX,
                                    payload),
              0);
    EXPECT_EQ(m_spModule->Box()->GetText(), "hello");
    EXPECT_EQ(m_spModule->Box()->GetFooter(), "small print");
    EXPECT_EQ(m_spModule->Box()->GetButtons(), 3);
    m_spModule->Box()->OnButtonReleased(2);
    // The button result travelled the whole way: payload, queue, box, and back to the wrapped
    // function, which ran exactly once.
    EXPECT_EQ(*probe.spCalls, 1);

    // Without a sender the message is no request: it goes to the handlers like any other.
    auto spHandler = std::make_shared<CHandler>();
    EXPECT_TRUE(m_spModule->RegisterMessageHandlerUIElement(spHandler));
    // With a null sender the answer is -1 and the handler sees the id. The closed message below
    // behaves the same way, so the handler ends up with two ids and the queue stays empty.
    EXPECT_EQ(m_spModule->OnMessage(nullptr, CKtvAppGameModuleBase::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX,
                                    CKtvVariant()),
              -1);
    EXPECT_EQ(m_spModule->OnMessage(nullptr, CKtvAppGameModuleBase::ZRM_KTVPOKERLIB_MODAL_MESSAGE_BOX_CLOSED,
                                    CKtvVariant()),
              -1);
    EXPECT_EQ(spHandler->m_vecIds.size(), 2u);
    EXPECT_EQ(m_spModule->Queued(), 0u);
}

// A result function travels in the payload shared by its copies: the module that takes the request owns it, and
// a request no module takes (no sender, a foreign stage) frees it with the payload's last copy.
TEST_F(GameModuleBaseTest, AResultFunctionNobodyTakesIsFreedWithItsPayload)
{
    libzarn::CStage* pForeign = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
    ASSERT_NE(pForeign, nullptr);
    auto spForeign = libzarn::CDisplayObject::Create();
    pForeign->Lock();
    pForeign->AddChild(spForeign, false);
    pForeign->Unlock();
    m_spModule->GiveMessageBox();
    // The pending count belongs to the whole process, not to one module, so the checks compare
    // against this starting value and do not assume zero.
    const size_t nPendingBefore = CKtvModalResultHandoff::Pending();
    // Two senders that must both be turned away: none at all, and an object on a stage that
    // belongs to the window but not to this module.
    for (libzarn::IDisplayObject* pSender : {static_cast<libzarn::IDisplayObject*>(nullptr),
                                             static_cast<libzarn::IDisplayObject*>(spForeign.get())}) {
        SResultProbe probe;
        {
            CKtvVariant payload;
            payload.AddToMap("text", "lost");
            std::unique_ptr<ResultFunction> upFunction(probe.Make());
            payload.AddToMap("resultFunc", CKtvModalResultHandoff::Wrap(std::move(*upFunction)));
            CKtvVariant copy;
            // Both payloads now refer to one function. The pending count therefore rises by one,
            // not by two, and the function lives until the later of the two is gone.
            copy.CopyFrom(payload);
            EXPECT_EQ(CKtvModalResultHandoff::Pending(), nPendingBefore + 1);
            EXPECT_EQ(m_spModule->OnMessage(pSender, CKtvAppGameModuleBase::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX,
                                            copy),
                      -1);
            // The refused request must leave no trace in the queue; otherwise a later box would
            // show a message nobody had accepted.
            EXPECT_EQ(m_spModule->Queued(), 0u);
        }
        // Payload and copy have both left their scope here, so the function must be gone without
        // having run.
        EXPECT_EQ(*probe.spCalls, 0);
        EXPECT_EQ(probe.spCalls.use_count(), 1) << "the function outlived its payload";
        EXPECT_EQ(CKtvModalResultHandoff::Pending(), nPendingBefore);
    }

    // Taken once: a second module offered a copy of the same payload gets no function.
    SResultProbe probe;
    CKtvVariant payload;
    payload.AddToMap("text", "once");
    {
        std::unique_ptr<ResultFunction> upFunction(probe.Make());
        payload.AddToMap("resultFunc", CKtvModalResultHandoff::Wrap(std::move(*upFunction)));
    }
    CKtvVariant copy;
    copy.CopyFrom(payload);
    // Take gives the caller a raw pointer to own, and the unique_ptr frees it. The function is
    // taken through the original payload so that the next line can try the copy.
    std::unique_ptr<ResultFunction> upTaken(CKtvModalResultHandoff::Take(*payload.GetFromMap("resultFunc")));
    ASSERT_NE(upTaken, nullptr);
    // Taking empties the shared holder, not just one payload, so a second taker gets null and the
    // function can't be run or freed twice.
    EXPECT_EQ(CKtvModalResultHandoff::Take(*copy.GetFromMap("resultFunc")), nullptr);
    (*upTaken)(1, CKtvVariant());
    EXPECT_EQ(*probe.spCalls, 1);

    // A raw pointer, or a shared value the hand-over did not make, is no function.
    CKtvVariant other(std::make_shared<CKtvVariant>(7));
    // This value is shared, like a wrapped function, but holds a plain number. Take must recognise
    // its own kind of holder and not accept every shared value.
    EXPECT_EQ(CKtvModalResultHandoff::Take(other), nullptr);
    int nLocal = 0;
    CKtvVariant raw;
    raw.AddToMap("resultFunc", static_cast<void*>(&nLocal));
    // The request itself is still accepted with 0 and shown; only the function is treated as
    // missing. Closing the box must then leave the pointer alone, which the unchanged local
    // confirms.
    EXPECT_EQ(m_spModule->OnMessage(m_spSender.get(), CKtvAppGameModuleBase::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX, raw),
              0);
    m_spModule->Box()->OnButtonReleased(0);
    EXPECT_EQ(nLocal, 0);
    // An empty function is not worth a holder: wrapping one gives a value of type NONE, the same
    // as no function at all.
    EXPECT_EQ(CKtvModalResultHandoff::Wrap(ResultFunction()).GetType(), CKtvVariant::Type::NONE);
    // The test's reference to the foreign object goes before the stage it was placed on.
    spForeign.reset();
    m_pWindow->RemoveStage(pForeign);
}

// Handlers are asked in the order they were registered until one answers 0. Messages from a
// foreign stage are dropped before they reach the handlers, the queue or the idle timer.
TEST_F(GameModuleBaseTest, MessageRoutingToRegisteredElements)
{
    auto spFirst = std::make_shared<CHandler>();
    auto spSecond = std::make_shared<CHandler>();
    auto spLate = std::make_shared<CHandler>();
    EXPECT_FALSE(m_spModule->RegisterMessageHandlerUIElement(nullptr));
    {
        // This handler's owner lets go right after registering it, so each delivery below has to
        // get past an entry whose handler may no longer exist.
        auto spGone = std::make_shared<CHandler>();
        m_spModule->RegisterMessageHandlerUIElement(spGone);
    }
    m_spModule->RegisterMessageHandlerUIElement(spFirst);
    m_spModule->RegisterMessageHandlerUIElement(spSecond);
    // A handler registered during delivery is not offered the message being delivered.
    spFirst->m_fnOnMessage = [&] {
        m_spModule->RegisterMessageHandlerUIElement(spLate);
        spFirst->m_fnOnMessage = nullptr;
    };
    // Both early handlers answer -1, so both are asked. The late one is added while the first is
    // being asked, yet stays out of this round.
    EXPECT_EQ(m_spModule->OnMessage(m_spSender.get(), 7000, CKtvVariant()), -1);
    EXPECT_EQ(spFirst->m_vecIds, (std::vector<int>{7000}));
    EXPECT_EQ(spSecond->m_vecIds, (std::vector<int>{7000}));
    EXPECT_TRUE(spLate->m_vecIds.empty());
    // A handler answering 0 stops the delivery; the base still answers -1.
    spFirst->m_nAnswer = 0;
    EXPECT_EQ(m_spModule->OnMessage(m_spSender.get(), 7001, CKtvVariant()), -1);
    // The first handler took 7001, so the second still has only 7000. The late handler, last in
    // the order, has still received nothing.
    EXPECT_EQ(spSecond->m_vecIds, (std::vector<int>{7000}));
    EXPECT_TRUE(spLate->m_vecIds.empty());

    // A sender on a foreign stage: -1 and nothing touched.
    libzarn::CStage* pForeign = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
    ASSERT_NE(pForeign, nullptr);
    auto spForeign = libzarn::CDisplayObject::Create();
    pForeign->Lock();
    pForeign->AddChild(spForeign, false);
    pForeign->Unlock();
    m_spModule->GiveMessageBox();
    int nResets = 0;
    CKtvPokerLibApplicationFactory::SetInactivityTimeoutReset([&] { ++nResets; });
    // Three kinds of foreign message are tried: an ordinary id, a click and a box request. Each
    // has its own path in the module, and the stage check has to come before all three.
    EXPECT_EQ(m_spModule->OnMessage(spForeign.get(), 7002, CKtvVariant()), -1);
    EXPECT_EQ(m_spModule->OnMessage(spForeign.get(), libzarn::ZRM_LCLICK, CKtvVariant()), -1);
    EXPECT_EQ(m_spModule->OnMessage(spForeign.get(), CKtvAppGameModuleBase::ZRM_KTVPOKERLIB_SHOW_MODAL_MESSAGE_BOX,
                                    CKtvVariant()),
              -1);
    // The two entries are 7000 and 7001 from before; none of the foreign messages was added.
    EXPECT_EQ(spFirst->m_vecIds.size(), 2u);
    EXPECT_EQ(nResets, 0);
    EXPECT_EQ(m_spModule->Queued(), 0u);
    // A press on the module's own stage restarts the idle timer.
    m_spModule->OnMessage(m_spSender.get(), libzarn::ZRM_LCLICK, CKtvVariant());
    EXPECT_EQ(nResets, 1);
    spForeign.reset();
    m_pWindow->RemoveStage(pForeign);
}

// An orientation event only puts a number in a queue; each call of
// CheckAndProceedWithOrientationChange then takes one and applies it. Views hear about a real
// change twice, before and after, and the visible stage switches between the main one for
// landscape and the secondary one for portrait.
TEST_F(GameModuleBaseTest, OrientationChangesAreQueuedAndAppliedOneAtATime)
{
    auto spView = std::make_shared<CView>();
    EXPECT_FALSE(m_spModule->RegisterCommonUIView(nullptr));
    EXPECT_TRUE(m_spModule->RegisterCommonUIView(spView));
    // Listening for orientation events has to be switched on; Initialize has already run in SetUp.
    m_spModule->ActivateOrientationChangeEventListener();
    m_spModule->ShowGameModuleStages(true);
    EXPECT_TRUE(m_pStage->GetVisible());
    DispatchOrientation(1);
    DispatchOrientation(2);
    // Two events are waiting, 1 and 2, and this call applies the older one only. Merging them
    // would end in landscape again and the views would hear nothing.
    EXPECT_TRUE(m_spModule->CheckAndProceedWithOrientationChange());
    EXPECT_EQ(m_spModule->CurrentOrientation(), kPortrait);
    ASSERT_EQ(spView->m_vecCalls.size(), 2u);
    // The call before the change names the orientation being left, landscape (2), and the call
    // after it names the new one, portrait (1), together with the stage that now serves it.
    EXPECT_EQ(spView->m_vecCalls[0].first, -2);
    EXPECT_EQ(spView->m_vecCalls[1].first, 1);
    EXPECT_EQ(spView->m_vecCalls[1].second, m_spModule->Secondary());
    EXPECT_TRUE(m_spModule->Secondary()->GetVisible());
    EXPECT_FALSE(m_pStage->GetVisible());
    EXPECT_EQ(m_spModule->GetValidGameModuleMainStage(), m_spModule->Secondary());
    EXPECT_TRUE(m_spModule->CheckAndProceedWithOrientationChange());
    EXPECT_EQ(m_spModule->CurrentOrientation(), kLandscape);
    ASSERT_EQ(spView->m_vecCalls.size(), 4u);
    EXPECT_EQ(spView->m_vecCalls[2].first, -1);
    // Back in landscape the view is given the main stage again, and the visibility of the two
    // stages is swapped back.
    EXPECT_EQ(spView->m_vecCalls[3], (std::pair<int, libzarn::IStage*>{2, m_pStage}));
    EXPECT_TRUE(m_pStage->GetVisible());
    EXPECT_FALSE(m_spModule->Secondary()->GetVisible());
    // Nothing pending: true, nothing told. The same orientation is consumed silently.
    EXPECT_TRUE(m_spModule->CheckAndProceedWithOrientationChange());
    // The module is already in landscape, so the queued 2 is taken off without a word to the
    // views: the log stays at 4 entries.
    DispatchOrientation(2);
    EXPECT_TRUE(m_spModule->CheckAndProceedWithOrientationChange());
    EXPECT_EQ(spView->m_vecCalls.size(), 4u);
}

// A pause empties the orientation queue, so changes from before it are not replayed. Separately, a
// module whose stages are hidden still follows orientation changes without showing a stage.
TEST_F(GameModuleBaseTest, PauseDropsPendingOrientationsAndHiddenStagesStayHidden)
{
    auto spView = std::make_shared<CView>();
    m_spModule->RegisterCommonUIView(spView);
    m_spModule->ActivateOrientationChangeEventListener();
    DispatchOrientation(1);
    DispatchOrientation(1);
    DispatchOrientation(2);
    libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_APP_PAUSE, false, nullptr);
    // Three events were queued, yet the call finds nothing to do and returns true, so true does
    // not mean that a change took place.
    EXPECT_TRUE(m_spModule->CheckAndProceedWithOrientationChange());
    EXPECT_EQ(m_spModule->CurrentOrientation(), kLandscape);
    EXPECT_TRUE(spView->m_vecCalls.empty());

    // Hiding must outlast the next change: the orientation moves on to portrait, but neither stage
    // may become visible as a side effect.
    m_spModule->ShowGameModuleStages(false);
    DispatchOrientation(1);
    m_spModule->CheckAndProceedWithOrientationChange();
    EXPECT_EQ(m_spModule->CurrentOrientation(), kPortrait);
    EXPECT_FALSE(m_pStage->GetVisible());
    EXPECT_FALSE(m_spModule->Secondary()->GetVisible());
    // A view that is gone is skipped.
    spView.reset();
    DispatchOrientation(2);
    m_spModule->CheckAndProceedWithOrientationChange();
    EXPECT_EQ(m_spModule->CurrentOrientation(), kLandscape);
}

TEST_F(GameModuleBaseTest, OrientationEventsFromAnotherThreadAreAppliedInOrder)
{
    auto spView = std::make_shared<CView>();
    m_spModule->RegisterCommonUIView(spView);
    m_spModule->ActivateOrientationChangeEventListener();
    std::atomic<bool> bDone{false};
    // The sender only queues. The views are called on the thread that applies the changes, which
    // is this one, so the plain vector in the view needs no lock.
    std::thread sender([&] {
        for (int i = 0; i < 200; ++i)
            DispatchOrientation(i % 2 == 0 ? 1 : 2);
        bDone = true;
    });
    // Applied on this thread while the other one queues; ends when all 200 are applied (or after 20 s).
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Each of the 200 changes logs two calls, hence 400. The size is used as the end mark because
    // the queue may be briefly empty while the sender is still at work.
    while (spView->m_vecCalls.size() < 400u && std::chrono::steady_clock::now() < tEnd) {
        m_spModule->CheckAndProceedWithOrientationChange();
        if (!bDone)
            std::this_thread::yield();
    }
    // Joined before the assertion below, which can leave the test early; destroying a thread that
    // is still joinable would end the process.
    sender.join();
    // Every change alternates, so each one was applied: before and after, in turn.
    ASSERT_EQ(spView->m_vecCalls.size(), 400u);
    for (size_t i = 0; i < spView->m_vecCalls.size(); i += 2) {
        // For i = 0 the new orientation is 1, so the entry before it must be -(3 - 1) = -2. For i
        // = 2 it is 2, with -1 before it. A lost or swapped event would break this pattern.
        const int nNew = (i / 2) % 2 == 0 ? 1 : 2;
        EXPECT_EQ(spView->m_vecCalls[i].first, -(3 - nNew));
        EXPECT_EQ(spView->m_vecCalls[i + 1].first, nNew);
    }
    // The last event has index 199, which is odd, so it carried 2.
    EXPECT_EQ(m_spModule->CurrentOrientation(), kLandscape);
}

// One module reads all the definitions in turn, and values that a definition leaves out keep what
// an earlier one set. The order of the checks therefore matters: moving a block changes the
// numbers expected after it.
TEST_F(GameModuleBaseTest, DesignedVariablesFromTheDefinition)
{
    using ktvpokertest::Json;
    auto def = [](const char* pszJson) {
        CKtvObject obj;
        obj.SetParameter("designedViewportVars", Json(pszJson));
        return obj;
    };
    // False is kept for a definition without the section or with a section that is not a map.
    // Wrong values inside a proper map still give true, as the cases below show.
    EXPECT_FALSE(m_spModule->ReadDesignedVariablesFromDef(CKtvObject()));
    CKtvObject notMap;
    notMap.SetParameter("designedViewportVars", 5);
    EXPECT_FALSE(m_spModule->ReadDesignedVariablesFromDef(notMap));

    // Only the height: the short sides, ratios unchanged.
    EXPECT_TRUE(m_spModule->ReadDesignedVariablesFromDef(def(R"({"stageDesignedHeight": 1000})")));
    // The height is the short side in landscape. The long side stays at 2048 and the ratio at
    // 16:9, because a ratio is worked out only when both sizes are given.
    EXPECT_EQ(m_spModule->Landscape().nShort, 1000);
    EXPECT_EQ(m_spModule->Landscape().nLong, 2048);
    EXPECT_FLOAT_EQ(m_spModule->DesignedLandscape(), 16.0f / 9.0f);
    EXPECT_TRUE(m_spModule->ReadDesignedVariablesFromDef(def(R"({"stageDesignedWidth": 2000, "stageDesignedHeight": 1000})")));
    // With both sizes present the ratio follows from them: 2000 / 1000 = 2. The largest long side,
    // 2560, is not affected.
    EXPECT_FLOAT_EQ(m_spModule->DesignedLandscape(), 2.0f);
    EXPECT_EQ(m_spModule->Landscape().nMaxLong, 2560);
    // A list or an object where a size belongs is read as absent: the sizes read before stay.
    EXPECT_TRUE(m_spModule->ReadDesignedVariablesFromDef(
        def(R"({"stageDesignedWidth": [1, 3], "stageDesignedHeight": {"h": 700}})")));
    EXPECT_EQ(m_spModule->Landscape().nLong, 2000);
    EXPECT_EQ(m_spModule->Landscape().nShort, 1000);
    EXPECT_FLOAT_EQ(m_spModule->DesignedLandscape(), 2.0f);

    EXPECT_TRUE(m_spModule->ReadDesignedVariablesFromDef(def(R"({"minSupportedApectRatio": [4, 3]})")));
    // A ratio is given for landscape and turned over for portrait, where the smallest becomes the
    // largest: 4:3 sets the landscape minimum to 4/3 and the portrait maximum to 3/4.
    EXPECT_FLOAT_EQ(m_spModule->MinLandscape(), 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(m_spModule->MaxPortrait(), 3.0f / 4.0f);
    // Malformed pairs are ignored: three numbers, zero or negative parts, texts.
    for (const char* pszBad : {R"({"maxSupportedApectRatio": [16, 9, 1]})", R"({"maxSupportedApectRatio": [0, 3]})",
                               R"({"maxSupportedApectRatio": [4, 0]})", R"({"maxSupportedApectRatio": [-4, -3]})",
                               R"({"maxSupportedApectRatio": ["a", 3]})"}) {
        EXPECT_TRUE(m_spModule->ReadDesignedVariablesFromDef(def(pszBad)));
        // The limits stay at 20:9 and its inverse after each bad pair. The pair -4, -3 shows that
        // the parts are checked one by one, since their quotient alone would be positive.
        EXPECT_FLOAT_EQ(m_spModule->MaxLandscape(), 20.0f / 9.0f) << pszBad;
        EXPECT_FLOAT_EQ(m_spModule->MinPortrait(), 9.0f / 20.0f) << pszBad;
    }
    EXPECT_TRUE(m_spModule->ReadDesignedVariablesFromDef(def(R"({"maxSupportedApectRatio": [2, 1]})")));
    EXPECT_FLOAT_EQ(m_spModule->MaxLandscape(), 2.0f);
    // The maximum mirrors the minimum: 2:1 in landscape makes 1:2 the narrowest portrait shape.
    EXPECT_FLOAT_EQ(m_spModule->MinPortrait(), 0.5f);
}

// The viewport is the largest centred part of the window whose ratio lies within the limits for
// the current orientation. A window within the limits is used whole.
TEST_F(GameModuleBaseTest, ViewportIsPillarOrLetterBoxed)
{
    struct Case {
        libzarn::TRect<int> rcWindow;
        libzarn::TRect<int> rcExpected;
    };
    // First case: 2560 x 1000 is wider than 20:9, so the width becomes 1000 * 20 / 9 = 2222 and
    // (2560 - 2222) / 2 = 169 is left on each side. Second case: the square is narrower than 4:3,
    // so the height becomes 750, with 125 above and below. Third case: 16:9 lies between the
    // limits.
    const Case cases[] = {
        {{0, 0, 2560, 1000}, {169, 0, 2391, 1000}},
        {{0, 0, 1000, 1000}, {0, 125, 1000, 875}},
        {{0, 0, 1600, 900}, {0, 0, 1600, 900}},
    };
    for (const auto& tc : cases) {
        libzarn::TRect<int> rc;
        m_spModule->CalculateValidLayoutStageSizeAndViewport(tc.rcWindow, rc);
        EXPECT_EQ(rc.left, tc.rcExpected.left);
        EXPECT_EQ(rc.top, tc.rcExpected.top);
        EXPECT_EQ(rc.right, tc.rcExpected.right);
        EXPECT_EQ(rc.bottom, tc.rcExpected.bottom);
    }
    // The window passed next has its top and bottom both at 5, so its height is zero and no ratio
    // can be formed. The output keeps its old values, which means a caller must set them
    // beforehand.
    libzarn::TRect<int> rcUntouched(1, 2, 3, 4);
    m_spModule->CalculateValidLayoutStageSizeAndViewport({0, 5, 100, 5}, rcUntouched);
    EXPECT_EQ(rcUntouched.left, 1);
    EXPECT_EQ(rcUntouched.bottom, 4);
    // Portrait uses the portrait limits: a square window is pillar-boxed to 3/4.
    m_spModule->SetOrientation(kPortrait);
    // The largest portrait ratio is 3/4, so the width becomes 1000 * 3 / 4 = 750, leaving 125 on
    // the left and right.
    libzarn::TRect<int> rc;
    m_spModule->CalculateValidLayoutStageSizeAndViewport({0, 0, 1000, 1000}, rc);
    EXPECT_EQ(rc.left, 125);
    EXPECT_EQ(rc.right, 875);
}

TEST_F(GameModuleBaseTest, AssetListsKeepEntriesWithoutFilter)
{
    using ktvpokertest::Json;
    std::vector<std::shared_ptr<CKtvVariant>> out;
    // The argument is a map, not a list, so nothing is added, even though the entry inside looks
    // like an asset.
    m_spModule->AddAssetsForEnqueueWithFiltering(Json(R"({"a": {"id": "x"}})"), out);
    EXPECT_TRUE(out.empty());
    // Copied into a variable of its own because the parsed document is a temporary that ends with
    // this statement, and a pointer into it would dangle.
    const CKtvVariant list = *Json(R"({"v": [{"id": "a"}, {"id": "b"}]})").GetFromMap("v");
    m_spModule->AddAssetsForEnqueueWithFiltering(list, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].get(), list.VectorAt(0)) << "the same shared entry, not a copy";
}

// The module's last owner lets it go on this thread; while its destructor runs, another thread pauses and resumes.
TEST_F(GameModuleBaseTest, AModuleBeingDestroyedHearsNoPauseOrResumeHandedOutMeanwhile)
{
    // Declared before the module, so it is destroyed after it; the module's destructor still
    // writes to it.
    SProbe probe;
    std::atomic<bool> bHandedOut{false};
    std::shared_ptr<CProbeModule> spModule = SharedModule(probe);
    ASSERT_TRUE(spModule);
    // Shows first that the probe works: without these two counted calls, hearing nothing later
    // would prove nothing.
    PauseAndResume();
    ASSERT_EQ(probe.nHeard.load(), 2) << "a living module hears both";

    // Keeps the destructor open until the other thread has sent both events, so they are certain
    // to fall within the destruction. The wait is bounded, so a missing signal fails the test.
    probe.fnInDestructor = [&] { EXPECT_TRUE(WaitFor(bHandedOut)) << "the other thread's pause and resume"; };
    std::thread other([&] {
        if (WaitFor(probe.bDestroying))
            PauseAndResume();
        // Set even if the wait failed, so the destructor does not have to sit out its own time
        // limit as well.
        bHandedOut = true;
    });
    // The last shared owner goes here and the destructor runs inside this call. The shared count
    // is already zero by then, so a weak reference can no longer be turned into an owner.
    spModule.reset();
    other.join();
    EXPECT_FALSE(probe.bHeardWhileDestroying.load());
}

// A pause reaches the module; while its handler runs, the module's owner lets it go on another thread. The module
// is destroyed once the handler has returned, not under it.
TEST_F(GameModuleBaseTest, AModuleLetGoWhileItHearsAPauseStaysWholeUntilItsHandlerReturns)
{
    // Outlives the module, whichever thread ends up destroying it.
    SProbe probe;
    std::atomic<bool> bInHandler{false};
    std::atomic<bool> bLetGo{false};
    std::shared_ptr<CProbeModule> spModule = SharedModule(probe);
    ASSERT_TRUE(spModule);
    // A weak reference lets the test see the module end without keeping it alive; a second shared
    // pointer here would hide the very case being tested.
    std::weak_ptr<CProbeModule> wpModule = spModule;
    // Runs inside the pause handler on the dispatching thread. It lets the owner thread go ahead,
    // waits until that thread has released the module, and then looks at whether destruction has
    // begun.
    probe.fnInHandler = [&] {
        bInHandler = true;
        WaitFor(bLetGo);
        // The owner's release has come and gone: the module is still whole.
        EXPECT_FALSE(probe.bDestroying.load()) << "destroyed under its own handler";
    };
    std::thread owner([&] {
        // Once the thread has started, only it touches spModule, so the pointer itself needs no
        // lock. If this were the last reference, the destructor would run right here and raise
        // bDestroying before bLetGo.
        if (WaitFor(bInHandler))
            spModule.reset();
        bLetGo = true;
    });
    // The handler runs within this call, so the dispatch returns only after the handler's check is
    // done.
    libzarn::CBoss::GetInstance()->DispatchEventWith(libzarn::CEvent::EVENT_APP_PAUSE, false, nullptr);
    owner.join();
    // Whatever kept the module alive during the handler must be gone after the dispatch; a
    // reference left behind would mean the module never ends.
    EXPECT_TRUE(wpModule.expired()) << "destroyed once its handler returned";
    EXPECT_FALSE(probe.bHeardWhileDestroying.load());
}

} // namespace
