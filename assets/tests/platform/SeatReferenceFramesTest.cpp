// The reference frames of the cash table's nine seats, each bound by the real seat container to the bundle's seat
// (its plate, sit-out icon, low big-blind warning, disconnected icon, emote slot and hole-card places, by the
// bundle's common and nine-seat configuration). One shows a seat in each state: the hero in play with the warning,
// in play, folded, sitting out, all-in, empty, sitting in, waiting for the big blind and dealt out; every plate is
// also checked against the frame of the plates as designed (full, at 0.7 over the felt, or gone). The other deals
// hole cards of the bundle's classic deck into the seats: the hero's ace with the second card face down, opponents'
// backs, shown hands, cards under the plates of the seats along the top, none for a folded or empty seat; each card
// is also checked by its colour. Compared
// within 2 per channel as the other screens; KTV_UPDATE_REFERENCE_FRAMES=1 rewrites the committed images. A third
// frame shows the hero's folded faces after a fold, a fourth the reveal eye over the hero's face-down card, a fifth
// the opponents' time-bank countdowns and a disconnected icon in the seats' status rows. The next two are a nine-seat
// cash table's seats fed by the real table state from the server's messages: seated after a table update (names,
// stacks, the dealer button, one player sitting out) and after the deal (the hero's cards, the opponents' backs, the
// blinds' bets); a last one adds the table's board and pots and shows the showdown (the board of five, a main and a
// side pot, three hands shown).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/tests/platform/support/CScreenRun.h"
#include "assets/tests/support/CBundleDefinitions.h"
#include "assets/tests/support/CReferenceFrameCheck.h"
#include "assets/tests/support/CReferenceImage.h"
#include "client/factory/CTalvekDisplayObjectFactories.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/cards/CKtvPokerTableCardsContainer.h"
#include "pokerlib/table/cards/CKtvPokerTablePlayerCard.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackMainPot.h"
#include "pokerlib/table/chips/CKtvPokerTableChipStackSidePot.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/player/CMttTablePlayerContainer.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatHoleCards.h"
#include "pokerlib/table/seats/CKtvPokerTableSeatTimers.h"
#include "pokerlib/table/state/CKtvPokerTableTagData.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/tests/support/CFakeTextureServices.h"
#include "pokerlib/tests/table/mtt/support/JpPkoLevelAnimations.h"
#include "pokerlib/tests/table/seats/support/CSeatsStageFixture.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"
#include "shared/variant/CKtvObject.h"

namespace {

using ktvbundletest::CScreenRun;
using ktvbundletest::SRgbaFrame;
using libzarn::IStage;
using namespace ktvpokerlib;

using ktvbundletest::definitions::CASH_TABLE;
constexpr int SEATS = 9;
constexpr int PLATE_WIDTH = 150;
constexpr int PLATE_HEIGHT = 45;
// The seats' corners on the game stage, as the bundle's table places them.
constexpr int SEAT_X[SEATS] = {565, 275, 87, 87, 313, 817, 1043, 1043, 855};
constexpr int SEAT_Y[SEATS] = {578, 540, 416, 216, 90, 90, 216, 416, 540};
// The first square of the status row inside the bundle's seat, where the sit-out icon shows.
constexpr int ICON_X = 126;
constexpr int ICON_Y = 14;
constexpr int ICON_SIZE = 16;

struct SSeatCase {
    const char* pszWhat;
    int nStatus;
    bool bHero;
    bool bDrawn;   // the seat's plate is drawn at all
    bool bDimmed;  // the plate at 0.7 over the table
    bool bSitOut;  // the sit-out icon shows
};

const SSeatCase SEAT_CASES[SEATS] = {
    {"hero in play with the warning", POKER_TABLE_PLAYER_STATUS_IN_PLAY, true, true, false, false},
    {"in play", POKER_TABLE_PLAYER_STATUS_IN_PLAY, false, true, false, false},
    {"folded", POKER_TABLE_PLAYER_STATUS_FOLDED, false, true, true, false},
    {"sitting out", POKER_TABLE_PLAYER_STATUS_SITTING_OUT, false, true, true, true},
    {"all-in", POKER_TABLE_PLAYER_STATUS_ALL_IN, false, true, false, false},
    {"empty", POKER_TABLE_PLAYER_STATUS_NO_PLAYER, false, false, false, false},
    {"sitting in", POKER_TABLE_PLAYER_STATUS_SITTING_IN, false, true, true, false},
    {"waiting for the big blind", POKER_TABLE_PLAYER_STATUS_WAITING_FOR_BB, false, true, true, false},
    {"dealt out", POKER_TABLE_PLAYER_STATUS_DEAL_OUT, false, true, true, false},
};

CKtvObject& TableDefinitions()
{
    static CKtvObject s_definitions;
    s_definitions = ktvbundletest::CBundleDefinitions::Load(CASH_TABLE);
    return s_definitions;
}

// The bundle's configuration of seat n at a nine-seat table, or an empty map.
CKtvVariant SeatConfig(CKtvObject& definitions, int n)
{
    CKtvVariant variables;
    definitions.GetParameter("variables", variables);
    const CKtvVariant* pAll = dbread::Find(variables, "playerSeatConfig");
    const CKtvVariant* pNine = pAll ? dbread::Find(*pAll, "9") : nullptr;
    const CKtvVariant* pSeat = dbread::IsVector(pNine) ? dbread::At(*pNine, static_cast<size_t>(n)) : nullptr;
    return pSeat ? *pSeat : ktvpokertest::ParseTableJson("{}");
}

// The bundle's configuration every seat shares.
CKtvVariant SeatCommon(CKtvObject& definitions)
{
    CKtvVariant variables;
    definitions.GetParameter("variables", variables);
    const CKtvVariant* pCommon = dbread::Find(variables, "playerCommonConfig");
    return pCommon ? *pCommon : ktvpokertest::ParseTableJson("{}");
}

// Seat n bound to the bundle's "tablePlayerPos<n>", its player seated in play and then given the status (and the
// hole cards, when there are any) at once, as while restoring, so that no fade or deal is waited for.
std::unique_ptr<CKtvPokerTablePlayerContainer> MakeSeat(IStage& stage, ktvpokertest::CSeatsTable& table, int n,
                                                        int nStatus, bool bHero,
                                                        const std::vector<TKtvString<char>>& vecCards = {})
{
    auto spRoot = stage.GetDisplayObjectPtr("tablePlayerPos" + std::to_string(n));
    EXPECT_TRUE(spRoot) << "seat " << n;
    if (!spRoot)
        return nullptr;
    auto upSeat = std::make_unique<CKtvPokerTablePlayerContainer>(&table);
    upSeat->SetCommonConfig(SeatCommon(TableDefinitions()));
    EXPECT_TRUE(upSeat->Create(spRoot, &TableDefinitions())) << "seat " << n;
    upSeat->SetLocalIndex(n);
    upSeat->Configure(SEATS, SeatConfig(TableDefinitions(), n));
    auto spPlayer = std::make_shared<CKtvPokerTableDataPlayerState>(n);
    upSeat->SetDataRestoringFlag(true);
    ktvpokertest::UpdateSeatRecord(*spPlayer, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "ann", 5000, 0, bHero);
    upSeat->OnPlayerDataChangedNotify(spPlayer);
    ktvpokertest::UpdateSeatRecord(*spPlayer, nStatus, "ann", 5000, 0, bHero);
    if (!vecCards.empty())
        spPlayer->UpdateCards(vecCards);
    upSeat->OnPlayerDataChangedNotify(spPlayer);
    upSeat->SetDataRestoringFlag(false);
    return upSeat;
}

std::unique_ptr<CKtvPokerTablePlayerContainer> MakeStateSeat(IStage& stage, ktvpokertest::CSeatsTable& table, int n)
{
    const SSeatCase& c = SEAT_CASES[n];
    auto upSeat = MakeSeat(stage, table, n, c.nStatus, c.bHero);
    if (upSeat && c.bHero)
        upSeat->ShowLowBBWarning(true);
    return upSeat;
}

struct SRgb {
    int r = 0, g = 0, b = 0;
};

SRgb At(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
}

// The colour of a layer at 0.7 over the table.
SRgb Dimmed(const SRgb& layer, const SRgb& table)
{
    return {(7 * layer.r + 3 * table.r) / 10, (7 * layer.g + 3 * table.g) / 10, (7 * layer.b + 3 * table.b) / 10};
}

bool Near(const SRgb& a, const SRgb& b)
{
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

std::string RgbText(const SRgb& c)
{
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

// The committed frame of the nine plates as designed, without players, when it has the size of the frame drawn.
bool ReadDesignedPlates(const SRgbaFrame& drawn, SRgbaFrame& empty)
{
    return ktvbundletest::CReferenceImage::Read(std::string(KTV_REFERENCE_DIR) + "/table-seat-plates.png",
                                                empty.width, empty.height, empty.rgba) &&
           empty.width == drawn.width && empty.height == drawn.height;
}

// The cash table's game and layout stages, with the classic deck's textures when the frame deals cards.
CScreenRun::SScreen TableScreen(bool bDeck);

// Shows the felt the seats sit on.
void ShowFelt(IStage& stage)
{
    stage.GetDisplayObject(std::string("pokerTableGameStageMainContainer"))->SetVisible(true);
    stage.GetDisplayObject(std::string("gameGroup"))->SetVisible(true);
}

TEST(SeatReferenceFrames, NineSeatsEachInItsState)
{
    static ktvpokertest::CSeatsTable s_table;
    static std::vector<std::unique_ptr<CKtvPokerTablePlayerContainer>> s_seats;
    CScreenRun::SScreen screen = TableScreen(false);
    screen.fnPrepare = [](IStage& stage) {
        ShowFelt(stage);
        for (int n = 0; n < SEATS; ++n)
            s_seats.push_back(MakeStateSeat(stage, s_table, n));
    };
    // The seats go while their stage and its video driver still live: their filters give their buffers back to it.
    screen.fnRelease = [](IStage&) { s_seats.clear(); };
    SRgbaFrame frame;
    ktvbundletest::CReferenceFrameCheck::Check("table-seat-states", screen, frame);
    if (frame.rgba.empty())
        return;
    // The designed plates frame shows every plate at full strength.
    SRgbaFrame emptyFrame;
    ASSERT_TRUE(ReadDesignedPlates(frame, emptyFrame));
    for (int n = 0; n < SEATS; ++n) {
        const SSeatCase& c = SEAT_CASES[n];
        // The plate's middle, away from the icon, and the table just left of the seat at the same height (the felt
        // changes only from top to bottom).
        const int x = SEAT_X[n] + PLATE_WIDTH / 2 + 20, y = SEAT_Y[n] + PLATE_HEIGHT / 2;
        const SRgb table = At(frame.rgba, frame.width, SEAT_X[n] - 6, y);
        const SRgb plate = At(emptyFrame.rgba, emptyFrame.width, x, y);
        const SRgb drawn = At(frame.rgba, frame.width, x, y);
        if (c.bHero) {
            // The red-tinted warning over the dark plate: red well above green and blue, where the plate is bluish.
            EXPECT_TRUE(drawn.r >= drawn.g + 8 && drawn.r >= drawn.b + 8)
                << c.pszWhat << ": the warning covers the plate, " << RgbText(drawn);
        } else {
            const SRgb expected = !c.bDrawn ? table : c.bDimmed ? Dimmed(plate, table) : plate;
            EXPECT_TRUE(Near(drawn, expected)) << c.pszWhat << ": " << RgbText(drawn) << ", expected " << RgbText(expected);
        }
        const SRgb icon = At(frame.rgba, frame.width, SEAT_X[n] + ICON_X + ICON_SIZE / 2, SEAT_Y[n] + ICON_Y +
                                                                                              ICON_SIZE / 2);
        EXPECT_EQ(icon.r + icon.g + icon.b > 3 * 180, c.bSitOut) << c.pszWhat << ": the sit-out icon, " << RgbText(icon);
    }
}

// ----- Hole cards -----

// What a card of the deck shows at one point of it: the face's white ground or the back's dark blue.
enum class eCardLook { NONE, FACE, BACK };

struct SCardsCase {
    const char* pszWhat;
    int nStatus;
    bool bHero;
    std::vector<TKtvString<char>> vecCards;
    eCardLook arrLooks[2];
    bool bBelow; // the seat's cards lie under its plate
};

const std::vector<SCardsCase>& CardsCases()
{
    using L = eCardLook;
    constexpr int IN_PLAY = POKER_TABLE_PLAYER_STATUS_IN_PLAY;
    static const std::vector<SCardsCase> s_cases = {
        {"the hero's ace with the second card face down", IN_PLAY, true, {"ah", "kd"}, {L::FACE, L::BACK}, false},
        {"an opponent's cards", IN_PLAY, false, {"unknown", "unknown"}, {L::BACK, L::BACK}, false},
        {"a folded seat", POKER_TABLE_PLAYER_STATUS_FOLDED, false, {"none", "none"}, {L::NONE, L::NONE}, false},
        {"an opponent's cards on the left", IN_PLAY, false, {"unknown", "unknown"}, {L::BACK, L::BACK}, false},
        {"a top seat's cards", IN_PLAY, false, {"unknown", "unknown"}, {L::BACK, L::BACK}, true},
        {"a top seat's shown hand", IN_PLAY, false, {"qs", "jh"}, {L::FACE, L::FACE}, true},
        {"an opponent's cards on the right", IN_PLAY, false, {"unknown", "unknown"}, {L::BACK, L::BACK}, false},
        {"an all-in hand shown", POKER_TABLE_PLAYER_STATUS_ALL_IN, false, {"tc", "9c"}, {L::FACE, L::FACE}, false},
        {"an empty seat", POKER_TABLE_PLAYER_STATUS_NO_PLAYER, false, {}, {L::NONE, L::NONE}, false},
    };
    return s_cases;
}

// A table that deals the hero's second card face down after an ace.
class CFaceDownTable : public ktvpokertest::CSeatsTable {
public:
    int32_t GetDealHeroHandCardsFaceDownMode() override { return 2; }
};

// The two cards' places in the seat, as the bundle lays out two hole cards, and their size (a 64 x 88 card at 0.6).
constexpr int CARD_X[2] = {35, 77};
constexpr int CARD_Y_ABOVE = -40;
constexpr int CARD_Y_BELOW = 44;
constexpr double CARD_SCALE = 0.6;
// A point of the card right of its pip and clear of its corners: white on every face, the pattern on the back.
constexpr int CARD_PROBE_X = 56;
constexpr int CARD_PROBE_Y = 24;

// The texture services' current deck: the bundle's user setting names "classic".
class CClassicDeckTextures : public ktvpokertest::CFakeTextureServices {
public:
    TKtvString<char> GetCurrentCardsDeckId() override { return "classic"; }
};

// The classic deck's atlas record of the texture services, its files as the assets manager takes them.
CKtvVariant ClassicDeckTextures()
{
    CKtvObject startup = ktvbundletest::CBundleDefinitions::Load("app:/assets/startup/startup.rdf.bin");
    CKtvVariant services;
    startup.GetParameter("appServices", services);
    const CKtvVariant* pBlock = dbread::Find(services, "texturesService");
    const CKtvVariant* pDecks = pBlock ? dbread::Find(*pBlock, "defCardsAtlases") : nullptr;
    CKtvVariant list;
    list.Reset(CKtvVariant::Type::VECTOR);
    for (size_t i = 0; i < dbread::VectorSize(pDecks); ++i) {
        const CKtvVariant* pDeck = dbread::At(*pDecks, i);
        if (dbread::String(dbread::Find(*pDeck, "id")) != "atlas_cards_classic")
            continue;
        CKtvVariant deck;
        deck.Reset(CKtvVariant::Type::MAP);
        deck.AddToMap("id", CKtvVariant("atlas_cards_classic"));
        deck.AddToMap("file", CKtvVariant("app:/" + std::string(dbread::String(dbread::Find(*pDeck, "file")))));
        deck.AddToMap("atlas", CKtvVariant("app:/" + std::string(dbread::String(dbread::Find(*pDeck, "atlas")))));
        CKtvVariant mipmaps;
        mipmaps.Reset(CKtvVariant::Type::VECTOR);
        const CKtvVariant* pMipmaps = dbread::Find(*pDeck, "mipmaps");
        for (size_t k = 0; k < dbread::VectorSize(pMipmaps); ++k)
            mipmaps.AddToVector(CKtvVariant("app:/" + std::string(dbread::String(dbread::At(*pMipmaps, k)))));
        deck.AddToMap("mipmaps", mipmaps);
        deck.AddToMap("smoothing", CKtvVariant(true));
        list.AddToVector(deck);
    }
    return list;
}

CScreenRun::SScreen TableScreen(bool bDeck)
{
    // As the client's application does before it runs: the library's own display objects (the bets' and pots'
    // towers among them) join the factories before the screen registers what it finds there.
    CTalvekDisplayObjectFactories::RegisterBuiltDisplayObjects();
    CScreenRun::SScreen screen;
    screen.strDefinition = CASH_TABLE;
    screen.vecLayoutKeys = {"stageGameLandscape", "stageUILayoutLandscape"};
    if (bDeck)
        screen.varMoreTextures = ClassicDeckTextures();
    return screen;
}

SRgb CardProbe(const SRgbaFrame& frame, int nSeat, int nCard, bool bBelow)
{
    const int x = SEAT_X[nSeat] + CARD_X[nCard] + static_cast<int>(CARD_PROBE_X * CARD_SCALE);
    const int y = SEAT_Y[nSeat] + (bBelow ? CARD_Y_BELOW : CARD_Y_ABOVE) + static_cast<int>(CARD_PROBE_Y * CARD_SCALE);
    return At(frame.rgba, frame.width, x, y);
}

TEST(SeatReferenceFrames, NineSeatsShowTheirHoleCards)
{
    static CFaceDownTable s_table;
    static std::vector<std::unique_ptr<CKtvPokerTablePlayerContainer>> s_seats;
    static std::unique_ptr<CClassicDeckTextures> s_upTextures;
    CScreenRun::SScreen screen = TableScreen(true);
    ASSERT_EQ(dbread::VectorSize(&screen.varMoreTextures), 1u) << "the bundle's classic deck";
    screen.fnPrepare = [](IStage& stage) {
        s_upTextures = std::make_unique<CClassicDeckTextures>();
        ShowFelt(stage);
        for (int n = 0; n < SEATS; ++n) {
            const SCardsCase& c = CardsCases()[static_cast<size_t>(n)];
            s_seats.push_back(MakeSeat(stage, s_table, n, c.nStatus, c.bHero, c.vecCards));
        }
    };
    screen.fnRelease = [](IStage&) {
        s_seats.clear();
        s_upTextures.reset();
    };
    SRgbaFrame frame;
    ktvbundletest::CReferenceFrameCheck::Check("table-seat-hole-cards", screen, frame);
    if (frame.rgba.empty())
        return;
    SRgbaFrame emptyFrame;
    ASSERT_TRUE(ReadDesignedPlates(frame, emptyFrame));
    for (int n = 0; n < SEATS; ++n) {
        const SCardsCase& c = CardsCases()[static_cast<size_t>(n)];
        for (int nCard = 0; nCard < 2; ++nCard) {
            const SRgb drawn = CardProbe(frame, n, nCard, c.bBelow);
            const std::string strWhere = std::string(c.pszWhat) + ", card " + std::to_string(nCard) + ": " + RgbText(drawn);
            switch (c.arrLooks[nCard]) {
            case eCardLook::FACE:
                EXPECT_TRUE(drawn.r > 220 && drawn.g > 220 && drawn.b > 220) << strWhere << ", the face's white";
                break;
            case eCardLook::BACK:
                EXPECT_TRUE(drawn.b > drawn.r + 30 && drawn.r < 90) << strWhere << ", the back's blue";
                break;
            case eCardLook::NONE: {
                const SRgb table = CardProbe(emptyFrame, n, nCard, c.bBelow);
                EXPECT_TRUE(Near(drawn, table)) << strWhere << ", no card over " << RgbText(table);
                break;
            }
            }
        }
    }
}

// The hero folds a dealt hand: the cards go, and the folded-card images keep the two faces in the folded-card
// colour (grey) where the cards lay, on the hero's plate.
TEST(SeatReferenceFrames, AFoldedHeroKeepsTheFacesOfTheHand)
{
    static ktvpokertest::CSeatsTable s_table;
    static std::unique_ptr<CKtvPokerTablePlayerContainer> s_upHero;
    static std::unique_ptr<CClassicDeckTextures> s_upTextures;
    CScreenRun::SScreen screen = TableScreen(true);
    screen.fnPrepare = [](IStage& stage) {
        s_upTextures = std::make_unique<CClassicDeckTextures>();
        ShowFelt(stage);
        s_upHero = MakeSeat(stage, s_table, 0, POKER_TABLE_PLAYER_STATUS_IN_PLAY, true, {"ah", "kd"});
        if (!s_upHero)
            return;
        auto spPlayer = std::make_shared<CKtvPokerTableDataPlayerState>(0);
        ktvpokertest::UpdateSeatRecord(*spPlayer, POKER_TABLE_PLAYER_STATUS_FOLDED, "ann", 5000, 0, true);
        spPlayer->UpdateCards({"none", "none"});
        s_upHero->SetDataRestoringFlag(true);
        s_upHero->OnPlayerDataChangedNotify(spPlayer);
        s_upHero->SetDataRestoringFlag(false);
    };
    screen.fnRelease = [](IStage&) {
        s_upHero.reset();
        s_upTextures.reset();
    };
    SRgbaFrame frame;
    ktvbundletest::CReferenceFrameCheck::Check("table-seat-folded-faces", screen, frame);
    if (frame.rgba.empty())
        return;
    SRgbaFrame emptyFrame;
    ASSERT_TRUE(ReadDesignedPlates(frame, emptyFrame));
    for (int nCard = 0; nCard < 2; ++nCard) {
        // The face's white in the folded-card grey (0x808080), on the plate dimmed to 0.7 with the folded seat.
        const SRgb expected = Dimmed({128, 128, 128}, CardProbe(emptyFrame, 0, nCard, false));
        const SRgb drawn = CardProbe(frame, 0, nCard, false);
        EXPECT_TRUE(std::abs(drawn.r - expected.r) <= 6 && std::abs(drawn.g - expected.g) <= 6 &&
                    std::abs(drawn.b - expected.b) <= 6)
            << "card " << nCard << ": " << RgbText(drawn) << ", expected " << RgbText(expected);
    }
}

// ----- The reveal eye and the time-bank countdown -----

// The hero is dealt an ace and a king at a table that deals the second card face down after an ace: when the deal
// has ended (the seat's window hands it the last card's animation end), the eye lies over the face-down card,
// inviting a touch, while the ace shows its face.
TEST(SeatReferenceFrames, TheHerosFaceDownCardShowsTheRevealEye)
{
    static CFaceDownTable s_table;
    static std::unique_ptr<CKtvPokerTablePlayerContainer> s_upHero;
    static std::unique_ptr<CClassicDeckTextures> s_upTextures;
    CScreenRun::SScreen screen = TableScreen(true);
    screen.fnPrepare = [](IStage& stage) {
        s_upTextures = std::make_unique<CClassicDeckTextures>();
        ShowFelt(stage);
    };
    // The seat is bound once the felt is laid out, as a table binds its seats to a shown stage.
    CScreenRun::SScreen::SStep deal;
    deal.fnThen = [](IStage& stage) {
        s_upHero = MakeSeat(stage, s_table, 0, POKER_TABLE_PLAYER_STATUS_IN_PLAY, true, {"ah", "kd"});
        CKtvPokerTableSeatHoleCards* pCards = s_upHero ? s_upHero->GetHoleCards() : nullptr;
        ASSERT_TRUE(pCards && pCards->GetCards().size() == 2u);
        EXPECT_TRUE(pCards->IsPlayerHandCardDealtFaceDown());
        s_upHero->OnMessage(pCards->GetCards().back().get(), libzarn::ZRM_ANIMATION_STOPPED, CKtvVariant());
        ASSERT_TRUE(pCards->GetRevealImage());
        EXPECT_TRUE(pCards->GetRevealImage()->GetVisible());
    };
    screen.vecSteps = {deal};
    screen.fnRelease = [](IStage&) {
        s_upHero.reset();
        s_upTextures.reset();
    };
    SRgbaFrame frame;
    ktvbundletest::CReferenceFrameCheck::Check("table-seat-face-down-reveal", screen, frame);
    if (frame.rgba.empty())
        return;
    // The eye's middle on the second card: the pupil, the blue iris beside it and the card's back outside the
    // eye's disc; the ace's face beside it.
    const int x = SEAT_X[0] + CARD_X[1] + 19, y = SEAT_Y[0] + CARD_Y_ABOVE + 26;
    const SRgb pupil = At(frame.rgba, frame.width, x, y);
    EXPECT_TRUE(pupil.r < 60 && pupil.g < 60 && pupil.b < 60) << "the pupil, " << RgbText(pupil);
    const SRgb iris = At(frame.rgba, frame.width, x + 4, y);
    EXPECT_TRUE(iris.b > iris.r + 60) << "the iris, " << RgbText(iris);
    const SRgb back = CardProbe(frame, 0, 1, false);
    EXPECT_TRUE(back.b > back.r + 30 && back.r < 90) << "the back around the eye, " << RgbText(back);
    const SRgb face = CardProbe(frame, 0, 0, false);
    EXPECT_TRUE(face.r > 220 && face.g > 220 && face.b > 220) << "the ace's face, " << RgbText(face);
}

// A turn record of the seat: its time to act in seconds and its turn mode (1 the time bank, 2 disconnected). The
// seat's clock is set to the turn's start, so that its deadline lies exactly that many seconds ahead.
void GiveTurn(CKtvPokerTablePlayerContainer& seat, int n, int nSeconds, int nTurnMode,
              std::chrono::steady_clock::time_point& now)
{
    auto spPlayer = std::make_shared<CKtvPokerTableDataPlayerState>(n);
    ktvpokertest::UpdateSeatRecord(*spPlayer, POKER_TABLE_PLAYER_STATUS_IN_PLAY, "ann", 5000, 0, false);
    CKtvVariant data = ktvpokertest::ParseTableJson("[" + std::to_string(n) + ", " + std::to_string(nSeconds) + ", " +
                                                    std::to_string(nTurnMode) + "]");
    auto spTag = std::make_shared<CKtvPokerTableTagData>("pturn", data.AsVector(), 0);
    now = spTag->GetPlayerTurnData()->GetChronoTimeToAct() - std::chrono::seconds(nSeconds);
    spPlayer->UpdateMessageSpecificData(spTag);
    seat.OnPlayerDataChangedNotify(spPlayer);
}

struct SCountdownCase {
    int nSeat;
    int nTurnMode;
    int nSecondsGone; // seconds of the countdown that have passed, one tick each
    const char* pszText; // the time bank's text, or nullptr when it is hidden
};

const SCountdownCase COUNTDOWN_CASES[] = {
    {1, 1, 0, "0:30"},   // a time bank just begun
    {7, 1, 18, "0:12"},  // the same after 18 seconds
    {5, 2, 0, nullptr},  // a disconnected player: the icon, no time bank
};

// Three opponents at their turns: two in the time bank, one just begun and one 18 seconds on (each second a tick
// of the text's timer, the seat's clock moved on by a second), and a disconnected one; the gold tag with the
// seconds left or the amber icon stands at the plate's right end, the first place of the status row.
TEST(SeatReferenceFrames, OpponentsInTheTimeBankShowTheirCountdowns)
{
    static ktvpokertest::CSeatsTable s_table;
    static std::vector<std::unique_ptr<CKtvPokerTablePlayerContainer>> s_seats;
    static std::vector<std::unique_ptr<std::chrono::steady_clock::time_point>> s_clocks;
    static std::vector<std::string> s_texts;
    CScreenRun::SScreen screen = TableScreen(false);
    screen.fnPrepare = [](IStage& stage) {
        ShowFelt(stage);
        for (const SCountdownCase& c : COUNTDOWN_CASES) {
            auto upSeat = MakeSeat(stage, s_table, c.nSeat, POKER_TABLE_PLAYER_STATUS_IN_PLAY, false);
            if (!upSeat)
                continue;
            // The seat's own clock, moved on by hand: the frame shows the same seconds however long it takes.
            s_clocks.push_back(std::make_unique<std::chrono::steady_clock::time_point>());
            std::chrono::steady_clock::time_point* pNow = s_clocks.back().get();
            CKtvPokerTableSeatTimers& timers = *upSeat->GetTimers();
            timers.SetNowForTesting([pNow] { return *pNow; });
            GiveTurn(*upSeat, c.nSeat, 30, c.nTurnMode, *pNow);
            for (int i = 0; i < c.nSecondsGone && timers.GetTimeBankText(); ++i) {
                *pNow += std::chrono::seconds(1);
                upSeat->OnMessage(timers.GetTimeBankText().get(), libzarn::ZRM_STAGE_TIMER, CKtvVariant());
            }
            const bool bShown = timers.GetTimeBankGroup() && timers.GetTimeBankGroup()->GetVisible();
            s_texts.push_back(bShown && timers.GetTimeBankText() ? timers.GetTimeBankText()->GetText().c_str() : "");
            s_seats.push_back(std::move(upSeat));
        }
    };
    screen.fnRelease = [](IStage&) {
        s_seats.clear();
        s_clocks.clear();
    };
    SRgbaFrame frame;
    ktvbundletest::CReferenceFrameCheck::Check("table-seat-time-bank", screen, frame);
    if (frame.rgba.empty())
        return;
    ASSERT_EQ(s_texts.size(), std::size(COUNTDOWN_CASES));
    for (size_t i = 0; i < s_texts.size(); ++i)
        EXPECT_EQ(s_texts[i], COUNTDOWN_CASES[i].pszText ? COUNTDOWN_CASES[i].pszText : "") << "case " << i;
    for (const SCountdownCase& c : COUNTDOWN_CASES) {
        const int y = SEAT_Y[c.nSeat] + ICON_Y + ICON_SIZE / 2;
        // The tag's gold left of the icon's square, away from its text.
        const SRgb tag = At(frame.rgba, frame.width, SEAT_X[c.nSeat] + ICON_X - 26, y);
        const bool bGold = tag.r > 200 && tag.g > 160 && tag.b < 120;
        EXPECT_EQ(bGold, c.pszText != nullptr) << "seat " << c.nSeat << ": the time bank's tag, " << RgbText(tag);
        const SRgb icon = At(frame.rgba, frame.width, SEAT_X[c.nSeat] + ICON_X + ICON_SIZE / 2, y);
        const bool bAmber = icon.r > 180 && icon.g > 110 && icon.g < 200 && icon.b < 80;
        EXPECT_EQ(bAmber, c.nTurnMode == 2) << "seat " << c.nSeat << ": the disconnected icon, " << RgbText(icon);
    }
}

// ----- A table fed by the table state -----

// A table whose current state is a real table state, fed the server's messages.
class CStateFedTable : public ktvpokertest::CSeatsTable {
public:
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_fedState; }
    CKtvPokerDataTableState m_fedState;
};

// The nine players by server seat (the hero, "player1", at server seat 1, so client position n is server seat
// n + 1), their stacks and statuses; the dealer at server seat 0, the blinds at 1 and 2 (one chip each, so that no
// chip's random offset moves their towers). Server seat 5 sits out.
const char* const NINE_NAMES = "Alva|player1|Bruno|Carla|Dmitri|Elif|Farid|Greta|Hana";
const char* const NINE_STATUSES = "[1,1,1,1,1,4,1,1,1]";
const char* const NINE_STACKS = "[150000,98500,120000,45000,200000,80000,133000,61500,175000]";
const char* const NINE_STACKS_BLINDS = "[150000,98000,119000,45000,200000,80000,133000,61500,175000]";
constexpr int SITTING_OUT_CLIENT = 4;
constexpr int DEALER_CLIENT = 8;

std::string NineSeatPayload(const char* pszStacks, const char* pszMots, const char* pszCards, bool bHeroCards)
{
    return std::string("{\"p\":") + (bHeroCards ? R"(["c000001",1,0,"AhKh"])" : R"(["c000001",1,0])") +
           ",\"c\":[\"" + NINE_NAMES + "\"," + NINE_STATUSES + "," + pszStacks + "," + pszMots + ",[],\"" + pszCards +
           "\",\"\",\"\",0,1,0,0,0,0,[0,0,0,0,0,0,0,0,0],1000,0,500,0],\"hid\":700001,\"tid\":1001}";
}

CKtvObject NineSeatUpdate()
{
    return ktvpokertest::TableMessage("tupdate", NineSeatPayload(NINE_STACKS, "[0,0,0,0,0,0,0,0,0]", "", false));
}

CKtvObject NineSeatDeal()
{
    return ktvpokertest::TableMessage("deal", NineSeatPayload(NINE_STACKS_BLINDS, "[0,500,1000,0,0,0,0,0,0]",
                                                              "|AhKh|||||||", true));
}

// The seats of the nine-seat table bound to the bundle's seats, each with the bundle's dealer button, fed the state's
// seat records after each message (the first, as a table joined mid-game, restoring: nothing moves).
struct SStateFedSeats {
    CStateFedTable table;
    std::vector<std::unique_ptr<CKtvPokerTablePlayerContainer>> seats;

    void Bind(IStage& stage)
    {
        // The bets show at once, without the pop of their labels, so that the frame does not catch one halfway.
        table.Set("chipMovementAnimations", false);
        auto spDealerButton = stage.GetDisplayObjectPtr(std::string("tableDealerButton"));
        ASSERT_TRUE(spDealerButton);
        for (int n = 0; n < SEATS; ++n) {
            auto spRoot = stage.GetDisplayObjectPtr("tablePlayerPos" + std::to_string(n));
            ASSERT_TRUE(spRoot) << "seat " << n;
            auto upSeat = std::make_unique<CKtvPokerTablePlayerContainer>(&table);
            upSeat->SetCommonConfig(SeatCommon(TableDefinitions()));
            ASSERT_TRUE(upSeat->Create(spRoot, &TableDefinitions())) << "seat " << n;
            upSeat->SetLocalIndex(n);
            upSeat->Configure(SEATS, SeatConfig(TableDefinitions(), n));
            upSeat->AttachDealerButton(spDealerButton);
            seats.push_back(std::move(upSeat));
        }
    }
    void Apply(const CKtvObject& message, bool bRestoring)
    {
        CKtvVariant tags;
        message.GetParameter("tags", tags);
        ASSERT_TRUE(table.m_fedState.UpdateFromMessageData(message, dbread::String(dbread::At(tags, 0))));
        table.m_fedState.DispatchChanges();
        for (int n = 0; n < SEATS; ++n) {
            seats[static_cast<size_t>(n)]->SetDataRestoringFlag(bRestoring);
            seats[static_cast<size_t>(n)]->OnPlayerDataChangedNotify(table.m_fedState.GetPlayerData(n));
            seats[static_cast<size_t>(n)]->SetDataRestoringFlag(false);
        }
    }
};

// The number of bright (text) pixels in a box of the frame.
int BrightPixels(const SRgbaFrame& frame, int nLeft, int nTop, int nWidth, int nHeight)
{
    int nBright = 0;
    for (int y = nTop; y < nTop + nHeight; ++y)
        for (int x = nLeft; x < nLeft + nWidth; ++x) {
            const SRgb c = At(frame.rgba, frame.width, x, y);
            nBright += c.r + c.g + c.b > 3 * 150 ? 1 : 0;
        }
    return nBright;
}

// Every seat shows its player's name and stack on its plate's left, the sitting-out seat dimmed with its icon,
// and the dealer button lies on the felt beside the dealer's seat.
void CheckSeatedPlates(const SRgbaFrame& frame, const SRgbaFrame& emptyFrame)
{
    // The name's and the stack's rows inside the plate, left of the status icons.
    constexpr int TEXT_X = 10, NAME_Y = 14, STACK_Y = 29, ROW_HEIGHT = 15, TEXT_WIDTH = 100;
    for (int n = 0; n < SEATS; ++n) {
        SCOPED_TRACE("seat " + std::to_string(n));
        EXPECT_EQ(BrightPixels(emptyFrame, SEAT_X[n] + TEXT_X, SEAT_Y[n] + NAME_Y, TEXT_WIDTH, 2 * ROW_HEIGHT), 0);
        EXPECT_GT(BrightPixels(frame, SEAT_X[n] + TEXT_X, SEAT_Y[n] + NAME_Y, TEXT_WIDTH, ROW_HEIGHT), 0)
            << "the name";
        // The stack in the theme's gold: red and green well above blue.
        int nGold = 0;
        for (int y = SEAT_Y[n] + STACK_Y; y < SEAT_Y[n] + STACK_Y + ROW_HEIGHT; ++y)
            for (int x = SEAT_X[n] + TEXT_X; x < SEAT_X[n] + TEXT_X + TEXT_WIDTH; ++x) {
                const SRgb c = At(frame.rgba, frame.width, x, y);
                nGold += c.r > 120 && c.g > 90 && c.b + 50 < c.r ? 1 : 0;
            }
        EXPECT_GT(nGold, 0) << "the stack";
        const SRgb icon = At(frame.rgba, frame.width, SEAT_X[n] + ICON_X + ICON_SIZE / 2, SEAT_Y[n] + ICON_Y +
                                                                                              ICON_SIZE / 2);
        EXPECT_EQ(icon.r + icon.g + icon.b > 3 * 180, n == SITTING_OUT_CLIENT) << "the sit-out icon, " << RgbText(icon);
    }
    // The button's white disc at the dealer's seat's place for it, at no other seat's place.
    for (int n = 0; n < SEATS; ++n) {
        CKtvVariant config = SeatConfig(TableDefinitions(), n);
        const CKtvVariant* pPos = dbread::Find(config, "dealer_button_pos");
        ASSERT_EQ(dbread::VectorSize(pPos), 2u) << "seat " << n;
        const int x = dbread::Int(dbread::At(*pPos, 0)) + 5, y = dbread::Int(dbread::At(*pPos, 1)) + 14;
        const SRgb disc = At(frame.rgba, frame.width, x, y);
        EXPECT_EQ(disc.r > 220 && disc.g > 220 && disc.b > 220, n == DEALER_CLIENT)
            << "seat " << n << ": the dealer button, " << RgbText(disc);
    }
}

// What card each seat shows: none between hands; after the deal the hero's faces, none for the player sitting
// out and the backs of the others.
eCardLook StateFedCardLook(int n, bool bDealt)
{
    if (!bDealt || n == SITTING_OUT_CLIENT)
        return eCardLook::NONE;
    return n == 0 ? eCardLook::FACE : eCardLook::BACK;
}

// The nine-seat table fed the table update, then the deal when asked, drawn and checked against its reference
// frame, its plates and its cards.
void CheckStateFedTable(const char* pszFrame, bool bDeal)
{
    static std::unique_ptr<SStateFedSeats> s_upSeats;
    static std::unique_ptr<CClassicDeckTextures> s_upTextures;
    CScreenRun::SScreen screen = TableScreen(bDeal);
    screen.fnPrepare = [bDeal](IStage& stage) {
        s_upTextures = std::make_unique<CClassicDeckTextures>();
        ShowFelt(stage);
        s_upSeats = std::make_unique<SStateFedSeats>();
        s_upSeats->Bind(stage);
        if (s_upSeats->seats.size() != SEATS)
            return;
        s_upSeats->Apply(NineSeatUpdate(), true);
        if (bDeal)
            s_upSeats->Apply(NineSeatDeal(), false);
    };
    screen.fnRelease = [](IStage&) {
        s_upSeats.reset();
        s_upTextures.reset();
    };
    SRgbaFrame frame;
    ktvbundletest::CReferenceFrameCheck::Check(pszFrame, screen, frame);
    if (frame.rgba.empty())
        return;
    SRgbaFrame emptyFrame;
    ASSERT_TRUE(ReadDesignedPlates(frame, emptyFrame));
    CheckSeatedPlates(frame, emptyFrame);
    // The blinds' bets (the hero's and the next seat's) show their amounts at their seats' chips places after the
    // deal; no other seat shows one, and none is shown before it.
    for (int n = 0; n < SEATS; ++n) {
        CKtvVariant config = SeatConfig(TableDefinitions(), n);
        const CKtvVariant* pPos = dbread::Find(config, "chips_pos");
        ASSERT_EQ(dbread::VectorSize(pPos), 2u) << "seat " << n;
        const int x = dbread::Int(dbread::At(*pPos, 0)), y = dbread::Int(dbread::At(*pPos, 1));
        int nGold = 0;
        for (int py = y; py < y + 28; ++py)
            for (int px = x; px < x + 100; ++px) {
                const SRgb c = At(frame.rgba, frame.width, px, py);
                nGold += c.r > 120 && c.g > 90 && c.b + 50 < c.r ? 1 : 0;
            }
        EXPECT_EQ(nGold > 0, bDeal && (n == 0 || n == 1)) << "seat " << n << ": the bet's amount";
    }
    for (int n = 0; n < SEATS; ++n)
        for (int nCard = 0; nCard < 2; ++nCard) {
            const bool bBelow = n == 4 || n == 5;
            const SRgb drawn = CardProbe(frame, n, nCard, bBelow);
            const std::string strWhere = "seat " + std::to_string(n) + ", card " + std::to_string(nCard) + ": " +
                                         RgbText(drawn);
            switch (StateFedCardLook(n, bDeal)) {
            case eCardLook::FACE:
                EXPECT_TRUE(drawn.r > 220 && drawn.g > 220 && drawn.b > 220) << strWhere << ", the hero's face";
                break;
            case eCardLook::BACK:
                EXPECT_TRUE(drawn.b > drawn.r + 30 && drawn.r < 90) << strWhere << ", the back's blue";
                break;
            case eCardLook::NONE:
                EXPECT_TRUE(Near(drawn, CardProbe(emptyFrame, n, nCard, bBelow))) << strWhere << ", no card";
                break;
            }
        }
}

TEST(SeatReferenceFrames, ANineSeatTableSeatedByATableUpdate)
{
    CheckStateFedTable("table-seated-nine-seats", false);
}

TEST(SeatReferenceFrames, ANineSeatTableAfterTheDeal)
{
    CheckStateFedTable("table-after-deal", true);
}

// ----- A table at showdown -----

// The showdown of the fed hand: the board of five, a main pot of the three hands and a side pot of two (Carla all
// in for less), the three hands shown, every other player folded or sitting out, no bet left in front. Each pot is
// one chip, so that no chip's random offset moves its tower.
const char* const SHOWDOWN_STATUSES = "[3,1,1,2,3,4,3,3,3]";
const char* const SHOWDOWN_STACKS = "[150000,68500,90000,0,200000,80000,133000,61500,175000]";
const char* const SHOWDOWN_BOARD = "2c7d9hJsKd";
constexpr int64_t SHOWDOWN_POTS[] = {100000, 50000};

CKtvObject NineSeatShowdown()
{
    return ktvpokertest::TableMessage(
        "showcards", std::string("{\"p\":[\"c000001\",1,0,\"AhKh\"],\"c\":[\"") + NINE_NAMES + "\"," +
                         SHOWDOWN_STATUSES + "," + SHOWDOWN_STACKS + ",[0,0,0,0,0,0,0,0,0],[[" +
                         std::to_string(SHOWDOWN_POTS[0]) + "],[" + std::to_string(SHOWDOWN_POTS[1]) +
                         "]],\"|AhKh|QsQd|Tc9c|||||\",\"\",\"" + SHOWDOWN_BOARD +
                         "\",0,9,0,0,0,4,[0,0,0,0,0,0,0,0,0],1000,0,500,0],\"hid\":700001,\"tid\":1001}");
}

// The fed seats with the table's board on "tableCardsScene" and its first two pots, bound once the felt is laid
// out and drawn from then on as the table's stage is, without laying out; the cards are placed at once.
struct SShowdownTable {
    SStateFedSeats seats;
    std::unique_ptr<CKtvPokerTableCardsContainer> upBoard;
    std::vector<std::unique_ptr<CKtvPokerTableChipStackPotBase>> vecPots;

    void Bind(IStage& stage)
    {
        seats.table.Set("cardMovementAnimations", false);
        stage.DisableStageLayoutMode(true);
        seats.Bind(stage);
        upBoard = std::make_unique<CKtvPokerTableCardsContainer>(&seats.table);
        ASSERT_TRUE(upBoard->Create(stage.GetDisplayObjectPtr(std::string("tableCardsScene")), &TableDefinitions()));
        vecPots.push_back(std::make_unique<CKtvPokerTableChipStackMainPot>(&seats.table));
        vecPots.push_back(std::make_unique<CKtvPokerTableChipStackSidePot>(&seats.table));
        for (size_t i = 0; i < vecPots.size(); ++i) {
            ASSERT_TRUE(vecPots[i]->Create(stage.GetDisplayObjectPtr("tablePot" + std::to_string(i)),
                                           &TableDefinitions()));
            vecPots[i]->Show(true);
        }
    }
    // The pots take the state's amounts, as the table gives them after each message.
    void ShowPots()
    {
        const auto& vecState = seats.table.m_fedState.GetPots();
        for (size_t i = 0; i < vecPots.size(); ++i)
            vecPots[i]->SetValue(i < vecState.size() ? dbread::Int64(dbread::At(*vecState[i], 0)) : 0);
    }
};

// A card of the board, where the bundle lays it: the middle of the i-th of five places 70 pixels apart about the
// board's centre.
SRgb BoardCardAt(const SRgbaFrame& frame, int i)
{
    constexpr int BOARD_CENTRE_X = 465 + 175, BOARD_CENTRE_Y = 298 + 44;
    return At(frame.rgba, frame.width, BOARD_CENTRE_X + (i - 2) * 70, BOARD_CENTRE_Y + 20);
}

// The table at showdown: the board's five faces on the felt's middle, both pots' amounts in the theme's gold at
// their places, the three hands shown face up and no bet in front of any seat.
TEST(SeatReferenceFrames, ANineSeatTableAtShowdown)
{
    static std::unique_ptr<SShowdownTable> s_upTable;
    static std::unique_ptr<CClassicDeckTextures> s_upTextures;
    CScreenRun::SScreen screen = TableScreen(true);
    screen.fnPrepare = [](IStage& stage) {
        s_upTextures = std::make_unique<CClassicDeckTextures>();
        ShowFelt(stage);
    };
    CScreenRun::SScreen::SStep showdown;
    showdown.fnThen = [](IStage& stage) {
        s_upTable = std::make_unique<SShowdownTable>();
        s_upTable->Bind(stage);
        if (s_upTable->seats.seats.size() != SEATS || s_upTable->vecPots.size() != 2)
            return;
        s_upTable->seats.Apply(NineSeatUpdate(), true);
        s_upTable->seats.Apply(NineSeatShowdown(), false);
        s_upTable->ShowPots();
    };
    screen.vecSteps = {showdown};
    screen.fnRelease = [](IStage&) {
        s_upTable.reset();
        s_upTextures.reset();
    };
    SRgbaFrame frame;
    ktvbundletest::CReferenceFrameCheck::Check("table-showdown", screen, frame);
    if (frame.rgba.empty())
        return;
    for (int i = 0; i < 5; ++i) {
        const SRgb card = BoardCardAt(frame, i);
        EXPECT_TRUE(card.r > 200 && card.g > 200 && card.b > 200) << "board card " << i << ": " << RgbText(card);
    }
    // Left and right of the board, the felt.
    EXPECT_FALSE(BoardCardAt(frame, -1).r > 200) << "left of the board";
    EXPECT_FALSE(BoardCardAt(frame, 5).r > 200) << "right of the board";
    const char* const POT_IDS[] = {"tablePot0", "tablePot1"};
    const int POT_X[] = {590, 478};
    for (int i = 0; i < 2; ++i) {
        int nGold = 0;
        for (int y = 412; y < 440; ++y)
            for (int x = POT_X[i]; x < POT_X[i] + 100; ++x) {
                const SRgb c = At(frame.rgba, frame.width, x, y);
                nGold += c.r > 120 && c.g > 90 && c.b + 50 < c.r ? 1 : 0;
            }
        EXPECT_GT(nGold, 0) << POT_IDS[i] << ": its amount";
    }
    // The shown hands of the hero and the two opponents face up; the folded seats hold no cards.
    for (int n = 0; n < SEATS; ++n)
        for (int nCard = 0; nCard < 2; ++nCard) {
            const SRgb drawn = CardProbe(frame, n, nCard, n == 4 || n == 5);
            const bool bShown = n <= 2;
            EXPECT_EQ(drawn.r > 220 && drawn.g > 220 && drawn.b > 220, bShown)
                << "seat " << n << ", card " << nCard << ": " << RgbText(drawn);
        }
}


// A progressive-knockout tournament table's seats and the players' names they look their records up by.
class CJpPkoSeatsTable : public ktvpokertest::CSeatsTable {
public:
    bool IsMttJpPkoTable() override { return true; }
    CKtvPokerDataTableState* GetCurrentTableState() override { return &m_players; }
    class CPlayers : public ktvpokertest::CSeatsTableState {
    public:
        SeatPtr GetPlayerData(int32_t nClientSeat) override
        {
            return nClientSeat >= 0 && static_cast<size_t>(nClientSeat) < vecPlayers.size() ? vecPlayers[nClientSeat] : nullptr;
        }
        std::vector<SeatPtr> vecPlayers;
    } m_players;
};

// Three tournament seats of the bundle's tournament table with their knockout badges at levels 1 and 2, and a third
// seat whose player won a knockout: its level change from 1 to 3 played to its end, the badge in the new colour.
TEST(SeatReferenceFrames, TournamentSeatsShowTheirKnockoutBadgesAndALevelledSeat)
{
    static CJpPkoSeatsTable s_table;
    static std::vector<std::unique_ptr<CMttTablePlayerContainer>> s_seats;
    static CKtvObject s_definitions;
    CScreenRun::SScreen screen = TableScreen(false);
    screen.strDefinition = "app:/assets/table/mttPokerTable-Desktop.rdf.bin";
    screen.fnPrepare = [](IStage& stage) {
        ShowFelt(stage);
        s_definitions = ktvbundletest::CBundleDefinitions::Load("app:/assets/table/mttPokerTable-Desktop.rdf.bin");
        const char* const NAMES[] = {"ann", "bob", "cyd"};
        for (int n = 0; n < 3; ++n) {
            auto upSeat = std::make_unique<CMttTablePlayerContainer>(&s_table);
            upSeat->SetCommonConfig(SeatCommon(s_definitions));
            EXPECT_TRUE(upSeat->Create(stage.GetDisplayObjectPtr("tablePlayerPos" + std::to_string(n)), &s_definitions));
            upSeat->SetLocalIndex(n);
            upSeat->Configure(SEATS, SeatConfig(s_definitions, n));
            auto spPlayer = std::make_shared<CKtvPokerTableDataPlayerState>(n);
            s_table.m_players.vecPlayers.push_back(spPlayer);
            upSeat->SetDataRestoringFlag(true);
            ktvpokertest::UpdateSeatRecord(*spPlayer, POKER_TABLE_PLAYER_STATUS_IN_PLAY, NAMES[n], 5000, 0, false);
            upSeat->OnPlayerDataChangedNotify(spPlayer);
            upSeat->SetDataRestoringFlag(false);
            upSeat->SetJPPKOBountyData(ktvpokertest::ParseTableJson(n == 1 ? R"({"level": 2, "avg": 5})" : R"({"level": 1, "avg": 2})"));
            s_seats.push_back(std::move(upSeat));
        }
        CMttTablePlayerContainer& winner = *s_seats[2];
        winner.OnMessage(&stage, ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_FINISHED,
                         ktvpokertest::ParseTableJson(R"([{"alias": "cyd", "mpko": {"level": 3, "avg": 9}}])"));
        ktvpokertest::RunLevelAnimationsToTheirEnds(winner);
        EXPECT_EQ(winner.GetRunningLevelAnimations(), 0);
    };
    screen.fnRelease = [](IStage&) { s_seats.clear(); };
    SRgbaFrame frame;
    ktvbundletest::CReferenceFrameCheck::Check("table-seat-knockout-badges", screen, frame);
    if (frame.rgba.empty())
        return;
    // Each badge's background in its level's colour: levels 1, 2 and the winner's new 3.
    const SRgb LEVELS[] = {{0x3A, 0x6E, 0xA5}, {0x2E, 0x8B, 0x57}, {0xB8, 0x86, 0x0B}};
    for (int n = 0; n < 3; ++n) {
        const SRgb drawn = At(frame.rgba, frame.width, SEAT_X[n] + 100 + 44, SEAT_Y[n] + 1 + 6);
        EXPECT_TRUE(Near(drawn, LEVELS[n])) << "seat " << n << ": " << RgbText(drawn);
    }
}

} // namespace
