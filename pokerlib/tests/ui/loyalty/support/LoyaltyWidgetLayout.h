#pragma once
// The definition text of a loyalty widget as a table lays it out, with every child the widget binds, and the
// suite that brings the framework up with the circle progress bar's program and type registered.

#include <mutex>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "pokerlib/displayobject/CCircleProgressBar.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"

namespace ktvpokertest {

// A widget container of that id at (x, y), 80 x 80, hidden, with the tag keys given (without braces).
inline std::string LoyaltyWidgetDefinition(const std::string& strId, int x, int y, const std::string& strTag = "")
{
    const std::string strPos = R"("x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y);
    return R"({"type": "group", "id": ")" + strId + R"(", )" + strPos +
           R"(, "width": 80, "height": 80, "visible": false, "touchable": true, "tag": {)" + strTag + R"(},
        "children": [
          {"type": "image", "id": ")" + strId + R"(WidgetBackground", "width": 80, "height": 80},
          {"type": "group", "id": ")" + strId + R"(ProgressContainer", "width": 80, "height": 80, "children": [
            {"type": "circleprogressbar", "id": ")" + strId + R"(ProgressBar", "width": 80, "height": 80}]},
          {"type": "text", "id": ")" + strId + R"(TextLoyaltyLevel", "width": 80, "height": 20},
          {"type": "group", "id": ")" + strId + R"(MultiplierContainer", "y": 60, "width": 40, "height": 20,
           "children": [
            {"type": "image", "id": ")" + strId + R"(ImageMultiplier", "width": 40, "height": 20},
            {"type": "text", "id": ")" + strId + R"(TextMultiplierValue", "width": 40, "height": 20}]},
          {"type": "image", "id": ")" + strId + R"(ImageDisabledCover", "width": 80, "height": 80,
           "visible": false}]})";
}

class CLoyaltySuite : public CFrameworkSuite {
protected:
    static void SetUpTestSuite()
    {
        static std::once_flag s_once;
        std::call_once(s_once, [] { ktvpokerlib::CCircleProgressBar::RegisterGPUProgram(); });
        CFrameworkSuite::SetUpTestSuite();
        libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
        if (pCreator && !pCreator->IsObjectRegisteredByType(ktvpokerlib::CCircleProgressBar::TYPE_NAME))
            pCreator->Register(ktvpokerlib::CCircleProgressBar::TYPE_NAME,
                               ktvpokerlib::CCircleProgressBar::CreateWithInit);
    }
};

} // namespace ktvpokertest
