// Fuzzes what users and definitions hand an edit box: an input mask, the box's flags and maximum, and a sequence
// of keys, typed characters (any 32-bit value up to 0x11FFFF), clipboard texts of up to 64 KiB and pointer
// events. After every event the text must be valid UTF-8 of the wide text without lone surrogates, within the
// maximum, with the cursor and both markers inside it; nothing may throw and nothing may exhaust the stack.
//
// Input: byte 0 flags (1 multi-line, 2 word wrap, 4 password, 8 auto scroll, 16 select all on focusing click,
// 32 exit by Esc), byte 1 the maximum ((b mod 202) - 1, so -1 to 200), then the mask up to the first NUL (at
// most 32 bytes), then events: 'k' key mods, 'c' three bytes of a code point, 'p' two bytes of length
// (little-endian) and the clipboard bytes, 'm' kind x y for a press, move, release or wheel, 'l' a layout pass.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "framework/app/CDevice.h"
#include "framework/displayobj/text/CEditBox.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/support/CFakeTTFont.h"
#include "shared/text/KtvStringUtils.h"

namespace {

constexpr size_t kMaxMaskBytes = 32;
constexpr int kMaxEvents = 96;

std::string MaskPart(const uint8_t*& p, const uint8_t* end)
{
    std::string mask;
    while (p < end && *p != 0) {
        const char c = static_cast<char>(*p++);
        if (mask.size() < kMaxMaskBytes)
            mask.push_back(c);
    }
    if (p < end)
        ++p;
    return mask;
}

CKtvVariant Key(int key, int character, uint8_t mods)
{
    CKtvVariant m;
    m.AddToMap("key", key);
    m.AddToMap("char", character);
    m.AddToMap("shift", (mods & 1) != 0);
    m.AddToMap("cmd", (mods & 2) != 0);
    return m;
}

CKtvVariant Pointer(int x, int y, bool shift, double delta)
{
    CKtvVariant m;
    m.AddToMap("xstage", x);
    m.AddToMap("ystage", y);
    m.AddToMap("shift", shift);
    m.AddToMap("delta", delta);
    return m;
}

void Check(const libzarn::CEditBox& box, int maximum)
{
    const TKtvString<wchar_t>& wide = box.GetWideText();
    for (wchar_t c : wide) {
        const auto u = static_cast<uint32_t>(c);
        if (u == 0 || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
            std::abort();
    }
    const std::string utf8 = box.GetText().c_str();
    if (utf8.size() != box.GetText().size() || KtvString2WideString(utf8) != wide)
        std::abort();
    const int length = static_cast<int>(wide.size());
    if ((maximum > 0 && length > maximum) || (maximum < 0 && length != 0))
        std::abort();
    for (int position : {box.GetCursorPos(), box.GetSelectionStart(), box.GetSelectionEnd()}) {
        if (position < 0 || position > length)
            std::abort();
    }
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
    const uint8_t flags = data[0];
    const int maximum = static_cast<int>(data[1] % 202) - 1;
    const uint8_t* p = data + 2;
    const uint8_t* end = data + size;
    const std::string mask = MaskPart(p, end);

    // Per run, so that the messages the box posts do not pile up from one input to the next.
    ktvtest::CRecordingWindow window;
    auto stage = std::make_shared<libzarn::CStage>(&window);
    stage->SetSize(400, 300);
    stage->SetViewport(libzarn::TRect<int>(0, 0, 400, 300));
    stage->DisableStageLayoutMode(true);

    CKtvVariant definition;
    definition.AddToMap("font", "fake");
    definition.AddToMap("multiline", (flags & 1) != 0);
    definition.AddToMap("wordwrap", (flags & 2) != 0);
    if (flags & 4)
        definition.AddToMap("input_flag", "password");
    definition.AddToMap("autoScroll", (flags & 8) != 0);
    definition.AddToMap("select_all_on_focusing_click", (flags & 16) != 0);
    definition.AddToMap("exitByEscKey", (flags & 32) != 0);
    definition.AddToMap("max_chars", maximum);
    definition.AddToMap("input_mask", mask.c_str());
    auto box = std::static_pointer_cast<libzarn::CEditBox>(libzarn::CEditBox::CreateWithInit(definition));
    box->SetPos(20, 10);
    box->SetSize(120, 48);
    stage->AddChild(box, false);
    box->SetFocusedState(true);
    Check(*box, maximum);

    for (int events = 0; p < end && events < kMaxEvents; ++events) {
        const uint8_t op = *p++;
        const auto take = [&p, end]() -> uint8_t { return p < end ? *p++ : 0; };
        switch (op % 5) {
        case 0: { // key
            const int key = take();
            box->OnKeyDown(Key(key, 0, take()));
            break;
        }
        case 1: { // character
            const uint32_t value = (static_cast<uint32_t>(take()) << 16 | static_cast<uint32_t>(take()) << 8 | take()) %
                                   0x120000u;
            box->OnKeyDown(Key(0, static_cast<int>(value), 0));
            box->InputChar(static_cast<wchar_t>(value));
            break;
        }
        case 2: { // clipboard, then Cmd+V
            size_t length = take();
            length |= static_cast<size_t>(take()) << 8;
            length = std::min(length, static_cast<size_t>(end - p));
            const std::string text(reinterpret_cast<const char*>(p), length);
            p += length;
            libzarn::CDevice::GetInstance()->CopyTextToClipboard(text.c_str());
            box->OnKeyDown(Key(86, 0, 2));
            break;
        }
        case 3: { // pointer
            const uint8_t kind = take();
            const int x = static_cast<int>(take()) - 40;
            const int y = static_cast<int>(take()) - 40;
            const CKtvVariant m = Pointer(x, y, (kind & 4) != 0, static_cast<int8_t>(kind) / 16);
            switch (kind % 4) {
            case 0: box->OnLClick(m); break;
            case 1: box->OnMouseMove(m); break;
            case 2: box->OnLClickEnd(m); break;
            default: box->OnMouseWheel(m); break;
            }
            break;
        }
        default: // a layout pass, and the focus back when a key took it away
            box->Measure(0x40000000 | 120, 0x40000000 | 48);
            box->Layout(20, 10, 140, 58);
            box->SetFocusedState(true);
            break;
        }
        Check(*box, maximum);
    }
    box->RemoveFromParent(false);
    return 0;
}
