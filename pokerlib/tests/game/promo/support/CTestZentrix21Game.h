#pragma once
// The wheel game as tests drive it: its own definition under the build folder, the recording provider (or the
// promotion-game service), a fixed seed, a user settings table of the test's, and access to its states and records.

#include <memory>
#include <string>

#include "pokerlib/game/promo/zentrix21/CZentrix21DataLogicProviderPromoXmpp.h"
#include "pokerlib/game/promo/zentrix21/CZentrix21PromotionGame.h"
#include "pokerlib/tests/game/promo/support/CRecordingPromotionGameProvider.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ktvpokertest {

// The fake table with the single-value write the games use.
class CZentrix21SettingsTable : public CFakeUserSettingsTable {
public:
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override { Set(strKey.c_str(), value); }
};

class CTestZentrix21Game : public ketra_zentrix21::CZentrix21PromotionGame {
public:
    explicit CTestZentrix21Game(const std::string& strDefinitionPath, bool bServerProvider = false)
        : m_bServerProvider(bServerProvider)
    {
        m_strDefinitionFilePath = strDefinitionPath;
        SetRandomSeed(20270102);
    }

    bool CreateGameDataLogicProvider() override
    {
        if (m_bServerProvider)
            return CZentrix21PromotionGame::CreateGameDataLogicProvider();
        auto up = std::make_unique<CRecordingPromotionGameProvider>();
        m_pProvider = up.get();
        m_pDataLogicProvider = std::move(up);
        return true;
    }

    using CZentrix21PromotionGame::SetRandomSeed;
    CRecordingPromotionGameProvider* Provider() const { return m_pProvider; }
    int Handle(const CKtvVariant& message) { return HandleServerMessage(message); }
    void ForceStates(int nPrev, int nCurrent)
    {
        m_nPrevGameState = nPrev;
        m_nCurrentGameState = nCurrent;
    }
    void SetLoading(bool bLoading) { m_bLoading = bLoading; }
    void UseSettings(ktvpokerlib::IKtvCommonDBUserSettingsTable* pTable) { m_pUserSettings = pTable; }
    void UseSounds(libzarn::ISoundsManager* pSounds) { m_pSoundsManager = pSounds; }
    void DropMessageBox() { m_spFullScreenMsgBox.reset(); }
    ktvpokerlib::CKtvFullScreenMsgBox* MessageBox() const { return m_spFullScreenMsgBox.get(); }
    libzarn::IDisplayObject* TimerObject() const { return m_pTimerObject; }
    libzarn::CStage* GameStage() const { return m_pMainStage; }
    // The round's drawn values as a restored round or a test puts them.
    void SetDraws(int nStart, int nDirection, int nParity, int nSpinTime, int nBattles)
    {
        m_nStartSector = nStart;
        m_nDirection = nDirection;
        m_nParity = nParity;
        m_nSpinTime = nSpinTime;
        m_nBattleCount = nBattles;
    }
    SConfig& Config() { return m_config; }
    // The variables map read again with the game's clamps.
    void SetVariables(const CKtvVariant& variables)
    {
        m_varModuleData.CopyFrom(variables);
        ReadSettings();
    }
    // The definition's tween lists again.
    void ReloadTweens() { ReadTweenLists(); }
    // A tween list of the role in place of the definition's (null removes it).
    void SetTweens(eTweens eRole, const CKtvVariant* pList)
    {
        m_aspTweens[eRole] = pList ? std::make_shared<CKtvVariant>(*pList) : nullptr;
    }

private:
    bool m_bServerProvider = false;
    CRecordingPromotionGameProvider* m_pProvider = nullptr;
};

} // namespace ktvpokertest
