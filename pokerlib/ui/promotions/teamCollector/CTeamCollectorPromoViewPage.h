/*
 * Shows a mission phase by phase, joining its database record, the window's definitions and the
 * display objects of the current stage. Create has to succeed first; Show then fetches the record,
 * assigns the objects and fills them. Choosing a phase, finished texture loading, language or
 * mission messages and orientation changes fill them again. These paths share the current phase
 * number, the current object set and the weakly held record, and they change display objects under
 * the stage's lock.
 */
#pragma once
// The team collector's page in the promotions window: one phase of its mission at a time (a team per step with
// icon, texts, progress and checkmark, the prize, the expiry, the description) and the full view it opens.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "pokerlib/ui/promotions/IPromotionPagesView.h"
#include "pokerlib/ui/promotions/teamCollector/TeamCollectorViewTools.h"

namespace libzarn {
class CLangLocalizer;
}

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class CKtvPokerMissionRecord;
class CTeamCollectorPromoFullViewPopup;
class IKtvPokerDBMissionsTable;
class IKtvPokerTokenData;
class IPromotionProviderItem;
struct SKtvPokerMissionPhaseRecord;

class CTeamCollectorPromoViewPage : public IPromotionPagesView {
public:
    static constexpr const char* PROVIDER_ID = "teamcollector";
    static constexpr int ZRM_KTVPOKERLIB_TEAM_COLLECTOR_POPUP_SHOW = 110283;
    // Has to stay equal to the constant of the same name in CTeamCollectorPromoFullViewPopup.
    static constexpr int ZRM_KTVPOKERLIB_MISSIONS_UPDATED = 108707;
    static constexpr const char* FULL_VIEW_CONTAINER_ID = "teamCollectorFullViewPopup";
    static constexpr const char* ITEM_ID_FORMAT = "teamCollectorPromoViewItem%d";

    CTeamCollectorPromoViewPage();
    ~CTeamCollectorPromoViewPage() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    // Leaves the current phase as it is.
    void ShowContextPage() override { Show(true); }
    // Shows the phase of that index, held to the mission's phases.
    void ShowDetailsPage(int nIndex) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // The item serves only the banner definition; the mission remains the one read in Create.
    void SetPromotionProviderItem(IPromotionProviderItem* pItem) override { m_pItem = pItem; }
    int GetViewPagesCount() const override;
    // The index of the phase shown; -2 before one is chosen.
    int GetCurrentDetailsPage() const override { return m_nCurrentPhase - 1; }
    bool HasProgressiveDetailsPages() const override { return true; }
    // The index of the last completed phase: -1 when the first is open, -2 when every phase is done.
    int GetCompletedProgressItemNo() const override;
    bool GetProgressiveDetailPagesAbbreviations(std::vector<TKtvString<char>>& out) const override;
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateViewData();

    // Null until the full view has been opened successfully; the page keeps ownership.
    CTeamCollectorPromoFullViewPopup* GetFullViewPopup() const { return m_spPopup.get(); }
    uint32_t GetMissionId() const { return m_uMissionId; }

private:
    struct SItemDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spIcon;
        std::shared_ptr<libzarn::IDisplayObject> spProgress;
        std::shared_ptr<libzarn::IDisplayObject> spDescription;
        std::shared_ptr<libzarn::IDisplayObject> spCheckmark;
    };
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spReward;
        std::shared_ptr<libzarn::IDisplayObject> spDescription;
        std::shared_ptr<libzarn::IDisplayObject> spExpired;
        std::shared_ptr<libzarn::IDisplayObject> spOpenFullView;
        std::vector<SItemDisplayObjectsSet> vecItems;
    };

    void FindObjects(SDisplayObjectsSet& set, int nOrientation);
    void FillStep(const SItemDisplayObjectsSet& slot, const CKtvVariant* pStep, const SKtvPokerMissionPhaseRecord& phase);
    void OpenFullView();
    bool HandleLoaderNotice(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    void TakeRecord();
    // The returned pointer keeps the record alive while the caller works with it, and must be
    // tested for null.
    std::shared_ptr<CKtvPokerMissionRecord> Record() const { return m_wpRecord.lock(); }

    // Also serves Create as the sign that the page has been created.
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    IPromotionProviderItem* m_pItem = nullptr;
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapSets;
    // Points into m_mapSets, so an entry must not be erased while it is the current one.
    SDisplayObjectsSet* m_pSet = nullptr;
    CKtvVariant m_aDefinitions[2];
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strPageId;
    CKtvObject* m_pDefinitions = nullptr;
    // Kept after Create because FindObjects reads the child patterns from it for each orientation.
    CKtvVariant m_configuration;
    TKtvString<char> m_strDescriptionPrefix;
    TKtvString<char> m_strLastJurisdiction;
    // This and m_pToken are plain pointers taken from a database that Create does not hold on to,
    // so its tables must outlive the page.
    IKtvPokerDBMissionsTable* m_pMissionsTable = nullptr;
    IKtvPokerTokenData* m_pToken = nullptr;
    std::weak_ptr<CKtvPokerMissionRecord> m_wpRecord;
    uint32_t m_uMissionId = 0;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_upLoader;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<CTeamCollectorPromoFullViewPopup> m_spPopup;
    // Counts from 1; -1 means none chosen yet, which GetCurrentDetailsPage turns into -2.
    int32_t m_nCurrentPhase = -1;
    char m_cFirstAbbreviation = 'A';
    teamcollector::SLook m_look;
};

} // namespace ktvpokerlib
