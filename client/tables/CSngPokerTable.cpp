/*
 * Makes the sit-and-go table and passes newly made settings and promotions views to the base's
 * install helpers, whose answers are returned unchanged; no state is kept here.
 */
#include "client/tables/CSngPokerTable.h"
#include "client/ui/promotions/CTalvekCombinedPromoView.h"
#include "client/ui/settings/tabbed/CSettingsTabbedView.h"

std::shared_ptr<libzarn::IGameModule> CSngPokerTable::CreateSngPokerTableGameModule()
{
    return std::make_shared<CSngPokerTable>();
}

bool CSngPokerTable::CreateSettingsPopupInstance()
{
    return InstallSettingsPopup(std::make_shared<CSettingsTabbedView>());
}

bool CSngPokerTable::CreateCombinedPromotionsViewInstance()
{
    return InstallCombinedPromotionsView(std::make_shared<CTalvekCombinedPromoView>());
}
