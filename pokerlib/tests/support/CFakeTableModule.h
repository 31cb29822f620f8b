/*
 * Plays the part of a table module that the game modules manager drives. Initialize stores the
 * stage and the creation parameters, Load runs the test's hook and may announce readiness, and an
 * exit request has the manager destroy the module by its id. Some answers are worked out from the
 * stored parameters, others come from atomics the test sets. Requests are recorded in vectors
 * under one mutex and read back as copies. That mutex is not recursive, so methods that need the
 * parameters call GetTableParameters without holding it.
 */
#pragma once
// A table game module for tests of the table services: it keeps the parameters it was created with, answers the
// table questions as the test sets them, becomes ready when the test says so (or while it loads) and records what
// it is asked to do: server messages, calls for priority, shows and hides, tiling areas, exits. Safe across threads.

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CGameModulesManager.h"
#include "pokerlib/table/IKtvPokerReplayerTable.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/tiling/IKtvTileableGameModule.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {

// One object carries the table, replayer and tiling interfaces, whose addresses within it may
// differ. That is why QueryInterface casts to the interface asked for before it fills the untyped
// output.
class CFakeTableModule : public ktvpokerlib::IKtvPokerTable,
                         public ktvpokerlib::IKtvPokerReplayerTable,
                         public ktvpokerlib::IKtvTileableGameModule {
public:
    using Parameters = ktvpokerlib::IKtvPokerTable::CPokerTableParameters;

    explicit CFakeTableModule(const TKtvString<char>& strModuleName) : m_strModuleName(strModuleName) {}

    // Game module.
    bool QueryInterface(const char* pszIID, void** ppOut) override
    {
        if (!pszIID || !ppOut)
            return false;
        if (std::strcmp(pszIID, libzarn::IGameModule::IID) == 0) {
            *ppOut = static_cast<libzarn::IGameModule*>(this);
            return true;
        }
        // With m_bTileable off the module denies the tiling interface although the class still
        // implements it, so a test can run the path for modules that cannot be tiled.
        if (m_bTileable && std::strcmp(pszIID, ktvpokerlib::IKtvTileableGameModule::IID) == 0) {
            *ppOut = static_cast<ktvpokerlib::IKtvTileableGameModule*>(this);
            return true;
        }
        return false;
    }
    bool Initialize(libzarn::CStage* pStage, void* pParam) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pStage = pStage;
        // The cast cannot check the type, so whoever creates the module must pass a Parameters
        // object. It is copied, so the module does not depend on the original afterwards; with
        // null the default parameters stay.
        if (pParam)
            m_params = *static_cast<const Parameters*>(pParam);
        // The stage and parameters are already stored at this point, even when the test has the
        // method report failure.
        return m_bInitializeResult;
    }
    bool Load(const ProgressFunction&, void*) override
    {
        // The hook runs with no lock held, so it can call this module's own methods. It also runs
        // before the flag below is read, so it can still decide whether the module becomes ready
        // during Load.
        if (m_fnOnLoad)
            m_fnOnLoad(*this);
        // Readiness is announced before Load returns, so the manager hears of it while the call is
        // still under way. The load result does not depend on it: a module can announce itself
        // ready and then report a failed load.
        if (m_bReadyDuringLoad)
            MakeReady();
        return m_bLoadResult;
    }
    bool CanDestroy() override { return true; }
    void ShowGameModuleStages(bool bShow) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecShows.push_back(bShow);
    }
    void GetModuleStages(std::vector<libzarn::CStage*>& vecStages) override
    {
        // Appends a stage just when there is one; before Initialize, or after it was given null,
        // the caller's list stays as it came.
        if (libzarn::CStage* pStage = GetTableGameStage())
            vecStages.push_back(pStage);
    }
    libzarn::CStage* GetValidGameModuleMainStage() override { return GetTableGameStage(); }
    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return -1; }

    // Table.
    Parameters GetTableParameters() const override
    {
        // Returned by value: a reference would be read after the lock is released, when Initialize
        // could be writing the parameters.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_params;
    }
    TKtvString<char> GetTableInstance() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_params.m_strInstance;
    }
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return nullptr; }
    ktvpokerlib::ePokerTableTypes GetCurrentTableType() override { return m_eTableType; }
    // Unless the test says otherwise, a railing table spectates and a table with a replayed hand replays.
    bool IsSpectatingTable() override
    {
        // A negative setting follows the railing flag, otherwise the number decides: with railing
        // set, -1 gives true and 0 gives false; without it, 1 still gives true.
        return m_nSpectating < 0 ? GetTableParameters().m_bRailing : m_nSpectating > 0;
    }
    // A hand id of 0 means that no hand is replayed.
    bool IsReplayerTable() override { return GetTableParameters().m_uReplayedHandId != 0; }
    libzarn::CStage* GetTableGameStage() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pStage;
    }
    void CallForPriorityAction() override { ++m_nPriorityCalls; }
    bool IsActionRequired() override { return m_bActionRequired; }
    bool IsPriorityQueueActionBlocked() override { return m_bPriorityBlocked; }
    bool CanCloseOpenedNotInQueueTable() override { return true; }
    // Follows the test's flag, unlike the question above, which is answered with true whatever the
    // flag says.
    bool CanCloseQueuedTable() override { return m_bQueued; }
    // Leaves: the module is destroyed.
    void OnConfirmedGameExitRequest(bool) override
    {
        // Counted first, because destroying the module can end this object's life; no member is
        // touched after the call to the manager. Without a manager the request is just counted.
        ++m_nExits;
        if (libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager())
            pModules->DestroyGameModule(GetTableParameters().m_nGameModuleId, true, true);
    }
    void PushServerMessage(const CKtvObject& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Kept as a copy behind the same kind of pointer that PushSharedServerMessage receives, so
        // one list holds both kinds of message in order of arrival.
        m_vecServerMessages.push_back(std::make_shared<const CKtvObject>(message));
    }
    void PushSharedServerMessage(const std::shared_ptr<const CKtvObject>& spMessage) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Shares the sender's object without copying it. The pointer must not be null, since
        // ServerMessages dereferences the entries.
        m_vecServerMessages.push_back(spMessage);
    }

    // Table answers the fake keeps neutral.
    bool IsPotLimitGameType() override { return GetTableParameters().m_strGameType == "PL"; }
    bool IsTableActionSkipped() override { return false; }
    int64_t GetCachedHandBigBlindValue() override { return 0; }
    bool IsShowValuesInBBUnits(bool) override { return false; }
    ktvpokerlib::CKtvPokerTableSettingsCache* GetCachedSettings() override { return nullptr; }
    int32_t GetTableBackgroundId(const CKtvVariant&) override { return 0; }
    bool GetPlayerContainer(int, std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerContainer>&) override
    {
        return false;
    }
    bool GetPlayerContainer(const TKtvString<char>&,
                            std::shared_ptr<ktvpokerlib::CKtvPokerTablePlayerContainer>&) override
    {
        return false;
    }
    // Hands out a reference to a member, so it is valid as long as the module is.
    const libzarn::TPoint<int>& GetDealFromPos() override { return m_dealFrom; }
    int32_t GetUsedSeatsCountConfiguration() override { return -1; }
    TKtvString<char> FormatMoney(int64_t, ktvpokerlib::eMoneyFormat, eSpecialChipsFormat) override { return {}; }
    void SetLocalPlayerAlertSoundAllowability(bool) override {}
    bool CheckChipsSoundAllowability() override { return false; }
    bool CheckCardsSoundAllowability() override { return false; }
    void UpdateWindowTitle() override {}
    ktvpokerlib::CKtvOneTouchCloseUILayer* GetOneTouchCloseLayer() override { return nullptr; }
    void ShowModalMessageBox(const SMessageBoxParameters&) override {}
    void CloseModalMessageBox() override {}
    bool IsMttRebuyAvailable() override { return false; }
    bool IsMttAddonAvailable() override { return false; }
    // Answers false without writing the output pointer, so a caller has to check the answer before
    // using the data.
    bool GetMttRebuyData(ktvpokerlib::SMttTableRebuyAddonData**) override { return false; }
    bool GetMttAddonData(ktvpokerlib::SMttTableRebuyAddonData**) override { return false; }
    bool IsMttJpPkoTable() override { return GetTableParameters().m_bMysteryProgressive; }
    bool IsCashGameRebuyAvailableByPlayerStack() override { return false; }
    bool GetCashGameAutoTopUpEnabled() override { return false; }
    void SetCashGameAutoTopUpEnabled(bool) override {}
    int32_t GetDealHeroHandCardsFaceDownMode() override { return -1; }
    bool IsHeroPlayerHandCardDealtFaceDown() override { return false; }
    bool IsFlopCardsDealt() override { return false; }
    bool IsTurnCardDealt() override { return false; }
    bool IsRiverCardDealt() override { return false; }
    bool IsAvatarVisible() override { return false; }
    // Reads the same field as GetCurrentTableType, so one setting in the test covers both
    // questions.
    ktvpokerlib::ePokerTableTypes GetPokerTableType() override { return m_eTableType; }

    // Tileable.
    void SetTileableGameModuleArea(const libzarn::TRect<int>& rcArea) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecAreas.push_back(rcArea);
    }

    // Replayer.
    bool GoToHand(uint64_t uHandId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded whatever the answer will be, so Hands lists refused hands too.
        m_vecHands.push_back(uHandId);
        return m_bAcceptHands;
    }

    // Announces the module ready through the game modules manager; false when it has no such module.
    bool MakeReady()
    {
        libzarn::CGameModulesManager* pModules = libzarn::CBoss::GetInstance()->GetGameModulesManager();
        // The id comes from the stored parameters, so call this after Initialize has received
        // them. GetTableParameters has released the lock again before the manager is called, which
        // leaves the manager free to call back into the module.
        return pModules && pModules->GameReadyToUse(GetTableParameters().m_nGameModuleId);
    }

    // Needs no lock, as the name is const and set in the constructor.
    const TKtvString<char>& ModuleName() const { return m_strModuleName; }
    void ClearServerMessages()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vecServerMessages.clear();
    }
    std::vector<CKtvObject> ServerMessages() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<CKtvObject> vecMessages;
        // Copies the messages and not just the pointers, so the result does not share the stored
        // objects and outlasts ClearServerMessages.
        vecMessages.reserve(m_vecServerMessages.size());
        for (const std::shared_ptr<const CKtvObject>& spMessage : m_vecServerMessages)
            vecMessages.push_back(*spMessage);
        return vecMessages;
    }
    // Copies no messages, which makes it the cheaper choice for a test that waits until a certain
    // number has arrived.
    size_t ServerMessagesCount() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecServerMessages.size();
    }
    std::vector<bool> Shows() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecShows;
    }
    std::vector<libzarn::TRect<int>> Areas() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecAreas;
    }
    std::vector<uint64_t> Hands() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vecHands;
    }

    // Answers; set before the module is created, or at any time for the atomic ones.
    std::atomic<bool> m_bInitializeResult{true};
    std::atomic<bool> m_bLoadResult{true};
    // Looked at once, when Load runs; setting it later has no effect, and the test then calls
    // MakeReady itself.
    std::atomic<bool> m_bReadyDuringLoad{false};
    std::atomic<bool> m_bActionRequired{false};
    std::atomic<bool> m_bPriorityBlocked{false};
    std::atomic<bool> m_bQueued{false};
    std::atomic<bool> m_bAcceptHands{true};
    std::atomic<bool> m_bTileable{true};
    std::atomic<int> m_nSpectating{-1}; // -1: as the railing flag, 0 no, 1 yes
    std::atomic<ktvpokerlib::ePokerTableTypes> m_eTableType{ktvpokerlib::POKER_TABLE_TYPE_NONE};
    // Run inside Load (set before the module is created).
    std::function<void(CFakeTableModule& module)> m_fnOnLoad;
    // Records.
    std::atomic<int> m_nPriorityCalls{0};
    // Lives in the module, so reading it after an exit needs something that still keeps the module
    // alive.
    std::atomic<int> m_nExits{0};

private:
    const TKtvString<char> m_strModuleName;
    // Guards the stage, the parameters and the record vectors below; mutable so that the const
    // getters can lock it.
    mutable std::mutex m_mutex;
    libzarn::CStage* m_pStage = nullptr;
    Parameters m_params;
    std::vector<std::shared_ptr<const CKtvObject>> m_vecServerMessages;
    std::vector<bool> m_vecShows;
    std::vector<uint64_t> m_vecHands;
    std::vector<libzarn::TRect<int>> m_vecAreas;
    const libzarn::TPoint<int> m_dealFrom{};
};

} // namespace ktvpokertest
