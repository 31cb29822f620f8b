#pragma once
// The one page object the promotions window keeps for every "missions..." item: the phase list and a page switch
// of phase details pages fed by two reused pages. It opens on the first phase not completed; a phase clicked in
// the list (111248) slides its details in. Posts 111245 when a details page became visible, 111244 for the list.

#include <cstdint>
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

class CGenericMissionsPromoViewContextPage;
class CGenericMissionsPromoViewDetailsPage;
class CKtvPokerMissionRecord;
class IKtvPokerAppDB;
class IKtvPokerDBMissionsTable;

class CGenericMissionsPromoViewPages : public IPromotionPagesView {
public:
    // Feeds the page switch: the mission's phases, each shown by one of the two details pages.
    class CPageSwitchAdapter : public libzarn::IPageSwitchAdapter {
    public:
        explicit CPageSwitchAdapter(CGenericMissionsPromoViewPages* pPages) : m_pPages(pPages) {}
        int GetPagesCount() override;
        std::shared_ptr<libzarn::IDisplayObject> GetPageContainerInstance(int index) override;
        void DetachPage(int index, const std::shared_ptr<libzarn::IDisplayObject>& page) override;
        // The pages are going: a page switch that still holds the adapter gets nothing from it.
        void Detach() { m_pPages = nullptr; }

    private:
        CGenericMissionsPromoViewPages* m_pPages;
    };

    CGenericMissionsPromoViewPages();
    ~CGenericMissionsPromoViewPages() override;
    CGenericMissionsPromoViewPages(const CGenericMissionsPromoViewPages&) = delete;
    CGenericMissionsPromoViewPages& operator=(const CGenericMissionsPromoViewPages&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Create(IPromotionProviderItem* pItem, const std::shared_ptr<libzarn::IDisplayObject>& pagesContainer,
                CKtvObject* pDefinitions) override;
    void SetPromotionProviderItem(IPromotionProviderItem* pItem) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void ShowContextPage() override { (void)ShowContextPageWithResult(); }
    void ShowDetailsPage(int nIndex) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    bool HasContextView() const override { return PhaseCount() >= 2; }
    bool IsContextViewVisible() const override;
    int GetViewPagesCount() const override;
    int GetCurrentDetailsPage() const override { return m_nCurrentDetailsPage; }
    int GetCompletedProgressItemNo() const override;
    bool GetProgressiveDetailPagesAbbreviations(std::vector<TKtvString<char>>& out) const override;
    bool GetPageBannerDefinition(CKtvVariant& out) override;

    // False only when the phase list cannot be made.
    bool ShowContextPageWithResult();

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual CGenericMissionsPromoViewDetailsPage* CreateNewDetailsPageInstance();
    virtual void OnPrevPageTweenCompleted(const CKtvVariant& flag);
    virtual void OnNextPageTweenStarted(const CKtvVariant& flag);
    virtual void OnNextPageTweenCompleted(const CKtvVariant& flag);
    virtual void ShowStartupPage();
    virtual void HideExistedDetailsPages();
    virtual void ResetDetailsPagesRelatedStuff();

    // For tests and the window.
    uint32_t GetMissionId() const { return m_uMissionId; }
    CGenericMissionsPromoViewContextPage* GetContextPage() const { return m_upContextPage.get(); }
    CGenericMissionsPromoViewDetailsPage* GetSlotPage(int nSlot) const;
    int GetSlotIndex(int nSlot) const { return m_upPager->GetSlotIndex(nSlot); }
    int GetCurrentSlot() const { return m_nCurrentSlot; }

protected:
    // The juggler the slides run on: the stage's window's.
    virtual libzarn::IJuggler* GetTransitionJuggler() const;

private:
    struct __SDisplayObjectsSet__ {
        std::weak_ptr<libzarn::IDisplayObject> wpRoot;
        std::weak_ptr<libzarn::IDisplayObject> wpPageSwitch;
    };

    int PhaseCount() const;
    void ReadRecord();
    libzarn::IPageSwitch* PageSwitch() const;
    std::shared_ptr<libzarn::IDisplayObject> PageSwitchObject() const;
    std::shared_ptr<libzarn::IDisplayObject> ContextContainer() const;
    void PostToStage(int nId);
    void OnPageChangeCompleted(int nIndex);
    void OnPagerEvent(CPromoContextDetailsPager::EEvent eEvent, bool bFlag);
    std::shared_ptr<libzarn::IDisplayObject> PageForIndex(int nIndex);

    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootId;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_customDefData;
    TKtvString<char> m_strContainerDefPrefix;
    uint32_t m_uMissionId = 0;
    IPromotionProviderItem* m_pItem = nullptr;
    TKtvStageRecords<__SDisplayObjectsSet__> m_records;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::unique_ptr<CPromoContextDetailsPager> m_upPager;
    std::unique_ptr<CGenericMissionsPromoViewContextPage> m_upContextPage;
    std::vector<std::unique_ptr<CGenericMissionsPromoViewDetailsPage>> m_vecDetailsPages;
    int m_nCurrentSlot = -1;
    int m_nCurrentDetailsPage = -1;
    std::shared_ptr<CPageSwitchAdapter> m_spAdapter;
    std::shared_ptr<IKtvPokerAppDB> m_spDatabase;
    IKtvPokerDBMissionsTable* m_pMissionsTable = nullptr;
    std::shared_ptr<CKtvPokerMissionRecord> m_spRecord;
    bool m_bSavedPageSwitchVisible = false;
    int m_nSavedDetailsPage = -1;
};

} // namespace ktvpokerlib
