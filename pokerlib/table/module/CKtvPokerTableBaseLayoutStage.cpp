// The table's layout stage: the stage itself, views registered by stage kind, the overlay objects found on it,
// and the rules that keep the chat-open button and the widgets in step with the table and the settings.

#include <algorithm>
#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/services/cip/IKtvPokerCIPService.h"
#include "pokerlib/services/promotions/IPromotionsHelperService.h"
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"
#include "pokerlib/ui/status/CKtvClockTextControl.h"
#include "pokerlib/ui/widgets/CKtvPokerTableCIPWidgetCtrl.h"
#include "pokerlib/ui/widgets/CKtvPromotionWidgetControl.h"
#include "pokerlib/table/actionui/CKtvPokerTableManualTimeBankButton.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerActionUI.h"
#include "pokerlib/table/chat/IKtvPokerTableChatService.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/handinfo/CKtvPokerTableInfoCtrl.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/table/state/PokerTableStateTypes.h"
#include "pokerlib/table/widgets/CKtvPokerTableActionHighlightBorder.h"
#include "pokerlib/table/widgets/CKtvPokerTableButtonsSideBar.h"

namespace ktvpokerlib {

namespace {

// The application's view type that has neither clock nor jurisdiction bar.
constexpr int kCompactUIViewType = 1;
// More casino widgets than any layout has: a bound on the lookups, not a rule.
constexpr int kMaxCIPWidgets = 32;
// The category whose games SetupCIPButtons spreads over the casino widgets.
constexpr const char* kCIPHomeCategory = "home";
// The loyalty widget can show only while the promotions service reports activation status 0 for
// this category.
constexpr const char* kLoyaltyCategory = "newloyalty";

constexpr int32_t kLayoutStageZOrder = 2;

// Appends under the lock of the kind's active stage, which the render thread holds while it draws.
void Append(CKtvAppGameModuleBase::ViewRefs& vec, const std::shared_ptr<IKtvAppCommonUIView>& sp,
            libzarn::IStage* pStage)
{
    // push_back may move the vector's storage, so a drawing pass that walks it has to be kept out.
    // Without a stage there is no lock to take and the view is appended directly.
    if (pStage)
        pStage->Lock();
    vec.push_back(sp);
    if (pStage)
        pStage->Unlock();
}

} // namespace

// Until this has run there is no active layout stage, and Append then adds layout views without a
// lock.
void CKtvPokerTableBase::CreateTableLayoutStages()
{
    m_spLayoutStageLandscape = CreateLandscapeTableStage("stageUILayoutLandscape", kLayoutStageZOrder, nullptr);
    // The desktop has no portrait layout stage.
}

// Gives the landscape stage whatever the device's orientation is. The pointer is borrowed:
// m_spLayoutStageLandscape keeps the ownership, and the result is null before the stage is made.
libzarn::IStage* CKtvPokerTableBase::GetActiveLayoutStageByCurrentOrientation()
{
    return m_spLayoutStageLandscape.get();
}

// Sorts a view into the list of its stage kind; the game kind goes to the overload without a kind,
// whose result is passed on. A kind not named in the switch lands in the layout list. False for a
// null view.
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

// Fills the layout stage control by control. Most members are set only after the control was
// created and registered, so a null member means that the layout has no such container or its
// creation failed, and the other methods must test for that.
void CKtvPokerTableBase::CreateLayoutStageUIElements(libzarn::CStage* pStage)
{
    if (!pStage)
        return;
    // Without an application object the view counts as not compact, so the clock and the
    // jurisdiction elements are still attempted.
    const CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp();
    const bool bCompactView = pApp && pApp->GetAppUIViewType() == kCompactUIViewType;
    m_spMainMenuButton = FindLayoutObject(pStage, "tableMainMenuButton");
    m_spExitButton = FindLayoutObject(pStage, "ktvPokerTableExitButton");
    auto spPromotion = std::make_shared<CKtvPromotionWidgetControl>();
    if (CreateRegisteredView(pStage, "promotionWidgetControlContainer", spPromotion, spPromotion, TABLE_STAGE_LAYOUT)) {
        // The member has to be set before the update, which returns at once while it is null. The
        // null argument makes the update read the user's saved setting.
        m_spPromotionWidget = spPromotion;
        UpdatePromotionWidgetVisibility(nullptr);
    }
    auto spLoyalty = std::make_shared<CKtvPokerLoyaltyWidgetCtrl>();
    // The flag from the common configuration chooses the container once, here; changing it later
    // does not swap the widget.
    if (CreateRegisteredView(pStage, m_bUseLoyalty2026 ? "loyalty2026TableWidget" : "loyaltyTableWidget", spLoyalty,
                             spLoyalty, TABLE_STAGE_LAYOUT))
        m_spLoyaltyWidget = spLoyalty;
    // The clock ships only with layouts that have its container (the bundle's has none, so that frames do not
    // depend on the time of day).
    if (!bCompactView && pStage->GetDisplayObjectPtr("genericClockControl")) {
        auto spClock = std::make_shared<CKtvClockTextControl>();
        if (CreateRegisteredView(pStage, "genericClockControl", spClock, spClock, TABLE_STAGE_LAYOUT))
            m_spClock = spClock;
    }
    // The hand numbers, game type and stake, found through the current hand's text.
    auto spInfo = std::make_shared<CKtvPokerTableInfoCtrl>(this);
    if (CreateRegisteredView(pStage, "textCurrentHandId", spInfo, spInfo, TABLE_STAGE_LAYOUT))
        m_spInfoCtrl = spInfo;
    if (!bCompactView)
        CreateJurisdictionUIContainer(pStage);
    auto spSideBar = std::make_shared<CKtvPokerTableButtonsSideBar>(this);
    if (CreateRegisteredView(pStage, "tableButtonsSideBarContainer", spSideBar, spSideBar, TABLE_STAGE_LAYOUT))
        m_spSideBar = spSideBar;
    CreateActionPanel(pStage);
    CreatePlayerHandHistoryPopup(pStage);
    CreatePokerTablePlayersWaitingScreen(pStage, TABLE_STAGE_LAYOUT);
    CreateCentredNotificationPanel(pStage);
    CreateTournamentPlayAgainPopup(pStage);
    auto spBorder = std::make_shared<CKtvPokerTableActionHighlightBorder>();
    if (CreateRegisteredView(pStage, "tableActionHighlightBorder", spBorder, spBorder, TABLE_STAGE_LAYOUT))
        m_spActionHighlightBorder = spBorder;
    CreateCIPWidgets(pStage);
    // Has to follow CreateCIPWidgets, since it does nothing while the row of widgets is empty.
    SetupCIPButtons();
}

// The service is queried anew on each call and may be null, so every caller tests the result.
IKtvPokerCIPService* CKtvPokerTableBase::CIPService()
{
    void* pService = nullptr;
    return CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerCIPService::IID, &pService)
               ? static_cast<IKtvPokerCIPService*>(pService)
               : nullptr;
}

// The old row is dropped before the service is asked, so an unavailable service leaves an empty
// row and SetupCIPButtons then has nothing to fill.
void CKtvPokerTableBase::CreateCIPWidgets(libzarn::CStage* pStage)
{
    m_vecCIPWidgets.clear();
    IKtvPokerCIPService* pService = CIPService();
    if (!pService || !pService->IsAvailable())
        return;
    // The widgets are numbered from 0; the first missing container or failed widget ends the row.
    for (int i = 0; i < kMaxCIPWidgets; ++i) {
        // With containers tableCIPWidgetCtrl0, 1 and 3 on the stage, the loop makes two widgets
        // and stops at the missing 2.
        const std::string strId = "tableCIPWidgetCtrl" + std::to_string(i);
        std::shared_ptr<libzarn::IDisplayObject> spContainer = pStage->GetDisplayObjectPtr(strId.c_str());
        auto spWidget = std::make_shared<CKtvPokerTableCIPWidgetCtrl>();
        // Registration comes after this test, so a widget that failed to create is simply released
        // at the break and never receives messages.
        if (!spContainer || !spWidget->Create(spContainer, &m_objModuleDef))
            break;
        RegisterMessageHandlerUIElement(spWidget);
        RegisterCommonUIView(spWidget, TABLE_STAGE_LAYOUT);
        m_vecCIPWidgets.push_back(spWidget);
    }
}

// Returns a copy of the shared pointer made under the mutex. The caller's copy keeps the panel
// alive even if CreateActionPanel replaces the member meanwhile.
std::shared_ptr<CKtvPokerTablePlayerActionUI> CKtvPokerTableBase::GetActionPanel()
{
    std::lock_guard<std::mutex> lock(m_mtxActionPanel);
    return m_spActionUI;
}

void CKtvPokerTableBase::CreateActionPanel(libzarn::CStage* pStage)
{
    // A panel whose creation fails may have bound some objects: a fresh one is made, and kept only when whole.
    auto spPanel = std::make_shared<CKtvPokerTablePlayerActionUI>(this);
    if (!CreateRegisteredView(pStage, "tableActionUI", spPanel, spPanel, TABLE_STAGE_LAYOUT))
        return;
    {
        // The mutex covers only the change of the pointer. The panel is created and registered
        // before it, so a caller of GetActionPanel does not wait for that and sees either the old
        // panel or a finished one.
        std::lock_guard<std::mutex> lock(m_mtxActionPanel);
        m_spActionUI = spPanel;
    }
    // A time bank button that was made before this panel is connected here; when there is none
    // yet, nothing is set.
    if (m_spTimeBankButton)
        m_spActionUI->SetManualTimeBankButtonCtrl(m_spTimeBankButton);
}

// Finds the container, creates the view on it and then registers it. On false nothing was
// registered, and the caller should let its object go. spView and spHandler are passed separately
// because registration needs two interfaces; the callers here pass the same object twice.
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

// Returns whether the button is shown, and false when there is no button. The game stage stays
// locked around the whole update, so the selected state and the visibility change together.
bool CKtvPokerTableBase::SetupPokerTableChatOpenButtonVisibilityState()
{
    if (!m_spChatOpenButton)
        return false;
    LockGameStage();
    const bool bVisible = ApplyChatOpenButtonVisibility();
    UnlockGameStage();
    return bVisible;
}

// Expects m_spChatOpenButton to be set and the game stage to be locked, both of which
// SetupPokerTableChatOpenButtonVisibilityState sees to.
bool CKtvPokerTableBase::ApplyChatOpenButtonVisibility()
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const auto spHero = pState ? pState->GetLocalPlayerData() : nullptr;
    // The conditions are joined by short circuit, so the chat service is tested for null before it
    // is used. A timer value other than 0 on the button hides it.
    bool bVisible = !IsSpectatingTable() && m_pChatService && m_pChatService->IsFeatureAvailable() &&
                    m_spChatOpenButton->GetTimerSetValue() == 0 && spHero;
    // The flag latches. A hero who has been SITTING_IN or WAITING_FOR_BB since the start sees no
    // button; the first other status sets the flag, and going back to SITTING_IN then leaves the
    // button visible. Nothing in this method clears it.
    if (bVisible && !m_bChatButtonSticky) {
        const int32_t nStatus = spHero->GetStatus();
        m_bChatButtonSticky = nStatus != POKER_TABLE_PLAYER_STATUS_SITTING_IN &&
                              nStatus != POKER_TABLE_PLAYER_STATUS_WAITING_FOR_BB;
    }
    bVisible = bVisible && m_bChatButtonSticky;
    // The muted state is read only for a visible button, which also guarantees that m_pChatService
    // is not null here.
    if (bVisible)
        m_spChatOpenButton->SetSelectedState(m_pChatService->IsMutedOnTable(GetTableInstance()));
    m_spChatOpenButton->SetVisible(bVisible);
    return bVisible;
}

// Places the given object, or the chat-open button when none is given. Any missing or malformed
// step of the lookup leaves the position as it is.
void CKtvPokerTableBase::SetupPokerTableChatOpenButtonPosition(libzarn::IDisplayObject* pObject)
{
    if (!pObject)
        pObject = m_spChatOpenButton.get();
    if (!pObject)
        return;
    // One entry per orientation, portrait first; an orientation outside them is a missing entry.
    const CKtvVariant* pPositions = dbread::Find(m_varAdditionalCommonConfig, "posChatButton");
    // The orientation values count from 1 and the entries from 0: value 1 takes the first entry,
    // value 2 the second, and value 0 gives -1, which is treated as missing.
    const int nIndex = static_cast<int>(m_eDeviceOrientation) - 1;
    const CKtvVariant* pEntry = pPositions && nIndex >= 0 ? dbread::At(*pPositions, static_cast<size_t>(nIndex))
                                                          : nullptr;
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    if (!pEntry || !pState)
        return;
    // Each entry is keyed by the number of hand cards as text. With orientation 2 and four hand
    // cards, the second entry's "4" is read, and a value of [120, 640] puts the object at x 120, y
    // 640.
    const CKtvVariant* pPos = dbread::Find(*pEntry, std::to_string(pState->GetHandCardsCount()).c_str());
    // At least two elements are needed; further ones are ignored.
    if (!pPos || pPos->GetType() != CKtvVariant::Type::VECTOR || pPos->GetSize() <= 1)
        return;
    const CKtvVariant* pX = dbread::At(*pPos, 0);
    const CKtvVariant* pY = dbread::At(*pPos, 1);
    // Both coordinates must be numbers, so the object is never moved along one axis alone.
    if (dbread::IsNumber(pX) && dbread::IsNumber(pY))
        pObject->SetPos(dbread::Int(pX), dbread::Int(pY));
}

// Hands the category's games to the widgets by position, the first game to widget 0, and shows or
// hides those widgets by the user's setting.
void CKtvPokerTableBase::SetupCIPButtons()
{
    IKtvPokerCIPService* pService = CIPService();
    if (!pService || !pService->IsAvailable() || m_vecCIPWidgets.empty())
        return;
    const std::vector<IKtvPokerCIPService::SGameEntry> vecGames =
        pService->GetShortGamesListByCategoryOrdered(kCIPHomeCategory);
    const bool bShow = m_settingsCache.GetTableCasinoIconsEnabled();
    // Widgets beyond the list keep what they show.
    const size_t nCount = std::min(m_vecCIPWidgets.size(), vecGames.size());
    // With four widgets and three games, widgets 0 to 2 are updated and widget 3 is left alone.
    for (size_t i = 0; i < nCount; ++i) {
        // The game is assigned even when the icons are switched off, so a hidden widget already
        // has its game.
        m_vecCIPWidgets[i]->SetCIPGameId(vecGames[i].first);
        m_vecCIPWidgets[i]->Show(bShow);
    }
}

// The opposite default to an application flag: a missing database, table or key reads as true, and
// so does a stored value that is not a BOOL, even the number 0.
bool CKtvPokerTableBase::UserSettingOrTrue(const char* pszKey)
{
    auto* pSettings = m_pAppDB ? QueryAppDBTable<IKtvCommonDBUserSettingsTable>(*m_pAppDB) : nullptr;
    CKtvVariant value;
    if (!pSettings || !pSettings->GetValue(pszKey, value) || value.GetType() != CKtvVariant::Type::BOOL)
        return true;
    return value.AsBool();
}

// A null pVisible means the saved user setting decides; otherwise the caller's value replaces it.
// Neither can show the widget unless the service exists and reports status 0.
void CKtvPokerTableBase::UpdateLoyaltyWidgetVisibility(const bool* pVisible)
{
    if (!m_spLoyaltyWidget)
        return;
    bool bVisible = false;
    if (m_pPromotionsService && m_pPromotionsService->GetPromotionDynamicActivationStatus(kLoyaltyCategory) == 0)
        bVisible = pVisible ? *pVisible : UserSettingOrTrue("showLoyaltyIconOnTable");
    m_spLoyaltyWidget->Show(bVisible);
}

// Follows the same pattern as the loyalty widget, but the condition is that at least one active
// promotion passes the filter built for this table.
void CKtvPokerTableBase::UpdatePromotionWidgetVisibility(const bool* pVisible)
{
    if (!m_spPromotionWidget)
        return;
    SPromotionServiceFilter filter;
    GetPromotionServiceFilter(filter);
    bool bVisible = false;
    if (m_pPromotionsService && m_pPromotionsService->IsAnyActivePromotionExists(&filter))
        bVisible = pVisible ? *pVisible : UserSettingOrTrue("showPromotionIconOnTable");
    m_spPromotionWidget->Show(bVisible);
}

} // namespace ktvpokerlib
