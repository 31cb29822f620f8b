#pragma once
// The pages of the "leaderboard" promotion in the promotions window: the list of the player's leaderboards and a
// page switch of details pages, one leaderboard per page, fed by two reused details pages. A click in the list
// slides the standings in; going back slides the list in again. Posts 111245 when a details page became the
// visible one and 111244 when the list is back.

#include <array>
#include <memory>
#include <vector>

#include "framework/displayobj/pages/IPageSwitchAdapter.h"
#include "pokerlib/ui/controls/TKtvStageRecords.h"
#include "pokerlib/ui/promotions/IPromotionPagesView.h"
#include "pokerlib/ui/promotions/leaderboards/CPromoContextDetailsPager.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IJuggler;
class IPageSwitch;
} // namespace libzarn

namespace ktvpokerlib {

class CLeaderboardsPromoViewContextPage;
class CLeaderboardsPromoViewDetailsPage;

class CLeaderboardsPromoViewPages : public IPromotionPagesView {
public:
    // Feeds the page switch: the leaderboards of the list, each shown by one of the two details pages.
    class CPageSwitchAdapter : public libzarn::IPageSwitchAdapter {
    public:
        explicit CPageSwitchAdapter(CLeaderboardsPromoViewPages* pPages) : m_pPages(pPages) {}
        int GetPagesCount() override;
        std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int index) override;
        void DetachPage(int index, const std::shared_ptr<libzarn::IDisplayObject>& page) override;
        // The pages are going: a page switch that still holds the adapter gets nothing from it.
        void Detach() { m_pPages = nullptr; }

    private:
        CLeaderboardsPromoViewPages* m_pPages;
    };

    static constexpr const char* PROVIDER_ID = "leaderboard";

    CLeaderboardsPromoViewPages();
    ~CLeaderboardsPromoViewPages() override;
    CLeaderboardsPromoViewPages(const CLeaderboardsPromoViewPages&) = delete;
    CLeaderboardsPromoViewPages& operator=(const CLeaderboardsPromoViewPages&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& pagesContainer,
                CKtvObject* pDefinitions) override;
    void SetPromotionProviderItem(IPromotionProviderItem* pItem) override { m_pItem = pItem; }
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void ShowContextPage() override { (void)ShowContextPageWithResult(); }
    void ShowDetailsPage(int nIndex) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    bool HasContextView() const override { return true; }
    bool IsContextViewVisible() const override;
    int GetViewPagesCount() const override;
    int GetCurrentDetailsPage() const override { return m_nCurrentDetailsPage; }
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    // False only when the list page cannot be made.
    bool ShowContextPageWithResult();

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void OnPrevPageTweenCompleted(const CKtvVariant& flag);
    virtual void OnNextPageTweenStarted(const CKtvVariant& flag);
    virtual void OnNextPageTweenCompleted(const CKtvVariant& flag);
    virtual CLeaderboardsPromoViewDetailsPage* CreateNewDetailsPageInstance();
    virtual void ResetContextPageToInitialState();

    // For tests and the window: the list page and a slot's details page (null when none).
    CLeaderboardsPromoViewContextPage* GetContextPage() const { return m_upContextPage.get(); }
    CLeaderboardsPromoViewDetailsPage* GetSlotPage(int nSlot) const;
    int GetCurrentSlot() const { return m_nCurrentSlot; }
    int GetCreatedDetailsPagesCount() const { return m_nCreatedDetailsPages; }

protected:
    // The juggler the slides run on: the stage's window's.
    virtual libzarn::IJuggler* GetTransitionJuggler() const;

private:
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpPageSwitch;
    };

    bool CreateContextPage();
    libzarn::IPageSwitch* PageSwitch() const;
    std::shared_ptr<libzarn::IDisplayObject> PageSwitchObject() const;
    std::shared_ptr<libzarn::IDisplayObject> ContextContainer() const;
    void PostToStage(int nId);
    int LeaderboardsCount() const;
    void OnPageChangeCompleted(int nIndex);
    void OnPagerEvent(CPromoContextDetailsPager::EEvent eEvent, bool bFlag);
    std::shared_ptr<libzarn::IDisplayObject> PageForIndex(int nIndex);
    void ShowSlides(int nIndex);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_customDefData;
    TKtvString<char> m_strContainerDefPrefix;
    IPromotionProviderItem* m_pItem = nullptr;
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::unique_ptr<CLeaderboardsPromoViewContextPage> m_upContextPage;
    std::vector<std::unique_ptr<CLeaderboardsPromoViewDetailsPage>> m_vecDetailsPages;
    std::vector<bool> m_vecSavedSlotVisibility;
    int m_nCurrentSlot = -1;
    int m_nCurrentDetailsPage = -1;
    bool m_bContextShowing = false;
    // Set by a disconnection: the next show displays the list whatever is shown when the pages are hidden.
    bool m_bListAfterDisconnection = false;
    int m_nCreatedDetailsPages = 0;
    std::unique_ptr<CPromoContextDetailsPager> m_upPager;
    std::shared_ptr<CPageSwitchAdapter> m_spAdapter;
    bool m_bSavedPageSwitchVisible = false;
};

} // namespace ktvpokerlib
