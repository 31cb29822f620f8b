#pragma once
// The table module of ring games: the base table plus the money table's own work, the buy-in popup and its server
// answers, the low-stack warning, the automatic top-up to the initial buy-in, the join errors and the seat queue.

#include <cstdint>
#include <memory>

#include "pokerlib/table/module/CKtvPokerTableBase.h"

namespace ktvpokerlib {

class CKtvPokerCashGameBuyInPopup;
class IDailySpecialsPromotionProviderItem;
class IPrizeDropPromotionProviderItem;

class CCashGameTableLibBase : public CKtvPokerTableBase {
public:
    // A top-up sent to the server blocks the next one until its answer, or at most this long.
    static constexpr long long kTopUpPendingMs = 15000;
    static constexpr const char* kAutoTopUpExclusionKey = "cashGamesAutoTopUpExcludedJurisdictions";

    CCashGameTableLibBase();
    ~CCashGameTableLibBase() override;

    static const char* GetGameModuleName() { return "cashGamesTable"; }

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool HandleTableEvent(const CKtvVariant& payload, const Str& strKind, const Str& strSubKind,
                          const Str& strSenderJid) override;
    void OnCreateTableLayout() override;
    void OnGameLoadedAndReady() override;
    // The base's loading, then the prize drop's table animation assets asked for, when that promotion exists.
    void OnStartTableDataLoading() override;
    void CreateModalStageUIElements(libzarn::CStage* pStage) override;
    void UpdateStageState() override;
    void OnConfirmedGameExitRequest(bool bExiting) override;
    // The base's seats, then the daily-specials leader's indicator on them.
    void ReconfigurePlayers(int32_t nSeatsCount) override;

    ePokerTableTypes GetPokerTableType() override { return POKER_TABLE_TYPE_CASH; }
    bool IsCashGameRebuyAvailableByPlayerStack() override;
    bool GetCashGameAutoTopUpEnabled() override { return m_bAutoTopUpEnabled; }
    void SetCashGameAutoTopUpEnabled(bool bEnabled) override { m_bAutoTopUpEnabled = bEnabled; }

    virtual void CreateBuyInPopupInstance();
    // The kind of buy-in popup the table kind shows (created by CreateBuyInPopupInstance).
    virtual std::shared_ptr<CKtvPokerCashGameBuyInPopup> MakeBuyInPopup();
    // True when a top-up request was sent.
    virtual bool ProceedWithAutoTopUp();
    virtual void OnHandleInitialBuyInResponseOk(const CKtvVariant& payload);
    virtual void OnStoreLastPlayedGameInformation();

    // The seat queue's numbers for the players waiting screen: players in the queue and still needed (never
    // below 0). The library's table has no waiting screen.
    virtual void ShowSeatQueueInfo(int32_t /*nInQueue*/, int32_t /*nStillNeeded*/) {}

    // Shows the daily-specials leader's indicator on the seat of the leader of the event this table registered
    // with (every seat is told, so the others clear theirs).
    virtual void UpdateDailySpecialsLeader();

    // Read by tests and the application's table.
    CKtvPokerCashGameBuyInPopup* GetBuyInPopup() const { return m_spBuyInPopup.get(); }
    // The daily-specials event whose leader updates this table receives; 0 when it is registered with none.
    int32_t GetDailySpecialsEventId() const { return m_nDailySpecialsEventId; }
    int64_t GetInitialBuyIn() const { return m_llInitialBuyIn; }
    bool IsTopUpPending();

protected:
    // The table's own rows before and after the base's handling; -2 when the row passes on.
    int HandleOwnMessageBefore(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    int HandleOwnMessageAfter(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    void HandleStageStateChanged(const CKtvVariant& payload);
    void HandleOneStep(const CKtvVariant& payload, const Str& strSubKind);
    void HandleBuyInAnswer(const CKtvVariant& payload, const Str& strSubKind);
    void HandleLowStack(const CKtvVariant& payload);
    void HandleJoinError(const CKtvVariant& payload);
    void HandleQueueNotify(const CKtvVariant& payload);
    void ShowBalancePopup();
    // The hero's balance, or 0 without the hero's seat; false when the hero has none.
    virtual bool HeroBalance(int64_t& llBalance);
    // The top-up's target: the one learned, else the popup's initial buy-in, else the tables manager's.
    int64_t ResolveInitialBuyIn();
    Str TableInstance() const;
    long long JugglerNow() const;

    std::shared_ptr<CKtvPokerCashGameBuyInPopup> m_spBuyInPopup;
    int64_t m_llMaxBuyIn = 0;
    bool m_bAutoTopUpAllowed = true;
    int64_t m_llInitialBuyIn = 0;
    bool m_bAutoTopUpDone = false;
    bool m_bBuyInProceeding = false;
    bool m_bAutoTopUpEnabled = false;
    // A top-up waiting for its "buyin" answer, and when it was sent (the window juggler's time).
    bool m_bTopUpInFlight = false;
    long long m_llTopUpSentMs = 0;
    // The prize drop promotion's item, looked up at construction (not owned; null without the promotion).
    IPrizeDropPromotionProviderItem* m_pPrizeDropProviderItem = nullptr;
    // The daily-specials item, looked up at construction (not owned; null without the promotion), and the event
    // the table registered with once loaded.
    IDailySpecialsPromotionProviderItem* m_pDailySpecialsItem = nullptr;
    int32_t m_nDailySpecialsEventId = 0;
};

} // namespace ktvpokerlib
