// Tournament messages into the tournaments table. The input is a sequence of items split at newlines; each item's
// first byte selects the operation (low three bits: update, add player, remove player, registrations, leave, tour
// notification, map merge, tickets or reset) and the sub-tag (bits 3-5), the rest is the JSON payload, which also
// serves as the query filter and the ticket tags. Oracles: nothing aborts or throws; a list never holds more records
// than are stored; an update naming one tournament leaves every other record as it was; a "tourtickets" that is not
// an array leaves the tickets as they were; soonest expiry first. Map-merge items with bit 6 are hand messages
// instead: at most 100 finished hands, stepping walks strictly one way, street indices below the message counts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/db/CKtvPokerDBThread.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBHandHistoryTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using namespace ktvpokerlib;

// Drives three tables through one state that lasts for a whole input, so a later item meets what
// earlier ones stored. RunItem parses an item, notes the ids in it through Remember, performs the
// selected operation and then queries the tournaments table, whichever operation it was. Rules
// about unchanged data are checked by writing the stored data as text before and after a call
// (Records, Tickets) and comparing the two. Records looks up just the ids in the set, so Remember
// has to run before the operation.
const CFuzzCheck Check("tournaments");

// A value as text, containers included (bounded, as the parser bounds the nesting).
void Dump(const CKtvVariant& value, std::string& str)
{
    if (value.GetType() == CKtvVariant::Type::MAP) {
        str += '{';
        for (const auto& [strKey, spValue] : value.AsMap()) {
            str += strKey + ':';
            // A null pointer writes nothing, but its key or comma stays, so a missing value still
            // shows in a comparison. A map with "a" holding the list of 1 and a null pointer gives
            // {a:[1,,],}.
            if (spValue)
                Dump(*spValue, str);
            str += ',';
        }
        str += '}';
    } else if (value.GetType() == CKtvVariant::Type::VECTOR) {
        str += '[';
        for (const auto& spValue : value.AsVector()) {
            if (spValue)
                Dump(*spValue, str);
            str += ',';
        }
        str += ']';
    } else if (dbread::IsScalar(&value)) {
        str += value.ToString();
    }
}

// Joins the records of the known ids, leaving out nExcept, the one allowed to change. The set is
// ordered, so equal contents give equal text. An id with no record adds nothing, which means a
// record that appears or vanishes changes the text too.
std::string Records(CKtvPokerDBTournamentsDataTable& table, const std::set<uint64_t>& setIds, uint64_t nExcept)
{
    std::string str;
    for (uint64_t nId : setIds) {
        CKtvVariant record;
        if (nId == nExcept || !table.GetTournamentData(nId, record))
            continue;
        str += std::to_string(nId) + '=';
        Dump(record, str);
        str += '|';
    }
    return str;
}

// Indexed by three bits of the selector, so it needs all eight entries; with fewer, index 7 would
// read past the end.
const char* const SUB_TAGS[] = {"rules", "players", "updatealias", "removed", "ok", "error", "x", ""};

// Collects ids from "trid" and from a list payload, where an element is either the id itself or a
// list starting with it: [[7,"x"],9] adds 7 and 9. The limit of 256 bounds the work of the loops
// over the set, which run for each item.
void Remember(const CKtvVariant& payload, std::set<uint64_t>& setIds)
{
    const CKtvVariant* pId = dbread::Find(payload, "trid");
    if (dbread::IsScalar(pId) && setIds.size() < 256)
        setIds.insert(dbread::UInt64(pId));
    for (size_t i = 0; i < dbread::VectorSize(&payload) && setIds.size() < 256; ++i) {
        const CKtvVariant* pElement = dbread::At(payload, i);
        const CKtvVariant* pFirst = dbread::IsVector(pElement) ? dbread::At(*pElement, 0) : pElement;
        if (dbread::IsScalar(pFirst))
            setIds.insert(dbread::UInt64(pFirst));
    }
}

// Fingerprint of the ticket table: the sign tells whether it reports tickets at all, then come id,
// name, amount and state of each ticket listed. A change to another field, such as the expiry,
// does not show.
std::string Tickets(CKtvPokerDBTournamentTicketsTable& tickets)
{
    CKtvVariant::VariantVector vecNone;
    IKtvPokerDBTournamentTicketsTable::RecordList vecAll;
    // Excluding nothing lists every tagged ticket.
    tickets.GetTicketsByTags(vecAll, vecNone, {std::make_shared<CKtvVariant>("\x01")}, false);
    std::string str = tickets.HasTickets() ? "+" : "-";
    for (const auto& ticket : vecAll)
        str += std::to_string(ticket.m_uId) + ticket.m_strName + std::to_string(ticket.m_llAmount) + ticket.m_strState +
               "|";
    return str;
}

void RunTickets(CKtvPokerDBTournamentTicketsTable& tickets, const CKtvVariant& payload, bool bNotification)
{
    // Must be taken before Update, as the table is changed in place.
    const std::string strBefore = Tickets(tickets);
    tickets.Update(payload, bNotification);
    if (!dbread::IsVector(dbread::Find(payload, "tourtickets")))
        Check(Tickets(tickets) == strBefore, "a list that is not an array changes no ticket");
    CTournamentTicketDBTableRecord ticket;
    Check(!tickets.GetTicketData(0, ticket) || ticket.m_uId == 0, "ticket 0 only as sent");
    // A list payload doubles as the tag list; any other shape queries with no tags.
    const CKtvVariant::VariantVector vecTags =
        dbread::IsVector(&payload) ? payload.AsVector() : CKtvVariant::VariantVector{};
    const auto vecFound = tickets.GetTickets(dbread::UInt64(dbread::Find(payload, "trid")), -1, vecTags, true, true);
    // Starts at 1 to compare neighbours, so lists of none or one pass. Equal expiry times are
    // allowed.
    for (size_t i = 1; i < vecFound.size(); ++i)
        Check(vecFound[i - 1].m_nExpires <= vecFound[i].m_nExpires, "soonest expiry first");
    Check(tickets.GetTicketsCount(0, -1, vecTags, false, false, true) <= 1, "any counts one");
    int32_t nCount = 0;
    int64_t llTotal = 0;
    tickets.GetValidTicketsOverallData(nCount, llTotal);
    IKtvPokerDBTournamentTicketsTable::RecordList vecTagged;
    tickets.GetTicketsByTags(vecTagged, vecTags, vecTags, true);
    tickets.AddTicketToQueue(static_cast<uint32_t>(payload.GetSize()), "sg000001");
    // Without the notification flag the entry is not removed here, so a later ticket item can
    // queue the same id again.
    if (bNotification)
        tickets.RemoveTicketFromQueue("sg000001");
}

// Feeds one message to the hand table, then walks over all stored ids, not just the hand of this
// message, because adding one may affect the neighbours of others.
void RunHand(CKtvPokerDBHandHistoryTable& hands, const CKtvVariant& message)
{
    if (!dbread::IsMap(&message))
        return;
    hands.AddHandMessage(CKtvObject(&message.AsMap()));
    const CKtvVariant ids = hands.GetStoredHandIds();
    Check(ids.GetSize() <= IKtvPokerDBHandHistoryTable::MAX_HANDS, "at most 100 hands");
    for (const auto& spId : ids.AsVector()) {
        const uint64_t nId = spId->AsUInt64();
        const uint64_t nNext = hands.GetNextHandId(nId);
        const uint64_t nPrevious = hands.GetPreviousHandId(nId);
        // Zero means no further hand. Any other answer must be strictly greater, or a caller
        // stepping through the hands could go round for ever.
        Check(nNext == 0 || nNext > nId, "next goes up");
        Check(nPrevious == 0 || nPrevious < nId, "previous goes down");
        const uint32_t uLength = hands.GetHistoryLength(nId);
        // The length is cast to signed so that a negative index passes: -1 < 0 holds for an empty
        // hand, while an unsigned comparison would turn -1 into 4294967295 and fail.
        Check(hands.GetHandFlopIndex(nId) < static_cast<int32_t>(uLength), "flop inside the hand");
        Check(hands.GetHandRiverIndex(nId) < static_cast<int32_t>(uLength), "river inside the hand");
        // Indexes run from 0 to uLength - 1, so uLength is the first one past the end.
        Check(hands.GetHandMessage(nId, uLength).GetParameters().empty(), "nothing past the end");
        Check(hands.GetHandHistoryMessageData(nId) != nullptr, "finished hands have records");
    }
}

void RunItem(CKtvPokerDBTournamentsDataTable& table, CKtvPokerDBTournamentTicketsTable& tickets,
             CKtvPokerDBHandHistoryTable& hands,
             std::set<uint64_t>& setIds, const uint8_t* pData, size_t nSize)
{
    if (nSize == 0)
        return;
    // For example 'J' is 0x4A: the low bits give 2, remove player, and (0x4A >> 3) & 7 gives 1,
    // "players". The byte 0x0A would select the same but is the separator, so it never arrives
    // here.
    const uint8_t nSelector = pData[0];
    const TKtvString<char> strSub = SUB_TAGS[(nSelector >> 3) & 7];
    const CKtvVariant payload = CFuzzJson::Parse(pData + 1, nSize - 1);
    Remember(payload, setIds);
    switch (nSelector & 7) {
    case 0: {
        const CKtvVariant* pId = dbread::Find(payload, "trid");
        // Without a scalar "trid" the exception is id 0, so the update must then leave every other
        // known record unchanged.
        const uint64_t nId = dbread::IsScalar(pId) ? dbread::UInt64(pId) : 0;
        const std::string strBefore = Records(table, setIds, nId);
        table.Update(payload, strSub, 0.0);
        Check(Records(table, setIds, nId) == strBefore, "an update changes its own tournament only");
        break;
    }
    case 1:
        table.HandleAddPlayer(payload, strSub);
        break;
    case 2:
        table.HandleRemovePlayer(payload, strSub);
        break;
    case 3:
        table.HandleGetRegistrations(payload);
        break;
    case 4:
        table.HandleLeave(payload, strSub);
        break;
    case 5:
        table.HandleNotifyTour(payload);
        break;
    case 6: {
        if (nSelector & 0x40) {
            RunHand(hands, payload);
            break;
        }
        // A second parse of the same bytes gives the merge a target built separately from its
        // source.
        CKtvVariant target = CFuzzJson::Parse(pData + 1, nSize - 1);
        table.UpdateMap(payload, target);
        break;
    }
    default:
        // Bit 7 resets and bit 3 marks a notification: 0x07 is a plain ticket update, 0x0F a
        // notification, 0x87 a reset. The hands and the noted ids survive a reset, so later
        // lookups also ask for tournaments that are gone.
        if (nSelector & 0x80) {
            table.Reset();
            tickets.Reset();
        } else {
            RunTickets(tickets, payload, (nSelector & 8) != 0);
        }
        break;
    }
    // From here on the queries run after each operation, with the item's own payload as the
    // filter.
    std::vector<CKtvVariant> vecList;
    const int32_t nCount = table.GetMttValidList(payload, vecList);
    Check(nCount >= 0 && static_cast<size_t>(nCount) == vecList.size(), "count matches the list");
    Check(vecList.size() <= setIds.size(), "no more records listed than stored");
    Check(table.GetValidMttsCount(payload) == nCount, "count and list agree");
    std::vector<CKtvVariant> vecRegular, vecPinned;
    table.GetMttValidListWithSeparatedPinned(payload, vecRegular, vecPinned);
    Check(vecRegular.size() + vecPinned.size() <= setIds.size(), "no more records split than stored");
    for (uint64_t nId : setIds) {
        std::vector<int32_t> vecLevels;
        if (table.GetNumberOfPlayersOnEachBountyLevelAsVector(nId, vecLevels))
            Check(vecLevels.size() <= CKtvPokerDBTournamentsDataTable::MAX_BOUNTY_LEVELS, "bounded levels");
        // The result is ignored, as with the eligibility calls below; the call only has to return.
        table.IsJPPKOTournament(nId);
        CKtvVariant record;
        if (table.GetTournamentData(nId, record)) {
            table.IsTournamentEligibleByCountry(record);
            table.IsTournamentEligibleByBrand(record);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Declared first so that it is destroyed last, after the tables.
    const CKtvPokerDBThread::CScope dbThread;
    CKtvPokerDBTournamentsDataTable table;
    table.SetHeroPlayerEyeModeAutomaticallyOnRegistrationToMtt(true);
    CKtvPokerDBTournamentTicketsTable tickets;
    CKtvPokerDBHandHistoryTable hands;
    std::set<uint64_t> setIds;
    size_t nStart = 0;
    for (size_t i = 0; i <= nSize; ++i) {
        // The loop goes one step past the data to run the last item, which has no newline. The end
        // is tested first, so pData[nSize] is never read. "A\nB" gives offset 0 and offset 2, one
        // byte each; empty items return at once in RunItem.
        if (i == nSize || pData[i] == '\n') {
            RunItem(table, tickets, hands, setIds, pData + nStart, i - nStart);
            nStart = i + 1;
        }
    }
    return 0;
}
