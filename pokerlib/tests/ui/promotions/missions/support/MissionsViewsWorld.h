#pragma once
// What the missions views need around them, for their tests and fuzz target: a mission item whose native id the
// caller sets, pages sliding on a given juggler, the items' configuration, layouts of both orientations with a
// page switch, phase items and step items, and "getmissions" phases written as JSON.

#include <memory>
#include <string>

#include "framework/animation/IJuggler.h"
#include "pokerlib/tests/support/CStubPromotionProviderItem.h"
#include "pokerlib/ui/promotions/missions/CGenericMissionsPromoViewPages.h"

namespace ktvpokertest {

class CMissionItem : public CStubPromotionProviderItem {
public:
    const CKtvVariant* GetPromotionProviderItemCustomDefData() override { return &data; }
    bool GetPromotionProviderItemNativeId(TKtvString<char>& strId) override
    {
        strId = strNativeId.c_str();
        return true;
    }
    CKtvVariant data;
    std::string strNativeId = "1";
};

// Pages whose slides run on the test's juggler.
class CTestMissionsPages : public ktvpokerlib::CGenericMissionsPromoViewPages {
public:
    explicit CTestMissionsPages(libzarn::IJuggler* pJuggler) : m_pJuggler(pJuggler) {}

protected:
    libzarn::IJuggler* GetTransitionJuggler() const override { return m_pJuggler; }

private:
    libzarn::IJuggler* m_pJuggler;
};

inline constexpr const char* MISSIONS_CONFIGURATION = R"({
  "view": {"containerDefPrefix": "msPages", "containerId": "msp"},
  "contextPage": {"containerDefPrefix": "msContext", "variables": "msContextVariables"},
  "detailsPage": {"containerDefPrefix": "msDetails", "variables": "msDetailsVariables"},
  "cpViewBannerTextures": [{"id": "msBanner"}]})";

// Both orientations share the trees. Phase items: progress, number, description, prize title, prize, select and
// complete indicators. Step items: progress container holding the progress text, action, description, expand and
// completed indicators. The phase list is drawn red, a details page green.
inline std::string MissionsDefinitions()
{
    const auto text = [](const std::string& strId) {
        return R"({"type": "text", "id": ")" + strId + R"(", "width": 100, "height": 12})";
    };
    const std::string pages = R"({"type": "framelayout", "id": "msp", "width": 400, "height": 300, "children": [
        {"type": "pageswitch", "id": "mspDetailsPagesSwitch", "width": 400, "height": 300,
         "layout_marginLeft": "0vw", "layout_marginTop": "0vh", "pageChangeTime": 100}]})";
    const std::string context = R"({"type": "framelayout", "id": "msc", "width": 400, "height": 300,
        "layout_marginLeft": "0vw", "layout_marginTop": "0vh",
        "tag": {"itemChildrenPatterns": {"textProgress": "0", "textPhaseNo": "1", "textPhaseDesc": "2",
                "textRewardTitle": "3", "textRewardDesc": "4", "selectIndicator": "5", "completeIndicator": "6"}},
        "children": [{"type": "quad", "layout_gravity": "top|left", "layout_size": [400, 300], "color": 4294901760},
          {"type": "linearlayout", "id": "mscItemsContainer", "orientation": "vertical", "width": 400, "height": 250},
          )" + text("mscTextExpiredValue") + R"(, {"type": "group", "id": "mscReadMoreLayout", "width": 50, "height": 10}]})";
    const std::string details = R"({"type": "framelayout", "id": "msd", "width": 400, "height": 300,
        "tag": {"itemChildrenPatterns": {"containerProgress": "0", "textProgress": "0/0", "textAction": "1",
                "textDetailedDesc": "2", "indicatorExpandDetails": "3", "indicatorCompleted": "4"}},
        "children": [{"type": "quad", "layout_gravity": "top|left", "layout_size": [400, 300], "color": 4278255360},
          {"type": "linearlayout", "id": "msdItemsContainer", "orientation": "vertical", "width": 400, "height": 250},
          )" + text("msdTextExpiredValue") + "," + text("msdTextRewardValue") + R"(,
          {"type": "group", "id": "msdReadMoreLayout", "width": 50, "height": 10}]})";
    const std::string phaseItem = R"({"type": "group", "width": 400, "height": 30, "touchable": true, "children": [
        {"type": "text", "width": 40, "height": 12}, {"type": "text", "width": 60, "height": 12},
        {"type": "text", "width": 100, "height": 12}, {"type": "text", "width": 40, "height": 12},
        {"type": "text", "width": 100, "height": 12}, {"type": "group", "width": 10, "height": 10},
        {"type": "group", "width": 10, "height": 10}]})";
    const std::string stepItem = R"({"type": "linearlayout", "orientation": "vertical", "width": 400, "height": 40,
        "touchable": true, "children": [
        {"type": "group", "width": 40, "height": 12, "children": [{"type": "text", "width": 40, "height": 12}]},
        {"type": "text", "width": 200, "height": 12},
        {"type": "text", "width": 300, "height": 12},
        {"type": "group", "width": 10, "height": 10}, {"type": "group", "width": 10, "height": 10}]})";
    return "{\"msPagesLandscape\": " + pages + ", \"msPagesPortrait\": " + pages + ", \"msContextLandscape\": " +
           context + ", \"msContextPortrait\": " + context + ", \"msDetailsLandscape\": " + details +
           ", \"msDetailsPortrait\": " + details + ", \"msContextLandscapeItem\": " + phaseItem +
           ", \"msContextPortraitItem\": " + phaseItem + ", \"msDetailsLandscapeItem\": " + stepItem +
           ", \"msDetailsPortraitItem\": " + stepItem +
           R"(, "msContextVariables": {"itemsColors": {"colorTextProgressNormal": 4278190081,
                 "colorTextProgressActive": 4278190082, "colorTextPhaseActionNormal": 4278190083,
                 "colorTextPhaseActionActive": 4278190084}},
              "msDetailsVariables": {"itemsColors": {"colorTextDescriptionCompleted": 4278190091,
                 "colorTextDescriptionActive": 4278190092}, "expandDetailIndicatorRotationToClose": 90}})";
}

// A phase of a "getmissions" mission: number, id, done flag, done and total steps, expiry, steps and progress as
// JSON text.
inline std::string Phase(int nPhase, int nDone, const std::string& strSteps, const std::string& strProgress = "[]",
                         long long llExpires = 1'900'000'000)
{
    return "{\"phase\":" + std::to_string(nPhase) + ",\"phaseid\":" + std::to_string(100 + nPhase) +
           ",\"done\":" + std::to_string(nDone) + ",\"doneSteps\":" + std::to_string(nDone ? 2 : 1) +
           ",\"totalSteps\":3,\"expires\":" + std::to_string(llExpires) + ",\"steps\":" + strSteps +
           ",\"stepProgress\":" + strProgress + "}";
}

} // namespace ktvpokertest
