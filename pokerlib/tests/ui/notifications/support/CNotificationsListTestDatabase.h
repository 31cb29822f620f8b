#pragma once
// The application database of the notifications list popup: the real notifications list table (reporting its list
// changes as 108709 to every window) and the real server-notification helper table filled from presentation rules,
// beside the fake's token data and settings; the list popup's layout and row definitions.

#include <cstring>
#include <string>

#include "pokerlib/db/tables/account/CKtvPokerDBNotificationsListTable.h"
#include "pokerlib/db/tables/account/CKtvPokerDBServerNotificationHelperTable.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeAppDatabase.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokertest {

inline constexpr const char* LIST_POPUP_ID = "lobbyNotificationsListPopup";

// Icons, lobby click rules (an accepted post, an accepted broadcast, a module-closing id) and no subject filter.
inline constexpr const char* LIST_RULES = R"({
  "serverNotificationsIconsMapping": {"11": {"icon": "list.icon"}},
  "serverNotificationsClickActions_lobby": [
    {"postMsg": 110255, "subjectIds": [12], "msgParams": {"page": "bonus"}},
    {"broadcastMsg": 110206, "subjectIds": [13], "msgParams": 5},
    {"postMsg": 108196, "subjectIds": [14]}],
  "serverNotificationsClickActions_table": [{"postMsg": 111193, "subjectIds": [11]}]})";

class CNotificationsListTestDatabase : public CFakeAppDatabase {
public:
    explicit CNotificationsListTestDatabase(const char* pszRules = LIST_RULES)
    {
        CKtvObject definition;
        definition.SetParameter("serverNotificationsVariables", Json(pszRules));
        m_helper.Inititalize(definition);
        m_list.SetBroadcastListUpdateMessageId(108709);
    }
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBServerNotificationHelperTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBServerNotificationHelperTable*>(&m_helper);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvPokerDBNotificationsListTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvPokerDBNotificationsListTable*>(&m_list);
            return true;
        }
        return CFakeAppDatabase::QueryAppDBTable(pszIID, ppTable);
    }

    ktvpokerlib::CKtvPokerDBServerNotificationHelperTable m_helper;
    ktvpokerlib::CKtvPokerDBNotificationsListTable m_list;
};

// One "notis" entry as the service sends it: tag, id, [subject, body, third], read flag, extras, time.
inline std::string NotisEntry(int nId, int nSubject, int nBody, int nRead, const char* pszPlaceholders = "[]",
                              const char* pszTag = "bonus", unsigned long long nTime = 1709629620)
{
    return "[\"" + std::string(pszTag) + "\"," + std::to_string(nId) + ",[" + std::to_string(nSubject) + "," +
           std::to_string(nBody) + ",0]," + std::to_string(nRead) + ",{\"ph\":" + pszPlaceholders + "}," +
           std::to_string(nTime) + "]";
}

// The popup on a 320 x 240 window: a dark panel, a header strip and the list; flat colours for read-back, in quads.
inline std::string ListPopupLayout(const std::string& strTagMembers = "")
{
    const std::string strTag = R"("itemsDefPrefix": "notis")" + (strTagMembers.empty() ? "" : ", " + strTagMembers);
    return R"({"type": "framelayout", "id": "listRoot", "layout_size": [320, 240], "children": [
        {"type": "framelayout", "id": "lobbyNotificationsListPopup", "layout_size": [320, 240],
         "layout_gravity": "left|top", "layout_marginTop": "-100%", "visible": false, "touchable": true, "tag": {)" +
           strTag + R"(}, "children": [
            {"type": "quad", "id": "listPanel", "width": 320, "height": 240, "layout_size": [320, 240],
             "color": [32, 32, 32]},
            {"type": "quad", "id": "lobbyNotificationsListPopupHeaderContainer", "width": 320, "height": 40,
             "layout_size": [320, 40], "layout_gravity": "left|top", "touchable": true, "color": [0, 0, 255]},
            {"type": "listview", "id": "lobbyNotificationsListPopupListView", "layout_size": [320, 200],
             "layout_gravity": "left|top", "layout_marginTop": 40, "touchable": true}]}]})";
}

// The row, a quad that the list can measure and that leaves presses to the list: icon, subject, body, date and the
// open indicator (green), found by child index paths.
inline constexpr const char* LIST_ROW_DEFINITIONS = R"({"notisItemObjectLandscape": {
    "type": "quad", "width": 320, "height": 50, "layout_size": [320, 50], "color": [32, 32, 32],
    "tag": {"patternWidget": "0", "patternTextSubject": "1", "patternTextBody": "2", "patternTextDate": "3",
            "patternOpenIndicator": "4"},
    "children": [
      {"type": "image", "width": 24, "height": 24, "x": 4, "y": 4},
      {"type": "text", "x": 40, "y": 2, "width": 200, "height": 16},
      {"type": "text", "x": 40, "y": 18, "width": 200, "height": 16},
      {"type": "text", "x": 40, "y": 34, "width": 200, "height": 14},
      {"type": "quad", "x": 290, "y": 15, "width": 20, "height": 20, "color": [0, 255, 0]}]}})";

} // namespace ktvpokertest
