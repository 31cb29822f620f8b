// Fuzzes the poker library's display-object definitions as downloaded layouts give them: JSON text through the
// definition parser, the display-object creator with the library's types registered and children, a stage of any size (0 x 0 included, designed aspect on or off), one
// measure and layout pass, a render through the render support, a few frame updates and synthetic pointer and
// key messages. Bad input must leave an object built or cleanly refused: no crash, no undefined behaviour, no hang.
//
// An optional first line "#stage WIDTH HEIGHT ASPECT" picks the stage (sizes up to 4096, ASPECT 0 for none);
// without it the stage is 640 x 480. The dictionary fuzz/dict/pokerlib_cell_layout_definitions.dict is used unless
// another is given. A further optional line "#fixed H V" gives a top-level repeated-object layout fixed counts of
// copies per row and column (0 to 10^6), as code does.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "framework/tests/support/CFakeTTFont.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/displayobject/layout/CRepeatedObjectLayout.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace {

struct SStageChoice {
    int width = 640;
    int height = 480;
    float aspect = 0.0f;
};

// |value| without the overflow of the most negative long, which strtol gives for any too small number.
unsigned long Magnitude(long value)
{
    return value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
}

// Splits off the "#stage" line; the rest is the definition text.
std::string ReadStageLine(const std::string& input, SStageChoice& stage)
{
    if (input.rfind("#stage", 0) != 0)
        return input;
    const size_t end = input.find('\n');
    const std::string line = input.substr(0, end);
    long values[3] = {640, 480, 0};
    const char* cursor = line.c_str() + 6;
    for (long& value : values) {
        char* next = nullptr;
        const long parsed = std::strtol(cursor, &next, 10);
        if (next == cursor)
            break;
        value = parsed;
        cursor = next;
    }
    stage.width = static_cast<int>(Magnitude(values[0]) % 4097);
    stage.height = static_cast<int>(Magnitude(values[1]) % 4097);
    stage.aspect = static_cast<float>(Magnitude(values[2]) % 5) * 0.5f;
    return end == std::string::npos ? std::string() : input.substr(end + 1);
}

CKtvVariant Pointer(int x, int y)
{
    CKtvVariant message;
    message.Reset(CKtvVariant::Type::MAP);
    message.AddToMap("x", CKtvVariant(x));
    message.AddToMap("y", CKtvVariant(y));
    message.AddToMap("xstage", CKtvVariant(x));
    message.AddToMap("ystage", CKtvVariant(y));
    message.AddToMap("delta", CKtvVariant(120));
    return message;
}

// Splits off the "#fixed" line: the fixed counts of a repeated-object layout.
std::string ReadFixedCountsLine(const std::string& input, long counts[2])
{
    if (input.rfind("#fixed", 0) != 0)
        return input;
    const size_t end = input.find('\n');
    const std::string line = input.substr(0, end);
    const char* cursor = line.c_str() + 6;
    for (int i = 0; i < 2; ++i) {
        char* next = nullptr;
        const long parsed = std::strtol(cursor, &next, 10);
        if (next == cursor)
            break;
        counts[i] = static_cast<long>(Magnitude(parsed) % 1000001);
        cursor = next;
    }
    return end == std::string::npos ? std::string() : input.substr(end + 1);
}

// Presses, moves, releases and wheels over the stage's centre and a corner, then a key down and up.
void SendInput(libzarn::CStage& stage, const SStageChoice& choice)
{
    const int points[][2] = {{choice.width / 2, choice.height / 2}, {1, 1}};
    for (const auto& point : points) {
        const CKtvVariant message = Pointer(point[0], point[1]);
        stage.Lock();
        libzarn::IDisplayObject* hit =
            stage.FindTopTouchableDisplayObject(&stage, libzarn::TPoint<int>(point[0], point[1]), nullptr);
        auto* object = dynamic_cast<libzarn::CDisplayObject*>(hit);
        stage.Unlock();
        if (!object)
            continue;
        object->OnMouseOver(message);
        object->OnLClick(message);
        object->OnMouseMove(Pointer(point[0] + 20, point[1] + 20));
        object->OnLClickEnd(message);
        object->OnMouseWheel(message);
        object->OnMouseLeave(message);
    }
    for (int id : {256, 257}) {
        CKtvVariant key;
        key.Reset(CKtvVariant::Type::MAP);
        key.AddToMap("message", CKtvVariant(id));
        key.AddToMap("wparam", CKtvVariant(13));
        stage.Lock();
        stage.HandleKeyboardMessage(&stage, key);
        stage.Unlock();
    }
}

// The library's types under the names layouts use.
void RegisterLibraryTypes(libzarn::CDisplayObjectsCreator& creator)
{
    creator.Register("digitaldigit", &ktvpokerlib::CDigitalDigitCell::CreateWithInit);
    creator.Register("repeatedobjectlayout", &ktvpokerlib::CRepeatedObjectLayout::CreateWithInit);
    creator.Register("spineanimation", &ktvpokerlib::CSpineAnimation::CreateWithInit);
}

} // namespace

// Undefined behaviour ends the run like a crash, so that it cannot pass unnoticed.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Objects that build parts of themselves from definitions ask the boss for its creator.
    libzarn::CBoss* boss = libzarn::CBoss::GetInstance();
    if (boss && !boss->GetDisplayObjectsCreator())
        boss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    RegisterLibraryTypes(*boss->GetDisplayObjectsCreator());
    // Texts draw with a fixed-box font under any font name.
    static auto font = std::make_shared<ktvtest::CFakeTTFont>();
    libzarn::CTextField::SetFontResolver(
        [](const TKtvString<char>&) -> std::shared_ptr<libzarn::ITTFont> { return font; });

    bool hasDictionary = false;
    for (int i = 1; i < *argc; ++i)
        hasDictionary = hasDictionary || std::strncmp((*argv)[i], "-dict=", 6) == 0;
    if (hasDictionary)
        return 0;
    static std::vector<char*> arguments;
    static std::string dictionary = std::string("-dict=") + KTV_FUZZ_DICTIONARY;
    if (FILE* file = std::fopen(KTV_FUZZ_DICTIONARY, "r")) {
        std::fclose(file);
        arguments.assign(*argv, *argv + *argc);
        arguments.insert(arguments.begin() + 1, dictionary.data());
        arguments.push_back(nullptr);
        *argc += 1;
        *argv = arguments.data();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SStageChoice choice;
    long fixedCounts[2] = {0, 0};
    const std::string text =
        ReadFixedCountsLine(ReadStageLine(std::string(reinterpret_cast<const char*>(data), size), choice), fixedCounts);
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
    if (choice.aspect > 0.0f) {
        stage->SetLayoutDesignedSize(1280, 800);
        stage->SetLayoutDesignedAspectRatio(choice.aspect);
    }
    if (definition.GetType() == CKtvVariant::Type::VECTOR) {
        creator->CreateStuctureFromDefFile(stage.get(), definition);
    } else if (std::shared_ptr<libzarn::IDisplayObject> object =
                   creator->CreateDisplayObjectFromDefWithChildren(definition)) {
        if (auto* repeated = dynamic_cast<ktvpokerlib::CRepeatedObjectLayout*>(object.get())) {
            repeated->SetFixedHorzObjectsCount(static_cast<int>(fixedCounts[0]));
            repeated->SetFixedVertObjectsCount(static_cast<int>(fixedCounts[1]));
        }
        stage->AddChild(object, true);
    }

    libzarn::test::CTestVideoDriver driver;
    libzarn::CRenderSupport support(&driver);
    for (int frame = 0; frame < 3; ++frame) {
        stage->Lock();
        stage->UpdateFrame(16);
        support.StartRender();
        stage->Render(&support, 1.0f);
        support.FinishQuadBatch();
        stage->Unlock();
        if (frame == 0)
            SendInput(*stage, choice);
    }
    // A resize lays everything out again.
    stage->SetSize(choice.height, choice.width);
    stage->Lock();
    support.StartRender();
    stage->Render(&support, 1.0f);
    support.FinishQuadBatch();
    stage->Unlock();
    stage->RemoveChildren(0, -1, false);
    // A skeletal animation's "texturesMap" fills a class-wide map: each input starts without the last one's.
    ktvpokerlib::CSpineAnimation::ClearSpineTexturesMap();
    return 0;
}
