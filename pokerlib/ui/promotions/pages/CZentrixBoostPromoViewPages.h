/*
 * Shows a boost promotion as a page whose objects are kept per stage and whose layout follows the
 * orientation. Create has to succeed first, since it supplies the definitions, child patterns,
 * colours, tiers and container id that the other calls use. Show and OnOrientationChanged then
 * take the same path: AssignObjects sets m_pObjects, UpdateViewData writes the expiry, and the
 * root is made visible. During an orientation change m_bVisible stays true while the old root is
 * hidden, and so carries the shown state over to the new stage.
 */
#pragma once
// The boost promotion's page in the promotions window: one item per available tier with its tinted icon and its
// info, games and reward texts following the language, a read-more link and the expiry date.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "pokerlib/ui/promotions/IPromotionPagesView.h"

namespace ktvpokerlib {

class IZentBoostPromotionProviderItem;

class CZentrixBoostPromoViewPages : public IPromotionPagesView {
public:
    static constexpr const char* PROVIDER_ID = "zentboost";

    CZentrixBoostPromoViewPages() = default;
    ~CZentrixBoostPromoViewPages() override = default;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void ShowContextPage() override { Show(true); }
    // The index is ignored, as this page has a single view.
    void ShowDetailsPage(int) override { Show(true); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void SetPromotionProviderItem(IPromotionProviderItem* pItem) override;
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateViewData();

private:
    // A stored item has a non-null spItem; the other pointers may be null when the layout lacks
    // that child.
    struct STierItem {
        std::shared_ptr<libzarn::IDisplayObject> spItem;
        std::shared_ptr<libzarn::IDisplayObject> spIcon;
        std::shared_ptr<libzarn::IDisplayObject> spInfo;
        std::shared_ptr<libzarn::IDisplayObject> spGames;
        std::shared_ptr<libzarn::IDisplayObject> spReward;
    };
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spReadMore;
        std::shared_ptr<libzarn::IDisplayObject> spExpiry;
        std::vector<STierItem> vecItems;
    };

    void ReadItemData(IPromotionProviderItem* pItem);
    void FillItems(SObjects& objects, int nOrientation);
    void FillText(libzarn::IDisplayObject* pText, const TKtvString<char>& strPrefix, int32_t nTier) const;

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    bool m_bCreated = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    // Slot 0 is portrait and slot 1 landscape, here and in m_aPatterns.
    CKtvVariant m_aDefinitions[2];
    std::vector<int32_t> m_vecTiers;
    TKtvString<char> m_strInfoPrefix;
    TKtvString<char> m_strGamesPrefix;
    TKtvString<char> m_strRewardPrefix;
    std::vector<libzarn::SColor> m_vecColours;
    CKtvVariant m_aPatterns[2];
    // Not owned: the item must stay alive for as long as the page refers to it.
    IPromotionProviderItem* m_pItem = nullptr;
    IZentBoostPromotionProviderItem* m_pBoostItem = nullptr;
    std::map<libzarn::IStage*, std::unique_ptr<SObjects>> m_mapObjects;
    // Null until AssignObjects has obtained a set, so users check it first.
    SObjects* m_pObjects = nullptr;
};

} // namespace ktvpokerlib
