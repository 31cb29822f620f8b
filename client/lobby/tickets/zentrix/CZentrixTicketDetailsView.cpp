/*
 * Supplies the multiplier sit-and-go parts of the queue-based ticket details. CreateProvider hands
 * the list a provider that points back to this view, and through that pointer each row reaches the
 * view's formatter and localizer.
 */
#include "client/lobby/tickets/zentrix/CZentrixTicketDetailsView.h"

#include "client/lobby/TalvekLobbyIds.h"
#include "client/lobby/tickets/TicketsMessageIds.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

using View = CZentrixTicketDetailsView;

int View::GetShownMessageId() const { return talveklobby::GM_KTVPOKER_ZENTRIX_TICKET_DETAILS_VIEW_SHOWN; }

int View::GetHiddenMessageId() const { return talveklobby::GM_KTVPOKER_ZENTRIX_TICKET_DETAILS_VIEW_HIDDEN; }

int View::GetPlayMessageId() const { return talveklobby::ZRM_KTVPOKERLIB_ZENTRIX_BUYIN_POPUP_SHOW; }

std::shared_ptr<CTicketDetailsGamesListDataProvider> View::CreateProvider()
{
    return std::make_shared<CGamesListDataProvider>(this);
}

// Child "0" of the row is the text and child "1" the play button. They are handled independently,
// so a row without a text field still gets its button bound to the queue id.
void View::CGamesListDataProvider::FillQueueRow(libzarn::IDisplayObject* pRow,
                                                const ktvpokerlib::CKtvPokerSNGQueueRecord& queue)
{
    const auto spText = libzarn::CDisplayObject::GetChildByIndexPattern(pRow, "0");
    if (auto* pText = dynamic_cast<libzarn::CTextField*>(spText.get())) {
        // Without a formatter the amount is an empty string, and the row then shows two spaces
        // followed by the game type.
        const TKtvString<char> strValue =
            m_pOwner->GetFormatter() ? m_pOwner->GetFormatter()->FormatEuro(queue.GetBuyIn(), libzarn::FORMAT_AMOUNT_AUTO)
                                     : TKtvString<char>();
        const TKtvString<char> strType =
            ktvpokerlib::CKtvPokerLibHelpersCollection::GetZenTrixGameTypeStringFromTags(queue.GetTags(),
                                                                                         m_pOwner->GetLocalizer());
        pText->SetText(KtvFormatString("%s  %s", strValue.c_str(), strType.c_str()));
    }
    const auto spButton = libzarn::CDisplayObject::GetChildByIndexPattern(pRow, "1");
    SetPlayButton(spButton.get(), CKtvVariant(queue.GetId()));
}
