#pragma once
// One sit-and-go queue as the server describes it: its data map, read through typed getters that each take the
// record's lock and return copies. Elements once stored are never changed: an update stores new ones in their place.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvPokerSNGQueueRecord {
public:
    using TagList = std::vector<std::shared_ptr<CKtvVariant>>;

    virtual ~CKtvPokerSNGQueueRecord() = default;

    // Top level.
    virtual uint32_t GetPlaying() const;
    virtual uint32_t GetQueued() const;
    virtual uint32_t GetId() const;
    // From "rules" when the data has a "rules" map (no falling back), else from the top level.
    virtual int64_t GetBuyIn() const;
    virtual TKtvString<char> GetCtrlJID() const;
    virtual TKtvString<char> GetGame() const;
    virtual uint32_t GetLevelLength() const;
    virtual bool IsLevelLengthInSeconds() const;
    virtual uint32_t GetMinimumPlayers() const;
    virtual TagList GetPrizes() const;
    virtual uint32_t GetStack() const;
    virtual int64_t GetMinStack() const;
    virtual int64_t GetMaxStack() const;
    virtual float GetMaxMultiplier() const;
    virtual TKtvString<char> GetName() const;
    virtual TagList GetTags() const;
    virtual TKtvString<char> GetType() const;
    // "JPSNG" for a jackpot sit-and-go queue.
    virtual TKtvString<char> GetGameType() const;
    virtual int64_t GetRake() const;
    virtual TKtvString<char> GetGameSubVariant() const;
    virtual bool IsZentrixExtraFeatureSupported() const;
    virtual int32_t GetZentrixExtraFeatureMaxAttempts() const;
    // A message of another queue id (or the first one) replaces the data; one of the same id replaces only
    // "rules", "playing" and "queued", each when the message has it.
    virtual void SetData(const CKtvVariant& data);
    // Picks the first of the given tags the queue carries as its sub-variant and keeps the other tags apart.
    virtual void UpdateSubVariants(const TagList& vecSubVariantTags);
    virtual TagList GetTagsNoSubVariant() const;
    // Stores the source's value under the key at the top level (a new element), when the source has the key.
    virtual void SetValue(const char* pszKey, const CKtvVariant& source);
    // The stored value (in rules or at the top level), or a shared empty value; only under the record's lock.
    virtual const CKtvVariant& GetValue(const char* pszKey, bool bInRules) const;

    static bool IsJackpotGameType(const TKtvString<char>& strGameType) { return strGameType == "JPSNG"; }
    // Whether the queue's tags hold every given tag text.
    bool HasAllTags(const std::vector<TKtvString<char>>& vecTags) const;

private:
    const CKtvVariant* Rule(const char* pszKey) const;
    TKtvString<char> RuleString(const char* pszKey) const;
    TagList RuleVector(const char* pszKey) const;

    mutable std::recursive_mutex m_mutex;
    CKtvVariant m_varData;
    TKtvString<char> m_strGameSubVariant;
    TagList m_vecTagsNoSubVariant;
};

} // namespace ktvpokerlib
