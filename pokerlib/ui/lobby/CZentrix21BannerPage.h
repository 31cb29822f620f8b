/*
 * Declares the page's state and the message ids it sends and receives. The configuration members
 * are filled while the page is created, whereas the item pointers, the category and the eligible
 * game change with showing and messages. UpdatePromotionData turns that changing state into what
 * is visible, so it has to run after each change to it.
 */
#pragma once
// The multiplier-21 token promotion's banner page (banner type 4): the multipliers collected lately and the progress
// bar while tokens are collected for an eligible game, else static information; a click asks the lobby to open the
// promotion (111291). The promotion item is held only while the page is shown.

#include <memory>
#include <string>
#include <vector>

#include "pokerlib/ui/lobby/CKtvPokerLobbyPromoBannerPageBase.h"

namespace libzarn {
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class CZentrix21ProgressBarCtrl;
class IPromotionProviderItem;
class IPromotionProviderItemZentrix21;

class CZentrix21BannerPage : public CKtvPokerLobbyPromoBannerPageBase {
public:
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_SHOW_PROMOTION = 111291;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_SHOWN = 112206;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_SELECTED_GAME = 112205;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_BANNER_UPDATE = 112207;
    static constexpr int ZRM_KTVPOKERLIB_ZENTRIX21_PROMO_UPDATED = 109047;
    static constexpr int ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED = 108992;
    static constexpr int ZRM_KTVPOKERLIB_PROMO_BANNERS_CATEGORY_CHANGED = 110340;
    static constexpr const char* MULTIPLIER_CATEGORY = "zentrix";
    static constexpr const char* THEME_PROPERTY = "zentrix21";

    // A multiplier in hundredths as shown: "12.3x" for 1234, "2x" for 200.
    static std::string MultiplierText(int nHundredths);

    CZentrix21BannerPage();
    // Defined in the .cpp, where CZentrix21ProgressBarCtrl is a complete type; the unique_ptr
    // member could not delete it from this forward declaration.
    ~CZentrix21BannerPage() override;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void UpdatePromotionData();
    // False for a configuration that is not a map.
    virtual bool ReadConfiguration(const CKtvVariant& configuration);
    virtual bool IsPromoActive();

    const TKtvString<char>& GetGameTypeCategory() const { return m_strCategory; }
    bool HasProgressControl() const { return static_cast<bool>(m_upProgress); }

protected:
    bool ReadKindSettings() override;
    std::vector<const char*> ChildSuffixes() const override;
    std::shared_ptr<const CKtvVariant> BackgroundDescriptor(int nOrientation) override;
    bool IsAutoConfirmLoading() const override { return false; }
    void OnRootBuilt(const std::shared_ptr<libzarn::IDisplayObject>& spRoot) override;

private:
    struct SRecentMultiplierItem {
        std::shared_ptr<libzarn::IDisplayObject> spItem;
        // Points into the object held by spValueHolder and is null when the item has no text
        // field.
        libzarn::ITextField* pValue = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spValueHolder;
    };

    void SetVisible(const char* pszSuffix, bool bVisible) const;
    void ShowRecentMultipliers(const std::vector<int>& vecMultipliers);
    void FindItem();
    void ForgetItem();
    void SetCategory(const TKtvString<char>& strCategory);
    // Requires a valid m_pRecord, which it uses unchecked; OnMessage tests that and holds the
    // stage lock.
    int OnVisibleMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);

    bool m_bHideWhenNotActive = false;
    bool m_bDashboardBanner = false;
    bool m_bPromotionsViewBanner = false;
    TKtvString<char> m_strProgressCtrlObjectId;
    std::vector<std::shared_ptr<CKtvVariant>> m_vecBackgroundTextures;
    // Not owned. Both pointers are set by FindItem and cleared together by ForgetItem, so they
    // must be tested before use.
    IPromotionProviderItemZentrix21* m_pItem = nullptr;
    IPromotionProviderItem* m_pGenericItem = nullptr;
    TKtvString<char> m_strCategory;
    // Derived from m_strCategory; change both through SetCategory.
    bool m_bMultiplierCategory = false;
    bool m_bEligibleGame = false;
    std::unique_ptr<CZentrix21ProgressBarCtrl> m_upProgress;
    // True once creation was tried, even if it failed and m_upProgress is null.
    bool m_bProgressMade = false;
    // Not owned; used to resolve a configuration given by name.
    CKtvObject* m_pCreateDefinitions = nullptr;
    // One list per root, keyed by the record's address, so the records must stay where they are
    // while the page uses them.
    std::map<const SObjectsRecord*, std::vector<SRecentMultiplierItem>> m_mapRecentItems;
};

} // namespace ktvpokerlib
