// Fuzzes the poker display objects' definitions as layouts (some downloaded) give them: JSON text through the
// definition parser, the creator with the library's types registered, a stage of any size (0 x 0 included, designed
// aspect on or off, layout mode disabled as 3D tables have it), one measure and layout pass, renders on the in-memory
// test driver, pointer messages and a script of frame steps on a manual clock. Wrong kinds must be ignored: no
// crash, no undefined behaviour, no hang, a bounded number of colour stops.
//
// Optional first lines: "#stage WIDTH HEIGHT ASPECT DISABLED" (sizes up to 4096, ASPECT 0 for none, DISABLED 1 for
// a stage without layout mode) and "#steps MS MS ..." (up to 16 frame steps of 0 to 1000 ms; the turn timers found
// are started with a time-out of the first step times ten). Without them: 640 x 480 and three steps of 16 ms.
// "#limits MIN MAX STEP" (64-bit) gives the limits every bet slider found is set to, after a fixed table of extreme
// limits; each slider then gets a pointer script (press, moves, a long hold, release, leave) and its value must stay
// within its limits throughout (the stepped slider also gets step values at indexes 0 to 7). Toggles and check
// boxes are clicked as well; avatars and 3D cards go through their id, blur, deck, face and highlight setters. A tag's
// "timeLimitColors" goes through the French counter's reading of colour steps: only whole steps in range are kept.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "framework/tests/support/CManualClock.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/displayobject/bars/CCircleFreeShapeGradientProgressBar.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/displayobject/bars/CKtvPokerPlayerTurnTimer.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "pokerlib/displayobject/sliders/CSlider.h"
#include "pokerlib/displayobject/sliders/CStepsBetSlider2.h"
#include "pokerlib/displayobject/sliders/SliderMath.h"
#include "pokerlib/displayobject/controls/CToggle.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/jurisdiction/JurisdictionItemObjects.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace {

struct SChoice {
    int width = 640;
    int height = 480;
    float aspect = 0.0f;
    bool layoutDisabled = false;
    std::vector<long> steps{16, 16, 16};
    bool hasLimits = false;
    int64_t limits[3] = {0, 0, 0};
};

// Up to three signed 64-bit numbers of the line after the first skip characters.
void LimitsOf(const std::string& line, size_t skip, SChoice& choice)
{
    const char* cursor = line.c_str() + skip;
    for (int k = 0; k < 3; ++k) {
        char* next = nullptr;
        const long long parsed = std::strtoll(cursor, &next, 10);
        if (next == cursor)
            return;
        choice.limits[k] = parsed;
        cursor = next;
    }
    choice.hasLimits = true;
}

std::vector<long> Numbers(const std::string& line, size_t skip)
{
    std::vector<long> values;
    const char* cursor = line.c_str() + skip;
    while (values.size() < 16) {
        char* next = nullptr;
        const long parsed = std::strtol(cursor, &next, 10);
        if (next == cursor)
            break;
        values.push_back(parsed);
        cursor = next;
    }
    return values;
}

// Splits off the option lines; the rest is the definition text.
std::string ReadOptions(std::string input, SChoice& choice)
{
    for (int i = 0; i < 3; ++i) {
        const bool stage = input.rfind("#stage", 0) == 0;
        const bool steps = input.rfind("#steps", 0) == 0;
        const bool limits = input.rfind("#limits", 0) == 0;
        if (!stage && !steps && !limits)
            break;
        const size_t end = input.find('\n');
        const std::vector<long> values = Numbers(input.substr(0, end), 6);
        if (limits) {
            LimitsOf(input.substr(0, end), 7, choice);
        } else if (stage) {
            auto at = [&](size_t k, long fallback) { return k < values.size() ? values[k] : fallback; };
            choice.width = static_cast<int>(std::labs(at(0, 640) % 4097));
            choice.height = static_cast<int>(std::labs(at(1, 480) % 4097));
            choice.aspect = static_cast<float>(std::labs(at(2, 0) % 5)) * 0.5f;
            choice.layoutDisabled = at(3, 0) != 0;
        } else {
            choice.steps.clear();
            for (long value : values)
                choice.steps.push_back(std::labs(value % 1001));
        }
        input = end == std::string::npos ? std::string() : input.substr(end + 1);
    }
    return input;
}

CKtvVariant Pointer(int x, int y)
{
    CKtvVariant message;
    message.Reset(CKtvVariant::Type::MAP);
    message.AddToMap("x", CKtvVariant(x));
    message.AddToMap("y", CKtvVariant(y));
    message.AddToMap("xstage", CKtvVariant(x));
    message.AddToMap("ystage", CKtvVariant(y));
    return message;
}

void SendPointer(libzarn::CStage& stage, const SChoice& choice)
{
    const int points[][2] = {{choice.width / 2, choice.height / 2}, {1, 1}};
    for (const auto& point : points) {
        const CKtvVariant message = Pointer(point[0], point[1]);
        stage.Lock();
        auto* object = dynamic_cast<libzarn::CDisplayObject*>(
            stage.FindTopTouchableDisplayObject(&stage, libzarn::TPoint<int>(point[0], point[1]), nullptr));
        if (object) {
            object->OnMouseOver(message);
            object->OnLClick(message);
            object->OnMouseMove(Pointer(point[0] + 20, point[1] + 20));
            object->OnLClickEnd(message);
            object->OnMouseLeave(message);
        }
        stage.Unlock();
    }
}

// Every turn timer on the stage runs on the manual clock, started with the time-out.
void StartTimers(libzarn::CStage& stage, const std::shared_ptr<ktvtest::CManualClock>& clock, long long timeoutMs)
{
    auto start = [&](libzarn::CDisplayObject& node) {
        if (auto* timer = dynamic_cast<CKtvPokerPlayerTurnTimer*>(&node)) {
            timer->SetClock(clock);
            timer->SetTimeout(timeoutMs);
            timer->StartTimer();
            timer->SetStartedTime(1);
        }
        return true;
    };
    for (int i = 0; i < stage.GetChildrenCount(); ++i) {
        auto* object = dynamic_cast<libzarn::CDisplayObject*>(stage.GetChildAt(i).get());
        if (object) {
            start(*object);
            object->VisitDescendants(start);
        }
    }
}

template <typename TSlider>
void CheckWithinLimits(const TSlider& slider)
{
    if (slider.GetValue() < slider.GetMin() || slider.GetValue() > slider.GetMax())
        std::abort();
}

// Press at the point, move along the slider, hold for a long time, release and leave, checking the value.
template <typename TSlider>
void DriveSlider(TSlider& slider, int x, int y)
{
    const int width = slider.GetWidth();
    slider.OnLClick(Pointer(x, y));
    CheckWithinLimits(slider);
    for (long long dx : {-static_cast<long long>(width), -1LL, 1LL, width / 2LL, width * 2LL})
        slider.OnMouseMove(Pointer(static_cast<int>(std::clamp<long long>(x + dx, INT32_MIN, INT32_MAX)), y));
    for (long long hold : {0LL, 1LL, 2000LL, 1000LL * 1000 * 1000 * 1000})
        slider.UpdateFrame(hold);
    CheckWithinLimits(slider);
    slider.OnLClickEnd(Pointer(x, y));
    slider.OnMouseLeave(Pointer(-1, -1));
    CheckWithinLimits(slider);
}

void CheckValue(const ktvpokerlib::CSlider& slider, int64_t value)
{
    if (value < slider.GetMin() || value > slider.GetMax())
        std::abort();
}

template <typename TSlider>
void ExerciseSlider(TSlider& slider, const SChoice& choice)
{
    constexpr int64_t kLow = INT64_MIN;
    constexpr int64_t kHigh = INT64_MAX;
    const int64_t table[][3] = {{kLow, kHigh, 1}, {kLow, kHigh, kHigh}, {0, 0, 0}, {10, 5, 1}, {-5, -5, 3},
                                {0, 100, 4},     {kHigh - 1, kHigh, 1}, {kLow, kLow + 3, 2}};
    auto apply = [&slider](const int64_t* limits) {
        slider.SetLimits(limits[0], limits[1], limits[2]);
        CheckWithinLimits(slider);
        for (int64_t value : {kLow, kHigh, int64_t{0}, ktvpokerlib::slidermath::SaturatingAdd(limits[0], 1)})
            slider.SetValue(value);
        for (int n : {1, -1, INT32_MAX, INT32_MIN, 0})
            slider.MoveSteps(n);
        CheckWithinLimits(slider);
        if constexpr (std::is_same_v<TSlider, ktvpokerlib::CSlider>) {
            for (float f : {-1.0f, 0.0f, 0.5f, 0.999f, 1.0f, 1e30f})
                CheckValue(slider, slider.CalculateSliderValue(f));
        } else {
            for (unsigned index = 0; index < 8; ++index)
                slider.SetStepValue(index, ktvpokerlib::slidermath::SaturatingAdd(limits[0], index), "table.buttons.quickBet.half");
            using MC = libzarn::CMeasureConstraint;
            slider.Measure(MC::Make(std::max(slider.GetWidth(), 0), MC::EXACTLY),
                           MC::Make(std::max(slider.GetHeight(), 0), MC::EXACTLY));
            slider.Layout(slider.GetPosX(), slider.GetPosY(), slider.GetPosX() + slider.GetWidth(),
                          slider.GetPosY() + slider.GetHeight());
            CheckWithinLimits(slider);
        }
    };
    for (const auto& limits : table)
        apply(limits);
    if (choice.hasLimits)
        apply(choice.limits);
    const libzarn::TPoint<int> origin = slider.LocalCoordinatesToGlobal(libzarn::TPoint<int>(0, 0));
    for (const auto& point : {libzarn::TPoint<int>(1, 1), libzarn::TPoint<int>(slider.GetWidth() - 1, slider.GetHeight() - 1),
                              libzarn::TPoint<int>(slider.GetWidth() / 2, slider.GetHeight() / 2)})
        DriveSlider(slider, origin.x + point.x, origin.y + point.y);
}

// The French counter's colour steps of any tag: each kept step is exactly a threshold of the int range and a
// colour of the 32-bit range, at most the bound are kept, and every colour picked is the default or a kept step's.
void CheckTimeLimitColors(const CKtvVariant& tag)
{
    const CKtvVariant* pValue = ktvpokerlib::dbread::IsMap(&tag) ? ktvpokerlib::dbread::Find(tag, "timeLimitColors") : nullptr;
    if (!pValue)
        return;
    namespace ju = ktvpokerlib::jurisdictionui;
    const auto steps = ju::ReadTimeLimitColors(pValue);
    if (steps.size() > ju::MAX_TIME_LIMIT_COLOR_STEPS)
        std::abort();
    for (const auto& step : steps) {
        if (!step || ktvpokerlib::dbread::VectorSize(step.get()) != 2 ||
            ktvpokerlib::dbread::At(*step, 0)->GetType() != CKtvVariant::Type::INT ||
            ktvpokerlib::dbread::At(*step, 1)->GetType() != CKtvVariant::Type::UINT)
            std::abort();
    }
    for (int32_t left : {INT32_MIN, -1, 0, 1, 600, 1800, INT32_MAX}) {
        const uint32_t color = ju::TimeLimitColor(steps, left);
        bool known = color == ju::DEFAULT_TIME_LIMIT_COLOR;
        for (const auto& step : steps)
            known = known || ktvpokerlib::dbread::UInt(ktvpokerlib::dbread::At(*step, 1)) == color;
        if (!known)
            std::abort();
    }
}

// Avatars asked for pictures no service answers, blurred and faded; cards turned, highlighted and given decks.
void ExerciseTableObjects(libzarn::CStage& stage)
{
    auto visit = [](libzarn::CDisplayObject& node) {
        CheckTimeLimitColors(node.GetTag());
        if (auto* avatar = dynamic_cast<ktvpokerlib::CKtvPokerAvatar*>(&node)) {
            for (int id : {1, 2, 2, 0, -1})
                avatar->SetAvatarId(id);
            avatar->DelayedTextureLoadReady({});
            for (float value : {3.0f, -1.0f, 1e30f})
                avatar->SetBlurValue(value);
            avatar->SetFadedBottomPart(-5.0f);
            avatar->SetBlurEnabled(false);
            avatar->ResetAvatar();
        }
        if (auto* card = dynamic_cast<CKtvPokerPlayingCard3D*>(&node)) {
            card->SetFaceId("as", true);
            card->SetDeckId("classic");
            card->SetCardBackId("");
            card->ShowRabbit(true);
            card->ShowCardHighlight(true);
            card->SetPropertyValue("x3dInDeck", CKtvVariant(1e30));
            card->GetTransformationMatrix();
            card->ShowCardHighlight(false);
        }
        return true;
    };
    for (int i = 0; i < stage.GetChildrenCount(); ++i) {
        if (auto* object = dynamic_cast<libzarn::CDisplayObject*>(stage.GetChildAt(i).get())) {
            visit(*object);
            object->VisitDescendants(visit);
        }
    }
}

// The bet sliders' limits and pointer scripts, and a click on every toggle and check box.
void ExerciseInputControls(libzarn::CStage& stage, const SChoice& choice)
{
    auto visit = [&](libzarn::CDisplayObject& node) {
        if (auto* slider = dynamic_cast<ktvpokerlib::CSlider*>(&node))
            ExerciseSlider(*slider, choice);
        if (auto* stepped = dynamic_cast<ktvpokerlib::CStepsBetSlider2*>(&node))
            ExerciseSlider(*stepped, choice);
        if (dynamic_cast<ktvpokerlib::CToggle*>(&node) || dynamic_cast<ktvpokerlib::CCheckBox2*>(&node) ||
            dynamic_cast<ktvpokerlib::CCheckBox2Frame*>(&node)) {
            const CKtvVariant message = Pointer(1, 1);
            node.OnMouseOver(message);
            node.OnLClick(message);
            node.OnLClickEnd(message);
            node.OnMouseLeave(message);
        }
        return true;
    };
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> children;
    for (int i = 0; i < stage.GetChildrenCount(); ++i)
        children.push_back(stage.GetChildAt(i));
    for (const std::shared_ptr<libzarn::IDisplayObject>& child : children) {
        if (auto* object = dynamic_cast<libzarn::CDisplayObject*>(child.get())) {
            visit(*object);
            object->VisitDescendants(visit);
        }
    }
}

void RenderOnce(libzarn::CStage& stage, libzarn::CRenderSupport& support, long step)
{
    stage.Lock();
    stage.UpdateFrame(step);
    support.StartRender();
    stage.Render(&support, 1.0f);
    support.FinishQuadBatch();
    stage.Unlock();
}

} // namespace

// Undefined behaviour ends the run like a crash, so that it cannot pass unnoticed.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    if (boss && !boss->GetDisplayObjectsCreator())
        boss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    libzarn::CDisplayObjectsCreator* creator = boss ? boss->GetDisplayObjectsCreator() : nullptr;
    if (creator) {
        creator->Register(CKtvPokerPlayerTurnTimer::TYPE_NAME, CKtvPokerPlayerTurnTimer::CreateWithInit);
        creator->Register(ktvpokerlib::CCircleProgressBar::TYPE_NAME, ktvpokerlib::CCircleProgressBar::CreateWithInit);
        creator->Register(ktvpokerlib::CCircleFreeShapeGradientProgressBar::TYPE_NAME,
                          ktvpokerlib::CCircleFreeShapeGradientProgressBar::CreateWithInit);
        creator->Register(ktvpokerlib::CSlider::TYPE_NAME, ktvpokerlib::CSlider::CreateWithInit);
        creator->Register(ktvpokerlib::CStepsBetSlider2::TYPE_NAME, ktvpokerlib::CStepsBetSlider2::CreateWithInit);
        creator->Register(ktvpokerlib::CToggle::TYPE_NAME, ktvpokerlib::CToggle::CreateWithInit);
        creator->Register(ktvpokerlib::CCheckBox2::TYPE_NAME, ktvpokerlib::CCheckBox2::CreateWithInit);
        creator->Register(ktvpokerlib::CCheckBox2Frame::TYPE_NAME, ktvpokerlib::CCheckBox2Frame::CreateWithInit);
        creator->Register(ktvpokerlib::CKtvPokerAvatar::TYPE_NAME, ktvpokerlib::CKtvPokerAvatar::CreateWithInit);
        creator->Register(CKtvPokerPlayingCard3D::TYPE_NAME, CKtvPokerPlayingCard3D::CreateWithInit);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SChoice choice;
    const std::string text = ReadOptions(std::string(reinterpret_cast<const char*>(data), size), choice);
    CKtvVariant definition;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
        parser.ParseJson(definition);
    } catch (const ktvdefparser::CKtvDefParserException&) {
        return 0;
    }

    libzarn::CDisplayObjectsCreator* creator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(choice.width, choice.height));
    auto stage = std::make_shared<libzarn::CStage>(&window);
    stage->SetSize(choice.width, choice.height);
    stage->DisableStageLayoutMode(choice.layoutDisabled);
    if (choice.aspect > 0.0f) {
        stage->SetLayoutDesignedSize(1280, 800);
        stage->SetLayoutDesignedAspectRatio(choice.aspect);
    }
    if (definition.GetType() == CKtvVariant::Type::VECTOR) {
        creator->CreateStuctureFromDefFile(stage.get(), definition);
    } else if (std::shared_ptr<libzarn::IDisplayObject> object =
                   creator->CreateDisplayObjectFromDefWithChildren(definition)) {
        stage->AddChild(object, true);
    }

    auto clock = std::make_shared<ktvtest::CManualClock>();
    stage->Lock();
    StartTimers(*stage, clock, choice.steps.empty() ? 0 : choice.steps.front() * 10);
    stage->Unlock();

    libzarn::test::CTestVideoDriver driver;
    libzarn::CRenderSupport support(&driver);
    RenderOnce(*stage, support, 0);
    SendPointer(*stage, choice);
    stage->Lock();
    ExerciseInputControls(*stage, choice);
    ExerciseTableObjects(*stage);
    stage->Unlock();
    for (long step : choice.steps) {
        clock->AdvanceMs(step);
        RenderOnce(*stage, support, step);
    }
    stage->RemoveChildren(0, -1, false);
    return 0;
}
