/*
 * Creates the multiplier grid's provider and refreshes its cached type names before it is attached
 * and after a language change.
 */
#include "client/lobby/bonusShop/zentrix/CZentrixBonusShopBundlesViewPage.h"

#include "client/lobby/bonusShop/zentrix/CZentrixBonusShopBundlesListViewDataProvider.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

using Page = CZentrixBonusShopBundlesViewPage;

std::shared_ptr<CBonusShopBundlesListViewDataProvider> Page::CreateProvider()
{
    return std::make_shared<CZentrixBonusShopBundlesListViewDataProvider>(this);
}

CZentrixBonusShopBundlesListViewDataProvider* Page::ZentrixProvider() const
{
    // The unchecked cast relies on CreateProvider returning this type; an override that returns
    // another would break it. Null passes through.
    return static_cast<CZentrixBonusShopBundlesListViewDataProvider*>(GetProvider().get());
}

void Page::BeforeProviderAttached()
{
    if (CZentrixBonusShopBundlesListViewDataProvider* pProvider = ZentrixProvider())
        pProvider->UpdateLocalizedCache();
}

void Page::OnLanguageChanged()
{
    // Held across the base handling and the refresh, because UpdateLocalizedCache expects the
    // stage lock.
    ktvpokerlib::CKtvStageLock lock(GetStage());
    CBonusShopBundlesViewPage::OnLanguageChanged();
    if (CZentrixBonusShopBundlesListViewDataProvider* pProvider = ZentrixProvider())
        pProvider->UpdateLocalizedCache();
}
