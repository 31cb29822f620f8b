// The penalty prize ladder on the module's headless layout stage: the tier's prize texts fill only the items that
// have one, a win colours its item as won and the one below as passed, the progress is cleared and restored, and
// a configuration without item patterns leaves the module without a ladder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/games/penalty/CKtvPenaltyPrizeLadderCtrl.h"
#include "client/tests/games/penalty/support/CPenaltyGameSuite.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/ITextField.h"

namespace ktvpokertest {
namespace {

constexpr uint32_t kTextNormal = 0xff000000;
constexpr uint32_t kTextWin = 0xffffffff;
constexpr uint32_t kImageNormal = 0xffe9e8e6;
constexpr uint32_t kImageWin = 0xff3aaa35;

struct SItemLook {
    uint32_t uImage = 0;
    float fAlpha = 0;
    uint32_t uLabel = 0;
    uint32_t uValue = 0;
    bool bPlaying = false;
    bool operator==(const SItemLook&) const = default;
};

class PenaltyPrizeLadderTest : public CPenaltyGameSuite {
protected:
    libzarn::IDisplayObject* Object(const std::string& strId) const
    {
        return m_upGame->GetLayoutStage()->GetDisplayObject(strId);
    }
    libzarn::ITextField* Text(int nItem, const char* pszPart) const
    {
        auto* p = Object("penaltyPrizeLadderViewItem" + std::to_string(nItem) + pszPart);
        return p ? static_cast<libzarn::ITextField*>(p->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                 : nullptr;
    }
    SItemLook Look(int nItem) const
    {
        const std::string strItem = "penaltyPrizeLadderViewItem" + std::to_string(nItem);
        libzarn::IDisplayObject* pBack = Object(strItem + "Back");
        auto* pAnimation =
            static_cast<libzarn::IAnimation*>(Object(strItem)->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION));
        return {pBack->GetColor().m_uARGB, pBack->GetAlpha(), Text(nItem, "Label")->GetFontColor().m_uARGB,
                Text(nItem, "Value")->GetFontColor().m_uARGB, pAnimation && pAnimation->IsPlaying()};
    }
    std::vector<SItemLook> Looks() const
    {
        std::vector<SItemLook> vec;
        for (int i = 0; i < 5; ++i)
            vec.push_back(Look(i));
        return vec;
    }
    // Logged in with tier 0 chosen on the tier selector.
    void StartUpOnTier0()
    {
        StartUp();
        m_upGame->OnMessage(m_pStage, ktvpokerlib::ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, CKtvVariant(0));
    }
    ketra_penalty::CKtvPenaltyPrizeLadderCtrl& Ladder() const { return *m_upGame->GetPrizeLadder(); }
};

TEST_F(PenaltyPrizeLadderTest, FillsTheValuesOfTheTiersPrizesAndTheLabelKeys)
{
    StartUpOnTier0();
    ASSERT_NE(m_upGame->GetPrizeLadder(), nullptr);
    EXPECT_TRUE(Ladder().GetVisible());
    const char* const aValues[] = {"5 EUR", "10 EUR", "50 EUR\nmain", "", ""};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(std::string(Text(i, "Value")->GetText().c_str()), aValues[i]) << i;
        EXPECT_EQ(std::string(Text(i, "Label")->GetTextLangId().c_str()), "ladder.level" + std::to_string(i));
    }
}

TEST_F(PenaltyPrizeLadderTest, AWinColoursItsItemAndTheOneBelow)
{
    struct SCase {
        int nPosition;
        bool bAnimate;
        std::vector<int> vecWon;    // items coloured as won
        std::vector<int> vecPassed; // items in the normal colour with the win alpha
        int nPlaying;               // the item whose animation plays, or -1
    };
    const SCase aCases[] = {
        {4, true, {}, {}, -1},  // above the tier's three prizes
        {0, true, {}, {}, -1},
        {6, false, {}, {}, -1}, // above the items
        {1, true, {0}, {}, 0},
        {3, false, {2}, {1}, -1},
    };
    for (const SCase& c : aCases) {
        Create(PenaltyTestDefinitionText());
        StartUpOnTier0();
        Ladder().ClearItemsProgress();
        std::vector<SItemLook> vecExpected = Looks();
        for (int n : c.vecWon)
            vecExpected[size_t(n)] = {kImageWin, vecExpected[size_t(n)].fAlpha, kTextWin, kTextWin, n == c.nPlaying};
        for (int n : c.vecPassed)
            vecExpected[size_t(n)] = {kImageNormal, 0.6f, kTextNormal, kTextNormal, false};
        Ladder().ShowPrizeWin(c.nPosition, c.bAnimate);
        EXPECT_EQ(Looks(), vecExpected) << c.nPosition;
        EXPECT_EQ(Ladder().GetLastShownPosition(), c.vecWon.empty() ? -1 : c.nPosition) << c.nPosition;
    }
}

TEST_F(PenaltyPrizeLadderTest, ProgressIsClearedAndRestoredWithoutAnimation)
{
    StartUpOnTier0();
    Ladder().ShowPrizeWin(2, true);
    Ladder().ClearItemsProgress();
    const SItemLook cleared{kImageNormal, 1.0f, kTextNormal, kTextNormal, false};
    for (int i = 0; i < 5; ++i) {
        SItemLook look = Look(i);
        look.bPlaying = false; // clearing leaves a running animation alone
        EXPECT_EQ(look, cleared) << i;
    }
    const std::vector<SItemLook> vecCleared = Looks();
    Ladder().RestorePrizeTableProgress(0);
    EXPECT_EQ(Looks(), vecCleared);
    Create(PenaltyTestDefinitionText());
    StartUpOnTier0();
    Ladder().ClearItemsProgress();
    Ladder().RestorePrizeTableProgress(3);
    const std::vector<SItemLook> vecRestored = Looks();
    // Every position below the last is passed: the win of 2 repainted item 0, the win of 3 item 1.
    EXPECT_EQ(vecRestored[0], (SItemLook{kImageNormal, 0.6f, kTextNormal, kTextNormal, false}));
    EXPECT_EQ(vecRestored[1], (SItemLook{kImageNormal, 0.6f, kTextNormal, kTextNormal, false}));
    EXPECT_EQ(vecRestored[2], (SItemLook{kImageWin, 1.0f, kTextWin, kTextWin, false}));
    EXPECT_EQ(vecRestored[3], cleared);
    EXPECT_EQ(Ladder().GetLastShownPosition(), 3);
}

TEST_F(PenaltyPrizeLadderTest, AConfigurationWithoutItemPatternsOrAForeignLabelFormat)
{
    struct SCase {
        const char* pszFrom;
        const char* pszTo;
        bool bLadder;
    };
    const SCase aCases[] = {
        {R"("itemChildrenPatterns")", R"("otherPatterns")", false},
        {R"("ladder.level%d")", R"("ladder.%s%d")", true},
        {R"("ladder.level%d")", R"("ladder%d.%d")", true},
    };
    for (const SCase& c : aCases) {
        std::string str = PenaltyTestDefinitionText();
        str.replace(str.find(c.pszFrom), std::string(c.pszFrom).size(), c.pszTo);
        Create(str);
        StartUpOnTier0();
        ASSERT_EQ(m_upGame->GetPrizeLadder() != nullptr, c.bLadder) << c.pszTo;
        if (!c.bLadder)
            continue;
        // The values are still filled; a format that would read more than the index gives no keys.
        EXPECT_EQ(std::string(Text(0, "Value")->GetText().c_str()), "5 EUR");
        EXPECT_EQ(std::string(Text(0, "Label")->GetTextLangId().c_str()), "") << c.pszTo;
    }
}

} // namespace
} // namespace ktvpokertest
