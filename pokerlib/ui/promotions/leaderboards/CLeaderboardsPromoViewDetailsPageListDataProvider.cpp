/*
 * Keeps a private copy of one leaderboard's record and turns it into list rows. Initialize comes
 * first, finding the table and reading the row definitions for both orientations; SetLeaderboardId
 * then chooses the record, and each change notification copies it afresh from the table. The row
 * methods read only that copy, so count, view type and content agree with each other while the
 * lock is held. The lock is recursive because these methods call one another.
 */
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewDetailsPageListDataProvider.h"

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/ui/promotions/leaderboards/LeaderboardsViewTools.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using namespace leaderboards;

bool IsMap(const CKtvVariant& value) { return value.GetType() == CKtvVariant::Type::MAP; }

// A definition that is not found leaves its slot as it was, and Initialize does not fail over it.
void ReadDefinition(CKtvObject& definitions, const TKtvString<char>& strName, CKtvVariant& slot)
{
    CKtvVariant value;
    if (definitions.GetParameter(strName, value))
        slot = value;
}

} // namespace

bool CLeaderboardsPromoViewDetailsPageListDataProvider::Initialize(CKtvObject* pDefinitions,
                                                                   const CKtvVariant* pConfiguration)
{
    // A set table pointer marks a finished Initialize. It is assigned at the very end, so a failed
    // attempt can be repeated but a successful one cannot.
    if (!pDefinitions || !pConfiguration || m_pLeaderboardsTable)
        return false;
    std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    IKtvPokerDBLeaderboardsTable* pTable =
        spDatabase ? QueryAppDBTable<IKtvPokerDBLeaderboardsTable>(*spDatabase) : nullptr;
    if (!pTable)
        return false;
    const CKtvVariant* pDetails = dbread::Find(*pConfiguration, "detailsPage");
    const CKtvVariant* pPrefix = pDetails ? dbread::Find(*pDetails, "listItemDefPrefix") : nullptr;
    if (!pPrefix || pPrefix->GetType() != CKtvVariant::Type::STRING)
        return false;
    const TKtvString<char> strPrefix = pPrefix->AsString();
    // Slot 0 is portrait and slot 1 landscape. With a prefix of "Row" the names read are
    // "RowPortrait", "RowLandscape", "RowLastPortrait" and "RowLastLandscape"; the "Last" pair
    // describes the closing row.
    ReadDefinition(*pDefinitions, strPrefix + "Portrait", m_varItemDefinitions[0]);
    ReadDefinition(*pDefinitions, strPrefix + "Landscape", m_varItemDefinitions[1]);
    ReadDefinition(*pDefinitions, strPrefix + "LastPortrait", m_varLastItemDefinitions[0]);
    ReadDefinition(*pDefinitions, strPrefix + "LastLandscape", m_varLastItemDefinitions[1]);
    for (int nSlot = 0; nSlot < 2; ++nSlot) {
        CKtvVariant patterns;
        // Orientations count from 1 and slots from 0, hence the + 1: slot 0 asks for the suffix of
        // orientation 1, slot 1 for that of orientation 2.
        if (pDefinitions->GetParameter(strPrefix + "ChildrenPatterns" + OrientationSuffix(nSlot + 1), patterns))
            ReadChildrenPatterns(patterns, m_patterns[nSlot]);
    }
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    m_nOrientation = pDevice ? pDevice->GetDeviceOrientation() : ORIENTATION_LANDSCAPE;
    m_spDatabase = std::move(spDatabase);
    m_pLeaderboardsTable = pTable;
    return true;
}

// A key that is missing or not a string leaves its path unchanged.
void CLeaderboardsPromoViewDetailsPageListDataProvider::ReadChildrenPatterns(const CKtvVariant& patterns,
                                                                             __SChildrenPatterns__& out)
{
    const auto copy = [&patterns](const char* pszKey, TKtvString<char>& strOut) {
        const CKtvVariant* pValue = dbread::Find(patterns, pszKey);
        if (pValue && pValue->GetType() == CKtvVariant::Type::STRING)
            strOut = pValue->AsString();
    };
    copy("textPosition", out.strPosition);
    copy("textUsername", out.strUsername);
    copy("textPoints", out.strPoints);
}

void CLeaderboardsPromoViewDetailsPageListDataProvider::SetLeaderboardId(const TKtvString<char>& strId)
{
    {
        // The inner scope ends before observers are notified. As the mutex is recursive, holding
        // it further would keep it locked through the nested call, and observers would run under
        // it.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (strId == m_strLeaderboardId)
            return;
        m_strLeaderboardId = strId;
        // The record of another leaderboard is never shown under this one's identifier.
        m_record = SLeaderboardStandingData();
    }
    NotifyObserversOnChanged();
}

// Reads into a local record first, so a failed lookup cannot damage the copy already held.
// Observers are told in either case, after the lock is released.
void CLeaderboardsPromoViewDetailsPageListDataProvider::NotifyObserversOnChanged()
{
    if (m_pLeaderboardsTable) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        SLeaderboardStandingData record;
        if (!m_strLeaderboardId.empty() && m_pLeaderboardsTable->GetLeaderboardRecord(m_strLeaderboardId, record))
            m_record = std::move(record);
    }
    CKtvListDataProviderBase::NotifyObserversOnChanged();
}

void CLeaderboardsPromoViewDetailsPageListDataProvider::NotifyObserversOnInvalidated()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // The identifier is kept, so the next change notification can fill the record again.
        m_record = SLeaderboardStandingData();
    }
    CKtvListDataProviderBase::NotifyObserversOnInvalidated();
}

bool CLeaderboardsPromoViewDetailsPageListDataProvider::NotifyOrientationChanged(int nOrientation)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (nOrientation == m_nOrientation)
            return false;
        m_nOrientation = nOrientation;
    }
    // Calls the base version on purpose: the class's own override would read the table again,
    // while here only the row layout has changed.
    CKtvListDataProviderBase::NotifyObserversOnChanged();
    return true;
}

bool CLeaderboardsPromoViewDetailsPageListDataProvider::GetCurrentLeaderboardRecord(SLeaderboardStandingData& out)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // An empty m_strId marks a record that has been reset or not yet delivered; the output is then
    // left untouched.
    if (m_strLeaderboardId.empty() || m_record.m_strId.empty())
        return false;
    out = m_record;
    return true;
}

// Takes no lock itself, so callers must hold m_mutex. The slot check comes first because it guards
// the array index.
bool CLeaderboardsPromoViewDetailsPageListDataProvider::HasClosingItem() const
{
    return HasOrientationSlot(m_nOrientation) && IsMap(m_varLastItemDefinitions[OrientationSlot(m_nOrientation)]);
}

int CLeaderboardsPromoViewDetailsPageListDataProvider::GetCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Ten players and a closing row give 11. An empty record still gives 1 when the orientation
    // has a closing row.
    return static_cast<int>(m_record.m_vecPlayers.size()) + (HasClosingItem() ? 1 : 0);
}

int CLeaderboardsPromoViewDetailsPageListDataProvider::GetViewTypeCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return HasClosingItem() ? 2 : 1;
}

int CLeaderboardsPromoViewDetailsPageListDataProvider::GetItemViewType(int nPosition)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // The closing row follows the last standing: with ten players, positions 0 to 9 are type 0 and
    // position 10 is type 1.
    return HasClosingItem() && nPosition == static_cast<int>(m_record.m_vecPlayers.size()) ? 1 : 0;
}

// Expects the lock to be held and nPosition to be a valid index into m_vecPlayers; it checks
// neither.
void CLeaderboardsPromoViewDetailsPageListDataProvider::FillItem(libzarn::IDisplayObject* pItem, int nPosition) const
{
    const IKtvPokerDBLeaderboardsTable::SLeaderboardStandingRecord& standing =
        m_record.m_vecPlayers[static_cast<size_t>(nPosition)];
    const __SChildrenPatterns__& patterns = m_patterns[OrientationSlot(m_nOrientation)];
    TKtvString<char> strText;
    // Prints the position stored in the standing, not the row index.
    SetTextOf(ChildByPattern(pItem, patterns.strPosition).get(), strText.Format("%d", standing.m_iPosition));
    SetTextOf(ChildByPattern(pItem, patterns.strUsername).get(),
              standing.m_strAlias.empty() ? standing.m_strInitials : standing.m_strAlias);
    // Points are unsigned: written as such, so that large amounts never read as negative.
    SetTextOf(ChildByPattern(pItem, patterns.strPoints).get(), strText.Format("%u", standing.m_uAmount));
}

std::shared_ptr<libzarn::IDisplayObject> CLeaderboardsPromoViewDetailsPageListDataProvider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator)
        return {};
    // Held until the row is filled, so the record cannot shrink between the range check and the
    // access to the player.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (nPosition < 0 || nPosition >= GetCount())
        return {};
    const bool bClosing = GetItemViewType(nPosition) == 1;
    // A recycled item is taken as it is, so it must be of the same view type as the requested row.
    // Standing rows have their texts overwritten below.
    Object spItem = recycled;
    if (!spItem) {
        const int nSlot = OrientationSlot(m_nOrientation);
        spItem = pCreator->CreateDisplayObjectFromDefWithChildren(bClosing ? m_varLastItemDefinitions[nSlot]
                                                                           : m_varItemDefinitions[nSlot]);
        if (!spItem)
            return {};
    }
    // The closing row has no standing behind it; its position equals the number of players, one
    // past the last valid index.
    if (!bClosing)
        FillItem(spItem.get(), nPosition);
    return spItem;
}

} // namespace ktvpokerlib
