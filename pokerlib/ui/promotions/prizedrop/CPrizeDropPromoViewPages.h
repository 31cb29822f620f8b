#pragma once
// The prize drop promotion's page: one row per prize tier (icon, dropped of total, games that count, prize), the
// end date and a read-more link, built per stage from the page definitions and filled from the prize drop table.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/SColor.h"
#include "pokerlib/ui/promotions/IPromotionPagesView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvAppGlobalThemeService;
class IKtvPokerDBPrizeDropPromoTable;

class CPrizeDropPromoViewPages : public IPromotionPagesView {
public:
    static constexpr int ZRM_KTVPOKERLIB_PRIZE_DROP_PROMO_UPDATED = 108712;
    static constexpr const char* DEFAULT_DEFINITION_PREFIX = "defPrizeDropPromoView";
    static constexpr const char* DEFAULT_VARIABLES_KEY = "variablesPrizeDropPromoView";
    static constexpr const char* EXPIRE_FORMAT = "%Y-%m-%d  %H:%M";

    // The objects of one tier row; each may be missing.
    struct __SItemDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRow;
        std::shared_ptr<libzarn::IDisplayObject> spProgress;
        std::shared_ptr<libzarn::IDisplayObject> spInfo;
        std::shared_ptr<libzarn::IDisplayObject> spGamesTitle;
        std::shared_ptr<libzarn::IDisplayObject> spGamesValue;
        std::shared_ptr<libzarn::IDisplayObject> spRewardTitle;
        std::shared_ptr<libzarn::IDisplayObject> spRewardValue;
    };
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spReadMore;
        std::shared_ptr<libzarn::IDisplayObject> spExpiredText;
        std::vector<__SItemDisplayObjectsSet__> vecItems;
    };

    // Looks up the theme service.
    CPrizeDropPromoViewPages();
    ~CPrizeDropPromoViewPages() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    // False without item, definitions, container or its id, when created before or without a landscape layout.
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void ShowContextPage() override { Show(true); }
    void ShowDetailsPage(int) override { Show(true); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    // The item is kept by id and looked up again when needed.
    void SetPromotionProviderItem(IPromotionProviderItem* pItem) override;
    bool GetPageBannerDefinition(CKtvVariant& definition) override;

    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateViewData();
    virtual void UpdateTierData(size_t nRow);

private:
    IPromotionProviderItem* ResolveItem() const;
    void ReadVariables(CKtvObject& definitions, const TKtvString<char>& strKey);
    void FillSet(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    TKtvString<char> Text(const char* pszKey) const;

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    bool m_bCreated = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    CKtvVariant m_varDefinitions[2];
    TKtvString<char> m_strItemId;
    IKtvAppGlobalThemeService* m_pTheme = nullptr;
    std::vector<libzarn::SColor> m_vecItemWidgetColors;
    libzarn::SColor m_clrValues{0xFFFFFFFFu};
    libzarn::SColor m_clrValuesDisabled{0xFF999999u};
    libzarn::SColor m_clrHeaders{0xFF3AAA35u};
    libzarn::SColor m_clrHeadersDisabled{0x803AAA35u};
    libzarn::SColor m_clrPrize{0xFFF6D63Fu};
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    IKtvPokerDBPrizeDropPromoTable* m_pTable = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
};

} // namespace ktvpokerlib
