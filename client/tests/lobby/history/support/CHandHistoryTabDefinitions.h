/*
 * Assembles JSON text by joining raw string pieces with numbers; nothing is parsed here, so a
 * misplaced brace or comma shows up first where a caller parses the result. The layout function
 * returns one object keyed by definition id, which the fixture turns into the definitions for its
 * page. Answers are made separately: TabPage calls TabHand for the ids it is given and wraps the
 * entries with the status and the game names. Hand times count from TAB_PAST_DAY, the same base
 * the fixture uses to fix its clock, so both move together.
 */
#pragma once
// The layouts of a history page with its hand-history tab and hands list (a bottom filler row once more than
// nMinRecordsForFiller hands are shown), the table-type items, and gethands pages of made-up hands.

#include <cstdint>
#include <string>
#include <vector>

namespace handhistorytest {

// The fixture fixes its clock 3 * 86400 - 36000 = 223200 seconds, or 62 hours, after this value,
// so hands with small ids lie more than two days back. Changing it moves the hands and that clock
// alike.
inline constexpr uint64_t TAB_PAST_DAY = 1700000000;

// bSeparated becomes a JSON boolean in the tab's tag. nMinRecordsForFiller is written for
// landscape alone; portrait stays at -1 whatever is passed.
inline std::string HandHistoryTabDefinitions(bool bSeparated, int nMinRecordsForFiller)
{
    // Each pass leaves a comma at the end, which is valid only because the list view follows the
    // headers in the same children array. Moved to the end of that array, the headers would break
    // the JSON.
    std::string strHeaders;
    // Columns 0 to 2 carry their own index as sort value, while column 3 gets an empty tag and so
    // covers a header without one. The loop bound below must match the number of entries here.
    const char* apszTags[] = {R"({"sortByInternalValue": 0})", R"({"sortByInternalValue": 1})",
                              R"({"sortByInternalValue": 2})", "{}"};
    // Pass i = 1 adds a header group ending in Column1 and its image ending in Indicator1, so the
    // two are paired by index. The line break inside the raw string falls between a key and its
    // value, where JSON allows white space.
    for (int i = 0; i < 4; ++i)
        strHeaders += R"({"type": "group", "id": "hh157TabHeaderSortableColumn)" + std::to_string(i) +
                      R"(", "width": 40, "height": 20, "tag": )" + apszTags[i] + R"(}, {"type": "image", "id":
                      "hh157TabColumnSortOrderIndicator)" + std::to_string(i) + R"(", "width": 8, "height": 8},)";
    // The conditional needs its std::string wrapper because two character pointers can't be added.
    // The item container's children have no ids: the patterns 0 to 3 line up with their order
    // (text, group of images, text, text), so reordering them means changing the patterns too. The
    // last table type has no tableType number.
    return R"({"hh157PageLandscape": {"type": "group", "id": "hh157Page", "width": 400, "height": 400, "children": [
        {"type": "group", "id": "hh157PageTabViewContainer", "width": 400, "height": 400}]},
      "hh157TabLandscape": {"type": "group", "id": "hh157Tab", "width": 400, "height": 400,
        "tag": {"separatedHandHistoryDetailsView": )" +
           std::string(bSeparated ? "true" : "false") + R"(}, "children": [
        {"type": "group", "id": "hh157TabFilterDay", "width": 60, "height": 20, "children": [
            {"type": "text", "id": "hh157TabFilterDayText", "width": 60, "height": 20}]},
        {"type": "group", "id": "hh157TabFilterBuyIn", "width": 60, "height": 20, "children": [
            {"type": "text", "id": "hh157TabFilterBuyInText", "width": 60, "height": 20}]},
        {"type": "group", "id": "hh157TabLayoutHandIdSearch", "width": 100, "height": 20, "children": [
            {"type": "quad", "id": "hh157TabBackgroundHandIdSearch", "width": 10, "height": 20},
            {"type": "editbox", "id": "hh157TabHandIdInput", "x": 30, "width": 70, "height": 20}]},
        {"type": "group", "id": "hh157TabFilterButtonHandIdSearch", "width": 20, "height": 20},
        {"type": "group", "id": "hh157TabFilterButtonTableTypeSelector", "width": 60, "height": 20, "children": [
            {"type": "text", "id": "hh157TabFilterTextTableTypeSelector", "width": 60, "height": 20}]},
        )" + strHeaders +
           R"(
        {"type": "listview", "id": "hh157TabHandsList", "y": 60, "width": 400, "height": 200},
        {"type": "group", "id": "hh157TabHandDetailsView", "y": 60, "width": 400, "height": 300, "children": [
            {"type": "scrolllayout", "id": "hh157TabDetailsViewList", "width": 400, "height": 300, "children": [
                {"type": "text", "id": "hh157TabDetailsViewTextDetails", "width": 400, "height": 300}]}]},
        {"type": "group", "id": "hh157TabHandItemContainer", "width": 400, "height": 30, "tag": {"childrenPatterns":
            {"timeText": "0", "cardsContainer": "1", "potText": "2", "winningsText": "3"}}, "children": [
            {"type": "text", "width": 80, "height": 30},
            {"type": "group", "width": 90, "height": 30, "children": [{"type": "image", "width": 20, "height": 30},
                {"type": "image", "width": 20, "height": 30}, {"type": "image", "width": 20, "height": 30}]},
            {"type": "text", "width": 80, "height": 30}, {"type": "text", "width": 80, "height": 30}]},
        {"type": "group", "id": "hh157TabDetailsViewButtonClose", "width": 20, "height": 20},
        {"type": "group", "id": "hh157TabDetailsViewButtonOpenReplayer", "width": 20, "height": 20},
        {"type": "group", "id": "hh157TabDetailsViewButtonCopy", "width": 20, "height": 20, "visible": false},
        {"type": "group", "id": "hh157TabDetailsButtonPrevHand", "width": 20, "height": 20},
        {"type": "group", "id": "hh157TabDetailsButtonNextHand", "width": 20, "height": 20},
        {"type": "group", "id": "hh157TabWaitingContainer", "width": 400, "height": 400, "visible": false,
         "children": [{"type": "text", "id": "hh157TabWaitingText", "width": 400, "height": 40}]},
        {"type": "group", "id": "historyViewFilterGamesPopup", "width": 200, "height": 200, "children": [
            {"type": "group", "id": "historyViewFilterGamesPopupButtonGame0", "width": 200, "height": 40},
            {"type": "group", "id": "historyViewFilterGamesPopupButtonGame1", "y": 40, "width": 200, "height": 40},
            {"type": "group", "id": "historyViewFilterGamesPopupButtonGame2", "y": 80, "width": 200, "height": 40}]}]},
      "hh157ListDataProviderConfig": {"minRecordsForEmptyItem": {"landscape": )" +
           std::to_string(nMinRecordsForFiller) + R"(, "portrait": -1}},
      "hh157ListItemLandscape": {"type": "group", "width": 400, "height": 30},
      "hh157ListItemPortrait": {"type": "group", "width": 400, "height": 30},
      "hh157ListEmptyBottomItemLandscape": {"type": "group", "width": 400, "height": 30},
      "hh157TableTypes": [{"tableType": -1, "text": "All"}, {"tableType": 0, "langId": "hh157.cash"},
                          {"tableType": 1, "text": "Tournaments"}, {"text": "no type"}]})";
}

// A hand entry of a gethands page: id, end stack, time, pot, (unused), game id, instance, cards, start stack.
inline std::string TabHand(uint64_t uId, uint64_t uGame = 7, const char* pszCards = "AhKd")
{
    // TabHand(5) gives [5,150,1700000005,40,0,7,"t5","AhKd",100]: a higher id means a later time,
    // and end stack minus start stack is 50 for any hand. The cards go in unescaped, so a quote in
    // them would break the JSON.
    return "[" + std::to_string(uId) + ",150," + std::to_string(TAB_PAST_DAY + uId) + ",40,0," + std::to_string(uGame) +
           ",\"t" + std::to_string(uId) + "\",\"" + pszCards + "\",100]";
}

// The default refs name game 7 because that is TabHand's default game, and the hands here are made
// with that default. strRefs is inserted as it stands and must be a complete JSON value; an empty
// string would leave the page unparsable.
inline std::string TabPage(const std::vector<uint64_t>& vecIds, const std::string& strRefs = R"({"7": "Holdem"})")
{
    std::string str = R"({"status": "ok", "hands": [)";
    // The comma goes before each hand but the first, so no trailing comma arises: ids 3 and 4 give
    // two entries with one comma between them, and an empty vector gives an empty hands array.
    for (size_t i = 0; i < vecIds.size(); ++i)
        str += (i ? "," : "") + TabHand(vecIds[i]);
    return str + "], \"refs\": " + strRefs + "}";
}

} // namespace handhistorytest
