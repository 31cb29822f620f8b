// Text fields under a layout after a content change: a vertical linear layout holding 500 text fields (wrapping
// their content) is given new 24-character texts with two colour tags each and laid out, on a fixed-box font whose
// cost is its bitmap. Beside it, a bare loop does the least this work needs: the UTF-8 conversion, the tag
// stripping and one font call per field. After the runs the program prints the pass's time as a multiple of the
// bare loop's against the goal of 2x with exactly 500 font calls per pass, and the cost of a pass whose texts did
// not change against the goal of under 0.1x with no font call.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/layouts/CLinearLayout.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/tests/support/CFakeTTFont.h"
#include "shared/text/KtvStringUtils.h"

namespace {

using namespace libzarn;

constexpr int kFields = 500;
constexpr int kWidth = 1280;

// 24 characters of text around two colour tags.
std::string Text(int field, int round)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Tbl %05d {c1}Blinds{c2} %06d", field, round % 1000000);
    return buffer;
}

struct STree {
    std::shared_ptr<ktvtest::CFakeTTFont> font = std::make_shared<ktvtest::CFakeTTFont>();
    std::shared_ptr<CLinearLayout> layout = CLinearLayout::Create();
    std::vector<std::shared_ptr<CTextField>> fields;

    STree()
    {
        auto shared = font;
        CTextField::SetFontResolver([shared](const TKtvString<char>&) -> std::shared_ptr<ITTFont> { return shared; });
        layout->SetOrientation(ILinearLayout::LINEAR_LAYOUT_VERTICAL);
        for (int i = 0; i < kFields; ++i) {
            auto field = CTextField::Create();
            CLayoutParams params;
            params.m_nWidth = CLayoutParams::WRAP_CONTENT;
            params.m_nHeight = CLayoutParams::WRAP_CONTENT;
            field->SetLayoutParams(params);
            field->SetFont("fake");
            field->SetTextColorData({SColor(0xFFFF0000u), SColor(0xFF00FF00u)});
            layout->AddChild(field, false);
            fields.push_back(field);
        }
    }
    ~STree() { CTextField::SetFontResolver({}); }

    void Pass(int round)
    {
        for (int i = 0; i < kFields; ++i)
            fields[static_cast<size_t>(i)]->SetText(Text(i, round));
        layout->Measure(CMeasureConstraint::Make(kWidth, CMeasureConstraint::EXACTLY),
                        CMeasureConstraint::Make(0, CMeasureConstraint::UNSPECIFIED));
        layout->Layout(0, 0, kWidth, layout->GetMeasuredHeight());
    }
};

struct SBare {
    ktvtest::CFakeTTFont font;
    std::map<int32_t, SColor> parts;
    std::vector<TRect<int>> rects;

    void Pass(int round)
    {
        for (int i = 0; i < kFields; ++i) {
            const TKtvString<wchar_t> wide = KtvString2WideString(Text(i, round));
            TKtvString<wchar_t> drawn;
            parts.clear();
            for (size_t c = 0; c < wide.size(); ++c) {
                if (wide[c] == L'{') {
                    const size_t close = wide.find(L'}', c);
                    if (close != TKtvString<wchar_t>::npos) {
                        parts[static_cast<int32_t>(drawn.size())] = SColor(0xFFFF0000u);
                        c = close;
                        continue;
                    }
                }
                drawn.push_back(wide[c]);
            }
            ITTFont::STTFontRenderParameters render;
            render.m_nFontSize = 12;
            render.m_nFlags = ITTFont::FLAG_AUTOSIZE_HORZ | ITTFont::FLAG_AUTOSIZE_VERT;
            ITTFont::STTFontCalculateDrawParams request;
            request.m_pRenderParams = &render;
            request.m_eTextureType = ITTFont::TEXTURE_TYPE_4CHANNELS;
            request.m_pTextColors = &parts;
            request.m_pCharRects = &rects;
            benchmark::DoNotOptimize(font.DrawToBitmap(drawn, &request));
        }
    }
};

double g_dPassSeconds = 0, g_dBareSeconds = 0, g_dUnchangedSeconds = 0;
long long g_llPasses = 0;
long long g_llMostCalls = 0, g_llFewestCalls = -1, g_llUnchangedCalls = 0;

void Paired(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    STree tree;
    SBare bare;
    int round = 1;
    tree.Pass(round++);
    for (auto _ : state) {
        const int before = tree.font->m_nDraws.load();
        const Clock::time_point t0 = Clock::now();
        tree.Pass(round);
        const Clock::time_point t1 = Clock::now();
        bare.Pass(round);
        const Clock::time_point t2 = Clock::now();
        const int middle = tree.font->m_nDraws.load();
        tree.Pass(round); // the same texts again
        const Clock::time_point t3 = Clock::now();
        ++round;
        const long long calls = middle - before;
        g_llMostCalls = std::max(g_llMostCalls, calls);
        g_llFewestCalls = g_llFewestCalls < 0 ? calls : std::min(g_llFewestCalls, calls);
        g_llUnchangedCalls += tree.font->m_nDraws.load() - middle;
        const double pass = std::chrono::duration<double>(t1 - t0).count();
        g_dPassSeconds += pass;
        g_dBareSeconds += std::chrono::duration<double>(t2 - t1).count();
        g_dUnchangedSeconds += std::chrono::duration<double>(t3 - t2).count();
        ++g_llPasses;
        state.SetIterationTime(pass);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("text_fields/500_new_texts", Paired)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (g_llPasses > 0 && g_dBareSeconds > 0) {
        const double ratio = g_dPassSeconds / g_dBareSeconds;
        const double unchanged = g_dUnchangedSeconds / g_dBareSeconds;
        const bool exact = g_llMostCalls == kFields && g_llFewestCalls == kFields;
        std::printf("ratio new texts and layout %.2fx the bare loop (goal 2x): %s\n", ratio,
                    ratio <= 2.0 ? "met" : "MISSED");
        std::printf("font calls per pass %lld to %lld (goal exactly %d): %s\n", g_llFewestCalls, g_llMostCalls,
                    kFields, exact ? "met" : "MISSED");
        std::printf("ratio unchanged pass %.3fx the bare loop (goal under 0.1x): %s\n", unchanged,
                    unchanged < 0.1 ? "met" : "MISSED");
        std::printf("font calls in unchanged passes %lld (goal 0): %s\n", g_llUnchangedCalls,
                    g_llUnchangedCalls == 0 ? "met" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
