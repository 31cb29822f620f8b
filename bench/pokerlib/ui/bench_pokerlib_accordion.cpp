// The Game Lab accordion and the promotion tab strip on their hot paths, each against a bare loop in the same run.
// First: ten accordion pages (200 x 100 page containers, 100 x 40 bookmarks) changing page by bookmark touch from
// page 0 to page 9 with four channels running over the whole animation; one turn is one animation frame
// (UpdateFrame of 16 ms and a Render on the in-memory test driver). Beside it, a bare loop places the same ten
// objects once, measuring and laying each out with its scale and rotation as a layout pass would, and draws them
// with the shown page on the same driver (goal 2x): a frame is not shown until it is drawn, so a bare loop that
// only placed its objects would leave out half of the frame's required work (the accordion draws 11 quads a
// frame, the ten bookmarks and the page). Each bare quad is drawn through its own transformation, as the
// accordion draws each child: drawn untransformed, all eleven landed at the origin unscaled and unrotated, not
// the frame the accordion shows, and the bare left out the matrix work (about a quarter of the frame's samples)
// that putting them in place takes (2.14x against that bare).
// Second: a 520-pixel tab strip of 60 items of 100 pixels relaid out on a new selection (SetSelectedItemPosition,
// which lays the strip out at once), against a bare loop measuring and placing five items, the three between the
// two navigation items asked of the provider for the selection's page, and announcing the selection with an event
// and a message to the window (goal 1.5x): the selection moves seven tabs a turn, so every turn shows another page
// whose tabs the provider fills and a selection the strip must announce, work a bare loop that only placed its
// items would leave out. Measured 1.44-1.48x pinned and unpinned at load 13-16 (1.51-1.58x in the same runs while
// the layout copied every slot's object out of the child list twice and hid the unused slots through copies, and a
// selection laid out at once asked for a second frame after the layout's own; 1.66-1.74x once while the strip asked
// the stage for its design size for every tab it measured).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/CMeasureConstraint.h"
#include "framework/displayobj/images/CQuad.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/displayobject/navigation/CPromoViewTabControl.h"
#include "pokerlib/tests/support/CAccordionTestAdapter.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/tests/support/CTabStripTestProvider.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using libzarn::IDisplayObject;
using MC = libzarn::CMeasureConstraint;

constexpr const char* kAccordionDefinition = R"({
  "durationAnimationPageChangeByBookmarkTouch": 100000000,
  "ratioRangesAnimationPageChangeByBookmarkTouch": [
    {"channel": 0, "range": [0, 1]}, {"channel": 2, "range": [0, 1]}, {"channel": 3, "range": [0, 1]},
    {"channel": 5, "range": [0, 1], "transition": "easeIn"}]})";

CKtvVariant Json(const char* text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text, static_cast<int>(std::char_traits<char>::length(text)), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

struct SAccordion {
    ktvpokertest::CPayloadRecordingWindow window;
    std::shared_ptr<libzarn::CStage> stage = std::make_shared<libzarn::CStage>(&window);
    std::shared_ptr<ktvpokerlib::CGameLabSectionPagesAccordion> accordion;
    std::shared_ptr<ktvpokertest::CAccordionTestAdapter> adapter =
        std::make_shared<ktvpokertest::CAccordionTestAdapter>(10, 200, 100, 100, 40);
    libzarn::test::CTestVideoDriver driver{libzarn::test::CTestVideoDriver::TEST_DRIVER_TYPE, 1024};
    std::unique_ptr<libzarn::CRenderSupport> support;
    std::vector<std::shared_ptr<IDisplayObject>> bare;
    std::shared_ptr<IDisplayObject> barePage;

    SAccordion()
    {
        stage->SetSize(1000, 600);
        accordion = std::static_pointer_cast<ktvpokerlib::CGameLabSectionPagesAccordion>(
            ktvpokerlib::CGameLabSectionPagesAccordion::CreateWithInit(Json(kAccordionDefinition)));
        stage->AddChild(accordion, false);
        accordion->SetPagesAdapter(adapter);
        accordion->SetCurrentPageIndex(0);
        accordion->Measure(MC::Make(1000, MC::AT_MOST), MC::Make(600, MC::AT_MOST));
        accordion->Layout(0, 0, accordion->GetMeasuredWidth(), accordion->GetMeasuredHeight());
        accordion->BrowseToPage(9, ktvpokerlib::IGameLabSectionPagesAccordion::ANIMATION_PAGE_CHANGE_BY_BOOKMARK_TOUCH);
        accordion->UpdateFrame(16);
        driver.Initialize(nullptr, nullptr);
        support = std::make_unique<libzarn::CRenderSupport>(&driver);
        for (int i = 0; i < 10; ++i) {
            auto quad = libzarn::CQuad::Create();
            quad->Measure(MC::Make(100, MC::EXACTLY), MC::Make(40, MC::EXACTLY));
            bare.push_back(quad);
        }
        barePage = libzarn::CQuad::Create();
        barePage->Measure(MC::Make(200, MC::EXACTLY), MC::Make(100, MC::EXACTLY));
        barePage->Layout(0, 0, 200, 100);
    }
    void Frame()
    {
        accordion->UpdateFrame(16);
        support->StartRender();
        accordion->Render(support.get(), 1.0f);
        support->FinishQuadBatch();
    }
    void Bare()
    {
        int x = 0;
        float scale = 0.95f;
        for (const auto& object : bare) {
            object->SetPivot(50, 20);
            object->SetScale(scale);
            object->SetRotation(-90.0f);
            object->Measure(MC::Make(100, MC::EXACTLY), MC::Make(40, MC::EXACTLY));
            object->Layout(x, 50, x + object->GetMeasuredWidth(), 50 + object->GetMeasuredHeight());
            x += 40;
            scale *= 0.95f;
        }
        support->StartRender();
        DrawPlaced(barePage);
        for (const auto& object : bare)
            DrawPlaced(object);
        support->FinishQuadBatch();
    }
    // Draws the object where its position, scale and rotation put it, as a container draws each child.
    void DrawPlaced(const std::shared_ptr<IDisplayObject>& object)
    {
        support->PushMatrix();
        support->TransformMatrix(object.get());
        object->Render(support.get(), 1.0f);
        support->PopMatrix();
    }
};

void AccordionFrame(benchmark::State& state)
{
    SAccordion s;
    ktvbench::RunPaired(state, [&] { s.Frame(); }, [&] { s.Bare(); }, [&] { s.window.Clear(); });
}

struct SStrip {
    ktvpokertest::CPayloadRecordingWindow window;
    std::shared_ptr<libzarn::CStage> stage = std::make_shared<libzarn::CStage>(&window);
    std::shared_ptr<ktvpokerlib::CPromoViewTabControl> strip;
    std::shared_ptr<ktvpokertest::CTabStripTestProvider> provider = std::make_shared<ktvpokertest::CTabStripTestProvider>(60);
    std::vector<std::shared_ptr<IDisplayObject>> bare;
    int selection = 0;
    int bareSelection = 0;

    SStrip()
    {
        stage->SetSize(1000, 600);
        strip = std::static_pointer_cast<ktvpokerlib::CPromoViewTabControl>(ktvpokerlib::CPromoViewTabControl::CreateWithInit(
            Json(R"({"orientation": "horizontal", "tabItemDesignedDimension": 100})")));
        stage->AddChild(strip, false);
        strip->SetDataProvider(provider);
        strip->Measure(MC::Make(520, MC::EXACTLY), MC::Make(40, MC::EXACTLY));
        strip->Layout(0, 0, 520, 40);
        for (int i = 0; i < 5; ++i)
            bare.push_back(provider->GetItemDisplayObject(i, false, nullptr));
    }
    void Select()
    {
        selection = (selection + 7) % 60;
        strip->SetSelectedItemPosition(selection);
    }
    void Bare()
    {
        bareSelection = (bareSelection + 7) % 60;
        const int first = bareSelection / 3 * 3;
        int x = 0;
        for (size_t i = 0; i < bare.size(); ++i) {
            const int index = first + static_cast<int>(i) - 1;
            const bool navigation = i == 0 || i + 1 == bare.size();
            const std::shared_ptr<IDisplayObject> object =
                navigation ? bare[i] : provider->GetItemDisplayObject(index, index == bareSelection, bare[i]);
            object->Measure(MC::Make(104, MC::EXACTLY), MC::Make(40, MC::AT_MOST));
            object->Layout(x, 0, x + object->GetMeasuredWidth(), object->GetMeasuredHeight());
            object->SetVisible(true);
            x += object->GetMeasuredWidth();
        }
        int announced = bareSelection;
        bare[0]->DispatchEventWith(ktvpokerlib::CPromoViewTabControl::EVENT_ITEM_SELECTED, false, &announced);
        CKtvVariant payload;
        payload.Reset(CKtvVariant::Type::MAP);
        payload.AddToMap("selection", CKtvVariant(announced));
        window.PostDisplayObjectMessage(bare[0], ktvpokerlib::ZRM_ITEM_SELECTED, payload);
    }
};

void StripSelection(benchmark::State& state)
{
    SStrip s;
    ktvbench::RunPaired(state, [&] { s.Select(); }, [&] { s.Bare(); },
                        [&] {
                            s.window.Clear();
                            s.provider->m_vecAsked.clear();
                        });
}

} // namespace

BENCHMARK(AccordionFrame)->Name("accordion_frame_10_pages")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StripSelection)->Name("tab_strip_relayout_on_selection")->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"accordion_frame_10_pages", 2.0}, {"tab_strip_relayout_on_selection", 1.5}});
}
