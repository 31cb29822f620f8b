/*
 * Keeps the player's active identity, the list of identities, the background and avatar choices
 * and the quota of new identities. Update routes each server answer by its id: a full profile
 * replaces everything at once, while the other answers patch single fields of the stored profile.
 * Full profiles are parsed into a scratch object first, so a malformed one leaves the old state
 * whole. Every handler changes state under the lock, releases it and only then announces the
 * update.
 */
#include "pokerlib/db/tables/account/CKtvPokerDBPlayerProfileTable.h"

#include <algorithm>
#include <string_view>

#include "pokerlib/db/CKtvPokerDBAnnouncer.h"
#include "pokerlib/db/CKtvPokerDBServerRequests.h"
#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

int CKtvPokerDBPlayerProfileTable::GetPlayerAvatarId()
{
    Lock lock(m_mutex);
    return m_profile.nAvatarId;
}

TKtvString<char> CKtvPokerDBPlayerProfileTable::GetPlayerNickname()
{
    Lock lock(m_mutex);
    return m_profile.strNickname;
}

int CKtvPokerDBPlayerProfileTable::GetPlayerBackgroundId()
{
    Lock lock(m_mutex);
    return m_profile.nBackgroundId;
}

std::vector<IKtvPokerDBPlayerProfileTable::Identity> CKtvPokerDBPlayerProfileTable::GetPlayerAliasesData()
{
    Lock lock(m_mutex);
    return m_profile.vecIdentities;
}

// Generates getters that return a copy of one id list under the lock. The index is the list's
// position in the server's answer, as ParseIds stored it: 0 all, 1 locked, 2 new and, for avatars
// only, 3 custom.
#define KTV_PROFILE_LIST_GETTER(name, member)                                                                          \
    std::vector<int32_t> CKtvPokerDBPlayerProfileTable::name()                                                         \
    {                                                                                                                  \
        Lock lock(m_mutex);                                                                                            \
        return m_profile.member;                                                                                       \
    }
KTV_PROFILE_LIST_GETTER(GetAllBackgrounds, vecBackgrounds[0])
KTV_PROFILE_LIST_GETTER(GetLockedBackgrounds, vecBackgrounds[1])
KTV_PROFILE_LIST_GETTER(GetNewBackgrounds, vecBackgrounds[2])
KTV_PROFILE_LIST_GETTER(GetAllAvatars, vecAvatars[0])
KTV_PROFILE_LIST_GETTER(GetLockedAvatars, vecAvatars[1])
KTV_PROFILE_LIST_GETTER(GetNewAvatars, vecAvatars[2])
KTV_PROFILE_LIST_GETTER(GetCustomAvatars, vecAvatars[3])
#undef KTV_PROFILE_LIST_GETTER

size_t CKtvPokerDBPlayerProfileTable::GetPlayerIdentitiesCount()
{
    Lock lock(m_mutex);
    return m_profile.vecIdentities.size();
}

std::vector<IKtvPokerDBPlayerProfileTable::SPlayerExpiredProfile> CKtvPokerDBPlayerProfileTable::GetExpiredPlayerProfiles()
{
    Lock lock(m_mutex);
    return m_profile.vecExpired;
}

uint64_t CKtvPokerDBPlayerProfileTable::GetRemainingIdentityCreations()
{
    Lock lock(m_mutex);
    return m_ullRemainingCreations;
}

uint64_t CKtvPokerDBPlayerProfileTable::GetIdentityCreationsResetTime()
{
    Lock lock(m_mutex);
    return m_ullCreationsResetTime;
}

void CKtvPokerDBPlayerProfileTable::Reset()
{
    Lock lock(m_mutex);
    // The quota stays: the server renews it on its own schedule.
    m_profile = SProfile();
}

void CKtvPokerDBPlayerProfileTable::SetBroadcastUpdateMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nUpdateId = nId;
}

void CKtvPokerDBPlayerProfileTable::SetBroadcastCreateIdentityErrorMessageId(int nId)
{
    Lock lock(m_mutex);
    m_nErrorId = nId;
}

// Copies the message id under the lock and broadcasts after releasing it. Callers must have left
// their own locked block too: the mutex is recursive, so an outer lock would still be held during
// the broadcast.
void CKtvPokerDBPlayerProfileTable::AnnounceUpdate()
{
    int nId = 0;
    {
        Lock lock(m_mutex);
        nId = m_nUpdateId;
    }
    CKtvPokerDBAnnouncer::Broadcast(nId);
}

void CKtvPokerDBPlayerProfileTable::Update(const CKtvVariant& payload, const char* pszServerId)
{
    // A null id becomes an empty text, which matches no branch, so the message is ignored.
    const std::string_view id = pszServerId ? pszServerId : "";
    if (id == "getplayerprofile")
        UpdateProfile(payload);
    else if (id == "createidentity")
        CreateIdentity(payload);
    else if (id == "setidentity")
        SetIdentity(payload);
    else if (id == "setbackground")
        SetBackground(payload);
    else if (id == "changeavatar")
        ChangeAvatar(payload);
}

bool CKtvPokerDBPlayerProfileTable::ParseIdentity(const CKtvVariant* pEntry, Identity& out)
{
    if (dbread::VectorSize(pEntry) < 2 || !dbread::IsScalar(dbread::At(*pEntry, 0)) ||
        !dbread::IsScalar(dbread::At(*pEntry, 1)))
        return false;
    // The order is swapped here: the server sends alias, then avatar id, while Identity holds the
    // avatar id first. An entry of "Ace", 12 becomes (12, "Ace").
    out = Identity(dbread::Int(dbread::At(*pEntry, 1)), dbread::String(dbread::At(*pEntry, 0)));
    return true;
}

// Reads the first nLists id lists into pOut[0] to pOut[nLists - 1], so pOut must point to at least
// that many vectors. Further lists are ignored. Ids are appended as they are read, so a failure
// can leave some behind; the caller has to discard the output then.
bool CKtvPokerDBPlayerProfileTable::ParseIds(const CKtvVariant* pList, size_t nLists, std::vector<int32_t>* pOut)
{
    if (dbread::VectorSize(pList) < nLists)
        return false;
    for (size_t n = 0; n < nLists; ++n) {
        const CKtvVariant* pIds = dbread::At(*pList, n);
        if (!dbread::IsVector(pIds))
            return false;
        for (size_t i = 0; i < pIds->AsVector().size(); ++i) {
            const CKtvVariant* pId = dbread::At(*pIds, i);
            if (!dbread::IsScalar(pId))
                return false;
            pOut[n].push_back(dbread::Int(pId));
        }
    }
    return true;
}

// Fills out from the positions of the profile list: 0 the active identity, 1 all identities, 3 the
// background, 4 and 5 the background and avatar lists, 6 the expired profiles. On false, out may
// be half filled and must not be used. It touches no members, so it needs no lock.
bool CKtvPokerDBPlayerProfileTable::ParseProfile(const CKtvVariant& profile, SProfile& out)
{
    Identity active;
    if (!ParseIdentity(dbread::At(profile, 0), active))
        return false;
    out.nAvatarId = active.first;
    out.strNickname = active.second;
    const CKtvVariant* pIdentities = dbread::At(profile, 1);
    if (!dbread::IsVector(pIdentities))
        return false;
    for (size_t i = 0; i < pIdentities->AsVector().size(); ++i) {
        Identity identity;
        if (!ParseIdentity(dbread::At(*pIdentities, i), identity))
            return false;
        out.vecIdentities.push_back(std::move(identity));
    }
    const CKtvVariant* pBackground = dbread::At(profile, 3);
    if (!dbread::IsScalar(pBackground))
        return false;
    out.nBackgroundId = dbread::Int(pBackground);
    if (!ParseIds(dbread::At(profile, 4), 3, out.vecBackgrounds) || !ParseIds(dbread::At(profile, 5), 4, out.vecAvatars))
        return false;
    // The expired profiles are optional. An empty entry is skipped, but one that is not a list
    // rejects the whole profile.
    if (const CKtvVariant* pExpired = dbread::At(profile, 6)) {
        if (!dbread::IsVector(pExpired))
            return false;
        for (size_t i = 0; i < pExpired->AsVector().size(); ++i) {
            const CKtvVariant* pEntry = dbread::At(*pExpired, i);
            if (!dbread::IsVector(pEntry))
                return false;
            if (pEntry->AsVector().empty())
                continue;
            SPlayerExpiredProfile expired;
            expired.m_strAlias = dbread::String(dbread::At(*pEntry, 0));
            expired.m_nNumber = dbread::Int(dbread::At(*pEntry, 1));
            expired.m_ullValidUntil = dbread::UInt64(dbread::At(*pEntry, 2));
            out.vecExpired.push_back(std::move(expired));
        }
    }
    return true;
}

void CKtvPokerDBPlayerProfileTable::UpdateProfile(const CKtvVariant& payload)
{
    const CKtvVariant* pProfile = dbread::Find(payload, "profile");
    // Six values cover the required positions 0 to 5; positions 6 and 7 may be absent.
    if (dbread::VectorSize(pProfile) < 6)
        return;
    SProfile scratch;
    if (!ParseProfile(*pProfile, scratch))
        return;
    // The quota is checked before anything is stored, so a quota that is too short rejects the
    // whole answer. When it is absent, the previous quota stays in force.
    const CKtvVariant* pQuota = dbread::At(*pProfile, 7);
    if (pQuota && dbread::VectorSize(pQuota) < 2)
        return;
    {
        Lock lock(m_mutex);
        m_profile = std::move(scratch);
        if (pQuota) {
            m_ullRemainingCreations = dbread::UInt(dbread::At(*pQuota, 0));
            m_ullCreationsResetTime = dbread::UInt64(dbread::At(*pQuota, 1));
        }
    }
    AnnounceUpdate();
}

// Applies the server's answer to a new identity: counts it against the quota, adds it or puts it
// in place of the replaced one, and makes it the active identity.
void CKtvPokerDBPlayerProfileTable::CreateIdentity(const CKtvVariant& payload)
{
    const CKtvVariant* pAlias = dbread::Find(payload, "alias");
    const CKtvVariant* pAvatar = dbread::Find(payload, "avatarid");
    if (dbread::Find(payload, "errorcode") || !pAlias || !pAvatar) {
        if (dbread::Find(payload, "errorcode")) {
            int nErrorId = 0;
            {
                Lock lock(m_mutex);
                nErrorId = m_nErrorId;
            }
            // Passes the server's whole answer on, so listeners can read the error code. An answer
            // that merely lacks the alias or the avatar is dropped without an announcement.
            CKtvPokerDBAnnouncer::Broadcast(nErrorId, payload);
        }
        return;
    }
    const TKtvString<char> strAlias = dbread::String(pAlias);
    const int32_t nAvatar = dbread::Int(pAvatar);
    const TKtvString<char> strReplace = dbread::String(dbread::Find(payload, "replacealias"));
    bool bRefetch = false;
    {
        Lock lock(m_mutex);
        // The test for 0 keeps the unsigned counter from wrapping around. The profile is fetched
        // again only when this creation used up the last one: 3 becomes 2 without a request, 1
        // becomes 0 with one, and 0 stays 0 without one.
        if (m_ullRemainingCreations != 0)
            bRefetch = --m_ullRemainingCreations == 0;
        // An empty or unknown alias to replace gives end(), and the new identity then goes to the
        // front of the list. A found one is overwritten in place, so the order of the others
        // stays.
        auto it = strReplace.empty() ? m_profile.vecIdentities.end()
                                     : std::find_if(m_profile.vecIdentities.begin(), m_profile.vecIdentities.end(),
                                                    [&](const Identity& identity) { return identity.second == strReplace; });
        if (it != m_profile.vecIdentities.end())
            *it = Identity(nAvatar, strAlias);
        else
            m_profile.vecIdentities.insert(m_profile.vecIdentities.begin(), Identity(nAvatar, strAlias));
        m_profile.strNickname = strAlias;
        m_profile.nAvatarId = nAvatar;
    }
    // Sent outside the lock: the connection takes its own locks.
    if (bRefetch)
        CKtvPokerDBServerRequests::GetPlayerProfile();
    AnnounceUpdate();
}

void CKtvPokerDBPlayerProfileTable::SetIdentity(const CKtvVariant& payload)
{
    const CKtvVariant* pAlias = dbread::Find(payload, "alias");
    if (!pAlias)
        return;
    const TKtvString<char> strAlias = dbread::String(pAlias);
    {
        Lock lock(m_mutex);
        auto it = std::find_if(m_profile.vecIdentities.begin(), m_profile.vecIdentities.end(),
                               [&](const Identity& identity) { return identity.second == strAlias; });
        // Only an identity already in the list can become active. For an unknown alias this leaves
        // the function, so nothing changes and no update is announced.
        if (it == m_profile.vecIdentities.end())
            return;
        m_profile.nAvatarId = it->first;
        m_profile.strNickname = it->second;
    }
    AnnounceUpdate();
}

void CKtvPokerDBPlayerProfileTable::SetBackground(const CKtvVariant& payload)
{
    const CKtvVariant* pBackground = dbread::Find(payload, "bg");
    if (!pBackground)
        return;
    {
        Lock lock(m_mutex);
        m_profile.nBackgroundId = dbread::Int(pBackground);
    }
    AnnounceUpdate();
}

void CKtvPokerDBPlayerProfileTable::ChangeAvatar(const CKtvVariant& payload)
{
    const CKtvVariant* pAlias = dbread::Find(payload, "alias");
    const CKtvVariant* pAvatar = dbread::Find(payload, "avatarid");
    if (!pAlias || !pAvatar)
        return;
    const TKtvString<char> strAlias = dbread::String(pAlias);
    const int32_t nAvatar = dbread::Int(pAvatar);
    {
        Lock lock(m_mutex);
        auto it = std::find_if(m_profile.vecIdentities.begin(), m_profile.vecIdentities.end(),
                               [&](const Identity& identity) { return identity.second == strAlias; });
        if (it == m_profile.vecIdentities.end())
            return;
        // The list entry changes for whichever identity was named, but the active avatar follows
        // only when that identity is the active one. This keeps nAvatarId in step with the list.
        it->first = nAvatar;
        if (m_profile.strNickname == strAlias)
            m_profile.nAvatarId = nAvatar;
    }
    AnnounceUpdate();
}

} // namespace ktvpokerlib
