/*
 * Builds the sit-and-go variant of the queue-based ticket details. The queues that FindQueues
 * matches to a ticket decide which seat icons appear on it, while the nested provider writes the
 * seat text and wires the play button of a queue row. The three icon suffixes tie the parts
 * together: they are added to the inherited object list, recognised by IsAnyObject and looked up
 * again when visibility is set.
 */
#include "client/lobby/tickets/sng/CSngTicketDetailsView.h"

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/tables/tournaments/CTournamentTicketDBTableRecord.h"

using View = CSngTicketDetailsView;

namespace {

constexpr const char* ICON_FIVE_SEATS = "TicketItemGameTypeIcon0";
constexpr const char* ICON_TWO_SEATS = "TicketItemGameTypeIcon1";
constexpr const char* SEPARATOR = "TicketItemGameTypeSeparator";

} // namespace

int View::GetShownMessageId() const { return talveklobby::GM_KTVPOKER_SNG_TICKET_DETAILS_VIEW_SHOWN; }

int View::GetHiddenMessageId() const { return talveklobby::GM_KTVPOKER_SNG_TICKET_DETAILS_VIEW_HIDDEN; }

int View::GetPlayMessageId() const { return talveklobby::ZRM_KTVPOKERLIB_SNG_BUYIN_POPUP_SHOW; }

std::vector<const char*> View::GetTicketObjectSuffixes() const
{
    // Starts from the inherited suffixes, so the objects of the base view stay in the list and the
    // seat icons are added behind them.
    std::vector<const char*> vec = CQueueTicketDetailsView::GetTicketObjectSuffixes();
    vec.insert(vec.end(), {ICON_FIVE_SEATS, ICON_TWO_SEATS, SEPARATOR});
    return vec;
}

// Compares text, not addresses, which is why the suffix is wrapped in a TKtvString first. An icon
// added to GetTicketObjectSuffixes has to be added here as well if it is to be treated the same
// way.
bool View::IsAnyObject(const char* pszSuffix) const
{
    const TKtvString<char> str(pszSuffix);
    return str == ICON_FIVE_SEATS || str == ICON_TWO_SEATS || str == SEPARATOR;
}

std::shared_ptr<CTicketDetailsGamesListDataProvider> View::CreateProvider()
{
    return std::make_shared<CGamesListDataProvider>(this);
}

// The first non-zero player count is the reference, and a later different one sets bMixed. Queues
// of 5 and 5 show the five-seat icon alone; 5 and 2 show both icons and the separator; no queue at
// all hides all three.
void View::UpdateTicketExtras(const ktvpokerlib::CTournamentTicketDBTableRecord& ticket)
{
    uint32_t uSeats = 0;
    bool bMixed = false;
    bool bAny = false;
    for (const QueuePtr& spQueue : FindQueues(ticket)) {
        if (!spQueue)
            continue;
        bAny = true;
        const uint32_t uPlayers = spQueue->GetMinimumPlayers();
        if (uSeats == 0)
            uSeats = uPlayers;
        else if (uPlayers != uSeats)
            bMixed = true;
    }
    auto show = [this](const char* pszSuffix, bool bVisible) {
        if (libzarn::IDisplayObject* pObject = TicketObject(pszSuffix))
            pObject->SetVisible(bVisible);
    };
    show(SEPARATOR, bAny && bMixed);
    show(ICON_FIVE_SEATS, bAny && (uSeats == 5 || bMixed));
    show(ICON_TWO_SEATS, bAny && (uSeats == 2 || bMixed));
}

void View::CGamesListDataProvider::FillQueueRow(libzarn::IDisplayObject* pRow,
                                                const ktvpokerlib::CKtvPokerSNGQueueRecord& queue)
{
    const auto spSeats = libzarn::CDisplayObject::GetChildByIndexPattern(pRow, "1");
    // A count of 2 picks the two-seat text and every other count the five-seat text. Without a
    // text field or localizer the row keeps its text, but the button is still set up.
    if (auto* pText = dynamic_cast<libzarn::CTextField*>(spSeats.get()))
        if (libzarn::CLangLocalizer* pLocalizer = m_pOwner->GetLocalizer())
            pText->SetText(pLocalizer->GetText(queue.GetMinimumPlayers() == 2 ? "bonusShop.2seat" : "bonusShop.5seat", false));
    const auto spButton = libzarn::CDisplayObject::GetChildByIndexPattern(pRow, "2");
    SetPlayButton(spButton.get(), CKtvVariant(queue.GetId()));
}
