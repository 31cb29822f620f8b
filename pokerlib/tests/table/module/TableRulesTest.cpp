// A table's classification by its open parameters (chip-count, spectating, queued, pot limit, the state's kind),
// its promotions filter, the big-blind display rule and how money is formatted.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/table/module/CKtvPokerTableRules.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"
#include "pokerlib/tests/table/state/support/TableMessages.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

using namespace ktvpokerlib;
using ktvpokertest::ParseTableJson;
using Rules = CKtvPokerTableRules;
using Params = IKtvPokerTable::CPokerTableParameters;
using H = CKtvPokerLibHelpersCollection;

namespace {

// One row of the classification table: a parameter set and the answer expected from each of the
// four rules. The rows fill it by position, so a field added or moved here must be matched in all
// of them. An empty eStateType means the parameters name no kind of state.
struct SKindCase {
    const char* pszName;
    Params params;
    bool bChipCount, bSpectating, bQueued;
    std::optional<ePokerTableTypes> eStateType;
};

// Starts from default parameters and lets the lambda set just the fields a row is about. The
// argument is a plain function pointer, so a lambda that captures does not convert to it.
Params Make(void (*fnFill)(Params&))
{
    Params params;
    fnFill(params);
    return params;
}

TEST(TableRulesTest, ParametersClassifyTheTable)
{
    // The mixed rows pin how the rules differ. An id of -3 still gives the sit-and-go state type
    // but counts neither as chip-count nor as queued. A cash game stops being queued once it has a
    // table id, here 77. With both a cash and a sit-and-go id the state type is cash, yet the
    // table still counts as chip-count.
    const SKindCase aCases[] = {
        {"empty", Params(), false, false, false, std::nullopt},
        {"cash", Make([](Params& p) { p.m_nCashGameId = 11; }), false, false, true, POKER_TABLE_TYPE_CASH},
        {"seated cash", Make([](Params& p) { p.m_nCashGameId = 11; p.m_uTableId = 77; }), false, false, false,
         POKER_TABLE_TYPE_CASH},
        {"sit-and-go", Make([](Params& p) { p.m_nSngId = 501; }), true, false, true, POKER_TABLE_TYPE_SNG},
        {"negative sit-and-go id", Make([](Params& p) { p.m_nSngId = -3; }), false, false, false,
         POKER_TABLE_TYPE_SNG},
        {"sit-and-go tournament", Make([](Params& p) { p.m_uSngTournamentId = 9; }), true, false, false,
         POKER_TABLE_TYPE_MTT},
        {"tournament without table", Make([](Params& p) { p.m_uTournamentId = 42; }), true, false, false,
         POKER_TABLE_TYPE_MTT},
        {"railing", Make([](Params& p) { p.m_bRailing = true; }), false, true, false, POKER_TABLE_TYPE_MTT},
        {"replay", Make([](Params& p) { p.m_uReplayedHandId = 5; }), false, true, false, std::nullopt},
        {"cash over sit-and-go", Make([](Params& p) { p.m_nCashGameId = 1; p.m_nSngId = 2; }), true, false, true,
         POKER_TABLE_TYPE_CASH},
    };
    for (const SKindCase& c : aCases) {
        // The rules are asked separately because one answer does not follow from another: railing
        // and replay both spectate, but only railing has a state type.
        EXPECT_EQ(Rules::IsChipCountTable(c.params), c.bChipCount) << c.pszName;
        EXPECT_EQ(Rules::IsSpectatingTable(c.params), c.bSpectating) << c.pszName;
        EXPECT_EQ(Rules::CanCloseQueuedTable(c.params), c.bQueued) << c.pszName;
        EXPECT_EQ(Rules::StateTableType(c.params), c.eStateType) << c.pszName;
    }
}

TEST(TableRulesTest, OnlyTheExactTextPLIsPotLimit)
{
    // The near misses rule out looser matching: "pl" fails if case is folded, "PLO" if only the
    // start is compared, and " PL" if blanks are trimmed.
    const std::pair<const char*, bool> aCases[] = {{"PL", true}, {"pl", false}, {"PLO", false}, {"", false},
                                                   {"NL", false}, {" PL", false}};
    for (const auto& [pszType, bPotLimit] : aCases) {
        Params params;
        params.m_strGameType = pszType;
        EXPECT_EQ(Rules::IsPotLimitGameType(params), bPotLimit) << pszType;
    }
}

TEST(TableRulesTest, ParametersCopyEveryFieldAndStartEmpty)
{
    Params params;
    EXPECT_EQ(params.m_nGameModuleId, 0);
    EXPECT_TRUE(params.m_strGameName.empty());
    EXPECT_TRUE(params.m_strGameType.empty());
    EXPECT_FALSE(params.m_bMysteryProgressive);
    params.m_strGameName = "Omaha";
    params.m_strGameType = "PL";
    params.m_nTournamentBackgroundId = 4;
    params.m_varSpecific = ParseTableJson(R"({"skipbuyinpopup":true})");
    // Copied after the fields are set, so a string, number or variant that the copy left at its
    // default would differ from the values below.
    const Params copy(params);
    EXPECT_EQ(copy.m_strGameName, "Omaha");
    EXPECT_EQ(copy.m_strGameType, "PL");
    EXPECT_EQ(copy.m_nTournamentBackgroundId, 4);
    EXPECT_EQ(copy.m_varSpecific.GetType(), CKtvVariant::Type::MAP);
}

TEST(TableRulesTest, PromotionFilterTakesTheFirstGameIdAndTheStateKind)
{
    struct SCase {
        const char* pszName;
        Params params;
        int64_t nGameId;
    };
    // The ids are tried in the order cash, sit-and-go, tournament, and the first one set wins: 11
    // beats 7, and 7 beats 3. The tournament id is cut to its low 32 bits, so 0x1'0000'0005
    // becomes 5.
    const SCase aCases[] = {
        {"cash", Make([](Params& p) { p.m_nCashGameId = 11; p.m_nSngId = 7; }), 11},
        {"sit-and-go", Make([](Params& p) { p.m_nSngId = 7; p.m_uTournamentId = 3; }), 7},
        {"tournament, low 32 bits", Make([](Params& p) { p.m_uTournamentId = 0x1'0000'0005ull; }), 5},
        {"nothing keeps the caller's id", Params(), 0},
    };
    for (const SCase& c : aCases) {
        // A new filter for each row, so an id left by the row before cannot satisfy the check. It
        // also makes the last row's 0 the filter's own starting value.
        SPromotionServiceFilter filter;
        EXPECT_TRUE(Rules::FillPromotionServiceFilter(&c.params, 2, filter)) << c.pszName;
        EXPECT_EQ(filter.m_nGameId, static_cast<uint64_t>(c.nGameId)) << c.pszName;
        EXPECT_EQ(filter.m_nTableType, 2) << c.pszName;
    }
    SPromotionServiceFilter filter;
    // The preset 99 tells an id left alone from one overwritten with 0. Null parameters still
    // succeed and still write the table type.
    filter.m_nGameId = 99;
    EXPECT_TRUE(Rules::FillPromotionServiceFilter(nullptr, 0, filter));
    EXPECT_EQ(filter.m_nGameId, 99u);
    EXPECT_EQ(filter.m_nTableType, 0);
}

TEST(TableRulesTest, BigBlindUnitsFollowTheKindsSettingThenTheToggle)
{
    CKtvPokerTableSettingsCache chipsOnly;
    // The two settings are opposite on purpose: an answer read from the wrong kind's setting comes
    // out reversed in the first two checks.
    const CKtvVariant chips = ParseTableJson(R"({"playInBB":true,"playInBBCashGames":false})");
    ASSERT_TRUE(chipsOnly.Update(&chips));

    EXPECT_TRUE(Rules::IsShowValuesInBBUnits(&chipsOnly, true, true, false));
    EXPECT_FALSE(Rules::IsShowValuesInBBUnits(&chipsOnly, false, true, false));
    // The toggle turned off at a seat: the display follows it, the setting still reports on.
    EXPECT_FALSE(Rules::IsShowValuesInBBUnits(&chipsOnly, true, false, false));
    // The last argument asks for the setting alone, so the toggle, off here, is ignored.
    EXPECT_TRUE(Rules::IsShowValuesInBBUnits(&chipsOnly, true, false, true));
    // With the setting off the toggle does not matter.
    EXPECT_FALSE(Rules::IsShowValuesInBBUnits(&chipsOnly, false, true, true));
    // Without a settings cache the answer is false, even for a chip table with the toggle on.
    EXPECT_FALSE(Rules::IsShowValuesInBBUnits(nullptr, true, true, false));
}

// Records what the table hands the formatter.
class CRecordingFormatter : public CKtvPokerCurrencyFormatter {
public:
    CRecordingFormatter() : CKtvPokerCurrencyFormatter(CKtvVariant()) { Setup("en"); }
    // Returns a fixed text instead of formatting, so a test can tell from the result alone whether
    // the formatter or a big-blind helper made it. The arguments are kept for a closer look.
    TKtvString<char> FormatMoney(int64_t nAmount, eMoneyFormat eFormat, bool bChips, bool bCredits) override
    {
        m_vecCalls.push_back({nAmount, eFormat, bChips, bCredits});
        return "formatted";
    }
    struct SCall {
        int64_t nAmount;
        eMoneyFormat eFormat;
        bool bChips, bCredits;
    };
    std::vector<SCall> m_vecCalls;
};

class TableRulesMoneyTest : public ::testing::Test {
protected:
    void SetUp() override { CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter); }
    // The factory's formatter is static and outlives the fixture, so it is taken out again and
    // later tests do not find this one's recorder.
    void TearDown() override { CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(nullptr); }

    std::shared_ptr<CRecordingFormatter> m_spFormatter = std::make_shared<CRecordingFormatter>();
};

TEST_F(TableRulesMoneyTest, BigBlindFormsOnlyWithASpecialFormatTheSettingAndAKnownBigBlind)
{
    using E = IKtvPokerTable::eSpecialChipsFormat;
    struct SCase {
        const char* pszName;
        bool bChipCount, bStateTournament, bShowInBB;
        int64_t nBigBlind;
        eMoneyFormat eFormat;
        E eSpecial;
        int nExpected; // 0 formatter, 1 tournament chips in BB, 2 cents in BB
        bool bChipsFlag;
    };
    // A big-blind form needs three things at once: a special format, the setting on and a big
    // blind other than 0. Each fallback row takes away one of them. The money format then picks
    // the helper: a chip table asked for MONEY_FORMAT_MONEY gets the cents form, while the long
    // and plain-credits formats get the chips form. The state saying tournament is enough for
    // chips, even when the table is not chip-count. The chips flag is compared only in the
    // formatter rows.
    const SCase aCases[] = {
        {"sit-and-go chips in BB", true, false, true, 2000, MONEY_FORMAT_LONG, E::SPECIAL_CHIPS_FORMAT_BB_SPACED, 1,
         true},
        {"special 0 never in BB", true, false, true, 2000, MONEY_FORMAT_LONG, E::SPECIAL_CHIPS_FORMAT_NONE, 0, true},
        {"before the first hand", true, false, true, 0, MONEY_FORMAT_LONG, E::SPECIAL_CHIPS_FORMAT_BB_SPACED, 0,
         true},
        {"setting off", true, false, false, 2000, MONEY_FORMAT_LONG, E::SPECIAL_CHIPS_FORMAT_BB_SPACED, 0, true},
        {"chips with a money form", true, false, true, 2000, MONEY_FORMAT_MONEY, E::SPECIAL_CHIPS_FORMAT_BB_SPACED,
         2, true},
        {"cash in BB", false, false, true, 20, MONEY_FORMAT_MONEY, E::SPECIAL_CHIPS_FORMAT_BB_ROUNDED, 2, false},
        {"cash plain", false, false, false, 20, MONEY_FORMAT_MONEY, E::SPECIAL_CHIPS_FORMAT_BB_ROUNDED, 0, false},
        {"state says tournament", false, true, true, 2000, MONEY_FORMAT_PLAIN_CREDITS,
         E::SPECIAL_CHIPS_FORMAT_BB_EXACT, 1, true},
    };
    for (const SCase& c : aCases) {
        // The recorder is shared by all rows, so without this the check for exactly one call would
        // count those of earlier rows.
        m_spFormatter->m_vecCalls.clear();
        Rules::SMoneyContext context;
        context.bChipCountTable = c.bChipCount;
        context.bStateTournament = c.bStateTournament;
        context.bShowInBB = c.bShowInBB;
        context.nCachedBigBlind = c.nBigBlind;
        // The context only borrows the formatter; the fixture's shared pointer keeps it alive.
        context.pFormatter = m_spFormatter.get();
        const TKtvString<char> strText = Rules::FormatMoney(context, 150000, c.eFormat, c.eSpecial);
        switch (c.nExpected) {
        case 0:
            EXPECT_EQ(strText, "formatted") << c.pszName;
            // Asserted, not just expected, because the next lines read the first element.
            ASSERT_EQ(m_spFormatter->m_vecCalls.size(), 1u) << c.pszName;
            EXPECT_EQ(m_spFormatter->m_vecCalls[0].bChips, c.bChipsFlag) << c.pszName;
            EXPECT_EQ(m_spFormatter->m_vecCalls[0].eFormat, c.eFormat) << c.pszName;
            break;
        case 1:
            // The expected text comes from the helper itself, so this checks which helper was
            // chosen and with what arguments, not how the text looks.
            EXPECT_EQ(strText, H::GetTournamentChipsValueInBB(150000, c.nBigBlind, c.eSpecial)) << c.pszName;
            // Two empty texts would also be equal, so the result must hold something too.
            EXPECT_FALSE(strText.empty()) << c.pszName;
            break;
        default:
            EXPECT_EQ(strText, H::GetCentsChipsValueInBB(150000, c.nBigBlind, c.eSpecial)) << c.pszName;
            EXPECT_FALSE(strText.empty()) << c.pszName;
            break;
        }
    }
}

TEST_F(TableRulesMoneyTest, TheRailingFlagIsPassedAsCreditsAndNoFormatterGivesNoText)
{
    Rules::SMoneyContext context;
    // Nothing but railing is set, and no special format is asked for, so the call goes to the
    // formatter and the credits argument can be seen there.
    context.bRailing = true;
    context.pFormatter = m_spFormatter.get();
    EXPECT_EQ(Rules::FormatMoney(context, 5, MONEY_FORMAT_MONEY, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE),
              "formatted");
    ASSERT_EQ(m_spFormatter->m_vecCalls.size(), 1u);
    EXPECT_TRUE(m_spFormatter->m_vecCalls[0].bCredits);
    EXPECT_EQ(m_spFormatter->m_vecCalls[0].nAmount, 5);
    // The same context without a formatter must give an empty text rather than call through the
    // null pointer.
    context.pFormatter = nullptr;
    EXPECT_TRUE(Rules::FormatMoney(context, 5, MONEY_FORMAT_MONEY, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_NONE).empty());
}

} // namespace
