// The tickets-to-expire widgets' shared texts and click payload.

#include "client/lobby/dashboard/widgets/DashboardTicketWidgetTexts.h"

#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvVariant.h"

namespace dashboard {

// Gathers a ticket tile's display objects, writes a ticket's data into them and builds the payload
// for a click. The finder is passed in, so these functions need no widget class. Objects that
// weren't found stay null and are skipped when filling.
STicketWidgetObjects FindTicketObjects(
    const std::function<std::shared_ptr<libzarn::IDisplayObject>(const char*)>& fnFind)
{
    // The dynamic cast gives null both for a missing object and for one that isn't a text field.
    auto text = [&](const char* pszSuffix) { return std::dynamic_pointer_cast<libzarn::CTextField>(fnFind(pszSuffix)); };
    STicketWidgetObjects objects;
    objects.spLayout = fnFind("ContainerTicketLayout");
    objects.spName = text("TextName");
    objects.spAmount = text("TextAmount");
    objects.spExpiresLabel = text("TextExpiresLabel");
    objects.spExpires = text("TextExpires");
    return objects;
}

void FillTicketTexts(const STicketWidgetObjects& objects, const TKtvString<char>& strName, int64_t llAmount,
                     uint64_t ullExpires)
{
    if (objects.spName)
        objects.spName->SetText(strName);
    if (objects.spAmount)
        if (const auto spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
            objects.spAmount->SetText(spFormatter->FormatEuro(llAmount, libzarn::FORMAT_AMOUNT_AUTO));
    ktvpokerlib::CKtvPokerTicketHelper& helper = ktvpokerlib::CKtvPokerLibHelpersCollection::GetPokerTicketHelper();
    // Label and value come from the same timestamp and helper, so they must be set together to
    // match.
    if (objects.spExpiresLabel)
        objects.spExpiresLabel->SetText(helper.GetExpirationLabelByTimestamp(ullExpires));
    if (objects.spExpires)
        objects.spExpires->SetText(helper.GetExpirationValueByTimestamp(ullExpires));
}

CKtvVariant TicketClickPayload(uint32_t uTicketId)
{
    CKtvVariant payload{CKtvVariant::VariantMap()};
    // Id 0 stands for no ticket, so the key is left out instead of being sent as 0.
    if (uTicketId != 0)
        payload.AddToMap("showTicketDetails", static_cast<unsigned int>(uTicketId));
    return payload;
}

} // namespace dashboard
