/*
 * Supplies the application's views for the library's tournament table through overridden creation
 * hooks. The settings popup and promotions window are handed straight to the base's install
 * helpers, while the break popup is created, filled and stored here.
 */
#include "client/tables/CMttPokerTable.h"

#include "client/tables/mttBreakAdvancedPopup/CMttBreakAdvancedPopup.h"
#include "framework/stage/CStage.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "client/ui/promotions/CTalvekCombinedPromoView.h"
#include "client/ui/settings/tabbed/CSettingsTabbedView.h"

std::shared_ptr<libzarn::IGameModule> CMttPokerTable::CreateMttPokerTableGameModule()
{
    return std::make_shared<CMttPokerTable>();
}

bool CMttPokerTable::CreateBreakAdvancedPopupInstance()
{
    // An existing popup counts as success and is left as it is, including its stakes text.
    if (m_spBreakAdvancedPopup)
        return true;
    // The cast gives null both when there is no active layout stage and when the stage is not a
    // CStage; either way nothing is made.
    auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveLayoutStageByCurrentOrientation());
    if (!pStage)
        return false;
    // The popup takes the stage lock itself: the handlers' lock is always taken before a stage's.
    auto spPopup = std::make_shared<CMttBreakAdvancedPopup>();
    if (!CreateRegisteredView(pStage, "mttTableBreakAdvancedPopup", spPopup, spPopup, TABLE_STAGE_LAYOUT))
        return false;
    // Tournament and stakes are set after creation succeeded. Without a table state the stakes
    // text is not set, and the popup is still kept.
    spPopup->SetTournamentId(TournamentId());
    // The stakes as the table plays them now: small and big blind in chips.
    if (ktvpokerlib::CKtvPokerDataTableState* pState = GetCurrentTableState())
        spPopup->SetGameStakeText(FormatMoney(pState->GetSmallBlind(), ktvpokerlib::MONEY_FORMAT_CREDITS,
                                              SPECIAL_CHIPS_FORMAT_NONE) +
                                  "/" +
                                  FormatMoney(pState->GetBigBlind(), ktvpokerlib::MONEY_FORMAT_CREDITS,
                                              SPECIAL_CHIPS_FORMAT_NONE));
    // Stored last, so a failed creation leaves the member null and the next call starts afresh.
    m_spBreakAdvancedPopup = spPopup;
    return true;
}

bool CMttPokerTable::CreateSettingsPopupInstance()
{
    return InstallSettingsPopup(std::make_shared<CSettingsTabbedView>());
}

bool CMttPokerTable::CreateCombinedPromotionsViewInstance()
{
    return InstallCombinedPromotionsView(std::make_shared<CTalvekCombinedPromoView>());
}
