#pragma once
// The daily-specials promotion: today's event, its read-more link, whether it covers a game type (by its tags or,
// for cash games, by game, type and variant) or a queue at a kind of table today, today's leader, and the felt
// backgrounds today's event gives the tables it covers.

#include <cstdint>
#include <memory>
#include <vector>

#include "pokerlib/db/tables/promotions/IKtvPokerDBDailySpecialsPromo.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IDailySpecialsPromotionProviderItem {
public:
    static constexpr const char* IID = "72626326-c1fa-44d6-8dec-d2de417600ee";
    // The id of the item that implements it among the promotion provider items.
    static constexpr const char* PROVIDER_ITEM_ID = "dailyspecials";
    using EventRecord = IKtvPokerDBDailySpecialsPromo::SKtvPokerDBDailySpecialsPromoEventRecord;

    virtual ~IDailySpecialsPromotionProviderItem() = default;

    // The id of the event running now; 0 or less when none.
    virtual int32_t GetCurrentlyActiveEventId() { return 0; }
    // The "readMoreLinkId" configured for today's event, or empty.
    virtual TKtvString<char> GetTodayEventReadMoreLink() { return TKtvString<char>(); }

    // Null when today has no event.
    virtual const std::shared_ptr<EventRecord>& GetTodayEventRecordPtr() = 0;
    // Today's event is for the table type (-1 any) and its non-empty tag list lies wholly among the texts.
    virtual bool HasActivePromoTodayByGameTags(const std::vector<TKtvString<char>>& vecTags, int32_t nTableType) = 0;
    // The id is above 0, today's event is for the table type and lists the queue.
    virtual bool IsActivePromoGameTodayById(uint32_t nQueueId, int32_t nTableType) = 0;
    // Today's event is for cash games of the filter's "game", "type" and "variant" texts (a map).
    virtual bool IsCashGameTypeTodayPromo(const CKtvVariant& /*gameTypeFilter*/) { return false; }
    // True, with the alias and the amount of today's event's leader, while it has one; the outputs stay as they
    // were otherwise.
    virtual bool GetTodayEventLeaderData(TKtvString<char>& /*strAliasOut*/, int64_t& /*llAmountOut*/) { return false; }
    // True, with the name and the amount of the event's leader, while the event of that id has one; the outputs
    // stay as they were otherwise.
    virtual bool GetEventLeaderData(int32_t /*nEventId*/, TKtvString<char>& /*strNameOut*/, int64_t& /*llAmountOut*/)
    {
        return false;
    }

    // Today's background for the cash game: 0 for none (an id of 0 or less, no event today, an event not for cash
    // games). The event's background for that game, else its default one for a game of the promoted game's kind.
    virtual int32_t GetTodayCashGameBackgroundId(int32_t /*nCashGameId*/) { return 0; }
    // Today's background for a tournament by its tags (game id 0 or less: today's tournament event's default
    // background when every tag of the event is among them) or for a sit-and-go queue by its game id (the
    // sit-and-go event's background for that game); 0 for none.
    virtual int32_t GetTodayTournamentBackgroundId(const CKtvVariant::VariantVector& /*vecTags*/, int32_t /*nGameId*/)
    {
        return 0;
    }
};

} // namespace ktvpokerlib
