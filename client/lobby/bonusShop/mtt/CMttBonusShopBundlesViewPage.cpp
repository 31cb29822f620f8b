/*
 * Supplies the tournament page's grid provider and copies the bundle's name into each item.
 */
#include "client/lobby/bonusShop/mtt/CMttBonusShopBundlesViewPage.h"

#include "client/lobby/bonusShop/mtt/CMttBonusShopBundlesListViewDataProvider.h"
#include "pokerlib/db/DBValueReaders.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CMttBonusShopBundlesViewPage;

std::shared_ptr<CBonusShopBundlesListViewDataProvider> Page::CreateProvider()
{
    return std::make_shared<CMttBonusShopBundlesListViewDataProvider>(this);
}

// The first item is ignored, and true is returned whatever the bundle holds.
bool Page::CompleteItem(const CKtvVariant& bundle, const CKtvVariant* /*pFirstItem*/, __SBundleItemData__& item)
{
    item.strName = dbread::String(dbread::Find(bundle, "name"));
    return true;
}
