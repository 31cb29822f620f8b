#pragma once
// The payload of a promotion widget's click: {"showProviderItem": the item's id}, or an empty map without an id.

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace dashboard {

inline constexpr const char* SHOW_PROVIDER_ITEM_KEY = "showProviderItem";

inline CKtvVariant ShowProviderItemPayload(bool bHasId, const TKtvString<char>& strId)
{
    CKtvVariant payload{CKtvVariant::VariantMap()};
    if (bHasId)
        payload.AddToMap(SHOW_PROVIDER_ITEM_KEY, strId);
    return payload;
}

} // namespace dashboard
