#pragma once
// The bonus shop: bundles bought with bonus points in up to eight categories, narrowed by a three-level filter tree
// (category, configured filter item, stake group) chosen in a filter list or through three selector popups.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "client/lobby/bonusShop/CBonusShopViewFilterSelectorPopup.h"
#include "client/lobby/bonusShop/IBonusShopBundlesCategoryView.h"
#include "client/lobby/container/ILobbySDIContainerChildView.h"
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
class IKtvPokerDBBonusShopBundlesTable;
class IKtvPokerDBCashGamesTable;
class IKtvPokerDBSNGQueuesTable;
} // namespace ktvpokerlib

class CTalvekLobbySDIBonusShopViewFilterListDataProvider;

class CTalvekLobbySDIBonusShopView : public ILobbySDIContainerChildView {
public:
    static constexpr int VIEW_TYPE = 8;
    enum eBonusShopCategoryTypes : int32_t {
        BONUS_SHOP_CATEGORY_ZENTRIX = 1,
        BONUS_SHOP_CATEGORY_CASH_GAMES = 2,
        BONUS_SHOP_CATEGORY_SNG = 3,
        BONUS_SHOP_CATEGORY_MTT = 4,
        BONUS_SHOP_CATEGORY_CASH_VOUCHER = 5,
        BONUS_SHOP_CATEGORY_PLAY_BONUS = 6,
        BONUS_SHOP_CATEGORY_CASH_GAMES_2 = 7,
        BONUS_SHOP_CATEGORY_MTT_2 = 8,
    };
    // The page classes; types 7 and 8 make further instances of the cash-game and the tournament page.
    enum ePageClass : int32_t {
        PAGE_ZENTRIX = 1,
        PAGE_CASH_GAMES = 2,
        PAGE_SNG = 3,
        PAGE_MTT = 4,
        PAGE_CASH_VOUCHER = 5,
        PAGE_PLAY_BONUS = 6,
    };
    using PageFactory = std::function<std::unique_ptr<IBonusShopBundlesCategoryView>()>;
    using Bundles = IBonusShopBundlesCategoryView::Bundles;
    using BundleRecords = std::vector<std::shared_ptr<const CKtvVariant>>;
    using VariantList = std::vector<std::shared_ptr<CKtvVariant>>;

    struct __SCategoryViewData__ {
        int32_t nCategoryType = 0;
        TKtvString<char> strTitleLangId;
        CKtvVariant varCreationData;
        CKtvVariant varShowData;
    };
    struct __SFilterItemData__ {
        TKtvString<char> strLabelId;
        TKtvString<char> strText;
        int64_t llId = 0;
        __SFilterItemData__* pParent = nullptr;
        Bundles vecBundles;
        bool bSelected = false;
        bool bExpanded = false;
        bool bLastInGroup = false;
        int32_t nLevel = 0;
        int32_t nCategoryType = -1;
        std::vector<__SFilterItemData__> vecChildren;
        // What the node is, which survives a rebuild: its category record, its filter entry, its stake key.
        int32_t nCategoryPosition = -1;
        int32_t nFilterPosition = -1;
        int64_t llStakeKey = 0;
    };
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spButtonClose;
        std::shared_ptr<libzarn::CListView> spFilterList;
        std::shared_ptr<libzarn::IDisplayObject> spPageContainer;
        std::shared_ptr<libzarn::CTextField> spTextBonusPoints;
        std::shared_ptr<libzarn::IDisplayObject> spButtonCategorySelector;
        std::shared_ptr<libzarn::CTextField> spTextCategorySelector;
        std::shared_ptr<libzarn::IDisplayObject> spButtonSubTypeSelector;
        std::shared_ptr<libzarn::CTextField> spTextSubTypeSelector;
        std::shared_ptr<libzarn::IDisplayObject> spButtonBuyInSelector;
        std::shared_ptr<libzarn::CTextField> spTextBuyInSelector;
    };

    // The class of each page kind; the default table is filled as the pages' classes are registered.
    static void RegisterCategoryPageFactory(int32_t nPageClass, PageFactory factory);
    static void ResetCategoryPageFactories();
    // The page class of a category type, 0 for none.
    static int32_t PageClassOfCategoryType(int32_t nType);

    CTalvekLobbySDIBonusShopView();
    ~CTalvekLobbySDIBonusShopView() override;
    CTalvekLobbySDIBonusShopView(const CTalvekLobbySDIBonusShopView&) = delete;
    CTalvekLobbySDIBonusShopView& operator=(const CTalvekLobbySDIBonusShopView&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void SetCreationParams(const CKtvVariant& params) override;
    void SetShowParams(const CKtvVariant& params) override;
    // False without container or definitions, when created before, without container id, without the bundles
    // table, without "pagesSetupDataSectionId" or without a "pageContainerDefPrefix".
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void SetupAvailableCategories();
    virtual bool IsPassedAvailabilityFilter(const CKtvVariant& filter);
    virtual void HideSubViews();
    virtual bool ShowCategoryView(int32_t nType);
    virtual bool IsValidCategoryType(int32_t nType) const { return nType >= 1 && nType <= 8; }
    virtual int IsAvailableCategoryType(int32_t nType, __SCategoryViewData__** ppRecord);
    virtual IBonusShopBundlesCategoryView* CreateNewCategoryViewInstance(const __SCategoryViewData__& record);
    virtual void ShowOrSelectSpecificCategoryViewByType(int32_t nType);
    virtual void FillFilterList();
    virtual int64_t IsValidBundleRecordForCashGame(const CKtvVariant* pBundle);
    virtual bool IsValidBundleRecordForSNGQueue(const CKtvVariant* pBundle, const TKtvString<char>& strQueueType,
                                                const VariantList& vecTags);
    virtual void FilterBundlesByTags(const BundleRecords& vecBundles, const VariantList& vecTags, Bundles& vecOut);
    virtual void FilterBundlesByCashGamesFilter(const BundleRecords& vecBundles, const CKtvVariant& filter,
                                                Bundles& vecOut);
    virtual void UpdateBonusPointsBalance();
    virtual void BuildFilterRealSnaphot(int64_t llPreviousId, int64_t llNewId);
    virtual void RefreshFilterControls();
    virtual bool CreateFilterSelectorPopup();
    virtual void UpdateMainFilterSelector(bool bForce);

    // What the filter list and the tests read.
    const std::vector<__SFilterItemData__*>& GetRows() const { return m_vecRows; }
    const std::vector<__SFilterItemData__>& GetFilterItems() const { return m_vecFilterItems; }
    __SFilterItemData__* FindFilterItem(int64_t llId) const;
    int64_t GetSelectedFilterId() const { return m_llSelectedFilterId; }
    int32_t GetShownCategoryType() const { return m_nShownCategoryType; }
    uint64_t GetTreeGeneration() const { return m_uTreeGeneration; }
    TKtvString<char> GetItemLabel(const __SFilterItemData__& item) const;
    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    CBonusShopViewFilterSelectorPopup* GetFilterSelectorPopup() const { return m_upPopup.get(); }
    const std::shared_ptr<CTalvekLobbySDIBonusShopViewFilterListDataProvider>& GetFilterListProvider() const
    {
        return m_spFilterListProvider;
    }

private:
    // What a selected node is, found again in a rebuilt tree.
    struct SNodeKey {
        int32_t nCategoryPosition = -1;
        int32_t nFilterPosition = -1;
        int32_t nLevel = -1;
        int64_t llStakeKey = 0;
    };

    void ReadSection(const CKtvVariant& section, CKtvObject* pDefinitions);
    void FindSetObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    libzarn::IDisplayObject* PageParent() const;
    bool ShowView();
    bool HideView();
    void ClearFilterTree();
    bool BuildCategoryNode(const __SCategoryViewData__& category, int32_t nPosition, int64_t& llNextId,
                           __SFilterItemData__& node);
    bool BuildFilterItemNode(const CKtvVariant& entry, const __SFilterItemData__& category,
                             const TKtvString<char>& strQueueType, int64_t& llNextId, __SFilterItemData__& node);
    void BuildStakeGroups(__SFilterItemData__& item, int64_t& llNextId);
    void LinkFilterTree();
    SNodeKey KeyOf(const __SFilterItemData__& node) const;
    int64_t FindByKey(const SNodeKey& key) const;
    void BuildRows(int64_t llPreviousId, int64_t llNewId, int32_t nCategoryToOpen);
    void OpenFilterItem(__SFilterItemData__& item, int64_t llNewId);
    void SetSelectorText(const std::shared_ptr<libzarn::CTextField>& spText, const TKtvString<char>& strLabel,
                         size_t nCount);
    void HandOverBundles(IBonusShopBundlesCategoryView* pPage);
    int OnClick(libzarn::IDisplayObject* pSender);
    void OnFilterListSelection(const CKtvVariant& payload);
    void OnPopupChoice();
    void ApplyFilterChoice(int64_t llId);
    void ShowSubTypeSelector();
    void ShowBuyInSelector();
    void OpenSelector(const std::vector<__SFilterItemData__>& vecItems, bool bKeepSelection);
    int OfferToPages(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);
    void ForgetPlayer();

    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strViewId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strPageContainerDefPrefix;
    int32_t m_nDefaultCategoryType = BONUS_SHOP_CATEGORY_CASH_GAMES;
    int32_t m_nShownCategoryType = -1;
    TKtvString<char> m_strBuyInLangId;
    TKtvString<char> m_strAllLangId;
    // The section copied at Create (its element variants shared with the definitions).
    CKtvVariant m_varSection;
    const CKtvVariant::VariantVector* m_pSupportedCategories = nullptr;
    std::vector<__SCategoryViewData__> m_vecCategoryRecords;
    std::map<int32_t, std::unique_ptr<IBonusShopBundlesCategoryView>> m_mapPages;
    std::vector<__SFilterItemData__> m_vecFilterItems;
    std::vector<__SFilterItemData__*> m_vecRows;
    std::shared_ptr<CTalvekLobbySDIBonusShopViewFilterListDataProvider> m_spFilterListProvider;
    // The kept bundles of each category record (two records may share a type), owning what the nodes point to.
    std::vector<BundleRecords> m_vecBundlesByCategory;
    std::map<int64_t, __SFilterItemData__*> m_mapFilterItemsById;
    // During a build: the stake key each kept bundle's cash-game check found.
    std::unordered_map<const CKtvVariant*, int64_t> m_mapStakeKeys;
    int64_t m_llSelectedFilterId = -1;
    // Raised by every change of the tree; handed to the pages with each list.
    uint64_t m_uTreeGeneration = 0;
    // The table changed since the tree was last built (at first, or while the view was hidden).
    bool m_bTreeStale = true;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::unique_ptr<CBonusShopViewFilterSelectorPopup> m_upPopup;
    // Set when this view opened its popup, cleared by its answer, an outside click and hiding: a choice message
    // names no popup, so only the view whose own popup was asked acts on it.
    bool m_bAwaitingPopupChoice = false;
    IBonusShopBundlesCategoryView* m_pCurrentPage = nullptr;
    __SCategoryViewData__* m_pCurrentCategory = nullptr;
    int32_t m_nRequestedCategoryType = -1;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    ktvpokerlib::IKtvPokerDBBonusShopBundlesTable* m_pBundlesTable = nullptr;
    ktvpokerlib::IKtvPokerDBBalanceTable* m_pBalanceTable = nullptr;
    ktvpokerlib::IKtvPokerDBSNGQueuesTable* m_pSNGQueuesTable = nullptr;
    ktvpokerlib::IKtvPokerDBCashGamesTable* m_pCashGamesTable = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
};
