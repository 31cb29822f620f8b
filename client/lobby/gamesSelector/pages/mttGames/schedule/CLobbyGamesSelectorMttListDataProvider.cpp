// The schedule list's state: construction and configuration, the positions of pinned, main, expanded and empty
// rows, the list-view answers, expansion with its pulling subscriptions, sorting and the user filter.

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttListDataProvider.h"

#include <algorithm>
#include <string>

#include "client/lobby/gamesSelector/pages/mttGames/schedule/ILobbyGamesSelectorMttScheduleOwner.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/services/promotions/IBingoPromotionProviderItem.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/services/tournaments/IKtvPokerTournamentMonitorService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using Provider = CLobbyGamesSelectorMttListDataProvider;
using RecordRules = CLobbyGamesSelectorMttScheduleRecords;

namespace {

constexpr int DEVICE_TYPE_DESKTOP = 1;
// These two index the layout pairs m_varItem, m_varExpandedItem and m_varEmptyItem. ReadPatterns
// fills its sets in the same order, portrait first.
constexpr size_t PORTRAIT = 0;
constexpr size_t LANDSCAPE = 1;

// An empty map counts as missing. For layouts that means no row can be built from it, and for a
// user filter it means that the filter is cleared.
bool IsFilledMap(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty();
}

bool ReadDefinition(const CKtvObject* pDefinitions, const TKtvString<char>& strName, CKtvVariant& out)
{
    // Clearing first matters to callers that ignore the result: a missing layout is then a null
    // variant and fails the map checks.
    out = CKtvVariant();
    return pDefinitions->GetParameter(strName, out);
}

} // namespace

// A key's position here is its index in the paths array of a row pattern, so the order is part of
// the contract with the code reading those paths. A key too few still compiles and leaves a null
// pointer at the end, so the constant and the list must change together.
const std::array<const char*, Provider::NORMAL_ROW_PATHS> Provider::NORMAL_ROW_PATH_KEYS = {
    "firstColumnBack", "firstColumnText", "firstColumnTimeText", "itemBackground", "iconPinned", "iconTrophy",
    "textTournamentName", "containerTournamentIcons", "backgroundTournamentIcons",
    "containerTournamentIconsVariant2", "iconTickets", "iconPromo", "iconTwitch", "iconBingoPromo", "textBuyIn",
    "iconRegisteredIndicator", "textPrizepool", "textPlayers", "backgroundTournamentInfoIcons", "iconSeats6",
    "iconSeats9", "containerRebuy", "iconRebuy", "textRebuyAddonIndicator", "iconTourTypeIndicator1",
    "iconTourTypeIndicator2", "iconBounty", "textEstimated", "containerFavoritesIcons", "iconFavoritesNormal",
    "iconFavoritesSelected"};

// The same position rule holds here for the expanded row, whose indices are separate from the
// normal row's: "textTournamentName" is 0 here but 6 above.
const std::array<const char*, Provider::EXPANDED_ROW_PATHS> Provider::EXPANDED_ROW_PATH_KEYS = {
    "textTournamentName", "textPrizepoolLabel", "textPrizepool", "textPaidPlaces", "textStartingStack",
    "textGameType", "textLevelUp", "textBlinds", "textAddonRebuy", "textRebuyAddonLevels", "textRebuy", "textAddon",
    "textBountyPrizepool", "textBountyProgressive", "buttonRegister", "buttonUnregister", "buttonOpenTable"};

// Collects the tables and services that the provider works with. Several of them are optional, and
// their pointers stay null when a lookup fails. The list isn't usable yet: the layouts and the
// configuration come with Initialize.
CLobbyGamesSelectorMttListDataProvider::CLobbyGamesSelectorMttListDataProvider(
    ILobbyGamesSelectorMttScheduleOwner* pPage)
    : m_pPage(pPage)
{
    using namespace ktvpokerlib;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    const std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pTournaments = viewlookups::QueryTable<IKtvPokerDBTournamentsDataTable>(spDatabase);
    m_pTickets = viewlookups::QueryTable<IKtvPokerDBTournamentTicketsTable>(spDatabase);
    if (auto* pConfig = viewlookups::QueryTable<IKtvCommonDBAppConfigTable>(spDatabase)) {
        CKtvVariant threshold;
        // A missing or non-scalar setting leaves the threshold at its initial value.
        if (pConfig->GetValue("tournamentViewTime2ShowCountdown", threshold) && dbread::IsScalar(&threshold))
            m_uCountdownThreshold = dbread::UInt64(&threshold);
    }
    m_pMonitor = viewlookups::QueryService<IKtvPokerTournamentMonitorService>();
    m_pJurisdiction = viewlookups::QueryService<IKtvPokerJurisdictionService>();
    if (auto* pPromotions = viewlookups::QueryService<IPromotionsHelperService>()) {
        void* pItem = nullptr;
        // The item comes back through a void pointer, so both the result and the pointer are
        // tested before the cast.
        if (pPromotions->QueryProviderItem(IBingoPromotionProviderItem::IID, false, &pItem) && pItem)
            m_pBingo = static_cast<IBingoPromotionProviderItem*>(pItem);
    }
    if (CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp())
        m_strPartnerId = pApp->GetAppPartnerId();
}

// The order matters. The update thread is finished first, while the lists and events it may use
// still exist. Forgetting the expanded tournament then ends its pulling subscription, and the
// events are destroyed last.
CLobbyGamesSelectorMttListDataProvider::~CLobbyGamesSelectorMttListDataProvider()
{
    FinishDataUpdateThread();
    RememberExpandedTournament(0);
    KtvDestroyEvent(m_pAbortEvent);
    KtvDestroyEvent(m_pRequestEvent);
}

// Reads and checks everything before it stores anything, so a call that returns false leaves the
// provider as it was. The configuration must be a map, and the layouts are found by appending
// fixed names to the prefix.
bool CLobbyGamesSelectorMttListDataProvider::Initialize(const CKtvObject* pDefinitions,
                                                        const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || strPrefix.empty())
        return false;
    CKtvVariant config;
    if (!ReadDefinition(pDefinitions, strPrefix + DEF_CONFIG, config) || config.GetType() != CKtvVariant::Type::MAP)
        return false;
    // Filled in pairs, portrait before landscape: 0 and 1 are the normal row, 2 and 3 the expanded
    // row, 4 and 5 the empty row. The copy loop below depends on this order.
    CKtvVariant layouts[6];
    const char* pszNames[6] = {DEF_ITEM_PORTRAIT,        DEF_ITEM_LANDSCAPE,        DEF_EXPANDED_ITEM_PORTRAIT,
                               DEF_EXPANDED_ITEM_LANDSCAPE, DEF_EMPTY_ITEM_PORTRAIT, DEF_EMPTY_ITEM_LANDSCAPE};
    for (size_t n = 0; n < 6; ++n)
        ReadDefinition(pDefinitions, strPrefix + pszNames[n], layouts[n]);
    const bool bDesktop = libzarn::CDevice::GetInstance()->GetDeviceType() == DEVICE_TYPE_DESKTOP;
    // The landscape layouts of the normal and the expanded row are required on each device. The
    // portrait ones are required only off the desktop, and the empty rows are optional:
    // HasEmptyRow decides from their type.
    if (!IsFilledMap(layouts[1]) || !IsFilledMap(layouts[3]))
        return false;
    if (!bDesktop && (!IsFilledMap(layouts[0]) || !IsFilledMap(layouts[2])))
        return false;
    // From here the state shared with the list is replaced, so the stage stays locked until the
    // end, including the configuration and text reads.
    CKtvStageLock lock(Stage());
    for (size_t n = 0; n < 2; ++n) {
        m_varItem[n] = layouts[n];
        m_varExpandedItem[n] = layouts[2 + n];
        m_varEmptyItem[n] = layouts[4 + n];
    }
    ReadConfiguration(config);
    UpdateLocalizedCache();
    m_nOrientation = static_cast<int>(libzarn::CDevice::GetInstance()->GetDeviceOrientation());
    return true;
}

void CLobbyGamesSelectorMttListDataProvider::ReadConfiguration(const CKtvVariant& config)
{
    ReadPatterns(dbread::Find(config, "childrenPatterns"), dbread::Find(config, "childrenPatternsExpandedRow"));
    ReadColors(dbread::Find(config, "colors"));
    ReadTextures(dbread::Find(config, "textures"));
    const CKtvVariant* pCap = dbread::Find(config, "maxPinnedMtt");
    // A negative cap becomes 0, so -3 pins nothing; a missing or non-scalar one gives the default.
    m_nPinnedCap = dbread::IsScalar(pCap) ? std::max(0, dbread::Int(pCap)) : DEFAULT_PINNED_CAP;
    m_bUseLevel3Data = dbread::Bool(dbread::Find(config, "useMttLevel3Data"));
    const CKtvVariant* pStatic = dbread::Find(config, "staticFilter");
    // Without a static filter a null variant is set, which clears a filter left by an earlier
    // configuration.
    SetStaticFilter(pStatic ? *pStatic : CKtvVariant());
    m_nLateRegWindow = dbread::Int(dbread::Find(config, "animateLateRegTimeTillEnd"));
    // The listener is made only for a positive window, and once: configuring again keeps the
    // existing one.
    if (m_nLateRegWindow > 0 && !m_spLateRegListener) {
        m_spLateRegListener = libzarn::CEventListener::Create(
            libzarn::CEvent::EVENT_TIMER, [this](libzarn::IEvent* pEvent) { OnLateRegItemTimeUpdateEventHandler(pEvent); });
    }
}

// Two colours have fallbacks. Odd rows take the even rows' colour, and the second element set
// takes the first set's, unless the configuration names their own. Without a colours map each one
// is built from 0.
void CLobbyGamesSelectorMttListDataProvider::ReadColors(const CKtvVariant* pColors)
{
    auto color = [pColors](const char* pszKey) {
        return libzarn::SColor(pColors ? dbread::UInt(dbread::Find(*pColors, pszKey)) : 0u);
    };
    m_colors.firstColumnDefaultBack = color("firstColumnDefaultBack");
    m_colors.firstColumnAvailableBack = color("firstColumnAvailableBack");
    m_colors.firstColumnLateRegBack = color("firstColumnLateRegBack");
    m_colors.firstColumnClosedRegBack = color("firstColumnClosedRegBack");
    m_colors.itemBackEven = m_colors.itemBackOdd = color("itemBackEven");
    if (pColors && dbread::Find(*pColors, "itemBackOdd"))
        m_colors.itemBackOdd = color("itemBackOdd");
    m_colors.elements1 = m_colors.elements2 = color("itemElementsSet1Default");
    if (pColors && dbread::Find(*pColors, "itemElementsSet2Default"))
        m_colors.elements2 = color("itemElementsSet2Default");
}

void CLobbyGamesSelectorMttListDataProvider::ReadTextures(const CKtvVariant* pTextures)
{
    auto name = [pTextures](const char* pszKey) {
        const CKtvVariant* pName = pTextures ? dbread::Find(*pTextures, pszKey) : nullptr;
        return dbread::IsScalar(pName) ? std::string(dbread::String(pName).c_str()) : std::string();
    };
    // The values are assigned by position, so this order must match the order of the fields in the
    // textures structure. A missing or non-scalar name becomes an empty string.
    m_textures = {name("flip"), name("hyper"), name("qualifier"), name("slow"), name("turbo"),
                  name("bountyTypeDefault"), name("bountyTypeJPPKO")};
}

void CLobbyGamesSelectorMttListDataProvider::ReadPatterns(const CKtvVariant* pPatterns,
                                                          const CKtvVariant* pExpandedPatterns)
{
    auto parse = [](const CKtvVariant* pSet, const char* pszKey, Path& out) {
        // Cleared first, so a path dropped from the configuration doesn't keep its old value. An
        // entry that isn't text leaves the path empty.
        out.clear();
        const CKtvVariant* pPath = pSet ? dbread::Find(*pSet, pszKey) : nullptr;
        if (pPath && pPath->GetType() == CKtvVariant::Type::STRING)
            ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(pPath->AsString(), out);
    };
    const char* pszSets[2] = {"portrait", "landscape"};
    for (size_t n = 0; n < 2; ++n) {
        const CKtvVariant* pSet = pPatterns ? dbread::Find(*pPatterns, pszSets[n]) : nullptr;
        // The index k ties the key to the path slot, which is why the key arrays and the paths
        // must keep one order.
        for (size_t k = 0; k < NORMAL_ROW_PATHS; ++k)
            parse(pSet, NORMAL_ROW_PATH_KEYS[k], m_patterns[n].paths[k]);
        const CKtvVariant* pExpanded = pExpandedPatterns ? dbread::Find(*pExpandedPatterns, pszSets[n]) : nullptr;
        for (size_t k = 0; k < EXPANDED_ROW_PATHS; ++k)
            parse(pExpanded, EXPANDED_ROW_PATH_KEYS[k], m_expandedPatterns[n].paths[k]);
    }
}

// Texts are copied once so that filling rows doesn't have to look them up. After a language change
// this has to run again; without a localizer the old texts stay.
void CLobbyGamesSelectorMttListDataProvider::UpdateLocalizedCache()
{
    if (!m_pLocalizer)
        return;
    CKtvStageLock lock(Stage());
    auto text = [this](const char* pszKey) { return m_pLocalizer->GetText(pszKey, false); };
    m_texts.starts = text("scheduleNew.starts");
    m_texts.startsIn = text("scheduleNew.startsIn");
    m_texts.regClosesIn = text("schedule.regClosesIn");
    m_texts.ranFor = text("scheduleNew.ranFor");
    m_texts.runningFor = text("scheduleNew.runningFor");
    m_texts.lateRegEnds = text("scheduleNew.lateRegEnds");
    m_texts.unitH = text("units.h");
    m_texts.unitM = text("units.m");
    m_texts.rebuyChips = text("table.dialogs.tournamentRebuy.chips");
    m_texts.freeroll = text("schedule.freeroll");
    std::string strMax(text("common.text.maxShort").c_str());
    // Lowercased byte by byte. The parameter is unsigned char because tolower is undefined for
    // negative char values other than EOF.
    std::transform(strMax.begin(), strMax.end(), strMax.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    m_texts.maxShort = TKtvString<char>(strMax.c_str());
    m_texts.notAvailable = text("common.text.notAvailableAbbrev");
    m_texts.bountyProgressive = text("scheduleNew.expandedRow.bountyProgressive");
    // The array counts from 0 and the text keys from 1: months[0] is read from
    // "common.text.monthAbbrev.month1".
    for (size_t n = 0; n < m_texts.months.size(); ++n)
        m_texts.months[n] = text(("common.text.monthAbbrev.month" + std::to_string(n + 1)).c_str());
}

// ---- positions --------------------------------------------------------------------------------------------------

libzarn::IStage* CLobbyGamesSelectorMttListDataProvider::Stage() const
{
    // The locks in this class are taken on this stage, so the list methods exclude each other and
    // other holders of the page's stage lock.
    return m_pPage ? m_pPage->GetScheduleStage() : nullptr;
}

// Pinned rows that are switched off count as 0, which moves the main list up to data index 0.
int CLobbyGamesSelectorMttListDataProvider::PinnedShownCount() const
{
    return m_bPinnedShown ? m_nPinnedCount : 0;
}

// Data indices run over the shown pinned rows and then the main list. Positions in the list view
// also count the expanded and the empty row; RecordAtPosition converts between the two.
int CLobbyGamesSelectorMttListDataProvider::DataCount() const
{
    if (!m_pPage)
        return 0;
    return PinnedShownCount() + static_cast<int>(m_vecMain.size());
}

// Asks for the current orientation only, so turning the device can add or remove the empty row and
// change both the row count and the number of view types.
bool CLobbyGamesSelectorMttListDataProvider::HasEmptyRow() const
{
    return m_varEmptyItem[Landscape() ? LANDSCAPE : PORTRAIT].GetType() == CKtvVariant::Type::MAP;
}

// The caller must hold the stage lock. With 10 data rows, one of them expanded, and an empty row,
// the count is 12. An expansion adds no row while there is no data.
int CLobbyGamesSelectorMttListDataProvider::CountLocked() const
{
    const int nData = DataCount();
    return nData + (m_nExpandedPos >= 0 && nData > 0 ? 1 : 0) + (HasEmptyRow() ? 1 : 0);
}

int CLobbyGamesSelectorMttListDataProvider::GetCount()
{
    CKtvStageLock lock(Stage());
    return CountLocked();
}

int CLobbyGamesSelectorMttListDataProvider::GetViewTypeCount()
{
    CKtvStageLock lock(Stage());
    return HasEmptyRow() ? 3 : 2;
}

// The empty row is tested first and is always the last position. With 10 data rows, data index 2
// expanded and an empty row, position 3 is the expanded row, 11 the empty one and the others are
// normal.
int CLobbyGamesSelectorMttListDataProvider::GetItemViewType(int nPosition)
{
    CKtvStageLock lock(Stage());
    const int nCount = CountLocked();
    if (HasEmptyRow() && nPosition == nCount - 1)
        return VIEW_TYPE_EMPTY;
    if (m_nExpandedPos >= 0 && nPosition == m_nExpandedPos + 1 && nPosition < nCount)
        return VIEW_TYPE_EXPANDED;
    return VIEW_TYPE_NORMAL;
}

// The pointer leads into the provider's lists, so it's valid only while the stage stays locked and
// the lists don't change. The methods that hand a record out return a variant by value instead.
const CKtvVariant* CLobbyGamesSelectorMttListDataProvider::RecordAtDataIndex(int nIndex) const
{
    if (nIndex < 0 || !m_pPage)
        return nullptr;
    const int nPinned = PinnedShownCount();
    if (nIndex < nPinned)
        return static_cast<size_t>(nIndex) < m_vecPinned.size() ? &m_vecPinned[static_cast<size_t>(nIndex)] : nullptr;
    const size_t nMain = static_cast<size_t>(nIndex - nPinned);
    if (nMain >= m_vecMain.size())
        return nullptr;
    // A descending list is read from the back instead of being stored reversed. With 2 pinned and
    // 5 main records, data index 2 is main row 0, which is element 4 when descending. Pinned
    // records keep their order in both directions.
    return m_bAscending ? &m_vecMain[nMain] : &m_vecMain[m_vecMain.size() - 1 - nMain];
}

// Null stands for positions without a record of their own: those out of range, the empty row and
// the expanded row.
const CKtvVariant* CLobbyGamesSelectorMttListDataProvider::RecordAtPosition(int nPosition) const
{
    const int nCount = CountLocked();
    if (nPosition < 0 || nPosition >= nCount || (HasEmptyRow() && nPosition == nCount - 1))
        return nullptr;
    const bool bExpanded = m_nExpandedPos >= 0 && DataCount() > 0;
    if (bExpanded && nPosition == m_nExpandedPos + 1)
        return nullptr;
    // Rows below the expanded one lie one position further down than their data. With data index 2
    // expanded, position 4 is data index 3, while positions 0 to 2 need no change.
    return RecordAtDataIndex(bExpanded && nPosition > m_nExpandedPos + 1 ? nPosition - 1 : nPosition);
}

uint64_t CLobbyGamesSelectorMttListDataProvider::IdAtDataIndex(int nIndex) const
{
    const CKtvVariant* pRecord = RecordAtDataIndex(nIndex);
    return pRecord ? RecordRules::TournamentId(*pRecord) : 0;
}

// Gives a null variant where the position has no record, so callers have to test the result.
CKtvVariant CLobbyGamesSelectorMttListDataProvider::GetTournamentRecordByPosition(int nPosition)
{
    CKtvStageLock lock(Stage());
    const CKtvVariant* pRecord = RecordAtPosition(nPosition);
    return pRecord ? *pRecord : CKtvVariant();
}

CKtvVariant CLobbyGamesSelectorMttListDataProvider::GetItem(int nPosition)
{
    CKtvStageLock lock(Stage());
    const CKtvVariant* pRecord = RecordAtPosition(nPosition);
    return pRecord ? CKtvVariant().CopyFrom(*pRecord) : CKtvVariant();
}

uint64_t CLobbyGamesSelectorMttListDataProvider::GetTournamentId(int nPosition)
{
    CKtvStageLock lock(Stage());
    const CKtvVariant* pRecord = RecordAtPosition(nPosition);
    return pRecord ? RecordRules::TournamentId(*pRecord) : 0;
}

int CLobbyGamesSelectorMttListDataProvider::GetItemId(int nPosition)
{
    return static_cast<int>(GetTournamentId(nPosition));
}

// The expanded row takes the stripe of the row it belongs to, and the stripes below go on as if it
// weren't there. With data index 2 expanded, positions 2 and 3 are both even and position 4 is
// odd.
bool CLobbyGamesSelectorMttListDataProvider::IsEvenDataRowByPosition(int nPosition)
{
    if (nPosition < 0)
        return false;
    CKtvStageLock lock(Stage());
    const bool bAfterExpanded = m_nExpandedPos >= 0 && nPosition > m_nExpandedPos;
    return (bAfterExpanded ? nPosition - 1 : nPosition) % 2 == 0;
}

void CLobbyGamesSelectorMttListDataProvider::NotifyObserversOnChanged()
{
    CKtvListDataProviderBase::NotifyObserversOnChanged();
}

void CLobbyGamesSelectorMttListDataProvider::NotifyObserversOnInvalidated()
{
    CKtvListDataProviderBase::NotifyObserversOnInvalidated();
}

// Follows the current orientation on each call, so rows built before a turn have to be built again
// from the other set.
const CKtvVariant& CLobbyGamesSelectorMttListDataProvider::LayoutOf(int nViewType) const
{
    const size_t nSet = Landscape() ? LANDSCAPE : PORTRAIT;
    if (nViewType == VIEW_TYPE_EXPANDED)
        return m_varExpandedItem[nSet];
    if (nViewType == VIEW_TYPE_EMPTY)
        return m_varEmptyItem[nSet];
    return m_varItem[nSet];
}

std::shared_ptr<libzarn::IDisplayObject>
CLobbyGamesSelectorMttListDataProvider::GetDisplayObject(int nPosition,
                                                         const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    CKtvStageLock lock(Stage());
    if (!pCreator || nPosition < 0 || nPosition >= CountLocked())
        return {};
    const int nViewType = GetItemViewType(nPosition);
    // A recycled row is used as it is, without a check of its layout. The caller must pass one
    // that was built for the same view type and orientation.
    std::shared_ptr<libzarn::IDisplayObject> spRow = recycled;
    if (!spRow) {
        const CKtvVariant& layout = LayoutOf(nViewType);
        // A missing or empty layout gives no object, and the position is then answered with null.
        spRow = IsFilledMap(layout) ? pCreator->CreateDisplayObjectFromDefWithChildren(layout) : nullptr;
        if (!spRow)
            return {};
    }
    // Data is written on each call, for recycled rows as well, because they still show the
    // previous record. The empty row has nothing to fill in.
    if (nViewType == VIEW_TYPE_NORMAL)
        SetupNormalRowData(nPosition, spRow.get());
    else if (nViewType == VIEW_TYPE_EXPANDED)
        SetupExpandedRowData(spRow.get());
    return spRow;
}

// ---- page calls -------------------------------------------------------------------------------------------------

void CLobbyGamesSelectorMttListDataProvider::SetStaticFilter(const CKtvVariant& filter)
{
    // The filters have a mutex of their own, apart from the stage lock. Initialize comes here with
    // the stage already locked, so code holding this mutex must not go on to lock the stage, or
    // the two orders could deadlock.
    std::lock_guard<std::recursive_mutex> lock(m_mutexFilter);
    m_varStaticFilter = CKtvVariant().CopyFrom(filter);
    // The flag is worked out once here. Anything but a map turns it off.
    m_bRegisteredList = dbread::IsMap(&filter) && dbread::Bool(dbread::Find(filter, "__registered"));
}

// Returns false for an unchanged orientation, and observers aren't told. After a real change the
// row count and the layouts may both differ, so the whole list is reported as changed.
bool CLobbyGamesSelectorMttListDataProvider::NotifyOrientationChanged(int nOrientation)
{
    {
        CKtvStageLock lock(Stage());
        if (nOrientation == m_nOrientation)
            return false;
        m_nOrientation = nOrientation;
    }
    // Sent after the inner block has released its lock, so observers don't run under the lock
    // taken here.
    NotifyObserversOnChanged();
    return true;
}

// Hiding the list ends the update thread. Showing it starts nothing here.
void CLobbyGamesSelectorMttListDataProvider::NotifyOwnerListVisiblityState(bool bVisible)
{
    if (!bVisible)
        FinishDataUpdateThread();
}

// True tells the caller that the offset changed; observers aren't notified from here.
bool CLobbyGamesSelectorMttListDataProvider::SetTimeZoneOffset(int nSeconds)
{
    CKtvStageLock lock(Stage());
    if (nSeconds == m_nTimeZoneOffset)
        return false;
    m_nTimeZoneOffset = nSeconds;
    return true;
}

// A filled map sets the user filter, and anything else clears it. Setting returns true and
// requests an update even when the same filter is given again. Clearing does so only if the caller
// asked for a refresh and a filter was in force.
bool CLobbyGamesSelectorMttListDataProvider::ApplyFilter(const CKtvVariant& filter, bool bRefreshIfCleared)
{
    if (IsFilledMap(filter)) {
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutexFilter);
            m_varUserFilter = CKtvVariant().CopyFrom(filter);
            m_bUserFilterApplied = true;
            const std::vector<TKtvString<char>> vecTags = RecordRules::ReadFilter(filter).vecTags;
            // The tag "pinned" is noted apart from the filter, so that this request can be read
            // without parsing the filter again.
            m_bPinnedRequested = std::find(vecTags.begin(), vecTags.end(), "pinned") != vecTags.end();
        }
        // The inner block has released the filter mutex by now. Collapsing locks the stage, which
        // must not happen while that mutex is held. The row is collapsed first because the
        // requested update may move or remove it.
        SetExpandedItemPos(-1);
        RequestDataUpdate();
        return true;
    }
    bool bWasApplied = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexFilter);
        // The old state is read under the same lock that clears it, so a change from another
        // thread can't fall between the two.
        bWasApplied = m_bUserFilterApplied;
        m_varUserFilter = CKtvVariant();
        m_bUserFilterApplied = false;
        m_bPinnedRequested = false;
    }
    if (!bRefreshIfCleared || !bWasApplied)
        return false;
    SetExpandedItemPos(-1);
    RequestDataUpdate();
    return true;
}

bool CLobbyGamesSelectorMttListDataProvider::IsUserFilterApplied()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexFilter);
    return m_bUserFilterApplied;
}

// Returns false when neither the column nor the direction changes. A change of direction alone is
// mostly handled by RecordAtDataIndex, which reads the main list from the other end.
bool CLobbyGamesSelectorMttListDataProvider::SetSortParameters(int nColumn, bool bAscending)
{
    CKtvStageLock lock(Stage());
    if (nColumn == m_nSortColumn && bAscending == m_bAscending)
        return false;
    m_bAscending = bAscending;
    // The expansion is kept as a data index, which would point to another tournament in the new
    // order, so it's closed.
    SetExpandedItemPos(-1);
    const bool bColumnChanged = nColumn != m_nSortColumn;
    m_nSortColumn = nColumn;
    // Column 5 is sorted again even when only the direction flips; for other columns the stored
    // order is kept.
    if (bColumnChanged || nColumn == 5) {
        SPassInput input;
        // One timestamp serves the whole sort, so records compared by time are all measured
        // against the same moment.
        input.llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
        input.nColumn = nColumn;
        input.bAscending = bAscending;
        SortWith(m_vecMain, input);
    }
    return true;
}

uint64_t CLobbyGamesSelectorMttListDataProvider::GetTournamentTimeForSort(const CKtvVariant& record, int64_t llNow)
{
    return RecordRules::TimeForSort(record, llNow);
}

// The direction is passed into the comparison itself, so its result belongs to the direction in
// force when it's called.
bool CLobbyGamesSelectorMttListDataProvider::GetSortResultByEstimatedDuration(const CKtvVariant& a,
                                                                              const CKtvVariant& b)
{
    return RecordRules::LessByEstimatedDuration(dbread::Int(dbread::Find(a, "durationEstimateSeconds")),
                                                dbread::Int(dbread::Find(b, "durationEstimateSeconds")), m_bAscending);
}

// ---- expansion --------------------------------------------------------------------------------------------------

bool CLobbyGamesSelectorMttListDataProvider::ExpandTournamentByItemPos(int nPosition)
{
    // The lock is held across the type check, the id lookup and the change, so the position means
    // the same row in all three. The calls below lock the stage again on this thread.
    CKtvStageLock lock(Stage());
    if (nPosition < 0 || nPosition >= CountLocked() || GetItemViewType(nPosition) != VIEW_TYPE_NORMAL)
        return false;
    const uint64_t uId = GetTournamentId(nPosition);
    // Choosing the row that is already expanded closes it, and so does a row without a tournament
    // id. Both return false: true means that a row was opened.
    if (uId == 0 || uId == m_uExpandedId) {
        SetExpandedItemPos(-1);
        return false;
    }
    const bool bAfterExpanded = m_nExpandedPos >= 0 && nPosition > m_nExpandedPos;
    // Turns the list position into a data index before the old expansion goes away. With data
    // index 2 expanded, a tap on position 5 expands data index 4.
    SetExpandedItemPos(bAfterExpanded ? nPosition - 1 : nPosition);
    return true;
}

// Takes a data index, not a list position; -1 collapses. Index and tournament id are set together,
// because FixExpandedTournamentItemPosition later finds the row by the id.
void CLobbyGamesSelectorMttListDataProvider::SetExpandedItemPos(int nPosition)
{
    {
        CKtvStageLock lock(Stage());
        // An unchanged position returns early, so observers aren't told for nothing.
        if (nPosition == m_nExpandedPos || nPosition >= CountLocked())
            return;
        // The position is the tournament's row once the expansion follows it: its data index.
        const uint64_t uId = nPosition >= 0 ? IdAtDataIndex(nPosition) : 0;
        // A row whose record has no id can't be followed through updates, so it's treated as a
        // collapse.
        m_nExpandedPos = uId != 0 ? nPosition : -1;
        RememberExpandedTournament(uId);
    }
    NotifyObserversOnChanged();
}

// Keeps at most one tournament subscribed by this provider: the old one is released before the new
// one is added. The early return stops a second subscription for the same id.
void CLobbyGamesSelectorMttListDataProvider::RememberExpandedTournament(uint64_t nTournamentId)
{
    if (nTournamentId == m_uExpandedId)
        return;
    if (m_bUseLevel3Data && m_pMonitor) {
        // Without level 3 data or a monitor only the id is remembered, and the row still expands.
        if (m_uExpandedId != 0)
            m_pMonitor->UnsubscribeMTTFromPulling(m_uExpandedId);
        if (nTournamentId != 0)
            m_pMonitor->SubscribeMTTForPulling(nTournamentId);
    }
    m_uExpandedId = nTournamentId;
}

// Meant for the time after the lists change: the id is the truth and the index is worked out again
// from it. It takes no lock and sends no notification, so both are left to the caller.
void CLobbyGamesSelectorMttListDataProvider::FixExpandedTournamentItemPosition()
{
    if (m_uExpandedId == 0)
        return;
    // The common case, in which the row hasn't moved, ends here without a search.
    if (m_nExpandedPos >= 0 && IdAtDataIndex(m_nExpandedPos) == m_uExpandedId)
        return;
    int nFound = -1;
    const int nPinned = PinnedShownCount();
    for (int n = 0; n < nPinned && nFound < 0; ++n) {
        if (static_cast<size_t>(n) < m_vecPinned.size() && RecordRules::TournamentId(m_vecPinned[n]) == m_uExpandedId)
            nFound = n;
    }
    const int nMain = static_cast<int>(m_vecMain.size());
    for (int n = 0; n < nMain && nFound < 0; ++n) {
        // The vector index is mirrored for a descending list, the reverse of RecordAtDataIndex.
        // With 2 pinned and 5 main records, element 1 is data index 3 ascending and 2 + 5 - 1 - 1
        // = 5 descending.
        if (RecordRules::TournamentId(m_vecMain[static_cast<size_t>(n)]) == m_uExpandedId)
            nFound = m_bAscending ? nPinned + n : nPinned + nMain - 1 - n;
    }
    // The tournament has left both lists, so the row closes and its subscription ends with it.
    if (nFound < 0) {
        m_nExpandedPos = -1;
        RememberExpandedTournament(0);
        return;
    }
    m_nExpandedPos = nFound;
}

uint64_t CLobbyGamesSelectorMttListDataProvider::GetExpandedRowTournamentId()
{
    CKtvStageLock lock(Stage());
    return m_uExpandedId;
}

// Uses the data index directly, since the expanded position itself isn't a list position to
// convert. The result is a null variant when nothing is expanded.
CKtvVariant CLobbyGamesSelectorMttListDataProvider::GetExpandedRowTournamentRecord()
{
    CKtvStageLock lock(Stage());
    const CKtvVariant* pRecord = m_nExpandedPos >= 0 ? RecordAtDataIndex(m_nExpandedPos) : nullptr;
    return pRecord ? CKtvVariant().CopyFrom(*pRecord) : CKtvVariant();
}

// Replaces one record in place, without sorting the list or telling observers; the row keeps its
// position even if a sorted value changed. An id of 0 or a failed read leaves the old record.
void CLobbyGamesSelectorMttListDataProvider::UpdateTournamentRecord(uint64_t nTournamentId)
{
    if (nTournamentId == 0 || !m_pTournaments)
        return;
    CKtvVariant fresh;
    if (!m_pTournaments->GetTournamentData(nTournamentId, fresh))
        return;
    // The table read and the link resolution are done before the lock, so the stage is held only
    // for the search and the assignment.
    RecordRules::ResolveLinks(fresh, m_strPartnerId);
    CKtvStageLock lock(Stage());
    // The pinned list is searched first, and the search ends at the first record with this id.
    for (Records* pList : {&m_vecPinned, &m_vecMain}) {
        for (CKtvVariant& record : *pList) {
            if (RecordRules::TournamentId(record) == nTournamentId) {
                record = fresh;
                return;
            }
        }
    }
}
