/*
 * Declares a promotions page that holds its display objects in sets keyed by stage, with a
 * separate pointer to the set in use. The window reaches it through the IPromotionPagesView
 * overrides: requests for the context page and for a details page both end in Show(true), and
 * GetVisible answers from m_bVisible. Assigning, updating and the button handlers are protected
 * virtual steps, while the sets, the item pointers and the expanded flag are private.
 */
#pragma once
// The promotions window's page of the bonus-time promotion: the prizes its rounds bring (collapsible), the themed
// description, games played of games needed, unplayed rounds with a button that plays them, a button to an
// eligible game, the expiry and the read-more link. It only reads the promotion item.

#include <map>
#include <memory>

#include "pokerlib/ui/promotions/IPromotionPagesView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CImage;
class CScrollLayout;
class ITextField;
} // namespace libzarn

namespace ktvpokerlib {

class IBonusTimePromotionProviderItem;

class CBonusTimePromoViewPage : public IPromotionPagesView {
public:
    static constexpr int ZRM_KTVPOKERLIB_SELECT_ZENTRIX_GAME = 110208;
    static constexpr int ZRM_KTVPOKERLIB_PROMO_GAME_LAUNCH = 110270;
    static constexpr int ZRM_KTVPOKERLIB_BONUSTIME_PROMO_UPDATED = 108749;
    static constexpr const char* DEFAULT_CONTAINER_DEF_PREFIX = "defBonusTimePromoView";

    CBonusTimePromoViewPage();
    ~CBonusTimePromoViewPage() override;
    // Copying is deleted because the page owns its sets through unique_ptr and m_pCurrentSet
    // refers to one of them; a copied pointer would lead to the other page's set.
    CBonusTimePromoViewPage(const CBonusTimePromoViewPage&) = delete;
    CBonusTimePromoViewPage& operator=(const CBonusTimePromoViewPage&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& pagesContainer,
                CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void ShowContextPage() override { Show(true); }
    // The page number is ignored and the result of Show is dropped, so the caller cannot tell
    // whether the page was already showing.
    void ShowDetailsPage(int) override { Show(true); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void SetPromotionProviderItem(IPromotionProviderItem* pItem) override;
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    // The read-more link of a configured base id for the item's theme.
    static TKtvString<char> ReadMoreLinkId(const TKtvString<char>& strBase, const TKtvString<char>& strTheme,
                                           const TKtvString<char>& strDefaultTheme);

protected:
    // The shared_ptr members share ownership of their objects. The raw image, scroll and text
    // pointers own nothing and must not be used once their display objects are gone; they start as
    // null, so a child that was not found can be told from one that was.
    struct SDisplayObjectsSet {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        libzarn::CScrollLayout* pScroll = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spButtonExpandPrizes;
        libzarn::CImage* pExpandIndicator = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spPrizesContainer;
        libzarn::ITextField* pPrizes = nullptr;
        libzarn::ITextField* pDescription = nullptr;
        libzarn::ITextField* pProgress = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spButtonPlayEligibleGame;
        std::shared_ptr<libzarn::IDisplayObject> spBrokenGamesContainer;
        libzarn::ITextField* pBrokenGames = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spButtonPlayBrokenGames;
        libzarn::ITextField* pExpired = nullptr;
        std::shared_ptr<libzarn::IDisplayObject> spReadMore;
        // The display objects behind the text members, for their visibility.
        std::shared_ptr<libzarn::IDisplayObject> spPrizesObject;
        std::shared_ptr<libzarn::IDisplayObject> spProgressObject;
    };

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void UpdateViewData();
    virtual void UpdatePrizesContainerVisibility();
    virtual void OnButtonExpandPrizesLButtonUp(libzarn::IDisplayObject* pButton);
    virtual void OnButtonPlayEligibleGameLButtonUp(libzarn::IDisplayObject* pButton);
    virtual void OnButtonPlayBrokenGamesLButtonUp(libzarn::IDisplayObject* pButton);
    virtual void ResetTextFields();

private:
    // Not virtual and private: a subclass may replace AssignObjects but cannot call these two.
    void AssignChildren(SDisplayObjectsSet& set, int nOrientation);
    void AssignReadMoreLink(SDisplayObjectsSet& set);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_configuration;
    IPromotionProviderItem* m_pGenericItem = nullptr;
    IBonusTimePromotionProviderItem* m_pItem = nullptr;
    // The unique_ptr gives a set a fixed address, so m_pCurrentSet stays valid while further
    // stages are added; it dangles if its own entry is erased.
    std::map<libzarn::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_mapSets;
    SDisplayObjectsSet* m_pCurrentSet = nullptr;
    bool m_bExpanded = false;
};

} // namespace ktvpokerlib
