#pragma once
// CDashboardWidgetProviderTicketsToExpire: of the player's valid tickets of one kind (cash game or tournament),
// the one that expires first when that lies within the configured hours; ready once its table holds data.

#include <cstdint>
#include <mutex>

#include "client/services/dashboard/providers/CDashboardWidgetProviderBase.h"
#include "client/services/dashboard/providers/IDashboardWidgetProviderTicketsToExpire.h"

namespace ktvpokerlib {
class IKtvPokerDBCashGamesTable;
class IKtvPokerDBCashGamesTicketsTable;
class IKtvPokerDBTournamentTicketsTable;
} // namespace ktvpokerlib

class CDashboardWidgetProviderTicketsToExpire : public CDashboardWidgetProviderBase,
                                                public IDashboardWidgetProviderTicketsToExpire {
public:
    // The hours beyond which the window no longer grows: the seconds never wrap.
    static constexpr uint64_t MAX_HOURS_TO_EXPIRE = 0xFFFFFFFFull;

    // Looks the two tickets tables and the cash games table up; any may be missing.
    CDashboardWidgetProviderTicketsToExpire();
    ~CDashboardWidgetProviderTicketsToExpire() override = default;

    bool QueryInterface(const char* pszIID, void** ppOut) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload) override;
    bool IsReady() override;
    bool IsActive() override;

    int GetCashTicketToExpireData(ktvpokerlib::CCashGameTicketDBTableRecord& out) override;
    int GetTournamentTicketToExpireData(ktvpokerlib::CTournamentTicketDBTableRecord& out) override;

    // Chooses the ticket again; reports when the chosen id changed.
    virtual void UpdateData();

    bool IsCashMode() const { return m_bCashMode; }
    uint64_t GetExpiryWindowSeconds() const { return m_ullWindowSeconds; }
    bool IsWaitingForFirstData() const { return m_bWaitingForFirstData; }

protected:
    bool OnInitializatingProvider(const CKtvVariant& entry) override;
    bool OnStartingProvider() override;
    void OnStoppingProvider() override;

private:
    bool IsTableDataReceived() const;
    // The latest expiry still inside the window from now.
    uint64_t WindowEnd() const;
    void UpdateCashTicket();
    void UpdateTournamentTicket();

    bool m_bCashMode = false;
    bool m_bRequestOnStart = false;
    uint64_t m_ullWindowSeconds = 0;
    CKtvVariant::VariantVector m_vecIncludeTags;
    CKtvVariant::VariantVector m_vecExcludeTags;
    bool m_bWaitingForFirstData = true;
    // The chosen tickets are written on the message thread and may be read from others (the service's queries).
    mutable std::mutex m_mutexChosen;
    ktvpokerlib::CCashGameTicketDBTableRecord m_cashTicket;
    ktvpokerlib::CTournamentTicketDBTableRecord m_tournamentTicket;
    ktvpokerlib::IKtvPokerDBTournamentTicketsTable* m_pTournamentTickets = nullptr;
    ktvpokerlib::IKtvPokerDBCashGamesTicketsTable* m_pCashTickets = nullptr;
    ktvpokerlib::IKtvPokerDBCashGamesTable* m_pCashGames = nullptr;
};
