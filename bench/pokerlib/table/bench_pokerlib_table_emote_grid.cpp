// The emote grid fills its rows while the player scrolls: the items provider's GetDisplayObject on a recycled row of
// five slots (each slot's texture by name, its tag and its visibility), 1,000 rows in turn over a page of 40
// pictures, against the bare walk of the same five slots (GetChildAt and SetVisible). Goal: 3 times the bare walk,
// which a texture load or a definition parse per row would miss by far.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/PairedRatio.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopup.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopupItemsListDataProvider.h"
#include "pokerlib/table/emote/CKtvPokerTableChatPopupPage.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "pokerlib/tests/table/emote/support/CFakeChatPopupService.h"

namespace {

using namespace ktvpokerlib;

// With 8 rows on the page, 1,000 requests pass over it 125 times. Consecutive requests name
// different rows, even from one run to the next, since the last index is 999 % 8 = 7 and the next
// run starts at 0.
constexpr int kRows = 1000;

CKtvVariant Parse(const std::string& strText)
{
    CKtvVariant value;
    dbread::ParseJsonText(strText.c_str(), value);
    return value;
}

// Borrowed from the page's provider and never deleted here; main sets it before the benchmark runs
// and must not let it be used once the popup is reset.
CKtvPokerTableChatPopupItemsListDataProvider* g_pItems = nullptr;
std::shared_ptr<libzarn::IDisplayObject> g_spRow;
int g_nPageRows = 0;

void FillRows(benchmark::State& state)
{
    ktvbench::RunPaired(
        state,
        [] {
            // The returned row is not stored back, so both halves keep working on the row main put
            // in g_spRow.
            for (int r = 0; r < kRows; ++r)
                benchmark::DoNotOptimize(g_pItems->GetDisplayObject(r % g_nPageRows, g_spRow));
        },
        [] {
            // Five is the number of image children in main's row definition; the two must change
            // together.
            for (int r = 0; r < kRows; ++r)
                for (int j = 0; j < 5; ++j)
                    g_spRow->GetChildAt(j)->SetVisible(true);
        });
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the layout below is built, which fetches this creator from CBoss.
    libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    // The stage keeps using this window, so the window is declared first: function statics are
    // destroyed in reverse order.
    static ktvpokertest::CPayloadRecordingWindow s_window;
    static auto s_spStage = std::make_shared<libzarn::CStage>(&s_window);
    static ktvpokertest::CFakeChatPopupService s_service;
    std::vector<int32_t> vecPictures;
    for (int i = 1; i <= 40; ++i)
        vecPictures.push_back(i);
    s_service.AddGroup(2, "All", "", {}, vecPictures);
    static ktvpokertest::CFakeTableModule s_table("table");
    IKtvPokerTable::CPokerTableParameters params;
    params.m_strInstance = "cg000001";
    s_table.Initialize(nullptr, &params);
    s_spStage->AddChild(libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
                            Parse(R"({"type": "framelayout", "id": "chat", "tag": {"popupConfigDefId": "cfg"}, "children": [
                                {"type": "pageswitch", "id": "chatPageSwitch"}]})")),
                        false);
    // One text serves both r0Landscape and r1Landscape, so either row kind has the five children
    // that the bare walk indexes.
    const std::string strRow = R"({"type": "framelayout", "children": [{"type": "image"}, {"type": "image"},
        {"type": "image"}, {"type": "image"}, {"type": "image"}]})";
    static CKtvObject s_definitions(&Parse(R"({"cfg": {"pageConfig": {"pageContainerDefPrefix": "p", "assetsListData":
            {"itemDefPrefix": "r", "assetsCountPerRowByType": [[5, 5], [5, 5]]}},
            "assetsGroupsListConfig": {"itemDefPrefix": "g", "childrenPatterns": {}}},
        "pLandscape": {"type": "framelayout", "id": "pg", "children": [{"type": "listview", "id": "pgListView"}]},
        "gLandscape": {"type": "text"}, "r0Landscape": )" + strRow + R"(, "r1Landscape": )" + strRow +
                                          R"(, "r2Landscape": {"type": "framelayout"}})")
                                         .AsMap());
    static auto s_spPopup = std::make_shared<CKtvPokerTableChatPopup>(&s_table);
    // The popup is attached to the "chat" object added to the stage above, whose tag names the
    // "cfg" entry of the definitions. Show runs only if Create succeeded.
    if (!s_spPopup->Create(s_spStage->GetDisplayObjectPtr(std::string("chat")), &s_definitions) || !s_spPopup->Show(true)) {
        std::fprintf(stderr, "the emote popup did not open\n");
        return 1;
    }
    // The cast gives null both for no page and for a page of another class, so one check covers
    // both.
    auto* pPage = dynamic_cast<CKtvPokerTableChatPopupPage*>(s_spPopup->GetOrCreatePage(0));
    if (!pPage) {
        std::fprintf(stderr, "the emote page was not made\n");
        return 1;
    }
    // The same id as the group of 40 pictures added to the service.
    pPage->SetAssetsGroupId(2);
    pPage->Show(true);
    g_pItems = pPage->GetItemsProvider().get();
    g_nPageRows = g_pItems->GetCount();
    // Null means there is no row to recycle yet; the row returned here is the one every timed call
    // reuses.
    g_spRow = g_pItems->GetDisplayObject(0, nullptr);
    // 40 pictures at 5 a row make 8 rows. The check also keeps zero from becoming the divisor in r
    // % g_nPageRows.
    if (!g_spRow || g_nPageRows != 8) {
        std::fprintf(stderr, "the emote grid has no rows\n");
        return 1;
    }
    benchmark::RegisterBenchmark("table_emote_grid/recycled_rows_1000", FillRows)->UseManualTime()->Unit(benchmark::kMicrosecond);
    const int nResult = ktvbench::RunAndReport(argc, argv, {{"table_emote_grid/recycled_rows_1000", 3.0}});
    // Drops main's hold on the popup while the table, stage and definitions it was built with
    // still exist.
    s_spPopup.reset();
    return nResult;
}
