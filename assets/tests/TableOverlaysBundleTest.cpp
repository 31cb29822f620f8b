// The overlays and tournament popups of the tables (play again, the waiting screen, the centred notice, the
// tournament information, the celebrations and promotion widgets): each object their controls find by name is on
// the stage it is looked up on, in every table, with a type its control binds to; each table's auxiliary tab
// control has its set-up.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "assets/tests/support/CBundleDefinitions.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/TablesManagerMessageIds.h"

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

// The files of every table, the multiplier ones too.
std::vector<const char*> EveryTable()
{
    std::vector<const char*> vecFiles(std::begin(TABLES), std::end(TABLES));
    vecFiles.push_back("app:/assets/table/zentrixTable-Desktop.rdf.bin");
    vecFiles.push_back("app:/assets/table/morvaneTable-Desktop.rdf.bin");
    return vecFiles;
}

// The set-up the tag of the table's auxiliary tab control names (its name in strSetup, empty when there is none).
CKtvVariant AuxTabControlSetup(const CKtvObject& definition, std::string& strSetup)
{
    const CKtvVariant layout = CBundleDefinitions::Value(definition, "stageModalLandscape");
    const CKtvVariant* pControl = CBundleDefinitions::FindObject(layout, "pokerAppAuxTabControl");
    const CKtvVariant* pTag = pControl ? ktvpokerlib::dbread::Find(*pControl, "tag") : nullptr;
    strSetup = pTag ? CBundleDefinitions::Text(*pTag, "setupDataDefId") : std::string();
    return strSetup.empty() ? CKtvVariant() : CBundleDefinitions::Value(definition, strSetup.c_str());
}

// Every table, the multiplier ones too, gives its auxiliary tab control the set-up its container's tag names, whose
// home button sends the lobby's home message: a table without it would show a home button that does nothing.
TEST(TableOverlaysBundle, EveryTablesAuxiliaryTabControlHasTheSetupOfItsHomeButton)
{
    for (const char* pszFile : EveryTable()) {
        SCOPED_TRACE(pszFile);
        std::string strSetup;
        const CKtvVariant setup = AuxTabControlSetup(CBundleDefinitions::Load(pszFile), strSetup);
        ASSERT_FALSE(strSetup.empty());
        const CKtvVariant* pHome = ktvpokerlib::dbread::Find(setup, "homeButtonClickBroadcastMessage");
        ASSERT_NE(pHome, nullptr) << strSetup;
        EXPECT_GT(ktvpokerlib::dbread::Int(pHome, 0), 0) << strSetup;
    }
}

// Every table's control sets its buttons up again on the tables manager's notice that the tables opened or those
// waiting without a window changed: without it a table keeps offering a new table at the limit and never offers
// the reopening of a table the player sits at without its window.
TEST(TableOverlaysBundle, EveryTablesAuxiliaryTabControlSetsItsButtonsUpOnTheOpenTablesNotice)
{
    for (const char* pszFile : EveryTable()) {
        SCOPED_TRACE(pszFile);
        std::string strSetup;
        const CKtvVariant setup = AuxTabControlSetup(CBundleDefinitions::Load(pszFile), strSetup);
        const CKtvVariant* pList = ktvpokerlib::dbread::Find(setup, "itemsSetupListenMessages");
        ASSERT_TRUE(ktvpokerlib::dbread::IsVector(pList)) << strSetup;
        constexpr int NOTICE = ktvpokerlib::ZRM_KTVPOKERLIB_OPEN_TABLES_BUTTON_VISIBILITY;
        bool bListens = false;
        for (const std::shared_ptr<CKtvVariant>& spId : pList->AsVector())
            bListens = bListens || ktvpokerlib::dbread::Int(spId.get(), 0) == NOTICE;
        EXPECT_TRUE(bListens) << strSetup;
    }
}

} // namespace
