/*
 * Builds the JSON text of one popup as a plain string, with no parser involved, so commas and
 * quotes are balanced by hand. Two small lambdas produce the text and group entries, a loop
 * produces the tag cells, and the return expression joins them inside the root layout. A table
 * test embeds the result in its own layout and then finds the objects by id.
 */
#pragma once
// The HUD statistics popup's view as the tests lay it out: its texts, groups, note box and four tag cells, each id
// the popup's container id followed by its suffix, configured by the definition "hudCfg".

#include <string>

namespace ktvpokertest {

// The id goes into the JSON unescaped, so it must hold no quote or backslash.
inline std::string HUDStatsPopupView(const std::string& strId)
{
    std::string strTags;
    // The separator comes before a cell, except the first, so the list ends without a comma. With
    // "tableHUDStatsPopup" and i = 2 the id is "tableHUDStatsPopupPageNotesTagsObjTag2".
    for (int i = 0; i < 4; ++i)
        strTags += std::string(i ? ", " : "") + R"({"type": "framelayout", "id": ")" + strId + R"(PageNotesTagsObjTag)" +
                   std::to_string(i) + R"(", "layout_size": [30, 30], "children": [
            {"type": "quad", "layout_size": [30, 30]}, {"type": "image", "texture": "designedTag", "layout_size": [30, 30]},
            {"type": "quad", "layout_size": [30, 30], "visible": false}]})";
    // The entry ends in a comma, so something must follow it in the children list; the tag cells
    // close that list.
    auto text = [&](const char* pszSuffix) {
        return R"({"type": "text", "id": ")" + strId + pszSuffix + R"(", "layout_size": [60, 20]}, )";
    };
    auto group = [&](const char* pszSuffix) {
        return R"({"type": "framelayout", "id": ")" + strId + pszSuffix + R"(", "layout_size": [60, 20]}, )";
    };
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "layout_size": [400, 300],
         "tag": {"configuraionDefId": "hudCfg"}, "children": [)" +
           group("InnerContainer") + group("ButtonClose") + text("TextPlayerAlias") +
           group("ContainerTagsAndNotesHeader") + group("ContainerHeroPlayerHeader") +
           group("ContainerVillainPlayerHeader") + group("TabPageHUD") + group("TabPageNotesTags") +
           group("ContainerPageHUD") + group("ContainerPageNotesTags") + group("HUDPageModeStandard") +
           group("HUDPageModeAdvanced") + group("HUDPageModeOff") + group("HUDPageContainerViewStandardMode") +
           group("HUDPageContainerViewAdvancedMode") + text("HUDPageTextVPIPValue") + text("HUDPageTextAdvVPIPValue") +
           group("HUDPageProgressAdvVPIP") + text("HUDPageTextAFValue") + group("HUDPageProgressAdvAF") +
           text("HUDPageTextAdvRiverWTSDValue") + group("HUDPageLabelAdvPFR") + text("HUDPageTextHandsCount") +
           R"({"type": "editbox", "id": ")" + strId + R"(PageNotesTagsEditNote", "layout_size": [200, 40]}, )" +
           strTags + "]}";
}

} // namespace ktvpokertest
