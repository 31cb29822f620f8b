// The table's layout stage: the stage itself, views registered by stage kind, the overlay objects found on it,
// and the rules that keep the chat-open button and the widgets in step with the table and the settings.

#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/actionui/CKtvPokerTableManualTimeBankButton.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/chat/IKtvPokerTableChatService.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/PokerTableStateTypes.h"
#include "pokerlib/table/widgets/CKtvPokerTableActionHighlightBorder.h"
#include "pokerlib/table/widgets/CKtvPokerTableButtonsSideBar.h"

namespace ktvpokerlib {

namespace {

constexpr int32_t kLayoutStageZOrder = 2;

// Appends under the lock of the kind's active stage, which the render thread holds while it draws.
void Append(std::vector<std::weak_ptr<IKtvAppCommonUIView>>& vec, const std::shared_ptr<IKtvAppCommonUIView>& sp,
            libzarn::IStage* pStage)
{
    if (pStage)
        pStage->Lock();
    vec.push_back(sp);
    if (pStage)
        pStage->Unlock();
}

} // namespace

void CKtvPokerTableBase::CreateTableLayoutStages()
{
    m_spLayoutStageLandscape = CreateLandscapeTableStage("stageUILayoutLandscape", kLayoutStageZOrder, nullptr);
    // The desktop has no portrait layout stage.
}

libzarn::IStage* CKtvPokerTableBase::GetActiveLayoutStageByCurrentOrientation()
{
    return m_spLayoutStageLandscape.get();
}

bool CKtvPokerTableBase::RegisterCommonUIView(const std::shared_ptr<IKtvAppCommonUIView>& spView,
                                              eTableStageType eKind)
{
    if (!spView)
        return false;
    switch (eKind) {
    case TABLE_STAGE_GAME:
        return RegisterCommonUIView(spView);
    case TABLE_STAGE_ADDITIONAL_TYPE:
        Append(m_vecAdditionalTypeViews, spView, GetActiveAdditionalTypeStageByCurrentOrientation());
        return true;
    case TABLE_STAGE_MODAL:
        Append(m_vecModalViews, spView, GetActiveModalStageByCurrentOrientation());
        return true;
    default:
        Append(m_vecLayoutViews, spView, GetActiveLayoutStageByCurrentOrientation());
        return true;
    }
}

void CKtvPokerTableBase::CreateLayoutStageUIElements(libzarn::CStage* pStage)
{
    if (!pStage)
        return;
    m_spMainMenuButton = FindLayoutObject(pStage, "tableMainMenuButton");
    m_spExitButton = FindLayoutObject(pStage, "ktvPokerTableExitButton");
    // Promotions, loyalty, the clock and the jurisdiction bar (both only for view type 0), the info line and the
    // popups below are features still to come: their containers ship empty, and only the absence of one the
    // layout should have is noted.
    FindLayoutObject(pStage, "textCurrentHandId");
    auto spSideBar = std::make_shared<CKtvPokerTableButtonsSideBar>(this);
    if (CreateRegisteredView(pStage, "tableButtonsSideBarContainer", spSideBar, spSideBar, TABLE_STAGE_LAYOUT))
        m_spSideBar = spSideBar;
    CreateActionPanel(pStage);
    FindLayoutObject(pStage, "playerHandHistoryPopup");
    CreatePokerTablePlayersWaitingScreen(pStage, TABLE_STAGE_LAYOUT);
    FindLayoutObject(pStage, "tableCentredNotificationPanel");
    auto spBorder = std::make_shared<CKtvPokerTableActionHighlightBorder>();
    if (CreateRegisteredView(pStage, "tableActionHighlightBorder", spBorder, spBorder, TABLE_STAGE_LAYOUT))
        m_spActionHighlightBorder = spBorder;
    SetupCIPButtons();
}

void CKtvPokerTableBase::CreateActionPanel(libzarn::CStage* pStage)
{
    // A panel whose creation fails may have bound some objects: a fresh one is made, and kept only when whole.
    auto spPanel = std::make_shared<CKtvPokerTablePlayerActionUI>(this);
    if (!CreateRegisteredView(pStage, "tableActionUI", spPanel, spPanel, TABLE_STAGE_LAYOUT))
        return;
    m_spActionUI = spPanel;
    if (m_spTimeBankButton)
        m_spActionUI->SetManualTimeBankButtonCtrl(m_spTimeBankButton);
}

bool CKtvPokerTableBase::CreateRegisteredView(libzarn::CStage* pStage, const char* pszContainer,
                                              const std::shared_ptr<IKtvAppCommonUIView>& spView,
                                              const std::shared_ptr<libzarn::IWindowMessageCallback>& spHandler,
                                              eTableStageType eKind)
{
    std::shared_ptr<libzarn::IDisplayObject> spContainer = FindLayoutObject(pStage, pszContainer);
    if (!spContainer || !spView->Create(spContainer, &m_objModuleDef))
        return false;
    RegisterMessageHandlerUIElement(spHandler);
    RegisterCommonUIView(spView, eKind);
    return true;
}

bool CKtvPokerTableBase::SetupPokerTableChatOpenButtonVisibilityState()
{
    if (!m_spChatOpenButton)
        return false;
    LockGameStage();
    const bool bVisible = ApplyChatOpenButtonVisibility();
    UnlockGameStage();
    return bVisible;
}

bool CKtvPokerTableBase::ApplyChatOpenButtonVisibility()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const auto spHero = pState ? pState->GetLocalPlayerData() : nullptr;
    bool bVisible = !IsSpectatingTable() && m_pChatService && m_pChatService->IsFeatureAvailable() &&
                    m_spChatOpenButton->GetTimerSetValue() == 0 && spHero;
    if (bVisible && !m_bChatButtonSticky) {
        const int32_t nStatus = spHero->GetStatus();
        m_bChatButtonSticky = nStatus != POKER_TABLE_PLAYER_STATUS_SITTING_IN &&
                              nStatus != POKER_TABLE_PLAYER_STATUS_WAITING_FOR_BB;
    }
    bVisible = bVisible && m_bChatButtonSticky;
    if (bVisible)
        m_spChatOpenButton->SetSelectedState(m_pChatService->IsMutedOnTable(GetTableInstance()));
    m_spChatOpenButton->SetVisible(bVisible);
    return bVisible;
}

void CKtvPokerTableBase::SetupPokerTableChatOpenButtonPosition(libzarn::IDisplayObject* pObject)
{
    if (!pObject)
        pObject = m_spChatOpenButton.get();
    if (!pObject)
        return;
    // One entry per orientation, portrait first; an orientation outside them is a missing entry.
    const CKtvVariant* pPositions = dbread::Find(m_varAdditionalCommonConfig, "posChatButton");
    const int nIndex = static_cast<int>(m_eDeviceOrientation) - 1;
    const CKtvVariant* pEntry = pPositions && nIndex >= 0 ? dbread::At(*pPositions, static_cast<size_t>(nIndex))
                                                          : nullptr;
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (!pEntry || !pState)
        return;
    const CKtvVariant* pPos = dbread::Find(*pEntry, std::to_string(pState->GetHandCardsCount()).c_str());
    if (!pPos || pPos->GetType() != CKtvVariant::Type::VECTOR || pPos->GetSize() <= 1)
        return;
    const CKtvVariant* pX = dbread::At(*pPos, 0);
    const CKtvVariant* pY = dbread::At(*pPos, 1);
    if (dbread::IsNumber(pX) && dbread::IsNumber(pY))
        pObject->SetPos(dbread::Int(pX), dbread::Int(pY));
}

void CKtvPokerTableBase::SetupCIPButtons()
{
    // The casino-games service and its widgets are a feature still to come: there is nothing to fill.
}

void CKtvPokerTableBase::UpdateLoyaltyWidgetVisibility(const bool* /*pVisible*/)
{
    // No loyalty widget until the loyalty feature comes.
}

void CKtvPokerTableBase::UpdatePromotionWidgetVisibility(const bool* /*pVisible*/)
{
    // No promotion widget until the promotions feature comes.
}

} // namespace ktvpokerlib
