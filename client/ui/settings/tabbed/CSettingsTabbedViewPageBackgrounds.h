#pragma once
// The backgrounds page: the table backgrounds the player owns as a grid of thumbnails; a click makes one the
// background of every table ("tableBackground", announced to every window) or, from a table's popup, of that table
// only. The thumbnails are released when the settings popup hides.

#include <memory>
#include <vector>

#include "client/ui/settings/tabbed/providers/CSettingsTabbedViewPageBackgroundsListDataProvider.h"
#include "client/ui/settings/tabbed/CSettingsTabbedViewPageBase.h"

namespace libzarn {
class CListView;
}

namespace ktvpokerlib {
class IKtvPokerAppDB;
class IKtvPokerDBPlayerProfileTable;
} // namespace ktvpokerlib

class CSettingsTabbedViewPageBackgrounds : public CSettingsTabbedViewPageBase {
public:
    static constexpr int ZRM_KTVPOKERLIB_TABLE_BACKGROUND_SELECTED = 110247;
    static constexpr const char* BACKGROUND_KEY = "tableBackground";
    static constexpr const char* BACKGROUND_CHANGED_AT_KEY = "tableBackgroundChangedAt";
    using Record = CSettingsTabbedViewPageBackgroundsListDataProvider::_SBackgroundDataRecord_;

    // The page's objects on one stage: the page container's id followed by a suffix.
    class __SBackgroundsPageDisplayObjectsSet__ : public __SDisplayObjectsSet__ {
    public:
        std::shared_ptr<libzarn::IDisplayObject> spListObject;
        libzarn::CListView* pList = nullptr;
        // Only in the lobby's settings (layout type other than 0).
        std::shared_ptr<libzarn::IDisplayObject> spCheckApplyToAll;
        // Only in a table's popup (layout type 0).
        std::shared_ptr<libzarn::IDisplayObject> spCheckApplyToOnlyThisTable;
    };

    // Looks the player profile table up.
    CSettingsTabbedViewPageBackgrounds();
    // Releases the thumbnails.
    ~CSettingsTabbedViewPageBackgrounds() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // Needs the creation parameter "defPrefixDataProvider" and the provider's definitions.
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void AssignExtraObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet) override;
    __SDisplayObjectsSet__* CreateDisplayObjectsSet() override;
    void PrepareUIBeforeBecomingVisible() override;
    void PageBecomingInvisible() override;
    // All owned backgrounds that are not locked, limited to "availableBackgrounds" of the orientation when given.
    virtual void PrepareBackgroundsList();

    const std::vector<Record>& GetBackgroundsList() const { return m_vecBackgrounds; }
    CSettingsTabbedViewPageBackgroundsListDataProvider* GetProvider() const { return m_spProvider.get(); }
    __SBackgroundsPageDisplayObjectsSet__* BackgroundsSet() const;

private:
    int OnListClick(const CKtvVariant& payload);
    void Announce(int32_t nId, bool bAllTables) const;
    std::vector<int32_t> OrientationFilter(bool& bHasFilter) const;
    int32_t StoredBackgroundId() const;

    std::shared_ptr<CSettingsTabbedViewPageBackgroundsListDataProvider> m_spProvider;
    std::vector<Record> m_vecBackgrounds;
    // The database is held so that its profile table stays valid.
    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> m_spAppDB;
    ktvpokerlib::IKtvPokerDBPlayerProfileTable* m_pProfile = nullptr;
    TKtvString<char> m_strContainerId;
    bool m_bApplyToAllDefault = false;
    bool m_bOnlyThisTableDefault = true;
    bool m_bSavedApplyToAll = false;
    bool m_bSavedOnlyThisTable = true;
};
