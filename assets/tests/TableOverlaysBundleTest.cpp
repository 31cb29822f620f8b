// The overlays and tournament popups of the tables (play again, the waiting screen, the centred notice, the
// tournament information, the celebrations and promotion widgets): each object their controls find by name is on
// the stage it is looked up on, in every table, with a type its control binds to; each table's auxiliary tab
// control has its set-up.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"

namespace {

using ktvbundletest::CBundleDefinitions;
using ktvbundletest::definitions::TABLES;

TEST(TableOverlaysBundle, TheOverlaysAndTournamentPopupsAreOnTheirStagesWithTheirTypes)
{
    const std::vector<std::tuple<const char*, const char*, const char*>> vecObjects = {
        {"stageUILayoutLandscape", "zentrixPlayAgainPopup", "framelayout"},
        {"stageUILayoutLandscape", "zentrixPlayAgainPopupTrorphyImage", "image"},
        {"stageUILayoutLandscape", "zentrixPlayAgainPopupPlacePlayAgainText", "text"},
        {"stageUILayoutLandscape", "zentrixPlayAgainPopupYouWonAmountText", "text"},
        {"stageUILayoutLandscape", "zentrixPlayAgainPopupButtonYes", "button"},
        {"stageUILayoutLandscape", "zentrixPlayAgainPopupButtonNo", "button"},
        {"stageUILayoutLandscape", "zentrixPlayAgainPopupTextBuyInValue", "text"},
        {"stageUILayoutLandscape", "zentrixPlayAgainPopupPaymentMethodCashButton", "checkbox2"},
        {"stageUILayoutLandscape", "zentrixPlayAgainPopupPaymentMethodTicketButton", "checkbox2"},
        {"stageUILayoutLandscape", "zentrixPlayAgainPopupBonusTimePromoButtonPlay", "button"},
        {"stageUILayoutLandscape", "zentrixPlayAgainPopupReplayerStartLayout", "button"},
        {"stageUILayoutLandscape", "zentrixPlayAgainPopupBottomAreaInfoText", "text"},
        {"stageUILayoutLandscape", "zentrixPlayAgainPopupBottomAreaImage", "image"},
        {"stageUILayoutLandscape", "tableCentredNotificationPanelTextMessage", "text"},
        {"stageUILayoutLandscape", "tableCentredNotificationPanelTextProgress", "text"},
        {"stageUILayoutLandscape", "tablePlayersWaitingScreenQueueText", "text"},
        {"stageUILayoutLandscape", "tablePlayersWaitingScreenPlayerSit0", "image"},
        {"stageUILayoutLandscape", "tablePlayersWaitingScreenPlayerSit8", "image"},
        {"stageModalLandscape", "tournamentTableInfoPopup", "framelayout"},
        {"stageModalLandscape", "tournamentTableInfoPopupButtonClose", "button"},
        {"stageModalLandscape", "tournamentTableInfoPopupTextItem0", "text"},
        {"stageModalLandscape", "tournamentTableInfoPopupTextItem7", "text"},
        // The celebrations and promotion widgets: the bubble's skeletons, the coin rain, the jackpot nudge's
        // digits and the daily-specials leader label.
        {"stageUILayoutLandscape", "mttItmBubbleAnimationMainAnimation", "framelayout"},
        {"stageUILayoutLandscape", "mttItmBubbleSpineAnimation0", "spineanimation"},
        {"stageUILayoutLandscape", "mttItmBubbleSpineAnimation1", "spineanimation"},
        {"stageUILayoutLandscape", "mttItmCoinRainTableView", "framelayout"},
        {"stageUILayoutLandscape", "mttItmCoinRainTableViewSpineAnimation", "spineanimation"},
        {"stageUILayoutLandscape", "zumbraTableNudgeCtrl", "framelayout"},
        {"stageUILayoutLandscape", "zumbraTableNudgeCtrlContainerContent", "framelayout"},
        {"stageUILayoutLandscape", "zumbraTableNudgeCtrlCountdownDigit0", "digitaldigit"},
        {"stageUILayoutLandscape", "zumbraTableNudgeCtrlCountdownDigit3", "digitaldigit"},
        {"stageUILayoutLandscape", "zumbraTableNudgeCtrlTextJPValue", "text"},
        {"stageUILayoutLandscape", "zumbraTableNudgeCtrlTextJPGameName", "text"},
        {"stageUILayoutLandscape", "zumbraTableNudgeCtrlButtonClose", "button"},
        {"stageUILayoutLandscape", "dailySpecialsCurrentLeaderTableLabel", "framelayout"},
        {"stageUILayoutLandscape", "dailySpecialsCurrentLeaderTableLabelImage", "image"},
        {"stageUILayoutLandscape", "dailySpecialsCurrentLeaderTableLabelText", "text"},
    };
    for (const char* pszFile : TABLES) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        for (const auto& [pszKey, pszName, pszType] : vecObjects) {
            const CKtvVariant layout = CBundleDefinitions::Value(definition, pszKey);
            const CKtvVariant* pObject = CBundleDefinitions::FindObject(layout, pszName);
            ASSERT_NE(pObject, nullptr) << pszKey << ": " << pszName;
            EXPECT_EQ(CBundleDefinitions::Text(*pObject, "type"), pszType) << pszName;
        }
    }
}

// Every table, the multiplier ones too, gives its auxiliary tab control the set-up its container's tag names, whose
// home button sends the lobby's home message: a table without it would show a home button that does nothing.
TEST(TableOverlaysBundle, EveryTablesAuxiliaryTabControlHasTheSetupOfItsHomeButton)
{
    std::vector<const char*> vecFiles(std::begin(TABLES), std::end(TABLES));
    vecFiles.push_back("app:/assets/table/zentrixTable-Desktop.rdf.bin");
    vecFiles.push_back("app:/assets/table/morvaneTable-Desktop.rdf.bin");
    for (const char* pszFile : vecFiles) {
        SCOPED_TRACE(pszFile);
        const CKtvObject definition = CBundleDefinitions::Load(pszFile);
        const CKtvVariant layout = CBundleDefinitions::Value(definition, "stageModalLandscape");
        const CKtvVariant* pControl = CBundleDefinitions::FindObject(layout, "pokerAppAuxTabControl");
        ASSERT_NE(pControl, nullptr);
        const CKtvVariant* pTag = ktvpokerlib::dbread::Find(*pControl, "tag");
        ASSERT_NE(pTag, nullptr);
        const std::string strSetup = CBundleDefinitions::Text(*pTag, "setupDataDefId");
        ASSERT_FALSE(strSetup.empty());
        const CKtvVariant setup = CBundleDefinitions::Value(definition, strSetup.c_str());
        const CKtvVariant* pHome = ktvpokerlib::dbread::Find(setup, "homeButtonClickBroadcastMessage");
        ASSERT_NE(pHome, nullptr) << strSetup;
        EXPECT_GT(ktvpokerlib::dbread::Int(pHome, 0), 0) << strSetup;
    }
}

} // namespace
