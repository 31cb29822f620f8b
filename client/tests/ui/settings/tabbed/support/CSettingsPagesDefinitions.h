/*
 * Builds, as JSON text, the display-object definitions that the cards, backgrounds, media,
 * language and general settings pages are tested with. Each page function returns a run of
 * top-level "name": value members without enclosing braces, so its text has to be put inside an
 * object, as PopupDefinitions does with its strExtraDefinitions. The small helpers return one
 * complete element (a cell, row, toggle, box or text) and the page functions join these, adding
 * the commas themselves. No state is shared; ids, child indexes and tags in the text refer to one
 * another, so a changed name has to change wherever it is repeated.
 */
#pragma once
// The settings pages' definitions for the pages' tests, the fuzz target and the benchmark: every object each page
// looks for, small enough to lay out on a headless stage.

#include <string>
#include <vector>

#include "client/ui/settings/tabbed/CSettingsTabbedViewPageMedia.h"

namespace ktvclienttest {

// The cards page's definition (prefix "cpDef") and its two grids' rows: cells of 50 pixels every 60, each with a
// selection mark (child 0) and an image (child 1/0).
inline std::string CardsPageDefinitions()
{
    // Positions count from the row's left edge. Cell 2 starts at 120 and is 50 wide, so it covers
    // 120 to 169, and 170 to 179 is a gap that belongs to no cell. The image sits in a group of
    // its own, which is why its path takes two steps while the mark's takes one.
    const auto cell = [](int nX) {
        return R"({"type": "group", "x": )" + std::to_string(nX) + R"(, "y": 0, "width": 50, "height": 40, "children": [
            {"type": "group", "width": 10, "height": 10}, {"type": "group", "width": 40, "height": 30, "children": [
            {"type": "image", "width": 40, "height": 30}]}]})";
    };
    // pszExtraTag lands inside the row's "tag" object right after "patternImage", so a non-empty
    // value must begin with a comma, as the one passed for the deck row does.
    const auto row = [&cell](int nCells, const char* pszExtraTag) {
        std::string str = R"({"type": "group", "width": 300, "height": 40, "tag": {"patternRadio": "0",
            "patternImage": "1/0")" + std::string(pszExtraTag) + R"(}, "children": [)";
        // With nCells 3 the cells start at 0, 60 and 120. The comma goes before every cell but the
        // first, and the closing text brings its own comma, so nCells must be at least 1 for the
        // result to stay valid JSON.
        for (int i = 0; i < nCells; ++i)
            str += (i ? "," : "") + cell(i * 60);
        // One decorative child more than the grid's items per row.
        return str + R"(, {"type": "group", "width": 1, "height": 1}]})";
    };
    // The "%d" is a plain marker that the loop below replaces; the text never goes through a
    // printf-style function. It stands in both ids so that an option's container and its radio
    // button carry the same number.
    const std::string strOption = R"({"type": "group", "id": "settingsPopupCardsPageRabbitHuntFeatureOptionContainer%d",
        "width": 40, "height": 20, "touchable": true, "children": [{"type": "group",
        "id": "settingsPopupCardsPageRadioButtonRabbitHuntFeature%d", "width": 10, "height": 10, "touchable": true}]})";
    std::string strOptions;
    for (int i = 0; i < 3; ++i) {
        std::string str = strOption;
        // The search starts from the front again after each replacement and ends because the
        // digits put in never form another "%d". For i = 2 the first pass completes the
        // container's id, the second the radio button's, and the third finds nothing.
        for (size_t n = str.find("%d"); n != std::string::npos; n = str.find("%d"))
            str.replace(n, 2, std::to_string(i));
        strOptions += (i ? "," : "") + str;
    }
    // The two list views are defined empty; their rows are the separate "...RowLandscape"
    // definitions at the end, with three cells for the decks and four for the backs. Only the deck
    // row names a thumbnail prefix in its tag.
    return R"("cpDefLandscape": {"type": "framelayout", "id": "cp", "layout_size": [320, 200], "children": [
        {"type": "framelayout", "id": "settingsPopupCardsPageContainerCardDecks", "layout_size": [320, 80], "children": [
            {"type": "listview", "id": "settingsPopupCardsPageCardDecksListView", "width": 300, "height": 80}]},
        {"type": "framelayout", "id": "settingsPopupCardsPageContainerCardBacks", "layout_size": [320, 80], "children": [
            {"type": "listview", "id": "settingsPopupCardsPageCardBacksListView", "width": 300, "height": 80}]},
        {"type": "framelayout", "id": "settingsPopupCardsPageContainerFrenchDeck", "layout_size": [100, 20], "children": [
            {"type": "toggle", "id": "settingsPopupCardsPageToggleFrenchDeck", "layout_size": [48, 24]}]},
        {"type": "framelayout", "id": "settingsPopupCardsPageRabbitHuntFeatureMainContainer", "layout_size": [200, 20],
         "children": [)" + strOptions + R"(]}]},
        "defSettingsPopupCardDecksDataProviderRowLandscape": )" + row(3, R"(, "cardDecksThumbTexturePrefix": "thumb-")") +
           R"(, "defSettingsPopupCardBacksDataProviderRowLandscape": )" + row(4, "");
}

// The backgrounds page (prefix "bgDef", provider prefix "bgp") in the popup's pages container "stpPagesContainer": a
// list, both check boxes and rows of five cells (frame, image, new and locked labels) with a filler row.
inline std::string BackgroundCell(int nX)
{
    return R"({"type": "group", "x": )" + std::to_string(nX) + R"(, "y": 0, "width": 50, "height": 40, "children": [
        {"type": "quad", "layout_size": [50, 40]}, {"type": "image", "width": 40, "height": 30},
        {"type": "group", "width": 10, "height": 10}, {"type": "group", "width": 10, "height": 10}]})";
}

// strConfigExtra goes inside "bgpDataProviderConfig", straight after the closed "colors" object,
// so an addition must begin with a comma. Without it the whole definition stops being valid JSON.
inline std::string BackgroundsPageDefinitions(const std::string& strConfigExtra = "")
{
    std::string strRow = R"({"type": "group", "width": 300, "height": 40, "children": [)";
    // The five cells start at 0, 60, 120, 180 and 240, and the last one ends at 290, inside the
    // row's width of 300. A sixth would start at 300 and lie outside the row.
    for (int i = 0; i < 5; ++i)
        strRow += (i ? "," : "") + BackgroundCell(i * 60);
    strRow += "]}";
    // The "childrenPatterns" are indexes into the children that BackgroundCell writes: the quad is
    // 0, the image 1 and the two small groups 2 and 3. Reordering the cell's children means
    // changing these numbers too. Both check boxes start hidden, so one that is seen later was
    // shown by code and not by its definition.
    return R"("bgDefLandscape": {"type": "framelayout", "id": "bgRoot", "layout_size": [320, 200], "children": [
        {"type": "listview", "id": "stpPagesContainerListView", "width": 300, "height": 160},
        {"type": "group", "id": "stpPagesContainerCheckApplyToAll", "width": 10, "height": 10, "visible": false},
        {"type": "group", "id": "stpPagesContainerCheckApplyToOnlyThisTable", "width": 10, "height": 10,
         "visible": false}]},
        "bgpDataProviderConfig": {"childrenPatterns": {"landscape": {"frame": "0", "background": "1", "labelNew": "2",
            "labelLocked": "3"}}, "colors": {"frameNormal": [255, 16, 16, 16], "frameSelected": "red"})" +
           strConfigExtra + R"(},
        "bgpItemLandscape": )" + strRow + R"(,
        "bgpEmptyBottomItemLandscape": {"type": "group", "width": 300, "height": 20})";
}

// The media page (prefix "mpDef"): mute, only-alerts and twelve group toggles (the chip movement group lifts
// muting), the blurred-avatar, table-switch (optional) and Vortan rows and both volume sliders in rows of their own.
inline std::string MediaGroupToggle(const char* pszKey, bool bDisableOnMute)
{
    // The key serves twice, as the "settingId" and, behind "t_", as the object's id: a key "abc"
    // gives the object "t_abc". MediaPageDefinitions writes the same "t_" ids into its
    // "toggleObjs" list, so the prefix must change in both places. The key is inserted unescaped
    // and must not contain a quote or a backslash.
    return std::string(R"({"type": "toggle", "id": "t_)") + pszKey + R"(", "layout_size": [48, 24], "tag": {"settingId": ")" +
           pszKey + "\"" + (bDisableOnMute ? R"(, "disableOnMute": true)" : "") + "}}";
}

// With bTableSwitch false the table-switch row is left out altogether, unlike the blurred-avatar
// row, which is present but hidden. The optional text ends with its own comma, so the list of
// children stays valid with or without it.
inline std::string MediaPageDefinitions(bool bTableSwitch)
{
    // The ids of the fixed toggles come first, without a trailing comma, because every group key
    // added in the loop brings a leading one.
    std::string strIds = R"("settingsPopupMediaPageToggleMute", "settingsPopupMediaPageOnlyPlayAlerts",
        "settingsPopupMediaPageToggleBlurAvatar")";
    std::string strToggles;
    // Both texts grow in the same pass, so each toggle listed in "toggleObjs" has an object and
    // the number of toggles follows GROUP_KEYS. strToggles may begin with a comma since it is
    // appended after the last fixed row.
    for (size_t i = 0; i < CSettingsTabbedViewPageMedia::GROUP_KEYS.size(); ++i) {
        strIds += std::string(", \"t_") + CSettingsTabbedViewPageMedia::GROUP_KEYS[i] + "\"";
        // The chip movement group lifts muting.
        strToggles += "," + MediaGroupToggle(CSettingsTabbedViewPageMedia::GROUP_KEYS[i], i == 1);
    }
    // Three texts meet here: the ids go into the page's tag, the optional row into the middle of
    // the children and the group toggles at their end. The blurred-avatar toggle is listed in
    // "toggleObjs" even though its container starts hidden.
    return R"("mpDefLandscape": {"type": "framelayout", "id": "mp", "layout_size": [320, 200], "tag": {"toggleObjs": [)" +
           strIds + R"(], "sliderObjs": ["settingsPopupMediaPageSliderVolume"]}, "children": [
        {"type": "toggle", "id": "settingsPopupMediaPageToggleMute", "layout_size": [48, 24], "tag": {"settingId": "soundsMuted"}},
        {"type": "toggle", "id": "settingsPopupMediaPageOnlyPlayAlerts", "layout_size": [48, 24], "tag": {"settingId": "onlyPlayAlerts"}},
        {"type": "framelayout", "id": "settingsPopupMediaPageContainerBlurAvatar", "layout_size": [100, 24], "visible": false,
         "children": [{"type": "toggle", "id": "settingsPopupMediaPageToggleBlurAvatar", "layout_size": [48, 24],
                       "tag": {"settingId": "blurAvatars"}}]},
        )" + (bTableSwitch ? R"({"type": "framelayout", "id": "settingsPopupMediaPageContainerTableSwitch", "layout_size": [100, 24]},)"
                           : "") +
           R"({"type": "framelayout", "id": "settingsPopupMediaPageContainerVortan", "layout_size": [100, 24]},
        {"type": "framelayout", "id": "volumeRow", "layout_size": [120, 24], "children": [
            {"type": "slider", "id": "settingsPopupMediaPageSliderVolume", "layout_size": [100, 24],
             "tag": {"settingId": "masterVolume", "local": true}}]},
        {"type": "framelayout", "id": "volumeWebRow", "layout_size": [120, 24], "children": [
            {"type": "slider", "id": "settingsPopupMediaPageSliderVolumeWeb", "layout_size": [100, 24],
             "tag": {"settingId": "masterVolumeWeb"}}]})" +
           strToggles + "]}";
}

// A time-zone database: Berlin with the European summer time, Kolkata +05:30, Sao Paulo -03:00, St John's -03:30, UTC.
inline constexpr const char* SETTINGS_TIME_ZONES =
    R"({"timezones":{"Europe/Berlin":[["CE%sT","EU",60,253402300799]],"Asia/Kolkata":[["IST","",330,253402300799]],)"
    R"("America/Sao_Paulo":[["BRT","",-180,253402300799]],"America/St_Johns":[["NST","",-210,253402300799]],)"
    R"("Etc/UTC":[["UTC","",0,253402300799]]},)"
    R"("rules":{"EU":[["S",60,1996,9999,2,-1,0,60,true,false,true],["",0,1996,9999,9,-1,0,60,true,false,true]]}})";

// The language and time-zone page (prefix "ltDef"): both lists, their rows (mark, label with colours), a filler
// row for the time zones, five languages and five zones (one the database does not know).
inline std::string LangTimeZoneListRow()
{
    // "patternCheck" and "patternLabel" are child indexes: 0 is the small group and 1 the text. A
    // child inserted before them would shift both. The two colours are in the label's own tag, not
    // in the row's.
    return R"({"type": "framelayout", "layout_size": [200, 20], "tag": {"patternCheck": "0", "patternLabel": "1"},
        "children": [{"type": "group", "width": 10, "height": 10},
        {"type": "text", "width": 180, "height": 20, "font_size": 10, "text": "",
         "tag": {"color_normal": [255, 153, 153, 153], "color_selected": [255, 255, 255, 255]}}]})";
}

// strExtra is added at the top level behind the list of time zones, so it must begin with a comma
// and hold complete "name": value members.
inline std::string LangTimeZonePageDefinitions(const std::string& strExtra = "")
{
    // Both lists take the same row text under different names, so a change to LangTimeZoneListRow
    // reaches languages and time zones alike. The entries of the two "Available" lists are pairs
    // with the shown name first and the language code or zone name second.
    return R"("ltDefLandscape": {"type": "framelayout", "id": "lt", "layout_size": [320, 200], "children": [
        {"type": "listview", "id": "settingsPopupLangTimeZonePageLangListView", "width": 150, "height": 200},
        {"type": "listview", "id": "settingsPopupLangTimeZonePageTimeZoneListView", "width": 150, "height": 200}]},
        "settingsPopupLanguageListItemObjLandscape": )" + LangTimeZoneListRow() + R"(,
        "settingsPopupTimeZoneListItemObjLandscape": )" + LangTimeZoneListRow() + R"(,
        "settingsPopupTimeZoneListEmptyBottomItemLandscape": {"type": "group", "width": 200, "height": 40},
        "settingsPopupAvailableLanguagesList": [["English", "en"], ["Deutsch", "de"], ["Nederlands", "nl"],
            ["Dansk", "da"], ["Eesti", "et"]],
        "settingsPopupAvailableTimeZonesList": [["Berlin", "Europe/Berlin"], ["Kolkata", "Asia/Kolkata"],
            ["Sao Paulo", "America/Sao_Paulo"], ["UTC", "Etc/UTC"], ["Nowhere", "Mars/Olympus"]])" +
           strExtra;
}

// strChildren is a comma-separated run of complete elements without a comma at either end; left
// out, it gives an empty "children" array. Boxes can be nested, as the extra-button choices do.
inline std::string GeneralBox(const std::string& strId, const std::string& strChildren = "")
{
    return R"({"type": "framelayout", "id": ")" + strId + R"(", "layout_size": [100, 20], "touchable": true,
        "children": [)" + strChildren + "]}";
}

// With bLocal false the "local" key is absent and not written as false.
inline std::string GeneralToggle(const char* pszId, const char* pszKey, bool bLocal)
{
    return std::string(R"({"type": "toggle", "id": ")") + pszId + R"(", "layout_size": [48, 24], "tag": {"settingId": ")" +
           pszKey + "\"" + (bLocal ? R"(, "local": true)" : "") + "}}";
}

inline std::string GeneralText(const char* pszId)
{
    return std::string(R"({"type": "text", "id": ")") + pszId + R"(", "width": 80, "height": 20, "font_size": 10, "text": ""})";
}

// The general page (prefix "gpDef") with every row and the extra-button choices given (for instance {0, 1, 2}).
inline std::string GeneralPageDefinitions(const std::vector<int>& vecChoices)
{
    std::string strChoices;
    // Each choice is a container box holding one radio-button box with the same number. The comma
    // depends on strChoices being non-empty and not on the number, as the choices need not start
    // at 0: {1, 2} gives boxes 1 and 2 with one comma between them. An empty vector leaves the
    // main container without children.
    for (const int i : vecChoices)
        strChoices += (strChoices.empty() ? "" : ",") +
                      GeneralBox("settingsPopupGeneralPageSideExtraButtonContainer" + std::to_string(i),
                          GeneralBox("settingsPopupGeneralPageRadioButtonExtraButton" + std::to_string(i)));
    // The ids use both "settingsPopupGeneral" and "settingsPopupgeneral", and the two names in
    // "toggleObjs" are spelled exactly as on the toggles below. Keep each spelling when editing.
    // The boxes bring no commas of their own, so a row added or removed takes its "," with it.
    return R"("gpDefLandscape": {"type": "framelayout", "id": "gp", "layout_size": [320, 200], "tag": {"toggleObjs": [
        "settingsPopupgeneralPageToggleFingerprint", "settingsPopupgeneralPageToggleStoreHHLocally"]}, "children": [)" +
           GeneralBox("settingsPopupGeneralPageFingerprintContainer",
               GeneralToggle("settingsPopupgeneralPageToggleFingerprint", "usefingerprintauth", true) + "," +
                   GeneralText("settingsPopupGeneralTextFingerprint")) +
           "," + GeneralBox("settingsPopupgeneralPageToggleTilingMode1Container") + "," +
           GeneralBox("settingsPopupgeneralPageToggleStoreHHLocallyContainer",
               GeneralToggle("settingsPopupgeneralPageToggleStoreHHLocally", "settingStoreHHLocally", true)) +
           "," +
           GeneralBox("settingsPopupGeneralPageSelectHHLocalFolderContainer",
               GeneralText("settingsPopupGeneralPageSelectHHLocalFolderTextValue") + "," +
                   GeneralBox("settingsPopupGeneralPageSelectHHLocalFolderButton")) +
           "," +
           GeneralBox("settingsPopupGeneralPageSelectHHExportsLocalFolderContainer",
               GeneralText("settingsPopupGeneralPageSelectHHExportsLocalFolderTextValue") + "," +
                   GeneralBox("settingsPopupGeneralPageSelectHHExportsLocalFolderButton")) +
           "," + GeneralBox("settingsPopupgeneralPageContainerToggleTableCasinoIcons") + "," +
           GeneralBox("settingsPopupgeneralPageContainerToggleShowHUDIconOnTable") + "," +
           GeneralBox("settingsPopupgeneralPageHeroDealHoleCardsFaceDownContainer") + "," +
           GeneralBox("settingsPopupgeneralPageContainerToggleEnableZentrixExtraFeature") + "," +
           GeneralBox("settingsPopupGeneralPageSideExtraButtonMainContainer", strChoices) + "]}";
}

} // namespace ktvclienttest
