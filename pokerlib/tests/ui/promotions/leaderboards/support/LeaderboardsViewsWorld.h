/*
 * Runs the leaderboards views against the real table logic while a test controls and observes
 * their surroundings. Boards enter as JSON through the table's List, and the views reach that
 * table through the database's interface query. Their subscriptions pass through the counting
 * overrides, so a test can ask what is still open. The configuration and the layout definitions
 * belong together: each prefix in the first must match keys in the second. The helper and the item
 * are plain state that a test sets before the views read it.
 */
#pragma once
// What the leaderboards views need around them, for their tests and fuzz target: the real leaderboards table with
// its details subscriptions recorded, a database serving it, a promotions helper with opt-in statuses the caller
// sets, the promotion item with its configuration, pages sliding on a given juggler, and layout definitions with
// a list, a page switch and the texts the views fill.

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/IJuggler.h"
#include "pokerlib/db/tables/promotions/CKtvPokerDBLeaderboardsTable.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/tests/support/CLeaderboardsTestDatabase.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/ui/promotions/leaderboards/CLeaderboardsPromoViewPages.h"

namespace ktvpokertest {

// The real table, with every details subscription and unsubscription recorded (leaderboard, subscriber).
class CRecordingLeaderboardsTable : public ktvpokerlib::CKtvPokerDBLeaderboardsTable {
public:
    using CKtvPokerDBLeaderboardsTable::CKtvPokerDBLeaderboardsTable;
    // Calls are counted whatever the real table answers, so a refused subscription also counts as
    // open until it is ended.
    bool SubscribeLeadeboardDetailsUpdate(const TKtvString<char>& strId, const TKtvString<char>& strSubscriber,
                                          int nCreateFlags) override
    {
        m_mapSubscriptions[Key(strId, strSubscriber)] += 1;
        return CKtvPokerDBLeaderboardsTable::SubscribeLeadeboardDetailsUpdate(strId, strSubscriber, nCreateFlags);
    }
    bool UnsubscribeLeadeboardDetailsUpdate(const TKtvString<char>& strId,
                                            const TKtvString<char>& strSubscriber) override
    {
        // Ending a subscription that was never begun leaves -1, which Open() reports just like a
        // forgotten one.
        m_mapSubscriptions[Key(strId, strSubscriber)] -= 1;
        return CKtvPokerDBLeaderboardsTable::UnsubscribeLeadeboardDetailsUpdate(strId, strSubscriber);
    }
    // Subscriptions not ended, by leaderboard and subscriber; none when every one was ended with its own id.
    std::map<std::string, int> Open() const
    {
        std::map<std::string, int> map;
        for (const auto& [key, nCount] : m_mapSubscriptions) {
            // Ended subscriptions stay in the map with a count of 0 and are skipped here. Two
            // begun and one ended leave 1.
            if (nCount != 0)
                map[key] = nCount;
        }
        return map;
    }
    int Subscriptions(const std::string& strId) const
    {
        // Only subscriptions under the details page's own subscriber name are counted. Those of
        // another subscriber show up in Open() alone.
        const auto it = m_mapSubscriptions.find(strId + "|CLeaderboardsPromoViewDetailsPage");
        return it == m_mapSubscriptions.end() ? 0 : it->second;
    }
    bool List(const std::string& strBoards)
    {
        // The caller passes the whole JSON array, brackets included, and it is wrapped as a
        // successful server answer. The result is the table's own verdict on that answer.
        return Apply(R"({"status":"ok","leaderboards":)" + strBoards + "}", true);
    }
    bool Apply(const std::string& strBody, bool bList)
    {
        // The table takes an answer as raw bytes, so the text is copied without a terminating
        // zero.
        return ApplyAnswer(std::vector<unsigned char>(strBody.begin(), strBody.end()), bList);
    }

private:
    static std::string Key(const TKtvString<char>& strId, const TKtvString<char>& strSubscriber)
    {
        // Leaderboard and subscriber are joined by a bar, as in
        // "a|CLeaderboardsPromoViewDetailsPage". Subscriptions() builds the same form by hand, so
        // both must change together.
        return std::string(strId.c_str()) + "|" + strSubscriber.c_str();
    }
    std::map<std::string, int> m_mapSubscriptions;
};

class CLeaderboardsViewsDatabase : public CLeaderboardsTestDatabase {
public:
    using CLeaderboardsTestDatabase::CLeaderboardsTestDatabase;
    // The pointer handed out refers to a member, so it is valid only as long as this database
    // lives.
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        // The ids are compared as text, so equal ids held at different addresses still match. The
        // cast to the interface comes before the conversion to void*, because the caller will turn
        // the pointer back into that interface.
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBLeaderboardsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBLeaderboardsTable*>(&m_table);
            return true;
        }
        // Other tables still come from the base database.
        return CLeaderboardsTestDatabase::QueryAppDBTable(pszIID, ppTable);
    }
    // The table keeps to the database that owns it. As a member it is built after the base class
    // and destroyed before it, so the base is there for the table's whole life.
    CRecordingLeaderboardsTable m_table{this};
};

// Opt-in statuses by category (the global status for the empty one), suggested categories by leaderboard id, and
// every opt-in asked for.
class COptInHelper : public ktvpokerlib::IPromotionsHelperService {
public:
    bool IsJurisdicitonMonetary(const TKtvString<char>&) override { return true; }
    int GetPromotionDynamicActivationStatus(const TKtvString<char>& strKey) override
    {
        // With {"cat", 1} set, "cat" gives 1 and any other key gives nDefaultStatus.
        const auto it = mapStatuses.find(strKey.c_str());
        return it == mapStatuses.end() ? nDefaultStatus : it->second;
    }
    bool SetPromotionDynamicActivationStatus(const TKtvString<char>& strCategory, bool bOptIn) override
    {
        // The request is only noted and mapStatuses stays as it is. A test plays the server's
        // answer by changing the status itself and then delivering the change message.
        vecOptIns.push_back(std::string(strCategory.c_str()) + (bOptIn ? "+" : "-"));
        return true;
    }
    bool IsPromotionDynamicActivationStatusFeatureSupported() override { return bSupported; }
    bool GetSuggestedPromotionDynamicActivationCategoryName(const TKtvString<char>& strKey,
                                                            TKtvString<char>& strCategory) override
    {
        // For a leaderboard without a suggestion the answer is false and strCategory keeps what
        // the caller had in it.
        const auto it = mapSuggested.find(strKey.c_str());
        if (it == mapSuggested.end())
            return false;
        strCategory = it->second.c_str();
        return true;
    }

    std::map<std::string, int> mapStatuses;
    std::map<std::string, std::string> mapSuggested;
    // In the pages' tests a board whose category has status 0 opens, so by default opting in
    // stands in no board's way.
    int nDefaultStatus = 0;
    bool bSupported = true;
    std::vector<std::string> vecOptIns;
};

class CLeaderboardsItem : public CStubPromotionProviderItem {
public:
    // A null answer stands for an item without configuration. Otherwise the pointer leads into
    // this item, which must outlive its users.
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return bWithData ? &data : nullptr; }
    CKtvVariant data;
    bool bWithData = true;
};

// Pages whose slides run on the test's juggler.
class CTestLeaderboardsPages : public ktvpokerlib::CLeaderboardsPromoViewPages {
public:
    // The juggler is not owned and must outlive the pages.
    explicit CTestLeaderboardsPages(libzarn::IJuggler* pJuggler) : m_pJuggler(pJuggler) {}

protected:
    // Slides advance only when the test advances this juggler, so a test can stop at a chosen
    // moment in a slide.
    libzarn::IJuggler* GetTransitionJuggler() const override { return m_pJuggler; }

private:
    libzarn::IJuggler* m_pJuggler;
};

// A leaderboard of the server's list, visible now, with more keys given as JSON text ("position": 2, ...).
inline std::string Board(const std::string& strId, const std::string& strExtra)
{
    // The fixture's clock of 1800000000 lies between the two visibility times, so the board is
    // listed. Board("c", "\"size\": 2") gives id c, name "Board c" and a size of 2. An empty
    // strExtra adds no comma, which keeps the JSON valid. The id is inserted unescaped and must
    // contain no quotes.
    return R"({"id": ")" + strId + R"(", "name": "Board )" + strId +
           R"(", "startVisibility": 1, "endVisibility": 4102444800)" + (strExtra.empty() ? "" : ", " + strExtra) + "}";
}

// The prefixes are completed with the orientation, so lbPages leads to lbPagesLandscape or
// lbPagesPortrait in the definitions. The row prefixes also lead to the "Last" and
// "ChildrenPatterns" entries.
inline constexpr const char* LEADERBOARDS_CONFIGURATION = R"({
  "view": {"containerDefPrefix": "lbPages"},
  "contextPage": {"containerDefPrefix": "lbContext", "listItemDefPrefix": "lbRow"},
  "detailsPage": {"containerDefPrefix": "lbDetails", "listItemDefPrefix": "lbStanding"},
  "cpViewBannerTextures": [{"id": "lbBanner"}]})";

// Layouts of both orientations (the same trees; portrait rows have no closing row and other patterns). The list
// is drawn red and a details page green.
inline std::string LeaderboardsDefinitions()
{
    // The switch's id is the container's plus a suffix, so "lbp" gives lbpDetailsPagesSwitch. Its
    // margins must keep their vw and vh units: with pixel margins the pager would slide by a whole
    // unit, not by a share of the stage.
    const auto pages = [](const char* pszId) {
        return R"({"type": "framelayout", "id": ")" + std::string(pszId) +
               R"(", "width": 400, "height": 300, "children": [{"type": "pageswitch", "id": ")" + pszId +
               R"(DetailsPagesSwitch", "width": 400, "height": 300, "layout_marginLeft": "0vw",
                  "layout_marginTop": "0vh", "pageChangeTime": 100}]})";
    };
    // The tests compute their slide distances from this width of 200 and height of 300, so a
    // change here must be made there too.
    const auto context = [](const char* pszId) {
        return R"({"type": "framelayout", "id": ")" + std::string(pszId) +
               R"(", "width": 200, "height": 300, "layout_marginLeft": "0vw", "layout_marginTop": "0vh",
                  "children": [{"type": "quad", "layout_gravity": "top|left", "layout_size": [200, 300],
                                "color": 4294901760},
                               {"type": "listview", "id": ")" + pszId + R"(List", "width": 200, "height": 250},
                               {"type": "group", "id": ")" + pszId + R"(LinkReadMore", "width": 50, "height": 10}]})";
    };
    const auto details = [](const char* pszId) {
        const std::string id = pszId;
        // The inner lambda refers to the local id and is used only within this call, while that
        // string exists.
        const auto text = [&id](const char* pszSuffix) {
            return R"({"type": "text", "id": ")" + id + pszSuffix + R"(", "width": 100, "height": 12})";
        };
        return R"({"type": "framelayout", "id": ")" + id + R"(", "width": 400, "height": 300, "children": [)" +
               R"({"type": "quad", "layout_gravity": "top|left", "layout_size": [400, 300], "color": 4278255360}, )" +
               text("TextName") + R"(, {"type": "group", "id": ")" + id + R"(ButtonOptIn", "width": 40, "height": 20,
               "touchable": true}, {"type": "group", "id": ")" + id + R"(UserPositionContainer", "width": 300,
               "height": 20, "children": [)" + text("TextUserPosition") + "," + text("TextUserName") + "," +
               text("TextUserPoints") + R"(]}, {"type": "listview", "id": ")" + id +
               R"(List", "width": 400, "height": 200}, {"type": "group", "id": ")" + id +
               R"(ContainerExpiredData", "width": 100, "height": 12, "children": [)" + text("TextExpiredValue") +
               "]}]}";
    };
    // The order of the children matters, because the patterns below address them by index: title
    // 0, position 1, details indicator 2 and opt-in button 3.
    const char* pszRow = R"({"type": "group", "width": 200, "height": 30, "children": [
        {"type": "text", "width": 100, "height": 12}, {"type": "text", "width": 30, "height": 12},
        {"type": "group", "width": 10, "height": 10},
        {"type": "group", "id": "leadeboardsPromoViewContextPageLBRecordButtonOptIn", "width": 30, "height": 12,
         "touchable": true}]})";
    // The user name sits inside a group and is reached by the path "1/0", the first child of the
    // second child.
    const char* pszStanding = R"({"type": "group", "width": 300, "height": 20, "children": [
        {"type": "text", "width": 30, "height": 12}, {"type": "group", "width": 100, "height": 12, "children": [
        {"type": "text", "width": 100, "height": 12}]}, {"type": "text", "width": 50, "height": 12}]})";
    // Both orientations use the same ids, so a test finds the views by the same names after a
    // rotation. The standings patterns differ on purpose of place: position and points swap
    // between children 0 and 2, so patterns taken from the wrong orientation would put the texts
    // in each other's fields.
    return "{\"lbPagesLandscape\": " + pages("lbp") + ", \"lbPagesPortrait\": " + pages("lbp") +
           ", \"lbContextLandscape\": " + context("lbc") + ", \"lbContextPortrait\": " + context("lbc") +
           ", \"lbDetailsLandscape\": " + details("lbd") + ", \"lbDetailsPortrait\": " + details("lbd") +
           ", \"lbRowLandscape\": " + pszRow + ", \"lbRowPortrait\": " + pszRow +
           R"(, "lbRowLastLandscape": {"type": "group", "id": "lbRowEnd", "width": 200, "height": 10},
           "lbRowChildrenPatternsLandscape": {"textTitle": "0", "textPosition": "1", "openDetailsIndicator": "2",
                                              "buttonOptIn": "3"},
           "lbRowChildrenPatternsPortrait": {"textTitle": "0", "textPosition": "1", "buttonOptIn": "3"},
           "lbStandingLandscape": )" + pszStanding + ", \"lbStandingPortrait\": " + pszStanding +
           R"(, "lbStandingLastLandscape": {"type": "group", "width": 300, "height": 10},
           "lbStandingChildrenPatternsLandscape": {"textPosition": "0", "textUsername": "1/0", "textPoints": "2"},
           "lbStandingChildrenPatternsPortrait": {"textPosition": "2", "textUsername": "1/0", "textPoints": "0"}})";
}

} // namespace ktvpokertest
