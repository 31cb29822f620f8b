// Fuzzes tween definitions as module definitions give them: the JSON text builds both tween animations (by name and
// on channels), each with one probe child on a stage; they are played and stepped 50 frames of fuzzed lengths and
// speeds, with frame jumps, stop-at frames, variables and definition replacement interleaved. Bad items must be
// rejected whole: no division by zero, no hang, no throw, no undefined behaviour.
//
// The first 8 bytes drive the steps (fewer are padded with zeros); the rest is the definition. The definition's
// "replace" entry, when present, is the list handed to ReplaceTweensFromDef, else its own "tweens".

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "framework/displayobj/animations/CTweenAnimation.h"
#include "framework/displayobj/animations/CTweenAnimationLimited.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CProbeDisplayObject.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

// Undefined behaviour ends the run like a crash, so that it cannot pass unnoticed.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

namespace {

using namespace libzarn;

// A small generator over the control bytes, so that every step gets its own choices.
struct SSteps {
    uint64_t state;
    explicit SSteps(const uint8_t* control)
    {
        std::memcpy(&state, control, sizeof(state));
        state ^= 0x9E3779B97F4A7C15ull;
    }
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state >> 16);
    }
};

const float kSpeeds[] = {0.0f, 0.25f, 1.0f, 2.0f, 3.0f, -1.0f, 1e30f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};

void Step(CTweenAnimationBase& animation, SSteps& steps, const CKtvVariant& replacement)
{
    const uint32_t r = steps.Next();
    const int length = animation.GetFrameCount();
    switch (r % 10) {
    case 0: animation.SetSpeed(kSpeeds[(r >> 4) % (sizeof(kSpeeds) / sizeof(kSpeeds[0]))]); break;
    case 1: {
        // Near the start, or near the end of a pass.
        const long long frame = static_cast<long long>((r >> 4) % 1024) - 16 + ((r & 0x100) ? length - 512LL : 0LL);
        animation.ShowFrame(static_cast<int>(std::clamp<long long>(frame, INT32_MIN, INT32_MAX)));
        break;
    }
    case 2: animation.StopAtFrame(static_cast<int>((r >> 4) % 1024) - 16); break;
    case 3: animation.ReplaceTweensFromDef(replacement); break;
    case 4: animation.Play(((r >> 4) & 1) != 0); break;
    case 5: animation.SetReverse(((r >> 4) & 1) != 0); break;
    case 6: animation.SetRepeat(static_cast<int>((r >> 4) % 5) - 1); break;
    case 7: animation.SetVariable("v", CKtvVariant(static_cast<int>(r >> 8) - 1000)); break;
    case 8: animation.SetReversePlayMode(((r >> 4) & 1) != 0); break;
    default: animation.ClearVariables(); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t control[8] = {};
    const size_t head = size < sizeof(control) ? size : sizeof(control);
    std::memcpy(control, data, head);
    const std::string text(reinterpret_cast<const char*>(data) + head, size - head);

    CKtvVariant definition;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
        parser.ParseJson(definition);
    } catch (const ktvdefparser::CKtvDefParserException&) {
        return 0;
    }
    if (definition.GetType() != CKtvVariant::Type::MAP)
        return 0;
    CKtvVariant replacement;
    if (const CKtvVariant* replace = definition.GetFromMap("replace"))
        replacement = *replace;
    else if (const CKtvVariant* tweens = definition.GetFromMap("tweens"))
        replacement = *tweens;

    ktvtest::CRecordingWindow window;
    auto stage = std::make_shared<CStage>(&window);
    std::shared_ptr<CTweenAnimationBase> animations[] = {
        std::static_pointer_cast<CTweenAnimationBase>(CTweenAnimation::CreateWithInit(definition)),
        std::static_pointer_cast<CTweenAnimationBase>(CTweenAnimationLimited::CreateWithInit(definition)),
    };
    const char* ids[] = {"a", "b"};
    for (size_t i = 0; i < 2; ++i) {
        animations[i]->SetID(ids[i]);
        animations[i]->AddChild(ktvtest::CProbeDisplayObject::Make("probe"), false);
        stage->AddChild(animations[i], false);
    }
    SSteps steps(control);
    for (int frame = 0; frame < 50; ++frame) {
        for (const auto& animation : animations) {
            if ((steps.Next() & 3) == 0)
                Step(*animation, steps, replacement);
        }
        stage->Lock();
        stage->UpdateFrame(static_cast<long long>(steps.Next() % 1001));
        stage->Unlock();
    }
    for (const auto& animation : animations)
        animation->Play(false);
    stage->RemoveChildren(0, -1, false);
    return 0;
}
