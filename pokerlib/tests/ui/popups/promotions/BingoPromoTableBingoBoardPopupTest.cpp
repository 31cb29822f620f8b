// The table's bingo board popup over the real bingo provider and table, on a view harness's stage with a table of
// cash game 101: collected cards, hover and taps (with the click limit in drag mode), prizes by the mapping, drags
// kept inside the stage, the shown and hidden notices, and a bingo update that leaves the table without a tier.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/tests/support/CFakeTableModule.h"
#include "pokerlib/tests/support/CViewHarnessModule.h"
#include "pokerlib/tests/ui/popups/promotions/support/BingoBoardPopupDefinitions.h"
#include "pokerlib/tests/ui/promotions/bingo/support/CBingoViewSuite.h"
#include "pokerlib/ui/popups/promotions/CBingoPromoTableBingoBoardPopup.h"

namespace ktvpokertest {
namespace {

using ktvpokerlib::CBingoPromoTableBingoBoardPopup;
using Popup = CBingoPromoTableBingoBoardPopup;
using Object = std::shared_ptr<libzarn::IDisplayObject>;

// The system clock replaced by one the test moves.
class CClockedBoardPopup : public CBingoPromoTableBingoBoardPopup {
public:
    using CBingoPromoTableBingoBoardPopup::CBingoPromoTableBingoBoardPopup;
    // Held times are made by adding to this between a press and its release, so no test has to
    // sleep.
    int64_t llNowMs = 1000;

protected:
    // The popup times a press through this virtual, which is what lets the click limit be tested
    // to the millisecond.
    int64_t GetCurrentTimeMs() const override { return llNowMs; }
};

// Draws the visibility as one character per card in board order, so a failed comparison shows
// which cards were wrong. The top row alone reads as "11111" followed by twenty dots; a null card
// counts as hidden.
std::string Shown(const std::vector<Object>& vecCards)
{
    std::string strOut;
    for (const Object& spCard : vecCards)
        strOut += spCard && spCard->GetVisible() ? '1' : '.';
    return strOut;
}

std::string TextOf(const Object& spObject)
{
    auto* pText = spObject ? static_cast<libzarn::ITextField*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                           : nullptr;
    return pText ? std::string(pText->GetText().c_str()) : "<none>";
}

// Builds the payload of a pointer message: the position in stage coordinates, from which the popup
// works out how far a drag has gone.
CKtvVariant At(float fX, float fY)
{
    CKtvVariant point(CKtvVariant::VariantMap{});
    point.AddToMap("xstage", fX);
    point.AddToMap("ystage", fY);
    return point;
}

class BingoPromoTableBingoBoardPopupTest : public CBingoViewSuite {
protected:
    // The promotion is set before the table and the popup exist. Its only tier lists cash game
    // 101, so the table's id must be 101 for the popup to find tier 0. A failed ASSERT here keeps
    // the test body from running.
    void SetUp() override
    {
        CBingoViewSuite::SetUp();
        Promotion(BingoBoardPromotion());
        CFakeTableModule::Parameters params;
        params.m_nCashGameId = 101;
        m_table.Initialize(nullptr, &params);
        m_table.m_eTableType = ktvpokerlib::POKER_TABLE_TYPE_CASH;
        m_upHarness = std::make_unique<CViewHarnessModule>();
        ASSERT_TRUE(m_upHarness->IsUp());
        // The container has the size of the popup's background (200 x 150) and sits at the left
        // top corner, so its margins are the background's offset from the stage's origin. The tag
        // names the configuration entry to read from the definitions.
        ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "table", "layout_size": ["match_parent", "match_parent"],
            "children": [{"type": "framelayout", "id": "bingoPromoTableBingoBoardPopup", "layout_size": [200, 150],
                          "layout_gravity": "left|top", "tag": {"configurationDefId": "bingoBoardConfig"}}]})"));
    }
    // The popup goes before the harness whose objects it is bound to. The device type is global
    // state and would carry over into the next test if it were not put back to 0.
    void TearDown() override
    {
        m_spPopup.reset();
        m_upHarness.reset();
        libzarn::CDevice::SetDeviceTypeForTesting(0);
        CBingoViewSuite::TearDown();
    }
    // Extra configuration is pasted between two entries of the JSON object, so a text that is not
    // empty must hold whole entries and end with a comma. A failed ASSERT leaves just this helper,
    // not the calling test.
    void MakePopup(const std::string& strExtra = "")
    {
        m_definitions = CViewHarnessModule::Definitions(BingoBoardPopupDefinitions(strExtra));
        m_spPopup = std::make_shared<CClockedBoardPopup>(&m_table);
        ASSERT_TRUE(m_upHarness->Bind(m_spPopup, Popup::CONTAINER_ID, &m_definitions));
        ASSERT_TRUE(m_spPopup->Show(true));
    }
    // Looked up again at each call, so a test never holds on to an old set. It needs a popup that
    // has been made.
    const Popup::__SDisplayObjectsSet__& Set() const { return *m_spPopup->GetCurrentSet(); }
    // Calls the handler directly, past the message queue, so the test sees its answer: 0 for a
    // message that was handled, -1 for one that was not.
    int Send(const Object& spSender, int nId, const CKtvVariant& payload = CKtvVariant())
    {
        return m_spPopup->OnMessage(spSender.get(), nId, payload);
    }
    const Object& Pattern(size_t n) const { return Set().vecPatterns.at(n).spRoot; }
    // These are the live layout parameters, not a copy: the drag test resets the position through
    // them and then reads the result of the drag.
    libzarn::CLayoutParams& Margins() const { return *Set().spRoot->GetLayoutParams(); }
    float Width() const { return static_cast<float>(m_upHarness->Stage()->GetWidth()); }
    float Height() const { return static_cast<float>(m_upHarness->Stage()->GetHeight()); }

    // The popup keeps a plain pointer to the table. Declared first, the table is destroyed after
    // the popup.
    CFakeTableModule m_table{"table"};
    std::unique_ptr<CViewHarnessModule> m_upHarness;
    CKtvObject m_definitions;
    std::shared_ptr<CClockedBoardPopup> m_spPopup;
};

TEST_F(BingoPromoTableBingoBoardPopupTest, CollectedCardsAreFadedOnTheSelectedBackgroundAndHoverShowsOnePattern)
{
    MakePopup();
    EXPECT_EQ(m_spPopup->GetTier(), 0);
    ASSERT_EQ(Set().vecCardImages.size(), 25u);
    EXPECT_EQ(Shown(Set().vecCardImages), std::string(25, '1'));
    for (size_t i = 0; i < 25; ++i) {
        // The mask has bits 0, 6, 12 and 24 set, so four cards count as collected and the other 21
        // keep full alpha and the plain background.
        const bool bCollected = (kBingoCollected >> i) & 1;
        EXPECT_FLOAT_EQ(Set().vecCardImages[i]->GetAlpha(), bCollected ? 0.6f : 1.0f) << i;
        EXPECT_EQ(Set().vecCardBackgrounds[i]->GetColor().m_uARGB, bCollected ? 0xfff8b91fu : 0xff444444u) << i;
    }
    std::string strTexture;
    static_cast<libzarn::IImage*>(Set().vecCardImages[13]->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
        ->GetTextureName(strTexture);
    EXPECT_EQ(strTexture, "classic/card-2d");
    // 50 hands at most for the board, less the 8 played.
    EXPECT_EQ(TextOf(Set().spHandsLeft), "42");
    EXPECT_EQ(Send(Pattern(0), libzarn::ZRM_MOUSE_OVER), 0);
    // The first pattern's mask is 0x1f, bits 0 to 4, so just the top row stays visible.
    EXPECT_EQ(Shown(Set().vecCardImages), "11111" + std::string(20, '.'));
    // The first pattern is still hovered, so the second is refused until the pointer has left the
    // first.
    EXPECT_EQ(Send(Pattern(1), libzarn::ZRM_MOUSE_OVER), -1) << "one pattern at a time";
    EXPECT_EQ(Send(Pattern(0), libzarn::ZRM_MOUSE_LEAVE), 0);
    EXPECT_EQ(Shown(Set().vecCardImages), std::string(25, '1'));
    EXPECT_EQ(Send(Pattern(1), libzarn::ZRM_LCLICK_END), -1) << "no taps with a pointer";
}

TEST_F(BingoPromoTableBingoBoardPopupTest, PrizesFollowTheMappingAndCellsTheirPattern)
{
    MakePopup();
    const auto& row = Set().vecPatterns[0];
    const auto& column = Set().vecPatterns[1];
    EXPECT_TRUE(row.spPrizeImage->GetVisible());
    // The mapping is keyed by prize type. Type 1 has "formatAmount", so its 500 goes through the
    // euro formatter; type 2 has none, and its 70 is shown as it stands.
    EXPECT_EQ(TextOf(row.spPrizeValue), m_spFormatter->FormatEuro(500, libzarn::FORMAT_AMOUNT_AUTO).c_str());
    EXPECT_FALSE(column.spPrizeImage->GetVisible()) << "\"texture\": false";
    EXPECT_TRUE(column.spPrizeValue->GetVisible());
    EXPECT_EQ(TextOf(column.spPrizeValue), "70");
    // The row covers cells 0 to 4, the column cells 0, 5, 10, 15 and 20. Cell 0 belongs to both
    // and is lit in both.
    for (size_t i = 0; i < 25; ++i) {
        EXPECT_EQ(row.vecHighlights[i]->GetColor().m_uARGB, i < 5 ? 0xfff8b91fu : 0xff999999u) << i;
        EXPECT_EQ(column.vecHighlights[i]->GetColor().m_uARGB, i % 5 == 0 ? 0xfff8b91fu : 0xff999999u) << i;
    }
}

TEST_F(BingoPromoTableBingoBoardPopupTest, ShowingNeedsATierAndEachChangeIsAnnounced)
{
    MakePopup();
    // The notice is posted to the queue, so it can be counted once the queue has been pumped.
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_SHOWN).size(), 1u);
    EXPECT_FALSE(m_spPopup->Show(true)) << "already shown";
    EXPECT_EQ(Send(Set().spClose, libzarn::ZRM_LCLICK_END), 0);
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_FALSE(Set().spRoot->GetVisible());
    ASSERT_TRUE(m_upHarness->Pump());
    EXPECT_EQ(m_upHarness->Posted(Popup::ZRM_KTVPOKERLIB_BINGO_BOARD_POPUP_HIDDEN).size(), 1u);
    ASSERT_TRUE(m_spPopup->Show(true));
    // The day's last board is done: the table plays for no tier and the popup goes.
    m_upBingo->Update(PromotionsJson(R"({"update":{"tiers":[{"activeBoard":4}]}})"), "bingopromo");
    // The update changes the provider's data; this message makes the popup read it. Active board 4
    // is above the daily cap of 3, so the tier becomes -1.
    m_spPopup->OnMessage(nullptr, ktvpokerlib::CKtvPokerDBBingoPromoTable::ZRM_KTVPOKERLIB_BINGO_PROMO_UPDATED, CKtvVariant());
    EXPECT_FALSE(m_spPopup->GetVisible());
    EXPECT_EQ(m_spPopup->GetTier(), -1);
    EXPECT_FALSE(m_spPopup->Show(true)) << "no tier, stays hidden";
    EXPECT_FALSE(Set().spRoot->GetVisible());
}

TEST_F(BingoPromoTableBingoBoardPopupTest, DragsKeepTheBackgroundInsideTheStage)
{
    MakePopup();
    // On a stage no larger than the background the right and bottom limits would be 0 or less, and
    // the cases below could not tell the edges apart.
    ASSERT_GT(Width(), 200.0f);
    ASSERT_GT(Height(), 150.0f);
    EXPECT_EQ(Send(Set().spRoot, libzarn::ZRM_LCLICK, At(50, 50)), -1) << "no drag without the pin";
    EXPECT_EQ(Send(Set().spPin, libzarn::ZRM_LCLICK_END), 0);
    EXPECT_TRUE(Set().spPin->GetSelectedState());
    struct SCase {
        const char* pszName;
        float fToX;
        float fToY;
        float fLeft;
        float fTop;
    };
    // Margins are fractions of the stage. On a stage 800 wide the background can move at most 800
    // - 200 = 600, which is 0.75.
    const float fRight = (Width() - 200.0f) / Width();
    const float fBottom = (Height() - 150.0f) / Height();
    // Drags start at 50, 50, so a move to 90, 80 shifts the background by 40 and 30. The last case
    // is close to the largest float and must still be clamped to an edge.
    const SCase aCases[] = {
        {"inside", 50 + 40, 50 + 30, 40 / Width(), 30 / Height()},
        {"past the right and bottom edges", 50 + 5000, 50 + 5000, fRight, fBottom},
        {"past the left and top edges", 50 - 5000, 50 - 5000, 0.0f, 0.0f},
        {"huge", 3.0e38f, -3.0e38f, fRight, 0.0f},
    };
    for (const SCase& c : aCases) {
        // A drag adds to the position the background already has, so each case starts from the
        // corner again, with the margin modes the expected fractions are given in.
        Margins().m_fMarginValueLeft = 0.0f;
        Margins().m_fMarginValueTop = 0.0f;
        Margins().m_nMarginModeLeft = libzarn::CLayoutParams::MARGIN_VIEWPORT_WIDTH;
        Margins().m_nMarginModeTop = libzarn::CLayoutParams::MARGIN_VIEWPORT_HEIGHT;
        EXPECT_EQ(Send(Set().spRoot, libzarn::ZRM_LCLICK, At(50, 50)), 0) << c.pszName;
        EXPECT_TRUE(m_spPopup->IsDragging());
        EXPECT_EQ(Send(Set().spRoot, libzarn::ZRM_MOUSE_MOVE, At(c.fToX, c.fToY)), 0) << c.pszName;
        EXPECT_TRUE(Set().spDragIndicatorLeft->GetVisible()) << c.pszName;
        EXPECT_NEAR(Margins().m_fMarginValueLeft, c.fLeft, 1e-5f) << c.pszName;
        EXPECT_NEAR(Margins().m_fMarginValueTop, c.fTop, 1e-5f) << c.pszName;
        EXPECT_EQ(Send(Set().spRoot, libzarn::ZRM_LCLICK_END, At(c.fToX, c.fToY)), 0) << c.pszName;
        EXPECT_FALSE(m_spPopup->IsDragging());
        EXPECT_FALSE(Set().spDragIndicatorLeft->GetVisible()) << c.pszName;
        // The release must leave the background where the last move put it.
        EXPECT_NEAR(Margins().m_fMarginValueLeft, c.fLeft, 1e-5f) << c.pszName;
    }
    EXPECT_EQ(Send(Set().spRoot, libzarn::ZRM_MOUSE_MOVE, At(0, 0)), -1) << "not pressed any more";
}

TEST_F(BingoPromoTableBingoBoardPopupTest, OnTouchDevicesATapInDragModeMustBeShorterThanTheClickLimit)
{
    // Set before the popup is made, so whatever it reads while being created already sees a touch
    // device.
    libzarn::CDevice::SetDeviceTypeForTesting(2);
    MakePopup();
    EXPECT_EQ(Send(Pattern(1), libzarn::ZRM_MOUSE_OVER), -1) << "no hover on touch devices";
    EXPECT_EQ(Send(Pattern(1), libzarn::ZRM_LCLICK_END), 0);
    EXPECT_EQ(m_spPopup->GetSelectedPattern(), 1);
    EXPECT_EQ(Send(Pattern(1), libzarn::ZRM_LCLICK_END), 0);
    EXPECT_EQ(m_spPopup->GetSelectedPattern(), -1) << "the same pattern again";
    EXPECT_EQ(Send(Set().spPin, libzarn::ZRM_LCLICK_END), 0);
    struct SCase {
        int64_t llHeldMs;
        int nSelected;
    };
    // The limit itself is too long: 299 ms selects, 300 ms does not. The case of 0 ms comes after
    // two refused taps and shows that they left nothing behind.
    const SCase aCases[] = {{299, 0}, {300, -1}, {1200, -1}, {0, 0}};
    for (const SCase& c : aCases) {
        EXPECT_EQ(Send(Pattern(0), libzarn::ZRM_LCLICK, At(60, 60)), 0) << c.llHeldMs;
        // The clock runs on from case to case (1000, 1299, 1599, 2799), so what counts is the time
        // since the press, not the clock's value.
        m_spPopup->llNowMs += c.llHeldMs;
        EXPECT_EQ(Send(Pattern(0), libzarn::ZRM_LCLICK_END, At(60, 60)), 0) << c.llHeldMs;
        EXPECT_EQ(m_spPopup->GetSelectedPattern(), c.nSelected) << c.llHeldMs;
        if (c.nSelected >= 0) {
            EXPECT_EQ(Shown(Set().vecCardImages), "11111" + std::string(20, '.'));
            // Unselect again for the next case.
            Send(Pattern(0), libzarn::ZRM_LCLICK, At(60, 60));
            // No time passes between this press and release, so it is a valid tap, and a second
            // tap on the selected pattern clears it.
            Send(Pattern(0), libzarn::ZRM_LCLICK_END, At(60, 60));
        }
        EXPECT_EQ(m_spPopup->GetSelectedPattern(), -1) << c.llHeldMs;
    }
}

TEST_F(BingoPromoTableBingoBoardPopupTest, TheLegacyConfigurationKeyIsStillRead)
{
    ASSERT_TRUE(m_upHarness->Build(R"({"type": "framelayout", "id": "legacyBoard", "layout_size": [200, 150],
        "tag": {"configurationId": "bingoBoardConfig"}})"));
    m_definitions = CViewHarnessModule::Definitions(BingoBoardPopupDefinitions());
    auto spPopup = std::make_shared<Popup>(&m_table);
    // This success shows that the container and definitions are good, so the two refusals below
    // come from the missing table and the inactive bingo item.
    EXPECT_TRUE(spPopup->Create(m_upHarness->Find("legacyBoard"), &m_definitions));
    auto spNoTable = std::make_shared<Popup>(nullptr);
    EXPECT_FALSE(spNoTable->Create(m_upHarness->Find("legacyBoard"), &m_definitions));
    m_service.bActive = false;
    auto spInactive = std::make_shared<Popup>(&m_table);
    EXPECT_FALSE(spInactive->Create(m_upHarness->Find("legacyBoard"), &m_definitions)) << "no active bingo item";
}

} // namespace
} // namespace ktvpokertest
