/*
 * Shows eight numbered tournament facts, as text items found on the stage, as rows of a list fed
 * by a data provider, or both. Create finds the objects and builds the provider and the timer
 * listener. Show then reads the tournament record into a cache under m_mutexRecord and fills the
 * views under the stage lock. Field texts are formatted from that cache through
 * GetValueStringByFieldId. Display objects are kept in one set per stage: an orientation change
 * switches sets, while a changed seat count throws them all away and builds the current one anew.
 */
#include "pokerlib/table/tournament/CKtvPokerTournamentInfoPopup.h"

#include <cmath>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/tournament/CInfoListViewDataProvider.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

using Str = CKtvPokerTournamentInfoPopup::Str;

// The first object named strId in the tree under pRoot (pRoot included), depth first.
std::shared_ptr<libzarn::IDisplayObject> FindInTree(const std::shared_ptr<libzarn::IDisplayObject>& spRoot,
                                                    const std::string& strId)
{
    // This test also ends the recursion for a child that is null.
    if (!spRoot)
        return {};
    const char* pszId = spRoot->GetID();
    if (pszId && strId == pszId)
        return spRoot;
    for (int i = 0; i < spRoot->GetChildrenCount(); ++i)
        if (auto spFound = FindInTree(spRoot->GetChildAt(i), strId))
            return spFound;
    return {};
}

Str Decimal(int64_t llValue) { return Str(std::to_string(llValue)); }

} // namespace

// The pointers gathered here may be null, and the methods that use them test for that first.
// m_spAppDB is kept as a member so that this object holds a share in the database for as long as
// it keeps the plain table pointers taken from it.
CKtvPokerTournamentInfoPopup::CKtvPokerTournamentInfoPopup(IKtvPokerTable* pTable) : m_pTable(pTable)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLangLocalizer = pBoss->GetLangLocalizer(nullptr);
    m_spAppDB = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pTournamentsTable = viewlookups::QueryTable<IKtvPokerDBTournamentsDataTable>(m_spAppDB);
    m_pProfileTable = viewlookups::QueryTable<IKtvPokerDBPlayerProfileTable>(m_spAppDB);
}

// The provider was built with a plain pointer to this popup, and the list may still be using that
// provider. It is taken off the list, under the stage lock, before the popup goes away.
CKtvPokerTournamentInfoPopup::~CKtvPokerTournamentInfoPopup()
{
    CKtvStageLock lock(m_pStage);
    DetachProvider();
}

// Prepares the popup hidden. It needs a container that is on a stage and has a non-empty ID,
// because the IDs of the buttons, the list and the text items are all made by adding a suffix to
// that ID.
bool CKtvPokerTournamentInfoPopup::Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = spContainer ? spContainer->GetStage() : nullptr;
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!pStage || !pszId || !*pszId)
        return false;
    // The base name must be set before AssignObjects runs, since FillSet builds its lookups from
    // it.
    m_strBaseName = Str(pszId);
    spContainer->SetVisible(false);
    m_bShown = false;
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    const CKtvVariant& tag = spContainer->GetTag();
    // The provider is needed only when the layout has a list. In that case missing definitions, a
    // prefix that is not a scalar or a failed Initialize make the whole Create fail; a layout with
    // text items alone passes without definitions.
    if (m_pSet && m_pSet->pList) {
        const CKtvVariant* pPrefix = dbread::Find(tag, "listDataProviderPrefix");
        auto spProvider = std::make_shared<CInfoListViewDataProvider>(this);
        if (!pDefinitions || !dbread::IsScalar(pPrefix) || !spProvider->Initialize(*pDefinitions, dbread::String(pPrefix)))
            return false;
        m_spProvider = spProvider;
    }
    m_strInfoTextureNormal = dbread::String(dbread::Find(tag, "infoButtonTextureNormal"));
    m_strInfoTextureSelected = dbread::String(dbread::Find(tag, "infoButtonTextureSelected"));
    // The stage is stored only once the provider question is settled, because Show refuses to run
    // while m_pStage is null.
    m_pStage = pStage;
    m_spTimerListener = libzarn::CEventListener::Create(
        Str("timer"), [this](libzarn::IEvent* pEvent) { OnNextBlindsTimeUpdateEventHandler(pEvent); });
    return true;
}

// Makes m_pSet point at the set of the given stage, building it on first use and reusing it
// afterwards. The map owns the sets and m_pSet only borrows one. A set whose root was not found is
// kept as well, with its members null, which is why users of a set test its members too.
void CKtvPokerTournamentInfoPopup::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplaySets[pStage];
    if (!upSet) {
        upSet = std::make_unique<__SDisplayObjectsSet__>();
        FillSet(pStage, *upSet);
    }
    m_pSet = upSet.get();
}

// Fills a set in three steps: root, then the layout for the seat count, then the controls inside
// that layout. It depends on m_strBaseName and m_nSeatsCount being up to date.
void CKtvPokerTournamentInfoPopup::FillSet(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    const std::string strBase(m_strBaseName.c_str());
    set.spRoot = pStage->GetDisplayObjectPtr(strBase);
    if (!set.spRoot)
        return;
    const CKtvVariant& tag = set.spRoot->GetTag();
    // The countdown window is taken from the tag only while it is still 0, so the first non-zero
    // value wins and sets built later for other stages do not change it.
    if (m_nAnimateNextBlindsSince == 0)
        m_nAnimateNextBlindsSince = dbread::Int(dbread::Find(tag, "animateNextBlindsTimeSince"));
    // With 6 seats the tag is asked for "layoutSeatsId6". If that has no scalar value,
    // "layoutDefaultId" is used, and if that fails too the whole root serves as the layout.
    const CKtvVariant* pLayoutId = dbread::Find(tag, ("layoutSeatsId" + std::to_string(m_nSeatsCount)).c_str());
    if (!dbread::IsScalar(pLayoutId))
        pLayoutId = dbread::Find(tag, "layoutDefaultId");
    if (dbread::IsScalar(pLayoutId))
        set.spLayout = FindInTree(set.spRoot, std::string(dbread::String(pLayoutId).c_str()));
    // Searching below the chosen layout, not the whole stage, lets several seat layouts use the
    // same control IDs without one being mistaken for another.
    const ObjectPtr& spScope = set.spLayout ? set.spLayout : set.spRoot;
    viewlookups::SetVisible(set.spLayout.get(), true);
    set.spButtonClose = FindInTree(spScope, strBase + "ButtonClose");
    set.spButtonInfo = FindInTree(spScope, strBase + "ButtonInfo");
    set.spIconButtonInfo = FindInTree(spScope, strBase + "IconButtonInfo");
    set.spList = FindInTree(spScope, strBase + "List");
    // QueryInterface gives an untyped result, so the type in the cast has to match the interface
    // ID asked for. The pointer is borrowed from spList, which stays in the set beside it.
    set.pList = set.spList ? static_cast<libzarn::IListView*>(
                                 set.spList->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW))
                           : nullptr;
    // Text items must be numbered from 0 without gaps, because the position in the vector is used
    // as the field ID. If items 0, 1 and 3 exist, the walk stops at 2 and item 3 is not picked up.
    for (int i = 0;; ++i) {
        ObjectPtr spItem = FindInTree(spScope, strBase + "TextItem" + std::to_string(i));
        if (!viewlookups::AsText(spItem.get()))
            break;
        set.vecTextItems.push_back(std::move(spItem));
    }
}

// Both steps belong together: m_pSet points into the map, so it would dangle if it were not reset
// when the map is emptied. Call DetachProvider first, as it needs m_pSet to reach the list.
void CKtvPokerTournamentInfoPopup::ClearUIDisplayObjects()
{
    m_mapDisplaySets.clear();
    m_pSet = nullptr;
}

// Hands the provider to the list of the current set. The provider is told the orientation first;
// NotifyObserversOnChanged is called only when there is no device or NotifyOrientationChanged
// returned false.
void CKtvPokerTournamentInfoPopup::AttachProvider()
{
    if (!m_pSet || !m_pSet->pList || !m_spProvider)
        return;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    if (!pDevice || !m_spProvider->NotifyOrientationChanged(pDevice->GetDeviceOrientation()))
        m_spProvider->NotifyObserversOnChanged();
    m_pSet->pList->SetDataProvider(m_spProvider);
}

// Acts on the current set only, so it has to run before m_pSet is reset or moved to another stage.
void CKtvPokerTournamentInfoPopup::DetachProvider()
{
    if (m_pSet && m_pSet->pList)
        m_pSet->pList->SetDataProvider(nullptr);
}

// Text item 1 is the next level field, the one item RefreshTournamentDataInternal starts a timer
// on.
void CKtvPokerTournamentInfoPopup::StopTextItemTimer()
{
    if (m_pSet && m_pSet->vecTextItems.size() > 1)
        m_pSet->vecTextItems[1]->SetTimer(0, false);
}

// Returns true only when the visibility really changed. Asking for the present state, or calling
// without a stage or a table, does nothing and returns false.
bool CKtvPokerTournamentInfoPopup::Show(bool bShow)
{
    if (bShow == m_bShown || !m_pStage || !m_pTable)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow) {
        m_bInfoMode = false;
        // The record must be read before the views are filled, because both paths below take their
        // texts from the cached record and do not query the database.
        ReadTournamentData();
        // When the seat count differs from the last one, UpdateTableSeatsCount has already
        // rebuilt, filled and attached everything, so the steps here are needed only when it
        // returns false. The count starts at -1, so the first Show normally takes the rebuilding
        // path.
        if (!UpdateTableSeatsCount()) {
            AssignObjects(m_pStage);
            SetInfoButtonTexture();
            RefreshTournamentDataInternal();
            AttachProvider();
        }
        // The root is made visible last, after the texts are in place. UpdateTableSeatsCount
        // leaves it hidden, so this is needed on both paths.
        if (m_pSet)
            viewlookups::SetVisible(m_pSet->spRoot.get(), true);
        m_bShown = true;
        PostToStage(ZRM_KTVPOKERLIB_TOURNAMENT_INFO_POPUP_SHOWN);
        return true;
    }
    // The list and the timer are released while m_pSet still points at the set being hidden.
    DetachProvider();
    StopTextItemTimer();
    {
        std::lock_guard<std::recursive_mutex> record(m_mutexRecord);
        // Only the record itself is dropped. The place and the level time keep their last values
        // until the next successful read.
        m_varTournament.Clear();
    }
    if (m_pSet)
        viewlookups::SetVisible(m_pSet->spRoot.get(), false);
    m_bShown = false;
    PostToStage(ZRM_KTVPOKERLIB_TOURNAMENT_INFO_POPUP_HIDDEN);
    return true;
}

void CKtvPokerTournamentInfoPopup::PostToStage(int nId)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, CKtvVariant());
}

// Does nothing while hidden, since Show reads the record afresh anyway. The read comes before the
// stage lock, so the stage is not held during the query and the walk over the players. It also
// means the record mutex is free again before the stage lock is taken, which keeps the order used
// elsewhere here: stage first, record second.
void CKtvPokerTournamentInfoPopup::RefreshTournamentData()
{
    if (!m_bShown)
        return;
    ReadTournamentData();
    if (!m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    RefreshTournamentDataInternal();
}

int32_t CKtvPokerTournamentInfoPopup::GetHeroPlace() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexRecord);
    return m_nHeroPlace;
}

// Renews the record, the hero's place and the next level time under one lock, so that a reader in
// another thread cannot see the place from one read beside the level time from another.
void CKtvPokerTournamentInfoPopup::ReadTournamentData()
{
    if (!m_pTournamentsTable || !m_pTable)
        return;
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    // A tournament ID of 0 means the table has none, and the sit-and-go ID is used in its place.
    const uint64_t ullId = params.m_uTournamentId != 0 ? params.m_uTournamentId : params.m_uSngTournamentId;
    std::lock_guard<std::recursive_mutex> lock(m_mutexRecord);
    // After a failed read the place and the level time stay as the last good read left them.
    if (!m_pTournamentsTable->GetTournamentData(ullId, m_varTournament))
        return;
    // FindHeroPlace writes only when it finds a match, so without this reset a hero who is no
    // longer in the list would keep the old place.
    m_nHeroPlace = -1;
    if (const CKtvVariant* pPlayers = dbread::Find(m_varTournament, "players"); m_pProfileTable && dbread::IsVector(pPlayers))
        FindHeroPlace(*pPlayers);
    const CKtvVariant* pNextLevel = dbread::Find(m_varTournament, "nextLevel");
    // A missing next level becomes 0, which the countdown and the field text both take as no time
    // known.
    m_llNextLevelTime = dbread::IsMap(pNextLevel) ? dbread::Int64(dbread::Find(*pNextLevel, "time")) : 0;
}

// The caller holds m_mutexRecord and has checked that the profile table exists and that players is
// a vector. Names are compared exactly, and the first player who carries one of them decides the
// place.
void CKtvPokerTournamentInfoPopup::FindHeroPlace(const CKtvVariant& players)
{
    // The hero's names are gathered once, before the walk over what may be thousands of players.
    std::vector<Str> vecNames{m_pProfileTable->GetPlayerNickname()};
    for (const IKtvPokerDBPlayerProfileTable::Identity& identity : m_pProfileTable->GetPlayerAliasesData())
        vecNames.push_back(identity.second);
    const int64_t llNow = CDateTimeUtil::GetTimestamp();
    // An old alias still counts while its end lies in the future: one valid until 1000 matches at
    // 999 but not at 1000. The clock is tested for a negative value before the cast, which would
    // turn it into a huge unsigned number.
    for (const auto& expired : m_pProfileTable->GetExpiredPlayerProfiles())
        if (llNow >= 0 && expired.m_ullValidUntil > static_cast<uint64_t>(llNow))
            vecNames.push_back(expired.m_strAlias);
    // Without this, a profile with no nickname would match the first player whose alias is empty.
    std::erase_if(vecNames, [](const Str& strName) { return strName.empty(); });
    for (const std::shared_ptr<CKtvVariant>& spPlayer : players.AsVector()) {
        const CKtvVariant* pAlias =
            spPlayer ? dbread::At(*spPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_ALIAS) : nullptr;
        if (!pAlias || pAlias->GetType() != CKtvVariant::Type::STRING)
            continue;
        const Str& strAlias = pAlias->AsString();
        if (std::find(vecNames.begin(), vecNames.end(), strAlias) == vecNames.end())
            continue;
        // The fallback of -1 keeps the place unknown when the matching player has no usable
        // position.
        m_nHeroPlace = dbread::Int(dbread::At(*spPlayer, IKtvPokerDBTournamentsDataTable::PLAYERS_DATA_INDEX_POSITION), -1);
        return;
    }
}

// With a window of 60 and a level time of 1000, the result is -1 at 930, since 70 seconds is
// outside the window, 30 at 970 and 0 at 1005.
int CKtvPokerTournamentInfoPopup::GetDynamicTimeForNextBlind()
{
    // A window of 0 or less switches the countdown off altogether.
    if (m_nAnimateNextBlindsSince <= 0)
        return -1;
    int64_t llLevel = 0;
    {
        // The time is copied under the lock and the sum is done outside it. NextLevelText calls in
        // with the mutex already held, which works because it is recursive.
        std::lock_guard<std::recursive_mutex> lock(m_mutexRecord);
        llLevel = m_llNextLevelTime;
    }
    // Without a level time there is nothing to count down to.
    if (llLevel <= 0)
        return -1;
    const int64_t llNow = CDateTimeUtil::GetTimestamp();
    const int64_t llLeft = llLevel > llNow ? llLevel - llNow : 0;
    if (llLeft > m_nAnimateNextBlindsSince)
        return -1;
    // The cast loses nothing, because the value is at most the window, which is a 32-bit number.
    return static_cast<int>(llLeft);
}

// Without a localizer the key itself is shown.
CKtvPokerTournamentInfoPopup::Str CKtvPokerTournamentInfoPopup::Localized(const Str& strKey) const
{
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(strKey, true) : strKey;
}

// Gives an upper bound in whole minutes for an absolute time. With 125 seconds left, 125 / 60 + 1
// is 3, so the text says less than 3 minutes; with exactly 120 seconds left it is 3 as well. A
// time that has come or passed gives a dash.
CKtvPokerTournamentInfoPopup::Str CKtvPokerTournamentInfoPopup::BuildTimeLeftToString(uint64_t ullTime)
{
    const int64_t llNow = CDateTimeUtil::GetTimestamp();
    if (llNow >= 0 && ullTime <= static_cast<uint64_t>(llNow))
        return Str("-");
    // A negative clock counts as 0 here, so the subtraction stays in range for unsigned numbers.
    const uint64_t ullMinutes = (ullTime - static_cast<uint64_t>(std::max<int64_t>(llNow, 0))) / 60 + 1;
    const Str strMinutes(std::to_string(ullMinutes));
    if (!m_pLangLocalizer)
        return Str("<") + strMinutes + " min";
    return FormatStringWithTags(m_pLangLocalizer->GetText(Str("common.timer.lessThanMinutes"), true).c_str(),
                                strMinutes.c_str());
}

// Finds the first prize entry whose range holds the place, both ends included: place 7 falls in an
// entry with first 5 and last 9. A negative place, or one that no range covers, gives an empty
// text. It takes the record lock itself, also when a field method calls it with the lock held.
CKtvPokerTournamentInfoPopup::Str CKtvPokerTournamentInfoPopup::BuildPrizeForPositionString(int nPlace)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexRecord);
    const CKtvVariant* pPrizes = dbread::Find(m_varTournament, "prizes");
    if (nPlace < 0 || !dbread::IsVector(pPrizes))
        return Str();
    for (const std::shared_ptr<CKtvVariant>& spEntry : pPrizes->AsVector()) {
        if (!spEntry || !dbread::IsMap(spEntry.get()))
            continue;
        const CKtvVariant* pFirst = dbread::Find(*spEntry, "first");
        const CKtvVariant* pLast = dbread::Find(*spEntry, "last");
        if (!dbread::IsNumber(pFirst) || !dbread::IsNumber(pLast) || dbread::Int64(pFirst) > nPlace ||
            dbread::Int64(pLast) < nPlace)
            continue;
        const CKtvVariant* pPrize = dbread::Find(*spEntry, "prize");
        // The first range that fits ends the search even when its prize is not a map; the text is
        // then empty.
        return dbread::IsMap(pPrize) ? dbread::String(dbread::Find(*pPrize, "description")) : Str();
    }
    return Str();
}

// The formats arrive as plain integers and are cast, so callers must pass values of the two enums.
// Without a table the bare number is returned.
CKtvPokerTournamentInfoPopup::Str CKtvPokerTournamentInfoPopup::Money(int64_t llAmount, int nMoneyFormat,
                                                                      int nChipsFormat) const
{
    if (!m_pTable)
        return Decimal(llAmount);
    return m_pTable->FormatMoney(llAmount, static_cast<eMoneyFormat>(nMoneyFormat),
                                 static_cast<IKtvPokerTable::eSpecialChipsFormat>(nChipsFormat));
}

// A true result says only that the ID is known; the text may still be empty when the record lacks
// the value. The lock is held for the whole field, so the helpers below work on one state of the
// record.
bool CKtvPokerTournamentInfoPopup::GetValueStringByFieldId(int nFieldId, Str& strOut)
{
    strOut.clear();
    if (nFieldId < 0 || nFieldId >= FIELDS_COUNT)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mutexRecord);
    FieldText(nFieldId, strOut);
    return true;
}

// Expects m_mutexRecord to be held and the ID to be in range. The numbers are also the positions
// of the text items, so reordering the cases would put values into the wrong items. The default
// case serves ID 7, the only one left.
void CKtvPokerTournamentInfoPopup::FieldText(int nFieldId, Str& strOut)
{
    switch (nFieldId) {
    case 0:
        PlaceText(strOut);
        break;
    case 1:
        NextLevelText(strOut);
        break;
    case 2:
        if (const CKtvVariant* pBreak = dbread::Find(m_varTournament, "nextBreak"); dbread::IsNumber(pBreak))
            strOut = BuildTimeLeftToString(dbread::UInt64(pBreak));
        break;
    case 3:
        StackText("maxstack", false, strOut);
        break;
    case 4:
        StackText("avgstack", false, strOut);
        break;
    case 5:
        StackText("minstack", true, strOut);
        break;
    case 6:
        FirstPrizeText(strOut);
        break;
    default:
        PaidPlacesText(strOut);
        break;
    }
}

// Place 5 with 42 players left out of 180 gives "5/42 (180)". An unknown place is shown as a dash,
// and the part in brackets is dropped when the total is missing.
void CKtvPokerTournamentInfoPopup::PlaceText(Str& strOut)
{
    const CKtvVariant* pLeft = dbread::Find(m_varTournament, "playersleft");
    if (!dbread::IsNumber(pLeft))
        return;
    strOut = (m_nHeroPlace < 1 ? Str("-") : Decimal(m_nHeroPlace)) + "/" + Decimal(dbread::Int(pLeft));
    if (const CKtvVariant* pCount = dbread::Find(m_varTournament, "count"); dbread::IsNumber(pCount))
        strOut = strOut + " (" + Decimal(dbread::Int(pCount)) + ")";
}

// Puts the time on the first line and the blinds of the next level on the second. If the level has
// no time, the text starts with the blinds.
void CKtvPokerTournamentInfoPopup::NextLevelText(Str& strOut)
{
    const CKtvVariant* pNext = dbread::Find(m_varTournament, "nextLevel");
    if (!dbread::IsMap(pNext))
        return;
    if (m_llNextLevelTime != 0) {
        const int nDynamic = GetDynamicTimeForNextBlind();
        // Inside the animation window the exact time left is shown, with 0 still counting as
        // inside; before that the rougher text in minutes is used.
        strOut = nDynamic >= 0 ? CDateTimeUtil::FormatTimeLeft(nDynamic, false, true)
                               : BuildTimeLeftToString(static_cast<uint64_t>(m_llNextLevelTime));
        strOut = strOut + "\n";
    }
    if (const CKtvVariant* pSmall = dbread::Find(*pNext, "sb"); dbread::IsNumber(pSmall))
        strOut = strOut + "(" + Money(dbread::Int64(pSmall), MONEY_FORMAT_COMPACT_CREDITS, 0) + "/";
    if (const CKtvVariant* pBig = dbread::Find(*pNext, "bb"); dbread::IsNumber(pBig))
        strOut = strOut + Money(dbread::Int64(pBig), MONEY_FORMAT_COMPACT_CREDITS, 0) + ")";
}

// A missing, zero or negative stack leaves the text empty. The amount shown is the rounded one,
// while the choice of format below uses the stack as it was read.
void CKtvPokerTournamentInfoPopup::StackText(const char* pszKey, bool bMinimum, Str& strOut)
{
    const int64_t llStack = dbread::Int64(dbread::Find(m_varTournament, pszKey));
    if (llStack <= 0)
        return;
    const int64_t llRounded = CKtvPokerLibHelpersCollection::RoundChipsStackSizeValue(llStack);
    int nChipsFormat = IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_ROUNDED;
    // Before the first hand the big blind is 0: the stack is never divided by it.
    const int64_t llBigBlind = bMinimum && m_pTable ? m_pTable->GetCachedHandBigBlindValue() : 0;
    // Only the smallest stack can get the exact format, and only below 100 big blinds after
    // rounding. With a big blind of 100, a stack of 9940 is 99.4, rounds to 99 and is exact; 9950
    // is 99.5, rounds to 100 and is not.
    if (llBigBlind > 0 && std::round(static_cast<double>(llStack) / static_cast<double>(llBigBlind)) < 100.0)
        nChipsFormat = IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_EXACT;
    strOut = Money(llRounded, MONEY_FORMAT_LONG, nChipsFormat);
}

// Takes the first entry of the prize list as it stands, without searching for place 1. The number
// after the hash sign is the start of that entry's range.
void CKtvPokerTournamentInfoPopup::FirstPrizeText(Str& strOut)
{
    const CKtvVariant* pPrizes = dbread::Find(m_varTournament, "prizes");
    const CKtvVariant* pEntry = dbread::VectorSize(pPrizes) > 0 ? dbread::At(*pPrizes, 0) : nullptr;
    if (!dbread::IsMap(pEntry))
        return;
    const CKtvVariant* pFirst = dbread::Find(*pEntry, "first");
    const CKtvVariant* pPrize = dbread::Find(*pEntry, "prize");
    if (!dbread::IsNumber(pFirst) || !dbread::IsMap(pPrize))
        return;
    strOut = "#" + Decimal(dbread::Int(pFirst)) + ": " + dbread::String(dbread::Find(*pPrize, "description"));
}

// With 10 places paid and 15 players left, this shows the prize for place 10 followed by "(5)",
// the players who must still go out before only paid places remain. With 8 left, it shows the
// prize for place 8, which the next player to go out would get.
void CKtvPokerTournamentInfoPopup::PaidPlacesText(Str& strOut)
{
    const CKtvVariant* pPaid = dbread::Find(m_varTournament, "placesPaid");
    const CKtvVariant* pLeft = dbread::Find(m_varTournament, "playersleft");
    if (!dbread::IsNumber(pPaid) || !dbread::IsNumber(pLeft))
        return;
    const int64_t llPaid = dbread::Int(pPaid);
    const int64_t llLeft = dbread::Int(pLeft);
    if (llPaid < llLeft)
        strOut = BuildPrizeForPositionString(static_cast<int>(llPaid)) + " (" + Decimal(llLeft - llPaid) + ")";
    else if (llLeft >= 0)
        strOut = BuildPrizeForPositionString(static_cast<int>(llLeft));
}

// Starts a repeating timer whose events reach OnNextBlindsTimeUpdateEventHandler through the
// listener. That handler stops it again once the time is up or the popup is hidden.
void CKtvPokerTournamentInfoPopup::StartNextBlindsTimer(libzarn::IDisplayObject* pField)
{
    if (!pField || !m_spTimerListener)
        return;
    pField->AddEventListener(m_spTimerListener);
    pField->SetTimer(NEXT_BLINDS_TIMER_MS, true);
}

// Renews the list and the text items from the cached record. Callers hold the stage lock and have
// read the record beforehand.
void CKtvPokerTournamentInfoPopup::RefreshTournamentDataInternal()
{
    if (!m_pSet)
        return;
    if (m_spProvider) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        if (!pDevice || !m_spProvider->NotifyOrientationChanged(pDevice->GetDeviceOrientation()))
            m_spProvider->NotifyObserversOnChanged();
    }
    Str strText;
    for (size_t i = 0; i < m_pSet->vecTextItems.size(); ++i) {
        // The result can be ignored because the text is cleared first: an item beyond the last
        // field ID is simply set to an empty text.
        GetValueStringByFieldId(static_cast<int>(i), strText);
        if (libzarn::ITextField* pText = viewlookups::AsText(m_pSet->vecTextItems[i].get()))
            pText->SetText(strText);
    }
    // The test is for more than 0: at 0 the level time has come and there is nothing left to
    // animate.
    if (m_pSet->vecTextItems.size() > 1 && GetDynamicTimeForNextBlind() > 0)
        StartNextBlindsTimer(m_pSet->vecTextItems[1].get());
}

// Works on the field that sent the event, so it does not depend on the field belonging to the
// current set.
void CKtvPokerTournamentInfoPopup::OnNextBlindsTimeUpdateEventHandler(libzarn::IEvent* pEvent)
{
    auto* pField = pEvent ? dynamic_cast<libzarn::IDisplayObject*>(pEvent->GetTarget()) : nullptr;
    if (!pField)
        return;
    // A timer that is still running after the popup was hidden stops itself on its next tick.
    if (!m_bShown) {
        pField->SetTimer(0, false);
        return;
    }
    // The countdown ends at the level time: its last text stays and the timer stops.
    if (GetDynamicTimeForNextBlind() <= 0)
        pField->SetTimer(0, false);
    Str strText;
    GetValueStringByFieldId(1, strText);
    if (libzarn::ITextField* pText = viewlookups::AsText(pField))
        pText->SetText(strText);
    if (!m_pSet || !m_pSet->pList)
        return;
    // With a list in the layout, the field is measured and laid out by hand at its present
    // position, so that a text of another length gets its new size. Layout requests are off only
    // for these steps and must be turned on again afterwards.
    pField->DisableLayoutRequests(true);
    pField->ReMeasure();
    const auto& pos = pField->GetPos();
    pField->Layout(pos.x, pos.y, pos.x + pField->GetMeasuredWidth(), pos.y + pField->GetMeasuredHeight());
    pField->DisableLayoutRequests(false);
}

// An empty texture name leaves the present image in place. Call this again after each change of
// the set or the mode, since a new set brings its own icon object.
void CKtvPokerTournamentInfoPopup::SetInfoButtonTexture()
{
    if (!m_pSet || !m_pSet->spIconButtonInfo)
        return;
    const Str& strTexture = m_bInfoMode ? m_strInfoTextureSelected : m_strInfoTextureNormal;
    auto* pImage = static_cast<libzarn::IImage*>(
        m_pSet->spIconButtonInfo->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    if (pImage && !strTexture.empty())
        pImage->SetTexture(std::string(strTexture.c_str()));
}

// Rebuilds the views when the table's seat count has changed, and returns true only then. The root
// is left hidden, so the caller has to show it. The stage lock must be held.
bool CKtvPokerTournamentInfoPopup::UpdateTableSeatsCount()
{
    const int32_t nSeats = m_pTable ? m_pTable->GetUsedSeatsCountConfiguration() : -1;
    if (nSeats == m_nSeatsCount)
        return false;
    // The old list and layout are reached through m_pSet, so they have to be detached and hidden
    // before the sets are cleared.
    DetachProvider();
    if (m_pSet) {
        viewlookups::SetVisible(m_pSet->spLayout.get(), false);
        viewlookups::SetVisible(m_pSet->spRoot.get(), false);
    }
    // The sets of all stages go, not just the current one, because each was built with the layout
    // for the old seat count.
    ClearUIDisplayObjects();
    // The new count must be stored before AssignObjects, since FillSet picks the layout by it.
    m_nSeatsCount = nSeats;
    AssignObjects(m_pStage);
    SetInfoButtonTexture();
    RefreshTournamentDataInternal();
    AttachProvider();
    return true;
}

// Handled clicks return 0; other messages are passed on, including those that only trigger an
// update here.
int CKtvPokerTournamentInfoPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    if (!m_bShown || !m_pSet)
        return MESSAGE_PASSED_ON;
    if (nId == ZRM_KTVPOKERLIB_TABLE_PLAYERS_RECONFIGURED && pSender) {
        CKtvStageLock lock(m_pStage);
        // m_pSet is tested again because the update has replaced the set that was checked on
        // entry.
        if (UpdateTableSeatsCount() && m_pSet)
            viewlookups::SetVisible(m_pSet->spRoot.get(), true);
    } else if (nId == libzarn::ZRM_LCLICK_END && pSender) {
        if (m_pSet->spButtonClose && pSender == m_pSet->spButtonClose.get()) {
            Show(false);
            return 0;
        }
        if (m_pSet->spButtonInfo && pSender == m_pSet->spButtonInfo.get()) {
            // The rows read the mode while the list lays them out, under the stage's lock.
            CKtvStageLock lock(m_pStage);
            m_bInfoMode = !m_bInfoMode;
            if (m_spProvider)
                m_spProvider->NotifyObserversOnChanged();
            SetInfoButtonTexture();
            return 0;
        }
    } else if ((nId == ZRM_KTVPOKERLIB_TABLE_STREET_CHANGED && pSender) ||
               (nId == libzarn::ZRM_LANGUAGE_CHANGED && !pSender)) {
        CKtvStageLock lock(m_pStage);
        if (m_spProvider)
            m_spProvider->NotifyObserversOnChanged();
    }
    return MESSAGE_PASSED_ON;
}

// Takes the popup off the old stage but leaves m_bShown set, which is how OnOrientationChanged
// knows that it has to bring it back.
void CKtvPokerTournamentInfoPopup::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bShown || !m_pSet)
        return;
    CKtvStageLock lock(m_pStage);
    DetachProvider();
    viewlookups::SetVisible(m_pSet->spRoot.get(), false);
    StopTextItemTimer();
}

void CKtvPokerTournamentInfoPopup::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // The stage is stored even while hidden, so that a later Show works on the new one.
    m_pStage = pStage;
    if (!m_bShown || !pStage)
        return;
    CKtvStageLock lock(pStage);
    // The set must be switched first, as the steps after it work through m_pSet. The refresh also
    // starts the countdown timer again on the new stage's item if it is still needed.
    AssignObjects(pStage);
    SetInfoButtonTexture();
    RefreshTournamentDataInternal();
    AttachProvider();
    if (m_pSet)
        viewlookups::SetVisible(m_pSet->spRoot.get(), true);
}

} // namespace ktvpokerlib
