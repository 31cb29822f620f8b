#pragma once
// The table module of multi-table tournaments ("mttPokerTable"), seated or railing: the tournament's data kept
// fresh and shown in the title, rebuy and add-on offers, breaks, the in-the-money animations and the bounties.
// Work that runs off the message thread (its delayed and repeating calls) only posts a private message to it.

#include <cstdint>
#include <memory>
#include <mutex>

#include "framework/base/TRect.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/mtt/SMttTableRebuyAddonData.h"

namespace libzarn {
class IGameModule;
}

namespace ktvpokerlib {

class CKtvMttItmBubbleTableAnimation;
class CKtvMttItmCoinRainTableAnimation;
class CKtvPokerMttBreakAdvancedPopup;
class CKtvPokerMttBreakSimplePopup;
class CKtvPokerMttRebuyAddonPopup;
class IKtvPokerDBTournamentsDataTable;
class IKtvPokerMttNotificationView;

class CMttPokerTableLibBase : public CKtvPokerTableBase {
public:
    static constexpr long long kTournamentRefreshMs = 3000;
    static constexpr long long kAssetUnloadDelayMs = 5000;

    CMttPokerTableLibBase();
    ~CMttPokerTableLibBase() override;

    static const char* GetGameModuleName() { return "mttPokerTable"; }
    static std::shared_ptr<libzarn::IGameModule> CreateMttPokerTableLibBaseGameModule();

    // Overrides of the table base.
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    int32_t GetTableBackgroundId(const CKtvVariant& data) override;
    void OnConfirmedGameExitRequest(bool bExiting) override;
    void UpdateWindowTitle() override;
    bool IsMttRebuyAvailable() override { return m_bRebuyAvailable; }
    bool IsMttAddonAvailable() override { return m_bAddonAvailable; }
    bool GetMttRebuyData(SMttTableRebuyAddonData** ppOut) override;
    bool GetMttAddonData(SMttTableRebuyAddonData** ppOut) override;
    ePokerTableTypes GetPokerTableType() override { return POKER_TABLE_TYPE_MTT; }
    void DestroyUIComponents() override;
    void OnStartTableDataLoading() override;
    void OnGameLoadedAndReady() override;
    // The base's modal objects and the tournament notice popup.
    void CreateModalStageUIElements(libzarn::CStage* pStage) override;
    // The base's layout objects and, at a seated table, the money bubble and the coin rain
    // (CMttPokerTableLibBaseItm.cpp).
    void CreateLayoutStageUIElements(libzarn::CStage* pStage) override;
    void AddToHandHistory(const CKtvObject& message) override;
    bool HandleEvent(const CKtvObject& message, const Str& strKind, const Str& strSubKind) override;
    bool HandleTableEvent(const CKtvVariant& payload, const Str& strKind, const Str& strSubKind,
                          const Str& strSenderJid) override;
    void HandleServerMsgTUpdate(const CKtvVariant& payload) override;
    void UpdateStageState() override;
    int32_t UpdateBounties(const CKtvVariant& list) override;
    int32_t UpdateJPPKOBounties(const CKtvVariant& list) override;
    // Tournament seats (CMttPokerTableLibBaseJpPko.cpp).
    std::shared_ptr<CKtvPokerTablePlayerContainer> CreatePlayerContainer(int32_t nIndex, libzarn::CStage* pStage) override;
    void OnMttEndedConfirmBoxResult(int nResult, const CKtvVariant& userValue) override;
    int OnHandlerMessageTableStateChanged(const CKtvVariant& payload) override;
    void OnOrientationChangedModalStageObjects(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // "mttTexas" or "mttOmaha" once the tournament's data named a paid game; empty before and for a free one.
    Str GetHUDGameType() override { return m_strHudGameType; }

    // The tournament table's own operations.
    // Fills the rebuy (bRebuy) or the add-on record from a "tour" payload; false when it is no offer of that kind.
    virtual bool ParseRebuyAddonData(const CKtvVariant& payload, bool bRebuy);
    virtual bool IsRebuyAvailableByPlayerStack();
    virtual void SubscribeForTournamentDataUpdate();
    virtual void OnTournamentDataUpdatedTimerFunc(const CKtvVariant& payload);
    // Reports an open request the tables manager refused (its result code, the kind of table asked for).
    virtual void HandleOpenNewTableRequestReturnCode(int nCode, ePokerTableTypes eKind);
    virtual void ShowBreakAdvancedPopupDelayCall(const CKtvVariant& payload);
    virtual void ShowBreakSimplePopupWithContinuesValue(const CKtvVariant& payload);
    // The simple break popup on the modal stage's "mttBreakSimplePopup", made once; the library makes no advanced
    // popup (the application does).
    virtual void CreateBreakSimplePopup();
    virtual bool CreateBreakAdvancedPopupInstance() { return false; }
    virtual void UpdateRealVisibilityOfTheBreakSimplePopup();
    virtual void UnloadItmBubbleAndCoinRainAssets();
    virtual void UnloadItmBubbleAndCoinRainAssetsDelayCall();
    virtual void ExecuteCoinRainAnimationDelayFunction();
    // Turns the hero's seat into a spectator seat; nothing without seats, "playerSeatConfig", the spectator
    // layouts and a spectator template of exactly two entries (portrait, landscape).
    virtual void ConvertHeroPlayerLayoutToMttSpectatorMode();

    // Whether two rectangles overlap: neither is empty and each starts before the other ends, on both axes.
    static bool RectanglesOverlap(const libzarn::TRect<int>& rcA, const libzarn::TRect<int>& rcB);
    // The label with its first two "%d" replaced by the numbers in turn; every other character stays as it is.
    static Str SubstituteCounts(const Str& strLabel, int nFirst, int nSecond);

    // The tournament popups, each made at its first need (read by tests; null until made or when not made).
    CKtvPokerMttRebuyAddonPopup* GetRebuyAddonPopup() const { return m_spRebuyAddonPopup.get(); }
    CKtvPokerMttBreakSimplePopup* GetBreakSimplePopup() const { return m_spBreakSimplePopup.get(); }
    CKtvPokerMttBreakAdvancedPopup* GetBreakAdvancedPopup() const { return m_spBreakAdvancedPopup.get(); }
    IKtvPokerMttNotificationView* GetNotificationPopup() const { return m_spNotificationPopup.get(); }
    CKtvMttItmBubbleTableAnimation* GetItmBubbleAnimation() const { return m_spItmBubble.get(); }
    CKtvMttItmCoinRainTableAnimation* GetItmCoinRainAnimation() const { return m_spItmCoinRain.get(); }

    // Read by tests.
    struct SBreakFlags {
        bool bOnBreak = false;
        bool bOpenedOnLoad = false;
        bool bDuringHand = false;
        bool bInfoPopupWasVisible = false;
        bool bOpenedManually = false;
        bool bDelayPending = false;
        bool bAdvancedShown = false;
    };
    const SBreakFlags& GetBreakFlags() const { return m_break; }
    bool IsInTheMoney() const { return m_bInTheMoney; }
    bool IsOnTheBubble() const { return m_bOnTheBubble; }
    bool AreBountiesKnown() const { return m_bBountiesKnown; }
    const Str& GetTournamentName() const { return m_strTournamentName; }
    bool IsTournamentRefreshRunning() const;
    // The end of the break's countdown in server seconds, at most a day ahead.
    uint64_t GetBreakCountdownEnd() const { return m_uBreakCountdownEnd; }
    int GetItmAssetReleases() const { return m_nItmAssetReleases; }
    bool IsAssetUnloadPending() const;

protected:
    // Server events of the kinds this table adds.
    bool HandleTourNotify(const CKtvVariant& payload, const Str& strSubKind, const Str& strSenderJid);
    void HandleBreakNotify(const CKtvVariant& payload);
    void HandleRebuyOffer();
    void HandleAddonOffer();
    void HandleRebuyAddonError(const CKtvVariant& payload, bool bRebuy);
    void HandleMoneyStatus(const CKtvObject& message);
    void HandleBountiesEvent(const CKtvVariant& payload);
    void HandleBountyReveal(const CKtvVariant& payload);
    // Whether the stored bounties are still due after an update with this result.
    void NoteBountiesApplied(int32_t nResult);
    // Framework messages of this table's rows; -2 when the id is none of them.
    int HandleMttSenderMessage(int nMessageId, const CKtvVariant& payload);
    int HandlePrivateMessage(int nMessageId, const CKtvVariant& payload);
    void HandleSettingsChanged(const CKtvVariant& payload);
    void OnNewHandStarted();
    void OpenAdvancedBreakPopup();
    void OnAdvancedBreakPopupClosed();
    // Creates the simple popup when it can and asks for it to be shown (111282).
    void ShowSimpleBreakPopup();
    void OnSimpleBreakPopupRequested();
    void OnSimpleBreakPopupShowRequested();
    void OnRebuyAddonPopupHidden();
    void OnBalancePopupRequested();
    // The tournament popups (CMttPokerTableLibBasePopups.cpp).
    void CreateRebuyAddonPopup();
    void ShowBreakSimplePopupNow();
    bool IsRebuyAddonPopupShown() const;
    bool OfferToNotificationPopup(const CKtvVariant& payload);
    void HideBreakPopupsAtHandEnd();
    // The one-shot wait for the modal stage's next layout pass after the break counter showed during a hand.
    void AddBreakLayoutListener(libzarn::IStage* pStage);
    void DropBreakLayoutListener();
    void OnBreakLayoutDone();
    void MarkFirstBreakOfSession();
    void DestroyTournamentPopups();
    void CreateItmAnimations(libzarn::CStage* pStage);
    void DestroyItmAnimations();
    void OnAddonShown();
    void OnBubbleFinished();
    void OpenMultiplierSng(const CKtvVariant& payload);
    void ShowRefusedOpen(const Str& strText);
    void ReadMttVariables();
    bool HasSpectatorSeatData() const;
    void RebuildSpectatorSeat(libzarn::CStage* pStage, const CKtvVariant& templ, bool bMakeSeat);
    void MakeSpectatorSeat(libzarn::CStage* pStage);
    Str LocalText(const char* pszKey) const;
    static bool IsEmptyPayload(const CKtvVariant& value);
    static uint64_t ClampedBreakEnd(const CKtvVariant& payload);
    // The tournament's record, read once per call; false without a table, an id or a record.
    bool ReadTournament(CKtvVariant& out) const;
    uint64_t TournamentId() const;
    void PostMoneyStatusAnimations();

    // Juggler work (each only posts its private message; a stale generation is ignored on arrival).
    void StartTournamentRefresh();
    void StopTournamentRefresh();
    void ScheduleAdvancedBreak();
    void CancelAdvancedBreak();
    void ScheduleCoinRain();
    void ScheduleAssetUnload();
    void CancelAssetUnload();
    std::shared_ptr<libzarn::IAnimateable> PostLater(int nMessageId, long long llDelayMs, bool bRepeat,
                                                     uint64_t uGeneration);
    bool IsCurrent(const CKtvVariant& payload, uint64_t uGeneration) const;

    IKtvPokerDBTournamentsDataTable* m_pTournamentsTable = nullptr;

    // The tournament popups (message thread only).
    std::shared_ptr<CKtvPokerMttRebuyAddonPopup> m_spRebuyAddonPopup;
    std::shared_ptr<CKtvPokerMttBreakSimplePopup> m_spBreakSimplePopup;
    std::shared_ptr<CKtvPokerMttBreakAdvancedPopup> m_spBreakAdvancedPopup;
    std::shared_ptr<IKtvPokerMttNotificationView> m_spNotificationPopup;
    std::shared_ptr<CKtvMttItmBubbleTableAnimation> m_spItmBubble;
    std::shared_ptr<CKtvMttItmCoinRainTableAnimation> m_spItmCoinRain;

    // Configuration from the table's "variables".
    int64_t m_llAdvancedBreakDelayMs = 0;
    uint64_t m_uNoAdvancedBreakBeforeEndSeconds = 0;
    bool m_bAdvancedPopupOnLoadDuringBreak = false;
    int32_t m_nDefaultJpPkoBackgroundId = 0;
    Str m_strItmAssetsGroup;
    int64_t m_llCoinRainDelayMs = 1000;

    // Rebuy and add-on.
    bool m_bRebuyAvailable = false;
    bool m_bRebuyEnabled = false;
    bool m_bAddonAvailable = false;
    SMttTableRebuyAddonData m_rebuy;
    SMttTableRebuyAddonData m_addon;
    int64_t m_llHeroStack = 0;

    // Breaks, the tournament, in the money and the bounties (message thread only).
    SBreakFlags m_break;
    std::shared_ptr<libzarn::CEventListener> m_spBreakLayoutListener;
    libzarn::IStage* m_pBreakLayoutStage = nullptr;
    Str m_strTournamentName;
    Str m_strHudGameType;
    bool m_bInTheMoney = false;
    bool m_bOnTheBubble = false;
    CKtvVariant m_varStoredBounties;
    bool m_bBountiesKnown = false;
    // The hand the last "finished" belonged to: a reveal that comes after the next hand began is that hand's.
    uint64_t m_uFinishedHandId = 0;
    uint64_t m_uBreakCountdownEnd = 0;
    // What the title showed at the last refresh.
    struct STitleInputs {
        int64_t llBuyIn = 0;
        int64_t llSmall = 0;
        int64_t llBig = 0;
        int64_t llAnte = 0;
        Str strName;
        bool operator==(const STitleInputs&) const = default;
    };
    STitleInputs m_lastTitleInputs;
    bool m_bTitleInputsKnown = false;
    int m_nItmAssetReleases = 0;

    // The juggler's calls and their generations (under m_mutexMttDelays).
    mutable std::mutex m_mutexMttDelays;
    std::shared_ptr<libzarn::IAnimateable> m_spRefresh;
    std::shared_ptr<libzarn::IAnimateable> m_spAdvancedBreakDelay;
    std::shared_ptr<libzarn::IAnimateable> m_spCoinRainDelay;
    std::shared_ptr<libzarn::IAnimateable> m_spAssetUnloadDelay;
    uint64_t m_uRefreshGeneration = 0;
    uint64_t m_uAdvancedBreakGeneration = 0;
    uint64_t m_uCoinRainGeneration = 0;
    uint64_t m_uAssetUnloadGeneration = 0;
    CKtvLifeToken m_mttLifeToken;
};

} // namespace ktvpokerlib
