/*
 * Makes the replayer table for the module system and gives the base's install helper a new
 * settings view.
 */
#include "client/tables/CReplayerTable.h"
#include "client/ui/settings/tabbed/CSettingsTabbedView.h"

std::shared_ptr<libzarn::IGameModule> CReplayerTable::CreateReplayerTableGameModule()
{
    return std::make_shared<CReplayerTable>();
}

bool CReplayerTable::CreateSettingsPopupInstance()
{
    return InstallSettingsPopup(std::make_shared<CSettingsTabbedView>());
}
