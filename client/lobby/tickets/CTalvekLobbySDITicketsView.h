/*
 * Keeps its own copies of the ticket records and hangs a tree of filter nodes over them, so one
 * ticket can be listed under several nodes without being duplicated. FillFilterList copies the
 * records from the tables, builds and links the nodes, and has BuildFilterRealSnaphot flatten the
 * tree into the rows that the list provider reads. A choice travels as a node id, and
 * RefreshFilterControls turns the resulting marks into selector texts. Rows and index point to
 * nodes and nodes point to ticket copies, so a refill invalidates these pointers together.
 */
#pragma once
// The player's tournament and cash-game tickets in up to four categories, narrowed by a three-level filter tree
// (category, configured sub-filter, buy-in group) chosen in a filter list or through three selector popups.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "client/lobby/bonusShop/CBonusShopViewFilterSelectorPopup.h"
#include "client/lobby/container/ILobbySDIContainerChildView.h"
#include "client/lobby/gamesSelector/ILobbyGameSelectorSubPage.h"
#include "client/lobby/tickets/ITicketsCategoryView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CLangLocalizer;
class CListView;
class CTextField;
} // namespace libzarn
namespace ktvpokerlib {
class CKtvPokerCurrencyFormatter;
class IKtvPokerDBCashGamesTable;
class IKtvPokerDBCashGamesTicketsTable;
class IKtvPokerDBTournamentTicketsTable;
} // namespace ktvpokerlib

class CTalvekLobbySDITicketsViewFilterListDataProvider;

class CTalvekLobbySDITicketsView : public ILobbySDIContainerChildView, public ILobbyGameSelectorSubPage {
public:
    static constexpr int VIEW_TYPE = 9;
    enum eTicketsCategoryTypes : int32_t {
        TICKETS_CATEGORY_ZENTRIX = 1,
        TICKETS_CATEGORY_CASH_GAMES = 2,
        TICKETS_CATEGORY_SNG = 3,
        TICKETS_CATEGORY_MTT = 4,
    };
    using PageFactory = std::function<std::unique_ptr<ITicketsCategoryView>()>;

    // The creation data decides how the category is filled: a "ticketsInclusiveTags" or
    // "ticketsExclusiveTags" entry makes it a tournament category, neither makes it a cash-game
    // one, and "ticketsFilterItems" describes its sub-filters.
    struct __SCategoryViewData__ {
        int32_t nCategoryType = 0;
        TKtvString<char> strTitleLangId;
        CKtvVariant varCreationData;
        CKtvVariant varShowData;
    };
    // One node of the tree. Children are held by value, so growing or moving a child vector
    // changes node addresses; take a node's address only after LinkFilterTree has run.
    struct __SFilterItemData__ {
        TKtvString<char> strLabelKey;
        TKtvString<char> strText;
        // Numbered from 1 in depth-first order at each fill. A first category with two
        // sub-filters, the first of them with two buy-in groups, gets 1, then 2, 3, 4, then 5; the
        // next category gets 6. Zero and negative values name no node.
        int64_t llId = 0;
        // Null while the tree is being built and for categories afterwards; LinkFilterTree sets it
        // for the two lower levels.
        __SFilterItemData__* pParent = nullptr;
        // Non-owning pointers into the view's ticket copies. bTournament tells which of the two
        // lists is filled; the other stays empty.
        ITicketsCategoryView::TournamentTickets vecTournamentTickets;
        ITicketsCategoryView::CashGamesTickets vecCashGamesTickets;
        bool bTournament = true;
        // The current item is selected without being expanded once a second choice has collapsed
        // it, so code looking for the marked item has to test both flags.
        bool bSelected = false;
        bool bExpanded = false;
        // Marks the end of a run of rows under a category. An expanded sub-filter with buy-in
        // groups gives the mark up, and its last group carries one instead.
        bool bLastInGroup = false;
        // 0 is a category, 1 a configured sub-filter, 2 a buy-in group. Linking handles exactly
        // these three levels.
        int32_t nLevel = 0;
        // Copied down from the category, so a node at any level tells which category page it
        // belongs to without a walk to the root.
        int32_t nCategoryType = -1;
        std::vector<__SFilterItemData__> vecChildren;
        // Worked out when the node is built. A ticket that expires later is still counted here
        // until the next fill.
        int32_t nActiveCount = 0;
    };
    // The objects found on one stage. A set without the category selector button is treated as a
    // layout without selectors, and its selector texts are left alone.
    struct __SDisplayObjectsSet__ {
        std::shared_ptr<libzarn::IDisplayObject> spRoot;
        std::shared_ptr<libzarn::IDisplayObject> spHeader;
        std::shared_ptr<libzarn::IDisplayObject> spButtonClose;
        std::shared_ptr<libzarn::CListView> spFilterList;
        std::shared_ptr<libzarn::IDisplayObject> spPageContainer;
        std::shared_ptr<libzarn::IDisplayObject> spButtonCategorySelector;
        std::shared_ptr<libzarn::CTextField> spTextCategorySelector;
        std::shared_ptr<libzarn::IDisplayObject> spButtonSubTypeSelector;
        std::shared_ptr<libzarn::CTextField> spTextSubTypeSelector;
        std::shared_ptr<libzarn::IDisplayObject> spButtonBuyInSelector;
        std::shared_ptr<libzarn::CTextField> spTextBuyInSelector;
    };

    // The page class of a category type; the default table is filled as the pages' classes are registered.
    static void RegisterCategoryPageFactory(int32_t nType, PageFactory factory);
    static void ResetCategoryPageFactories();

    CTalvekLobbySDITicketsView();
    ~CTalvekLobbySDITicketsView() override;
    // Rows, index and parent links hold addresses inside this object's own containers, so a
    // memberwise copy would point into the view it was copied from.
    CTalvekLobbySDITicketsView(const CTalvekLobbySDITicketsView&) = delete;
    CTalvekLobbySDITicketsView& operator=(const CTalvekLobbySDITicketsView&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    void SetCreationParams(const CKtvVariant& params) override;
    void SetShowParams(const CKtvVariant& params) override;
    // False without container or definitions, when created before, without container id, without either ticket
    // table, without "pagesSetupDataSectionId" or without a "pageContainerDefPrefix".
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;
    libzarn::IDisplayObject* GetPageContainerDispObject() override;
    const TKtvString<char>& GetPageTitle() override;
    const TKtvString<char>& GetPageThumbnail() override;
    bool IsBannersCarouselAvailable() override { return false; }
    void ShowBannersCarousel(bool /*bShow*/) override {}

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void SetupAvailableCategories();
    virtual bool IsPassedAvailabilityFilter(const CKtvVariant& filter);
    virtual void HideSubViews();
    virtual bool ShowCategoryView(int32_t nType);
    // The bounds are the first and last enum values written as literals, so a fifth category needs
    // a change here too. The "no category" value -1 is refused.
    virtual bool IsValidCategoryType(int32_t nType) const { return nType >= 1 && nType <= 4; }
    virtual int IsAvailableCategoryType(int32_t nType, __SCategoryViewData__** ppRecord);
    virtual ITicketsCategoryView* CreateNewCategoryViewInstance(const __SCategoryViewData__& record);
    virtual void ShowOrSelectSpecificCategoryViewByType(int32_t nType, const CKtvVariant& payload);
    // Discards and rebuilds the whole tree. Node pointers and ids obtained earlier must not be
    // used afterwards.
    virtual void FillFilterList();
    // Returns an amount, not a yes or no: the maximum buy-in of the first cash game that matches
    // the ticket, or 0 when there is none to take it from.
    virtual int64_t IsValidTicketRecordForCashGame(const ktvpokerlib::CCashGameTicketDBTableRecord* pTicket);
    // Appends to vecOut without clearing it. The results point into vecTickets, which therefore
    // has to outlive them and must not be resized.
    virtual void FilterTournamentTicketsByTags(const std::vector<ktvpokerlib::CTournamentTicketDBTableRecord>& vecTickets,
                                               const CKtvVariant::VariantVector& vecTags,
                                               ITicketsCategoryView::TournamentTickets& vecOut);
    virtual void FilterCashGamesTicketsByFilter(const std::vector<ktvpokerlib::CCashGameTicketDBTableRecord>& vecTickets,
                                                const CKtvVariant& filter,
                                                ITicketsCategoryView::CashGamesTickets& vecOut);
    // A negative llNewId stands for the current category's own row. bKeepExpanded stops a repeated
    // choice of an open category from collapsing it; it has no effect on sub-filters.
    virtual void BuildFilterRealSnaphot(int64_t llPreviousId, int64_t llNewId, bool bKeepExpanded);
    // Reads the marks that BuildFilterRealSnaphot leaves on the nodes, so it has to run after it
    // to show a new choice.
    virtual void RefreshFilterControls();
    virtual bool CreateFilterSelectorPopup();
    virtual void ShowMainFilterSelector();

    // What the filter list and the tests read.
    const std::vector<__SFilterItemData__*>& GetVisibleRows() const { return m_vecVisibleRows; }
    const std::vector<__SFilterItemData__>& GetRoots() const { return m_vecRoots; }
    // Null for an id that is not in the present tree. The result is valid until the next fill.
    __SFilterItemData__* FindFilterItem(int64_t llId) const;
    int64_t GetCurrentFilterId() const { return m_llCurrentFilterId; }
    int32_t GetCurrentCategoryType() const { return m_nCurrentCategoryType; }
    // Goes up by one at each fill, so a caller that remembers the value can tell that its node
    // pointers and ids come from an earlier tree.
    uint64_t GetTreeGeneration() const { return m_uTreeGeneration; }
    // The active count when the filter list shows active tickets, else the size of the item's list.
    int32_t GetDisplayedCount(const __SFilterItemData__& item) const;
    TKtvString<char> GetItemLabel(const __SFilterItemData__& item) const;
    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    CBonusShopViewFilterSelectorPopup* GetFilterSelectorPopup() const { return m_upPopup.get(); }
    const std::shared_ptr<CTalvekLobbySDITicketsViewFilterListDataProvider>& GetFilterListProvider() const
    {
        return m_spFilterListProvider;
    }
    const std::map<int32_t, int32_t>& GetPreSelectMessages() const { return m_mapPreSelectMessages; }

private:
    void ReadSection(const CKtvVariant& section, CKtvObject* pDefinitions);
    void ReadPreSelectMessages(const CKtvVariant& map);
    void FindSetObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    libzarn::IDisplayObject* PageParent() const;
    void SetPagesParent();
    bool ShowView();
    bool HideView();
    void ClearFilterTree();
    // llNextId is the last id given out, carried through all the builders so that ids stay unique
    // across categories.
    __SFilterItemData__ BuildCategoryItem(const __SCategoryViewData__& category, int64_t& llNextId);
    void BuildTournamentSubFilters(__SFilterItemData__& root, const CKtvVariant& items, int64_t& llNextId);
    void BuildCashGamesSubFilters(__SFilterItemData__& root, const CKtvVariant& items, int64_t& llNextId);
    void BuildBuyInGroups(__SFilterItemData__& child, int64_t& llNextId);
    void LinkFilterTree();
    void SetSelectorText(const std::shared_ptr<libzarn::CTextField>& spText, const TKtvString<char>& strLabel,
                         int32_t nCount);
    int OnClick(libzarn::IDisplayObject* pSender);
    void OnFilterListSelection(const CKtvVariant& payload);
    void OnPopupChoice();
    void ApplyFilterChoice(int64_t llId);
    void ShowSubTypeSelector();
    void ShowBuyInSelector();
    void OpenSelector(const std::vector<__SFilterItemData__>& vecItems, bool bClearSelection, bool bKeepSelection);
    int OfferToPages(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload);

    TKtvString<char> m_strContainerId;
    TKtvString<char> m_strRootName;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strPageContainerDefPrefix;
    int32_t m_nDefaultCategoryType = TICKETS_CATEGORY_CASH_GAMES;
    // -1 until the first snapshot replaces it with the default type. It survives a refill, which
    // is how the open category is kept when ids are renumbered.
    int32_t m_nCurrentCategoryType = -1;
    // Label key of the buy-in selector while no buy-in group is marked; the next key does the same
    // for the sub-type selector when no sub-filter is marked.
    TKtvString<char> m_strBuyInLangId;
    TKtvString<char> m_strAllLangId;
    bool m_bNoHeaderViewMode = false;
    bool m_bHandlePreSelectMessages = true;
    std::map<int32_t, int32_t> m_mapPreSelectMessages;
    // The section copied at Create (its element variants shared with the definitions).
    CKtvVariant m_varSection;
    const CKtvVariant::VariantVector* m_pSupportedCategories = nullptr;
    std::vector<__SCategoryViewData__> m_vecAvailableCategories;
    std::map<int32_t, std::unique_ptr<ITicketsCategoryView>> m_mapCategoryPages;
    // Owns the tree. The row list and the id index below only point into it, so it must not be
    // changed in size without linking and flattening again.
    std::vector<__SFilterItemData__> m_vecRoots;
    std::vector<__SFilterItemData__*> m_vecVisibleRows;
    std::shared_ptr<CTalvekLobbySDITicketsViewFilterListDataProvider> m_spFilterListProvider;
    // The record copies behind the node lists, by category type. Adding another category leaves
    // existing map entries in place, but resizing one of the vectors would break the pointers into
    // it.
    std::map<int32_t, std::vector<ktvpokerlib::CTournamentTicketDBTableRecord>> m_mapTournamentTickets;
    std::map<int32_t, std::vector<ktvpokerlib::CCashGameTicketDBTableRecord>> m_mapCashGamesTickets;
    std::map<int64_t, __SFilterItemData__*> m_mapFilterIndex;
    // The id passed to or resolved by the last snapshot; it stays -1 when no available category
    // has the current type.
    int64_t m_llCurrentFilterId = -1;
    uint64_t m_uTreeGeneration = 0;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    std::unique_ptr<CBonusShopViewFilterSelectorPopup> m_upPopup;
    // Set when a selector opened the popup, cleared by its answer, an outside click and hiding: a choice message
    // names no popup, so only the view whose own popup was asked acts on it.
    bool m_bAwaitingPopupChoice = false;
    ITicketsCategoryView* m_pCurrentPage = nullptr;
    __SCategoryViewData__* m_pCurrentCategory = nullptr;
    int32_t m_nPendingCategoryType = -1;
    libzarn::CLangLocalizer* m_pLocalizer = nullptr;
    std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter> m_spFormatter;
    ktvpokerlib::IKtvPokerDBCashGamesTicketsTable* m_pCashGamesTicketsTable = nullptr;
    ktvpokerlib::IKtvPokerDBCashGamesTable* m_pCashGamesTable = nullptr;
    ktvpokerlib::IKtvPokerDBTournamentTicketsTable* m_pTournamentTicketsTable = nullptr;
};
