#pragma once
// A stage on a recording window for tween tests: definitions from JSON text, one probe child per animation, and
// the frame clock stepped by hand.

#include <memory>
#include <string>

#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CInputRecordingWindow.h"
#include "framework/tests/displayobj/support/CProbeDisplayObject.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvtest {

inline CKtvVariant ParseJsonText(const std::string& json)
{
    CKtvVariant value;
    ktvdefparser::CKtvDefinitionParser2 parser(json.c_str(), static_cast<int>(json.size()), {}, {});
    parser.ParseJson(value);
    return value;
}

struct STweenScene {
    CInputRecordingWindow window;
    std::shared_ptr<libzarn::CStage> stage = std::make_shared<libzarn::CStage>(&window);

    ~STweenScene() { stage->RemoveChildren(0, -1, false); }

    // Builds the animation from the definition, gives it one probe child and, when asked, puts it on the stage.
    template <typename T>
    std::shared_ptr<T> Make(const std::string& json, std::shared_ptr<CProbeDisplayObject>* child = nullptr,
                            bool onStage = true)
    {
        auto animation = std::static_pointer_cast<T>(T::CreateWithInit(ParseJsonText(json)));
        auto probe = CProbeDisplayObject::Make("probe");
        animation->AddChild(probe, false);
        if (onStage)
            stage->AddChild(animation, false);
        if (child)
            *child = probe;
        return animation;
    }

    int Count(int id) { return window.CountMessages(id); }
};

} // namespace ktvtest
