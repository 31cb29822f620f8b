/*
 * Drives each round as a chain of game states laid over those of the module base. Server answers
 * fill the storage's queue, and its front round supplies the cards, the token and the outcome;
 * clicks, timer ticks, texture loads and animation messages arrive through OnMessage and move the
 * round on. The storage must exist before a request can be sent, and a card must be picked before
 * a play. Display objects are kept in one set per stage, so an orientation change can switch sets
 * while the round's progress stays in the module's own fields.
 */
#pragma once
// The pick-a-card mini-game of the bonus-time promotion ("bonustime"): prize cards dealt and turned, a row of
// selection cards, a decision countdown with an automatic pick, the server's outcome revealed, and the next queued
// round until the last one, after which the close button shows. Needs the promotion's bonus-time item.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "framework/base/AppCursor.h"
#include "pokerlib/game/promo/CKtvPokerPromotionGameBase.h"
#include "pokerlib/game/promo/CTweenAnimatedHelperObject.h"
#include "pokerlib/game/promo/bonustime/CBonusTimePromoGameDataStorage.h"

namespace libzarn {
// Declarations are enough here because the header uses these types only through pointers and smart
// pointers. Code that works with the objects has to include their headers.
class CImage;
class CTextField;
class IGameModule;
} // namespace libzarn

namespace ktvpokerlib {
class CCachedAssetsLoadingHelper;
class CDigitalDigitCell;
class IBonusTimePromotionProviderItem;
} // namespace ktvpokerlib

namespace ketra_bonustime {

// OnMessage and ReLaunchNotify serialise their work on the base's m_mutexMessageHandlers and test
// m_bClosing while holding it. A new entry point that touches the round's progress should do the
// same.
class CBonusTimePromotionGame : public ktvpokerlib::CKtvPokerPromotionGameBase {
public:
    using Base = ktvpokerlib::CKtvPokerPromotionGameBase;
    using Helper = ktvpokerlib::CTweenAnimatedHelperObject;
    using Helpers = std::vector<Helper>;
    using TweenList = std::vector<std::shared_ptr<CKtvVariant>>;
    using Round = CBonusTimePromoGameDataStorage::SBonusTimeGameRoundData;

    // These strings are stored by the service with the round and handed back when a broken game is
    // resumed. Changing the spelling would stop rounds saved under the old one from being
    // recognised.
    static constexpr const char* RESTORE_STATE_PICK_CARD = "pick_card";
    static constexpr const char* RESTORE_STATE_PLAY = "play";
    // The constructor also copies this into m_strPromotionGameId, so it is the game id in the
    // requests as well as the module's name.
    static constexpr const char* MODULE_NAME = "bonustime";
    static constexpr const char* ASSETS_GROUP = "ketra_bonustime_promo";
    // At 333 ms about three ticks fall into each second, so a display refreshed on each tick lags
    // the clock by no more than about a third of a second.
    static constexpr int PICK_CARD_TIMER_MS = 333;
    static constexpr int PICKED_CARD_HIGHLIGHT_MS = 1400;
    static constexpr int ALL_CARDS_SHOWN_MS = 800;
    static constexpr int ORIENTATION_RESUME_DELAY_MS = 50;
    // The countdown shows minutes and seconds in four cells: longer times are held to this.
    static constexpr int MAX_SHOWN_SECONDS = 99 * 60 + 59;

    // GetCurrentGameState returns one number for these states and the base's, so the values must
    // not collide with the base's. The numbers alone don't give the path of a round: after
    // STATE_PICK_CARD it goes through the base's play states before the later ones here.
    enum eBonusTimeState {
        STATE_PRIZE_CARD_TEXTURES_LOADED = 13,
        STATE_SHOW_PRIZES = 14,
        STATE_PICK_CARD = 15,
        STATE_SELECTION_CARD_TEXTURES_LOADED = 16,
        STATE_SELECTED_CARD_SHOWN = 17,
        STATE_ALL_CARDS_SHOWN = 18,
        STATE_GAMEROUND_COMPLETED = 19,
    };
    enum eInfoPanelContentType { INFO_PANEL_PICK_CARD = 0, INFO_PANEL_WIN = 1, INFO_PANEL_LOSE = 2 };
    // The tween-definition lists, in the order the module keeps them.
    enum eTweenList {
        // The value of each entry is its position in ms_aTweenListNames and m_aTweenLists,
        // starting from 0. Inserting or moving an entry shifts those after it, so the names must
        // be changed in the same order.
        TWEENS_SELECTION_DEAL,
        TWEENS_SELECTION_IDLE,
        TWEENS_PRIZE_REVEAL_BACK,
        TWEENS_PRIZE_REVEAL_FRONT,
        TWEENS_PRIZE_HIGHLIGHT,
        TWEENS_PRIZE_HIDE_FRONT,
        TWEENS_PRIZE_TEXT_SHOW,
        TWEENS_PRIZE_TEXT_HIDE,
        TWEENS_PICK_FIRST_BACK,
        TWEENS_PICK_SECOND_FRONT,
        TWEENS_PICK_SECOND_BACK,
        TWEENS_REVEAL_ALL_FRONT,
        TWEENS_REVEAL_ALL_BACK,
        TWEENS_PUT_BACK_FRONT,
        TWEENS_SELECTION_HIDE_FRONT,
        TWEENS_INFO_PANEL_SHOW,
        TWEENS_INFO_PANEL_HIDE,
        // Must stay last, as it gives both arrays their size. The last list has the value 16, so
        // the count is 17.
        TWEEN_LIST_COUNT
    };
    // A name left out at the end compiles without complaint and leaves a null pointer in that
    // place.
    static const std::array<const char*, TWEEN_LIST_COUNT> ms_aTweenListNames;

    // The card objects of one game stage. The position in vecSelectionBacks is the card's index:
    // OnMessage passes the position of the clicked back straight to PickCard, so reordering the
    // vector would pick another card.
    struct __SGameStageDisplayObjectsSet__ {
        libzarn::IDisplayObject* pMainContainer = nullptr;
        libzarn::CImage* pBackground = nullptr;
        Helpers vecSelectionFronts;
        Helpers vecSelectionBacks;
        Helpers vecPrizeFronts;
        Helpers vecPrizeBacks;
    };
    // The panel, title and text objects of one layout stage. The plain pointers keep nothing
    // alive, so a set must not be used after its stage's objects are gone.
    struct __SLayoutStageDisplayObjectsSet__ {
        libzarn::IDisplayObject* pLayoutContainer = nullptr;
        libzarn::IDisplayObject* pTitleGroup = nullptr;
        libzarn::IAnimation* pShowTitleAnimation = nullptr;
        libzarn::IAnimation* pMoveTitleAnimation = nullptr;
        Helper infoPanel;
        libzarn::CTextField* pPickCardTitle = nullptr;
        libzarn::CTextField* pPickCardDescription = nullptr;
        libzarn::IDisplayObject* pPickCardTimer = nullptr;
        libzarn::IDisplayObject* pWin = nullptr;
        libzarn::CTextField* pWinDescription = nullptr;
        libzarn::IDisplayObject* pLose = nullptr;
        // One cell per digit of the minutes and seconds: 754 seconds is 12:34 and fills the cells
        // with 1, 2, 3 and 4.
        std::vector<ktvpokerlib::CDigitalDigitCell*> vecDigits;
        Helpers vecPrizeTexts;
        libzarn::IDisplayObject* pCloseButton = nullptr;
    };
    // The frame count is kept beside the frame because a position means something only against the
    // length. Frame 10 of 40 is a quarter of the way, frame 10 of 20 is half, and the other
    // orientation's animation may differ in length.
    struct SAnimationState {
        bool bPlaying = false;
        int nFrame = 0;
        int nFrameCount = 0;
    };
    // What was visible and how far the animations had run when the orientation began to change. It
    // holds plain values and no pointers, so it stays valid when the old stage's objects are
    // replaced.
    struct __SOrientationChangeData__ {
        bool bCloseButtonVisible = false;
        bool bTitleGroupVisible = false;
        SAnimationState showTitle;
        SAnimationState moveTitle;
        std::vector<SAnimationState> vecPrizeTexts;
        std::vector<SAnimationState> vecPrizeFronts;
        std::vector<SAnimationState> vecPrizeBacks;
        std::vector<SAnimationState> vecSelectionFronts;
        std::vector<SAnimationState> vecSelectionBacks;
    };

    // Finds the item through the promotions service, then uses the same constructor body as the
    // one below.
    CBonusTimePromotionGame();
    // The promotions service's bonus-time item given directly (null: none).
    explicit CBonusTimePromotionGame(ktvpokerlib::IBonusTimePromotionProviderItem* pItem);
    // Defined in the source file because the texture loader is only declared here, and a
    // unique_ptr can't destroy a type that is still incomplete.
    ~CBonusTimePromotionGame() override;

    // A module is returned even when the bonus-time item is missing; that shows only when
    // Initialize returns false.
    static std::shared_ptr<libzarn::IGameModule> CreateBonusTimePromotionGameModule();
    static const char* GetBonusTimePromotionGameModuleName() { return MODULE_NAME; }

    // The module base.
    bool Initialize(libzarn::CStage* pStage, void* pData) override;
    // Returns 0 for a message that has been dealt with and -1 for one that is left to others.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void ReLaunchNotify(const CKtvVariant& params) override;
    bool ReadMoreGameStartupParameters(CKtvVariant* pParams) override;
    void AddMoreLoginParams(CKtvVariant& params) override;
    bool CreateGameDataLogicProvider() override;
    bool CreateGameDataStorageProvider() override;
    bool SendPlay() override;
    // This game has no collect request, and false tells the caller that nothing was sent.
    bool SendCollect() override { return false; }
    bool SendSetRestoreState(const char* pszRestoreState) override;
    bool SendGameRoundFinish() override;
    void HandleBrokenGameState() override;
    bool CreateGameLangLocalizer() override;
    bool DestroyLangLocalizer() override;
    void LoadGameLanguageFile() override;
    void SetupGameWindowTitle() override;
    void OnCreateGameLayout() override;
    void OnGameLayoutsCreatedNotifyHandler() override;
    void EnqueueAdditionalAssets() override;
    void CreateGameStageUIElements(libzarn::IStage* pStage) override;
    void CreateLayoutStageUIElements(libzarn::IStage* pStage) override;
    void RefreshGameStageObjectsPositions(float fScale) override;
    void OnBeforeOrientationChanged(eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(eDeviceOrientation eOrientation) override;
    void OnBeforeOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnBeforeOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnOrientationChangedGameStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    int HandleServerMessage(const CKtvVariant& message) override;
    bool ChangeGameStateLoginReceived() override;
    bool ChangeGameStateIdle() override;
    bool ChangeGameStateUnhandled(int nState) override;

    // Display objects and animations.
    virtual void AssignGameStageDisplayObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation);
    virtual void AssignLayoutStageDisplayObjects(libzarn::IStage* pStage, eDeviceOrientation eOrientation);
    virtual std::shared_ptr<libzarn::IDisplayObject> CreateCardGroupDispalyObject(const char* pszName,
                                                                                 eDeviceOrientation eOrientation);
    virtual void AssignGroupDisplayObjectToGameStage(__SGameStageDisplayObjectsSet__* pSet,
                                                     const std::shared_ptr<libzarn::IDisplayObject>& spGroup,
                                                     Helpers& vecOut);
    virtual void AssignGroupDisplayObjectToLayoutStage(__SLayoutStageDisplayObjectsSet__* pSet,
                                                       const std::shared_ptr<libzarn::IDisplayObject>& spGroup,
                                                       Helpers& vecOut);
    virtual void PlayTitleAnimation();
    virtual void PlayShowPrizeCardsTextAnimation(bool bPlay);
    virtual void PlayHidePrizeCardsTextAnimation(bool bPlay);
    virtual void PlaySelectionCardsDealAnimation(bool bPlay);
    virtual void PlaySelectionCardsIdleAnimation(bool bPlay);
    virtual void PlayPrizeCardsRevealAnimation();
    virtual void PlayPrizeCardHighlightAnimation(bool bPlay);
    virtual void PlayPickCardFirstStageAnimation(bool bPlay);
    virtual void PlayPickCardSecondStageAnimation(bool bPlay);
    virtual void PlayPutBackSelectedCardAnimation(bool bPlay);
    virtual void PlayRevealAllSelectionCardsAnimation(bool bPlay);
    virtual void PlayHideAllCardsAnimation(bool bPlay);
    // True when the list fitted the helpers and was applied.
    virtual bool PlayGroupAnimationImpl(Helpers& vecHelpers, eTweenList eList, int nSkipped, bool bPlay);
    virtual bool PlaySingleAnimationImpl(Helpers& vecHelpers, eTweenList eList, int nIndex, bool bPlay);
    virtual void UpdateSelectionCardsZOrder(int nIndex);
    // Also called from the destructor, where an override in a derived class is not reached. Such a
    // class has to release its own objects in its own destructor.
    virtual void DestroyGameUI();

    // The round flow.
    virtual bool ChangeGameStatePrizeCardTexturesLoaded();
    virtual bool ChangeGameStateShowPrizes();
    virtual bool ChangeGameStatePickCard();
    virtual bool ChangeGamePromoStatePlaySent();
    virtual bool ChangeGamePromoStatePlayReceived();
    virtual bool ChangeGamePromoStatePlay();
    virtual bool ChangeGameStateSelectionCardTexturesLoaded();
    virtual bool ChangeGameStateSelectedCardShown();
    virtual bool ChangeGameStateAllCardsShown();
    virtual bool ChangeGameStateGameroundCompleted();
    virtual void SetPrizeCardsTextures();
    virtual void SetPrizeCardsTexts();
    virtual void SetSelectionCardsTextures();
    virtual void ShowInfoPanel(eInfoPanelContentType eContent, bool bPlay);
    virtual void HideInfoPanel(bool bPlay);
    virtual void UpdateInfoPanelPickCardText(int nSeconds);
    virtual void SetInfoPanelWinText(int nIndex, const std::vector<std::pair<int32_t, int32_t>>& vecPrizes);
    virtual void HideEverythingAfterGameRound();
    virtual void SetCloseButtonVisible(bool bVisible);
    virtual void SetSelectionCardsCursor(libzarn::eAppCursor eCursor);
    virtual void LaunchPickCardTimer();
    virtual void UpdatePickCardTimeLeft();
    virtual void UpdatePickCardTimeLeftDigits(int nSeconds);
    virtual void LaunchPickedCardHighlightTimer();
    virtual void LaunchAllCardsShownTimer();
    virtual void PickCardRandomly();
    // The index counts from 0. The click path passes only values below GetPickableCardsCount.
    virtual void PickCard(int nIndex);
    virtual std::vector<int32_t> GetPrizeCardTextureIdsToEnqueue();
    virtual std::vector<int32_t> GetSelectionCardTextureIdsToEnqueue();
    virtual void EnqueueCardTexturesByIds(const std::vector<int32_t>& vecIndices);
    virtual void EnqueueCardTextures(const std::vector<int32_t>& vecIndices,
                                     std::vector<std::shared_ptr<CKtvVariant>>& vecOut);
    // Both ways of loading end here. A transaction passes true when completed and false when
    // cancelled, while the cached loader's message passes true. OnMessage calls it only in
    // STATE_IDLE or STATE_PLAY and only for the current loader.
    virtual void OnCardTexturesLoaded(bool bLoaded);
    virtual void DestroyBonusTimeAssetsLoaderHelper();

    // What tests and the presentation read.
    int GetPickedCardIndex() const { return m_nPickedCardIndex; }
    int GetDecisionSeconds() const { return m_nDecisionSeconds; }
    bool AreCardsDealt() const { return m_bCardsDealt; }
    bool IsResumeAfterPlay() const { return m_bResumeAfterPlay; }
    // The storage is owned by the base's m_pDataStorage, so the caller must not delete it or keep
    // the pointer longer than the module.
    CBonusTimePromoGameDataStorage* GetBonusTimeStorage() const { return m_pBonusTimeStorage; }
    __SGameStageDisplayObjectsSet__* GetGameStageSet() const { return m_pGameSet; }
    __SLayoutStageDisplayObjectsSet__* GetLayoutStageSet() const { return m_pLayoutSet; }
    // Returns the live set, not a copy, so its contents can change while a caller holds the
    // reference.
    const std::set<int32_t>& GetLoadedCardTextureIndices() const { return m_setLoadedTextureIndices; }
    // The cards the player and the automatic pick choose from: the round's cards that the layout has.
    int GetPickableCardsCount() const;

protected:
    // Tests only: the automatic pick draws from this seed instead of the clock.
    void SetRandomSeed(uint64_t nSeed) { m_optRandomSeed = nSeed; }
    // Fills in a copy, so changing it doesn't alter the queued round. False means that no round
    // was read, and the record must not be relied on.
    bool GetCurrentRound(Round& round) const;
    bool IsWinRound(const Round& round) const;
    // Compared with the sender of a timer tick to recognise the countdown. A null result matches
    // nothing there, because messages without a sender have been sorted out before.
    libzarn::IDisplayObject* GetPickCardTimerObject() const;
    void ArmGameTimer(int nMs, bool bRepeat);
    // The result of this and of OnRoundMessage is returned by OnMessage unchanged, so both have to
    // keep to its 0 and -1.
    int OnTimerMessage();
    int OnRoundMessage(int nMessageId);
    void StartNextRound();
    // HandleServerMessage sets m_nPickedCardIndex before calling this, and a new caller should
    // keep that order.
    void StartFirstPickStage();
    void ContinueAfterSelectionFaces();
    // A stored outcome whose card the layout lacks, or a resumed round whose outcome is incomplete.
    bool ShowOutcomeWithoutPickAnimation();
    // After a true answer HandleServerMessage takes the round's target as the picked card without
    // checking it again, so this test has to cover the target too.
    bool IsOutcomeComplete(const Round& round) const;
    void BroadcastRoundsLeft(int nRounds);
    // A round-driving animation that could not run reports its end at once, so the round never waits for it.
    void PostEndWhenNotPlayed(bool bPlayed, bool bPlay, int nMessageId);
    bool HasSelectionCard(int nIndex) const;
    CKtvVariant MapWithGameIdAndToken(const TKtvString<char>& strToken) const;
    TKtvString<char> FormatConfigured(const TKtvString<char>& strPattern, int nValue) const;
    TKtvString<char> FormatCardTextureId(int nIndex) const;
    TKtvString<char> FormatPrizeTextId(int nIndex) const;
    const TweenList* GetTweenList(eTweenList eList) const;
    void ReadSettings();
    void ReadTweenLists();
    void ResetRoundProgress();
    static void SetFrameLast(libzarn::IAnimation* pAnimation);
    static SAnimationState RecordAnimation(libzarn::IAnimation* pAnimation, bool bStop);
    static void ResumeAnimation(libzarn::IAnimation* pAnimation, const SAnimationState& state);
    static int ScaledResumeFrame(int nNewCount, const SAnimationState& state);
    void RestoreGameStageCards();
    void RestorePickedCard(const Round& round, int nState);
    void RestoreLayoutStage();

    // May be null. Initialize then refuses to start, but the window title code tests it all the
    // same.
    ktvpokerlib::IBonusTimePromotionProviderItem* m_pPromotionItem = nullptr;
    // Null until CreateGameDataStorageProvider has run, which is why the senders test it. It
    // points into the object held by m_pDataStorage and has to change along with it.
    CBonusTimePromoGameDataStorage* m_pBonusTimeStorage = nullptr;
    // Empty means that the next login carries no token.
    TKtvString<char> m_strPendingLoginToken;
    TKtvString<char> m_strThemeCardTextureFileFormat;
    TKtvString<char> m_strCardTextureIdFormat;
    TKtvString<char> m_strCardPrizeTextIdFormat;
    // The optional keeps a list that was not set apart from one that is set but empty.
    std::array<std::optional<TweenList>, TWEEN_LIST_COUNT> m_aTweenLists;
    // The sets are held through unique_ptr, so m_pGameSet can point at one without being disturbed
    // when another stage is added.
    std::map<libzarn::IStage*, std::unique_ptr<__SGameStageDisplayObjectsSet__>> m_mapGameSets;
    std::map<libzarn::IStage*, std::unique_ptr<__SLayoutStageDisplayObjectsSet__>> m_mapLayoutSets;
    // Points into m_mapGameSets, or is null when no set is in use. It has to be reset whenever the
    // entry it points to is removed, and the same goes for m_pLayoutSet and its map.
    __SGameStageDisplayObjectsSet__* m_pGameSet = nullptr;
    __SLayoutStageDisplayObjectsSet__* m_pLayoutSet = nullptr;
    // Null means that no load is awaited, and load messages are then left unhandled. Replacing the
    // loader also makes the old one's messages void, as they no longer match by address or
    // transaction id.
    std::unique_ptr<ktvpokerlib::CCachedAssetsLoadingHelper> m_upCardTexturesLoader;
    std::vector<int32_t> m_vecLoadingTextureIndices;
    bool m_bCardsDealt = false;
    bool m_bIdleAnimationRunning = false;
    bool m_bPickFirstStageFinished = false;
    bool m_bPickedCardPutBack = false;
    bool m_bPickFirstStageStarted = false;
    // Counts from 0, with -1 for no pick. SendPlay refuses a negative value and otherwise sends it
    // to the service as "target".
    int32_t m_nPickedCardIndex = -1;
    bool m_bCardsCleared = true;
    // Confines the late-outcome branch of HandleServerMessage to resumed rounds. In an ordinary
    // round a login answer during the pick does not choose a card.
    bool m_bResumeAfterPlay = false;
    int32_t m_nDecisionSeconds = 0;
    int64_t m_nCountdownStart = 0;
    int64_t m_nLastIdleAnimation = 0;
    std::set<int32_t> m_setLoadedTextureIndices;
    bool m_bFirstRound = true;
    // This and the next two values are in seconds and hold for as long as nothing else is assigned
    // to them.
    int m_nDefaultDecisionTimeSeconds = 60;
    int m_nIdleAnimationIntervalSeconds = 4;
    int m_nAutoSelectionAlertTimeSeconds = 10;
    bool m_bOrientationSwitch = false;
    // The game state when the orientation switch began to restore the stages.
    int m_nOrientationState = 0;
    __SOrientationChangeData__ m_orientationData;
    // The restore state last stored on the server for the round in play; sent again only when it changes.
    TKtvString<char> m_strLastSentRestoreState;
    // A resumed round whose outcome was incomplete has asked the service once more.
    bool m_bOutcomeAskedAgain = false;
    // Round tokens the module has logged in with: a launch naming one again asks nothing.
    std::set<TKtvString<char>> m_setLoginTokens;
    // An optional is used because 0 is a seed like others and could not stand for "no seed set".
    std::optional<uint64_t> m_optRandomSeed;
};

} // namespace ketra_bonustime
