#pragma once
// A mini-game for tests, derived from the promotion game base: the recording provider and the test storage, a
// play request that arms the response timer, rounds from Idle through play back to Idle, and accessors for what the
// tests check. Its definition text is written under the build folder (TestPromotionGameDefinition.h).

#include <memory>
#include <string>

#include "framework/stage/CStage.h"
#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"
#include "pokerlib/game/promo/CKtvPokerPromotionGameDataLogicProviderBase.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/tests/game/promo/support/CRecordingPromotionGameProvider.h"
#include "pokerlib/tests/game/promo/support/CTestPromotionGameStorage.h"
#include "pokerlib/ui/msgbox/CKtvFullScreenMsgBox.h"

namespace ktvpokertest {

class CTestPromotionGame : public ktvpokerlib::CKtvPokerPromotionGameBase {
public:
    using Base = ktvpokerlib::CKtvPokerPromotionGameBase;

    CTestPromotionGame(const std::string& strDefinitionPath, const char* pszAlias = "testgame")
    {
        m_strDefinitionFilePath = strDefinitionPath;
        m_strLangLocalizerAlias = pszAlias;
        m_strPromotionGameId = "testgame";
        m_strMuteSettingKey = "testgameSoundsMuted";
    }

    bool SendPlay() override
    {
        if (!m_pDataLogicProvider)
            return false;
        ChangeGameState(STATE_PLAY_SENT);
        if (GetCurrentGameState() != STATE_PLAY_SENT)
            return false;
        ArmResponseTimer(m_nServerResponseTimeoutMs);
        CKtvVariant params;
        params.Reset(CKtvVariant::Type::MAP);
        params.AddToMap("promogameId", CKtvVariant(m_strPromotionGameId));
        params.AddToMap("tier", CKtvVariant(GetSelectedTier()));
        return m_pDataLogicProvider->Play(params);
    }
    bool SendCollect() override { return false; }
    void HandleBrokenGameState() override { ++m_nBrokenHandled; }
    bool CreateGameDataLogicProvider() override
    {
        if (m_bServerProvider) {
            m_pDataLogicProvider = std::make_unique<ktvpokerlib::CKtvPokerPromotionGameDataLogicProviderBase>();
            return true;
        }
        auto up = std::make_unique<CRecordingPromotionGameProvider>();
        m_pProvider = up.get();
        m_pDataLogicProvider = std::move(up);
        return true;
    }
    bool CreateGameDataStorageProvider() override
    {
        auto up = std::make_unique<CTestPromotionGameStorage>();
        m_pStorage = up.get();
        m_pDataStorage = std::move(up);
        return true;
    }
    // 6 from Idle, 7 from 6, 9 from 7; the game's own state 13 from 9.
    bool ChangeGameStateUnhandled(int nState) override
    {
        const int nCurrent = m_nCurrentGameState;
        switch (nState) {
        case STATE_PLAY_SENT: return nCurrent == STATE_IDLE;
        case STATE_PLAY_RECEIVED:
            if (nCurrent != STATE_PLAY_SENT)
                return false;
            ArmResponseTimer(0);
            return true;
        case STATE_PLAY: return nCurrent == STATE_PLAY_RECEIVED;
        case STATE_COLLECT_SENT: return nCurrent == STATE_PLAY;
        case STATE_FIRST_GAME_STATE: return nCurrent == STATE_PLAY;
        default: return false;
        }
    }
    // The layout is complete once the base built it: reported to the game stage, as every game does.
    void OnCreateGameLayout() override
    {
        Base::OnCreateGameLayout();
        ++m_nLayoutsCreated;
        PostToGameStage(ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_LAYOUT_CREATED, CKtvVariant());
    }
    void OnGameLayoutsCreatedNotifyHandler() override
    {
        ChangeGameState(STATE_IDLE);
        Base::OnGameLayoutsCreatedNotifyHandler();
    }

    // Test access.
    void SetLoading(bool bLoading) { m_bLoading = bLoading; }
    // Puts the three state members as they would be after the given history, bypassing the handlers.
    void ForceStates(int nPrev2, int nPrev, int nCurrent)
    {
        m_nPrev2GameState = nPrev2;
        m_nPrevGameState = nPrev;
        m_nCurrentGameState = nCurrent;
    }
    void SetResponseTimeoutMs(int nMs) { m_nServerResponseTimeoutMs = nMs; }
    libzarn::CStage* GameStage() const { return m_pMainStage; }
    libzarn::CStage* PortraitGameStage() const { return m_pSecondaryStage; }
    libzarn::CStage* PortraitLayoutStage() const { return m_pLayoutStagePortrait; }
    ktvpokerlib::CKtvFullScreenMsgBox* MessageBox() const { return m_spFullScreenMsgBox.get(); }
    void DropMessageBox() { m_spFullScreenMsgBox.reset(); }
    const CKtvObject& Definition() const { return m_objModuleDef; }
    libzarn::CLangLocalizer* Localizer() const { return m_pGameLangLocalizer; }
    size_t QueuedMessages()
    {
        std::lock_guard lock(m_mutexServerMessages);
        return m_vecServerMessages.size();
    }
    int Handle(const CKtvVariant& message) { return HandleServerMessage(message); }
    // Queues an answer as HandlePromotionGameModuleMessage does, without its notice to the stage.
    void Enqueue(const CKtvVariant& message)
    {
        std::lock_guard lock(m_mutexServerMessages);
        m_vecServerMessages.push_back(message);
    }
    // Set before the layouts are made: the settings table the mute state is kept in, the manager sounds play on.
    void UseSettings(ktvpokerlib::IKtvCommonDBUserSettingsTable* pTable) { m_pUserSettings = pTable; }
    void UseSounds(libzarn::ISoundsManager* pSounds) { m_pSoundsManager = pSounds; }
    CRecordingPromotionGameProvider* Provider() const { return m_pProvider; }
    CTestPromotionGameStorage* Storage() const { return m_pStorage; }
    const TKtvString<char>& LanguageFilesPath() const { return m_strLanguageFilesPath; }

    // Set before Initialize: the requests go to the promotion-game service instead of the recorder.
    bool m_bServerProvider = false;
    int m_nBrokenHandled = 0;
    int m_nLayoutsCreated = 0;

private:
    CRecordingPromotionGameProvider* m_pProvider = nullptr;
    CTestPromotionGameStorage* m_pStorage = nullptr;
};

} // namespace ktvpokertest
