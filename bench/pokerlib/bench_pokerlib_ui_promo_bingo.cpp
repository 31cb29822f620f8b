// The table's bingo board popup over the real bingo provider and table: the board redrawn when a prize pattern is
// pointed at (25 cards: textures by the deck, alphas, backgrounds) against a bare loop of 25 texture sets and alphas
// on the same images (goal 1.5x), and one drag step against setting the root's two margins directly (goal 2x).

#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/CStage.h"
#include "pokerlib/tests/platform/support/CHeadlessFramework.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/popups/promotions/support/BingoBoardPopupDefinitions.h"
#include "pokerlib/tests/ui/promotions/bingo/support/CBingoViewWorld.h"
#include "pokerlib/ui/popups/promotions/CBingoPromoTableBingoBoardPopup.h"

namespace {

using Popup = ktvpokerlib::CBingoPromoTableBingoBoardPopup;
// Each name is written once here and used both to register the benchmark and to key its goal in
// main, so the two cannot drift apart.
constexpr const char* HOVER_NAME = "board_of_25_redrawn_on_hover";
constexpr const char* DRAG_NAME = "drag_step";

// Builds the payload of a mouse message: a map with the stage position under "xstage" and
// "ystage".
CKtvVariant At(float fX, float fY)
{
    CKtvVariant point(CKtvVariant::VariantMap{});
    point.AddToMap("xstage", fX);
    point.AddToMap("ystage", fY);
    return point;
}

// One popup shared by both benchmarks. The constructor leaves bUp false as soon as a stage of the
// set-up fails, and the benchmarks check it before touching the popup.
struct SBench {
    SBench()
    {
        bUp = world.Start();
        world.Promotion(ktvpokertest::BingoBoardPromotion());
        ktvpokertest::CFakeTableModule::Parameters params;
        params.m_nCashGameId = 101;
        table.Initialize(nullptr, &params);
        table.m_eTableType = ktvpokerlib::POKER_TABLE_TYPE_CASH;
        harness.Build(R"({"type": "framelayout", "id": "table", "layout_size": ["match_parent", "match_parent"],
            "children": [{"type": "framelayout", "id": "bingoPromoTableBingoBoardPopup", "layout_size": [200, 150],
                          "layout_gravity": "left|top", "tag": {"configurationDefId": "bingoBoardConfig"}}]})");
        definitions = ktvpokertest::CViewHarnessModule::Definitions(ktvpokertest::BingoBoardPopupDefinitions());
        popup = std::make_shared<Popup>(&table);
        // The chain stops at the first failure, so the set is looked at after a successful Show.
        // The count of 25 matters because BareCards walks the card images and their textures by
        // one index.
        bUp = bUp && harness.Bind(popup, Popup::CONTAINER_ID, &definitions) && popup->Show(true) &&
              popup->GetCurrentSet() && popup->GetCurrentSet()->vecCardImages.size() == 25;
        if (!bUp)
            return;
        const Popup::__SDisplayObjectsSet__& set = *popup->GetCurrentSet();
        // The image interfaces are fetched once here, so the bare loop pays for no interface query
        // while it is timed.
        for (const auto& spCard : set.vecCardImages)
            vecImages.push_back(static_cast<libzarn::IImage*>(spCard->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)));
        std::vector<TKtvString<char>> vecCards;
        world.m_provider.GetCurrentBoardPokerCards(0, vecCards);
        // Texture names follow the order of the provider's board, so vecTextures[i] belongs to
        // vecImages[i].
        for (const auto& strCard : vecCards)
            vecTextures.push_back(std::string("classic/card-") + strCard.c_str());
        harness.Stage()->Lock();
        // The pin's click end is sent before the press on the root. The press at (50, 50) is the
        // point that Drag() later moves away from, and IsDragging confirms that a drag is under
        // way.
        popup->OnMessage(set.spPin.get(), libzarn::ZRM_LCLICK_END, CKtvVariant());
        popup->OnMessage(set.spRoot.get(), libzarn::ZRM_LCLICK, At(50, 50));
        harness.Stage()->Unlock();
        bUp = popup->IsDragging();
    }
    ~SBench()
    {
        // The popup holds a pointer to the table and was bound with the definitions, so it goes
        // first, while the world still runs.
        popup.reset();
        world.Stop();
    }

    void Hover()
    {
        harness.Stage()->Lock();
        popup->UpdatePokerCardsBoard(0);
        harness.Stage()->Unlock();
    }
    // Takes the stage lock just as Hover() does, so the lock weighs on both sides of the ratio.
    // Indices 0, 3, ... 24 get alpha 0.6, which is 9 of the 25 cards.
    void BareCards()
    {
        harness.Stage()->Lock();
        for (size_t i = 0; i < vecImages.size(); ++i) {
            vecImages[i]->SetTexture(vecTextures[i]);
            popup->GetCurrentSet()->vecCardImages[i]->SetAlpha(i % 3 == 0 ? 0.6f : 1.0f);
        }
        harness.Stage()->Unlock();
    }
    void Drag()
    {
        // The step runs 0, 7, 14, ... 301 and then back to 0, so each call asks for a new
        // position. BareDrag() advances the same counter.
        fStep = fStep > 300.0f ? 0.0f : fStep + 7.0f;
        popup->SetDraggingControlPos({50.0f + fStep, 50.0f + fStep / 2}, false);
    }
    void BareDrag()
    {
        fStep = fStep > 300.0f ? 0.0f : fStep + 7.0f;
        harness.Stage()->Lock();
        libzarn::IDisplayObject* pRoot = popup->GetCurrentSet()->spRoot.get();
        libzarn::CLayoutParams* pParams = pRoot->GetLayoutParams();
        // The margins are fractions: a step of 7 gives 0.007 on the left and half of that, 0.0035,
        // on top, the same slope as in Drag().
        pParams->m_fMarginValueLeft = fStep / 1000.0f;
        pParams->m_fMarginValueTop = fStep / 2000.0f;
        // The fields are written directly, so the change flag and the layout request have to be
        // raised by hand.
        pParams->m_bRelativeMarginsChanged = true;
        pRoot->RequestLayout();
        harness.Stage()->Unlock();
    }

    ktvpokertest::CBingoViewWorld world;
    ktvpokertest::CFakeTableModule table{"table"};
    ktvpokertest::CViewHarnessModule harness;
    CKtvObject definitions;
    std::shared_ptr<Popup> popup;
    std::vector<libzarn::IImage*> vecImages;
    std::vector<std::string> vecTextures;
    float fStep = 0.0f;
    bool bUp = false;
};

// Benchmark functions receive just the state, so they reach the fixture through this pointer. It
// is set only while main runs the benchmarks.
SBench* g_pBench = nullptr;

void HoverRedraw(benchmark::State& state)
{
    SBench& s = *g_pBench;
    if (!s.bUp) {
        state.SkipWithError("the popup could not be built");
        return;
    }
    ktvbench::RunPaired(state, [&] { s.Hover(); }, [&] { s.BareCards(); });
}

void DragStep(benchmark::State& state)
{
    SBench& s = *g_pBench;
    if (!s.bUp) {
        state.SkipWithError("the popup could not be built");
        return;
    }
    ktvbench::RunPaired(state, [&] { s.Drag(); }, [&] { s.BareDrag(); });
}

} // namespace

// With manual time the library takes the durations reported through the state instead of its own
// clock.
BENCHMARK(HoverRedraw)->Name(HOVER_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(DragStep)->Name(DRAG_NAME)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    ktvpokertest::CHeadlessFramework framework;
    if (!framework.IsUp())
        return 1;
    int nResult = 0;
    {
        // The inner scope destroys the fixture before the headless framework it was built on.
        SBench bench;
        g_pBench = &bench;
        nResult = ktvbench::RunAndReport(argc, argv, {{HOVER_NAME, 1.5}, {DRAG_NAME, 2.0}});
        g_pBench = nullptr;
    }
    return nResult;
}
