/*
 * Adds the application's views to the library's cash table by overriding its creation hooks. The
 * leader label is shared state: it is made with the layout stage, kept in a member, and taken out
 * again when the components are destroyed.
 */
#include "client/tables/CCashGameTable.h"

#include "client/tables/dailySpecials/CDailySpecialsCurrentLeaderTableLable.h"
#include "framework/stage/CStage.h"
#include "client/ui/promotions/CTalvekCombinedPromoView.h"
#include "client/ui/settings/tabbed/CSettingsTabbedView.h"

CCashGameTable::CCashGameTable() = default;

CCashGameTable::~CCashGameTable() = default;

std::shared_ptr<libzarn::IGameModule> CCashGameTable::CreateCashGameTableGameModule()
{
    return std::make_shared<CCashGameTable>();
}

void CCashGameTable::CreateLayoutStageUIElements(libzarn::CStage* pStage)
{
    ktvpokerlib::CCashGameTableLibBase::CreateLayoutStageUIElements(pStage);
    // A second call keeps the existing label instead of making another.
    if (!pStage || m_spLeaderLabel)
        return;
    auto spLabel = std::make_shared<CDailySpecialsCurrentLeaderTableLable>(this);
    if (!CreateRegisteredView(pStage, DAILY_SPECIALS_LABEL_CONTAINER, spLabel, spLabel, TABLE_STAGE_LAYOUT))
        return;
    // Stored only after its view was made, so a failure leaves the member null and a later call
    // can try again.
    m_spLeaderLabel = spLabel;
    m_spLeaderLabel->Show(true);
}

void CCashGameTable::DestroyUIComponents()
{
    // Taken out under the handlers' lock (a message may be reaching it), released after it.
    std::shared_ptr<CDailySpecialsCurrentLeaderTableLable> spLabel;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
        spLabel.swap(m_spLeaderLabel);
    }
    // The local pointer still holds the label during the base's teardown and lets go when this
    // method returns.
    ktvpokerlib::CCashGameTableLibBase::DestroyUIComponents();
}

bool CCashGameTable::CreateSettingsPopupInstance()
{
    return InstallSettingsPopup(std::make_shared<CSettingsTabbedView>());
}

bool CCashGameTable::CreateCombinedPromotionsViewInstance()
{
    return InstallCombinedPromotionsView(std::make_shared<CTalvekCombinedPromoView>());
}
