#pragma once
// The details of a sit-and-go ticket: its value, expiry and the seat icons of its queues, and one row per "SNG" queue
// it fits with the queue's seats; a row's play button asks the lobby for that queue's buy-in popup.

#include "client/lobby/tickets/CQueueTicketDetailsView.h"

class CSngTicketDetailsView : public CQueueTicketDetailsView {
public:
    static constexpr const char* CONTAINER_ID = "lobbySngTicketDetailsView";

    class CGamesListDataProvider : public CQueueGamesList {
    public:
        explicit CGamesListDataProvider(CSngTicketDetailsView* pOwner) : CQueueGamesList(pOwner), m_pOwner(pOwner) {}

    protected:
        void FillQueueRow(libzarn::IDisplayObject* pRow, const ktvpokerlib::CKtvPokerSNGQueueRecord& queue) override;

    private:
        CSngTicketDetailsView* m_pOwner;
    };

protected:
    int GetShownMessageId() const override;
    int GetHiddenMessageId() const override;
    std::vector<const char*> GetTicketObjectSuffixes() const override;
    bool IsAnyObject(const char* pszSuffix) const override;
    std::shared_ptr<CTicketDetailsGamesListDataProvider> CreateProvider() override;
    TKtvString<char> GetRowLayoutKey() const override { return "defLobbySngTicketDetailsViewGameListItem"; }
    const char* GetQueueType() const override { return "SNG"; }
    int GetPlayMessageId() const override;
    // The seat icons: 5 seats, 2 seats, or both with the separator when the queues differ.
    void UpdateTicketExtras(const ktvpokerlib::CTournamentTicketDBTableRecord& ticket) override;
};
