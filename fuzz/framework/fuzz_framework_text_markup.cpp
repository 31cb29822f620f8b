// Fuzzes what the server and definitions hand a text field: a colour palette, style flags, UTF-8 text with colour
// tags and size strings ("50vh", "10pw", "4.5vh", "12dp"), through the field's setters, the colour-part
// calculation and one drawing pass on a fixed-box font. Nothing may throw; colour parts stay within the drawn text.
//
// Input: byte 0 the palette length (mod 9), byte 1 the flags, then the text up to the first NUL, then the size
// string up to the next NUL, then a language id.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/text/CTextField.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "framework/tests/support/CFakeTTFont.h"

namespace {

std::string NextPart(const uint8_t*& p, const uint8_t* end)
{
    const uint8_t* stop = static_cast<const uint8_t*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
    if (!stop)
        stop = end;
    std::string part(reinterpret_cast<const char*>(p), static_cast<size_t>(stop - p));
    p = stop == end ? end : stop + 1;
    return part;
}

} // namespace

extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static auto font = std::make_shared<ktvtest::CFakeTTFont>();
    libzarn::CTextField::SetFontResolver(
        [](const TKtvString<char>& name) -> std::shared_ptr<libzarn::ITTFont> { return name == "fake" ? font : nullptr; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t paletteSize = data[0] % 9;
    const uint8_t flags = data[1];
    const uint8_t* p = data + 2;
    const uint8_t* end = data + size;
    const std::string text = NextPart(p, end);
    const std::string sizeText = NextPart(p, end);
    const std::string langId = NextPart(p, end);

    // The driver outlives every object that drew through it.
    libzarn::test::CTestVideoDriver driver(libzarn::test::CTestVideoDriver::TEST_DRIVER_TYPE, 2048);
    libzarn::CRenderSupport support(&driver);
    auto stage = std::make_shared<libzarn::CStage>(nullptr);
    stage->SetSize((flags & 0x80) ? 0 : 640, (flags & 0x80) ? 0 : 480);
    auto field = libzarn::CTextField::Create();
    stage->AddChild(field, false);
    field->SetSize(160, 48);
    field->SetFont("fake");
    std::vector<libzarn::SColor> palette;
    for (size_t i = 0; i < paletteSize; ++i)
        palette.emplace_back(0xFF000000u | static_cast<uint32_t>(i * 0x1F1F1Fu));
    field->SetTextColorData(palette);
    field->SetUpperCaseMode(flags & 1);
    field->SetWordwrap(flags & 2);
    field->SetAutoscale(flags & 4);
    field->SetAutosize((flags & 8) ? 0x600 : 0);
    field->SetMagicRenderMode(flags & 0x10);
    stage->DisableStageLayoutMode(flags & 0x20);
    field->SetText(text);
    field->CalculateColoredTextParts();
    const size_t drawn = field->GetDrawnText().size();
    for (const auto& [position, colour] : field->GetColorParts()) {
        (void)colour;
        if (position < 0 || static_cast<size_t>(position) > drawn)
            std::abort();
    }
    field->SetFontSize(TKtvString<char>(sizeText));
    field->SetFontSizeMin(TKtvString<char>(sizeText));
    field->SetExtraCharSpace(TKtvString<char>(sizeText));
    field->SetLineSpacing(TKtvString<char>(sizeText));
    field->SetTextLangId(langId);
    field->SetAlign(libzarn::CTextField::ParseAlignString(sizeText));
    if (field->GetFontSize() > libzarn::CTextField::MAX_FONT_SIZE)
        std::abort();

    stage->Lock();
    support.StartRender();
    stage->Render(&support, 1.0f);
    support.FinishQuadBatch();
    stage->Unlock();
    stage->RemoveChildren(0, -1, false);
    return 0;
}
