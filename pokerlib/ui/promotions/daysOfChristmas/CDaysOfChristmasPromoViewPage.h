/*
 * Declares a page that its window drives through IPromotionPagesView: Create receives the provider
 * item, container and definitions, Show and the two orientation calls change what is on stage, and
 * OnMessage takes in notices. The display objects are grouped in sets keyed by stage, and the
 * private Fill methods take the cards they work on from such a group. AssignObjects and the Update
 * methods are virtual, so a derived page can replace a single step of the refresh. The tables,
 * loader and popup are members, shared by all of these steps.
 */
#pragma once
// The advent calendar's page in the promotions window: day cards from today's mission on, the running week's
// weekly mission, the additional missions unlocked by completed days, the end time and the full view popup.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "pokerlib/ui/promotions/IPromotionPagesView.h"
#include "pokerlib/ui/promotions/daysOfChristmas/CalendarViewTools.h"

namespace libzarn {
class CLangLocalizer;
}

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class CDaysOfChristmasPromoFullViewPopup;
class CKtvPokerMissionRecord;
class IKtvPokerDBMissionsCampaignsTable;
class IKtvPokerDBMissionsTable;
class IPromotionProviderItem;

class CDaysOfChristmasPromoViewPage : public IPromotionPagesView {
public:
    static constexpr const char* PROVIDER_ID = "daysOfChristmas";
    static constexpr const char* PROVIDER_ID_FR = "daysOfChristmasFr";
    static constexpr int ZRM_KTVPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW = 110271;
    static constexpr const char* FULL_VIEW_CONTAINER_ID = "daysOfChristmasFullViewPopup";

    CDaysOfChristmasPromoViewPage();
    // Must be defined where CCachedAssetsLoadingHelper is a complete type, because m_upLoader
    // deletes it. Defaulting the destructor in this header, which only forward declares the
    // helper, would not compile.
    ~CDaysOfChristmasPromoViewPage() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void ShowContextPage() override { Show(true); }
    // The argument is ignored, so details and context requests both end in the same Show(true).
    // Its result is dropped as well.
    void ShowDetailsPage(int) override { Show(true); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // Only swaps the pointer: nothing is read from the new item and nothing is redrawn here. The
    // page does not own the item.
    void SetPromotionProviderItem(IPromotionProviderItem* pItem) override { m_pItem = pItem; }
    // The configured id, or -1 when it is one of the ids that act (never posted from configuration).
    int GetCustomButtonMessageId() const override;
    const TKtvString<char>& GetCustomButtonLabelText() const override;
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateViewData();
    virtual void UpdateAdditionalMissionsData(int64_t nActiveMissionId, const CKtvVariant* pCampaign);
    virtual void UpdateWeeklyMissionsData(int64_t nActiveMissionId, const CKtvVariant* pCampaign);

    // Borrowed pointer, null while no popup is held. It does not extend the popup's life, so do
    // not keep it beyond the page's own reference.
    CDaysOfChristmasPromoFullViewPopup* GetFullViewPopup() const { return m_spPopup.get(); }

private:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spExpiredText;
        std::shared_ptr<libzarn::IDisplayObject> spReadMoreLayout;
        std::vector<calendars::SDayCard> vecDayItems;
        std::shared_ptr<libzarn::IDisplayObject> spWeeklyContainer;
        calendars::SMissionSlot weekly;
        std::vector<calendars::SMissionSlot> vecAdditionalMissions;
    };

    void FindObjects(SDisplayObjectsSet& set, int nOrientation);
    void FillFirstCard(const calendars::SDayCard& card, int64_t nActive, const CKtvVariant* pMission, int64_t nIndex);
    void FillFurtherCards(const CKtvVariant::VariantVector& vecMissions, int64_t nActive, int64_t nFirst, int64_t nIndex);
    void FillStepProgress(const calendars::SDayCard& card, int64_t nActive);
    void HideDayCards();
    void OpenFullView();
    bool HandleLoaderNotice(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    CKtvVariant m_aDefinitions[2];
    CKtvVariant m_configuration;
    TKtvString<char> m_strCampaignId;
    IPromotionProviderItem* m_pItem = nullptr;
    // Starts as the full view message, which therefore applies until another id is stored.
    int32_t m_nCustomButtonMessageId = ZRM_KTVPOKERLIB_DAYS_OF_CHRISTMAS_FULL_VIEW;
    TKtvString<char> m_strCustomButtonLabelId;
    // Mutable because GetCustomButtonLabelText is const yet returns a reference, which needs
    // storage that outlives the call.
    mutable TKtvString<char> m_strCustomButtonLabel;
    calendars::SCardColours m_colours;
    calendars::SWeeklyCounts m_weeklyCounts;
    // Owns the sets. Each sits behind a unique_ptr, so its address stays the same when other
    // stages are added.
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapSets;
    SDisplayObjectsSet* m_pSet = nullptr;
    IKtvPokerDBMissionsCampaignsTable* m_pCampaignsTable = nullptr;
    IKtvPokerDBMissionsTable* m_pMissionsTable = nullptr;
    // Weak, so the page does not keep the record alive; lock it and test the result before each
    // use.
    std::weak_ptr<CKtvPokerMissionRecord> m_wpMissionRecord;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_upLoader;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    CKtvObject* m_pDefinitions = nullptr;
    std::shared_ptr<CDaysOfChristmasPromoFullViewPopup> m_spPopup;
};

} // namespace ktvpokerlib
