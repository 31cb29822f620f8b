/*
 * Feeds a list view from a private snapshot of the active leaderboards. Initialize finds the table
 * and the row definitions; NotifyObserversOnChanged then fills the snapshot, and the count, view
 * type and display object calls answer from it. A recursive mutex guards the snapshot and the
 * orientation, because these methods call one another while holding it. Observers are told only
 * after the mutex is released, so the list can call back from another thread without waiting on
 * the notifier.
 */
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewContextPageListDataProvider.h"

#include <algorithm>

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/promotions/leaderboards/LeaderboardsViewTools.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using namespace leaderboards;

bool IsMap(const CKtvVariant& value) { return value.GetType() == CKtvVariant::Type::MAP; }

// The definition of that name when there is one; the slot is left as it was otherwise.
void ReadDefinition(CKtvObject& definitions, const TKtvString<char>& strName, CKtvVariant& slot)
{
    CKtvVariant value;
    if (definitions.GetParameter(strName, value))
        slot = value;
}

IPromotionsHelperService* LookUpPromotionsService()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IPromotionsHelperService::IID, &pService))
        return nullptr;
    return static_cast<IPromotionsHelperService*>(pService);
}

} // namespace

bool CLeaderboardsPromoViewContextPageListDataProvider::Initialize(int nTableType, CKtvObject* pDefinitions,
                                                                   const CKtvVariant* pConfiguration)
{
    // A non-null m_pLeaderboardsTable marks a finished Initialize. The checks that can fail all
    // come before the first member is written, so a failed call leaves the provider unchanged and
    // may be repeated.
    if (!pDefinitions || !pConfiguration || m_pLeaderboardsTable)
        return false;
    std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    IKtvPokerDBLeaderboardsTable* pTable =
        spDatabase ? QueryAppDBTable<IKtvPokerDBLeaderboardsTable>(*spDatabase) : nullptr;
    if (!pTable)
        return false;
    const CKtvVariant* pContext = dbread::Find(*pConfiguration, "contextPage");
    const CKtvVariant* pPrefix = pContext ? dbread::Find(*pContext, "listItemDefPrefix") : nullptr;
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING)
        return false;
    const TKtvString<char> strPrefix = pPrefix->AsString();
    m_pPromotionsService = LookUpPromotionsService();
    // Slot 0 is portrait and slot 1 landscape. A prefix "Row" reads "RowPortrait" and
    // "RowLandscape" for leaderboards, and "RowLastPortrait" and "RowLastLandscape" for the
    // closing row; a name without a definition leaves its slot empty and is no error.
    ReadDefinition(*pDefinitions, strPrefix + "Portrait", m_varItemDefinitions[0]);
    ReadDefinition(*pDefinitions, strPrefix + "Landscape", m_varItemDefinitions[1]);
    ReadDefinition(*pDefinitions, strPrefix + "LastPortrait", m_varLastItemDefinitions[0]);
    ReadDefinition(*pDefinitions, strPrefix + "LastLandscape", m_varLastItemDefinitions[1]);
    for (int nSlot = 0; nSlot < 2; ++nSlot) {
        // OrientationSuffix takes an orientation number, which is one above the slot: slot 0 asks
        // for orientation 1, slot 1 for orientation 2.
        CKtvVariant patterns;
        if (pDefinitions->GetParameter(strPrefix + "ChildrenPatterns" + OrientationSuffix(nSlot + 1), patterns))
            ReadChildrenPatterns(patterns, m_patterns[nSlot]);
    }
    m_nTableType = nTableType;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    m_nOrientation = pDevice ? pDevice->GetDeviceOrientation() : ORIENTATION_LANDSCAPE;
    // The table is a plain pointer obtained from the database, so the database is held for as long
    // as the provider uses it.
    m_spDatabase = std::move(spDatabase);
    m_pLeaderboardsTable = pTable;
    return true;
}

void CLeaderboardsPromoViewContextPageListDataProvider::ReadChildrenPatterns(const CKtvVariant& patterns,
                                                                             __SChildrenPatterns__& out)
{
    // A key that is missing or not a string leaves the field as it was, so one absent child does
    // not spoil the other patterns.
    const auto copy = [&patterns](const char* pszKey, TKtvString<char>& strOut) {
        const CKtvVariant* pValue = dbread::Find(patterns, pszKey);
        if (pValue && pValue->GetType() == CKtvVariant::Type::STRING)
            strOut = pValue->AsString();
    };
    copy("textTitle", out.strTitle);
    copy("textPosition", out.strPosition);
    copy("openDetailsIndicator", out.strDetailsIndicator);
    copy("buttonOptIn", out.strOptInButton);
}

bool CLeaderboardsPromoViewContextPageListDataProvider::NotifyOrientationChanged(int nOrientation)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (nOrientation == m_nOrientation)
            return false;
        m_nOrientation = nOrientation;
    }
    // Calls the base version on purpose: this class's own override would query the table again,
    // while a rotation only needs the rows rebuilt.
    CKtvListDataProviderBase::NotifyObserversOnChanged();
    return true;
}

void CLeaderboardsPromoViewContextPageListDataProvider::SortByPosition(
    std::vector<SLeaderboardStandingData>& vecLeaderboards)
{
    std::stable_sort(vecLeaderboards.begin(), vecLeaderboards.end(),
                     [](const SLeaderboardStandingData& a, const SLeaderboardStandingData& b) {
                         // Positions 0, 4, -1, 4 become 4, 4, 0, -1: the leader comes after lower
                         // ranks, and records without a rank close the list.
                         return a.m_iPosition > b.m_iPosition;
                     });
}

void CLeaderboardsPromoViewContextPageListDataProvider::NotifyObserversOnChanged()
{
    if (m_pLeaderboardsTable) {
        // Query, filter and sort work on a local vector without the mutex, so readers are not held
        // up and see either the old list or the new one, never a half-filtered one.
        std::vector<SLeaderboardStandingData> vecLeaderboards =
            m_pLeaderboardsTable->GetActiveLeaderboardsList(IKtvPokerDBLeaderboardsTable::ANY_TABLE_TYPE);
        IPromotionsHelperService* pService = m_pPromotionsService;
        if (pService && pService->IsPromotionDynamicActivationStatusFeatureSupported()) {
            std::erase_if(vecLeaderboards, [pService](SLeaderboardStandingData& record) {
                // A record without a category takes the suggested one and keeps it in the
                // snapshot; IsJoined, the button tag and the page's click check then all use that
                // category.
                TKtvString<char> strSuggested;
                if (record.m_strOptInCategory.empty() &&
                    pService->GetSuggestedPromotionDynamicActivationCategoryName(record.m_strId, strSuggested) &&
                    !strSuggested.empty())
                    record.m_strOptInCategory = strSuggested;
                const int nStatus = pService->GetPromotionDynamicActivationStatus(record.m_strOptInCategory);
                // Status 0 stays as joined and 1 stays with an opt-in button; a status such as 2
                // or -1 removes the leaderboard.
                return nStatus != 0 && nStatus != 1;
            });
        }
        SortByPosition(vecLeaderboards);
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_vecLeaderboards = std::move(vecLeaderboards);
    }
    CKtvListDataProviderBase::NotifyObserversOnChanged();
}

void CLeaderboardsPromoViewContextPageListDataProvider::NotifyObserversOnInvalidated()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // The table is not read here, so the count falls to 0, or to 1 where a closing row is
        // defined, until the next NotifyObserversOnChanged.
        m_vecLeaderboards.clear();
    }
    CKtvListDataProviderBase::NotifyObserversOnInvalidated();
}

bool CLeaderboardsPromoViewContextPageListDataProvider::HasClosingItem() const
{
    // Reads the orientation without locking, so callers must hold m_mutex. The slot test comes
    // first because the slot indexes a two-element array; a definition that was not found is no
    // map and means no closing row.
    return HasOrientationSlot(m_nOrientation) && IsMap(m_varLastItemDefinitions[OrientationSlot(m_nOrientation)]);
}

int CLeaderboardsPromoViewContextPageListDataProvider::GetCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // With 3 leaderboards and a closing row the count is 4: positions 0 to 2 are leaderboards and
    // 3 is the closing row.
    return static_cast<int>(m_vecLeaderboards.size()) + (HasClosingItem() ? 1 : 0);
}

int CLeaderboardsPromoViewContextPageListDataProvider::GetViewTypeCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return HasClosingItem() ? 2 : 1;
}

int CLeaderboardsPromoViewContextPageListDataProvider::GetItemViewType(int nPosition)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // GetDisplayObject reuses a recycled object without checking which definition it came from, so
    // the type has to keep closing rows apart from leaderboard rows.
    return HasClosingItem() && nPosition == static_cast<int>(m_vecLeaderboards.size()) ? 1 : 0;
}

int32_t CLeaderboardsPromoViewContextPageListDataProvider::GetLeaderboardsCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<int32_t>(m_vecLeaderboards.size());
}

bool CLeaderboardsPromoViewContextPageListDataProvider::GetLeaderboardStandingsData(int nIndex,
                                                                                    SLeaderboardStandingData& out)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vecLeaderboards.size()))
        return false;
    // Copied out under the lock, so the caller's record stays valid when the list is replaced.
    out = m_vecLeaderboards[static_cast<size_t>(nIndex)];
    return true;
}

bool CLeaderboardsPromoViewContextPageListDataProvider::IsJoined(const SLeaderboardStandingData& record) const
{
    // Without the service, the feature or a category there is nothing to opt in to, so the
    // leaderboard counts as joined.
    IPromotionsHelperService* pService = m_pPromotionsService;
    if (!pService || !pService->IsPromotionDynamicActivationStatusFeatureSupported() ||
        record.m_strOptInCategory.empty())
        return true;
    return pService->GetPromotionDynamicActivationStatus(record.m_strOptInCategory) == 0;
}

void CLeaderboardsPromoViewContextPageListDataProvider::FillItem(libzarn::IDisplayObject* pItem,
                                                                 const SLeaderboardStandingData& record) const
{
    // The row may have shown another leaderboard before, so text and visibility are set for both
    // outcomes and not only switched on.
    const __SChildrenPatterns__& patterns = m_patterns[OrientationSlot(m_nOrientation)];
    const bool bJoined = IsJoined(record);
    SetTextOf(ChildByPattern(pItem, patterns.strTitle).get(), record.m_strName);
    if (const Object spPosition = ChildByPattern(pItem, patterns.strPosition); TextFieldOf(spPosition.get())) {
        TKtvString<char> strPosition;
        // Stored positions count from 0, so 0 is shown as "1". A negative position leaves the
        // string empty, which also wipes the number of a recycled row.
        if (record.m_iPosition >= 0)
            strPosition.Format("%lld", static_cast<long long>(record.m_iPosition) + 1);
        SetTextOf(spPosition.get(), strPosition);
        spPosition->SetVisible(bJoined);
    }
    // Matches the conditions under which the page lets a click open the standings, so the two have
    // to change together.
    SetVisibleOf(ChildByPattern(pItem, patterns.strDetailsIndicator).get(),
                 bJoined && (record.m_iSize > 0 || record.m_iPosition >= 0));
    if (const Object spButton = ChildByPattern(pItem, patterns.strOptInButton)) {
        spButton->SetVisible(!bJoined);
        // The tag is read, changed and set again, so other entries in it are kept.
        CKtvVariant tag = spButton->GetTag();
        if (!bJoined) {
            tag.AddToMap(KEY_OPT_IN_CATEGORY, record.m_strOptInCategory.c_str());
            spButton->SetTag(tag);
        } else if (tag.GetType() == CKtvVariant::Type::MAP && tag.KeyExists(KEY_OPT_IN_CATEGORY)) {
            // A recycled row keeps no category of the leaderboard it showed before.
            tag.AsMap().erase(TKtvString<char>(KEY_OPT_IN_CATEGORY));
            spButton->SetTag(tag);
        }
    }
}

std::shared_ptr<libzarn::IDisplayObject> CLeaderboardsPromoViewContextPageListDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    // GetCount takes and releases the mutex on its own, so the list may still shrink before the
    // lock below.
    if (!pCreator || nPosition < 0 || nPosition >= GetCount())
        return {};
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Locks the mutex a second time on this thread, which works only because it is recursive.
    const bool bClosing = GetItemViewType(nPosition) == 1;
    Object spItem = recycled;
    if (!spItem) {
        const int nSlot = OrientationSlot(m_nOrientation);
        spItem = pCreator->CreateDisplayObjectFromDefWithChildren(bClosing ? m_varLastItemDefinitions[nSlot]
                                                                           : m_varItemDefinitions[nSlot]);
        if (!spItem)
            return {};
    }
    // Checks the bound again under the lock: if the list shrank after the first check, the row is
    // returned unfilled and nothing is read past the end.
    if (!bClosing && nPosition < static_cast<int>(m_vecLeaderboards.size()))
        FillItem(spItem.get(), m_vecLeaderboards[static_cast<size_t>(nPosition)]);
    return spItem;
}

} // namespace ktvpokerlib
