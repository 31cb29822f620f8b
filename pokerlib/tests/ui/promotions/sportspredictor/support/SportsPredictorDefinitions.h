/*
 * Builds JSON text by joining strings, from single boxes up to the full set of definitions.
 * EventSlot fixes the order of a slot's children and EventPatterns writes the index paths to those
 * same children, so the two must change together. EventItem and ViewRoot supply the layouts,
 * ViewConfiguration supplies the settings, and Definitions puts them under the keys that the
 * configured prefixes and Host refer to. Nothing is escaped, so ids and formats passed in must
 * already be valid inside a JSON string.
 */
#pragma once
// Definition texts of the sports predictor page and predictions view for tests, the fuzz target and the benchmark:
// a view (category "football") with a leg selector, event items of a chosen number of slots and options, the waiting
// and error panels hidden until used, and a page "spp" with leg-prize items, the mission panel and four digit cells.

#include <string>

namespace ktvpokertest::sportspredictor {

// The view's identifier: the placeholder's, which the page looks for.
inline constexpr const char* VIEW_ID = "sportsPredictorPromoPredictionsView";

// One layout value feeds both the object trees and the index paths, which keeps them in step. Pass
// the same value to each function whose results are used together.
struct SViewLayout {
    // Leg buttons are numbered from 0, so 3 gives the suffixes Leg0 to Leg2.
    int nLegs = 3;
    // Slots per event-item definition: 1 makes the item its own slot (no "container" list).
    int nSlots = 2;
    // A "container" list given but empty (the item is then its own slot).
    bool bEmptyContainerList = false;
    int nOptions = 3;
    int nTeams = 2;
    int nUnloadDelay = 30;
    bool bKeepOnLogout = true;
    // Written into the configuration as it stands. With team number 1 the format gives "spvTeam1",
    // the id listed under the football textures.
    std::string strTextureFormat = "spvTeam%d";
};

// The children are ready-made JSON, inserted unchanged, so several must already be separated by
// commas. Empty ids and empty child lists leave their key out, and "visible" is written only when
// it is false.
inline std::string Box(const std::string& strId, const std::string& strChildren = "", const char* pszType = "framelayout",
                       bool bVisible = true)
{
    std::string str = std::string(R"({"type": ")") + pszType + R"(", "width": 40, "height": 20)";
    if (!bVisible)
        str += R"(, "visible": false)";
    if (!strId.empty())
        str += R"(, "id": ")" + strId + R"(")";
    if (!strChildren.empty())
        str += R"(, "children": [)" + strChildren + "]";
    return str + "}";
}

inline std::string Text(const std::string& strId = "") { return Box(strId, "", "text"); }

// Leaves out the comma while the list is still empty, which lets loops start from an empty string.
// Only the first argument is checked: an empty second one would leave a trailing comma.
inline std::string Join(const std::string& a, const std::string& b) { return a.empty() ? b : a + ", " + b; }

// One slot: 0 highlight, 1.. team images, then team texts, then the options' holder, the event time, the
// cancelled container with its text.
inline std::string EventSlot(const SViewLayout& layout)
{
    // The position of each child is its index in the patterns. With two teams: 0 highlight, 1 and
    // 2 images, 3 and 4 texts, 5 the options' holder, 6 the event time, 7 the cancelled container.
    std::string strChildren = Box("");
    for (int t = 0; t < layout.nTeams; ++t)
        strChildren = Join(strChildren, Box("", "", "image"));
    for (int t = 0; t < layout.nTeams; ++t)
        strChildren = Join(strChildren, Text());
    std::string strOptions;
    // Each option holds five boxes, at indexes 0 to 4, matching the five predItem patterns in
    // EventPatterns.
    for (int o = 0; o < layout.nOptions; ++o)
        strOptions = Join(strOptions, Box("", Box("") + ", " + Box("") + ", " + Box("") + ", " + Box("") + ", " + Box("")));
    strChildren = Join(strChildren, Box("", strOptions));
    strChildren = Join(strChildren, Text());
    strChildren = Join(strChildren, Box("", Text()));
    return Box("", strChildren);
}

// Paths are child indexes separated by slashes and are counted from the slot, except for the
// predItem entries, which are counted from a single option.
inline std::string EventPatterns(const SViewLayout& layout)
{
    const int nTeams = layout.nTeams;
    std::string strImages, strTexts, strOptions, strContainers;
    for (int t = 0; t < nTeams; ++t) {
        strImages = Join(strImages, "\"" + std::to_string(1 + t) + "\"");
        strTexts = Join(strTexts, "\"" + std::to_string(1 + nTeams + t) + "\"");
    }
    // Skips the highlight, then one image and one text for each team. Two teams give 1 + 2 * 2 =
    // 5, so the third option is "5/2", the event time "6", the cancelled container "7" and its
    // text "7/0".
    const int nOptionsAt = 1 + 2 * nTeams;
    for (int o = 0; o < layout.nOptions; ++o)
        strOptions = Join(strOptions, "\"" + std::to_string(nOptionsAt) + "/" + std::to_string(o) + "\"");
    std::string str = R"({"confirmHighlight": "0", "imageTeams": [)" + strImages + R"(], "textTeams": [)" + strTexts +
                      R"(], "predictionsItems": [)" + strOptions + R"(], "textEventTime": ")" +
                      std::to_string(nOptionsAt + 1) + R"(", "containerCancelled": ")" + std::to_string(nOptionsAt + 2) +
                      R"(", "textCancelled": ")" + std::to_string(nOptionsAt + 2) + R"(/0",
        "predItemReadyForSelection": "0", "predItemConfirmed": "1", "predItemSelection": "2", "predItemWin": "3",
        "predItemLoose": "4")";
    // Several slots need a path each, "0" and "1" for two, because EventItem then wraps them in an
    // outer box. The empty-list flag is looked at only when there is no such wrapping.
    if (layout.nSlots > 1) {
        for (int s = 0; s < layout.nSlots; ++s)
            strContainers = Join(strContainers, "\"" + std::to_string(s) + "\"");
        str += R"(, "container": [)" + strContainers + "]";
    } else if (layout.bEmptyContainerList) {
        str += R"(, "container": [])";
    }
    return str + "}";
}

inline std::string EventItem(const SViewLayout& layout)
{
    // Must use the same limit as EventPatterns: a lone slot is returned without an outer box, so
    // its paths start at the item itself.
    if (layout.nSlots <= 1)
        return EventSlot(layout);
    std::string strSlots;
    for (int s = 0; s < layout.nSlots; ++s)
        strSlots = Join(strSlots, EventSlot(layout));
    return Box("", strSlots);
}

// Every id begins with VIEW_ID, so renaming the view renames its parts with it.
inline std::string ViewRoot(const SViewLayout& layout)
{
    const std::string V = VIEW_ID;
    std::string strLegs;
    for (int n = 0; n < layout.nLegs; ++n)
        strLegs = Join(strLegs, Box(V + "ContainerButtonLeg" + std::to_string(n), Box(V + "ButtonLeg" + std::to_string(n))));
    // The confirm button is spelled out by hand because Box cannot write a "text" property.
    return Box(V, Join(Box(V + "ButtonClose"), Box(V + "Background", "", "image")) + ", " +
                          Box(V + "ContainerMissionIncompleted", Text(V + "TextMissionIncomplete")) + ", " +
                          Box(V + "ContainerLegSelector", strLegs) + ", " + Box(V + "ContainerEventItems") + ", " +
                          Box(V + "ContainerConfirmation",
                              R"({"type": "button", "id": ")" + V + R"(ButtonConfirm", "width": 40, "height": 20, "text": "x"})") +
                          ", " + Box(V + "ContainerWaitingForConfirmation", Text(V + "TextWaitingForConfirmation"), "framelayout", false) +
                          ", " + Box(V + "ContainerConfirmationError", Text(V + "TextConfirmationError"), "framelayout", false) + ", " +
                          Text(V + "TextTitle") + ", " + Text(V + "TextLegs") + ", " + Text(V + "TextDescription") + ", " +
                          Text(V + "TextDescription2"));
}

inline std::string ViewConfiguration(const SViewLayout& layout)
{
    // The same patterns are listed twice. Both orientations take their event item from EventItem
    // with the same layout, so one set of paths fits both.
    const std::string strPatterns = EventPatterns(layout);
    // Each property set has its own alpha, so an object's alpha shows which set was applied to it:
    // 0.75 for a winning team, 0.25 for a defeated one.
    return R"({"viewLayoutCreateData": {"football": {"defViewPrefix": "defSpv", "defEventItemPrefix": "defSpvEvent",
        "textureFormatTeam": ")" + layout.strTextureFormat + R"(",
        "normalTeamObjProps": {"alpha": 1.0}, "winningTeamObjProps": {"alpha": 0.75},
        "defeatedTeamObjProps": {"alpha": 0.25}, "normalItemSelectionProps": {"alpha": 0.9},
        "confirmedItemSelectionProps": {"alpha": 0.5},
        "eventItemChildrenPatterns": [)" + strPatterns + ", " + strPatterns + R"(]}},
      "assetsGroupName": "spvAssets", "keepAssetsOnLogout": )" + (layout.bKeepOnLogout ? "true" : "false") +
           R"(, "delayAssetsUnloading": )" + std::to_string(layout.nUnloadDelay) + R"(,
      "textures": {"common": [{"id": "spvCommonTexture", "file": "cache:app:/spv/common.png"}],
                   "football": [{"id": "spvTeam1", "file": "cache:app:/spv/team1.png"}]}})";
}

// The definitions of the view and of the page.
inline std::string Definitions(const SViewLayout& layout = {})
{
    // The key names are the configured prefixes plus an orientation: "defSpvEvent" becomes
    // "defSpvEventLandscape" and "defSpvEventPortrait". Rename a prefix and its keys together. The
    // leg-prize patterns "0", "1" and "2" follow the order of the text, image and text in the
    // item. The separator between the time cells has its own id, so the digits stay numbered 0 to
    // 3; CPromotionPageReader::Digits needs a count of 4 here, as its default of 6 would add two
    // '?' marks.
    return R"({"spvConfig": )" + ViewConfiguration(layout) + R"(,
      "defSpvLandscape": )" + ViewRoot(layout) + R"(, "defSpvPortrait": )" + ViewRoot(layout) + R"(,
      "defSpvEventLandscape": )" + EventItem(layout) + R"(, "defSpvEventPortrait": )" + EventItem(layout) + R"(,
      "sppConfig": {"pageContainerDefPrefix": "defSpp", "legPrizesItemDefPrefix": "defSppLegPrizes",
        "langIdPageHeaderCustomButtonLabel": "spp.button",
        "customButtonInHeaderProperties": [{"alpha": 0.5}, {"alpha": 0.6}],
        "childrenPatterns": [{"legPrizesItemTextTitle": "0", "legPrizesItemImageExpand": "1",
                              "legPrizesItemTextPrizes": "2"},
                             {"legPrizesItemTextTitle": "0", "legPrizesItemImageExpand": "1",
                              "legPrizesItemTextPrizes": "2"}],
        "colorDigitsMissionExpired": 4294901760, "colorDigitsMissionActive": 4278255360},
      "defSppLegPrizesLandscape": )" + Box("", Text() + ", " + Box("", "", "image") + ", " + Text()) + R"(,
      "defSppLegPrizesPortrait": )" + Box("", Text() + ", " + Box("", "", "image") + ", " + Text()) + R"(,
      "defSppLandscape": )" + Box("spp", Box("sppContainerLegsPrizes", "", "linearlayout") + ", " +
                                   Box("sppContainerMission",
                                       Text("sppTextMissionDeadlines") + ", " + Text("sppTextMissionProgress") + ", " +
                                           Text("sppTextMissionLegNo") + ", " + Text("sppTextMissionAction") + ", " +
                                           Box("sppIndicatorMissionCompleted") + ", " + Text("sppTextMissionTimeLeft") +
                                           ", " + Text("sppTextMissionTimeLeftTimer") + ", " +
                                           Text("sppTextMissionDescription") + ", " +
                                           Box("sppContainerTimeLeftDigits",
                                               R"({"type": "digitaldigit", "id": "sppMissionTimeLeftDigit0"},
                                                  {"type": "digitaldigit", "id": "sppMissionTimeLeftDigit1"},
                                                  {"type": "image", "id": "sppMissionTimeLeftDigitSeparator0"},
                                                  {"type": "digitaldigit", "id": "sppMissionTimeLeftDigit2"},
                                                  {"type": "digitaldigit", "id": "sppMissionTimeLeftDigit3"})")) +
                                   ", " + Text("sppTextCorrectPredictions") + ", " + Text("sppTextExpiredValue")) +
           "}";
}

// The window's pages container with the view's placeholder beside it, as a stage holds them.
inline std::string Host()
{
    // The placeholder's id repeats the text of VIEW_ID and its tag names the "spvConfig" key of
    // Definitions, so a change to either must be made here as well.
    return R"({"type": "framelayout", "id": "spHost", "width": 800, "height": 600, "children": [
        {"type": "framelayout", "id": "sppPages", "width": 800, "height": 600},
        {"type": "framelayout", "id": "sportsPredictorPromoPredictionsView", "tag": {"configurationDefId": "spvConfig"}}]})";
}

} // namespace ktvpokertest::sportspredictor
