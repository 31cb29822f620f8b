// The player's own standing in the tournaments: registration answers, the registrations list, leaving, the
// "tour" notifications and the hero-player view (the part of CKtvPokerDBTournamentsDataTable that writes markers).

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/tournaments/CKtvPokerDBTournamentsDataTable.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

// Null stands both for a missing key and for a value that is not a scalar, so one test in the
// caller covers the two cases.
const CKtvVariant* FindScalar(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* pValue = dbread::Find(map, pszKey);
    return dbread::IsScalar(pValue) ? pValue : nullptr;
}

// The handlers that must tell a missing "trid" from a zero one test FindScalar first;
// FindNotifiedTournament takes 0 as "no id given".
uint64_t ReadTrid(const CKtvVariant& payload) { return dbread::UInt64(FindScalar(payload, "trid")); }

CKtvVariant IdValue(uint64_t nId) { return CKtvVariant(static_cast<unsigned long>(nId)); }

// One element of the registrations list: a positional array or a bare tournament id.
struct SRegistration {
    uint64_t nId = 0;
    TKtvString<char> strInstance;
    bool bEliminated = false;
    // -1 means the element carried no count; SetCounts then leaves the record's marker as it was.
    int32_t nAddons = -1;
    int32_t nRebuys = -1;
};

// False means there is no usable id and the caller skips the element. Positions read are 0 id, 1
// instance, 2 elimination, 4 addons and 5 rebuys. [812, "T9", -1, 0, 2] gives id 812, not
// eliminated, 2 addons, and rebuys still -1 because the array has only five positions.
bool ReadRegistration(const CKtvVariant* pElement, SRegistration& entry)
{
    if (!pElement)
        return false;
    if (dbread::IsScalar(pElement)) {
        entry.nId = dbread::UInt64(pElement);
        return entry.nId != 0;
    }
    const size_t nSize = dbread::VectorSize(pElement);
    if (nSize == 0)
        return false;
    const CKtvVariant* pId = dbread::At(*pElement, 0);
    if (!dbread::IsScalar(pId))
        return false;
    entry.nId = dbread::UInt64(pId);
    entry.strInstance = dbread::String(dbread::At(*pElement, 1));
    const CKtvVariant* pOut = dbread::At(*pElement, 2);
    // The scalar test has to come first: 0 already counts as eliminated, so an absent position
    // must not be read as a number.
    entry.bEliminated = dbread::IsScalar(pOut) && dbread::Int(pOut) >= 0;
    if (nSize >= 5)
        entry.nAddons = dbread::Int(dbread::At(*pElement, 4), -1);
    if (nSize >= 6)
        entry.nRebuys = dbread::Int(dbread::At(*pElement, 5), -1);
    return entry.nId != 0;
}

// Rebuys come before addons here, the reverse of their order in the array; both are int32_t, so a
// swapped call would still compile. Zero is a real count and is written.
void SetCounts(CKtvVariant& record, int32_t nRebuys, int32_t nAddons)
{
    if (nRebuys >= 0)
        record.AddToMap(IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_DATA_KEY_HEROPLAYER_REBUYS_TAKEN, nRebuys);
    if (nAddons >= 0)
        record.AddToMap(IKtvPokerDBTournamentsDataTable::LIB_TOURNAMENT_DATA_KEY_HEROPLAYER_ADDONS_TAKEN, nAddons);
}

} // namespace

// A payload without a scalar "trid" is dropped before the sub-kind is looked at, so even an
// "error" answer is then not announced.
void CKtvPokerDBTournamentsDataTable::HandleAddPlayer(const CKtvVariant& payload, const TKtvString<char>& strSubKind)
{
    if (!FindScalar(payload, "trid"))
        return;
    if (strSubKind == "error") {
        CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADD_FAILED, payload);
        return;
    }
    if (strSubKind != "ok")
        return;
    const uint64_t nId = ReadTrid(payload);
    // Without an instance the registration is still recorded, under an empty one.
    const TKtvString<char> strInstance = dbread::String(FindScalar(payload, "instance"));
    {
        Lock lock(m_mtxData);
        if (CKtvVariant* pRecord = FindRecord(nId)) {
            pRecord->AddToMap(LIB_TOURNAMENT_DATA_KEY_REGISTERED, strInstance);
            if (m_bAutomaticEyeMode)
                pRecord->AddToMap(LIB_TOURNAMENT_DATA_KEY_HEROPLAYER_EYEMODE, true);
            // The confirmation goes out only for a tournament that has a record, and with the data
            // lock still held; the general "added" broadcast follows after the lock is released,
            // record or not.
            CKtvVariant confirmed(CKtvVariant::VariantMap{});
            confirmed.AddToMap("id", static_cast<unsigned long long>(nId));
            if (const CKtvVariant* pName = dbread::Find(*pRecord, "tname"))
                confirmed.AddToMap("tname", CKtvVariant().CopyFrom(*pName));
            CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_TOURNAMENT_REGISTRATION_CONFIRMED, confirmed);
        }
        // Kept outside the record test so that FindNotifiedTournament can resolve the instance
        // even while the tournament has no record.
        m_mapRegistrations[nId] = strInstance;
    }
    CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_ADDED, payload);
}

// Takes back the registered and eye-mode markers that HandleAddPlayer sets; elimination, rebuy and
// addon markers stay in the record. The registration entry goes even when there is no record.
void CKtvPokerDBTournamentsDataTable::HandleRemovePlayer(const CKtvVariant& payload,
                                                         const TKtvString<char>& strSubKind)
{
    if (!FindScalar(payload, "trid"))
        return;
    if (strSubKind == "error") {
        CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVE_FAILED, payload);
        return;
    }
    if (strSubKind != "ok")
        return;
    const uint64_t nId = ReadTrid(payload);
    {
        Lock lock(m_mtxData);
        if (CKtvVariant* pRecord = FindRecord(nId)) {
            pRecord->AsMap().erase(LIB_TOURNAMENT_DATA_KEY_REGISTERED);
            pRecord->AsMap().erase(LIB_TOURNAMENT_DATA_KEY_HEROPLAYER_EYEMODE);
        }
        m_mapRegistrations.erase(nId);
    }
    CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_TOURNAMENT_PLAYER_REMOVED, payload);
}

// The list replaces all registrations held: an empty array clears them, while a payload that is
// not an array changes nothing. If an id comes twice, the later instance wins. The lock spans the
// clearing and the refill, so no other thread sees a half-filled map.
void CKtvPokerDBTournamentsDataTable::HandleGetRegistrations(const CKtvVariant& payload)
{
    if (!dbread::IsVector(&payload))
        return;
    Lock lock(m_mtxData);
    m_mapRegistrations.clear();
    for (size_t i = 0; i < payload.GetSize(); ++i) {
        SRegistration entry;
        if (!ReadRegistration(dbread::At(payload, i), entry))
            continue;
        m_mapRegistrations[entry.nId] = entry.strInstance;
        CKtvVariant* pRecord = FindRecord(entry.nId);
        if (!pRecord) {
            // A registration may arrive before the tournament's own data, so a record with just
            // the id is made to carry the markers. It needs "trid" because HandleLeave announces
            // the id read from the record, not the map key. The pointer stays valid, as std::map
            // does not move its elements.
            CKtvVariant record(CKtvVariant::VariantMap{});
            record.AddToMap("trid", static_cast<unsigned long long>(entry.nId));
            pRecord = &m_mapTournaments.emplace(entry.nId, std::move(record)).first->second;
        }
        pRecord->AddToMap(LIB_TOURNAMENT_DATA_KEY_REGISTERED, entry.strInstance);
        if (entry.bEliminated)
            pRecord->AddToMap(LIB_TOURNAMENT_DATA_KEY_ELIMINATED, true);
        SetCounts(*pRecord, entry.nRebuys, entry.nAddons);
    }
}

// Matches the instance against the registered marker in the records, not against
// m_mapRegistrations. The first match in id order is marked eliminated and ends the search; its
// registration remains.
void CKtvPokerDBTournamentsDataTable::HandleLeave(const CKtvVariant& payload, const TKtvString<char>& strSubKind)
{
    const CKtvVariant* pInstance = FindScalar(payload, "instance");
    if (strSubKind != "ok" || !pInstance)
        return;
    const TKtvString<char> strInstance = dbread::String(pInstance);
    Lock lock(m_mtxData);
    for (auto& [nId, record] : m_mapTournaments) {
        const CKtvVariant* pRegistered = dbread::Find(record, LIB_TOURNAMENT_DATA_KEY_REGISTERED);
        if (!pRegistered || dbread::String(pRegistered) != strInstance)
            continue;
        record.AddToMap(LIB_TOURNAMENT_DATA_KEY_ELIMINATED, true);
        CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_TOURNAMENT_LEFT, IdValue(ReadTrid(record)));
        return;
    }
}

// A nonzero "trid" is returned as it is, without checking that the table knows it. Otherwise the
// registrations are searched in id order: with 5 under "A" and 9 under "B", the instance "B" gives
// 9.
uint64_t CKtvPokerDBTournamentsDataTable::FindNotifiedTournament(const CKtvVariant& payload)
{
    if (const uint64_t nId = ReadTrid(payload))
        return nId;
    const CKtvVariant* pInstance = FindScalar(payload, "instance");
    if (!pInstance)
        return 0;
    const TKtvString<char> strInstance = dbread::String(pInstance);
    Lock lock(m_mtxData);
    for (const auto& [nId, strRegistered] : m_mapRegistrations) {
        if (strRegistered == strInstance)
            return nId;
    }
    return 0;
}

void CKtvPokerDBTournamentsDataTable::HandleNotifyTour(const CKtvVariant& payload)
{
    const CKtvVariant* pType = FindScalar(payload, "type");
    if (!pType)
        return;
    const TKtvString<char> strType = dbread::String(pType);
    if (strType == "rebuystaken") {
        // A count left out reads as -1 and its marker is kept: "rebuystaken" 2 without
        // "addonstaken" updates the rebuys alone. With neither count there is nothing to store or
        // announce.
        const int32_t nAddons = dbread::Int(FindScalar(payload, "addonstaken"), -1);
        const int32_t nRebuys = dbread::Int(FindScalar(payload, "rebuystaken"), -1);
        if (nAddons < 0 && nRebuys < 0)
            return;
        const uint64_t nId = FindNotifiedTournament(payload);
        if (nId == 0)
            return;
        Lock lock(m_mtxData);
        // The lookup above has already released its lock, and an id taken from "trid" may be
        // unknown, so the record is searched for again under this one.
        if (CKtvVariant* pRecord = FindRecord(nId)) {
            SetCounts(*pRecord, nRebuys, nAddons);
            CKtvPokerDBAnnouncer::Broadcast(ZRM_KTVPOKERLIB_TOURNAMENT_HERO_DATA_UPDATED, IdValue(nId));
        }
        return;
    }
    if (strType != "break")
        return;
    // A break without its kind or its end is not one the lobby can show.
    const CKtvVariant* pContinues = FindScalar(payload, "continues");
    if (!pContinues || dbread::String(FindScalar(payload, "breaktype")) != "break")
        return;
    const uint64_t nId = FindNotifiedTournament(payload);
    if (nId == 0)
        return;
    Lock lock(m_mtxData);
    if (CKtvVariant* pRecord = FindRecord(nId)) {
        // The break overwrites the status in the record itself, so readers of the record see it
        // like any server status. "continues" is stored unchanged as the end, and nothing is
        // broadcast from here.
        pRecord->AddToMap("tournamentStatus", SERVER_TOURNAMENT_STATUS_ONBREAK);
        pRecord->AddToMap("breakEnds", static_cast<unsigned long long>(dbread::UInt64(pContinues)));
    }
}

// Unlike HandleGetRegistrations, this makes no record for an unknown id; the setting is then
// dropped. Switching off stores false, whereas HandleRemovePlayer erases the key.
void CKtvPokerDBTournamentsDataTable::SetHeroPlayerEyeMode(uint64_t nTournamentId, bool bOn)
{
    Lock lock(m_mtxData);
    if (CKtvVariant* pRecord = FindRecord(nTournamentId))
        pRecord->AddToMap(LIB_TOURNAMENT_DATA_KEY_HEROPLAYER_EYEMODE, bOn);
}

// Takes effect at the next successful HandleAddPlayer; records already registered keep their
// present eye mode.
void CKtvPokerDBTournamentsDataTable::SetHeroPlayerEyeModeAutomaticallyOnRegistrationToMtt(bool bOn)
{
    Lock lock(m_mtxData);
    m_bAutomaticEyeMode = bOn;
}

} // namespace ktvpokerlib
