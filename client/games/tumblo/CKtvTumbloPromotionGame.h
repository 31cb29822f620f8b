#pragma once
// The flip mini-game ("tumblo", also launched as "vortanflips"): the player flips a heads-up all-in hand against the
// house, dealt street by street by a nine-card deck; the server decides cards and results, the module shows them.

#include <cstdint>
#include <memory>

#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {
class CKtvPokerCardDeck;
class CKtvPromoGameBackgroundCtrl;
class IKtvPokerTextureServices;
} // namespace ktvpokerlib

namespace ketra_tumblo {

class CKtvTumbloGameInfoPopup;
class CKtvTumbloMainPrizeWinAniCtrl;
class CKtvTumbloPlayerContainer;
class CKtvTumbloPrizeLadderCtrl;
class CKtvTumbloPrizeTableCtrl;
class CKtvTumbloPrizeWinConfirmationPopup;
class CKtvTumbloPromoGameDataStorage;

class CKtvTumbloPromotionGame : public ktvpokerlib::CKtvPokerPromotionGameBase {
public:
    using Base = ktvpokerlib::CKtvPokerPromotionGameBase;

    enum eTumboState {
        eTumbloStateSubIdle = 13,
        eTumbloStatePreFlopCards = 14,
        eTumbloStateFlopCards = 15,
        eTumbloStateFlopCardsCompleted = 16,
        eTumbloStateTurnCard = 17,
        eTumbloStateTurnCardCompleted = 18,
        eTumbloStateRiverCard = 19,
        eTumbloStateRiverCardCompleted = 20,
        eTumbloStateShowdown = 21,
        eTumbloStateShowdownMainPrize = 22,
    };
    // Streets of a seat's display; any other value clears it.
    enum eStreet { STREET_PREFLOP = 0, STREET_FLOP = 1, STREET_TURN = 2, STREET_RIVER = 3, STREET_NONE = -1 };

    static const char* const GAMEMODULE_NAME;
    static const char* const VORTAN_GAME_ID;
    static const char* const RESTORE_STATE_PREFLOP;
    static const char* const RESTORE_STATE_FLOP;
    static const char* const RESTORE_STATE_TURN;
    static const char* const RESTORE_STATE_RIVER;
    static const char* const RESTORE_STATE_SHOWDOWN;
    static const char* const RESTORE_STATE_SUBIDLE;
    static const char* const SETTINGS_KEY_HIDE_GAMEINFOPOPUP;
    static constexpr int DEFAULT_TABLE_CARDS_DELAY_MS = 2000;
    static constexpr int DEFAULT_SHOWDOWN_DELAY_MS = 5000;
    // The nine cards of the deck: two hole cards per seat and five table cards.
    static constexpr int DECK_CARDS = 9;

    CKtvTumbloPromotionGame();
    ~CKtvTumbloPromotionGame() override;

    // Base overrides.
    bool Initialize(libzarn::CStage* pStage, void* pData) override;
    bool CanDestroy() override { return Base::CanDestroy(); }
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void OnCreateGameLayout() override;
    void OnGameLayoutsCreatedNotifyHandler() override;
    void RefreshGameStageObjectsPositions(float fScale) override;
    void CreateGameStageUIElements(libzarn::IStage* pStage) override;
    void CreateLayoutStageUIElements(libzarn::IStage* pStage) override;
    void CreateAuxStageUIElements(libzarn::IStage* pStage) override;
    void OnBeforeOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    bool SendPlay() override;
    bool SendCollect() override;
    // Carries the round's own tier, read before the round data are cleared.
    bool SendGameRoundFinish() override;
    void HandleBrokenGameState() override;
    bool ChangeGameStateLoginReceived() override;
    bool ChangeGameStateIdle() override;
    bool ChangeGameStateUnhandled(int nState) override;
    void OnMsgBoxNoMoreAvailableTokensResult(int nButton, const CKtvVariant& data) override
    {
        Base::OnMsgBoxNoMoreAvailableTokensResult(nButton, data);
    }
    void OnPromotionGameIdChangedDuringInitialization() override;
    bool CreateGameDataLogicProvider() override;
    bool CreateGameDataStorageProvider() override;

    // The game's own operations.
    virtual bool IsVariantVortanFlips() const { return m_bVortanFlips; }
    virtual int OnButtonFlipPressedHandler(const CKtvVariant& data);
    virtual int OnButtonCollectPressedHandler(const CKtvVariant& data);
    virtual bool ChangeGamePromoStatePlay();
    virtual bool ChangeGamePromoStatePlaySent();
    virtual bool ChangeGamePromoStatePlayReceived();
    virtual bool ChangeGamePromoStateSubIdle();
    virtual bool ChangeGamePromoStateCollectSent();
    virtual bool ChangeGamePromoStateCollectReceived();
    virtual bool ChangeGamePromoStatePreFlopCards();
    virtual bool ChangeGamePromoStateFlopCards();
    virtual bool ChangeGamePromoStateFlopCardsCompleted();
    virtual bool ChangeGamePromoStateTurnCard();
    virtual bool ChangeGamePromoStateTurnCardCompleted();
    virtual bool ChangeGamePromoStateRiverCard();
    virtual bool ChangeGamePromoStateRiverCardCompleted();
    virtual bool ChangeGamePromoStateShowdown();
    virtual bool ChangeGamePromoStateShowdownMainPrize();
    virtual void RestoreBrokenStatePreFlop();
    virtual void RestoreBrokenStateFlop();
    virtual void RestoreBrokenStateTurn();
    virtual void RestoreBrokenStateRiver();
    virtual void OnMsgBoxPrizeWonResult(int nButton, const CKtvVariant& data);
    virtual void ShowGameInfoPopup(bool bCheckBoxActive);
    // One seat's strength and equity of a street (0 pre-flop .. 3 river); any other street clears the seat.
    virtual void ShowPlayerContainerHandStageSpecificData(CKtvTumbloPlayerContainer* pSeat, int nStreet, bool bHouse);
    // The levelled ladder for the levelled variant, else the plain one; placed on "tumbloPrizeLadderCtrl".
    virtual std::unique_ptr<CKtvTumbloPrizeLadderCtrl> CreatePrizeLadderInstance() const;

    // The table group's place on a stage of that size, designed for the given size: centred across and, in
    // landscape, a quarter of the spare height down; in portrait centred both ways.
    static void TableGroupPosition(int nStageWidth, int nStageHeight, int nDesignedWidth, int nDesignedHeight,
                                   bool bPortrait, int& nX, int& nY);

    // Read-only views for tests and benchmarks.
    bool GetShowHouseHandStrength() const { return m_bShowHouseHandStrength; }
    int GetTableCardsDelayMs() const { return m_nTableCardsDelayMs; }
    int GetShowdownDelayMs() const { return m_nShowdownDelayMs; }
    const TKtvString<char>& GetDefinitionFilePath() const { return m_strDefinitionFilePath; }
    const TKtvString<char>& GetGameName() const { return m_strLangLocalizerAlias; }
    const TKtvString<char>& GetMuteSettingKey() const { return m_strMuteSettingKey; }
    CKtvTumbloPromoGameDataStorage* GetTumbloStorage() const { return m_pStorage; }
    libzarn::IDisplayObject* GetTableGroup() const { return m_pTableGroup; }
    libzarn::IDisplayObject* GetFlipButton() const { return m_pFlipButton; }
    libzarn::IDisplayObject* GetCollectButton() const { return m_pCollectButton; }
    const std::shared_ptr<ktvpokerlib::CKtvPromoGameBackgroundCtrl>& GetBackground() const { return m_spBackground; }
    const std::shared_ptr<ktvpokerlib::CKtvPokerCardDeck>& GetCardDeck() const { return m_spCardDeck; }
    const std::shared_ptr<CKtvTumbloPlayerContainer>& GetHouseSeat() const { return m_spHouseSeat; }
    const std::shared_ptr<CKtvTumbloPlayerContainer>& GetPlayerSeat() const { return m_spPlayerSeat; }
    const std::shared_ptr<CKtvTumbloGameInfoPopup>& GetTumbloInfoPopup() const { return m_spGameInfoPopup; }
    const std::shared_ptr<CKtvTumbloPrizeWinConfirmationPopup>& GetPrizeWinPopup() const { return m_spPrizeWinPopup; }
    const std::shared_ptr<CKtvTumbloMainPrizeWinAniCtrl>& GetMainPrizeAnimation() const { return m_spMainPrizeAni; }
    const std::shared_ptr<CKtvTumbloPrizeLadderCtrl>& GetPrizeLadder() const { return m_spPrizeLadder; }
    const std::shared_ptr<CKtvTumbloPrizeTableCtrl>& GetPrizeTable() const { return m_spPrizeTable; }

    // The module factory and its name under the promotion games manager.
    static std::shared_ptr<libzarn::IGameModule> CreateTumbloPromotionGameModule();
    static const char* GetTumbloPromotionGameModuleName() { return GAMEMODULE_NAME; }

protected:
    void ReadLayoutOptions();
    int HandleTumbloMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    void OnTierChanged(const CKtvVariant& payload);
    void OnInfoPopupHidden();
    void OnCardBackChanged(const CKtvVariant& payload);
    void OnCardDeckLoaded(const CKtvVariant& payload);
    void OnStepTimer();
    void CreateCardDeck(libzarn::IStage* pStage);
    void CreateInfoPopup(libzarn::IStage* pStage);
    // The prize ladder on "tumbloPrizeLadderCtrl", else the prize table on "tumbloPrizeTableCtrl", else neither.
    void CreatePrizeDisplay(libzarn::IStage* pStage);
    // The stage the prize display lays out on: its list and its ladder read the storage there.
    libzarn::IStage* GetStorageReadersStage() const override;
    // The ladder's or the table's part of a step (`CKtvTumbloPromotionGamePrizes.cpp`), under the layout stage's lock;
    // nothing without either.
    void RefreshPrizeDisplay();
    void ResetPrizeDisplayForTier();
    void EnablePrizeDisplay(bool bEnable);
    void ShowPrizeDisplayAtIdle();
    void ShowPrizeTableScrollHint(bool bShow);
    // bPlay: a flip sent, else a collect.
    void ShowPrizeDisplayAtRequest(bool bPlay);
    void MovePrizeDisplayAtShowdown();
    void ShowPrizeDisplayAtSubIdle();
    void RestorePrizeDisplay(int nLevel);
    // The unfinished round is over once restored: cleared under the prize display's lock.
    void EndBrokenGameState();
    std::shared_ptr<CKtvTumbloPlayerContainer> CreateSeat(libzarn::IStage* pStage, const char* pszContainerId);
    // Both seats' display of a street.
    void ShowStreet(int nStreet);
    void ArmStepTimer(int nMs);
    bool IsRestoring() const;
    bool ReadHideInfoPopupSetting() const;
    bool ShowIdleControls(bool bRestoring);
    void ShowIdleSeats(bool bRestoring);
    void ShowSubIdleSeat(CKtvTumbloPlayerContainer* pSeat, bool bHouse, bool bRestoring);
    void ShowSubIdleTexts();
    void DealTableCards(int nStreet, bool bAnimate);
    // A street's deal from the state before it (or straight after a restoring login), and its end: shown, the
    // next step timed, the server told where a restore would resume.
    bool DealStreetAfter(int nPreviousState, int nStreet);
    bool CompleteStreet(int nDealState, int nStreet, const char* pszNextRestoreState);
    CKtvVariant RoundRequest() const;

    bool m_bVortanFlips = false;
    bool m_bShowHouseHandStrength = false;
    int32_t m_nTableCardsDelayMs = DEFAULT_TABLE_CARDS_DELAY_MS;
    int32_t m_nShowdownDelayMs = DEFAULT_SHOWDOWN_DELAY_MS;
    bool m_bFlipButtonWasVisible = false;
    bool m_bCollectButtonWasVisible = false;
    libzarn::IDisplayObject* m_pTableGroup = nullptr;
    libzarn::IDisplayObject* m_pFlipButton = nullptr;
    libzarn::IDisplayObject* m_pCollectButton = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPromoGameBackgroundCtrl> m_spBackground;
    std::shared_ptr<ktvpokerlib::CKtvPokerCardDeck> m_spCardDeck;
    std::shared_ptr<CKtvTumbloPlayerContainer> m_spHouseSeat;
    std::shared_ptr<CKtvTumbloPlayerContainer> m_spPlayerSeat;
    std::shared_ptr<CKtvTumbloGameInfoPopup> m_spGameInfoPopup;
    std::shared_ptr<CKtvTumbloPrizeWinConfirmationPopup> m_spPrizeWinPopup;
    std::shared_ptr<CKtvTumbloMainPrizeWinAniCtrl> m_spMainPrizeAni;
    std::shared_ptr<CKtvTumbloPrizeLadderCtrl> m_spPrizeLadder;
    std::shared_ptr<CKtvTumbloPrizeTableCtrl> m_spPrizeTable;
    CKtvTumbloPromoGameDataStorage* m_pStorage = nullptr;
    ktvpokerlib::IKtvPokerTextureServices* m_pTextureServices = nullptr;
};

} // namespace ketra_tumblo
