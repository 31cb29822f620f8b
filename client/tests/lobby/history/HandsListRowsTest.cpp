// The hands list's rows built by the framework from the row layout: the selection colour, the time in the
// player's zone, the card images of valid codes only, and the amounts in euros for cash games, else in credits.

#include <gtest/gtest.h>

#include <string>

#include "client/lobby/history/CLobbyHistoryPageHandsListDataProvider.h"
#include "client/tests/lobby/history/support/CHandsListTestRig.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/tests/support/CFrameworkSuite.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/json/KtvJsonFunctions.h"

namespace handslistrowsunit {
namespace {

using Provider = CLobbyHistoryPageHandsListDataProvider;

// Each override puts its own prefix before the raw amount, so an expected text such as "CR40"
// proves both the number passed and the method chosen. The format argument is ignored, so rounding
// and separators play no part in the expected texts.
class CMarkingFormatter : public ktvpokerlib::CKtvPokerCurrencyFormatter {
public:
    CMarkingFormatter() : CKtvPokerCurrencyFormatter(CKtvVariant()) {}
    TKtvString<char> FormatEuro(int64_t nAmount, libzarn::ELIBZARNELOFORMATAMOUNT) override
    {
        return ("EUR" + std::to_string(nAmount)).c_str();
    }
    TKtvString<char> FormatCredits(int64_t nAmount, libzarn::ELIBZARNELOFORMATAMOUNT) override
    {
        return ("CR" + std::to_string(nAmount)).c_str();
    }
};

// The order of the children matters: childrenPatterns finds each part by its index, and the tests
// read the row by the same numbers (0 selection quad, 1 time, 2 card group, 3 pot, 4 winnings).
// The decimal colours are 0xFF0000FF for a normal row and 0xFFFF0000 for the selected one.
constexpr const char* DEFINITIONS = R"({"hhItemLandscape": {"type": "group", "width": 400, "height": 40, "children": [
    {"type": "quad", "width": 400, "height": 40}, {"type": "text", "width": 80, "height": 40},
    {"type": "group", "width": 120, "height": 40, "children": [{"type": "image", "width": 30, "height": 40},
        {"type": "image", "width": 30, "height": 40}, {"type": "image", "width": 30, "height": 40}]},
    {"type": "text", "width": 80, "height": 40}, {"type": "text", "width": 80, "height": 40}]},
    "hhItemPortrait": {"type": "group"},
    "hhDataProviderConfig": {"colorNormalRow": 4278190335, "colorSelectedRow": 4294901760, "childrenPatterns": {
        "landscape": {"rowSelection": "0", "timeText": "1", "cardsContainer": "2", "potText": "3",
                      "winningsText": "4"}}}})";

class HandsListRowsTest : public ktvpokertest::CFrameworkSuite {
protected:
    void SetUp() override
    {
        ktvpokertest::CFrameworkSuite::SetUp();
        // Time settings are shared statics, so they are put back to the default zone that the
        // expected clock time relies on.
        ktvpokerlib::CDateTimeUtil::Reset();
        m_upHarness = std::make_unique<ktvpokertest::CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        m_upRig = std::make_unique<handhistorytest::CHandsListRig>();
        m_upRig->m_owner.m_pStage = m_upHarness->Stage();
        CKtvPokerLibApplicationFactory::SetPokerCurrencyFormatter(m_spFormatter);
        m_upProvider = std::make_unique<Provider>(&m_upRig->m_owner);
        CKtvObject defs = KtvJsonParse(DEFINITIONS);
        // The "hh" prefix leads to the definitions named hhItemLandscape, hhItemPortrait and
        // hhDataProviderConfig.
        ASSERT_TRUE(m_upProvider->Initialize(&defs, "hh"));
        CKtvVariant day;
        day.AddToMap("selectedDate", 1700000000ull);
        m_upProvider->RequestData(day);
        // In each hand the third column is the time, the fourth the pot and the eighth the cards.
        // The winnings are the second column less the last: 150 - 100 = 50 for the first hand, 60
        // - 100 = -40 for the second.
        m_upRig->Listener().Answer(R"({"status": "ok", "hands": [
            [2, 150, 1700003723, 40, 0, 7, "t", "AhKdX", 100], [1, 60, 1700000000, 90, 0, 7, "t", "Tc2C", 100]]})");
    }
    void TearDown() override
    {
        // The provider points at the rig's owner, and that owner points at the harness's stage, so
        // they go in the reverse order of their making.
        m_upProvider.reset();
        m_upRig.reset();
        m_upHarness.reset();
    }
    // The cast is unchecked, so nChild must be the index of a text child: 1, 3 or 4.
    std::string Text(libzarn::IDisplayObject* pRow, int nChild) const
    {
        return static_cast<libzarn::CTextField*>(pRow->GetChildAt(nChild).get())->GetText().c_str();
    }
    std::string Texture(libzarn::IDisplayObject* pRow, int nCard) const
    {
        auto* pImage = static_cast<libzarn::CImage*>(pRow->GetChildAt(2)->GetChildAt(nCard).get());
        // Visibility is tested first, so a hidden image reads as hidden whatever texture name it
        // may hold.
        if (!pImage->GetVisible())
            return "<hidden>";
        std::string strName;
        pImage->GetTextureName(strName);
        return strName;
    }

    std::shared_ptr<CMarkingFormatter> m_spFormatter = std::make_shared<CMarkingFormatter>();
    std::unique_ptr<ktvpokertest::CViewHarnessModule> m_upHarness;
    std::unique_ptr<handhistorytest::CHandsListRig> m_upRig;
    std::unique_ptr<Provider> m_upProvider;
};

TEST_F(HandsListRowsTest, ARowShowsItsHandAndARecycledRowTakesTheNextOne)
{
    ASSERT_EQ(m_upProvider->GetCount(), 2);
    // Row 1 is selected before any row is built, so filling row 0 and then row 1 shows both
    // colours.
    m_upProvider->SetSelectedRow(1);
    std::shared_ptr<libzarn::IDisplayObject> spRow = m_upProvider->GetDisplayObject(0, nullptr);
    ASSERT_NE(spRow, nullptr);
    EXPECT_EQ(spRow->GetChildAt(0)->GetColor().m_uARGB, 4278190335u) << "not the selected row";
    // 1700003723 is 23:15:23 UTC, which the default zone turns into 00:15:23 of the next day.
    EXPECT_EQ(Text(spRow.get(), 1), "00:15:23") << "in the default zone, an hour east of UTC";
    EXPECT_EQ(Text(spRow.get(), 3), "CR40") << "credits for every table type but cash games";
    EXPECT_EQ(Text(spRow.get(), 4), "CR50");
    EXPECT_EQ(Texture(spRow.get(), 0), "/card-ah");
    EXPECT_EQ(Texture(spRow.get(), 1), "/card-kd");
    EXPECT_EQ(Texture(spRow.get(), 2), "<hidden>") << "an odd last character names no texture";

    // The table type changes between the two fills, so the euro texts below show that it is read
    // when a row is filled.
    m_upRig->m_owner.m_nTableType = 0;
    std::shared_ptr<libzarn::IDisplayObject> spSame = m_upProvider->GetDisplayObject(1, spRow);
    EXPECT_EQ(spSame, spRow) << "the recycled row is filled again";
    EXPECT_EQ(spRow->GetChildAt(0)->GetColor().m_uARGB, 4294901760u);
    EXPECT_EQ(Text(spRow.get(), 3), "EUR90");
    EXPECT_EQ(Text(spRow.get(), 4), "EUR-40");
    EXPECT_EQ(Texture(spRow.get(), 0), "/card-tc");
    EXPECT_EQ(Texture(spRow.get(), 1), "/card-2c") << "lower-cased";
    EXPECT_EQ(Texture(spRow.get(), 2), "<hidden>") << "a hand of two cards hides the third image";
    // With two hands held the valid rows are 0 and 1, and the first index past them gives null.
    EXPECT_EQ(m_upProvider->GetDisplayObject(2, nullptr), nullptr);
}

} // namespace
} // namespace handslistrowsunit
