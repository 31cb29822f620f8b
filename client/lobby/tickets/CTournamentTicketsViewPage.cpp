/*
 * Groups a borrowed list of tournament ticket records into sorted stacks and shows them in a list
 * view through a data provider. Create reads the creation parameters and stores the stage, after
 * which Show picks or builds the display objects, regroups the records and attaches the provider.
 * New records regroup a shown page at once, while a hidden page waits for its next Show. The
 * displayed records are either a copy of the grouped stacks or the tickets of one expanded stack.
 * An orientation change swaps the display objects but keeps both record vectors.
 */
#include "client/lobby/tickets/CTournamentTicketsViewPage.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "client/lobby/tickets/CTicketDetailsView.h"
#include "client/lobby/tickets/CTicketsStageLock.h"
#include "client/lobby/tickets/CTournamentTicketsListViewDataProvider.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Page = CTournamentTicketsViewPage;
using Record = ktvpokerlib::CTournamentTicketDBTableRecord;

namespace {

libzarn::IDevice::eDeviceOrientation DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

// A missing key or a value that is not a vector leaves vecOut as it was, so a caller that may run
// twice has to clear it first.
void CopyVector(const CKtvVariant& map, const char* pszKey, CKtvVariant::VariantVector& vecOut)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    if (dbread::IsVector(pValue))
        vecOut = CKtvVariant().CopyFrom(pValue->AsVector()).AsVector();
}

// Sorts by status before value, unlike the map key. Stacks that tie here differ only in name, and
// the stable sort keeps them in the name order the map gave them.
bool StackOrder(const Page::__STicketItemData__& a, const Page::__STicketItemData__& b)
{
    return std::tie(a.nStatus, a.llValue, a.nFilterMask) < std::tie(b.nStatus, b.llValue, b.nFilterMask);
}

} // namespace

bool Page::__SGroupDataKey__::operator<(const __SGroupDataKey__& other) const
{
    if (llValue != other.llValue)
        return llValue < other.llValue;
    // Two empty names skip the comparison, which is the usual case for pages that do not group by
    // name.
    if (!strName.empty() || !other.strName.empty())
        if (const int n = strName.compare(other.strName); n != 0)
            return n < 0;
    return std::tie(nFilterMask, nStatus) < std::tie(other.nFilterMask, other.nStatus);
}

// Either table may be null afterwards: Create refuses a null tickets table only where the page
// kind requires it, and FindSingleQueue answers 0 without the queues table.
Page::CTournamentTicketsViewPage()
{
    const auto spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pTicketsTable = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBTournamentTicketsTable>(spDatabase);
    m_pQueuesTable = ktvpokerlib::viewlookups::QueryTable<ktvpokerlib::IKtvPokerDBSNGQueuesTable>(spDatabase);
}

Page::~CTournamentTicketsViewPage()
{
    // A list still drawing lets go of the provider before the records it reads go.
    if (m_spProvider) {
        CTicketsStageLock lock(m_bVisible ? m_pStage : nullptr);
        if (m_bVisible && m_pCurrentSet && m_pCurrentSet->pList)
            m_pCurrentSet->pList->SetDataProvider(nullptr);
        // The provider is shared, so a list may keep it alive longer than the page; it has to drop
        // its link to the page here.
        m_spProvider->ForgetPage();
    }
    // Members are destroyed in reverse order of declaration, so without this reset the details
    // view would outlive the display sets, the records and the provider.
    m_upDetailsView.reset();
}

libzarn::IDisplayObject* Page::GetPageContainerDispObject() { return m_pCurrentSet ? m_pCurrentSet->pRoot : nullptr; }

// Succeeds once: a stored stage marks the page as created and makes a further call fail. The stage
// is written last, so a call that failed earlier can be repeated.
bool Page::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || m_pStage || (RequiresTicketsTable() && !m_pTicketsTable))
        return false;
    // The id is kept instead of the container because AssignObjects looks the container up again
    // on whichever stage is current.
    m_strContainerId = spContainer->GetID() ? spContainer->GetID() : "";
    if (m_strContainerId.empty())
        return false;
    m_vecInclusiveTags.clear();
    m_vecExclusiveTags.clear();
    CopyVector(m_varCreationParams, "ticketsInclusiveTags", m_vecInclusiveTags);
    CopyVector(m_varCreationParams, "ticketsExclusiveTags", m_vecExclusiveTags);
    if (UsesTicketTags() && m_vecInclusiveTags.empty() && m_vecExclusiveTags.empty())
        return false;
    m_strPageContainerPrefix = dbread::String(dbread::Find(m_varCreationParams, "pageContainerDefPrefix"));
    if (m_strPageContainerPrefix.empty())
        return false;
    const CKtvVariant* pProviderPrefix = dbread::Find(m_varCreationParams, "ticketsListDataProviderPrefix");
    if (!pProviderPrefix)
        return false;
    m_spProvider = CreateProvider();
    // Only the presence of the prefix was checked above. A provider that fails to initialize is
    // dropped, so no later step can attach it.
    if (!m_spProvider || !m_spProvider->Initialize(pDefinitions, dbread::String(pProviderPrefix))) {
        m_spProvider.reset();
        return false;
    }
    CopyVector(m_varCreationParams, "ticketsFilterItems", m_vecFilterItems);
    ReadFilterRules();
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    return m_pStage != nullptr;
}

// Keeps one set of objects per stage. A stage seen before reuses its set whatever the orientation
// passed, and any failure while building leaves the current set null, which the callers check.
void Page::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (!pStage)
        return;
    if (auto it = m_mapSets.find(pStage); it != m_mapSets.end()) {
        m_pCurrentSet = it->second.get();
        return;
    }
    m_pCurrentSet = nullptr;
    // With a prefix of "Foo", landscape reads the definition "FooLandscape" and every other
    // orientation reads "FooPortrait".
    const TKtvString<char> strName =
        m_strPageContainerPrefix + (eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? "Landscape" : "Portrait");
    CKtvVariant definition;
    if (!m_pDefinitions || !m_pDefinitions->GetParameter(strName, definition) || !dbread::IsMap(&definition) ||
        definition.AsMap().empty())
        return;
    libzarn::IDisplayObject* pParent =
        m_pParentContainer ? m_pParentContainer : pStage->GetDisplayObject(std::string(m_strContainerId.c_str()));
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    if (!pParent || !pCreator)
        return;
    const std::shared_ptr<libzarn::IDisplayObject> spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return;
    // The first root created fixes the id prefix for child lookups. Roots built later for other
    // stages must name their children with that same prefix, or their list, text and button come
    // back null.
    if (m_strRootId.empty())
        m_strRootId = spRoot->GetID() ? spRoot->GetID() : "";
    // The root joins the stage hidden, so nothing is drawn before Show or OnOrientationChanged has
    // attached the data.
    spRoot->SetVisible(false);
    pParent->AddChild(spRoot, true);
    auto upSet = std::make_unique<__SDisplayObjectsSet__>();
    // The set holds plain pointers and owns none of these objects; they depend on the stage
    // keeping the tree that was just added.
    upSet->pRoot = spRoot.get();
    upSet->pList = dynamic_cast<libzarn::CListView*>(pStage->GetDisplayObject(m_strRootId + "TicketsListView", spRoot.get()));
    upSet->pTextNoTickets =
        dynamic_cast<libzarn::CTextField*>(pStage->GetDisplayObject(m_strRootId + "TextNoTickets", spRoot.get()));
    upSet->pButtonClose = pStage->GetDisplayObject(m_strRootId + "ButtonCloseExpandedView", spRoot.get());
    m_pCurrentSet = upSet.get();
    m_mapSets[pStage] = std::move(upSet);
}

void Page::AttachProvider(bool bAttach)
{
    if (m_pCurrentSet && m_pCurrentSet->pList)
        m_pCurrentSet->pList->SetDataProvider(bAttach ? m_spProvider : nullptr);
}

void Page::SetCloseButtonVisible(bool bVisible)
{
    if (m_pCurrentSet)
        ktvpokerlib::viewlookups::SetVisible(m_pCurrentSet->pButtonClose, bVisible);
}

// Returns false when the state would not change or Create has not stored a stage.
bool Page::Show(bool bShow)
{
    if (bShow == m_bVisible || !m_pStage)
        return false;
    {
        CTicketsStageLock lock(m_pStage);
        if (bShow) {
            AssignObjects(m_pStage, DeviceOrientation());
            // Regrouping comes before attaching, so the list reads fresh stacks from its first
            // request, and the root turns visible only after both.
            UpdateTicketsData();
            BeforeProviderAttached();
            AttachProvider(true);
        }
        if (m_pCurrentSet && m_pCurrentSet->pRoot)
            m_pCurrentSet->pRoot->SetVisible(bShow);
        m_bVisible = bShow;
        if (!bShow) {
            if (m_upDetailsView)
                m_upDetailsView->Show(false);
            AttachProvider(false);
            m_bExpanded = false;
            SetCloseButtonVisible(false);
        }
    }
    // Posted after the inner scope has released the stage lock.
    m_pStage->PostFrameworkMessage(bShow ? GetShownMessageId() : GetHiddenMessageId(), CKtvVariant::ms_varEmpty);
    return true;
}

// Detaches the list of the old layout while the current set still points to it. The visible flag
// stays true, which tells OnOrientationChanged to bring the page back.
void Page::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_upDetailsView)
        m_upDetailsView->OnBeforeOrientationChanged(eOrientation);
    if (!m_bVisible || !m_pCurrentSet)
        return;
    if (m_pCurrentSet->pRoot)
        m_pCurrentSet->pRoot->SetVisible(false);
    AttachProvider(false);
}

void Page::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    // Stored for a hidden page too, so that the next Show assigns its objects on the new stage.
    m_pStage = pStage;
    if (m_bVisible && pStage) {
        CTicketsStageLock lock(pStage);
        AssignObjects(pStage, eOrientation);
        if (m_pCurrentSet) {
            // The records are not regrouped here, so an expanded stack stays expanded. The lock
            // covers only the read of the vector.
            LockTicketsData();
            const bool bEmpty = m_vecGroupedRecords.empty();
            UnlockTicketsData();
            if (m_pCurrentSet->pTextNoTickets)
                m_pCurrentSet->pTextNoTickets->SetVisible(bEmpty);
            if (m_pCurrentSet->pList && m_spProvider) {
                // The provider learns the new orientation before the list gets it and starts
                // asking for items.
                m_spProvider->NotifyOrientationChanged(eOrientation);
                AttachProvider(true);
            }
            SetCloseButtonVisible(m_bExpanded);
            if (m_pCurrentSet->pRoot)
                m_pCurrentSet->pRoot->SetVisible(true);
        }
        if (m_upDetailsView)
            m_upDetailsView->SetParentView(m_pCurrentSet ? m_pCurrentSet->pRoot : nullptr);
    }
    if (m_upDetailsView)
        m_upDetailsView->OnOrientationChanged(eOrientation, pStage);
}

// The page keeps only the pointer, so the list must outlive its use here. The generation reveals a
// list whose content changed behind the same address.
void Page::ShowTournamentTickets(TournamentTickets* pTickets, uint64_t uGeneration)
{
    if (pTickets == m_pTicketRecords && uGeneration == m_uGeneration)
        return;
    m_pTicketRecords = pTickets;
    m_uGeneration = uGeneration;
    if (!m_bVisible)
        return;
    UpdateTicketsData();
    if (m_upDetailsView && m_upDetailsView->GetVisible())
        m_upDetailsView->Show(false);
}

void Page::ReadFilterRules()
{
    m_mapTagBits.clear();
    m_nAllFilterBits = 0;
    for (const auto& spItem : m_vecFilterItems) {
        if (!spItem)
            continue;
        const int32_t nValue = dbread::Int(dbread::Find(*spItem, "internalValue"));
        m_nAllFilterBits |= nValue;
        const CKtvVariant* pTags = dbread::Find(*spItem, "ticketsInclusiveTags");
        // Items of value 1 naming a and b, and of value 4 naming b, give a the bits 1, b the bits
        // 5 and a total of 5. A value of 0 still enters its tag in the map, so the tag counts as
        // claimed but adds no bit.
        for (size_t i = 0; i < dbread::VectorSize(pTags); ++i)
            if (const CKtvVariant* pTag = dbread::At(*pTags, i); pTag && pTag->GetType() == CKtvVariant::Type::STRING)
                m_mapTagBits[pTag->AsString()] |= nValue > 0 ? nValue : 0;
    }
}

// The first unclaimed tag ends the scan. With bits 1 for a and 4 for c, the tags a, x, c give 5
// when an unclaimed tag selects all, otherwise 1, because c is not reached. No tags or no filter
// items give 0.
int32_t Page::GetFilterMask(const std::vector<TKtvString<char>>& vecTags) const
{
    if (vecTags.empty() || m_vecFilterItems.empty())
        return 0;
    int32_t nMask = 0;
    for (const TKtvString<char>& strTag : vecTags) {
        const auto it = m_mapTagBits.find(strTag);
        if (it == m_mapTagBits.end())
            return UnclaimedTagSelectsAll() ? m_nAllFilterBits : nMask;
        nMask |= it->second;
    }
    return nMask;
}

// Without a list the earlier stacks stay as they are.
void Page::UpdateTicketsData()
{
    if (!m_pTicketRecords)
        return;
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    // A negative clock value becomes 0; cast directly it would turn into a huge number and expire
    // every active ticket.
    const uint64_t uNow = llNow < 0 ? 0 : static_cast<uint64_t>(llNow);
    std::map<__SGroupDataKey__, __STicketItemData__> mapStacks;
    const bool bByName = GroupsByName();
    // A ticket listed twice is one ticket: its first record counts (the ids are checked only when some repeat).
    // The tables list their tickets by ascending id, so only a list out of that order needs sorting to tell.
    std::vector<uint32_t> vecIds;
    vecIds.reserve(m_pTicketRecords->size());
    bool bAscending = true;
    for (const Record* pRecord : *m_pTicketRecords)
        if (pRecord) {
            // Ids 3, 5, 5 break the strict order at the second 5 and lead to the sort and the
            // search for repeats; 3, 5, 8 skip both.
            bAscending = bAscending && (vecIds.empty() || vecIds.back() < pRecord->m_uId);
            vecIds.push_back(pRecord->m_uId);
        }
    if (!bAscending)
        std::sort(vecIds.begin(), vecIds.end());
    const bool bRepeats = !bAscending && std::adjacent_find(vecIds.begin(), vecIds.end()) != vecIds.end();
    std::set<uint32_t> setSeen;
    for (const Record* pRecord : *m_pTicketRecords) {
        // The id is inserted last, so a record skipped for its state does not use up its id for a
        // later record.
        if (!pRecord || pRecord->m_nState == Record::STATE_USED || pRecord->m_nState == Record::STATE_OTHER ||
            (bRepeats && !setSeen.insert(pRecord->m_uId).second))
            continue;
        int32_t nStatus = pRecord->m_nState;
        // A ticket whose expiry equals the current time already counts as expired. The record
        // itself is not changed, only the status used for grouping.
        if (nStatus == Record::STATE_ACTIVE && uNow >= pRecord->m_nExpires)
            nStatus = Record::STATE_EXPIRED;
        __SGroupDataKey__ key{pRecord->m_llAmount, bByName ? pRecord->m_strName : TKtvString<char>(),
                              GetFilterMask(pRecord->m_vecTags), nStatus};
        auto [it, bNew] = mapStacks.try_emplace(key);
        __STicketItemData__& stack = it->second;
        if (bNew) {
            stack.llValue = key.llValue;
            stack.nFilterMask = key.nFilterMask;
            stack.strName = key.strName;
            stack.nStatus = nStatus;
            stack.uExpiry = pRecord->m_nExpires;
            stack.uTicketId = pRecord->m_uId;
        } else if (pRecord->m_nExpires < stack.uExpiry) {
            stack.uExpiry = pRecord->m_nExpires;
            stack.uTicketId = pRecord->m_uId;
        }
        ++stack.nCount;
        stack.vecTicketIds.push_back(pRecord->m_uId);
    }
    std::vector<__STicketItemData__> vecStacks;
    vecStacks.reserve(mapStacks.size());
    for (auto& [key, stack] : mapStacks)
        vecStacks.push_back(std::move(stack));
    std::stable_sort(vecStacks.begin(), vecStacks.end(), StackOrder);
    SetGroupedRecords(std::move(vecStacks));
}

void Page::SetGroupedRecords(std::vector<__STicketItemData__>&& vecStacks)
{
    LockTicketsData();
    // The old stacks move into the caller's vector and are freed there, after the lock is
    // released.
    m_vecGroupedRecords.swap(vecStacks);
    // A copy, so that expanding a stack can replace the displayed records without losing the
    // grouped ones.
    m_vecDisplayedRecords = m_vecGroupedRecords;
    UnlockTicketsData();
    // Runs after the unlock because it takes the stage lock, while Show and OnOrientationChanged
    // take the records lock inside the stage lock; holding them in the opposite order could
    // deadlock.
    RefreshInterface();
}

void Page::RefreshInterface()
{
    // When reached from Show the stage lock is already held, so this one nests inside it.
    CTicketsStageLock lock(m_pStage);
    m_bExpanded = false;
    SetCloseButtonVisible(false);
    if (m_pCurrentSet && m_pCurrentSet->pTextNoTickets)
        m_pCurrentSet->pTextNoTickets->SetVisible(m_vecGroupedRecords.empty());
    if (m_spProvider && !m_spProvider->NotifyOrientationChanged(DeviceOrientation()))
        m_spProvider->NotifyObserversOnChanged();
}

bool Page::ExpandTicketsStack(const __STicketItemData__& stack)
{
    if (stack.vecTicketIds.size() < 2)
        return false;
    std::vector<__STicketItemData__> vecTickets;
    vecTickets.reserve(stack.vecTicketIds.size());
    for (const uint64_t uId : stack.vecTicketIds) {
        __STicketItemData__ ticket;
        ticket.llValue = stack.llValue;
        ticket.nFilterMask = stack.nFilterMask;
        ticket.nStatus = stack.nStatus;
        ticket.nCount = 1;
        ticket.uTicketId = uId;
        ticket.vecTicketIds.push_back(uId);
        Record record;
        // A ticket missing from the table is still listed, with expiry 0 and no name, and
        // therefore sorts first. Value, mask and status come from the stack, so the tickets match
        // what was clicked.
        if (m_pTicketsTable && m_pTicketsTable->GetTicketData(uId, record)) {
            ticket.uExpiry = record.m_nExpires;
            if (GroupsByName())
                ticket.strName = record.m_strName;
        }
        vecTickets.push_back(std::move(ticket));
    }
    // Soonest expiry first, then id: expiry 700 with ids 9 and 4 and expiry 900 with id 1 come out
    // as 4, 9, 1.
    std::sort(vecTickets.begin(), vecTickets.end(), [](const __STicketItemData__& a, const __STicketItemData__& b) {
        return std::tie(a.uExpiry, a.uTicketId) < std::tie(b.uExpiry, b.uTicketId);
    });
    SetExpandedRecords(std::move(vecTickets));
    return true;
}

// The replaced records live on in the caller's vector until ExpandTicketsStack returns, so a
// reference to the clicked stack holds until then.
void Page::SetExpandedRecords(std::vector<__STicketItemData__>&& vecTickets)
{
    // The stack may be one of the displayed records it replaces.
    m_vecDisplayedRecords.swap(vecTickets);
    m_bExpanded = true;
    SetCloseButtonVisible(true);
    if (m_spProvider)
        m_spProvider->NotifyObserversOnChanged();
}

// Builds the details view on first use and reuses it afterwards. An id of 0 means no ticket and is
// ignored.
void Page::ShowTicketDetailsView(uint64_t uTicketId)
{
    if (uTicketId == 0 || !m_pStage)
        return;
    libzarn::IDisplayObject* pRoot = m_pCurrentSet ? m_pCurrentSet->pRoot : nullptr;
    if (!m_upDetailsView) {
        std::unique_ptr<CTicketDetailsView> upView = CreateDetailsView();
        if (!upView)
            return;
        upView->SetParentView(pRoot);
        const std::shared_ptr<libzarn::IDisplayObject> spContainer =
            m_pStage->GetDisplayObjectPtr(std::string(GetDetailsContainerName()));
        // The view is stored only once Create succeeds, so a failed attempt leaves nothing behind
        // and the next call tries again.
        if (!upView->Create(spContainer, m_pDefinitions))
            return;
        m_upDetailsView = std::move(upView);
    }
    // Repeated for an existing view, since the root may belong to another set by now.
    m_upDetailsView->SetParentView(pRoot);
    m_upDetailsView->SetTicketId(uTicketId);
    m_upDetailsView->Show(true);
}

uint32_t Page::FindSingleQueue(uint64_t uTicketId)
{
    Record record;
    if (!m_pTicketsTable || !m_pQueuesTable || !UsesQueuesTable() || !m_pTicketsTable->GetTicketData(uTicketId, record))
        return 0;
    std::vector<uint32_t> vecIds;
    m_pQueuesTable->GetGameIdsByBuyInAndTags(vecIds, GetQueueType(), record.m_llAmount, record.m_vecTags);
    // One match such as 12 is returned; matches 12 and 15, or none, give 0, as there is no single
    // queue to choose.
    return vecIds.size() == 1 ? vecIds.front() : 0;
}
