// Fuzzes the skeletal animation object with downloaded files: the input holds a definition, an atlas text and a
// skeleton JSON text separated by lines "--". The two texts are written to files of a scratch folder in the build
// tree, the definition gets their paths as "atlas" and "dataFile", and the object is built, played, sought, stopped
// at frames, stepped and drawn on the recording test driver. Bad input must leave the object without a skeleton or
// playing soundly: no crash, no undefined behaviour, no hang.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/render/CRenderSupport.h"
#include "framework/render/GPUProgramNames.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/render/support/CRecordingVideoDriver.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace {

// The part of the text before the next "\n--\n" (all of it when there is none); the rest stays in text.
std::string TakePart(std::string& text)
{
    const size_t end = text.find("\n--\n");
    std::string part = text.substr(0, end);
    text = end == std::string::npos ? std::string() : text.substr(end + 4);
    return part;
}

std::string ScratchFile(const char* name)
{
    return std::string(KTV_FUZZ_SCRATCH_DIR) + "/" + std::to_string(getpid()) + "-" + name;
}

} // namespace

// Undefined behaviour ends the run like a crash, so that it cannot pass unnoticed.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    const std::string definitionText = TakePart(input);
    const std::string atlasText = TakePart(input);
    const std::string skeletonText = TakePart(input);
    CKtvVariant definition;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(definitionText.c_str(), static_cast<int>(definitionText.size()), {}, {});
        parser.ParseJson(definition);
    } catch (const ktvdefparser::CKtvDefParserException&) {
        return 0;
    }
    if (definition.GetType() != CKtvVariant::Type::MAP)
        definition.Reset(CKtvVariant::Type::MAP);
    const std::string atlasPath = ScratchFile("object.atlas");
    const std::string skeletonPath = ScratchFile("object.json");
    std::ofstream(atlasPath, std::ios::binary) << atlasText;
    std::ofstream(skeletonPath, std::ios::binary) << skeletonText;
    definition.AddToMap("atlas", atlasPath.c_str());
    definition.AddToMap("dataFile", skeletonPath.c_str());

    libzarn::test::CRecordingVideoDriver driver;
    driver.AddProgram(libzarn::LIBZARNELO_SHADER_NAME_SPRITE2D_1TX_MVP);
    ktvtest::CRecordingWindow window(libzarn::TSize<int>(640, 360));
    auto stage = std::make_shared<libzarn::CStage>(&window);
    {
        auto object = std::dynamic_pointer_cast<ktvpokerlib::CSpineAnimation>(
            ktvpokerlib::CSpineAnimation::CreateWithInit(definition));
        if (!object)
            return 0;
        stage->AddChild(object, false);
        const int nExact = libzarn::CMeasureConstraint::Make(320, libzarn::CMeasureConstraint::EXACTLY);
        object->Measure(nExact, nExact);
        object->Layout(0, 0, 320, 320);
        libzarn::CRenderSupport support(&driver);
        const int frames = object->GetFrameCount();
        object->StopAtFrame(frames / 2);
        object->Play(true);
        for (int step = 0; step < 12; ++step) {
            object->UpdateFrame(step % 3 == 0 ? 0 : 40 * step);
            if (step == 4)
                object->ShowFrame(frames / 3);
            if (step == 6)
                object->StopAtFrame(-1);
            object->Render(&support, 1.0f);
            driver.ClearRecords();
        }
        object->Play(false);
        object->ShowFrame(frames);
        libzarn::TRect<float> bounds;
        object->CalculateSkeletonBounds(bounds);
        object->Render(&support, 0.5f);
        stage->RemoveChildren(0, -1, false);
    }
    ktvpokerlib::CSpineAnimation::ClearSpineTexturesMap();
    return 0;
}
