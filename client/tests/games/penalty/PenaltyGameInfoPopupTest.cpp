// The penalty info popup on the module's headless layout stage: its check box only when asked for, unselected on
// each opening, the close button hiding it, and one shown and one hidden notice per opening and closing.

#include <gtest/gtest.h>

#include "client/games/penalty/CKtvPenaltyGameInfoPopup.h"
#include "client/games/penalty/PenaltyGameMessageIds.h"
#include "client/tests/games/penalty/support/CPenaltyGameSuite.h"
#include "framework/displayobj/IDisplayObject.h"

namespace ktvpokertest {
namespace {

using Game = ketra_penalty::CKtvPenaltyPromotionGame;

class PenaltyGameInfoPopupTest : public CPenaltyGameSuite {
protected:
    void SetUp() override
    {
        CPenaltyGameSuite::SetUp();
        // Logged in without the popup of the first start.
        m_settings.SetValue(Game::SETTINGS_KEY_HIDE_GAMEINFOPOPUP, CKtvVariant(true));
        Create(PenaltyTestDefinitionText());
        StartUp();
    }
    libzarn::IDisplayObject* Object(const char* pszId) const
    {
        return m_upGame->GetLayoutStage()->GetDisplayObject(pszId);
    }
    // The notices of the popup posted since the last call (all delivered once the drain returns).
    std::pair<size_t, size_t> Notices()
    {
        EXPECT_TRUE(DrainWindowMessages(m_pWindow));
        const std::pair<size_t, size_t> counts{m_spRecorder->WaitFor(ketra_penalty::ZRM_KETRA_PENALTY_INFO_POPUP_SHOWN, 0).size(),
                                               m_spRecorder->WaitFor(ketra_penalty::ZRM_KETRA_PENALTY_INFO_POPUP_HIDDEN, 0).size()};
        m_spRecorder->Clear();
        return counts;
    }
};

TEST_F(PenaltyGameInfoPopupTest, TheCheckBoxShowsOnlyWhenActiveAndOpensUnselected)
{
    struct SCase {
        bool bWithCheckBox;
        bool bSelectedBefore;
    };
    const SCase aCases[] = {{false, false}, {true, true}, {false, true}, {true, false}};
    libzarn::IDisplayObject* pBox = Object("penaltyGameInfoPopupCheckBox");
    ASSERT_NE(pBox, nullptr);
    for (const SCase& c : aCases) {
        pBox->SetSelectedState(c.bSelectedBefore);
        m_upGame->ShowGameInfoPopup(c.bWithCheckBox);
        const auto& spPopup = m_upGame->GetPenaltyInfoPopup();
        ASSERT_NE(spPopup, nullptr);
        EXPECT_TRUE(spPopup->GetVisible());
        EXPECT_TRUE(Object("penaltyGameInfoPopup")->GetVisible());
        EXPECT_EQ(pBox->GetVisible(), c.bWithCheckBox) << c.bWithCheckBox << c.bSelectedBefore;
        EXPECT_FALSE(pBox->GetSelectedState()) << c.bWithCheckBox << c.bSelectedBefore;
        EXPECT_TRUE(spPopup->Show(false));
    }
}

TEST_F(PenaltyGameInfoPopupTest, EachOpeningAndClosingIsToldOnce)
{
    Notices();
    m_upGame->ShowGameInfoPopup(false);
    EXPECT_EQ(Notices(), (std::pair<size_t, size_t>{1, 0}));
    // Opening an open popup tells nothing new.
    m_upGame->ShowGameInfoPopup(false);
    EXPECT_EQ(Notices(), (std::pair<size_t, size_t>{0, 0}));
    const auto& spPopup = m_upGame->GetPenaltyInfoPopup();
    libzarn::IDisplayObject* pClose = Object("penaltyGameInfoPopupButtonClose");
    ASSERT_NE(pClose, nullptr);
    EXPECT_EQ(spPopup->OnMessage(pClose, libzarn::ZRM_LCLICK_END, CKtvVariant()), 0);
    EXPECT_FALSE(spPopup->GetVisible());
    EXPECT_FALSE(Object("penaltyGameInfoPopup")->GetVisible());
    EXPECT_EQ(Notices(), (std::pair<size_t, size_t>{0, 1}));
    // A closed popup leaves the close button's clicks to others and is not closed again.
    EXPECT_EQ(spPopup->OnMessage(pClose, libzarn::ZRM_LCLICK_END, CKtvVariant()), -1);
    EXPECT_FALSE(spPopup->Show(false));
    EXPECT_EQ(Notices(), (std::pair<size_t, size_t>{0, 0}));
    m_upGame->ShowGameInfoPopup(true);
    EXPECT_EQ(Notices(), (std::pair<size_t, size_t>{1, 0}));
}

} // namespace
} // namespace ktvpokertest
