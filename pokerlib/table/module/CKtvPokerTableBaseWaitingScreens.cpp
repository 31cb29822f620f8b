// The table's overlays while nothing is played and at a tournament's end: the centred notice, the players-waiting
// screen, the tournament information popup and the play-again popup (the message box stands in when the popup
// could not be made).

#include <string>

#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"

#include "pokerlib/table/handinfo/CKtvPokerTableHandRankingPopup.h"
#include "pokerlib/table/tournament/CKtvPokerTournamentInfoPopup.h"
#include "pokerlib/table/tournament/CTournamentPlayAgainPopup.h"
#include "pokerlib/table/widgets/CKtvPokerTableCentredNotificationPanel.h"
#include "pokerlib/table/widgets/CKtvPokerTablePlayersWaitingScreen.h"

namespace ktvpokerlib {

void CKtvPokerTableBase::CreatePokerTablePlayersWaitingScreen(libzarn::CStage* pStage, eTableStageType eKind)
{
    // One screen per table: on the layout stage when that stage has its container, else on the modal stage.
    static const char* const kContainer = "tablePlayersWaitingScreen";
    if (!pStage || m_spPlayersWaitingScreen)
        return;
    if (eKind == TABLE_STAGE_LAYOUT) {
        m_bWaitingScreenOnLayout = pStage->GetDisplayObjectPtr(kContainer) != nullptr;
        if (!m_bWaitingScreenOnLayout)
            return;
    } else if (eKind != TABLE_STAGE_MODAL || m_bWaitingScreenOnLayout) {
        // The modal stage's pass runs under its lock: what the layout holds was noted in the layout's own pass, as
        // asking the layout stage here would take its lock inside the modal's (a click takes them the other way).
        return;
    }
    std::shared_ptr<CKtvPokerTablePlayersWaitingScreen> spScreen = MakePlayersWaitingScreen();
    if (spScreen && CreateRegisteredView(pStage, kContainer, spScreen, spScreen, eKind))
        m_spPlayersWaitingScreen = spScreen;
}

std::shared_ptr<CKtvPokerTablePlayersWaitingScreen> CKtvPokerTableBase::MakePlayersWaitingScreen()
{
    return std::make_shared<CKtvPokerTablePlayersWaitingScreen>();
}

void CKtvPokerTableBase::HidePlayersWaitingScreen()
{
    if (m_spPlayersWaitingScreen)
        m_spPlayersWaitingScreen->Show(false);
}

void CKtvPokerTableBase::ShowPlayersWaitingScreen(uint32_t uGameId, int32_t nTableType, int32_t nStillMissing)
{
    if (!m_spPlayersWaitingScreen)
        return;
    m_spPlayersWaitingScreen->SetGameIdAndType(uGameId, nTableType);
    m_spPlayersWaitingScreen->UpdatePlayersQueueInfo(0, nStillMissing);
    m_spPlayersWaitingScreen->Show(true);
}

void CKtvPokerTableBase::CreateCentredNotificationPanel(libzarn::CStage* pStage)
{
    if (!pStage || m_spCentredPanel)
        return;
    auto spPanel = std::make_shared<CKtvPokerTableCentredNotificationPanel>();
    if (CreateRegisteredView(pStage, "tableCentredNotificationPanel", spPanel, spPanel, TABLE_STAGE_LAYOUT))
        m_spCentredPanel = spPanel;
}

void CKtvPokerTableBase::ShowCentredNotificationPanel(const Str& strText)
{
    if (m_spCentredPanel)
        m_spCentredPanel->ShowText(strText);
}

void CKtvPokerTableBase::HideCentredNotificationPanel()
{
    if (m_spCentredPanel)
        m_spCentredPanel->Show(false);
}

void CKtvPokerTableBase::CreateTournamentPlayAgainPopup(libzarn::CStage* pStage)
{
    // Only the tables whose game ends with a place: sit-and-go, multiplier and tournament tables.
    const ePokerTableTypes eType = GetPokerTableType();
    if (!pStage || m_spPlayAgainPopup ||
        (eType != POKER_TABLE_TYPE_SNG && eType != POKER_TABLE_TYPE_ZENTRIX && eType != POKER_TABLE_TYPE_MTT))
        return;
    auto spPopup = std::make_shared<CTournamentPlayAgainPopup>(this);
    if (CreateRegisteredView(pStage, "zentrixPlayAgainPopup", spPopup, spPopup, TABLE_STAGE_LAYOUT))
        m_spPlayAgainPopup = spPopup;
}

void CKtvPokerTableBase::ShowSNGPlayAgainPopup(const Str& strTextKey, const CKtvVariant::VariantVector& vecTags,
                                               const SMessageBoxParameters::ResultFunction& fnResult,
                                               const Str& strFooter)
{
    if (m_spPlayAgainPopup && !m_spPlayAgainPopup->GetVisible()) {
        CTournamentPlayAgainPopup::STournamentPlayAgainPopupShowData data;
        // The server's first value is the finishing place.
        data.nPlace = vecTags.empty() ? 0 : dbread::Int(vecTags.front().get());
        data.ullHandId = m_uSavedHandId;
        data.strBottomInfoText = strFooter;
        data.fnCallback = fnResult;
        data.strPlaceTextKey = strTextKey;
        data.vecPlaceTextValues = vecTags;
        // In one window the replayer takes the table's place: choosing it closes the popup; beside it, it stays.
        data.bCloseOnReplayer = m_spOneWindowModeManager != nullptr;
        if (m_spPlayAgainPopup->ShowWithData(data))
            return;
    }
    auto text = [this](const Str& strKey) { return m_pLangLocalizer ? m_pLangLocalizer->GetText(strKey, true) : strKey; };
    const Str strText = text(strTextKey) + "\n\n" + text("table.dialogs.sng.playAnother");
    ShowModalMessageBox(Str(), strText, 2, fnResult, vecTags, strFooter, 0);
}

void CKtvPokerTableBase::ToggleTournamentInfoPopup()
{
    if (!m_spTournamentInfoPopup) {
        auto* pStage = dynamic_cast<libzarn::CStage*>(GetActiveModalStageByCurrentOrientation());
        auto spPopup = std::make_shared<CKtvPokerTournamentInfoPopup>(this);
        if (!pStage || !CreateRegisteredView(pStage, "tournamentTableInfoPopup", spPopup, spPopup, TABLE_STAGE_MODAL))
            return;
        m_spTournamentInfoPopup = spPopup;
    }
    m_spTournamentInfoPopup->Show(!m_spTournamentInfoPopup->GetVisible());
}

void CKtvPokerTableBase::HideTournamentInfoAndHandRankingPopups()
{
    if (m_spTournamentInfoPopup && m_spTournamentInfoPopup->GetVisible())
        m_spTournamentInfoPopup->Show(false);
    if (m_spHandRankingPopup && m_spHandRankingPopup->GetVisible())
        m_spHandRankingPopup->Show(false);
}

void CKtvPokerTableBase::RefreshTournamentInfoPopup()
{
    if (m_spTournamentInfoPopup)
        m_spTournamentInfoPopup->RefreshTournamentData();
}

} // namespace ktvpokerlib
