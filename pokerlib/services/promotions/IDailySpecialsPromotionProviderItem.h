#pragma once
// The daily-specials promotion as an item: today's event, tomorrow's and the week's, read-more links, table
// backgrounds, whether a game, cash-game kind or tag set is today's promotion, the events' leaders and the tables'
// registration for leader updates, and the week view's textures on request. Any thread; records are copies.

#include <cstdint>
#include <memory>
#include <vector>

#include "pokerlib/db/tables/promotions/IKtvPokerDBDailySpecialsPromo.h"
#include "pokerlib/services/promotions/IPromotionProviderItem.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IDailySpecialsPromotionProviderItem : public IPromotionProviderItem {
public:
    static constexpr const char* IID = "72626326-c1fa-44d6-8dec-d2de417600ee";
    // The id of the item that implements it among the promotion provider items.
    static constexpr const char* PROVIDER_ITEM_ID = "dailyspecials";
    using EventRecord = IKtvPokerDBDailySpecialsPromo::SKtvPokerDBDailySpecialsPromoEventRecord;

    ~IDailySpecialsPromotionProviderItem() override = default;

    // The id of today's event; 0 when none.
    virtual int32_t GetCurrentlyActiveEventId() { return 0; }
    // The textures loaded with the first schedule are in the assets manager (or there are none).
    virtual bool IsPromotionAssetsLoad() { return false; }
    // True and today's (tomorrow's) event from the schedule; false, the record untouched, when that day has none.
    virtual bool GetTodayEventRecord(EventRecord& /*record*/) { return false; }
    virtual bool GetTomorrowEventRecord(EventRecord& /*record*/) { return false; }
    // Null when today has no event the promotion knows.
    virtual const std::shared_ptr<EventRecord>& GetTodayEventRecordPtr() const = 0;
    // The days of the current week, Monday first (days without an event included); false when none is stored.
    virtual bool GetWeekEvents(std::vector<EventRecord>& /*vecOut*/) { return false; }
    // The read-more link id of today's event (of the week day, 0 Monday), else the promotion's default one.
    virtual const TKtvString<char>& GetTodayEventReadMoreLink() const
    {
        static const TKtvString<char> s_strNone;
        return s_strNone;
    }
    virtual const TKtvString<char>& GetReadMoreLinkByWeekDay(int /*nDayIndex*/) { return GetTodayEventReadMoreLink(); }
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
    // True, with the alias and the amount of the event's (today's event's) leader, while it has one; the outputs
    // stay as they were otherwise.
    virtual bool GetEventLeaderData(int32_t /*nEventId*/, TKtvString<char>& /*strNameOut*/, int64_t& /*llAmountOut*/)
    {
        return false;
    }
    virtual bool GetTodayEventLeaderData(TKtvString<char>& /*strAliasOut*/, int64_t& /*llAmountOut*/) { return false; }
    // The id and common name of today's event's leaderboard; false when it has none.
    virtual bool GetTodayEventLeaderboardCommonData(TKtvString<char>& /*strIdOut*/, TKtvString<char>& /*strNameOut*/)
    {
        return false;
    }
    // A table asks for leader updates of the event its cash game belongs to: the event id, 0 refused.
    virtual int32_t RegisterCashGamesLeaderDataUpdatesPossibleSubscriber(const TKtvString<char>& /*strSubscriber*/,
                                                                         int32_t /*nCashGameId*/)
    {
        return 0;
    }
    // True when the subscriber was registered.
    virtual bool UnregisterCashGamesLeaderDataUpdatesPossibleSubscriber(const TKtvString<char>& /*strSubscriber*/)
    {
        return false;
    }
    // Starts loading the week view's textures of that week (0 current); true when a loading started (109035 ends it).
    virtual bool RequestLoadWeekTextures(int /*nWeek*/) { return false; }
    // The id is above 0, today's event is for the table type and lists the game.
    virtual bool IsActivePromoGameTodayById(int32_t nGameId, int32_t nTableType) = 0;
    // Today's event is for cash games of that game, type and variant (texts, or a map of "game", "type", "variant").
    virtual bool IsCashGameTypeTodayPromo(const TKtvString<char>& /*strGame*/, const TKtvString<char>& /*strType*/,
                                          const TKtvString<char>& /*strVariant*/)
    {
        return false;
    }
    virtual bool IsCashGameTypeTodayPromo(const CKtvVariant& /*gameTypeFilter*/) { return false; }
    // Today's event is for the table type (-1 any) and its non-empty tag list lies wholly among the texts.
    virtual bool HasActivePromoTodayByGameTags(const std::vector<TKtvString<char>>& vecTags, int32_t nTableType) = 0;
};

} // namespace ktvpokerlib
