/*
 * Holds one queue as a variant map and converts values to plain types on each read, so there are
 * no cached numbers to keep in step. SetData either swaps the whole map or replaces three of its
 * keys. The sub-variant and the remaining tags are the exception: UpdateSubVariants derives them
 * from the stored tags, and SetData does not refresh them, so it has to be called after the data
 * is in place. Methods here call each other with the lock held, which is why the mutex is
 * recursive.
 */
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"

#include <algorithm>

#include "pokerlib/db/DBValueReaders.h"

namespace ktvpokerlib {

using Lock = std::lock_guard<std::recursive_mutex>;

// Takes no lock itself, and the result points into m_varData, so the caller must hold the lock
// until it has finished with the pointer. With a "rules" map holding only "buyIn", asking for
// "game" finds nothing even if the top level has it.
const CKtvVariant* CKtvPokerSNGQueueRecord::Rule(const char* pszKey) const
{
    const CKtvVariant* pRules = dbread::Find(m_varData, "rules");
    return dbread::IsMap(pRules) ? dbread::Find(*pRules, pszKey) : dbread::Find(m_varData, pszKey);
}

TKtvString<char> CKtvPokerSNGQueueRecord::RuleString(const char* pszKey) const
{
    Lock lock(m_mutex);
    return dbread::String(Rule(pszKey));
}

// Copies the list of pointers, not the elements. The copy stays usable after the lock is released
// because stored elements are never modified in place.
CKtvPokerSNGQueueRecord::TagList CKtvPokerSNGQueueRecord::RuleVector(const char* pszKey) const
{
    Lock lock(m_mutex);
    const CKtvVariant* pValue = Rule(pszKey);
    return dbread::IsVector(pValue) ? pValue->AsVector() : TagList();
}

uint32_t CKtvPokerSNGQueueRecord::GetPlaying() const
{
    Lock lock(m_mutex);
    return dbread::UInt(dbread::Find(m_varData, "playing"));
}

uint32_t CKtvPokerSNGQueueRecord::GetQueued() const
{
    Lock lock(m_mutex);
    return dbread::UInt(dbread::Find(m_varData, "queued"));
}

uint32_t CKtvPokerSNGQueueRecord::GetId() const
{
    Lock lock(m_mutex);
    return dbread::UInt(dbread::Find(m_varData, "sngid"));
}

int64_t CKtvPokerSNGQueueRecord::GetBuyIn() const
{
    Lock lock(m_mutex);
    return static_cast<int64_t>(dbread::UInt64(Rule("buyIn")));
}

TKtvString<char> CKtvPokerSNGQueueRecord::GetCtrlJID() const { return RuleString("ctrljid"); }

TKtvString<char> CKtvPokerSNGQueueRecord::GetGame() const { return RuleString("game"); }

uint32_t CKtvPokerSNGQueueRecord::GetLevelLength() const
{
    Lock lock(m_mutex);
    return dbread::UInt(Rule("levelLength"));
}

bool CKtvPokerSNGQueueRecord::IsLevelLengthInSeconds() const { return RuleString("levelTimeUnits") == "seconds"; }

uint32_t CKtvPokerSNGQueueRecord::GetMinimumPlayers() const
{
    Lock lock(m_mutex);
    return dbread::UInt(Rule("minimumPlayers"));
}

CKtvPokerSNGQueueRecord::TagList CKtvPokerSNGQueueRecord::GetPrizes() const { return RuleVector("prizes"); }

uint32_t CKtvPokerSNGQueueRecord::GetStack() const
{
    Lock lock(m_mutex);
    return dbread::UInt(Rule("stack"));
}

int64_t CKtvPokerSNGQueueRecord::GetMinStack() const
{
    Lock lock(m_mutex);
    return static_cast<int64_t>(dbread::UInt64(Rule("minStack")));
}

int64_t CKtvPokerSNGQueueRecord::GetMaxStack() const
{
    Lock lock(m_mutex);
    return static_cast<int64_t>(dbread::UInt64(Rule("maxStack")));
}

float CKtvPokerSNGQueueRecord::GetMaxMultiplier() const
{
    Lock lock(m_mutex);
    const CKtvVariant* pValue = Rule("maxMultiplier");
    // The check also guards the dereference, since the lookup can return null; a value that is not
    // a scalar reads as 0.
    return dbread::IsScalar(pValue) ? pValue->AsFloat() : 0.0f;
}

TKtvString<char> CKtvPokerSNGQueueRecord::GetName() const { return RuleString("tname"); }

CKtvPokerSNGQueueRecord::TagList CKtvPokerSNGQueueRecord::GetTags() const { return RuleVector("tournamentTags"); }

TKtvString<char> CKtvPokerSNGQueueRecord::GetType() const { return RuleString("tournamentType"); }

TKtvString<char> CKtvPokerSNGQueueRecord::GetGameType() const { return RuleString("type"); }

int64_t CKtvPokerSNGQueueRecord::GetRake() const
{
    Lock lock(m_mutex);
    // Uses the signed reader, unlike the buy-in and the stack limits, which are read as unsigned
    // and then cast.
    return dbread::Int64(Rule("rake"));
}

TKtvString<char> CKtvPokerSNGQueueRecord::GetGameSubVariant() const
{
    Lock lock(m_mutex);
    // Comes from the last match in UpdateSubVariants, not from the data map; it is empty until a
    // match has been found.
    return m_strGameSubVariant;
}

bool CKtvPokerSNGQueueRecord::IsZentrixExtraFeatureSupported() const { return GetZentrixExtraFeatureMaxAttempts() > 0; }

int32_t CKtvPokerSNGQueueRecord::GetZentrixExtraFeatureMaxAttempts() const
{
    Lock lock(m_mutex);
    return dbread::Int(Rule("maximumExtraTimes"));
}

void CKtvPokerSNGQueueRecord::SetData(const CKtvVariant& data)
{
    Lock lock(m_mutex);
    const CKtvVariant* pStoredId = dbread::Find(m_varData, "sngid");
    const CKtvVariant* pNewId = dbread::Find(data, "sngid");
    // If either side lacks an id, the message counts as a different queue and replaces everything.
    // With 7 stored, a message for 7 that has only "playing" changes that count and keeps the old
    // rules and queued count.
    if (!pStoredId || !pNewId || !(*pStoredId == *pNewId)) {
        // A map of its own whose elements are those of the message; none of them is ever changed in place.
        m_varData.Clear();
        m_varData = data;
        return;
    }
    // The lock is held across all three calls, so no getter can run between the new rules and the
    // new counts.
    SetValue("rules", data);
    SetValue("playing", data);
    SetValue("queued", data);
}

void CKtvPokerSNGQueueRecord::SetValue(const char* pszKey, const CKtvVariant& source)
{
    Lock lock(m_mutex);
    const CKtvVariant* pValue = dbread::Find(source, pszKey);
    // A key absent from the source keeps its stored value, so this never removes anything.
    if (!pValue || m_varData.GetType() != CKtvVariant::Type::MAP)
        return;
    // A new element in the key's place: readers holding the previous one keep it unchanged.
    m_varData.AddToMap(pszKey, std::make_shared<CKtvVariant>(*pValue));
}

const CKtvVariant& CKtvPokerSNGQueueRecord::GetValue(const char* pszKey, bool bInRules) const
{
    Lock lock(m_mutex);
    const CKtvVariant* pValue = nullptr;
    if (bInRules) {
        const CKtvVariant* pRules = dbread::Find(m_varData, "rules");
        // Unlike Rule(), this does not turn to the top level when "rules" is missing; the caller
        // gets the shared empty value.
        pValue = pRules ? dbread::Find(*pRules, pszKey) : nullptr;
    } else {
        pValue = dbread::Find(m_varData, pszKey);
    }
    return pValue ? *pValue : CKtvVariant::ms_varEmpty;
}

// The order of the given tags decides, not the order of the queue's own. Given B then A, a queue
// tagged A, B, C gets sub-variant B and keeps A and C. When nothing matches, the remaining list
// holds every tag.
void CKtvPokerSNGQueueRecord::UpdateSubVariants(const TagList& vecSubVariantTags)
{
    Lock lock(m_mutex);
    TagList vecTags = RuleVector("tournamentTags");
    if (vecTags.empty())
        return;
    // This is a separate list of pointers, so the erase below leaves the stored tags whole and
    // GetTags still returns the sub-variant among them.
    m_vecTagsNoSubVariant = std::move(vecTags);
    for (const std::shared_ptr<CKtvVariant>& spWanted : vecSubVariantTags) {
        const TKtvString<char> strWanted = dbread::String(spWanted.get());
        auto it = std::find_if(m_vecTagsNoSubVariant.begin(), m_vecTagsNoSubVariant.end(),
                               [&](const std::shared_ptr<CKtvVariant>& spTag) {
                                   // Testing for a scalar first keeps a nested value from matching
                                   // through whatever text the reader gives for it.
                                   return dbread::IsScalar(spTag.get()) && dbread::String(spTag.get()) == strWanted;
                               });
        if (it != m_vecTagsNoSubVariant.end()) {
            // Removes one occurrence only, so a repeated tag stays in the list once more. The name
            // is then taken from strWanted because the erase invalidates the iterator.
            m_vecTagsNoSubVariant.erase(it);
            m_strGameSubVariant = strWanted;
            return;
        }
    }
}

CKtvPokerSNGQueueRecord::TagList CKtvPokerSNGQueueRecord::GetTagsNoSubVariant() const
{
    Lock lock(m_mutex);
    return m_vecTagsNoSubVariant;
}

// An empty request passes for any queue, while a queue without a tag list passes only that one.
// For tags A and B, a request for B, A passes and one for A, C fails at C. A text given twice can
// match the same tag both times.
bool CKtvPokerSNGQueueRecord::HasAllTags(const std::vector<TKtvString<char>>& vecTags) const
{
    Lock lock(m_mutex);
    const CKtvVariant* pTags = Rule("tournamentTags");
    if (!dbread::IsVector(pTags))
        return vecTags.empty();
    // A reference into the stored data instead of a copy, valid because the lock is held until the
    // method returns.
    const TagList& vecOwn = pTags->AsVector();
    for (const TKtvString<char>& strTag : vecTags) {
        const bool bFound = std::any_of(vecOwn.begin(), vecOwn.end(), [&](const std::shared_ptr<CKtvVariant>& sp) {
            return dbread::IsScalar(sp.get()) && dbread::String(sp.get()) == strTag;
        });
        if (!bFound)
            return false;
    }
    return true;
}

} // namespace ktvpokerlib
