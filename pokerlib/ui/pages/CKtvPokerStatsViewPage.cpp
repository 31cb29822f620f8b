// The tournament stats page: creation and binding per stage, the statistics computed from a copy of the
// tournament's record, and the refresh and stack-switch timers.

#include "pokerlib/ui/pages/CKtvPokerStatsViewPage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBPlayerProfileTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;
using Str = TKtvString<char>;
using Tournaments = IKtvPokerDBTournamentsDataTable;

// Takes the text interface of a display object. A missing object and an object of another kind
// both give null, so callers need a single test.
libzarn::ITextField* TextFieldOf(const Object& spObject)
{
    // QueryInterface hands back an untyped result here, so the cast is right only for the
    // interface id asked for in the same call.
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

// The counterpart of TextFieldOf for pictures: it only tests for the interface, as the page shows
// or hides its icons and never changes their content.
bool IsImage(const Object& spObject)
{
    return spObject && spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE);
}

// Shows the text in the field (and the field); no field, nothing.
void ShowText(const std::weak_ptr<libzarn::IDisplayObject>& wpField, const Str& strText)
{
    const Object spField = wpField.lock();
    // The strong reference taken just above keeps the object alive while its raw text interface is
    // used.
    if (libzarn::ITextField* pField = TextFieldOf(spField)) {
        pField->SetText(strText);
        spField->SetVisible(true);
    }
}

void SetVisible(const std::weak_ptr<libzarn::IDisplayObject>& wpObject, bool bVisible)
{
    // An expired reference is skipped silently, so a layout that lacks one of the optional
    // children still works.
    if (const Object spObject = wpObject.lock())
        spObject->SetVisible(bVisible);
}

Str Decimal(int64_t nValue) { return Str(std::to_string(nValue).c_str()); }

// The float truncated toward zero into int32, saturated (NaN as 0).
int32_t TruncatedInt(float fValue)
{
    // NaN is the only value that differs from itself, and casting it to an integer would be
    // undefined.
    if (!(fValue == fValue))
        return 0;
    // As a float, 2147483647 rounds up to 2147483648, so this test with >= catches every value too
    // large for the cast below.
    if (fValue >= 2147483647.0f)
        return INT32_MAX;
    if (fValue <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(fValue);
}

// A number of the record, or the default when absent or not a number.
int64_t NumberOr(const CKtvVariant* pValue, int64_t nDefault)
{
    // The type is tested first, so a text or a map under a numeric key counts as absent and gives
    // the caller's default.
    return dbread::IsNumber(pValue) ? dbread::Int64(pValue, nDefault) : nDefault;
}

// NumberOr narrowed to 32 bits by saturation. A plain cast would wrap: 4294967297 would become 1
// and, read as a position, would pass for the leader.
int32_t Int32Or(const CKtvVariant* pValue, int32_t nDefault)
{
    return static_cast<int32_t>(std::clamp<int64_t>(NumberOr(pValue, nDefault), INT32_MIN, INT32_MAX));
}

bool ContainsAlias(const std::vector<Str>& vecAliases, const Str& strAlias)
{
    return std::find(vecAliases.begin(), vecAliases.end(), strAlias) != vecAliases.end();
}

} // namespace

// The database is fetched once and held for the page's life; the table pointers are queried from
// it anew at each use and never stored.
CKtvPokerStatsViewPage::CKtvPokerStatsViewPage() : m_spAppDB(CKtvPokerLibApplicationFactory::GetAppDatabase()) {}

CKtvPokerStatsViewPage::~CKtvPokerStatsViewPage() = default;

// Prepares the page without building any display object; AssignObjects does that on the first
// Show. It stores the container's id and a copy of the definitions, from which a layout can be
// built later for each stage.
bool CKtvPokerStatsViewPage::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                    CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A stored stage doubles as the sign that the page has been created, so a second call is
    // refused here.
    if (m_pStage || !pStage || !pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    // The prefix comes from the creation params, so SetCreationParams has to run before Create to
    // have an effect on the layout names.
    m_strPageContainerDefPrefix = dbread::String(dbread::Find(m_varCreationParams, PARAM_PAGE_CONTAINER_DEF_PREFIX));
    CKtvVariant configuration;
    if (!pDefinitions->GetParameter(DEF_CONFIGURATION, configuration) || !dbread::IsMap(&configuration))
        return false;
    ReadConfigurationData(configuration);
    m_bVisible = false;
    m_definitions = *pDefinitions;
    // Set last, after every check has passed: a call that failed on the configuration leaves the
    // stage null and can be repeated.
    m_pStage = pStage;
    return true;
}

// Absent keys leave the current values alone. The switch time is in seconds, since it is compared
// with the result of SecondsToNextLevel, and its initial 0 means that no switch timer is set.
bool CKtvPokerStatsViewPage::ReadConfigurationData(const CKtvVariant& configuration)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const CKtvVariant* pValue = dbread::Find(configuration, KEY_LANG_ID_ABBREVIATION))
        m_strLangIdAbbreviation = dbread::String(pValue);
    if (const CKtvVariant* pValue = dbread::Find(configuration, KEY_SWITCH_BEFORE_NEXT_LEVEL))
        m_uStackInBBBeforeNextLevelTime = dbread::UInt64(pValue);
    return true;
}

// Only stores the id. The statistics follow at the next UpdateDynamicUI, which does nothing while
// the id is 0.
void CKtvPokerStatsViewPage::SetTournamentId(uint64_t nTournamentId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_uTournamentId = nTournamentId;
}

void CKtvPokerStatsViewPage::SetCreationParams(const CKtvVariant& params)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_varCreationParams = params;
}

bool CKtvPokerStatsViewPage::GetVisible() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bVisible;
}

// Returns a raw pointer that does not keep the root alive; it is null before the current stage has
// a bound root.
libzarn::IDisplayObject* CKtvPokerStatsViewPage::GetPageContainerDispObject()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    // The container holds the root as long as it is on the stage.
    return pSet ? pSet->wpRoot.lock().get() : nullptr;
}

const TKtvString<char>& CKtvPokerStatsViewPage::GetPageTitle()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_strPageTitle;
}

// Builds the page root for a stage once and reuses it afterwards, so turning the device back and
// forth does not create a new tree while the old one still lives. Each stage has its own record in
// m_records, and selecting it also makes it the one that Current returns to the other methods.
void CKtvPokerStatsViewPage::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // The stage lock comes before the page mutex here and in every method that takes both. Taking
    // them in the opposite order could deadlock with a thread that already holds the stage.
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!pStage)
        return;
    __SDisplayObjectsSet__& set = m_records.Select(pStage);
    // A live root means that this stage was built and bound before, so its children are kept as
    // they are.
    if (!set.wpRoot.expired())
        return;
    // Clears references left from a root that is gone, so a failure further down leaves an unbound
    // record and not a half valid one.
    set = __SDisplayObjectsSet__();
    // Any orientation other than landscape uses the portrait layout. With the prefix "stats" the
    // definition looked up is "statsLandscape" or "statsPortrait".
    const Str strName = m_strPageContainerDefPrefix +
                        (eOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? "Landscape" : "Portrait");
    CKtvVariant definition;
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    const Object spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    if (!pCreator || !spContainer || !m_definitions.GetParameter(strName, definition) || !dbread::IsMap(&definition))
        return;
    const Object spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spRoot)
        return;
    // Taken from the first root built and then kept, so the roots of both orientations must name
    // their children with the same prefix.
    if (m_strObjectsIdPrefix.empty() && spRoot->GetID())
        m_strObjectsIdPrefix = spRoot->GetID();
    // Hidden until its fields are filled; Show and OnOrientationChanged make it visible after
    // UpdateDynamicUI.
    spRoot->SetVisible(false);
    // The root has to be on the stage before BindChildren runs, because the children are looked up
    // by id through the stage.
    spContainer->AddChild(spRoot, true);
    // The record keeps only a weak reference, so the page never prolongs the life of objects that
    // the stage has dropped.
    set.wpRoot = spRoot;
    BindChildren(pStage, set);
}

// Resolves the children by full id, the root's prefix followed by the child's name: prefix "mtt"
// gives "mttPayJumpIcon". A child that is missing or of the wrong kind is stored as null, which
// the Show methods treat like an expired one.
void CKtvPokerStatsViewPage::BindChildren(libzarn::IStage* pStage, __SDisplayObjectsSet__& set)
{
    auto child = [&](const char* pszName) { return pStage->GetDisplayObjectPtr(std::string(m_strObjectsIdPrefix) + pszName); };
    auto image = [&](const char* pszName) {
        const Object spObject = child(pszName);
        // Checking the kind once at binding keeps a wrongly typed object out of the record.
        return IsImage(spObject) ? spObject : nullptr;
    };
    auto text = [&](const char* pszName) {
        const Object spObject = child(pszName);
        return TextFieldOf(spObject) ? spObject : nullptr;
    };
    set.wpCurrentLeaderIcon = image(CHILD_CURRENT_LEADER_ICON);
    set.wpPayJumpIcon = image(CHILD_PAY_JUMP_ICON);
    set.wpCurrentLeaderAlias = text(CHILD_CURRENT_LEADER_ALIAS);
    set.wpCurrentLeaderChips = text(CHILD_CURRENT_LEADER_CHIPS);
    set.wpNumOfPlayersLeftValue = text(CHILD_PLAYERS_LEFT_VALUE);
    set.wpPlayersUntilMoneyOrPrizeText = text(CHILD_MONEY_OR_PRIZE_TEXT);
    set.wpPlayersUntilMoneyValue = text(CHILD_MONEY_VALUE);
    set.wpTopPercentOfFieldText = text(CHILD_TOP_PERCENT_TEXT);
    set.wpTopPercentOfFieldValue = text(CHILD_TOP_PERCENT_VALUE);
    set.wpStackComparedToAverageText = text(CHILD_AVERAGE_TEXT);
    set.wpStackComparedToAverageValue = text(CHILD_AVERAGE_VALUE);
    set.wpStackInBBText = text(CHILD_STACK_BB_TEXT);
    set.wpStackInBBValue = text(CHILD_STACK_BB_VALUE);
}

// Tells whether the current record still has a living root. The caller must hold the page mutex,
// as the function takes no lock itself.
bool CKtvPokerStatsViewPage::IsBoundLocked() const
{
    const __SDisplayObjectsSet__* pSet = m_records.Current();
    return pSet && !pSet->wpRoot.expired();
}

// Acts on the record of the current stage only, so on a change of orientation the old root has to
// be hidden before AssignObjects selects another record.
void CKtvPokerStatsViewPage::SetRootVisible(bool bVisible)
{
    if (__SDisplayObjectsSet__* pSet = m_records.Current())
        SetVisible(pSet->wpRoot, bVisible);
}

// The switch timer lives on the stack value field, not on the page, and an interval of 0 cancels
// it.
void CKtvPokerStatsViewPage::StopSwitchTimer()
{
    if (__SDisplayObjectsSet__* pSet = m_records.Current())
        if (const Object spValue = pSet->wpStackInBBValue.lock())
            spValue->SetTimer(0, false);
}

// Looks a text up in the default localizer and gives an empty text when there is no localizer.
Str CKtvPokerStatsViewPage::Localized(const Str& strKey) const
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer =
        pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    return pLocalizer ? pLocalizer->GetText(strKey, false) : Str();
}

// Loads the text templates once per opening or language change, so that a refresh only has to fill
// in their values.
void CKtvPokerStatsViewPage::UpdateLocalizedCache()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // Without a localizer the method leaves early and the texts loaded before stay, instead of
    // being overwritten with empty ones.
    if (!pBoss || !pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID))
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_strTextChips = Localized(m_strLangIdAbbreviation + "chips");
    m_strTextTopPercentOfField = Localized(m_strLangIdAbbreviation + "topPercentOfField");
    m_strTextStackComparedToAverage = Localized(m_strLangIdAbbreviation + "yourStackComparedToAverage");
    m_strTextYourStack = Localized(m_strLangIdAbbreviation + "yourStack");
    m_strTextYourStackOnNextLevel = Localized(m_strLangIdAbbreviation + "yourStackOnNextLevel");
    m_strTextPlayersUntilMoney = Localized(m_strLangIdAbbreviation + "playersUntilMoney");
    m_strTextNextPrize = Localized(m_strLangIdAbbreviation + "nextPrize");
}

// Copies the tournament's record and derives all statistics from that one copy, so the figures on
// the page belong to the same moment. Show, the orientation change, the language change and the
// refresh timer all come through here.
void CKtvPokerStatsViewPage::UpdateDynamicUI()
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Tournaments* pTournaments = m_spAppDB ? QueryAppDBTable<Tournaments>(*m_spAppDB) : nullptr;
    __SDisplayObjectsSet__* pSet = m_records.Current();
    // Show sets m_bVisible before calling this, otherwise the first refresh would stop here.
    // IsBoundLocked also proves that pSet is not null for the code below.
    if (m_uTournamentId == 0 || !pTournaments || !IsBoundLocked() || !m_bVisible)
        return;
    CKtvVariant data;
    // An empty record is treated like a missing one: the last good copy and the figures on screen
    // stay.
    if (!pTournaments->GetTournamentData(m_uTournamentId, data) || data.GetType() == CKtvVariant::Type::NONE ||
        (dbread::IsMap(&data) && data.AsMap().empty()))
        return;
    m_varTournamentData = std::move(data);
    int64_t nLeaderStack = -1;
    Str strLeaderAlias;
    int32_t nHeroPosition = -1;
    // This pass must come before the two stack statistics, because it also stores the hero's stack
    // in m_nHeroStack.
    if (const CKtvVariant* pPlayers = dbread::Find(m_varTournamentData, "players"))
        nHeroPosition = ScanPlayers(*pPlayers, nLeaderStack, strLeaderAlias);
    ShowLeader(*pSet, nLeaderStack, strLeaderAlias);
    // The default of -1 marks an unknown count, as 0 is a valid number that is shown.
    const int32_t nPlayersLeft = Int32Or(dbread::Find(m_varTournamentData, "playersleft"), -1);
    const int32_t nPlacesPaid = Int32Or(dbread::Find(m_varTournamentData, "placesPaid"), -1);
    if (nPlayersLeft < 0)
        SetVisible(pSet->wpNumOfPlayersLeftValue, false);
    else
        ShowText(pSet->wpNumOfPlayersLeftValue, Decimal(nPlayersLeft));
    ShowMoneyOrPrize(*pSet, nPlayersLeft, nPlacesPaid);
    ShowTopPercent(*pSet, nHeroPosition);
    ShowStackComparedToAverage(*pSet);
    ShowStackInBB(*pSet);
}

// Name and chips are handled separately: a leader row without a usable alias still shows its
// stack, and the other way round.
void CKtvPokerStatsViewPage::ShowLeader(__SDisplayObjectsSet__& set, int64_t nLeaderStack, const Str& strLeaderAlias)
{
    if (strLeaderAlias.empty())
        SetVisible(set.wpCurrentLeaderAlias, false);
    else
        ShowText(set.wpCurrentLeaderAlias, strLeaderAlias);
    const std::shared_ptr<CKtvPokerCurrencyFormatter> spFormatter =
        CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    // Below zero means that no row with position 1 was found, or that its stack was not a number.
    if (nLeaderStack < 0) {
        SetVisible(set.wpCurrentLeaderChips, false);
        return;
    }
    // The record's stacks count whole chips, written as they are (1,500 chips read 1,500, not as 15.00 of a unit).
    const int64_t nRounded = CKtvPokerLibHelpersCollection::RoundChipsStackSizeValue(nLeaderStack);
    const Str strChips =
        spFormatter ? spFormatter->FormatCredits(nRounded, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED) : Str();
    // The amount is inserted into the localized chips template, so word order is left to the
    // translation.
    ShowText(set.wpCurrentLeaderChips, FormatStringWithTags(m_strTextChips.c_str(), strChips.c_str()));
}

// Matches the rows against every name the player may be listed under. The leader comes back
// through the two reference arguments, which keep the caller's defaults when no leader is found,
// and the hero's stack goes to m_nHeroStack.
int32_t CKtvPokerStatsViewPage::ScanPlayers(const CKtvVariant& players, int64_t& nLeaderStack, Str& strLeaderAlias)
{
    IKtvPokerDBPlayerProfileTable* pProfile =
        m_spAppDB ? QueryAppDBTable<IKtvPokerDBPlayerProfileTable>(*m_spAppDB) : nullptr;
    // The player's names: the current alias first, then the other aliases and the expired identities still valid.
    std::vector<Str> vecAliases;
    if (pProfile) {
        // The nickname must stay at the front of the list, since the hero test below treats a
        // match with the first entry as final.
        vecAliases.push_back(pProfile->GetPlayerNickname());
        for (const IKtvPokerDBPlayerProfileTable::Identity& identity : pProfile->GetPlayerAliasesData())
            if (!ContainsAlias(vecAliases, identity.second))
                vecAliases.push_back(identity.second);
        const int64_t nNow = CDateTimeUtil::GetTimestamp();
        // A negative clock value cannot be compared with the unsigned expiry, so in that case
        // every expired identity is accepted.
        for (const IKtvPokerDBPlayerProfileTable::SPlayerExpiredProfile& expired : pProfile->GetExpiredPlayerProfiles())
            if ((nNow < 0 || expired.m_ullValidUntil > static_cast<uint64_t>(nNow)) &&
                !ContainsAlias(vecAliases, expired.m_strAlias))
                vecAliases.push_back(expired.m_strAlias);
    }
    int32_t nHeroPosition = -1;
    bool bLeader = false;
    // With no names to look for the hero counts as settled, so the loop can end as soon as it has
    // the leader.
    bool bHero = vecAliases.empty();
    if (players.GetType() != CKtvVariant::Type::VECTOR)
        return -1;
    for (const std::shared_ptr<CKtvVariant>& spRow : players.AsVector()) {
        // Rows too short to carry a position are not players the page can place.
        if (!spRow || spRow->GetType() != CKtvVariant::Type::VECTOR ||
            spRow->AsVector().size() <= Tournaments::PLAYERS_DATA_INDEX_POSITION)
            continue;
        const CKtvVariant::VariantVector& row = spRow->AsVector();
        const CKtvVariant* pPosition = row[Tournaments::PLAYERS_DATA_INDEX_POSITION].get();
        const CKtvVariant* pAlias = row[Tournaments::PLAYERS_DATA_INDEX_ALIAS].get();
        const bool bAlias = pAlias && pAlias->GetType() == CKtvVariant::Type::STRING && !pAlias->AsString().empty();
        // Only the first row with position 1 counts; further rows that share the place do not
        // replace it.
        if (!bLeader && Int32Or(pPosition, -1) == 1) {
            bLeader = true;
            nLeaderStack = NumberOr(row[Tournaments::PLAYERS_DATA_INDEX_STACK].get(), -1);
            strLeaderAlias = bAlias ? pAlias->AsString() : Str();
        }
        // Rows with an empty alias are never compared, so an empty nickname cannot match a
        // nameless row.
        if (!bHero && bAlias) {
            const auto itAlias = std::find(vecAliases.begin(), vecAliases.end(), pAlias->AsString());
            if (itAlias != vecAliases.end()) {
                nHeroPosition = Int32Or(pPosition, -1);
                m_nHeroStack = NumberOr(row[Tournaments::PLAYERS_DATA_INDEX_STACK].get(), -1);
                // A match on the current nickname ends the search even without a position. A match
                // on an older name ends it only with a valid position; otherwise a later row may
                // still replace it.
                bHero = itAlias == vecAliases.begin() || nHeroPosition >= 0;
            }
        }
        if (bLeader && bHero)
            break;
    }
    return nHeroPosition;
}

// Shows the number of eliminations left before the paid places or, once those are reached, the
// prize for the present number of players. With 50 left and 45 paid it shows 5; with 45 left the
// difference is 0 and the prize text takes over.
void CKtvPokerStatsViewPage::ShowMoneyOrPrize(__SDisplayObjectsSet__& set, int32_t nPlayersLeft, int32_t nPlacesPaid)
{
    // Both fields are needed, as the value is meaningless without its caption.
    if (set.wpPlayersUntilMoneyValue.expired() || set.wpPlayersUntilMoneyOrPrizeText.expired())
        return;
    if (nPlayersLeft < 0 || nPlacesPaid < 0) {
        SetVisible(set.wpPlayersUntilMoneyValue, false);
        SetVisible(set.wpPlayersUntilMoneyOrPrizeText, false);
        SetVisible(set.wpPayJumpIcon, false);
        return;
    }
    bool bPrize = false;
    Str strPrize;
    const CKtvVariant* pPrizes = dbread::Find(m_varTournamentData, "prizes");
    for (size_t i = 0; i < dbread::VectorSize(pPrizes); ++i) {
        const CKtvVariant* pEntry = dbread::At(*pPrizes, i);
        // An entry covers the places from first to last inclusive. The defaults are chosen so that
        // a missing bound makes the entry fail: with no "first", INT64_MAX is above any number of
        // players.
        if (!dbread::IsMap(pEntry) || NumberOr(dbread::Find(*pEntry, "first"), INT64_MAX) > nPlayersLeft ||
            NumberOr(dbread::Find(*pEntry, "last"), INT64_MIN) < nPlayersLeft)
            continue;
        const CKtvVariant* pPrize = dbread::Find(*pEntry, "prize");
        // The loop does not stop at a match, so where ranges overlap the last matching entry
        // decides.
        bPrize = pPrize != nullptr;
        strPrize = pPrize ? dbread::String(dbread::Find(*pPrize, "description")) : Str();
    }
    // Widened to 64 bits before the subtraction, so the difference of two 32-bit counts cannot
    // overflow.
    const int64_t nUntilMoney = static_cast<int64_t>(nPlayersLeft) - nPlacesPaid;
    if (nUntilMoney > 0) {
        ShowText(set.wpPlayersUntilMoneyValue, Decimal(nUntilMoney));
        ShowText(set.wpPlayersUntilMoneyOrPrizeText, m_strTextPlayersUntilMoney);
        SetVisible(set.wpPayJumpIcon, false);
        return;
    }
    // From here on the prize is part of the caption itself, so the separate value field is hidden.
    SetVisible(set.wpPlayersUntilMoneyValue, false);
    const Str strValue = bPrize ? strPrize : Localized(LANG_NOT_AVAILABLE);
    ShowText(set.wpPlayersUntilMoneyOrPrizeText, FormatStringWithTags(m_strTextNextPrize.c_str(), strValue.c_str()));
    SetVisible(set.wpPayJumpIcon, true);
}

void CKtvPokerStatsViewPage::ShowTopPercent(__SDisplayObjectsSet__& set, int32_t nHeroPosition)
{
    const int32_t nCount = Int32Or(dbread::Find(m_varTournamentData, "count"), 0);
    int32_t nPercent = -1;
    // The count must be above zero to serve as the divisor; an unknown position of -1 leaves the
    // percentage at -1 and hides both fields.
    if (nCount > 0 && nHeroPosition >= 0)
        nPercent = TruncatedInt(static_cast<float>(nHeroPosition) / static_cast<float>(nCount) * 100.0f);
    if (nPercent < 0) {
        SetVisible(set.wpTopPercentOfFieldValue, false);
        SetVisible(set.wpTopPercentOfFieldText, false);
        return;
    }
    const Str strPercent = Decimal(nPercent);
    ShowText(set.wpTopPercentOfFieldValue, strPercent);
    ShowText(set.wpTopPercentOfFieldText, FormatStringWithTags(m_strTextTopPercentOfField.c_str(), strPercent.c_str()));
}

// Shows the hero's stack as a multiple of the average with one decimal: 4500 against an average of
// 3000 reads 1.5.
void CKtvPokerStatsViewPage::ShowStackComparedToAverage(__SDisplayObjectsSet__& set)
{
    if (set.wpStackComparedToAverageValue.expired() || set.wpStackComparedToAverageText.expired() || m_nHeroStack < 0)
        return;
    const int64_t nAverage = NumberOr(dbread::Find(m_varTournamentData, "avgstack"), 0);
    // A missing average reads as 0 and is caught here as well, before it could become the divisor.
    if (nAverage <= 0) {
        SetVisible(set.wpStackComparedToAverageValue, false);
        SetVisible(set.wpStackComparedToAverageText, false);
        return;
    }
    char szValue[64];
    std::snprintf(szValue, sizeof(szValue), "%.1f",
                  static_cast<double>(static_cast<float>(m_nHeroStack) / static_cast<float>(nAverage)));
    ShowText(set.wpStackComparedToAverageValue, Str(szValue));
    ShowText(set.wpStackComparedToAverageText, FormatStringWithTags(m_strTextStackComparedToAverage.c_str(), szValue));
}

// Both callers make sure beforehand that the hero's stack is not negative and the big blind is
// above zero.
Str CKtvPokerStatsViewPage::StackInBBText(int64_t nBigBlind) const
{
    return CKtvPokerLibHelpersCollection::GetTournamentChipsValueInBB(m_nHeroStack, nBigBlind,
                                                                      IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE);
}

int64_t CKtvPokerStatsViewPage::SecondsToNextLevel() const
{
    // Signed, saturated: a level that has started is a negative time left, never a huge one.
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    // A level time beyond the signed range cannot be converted, so it counts as infinitely far
    // away.
    if (m_uNextLevelTime > static_cast<uint64_t>(INT64_MAX))
        return INT64_MAX;
    const int64_t nNext = static_cast<int64_t>(m_uNextLevelTime);
    int64_t nLeft = 0;
    // On overflow the result takes the largest magnitude with the sign of the true difference.
    if (__builtin_sub_overflow(nNext, nNow, &nLeft))
        return nNext > nNow ? INT64_MAX : INT64_MIN;
    return nLeft;
}

// The configured lead as a signed number, so that it can be compared with a time left that may be
// negative.
int64_t CKtvPokerStatsViewPage::SwitchLeadSeconds() const
{
    return m_uStackInBBBeforeNextLevelTime > static_cast<uint64_t>(INT64_MAX)
               ? INT64_MAX
               : static_cast<int64_t>(m_uStackInBBBeforeNextLevelTime);
}

// Chooses between the current and the next level's big blind and sets the timer for the change.
// With 90 seconds left and a lead of 30, the current blind is shown and the timer runs 60,000 ms;
// with 20 seconds left the next level's blind is shown at once.
void CKtvPokerStatsViewPage::ShowStackInBB(__SDisplayObjectsSet__& set)
{
    if (set.wpStackInBBValue.expired() || set.wpStackInBBText.expired())
        return;
    // The values are kept in members because OnSwitchTimer needs them later, when no new record
    // has been read. Each is replaced only when its key is present.
    if (const CKtvVariant* pNextLevel = dbread::Find(m_varTournamentData, "nextLevel")) {
        if (const CKtvVariant* pTime = dbread::Find(*pNextLevel, "time"))
            m_uNextLevelTime = dbread::UInt64(pTime);
        // The record's blinds are in hundredths while the stacks are whole chips, hence the
        // division: 20000 becomes 200. Anything below 100 becomes 0 and counts as no big blind.
        if (const CKtvVariant* pBigBlind = dbread::Find(*pNextLevel, "bb"))
            m_nNextLevelBigBlind = dbread::Int64(pBigBlind) / 100;
    }
    const CKtvVariant* pBigBlind = dbread::Find(m_varTournamentData, "bb");
    const int64_t nCurrentBB = dbread::IsNumber(pBigBlind) ? dbread::Int64(pBigBlind) / 100 : -1;
    // Any timer from an earlier refresh is cancelled first, since the level time may have moved or
    // the branch taken below may need none.
    StopSwitchTimer();
    if (m_uNextLevelTime != 0 && m_nHeroStack >= 0) {
        const int64_t nLeft = SecondsToNextLevel();
        const int64_t nLead = SwitchLeadSeconds();
        // The comparison is strict: with exactly the lead left the current blind is still shown,
        // and a very short timer makes the switch.
        if (nLeft < nLead && m_nNextLevelBigBlind > 0) {
            ShowNextLevelStack(set);
            return;
        }
        // Without the next level's big blind the current one stays; no switch is then due.
        if (nCurrentBB > 0) {
            const Str strValue = StackInBBText(nCurrentBB);
            ShowText(set.wpStackInBBValue, strValue);
            ShowText(set.wpStackInBBText, FormatStringWithTags(m_strTextYourStack.c_str(), (strValue + " BB").c_str()));
            // Past the switch point, which is reached here only when the next big blind is
            // unknown, no timer is set, as it would have nothing to show.
            if (nLead != 0 && nLeft >= nLead) {
                // The switch is due in (left - lead) seconds; the interval is kept within the timer's useful range
                // and a timer that fires early sets itself again.
                int64_t nMs = 0;
                if (__builtin_mul_overflow(nLeft - nLead, int64_t(1000), &nMs))
                    nMs = SWITCH_TIMER_MAX_MS;
                // The lower bound matters when left equals lead: the product is then 0, and an
                // interval of 0 would cancel the timer instead of starting it.
                set.wpStackInBBValue.lock()->SetTimer(std::clamp<int64_t>(nMs, SWITCH_TIMER_MIN_MS, SWITCH_TIMER_MAX_MS),
                                                      false);
            }
            return;
        }
    }
    SetVisible(set.wpStackInBBValue, false);
    SetVisible(set.wpStackInBBText, false);
}

// Uses the caption that names the next level, so the player can tell that the figure is not based
// on the blind in force.
void CKtvPokerStatsViewPage::ShowNextLevelStack(__SDisplayObjectsSet__& set)
{
    const Str strValue = StackInBBText(m_nNextLevelBigBlind);
    ShowText(set.wpStackInBBValue, strValue);
    ShowText(set.wpStackInBBText,
             FormatStringWithTags(m_strTextYourStackOnNextLevel.c_str(), (strValue + " BB").c_str()));
}

// Runs from OnMessage with the stage lock and the page mutex already held. It works from the
// values stored at the last refresh and does not read the record again.
void CKtvPokerStatsViewPage::OnSwitchTimer()
{
    __SDisplayObjectsSet__* pSet = m_records.Current();
    if (!pSet || pSet->wpStackInBBValue.expired() || pSet->wpStackInBBText.expired())
        return;
    StopSwitchTimer();
    // A timer cut short by its upper bound, or a level moved later meanwhile, waits again.
    if (SecondsToNextLevel() > SwitchLeadSeconds()) {
        ShowStackInBB(*pSet);
        return;
    }
    if (m_nNextLevelBigBlind > 0 && m_nHeroStack >= 0)
        ShowNextLevelStack(*pSet);
}

// Only timers aimed at the page's own objects are consumed. Language and hero messages are passed
// on even after they were handled, so other receivers get them too.
int CKtvPokerStatsViewPage::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    // A short look under the page mutex alone, so that messages to a closed or unbound page do not
    // wait for the stage lock.
    std::unique_lock<std::recursive_mutex> probe(m_mutex);
    libzarn::IStage* pStage = m_pStage;
    if (!m_bVisible || !pStage || !IsBoundLocked())
        return MESSAGE_PASSED_ON;
    // The mutex must be released before the stage lock is taken, to keep the order of stage first
    // and page second.
    probe.unlock();
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    __SDisplayObjectsSet__* pSet = m_records.Current();
    // The page may have been closed between the two locks, so its state is checked again.
    if (!m_bVisible || !pSet)
        return MESSAGE_PASSED_ON;
    const Object spRoot = pSet->wpRoot.lock();
    if (nId == ZRM_LANGUAGE_CHANGED && !pTarget) {
        // The texts are reloaded before the refresh, because the refresh fills its values into
        // those templates.
        UpdateLocalizedCache();
        UpdateDynamicUI();
        return MESSAGE_PASSED_ON;
    }
    if (nId == ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED && !pTarget) {
        // Updates of other tournaments are ignored. The refresh is left to a timer on the root,
        // which arrives below as ZRM_TIMER.
        if (spRoot && m_uTournamentId != 0 && dbread::IsScalar(&data) && data.AsUInt64() == m_uTournamentId)
            spRoot->SetTimer(HERO_UPDATE_REFRESH_MS, false);
        return MESSAGE_PASSED_ON;
    }
    if (nId != ZRM_TIMER || !pTarget)
        return MESSAGE_PASSED_ON;
    if (pTarget == spRoot.get()) {
        UpdateDynamicUI();
        return MESSAGE_CONSUMED;
    }
    // pTarget is known to be set at this point, so an expired field, which gives null, can never
    // match.
    if (pTarget == pSet->wpStackInBBValue.lock().get()) {
        OnSwitchTimer();
        return MESSAGE_CONSUMED;
    }
    return MESSAGE_PASSED_ON;
}

// Opening an open page returns false and changes nothing, while closing returns true even when the
// page was closed already. Without a stage, thus before Create has succeeded, both fail.
bool CKtvPokerStatsViewPage::Show(bool bShow)
{
    std::unique_lock<std::recursive_mutex> probe(m_mutex);
    libzarn::IStage* pStage = m_pStage;
    if (!pStage || (bShow && m_bVisible))
        return false;
    probe.unlock();
    CKtvStageLock stageLock(pStage);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Has to be set before UpdateDynamicUI, which does nothing on a page that is not visible.
    m_bVisible = bShow;
    if (!bShow) {
        // Only the switch timer is cancelled; a refresh timer still pending on the root is ignored
        // by OnMessage while the page is closed.
        StopSwitchTimer();
        SetRootVisible(false);
        return true;
    }
    UpdateLocalizedCache();
    AssignObjects(pStage, libzarn::CDevice::GetInstance()->GetDeviceOrientation());
    UpdateDynamicUI();
    // The root appears only after its fields are filled, so no placeholder or outdated figures are
    // seen.
    SetRootVisible(true);
    return true;
}

// Hides the root of the old layout while its record is still the current one; m_bVisible stays
// true, so OnOrientationChanged knows that the page has to come back.
void CKtvPokerStatsViewPage::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    CKtvStageLock stageLock(m_pStage.load());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_bVisible && IsBoundLocked())
        SetRootVisible(false);
}

void CKtvPokerStatsViewPage::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                  libzarn::IStage* pStage)
{
    // The new stage is stored before any lock is taken, so the lock below is that of the new
    // stage; the member is atomic for this reason.
    if (pStage)
        m_pStage = pStage;
    libzarn::IStage* pCurrent = m_pStage.load();
    CKtvStageLock stageLock(pCurrent);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A closed page only remembers the stage; its layout is built at the next Show.
    if (!m_bVisible || !pCurrent)
        return;
    // Selects the new stage's record first, so the refresh and the root shown afterwards belong to
    // the new layout. The refresh also sets the switch timer on the new layout's own field.
    AssignObjects(pCurrent, eOrientation);
    UpdateDynamicUI();
    SetRootVisible(true);
}

} // namespace ktvpokerlib
