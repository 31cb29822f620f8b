#pragma once
// Definition text of a whole Game Lab for the view tests: six tiles on the main view, the section view with the
// accordion, its buttons, the touch cover and the info popup; a configuration whose sections the test gives, and
// the page trees of CGameLabTestSupport.h.

#include <string>

#include "client/tests/lobby/playerProfile/gameLab/support/CGameLabTestSupport.h"

namespace ktvclienttest::gamelab {

inline std::string TileTree(int nIndex)
{
    return R"({"type": "framelayout", "id": "glSectionWidget)" + std::to_string(nIndex) +
           R"(", "width": 100, "height": 100, "visible": false, "children": [
        {"type": "image"}, {"type": "packedanimation", "visible": false}, {"type": "text", "text": ""},
        {"type": "framelayout", "children": [{"type": "quad", "width": 4, "height": 4},
            {"type": "quad", "width": 4, "height": 4}, {"type": "quad", "width": 4, "height": 4}]},
        {"type": "framelayout"}, {"type": "text", "text": ""},
        {"type": "quad", "width": 100, "height": 100, "color": 4294901760}]})";
}

// "%SECTIONS%" takes the sections list, "%KEYS%" further configuration keys; bWithCover false leaves out the
// touch cover, which the view needs.
inline std::string ViewDefinitions(const std::string& strSections, const std::string& strKeys = "", bool bWithCover = true)
{
    std::string strTiles;
    for (int n = 0; n < 6; ++n)
        strTiles += (n ? ", " : "") + TileTree(n);
    std::string str = R"(
  "glConfiguration": {"sections": %SECTIONS%, "prefixPageBaseDefId": "gpb", "prefixPageBookmarkDefId": "gbm",
      "settingsKeyLastVisibleSection": "glLast", "settingsKeyLastVisibleSubSectionFormat": "glSub%d",
      "settingsKeyLastVisiblePageFormat": "glPage%d",
      "sectionItemCreateParams": {"childrenPatterns": {"landscape": {"imageSectionIcon": "0", "animationSectionIcon": "1",
          "textSectionName": "2", "containerPagesItems": "3", "containerUnlockInfo": "4", "textLevelToUnlock": "5",
          "coverDisabled": "6"}}} %KEYS%},
  "glLandscape": {"type": "framelayout", "id": "gl", "width": 800, "height": 600, "children": [
      {"type": "linearlayout", "id": "glContainerMainView", "orientation": "horizontal", "width": 800, "height": 500,
          "layout_marginLeft": "0%", "layout_marginTop": "0%", "layout_marginRight": "0%", "layout_marginBottom": "0%",
          "children": [)" + strTiles + R"(,
          {"type": "text", "id": "glTextCurrentLoyaltyLevel", "text": "", "visible": false},
          {"type": "button", "id": "glButtonClose", "width": 20, "height": 20}]},
      {"type": "framelayout", "id": "glContainerSectionView", "width": 800, "height": 600, "visible": false, "children": [
          {"type": "listview", "id": "glSubSectionsList", "width": 400, "height": 40, "visible": false},
          {"type": "gameLabAccordion", "id": "glAccordionCtrl", "width": 600, "height": 400},
          {"type": "button", "id": "glSectionViewButtonClose", "width": 20, "height": 20},
          {"type": "button", "id": "glGameLabButtonHome", "width": 20, "height": 20},
          {"type": "button", "id": "glButtonNextPage", "width": 20, "height": 20},
          {"type": "button", "id": "glButtonPrevPage", "width": 20, "height": 20}]},
      %COVER%
      {"type": "framelayout", "id": "glInfoPopup", "width": 100, "height": 40, "visible": false, "children": [
          {"type": "text", "id": "glInfoPopupText", "text": ""}]}]}, )" + PageDefinitions();
    for (auto [pszMarker, strValue] :
         {std::pair<const char*, std::string>{"%SECTIONS%", strSections},
          std::pair<const char*, std::string>{"%KEYS%", strKeys.empty() ? "" : ", " + strKeys},
          std::pair<const char*, std::string>{"%COVER%", bWithCover ? R"({"type": "quad", "id": "glPreventTouchCover", "visible": false},)" : ""}}) {
        const size_t nAt = str.find(pszMarker);
        str.replace(nAt, std::strlen(pszMarker), strValue);
    }
    return str;
}

// A "pages" list of n pages, levels 1 to n.
inline std::string PagesList(int n)
{
    std::string str = "[";
    for (int k = 0; k < n; ++k)
        str += std::string(k ? ", " : "") + R"({"level": )" + std::to_string(k + 1) + "}";
    return str + "]";
}

} // namespace ktvclienttest::gamelab
