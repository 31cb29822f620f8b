/*
 * Makes the multiplier table as a game module, gives the library's install methods the
 * application's own views, and records the game when the lottery starts.
 */
#include "client/tables/CZentrixTable.h"
#include "client/ui/promotions/CTalvekCombinedPromoView.h"
#include "client/ui/settings/tabbed/CSettingsTabbedView.h"

std::shared_ptr<libzarn::IGameModule> CZentrixTable::CreateZentrixTableGameModule()
{
    return std::make_shared<CZentrixTable>();
}

void CZentrixTable::OnStartingLottery()
{
    // Without table parameters the stored id is 0.
    StoreLastPlayedGameInformationInt("lastPlayedZentrix", m_spParameters ? m_spParameters->m_nSngId : 0);
}

bool CZentrixTable::CreateSettingsPopupInstance()
{
    return InstallSettingsPopup(std::make_shared<CSettingsTabbedView>());
}

bool CZentrixTable::CreateCombinedPromotionsViewInstance()
{
    return InstallCombinedPromotionsView(std::make_shared<CTalvekCombinedPromoView>());
}
