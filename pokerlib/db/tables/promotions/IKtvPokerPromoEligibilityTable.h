#pragma once
// Each promotion's eligibility rules from the login token ("promoeligibility") and the configuration
// ("virtualPromotions"), keyed by promotion id: where, when, on which channel and for which games it runs, its
// priority, its activation status and its market limits. Any thread; a promotion id without rules is allowed
// everywhere.

#include <cstdint>
#include <memory>

#include "pokerlib/db/PokerTableTypes.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerPromoEligibilityTable {
public:
    static constexpr const char* IID = "d6787b32-9109-499c-ac77-3d5ceab8de63";

    virtual ~IKtvPokerPromoEligibilityTable() = default;

    // Whether the promotion counts for the game: true for kind POKER_TABLE_TYPE_NONE or without rules; otherwise the
    // promotion must be offered on this channel and list the kind, with no ids (all games) or the game's low 32 bits.
    virtual bool IsPromotionActive(const TKtvString<char>& strPromoId, ePokerTableTypes eKind, uint64_t nGameId) = 0;
    // Exact text comparison; a positive list decides alone, else an excluded list, else allowed.
    virtual bool IsPromotionActiveByJurisdiction(const TKtvString<char>& strPromoId,
                                                 const TKtvString<char>& strJurisdiction) = 0;
    virtual bool IsPromotionActiveByCountry(const TKtvString<char>& strPromoId, const TKtvString<char>& strCountry) = 0;
    // Unix seconds; 0 without rules or when not given.
    virtual uint64_t GetPromotionStartTime(const TKtvString<char>& strPromoId) = 0;
    virtual uint64_t GetPromotionFinishTime(const TKtvString<char>& strPromoId) = 0;
    // The promotion's rule map as parsed, or null. The table keeps the map alive until a later Parse replaces the
    // promotion's rules or Reset: callers that keep it longer use GetPromotionOriginalRecord.
    virtual const CKtvVariant* GetPromotionOriginalRecordPointer(const TKtvString<char>& strPromoId) = 0;
    virtual int32_t GetPromoPriority(const TKtvString<char>& strPromoId) = 0;
    // One of IKtvPokerDBPromotionTable::ePromoDynamicActivationStatus (never 1: the rules do not give it).
    virtual int32_t GetPromoDynamicActivationStatus(const TKtvString<char>& strPromoId) = 0;
    virtual bool IsMonetaryMarketsOnly(const TKtvString<char>& strPromoId) = 0;
    virtual bool IsNonMonetaryMarketsOnly(const TKtvString<char>& strPromoId) = 0;
    // Adds the rules of a map of promotion id to rule map, replacing the rules of the ids it holds; false, nothing
    // changed, for a value that is not a map or is empty.
    virtual bool Parse(const CKtvVariant& rules) = 0;
    virtual void Reset() = 0;
    // Whether a rule map offers its promotion on this client's channel (no "channels", or an empty list: yes).
    virtual bool GetAvailabilityByChannelId(const CKtvVariant& rule) = 0;

    // The promotion's rule map, shared: it stays valid however long the caller keeps it. Null without rules.
    virtual std::shared_ptr<const CKtvVariant> GetPromotionOriginalRecord(const TKtvString<char>& strPromoId) = 0;
};

} // namespace ktvpokerlib
