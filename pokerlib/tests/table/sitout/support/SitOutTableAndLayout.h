#pragma once
// The leave and sit-out panel's world without a test framework, for its tests and its benchmark: a seated cash
// table on a stage, the panel's layout on a 320 x 240 stage, and the table definition's eight options.

#include <string>

#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"

namespace ktvpokertest {

// A table on the harness stage with a data state of its own; the hero sits at server seat 1 once Seat is called.
class CSitOutTable : public CFakeTableModule {
public:
    CSitOutTable(libzarn::CStage* pStage, uint64_t uTableId, int32_t nCashGameId) : CFakeTableModule("sitoutTable")
    {
        Parameters params;
        params.m_uTableId = uTableId;
        params.m_strInstance = ("cg" + std::to_string(uTableId)).c_str();
        params.m_strTableJid = ("cg" + std::to_string(uTableId) + "@game.localhost").c_str();
        params.m_nCashGameId = nCashGameId;
        Initialize(pStage, &params);
        m_eTableType = nCashGameId > 0 ? ktvpokerlib::POKER_TABLE_TYPE_CASH : ktvpokerlib::POKER_TABLE_TYPE_MTT;
    }
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    // The hero at seat 1 of three; with his turn, a player-turn record with two possible actions.
    void Seat(bool bHeroTurn = false)
    {
        const std::string strCommon = R"(["a|hero|c",[1,1,1],[9,9,9],[0,0,0],[],"","","",0,7,1,0,0,0,[0,0,0],200,0,100,0])";
        const char* pszKind = bHeroTurn ? "pturn" : "init";
        const std::string strTurn = bHeroTurn ? R"(,"d":[1,15,0,[[0],[1]]])" : "";
        m_state.UpdateFromMessageData(TableMessage(pszKind, R"({"p":["cg1",1,0],"c":)" + strCommon + strTurn + "}"),
                                      pszKind);
    }

    ktvpokerlib::CKtvPokerDataTableState m_state;
};

// Fills a group with a colour of its own, so that frames show where each object is drawn.
inline std::string SitOutFill(const char* pszRgb)
{
    return std::string(R"("objectFill": true, "objectFillColor": [)") + pszRgb +
           R"(], "objectFillBlendFunc": [1, 0], "objectFillColorWriteMask": 15, )";
}

// The panel's objects, the popups filled; the root slides from a margin of -0.5 of the designed size.
inline std::string SitOutLayout(const std::string& strPrefix = "")
{
    const std::string p = strPrefix;
    return R"({"type": "framelayout", "id": ")" + p + R"(sitoutLayer", "layout_size": [320, 240], "children": [
        {"type": "framelayout", "id": ")" + p + R"(tableLeaveSitOutPopup", "layout_size": [200, 80],
         "layout_gravity": "left|top", "width": 200, "height": 80, "visible": false,
         "layout_marginTop": "-50%",
         "tag": {"globalSitOutPopupContainerObjId": ")" + p + R"(globalSitOut", "briefInfoLabelContainerObjId": ")" +
           p + R"(briefSitOut", "layout_marginTop": -0.5, "slideOneItemAnimationTime": 40},
         "children": [{"type": "listview", "id": "tableLeaveSitOutPopupList", "layout_size": [200, 80],
                       "width": 200, "height": 80}]},
        {"type": "framelayout", "id": ")" + p + R"(globalSitOut", "layout_size": [200, 30], "layout_gravity": "left|top",
         "y": 100, "width": 200, "height": 30, "visible": false, )" +
           SitOutFill("0, 90, 200") + R"(
         "layout_marginTop": "5%",
         "tag": {"popupInitialPosition": {"layout_marginTop": 0.05}},
         "children": [{"type": "text", "id": ")" + p + R"(globalSitOutHeaderText", "width": 200, "height": 12,
                       "tag": {"sitoutModeLangId": "table.sitout.header", "leaveModeLangId": "table.leave.header"}},
                      {"type": "text", "id": ")" + p + R"(globalSitOutRemainingText", "y": 14, "width": 200, "height": 12}]},
        {"type": "framelayout", "id": ")" + p + R"(briefSitOut", "layout_size": [60, 14], "layout_gravity": "left|top",
         "layout_marginLeft": 250, "layout_marginTop": 10, "y": 100, "width": 60, "height": 14, "visible": false, )" +
           SitOutFill("230, 150, 0") + R"(
         "tag": {"showDelay": 3000},
         "children": [{"type": "text", "id": ")" + p + R"(briefSitOutRemainingText", "width": 60, "height": 12}]},
        {"type": "group", "id": "sit_in_button", "layout_size": [50, 20], "layout_gravity": "left|top",
         "layout_marginLeft": 260, "layout_marginTop": 200, "width": 50, "height": 20, "visible": false}]})";
}

// Options: leave (an action), three sit-out modes, the all-tables choices, and a broadcast action. A row is an icon
// quad (grey; the next-hand row's white, green while selected), its text and a strip beside the icon.
inline const char* SitOutDefinitions()
{
    return R"({"defLeaveSitOutPopupItemObjLandscape": {"type": "framelayout", "layout_size": [200, 10],
                  "width": 200, "height": 10, "children": [
                  {"type": "framelayout", "layout_size": [8, 8], "layout_gravity": "left|top", "layout_marginLeft": 1,
                   "layout_marginTop": 1, "children": [{"type": "quad", "layout_size": [8, 8], "width": 8,
                   "height": 8, "color": [150, 150, 150]}]},
                  {"type": "text", "layout_size": [150, 10], "layout_gravity": "left|top", "layout_marginLeft": 12,
                   "x": 12, "width": 150, "height": 10},
                  {"type": "quad", "layout_size": [186, 8], "layout_gravity": "left|top", "layout_marginLeft": 12,
                   "layout_marginTop": 1, "width": 186, "height": 8, "color": [70, 70, 70]}]},
               "defLeaveSitOutPopupItems": [
                  {"text": "Leave table", "actionId": 109204, "isSitoutOption": true},
                  {"textId": "table.sitout.nextHand", "sitoutTargetMode": 1, "isSitoutOption": true,
                   "iconProps": {"color": [255, 255, 255], "selected_color": [0, 255, 0]}},
                  {"text": "Sit out next big blind", "sitoutTargetMode": 2, "isSitoutOption": true},
                  {"text": "Leave after this hand", "sitoutTargetMode": 3, "isSitoutOption": true},
                  {"text": "Leave all tables", "sitoutTargetMode": 4, "filter": {"tabletype": ["cash"]}},
                  {"text": "Sit out all tables", "sitoutTargetMode": 5},
                  {"text": "Sit in all tables", "sitoutTargetMode": 6, "allowSelection": false},
                  {"text": "Lobby", "actionId": 119001, "broadcastAction": true}]})";
}

// Rows of SitOutDefinitions at a cash table.
enum eSitOutRow { ROW_LEAVE, ROW_NEXT_HAND, ROW_NEXT_BB, ROW_LEAVE_MODE, ROW_LEAVE_ALL, ROW_SITOUT_ALL, ROW_SITIN_ALL,
                  ROW_LOBBY, ROW_COUNT };

} // namespace ktvpokertest
