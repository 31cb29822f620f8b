#pragma once
// The penalty game as tests drive it: its own definition under the build folder, the recording provider (or the
// promotion-game service's), a user settings table and sounds manager of the test's, and access to its states.

#include <memory>
#include <mutex>
#include <string>

#include "client/games/penalty/CKtvPenaltyPromotionGame.h"
#include "pokerlib/tests/game/promo/support/CRecordingPromotionGameProvider.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ktvpokertest {

// The fake table with the single-value write the games use.
class CPenaltySettingsTable : public CFakeUserSettingsTable {
public:
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override { Set(strKey.c_str(), value); }
};

class CTestPenaltyGame : public ketra_penalty::CKtvPenaltyPromotionGame {
public:
    explicit CTestPenaltyGame(const std::string& strDefinitionPath, bool bServerProvider = false)
        : m_bServerProvider(bServerProvider)
    {
        m_strDefinitionFilePath = strDefinitionPath;
        SetGoalieRandomSeed(20270102);
    }

    bool CreateGameDataLogicProvider() override
    {
        if (m_bServerProvider)
            return CKtvPenaltyPromotionGame::CreateGameDataLogicProvider();
        auto up = std::make_unique<CRecordingPromotionGameProvider>();
        m_pProvider = up.get();
        m_pDataLogicProvider = std::move(up);
        return true;
    }

    using CKtvPenaltyPromotionGame::DrawGoalieAction;
    using CKtvPenaltyPromotionGame::SetGoalieRandomSeed;
    CRecordingPromotionGameProvider* Provider() const { return m_pProvider; }
    // One answer as the queue hands it over on 112199: under the module's handler lock.
    int Handle(const CKtvVariant& message)
    {
        std::lock_guard lock(m_mutexMessageHandlers);
        return HandleServerMessage(message);
    }
    void UseSettings(ktvpokerlib::IKtvCommonDBUserSettingsTable* pTable) { m_pUserSettings = pTable; }
    void UseSounds(libzarn::ISoundsManager* pSounds) { m_pSoundsManager = pSounds; }
    ktvpokerlib::CKtvFullScreenMsgBox* MessageBox() const { return m_spFullScreenMsgBox.get(); }
    void DropMessageBox() { m_spFullScreenMsgBox.reset(); }
    libzarn::IDisplayObject* TimerObject() const { return m_pTimerObject; }
    libzarn::CStage* GameStage() const { return m_pMainStage; }
    // The variables map read again.
    void SetVariables(const CKtvVariant& variables)
    {
        m_varModuleData.CopyFrom(variables);
        ReadGameVariables();
    }
    // The answer queued as its arrival queues it, without the 112199 that hands it over.
    void QueueServerAnswer(const CKtvVariant& answer)
    {
        std::lock_guard lock(m_mutexServerMessages);
        m_vecServerMessages.emplace_back().CopyFrom(answer);
    }
    size_t QueuedServerAnswers()
    {
        std::lock_guard lock(m_mutexServerMessages);
        return m_vecServerMessages.size();
    }
    void ForceStates(int nPrev, int nCurrent)
    {
        m_nPrevGameState = nPrev;
        m_nCurrentGameState = nCurrent;
    }
    void SetDesignedHeights(int nDesignedHeight, int nTallestHeight)
    {
        m_layoutLandscape.nShort = nDesignedHeight;
        m_layoutLandscape.nMaxShort = nTallestHeight;
    }
    const SLayoutSize& LandscapeLayout() const { return m_layoutLandscape; }

private:
    bool m_bServerProvider = false;
    CRecordingPromotionGameProvider* m_pProvider = nullptr;
};

} // namespace ktvpokertest
