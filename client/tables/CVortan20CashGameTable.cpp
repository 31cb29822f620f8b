/*
 * Makes the levelled cash table as a game module and hands the library's install methods the
 * application's own settings popup and promotions window, whose results are passed back unchanged.
 */
#include "client/tables/CVortan20CashGameTable.h"
#include "client/ui/promotions/CTalvekCombinedPromoView.h"
#include "client/ui/settings/tabbed/CSettingsTabbedView.h"

std::shared_ptr<libzarn::IGameModule> CVortan20CashGameTable::CreateVortan20CashGameTableGameModule()
{
    return std::make_shared<CVortan20CashGameTable>();
}

bool CVortan20CashGameTable::CreateSettingsPopupInstance()
{
    return InstallSettingsPopup(std::make_shared<CSettingsTabbedView>());
}

bool CVortan20CashGameTable::CreateCombinedPromotionsViewInstance()
{
    return InstallCombinedPromotionsView(std::make_shared<CTalvekCombinedPromoView>());
}
