#pragma once
// A fixture for the daily-specials provider: its test database, a frozen clock on a Monday, the juggler the
// providers' delayed calls run on, the recorded server requests and the broadcasts as short texts
// ("111243 false", "109033 17", "109036 17"). Schedules are "getdailyspecials" payloads built from day texts.

#include <memory>
#include <string>
#include <vector>

#include "framework/animation/CJuggler.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBDailySpecialsPromo.h"
#include "pokerlib/services/promotions/PromotionsMessageIds.h"
#include "pokerlib/services/promotions/providers/dailyspecials/CDailySpecialsPromotionProvider.h"
#include "pokerlib/tests/services/promotions/providers/dailyspecials/support/CDailySpecialsTestDatabase.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CRequestRecorder.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokertest {

inline constexpr int64_t DS_MONDAY = 1773014400; // 2026-03-09 00:00:00 UTC
inline constexpr int64_t DS_DAY = 86400;
inline constexpr int64_t DS_HOUR = 3600;
// Today's event of most tests: Monday 20:00 UTC.
inline constexpr int64_t DS_EVENT_START = DS_MONDAY + 20 * DS_HOUR;

// One day of a schedule: an event from start to end of a table type with games, tags and backgrounds (JSON texts).
inline std::string DayJson(int nId, int nType, int64_t nStart, int64_t nEnd, const char* pszGames = "[]",
                           const char* pszTags = "[]", const char* pszBackgrounds = "{}")
{
    return "{\"id\":" + std::to_string(nId) + ",\"tableType\":" + std::to_string(nType) +
           ",\"start\":" + std::to_string(nStart) + ",\"end\":" + std::to_string(nEnd) + ",\"games\":" + pszGames +
           ",\"gameTags\":" + pszTags + ",\"backgrounds\":" + pszBackgrounds + "}";
}

// A week of seven days without events, with the given days (index 0 Monday) replaced.
inline std::string WeekJson(const std::vector<std::pair<int, std::string>>& vecDays)
{
    std::vector<std::string> vec(7, "{\"id\":0}");
    for (const auto& [nIndex, strDay] : vecDays)
        vec[static_cast<size_t>(nIndex)] = strDay;
    std::string str = "[";
    for (size_t n = 0; n < vec.size(); ++n)
        str += (n ? "," : "") + vec[n];
    return str + "]";
}

class CDailySpecialsSuite : public CFrameworkSuite {
protected:
    void SetUp() override
    {
        CFrameworkSuite::SetUp();
        m_spDb = std::make_shared<CDailySpecialsTestDatabase>();
        SetNow(DS_MONDAY + 10 * DS_HOUR);
        CKtvPokerLibApplicationFactory::SetAppDatabase(m_spDb);
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(m_spJuggler);
        m_witness.Collect();
    }
    void TearDown() override
    {
        m_upProvider.reset();
        ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
        m_witness.Collect();
        CKtvPokerLibApplicationFactory::Reset();
        ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    }
    static void SetNow(int64_t nNow) { ktvpokerlib::CDateTimeUtil::SetFixedTime(nNow); }

    // The provider made from the definition's "events" (a JSON map text) and further keys, then started.
    void Start(const std::string& strEvents = "{}", const std::string& strExtra = "")
    {
        m_upProvider = std::make_unique<ktvpokerlib::CDailySpecialsPromotionProvider>();
        const std::string strDefinition =
            R"({"id": "dailyspecials", "icon": "dsIcon", "promoTitle": "Daily", "events": )" + strEvents + strExtra + "}";
        ASSERT_TRUE(m_upProvider->InitializePromotionProvider(Json(strDefinition.c_str())));
        m_upProvider->SeedRandom(7);
        m_upProvider->StartPromotionProvider();
    }
    // The weeks (JSON texts) reach the table and the provider hears 108736.
    void Schedule(const std::string& strWeeks)
    {
        m_spDb->daily.Update(Json(("{\"events\":[" + strWeeks + "]}").c_str()));
        Offer(ktvpokerlib::CKtvPokerDBDailySpecialsPromo::ZRM_KTVPOKERLIB_DAILY_SPECIALS_PROMO_UPDATED);
    }
    int Offer(int nId, const CKtvVariant& payload = CKtvVariant())
    {
        return m_upProvider->OnMessage(nullptr, nId, payload);
    }
    // The provider's broadcasts since the last call, as short texts.
    std::vector<std::string> Broadcasts()
    {
        namespace dbread = ktvpokerlib::dbread;
        std::vector<std::string> vec;
        for (const auto& message : m_witness.Collect()) {
            switch (message.id) {
            case ktvpokerlib::ZRM_KTVPOKERLIB_PROMOTION_ACTIVE_STATUS_CHANGED:
                vec.push_back(std::string("111243 ") +
                              (dbread::Bool(dbread::Find(message.payload, "active")) ? "true" : "false"));
                break;
            case ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENTS_UPDATED:
                vec.push_back("109033 " + std::to_string(dbread::Int(&message.payload)));
                break;
            case ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_CURRENT_LEADER_UPDATED:
                vec.push_back("109036 " + std::to_string(dbread::Int(dbread::Find(message.payload, "eventId"))));
                break;
            case ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_EVENT_STARTED:
            case ktvpokerlib::ZRM_KTVPOKERLIB_DAILY_SPECIALS_VIEW_UPDATE:
                vec.push_back(std::to_string(message.id));
                break;
            case ktvpokerlib::ZRM_KTVPOKERLIB_NOTIFICATION_NUDGE_SHOW:
                m_vecNudges.push_back(message.payload);
                vec.push_back("110295");
                break;
            default:
                break;
            }
        }
        return vec;
    }

    std::shared_ptr<CDailySpecialsTestDatabase> m_spDb;
    std::shared_ptr<libzarn::CJuggler> m_spJuggler = std::make_shared<libzarn::CJuggler>();
    std::unique_ptr<ktvpokerlib::CDailySpecialsPromotionProvider> m_upProvider;
    CRequestRecorder m_requests;
    CBroadcastWitness m_witness;
    std::vector<CKtvVariant> m_vecNudges;
};

} // namespace ktvpokertest
