// Typed bet values read without locale, and edits of bet-button setups of any shape.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/ui/settings/tabbed/CBetButtonsSetup.h"
#include "client/ui/settings/tabbed/CBetValueText.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "shared/json/KtvJsonFunctions.h"

namespace {

// Checks the way from a typed text to a bet value and from a stored setup to a button's label,
// using static functions on plain data. Parse gives a number or nullopt for a refused text, and
// StripUnit prepares a shown label for editing. A setup is a map of keys to rows of values: Entry
// and Value look a cell up, StoreValue replaces one, and Label words it.
TEST(BetValueTextTest, PerCentAndBigBlindTexts)
{
    // Per cent takes whole numbers from 1 to 500 and divides by 100, so "150" is 1.5 and "600" is
    // refused. Big blinds accept a comma or a point, and a value below 2 is raised instead of
    // refused: "1,5" gives 2.0.
    struct SCase {
        const char* pszText;
        bool bPercent;
        std::optional<double> expected;
    } cases[] = {
        {"150", true, 1.5}, {"1", true, 0.01}, {"500", true, 5.0}, {"600", true, std::nullopt},
        {"0", true, std::nullopt}, {"-5", true, std::nullopt}, {"1.5", true, std::nullopt}, {"", true, std::nullopt},
        {"12a", true, std::nullopt}, {"1,5", false, 2.0}, {"3,5", false, 3.5}, {"3.5", false, 3.5},
        {"0", false, 2.0}, {"3.5.5", false, std::nullopt}, {"1e9", false, std::nullopt}, {"", false, std::nullopt},
        {"\xd9\xa3", false, std::nullopt}, {"\xd9\xa3", true, std::nullopt}, {" 4", false, std::nullopt},
        {"4 ", false, std::nullopt}, {"inf", false, std::nullopt}, {"nan", false, std::nullopt},
        {"99999999999999999999", true, std::nullopt},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszText) + (c.bPercent ? " %" : " BB"));
        EXPECT_EQ(CBetValueText::Parse(c.pszText, c.bPercent), c.expected);
    }
}

TEST(BetValueTextTest, TheUnitIsCutBeforeEditing)
{
    EXPECT_EQ(CBetValueText::StripUnit("2.5BB"), "2.5");
    EXPECT_EQ(CBetValueText::StripUnit("75%"), "75");
    EXPECT_EQ(CBetValueText::StripUnit("4"), "4");
    // A currency sign of the big-blind form goes too: what is left must pass the box's numeric mask.
    EXPECT_EQ(CBetValueText::StripUnit("$2.5BB"), "2.5");
    // The literal is split because 3BB are hex digits and would otherwise join the escape.
    EXPECT_EQ(CBetValueText::StripUnit("\xE2\x82\xAC" "3BB"), "3");
    EXPECT_EQ(CBetValueText::StripUnit(""), "");
}

TEST(BetButtonsSetupTest, ValuesAreOnlyReplacedWhereTheRowHoldsThem)
{
    // Entries of the wrong shape are refused whole: cgPL has a 5 in place of its second row and
    // tourNL has one row only, so even their cell 0, 0, which holds a 2, stays as it is.
    const char* pszSetup = R"({"cgNL": [[2, 3], [0.5]], "cgPL": [[2], 5], "tourNL": [[2]], "tourPL": "x"})";
    struct SCase {
        const char* pszKey;
        int nRow;
        int nIndex;
        bool bStored;
    } cases[] = {
        {"cgNL", 0, 1, true}, {"cgNL", 0, 2, false}, {"cgNL", 1, 0, true}, {"cgNL", 2, 0, false},
        {"cgNL", -1, 0, false}, {"cgNL", 0, -1, false}, {"cgPL", 0, 0, false}, {"tourNL", 0, 0, false},
        {"tourPL", 0, 0, false}, {"missing", 0, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.pszKey) + " " + std::to_string(c.nRow) + " " + std::to_string(c.nIndex));
        // Parsed anew for each case, so a 7 stored by one cannot show up in the next.
        CKtvVariant setup = ktvpokertest::CViewHarnessModule::DefinitionValue(pszSetup);
        const TKtvString<char> strBefore = KtvJsonStringify(setup, false);
        EXPECT_EQ(CBetButtonsSetup::StoreValue(setup, c.pszKey, c.nRow, c.nIndex, CKtvVariant(7)), c.bStored);
        if (!c.bStored) {
            // Comparing the whole text also catches a refused call that adds a key or lengthens a
            // row.
            EXPECT_EQ(KtvJsonStringify(setup, false), strBefore);
            continue;
        }
        const CKtvVariant* pValue = CBetButtonsSetup::Value(CBetButtonsSetup::Entry(setup, c.pszKey), c.nRow, c.nIndex);
        ASSERT_NE(pValue, nullptr);
        EXPECT_EQ(pValue->AsInt(), 7);
    }
}

// In row 1 a positive value is a share, rounded to whole per cent: 0.335 gives 34%. Negative
// values are codes cut toward zero, so -1.5 reads as -1. Numbers far outside the int range must
// give an empty label, since converting them to int is undefined.
TEST(BetButtonsSetupTest, LabelsOfValuesOfAnyKind)
{
    struct SCase {
        const char* pszValue;
        int nRow;
        const char* pszLabel;
    } cases[] = {
        {"0.75", 1, "75%"}, {"0.335", 1, "34%"}, {"-2", 1, "table.buttons.quickBet.pot"},
        {"-3", 0, "table.buttons.quickBet.allIn"}, {"-1", 0, "common.text.minShort"}, {"-1.5", 0, "common.text.minShort"},
        {"0", 0, ""}, {"-4", 0, ""}, {"-1e300", 0, ""}, {"1e300", 1, ""}, {"\"3\"", 0, ""}, {"true", 0, ""},
        {"[1]", 0, ""}, {"{}", 1, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszValue);
        const CKtvVariant value = ktvpokertest::CViewHarnessModule::DefinitionValue(c.pszValue);
        // No localizer is passed, so the text key itself comes back as the label.
        EXPECT_EQ(CBetButtonsSetup::Label(&value, c.nRow, nullptr), c.pszLabel);
    }
    EXPECT_EQ(CBetButtonsSetup::Label(nullptr, 0, nullptr), "");
}

} // namespace
