#pragma once
// A bundle category page of the bonus shop: the handed bundles as a sorted grid of priced tiles over the player's
// bonus points; a click on a tile the points cover posts the buy-bundle message with that bundle's id.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "client/lobby/bonusShop/IBonusShopBundlesCategoryView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class CListView;
class CTextField;
} // namespace libzarn
namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class IKtvPokerDBBalanceTable;
} // namespace ktvpokerlib

class CBonusShopBundlesListViewDataProvider;

class CBonusShopBundlesViewPage : public IBonusShopBundlesCategoryView {
public:
    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        libzarn::IDisplayObject* pPageContainer = nullptr;
        libzarn::CListView* pBundlesList = nullptr;
        libzarn::CTextField* pTextBonusPoints = nullptr;
        libzarn::IDisplayObject* pButtonClose = nullptr;
    };
    // One shown bundle. The price is kept as read (64 bits): one outside 0 .. INT32_MAX is never affordable. The
    // filter value, name and cash-game fields are filled by the pages that show them.
    struct __SBundleItemData__ {
        uint32_t uBundleId = 0;
        int64_t llValue = 0;
        int64_t llPrice = 0;
        uint32_t uFilterValue = 0;
        TKtvString<char> strName;
        int64_t llStakeAmount = 0;
        int32_t nRequiredTurnover = 0;
        std::vector<uint32_t> vecCashGameIds;
        TKtvString<char> strGamesText;
        TKtvString<char> strTicketName;

        bool IsAffordable(int64_t llPoints) const { return llPrice >= 0 && llPrice <= INT32_MAX && llPoints >= llPrice; }
    };
    struct __SFilterItemData__ {
        TKtvString<char> strName;
        uint32_t uMask = 0;
    };

    CBonusShopBundlesViewPage();
    ~CBonusShopBundlesViewPage() override;
    CBonusShopBundlesViewPage(const CBonusShopBundlesViewPage&) = delete;
    CBonusShopBundlesViewPage& operator=(const CBonusShopBundlesViewPage&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    libzarn::IDisplayObject* GetPageContainerDispObject() override;
    const TKtvString<char>& GetPageTitle() override { return CKtvVariant::ms_strEmpty; }
    const TKtvString<char>& GetPageThumbnail() override { return CKtvVariant::ms_strEmpty; }
    void SetCreationParams(const CKtvVariant& params) override { m_varCreationParams = CKtvVariant().CopyFrom(params); }
    void SetShowParams(const CKtvVariant& params) override { m_varShowParams = CKtvVariant().CopyFrom(params); }
    bool IsBannersCarouselAvailable() override { return false; }
    void ShowBannersCarousel(bool /*bShow*/) override {}
    // Pages that keep a list ignore the same list of the same generation; the others rebuild a shown page.
    void ShowBundles(const Bundles* pBundles, uint64_t uGeneration) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void SetupPredefinedFilters();
    virtual void UpdateBundlesData();
    virtual void UpdateBonusPointsBalance();
    // The page's stage lock, which guards the bundle items, the bonus points and the provider's state.
    virtual void LockBundlesData();
    virtual void UnlockBundlesData();

    // Read only between LockBundlesData and UnlockBundlesData.
    const std::vector<__SBundleItemData__>& GetBundleItems() const { return m_vecBundleItems; }
    int64_t GetBonusPoints() const { return m_llBonusPoints; }
    ktvpokerlib::CKtvPokerCurrencyFormatter* GetCurrencyFormatter() const { return m_spFormatter.get(); }
    libzarn::CLangLocalizer* GetLocalizer() const { return m_pLocalizer; }
    const std::vector<__SFilterItemData__>& GetPredefinedFilters() const { return m_vecPredefinedFilters; }
    bool ArePredefinedFiltersReady() const { return m_bPredefinedFiltersReady; }
    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    const std::shared_ptr<CBonusShopBundlesListViewDataProvider>& GetProvider() const { return m_spProvider; }

protected:
    // What a page kind requires of its creation data, reads and does.
    virtual std::shared_ptr<CBonusShopBundlesListViewDataProvider> CreateProvider() = 0;
    virtual bool RequiresBundleType() const { return true; }
    // Inclusive tags: 0 not read, 1 stored, 2 a non-empty array required.
    virtual int InclusiveTagsRule() const { return 0; }
    virtual bool HasPredefinedFilters() const { return false; }
    virtual bool ForgetsFiltersOnDisconnect() const { return false; }
    // Whether the same list of the same generation is ignored.
    virtual bool KeepsSameSource() const { return false; }
    virtual bool RebuildsOnBundlesUpdate() const { return true; }
    virtual bool ForgetsSourceOnHide() const { return false; }
    virtual bool FindsBonusPointsText() const { return false; }
    virtual bool FindsCloseButton() const { return false; }
    // Fills what the page kind adds to an item read from the bundle and its first item (null for a null first
    // item); false leaves the bundle out.
    virtual bool CompleteItem(const CKtvVariant& bundle, const CKtvVariant* pFirstItem, __SBundleItemData__& item);
    // The order of the rebuilt items; by price, then value.
    virtual void SortItems(std::vector<__SBundleItemData__>& vecItems) const;
    // After the items were exchanged, under the stage lock.
    virtual void NotifyProviderOfNewItems();
    // Right before the shown page hands its provider to the list (the multiplier page refreshes its names).
    virtual void BeforeProviderAttached() {}
    virtual void OnLanguageChanged();

    libzarn::IStage* GetStage() const { return m_pStage.load(); }
    const CKtvVariant::VariantVector& GetFilterItems() const { return m_vecFilterItems; }
    ktvpokerlib::CKtvPokerCurrencyFormatter* Formatter() const { return m_spFormatter.get(); }
    static libzarn::IDevice::eDeviceOrientation DeviceOrientation();
    // Orders the items by their keys (equal keys in list order): the keys are sorted with the items' places and the
    // items moved once, so a rebuild on every balance change does not shuffle whole records.
    template <typename FnKey>
    static void OrderItems(std::vector<__SBundleItemData__>& vecItems, FnKey fnKey)
    {
        using Key = decltype(fnKey(vecItems.front()));
        std::vector<std::pair<Key, size_t>> vecKeys;
        vecKeys.reserve(vecItems.size());
        for (size_t i = 0; i < vecItems.size(); ++i)
            vecKeys.emplace_back(fnKey(vecItems[i]), i);
        std::sort(vecKeys.begin(), vecKeys.end());
        std::vector<__SBundleItemData__> vecOrdered;
        vecOrdered.reserve(vecItems.size());
        for (const auto& key : vecKeys)
            vecOrdered.push_back(std::move(vecItems[key.second]));
        vecItems.swap(vecOrdered);
    }

private:
    bool ReadCreationParams();
    void AttachProvider(bool bAttach);
    int OnListClick(const CKtvVariant& payload);
    // The id of the bundle at the index when the points cover its price, else 0.
    uint32_t AffordableBundleAt(uint64_t uIndex);
    void ShowAttached(libzarn::IDevice::eDeviceOrientation eOrientation);

    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strPageRootId;
    std::atomic<libzarn::IStage*> m_pStage{nullptr};
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strPageDefinitionPrefix;
    TKtvString<char> m_strBundleType;
    CKtvVariant::VariantVector m_vecInclusiveTags;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    int64_t m_llBonusPoints = 0;
    CKtvVariant::VariantVector m_vecFilterItems;
    std::vector<__SFilterItemData__> m_vecPredefinedFilters;
    bool m_bPredefinedFiltersReady = false;
    const Bundles* m_pBundlesSource = nullptr;
    uint64_t m_uSourceGeneration = 0;
    std::vector<__SBundleItemData__> m_vecBundleItems;
    std::shared_ptr<CBonusShopBundlesListViewDataProvider> m_spProvider;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    ktvpokerlib::IKtvPokerDBBalanceTable* m_pBalanceTable = nullptr;
};
