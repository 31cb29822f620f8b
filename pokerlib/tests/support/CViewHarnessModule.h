#pragma once
// A game module for view tests: a stage of the headless root window built from definition text, views bound to
// its containers and registered as the module's handlers and common views, every framework message that reaches
// the stage recorded (id, target id, payload); Pump waits for the window's queue and hands the messages to the
// module on the calling thread, so the test thread is the views' message thread.

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/displayobject/controls/CToggle.h"
#include "pokerlib/game/CKtvAppGameModuleBase.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokertest {

class CViewHarnessModule : public ktvpokerlib::CKtvAppGameModuleBase {
public:
    // A framework message as the stage saw it: the target's id ("" for none, the stage's own id for the stage).
    struct SPosted {
        int nId = 0;
        std::string strTarget;
        CKtvVariant payload;
    };
    // Posted by Pump to the stage; never handed to the module, and only one with this stage as target ends a wait.
    static constexpr int PUMP_MARKER_ID = 119999;

    CViewHarnessModule()
    {
        RegisterLibraryTypes();
        m_pWindow = CHeadlessFramework::RootWindow();
        if (!m_pWindow)
            return;
        m_pStage = dynamic_cast<libzarn::CStage*>(m_pWindow->CreateWindowStage());
        if (!m_pStage)
            return;
        m_pStage->Lock();
        m_pStage->SetInUse(true);
        m_pStage->SetVisible(true);
        m_pStage->Unlock();
        int64_t nModuleId = 7001;
        m_bUp = Initialize(m_pStage, &nModuleId);
        m_spRouter = std::make_shared<CRouter>(this);
        m_pWindow->RegisterWindowMessageCallback(m_spRouter);
    }
    ~CViewHarnessModule() override
    {
        // No shared owner holds the harness: its listeners end before any of it goes.
        DetachAppEventListeners();
        // What the views posted is handed out while the stage lives: a message whose target is gone would reach
        // the next test's harness as one without target.
        if (m_spRouter && m_bUp)
            Pump();
        if (m_spRouter) {
            m_pWindow->UnregisterWindowMessageCallback(m_spRouter);
            m_spRouter->Detach();
        }
        if (m_pWindow && m_pStage) {
            const std::weak_ptr<libzarn::IStage> wpStage = m_pStage->weak_from_this();
            m_pWindow->RemoveStage(m_pStage);
            // The base would empty its main stage later; that stage is gone with the removal.
            m_pMainStage = nullptr;
            // A frame under way still holds the stage a moment: the harness is gone once the stage is, so a test
            // that reaches for the stage after the harness finds it gone.
            const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!wpStage.expired() && std::chrono::steady_clock::now() < tpEnd)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    CViewHarnessModule(const CViewHarnessModule&) = delete;
    CViewHarnessModule& operator=(const CViewHarnessModule&) = delete;

    bool Load(const ProgressFunction&, void*) override { return true; }

    bool IsUp() const { return m_bUp; }
    libzarn::CStage* Stage() const { return m_pStage; }
    libzarn::IWindow* Window() const { return m_pWindow; }

    // Builds the definition text and adds the tree to the stage; empty when it cannot be built.
    std::shared_ptr<libzarn::IDisplayObject> Build(const std::string& strDefinition)
    {
        CKtvVariant definition;
        if (!Parse(strDefinition, definition) || !m_pStage)
            return {};
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        std::shared_ptr<libzarn::IDisplayObject> spTree =
            pCreator ? pCreator->CreateDisplayObjectFromDefWithChildren(definition) : nullptr;
        if (!spTree)
            return {};
        m_pStage->Lock();
        m_pStage->AddChild(spTree, true);
        m_pStage->Unlock();
        return spTree;
    }
    // Definition text as the object the views read their definitions from; empty on a parse error.
    static CKtvObject Definitions(const std::string& strDefinition)
    {
        CKtvVariant value;
        if (!Parse(strDefinition, value) || value.GetType() != CKtvVariant::Type::MAP)
            return CKtvObject();
        return CKtvObject(&value.AsMap());
    }
    // One value of definition text (a map, a list, a string...), read as the views read their definitions.
    static CKtvVariant DefinitionValue(const std::string& strJson)
    {
        CKtvObject object = Definitions(R"({"v": )" + strJson + "}");
        CKtvVariant value;
        object.GetParameter("v", value);
        return value;
    }
    std::shared_ptr<libzarn::IDisplayObject> Find(const std::string& id) const
    {
        return m_pStage ? m_pStage->GetDisplayObjectPtr(id) : nullptr;
    }

    // Creates the view on the container of that id and registers it (weakly, as an owner does) as handler and
    // common view; the test keeps the view.
    template <typename TView>
    bool Bind(const std::shared_ptr<TView>& spView, const std::string& containerId, CKtvObject* pDefinitions)
    {
        std::shared_ptr<libzarn::IDisplayObject> spContainer = Find(containerId);
        if (!spView || !spContainer || !spView->Create(spContainer, pDefinitions))
            return false;
        RegisterMessageHandlerUIElement(spView);
        RegisterCommonUIView(spView);
        return true;
    }

    // Queues a message with the object of that id (none for "") as target, as input or another module does.
    void Post(const std::string& targetId, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        m_pWindow->PostDisplayObjectMessage(targetId.empty() ? nullptr : Find(targetId), nId, payload);
    }
    // Waits until the window has handed out every message queued before the call (it delivers in order), then
    // hands those of this stage and those without target to the module, here; also the ones they post meanwhile.
    bool Pump()
    {
        for (int nRound = 0; nRound < 64; ++nRound) {
            const int64_t nMarker = ++m_nMarker;
            m_pStage->PostFrameworkMessage(PUMP_MARKER_ID, CKtvVariant(nMarker));
            if (!m_spRouter->WaitForMarker(nMarker))
                return false;
            std::vector<SQueued> vecQueued = m_spRouter->TakeQueued();
            if (vecQueued.empty())
                return true;
            for (const SQueued& queued : vecQueued)
                OnMessage(queued.spTarget.get(), queued.nId, queued.payload);
        }
        return true;
    }
    // What reached the stage so far, optionally only one id; Pump first for what was just posted.
    std::vector<SPosted> Posted(int nId = 0) const { return m_spRouter->Posted(nId); }
    void ClearPosted() { m_spRouter->Clear(); }

private:
    struct SQueued {
        std::shared_ptr<libzarn::IDisplayObject> spTarget;
        int nId = 0;
        CKtvVariant payload;
    };

    class CRouter : public libzarn::IWindowMessageCallback {
    public:
        explicit CRouter(CViewHarnessModule* pModule) : m_pModule(pModule) {}
        int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data) override
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_pModule)
                return MESSAGE_PASSED_ON;
            libzarn::CStage* pStage = m_pModule->m_pStage;
            const bool bStage = pTarget && (pTarget == pStage || pTarget->GetStage() == pStage);
            // A witness's sentinel is broadcast without target: it belongs to the witness, not to this stage.
            if ((pTarget && !bStage) || nId == CBroadcastWitness::SENTINEL_ID)
                return MESSAGE_PASSED_ON;
            if (nId == PUMP_MARKER_ID) {
                // Only this harness's own: an earlier harness's marker whose stage went while the message was on
                // its way reaches here without target, and would end a wait before this stage's queue is through.
                if (pTarget == pStage) {
                    m_nLastMarker = data.AsInt64();
                    m_cv.notify_all();
                }
                return MESSAGE_PASSED_ON;
            }
            m_vecPosted.push_back({nId, pTarget && pTarget->GetID() ? pTarget->GetID() : "", data});
            m_vecQueued.push_back({pTarget ? pTarget->GetSelfDisplayObjectPtr() : nullptr, nId, data});
            return MESSAGE_PASSED_ON;
        }
        void Detach()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pModule = nullptr;
        }
        bool WaitForMarker(int64_t nMarker)
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            return m_cv.wait_for(lock, std::chrono::seconds(20), [&] { return m_nLastMarker >= nMarker; });
        }
        std::vector<SPosted> Posted(int nId) const
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            std::vector<SPosted> vec;
            for (const SPosted& posted : m_vecPosted) {
                if (nId == 0 || posted.nId == nId)
                    vec.push_back(posted);
            }
            return vec;
        }
        void Clear()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_vecPosted.clear();
        }
        std::vector<SQueued> TakeQueued()
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            return std::exchange(m_vecQueued, {});
        }

    private:
        mutable std::mutex m_mutex;
        std::condition_variable m_cv;
        CViewHarnessModule* m_pModule;
        std::vector<SPosted> m_vecPosted;
        std::vector<SQueued> m_vecQueued;
        int64_t m_nLastMarker = 0;
    };

    static bool Parse(const std::string& strDefinition, CKtvVariant& out)
    {
        ktvdefparser::CKtvDefinitionParser2 parser(strDefinition.c_str(), static_cast<int>(strDefinition.size()), {},
                                                   {});
        return parser.ParseJson(out);
    }
    // The library's controls by the names the application's factory gives them.
    static void RegisterLibraryTypes()
    {
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (!pCreator)
            return;
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CSlider::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CSlider::TYPE_NAME, &ktvpokerlib::CSlider::CreateWithInit);
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CToggle::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CToggle::TYPE_NAME, &ktvpokerlib::CToggle::CreateWithInit);
        if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CCheckBox2::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CCheckBox2::TYPE_NAME, &ktvpokerlib::CCheckBox2::CreateWithInit);
    }

    bool m_bUp = false;
    libzarn::IWindow* m_pWindow = nullptr;
    libzarn::CStage* m_pStage = nullptr;
    std::shared_ptr<CRouter> m_spRouter;
    int64_t m_nMarker = 0;
};

} // namespace ktvpokertest
