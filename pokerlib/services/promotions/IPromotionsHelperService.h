#pragma once
// What the library asks of the promotions services: whether promotions are paid in money in a jurisdiction. Looked
// up by interface id through the application factory; any thread.

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IPromotionsHelperService {
public:
    static constexpr const char* IID = "b854e57b-0034-4aac-ba31-8925906d6ab3";

    virtual ~IPromotionsHelperService() = default;

    // True when promotions are monetary in the jurisdiction (an empty text: the user's own).
    virtual bool IsJurisdicitonMonetary(const TKtvString<char>& strJurisdiction) = 0;
};

} // namespace ktvpokerlib
