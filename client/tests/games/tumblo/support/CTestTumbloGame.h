#pragma once
// The flip game as tests drive it: its own definition under the build folder (the variant's file it would load is
// kept for the test to read), the recording provider, a user settings table of the test's, and access to its states.

#include <memory>
#include <mutex>
#include <string>

#include "client/games/tumblo/CKtvTumbloPromotionGame.h"
#include "pokerlib/tests/game/promo/support/CRecordingPromotionGameProvider.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ktvpokertest {

// The fake table with the single-value write the games use.
class CTumbloSettingsTable : public CFakeUserSettingsTable {
public:
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override { Set(strKey.c_str(), value); }
};

class CTestTumbloGame : public ketra_tumblo::CKtvTumbloPromotionGame {
public:
    // bServerProvider: the requests go to the promotion-game service rather than to the recording provider.
    explicit CTestTumbloGame(const std::string& strDefinitionPath, bool bServerProvider = false)
        : m_bServerProvider(bServerProvider), m_strTestPath(strDefinitionPath),
          m_strChosenPath(m_strDefinitionFilePath.c_str())
    {
        m_strDefinitionFilePath = strDefinitionPath;
    }
    void OnPromotionGameIdChangedDuringInitialization() override
    {
        m_strDefinitionFilePath = m_strChosenPath;
        CKtvTumbloPromotionGame::OnPromotionGameIdChangedDuringInitialization();
        m_strChosenPath = m_strDefinitionFilePath.c_str();
        m_strDefinitionFilePath = m_strTestPath;
    }
    bool CreateGameDataLogicProvider() override
    {
        if (m_bServerProvider)
            return CKtvTumbloPromotionGame::CreateGameDataLogicProvider();
        auto up = std::make_unique<CRecordingPromotionGameProvider>();
        m_pProvider = up.get();
        m_pDataLogicProvider = std::move(up);
        return true;
    }
    // The definition file the variant asked for.
    const std::string& ChosenDefinitionPath() const { return m_strChosenPath; }
    CRecordingPromotionGameProvider* Provider() const { return m_pProvider; }
    // One answer as the queue hands it over on 112199: under the module's handler lock.
    int Handle(const CKtvVariant& message)
    {
        std::lock_guard lock(m_mutexMessageHandlers);
        return HandleServerMessage(message);
    }
    void UseSettings(ktvpokerlib::IKtvCommonDBUserSettingsTable* pTable) { m_pUserSettings = pTable; }
    ktvpokerlib::CKtvFullScreenMsgBox* MessageBox() const { return m_spFullScreenMsgBox.get(); }
    void DropMessageBox() { m_spFullScreenMsgBox.reset(); }
    libzarn::IDisplayObject* TimerObject() const { return m_pTimerObject; }
    void ForceStates(int nPrev, int nCurrent)
    {
        m_nPrevGameState = nPrev;
        m_nCurrentGameState = nCurrent;
    }

private:
    bool m_bServerProvider = false;
    std::string m_strTestPath;
    std::string m_strChosenPath;
    CRecordingPromotionGameProvider* m_pProvider = nullptr;
};

} // namespace ktvpokertest
