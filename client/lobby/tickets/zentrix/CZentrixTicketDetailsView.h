#pragma once
// The details of a multiplier sit-and-go ticket: its value and expiry, and one row per "JPSNG" queue it fits with
// the queue's buy-in and game type; a row's play button asks the lobby for that queue's buy-in popup.

#include "client/lobby/tickets/CQueueTicketDetailsView.h"

class CZentrixTicketDetailsView : public CQueueTicketDetailsView {
public:
    static constexpr const char* CONTAINER_ID = "lobbyZentrixTicketDetailsView";

    class CGamesListDataProvider : public CQueueGamesList {
    public:
        explicit CGamesListDataProvider(CZentrixTicketDetailsView* pOwner) : CQueueGamesList(pOwner), m_pOwner(pOwner) {}

    protected:
        void FillQueueRow(libzarn::IDisplayObject* pRow, const ktvpokerlib::CKtvPokerSNGQueueRecord& queue) override;

    private:
        CZentrixTicketDetailsView* m_pOwner;
    };

protected:
    int GetShownMessageId() const override;
    int GetHiddenMessageId() const override;
    std::shared_ptr<CTicketDetailsGamesListDataProvider> CreateProvider() override;
    TKtvString<char> GetRowLayoutKey() const override { return "defLobbyZentrixTicketDetailsViewGameListItem"; }
    const char* GetQueueType() const override { return "JPSNG"; }
    int GetPlayMessageId() const override;
    bool DetachesBeforeOrientation() const override { return false; }
};
