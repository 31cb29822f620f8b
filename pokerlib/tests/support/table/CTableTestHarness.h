#pragma once
// A real table module on the headless framework for tests: its preloader and table definitions written as
// definition files under the build folder, created and loaded by name through the game modules manager, server
// messages pushed as the connection layer hands them over, table requests read through the request sink, and
// waits for what the table did (loaded, messages applied, stage updates, winnings, exits).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "framework/stage/CStage.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/CKtvPokerTableDefinitionCache.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"
#include "pokerlib/ui/notifications/CKtvPokerSystemNotificationsPopup.h"
#include "shared/json/KtvJsonFunctions.h"
#include "shared/variant/CKtvObject.h"
#include "shared/variant/CKtvVariantBinaryWriter.h"

namespace ktvpokertest {

// A table kind whose definition files the test names; it records what the table does and lets a test wait.
class CTestPokerTable : public ktvpokerlib::CKtvPokerTableBase {
public:
    using Base = ktvpokerlib::CKtvPokerTableBase;

    CTestPokerTable(const std::string& strPreloaderPath, const std::string& strTablePath)
    {
        m_strPreloaderDefPath = strPreloaderPath.c_str();
        m_strTableDefPath = strTablePath.c_str();
    }

    // While held, the table stays on its loading screen (its messages only queue) until ReleaseLoading, which is
    // for after the held load (nHeldLoads).
    void HoldLoading() { m_bHoldLoading.store(true); }
    void ReleaseLoading()
    {
        m_bHoldLoading.store(false);
        if (m_pMainStage)
            m_pMainStage->PostFrameworkMessage(ktvpokerlib::ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY,
                                               CKtvVariant());
    }
    // A replay table of the base's behaviour: the replayer kind answers true here.
    void SetReplayer(bool bReplayer) { m_bReplayer.store(bReplayer); }
    bool IsReplayerTable() override { return m_bReplayer.load(); }
    void OnGameLoadedAndReady() override
    {
        if (m_bHoldLoading.load()) {
            Note([&] { ++m_nHeldLoads; });
            return;
        }
        Base::OnGameLoadedAndReady();
        Note([&] { ++m_nLoadedAndReady; });
    }
    void CreateAdditionalTypeStageUIElements(libzarn::CStage* pStage) override
    {
        Base::CreateAdditionalTypeStageUIElements(pStage);
        m_pAdditionalElementsStage.store(pStage);
    }
    // The stage the additional-type objects were made on; null when they were not.
    libzarn::CStage* AdditionalElementsStage() const { return m_pAdditionalElementsStage.load(); }
    void UpdateGameState(const CKtvObject& message) override
    {
        CKtvVariant seq;
        const int nSeq = message.GetParameter("testSeq", seq) ? seq.AsInt() : -1;
        Base::UpdateGameState(message);
        Note([&] { m_vecApplied.push_back(nSeq); });
    }
    void UpdateStageState() override
    {
        Base::UpdateStageState();
        Note([&] { ++m_nStageUpdates; });
    }
    void OnDistributeWinningsRequest() override
    {
        Note([&] { ++m_nWinnings; });
    }
    void OnConfirmedGameExitRequest(bool bExiting) override
    {
        Base::OnConfirmedGameExitRequest(bExiting);
        Note([&] { m_vecExits.push_back(bExiting); });
    }
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override
    {
        const int nResult = Base::OnMessage(pSender, nId, payload);
        Note([&] { m_vecHandled.push_back({nId, pSender != nullptr, nResult, payload}); });
        return nResult;
    }

    // What the table's events showed and answered, in order.
    struct SEvents {
        std::vector<std::string> vecEvents; // "kind/sub-kind=result"
        std::vector<SMessageBoxParameters> vecTableBoxes;
        std::vector<int> vecStageUpdatesAtBoxes; // the stage updates made when each of those boxes was shown
        std::vector<std::string> vecAppBoxes;
        std::vector<CKtvVariant> vecToasts;
        int nToastPopupAttempts = 0;
        std::vector<std::pair<int32_t, int64_t>> vecPrizeDrops; // tier, duration in ms
    };
    bool HandleEvent(const CKtvObject& message, const Str& strKind, const Str& strSubKind) override
    {
        const bool bHandled = Base::HandleEvent(message, strKind, strSubKind);
        NoteEvent([&](SEvents& e) {
            e.vecEvents.push_back(std::string(strKind.c_str()) + "/" + strSubKind.c_str() + "=" +
                                  (bHandled ? "true" : "false"));
        });
        return bHandled;
    }
    void ShowModalMessageBox(const SMessageBoxParameters& params) override
    {
        NoteEvent([&](SEvents& e) {
            e.vecTableBoxes.push_back(params);
            e.vecStageUpdatesAtBoxes.push_back(m_nStageUpdates);
        });
    }
    bool ShowAppModalMessageBox(const SModalMessageBoxShowData& data) override
    {
        NoteEvent([&](SEvents& e) { e.vecAppBoxes.push_back(data.strText.c_str()); });
        return Base::ShowAppModalMessageBox(data);
    }
    void CreateSystemNotificationPopupUIObject() override
    {
        NoteEvent([&](SEvents& e) { ++e.nToastPopupAttempts; });
        Base::CreateSystemNotificationPopupUIObject();
    }
    bool AddSystemNotification(const CKtvVariant& record) override
    {
        NoteEvent([&](SEvents& e) { e.vecToasts.push_back(record); });
        return Base::AddSystemNotification(record);
    }
    // The table's toasts popup; null while its modal stage has none.
    std::shared_ptr<ktvpokerlib::CKtvPokerSystemNotificationsPopup> ToastsPopup()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
        return m_spSystemNotificationsPopup;
    }
    // The prize drop's popup and animation the table holds, as weak references (expired once nobody holds them).
    std::pair<std::weak_ptr<ktvpokerlib::CKtvPrizeDropPromoTableWinPopup>,
              std::weak_ptr<ktvpokerlib::CKtvPrizeDropPromoTableAnimation>>
    PrizeDropViews()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
        return {m_spPrizeDropPopup, m_spPrizeDropAnimation};
    }
    void StartPrizeDropAnimation(int32_t nTier, int64_t nDurationMs, const Str& strText) override
    {
        Base::StartPrizeDropAnimation(nTier, nDurationMs, strText);
        NoteEvent([&](SEvents& e) { e.vecPrizeDrops.emplace_back(nTier, nDurationMs); });
    }
    SEvents Events()
    {
        std::lock_guard<std::mutex> lock(m_mutexRecord);
        return m_events;
    }

    struct SHandled {
        int nId;
        bool bSender;
        int nResult;
        CKtvVariant payload;
    };
    struct SRecord {
        int nLoadedAndReady = 0;
        int nHeldLoads = 0; // loads kept back by HoldLoading
        int nStageUpdates = 0;
        int nWinnings = 0;
        std::vector<int> vecApplied;
        std::vector<bool> vecExits;
        std::vector<SHandled> vecHandled;
    };
    SRecord Record()
    {
        std::lock_guard<std::mutex> lock(m_mutexRecord);
        return {m_nLoadedAndReady, m_nHeldLoads, m_nStageUpdates, m_nWinnings, m_vecApplied, m_vecExits, m_vecHandled};
    }
    // True once the predicate holds for the record, false when the time ran out first.
    bool WaitUntil(const std::function<bool(const SRecord&)>& fnDone,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::unique_lock<std::mutex> lock(m_mutexRecord);
        for (;;) {
            SRecord record{m_nLoadedAndReady, m_nHeldLoads, m_nStageUpdates, m_nWinnings, m_vecApplied, m_vecExits, m_vecHandled};
            if (fnDone(record))
                return true;
            if (m_cv.wait_until(lock, deadline) == std::cv_status::timeout)
                return fnDone({m_nLoadedAndReady, m_nHeldLoads, m_nStageUpdates, m_nWinnings, m_vecApplied, m_vecExits,
                               m_vecHandled});
        }
    }

    // What the tests read of the table's own state.
    libzarn::CStage* MainStage() const { return m_pMainStage; }
    libzarn::IDisplayObject* RetryTimer() const { return m_pTimerObject; }
    const CKtvVariant& ModuleVariables() const { return m_varModuleData; }
    float MinLandscapeRatio() const { return m_fMinAspectRatioLandscape; }
    float MinPortraitRatio() const { return m_fMinAspectRatioPortrait; }
    int64_t WinningsBase() const { return m_stateFeed.GetWinningsBase(); }
    void SetWinningsDelayMs(int64_t nMs) { m_nWinningsDelayMs = nMs; }
    int32_t TurnsCleared() const { return m_spActionUI ? m_spActionUI->GetTurnsCleared() : -1; }
    // Steps the action panel's time through the clock; set before the table is dealt to (turns read it on the
    // table's thread, clicks under the layout stage's lock, which this holds).
    void SetActionPanelClock(ktvpokerlib::CKtvPokerTablePlayerActionUI::Clock fnClock)
    {
        libzarn::IStage* pStage = GetLayoutStage() ? GetLayoutStage() : m_pMainStage;
        if (!pStage || !m_spActionUI)
            return;
        pStage->Lock();
        m_spActionUI->SetClock(std::move(fnClock));
        pStage->Unlock();
    }
    // The tiling flag the table keeps.
    bool Tiled() const { return m_bTiled.load(); }
    // Held by a test as an orientation change holds it.
    std::recursive_mutex& OrientationLock() { return m_mutexOrientationChange; }

private:
    template <typename Fn>
    void NoteEvent(Fn&& fn)
    {
        Note([&] { fn(m_events); });
    }
    template <typename Fn>
    void Note(Fn&& fn)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutexRecord);
            fn();
        }
        m_cv.notify_all();
    }

    std::atomic<bool> m_bHoldLoading{false};
    std::atomic<bool> m_bReplayer{false};
    std::atomic<libzarn::CStage*> m_pAdditionalElementsStage{nullptr};
    std::mutex m_mutexRecord;
    std::condition_variable m_cv;
    int m_nLoadedAndReady = 0;
    int m_nHeldLoads = 0;
    int m_nStageUpdates = 0;
    int m_nWinnings = 0;
    std::vector<int> m_vecApplied;
    std::vector<bool> m_vecExits;
    std::vector<SHandled> m_vecHandled;
    SEvents m_events;
};

class CTableTestHarness {
public:
    using Parameters = ktvpokerlib::IKtvPokerTable::CPokerTableParameters;

    // A preloader with the loading screen and a table with nine seats, a background and its main container.
    static constexpr const char* DEFAULT_PRELOADER = R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
        "variables": {"preloaderKey": 1},
        "stageTablePreloaderLandscape": [{"type": "group", "id": "appLoadingScreen"}]})";
    static constexpr const char* DEFAULT_TABLE = R"({
        "designedViewportVars": {"stageDesignedWidth": 2048, "stageDesignedHeight": 1152},
        "variables": {"playerCommonConfig": {"avatar": true},
                      "playerSeatConfig": {"2": [{"dealPos": [10, 20]}, {"dealPos": [30, 40]}],
                                           "3": [{"dealPos": [1, 2]}, {"dealPos": [3, 4]}, {"dealPos": [5, 6]}],
                                           "9": []}},
        "stageGameLandscape": [{"type": "group", "id": "gameGroup", "children": [
            {"type": "group", "id": "tablePlayerPos0"}, {"type": "group", "id": "tablePlayerPos1"},
            {"type": "group", "id": "tablePlayerPos2"}, {"type": "group", "id": "tablePlayerPos3"},
            {"type": "group", "id": "tablePlayerPos4"}, {"type": "group", "id": "tablePlayerPos5"},
            {"type": "group", "id": "tablePlayerPos6"}, {"type": "group", "id": "tablePlayerPos7"},
            {"type": "group", "id": "tablePlayerPos8"},
            {"type": "group", "id": "pokerTableGameStageMainContainer", "visible": false}]}]})";

    // Table requests are read through the request sink unless they go to a real server (bReadRequests false).
    explicit CTableTestHarness(const std::string& strPreloaderJson = DEFAULT_PRELOADER,
                               const std::string& strTableJson = DEFAULT_TABLE, bool bReadRequests = true)
        : m_bReadRequests(bReadRequests)
    {
        static std::atomic<int> s_nHarness{0};
        const int nHarness = ++s_nHarness;
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::current_path() /
                ("table-harness-" + std::to_string(::getpid()) + "-" + (pInfo ? pInfo->name() : "x") + "-" +
                 std::to_string(nHarness));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_strPreloaderPath = (m_dir / "preloader.rdf.bin").string();
        m_strTablePath = (m_dir / "table.rdf.bin").string();
        WriteDefinition(m_strPreloaderPath, strPreloaderJson);
        WriteDefinition(m_strTablePath, strTableJson);
        m_strModuleName = "testPokerTable" + std::to_string(nHarness);
        const std::string strPreloader = m_strPreloaderPath, strTable = m_strTablePath;
        std::atomic<bool>* pHold = &m_bHoldLoading;
        std::atomic<bool>* pReplayer = &m_bReplayer;
        Modules()->RegisterGameModule(m_strModuleName.c_str(), [strPreloader, strTable, pHold, pReplayer] {
            auto spTable = std::make_shared<CTestPokerTable>(strPreloader, strTable);
            if (pHold->load())
                spTable->HoldLoading();
            spTable->SetReplayer(pReplayer->load());
            return spTable;
        });
        if (!m_bReadRequests)
            return;
        pokerapi::helpers::SetRequestSink([this](const CKtvObject& request, const TKtvString<char>& strAddress, bool) {
            std::lock_guard<std::mutex> lock(m_mutexRequests);
            if (m_bRefuseRequests) {
                m_vecRefused.push_back({Action(request), Params(request), strAddress.c_str()});
                return false;
            }
            m_vecRequests.push_back({Action(request), Params(request), strAddress.c_str()});
            return true;
        });
    }
    ~CTableTestHarness()
    {
        Close();
        if (m_bReadRequests)
            pokerapi::helpers::SetRequestSink({});
        Modules()->UnregisterGameModule(m_strModuleName.c_str());
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    CTableTestHarness(const CTableTestHarness&) = delete;
    CTableTestHarness& operator=(const CTableTestHarness&) = delete;

    static libzarn::CGameModulesManager* Modules() { return libzarn::CBoss::GetInstance()->GetGameModulesManager(); }
    // "app:/"-free paths of the two files, for tests that rewrite or share them.
    const std::string& PreloaderPath() const { return m_strPreloaderPath; }
    const std::string& TablePath() const { return m_strTablePath; }

    // Creates and loads the table; the manager's answer of creation (0), or of Load (-100 - answer) when that
    // failed. The table is then available as Table().
    int Open(Parameters params)
    {
        params.m_nGameModuleId = Modules()->GenerateNextGameId();
        long long llId = params.m_nGameModuleId;
        const int nCreated = Modules()->CreateGameModule(llId, m_strModuleName.c_str(), &params, nullptr);
        m_llModuleId = llId;
        m_wpTable = std::dynamic_pointer_cast<CTestPokerTable>(Modules()->GetGameModuleInstance(llId));
        if (nCreated != 0)
            return nCreated;
        const int nLoaded = Modules()->LoadGameModule(llId, {}, nullptr);
        return nLoaded == 0 ? 0 : -100 - nLoaded;
    }
    // The live table, or null once it closed. Held only for a step of the test: the table ends with its module.
    std::shared_ptr<CTestPokerTable> Table() const { return m_wpTable.lock(); }
    // Tables opened from now on stay on their loading screen until their ReleaseLoading.
    void HoldLoading() { m_bHoldLoading.store(true); }
    // Tables opened from now on are replay tables.
    void MakeReplayers() { m_bReplayer.store(true); }
    bool WaitLoaded(std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        auto spTable = Table();
        return spTable && spTable->WaitUntil([](const auto& r) { return r.nLoadedAndReady > 0; }, timeout);
    }
    // Destroys the table and returns once it has ended. The window's thread may still hold it for the message it
    // was handing over: the table then ends here, on this thread, once that thread let go, so that what the next
    // table of the test does with the window never meets the end of this one.
    void Close()
    {
        std::shared_ptr<CTestPokerTable> spTable = Table();
        if (m_llModuleId != 0)
            Modules()->DestroyGameModule(m_llModuleId, true, true);
        m_llModuleId = 0;
        const auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (spTable && spTable.use_count() > 1 && std::chrono::steady_clock::now() < tpEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        spTable.reset();
    }

    // Pushes the message with its push number as "testSeq" (the table records the numbers it applies).
    void Push(CKtvObject message)
    {
        message.SetParameter("testSeq", m_nPushed++);
        if (auto spTable = Table())
            spTable->PushServerMessage(message);
    }
    int Pushed() const { return m_nPushed; }
    // Posts to the table's main stage, as its own controls do.
    void Post(int nId, const CKtvVariant& payload = CKtvVariant())
    {
        if (auto spTable = Table(); spTable && spTable->MainStage())
            spTable->MainStage()->PostFrameworkMessage(nId, payload);
    }
    void Broadcast(int nId, const CKtvVariant& payload = CKtvVariant())
    {
        libzarn::CBoss::GetInstance()->BroadcastFrameworkMessage(nId, payload);
    }

    struct SRequest {
        std::string strAction;
        std::string strParamsJson;
        std::string strAddress;
    };
    // From now on requests are refused (as a connection that is down refuses them) and kept apart, or taken again.
    void RefuseRequests(bool bRefuse)
    {
        std::lock_guard<std::mutex> lock(m_mutexRequests);
        m_bRefuseRequests = bRefuse;
    }
    std::vector<SRequest> RefusedRequests(const std::string& strAction = {})
    {
        std::lock_guard<std::mutex> lock(m_mutexRequests);
        std::vector<SRequest> vec;
        for (const SRequest& request : m_vecRefused)
            if (strAction.empty() || request.strAction == strAction)
                vec.push_back(request);
        return vec;
    }
    std::vector<SRequest> Requests(const std::string& strAction = {})
    {
        std::lock_guard<std::mutex> lock(m_mutexRequests);
        std::vector<SRequest> vec;
        for (const SRequest& request : m_vecRequests)
            if (strAction.empty() || request.strAction == strAction)
                vec.push_back(request);
        return vec;
    }

private:
    static void WriteDefinition(const std::string& strPath, const std::string& strJson)
    {
        CKtvObject object;
        ktvdefparser::CKtvDefinitionParser2 parser(strJson.data(), static_cast<int>(strJson.size()), {}, {});
        parser.ParseJson(object);
        std::vector<unsigned char> vecBytes{2, 1};
        auto appendInt32 = [&](int32_t n) {
            for (int i = 0; i < 4; ++i)
                vecBytes.push_back(static_cast<unsigned char>((static_cast<uint32_t>(n) >> (8 * i)) & 0xff));
        };
        appendInt32(static_cast<int32_t>(object.GetParameters().size()));
        for (const auto& [strName, spValue] : object.GetParameters()) {
            appendInt32(static_cast<int32_t>(strName.size()));
            vecBytes.insert(vecBytes.end(), strName.begin(), strName.end());
            CKtvVariantBinaryWriter writer(vecBytes);
            writer.WriteValue(spValue ? *spValue : CKtvVariant());
            writer.Finish();
        }
        std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
    }
    static std::string Action(const CKtvObject& request)
    {
        CKtvVariant action;
        return request.GetParameter("action", action) ? action.AsString().c_str() : "";
    }
    static std::string Params(const CKtvObject& request)
    {
        CKtvVariant params;
        return request.GetParameter("params", params) ? KtvJsonStringify(params, false).c_str() : "";
    }

    const bool m_bReadRequests;
    std::atomic<bool> m_bHoldLoading{false};
    std::atomic<bool> m_bReplayer{false};
    std::filesystem::path m_dir;
    std::string m_strPreloaderPath;
    std::string m_strTablePath;
    std::string m_strModuleName;
    long long m_llModuleId = 0;
    std::weak_ptr<CTestPokerTable> m_wpTable;
    int m_nPushed = 0;
    std::mutex m_mutexRequests;
    std::vector<SRequest> m_vecRequests;
    std::vector<SRequest> m_vecRefused;
    bool m_bRefuseRequests = false;
};

} // namespace ktvpokertest
