// Huge texts in a text field: a word-wrapped 640 x 360 field under a frame layout, on a Debian-shipped face, is
// given a new text of 1, 10 and 100 MiB, laid out and drawn on the headless drivers, each size's time printed as a
// growth per x10 against the goal of 11x (a field lays out at most MAX_DRAWN_CHARACTERS, so past the cap only the
// text's copy and the prefix scan grow), beside the bare baseline: the same field given a text of exactly the cap.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>

#include <standin/gpu/MetalLayer.h>

#include "bench/PairedRatio.h"
#include "bench/support/BenchGrowth.h"
#include "bench/support/CBenchHeadlessDrivers.h"
#include "framework/assets/fonts/CTTFont.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/platform/metal/LibZarneloMetalView.h"
#include "framework/render/CRenderSupport.h"

namespace {

using namespace libzarn;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Words and blanks of n bytes, the first letter given (so that two texts of a size differ).
TKtvString<char> Words(size_t nBytes, char cFirst)
{
    static const std::string kWords = "the blinds rise every ten minutes at the final table of tonight ";
    TKtvString<char> str;
    str.reserve(nBytes);
    while (str.size() + kWords.size() <= nBytes)
        str += kWords;
    str.append(kWords, 0, nBytes - str.size());
    str[0] = cFirst;
    return str;
}

// One field under a layout, laid out and drawn in a frame of its own.
class CFieldFrame {
public:
    explicit CFieldFrame(ktvbench::CBenchHeadlessDrivers& drivers) : m_drivers(drivers)
    {
        m_spField = CTextField::Create();
        CLayoutParams params;
        params.m_nWidth = kWidth;
        params.m_nHeight = kHeight;
        m_spField->SetLayoutParams(params);
        m_spField->SetFont("dejavu");
        m_spField->SetFontSize(14);
        m_spField->SetWordwrap(true);
        m_spLayout->AddChild(m_spField, false);
    }
    void Show(const TKtvString<char>& strText)
    {
        m_spField->SetText(strText);
        m_spLayout->Measure(CMeasureConstraint::Make(kWidth, CMeasureConstraint::EXACTLY),
                            CMeasureConstraint::Make(kHeight, CMeasureConstraint::EXACTLY));
        m_spLayout->Layout(0, 0, kWidth, kHeight);
        if (!m_drivers.driver->BeginScene(false, false, false))
            return;
        m_support.StartRender();
        m_support.UpdateViewPort(TRect<int>(0, 0, kWidth, kHeight), true);
        m_support.SetOrtho(0, 0, kWidth, kHeight);
        m_spLayout->Render(&m_support, 1.0f);
        m_support.FinishQuadBatch();
        m_drivers.driver->EndScene();
        m_drivers.driver->GetView()->GetMetalLayer()->LatchPendingFrame();
    }
    const CTextField& Field() const { return *m_spField; }

private:
    ktvbench::CBenchHeadlessDrivers& m_drivers;
    CRenderSupport m_support{m_drivers.driver.get()};
    std::shared_ptr<CFrameLayout> m_spLayout = CFrameLayout::Create();
    std::shared_ptr<CTextField> m_spField;
};

ktvbench::CBenchHeadlessDrivers* g_pDrivers = nullptr;

// Each turn gives the field the other of two texts of the size, and the bare field the other of two of the cap.
void HugeText(benchmark::State& state)
{
    const size_t nBytes = static_cast<size_t>(state.range(0)) * 1024;
    const TKtvString<char> strTexts[2] = {Words(nBytes, 'T'), Words(nBytes, 'W')};
    const TKtvString<char> strCapped[2] = {Words(CTextField::MAX_DRAWN_CHARACTERS, 'T'),
                                      Words(CTextField::MAX_DRAWN_CHARACTERS, 'W')};
    CFieldFrame field(*g_pDrivers);
    CFieldFrame bare(*g_pDrivers);
    size_t nTurn = 0, nBareTurn = 0;
    ktvbench::RunPaired(
        state, [&] { field.Show(strTexts[nTurn++ % 2]); }, [&] { bare.Show(strCapped[nBareTurn++ % 2]); });
    if (field.Field().GetDrawnText().size() != CTextField::MAX_DRAWN_CHARACTERS + 1)
        state.SkipWithError("the field laid out more than its cap");
    else if (!field.Field().GetTexture() || !bare.Field().GetTexture())
        state.SkipWithError("a field drew nothing");
}

} // namespace

int main(int argc, char** argv)
{
    // Shared pointers count atomically from the start, as in the client.
    std::thread([] {}).join();
    ktvbench::CBenchHeadlessDrivers drivers(kWidth, kHeight);
    if (!drivers.bReady)
        return 1;
    g_pDrivers = &drivers;
    const std::shared_ptr<CTTFont> spFont = CTTFont::Create(KTV_DEJAVU_FONT_DIR "/DejaVuSans.ttf");
    CTextField::SetFontResolver([spFont](const TKtvString<char>&) -> std::shared_ptr<ITTFont> { return spFont; });
    benchmark::RegisterBenchmark("text_cap/huge_text", HugeText)
        ->Arg(1024)
        ->Arg(10 * 1024)
        ->Arg(100 * 1024)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    const int nResult = ktvbench::RunAndReportGrowth(argc, argv, 11.0);
    CTextField::SetFontResolver({});
    g_pDrivers = nullptr;
    return nResult;
}
