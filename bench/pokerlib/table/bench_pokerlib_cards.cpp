// The table's cards against bare baselines in the same run:
// - a nine-seat deal frame: 18 hole cards and a flop of three 3D cards off the deck, stepped 33 ms and drawn at
//   1280 x 720 on the headless Metal driver, against the same objects standing at their last frame and drawn
//   (goal 1.3x; the frame's time is printed against 33 ms), both rasterised every frame: the stand-in GPU's reuse
//   of a pass whose result its target already holds would let the standing table skip the drawing (it did: 1.5x);
// - the timelines of 18 hole-card deals loaded with ReplaceTweensFromDef, against a bare deep copy of the same
//   variants (goal 3x: the load runs under the stage lock);
// - four tables dealing at once against one table dealing four times (goal 1.15x);
// - a "finished" message of a nine-seat showdown, from the table state's events to the stage: the board container
//   places the five board cards and lights the winning hands, and each of nine seats, handed its record, turns its
//   two dealt backs face up and lights its winning cards (the message is read by the state untimed before, as the
//   next hand's deal is between turns), against the same bare calls: SetFaceId, visibility and highlight of five
//   3D cards and the face texture, face visibility and highlight visibility of 18 hole cards, and the load of the
//   three flop cards' timelines (ReplaceTweensFromDef), which a deck must load for a flop it places at once, since
//   the timelines' last frames are where the cards lie (goal 3x). The test table stood in for the table's
//   spectating and replay reads by copying all its parameters for each (3.7 % of the case's samples, where the
//   table reads the one field under its lock and is never a replayer); the bench's table now answers as the table
//   does. With that and a card
//   code's two characters checked before its comparisons with the words "unknown" and "none", 2.78-2.84x against
//   2.96-3.09x in the same alternated runs, pinned and unpinned at load 12-17. What is left (perf, the timed
//   half alone): the flop's deal 39 % (its three timelines' loads 22 %, the bare's too), the seats' hole cards 23 %
//   (faces, flips, face-down rules), the winners' highlights 11 %, the turn and river 8.5 %.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bench/PairedRatio.h"
#include "bench/support/CBenchHeadlessDrivers.h"
#include <standin/gpu/MetalLayer.h>
#include <standin/gpu/RenderCommandEncoder.h>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/displayobj/animations/CTweenAnimationLimited.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/scene3d/C3DSceneDisplayObject.h"
#include "framework/platform/metal/LibZarneloMetalView.h"
#include "framework/render/CRenderSupport.h"
#include "framework/stage/CStage.h"
#include "pokerlib/displayobject/cards/CKtvPokerPlayingCard3D.h"
#include "pokerlib/table/cards/CKtvPokerCardDeck.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatHoleCards.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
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
constexpr int kFramesPerDeal = kTimelineMs / kFrameMs + 2;

CKtvVariant Json(const std::string& text)
{
    ktvdefparser::CKtvDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

const CKtvVariant& HoleTimeline()
{
    static const CKtvVariant s_timeline = Json(R"([{"time":0,"card_y":40,"fliprotation":0,"alpha":0},
        {"time":150,"alpha":1},{"time":300,"card_y":0,"fliprotation":180}])");
    return s_timeline;
}

std::string FlopTimeline(int x)
{
    return R"([{"time":0,"x":0,"y":250,"rotationy":180},{"time":300,"x":)" + std::to_string(x) +
           R"(,"y":0,"rotationy":0}])";
}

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
        scene->GetCamera().SetPosition(0, 0, kScreenHeight / 2.0f);
        stage->AddChild(scene, false);
        for (int i = 0; i < kHoleCards; ++i) {
            auto card = CKtvPokerTablePlayerCard::Create();
            card->SetDealAnimationTimeLine(&HoleTimeline());
            card->SetPos(80 + (i / 2) * 130 + (i % 2) * 30, 500 - (i / 2 % 2) * 300);
            stage->AddChild(card, false);
            holes.push_back(card);
        }
        deck.SetNumberOfCards(5);
        CKtvObject definitions = DeckDefinitions();
        bReady = deck.Create(scene, &definitions);
        if (const auto* set = deck.GetCurrentSet())
            for (const auto& card : set->m_vecCards)
                card->SetAssetsManager(&assets);
        deck.SetDeckId("bench");
        support = std::make_unique<libzarn::CRenderSupport>(drivers.driver.get());
    }
    ~STable()
    {
        support.reset();
        stage->RemoveChildren(0, -1, false);
    }

    // Deals every card again, playing or placed at its last frame.
    void Deal(bool animate)
    {
        deck.ClearTableCards(false);
        deck.DealFlop({Str("as"), Str("as"), Str("as")}, Str(), animate, 0, -1, false);
        for (const auto& card : holes) {
            card->Clear(false, false);
            card->Deal("as", {640, 360}, false, false, animate);
            for (const auto& image : {card->GetFaceImage(), card->GetBackImage()}) {
                image->SetTexture(m_white);
                image->SetSize(65, 90);
            }
        }
    }
    void Step()
    {
        if (nFrame++ % kFramesPerDeal == 0)
            Deal(true);
        stage->UpdateFrame(kFrameMs);
    }
    void Draw()
    {
        libzarn::CVideoDriverMetal& driver = *m_drivers.driver;
        if (!driver.BeginScene(false, false, false))
            return;
        libzarn::CRenderSupport& s = *support;
        s.StartRender();
        s.UpdateViewPort(libzarn::TRect<int>(0, 0, kScreenWidth, kScreenHeight), true);
        s.SetOrtho(0, 0, kScreenWidth, kScreenHeight);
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
        s.FinishQuadBatch();
        driver.EndScene();
        driver.GetView()->GetMetalLayer()->LatchPendingFrame();
    }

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
        if (!bReady)
            return;
        std::vector<unsigned char> pixels(256 * 128 * 4, 0xFF);
        white = drivers.shared->AddTexture(pixels.data(), 256, 128, libzarn::ECF_A8R8G8B8, true, false, false, false);
        bReady = white != nullptr;
        if (!bReady)
            return;
        CKtvVariant none;
        none.Reset(CKtvVariant::Type::VECTOR);
        auto atlas = std::make_shared<libzarn::CTextureAtlas>(white, none);
        atlas->AddRegion("bench/card-back", libzarn::TRect<int>(0, 0, 64, 90), {}, false);
        // Every face shares one region of the white texture.
        for (const char rank : std::string("23456789tjqka"))
            for (const char suit : std::string("cdhs"))
                atlas->AddRegion(Str(std::string("bench/card-") + rank + suit), libzarn::TRect<int>(64, 0, 128, 90),
                                 {}, false);
        assets.AddTextureAtlas("atlas_cards_bench", atlas, "bench");
        for (int i = 0; i < tables; ++i) {
            list.push_back(std::make_unique<STable>(drivers, assets, white));
            bReady = bReady && list.back()->bReady;
        }
    }

    ktvbench::CBenchHeadlessDrivers drivers{kScreenWidth, kScreenHeight};
    libzarn::CAssetsManager assets;
    std::shared_ptr<libzarn::ITexture> white;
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
    at.Deal(false);
    double worstMs = 0;
    // Both frames rasterised: the stand-in GPU would otherwise not draw the standing table again, its target
    // already holding that pass's result, while every frame of the deal must be drawn.
    const bool bReuse = standin::gpu::FrameReuseEnabled();
    standin::gpu::SetFrameReuseEnabled(false);
    ktvbench::RunPaired(
        state,
        [&] {
            const auto t0 = std::chrono::steady_clock::now();
            table.Step();
            table.Draw();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worstMs = std::max(worstMs, ms);
        },
        [&] { at.Draw(); });
    standin::gpu::SetFrameReuseEnabled(bReuse);
    state.counters["worst_frame_ms"] = worstMs;
    std::printf("deal frame: worst %.2f ms (goal under 33 ms) %s\n", worstMs, worstMs < 33.0 ? "met" : "MISSED");
}

void TimelineLoad(benchmark::State& state)
{
    std::vector<std::shared_ptr<libzarn::CTweenAnimationLimited>> wrappers;
    for (int i = 0; i < kHoleCards; ++i)
        wrappers.push_back(libzarn::CTweenAnimationLimited::Create());
    const CKtvVariant& timeline = HoleTimeline();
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

// The table the board and the seats ask: the real table state the messages go through, winning hands lit.
class CBoardTable : public ktvpokertest::CFakeTableModule {
public:
    CBoardTable() : CFakeTableModule("bench-board")
    {
        CKtvVariant settings;
        settings.Reset(CKtvVariant::Type::MAP);
        settings.AddToMap("highlightWinningHand", CKtvVariant(true));
        m_settings.Update(&settings);
    }
    ktvpokerlib::CKtvPokerTableSettingsCache* GetCachedSettings() override { return &m_settings; }
    ktvpokerlib::CKtvPokerDataTableState* GetCurrentTableState() override { return &m_state; }
    // As the table answers them: the spectating flag read alone under the parameters' lock, never a replayer (the
    // test table copies all its parameters for each, a cost of the stand-in that no table pays).
    bool IsSpectatingTable() override
    {
        std::lock_guard<std::mutex> lock(m_mtxParameters);
        return m_bRailing;
    }
    bool IsReplayerTable() override { return false; }
    ktvpokerlib::CKtvPokerTableSettingsCache m_settings;
    ktvpokerlib::CKtvPokerDataTableState m_state;

private:
    std::mutex m_mtxParameters;
    bool m_bRailing = false;
};

constexpr int kSeats = 9;
// The seats of the finished hand hold what their cards need: a root, its fadeable group and the plate; each seat
// owns its two hole cards.
constexpr const char* kSeatCommon = R"([{}, {"childrenPatterns": {"fadeableGroup": "0", "playerPlateImage": "0/0"}}])";
constexpr const char* kSeatEntry =
    R"({"handCardsOwner": true, "cards": {"avatar_left_aligned": [{"pos": [0, 0]}, {"pos": [30, 0]}]}})";
// The showdown: every seat's hand, the board, and three winners of a main and two side pots.
constexpr const char* kHands = "ahkh|qsqd|jcjd|tc9c|8h8d|7s6s|5c5d|4h3h|2c2d";
constexpr const char* kBoard = "kd8s2hqc3s";
constexpr const char* kWinners = R"([[0,"ahkhkdqc8s"],[1,"qsqdqckd8s"],[4,"8h8d8skdqc"]])";

// A nine-seat hand message: "blinds" deals every opponent two backs, "finished" shows every hand and the board.
CKtvObject HandMessage(const char* kind, unsigned hand, bool showdown)
{
    CKtvObject message;
    CKtvVariant tags;
    tags.AddToVector(kind);
    message.SetParameter("tags", tags);
    const std::string cards = showdown ? kHands : "ahkh|xxxx|xxxx|xxxx|xxxx|xxxx|xxxx|xxxx|xxxx";
    const std::string data = showdown ? std::string(R"([0,0,[[[0,900]],[[1,400]],[[4,200]]],[[100,100,100]],[],[],)") +
                                            kWinners + "]"
                                      : std::string("[]");
    const std::string payload =
        std::string(R"({"p":["sg000001",0,0,"AhKh"],"c":["p0|p1|p2|p3|p4|p5|p6|p7|p8",[1,1,1,1,1,1,1,1,1],)") +
        R"([1000,1000,1000,1000,1000,1000,1000,1000,1000],[0,0,0,0,0,0,0,0,0],[[200]],")" + cards + R"(","",")" +
        (showdown ? kBoard : "") + R"(",0,30,2,0,0,)" + (showdown ? "4" : "0") +
        R"(,[0,0,0,0,0,0,0,0,0],2000,0,1000,0],"hid":)" + std::to_string(hand) + R"(,"tid":1001,"d":)" + data + "}";
    message.SetParameter("payLoad", Json(payload));
    message.SetParameter("hjid", "h" + std::to_string(hand) + "@game.localhost/1001");
    return message;
}

// Nine seats of hole cards and the board on one stage, fed by the table's state as the table feeds them.
struct SFinishedTable : libzarn::IWindowMessageCallback {
    explicit SFinishedTable(libzarn::CAssetsManager& assets)
    {
        stage = std::make_shared<libzarn::CStage>(&window);
        stage->SetSize(kScreenWidth, kScreenHeight);
        auto scene = libzarn::C3DSceneDisplayObject::Create();
        scene->SetID("tableCardsScene");
        stage->AddChild(scene, false);
        CKtvObject deckDefinitions = DeckDefinitions();
        bReady = board.Create(scene, &deckDefinitions);
        if (CKtvPokerCardDeck* deck = board.GetCardDeck(); deck && deck->GetCurrentSet()) {
            for (const auto& card : deck->GetCurrentSet()->m_vecCards)
                card->SetAssetsManager(&assets);
            deck->SetDeckId("bench");
        }
        const CKtvVariant common = Json(kSeatCommon);
        for (int n = 0; n < kSeats; ++n) {
            auto root = libzarn::CFrameLayout::Create();
            root->SetID(("tablePlayerPos" + std::to_string(n)).c_str());
            root->SetPos(80 + n * 130, n % 2 ? 200 : 500);
            auto group = libzarn::CFrameLayout::Create();
            group->AddChild(libzarn::CImage::Create(), false);
            root->AddChild(group, false);
            stage->AddChild(root, false);
            auto seat = std::make_unique<ktvpokerlib::CKtvPokerTablePlayerContainer>(&table);
            seat->SetCommonConfig(common);
            bReady = seat->Create(root, &seatDefinitions) && bReady;
            seat->SetLocalIndex(n);
            bReady = seat->Configure(kSeats, Json(kSeatEntry)) && bReady;
            seats.push_back(std::move(seat));
        }
        for (unsigned hand : {700001u, 700002u})
            hands.push_back({HandMessage("blinds", hand, false), HandMessage("finished", hand, true)});
    }
    ~SFinishedTable() override
    {
        seats.clear();
        stage->RemoveChildren(0, -1, false);
    }
    // What the window's message thread does with the cards' posts: every seat and the board hear them.
    int OnMessage(libzarn::IDisplayObject* target, int id, const CKtvVariant& value) override
    {
        for (const auto& seat : seats)
            seat->OnMessage(target, id, value);
        board.OnMessage(target, id, value);
        return MESSAGE_PASSED_ON;
    }
    // The table's work on a message its state has read: the board's event, the board's winning hands, then every
    // seat handed its record.
    void Apply()
    {
        stage->Lock();
        table.m_state.DispatchChanges();
        if (const auto tag = table.m_state.GetTagData(); tag && tag->GetFinishedWinnerData())
            board.HighlightWinningHands(tag->GetFinishedWinnerData()->GetWinningHandsData());
        for (const auto& seat : seats)
            seat->OnPlayerDataChangedNotify(table.m_state.GetPlayerData(seat->GetLocalIndex()));
        stage->Unlock();
    }
    // The next hand dealt (two backs per opponent, an empty board) and its result read by the state, untimed.
    void DealNextHand()
    {
        const auto& [blinds, finished] = hands[nHand++ % hands.size()];
        table.m_state.UpdateFromMessageData(blinds, "blinds");
        for (const auto& seat : seats)
            seat->StartNewHand();
        Apply();
        window.Pump(*this);
        window.ClearRecord();
        table.m_state.UpdateFromMessageData(finished, "finished");
    }

    // True when the dealt hand shows the opponents' backs, and the applied result every face and the winners' lit.
    bool ShowsDealtHand() const
    {
        for (size_t n = 1; n < seats.size(); ++n)
            for (const auto& card : seats[n]->GetHoleCards()->GetCards())
                if (card->GetCardId() != Str(CKtvPokerTablePlayerCard::CARD_UNKNOWN))
                    return false;
        return board.GetCardDeck()->GetCardsNumberDealtOnTable() == 0;
    }
    bool ShowsShowdown(const bool (&lit)[kHoleCards]) const
    {
        const std::string hands(kHands);
        for (size_t i = 0; i < static_cast<size_t>(kHoleCards); ++i) {
            const auto& cards = seats[i / 2]->GetHoleCards()->GetCards();
            if (cards.size() != 2)
                return false;
            const auto& card = *cards[i % 2];
            if (card.GetCardId() != Str(hands.substr(i / 2 * 5 + i % 2 * 2, 2)) || card.GetFlipRotation() != 180.0f ||
                card.GetHighlightImage()->GetVisible() != lit[i])
                return false;
        }
        return board.GetCardDeck()->GetCardsNumberDealtOnTable() == 5;
    }

    ktvpokertest::CDeliveringWindow window;
    std::shared_ptr<libzarn::CStage> stage;
    CBoardTable table;
    CKtvObject seatDefinitions;
    ktvpokerlib::CKtvPokerTableCardsContainer board{&table};
    std::vector<std::unique_ptr<ktvpokerlib::CKtvPokerTablePlayerContainer>> seats;
    std::vector<std::pair<CKtvObject, CKtvObject>> hands;
    size_t nHand = 0;
    bool bReady = false;
};

// The bare calls that put the same showdown on the stage: each board card's face, visibility and highlight, and
// each hole card's face texture, face visibility and highlight visibility.
struct SBareShowdown {
    explicit SBareShowdown(libzarn::CAssetsManager& assets)
    {
        for (size_t i = 0; i < 5; ++i) {
            auto card = CKtvPokerPlayingCard3D::Create();
            card->SetAssetsManager(&assets);
            card->SetDeckId("bench");
            board.push_back(card);
            boardCodes.push_back(Str(std::string(kBoard, i * 2, 2)));
        }
        const std::string hands(kHands);
        for (int i = 0; i < kHoleCards; ++i) {
            holeFaces.push_back("bench/card-" + hands.substr(static_cast<size_t>(i / 2) * 5 + (i % 2) * 2, 2));
            holes.push_back({libzarn::CImage::Create(), libzarn::CImage::Create()});
        }
        CKtvVariant animations;
        DeckDefinitions().GetParameter("defTable3dCardsAnimations", animations);
        for (const char* pszKey : {"flopCard0", "flopCard1", "flopCard2"}) {
            flopWrappers.push_back(libzarn::CTweenAnimationLimited::Create());
            flopTimelines.emplace_back();
            if (const CKtvVariant* pTimeline = animations.GetFromMap(pszKey))
                flopTimelines.back().CopyFrom(*pTimeline);
        }
    }
    void Show()
    {
        for (size_t i = 0; i < flopWrappers.size(); ++i)
            benchmark::DoNotOptimize(flopWrappers[i]->ReplaceTweensFromDef(flopTimelines[i]));
        for (size_t i = 0; i < board.size(); ++i) {
            board[i]->SetFaceId(boardCodes[i]);
            board[i]->SetVisible(true);
            board[i]->ShowCardHighlight(boardLit[i]);
        }
        for (size_t i = 0; i < holes.size(); ++i) {
            holes[i].first->SetTexture(holeFaces[i]);
            holes[i].first->SetVisible(true);
            holes[i].second->SetVisible(holeLit[i]);
        }
    }
    // Back to the dealt hand, so that every turn shows the faces again.
    void Hide()
    {
        for (const auto& card : board) {
            card->SetFaceId(Str());
            card->SetVisible(false);
            card->ShowCardHighlight(false);
        }
        for (const auto& [face, highlight] : holes) {
            face->SetTexture(std::string("bench/card-back"));
            face->SetVisible(false);
            highlight->SetVisible(false);
        }
    }

    std::vector<std::shared_ptr<CKtvPokerPlayingCard3D>> board;
    std::vector<Str> boardCodes;
    std::vector<std::shared_ptr<libzarn::CTweenAnimationLimited>> flopWrappers;
    std::vector<CKtvVariant> flopTimelines;
    // The cards the winners' hands name: kd, 8s and qc of the board, both cards of seats 0, 1 and 4.
    const bool boardLit[5] = {true, true, false, true, false};
    const bool holeLit[kHoleCards] = {true, true, true, true, false, false, false, false, true,
                                      true, false, false, false, false, false, false, false, false};
    std::vector<std::string> holeFaces;
    std::vector<std::pair<std::shared_ptr<libzarn::CImage>, std::shared_ptr<libzarn::CImage>>> holes;
};

void FinishedBoard(benchmark::State& state)
{
    SBench bench(0);
    if (!bench.bReady) {
        state.SkipWithError("no driver");
        return;
    }
    SFinishedTable table(bench.assets);
    if (!table.bReady) {
        state.SkipWithError("no board or seats");
        return;
    }
    SBareShowdown bare(bench.assets);
    // One hand untimed first: the path measured must turn every card and light the winners'.
    table.DealNextHand();
    const bool bDealt = table.ShowsDealtHand();
    table.Apply();
    if (!bDealt || !table.ShowsShowdown(bare.holeLit)) {
        state.SkipWithError("the showdown did not reach the cards");
        return;
    }
    ktvbench::RunPaired(
        state, [&] { table.Apply(); },
        [&] {
            table.stage->Lock();
            bare.Show();
            table.stage->Unlock();
        },
        [&] {
            table.DealNextHand();
            bare.Hide();
        });
}

} // namespace

BENCHMARK(DealFrame)->Name("cards_nine_seat_deal_frame")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TimelineLoad)->Name("cards_18_timeline_loads")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FourTables)->Name("cards_four_tables_dealing")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FinishedBoard)->Name("cards_finished_board")->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ktvbench::RunAndReport(argc, argv,
                                  {{"cards_nine_seat_deal_frame", 1.3},
                                   {"cards_18_timeline_loads", 3.0},
                                   {"cards_four_tables_dealing", 1.15},
                                   {"cards_finished_board", 3.0}});
}
