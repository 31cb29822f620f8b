// The lobby top bar's frame with the Danish login clock ticking every second on two layout stages (the landscape
// and the other orientation's), against the same definition on two stages without an item, in the same run: each
// turn moves server time on by a second, hands the clocks their timer ticks, and updates and draws both stages on
// the recording driver (goal 1.1x: the clock redraws no more than its text).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "framework/tests/render/support/CTestVideoDriver.h"
#include "pokerlib/tests/ui/jurisdiction/support/CJurisdictionTestDatabase.h"
#include "pokerlib/tests/ui/jurisdiction/support/JurisdictionLayouts.h"
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIContainer.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

constexpr int64_t LOGIN_TIME = 1'800'000'000;

libzarn::CDisplayObjectsCreator* Creator()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    if (!pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    return pBoss->GetDisplayObjectsCreator();
}

// The lobby's frame: the top bar as the lobby has it (bar, line, logo frame, title, version, clock, balance,
// buttons), the content area's list of games, the bottom bar and the jurisdiction objects under the top bar.
std::string TopBarDefinition()
{
    std::string strBar = R"({"type": "group", "width": 1280, "height": 720, "children": [
        {"type": "quad", "width": 1280, "height": 72, "color": 3221620240},
        {"type": "quad", "y": 72, "width": 1280, "height": 1, "color": 1613659483},
        {"type": "group", "x": 24, "y": 12, "width": 48, "height": 48},
        {"type": "text", "x": 88, "width": 220, "height": 72, "text": "lobby"},
        {"type": "text", "x": 300, "width": 120, "height": 72, "text": "1.0"},
        {"type": "text", "x": 1028, "width": 116, "height": 72, "text": "12:00"},
        {"type": "quad", "x": 1156, "y": 12, "width": 100, "height": 48, "color": 4278190335},
        )";
    // The content area's list of games below, as the cash games page shows it, and the bottom bar.
    std::string strContent;
    for (int i = 0; i < 16; ++i) {
        const std::string strY = std::to_string(120 + i * 34);
        strContent += R"({"type": "group", "y": )" + strY + R"(, "width": 1280, "height": 32, "children": [
            {"type": "quad", "width": 1280, "height": 32, "color": 3221620240},
            {"type": "text", "x": 24, "width": 300, "height": 32, "text": "Table )" + std::to_string(i) + R"("},
            {"type": "text", "x": 340, "width": 200, "height": 32, "text": "0.50/1.00"},
            {"type": "text", "x": 560, "width": 100, "height": 32, "text": "6/9"},
            {"type": "quad", "x": 1100, "y": 4, "width": 140, "height": 24, "color": 4278190335}]},)";
    }
    for (int i = 0; i < 6; ++i)
        strContent += R"({"type": "quad", "x": )" + std::to_string(24 + i * 200) +
                      R"(, "y": 664, "width": 180, "height": 48, "color": 4278190335},)";
    std::string strJurisdiction = ktvpokertest::JurisdictionLayout();
    return strBar + strContent + strJurisdiction + "]}";
}

struct SLayout {
    ktvtest::CRecordingWindow window{libzarn::TSize<int>(1280, 720)};
    std::shared_ptr<libzarn::CStage> spStage = std::make_shared<libzarn::CStage>(&window);
    std::unique_ptr<ktvpokerlib::CKtvPokerJurisdictionUIContainer> upContainer;
    libzarn::IDisplayObject* pClock = nullptr;
};

bool Build(SLayout& layout, const CKtvVariant& definition)
{
    layout.spStage->SetSize(1280, 720);
    std::shared_ptr<libzarn::IDisplayObject> spTree = Creator()->CreateDisplayObjectFromDefWithChildren(definition);
    if (!spTree)
        return false;
    layout.spStage->AddChild(spTree, true);
    layout.upContainer = std::make_unique<ktvpokerlib::CKtvPokerJurisdictionUIContainer>();
    layout.pClock = layout.spStage->GetDisplayObject(std::string("login_duration_text"));
    return layout.upContainer->Create(layout.spStage->GetSelfDisplayObjectPtr(), nullptr) && layout.pClock;
}

void Frame(SLayout& layout, libzarn::CRenderSupport& support)
{
    layout.spStage->Lock();
    layout.spStage->UpdateFrame(1000);
    support.StartRender();
    layout.spStage->Render(&support, 1.0f);
    support.FinishQuadBatch();
    layout.spStage->Unlock();
}

void BM_DanishClockTicking(benchmark::State& state)
{
    CKtvVariant definition;
    const std::string strText = TopBarDefinition();
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(definition);
    } catch (const ktvdefparser::CKtvDefParserException&) {
        state.SkipWithError("the top bar's definition does not parse");
        return;
    }
    ktvpokertest::CScopedJurisdictionDatabase database;
    database->m_llLoginTime = LOGIN_TIME;
    int64_t llNow = LOGIN_TIME;
    ktvpokerlib::CDateTimeUtil::SetFixedTime(llNow);
    SLayout clocks[2];
    SLayout bare[2];
    database->m_token.SetJurisdiction("DK");
    for (SLayout& layout : clocks)
        if (!Build(layout, definition) || !layout.upContainer->GetVisible()) {
            state.SkipWithError("the Danish item is not shown");
            return;
        }
    database->m_token.SetJurisdiction("");
    for (SLayout& layout : bare)
        if (!Build(layout, definition)) {
            state.SkipWithError("the bare layout is not built");
            return;
        }
    libzarn::test::CTestVideoDriver driver;
    libzarn::CRenderSupport support(&driver);
    ktvbench::RunPaired(
        state,
        [&] {
            ktvpokerlib::CDateTimeUtil::SetFixedTime(++llNow);
            for (SLayout& layout : clocks) {
                layout.upContainer->OnMessage(layout.pClock, libzarn::ZRM_STAGE_TIMER, CKtvVariant());
                Frame(layout, support);
            }
        },
        [&] {
            ktvpokerlib::CDateTimeUtil::SetFixedTime(++llNow);
            for (SLayout& layout : bare)
                Frame(layout, support);
        });
    for (SLayout& layout : clocks)
        layout.upContainer.reset();
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
}
BENCHMARK(BM_DanishClockTicking)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv, {{"BM_DanishClockTicking", 1.1}});
}
