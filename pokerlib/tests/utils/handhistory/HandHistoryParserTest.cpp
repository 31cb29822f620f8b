// Hand-history parser: the message sequence of a short hand, the pot moves, seats, hidden cards, the buy-in from the
// game name, and the answers it refuses (bad status, missing parts, table sizes, overflowing amounts).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The table kinds' own header beside the parser's: the parser reports the kinds the rest of the library takes.
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/utils/handhistory/CKtvPokerHandHistorySerializedJsonParser.h"
#include "shared/defparser/CKtvDefParserException.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using ktvpokerlib::CKtvPokerHandHistorySerializedJsonParser;
using Parser = CKtvPokerHandHistorySerializedJsonParser;

// Builds the object a Parser takes from JSON text. A text that is not valid JSON is reported with
// its content but does not stop the test, so the caller goes on with whatever was read up to then.
CKtvObject ParseText(std::string const& strText)
{
    CKtvObject answer;
    ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
    EXPECT_TRUE(parser.ParseJson(answer)) << strText;
    return answer;
}

// An answer around the given game, seats and actions texts.
std::string Answer(std::string const& strGame, std::string const& strSeats, std::string const& strActions,
                   std::string const& strViewer = "alice")
{
    // Game, seats and actions are pasted in as raw JSON, so a test can pass a malformed shape for
    // them, while the viewer goes between quotes and must be a plain name. The hand id is fixed at
    // 77, the value the record's m_ullHandId is compared with later.
    return R"({"status":"ok","hid":77,"hhjson":{"screenName":")" + strViewer + R"(","game":)" + strGame +
           R"(,"seats":)" + strSeats + R"(,"actions":)" + strActions + "}}";
}

// The three seats differ on purpose: only alice has an instance, and the avatar is 7, then 0, then
// absent, so one table covers a given, a zero and a missing value. Seats count from 1 here and
// from 0 in the messages, so carol in seat 3 is index 2.
const std::string kThreeSeats =
    R"([{"seat":1,"screenName":"alice","avatarId":7,"instance":"cg000001","stack":1000},)"
    R"({"seat":2,"screenName":"bob","avatarId":0,"stack":1000},)"
    R"({"seat":3,"screenName":"carol","stack":1000,"sittingOut":false}])";

std::vector<std::string> Tags(CKtvObject const& message)
{
    // A message without "tags" gives an empty list instead of a failure here; ExpectWellFormed is
    // what turns that into an error.
    std::vector<std::string> vec;
    CKtvVariant tags;
    if (message.GetParameter("tags", tags))
        for (auto const& sp : tags.AsVector())
            vec.push_back(sp->AsString());
    return vec;
}

// Looks up one part of a message's "payLoad", such as "c", "p" or "d". The result is a reference
// into the message, so the record that owns the message must outlive it.
CKtvVariant const& Payload(CKtvObject const& message, char const* pszPart)
{
    // Static because the function returns a reference: a local empty value would be gone by the
    // time the caller reads it. A missing part therefore shows up as a failed size or value check.
    static const CKtvVariant empty;
    auto it = message.GetParameters().find("payLoad");
    if (it == message.GetParameters().end())
        return empty;
    CKtvVariant const* p = it->second->GetFromMap(pszPart);
    return p ? *p : empty;
}

// Flattens a list of numbers so that a whole row can be compared and printed in one expectation.
// The conversion drops the number's kind, so tests that care whether a value is INT64 or DOUBLE
// check GetType separately.
std::vector<long long> Int64s(CKtvVariant const& vec)
{
    std::vector<long long> out;
    for (auto const& sp : vec.AsVector())
        out.push_back(sp->AsInt64());
    return out;
}

// The first place where two values differ in kind, value or shape ("" when none); integer kinds must match too.
std::string FirstDifference(CKtvVariant const& a, CKtvVariant const& b, std::string const& strPath)
{
    // The kind is compared first, because the accessors below only fit once both sides are known
    // to be the same kind.
    if (a.GetType() != b.GetType())
        return strPath + ": kind";
    if (a.GetType() == CKtvVariant::Type::VECTOR) {
        if (a.AsVector().size() != b.AsVector().size())
            return strPath + ": size";
        for (size_t i = 0; i < a.AsVector().size(); ++i) {
            auto const& spA = a.AsVector()[i];
            auto const& spB = b.AsVector()[i];
            if (!spA || !spB) {
                // The negations turn the pointers into booleans, so this holds when exactly one of
                // the two is null. Two nulls count as equal and are skipped, since there is
                // nothing to dereference.
                if (!spA != !spB)
                    return strPath + "[" + std::to_string(i) + "]: null";
                continue;
            }
            // The path grows on the way down, so a wrong bet of the second seat is reported as
            // "message.payLoad.c[3][1]: value".
            std::string strDiff = FirstDifference(*spA, *spB, strPath + "[" + std::to_string(i) + "]");
            if (!strDiff.empty())
                return strDiff;
        }
        return "";
    }
    if (a.GetType() == CKtvVariant::Type::MAP) {
        // Equal sizes together with the lookup of each key of a in b prove that the key sets
        // match, so b's keys need no walk of their own.
        if (a.AsMap().size() != b.AsMap().size())
            return strPath + ": size";
        for (auto const& [strKey, spA] : a.AsMap()) {
            auto it = b.AsMap().find(strKey);
            // A key that is present on both sides but null on only one of them is reported as
            // missing too. Past this check a null spA means that both are null.
            if (it == b.AsMap().end() || !spA != !it->second)
                return strPath + "." + strKey + ": missing";
            if (spA) {
                std::string strDiff = FirstDifference(*spA, *it->second, strPath + "." + strKey);
                if (!strDiff.empty())
                    return strDiff;
            }
        }
        return "";
    }
    // Only values that are neither lists nor maps get here; those two kinds have returned above.
    return a == b ? "" : strPath + ": value";
}

// Parses on the normal path and checks that the plain path, which shares nothing between messages, gives the
// very same messages.
std::shared_ptr<Parser::CHandMessageHistory> ParseOk(Parser& parser, std::string const& strText)
{
    // The text is parsed anew for each parser, so neither can affect the other's input. Sharing
    // parts between messages is only correct if a later change does not reach an earlier message;
    // such a leak would make the shared result differ from the plain one.
    EXPECT_TRUE(parser.Parse(ParseText(strText))) << strText;
    Parser plain;
    // Has to be set before Parse, since the messages are built during that call.
    plain.UsePlainBuildPath(true);
    EXPECT_TRUE(plain.Parse(ParseText(strText)));
    auto spShared = parser.GetParsedHistoryData();
    auto spPlain = plain.GetParsedHistoryData();
    // Either record may be null after a failed parse. The null is passed on, which is why callers
    // assert on the result before they use it.
    if (spShared && spPlain) {
        EXPECT_EQ(spShared->m_vecMessages.size(), spPlain->m_vecMessages.size());
        // When the counts differ, the check above has already failed; the shorter length keeps the
        // loop inside both lists and still shows the first message that went wrong.
        for (size_t i = 0; i < std::min(spShared->m_vecMessages.size(), spPlain->m_vecMessages.size()); ++i)
            EXPECT_EQ(FirstDifference(CKtvVariant(spShared->m_vecMessages[i].GetParameters()),
                                      CKtvVariant(spPlain->m_vecMessages[i].GetParameters()), "message"),
                      "")
                << "message " << i;
    }
    return spShared;
}

// Every message has its tags, an 18-entry "c", a 6-entry "p", "hid", "tid" 65535 and "hjid" "dummyJID".
void ExpectWellFormed(Parser::CHandMessageHistory const& record)
{
    for (size_t i = 0; i < record.m_vecMessages.size(); ++i) {
        auto const& message = record.m_vecMessages[i];
        EXPECT_FALSE(Tags(message).empty()) << i;
        EXPECT_EQ(Payload(message, "c").GetSize(), 18u) << i;
        EXPECT_EQ(Payload(message, "p").GetSize(), 6u) << i;
        EXPECT_EQ(Payload(message, "tid").AsInt(), 65535) << i;
        EXPECT_EQ(Payload(message, "hid").AsUInt64(), record.m_ullHandId) << i;
        TKtvString<char> strJid;
        EXPECT_TRUE(message.GetParameter("hjid", strJid));
        EXPECT_EQ(strJid, "dummyJID");
        // Entry 9 of "c" counts messages from 1, so the message at index 0 carries 1 and the one
        // at index 5 carries 6. A dropped or repeated message breaks the run.
        EXPECT_EQ(Payload(message, "c").VectorAt(9)->AsInt(), static_cast<int>(i + 1)) << "message counter";
    }
}

// The button is seat 1, which the messages give as index 0. The pot and rake of 0 are there so
// that net pot arithmetic has plain input.
const std::string kCashGame = R"({"gameId":42,"name":"NL 10","seats":3,"sb":5,"bb":10,"button":1,"game":"HoldEm",)"
                              R"("pot":0,"rake":0})";

TEST(HandHistoryParser, ElevenActionHandGivesTheLiveMessageSequence)
{
    // Eleven actions become seven messages: the two blind posts merge, the two card actions merge,
    // the preflop street adds none of its own, and the two folds in a row merge. The "7C" is
    // written with a capital to show that the board text is lowered.
    const std::string strActions =
        R"([{"action":"postsb","screenName":"bob","amount":5},{"action":"postbb","screenName":"carol","amount":10},)"
        R"({"action":"cards","screenName":"alice","hidden":["As","Kd"]},{"action":"cards","screenName":"bob"},)"
        R"({"action":"street","street":"preflop"},{"action":"fold","screenName":"alice"},)"
        R"({"action":"fold","screenName":"bob"},{"action":"call","screenName":"carol","amount":5},)"
        R"({"action":"check","screenName":"carol"},)"
        R"({"action":"street","street":"flop","cards":["Ah","7C","2d"]},{"action":"check","screenName":"carol"}])";
    Parser parser;
    auto spRecord = ParseOk(parser, Answer(kCashGame, kThreeSeats, strActions));
    ASSERT_TRUE(spRecord);
    auto const& msgs = spRecord->m_vecMessages;
    // The last check closes its group at the end of the hand.
    std::vector<std::vector<std::string>> expected = {{"blinds"}, {"deal"}, {"act"}, {"act"},
                                                      {"act"},    {"flop"}, {"act"}};
    // Must be an assertion that stops the test, because the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(msgs.size(), expected.size());
    for (size_t i = 0; i < msgs.size(); ++i)
        EXPECT_EQ(Tags(msgs[i]), expected[i]) << i;
    ExpectWellFormed(*spRecord);
    // The street indices are positions in the message list, here the sixth message; a street that
    // was not reached stays at -1.
    EXPECT_EQ(spRecord->m_iFlopIndex, 5);
    EXPECT_EQ(spRecord->m_iTurnIndex, -1);
    EXPECT_EQ(spRecord->m_iRiverIndex, -1);

    // Blinds: [[antes], 0, big-blind seat]; bets and stacks after the blinds.
    CKtvVariant const& blinds = Payload(msgs[0], "d");
    ASSERT_EQ(blinds.GetSize(), 3u);
    EXPECT_EQ(Int64s(*blinds.VectorAt(0)), (std::vector<long long>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(blinds.VectorAt(2)->AsInt(), 2);
    // Entry 3 of "c" holds the bets by seat and entry 2 the stacks, already reduced: bob has 1000
    // - 5 = 995 and carol 1000 - 10 = 990. Six values appear although only three players sit.
    EXPECT_EQ(Int64s(*Payload(msgs[0], "c").VectorAt(3)), (std::vector<long long>{0, 5, 10, 0, 0, 0}));
    EXPECT_EQ(Int64s(*Payload(msgs[0], "c").VectorAt(2)), (std::vector<long long>{1000, 995, 990, 0, 0, 0}));
    // The two folds share one message; the call has its own with its amount.
    EXPECT_EQ(Int64s(Payload(msgs[2], "d")), (std::vector<long long>{0, 0, 0, 1, 0, 0}));
    // Action data is a flat run of triples: seat index, code, amount. The folds above read as (0,
    // 0, 0) and (1, 0, 0), this call as seat 2, code 2, amount 5, and the check below as seat 2,
    // code 1, amount 0.
    EXPECT_EQ(Int64s(Payload(msgs[3], "d")), (std::vector<long long>{2, 2, 5}));
    // Int64s would accept a number of another kind, so the kind of the amount is pinned here by
    // itself.
    EXPECT_EQ(Payload(msgs[3], "d").VectorAt(2)->GetType(), CKtvVariant::Type::INT64);
    EXPECT_EQ(Int64s(Payload(msgs[4], "d")), (std::vector<long long>{2, 1, 0}));
    // The flop: board lower case, street 1, pot moves then 0 and 1000, bets cleared afterwards.
    CKtvVariant const& c = Payload(msgs[5], "c");
    EXPECT_EQ(c.VectorAt(7)->AsString(), "ah7c2d");
    EXPECT_EQ(c.VectorAt(13)->AsInt(), 1);
    // The street number is kept as a DOUBLE although it is whole, unlike the amounts; a change to
    // an integer kind would alter the message and fail here.
    EXPECT_EQ(c.VectorAt(13)->GetType(), CKtvVariant::Type::DOUBLE);
    CKtvVariant const& flopData = Payload(msgs[5], "d");
    ASSERT_EQ(flopData.GetSize(), 3u);
    EXPECT_EQ(flopData.VectorAt(1)->AsInt(), 0);
    EXPECT_EQ(flopData.VectorAt(2)->AsInt(), 1000);
    // Seat names, the viewer's seat, instance and hidden cards (gone after the fold).
    EXPECT_EQ(c.VectorAt(0)->AsString(), "alice|bob|carol|||"); // three seats are shown as six
    // An avatar id of 0 and an absent one both become 500 for a seated player, while an empty seat
    // keeps 0.
    EXPECT_EQ(Int64s(*c.VectorAt(14)), (std::vector<long long>{7, 500, 500, 0, 0, 0}));
    CKtvVariant const& pDeal = Payload(msgs[1], "p");
    EXPECT_EQ(pDeal.VectorAt(0)->AsString(), "cg000001");
    EXPECT_EQ(pDeal.VectorAt(1)->AsInt(), 0);
    EXPECT_EQ(pDeal.VectorAt(3)->AsString(), "askd");
    // The viewer's cards are an empty value, not an empty string, from the very message that holds
    // the viewer's fold.
    EXPECT_EQ(Payload(msgs[2], "p").VectorAt(3)->GetType(), CKtvVariant::Type::NONE);
    // Entry 1 of "c" is the state by seat. Across these tests 0 is an empty seat, 1 a player still
    // in, 2 all-in, 3 folded and 4 sitting out.
    EXPECT_EQ(Int64s(*Payload(msgs[2], "c").VectorAt(1)), (std::vector<long long>{3, 3, 1, 0, 0, 0}));

    EXPECT_EQ(parser.GetGameId(), 42u);
    EXPECT_EQ(parser.GetGameName(), "NL 10");
    EXPECT_EQ(parser.GetPokerTableType(), ktvpokerlib::POKER_TABLE_TYPE_CASH);
    EXPECT_EQ(spRecord->m_ullHandId, 77u);
    // The hand counts as finished although its actions stop at a check and no win is listed.
    EXPECT_TRUE(spRecord->m_bFinished);
}

TEST(HandHistoryParser, HandWithoutFlopEndsWithTheWinnerMessage)
{
    const std::string strActions =
        R"([{"action":"postsb","screenName":"bob","amount":5},{"action":"postbb","screenName":"carol","amount":10},)"
        R"({"action":"cards","screenName":"alice","visible":["Qs","Qd"]},)"
        R"({"action":"street","street":"preflop"},{"action":"raise","screenName":"alice","amount":30,"allIn":true},)"
        R"({"action":"fold","screenName":"bob"},{"action":"fold","screenName":"carol"},)"
        R"({"action":"show","screenName":"alice","cards":["Qs","Qd"]},)"
        R"({"action":"win","screenName":"alice","amount":45,"pot":0}])";
    // The pot is given before rake: 47 - 2 = 45, which is the amount alice wins and the net pot
    // expected in the win data.
    const std::string strGame = R"({"gameId":1,"seats":3,"pot":47,"rake":2})";
    Parser parser;
    auto spRecord = ParseOk(parser, Answer(strGame, kThreeSeats, strActions));
    ASSERT_TRUE(spRecord);
    ExpectWellFormed(*spRecord);
    EXPECT_EQ(spRecord->m_iFlopIndex, -1);
    EXPECT_EQ(spRecord->m_iTurnIndex, -1);
    EXPECT_EQ(spRecord->m_iRiverIndex, -1);
    auto const& last = spRecord->m_vecMessages.back();
    EXPECT_EQ(Tags(last), (std::vector<std::string>{"finished", "winner"}));
    // The winner message carries street 4 even though the hand never left preflop, so this number
    // cannot be used to tell that a river was dealt; the three indices above serve for that.
    EXPECT_EQ(Payload(last, "c").VectorAt(13)->AsInt(), 4);
    // The all-in raise: code 4, state 2.
    auto const& raise = spRecord->m_vecMessages[2];
    EXPECT_EQ(Int64s(Payload(raise, "d")), (std::vector<long long>{0, 4, 30}));
    EXPECT_EQ(Payload(raise, "c").VectorAt(1)->VectorAt(0)->AsInt(), 2);
    // Win data: [net pot, rake], showing seats, pot pairs, zeros, zeros, [], winners with shown cards.
    CKtvVariant const& win = Payload(last, "d");
    ASSERT_EQ(win.GetSize(), 7u);
    EXPECT_EQ(Int64s(*win.VectorAt(0)), (std::vector<long long>{45, 2}));
    EXPECT_EQ(Int64s(*win.VectorAt(1)), (std::vector<long long>{0}));
    ASSERT_EQ(win.VectorAt(2)->GetSize(), 1u);
    // The win data nests as pot, then winner, then a pair of seat index and amount: pot 0 has one
    // winner, seat 0, with 45.
    EXPECT_EQ(Int64s(*win.VectorAt(2)->VectorAt(0)->VectorAt(0)), (std::vector<long long>{0, 45}));
    EXPECT_EQ(Int64s(*win.VectorAt(3)->VectorAt(0)), (std::vector<long long>(6, 0)));
    EXPECT_EQ(Int64s(*win.VectorAt(4)), (std::vector<long long>(6, 0)));
    EXPECT_EQ(win.VectorAt(5)->GetSize(), 0u);
    ASSERT_EQ(win.VectorAt(6)->GetSize(), 1u);
    EXPECT_EQ(win.VectorAt(6)->VectorAt(0)->VectorAt(1)->AsString(), "qsqd");
    // Alice's stack goes down by her raise and up by her win: 1000 - 30 + 45 = 1015. The blinds
    // stay lost to the other two.
    EXPECT_EQ(Int64s(*Payload(last, "c").VectorAt(2)), (std::vector<long long>{1015, 995, 990, 0, 0, 0}));
}

// Calls the pot step directly, with no hand around it. The totals 150 and 200 say how much each
// pot must reach. The lowest bet, 50, gives the first layer of 3 x 50 = 150, and what is left, 100
// + 100, fills the second pot.
TEST(HandHistoryParser, PotMovesSplitTheBetsByTheWinTotals)
{
    Parser parser;
    Parser::_SHandRecordPayLoadSectionC_ c;
    c.Reset(3);
    c.vecBets = {150, 150, 50};
    CKtvVariant out;
    parser.FillMainPotsDataFromPlayerPots(3, 0.0f, {150, 200}, c, out);
    ASSERT_EQ(out.GetSize(), 1u);
    CKtvVariant const& entries = *out.VectorAt(0);
    ASSERT_EQ(entries.GetSize(), 2u);
    EXPECT_EQ(Int64s(*entries.VectorAt(0)), (std::vector<long long>{50, 50, 50}));
    EXPECT_EQ(Int64s(*entries.VectorAt(1)), (std::vector<long long>{100, 100, 0}));
    ASSERT_EQ(c.vecPots.size(), 2u);
    EXPECT_EQ(c.vecPots[0], (std::pair<int64_t, int64_t>{150, 0}));
    EXPECT_EQ(c.vecPots[1], (std::pair<int64_t, int64_t>{200, 0}));
    // The bets are used up as they move into the pots; any rest left here would be counted again
    // at the next street.
    EXPECT_EQ(c.vecBets, (std::vector<int64_t>{0, 0, 0}));
    EXPECT_TRUE(parser.IsArithmeticValid());
}

// The three calls use the same section, so each one starts from the pots the one before it left.
// Their order matters.
TEST(HandHistoryParser, PotMovesWithoutBetsOrWithNegativeBets)
{
    Parser parser;
    Parser::_SHandRecordPayLoadSectionC_ c;
    c.Reset(3);
    CKtvVariant out;
    // With no bets and a win total of 0 there is still one row, all zeros, so a reader of the
    // moves always finds a first pot here.
    parser.FillMainPotsDataFromPlayerPots(3, 0.0f, {0}, c, out);
    ASSERT_EQ(out.GetSize(), 1u);
    EXPECT_EQ(out.VectorAt(0)->GetSize(), 1u);
    EXPECT_EQ(Int64s(*out.VectorAt(0)->VectorAt(0)), (std::vector<long long>{0, 0, 0}));

    // A negative bet (more money back than bet) counts as nothing; the others go into the pot.
    c.vecBets = {-40, 100, 100};
    // The output is written afresh by each call: row 0 below is the new move and not the zeros of
    // the first call.
    parser.FillMainPotsDataFromPlayerPots(3, 0.0f, {200}, c, out);
    EXPECT_EQ(Int64s(*out.VectorAt(0)->VectorAt(0)), (std::vector<long long>{0, 100, 100}));
    EXPECT_EQ(c.vecPots[0].first, 200);
    // A pot already at its win total gives a row of zeros and the walk goes on to the next pot.
    c.vecBets = {30, 30, 0};
    // Pot 0 already holds 200 from the call before, so it needs nothing, and the 30 + 30 go to pot
    // 1, whose total is 60.
    parser.FillMainPotsDataFromPlayerPots(3, 0.0f, {200, 60}, c, out);
    ASSERT_EQ(out.VectorAt(0)->GetSize(), 2u);
    EXPECT_EQ(Int64s(*out.VectorAt(0)->VectorAt(0)), (std::vector<long long>{0, 0, 0}));
    EXPECT_EQ(Int64s(*out.VectorAt(0)->VectorAt(1)), (std::vector<long long>{30, 30, 0}));
}

// Seats are placed by their number and not by their order in the list: dan in seat 4 lands at
// index 3 and index 2 stays empty. Seat 7 lies beyond the six shown and the entry without a seat
// has no place, so neither appears.
TEST(HandHistoryParser, FourSeatGameIsShownOnSixSeats)
{
    const std::string strSeats = R"([{"seat":1,"screenName":"alice","avatarId":0},{"seat":2,"screenName":"bob"},)"
                                 R"({"seat":4,"screenName":"dan","sittingOut":true},{"seat":7,"screenName":"eve"},)"
                                 R"({"screenName":"nobody"}])";
    Parser parser;
    auto spRecord = ParseOk(parser, Answer(R"({"seats":4})", strSeats, R"([{"action":"fold","screenName":"bob"}])"));
    ASSERT_TRUE(spRecord);
    ASSERT_EQ(spRecord->m_vecMessages.size(), 1u);
    CKtvVariant const& c = Payload(spRecord->m_vecMessages[0], "c");
    // Names are joined with five separators for six seats, so an empty seat still holds its
    // position in the text.
    EXPECT_EQ(c.VectorAt(0)->AsString(), "alice|bob||dan||");
    EXPECT_EQ(Int64s(*c.VectorAt(1)), (std::vector<long long>{1, 3, 0, 4, 0, 0}));
    EXPECT_EQ(Int64s(*c.VectorAt(14)), (std::vector<long long>{500, 500, 0, 500, 0, 0}));
    EXPECT_EQ(c.VectorAt(16)->GetSize(), 6u);
    // With no button in the game text the index is -1, not 0, which would point at the first seat.
    EXPECT_EQ(c.VectorAt(8)->AsInt(), -1);
}

// Reads the same hand twice with a different viewer. Alice's empty "visible" list must not win
// over her "hidden" cards, and bob's hidden cards must reach only the run in which he is the
// viewer.
TEST(HandHistoryParser, HiddenCardsOnlyForTheViewer)
{
    const std::string strActions = R"([{"action":"cards","screenName":"alice","visible":[],"hidden":["2c","3c"]},)"
                                   R"({"action":"cards","screenName":"bob","hidden":["4c","5c"]},)"
                                   R"({"action":"showdown"},{"action":"check","screenName":"bob"}])";
    Parser parser;
    auto spRecord = ParseOk(parser, Answer(kCashGame, kThreeSeats, strActions));
    ASSERT_TRUE(spRecord);
    auto const& act = spRecord->m_vecMessages.back();
    EXPECT_EQ(Payload(act, "p").VectorAt(3)->AsString(), "2c3c");
    // The showdown lists visible cards only: the hidden ones never appear there.
    EXPECT_EQ(Payload(act, "c").VectorAt(5)->AsString(), "|||||");

    Parser other;
    spRecord = ParseOk(other, Answer(kCashGame, kThreeSeats, strActions, "bob"));
    EXPECT_EQ(Payload(spRecord->m_vecMessages.back(), "p").VectorAt(3)->AsString(), "4c5c");
    EXPECT_EQ(Payload(spRecord->m_vecMessages.back(), "p").VectorAt(0)->AsString(), "");
    // Bob has no instance in the seat list; the entry is then an empty string, while missing cards
    // are an empty value. The two cases must stay apart, hence the check on the kind.
    EXPECT_EQ(Payload(spRecord->m_vecMessages.back(), "p").VectorAt(0)->GetType(), CKtvVariant::Type::STRING);
}

TEST(HandHistoryParser, EuroBuyInFromTheGameName)
{
    struct Case {
        const char* pszName;
        int nBackground;
        long long llBuyIn;
    };
    // The buy-in is in hundredths: 5 gives 500 and 0.25 gives 25. It is read only with a non-zero
    // background, as the first two rows show, and 1e300 is held at 9000000000000000000, which
    // still fits 64 bits. The literals are split after the sign because a hex escape would
    // otherwise swallow the digits that follow it.
    const Case cases[] = {
        {"\xE2\x82\xAC" "5 Hyper", 1, 500},
        {"\xE2\x82\xAC" "5 Hyper", 0, 0},
        {"Spin \xE2\x82\xAC" "0.25", 3, 25},
        {"Spin \xE2\x82\xAC" "1e300", 3, 9000000000000000000LL},
        {"Spin \xE2\x82", 3, 0}, // a cut sign
        {"Spin \xE2", 3, 0},     // a cut sign
        {"\xE2\x82\xAC", 2, 0},  // nothing after the sign
        {"No sign 5", 2, 0},
    };
    for (auto const& tc : cases) {
        const std::string strGame = std::string(R"({"tournamentType":"JPSNG","tournamentId":9,"zentrixBackground":)") +
                                    std::to_string(tc.nBackground) + R"(,"name":")" + tc.pszName + "\"}";
        Parser parser;
        auto spRecord = ParseOk(parser, Answer(strGame, kThreeSeats, R"([{"action":"check","screenName":"bob"}])"));
        ASSERT_TRUE(spRecord) << tc.pszName;
        EXPECT_EQ(spRecord->m_llBuyIn, tc.llBuyIn) << tc.pszName;
        EXPECT_EQ(spRecord->m_iBackgroundId, tc.nBackground);
        // Holds for background 0 as well, so the table kind follows from the tournament type and
        // not from the background.
        EXPECT_EQ(parser.GetPokerTableType(), ktvpokerlib::POKER_TABLE_TYPE_ZENTRIX);
        EXPECT_EQ(parser.GetGameId(), 9u);
    }
}

TEST(HandHistoryParser, TournamentKindsAndTournamentData)
{
    // Both backgrounds are given so that the choice shows: this kind takes the themed 8 over the
    // 2, while the sit-and-go further down has only the themed one and reports 0.
    const std::string strMtt = R"({"tournamentType":"MTT","tournamentId":5,"zentrixBackground":2,)"
                               R"("themedBackground":8,"mysteryProgressive":true,"bounties":{"a":1},)"
                               R"("bountyreveal":[1,2],"tournamentPrizePool":1234,"timestamp":1700000000})";
    Parser parser;
    auto spRecord = ParseOk(parser, Answer(strMtt, kThreeSeats, R"([{"action":"check","screenName":"bob"}])"));
    ASSERT_TRUE(spRecord);
    EXPECT_EQ(parser.GetPokerTableType(), ktvpokerlib::POKER_TABLE_TYPE_MTT);
    const ktvpokerlib::ePokerTableTypes eKind = static_cast<ktvpokerlib::ePokerTableTypes>(parser.GetPokerTableType());
    EXPECT_EQ(eKind, ktvpokerlib::POKER_TABLE_TYPE_MTT);
    EXPECT_EQ(spRecord->m_iBackgroundId, 8);
    EXPECT_TRUE(spRecord->m_bMysteryProgressive);
    EXPECT_EQ(spRecord->m_varBounties.GetType(), CKtvVariant::Type::MAP);
    EXPECT_EQ(spRecord->m_varBountyReveal.GetSize(), 2u);
    EXPECT_EQ(spRecord->m_llPrizePool, 1234);
    EXPECT_EQ(spRecord->m_ullTimestamp, 1700000000u);
    EXPECT_EQ(Payload(spRecord->m_vecMessages[0], "c").VectorAt(10)->AsInt(), 1);

    Parser sng;
    spRecord = ParseOk(sng, Answer(R"({"tournamentType":"SNG","themedBackground":8})", kThreeSeats,
                                   R"([{"action":"check","screenName":"bob"}])"));
    EXPECT_EQ(sng.GetPokerTableType(), ktvpokerlib::POKER_TABLE_TYPE_SNG);
    // A tournament without "tournamentId" gets the game id 0 and is still accepted.
    EXPECT_EQ(sng.GetGameId(), 0u);
    EXPECT_EQ(spRecord->m_iBackgroundId, 0);

    Parser vortan;
    spRecord = ParseOk(vortan, Answer(R"({"variant":"vortan","game":"omaha"})", kThreeSeats,
                                      R"([{"action":"check","screenName":"bob"}])"));
    EXPECT_EQ(Payload(spRecord->m_vecMessages[0], "c").VectorAt(11)->AsInt(), 2);
    EXPECT_EQ(Payload(spRecord->m_vecMessages[0], "c").VectorAt(12)->AsInt(), 1);
}

TEST(HandHistoryParser, AntesThenShowdownWithBetsAndSplitPots)
{
    // The bets are 150, 150 and 50 on top of 30 in antes, together 380, which matches the two real
    // wins of 180 and 200. The small blind of 0 moves no chips but still brings a blinds message,
    // and that message is where the antes are shown.
    const std::string strActions =
        R"([{"action":"postante","screenName":"alice","amount":10},{"action":"postante","screenName":"bob","amount":10},)"
        R"({"action":"postante","screenName":"carol","amount":10},{"action":"postsb","screenName":"bob","amount":0},)"
        R"({"action":"cards","screenName":"alice"},)"
        R"({"action":"street","street":"preflop"},{"action":"raise","screenName":"alice","amount":150},)"
        R"({"action":"call","screenName":"bob","amount":150},{"action":"call","screenName":"carol","amount":50,"allIn":true},)"
        R"({"action":"showdown"},)"
        R"({"action":"win","screenName":"alice","amount":180,"pot":0},)"
        R"({"action":"win","screenName":"bob","amount":200,"pot":1},)"
        R"({"action":"win","screenName":"carol","amount":5,"pot":99},)"
        R"({"action":"win","screenName":"carol","amount":5,"pot":-1}])";
    Parser parser;
    auto spRecord = ParseOk(parser, Answer(R"({"seats":3,"pot":410})", kThreeSeats, strActions));
    ASSERT_TRUE(spRecord);
    ExpectWellFormed(*spRecord);
    std::vector<std::vector<std::string>> tags;
    for (auto const& m : spRecord->m_vecMessages)
        tags.push_back(Tags(m));
    std::vector<std::vector<std::string>> expected = {{"antes"}, {"blinds"}, {"deal"},      {"act"},
                                                      {"act"},   {"act"},    {"showcards"}, {"finished", "winner"}};
    // Stops the test on a mismatch, since the checks below reach for messages 1 and 6 by position.
    ASSERT_EQ(tags, expected);
    // Antes collected into the first pot.
    EXPECT_EQ(Int64s(*Payload(spRecord->m_vecMessages[1], "c").VectorAt(4)->VectorAt(0)),
              (std::vector<long long>{30, 0}));
    EXPECT_EQ(Int64s(*Payload(spRecord->m_vecMessages[1], "d").VectorAt(0)), (std::vector<long long>{10, 10, 10, 0, 0, 0}));
    // Showcards moves: pot 0 (30 of antes) up to 180 (50 each), pot 1 takes the rest (100, 100).
    CKtvVariant const& moves = *Payload(spRecord->m_vecMessages[6], "d").VectorAt(0);
    ASSERT_EQ(moves.GetSize(), 2u);
    EXPECT_EQ(Int64s(*moves.VectorAt(0)), (std::vector<long long>{50, 50, 50, 0, 0, 0}));
    EXPECT_EQ(Int64s(*moves.VectorAt(1)), (std::vector<long long>{100, 100, 0, 0, 0, 0}));
    // Win pairs per pot; the pot indices 99 and -1 add no pair.
    CKtvVariant const& win = Payload(spRecord->m_vecMessages.back(), "d");
    ASSERT_EQ(win.VectorAt(2)->GetSize(), 2u);
    EXPECT_EQ(Int64s(*win.VectorAt(2)->VectorAt(0)->VectorAt(0)), (std::vector<long long>{0, 180}));
    EXPECT_EQ(Int64s(*win.VectorAt(2)->VectorAt(1)->VectorAt(0)), (std::vector<long long>{1, 200}));
    // Counts the pairs over both pots: four win actions leave two pairs, so the out-of-range pot
    // numbers neither add an entry nor open a further pot.
    EXPECT_EQ(win.VectorAt(2)->VectorAt(0)->GetSize() + win.VectorAt(2)->VectorAt(1)->GetSize(), 2u);
    // Only the winner flagged at the group's first win is listed.
    EXPECT_EQ(win.VectorAt(6)->GetSize(), 1u);
}

TEST(HandHistoryParser, RefusedAnswersLeaveNoRecord)
{
    const std::string strActions = R"([{"action":"check","screenName":"bob"}])";
    // The status must be exactly "ok" in lower case and a string. One seat and eleven seats are
    // both refused, which pins the table size from either side. The last three overflow 64 bits in
    // different sums: pot minus rake, stack minus a posted blind, and two wins added up.
    const std::string cases[] = {
        R"({"status":"error","hhjson":{"game":{},"seats":[],"actions":[{"action":"check"}]}})",
        R"({"status":"OK","hhjson":{"game":{},"seats":[],"actions":[{"action":"check"}]}})",
        R"({"status":1,"hhjson":{"game":{},"seats":[],"actions":[{"action":"check"}]}})",
        R"({"status":"ok"})",
        R"({"status":"ok","hhjson":{"seats":[],"actions":[{"action":"check"}]}})",
        R"({"status":"ok","hhjson":{"game":{},"actions":[{"action":"check"}]}})",
        R"({"status":"ok","hhjson":{"game":{},"seats":[]}})",
        R"({"status":"ok","hhjson":{"game":{},"seats":[],"actions":[]}})",
        R"({"status":"ok","hhjson":{"game":{},"seats":[],"actions":{"a":1}}})",
        Answer(R"({"seats":1})", kThreeSeats, strActions),
        Answer(R"({"seats":11})", kThreeSeats, strActions),
        Answer(R"({"seats":-5})", kThreeSeats, strActions),
        Answer(R"({"seats":1000000000})", kThreeSeats, strActions),
        Answer(R"({"pot":-9223372036854775807,"rake":100})", kThreeSeats, strActions),
        Answer(kCashGame, R"([{"seat":1,"screenName":"bob","stack":-9223372036854775807}])",
               R"([{"action":"postsb","screenName":"bob","amount":100}])"),
        Answer(kCashGame, kThreeSeats,
               R"([{"action":"win","screenName":"bob","amount":9223372036854775807,"pot":0},)"
               R"({"action":"win","screenName":"bob","amount":9223372036854775807,"pot":0}])"),
    };
    for (auto const& strCase : cases) {
        Parser parser;
        // A parse that succeeded before is forgotten by the failing one.
        ASSERT_TRUE(parser.Parse(ParseText(Answer(kCashGame, kThreeSeats, strActions))));
        // Uses the parser that has just read a good hand with id 42 and name "NL 10", so the empty
        // answers below prove that the old values were cleared and not merely never set.
        EXPECT_FALSE(parser.Parse(ParseText(strCase))) << strCase;
        EXPECT_EQ(parser.GetPokerTableType(), -1) << strCase;
        EXPECT_FALSE(parser.GetParsedHistoryData()) << strCase;
        EXPECT_EQ(parser.GetGameId(), 0u);
        EXPECT_TRUE(parser.GetGameName().empty());
    }
    Parser parser;
    // An object with no parameters at all, not even a status, is refused in the same way.
    EXPECT_FALSE(parser.Parse(CKtvObject()));
    EXPECT_EQ(parser.GetPokerTableType(), -1);
}

TEST(HandHistoryParser, ButtonIsClampedAndUnknownNamesChangeNoSeat)
{
    // The button goes from counting at 1 to counting at 0 and is then held between -1 and 5: 3
    // gives 2, 0 gives -1, 99 gives 5. The two extreme values show that neither the subtraction
    // nor the narrowing wraps round to a valid seat.
    const std::vector<std::pair<const char*, int>> cases = {{"1", 0},  {"3", 2},  {"0", -1}, {"-2147483648", -1},
                                                            {"99", 5}, {"9223372036854775807", 5}};
    for (auto const& [pszButton, nSeat] : cases) {
        Parser parser;
        auto spRecord = ParseOk(parser, Answer(std::string(R"({"seats":6,"button":)") + pszButton + "}", kThreeSeats,
                                               R"([{"action":"postsb","screenName":"zed","amount":5},)"
                                               R"({"action":"check","screenName":"zed"}])"));
        ASSERT_TRUE(spRecord);
        auto const& c = Payload(spRecord->m_vecMessages.back(), "c");
        EXPECT_EQ(c.VectorAt(8)->AsInt(), nSeat) << pszButton;
        // Nobody called zed is seated, so the posted 5 is put on no seat, yet the actions still
        // produce messages.
        EXPECT_EQ(Int64s(*c.VectorAt(3)), (std::vector<long long>(6, 0)));
    }
}

TEST(HandHistoryParser, LongHandSharesOnlyWhatTheMessagesHaveInCommon)
{
    // Four streets of checks, calls, raises and a fold, an all-in, a show and two wins: every kind of "c" change.
    const char* kNames[] = {"alice", "bob", "carol"};
    // The text is assembled in pieces: each later piece begins with its own comma, and the closing
    // bracket comes only with the last win.
    std::string strActions = R"([{"action":"postsb","screenName":"bob","amount":5},)"
                             R"({"action":"postbb","screenName":"carol","amount":10})";
    for (const char* pszName : kNames)
        strActions += std::string(R"(,{"action":"cards","screenName":")") + pszName +
                      R"(","hidden":["As","Kd"],"visible":[]})";
    const char* kStreets[] = {"preflop", "flop", "turn", "river"};
    const char* kBoards[] = {"", R"(,"cards":["Ah","7c","2d"])", R"(,"cards":["9h"])", R"(,"cards":["Td"])"};
    for (int s = 0; s < 4; ++s) {
        strActions += std::string(R"(,{"action":"street","street":")") + kStreets[s] + "\"" + kBoards[s] + "}";
        for (int i = 0; i < 9; ++i) {
            // Carol folds at the end of the turn, so on the river only the first two names take
            // turns. Before that, name and action both follow i % 3, so alice checks, bob calls
            // and carol raises; on the river the pairs shift.
            const std::string strName = kNames[i % (s == 3 ? 2 : 3)];
            // The all-in suffix belongs to the raise branch alone. It applies at i = 8, where 8 %
            // 3 is 2, so the last action of a street is the all-in raise.
            strActions += i % 3 == 0 ? R"(,{"action":"check","screenName":")" + strName + "\"}"
                          : i % 3 == 1
                              ? R"(,{"action":"call","screenName":")" + strName + R"(","amount":10})"
                              : R"(,{"action":"raise","screenName":")" + strName + R"(","amount":20)" +
                                    (i == 8 ? R"(,"allIn":true})" : "}");
        }
        if (s == 2)
            strActions += R"(,{"action":"fold","screenName":"carol"})";
    }
    strActions += R"(,{"action":"showdown"},{"action":"show","screenName":"alice","cards":["As","Kd"]})"
                  R"(,{"action":"win","screenName":"alice","amount":300,"pot":0})"
                  R"(,{"action":"win","screenName":"bob","amount":50,"pot":1}])";
    Parser parser;
    auto spRecord = ParseOk(parser, Answer(kCashGame, kThreeSeats, strActions));
    ASSERT_TRUE(spRecord);
    ASSERT_GT(spRecord->m_vecMessages.size(), 20u);
    ExpectWellFormed(*spRecord);
    // The avatars never change, so consecutive messages share that entry; the counter always differs.
    auto const& first = Payload(spRecord->m_vecMessages[0], "c").AsVector();
    auto const& second = Payload(spRecord->m_vecMessages[1], "c").AsVector();
    // Compares addresses, not values: ParseOk has already shown that the contents are right, and
    // only the same pointer proves that the entry is shared instead of copied.
    EXPECT_EQ(first[14].get(), second[14].get());
    EXPECT_NE(first[9].get(), second[9].get());
}

// Lists and objects where the hand's numbers, names and cards belong are read as absent, never as a crash.
TEST(HandHistoryParser, ListsAndObjectsInPlaceOfValuesCountAsAbsent)
{
    // The game, seat and action texts mix wrong shapes with good values, so the parser has to step
    // over a bad entry and carry on with its neighbours.
    const std::string strGame = R"({"gameId":[1],"name":"NL 10","seats":{"n":3},"sb":5,"bb":10,"button":[1],)"
                                R"("game":{"k":1},"pot":[0],"rake":0,"timestamp":{"t":1},"tournamentType":[2]})";
    const std::string strSeats = R"([{"seat":[1],"screenName":"alice","stack":1000},)"
                                 R"({"seat":2,"screenName":["bob"],"instance":{"i":1},"stack":{"s":1}},)"
                                 R"({"seat":3,"screenName":"carol","stack":1000}])";
    const std::string strActions =
        R"([{"action":["postsb"],"screenName":"bob","amount":5},{"action":"postbb","screenName":{"n":1},"amount":[10]},)"
        R"({"action":"cards","screenName":"alice","hidden":[["As"],{"c":"Kd"},"Qh"]},)"
        R"({"action":"street","street":["flop"],"cards":["2c",[3],"4d"]},{"action":"check","screenName":"carol"},)"
        R"({"action":"win","screenName":"carol","amount":{"a":1},"pot":[0]}])";
    Parser parser;
    // Wrapped by hand because Answer fixes the hand id as a number and here it has to be a list.
    // The result of Parse is not checked: the test asks only that the call returns.
    parser.Parse(ParseText(R"({"status":"ok","hid":[77],"hhjson":{"screenName":"alice","game":)" + strGame +
                           R"(,"seats":)" + strSeats + R"(,"actions":)" + strActions + "}}"));
    Parser refused;
    // A list that contains "ok" is not the string "ok", so the answer is refused.
    EXPECT_FALSE(refused.Parse(ParseText(R"({"status":["ok"],"hhjson":{}})")));
}

} // namespace
