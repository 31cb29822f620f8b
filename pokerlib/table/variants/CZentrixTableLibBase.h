#pragma once
// The table module of multiplier sit-and-go games: joins the server queue (after its buy-in popup or at once),
// shows the queue state, starts the server's draw from the hello, hands over to the table and ends the game.

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "pokerlib/table/sng/CSngPokerTableLibBase.h"
#include "pokerlib/table/tournament/CTournamentPlayAgainPopup.h"
#include "pokerlib/table/variants/zentrix/ZentrixLotteryItemData.h"

namespace libzarn {
class IDisplayObject;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerSNGQueueRecord;
class CZentrixBlindsPanel;
class CZentrixBuyInPopup;
class CZentrixExtraFeatureLottery;
class CZentrixLottery;
class CZentrixLotteryWaitingScreenLayoutUI;
class CZentrixTableBackgroundLabels;
class CZentrixTablePromoViews;
class IBonusTimePromotionProviderItem;
class IKtvPokerDBSNGQueuesTable;
class IPromotionProviderItemZentrix21;
class IKtvPokerDBTournamentsDataTable;

class CZentrixTableLibBase : public CSngPokerTableLibBase {
public:
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_TABLE_LAYOUT_CREATED = 109393;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOWN = 109400;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STOPPED = 109428;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOWN = 110338;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_HIDDEN = 110339;
    static constexpr int32_t DEFAULT_BACKGROUND_ID = 9000;
    static constexpr int32_t DEFAULT_CELEBRATION_FACTOR = 5;
    // Places a prize list may hold; a "first"/"last" range reaching beyond is ignored.
    static constexpr size_t MAX_PRIZE_PLACES = 1000;

    CZentrixTableLibBase();
    ~CZentrixTableLibBase() override;

    static const char* GetGameModuleName() { return "zentrixTable"; }
    // The library's own module, without the application's subclass.
    static libzarn::IGameModule* CreateZentrixTableLibBaseGameModule();

    bool Initialize(libzarn::CStage* pStage, void* pData) override;
    ePokerTableTypes GetPokerTableType() override { return POKER_TABLE_TYPE_ZENTRIX; }
    // The base's state, told it is a multiplier table (its promotion filters and kind read it).
    void CreateCurrentTableState() override;
    // The felt the draw data chose; the variant is not read.
    int32_t GetTableBackgroundId(const CKtvVariant& /*data*/) override { return m_nZentrixBackgroundId; }
    void OnCreateTableLayout() override;
    // The boost promotion's textures, sounds and memory files, only while that promotion runs.
    void EnqueueAdditionalAssets() override;
    // The additional-type stages hold the boost view: made only while the boost promotion runs.
    void CreateTableAdditionalTypeStages() override;
    void OnStageResize(libzarn::IEvent* pEvent) override;
    void OnGameLoadedAndReady() override;
    void ShowSNGBuyInPopup(bool bForce) override;
    // {"id": queue, "ticket": ticket} (each optional) or a bare ticket number; a present ticket 0 is a ticket.
    void JoinServerQueue(const CKtvVariant& request) override;
    void UpdateTableGameTypeConfigurations() override;
    Str GetHUDGameType() override;
    void UpdateWindowTitle() override;
    // The title the table's window shows: with a tournament its buy-in, blinds, ante, prize pool and id; before
    // it the queue's buy-in and, once drawn, the prize pool.
    Str BuildWindowTitle();
    void OnTournamentDataUpdatedEventHandler(libzarn::IEvent* pEvent) override;
    bool CanCloseQueuedTable() override;
    bool CanCloseOpenedNotInQueueTable() override;
    void CreateGameStageUIElements(libzarn::CStage* pStage) override;
    void CreateLayoutStageUIElements(libzarn::CStage* pStage) override;
    void DestroyUIComponents() override;
    void AddToHandHistory(const CKtvObject& message) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool HandleTableEvent(const CKtvVariant& payload, const Str& strKind, const Str& strSubKind,
                          const Str& strSenderJid) override;
    void PreStartNewSNGUIShow() override;
    void OnSngEndedConfirmBoxResult(int nResult, const CKtvVariant& userValue) override;
    // At least two results (place first): the play-again popup with the place's prize, else the base's box.
    void ShowSNGPlayAgainPopup(const Str& strTextKey, const CKtvVariant::VariantVector& vecTags,
                               const SMessageBoxParameters::ResultFunction& fnResult, const Str& strFooter) override;
    void ShowGameModuleStages(bool bShow) override;
    // While the stages are shown, a turn shows the draw's stages again and lets its ambient be heard.
    void ShowStagesByDeviceOrientation(eDeviceOrientation eOrientation) override;
    void OnAppPauseEventHandler(libzarn::IEvent* pEvent) override;
    void OnAppResumeEventHandler(libzarn::IEvent* pEvent) override;
    void OnBeforeOrientationChanged(eDeviceOrientation eOrientation) override;
    void OnOrientationChangedLayoutStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void UpdateUILabels();
    virtual void HandleLotteryStartMessage(const CKtvVariant& details);
    virtual void HandlePrizeInfo(const std::shared_ptr<CKtvVariant>& spEntry);
    // A hook for the application's subclass when the draw starts.
    virtual void OnStartingLottery() {}
    // Makes the extra-multiplier round on the layout stage's "zentrixExtraFeatureLottery" once; whether it exists.
    virtual bool CreateExtraFeatureLotteryInstance();
    using SPlayAgainShowData = CTournamentPlayAgainPopup::STournamentPlayAgainPopupShowData;
    // The footer's image and text properties and its text ("langIdText" localised, else "text").
    virtual void SetPlayAgainScreenBottomAreaProperties(const CKtvVariant* pProperties, Str& strText,
                                                        SPlayAgainShowData& data);

    // Called by the multiplier draw when it starts.
    void NotifyLotteryStarted() { OnStartingLottery(); }
    void SetZentrixBackgroundId(int32_t nId) { m_nZentrixBackgroundId = nId; }
    // The multiplier draw on the game stage's "ktvpokerJPSNGLotteryGameGroup", or none when the layout lacks it.
    const std::shared_ptr<CZentrixLottery>& GetZentrixLottery() const { return m_spZentrixLottery; }
    // The token win overlay, the multiplier-21 nudge and the boost views, created with the game stage's elements.
    const std::shared_ptr<CZentrixTablePromoViews>& GetPromoViews() const { return m_spPromoViews; }
    // The queue texts on the layout stage's "jpsngWaitingQueueText", or none when the layout lacks it.
    CZentrixLotteryWaitingScreenLayoutUI* GetWaitingScreen() const { return m_spWaitingScreen.get(); }
    // The drawn prize on the game stage's "3dscene_table_background_texts", or none when the layout lacks it.
    CZentrixTableBackgroundLabels* GetBackgroundLabels() const { return m_spBackgroundLabels.get(); }
    // The extra-multiplier round, made on the first draw start or offer; none before or when the layout lacks it.
    CZentrixExtraFeatureLottery* GetExtraFeatureLottery() const { return m_spExtraFeature.get(); }

    // The prize of a finishing place (1-based); 0 outside the list.
    int64_t GetPrizeForPlace(int32_t nPlace) const;
    // Whether a prize is large enough for the celebration form of the play-again popup (a prize of 0 never is).
    bool IsCelebrationPrize(int64_t llPrize) const;
    // The remaining intro time for the jump to the table, never below 0.
    int32_t GetRemainingIntroTimeMs(std::chrono::steady_clock::time_point tpNow) const;

    // Read by tests.
    const Str& GetDefinitionPrefix() const { return m_strDefPrefix; }
    const Str& GetTableDefinitionPath() const { return m_strTableDefPath; }
    int32_t GetCelebrationFactor() const { return m_nCelebrationFactor; }
    const std::vector<int64_t>& GetPrizesByPlace() const { return m_vecPrizesByPlace; }
    const Str& GetPlacesText() const { return m_strPlacesText; }
    uint32_t GetHighlightColor() const { return m_uHighlightColor; }
    uint32_t GetBackgroundTextColor() const { return m_uBackgroundTextColor; }
    const CKtvVariant& GetHandHistoryDrawData() const { return m_varHandHistoryDrawData; }
    const __SZentrixLotteryItemData__& GetDrawPrizeData() const { return m_drawPrize; }
    bool IsExtraFeatureIndicatorWanted() const { return m_bExtraIndicator; }
    int64_t GetQueueBuyIn() const { return m_llQueueBuyIn; }
    int32_t GetDrawTimeAlreadyRun() const { return m_nDrawTimeRun; }
    int32_t GetDrawIntroLength() const { return m_nDrawIntroLength; }
    const Str& GetQueueText() const { return m_strQueueText; }
    const Str& GetGameTypeLabel() const { return m_strGameTypeLabel; }
    bool IsFlashVariant() const { return m_bFlashVariant; }
    bool HasBoostPromotion() const { return m_bBoostPromotion; }
    CZentrixBlindsPanel* GetBlindsPanel() const { return m_spBlindsPanel.get(); }
    CZentrixBuyInPopup* GetZentrixBuyInPopup() const { return m_spBuyInPopup.get(); }
    bool IsShowBuyInPopupPending() const { return m_bShowZentrixBuyInPopup; }
    const SPlayAgainShowData& GetLastPlayAgainData() const { return m_lastPlayAgain; }

protected:
    // Protected so that tests and the subclass can stand the steps alone.
    void HandleQueueState(const CKtvVariant& payload);
    void HandleQueueError(const CKtvVariant& payload);
    void HandleDrawStart(const CKtvVariant& payload);
    void HandOverToTable();
    void ShowTableAfterDraw();
    void OnBackgroundReady();
    // The play-again popup waits for the bonus-time check of the finished game when the promotion checks it.
    bool HoldPlayAgainForBonusTime(const Str& strCode, const CKtvVariant::VariantVector& vecTags) override;
    // Arms the held popup's delay (the caller holds m_mutexDelays); without a juggler the popup is due at once.
    void ArmPlayAgainDelay();
    // The held popup shows: for the delay's end of the given generation, or for the check's answer (none).
    void ShowHeldPlayAgain(const CKtvVariant* pGeneration);
    bool IsPlayAgainHeld();
    void ReadDrawColors(const CKtvVariant& details, const CKtvVariant* pTheme);
    void BuildPlacesText();
    Str BuildGameTypeLabel() const;
    // The launch promotion's text for the play-again footer; empty when it has none to tell.
    Str BuildLaunchPromotionText(const Str& strGiven);
    Str FormatAmount(int64_t llAmount);
    // The bonus-time and multiplier-21 promotion items, each none when the promotions service lacks it.
    virtual IBonusTimePromotionProviderItem* FindBonusTimeItem() const;
    virtual IPromotionProviderItemZentrix21* FindZentrix21Item() const;
    // Whether a bonus-time game waits for this table.
    bool IsBonusGameAvailable() const;
    // The multiplier-21 footer, when that promotion runs for the player without waiting for an opt-in.
    void ApplyZentrix21Footer(const CKtvVariant& footer, Str& strText, SPlayAgainShowData& data);
    // The bonus-time game's launch, after closing this table when the open games are at their limit.
    void LaunchBonusTimeGame();
    const CKtvPokerSNGQueueRecord* FindQueueRecord(int32_t nQueueId, std::shared_ptr<CKtvPokerSNGQueueRecord>& spKeep);
    CKtvVariant ReadTournamentData() const;
    int32_t ReadDesignedInt(const char* pszKey, int32_t nDefault) const;
    // Sets the text and visibility of the waiting screen where the layout has one.
    virtual void ShowWaitingScreenText(const Str& strText);
    virtual void HideWaitingScreen();
    void SetLayoutObjectVisible(bool bVisible);

    // Keeps the five most recent games of the key, newest first ({"gameId", "time"}); refuses a key of five
    // characters or fewer and an id of 0 or less. False when nothing was stored.
    bool StoreLastPlayedGameInformationInt(const Str& strKey, int64_t llGameId);

    Str m_strDefPrefix = "zentrix";
    // Whether the bundle holds the multiplier table's own layout (with the draw); otherwise the sit-and-go's.
    bool m_bOwnLayout = true;
    IKtvPokerDBSNGQueuesTable* m_pQueuesTable = nullptr;
    IKtvPokerDBTournamentsDataTable* m_pTournamentsTable = nullptr;
    std::shared_ptr<CZentrixLottery> m_spZentrixLottery;
    int32_t m_nZentrixBackgroundId = -1;
    uint32_t m_uHighlightColor = 0;
    uint32_t m_uBackgroundTextColor = 0;
    int32_t m_nDrawTimeRun = 0;
    int32_t m_nDrawIntroLength = 0;
    std::chrono::steady_clock::time_point m_tpHello{};
    __SZentrixLotteryItemData__ m_drawPrize;
    std::vector<int64_t> m_vecPrizesByPlace;
    CKtvVariant m_varHandHistoryDrawData;
    bool m_bReturnedFromPause = false;
    int64_t m_llQueueBuyIn = 0;
    bool m_bShowZentrixBuyInPopup = true;
    int32_t m_nCelebrationFactor = DEFAULT_CELEBRATION_FACTOR;
    Str m_strGameTypeLabel;
    Str m_strFlashTag;
    bool m_bFlashVariant = false;
    std::shared_ptr<libzarn::IDisplayObject> m_spTableUILayout;
    std::shared_ptr<CZentrixBlindsPanel> m_spBlindsPanel;
    std::shared_ptr<CZentrixBuyInPopup> m_spBuyInPopup;
    bool m_bBoostPromotion = false;
    int32_t m_nBoostAnimationTime = 0;
    int32_t m_nBoostPrizeId = 0;
    Str m_strPlacesText;
    Str m_strQueueText;
    bool m_bExtraIndicator = false;
    // One confirmation joins the queue per opening of the buy-in popup or per play-again answer.
    bool m_bJoinConfirmationTaken = false;
    SPlayAgainShowData m_lastPlayAgain;
    // The play-again popup held for the bonus-time check (under m_mutexDelays): the end's code and values and the
    // generation of the delay armed for it.
    bool m_bPlayAgainHeld = false;
    Str m_strHeldEndCode;
    CKtvVariant::VariantVector m_vecHeldEndTags;
    uint64_t m_uPlayAgainGeneration = 0;
    bool m_bSavedLayoutVisibility = false;

private:
    void CreatePromoViews();
    void CreateWaitingScreen(libzarn::CStage* pStage);
    void CreateBackgroundLabels(libzarn::CStage* pStage);
    // The drawn prize's colour and texts on the felt, then shown.
    void ShowBackgroundLabels();
    void ReleaseDrawScreens();
    // The offer at the draw's end: the round starts, or the table declines and lets the draw move on.
    void StartExtraFeature(const CKtvVariant& details);
    // The round's answers and results; an error answer other than "EXTRA_NOT_ALLOWED" is told in a box.
    bool OfferEventToExtraFeature(const CKtvVariant& payload, const Str& strKind, const Str& strSubKind);

    std::shared_ptr<CZentrixLotteryWaitingScreenLayoutUI> m_spWaitingScreen;
    std::shared_ptr<CZentrixTableBackgroundLabels> m_spBackgroundLabels;
    std::shared_ptr<CZentrixExtraFeatureLottery> m_spExtraFeature;

    std::shared_ptr<CZentrixTablePromoViews> m_spPromoViews;
};

} // namespace ktvpokerlib
