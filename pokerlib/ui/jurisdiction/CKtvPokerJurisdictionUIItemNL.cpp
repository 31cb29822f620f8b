/*
 * Shows the Dutch balance, login clock and link buttons, and keeps the balance current from the
 * balance table. Showing the item writes the balance once, and each update message received while
 * it is visible writes it again; other messages go to the clock.
 */
#include "pokerlib/ui/jurisdiction/CKtvPokerJurisdictionUIItemNL.h"

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "framework/tools/CKtvFormatAmount.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvpokerlib {

using namespace jurisdictionui;

CKtvPokerJurisdictionUIItemNL::CKtvPokerJurisdictionUIItemNL()
    : m_pCurrencyFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter()), m_spDatabase(AppDatabase())
{
    // Waits for the body because m_pBalanceTable is declared before m_spDatabase, which must be
    // set first.
    m_pBalanceTable = AppTable<IKtvPokerDBBalanceTable>(m_spDatabase.get());
}

CKtvPokerJurisdictionUIItemNL::~CKtvPokerJurisdictionUIItemNL()
{
    HideForDestruction();
}

void CKtvPokerJurisdictionUIItemNL::LookUpObjects(libzarn::IStage& stage, SKtvJurisdictionObjectsNL& set)
{
    set.pBalanceContainer = Find(stage, "tableBalanceNLContainer");
    // The text is looked up only when its container exists, so a layout without the container
    // shows no balance.
    if (set.pBalanceContainer)
        set.pBalanceText = FindText(stage, "tableBalanceNLBalanceText");
    LookUpLoginClock(stage, set);
    set.pButtonsContainer = Find(stage, SpecialButtonsContainerId("NL").c_str());
    set.vecButtons = FindSpecialActionButtons(stage, "NL");
}

void CKtvPokerJurisdictionUIItemNL::ShowObjects(bool bShow)
{
    if (!m_pObjects)
        return;
    if (m_pObjects->pBalanceContainer) {
        m_pObjects->pBalanceContainer->SetVisible(bShow);
        // Updates are ignored while hidden, so the balance may have changed since and is written
        // afresh here.
        if (bShow)
            UpdateBalanceUI();
    }
    ShowLoginClock(bShow, CLOCK_PERIOD_MS);
    SetVisible(m_pObjects->pLoginContainer, bShow);
    SetVisible(m_pObjects->pButtonsContainer, bShow);
}

void CKtvPokerJurisdictionUIItemNL::UpdateBalanceUI()
{
    // If any of these is missing, the text keeps its previous content.
    if (!m_pObjects || !m_pObjects->pBalanceText || !m_pBalanceTable || !m_pCurrencyFormatter)
        return;
    m_pObjects->pBalanceText->SetText(
        m_pCurrencyFormatter->FormatEuro(m_pBalanceTable->GetEuros(), libzarn::FORMAT_AMOUNT_AUTO));
}

int CKtvPokerJurisdictionUIItemNL::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (!m_pStage || !m_pObjects || !m_bVisible)
        return MESSAGE_PASSED_ON;
    if (nId == ZRM_KTVPOKERLIB_BALANCE_UPDATED) {
        CKtvStageLock lock(m_pStage);
        UpdateBalanceUI();
        // Passed on rather than consumed, so that other receivers can react to the same update.
        return MESSAGE_PASSED_ON;
    }
    return OnLoginClockTick(pTarget, nId);
}

} // namespace ktvpokerlib
