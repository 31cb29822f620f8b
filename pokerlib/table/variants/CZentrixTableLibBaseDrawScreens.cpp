// The multiplier table's waiting screen before the draw and the drawn prize on its felt.

#include "pokerlib/table/variants/CZentrixTableLibBase.h"

#include <string>

#include "framework/base/SColor.h"
#include "framework/stage/CStage.h"
#include "pokerlib/table/variants/zentrix/CZentrixLotteryWaitingScreenLayoutUI.h"
#include "pokerlib/table/variants/zentrix/CZentrixTableBackgroundLabels.h"

namespace ktvpokerlib {

// Creates the view at most once while the pointer is set; a call without a stage, or with a screen
// already there, changes nothing, so the view is not registered twice.
void CZentrixTableLibBase::CreateWaitingScreen(libzarn::CStage* pStage)
{
    if (!pStage || m_spWaitingScreen)
        return;
    auto spScreen = std::make_shared<CZentrixLotteryWaitingScreenLayoutUI>();
    if (!spScreen->Create(FindLayoutObject(pStage, "jpsngWaitingQueueText"), &m_objModuleDef))
        return;
    // The member is set only after Create has succeeded. A failed Create leaves it null, the other
    // methods then skip the screen, and a later call can try again.
    m_spWaitingScreen = spScreen;
    RegisterCommonUIView(spScreen, TABLE_STAGE_LAYOUT);
    RegisterMessageHandlerUIElement(spScreen);
}

void CZentrixTableLibBase::CreateBackgroundLabels(libzarn::CStage* pStage)
{
    if (!pStage || m_spBackgroundLabels)
        return;
    auto spLabels = std::make_shared<CZentrixTableBackgroundLabels>();
    if (!spLabels->Create(FindLayoutObject(pStage, "3dscene_table_background_texts"), &m_objModuleDef))
        return;
    m_spBackgroundLabels = spLabels;
    RegisterCommonUIView(spLabels);
}

void CZentrixTableLibBase::ShowBackgroundLabels()
{
    if (!m_spBackgroundLabels)
        return;
    const Str strPrize = FormatMoney(m_drawPrize.llValuePerWinner, MONEY_FORMAT_MONEY, SPECIAL_CHIPS_FORMAT_NONE);
    // The count is passed as text from two main prizes up: 3 gives "3", while 1 or 0 gives an
    // empty string.
    const Str strPrizeCount = m_drawPrize.nMainPrizeCount >= 2 ? Str(std::to_string(m_drawPrize.nMainPrizeCount).c_str()) : Str();
    m_spBackgroundLabels->SetColor(libzarn::SColor(m_uBackgroundTextColor));
    m_spBackgroundLabels->SetLabels(strPrize, m_strPlacesText, strPrizeCount, m_drawPrize.bTicketPrize);
    m_spBackgroundLabels->Show(true);
}

void CZentrixTableLibBase::ShowWaitingScreenText(const Str& strText)
{
    // The text is stored before the null check, so it is remembered even while there is no screen
    // to show it on.
    m_strQueueText = strText;
    if (!m_spWaitingScreen)
        return;
    m_spWaitingScreen->SetQueueText(strText);
    if (m_spParameters)
        m_spWaitingScreen->SetZentrixGameId(static_cast<uint32_t>(m_spParameters->m_nSngId));
    m_spWaitingScreen->Show(true);
}

void CZentrixTableLibBase::HideWaitingScreen()
{
    m_strQueueText = Str();
    if (m_spWaitingScreen)
        m_spWaitingScreen->Show(false);
}

// Both create methods return early while their pointer is set, so the reset here is what lets them
// build new views for another stage.
void CZentrixTableLibBase::ReleaseDrawScreens()
{
    m_spWaitingScreen.reset();
    m_spBackgroundLabels.reset();
    m_spExtraFeature.reset();
}

} // namespace ktvpokerlib
