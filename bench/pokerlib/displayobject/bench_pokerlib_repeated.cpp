// Drawing 400 copies of one image through the repeated-object layout (a 20 x 20 grid of 18-pixel images with
// 2-pixel gaps, one object drawn at every position) against 400 separate images placed at the same points as the
// children of a plain group, timed turn about in one loop on the recording test driver. After the runs the program
// prints the layout's time as a multiple of the separate images' against the goal of 1.1x.

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "pokerlib/displayobject/layout/CRepeatedObjectLayout.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

constexpr int kSide = 400;
constexpr int kImage = 18;
constexpr int kStep = 20;

CKtvVariant Parse(const char* pszText)
{
    CKtvVariant out;
    ktvdefparser::CKtvDefinitionParser2 parser(pszText, static_cast<int>(std::strlen(pszText)), {}, {});
    parser.ParseJson(out);
    return out;
}

void Copies(benchmark::State& state)
{
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    if (!boss->GetDisplayObjectsCreator())
        boss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    libzarn::test::CRecordingVideoDriver driver;
    driver.AddProgram(libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D);
    libzarn::CRenderSupport support(&driver);
    const std::shared_ptr<libzarn::ITexture> texture = driver.MakeTexture(kImage, kImage);

    auto layout = std::dynamic_pointer_cast<ktvpokerlib::CRepeatedObjectLayout>(
        ktvpokerlib::CRepeatedObjectLayout::CreateWithInit(Parse(R"({"dividerSize": [2, 2], "justifyObjects": false,
            "objectDef": {"type": "image", "layout_width": 18, "layout_height": 18}})")));
    static_cast<libzarn::IImage*>(layout->GetRepeatedObject()->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
        ->SetTexture(texture);
    const int exact = libzarn::CMeasureConstraint::Make(kSide, libzarn::CMeasureConstraint::EXACTLY);
    layout->Measure(exact, exact);
    layout->Layout(0, 0, kSide, kSide);

    std::shared_ptr<libzarn::CDisplayObject> group = libzarn::CDisplayObject::Create();
    for (int y = 0; y < kSide; y += kStep) {
        for (int x = 0; x < kSide; x += kStep) {
            std::shared_ptr<libzarn::CImage> image = libzarn::CImage::Create();
            image->SetTexture(texture);
            image->Layout(x, y, x + kImage, y + kImage);
            group->AddChild(image, false);
        }
    }
    auto draw = [&support](libzarn::IDisplayObject& object) {
        support.StartRender();
        object.Render(&support, 1.0f);
        support.FinishQuadBatch();
    };
    ktvbench::RunPaired(
        state, [&] { draw(*layout); }, [&] { draw(*group); }, [&driver] { driver.ClearRecords(); });
    state.counters["copies"] = static_cast<double>(layout->GetPositions().size());
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("repeated_layout/400_copies", Copies)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ktvbench::CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios({{"repeated_layout/400_copies", 1.1}});
    benchmark::Shutdown();
    return 0;
}
