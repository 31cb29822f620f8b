#pragma once
// A promotions service for tests of the views and tables that ask it for one provider item: it hands out the
// item it is given under TItem's interface id (none while unset) and takes every jurisdiction as monetary.

#include <cstring>

#include "pokerlib/services/promotions/IPromotionsHelperService.h"

namespace ktvpokertest {

template <class TItem>
class TPromotionsServingItem : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
    bool QueryProviderItem(const char* pszIID, bool, void** ppItem) override
    {
        if (!pItem || std::strcmp(pszIID, TItem::IID) != 0)
            return false;
        *ppItem = static_cast<TItem*>(pItem);
        return true;
    }
    TItem* pItem = nullptr;
};

} // namespace ktvpokertest
