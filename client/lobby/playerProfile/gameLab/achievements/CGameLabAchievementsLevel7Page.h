#pragma once
// Achievements level 7: the player's records as a list, one row per configured game type with its label, the
// most played in one day and the day it was set; the list gets the page's provider while the page is shown.

#include <memory>
#include <vector>

#include "client/lobby/playerProfile/gameLab/achievements/CGameLabAchievementsPage.h"

class CGameLabAchievementsLevel7ListDataProvider;

namespace libzarn {
class CListView;
}

struct SGameLabAchievementsLevel7Set {
    libzarn::IDisplayObject* pRoot = nullptr;
    libzarn::CListView* pListViewRecords = nullptr;
};

class CGameLabAchievementsLevel7Page : public CGameLabAchievementsPage<SGameLabAchievementsLevel7Set> {
public:
    using __SDisplayObjectsSet__ = SGameLabAchievementsLevel7Set;
    static constexpr const char* ROW_DEFINITION_NAME = "defGameLabAchievementsLevel7PageListItem";

    CGameLabAchievementsLevel7Page();
    ~CGameLabAchievementsLevel7Page() override;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions) override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnAppLanguageChanged() override;
    void ShowPageLockedState(bool bLocked) override;
    bool ReadAdditionalConfigurationData(const CKtvVariant& configuration) override;
    void ReadPageValues() override;
    void UpdatePageContentUI() override { ReadPageValues(); }

    // The "maximumDays" entries of the last read, shared with the table's map.
    const std::vector<std::shared_ptr<CKtvVariant>>& GetRecordSource() const { return m_vecRecordSource; }
    const std::shared_ptr<CGameLabAchievementsLevel7ListDataProvider>& GetProvider() const { return m_spProvider; }

protected:
    void AssignRoles(__SDisplayObjectsSet__& set, const CKtvVariant& patterns) override;
    void ShowPageValues(__SDisplayObjectsSet__&) override {}

private:
    void AttachProvider(bool bAttach);

    std::shared_ptr<CGameLabAchievementsLevel7ListDataProvider> m_spProvider;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecRecordSource;
};
