/*
 * Declares a promotions page whose context and details entry points both end in Show(true), so one
 * visible state serves the two. Display objects are grouped in one SObjects set per
 * libzarn::IStage, and m_pObjects refers to one such set at a time. Tournament values take a
 * separate path: TourInfoFrom turns a variant into an STourInfo, and m_mapTourInfo keeps such
 * records under a text key. Stage, item, definitions and localizer are plain pointers, so those
 * objects must outlive their use here.
 */
#pragma once
// The cup series' page in the promotions window: an accordion of items, detail blocks with each stage's tournament
// (date, buy-in, players, bounty), buttons opening the cup's tournament schedule, and a header button opening the
// full view.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "pokerlib/ui/promotions/IPromotionPagesView.h"

namespace libzarn {
class CLangLocalizer;
}

namespace ktvpokerlib {

class CCachedAssetsLoadingHelper;
class CFrenchCupPromoFullViewPopup;
class CKtvPokerCurrencyFormatter;

class CFrenchCupPromoViewPage : public IPromotionPagesView {
public:
    static constexpr const char* PROVIDER_ID = "frenchcup";
    static constexpr int ZRM_KTVPOKERLIB_FRENCH_CUP_POPUP = 110299;

    // One stage's tournament as the detail blocks show it; zero where the record lacks the value.
    struct STourInfo {
        int64_t nBuyIn = 0;
        int64_t nStartTime = 0;
        int32_t nMaxPlayers = 0;
        int64_t nBounty = 0;
    };
    static STourInfo TourInfoFrom(const CKtvVariant& tournament);

    CFrenchCupPromoViewPage();
    // Needs its body where CCachedAssetsLoadingHelper is a complete type: m_upLoader is a
    // unique_ptr to a class that is only forward-declared here, and deleting it inline would not
    // compile.
    ~CFrenchCupPromoViewPage() override;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void ShowContextPage() override { Show(true); }
    // The index is dropped, so ShowDetailsPage(3) does exactly what ShowContextPage() does.
    void ShowDetailsPage(int) override { Show(true); }
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    void SetPromotionProviderItem(IPromotionProviderItem* pItem) override { m_pItem = pItem; }
    // The configured id, or -1 when it is one of the ids that act (never posted from configuration).
    int GetCustomButtonMessageId() const override;
    const TKtvString<char>& GetCustomButtonLabelText() const override;
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    virtual void AssignObjects(libzarn::IStage* pStage, int nOrientation);
    virtual void SetupDetailedInfoTexts();

    int GetExpandedItem() const { return m_nExpanded; }
    // Lends the popup without sharing ownership: null while m_spPopup is empty, and good only as
    // long as some shared_ptr holds the popup.
    CFrenchCupPromoFullViewPopup* GetFullViewPopup() const { return m_spPopup.get(); }

private:
    struct SItem {
        std::shared_ptr<libzarn::IDisplayObject> spContainer;
        std::shared_ptr<libzarn::IDisplayObject> spContent;
        std::shared_ptr<libzarn::IDisplayObject> spIndicator;
    };
    struct SDetail {
        std::shared_ptr<libzarn::IDisplayObject> spDate;
        std::shared_ptr<libzarn::IDisplayObject> spBuyIn;
        std::shared_ptr<libzarn::IDisplayObject> spPlayers;
        std::shared_ptr<libzarn::IDisplayObject> spBounty;
    };
    struct SObjects {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spOpenFullView;
        std::shared_ptr<libzarn::IDisplayObject> spSeeTournaments;
        std::shared_ptr<libzarn::IDisplayObject> spSeeQualifiers;
        std::shared_ptr<libzarn::IDisplayObject> spLogo;
        std::vector<SItem> vecItems;
        // Ordered by the address of the key object, since shared_ptr compares the stored pointers,
        // so iteration does not follow the order of the layout.
        std::map<std::shared_ptr<libzarn::IDisplayObject>, SDetail> mapDetails;
    };

    void ReadConfiguration(const CKtvVariant& configuration);
    void FindObjects(SObjects& objects, int nOrientation);
    const STourInfo* TourInfo(const TKtvString<char>& strStage);
    void FillDetail(const SDetail& detail, const STourInfo& info);
    // Takes an unsigned index, so the -1 that m_nExpanded starts with has to be tested first: as
    // size_t it becomes the largest value, far past the end of vecItems.
    void SetItemOpen(size_t nIndex, bool bOpen);
    void ToggleItem(size_t nIndex);
    void OpenFullView();
    void OpenSchedule();
    bool HandleLoaderNotice(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    int OnVisibleMessage(libzarn::IDisplayObject* pSender, int nMessageId);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    bool m_bCreated = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    CKtvVariant m_configuration;
    CKtvVariant m_aDefinitions[2];
    int32_t m_nExpanded = -1;
    float m_fRotationToOpen = 0.0f;
    float m_fRotationToClose = 180.0f;
    CKtvVariant m_quarterFinalTags;
    CKtvVariant m_finalTags;
    CKtvVariant m_scheduleTags;
    TKtvString<char> m_strLabelLangId;
    // Mutable so that const methods may write it; GetCustomButtonLabelText is const and returns a
    // reference, which needs a string that outlives the call.
    mutable TKtvString<char> m_strLabel;
    int m_nHeaderMessageId = ZRM_KTVPOKERLIB_FRENCH_CUP_POPUP;
    IPromotionProviderItem* m_pItem = nullptr;
    CKtvObject* m_pDefinitions = nullptr;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<CKtvPokerCurrencyFormatter> m_spFormatter;
    std::unique_ptr<CCachedAssetsLoadingHelper> m_upLoader;
    std::shared_ptr<CFrenchCupPromoFullViewPopup> m_spPopup;
    std::map<TKtvString<char>, STourInfo> m_mapTourInfo;
    std::map<libzarn::IStage*, std::unique_ptr<SObjects>> m_mapObjects;
    // A plain pointer, so it has to be cleared or moved on before the set it refers to is erased
    // from m_mapObjects.
    SObjects* m_pObjects = nullptr;
};

} // namespace ktvpokerlib
