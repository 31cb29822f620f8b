// The table's cards against bare baselines in the same run:
// - a nine-seat deal frame: 18 hole cards and a flop of three 3D cards off the deck, stepped 33 ms and drawn at
//   1280 x 720 on the headless Metal driver, against the same objects standing at their last frame and drawn
//   (goal 1.3x; the frame's time is printed against 33 ms);
// - the timelines of 18 hole-card deals loaded with ReplaceTweensFromDef, against a bare deep copy of the same
//   variants (goal 3x: the load runs under the stage lock);
// - four tables dealing at once against one table dealing four times (goal 1.15x);
// - a "finished" message with five board cards, from the table state's board event through the board container to
//   the cards on the stage with the winning hands lit (the message parsed untimed before), against the same five
//   bare SetFaceId, visibility and highlight calls (goal 3x).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchHeadlessDrivers.h"
#include <standin/gpu/MetalLayer.h>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/displayobj/animations/CTweenAnimationLimited.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/platform/metal/LibZarneloMetalView.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "pokerlib/displayobject/CKtvPokerPlayingCard3D.h"
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/table/cards/support/CDeliveringWindow.h"
#include "pokerlib/table/cards/CKtvPokerTablePlayerCard.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvpokerlib::CKtvPokerCardDeck;
using ktvpokerlib::CKtvPokerTablePlayerCard;
using Str = TKtvString<char>;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kHoleCards = 18;
constexpr long long kFrameMs = 33;
constexpr int kTimelineMs = 300;
// 300 / 33 gives 9 whole frames, or 297 ms, so the tenth step carries the timelines past their end
// at 330 ms and the eleventh draws the cards at rest. With 11 frames to a deal, the next deal does
// not cut a running animation short.
constexpr int kFramesPerDeal = kTimelineMs / kFrameMs + 2;

// The parser is given a pointer and a length rather than the string, so the text has to stay alive
// until ParseJson returns. A temporary argument does, because it lives to the end of the caller's
// full expression.
CKtvVariant Json(const std::string& text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

// Built at first use and kept to the end of the program, so STable can hand its address to 18
// cards and TimelineLoad can read it without parsing in its timed part.
const CKtvVariant& HoleTimeline()
{
    static const CKtvVariant s_timeline = Json(R"([{"time":0,"card_y":40,"fliprotation":0,"alpha":0},
        {"time":150,"alpha":1},{"time":300,"card_y":0,"fliprotation":180}])");
    return s_timeline;
}

// The path of one flop card: from x 0, y 250, turned by 180 degrees, to its own x on the line y =
// 0 with no turn. The start is the place given in defTableCardDeckDefaultSetup, and the end time
// has to agree with kTimelineMs, or kFramesPerDeal no longer covers the animation.
std::string FlopTimeline(int x)
{
    return R"([{"time":0,"x":0,"y":250,"rotationy":180},{"time":300,"x":)" + std::to_string(x) +
           R"(,"y":0,"rotationy":0}])";
}

// Shared by STable and FinishedBoard. The three flop cards land 80 units apart, at x = -80, 0 and
// 80. The card type named in the first definition comes from the display objects creator, which is
// why RegisterCreator runs before a deck or a board is created.
CKtvObject DeckDefinitions()
{
    CKtvObject definitions;
    definitions.AddParameter("defTableCard3dObject",
                             Json(R"({"type":"tweenanimation_ltd","children":[{"type":"ktvpokerplayingcard3d"}]})"));
    definitions.AddParameter("defTable3dCardsAnimations",
                             Json(R"({"flopCard0":)" + FlopTimeline(-80) + R"(,"flopCard1":)" + FlopTimeline(0) +
                                  R"(,"flopCard2":)" + FlopTimeline(80) + "}"));
    definitions.AddParameter("defTableCardDeckDefaultSetup",
                             Json(R"({"size3d":[32.5,45,0.35],"x":0,"y":250,"z":0})"));
    return definitions;
}

// The creator the deck builds its cards with, on the boss for the program's run.
bool RegisterCreator()
{
    // The initialiser of the static runs once however many benchmarks ask, so the boss is given
    // one creator and later calls return the stored true. The raw pointer is handed over and not
    // deleted here.
    static const bool s_bDone = [] {
        auto* creator = new libzarn::CDisplayObjectsCreator();
        creator->Register(CKtvPokerPlayingCard3D::TYPE_NAME, CKtvPokerPlayingCard3D::CreateWithInit);
        libzarn::CBoss::GetInstance()->SetDisplayObjectsCreator(creator);
        return true;
    }();
    return s_bDone;
}

// One table: nine seats of two hole cards on its stage and a five-card deck in a 3D scene.
struct STable {
    STable(ktvbench::CBenchHeadlessDrivers& drivers, libzarn::CAssetsManager& assets,
           const std::shared_ptr<libzarn::ITexture>& white)
        : m_drivers(drivers), m_white(white)
    {
        stage = std::make_shared<libzarn::CStage>(drivers.window.get());
        stage->SetSize(kScreenWidth, kScreenHeight);
        stage->DisableStageLayoutMode(true);
        scene = libzarn::C3DSceneDisplayObject::Create();
        scene->SetID("tableCardsScene");
        scene->SetSize(kScreenWidth, kScreenHeight);
        scene->SetFOVDegrees(90.0f);
        // From 360 units away an angle of 90 degrees reaches 360 * tan(45) = 360 units to either
        // side of the centre. That is half the 720 pixel height, so a unit on the plane z = 0,
        // where the cards lie, matches a pixel.
        scene->GetCamera().SetPosition(0, 0, kScreenHeight / 2.0f);
        stage->AddChild(scene, false);
        for (int i = 0; i < kHoleCards; ++i) {
            auto card = CKtvPokerTablePlayerCard::Create();
            card->SetDealAnimationTimeLine(&HoleTimeline());
            // i / 2 is the seat and i % 2 the card within it: seats stand 130 apart, the second
            // card 30 to the right of the first, and odd seats 300 higher. Card 3 is the second
            // card of seat 1, at x = 80 + 130 + 30 = 240, y = 500 - 300 = 200.
            card->SetPos(80 + (i / 2) * 130 + (i % 2) * 30, 500 - (i / 2 % 2) * 300);
            stage->AddChild(card, false);
            holes.push_back(card);
        }
        deck.SetNumberOfCards(5);
        CKtvObject definitions = DeckDefinitions();
        bReady = deck.Create(scene, &definitions);
        // The cards come into being inside Create, so they are reached afterwards through the
        // current set, which may be null. They get the assets manager before SetDeckId names the
        // deck, whose atlas SBench has already added under "atlas_cards_bench".
        if (const auto* set = deck.GetCurrentSet())
            for (const auto& card : set->m_vecCards)
                card->SetAssetsManager(&assets);
        deck.SetDeckId("bench");
        support = std::make_unique<libzarn::CRenderSupport>(drivers.driver.get());
    }
    ~STable()
    {
        // The render support goes first, then the stage gives up its children while the members
        // still hold the scene and the hole cards, so leaving the stage does not destroy them.
        support.reset();
        stage->RemoveChildren(0, -1, false);
    }

    // Deals every card again, playing or placed at its last frame.
    void Deal(bool animate)
    {
        deck.ClearTableCards(false);
        // The bench atlas has a region for one face, the ace of spades, so the three flop cards
        // and the hole cards all show it.
        deck.DealFlop({Str("as"), Str("as"), Str("as")}, Str(), animate, 0, -1, false);
        for (const auto& card : holes) {
            card->Clear(false, false);
            // The cards are dealt from 640, 360, the centre of the screen. Clear comes first,
            // because the same 18 objects are dealt again and again.
            card->Deal("as", {640, 360}, false, false, animate);
            for (const auto& image : {card->GetFaceImage(), card->GetBackImage()}) {
                // Both sides get the plain white texture and a size of 65 x 90 after the deal, so
                // a hole card draws real quads whichever side is up.
                image->SetTexture(m_white);
                image->SetSize(65, 90);
            }
        }
    }
    void Step()
    {
        // Frames 0, 11, 22 and so on start a new deal before the stage moves on, so the cost of
        // dealing falls into the timed step of that frame, which is then a likely candidate for
        // the worst one.
        if (nFrame++ % kFramesPerDeal == 0)
            Deal(true);
        stage->UpdateFrame(kFrameMs);
    }
    void Draw()
    {
        libzarn::CVideoDriverMetal& driver = *m_drivers.driver;
        // Without a scene nothing is drawn and the support is left untouched, so the calls below
        // can count on an open scene.
        if (!driver.BeginScene(false, false, false))
            return;
        libzarn::CRenderSupport& s = *support;
        s.StartRender();
        s.UpdateViewPort(libzarn::TRect<int>(0, 0, kScreenWidth, kScreenHeight), true);
        s.SetOrtho(0, 0, kScreenWidth, kScreenHeight);
        // The cards and the scene are rendered directly rather than through the stage. Push and
        // pop around each object keep its transform from adding to that of the next.
        for (const auto& card : holes) {
            s.PushMatrix();
            s.TransformMatrix(card.get());
            card->Render(&s, 1.0f);
            s.PopMatrix();
        }
        s.PushMatrix();
        s.TransformMatrix(scene.get());
        scene->Render(&s, 1.0f);
        s.PopMatrix();
        // Quads may still be waiting in the batch after the last object; they have to go out
        // before EndScene closes the frame.
        s.FinishQuadBatch();
        driver.EndScene();
        driver.GetView()->GetMetalLayer()->LatchPendingFrame();
    }

    // A reference: the drivers belong to SBench and must outlive the table.
    ktvbench::CBenchHeadlessDrivers& m_drivers;
    std::shared_ptr<libzarn::ITexture> m_white;
    std::shared_ptr<libzarn::CStage> stage;
    std::shared_ptr<libzarn::C3DSceneDisplayObject> scene;
    std::vector<std::shared_ptr<CKtvPokerTablePlayerCard>> holes;
    CKtvPokerCardDeck deck;
    std::unique_ptr<libzarn::CRenderSupport> support;
    long long nFrame = 0;
    bool bReady = false;
};

// The drivers, the deck atlas and the tables of one benchmark.
struct SBench {
    explicit SBench(int tables)
    {
        bReady = RegisterCreator() && drivers.bReady;
        // Leaves the list empty, so callers check bReady before they index it.
        if (!bReady)
            return;
        std::vector<unsigned char> pixels(256 * 128 * 4, 0xFF);
        white = drivers.shared->AddTexture(pixels.data(), 256, 128, libzarn::ECF_A8R8G8B8, true, false, false, false);
        bReady = white != nullptr;
        if (!bReady)
            return;
        CKtvVariant none;
        // An empty vector as definition brings no regions of its own; the two used here are added
        // by hand. Both are 64 x 90 and lie side by side inside the 256 x 128 texture, at x 0 to
        // 64 and 64 to 128.
        none.Reset(CKtvVariant::Type::VECTOR);
        auto atlas = std::make_shared<libzarn::CTextureAtlas>(white, none);
        atlas->AddRegion("bench/card-back", libzarn::TRect<int>(0, 0, 64, 90), {}, false);
        atlas->AddRegion("bench/card-as", libzarn::TRect<int>(64, 0, 128, 90), {}, false);
        assets.AddTextureAtlas("atlas_cards_bench", atlas, "bench");
        for (int i = 0; i < tables; ++i) {
            list.push_back(std::make_unique<STable>(drivers, assets, white));
            // A single table whose deck could not be created makes the whole bench unready.
            bReady = bReady && list.back()->bReady;
        }
    }

    // Members are destroyed in reverse order, so the tables in the list go first, then the
    // texture, the assets and last the drivers. The tables refer to the drivers and their cards to
    // the assets, so the list has to stay below both.
    ktvbench::CBenchHeadlessDrivers drivers{kScreenWidth, kScreenHeight};
    libzarn::CAssetsManager assets;
    std::shared_ptr<libzarn::ITexture> white;
    // Held by pointer because a table can be neither copied nor moved: it owns a unique_ptr and
    // declares its own destructor.
    std::vector<std::unique_ptr<STable>> list;
    bool bReady = false;
};

void DealFrame(benchmark::State& state)
{
    SBench bench(2);
    if (!bench.bReady) {
        state.SkipWithError("no driver");
        return;
    }
    STable& table = *bench.list[0];
    STable& at = *bench.list[1];
    // Dealt once without animation and not stepped afterwards, so the baseline pays for drawing
    // alone, while the subject pays for dealing, stepping and drawing.
    at.Deal(false);
    double worstMs = 0;
    ktvbench::RunPaired(
        state,
        [&] {
            // The subject also times itself, since a ratio over many frames would hide a single
            // slow one. The largest value seen becomes the counter and the printed verdict;
            // exactly 33 ms counts as missed.
            const auto t0 = std::chrono::steady_clock::now();
            table.Step();
            table.Draw();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worstMs = std::max(worstMs, ms);
        },
        [&] { at.Draw(); });
    state.counters["worst_frame_ms"] = worstMs;
    std::printf("deal frame: worst %.2f ms (goal under 33 ms) %s\n", worstMs, worstMs < 33.0 ? "met" : "MISSED");
}

void TimelineLoad(benchmark::State& state)
{
    std::vector<std::shared_ptr<libzarn::CTweenAnimationLimited>> wrappers;
    for (int i = 0; i < kHoleCards; ++i)
        wrappers.push_back(libzarn::CTweenAnimationLimited::Create());
    const CKtvVariant& timeline = HoleTimeline();
    // The wrappers and the copies are made once and reused, so a turn replaces the contents left
    // by the turn before instead of paying for new objects.
    std::vector<CKtvVariant> copies(kHoleCards);
    ktvbench::RunPaired(
        state,
        [&] {
            for (const auto& wrapper : wrappers)
                benchmark::DoNotOptimize(wrapper->ReplaceTweensFromDef(timeline));
        },
        [&] {
            for (CKtvVariant& copy : copies) {
                copy.CopyFrom(timeline);
                benchmark::DoNotOptimize(copy);
            }
        });
}

void FourTables(benchmark::State& state)
{
    // Tables 0 to 3 deal together; table 4 deals alone, four times per turn.
    SBench bench(5);
    if (!bench.bReady) {
        state.SkipWithError("no driver");
        return;
    }
    ktvbench::RunPaired(
        state,
        [&] {
            for (size_t i = 0; i < 4; ++i) {
                bench.list[i]->Step();
                bench.list[i]->Draw();
            }
        },
        [&] {
            for (int i = 0; i < 4; ++i) {
                bench.list[4]->Step();
                bench.list[4]->Draw();
            }
        });
}

// The table the board asks: the real table state the messages go through.
class CBoardTable : public ktvpokertest::CFakeTableModule {
public:
    CBoardTable() : CFakeTableModule("bench-board") {}
    // Hands out the table's own state, so the board container and the benchmark, which feeds
    // messages into m_state, work on the same object.
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    ktvpokerlib::CKtvPokerDataTableState m_state;
};

// Puts a message together as tags plus a payload. The board goes between quotes as a run of
// two-letter card codes, or nothing for an empty board, while data is inserted as it stands and so
// has to be JSON itself, such as "[]". The numbers of hid and tid appear again in hjid and should
// be changed together.
CKtvObject BoardMessage(const char* kind, const char* board, const char* data)
{
    CKtvObject message;
    CKtvVariant tags;
    tags.AddToVector(kind);
    message.SetParameter("tags", tags);
    const std::string payload = std::string(R"({"p":["sg000001",1,0,"AhKh"],"c":["Alva|Bruno",[1,3],[1000,1000],)") +
                                R"([0,0],[[200]],"","",")" + board + R"(",0,30,2,0,0,4,[3,0,7],2000,0,1000,0],)" +
                                R"("hid":700001,"tid":1001,"d":)" + data + "}";
    message.SetParameter("payLoad", Json(payload));
    message.SetParameter("hjid", "h700001@game.localhost/1001");
    return message;
}

void FinishedBoard(benchmark::State& state)
{
    if (!RegisterCreator()) {
        state.SkipWithError("no creator");
        return;
    }
    ktvpokertest::CDeliveringWindow window;
    auto stage = std::make_shared<libzarn::CStage>(&window);
    stage->SetSize(kScreenWidth, kScreenHeight);
    auto scene = libzarn::C3DSceneDisplayObject::Create();
    scene->SetID("tableCardsScene");
    stage->AddChild(scene, false);
    CBoardTable table;
    // Keeps a pointer to the table, which is declared before it and so is destroyed after it.
    ktvpokerlib::CKtvPokerTableCardsContainer board(&table);
    CKtvObject definitions = DeckDefinitions();
    if (!board.Create(scene, &definitions)) {
        state.SkipWithError("no board");
        return;
    }
    const CKtvObject finished =
        BoardMessage("finished", "Kd8s2hQc3s", R"([0,0,[[[1,200],[0,200]]],[[100,100]],[],[],)"
                                               R"([[1,"KhKd8s2h3s"],[0,"AhKdQc8s3s"]]])");
    const CKtvObject newHand = BoardMessage("blinds", "", "[]");
    std::vector<std::shared_ptr<CKtvPokerPlayingCard3D>> bare;
    for (int i = 0; i < 5; ++i)
        bare.push_back(CKtvPokerPlayingCard3D::Create());
    // The five codes of the finished message's board in the same order, in lower case, so both
    // sides show the same cards.
    const Str codes[] = {Str("kd"), Str("8s"), Str("2h"), Str("qc"), Str("3s")};
    ktvbench::RunPaired(
        state,
        [&] {
            stage->Lock();
            // Hands out the changes that the untimed step left pending, which puts the five cards
            // on the table. The highlight has to follow, as it needs those cards; it is skipped if
            // the state holds no tag data or no winner data.
            table.m_state.DispatchChanges();
            if (const auto tag = table.m_state.GetTagData(); tag && tag->GetFinishedWinnerData())
                board.HighlightWinningHands(tag->GetFinishedWinnerData()->GetWinningHandsData());
            stage->Unlock();
        },
        [&] {
            // The baseline takes the same lock, so the ratio does not count locking against the
            // board. The bare cards are not on the stage, and cards 0, 2 and 4 are lit while 1 and
            // 3 are not.
            stage->Lock();
            for (size_t i = 0; i < bare.size(); ++i) {
                bare[i]->SetFaceId(codes[i]);
                bare[i]->SetVisible(true);
                bare[i]->ShowCardHighlight(i % 2 == 0);
            }
            stage->Unlock();
        },
        [&] {
            // The next hand's empty board, untimed, so that every turn deals the five cards again.
            table.m_state.UpdateFromMessageData(newHand, "blinds");
            stage->Lock();
            table.m_state.DispatchChanges();
            stage->Unlock();
            for (const auto& card : bare)
                card->SetVisible(false);
            // Runs before the finished message is read in, so what the emptied board left in the
            // window is dealt with outside the timed part.
            window.Pump(board);
            window.ClearRecord();
            // The message itself is parsed by the table's state before the board hears of it.
            table.m_state.UpdateFromMessageData(finished, "finished");
        });
    stage->RemoveChildren(0, -1, false);
}

} // namespace

// With manual time the library reports the times the benchmark function sets itself, not the
// length of the loop, so untimed steps stay out of the result.
BENCHMARK(DealFrame)->Name("cards_nine_seat_deal_frame")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TimelineLoad)->Name("cards_18_timeline_loads")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FourTables)->Name("cards_four_tables_dealing")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FinishedBoard)->Name("cards_finished_board")->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The keys must equal the names given to the benchmarks above. The numbers are the highest
    // ratios of subject to baseline that meet the goals.
    return ktvbench::RunAndReport(argc, argv,
                                  {{"cards_nine_seat_deal_frame", 1.3},
                                   {"cards_18_timeline_loads", 3.0},
                                   {"cards_four_tables_dealing", 1.15},
                                   {"cards_finished_board", 3.0}});
}
