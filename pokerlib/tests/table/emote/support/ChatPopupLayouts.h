/*
 * Builds two pieces of JSON text that have to agree with each other: the popup's object tree and
 * the definitions it draws from. The id given to ChatPopupTree lands in the tag of "chat" and
 * should be "cfg" or "cfgTime", the two configurations ChatPopupDefinitions writes. Those
 * configurations name pages, groups and rows by prefix, and the same text defines the prefixed
 * objects. Nothing is parsed here, so a malformed argument shows up only when a caller parses the
 * result.
 */
#pragma once
// The emote popup's objects ("chat" and its children, the popup configuration named by the container's tag) and
// the definitions of its pages, group names and grid rows, as the emote popup's tests build them.

#include <string>

namespace ktvpokertest {

inline std::string ChatPopupTree(const char* pszConfigId)
{
    // The id is pasted in unescaped, so it must be a non-null string without quotes or
    // backslashes; "cfg" gives {"popupConfigDefId": "cfg"}.
    return std::string(R"({"type": "framelayout", "id": "root", "layout_size": [1000, 600], "children": [
        {"type": "framelayout", "id": "chat", "layout_gravity": "top|left", "layout_size": [600, 300],
         "tag": {"popupConfigDefId": ")") + pszConfigId + R"("}, "children": [
            {"type": "listview", "id": "chatListGroups", "layout_gravity": "top|left", "layout_size": [120, 240]},
            {"type": "pageswitch", "id": "chatPageSwitch", "layout_gravity": "top|left", "layout_size": [300, 240],
             "layout_marginLeft": 130},
            {"type": "quad", "id": "chatCoverItemsNoAccess", "layout_size": [300, 240], "visible": false},
            {"type": "framelayout", "id": "chatContainerAvailableRequestsIndicator", "layout_gravity": "top|left",
             "layout_size": [96, 40], "layout_marginTop": 250, "children": [
                {"type": "text", "id": "chatTextAvailableRequests", "layout_size": [96, 40]}]},
            {"type": "button", "id": "chatButtonMute", "layout_size": [80, 40]},
            {"type": "button", "id": "chatButtonUnmute", "layout_size": [80, 40]},
            {"type": "button", "id": "chatButtonClose", "layout_size": [80, 40]}]}]})";
}

// Rows of kind 0 and 1 hold five 50-pixel slots 10 pixels apart, from x 0 of the row.
inline std::string ChatPopupDefinitions(const std::string& strPerRow = "[[5, 5], [5, 5]]", int nMaxRows = 3)
{
    std::string strSlots;
    // Left margins come out as 0, 60, 120, 180 and 240, so the last slot ends at 290, inside the
    // row's 300.
    for (int i = 0; i < 5; ++i)
        strSlots += std::string(i ? ", " : "") + R"({"type": "image", "layout_gravity": "top|left", "layout_size": [50, 50], "layout_marginLeft": )" +
                    std::to_string(i * 60) + "}";
    const std::string strRow = R"({"type": "framelayout", "layout_size": [300, 56], "children": [)" + strSlots + "]}";
    // strPerRow goes in as raw JSON and must itself be a valid array.
    const std::string strList = R"({"itemDefPrefix": "cpRow", "maxRowsWithoutEmptyRow": )" + std::to_string(nMaxRows) +
                                R"(, "assetsCountPerRowByType": )" + strPerRow + "}";
    auto config = [&](bool bTime) {
        return std::string(R"({"showNextRequestAvailabilityTime": )") + (bTime ? "true" : "false") +
               R"(, "pageConfig": {"pageContainerDefPrefix": "cpPage", "assetsListData": )" + strList +
               R"(}, "assetsGroupsListConfig": {"itemDefPrefix": "cpGroup", "childrenPatterns": {"landscape": {"textName": "0"}}}})";
    };
    // Row keys are the prefix, the kind and the orientation, as in cpRow0Landscape. Kinds 0 and 1
    // share one text; kind 2 has no slots and carries an id that tells it apart.
    return "{\"cfg\": " + config(false) + ", \"cfgTime\": " + config(true) +
           R"(, "cpPageLandscape": {"type": "framelayout", "id": "cpPage", "layout_size": [300, 240], "children": [
                {"type": "listview", "id": "cpPageListView", "layout_gravity": "top|left", "layout_size": [300, 240]}]},
              "cpGroupLandscape": {"type": "framelayout", "layout_size": [120, 30], "children": [
                {"type": "text", "layout_size": [120, 30]}]},
              "cpRow0Landscape": )" + strRow + R"(, "cpRow1Landscape": )" + strRow +
           R"(, "cpRow2Landscape": {"type": "framelayout", "id": "emptyRow", "layout_size": [300, 56]}})";
}

} // namespace ktvpokertest
