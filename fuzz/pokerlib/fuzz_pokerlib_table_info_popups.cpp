// Fuzzes the tournament popups of a table with what the server sends them. The first byte chooses the input:
//   0  a tournament record of any shape (JSON), read as the information popup's refresh reads it, then fields -1 to
//      8 formatted with a big blind of 0, 1 and a large one
//   1  the play-again show data as JSON: "place", "values" (any), "queue" (an id that may exist), "rate",
//      "jurisdiction", "currency" and "tickets" (the tickets table's answer), then every button clicked
//   2  the waiting screen's configuration block (JSON: "playerSeatsConf" and the rest) with the queue values "a"
//      and "b", the seats "seats" and the players to start "start", walked over the seat images
// Checks: a field id outside 0 to 7 is refused with no text, the countdown lies within its window, the trophy is
// untinted or a configured colour, the walk gives one look per image and shows no more seats than it may.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/stage/CStage.h"
#include "framework/tests/displayobj/support/CRecordingWindow.h"
#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CCheckBox2.h"
#include "pokerlib/table/tournament/CKtvPokerTournamentInfoPopup.h"
#include "pokerlib/table/tournament/CTournamentPlayAgainPopup.h"
#include "pokerlib/table/widgets/CKtvPokerTablePlayersWaitingScreen.h"
#include "pokerlib/tests/table/tournament/support/CTournamentInfoDatabase.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/variant/CKtvObject.h"

namespace {

using namespace ktvpokerlib;
using dbread::Find;

const CFuzzCheck Check("table info popups");
// The clock is set to this value once at start-up, so a countdown depends on the input and not on
// the moment of the run.
constexpr int64_t NOW = 1'800'000'000;
// Links the two sides of the record test: the record is stored under this id and the table is
// given the same one.
constexpr uint64_t TOURNAMENT = 77;
// Limits a count taken from the input, because PlanSeats must return one look for each image asked
// for.
constexpr size_t MAX_IMAGES = 64;
// Each suffix becomes an empty group whose id is "pa" plus the suffix. Several of the buttons
// clicked later exist only through this list.
const char* const PLAY_AGAIN_SUFFIXES[] = {
    "TrorphyLayout", "YouWonTournamentText", "PlayAgainLayout", "PlayAgainQuestionText", "ContainerButtons",
    "ButtonYes", "ButtonNo", "ReplayerContainer", "ReplayerStartLayout", "BonusTimePromoContainer",
    "BonusTimePromoButtonPlay", "ContainerBuyIn", "PaymentMethodSubLayout", "ButtonBuyInConfirm", "ButtonBuyInCancel",
    "BottomAreaContainer"};

CKtvVariant Parse(const std::string& str)
{
    return CFuzzJson::Parse(reinterpret_cast<const uint8_t*>(str.data()), str.size());
}

// A stage of a recording window holding the definition.
struct SStage {
    explicit SStage(const std::string& strDefinition)
        : window(libzarn::TSize<int>(320, 240)), spStage(std::make_shared<libzarn::CStage>(&window))
    {
        spRoot = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateDisplayObjectFromDefWithChildren(
            Parse(strDefinition));
        // When the definition yields no object, spRoot stays null and the stage is left empty.
        if (spRoot)
            spStage->AddChild(spRoot, true);
    }
    // Has to stay declared before spStage: members are built in this order and destroyed in
    // reverse, and the stage is given the window's address.
    ktvtest::CRecordingWindow window;
    std::shared_ptr<libzarn::CStage> spStage;
    std::shared_ptr<libzarn::IDisplayObject> spRoot;
};

void FuzzRecord(ktvpokertest::CTournamentInfoDatabase& database, const CKtvVariant& record)
{
    // The record is stored as it came, without any test of its shape, since coping with odd shapes
    // is the popup's part.
    database.m_tournaments.m_data[TOURNAMENT] = record;
    ktvpokertest::CPopupsTable table;
    table.SetTournamentIds(TOURNAMENT, 0);
    CKtvPokerTournamentInfoPopup popup(&table);
    // This 300 is also the upper limit of the countdown check below; the two must be changed
    // together.
    popup.SetAnimationWindowForTest(300);
    // A division by the big blind would show at 0, and an overflow in sums or products at the
    // largest value.
    for (const int64_t llBigBlind : {int64_t{0}, int64_t{1}, std::numeric_limits<int64_t>::max()}) {
        table.m_llBigBlind = llBigBlind;
        // Read again for each blind, after the table has been changed, so that the fields are
        // formatted from data that match it.
        popup.ReadTournamentDataForTest();
        // Goes one step past the valid ids on either side, so -1 and 8 test the refusal.
        for (int nField = -1; nField <= 8; ++nField) {
            // Starts with a text in it, so a refusal that merely leaves the string alone is
            // caught: it would still hold "stale" and not be empty.
            CKtvPokerTournamentInfoPopup::Str str("stale");
            const bool bKnown = popup.GetValueStringByFieldId(nField, str);
            Check(bKnown == (nField >= 0 && nField < 8), "field ids 0 to 7");
            Check(bKnown || str.empty(), "a refused field leaves no text");
        }
        const int nDynamic = popup.GetDynamicTimeForNextBlind();
        Check(nDynamic >= -1 && nDynamic <= 300, "countdown within its window");
    }
}

void FuzzPlayAgain(ktvpokertest::CTournamentInfoDatabase& database, const CKtvVariant& input)
{
    database.m_token.m_strJurisdiction = dbread::String(Find(input, "jurisdiction"));
    database.m_balance.m_strCurrency = dbread::String(Find(input, "currency"));
    database.m_balance.m_dRate = dbread::Double(Find(input, "rate"));
    // The one queue entered here is 31. An input with "queue" 31 can find its rules, while another
    // number tries the path of an unknown queue.
    database.m_queues.Update(Parse(R"({"sngid":31,"rules":{"buyIn":1100,"minimumPlayers":6,"tournamentType":"sng",)"
                                   R"("game":"HoldEm","tournamentTags":["sng6"]}})"),
                             "rules");
    if (const CKtvVariant* pTickets = Find(input, "tickets"); dbread::IsVector(pTickets)) {
        CKtvVariant answer;
        answer.AddToMap("tourtickets", *pTickets);
        database.m_tickets.Update(answer, false);
    }
    // The definition is put together as text. The array of children stays open here, so each group
    // added by the loop starts with a comma, and "]}" closes the array and the root at the end.
    std::string strDefinition = R"({"type": "group", "id": "pa", "width": 320, "height": 240, "children": [
        {"type": "image", "id": "paTrorphyImage", "tag": {"placeColors": [4294956800, 4290822336]}},
        {"type": "text", "id": "paPlacePlayAgainText"}, {"type": "text", "id": "paYouWonAmountText"},
        {"type": "text", "id": "paTextBuyInValue"}, {"type": "text", "id": "paBottomAreaInfoText"},
        {"type": "checkbox2", "id": "paPaymentMethodCashButton"}, {"type": "checkbox2", "id": "paPaymentMethodTicketButton"})";
    for (const char* pszSuffix : PLAY_AGAIN_SUFFIXES)
        strDefinition += std::string(R"(, {"type": "group", "id": "pa)") + pszSuffix + R"("})";
    SStage stage(strDefinition + "]}");
    ktvpokertest::CPopupsTable table;
    CTournamentPlayAgainPopup popup(&table);
    // If the popup refuses the layout there is nothing to show or click, so the input ends here.
    if (!popup.Create(stage.spRoot, nullptr))
        return;
    CTournamentPlayAgainPopup::STournamentPlayAgainPopupShowData data;
    data.nPlace = dbread::Int(Find(input, "place"));
    data.llAmountWon = dbread::Int64(Find(input, "won"));
    data.uSngQueueId = dbread::UInt(Find(input, "queue"));
    data.strPlaceTextKey = dbread::String(Find(input, "key"));
    if (const CKtvVariant* pValues = Find(input, "values"); dbread::IsVector(pValues))
        data.vecPlaceTextValues = pValues->AsVector();
    // Anything but a map is replaced by an empty value, while the contents of a map are passed on
    // untested.
    data.varBottomTextProperties = dbread::IsMap(Find(input, "bottom")) ? *Find(input, "bottom") : CKtvVariant();
    data.bCloseOnReplayer = dbread::Bool(Find(input, "closeOnReplayer"));
    // The second check is an implication: parameters without a "ticket" pass, and those with one
    // must also hold an "id".
    data.fnCallback = [](int nChoice, const CKtvVariant& parameters) {
        Check(nChoice >= 0 && nChoice <= 4, "a known choice");
        Check(!Find(parameters, "ticket") || Find(parameters, "id"), "a ticket only with its queue");
    };
    // The order matters: the confirm button comes once after the ticket button and once after the
    // cash button, so both ways of paying are confirmed.
    for (const char* pszButton : {"PaymentMethodTicketButton", "ButtonBuyInConfirm", "BonusTimePromoButtonPlay",
                                  "ReplayerContainer", "PaymentMethodCashButton", "ButtonBuyInConfirm", "ButtonYes"}) {
        // A click may have closed the popup. It is shown again with the same data so that the next
        // button meets an open one, and the colour is checked at each showing.
        if (!popup.GetVisible()) {
            popup.ShowWithData(data);
            // The two numbers compared here repeat "placeColors" in the definition above and must
            // be changed with it.
            const uint32_t uColor = popup.GetTrophyColor();
            Check(uColor == CTournamentPlayAgainPopup::UNTINTED_COLOR || uColor == 4294956800u || uColor == 4290822336u,
                  "untinted or a configured colour");
        }
        // The click goes straight to the popup instead of through the window. Each id in the list
        // therefore has to exist in the definition, either written out there or made from a
        // suffix.
        popup.OnMessage(stage.spStage->GetDisplayObject(std::string("pa") + pszButton), libzarn::ZRM_LCLICK_END, {});
    }
}

// Tests the seat plan by itself first, where its result can be counted, and then runs a whole
// screen on the same configuration.
void FuzzWaitingScreen(const CKtvVariant& input)
{
    // Held in 64 bits so that the subtraction of 1 in the check below cannot overflow, even for
    // the smallest 32-bit number.
    const int64_t llSeats = dbread::Int(Find(input, "seats"));
    const int64_t llStart = dbread::Int(Find(input, "start"));
    const int64_t llB = dbread::Int(Find(input, "b"));
    const size_t nImages = std::min<size_t>(dbread::UInt(Find(input, "images")), MAX_IMAGES);
    const CKtvVariant* pConf = Find(input, "playerSeatsConf");
    // The seat order is looked up by the number of seats written as text, so 6 seats use the entry
    // "6". Without a matching list the plan is made with a null order.
    const CKtvVariant* pOrder = dbread::IsMap(pConf) ? Find(*pConf, std::to_string(llSeats).c_str()) : nullptr;
    const auto vecLooks = CKtvPokerTablePlayersWaitingScreen::PlanSeats(dbread::IsVector(pOrder) ? pOrder : nullptr,
                                                                        llSeats, llStart, llB, nImages);
    Check(vecLooks.size() == nImages, "one look per image");
    int64_t llShown = 0;
    for (auto eLook : vecLooks)
        llShown += eLook != CKtvPokerTablePlayersWaitingScreen::SEAT_HIDDEN;
    // With 6 seats and 3 players to start, the limit is the largest of 0, 5 and 2, so 5 images may
    // show. The 0 keeps the limit from going negative when both numbers are 0 or less.
    Check(llShown <= std::max<int64_t>({0, llSeats - 1, llStart - 1}), "no more seats than the game has");

    // The "confVarName" in the tag must be the same "conf" under which the input is added to the
    // definitions below.
    std::string strDefinition = R"({"type": "group", "id": "ws", "tag": {"confVarName": "conf"}, "children": [
        {"type": "text", "id": "wsQueueText"})";
    // Makes the ids "wsPlayerSit0" to "wsPlayerSit7". The number of images here is constant;
    // "images" from the input affects only the plan above.
    for (int i = 0; i < 8; ++i)
        strDefinition += R"(, {"type": "image", "id": "wsPlayerSit)" + std::to_string(i) + R"("})";
    SStage stage(strDefinition + "]}");
    CKtvVariant definitions;
    definitions.AddToMap("conf", input);
    // Built from a pointer to the map inside definitions, which is declared first and therefore
    // outlives it.
    CKtvObject objDefinitions(&definitions.AsMap());
    CKtvPokerTablePlayersWaitingScreen screen;
    if (!screen.Create(stage.spRoot, &objDefinitions))
        return;
    screen.SetPlayersNumberToStartGame(static_cast<int32_t>(llStart));
    screen.UpdatePlayersQueueInfo(dbread::Int(Find(input, "a")), static_cast<int32_t>(llB));
    screen.Show(true);
    // The same two numbers in reverse order, now with the screen shown, so the update is tried
    // both before and after Show and the queue values change in between.
    screen.UpdatePlayersQueueInfo(static_cast<int32_t>(llB), dbread::Int(Find(input, "a")));
}

} // namespace

// libFuzzer calls this once before the first input, so what is set up here is shared by all of
// them.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    // An existing creator is kept, and one is made only if there is none.
    if (pBoss && !pBoss->GetDisplayObjectsCreator())
        pBoss->SetDisplayObjectsCreator(new libzarn::CDisplayObjectsCreator());
    // The play-again definition holds two "checkbox2" children, so that type must be known to the
    // creator before a stage is built from it.
    if (libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr)
        pCreator->Register(CCheckBox2::TYPE_NAME, CCheckBox2::CreateWithInit);
    CDateTimeUtil::SetFixedTime(NOW);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Without a first byte there is no selector, and nSize - 1 below would wrap round.
    if (nSize == 0)
        return 0;
    // Every byte value selects one of the three inputs; 4, for example, gives 1.
    const uint8_t nSelector = pData[0] % 3;
    const CKtvVariant input = CFuzzJson::Parse(pData + 1, nSize - 1);
    auto spDatabase = std::make_shared<ktvpokertest::CTournamentInfoDatabase>();
    spDatabase->m_profile.Update(
        Parse(R"({"profile":[["hero",501],[["alt",501]],0,14,[[],[],[]],[[],[],[],[]],[["old",1,1800000010]],[3,0]]})"),
        "getplayerprofile");
    // The database and the formatter are installed before any popup is built, so that the code
    // under test finds them from its first call.
    CKtvPokerLibApplicationFactory::SetAppDatabase(spDatabase);
    CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(std::make_shared<CKtvPokerCurrencyFormatter>(CKtvVariant()));
    if (nSelector == 0)
        FuzzRecord(*spDatabase, input);
    else if (nSelector == 1)
        FuzzPlayAgain(*spDatabase, input);
    else
        FuzzWaitingScreen(input);
    // Comes after the chosen function has returned, when its popups and stages are already
    // destroyed, and leaves nothing of this input in the factory.
    CKtvPokerLibApplicationFactory::Reset();
    return 0;
}
