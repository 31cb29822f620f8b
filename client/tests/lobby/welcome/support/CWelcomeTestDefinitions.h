#pragma once
// Definition text shared by the welcome-screen tests: a full page face (main background, fake background, content
// slot, close button), a bookmark face with its title, and the daily-specials content with its named parts; and the
// registration of the accordion and check-box types the screen's layout uses.

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"

namespace ktvclienttest::welcome {

inline void RegisterWelcomeTypes()
{
    libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    if (!pCreator)
        return;
    if (!pCreator->IsObjectRegisteredByType("gameLabAccordion"))
        pCreator->Register("gameLabAccordion", &ktvpokerlib::CGameLabSectionPagesAccordion::CreateWithInit);
    if (!pCreator->IsObjectRegisteredByType(ktvpokerlib::CCheckBox2Frame::TYPE_NAME))
        pCreator->Register(ktvpokerlib::CCheckBox2Frame::TYPE_NAME, &ktvpokerlib::CCheckBox2Frame::CreateWithInit);
}

// The faces ("nf" has a configuration and no face); the page configuration's extra keys (ratio ranges) are spliced in where "%RANGES%" stands.
inline std::string FaceDefinitions(const std::string& strRanges = "")
{
    std::string str = R"(
  "pbConfiguration": {"childrenPatterns": {"landscape": {"pageMainBackground": "0", "pageFakeBackground": "1",
      "containerContentInjection": "2", "buttonClose": "3"}} %RANGES%},
  "pbLandscape": {"type": "framelayout", "width": 200, "height": 100, "children": [
      {"type": "quad", "width": 200, "height": 100}, {"type": "quad", "width": 200, "height": 100, "visible": false},
      {"type": "framelayout", "width": 200, "height": 100}, {"type": "button", "width": 40, "height": 20}]},
  "bmConfiguration": {"childrenPatterns": {"landscape": {"textPageTitle": "0"}}},
  "nfConfiguration": {"childrenPatterns": {"landscape": {}}},
  "badConfiguration": {"childrenPatterns": {"landscape": "0"}},
  "bmLandscape": {"type": "framelayout", "width": 20, "height": 100, "children": [{"type": "text", "text": ""}]},
  "dsConfiguration": {"mttExcludeStarted": %EXCLUDE%, "childrenPatterns": {"landscape": {"textEventName": "0",
      "textEventDescription": "1", "imgEventIcon": "2", "textStartsLabel": "3", "textStartsLabelValue": "4",
      "textEndsLabel": "5", "textEndsLabelValue": "6", "buttonOpenFullView": "7", "buttonOpenEventView": "8",
      "readMoreLink": "9"}}},
  "dsLandscape": {"type": "framelayout", "width": 200, "height": 100, "children": [
      {"type": "text", "text": ""}, {"type": "text", "text": ""}, {"type": "image"}, {"type": "text", "text": ""},
      {"type": "text", "text": ""}, {"type": "text", "text": ""}, {"type": "text", "text": ""},
      {"type": "button"}, {"type": "button"}, {"type": "group"}]})";
    const std::string strMarker = "%RANGES%";
    str.replace(str.find(strMarker), strMarker.size(), strRanges.empty() ? "" : ", " + strRanges);
    return str;
}

inline std::string WithExclude(std::string str, bool bExcludeStarted)
{
    const std::string strMarker = "%EXCLUDE%";
    str.replace(str.find(strMarker), strMarker.size(), bExcludeStarted ? "true" : "false");
    return str;
}

} // namespace ktvclienttest::welcome
