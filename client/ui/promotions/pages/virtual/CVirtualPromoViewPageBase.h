#pragma once
// What the promotions window's pages of virtual promotions share: their definitions by prefix, one layout per stage
// built into the window's container, the read-more link, the promo information text rule and the window's questions.

#include <map>
#include <memory>
#include <vector>

#include "pokerlib/ui/promotions/IPromotionPagesView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {
class CDigitalDigitCell;
class IVirtualPromoPromotionProviderItem;
} // namespace ktvpokerlib

class CVirtualPromoViewPageBase : public ktvpokerlib::IPromotionPagesView {
public:
    static constexpr int ZRM_KTVPOKERLIB_SETTINGS_CHANGED = 108694;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_SCHEDULE_FILTERED_OPEN = 110250;
    static constexpr int ZRM_KTVPOKERLIB_PROMOTIONS_SHOW_ITEM = 110255;
    static constexpr int ZRM_KTVPOKERLIB_TOURNAMENT_LOBBY_OPEN = 110206;

    using Object = std::shared_ptr<libzarn::IDisplayObject>;

    // The objects of one stage; any but the root may be missing. Each page fills the ones it has.
    struct __SDisplayObjectsSet__ {
        Object spRoot;
        Object spReadMoreLayout;
        Object spButtonOpenLeaderboards;
        Object spButtonOpenTournaments;
        libzarn::ITextField* pButtonOpenTournamentsLabel = nullptr;
        libzarn::ITextField* pTextPromoInfo = nullptr;
        libzarn::ITextField* pTextPeriod = nullptr;
        libzarn::ITextField* pTextBuyInInfo = nullptr;
        libzarn::ITextField* pTextQualifierInfo = nullptr;
        libzarn::ITextField* pTextLeaderboardsInfo = nullptr;
        libzarn::ITextField* pTextDynamicActivationInfo = nullptr;
        libzarn::ITextField* pTextPhase1Period = nullptr;
        libzarn::ITextField* pTextPhase1TotalTours = nullptr;
        libzarn::ITextField* pTextPhase2Start = nullptr;
        libzarn::ITextField* pTextPhase2Qualifiers = nullptr;
        Object spContainerTourItems;
        std::vector<libzarn::ITextField*> vecTourItemTexts;
        std::vector<ktvpokerlib::CDigitalDigitCell*> vecPrizePoolDigits;
        // The objects behind the raw members, so that they live as long as the set.
        std::vector<Object> vecHeld;
    };

    explicit CVirtualPromoViewPageBase(const char* pszDefaultPrefix);
    ~CVirtualPromoViewPageBase() override;
    CVirtualPromoViewPageBase(const CVirtualPromoViewPageBase&) = delete;
    CVirtualPromoViewPageBase& operator=(const CVirtualPromoViewPageBase&) = delete;

    int OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&) override { return MESSAGE_PASSED_ON; }
    // False without item, container (or its id or stage), definitions or the virtual item, with a missing page
    // definition (the portrait one may be missing on the desktop), or when created before.
    bool Create(ktvpokerlib::IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& pagesContainer,
                CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void ShowContextPage() override { Show(true); }
    void ShowDetailsPage(int) override { Show(true); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void OnNotifyParentViewClosing() override {}
    void SetPromotionProviderItem(ktvpokerlib::IPromotionProviderItem*) override {}
    bool HasContextView() const override { return false; }
    bool IsContextViewVisible() const override { return false; }
    int GetViewPagesCount() const override { return 1; }
    int GetCurrentDetailsPage() const override { return -1; }
    bool HasProgressiveDetailsPages() const override { return false; }
    int GetCompletedProgressItemNo() const override { return -1; }
    bool GetProgressiveDetailPagesAbbreviations(std::vector<TKtvString<char>>&) const override { return false; }
    int GetCustomButtonMessageId() const override { return 0; }
    const CKtvVariant& GetCustomButtonMessageParams() const override { return EmptyVariant(); }
    const TKtvString<char>& GetCustomButtonLabelText() const override { return m_strEmpty; }
    const CKtvVariant& GetCustomButtonProperties() const override { return EmptyVariant(); }
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    const TKtvString<char>& GetRootId() const { return m_strRootId; }

protected:
    // The page's own keys and definitions, after the common ones were checked; false refuses the page.
    virtual bool ReadPageKeys(const CKtvVariant& customData, CKtvObject& definitions);
    // The definition prefix the page's layouts are named by.
    virtual TKtvString<char> DefinitionPrefix(const CKtvVariant& customData) const;
    // Called after the monetary flag, the set and the stage lock are in place on showing.
    virtual void OnShowing() {}
    virtual void OnHidden() {}
    virtual void UpdateViewData() {}
    // The series page reads the monetary flag after its objects are assigned; the others before.
    virtual bool ReadsMonetaryAfterAssign() const { return false; }
    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    // The children of a set whose root is known; the default finds the read-more layout by its suffix.
    virtual void AssignChildren(__SDisplayObjectsSet__& set);
    // A child of the root found by the root id followed by the suffix.
    Object Child(__SDisplayObjectsSet__& set, const char* pszSuffix);
    libzarn::ITextField* TextChild(__SDisplayObjectsSet__& set, const char* pszSuffix);
    // Held text field of an object; null for one without the text interface.
    static libzarn::ITextField* HeldText(__SDisplayObjectsSet__& set, const Object& spObject);
    // The read-more layout opens the item's link through the application's listener.
    void AttachReadMore(const Object& spLayout);
    // The container's text-field children, in child order.
    static void CollectTourItemTexts(__SDisplayObjectsSet__& set);
    // Language id or plain text by the monetary flag, from the four keys of the custom data.
    void ApplyPromoInfoText(libzarn::ITextField* pText) const;
    static TKtvString<char> StringKey(const CKtvVariant& map, const char* pszKey);
    static void SetTextVisible(libzarn::ITextField* pText, bool bVisible);
    // The item's "tags" property, read again at each showing.
    void ReadSeriesTags();
    // A language, or a time-zone setting, changed.
    static bool IsTextRefresh(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    bool m_bMonetary = true;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    CKtvVariant m_varPageDefinitions[2];
    CKtvObject* m_pDefinitions = nullptr;
    ktvpokerlib::IPromotionProviderItem* m_pItem = nullptr;
    ktvpokerlib::IVirtualPromoPromotionProviderItem* m_pVirtualItem = nullptr;
    TKtvString<char> m_strLangIdPromoInfoText;
    TKtvString<char> m_strPromoInfoText;
    TKtvString<char> m_strLangIdPromoInfoTextNonMonetary;
    TKtvString<char> m_strPromoInfoTextNonMonetary;
    bool m_bHasTags = false;
    CKtvVariant m_varTags;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;

private:
    bool ReadDefinitions(const TKtvString<char>& strPrefix, CKtvObject& definitions);

    const char* m_pszDefaultPrefix;
    TKtvString<char> m_strEmpty;
};
