// The blinds list: definitions, the levels taken from the tournament record, and one row per level played.

#include "client/lobby/mtt/CTalvekLobbyMttSpecificBlindsListDataProvider.h"

#include <algorithm>
#include <climits>

#include "client/lobby/mtt/ITalvekLobbyMttSpecificListOwner.h"
#include "framework/app/CBoss.h"
#include "framework/displayobj/IDisplayObject.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using Defs = CTalvekLobbyMttListDefinitions;
using Provider = CTalvekLobbyMttSpecificBlindsListDataProvider;
using Str = TKtvString<char>;

// The order must match eChild, because ReadPaths fills the paths in this order and FillRow picks
// them by the enum's values.
const std::array<const char*, Provider::CHILDREN> Provider::CHILD_KEYS = {"textLevelNo", "textBlinds", "textAnte",
                                                                          "textMinutes"};

CTalvekLobbyMttSpecificBlindsListDataProvider::CTalvekLobbyMttSpecificBlindsListDataProvider(
    ITalvekLobbyMttSpecificListOwner* pOwner)
    : m_pOwner(pOwner), m_spFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
{
}

// Reads the layouts into a local first, so a failed read returns false and leaves the members as
// they were. The paths and colours come from m_layouts.config and have to be read after the move.
bool CTalvekLobbyMttSpecificBlindsListDataProvider::Initialize(const CKtvObject* pDefinitions,
                                                               const TKtvString<char>& strPrefix)
{
    Defs::SLayouts layouts;
    if (!Defs::ReadLayouts(pDefinitions, strPrefix, layouts))
        return false;
    m_layouts = std::move(layouts);
    Defs::ReadPaths(m_layouts.config, CHILD_KEYS.data(), CHILDREN, m_patterns);
    libzarn::SColor colors[2];
    // Each override belongs to the colour slot with the same index: null reads the plain colour
    // into slot 0, "itemSelected" the selected row's colour into slot 1.
    const char* pszOverrides[2] = {nullptr, "itemSelected"};
    Defs::ReadColors(m_layouts.config, pszOverrides, 2, colors);
    m_clrDefault = colors[0];
    m_clrSelected = colors[1];
    m_nOrientation = Defs::DeviceOrientation();
    return true;
}

// Layouts and paths for both orientations are already loaded, so a turn just changes the index
// used for the next rows. The result is true when the orientation really changed; rows already
// built are not touched here.
bool CTalvekLobbyMttSpecificBlindsListDataProvider::NotifyOrientationChanged(int nOrientation)
{
    if (nOrientation == m_nOrientation)
        return false;
    m_nOrientation = nOrientation;
    return true;
}

// The upper bound of one past the last level makes the row count come out at exactly zero. With 10
// levels and a first level of 15 the result is 11, and CountLocked computes 10 - 11 + 1 = 0.
int64_t CTalvekLobbyMttSpecificBlindsListDataProvider::FirstPlayedLevel(const CKtvVariant& record, size_t nLevels)
{
    const CKtvVariant* pFirst = dbread::Find(record, "firstPlayedLevel");
    const int64_t llFirst = dbread::IsNumber(pFirst) ? dbread::Int64(pFirst) : 1;
    return std::clamp<int64_t>(llFirst, 1, static_cast<int64_t>(nLevels) + 1);
}

// The record must outlive its use here, as pointers into it are kept. The stage lock covers the
// whole switch, so GetCount and row filling, which take the same lock, do not meet a half changed
// set.
void CTalvekLobbyMttSpecificBlindsListDataProvider::SetDataStoragePointer(const CKtvVariant* pRecord)
{
    CKtvStageLock lock(m_pOwner ? m_pOwner->GetListOwnerStage() : nullptr);
    // Cleared first, so that a null record or one without a "levels" vector leaves the list empty.
    m_pLevels = nullptr;
    if (!pRecord)
        return;
    m_llFirstPlayedLevel = 1;
    m_pLevelExceptions = nullptr;
    const CKtvVariant* pLevels = dbread::Find(*pRecord, "levels");
    if (!dbread::IsVector(pLevels))
        return;
    m_pLevels = pLevels;
    m_llFirstPlayedLevel = FirstPlayedLevel(*pRecord, pLevels->AsVector().size());
    const CKtvVariant* pExceptions = dbread::Find(*pRecord, "levelExceptions");
    m_pLevelExceptions = dbread::IsVector(pExceptions) ? pExceptions : nullptr;
}

// Looks at the current orientation alone, so the number of view types and rows can change when the
// device is turned.
bool CTalvekLobbyMttSpecificBlindsListDataProvider::HasEmptyLayout() const
{
    return m_layouts.emptyItem[Defs::LayoutIndex(m_nOrientation)].GetType() == CKtvVariant::Type::MAP;
}

// The caller holds the stage lock. With 20 levels and first level 5 there are 20 - 5 + 1 = 16
// rows, or 17 when an empty layout adds its closing row. The clamp to INT_MAX - 1 leaves room for
// that extra row, and a list without levels does not get one.
int CTalvekLobbyMttSpecificBlindsListDataProvider::CountLocked() const
{
    const int64_t llLevels = static_cast<int64_t>(dbread::VectorSize(m_pLevels));
    const int64_t llRows = std::clamp<int64_t>(llLevels - m_llFirstPlayedLevel + 1, 0, INT_MAX - 1);
    return llRows > 0 && HasEmptyLayout() ? static_cast<int>(llRows) + 1 : static_cast<int>(llRows);
}

int CTalvekLobbyMttSpecificBlindsListDataProvider::GetCount()
{
    if (!m_pOwner)
        return 0;
    CKtvStageLock lock(m_pOwner->GetListOwnerStage());
    return CountLocked();
}

int CTalvekLobbyMttSpecificBlindsListDataProvider::GetViewTypeCount()
{
    return HasEmptyLayout() ? 2 : 1;
}

// Type 1 is the closing row at the last position, and all other positions are type 0. The count is
// read through GetCount, which takes the lock itself.
int CTalvekLobbyMttSpecificBlindsListDataProvider::GetItemViewType(int nPosition)
{
    if (!HasEmptyLayout())
        return 0;
    const int nCount = GetCount();
    return nCount > 0 && nPosition == nCount - 1 ? 1 : 0;
}

std::shared_ptr<libzarn::IDisplayObject>
CTalvekLobbyMttSpecificBlindsListDataProvider::GetDisplayObject(int nPosition,
                                                                const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    // The upper bound also turns away every position when there is no owner, because GetCount is
    // then 0.
    if (!GetDisplayObjectsCreator() || nPosition < 0 || nPosition >= GetCount())
        return nullptr;
    const bool bEmpty = GetItemViewType(nPosition) == 1;
    // A recycled row is taken as it is, without a check of its layout, so it has to come from a
    // row of the same view type.
    std::shared_ptr<libzarn::IDisplayObject> spItem = recycled;
    if (!spItem) {
        const size_t nLayout = Defs::LayoutIndex(m_nOrientation);
        spItem = Defs::CreateRow(GetDisplayObjectsCreator(),
                                 bEmpty ? m_layouts.emptyItem[nLayout] : m_layouts.item[nLayout]);
        if (!spItem)
            return nullptr;
    }
    // The closing row has no data to fill. For the others the lock is held while FillRow follows
    // the pointers into the record.
    if (!bEmpty) {
        CKtvStageLock lock(m_pOwner ? m_pOwner->GetListOwnerStage() : nullptr);
        FillRow(spItem.get(), nPosition);
    }
    return spItem;
}

// Without a formatter the bare number is written, so the row still shows its amounts.
Str CTalvekLobbyMttSpecificBlindsListDataProvider::Credits(int64_t llAmount) const
{
    constexpr auto AMOUNT_FORMAT = static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(4);
    return m_spFormatter ? m_spFormatter->FormatCredits(llAmount, AMOUNT_FORMAT)
                         : KtvFormatString("%lld", static_cast<long long>(llAmount));
}

// The first matching entry wins, and entries whose two values are not both numbers are passed
// over. Without a match the default length applies. The length is clamped before it is narrowed to
// int.
int CTalvekLobbyMttSpecificBlindsListDataProvider::LengthOfRow(int nPosition) const
{
    const size_t nExceptions = dbread::VectorSize(m_pLevelExceptions);
    for (size_t n = 0; n < nExceptions; ++n) {
        const CKtvVariant* pException = dbread::At(*m_pLevelExceptions, n);
        const CKtvVariant* pRow = pException ? dbread::At(*pException, 0) : nullptr;
        const CKtvVariant* pLength = pException ? dbread::At(*pException, 1) : nullptr;
        if (dbread::IsNumber(pRow) && dbread::IsNumber(pLength) && dbread::Int64(pRow) == int64_t{nPosition} + 1)
            return static_cast<int>(std::clamp<int64_t>(dbread::Int64(pLength), INT_MIN, INT_MAX));
    }
    return m_nDefaultLevelLength;
}

void CTalvekLobbyMttSpecificBlindsListDataProvider::FillRow(libzarn::IDisplayObject* pItem, int nPosition)
{
    // Levels count from 1 and positions from 0. With first level 3, position 0 shows level 3,
    // which is element 2 of the vector.
    const int64_t llLevel = m_llFirstPlayedLevel + nPosition;
    const CKtvVariant* pLevel = m_pLevels ? dbread::At(*m_pLevels, static_cast<size_t>(llLevel - 1)) : nullptr;
    if (!pLevel)
        return;
    const libzarn::SColor color = nPosition == m_nSelectedRow ? m_clrSelected : m_clrDefault;
    const Path* pPaths = m_patterns[Defs::LayoutIndex(m_nOrientation)].data();
    // Yields null when the child is missing or is not a text field, so a layout may leave out any
    // of the four columns.
    auto text = [&](size_t nChild) {
        auto spChild = Defs::Child(pItem, pPaths[nChild]);
        return Defs::AsText(spChild.get()) ? spChild : nullptr;
    };
    if (auto spNumber = text(TEXT_LEVEL_NO))
        Defs::SetText(spNumber.get(), KtvFormatString("%lld", static_cast<long long>(llLevel)), color);
    if (auto spBlinds = text(TEXT_BLINDS)) {
        const CKtvVariant* pSmall = dbread::Find(*pLevel, "sb");
        const CKtvVariant* pBig = dbread::Find(*pLevel, "bb");
        // The small blind decides whether the cell is shown. A missing big blind is written as a
        // dash, so 50 without a big blind reads "50/ -" before any credit formatting.
        if (pSmall)
            Defs::SetText(spBlinds.get(), Credits(dbread::Int64(pSmall)) + "/" + (pBig ? Credits(dbread::Int64(pBig)) : Str(" -")),
                          color);
        // Visibility is set in both directions, because a recycled row may have been hidden for
        // its previous level.
        spBlinds->SetVisible(pSmall != nullptr);
    }
    if (auto spAnte = text(TEXT_ANTE)) {
        const CKtvVariant* pProfile = dbread::Find(*pLevel, "profile");
        // The ante sits one step deeper than the blinds, under "profile". An ante below 1 hides
        // the cell.
        const int64_t llAnte = pProfile ? dbread::Int64(dbread::Find(*pProfile, "ante")) : 0;
        if (llAnte >= 1)
            Defs::SetText(spAnte.get(), Credits(llAnte), color);
        spAnte->SetVisible(llAnte >= 1);
    }
    if (auto spMinutes = text(TEXT_MINUTES)) {
        libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
        Defs::SetText(spMinutes.get(),
                      ktvpokerlib::CKtvPokerLibHelpersCollection::GetTournamentLevelLengthString(
                          LengthOfRow(nPosition), m_bLevelLengthInSeconds,
                          pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr,
                          SECONDS_IN_MINUTES_THRESHOLD),
                      color);
    }
}
