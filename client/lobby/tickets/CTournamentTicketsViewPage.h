#pragma once
// A tickets view page of tournament tickets: groups the handed tickets into sorted stacks shown as a grid, expands a
// stack into its tickets and leads a single active ticket to the one queue it fits or to the ticket's details view.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/lobby/tickets/CTicketsRecordsLock.h"
#include "client/lobby/tickets/ITicketsCategoryView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CListView;
class CTextField;
} // namespace libzarn
namespace ktvpokerlib {
class IKtvPokerDBSNGQueuesTable;
class IKtvPokerDBTournamentTicketsTable;
} // namespace ktvpokerlib

class CTicketDetailsView;
class CTournamentTicketsListViewDataProvider;

class CTournamentTicketsViewPage : public ITicketsCategoryView {
public:
    struct __SDisplayObjectsSet__ {
        virtual ~__SDisplayObjectsSet__() = default;
        libzarn::IDisplayObject* pRoot = nullptr;
        libzarn::CListView* pList = nullptr;
        libzarn::CTextField* pTextNoTickets = nullptr;
        libzarn::IDisplayObject* pButtonClose = nullptr;
    };
    // One stack, or one ticket of the expanded stack; the name is kept by the tournament and cash pages only. The
    // stake, flops left, games and game label are the cash page's (the value is a cash ticket's balance there).
    struct __STicketItemData__ {
        int64_t llValue = 0;
        int32_t nCount = 0;
        int32_t nFilterMask = 0;
        uint64_t uExpiry = 0;
        uint64_t uTicketId = 0;
        TKtvString<char> strName;
        int32_t nStatus = 0;
        std::vector<uint64_t> vecTicketIds;
        int64_t llStake = 0;
        int32_t nFlopsLeft = 0;
        std::vector<uint32_t> vecGameIds;
        TKtvString<char> strGameLabel;
    };
    struct __SGroupDataKey__ {
        int64_t llValue = 0;
        TKtvString<char> strName;
        int32_t nFilterMask = 0;
        int32_t nStatus = 0;
        bool operator<(const __SGroupDataKey__& other) const;
    };

    CTournamentTicketsViewPage();
    ~CTournamentTicketsViewPage() override;
    CTournamentTicketsViewPage(const CTournamentTicketsViewPage&) = delete;
    CTournamentTicketsViewPage& operator=(const CTournamentTicketsViewPage&) = delete;

    int OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload) override;
    libzarn::IDisplayObject* GetPageContainerDispObject() override;
    const TKtvString<char>& GetPageTitle() override { return CKtvVariant::ms_strEmpty; }
    const TKtvString<char>& GetPageThumbnail() override { return CKtvVariant::ms_strEmpty; }
    void SetCreationParams(const CKtvVariant& params) override { m_varCreationParams = CKtvVariant().CopyFrom(params); }
    void SetShowParams(const CKtvVariant& params) override { m_varShowParams = CKtvVariant().CopyFrom(params); }
    bool IsBannersCarouselAvailable() override { return false; }
    void ShowBannersCarousel(bool /*bShow*/) override {}
    // A new list or a new generation regroups a shown page (and hides its details); the same list of the same
    // generation changes nothing.
    void ShowTournamentTickets(TournamentTickets* pTickets, uint64_t uGeneration) override;
    void ShowCashGamesTickets(CashGamesTickets* /*pTickets*/, uint64_t /*uGeneration*/) override {}
    void SetParentContainerView(libzarn::IDisplayObject* pParent) override { m_pParentContainer = pParent; }
    void ShowTicketDetailsView(uint64_t uTicketId) override;
    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bShow) override;
    void OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    virtual void AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation);
    virtual void UpdateTicketsData();
    virtual void LockTicketsData() { m_recordsLock.Lock(); }
    virtual void UnlockTicketsData() { m_recordsLock.Unlock(); }
    // The caller holds the records lock; false (nothing changed) for a stack of fewer than two tickets.
    virtual bool ExpandTicketsStack(const __STicketItemData__& stack);

    // The filter mask of a ticket's tags against the page's filter items.
    int32_t GetFilterMask(const std::vector<TKtvString<char>>& vecTags) const;
    // Read only between LockTicketsData and UnlockTicketsData.
    const std::vector<__STicketItemData__>& GetDisplayedRecords() const { return m_vecDisplayedRecords; }
    const std::vector<__STicketItemData__>& GetGroupedRecords() const { return m_vecGroupedRecords; }
    bool IsExpanded() const { return m_bExpanded; }
    __SDisplayObjectsSet__* GetCurrentSet() const { return m_pCurrentSet; }
    CTicketDetailsView* GetDetailsView() const { return m_upDetailsView.get(); }
    const std::shared_ptr<CTournamentTicketsListViewDataProvider>& GetProvider() const { return m_spProvider; }

protected:
    // What a tournament-ticket page kind sets.
    virtual int GetShownMessageId() const = 0;
    virtual int GetHiddenMessageId() const = 0;
    virtual const char* GetDetailsContainerName() const = 0;
    virtual std::unique_ptr<CTicketDetailsView> CreateDetailsView() const = 0;
    virtual std::shared_ptr<CTournamentTicketsListViewDataProvider> CreateProvider() = 0;
    // The queue type a single ticket opens and its buy-in message; an empty type opens the details view always.
    virtual const char* GetQueueType() const { return ""; }
    virtual int GetBuyInMessageId() const { return 0; }
    // Whether the ticket name splits stacks (and a single ticket keeps its own name).
    virtual bool GroupsByName() const { return false; }
    // Whether a tag no filter item claims gives the ticket every filter's bit (else the bits met so far).
    virtual bool UnclaimedTagSelectsAll() const { return true; }
    // Whether Create needs the tournament tickets table.
    virtual bool RequiresTicketsTable() const { return true; }
    virtual bool UsesQueuesTable() const { return true; }
    // The language change: the provider refreshes (under the stage lock).
    virtual void OnLanguageChanged();
    // Right before the shown page hands its provider to the list.
    virtual void BeforeProviderAttached() {}
    // Whether Create needs the inclusive or exclusive ticket tags.
    virtual bool UsesTicketTags() const { return true; }
    // The table change that regroups a shown page.
    virtual int GetTicketsChangedMessageId() const;
    // A click on a single active ticket, with no lock held: the one queue it fits, else its details.
    virtual void OpenSingleTicket(const __STicketItemData__& record);
    // The grouped and sorted stacks become the shown ones (under the records lock) and the page's objects follow.
    void SetGroupedRecords(std::vector<__STicketItemData__>&& vecStacks);
    // The caller holds the records lock: the records replace the displayed ones as an expanded stack.
    void SetExpandedRecords(std::vector<__STicketItemData__>&& vecTickets);
    CKtvObject* GetDefinitions() const { return m_pDefinitions; }

    libzarn::IStage* GetStage() const { return m_pStage; }

private:
    void ReadFilterRules();
    int OnListClick(const CKtvVariant& payload);
    // The queue a single active ticket fits alone, 0 when none or several do.
    uint32_t FindSingleQueue(uint64_t uTicketId);
    void RefreshInterface();
    void SetCloseButtonVisible(bool bVisible);
    void AttachProvider(bool bAttach);

    TKtvString<char> m_strContainerId;
    libzarn::IDisplayObject* m_pParentContainer = nullptr;
    TKtvString<char> m_strRootId;
    libzarn::IStage* m_pStage = nullptr;
    bool m_bVisible = false;
    CKtvObject* m_pDefinitions = nullptr;
    CKtvVariant m_varShowParams;
    CKtvVariant m_varCreationParams;
    TKtvString<char> m_strPageContainerPrefix;
    CKtvVariant::VariantVector m_vecInclusiveTags;
    CKtvVariant::VariantVector m_vecExclusiveTags;
    bool m_bExpanded = false;
    TournamentTickets* m_pTicketRecords = nullptr;
    uint64_t m_uGeneration = 0;
    std::unique_ptr<CTicketDetailsView> m_upDetailsView;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapSets;
    __SDisplayObjectsSet__* m_pCurrentSet = nullptr;
    CKtvVariant::VariantVector m_vecFilterItems;
    // The filter items read once: every tag an item names with the OR of the positive values of the items naming
    // it; the OR of all values.
    std::unordered_map<std::string, int32_t> m_mapTagBits;
    int32_t m_nAllFilterBits = 0;
    std::vector<__STicketItemData__> m_vecGroupedRecords;
    std::vector<__STicketItemData__> m_vecDisplayedRecords;
    CTicketsRecordsLock m_recordsLock;
    std::shared_ptr<CTournamentTicketsListViewDataProvider> m_spProvider;
    ktvpokerlib::IKtvPokerDBTournamentTicketsTable* m_pTicketsTable = nullptr;
    ktvpokerlib::IKtvPokerDBSNGQueuesTable* m_pQueuesTable = nullptr;
};
