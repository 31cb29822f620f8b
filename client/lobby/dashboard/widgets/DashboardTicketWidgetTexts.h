#pragma once
// The objects and texts the two tickets-to-expire widgets share: found below the widget's root, filled from the
// chosen ticket's name, amount and expiry.

#include <cstdint>
#include <functional>
#include <memory>

#include "shared/text/TKtvString.h"

class CKtvVariant;

namespace libzarn {
class CTextField;
class IDisplayObject;
} // namespace libzarn

namespace dashboard {

struct STicketWidgetObjects {
    std::shared_ptr<libzarn::IDisplayObject> spLayout;
    std::shared_ptr<libzarn::CTextField> spName;
    std::shared_ptr<libzarn::CTextField> spAmount;
    std::shared_ptr<libzarn::CTextField> spExpiresLabel;
    std::shared_ptr<libzarn::CTextField> spExpires;
};

// The objects by their suffixes through the widget's look-up below its root; a text of another kind is null.
STicketWidgetObjects FindTicketObjects(
    const std::function<std::shared_ptr<libzarn::IDisplayObject>(const char*)>& fnFind);
// Name, amount (the currency formatter's euro format) and the ticket helper's expiry label and value.
void FillTicketTexts(const STicketWidgetObjects& objects, const TKtvString<char>& strName, int64_t llAmount,
                     uint64_t ullExpires);
// {"showTicketDetails": id} for a chosen ticket (id above 0), an empty map otherwise.
CKtvVariant TicketClickPayload(uint32_t uTicketId);

} // namespace dashboard
