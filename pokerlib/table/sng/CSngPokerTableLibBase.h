#pragma once
// The table module of sit-and-go games: the buy-in popup inside the table (or its skip by the open options), the
// queue join with money or a ticket, the queue's notifications on the waiting screen, the tournament subscription
// with the window title it keeps up to date, and the end of the sit-and-go through the table base's leave handling.

#include <cstdint>
#include <memory>

#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"

namespace libzarn {
class CEventListener;
class IEvent;
} // namespace libzarn

namespace ktvpokerlib {

class CKtvPokerSngBuyInPopup;

class CSngPokerTableLibBase : public CKtvPokerTableBase {
public:
    static constexpr int ZRM_KTVPOKERLIB_SNG_QUEUE_JOINED = ktvpokerlib::ZRM_KTVPOKERLIB_SNG_QUEUE_JOINED;
    // Private: the tournaments table changed the tournament's data (posted from the database's thread).
    static constexpr int ZRM_KTVPOKERLIB_SNG_INTERNAL_TOURNAMENT_DATA = 109968;

    CSngPokerTableLibBase();
    ~CSngPokerTableLibBase() override;

    static const char* GetGameModuleName() { return "sngPokerTable"; }

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool HandleTableEvent(const CKtvVariant& payload, const Str& strKind, const Str& strSubKind,
                          const Str& strSenderJid) override;
    void OnGameLoadedAndReady() override;
    void ShowSNGBuyInPopup(bool bForce) override;
    void PreStartNewSNGUIShow() override;
    void DestroyUIComponents() override;
    // "<buy-in> <sit-and-go> - <seats> - <sb>/<bb> <ante> (<tournament id>)", each part only when known; nothing in
    // the one-window mode.
    void UpdateWindowTitle() override;
    ePokerTableTypes GetPokerTableType() override { return POKER_TABLE_TYPE_SNG; }

    // The request is a map {"id": queue, "ticket": ticket id} (both optional) or a bare number (a ticket id).
    virtual void JoinServerQueue(const CKtvVariant& request);
    // Once per tournament; nothing while the player only waits in the queue.
    virtual void SubscribeForTournamentDataUpdate();
    // The tournament's data changed (null: asked by the table itself): the window title follows.
    virtual void OnTournamentDataUpdatedEventHandler(libzarn::IEvent* pEvent);
    // The queue's numbers for the players waiting screen: players still missing, never below 0; the screen shows
    // this queue's game.
    virtual void ShowSngQueueInfo(int32_t nStillMissing);

    // Read by tests.
    bool IsBuyInPopupPending() const { return m_bShowBuyInPopup; }
    bool IsSubscribed() const { return m_spTournamentDataListener != nullptr; }

protected:
    void HandleSngQueueNotify(const CKtvVariant& payload);
    void HandleEmptyQueue(const CKtvVariant& payload);

    bool m_bShowBuyInPopup = true;
    std::shared_ptr<libzarn::CEventListener> m_spTournamentDataListener;
    std::shared_ptr<CKtvPokerSngBuyInPopup> m_spSngBuyInPopup;
};

} // namespace ktvpokerlib
