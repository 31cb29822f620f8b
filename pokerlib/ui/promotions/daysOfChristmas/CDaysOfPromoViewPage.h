#pragma once
// The days-of-promo campaign's page in the promotions window: day cards from today's mission on with their step
// names and pictures from the texture services, the additional missions and the end time, all from the provider.

#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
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

class IPromotionProviderDaysOfPromo;
class IPromotionProviderItem;

class CDaysOfPromoViewPage : public IPromotionPagesView {
public:
    static constexpr const char* PROVIDER_ID = "daysofpromo";
    // Posted to the page's stage when a day picture it asked for has loaded: the next fill shows it.
    static constexpr int ZRM_KTVPOKERLIB_DAYS_OF_PROMO_DAY_PICTURE_LOADED = 110390;

    CDaysOfPromoViewPage();
    ~CDaysOfPromoViewPage() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void ShowContextPage() override { Show(true); }
    void ShowDetailsPage(int) override { Show(true); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // The day pictures are released when the window closes.
    void OnNotifyParentViewClosing() override;
    void SetPromotionProviderItem(IPromotionProviderItem* pItem) override { m_pItem = pItem; }
    int GetCustomButtonMessageId() const override { return 0; }
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateViewData();
    virtual void UpdateAdditionalMissionsData(int64_t nActiveMissionId, const std::shared_ptr<const CKtvVariant>& spCampaign);
    // Releases the day pictures requested so far; the next request registers them again under a new id.
    virtual void UnloadDayImages();

    int64_t GetDayImagesSubscriberId() const { return m_llDayImagesSubscriberId; }

private:
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spExpiredText;
        std::shared_ptr<libzarn::IDisplayObject> spReadMoreLayout;
        std::vector<calendars::SDayCard> vecDayItems;
        std::vector<calendars::SMissionSlot> vecAdditionalMissions;
    };

    void FindObjects(SDisplayObjectsSet& set, int nOrientation);
    // The picture of the campaign day from "daySymbolImages"; false when the day has none.
    IKtvPokerTextureServices::TextureCallbackPtr DayPictureCallback();
    bool SetDayPicture(const calendars::SDayCard& card, int64_t nDay);
    void FillFirstCard(const calendars::SDayCard& card, const CKtvVariant* pMission, int64_t nNow);
    void FillFurtherCards(const CKtvVariant::VariantVector& vecMissions, int64_t nDayOffset, int64_t nIndex, int64_t nNow);
    void ClearDayPictures();
    void HideDayCards();

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    CKtvVariant m_aDefinitions[2];
    CKtvVariant m_configuration;
    IPromotionProviderItem* m_pItem = nullptr;
    calendars::SCardColours m_colours;
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapSets;
    SDisplayObjectsSet* m_pSet = nullptr;
    IPromotionProviderDaysOfPromo* m_pProvider = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    CKtvObject* m_pDefinitions = nullptr;
    IKtvPokerTextureServices* m_pTextureServices = nullptr;
    int64_t m_llDayImagesSubscriberId = 0;
    CKtvVariant m_daySymbolImages;
    // Posts the picture-loaded message to the stage it was made for; made at the first request.
    IKtvPokerTextureServices::TextureCallbackPtr m_spDayPictureCallback;
    CKtvLifeToken m_lifeToken;
};

} // namespace ktvpokerlib
