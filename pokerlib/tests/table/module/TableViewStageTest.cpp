// The stage a table's registered element is handed window input under: the active stage of the first kind (game,
// layout, additional type, modal) whose views' list holds the element's live view, found from the view side kept
// as the element was registered, matching a walk that casts the element and locks every listed view; that stage's
// lock is held for the element's call, and no lock for other messages or an element on no stage.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/tests/support/CDisplayObjectStageFixture.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace {

using namespace ktvpokerlib;
using Kind = CKtvPokerTableBase::eTableStageType;

// Whether another thread finds the stage's lock held.
bool HeldElsewhere(libzarn::IStage* pStage)
{
    bool bHeld = false;
    std::thread([&] {
        bHeld = !pStage->TryLock();
        if (!bHeld)
            pStage->Unlock();
    }).join();
    return bHeld;
}

// A handler that is no view: it notes, as it is called, which of the stages another thread finds locked.
class CPlainHandler : public libzarn::IWindowMessageCallback {
public:
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override
    {
        vecHeld.clear();
        for (libzarn::IStage* pStage : vecWatched)
            vecHeld.push_back(HeldElsewhere(pStage));
        return -1;
    }
    std::vector<libzarn::IStage*> vecWatched;
    std::vector<bool> vecHeld;
};

class CViewHandler : public CPlainHandler, public IKtvAppCommonUIView {
public:
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>&, CKtvObject*) override { return true; }
    bool GetVisible() const override { return true; }
    bool Show(bool) override { return true; }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) override {}
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage*) override {}
};

// A table on the fixture's stage whose layout, additional-type and modal stages the test sets.
class CStagesTable : public CKtvPokerTableBase {
public:
    explicit CStagesTable(libzarn::CStage* pGame)
    {
        m_pMainStage = pGame;
        m_spParameters.Reset();
    }
    ~CStagesTable() override
    {
        DestroyUIComponents();
        m_pMainStage = nullptr;
    }
    libzarn::IStage* GetActiveLayoutStageByCurrentOrientation() override { return pLayout; }
    libzarn::IStage* GetActiveAdditionalTypeStageByCurrentOrientation() override { return pAdditional; }
    libzarn::IStage* GetActiveModalStageByCurrentOrientation() override { return pModal; }

    // The view side the element's registration kept.
    const IKtvAppCommonUIView* Register(const std::shared_ptr<libzarn::IWindowMessageCallback>& spHandler)
    {
        EXPECT_TRUE(RegisterMessageHandlerUIElement(spHandler));
        return m_vecMessageHandlerUIElements.back().pView;
    }
    // The element's stage as found by casting it and locking each listed view, one stage's lock at a time.
    libzarn::IStage* WalkedStage(const libzarn::IWindowMessageCallback& handler)
    {
        const auto* pView = dynamic_cast<const IKtvAppCommonUIView*>(&handler);
        if (!pView)
            return nullptr;
        const std::pair<libzarn::IStage*, const ViewRefs*> kinds[] = {
            {m_pMainStage, &m_vecCommonUIViews},
            {pLayout, &m_vecLayoutViews},
            {pAdditional, &m_vecAdditionalTypeViews},
            {pModal, &m_vecModalViews}};
        for (const auto& [pStage, pViews] : kinds) {
            if (!pStage)
                continue;
            CKtvStageLock lock(pStage);
            for (const auto& ref : *pViews)
                if (ref.lock().get() == pView)
                    return pStage;
        }
        return nullptr;
    }
    using CKtvPokerTableBase::DeliverToMessageHandlerUIElement;
    using CKtvPokerTableBase::LockStageOfView;

    libzarn::IStage* pLayout = nullptr;
    libzarn::IStage* pAdditional = nullptr;
    libzarn::IStage* pModal = nullptr;
};

class TableViewStageTest : public ktvpokertest::CDisplayObjectStageFixture {
protected:
    void SetUp() override
    {
        CDisplayObjectStageFixture::SetUp();
        m_spLayout = std::make_shared<libzarn::CStage>(&m_window);
        m_spAdditional = std::make_shared<libzarn::CStage>(&m_window);
        m_spModal = std::make_shared<libzarn::CStage>(&m_window);
    }
    void TearDown() override
    {
        m_spLayout.reset();
        m_spAdditional.reset();
        m_spModal.reset();
        CDisplayObjectStageFixture::TearDown();
    }
    std::vector<libzarn::IStage*> AllStages() const
    {
        return {m_spStage.get(), m_spLayout.get(), m_spAdditional.get(), m_spModal.get()};
    }
    std::shared_ptr<libzarn::CStage> m_spLayout, m_spAdditional, m_spModal;
};

// One registered element: a view listed under the kinds given, or a handler that is no view.
struct SElement {
    std::string strName;
    bool bView;
    std::vector<Kind> vecKinds;
};

TEST_F(TableViewStageTest, TheKeptViewSideFindsTheStageTheCastingWalkFinds)
{
    CStagesTable table(m_spStage.get());
    table.pLayout = m_spLayout.get();
    table.pAdditional = m_spAdditional.get();
    // A view gone: its entries stay at the lists' fronts, dead.
    {
        auto spGone = std::make_shared<CViewHandler>();
        table.RegisterCommonUIView(spGone, CKtvPokerTableBase::TABLE_STAGE_GAME);
        table.RegisterCommonUIView(spGone, CKtvPokerTableBase::TABLE_STAGE_LAYOUT);
    }
    const std::vector<SElement> elements = {
        {"game", true, {CKtvPokerTableBase::TABLE_STAGE_GAME}},
        {"layout", true, {CKtvPokerTableBase::TABLE_STAGE_LAYOUT}},
        {"additional", true, {CKtvPokerTableBase::TABLE_STAGE_ADDITIONAL_TYPE}},
        {"modal", true, {CKtvPokerTableBase::TABLE_STAGE_MODAL}},
        {"additional then game", true,
         {CKtvPokerTableBase::TABLE_STAGE_ADDITIONAL_TYPE, CKtvPokerTableBase::TABLE_STAGE_GAME}},
        {"listed nowhere", true, {}},
        {"no view", false, {}}};
    std::vector<std::shared_ptr<libzarn::IWindowMessageCallback>> vecHandlers;
    std::vector<const IKtvAppCommonUIView*> vecKept;
    for (const auto& element : elements) {
        std::shared_ptr<libzarn::IWindowMessageCallback> spHandler;
        if (element.bView) {
            auto spView = std::make_shared<CViewHandler>();
            for (Kind eKind : element.vecKinds)
                table.RegisterCommonUIView(spView, eKind);
            spHandler = spView;
        } else {
            spHandler = std::make_shared<CPlainHandler>();
        }
        vecKept.push_back(table.Register(spHandler));
        vecHandlers.push_back(spHandler);
    }
    // A live element at the address of a listed view that is gone: an entry owning nothing, the element its own.
    CViewHandler reused;
    table.RegisterCommonUIView(std::shared_ptr<IKtvAppCommonUIView>(std::shared_ptr<void>(), &reused),
                               CKtvPokerTableBase::TABLE_STAGE_LAYOUT);
    std::shared_ptr<libzarn::IWindowMessageCallback> spReused(&reused, [](libzarn::IWindowMessageCallback*) {});
    vecKept.push_back(table.Register(spReused));
    vecHandlers.push_back(spReused);

    // Each world: the stages as set, the layout stage gone, the modal stage there too.
    const std::vector<std::pair<std::string, std::vector<libzarn::IStage*>>> worlds = {
        {"layout and additional", {m_spLayout.get(), m_spAdditional.get(), nullptr}},
        {"additional only", {nullptr, m_spAdditional.get(), nullptr}},
        {"all", {m_spLayout.get(), m_spAdditional.get(), m_spModal.get()}}};
    for (const auto& [strWorld, stages] : worlds) {
        table.pLayout = stages[0];
        table.pAdditional = stages[1];
        table.pModal = stages[2];
        for (size_t i = 0; i < vecHandlers.size(); ++i) {
            const std::string strName = i < elements.size() ? elements[i].strName : "gone at a live address";
            libzarn::IStage* pWalked = table.WalkedStage(*vecHandlers[i]);
            std::optional<CKtvStageLock> lock;
            libzarn::IStage* pFound = table.LockStageOfView(vecKept[i], lock);
            EXPECT_EQ(pFound, pWalked) << strWorld << ": " << strName;
            EXPECT_EQ(lock.has_value(), pFound != nullptr) << strWorld << ": " << strName;
            for (libzarn::IStage* pStage : AllStages())
                EXPECT_EQ(HeldElsewhere(pStage), pStage == pFound) << strWorld << ": " << strName;
        }
    }
    // The walk itself, so that the diff means something: the cases land where they should in the last world.
    EXPECT_EQ(table.WalkedStage(*vecHandlers[0]), m_spStage.get());
    EXPECT_EQ(table.WalkedStage(*vecHandlers[1]), m_spLayout.get());
    EXPECT_EQ(table.WalkedStage(*vecHandlers[3]), m_spModal.get());
    EXPECT_EQ(table.WalkedStage(*vecHandlers[4]), m_spStage.get());
    EXPECT_EQ(table.WalkedStage(*vecHandlers[5]), nullptr);
    EXPECT_EQ(table.WalkedStage(*vecHandlers[6]), nullptr);
    EXPECT_EQ(table.WalkedStage(*spReused), nullptr);
}

TEST_F(TableViewStageTest, WindowInputReachesAViewUnderItsStagesLockAndOtherMessagesUnderNone)
{
    CStagesTable table(m_spStage.get());
    table.pLayout = m_spLayout.get();
    table.pModal = m_spModal.get();
    auto spView = std::make_shared<CViewHandler>();
    table.RegisterCommonUIView(spView, CKtvPokerTableBase::TABLE_STAGE_LAYOUT);
    auto spPlain = std::make_shared<CPlainHandler>();
    spView->vecWatched = spPlain->vecWatched = AllStages();
    const IKtvAppCommonUIView* pKept = table.Register(spView);
    ASSERT_EQ(pKept, spView.get());
    EXPECT_EQ(table.Register(spPlain), nullptr);

    const std::vector<bool> none(4, false), layout = {false, true, false, false};
    table.DeliverToMessageHandlerUIElement(*spView, pKept, nullptr, libzarn::ZRM_LCLICK, CKtvVariant());
    EXPECT_EQ(spView->vecHeld, layout) << "a click";
    table.DeliverToMessageHandlerUIElement(*spView, pKept, nullptr, libzarn::ZRM_STAGE_TIMER, CKtvVariant());
    EXPECT_EQ(spView->vecHeld, none) << "not window input";
    table.DeliverToMessageHandlerUIElement(*spPlain, nullptr, nullptr, libzarn::ZRM_LCLICK, CKtvVariant());
    EXPECT_EQ(spPlain->vecHeld, none) << "no view";
    table.pLayout = nullptr;
    table.DeliverToMessageHandlerUIElement(*spView, pKept, nullptr, libzarn::ZRM_LCLICK, CKtvVariant());
    EXPECT_EQ(spView->vecHeld, none) << "its stage gone";
}

} // namespace
