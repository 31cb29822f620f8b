// Typing and scrolling. Typing: 80 characters into a single-line auto-scroll edit box with the mask "[a-z0-9]*"
// on a fixed-box font, against a bare loop of std::regex_match over the same 80 candidates (the mask compiled as the
// box compiles it) plus as many font calls as the box issued (goal 2x; the number of font calls per keystroke is pinned by a test). Scrolling: 1,000
// steps of 3 pixels of a scroll layout whose child holds 2,000 quads, against moving the same child directly inside
// a plain frame (goal 2x), counting the measures and layouts of the subtree during the run (goal none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/displayobj/text/CEditBox.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/layouts/CLinearLayout.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/displayobj/layouts/CScrollLayout.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/support/CFakeTTFont.h"
#include "shared/text/KtvStringUtils.h"

namespace {

using namespace libzarn;

constexpr int kTyped = 80;
constexpr int kScrolls = 1000;
constexpr int kQuads = 2000;

std::string Typed()
{
    std::string text;
    for (int i = 0; i < kTyped; ++i)
        text.push_back(i % 3 == 0 ? static_cast<char>('0' + i % 10) : static_cast<char>('a' + i % 26));
    return text;
}

CKtvVariant Key(int character)
{
    CKtvVariant m;
    m.AddToMap("key", 0);
    m.AddToMap("char", character);
    return m;
}

struct STyping {
    std::shared_ptr<ktvtest::CFakeTTFont> font = std::make_shared<ktvtest::CFakeTTFont>();
    ktvtest::CRecordingWindow window;
    std::shared_ptr<CStage> stage = std::make_shared<CStage>(&window);
    std::shared_ptr<CEditBox> box;
    std::vector<CKtvVariant> keys;
    std::vector<std::string> candidates;
    // Compiled as the box compiles its masks (in the standard library's polynomial mode where it has one).
#if defined(__GLIBCXX__)
    std::regex mask{"[a-z0-9]*", std::regex::ECMAScript | std::regex_constants::__polynomial};
#else
    std::regex mask{"[a-z0-9]*", std::regex::ECMAScript};
#endif
    int fontCallsPerPass = 0;

    STyping()
    {
        auto shared = font;
        CTextField::SetFontResolver([shared](const TKtvString<char>&) -> std::shared_ptr<ITTFont> { return shared; });
        stage->SetSize(800, 600);
        stage->SetViewport(TRect<int>(0, 0, 800, 600));
        stage->DisableStageLayoutMode(true);
        CKtvVariant definition;
        definition.AddToMap("font", "fake");
        definition.AddToMap("autoScroll", true);
        definition.AddToMap("input_mask", "[a-z0-9]*");
        box = std::static_pointer_cast<CEditBox>(CEditBox::CreateWithInit(definition));
        box->SetSize(160, 16);
        stage->AddChild(box, false);
        box->SetFocusedState(true);
        const std::string text = Typed();
        for (size_t i = 0; i < text.size(); ++i) {
            keys.push_back(Key(text[i]));
            candidates.push_back(text.substr(0, i + 1));
        }
        const int before = font->m_nDraws.load();
        Type();
        fontCallsPerPass = font->m_nDraws.load() - before;
    }
    ~STyping() { CTextField::SetFontResolver({}); }

    void Type()
    {
        box->SetText("");
        for (const CKtvVariant& key : keys)
            box->OnKeyDown(key);
    }

    void Bare()
    {
        ktvtest::CFakeTTFont& bare = *font;
        std::vector<TRect<int>> rects;
        for (int i = 0; i < kTyped; ++i)
            benchmark::DoNotOptimize(std::regex_match(candidates[static_cast<size_t>(i)], mask));
        for (int i = 0; i < fontCallsPerPass; ++i) {
            const std::string& candidate = candidates[static_cast<size_t>(std::min(i, kTyped - 1))];
            ITTFont::STTFontRenderParameters render;
            render.m_nFontSize = 12;
            ITTFont::STTFontCalculateDrawParams request;
            request.m_pRenderParams = &render;
            request.m_pCharRects = &rects;
            benchmark::DoNotOptimize(bare.DrawToBitmap(KtvString2WideString(candidate), &request));
        }
    }
};

void Typing(benchmark::State& state)
{
    STyping typing;
    ktvbench::RunPaired(state, [&typing] { typing.Type(); }, [&typing] { typing.Bare(); });
    state.counters["font_calls"] = typing.fontCallsPerPass;
}

// The scroll layout's child: a vertical layout that counts its measures.
class CCountingLayout : public CLinearLayout {
public:
    static std::shared_ptr<CCountingLayout> Make() { return std::shared_ptr<CCountingLayout>(new CCountingLayout()); }
    void OnMeasure(int widthMeasure, int heightMeasure) override
    {
        ++m_nMeasures;
        CLinearLayout::OnMeasure(widthMeasure, heightMeasure);
    }
    void OnLayout(bool changed, int left, int top, int right, int bottom) override
    {
        ++m_nLayouts;
        CLinearLayout::OnLayout(changed, left, top, right, bottom);
    }
    long long m_nMeasures = 0;
    long long m_nLayouts = 0;
};

struct SScrolling {
    std::shared_ptr<CScrollLayout> layout = CScrollLayout::Create();
    std::shared_ptr<CCountingLayout> child = CCountingLayout::Make();
    std::shared_ptr<CCountingLayout> bareChild = CCountingLayout::Make();
    // The bare child sits in a plain frame of the same size, so that moving it invalidates upwards alike.
    std::shared_ptr<CFrameLayout> bareParent = CFrameLayout::Create();

    SScrolling()
    {
        for (const auto& list : {child, bareChild}) {
            list->SetOrientation(ILinearLayout::LINEAR_LAYOUT_VERTICAL);
            for (int i = 0; i < kQuads; ++i) {
                auto quad = CQuad::Create();
                CLayoutParams params;
                params.m_nWidth = 100;
                params.m_nHeight = 10;
                quad->SetLayoutParams(params);
                list->AddChild(quad, false);
            }
        }
        layout->AddChild(child, false);
        layout->Measure(0x40000000 | 200, 0x40000000 | 300);
        layout->Layout(0, 0, 200, 300);
        bareParent->AddChild(bareChild, false);
        bareParent->Measure(0x40000000 | 200, 0x40000000 | 300);
        bareParent->Layout(0, 0, 200, 300);
        child->m_nMeasures = 0;
        child->m_nLayouts = 0;
    }

    void Scroll()
    {
        layout->ScrollTo(0);
        for (int i = 1; i <= kScrolls; ++i)
            layout->ScrollTo(i * 3);
    }
    void Bare()
    {
        bareChild->SetPosY(0);
        for (int i = 1; i <= kScrolls; ++i) {
            bareChild->SetPosY(-i * 3);
            bareChild->Invalidate(true);
        }
    }
};

void Scrolling(benchmark::State& state)
{
    SScrolling scrolling;
    ktvbench::RunPaired(state, [&scrolling] { scrolling.Scroll(); }, [&scrolling] { scrolling.Bare(); });
    state.counters["subtree_measures"] = static_cast<double>(scrolling.child->m_nMeasures);
    state.counters["subtree_layouts"] = static_cast<double>(scrolling.child->m_nLayouts);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("editbox/type_80_masked_autoscroll", Typing)->UseManualTime();
    benchmark::RegisterBenchmark("scrolllayout/1000_small_scrolls", Scrolling)->UseManualTime();
    return ktvbench::RunAndReport(argc, argv,
                                  {{"editbox/type_80_masked_autoscroll", 2.0}, {"scrolllayout/1000_small_scrolls", 2.0}});
}
