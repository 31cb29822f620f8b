// The schedule's expanded row: prize pool and its bounty split, places paid, starting stack, game, level length,
// blinds, rebuy and add-on terms, bounties, and the register, unregister and open-table buttons by the
// tournament's state and the player's.

#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttListDataProvider.h"

#include <climits>
#include <cmath>
#include <string>

#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentsDataTable.h"
#include "pokerlib/services/jurisdiction/IKtvPokerJurisdictionService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using ktvpokerlib::viewlookups::AsText;
using Provider = CLobbyGamesSelectorMttListDataProvider;
using RecordRules = CLobbyGamesSelectorMttScheduleRecords;
using Str = TKtvString<char>;

namespace {

constexpr int LEVEL_LENGTH_THRESHOLD = 91;

// Resolves one element of the row by its index path. A null row or an empty path gives null, so
// callers can pass a path the layout does not fill in.
std::shared_ptr<libzarn::IDisplayObject> ChildOf(libzarn::IDisplayObject* pRow, const Provider::Path& path)
{
    if (!pRow || path.empty())
        return nullptr;
    // The paths are stored as uint64_t while the lookup takes size_t indexes, hence the copy.
    const std::vector<size_t> vecPath(path.begin(), path.end());
    return libzarn::CDisplayObject::GetChildByIntArrayPattern(pRow, vecPath);
}

// Sets the text of a text field; shows or hides the field.
void Put(libzarn::IDisplayObject* pRow, const Provider::Path& path, const Str& strText, bool bVisible = true)
{
    // The shared pointer stays in a local so that the object outlives the raw text pointer used
    // below.
    const auto spObject = ChildOf(pRow, path);
    libzarn::ITextField* pText = AsText(spObject.get());
    // An element that is not a text field is left as it is, visibility included.
    if (!pText)
        return;
    pText->SetText(strText);
    spObject->SetVisible(bVisible);
}

// A hidden button is disabled as well, whatever bEnabled says, so callers can pass the enabled
// state without checking visibility first.
void SetButton(libzarn::IDisplayObject* pRow, const Provider::Path& path, bool bVisible, bool bEnabled)
{
    if (const auto spButton = ChildOf(pRow, path)) {
        spButton->SetVisible(bVisible);
        spButton->SetEnabled(bVisible && bEnabled);
    }
}

// Null and values of another type compare as false rather than being converted. A negated test is
// therefore true for a missing value, and callers that care must check for null themselves.
bool IsText(const CKtvVariant* pValue, const char* pszText)
{
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING && pValue->AsString() == pszText;
}

// Gives the map under the key only when it has entries. Missing rules, a missing key, another type
// and an empty map all come back as null, so the callers need a single test for "no such terms".
const CKtvVariant* FilledMap(const CKtvVariant* pRules, const char* pszKey)
{
    const CKtvVariant* pMap = pRules ? dbread::Find(*pRules, pszKey) : nullptr;
    return dbread::IsMap(pMap) && !pMap->AsMap().empty() ? pMap : nullptr;
}

Str Number(int64_t llValue, const char* pszPrefix = "", const char* pszSuffix = "")
{
    return Str((pszPrefix + std::to_string(llValue) + pszSuffix).c_str());
}

} // namespace

// Fills the row from the currently expanded record. The stage lock is held to the end because
// pRecord points into the provider's lists, which a publish by the worker swaps under that same
// lock.
void CLobbyGamesSelectorMttListDataProvider::SetupExpandedRowData(libzarn::IDisplayObject* pRow)
{
    if (!pRow)
        return;
    CKtvStageLock lock(Stage());
    // m_nExpandedPos is an index into the data, not a row position, and is negative when no row is
    // expanded.
    const CKtvVariant* pRecord = m_nExpandedPos >= 0 ? RecordAtDataIndex(m_nExpandedPos) : nullptr;
    if (!pRecord)
        return;
    // Slot 0 holds the portrait paths and slot 1 the landscape ones; the eExpandedRowPath values
    // index the array.
    const Path* pPaths = m_expandedPatterns[Landscape() ? 1 : 0].paths.data();
    FillExpandedTexts(*pRecord, pRow, pPaths);
    FillExpandedTerms(*pRecord, pRow, pPaths);
    FillExpandedButtons(*pRecord, pRow, pPaths);
}

void CLobbyGamesSelectorMttListDataProvider::FillExpandedTexts(const CKtvVariant& record, libzarn::IDisplayObject* pRow,
                                                               const Path* pPaths)
{
    const CKtvVariant* pName = dbread::Find(record, "tname");
    Put(pRow, pPaths[EX_TEXT_TOURNAMENT_NAME], dbread::IsScalar(pName) ? dbread::String(pName) : Str());
    const uint64_t uId = RecordRules::TournamentId(record);
    const bool bJackpot = m_pTournaments && uId != 0 && m_pTournaments->IsJPPKOTournament(uId);
    if (m_pLocalizer)
        Put(pRow, pPaths[EX_TEXT_PRIZEPOOL_LABEL],
            m_pLocalizer->GetText(bJackpot ? "scheduleNew.expandedRow.estimatedPrizepoolBounty"
                                           : "scheduleNew.expandedRow.prizepoolBounty",
                                  false));
    // The presence of the tag decides, not its value. Without it the bounties count as 0 and the
    // split in brackets is left out.
    const bool bBounty = record.KeyExists(ktvpokerlib::IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_TAG_BOUNTY);
    const int64_t llPool = dbread::Int64(dbread::Find(record, "prizePool"));
    const int64_t llBounties = bBounty ? dbread::Int64(dbread::Find(record, "totalBountyPrizes")) : 0;
    // The headline figure is pool plus bounties, with an addition that saturates instead of
    // overflowing. A pool of 10000 with bounties of 5000 shows the amount for 15000, then those
    // for 10000 and 5000 in brackets.
    Str strPool = Euro(RecordRules::SaturatingAdd(llPool, llBounties), 0);
    if (bBounty)
        strPool += Str((" (" + std::string(Euro(llPool, 0).c_str()) + " + " + Euro(llBounties, 0).c_str() + ")").c_str());
    Put(pRow, pPaths[EX_TEXT_PRIZEPOOL], strPool);
    const CKtvVariant* pPlaces = dbread::Find(record, "placesPaid");
    // A missing entry hides the field, while a stored 0 is still shown as "0".
    Put(pRow, pPaths[EX_TEXT_PAID_PLACES], pPlaces ? Number(dbread::Int(pPlaces)) : Str(), pPlaces != nullptr);
    const CKtvVariant* pStack = dbread::Find(record, "stack");
    Put(pRow, pPaths[EX_TEXT_STARTING_STACK], pStack ? Credits(dbread::Int64(pStack), 1) : Str(), pStack != nullptr);
    const CKtvVariant* pGame = dbread::Find(record, "game");
    const Str strType = dbread::String(dbread::Find(record, "type"));
    // The type stands alone when the record has no game or there is no localizer. Otherwise it
    // follows the game's name, where everything but the exact text "Omaha" gets the texas label.
    Str strGame = strType;
    if (pGame && m_pLocalizer)
        strGame = m_pLocalizer->GetText(IsText(pGame, "Omaha") ? "common.gameType.omaha" : "common.gameType.texas",
                                        false) +
                  " " + strType;
    Put(pRow, pPaths[EX_TEXT_GAME_TYPE], strGame);
    // Level length: the shortest and the longest of the regular length and the exceptions.
    int nShortest = INT_MAX;
    int nLongest = 0;
    bool bAny = false;
    // Widens the range by one length and skips non-scalar values. A regular length of 600 with
    // exceptions of 300 and 900 ends as 300 to 900.
    auto account = [&](const CKtvVariant* pLength) {
        if (!dbread::IsScalar(pLength))
            return;
        const int nLength = dbread::Int(pLength);
        nShortest = std::min(nShortest, nLength);
        nLongest = std::max(nLongest, nLength);
        bAny = true;
    };
    account(dbread::Find(record, "levelLength"));
    const CKtvVariant* pExceptions = dbread::Find(record, "levelExceptions");
    for (size_t n = 0; n < dbread::VectorSize(pExceptions); ++n) {
        // An exception is itself a list with the length at index 1; shorter entries are passed
        // over.
        const CKtvVariant* pException = dbread::At(*pExceptions, n);
        if (pException && dbread::VectorSize(pException) > 1)
            account(dbread::At(*pException, 1));
    }
    const CKtvVariant* pUnits = dbread::Find(record, "levelTimeUnits");
    const bool bSeconds = !pUnits || IsText(pUnits, "seconds");
    // bAny keeps the INT_MAX and 0 starting values from being shown: with no length found, both
    // ends are passed as -1.
    Put(pRow, pPaths[EX_TEXT_LEVEL_UP],
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetTournamentLevelLengthString(
            bAny ? nShortest : -1, bAny ? nLongest : -1, bSeconds, m_pLocalizer, LEVEL_LENGTH_THRESHOLD));
    const CKtvVariant* pStatus = dbread::Find(record, "tournamentStatus");
    // A missing status counts as not running; one other than the two named here counts as running.
    const bool bRunning = pStatus && !IsText(pStatus, "ENDED") && !IsText(pStatus, "NOT_STARTED");
    const int64_t llSmallBlind = dbread::Int64(dbread::Find(record, "sb"));
    Str strBlinds;
    if (bRunning && llSmallBlind > 0) {
        const CKtvVariant* pBigBlind = dbread::Find(record, "bb");
        // Small blind 100, big blind 200 and ante 25 give the credit texts in the form
        // 100/200(25). The ante part appears only above 0, and a missing big blind becomes a dash.
        strBlinds = Credits(llSmallBlind, 4) + "/" + (pBigBlind ? Credits(dbread::Int64(pBigBlind), 4) : Str(" - "));
        if (const int64_t llAnte = dbread::Int64(dbread::Find(record, "ante")); llAnte > 0)
            strBlinds += "(" + Credits(llAnte, 4) + ")";
    }
    Put(pRow, pPaths[EX_TEXT_BLINDS], strBlinds, !strBlinds.empty());
}

void CLobbyGamesSelectorMttListDataProvider::FillExpandedTerms(const CKtvVariant& record, libzarn::IDisplayObject* pRow,
                                                               const Path* pPaths)
{
    const CKtvVariant* pRules = dbread::Find(record, "rebuyRules");
    const CKtvVariant* pRebuys = FilledMap(pRules, "rebuys");
    const CKtvVariant* pAddon = FilledMap(pRules, "addon");
    // Both helpers dereference their argument, so call them only with terms that FilledMap found.
    auto chips = [this](const CKtvVariant* pTerms) {
        const CKtvVariant* pChips = dbread::Find(*pTerms, "chips");
        return pChips ? Credits(dbread::Int64(pChips), 1) : Str();
    };
    auto levels = [](const CKtvVariant* pTerms) { return dbread::Int64(dbread::Find(*pTerms, "levels")); };
    // Only when both kinds of terms are absent do the fields say "not available". With one of
    // them, the other side of the slash gets a dash: rebuys over 6 levels without an add-on read
    // "1-6/ -".
    if (!pRebuys && !pAddon) {
        Put(pRow, pPaths[EX_TEXT_ADDON_REBUY], m_texts.notAvailable);
        Put(pRow, pPaths[EX_TEXT_REBUY_ADDON_LEVELS], m_texts.notAvailable);
    } else {
        Put(pRow, pPaths[EX_TEXT_ADDON_REBUY],
            (pRebuys ? chips(pRebuys) : Str("- ")) + "/" + (pAddon ? chips(pAddon) : Str(" -")));
        const Str strRebuyLevels = pRebuys && levels(pRebuys) > 0 ? Number(levels(pRebuys), "1-") : Str("- ");
        const Str strAddonLevels = pAddon && levels(pAddon) > 0 ? Number(levels(pAddon)) : Str(" -");
        Put(pRow, pPaths[EX_TEXT_REBUY_ADDON_LEVELS], strRebuyLevels + "/" + strAddonLevels);
    }
    if (pRebuys) {
        const int64_t llLimit = dbread::Int64(dbread::Find(*pRebuys, "rebuyLimit"));
        // A limit of 3 gives the short "max" text followed by " 3, ", and a limit of 0 takes the
        // fixed string instead.
        Str strRebuy = llLimit != 0 ? m_texts.maxShort + Number(llLimit, " ", ", ") : Str("\xE2\x88\x9E, ");
        strRebuy += FormatStringWithTags(m_texts.rebuyChips.c_str(), chips(pRebuys).c_str());
        strRebuy += ", " + Euro(dbread::Int64(dbread::Find(*pRebuys, "cost")), 1);
        Put(pRow, pPaths[EX_TEXT_REBUY], strRebuy);
    } else {
        Put(pRow, pPaths[EX_TEXT_REBUY], m_texts.notAvailable);
    }
    if (pAddon)
        Put(pRow, pPaths[EX_TEXT_ADDON],
            FormatStringWithTags(m_texts.rebuyChips.c_str(), chips(pAddon).c_str()) + ", " +
                Euro(dbread::Int64(dbread::Find(*pAddon, "cost")), 0));
    else
        Put(pRow, pPaths[EX_TEXT_ADDON], m_texts.notAvailable);
    const bool bBounty = record.KeyExists(ktvpokerlib::IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_TAG_BOUNTY);
    const CKtvVariant* pBounty = bBounty ? dbread::Find(record, "bounty") : nullptr;
    const CKtvVariant* pValue = pBounty ? dbread::Find(*pBounty, "value") : nullptr;
    Put(pRow, pPaths[EX_TEXT_BOUNTY_PRIZEPOOL], pValue ? Euro(dbread::Int64(pValue), 1) : m_texts.notAvailable);
    const CKtvVariant* pProgressive = pBounty ? dbread::Find(*pBounty, "progressive") : nullptr;
    // The record holds the part that is taken off, and the row shows the rest: 0.25 leaves 0.75,
    // and 75.5 is floored to 75 percent.
    const double dShare = pProgressive ? 1.0 - dbread::Double(pProgressive) : 0.0;
    if (pProgressive && dbread::IsNumber(pProgressive) && dShare > 0.0 && std::isfinite(dShare)) {
        // Adding 0.5 before the floor rounds to the nearest whole percent. The cap at INT_MAX
        // keeps the cast below in range, since converting a larger double to int is undefined.
        const double dPercent = std::floor(std::min(dShare * 100.0 + 0.5, static_cast<double>(INT_MAX)));
        Put(pRow, pPaths[EX_TEXT_BOUNTY_PROGRESSIVE],
            FormatStringWithTags(m_texts.bountyProgressive.c_str(),
                                 std::to_string(static_cast<int>(dPercent)).c_str()));
    } else {
        // Unlike the other terms, this field is hidden rather than marked as not available.
        Put(pRow, pPaths[EX_TEXT_BOUNTY_PROGRESSIVE], Str(), false);
    }
}

// Exactly one of the three buttons ends up visible: register for a player who is not registered,
// unregister for a registered one before the start, and open table from the start on.
void CLobbyGamesSelectorMttListDataProvider::FillExpandedButtons(const CKtvVariant& record,
                                                                 libzarn::IDisplayObject* pRow, const Path* pPaths)
{
    // Read once so that all the comparisons below use the same moment.
    const int64_t llNow = ktvpokerlib::CDateTimeUtil::GetTimestamp();
    const int64_t llStart = dbread::Int64(dbread::Find(record, "time"));
    const CKtvVariant* pOpens = dbread::Find(record, "registrationOpens");
    const CKtvVariant* pCloses = dbread::Find(record, "registrationCloses");
    const CKtvVariant* pUnregCloses = dbread::Find(record, "unregistrationCloses");
    const bool bFirstLevel = record.KeyExists("firstPlayedLevel");
    const CKtvVariant* pEntry = dbread::Find(record, "entryAllowed");
    // A record without the entry flag allows entry.
    const bool bEntry = !pEntry || dbread::Bool(pEntry);
    // The key's presence alone marks the player as registered; its value is not read.
    const bool bRegistered = record.KeyExists("__registered");
    const bool bEliminated = dbread::Bool(dbread::Find(record, "__eliminated"));
    const bool bBeforeStart = llNow < llStart;
    bool bRegister = false;
    bool bRegisterEnabled = false;
    bool bUnregister = false;
    bool bUnregisterEnabled = false;
    bool bOpenTable = false;
    if (!bRegistered) {
        bRegister = true;
        // With opening at 400, start at 1000 and closing at 1300, registration is open from 400 to
        // 999 by the first branch and from 1000 to 1299 by the second. A missing limit closes its
        // own branch, and a first played level closes both.
        const bool bOpen = !bFirstLevel && bEntry &&
                           ((bBeforeStart && pOpens && llNow >= dbread::Int64(pOpens)) ||
                            (!bBeforeStart && pCloses && llNow < dbread::Int64(pCloses)));
        // The button stays visible when registration is closed or the jurisdiction service answers
        // -1; it is merely disabled. Without that service the time window alone decides.
        bRegisterEnabled = bOpen && (!m_pJurisdiction || m_pJurisdiction->IsBuyInAllowed(0) != -1);
    } else if (bBeforeStart) {
        bUnregister = true;
        // Without a closing time of its own, unregistering stays possible until the start. With a
        // start at 1000 and closing at 900, the button is shown but disabled from 900 to 999.
        const int64_t llUnregEnd = pUnregCloses ? dbread::Int64(pUnregCloses) : llStart;
        bUnregisterEnabled = !(llNow >= llUnregEnd || bFirstLevel) && !bEliminated;
    } else {
        bOpenTable = true;
    }
    // All three buttons are set on each call, so one left visible by an earlier state gets hidden
    // again.
    SetButton(pRow, pPaths[EX_BUTTON_REGISTER], bRegister, bRegisterEnabled);
    SetButton(pRow, pPaths[EX_BUTTON_UNREGISTER], bUnregister, bUnregisterEnabled);
    SetButton(pRow, pPaths[EX_BUTTON_OPEN_TABLE], bOpenTable, !bEliminated);
}
