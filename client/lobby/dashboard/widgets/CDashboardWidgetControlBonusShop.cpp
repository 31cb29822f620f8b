// The bonus-shop tile: the points text.

#include "client/lobby/dashboard/widgets/CDashboardWidgetControlBonusShop.h"

#include "client/services/dashboard/DashboardMessageIds.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

// Shows the player's bonus points in a text field of the tile. The balance table and formatter are
// looked up once here, and the field is found once per page and kept in its SBonusShopSet.
// UpdateWidgetControlUI brings the three together, on showing, on an orientation change, on the
// provider's data report and on the bonus points message.
CDashboardWidgetControlBonusShop::CDashboardWidgetControlBonusShop()
{
    if (const std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spDb = CKtvPokerLibApplicationFactory::GetAppDatabase())
        m_pBalance = ktvpokerlib::QueryAppDBTable<ktvpokerlib::IKtvPokerDBBalanceTable>(*spDb);
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
}

CDashboardWidgetControlBonusShop::~CDashboardWidgetControlBonusShop() = default;

std::unique_ptr<CDashboardViewWidgetControlBase::SDisplayObjectsSet>
CDashboardWidgetControlBonusShop::CreateDisplayObjectsSet()
{
    return std::make_unique<SBonusShopSet>();
}

// Stores null when the page has no such text field; UpdateWidgetControlUI checks for that.
void CDashboardWidgetControlBonusShop::AssignAdditionalObjects(libzarn::IStage*, libzarn::IDevice::eDeviceOrientation,
                                                               SDisplayObjectsSet& set)
{
    static_cast<SBonusShopSet&>(set).spPoints = FindTextBelowRoot("TextBonusPoints");
}

// The base part runs first, so the click setting is applied even when the points cannot be shown.
// If the field, table or formatter is missing, the text stays as it was.
void CDashboardWidgetControlBonusShop::UpdateWidgetControlUI()
{
    CDashboardViewWidgetControlBase::UpdateWidgetControlUI();
    if (!m_pSet)
        return;
    const std::shared_ptr<libzarn::CTextField>& spPoints = static_cast<SBonusShopSet*>(m_pSet)->spPoints;
    if (!spPoints || !m_pBalance || !m_spFormatter)
        return;
    spPoints->SetText(m_spFormatter->FormatCredits(m_pBalance->GetBonusPoints(), libzarn::FORMAT_AMOUNT_CREDITS_GROUPED));
}

int CDashboardWidgetControlBonusShop::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    // Visibility and page are checked here as well, because this runs before the base makes the
    // same check.
    if (!pSender && nId == dashboard::ZRM_KTVPOKERLIB_BONUS_POINTS_UPDATED && m_bVisible && m_pSet) {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        UpdateWidgetControlUI();
    }
    // The message goes on to the base in every case, so handling the points here does not change
    // the result.
    return CDashboardViewWidgetControlBase::OnMessage(pSender, nId, payload);
}
