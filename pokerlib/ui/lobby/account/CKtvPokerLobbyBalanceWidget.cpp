// The balance widget: objects bound per stage by the container's id, the text or mask from the balance table and
// the user setting, and the click that asks the lobby to open or close the balance popup.

#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalanceWidget.h"

#include "framework/app/FrameworkMessageIds.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/account/LobbyAccountViewParts.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"

namespace ktvpokerlib {

using namespace lobbyaccount;

// Keeps the lobby's balance display in step with the balance table, the user's show/hide setting
// and the login state. Login shows it and asks for the balance, disconnection hides it, and a
// click on its root posts a request to open or close the popup. It does not call the popup
// directly: m_bPopupOpen follows the messages announcing that the popup has opened or been hidden.
// As in the popup, objects are bound once per stage under the stage lock, so Create or a rotation
// must supply a stage before Show has any effect.
CKtvPokerLobbyBalanceWidget::CKtvPokerLobbyBalanceWidget()
{
    m_spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_pBalanceTable = QueryTable<IKtvPokerDBBalanceTable>(m_spDatabase);
    m_pUserSettingsTable = QueryTable<IKtvCommonDBUserSettingsTable>(m_spDatabase);
    m_spCurrencyFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
}

CKtvPokerLobbyBalanceWidget::~CKtvPokerLobbyBalanceWidget()
{
    // Hides the root and, if the popup is open, asks for it to be closed, so the popup does not
    // outlast the widget that opened it.
    Show(false);
}

bool CKtvPokerLobbyBalanceWidget::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!m_pBalanceTable || !container)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    CKtvStageLock lock(pStage);
    // The stage and the prefix must both be set before AssignObjects, which builds its lookups
    // from them.
    m_stage.Set(pStage);
    m_strPrefix = pszId;
    AssignObjects();
    // A missing root does not make Create fail; the later updates simply find nothing to change.
    if (const auto spRoot = m_records.Current()->wpRoot.lock()) {
        m_bVisible = false;
        spRoot->SetVisible(false);
    }
    return true;
}

bool CKtvPokerLobbyBalanceWidget::GetVisible() const
{
    return m_bVisible.load();
}

void CKtvPokerLobbyBalanceWidget::ShowRoot(bool bShow)
{
    // Changes only the object. Callers look after m_bVisible, which lets a rotation show the new
    // root without changing the state.
    if (const SObjects* pSet = m_records.Current())
        SetVisible(pSet->wpRoot.lock(), bShow);
}

bool CKtvPokerLobbyBalanceWidget::Show(bool bShow)
{
    // Holds the stage by a shared pointer for the whole call, so it cannot go away between the
    // lock and the posted message.
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    libzarn::IStage* pStage = spStage.get();
    if (!pStage)
        return false;
    CKtvStageLock lock(pStage);
    // Asking for the state already reached returns false; the login handler uses this to request
    // the balance only when the widget has really appeared.
    if (!m_records.Current() || m_bVisible == bShow)
        return false;
    if (bShow) {
        AssignObjects();
        // The text and indicator are brought up to date before the root appears, so old values are
        // not seen first.
        UpdateBalanceWidgetText();
        UpdatePopupOpenedIndicator();
        ShowRoot(true);
    } else {
        ShowRoot(false);
        if (m_bPopupOpen)
            pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_BALANCE_POPUP_CLOSE_REQUEST, CKtvVariant());
    }
    m_bVisible = bShow;
    return true;
}

void CKtvPokerLobbyBalanceWidget::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation) {}

void CKtvPokerLobbyBalanceWidget::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Stored even while hidden, so a later Show binds to the new stage.
    m_stage.Set(pStage);
    if (!m_bVisible || !pStage)
        return;
    CKtvStageLock lock(pStage);
    AssignObjects();
    // The new stage has its own text and indicator objects, so both are filled again from the
    // unchanged state.
    UpdateBalanceWidgetText();
    UpdatePopupOpenedIndicator();
    ShowRoot(true);
}

int CKtvPokerLobbyBalanceWidget::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    libzarn::IStage* pStage = spStage.get();
    if (!pStage || !m_records.Current())
        return MESSAGE_PASSED_ON;
    switch (nId) {
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED:
        // Only a change of the show-balance key matters; it then shares the refresh used for a new
        // balance.
        if (!dbread::Find(data, SHOW_BALANCE_SETTINGS_KEY))
            return MESSAGE_PASSED_ON;
        [[fallthrough]];
    case ZRM_KTVPOKERLIB_BALANCE_UPDATED: {
        CKtvStageLock lock(pStage);
        // Runs even while the widget is hidden, as it changes the text and indicator but not the
        // root.
        UpdateBalanceWidgetText();
        return MESSAGE_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED:
        Show(false);
        return MESSAGE_PASSED_ON;
    case ZRM_KTVPOKERLIB_XMPP_USER_LOGGED_IN:
        // Nothing else asks for the balance at login: without it the widget would show 0 until the first poll
        // or the popup's own requests.
        if (Show(true))
            pokerapi::GetBalance();
        return MESSAGE_PASSED_ON;
    case ZRM_KTVPOKERLIB_BALANCE_POPUP_OPENED:
    case ZRM_KTVPOKERLIB_BALANCE_POPUP_HIDDEN: {
        CKtvStageLock lock(pStage);
        // Changes only on these announcements, which the popup posts at the end of a slide. A
        // click during the popup's first slide in therefore still posts a show request.
        m_bPopupOpen = nId == ZRM_KTVPOKERLIB_BALANCE_POPUP_OPENED;
        UpdatePopupOpenedIndicator();
        return MESSAGE_PASSED_ON;
    }
    case libzarn::ZRM_LCLICK_END: {
        const auto spRoot = m_records.Current()->wpRoot.lock();
        // Only the root itself counts as a click target. If the root is gone, its null pointer
        // matches no target and the click is passed on.
        if (!pTarget || pTarget != spRoot.get())
            return MESSAGE_PASSED_ON;
        pStage->PostFrameworkMessage(m_bPopupOpen ? ZRM_KTVPOKERLIB_BALANCE_POPUP_CLOSE_REQUEST
                                                  : ZRM_KTVPOKERLIB_BALANCE_POPUP_SHOW,
                                     CKtvVariant());
        return MESSAGE_CONSUMED;
    }
    default:
        return MESSAGE_PASSED_ON;
    }
}

void CKtvPokerLobbyBalanceWidget::AssignObjects()
{
    const std::shared_ptr<libzarn::IStage> spStage = m_stage.Lock();
    libzarn::IStage* pStage = spStage.get();
    if (!pStage)
        return;
    SObjects& set = m_records.Select(pStage);
    if (set.bAssigned)
        return;
    // Marks the stage as done before the lookups, so they are not repeated even if some objects
    // are missing.
    set.bAssigned = true;
    const std::string strPrefix(m_strPrefix.c_str());
    set.wpRoot = FindObject(pStage, strPrefix);
    set.wpBalanceText = FindObject(pStage, strPrefix + "BalanceText");
    set.wpHiddenIndicator = FindObject(pStage, strPrefix + "HiddenIndicator");
    set.wpOpenedIndicator = FindObject(pStage, strPrefix + "OpenedIndicator");
    // The tag can switch off the user setting for this layout; without the tag value the setting
    // applies.
    if (const auto spRoot = set.wpRoot.lock())
        m_bUseSetting = dbread::Bool(dbread::Find(spRoot->GetTag(), "useShowBalanceSetting"), true);
}

bool CKtvPokerLobbyBalanceWidget::ReadShowFlag() const
{
    // With the setting switched off by the layout, the balance is shown whatever the user has
    // stored.
    return !m_bUseSetting || ReadShowBalance(m_pUserSettingsTable, SHOW_BALANCE_SETTINGS_KEY);
}

void CKtvPokerLobbyBalanceWidget::UpdateBalanceWidgetText()
{
    const SObjects* pSet = m_records.Current();
    if (!m_stage.Lock() || !pSet)
        return;
    const bool bShow = ReadShowFlag();
    const int64_t nEuros = m_pBalanceTable ? m_pBalanceTable->GetEuros() : 0;
    // The shared pointer is kept in a local because pText is a raw pointer to the same object and
    // is used until the end of the method.
    const auto spText = pSet->wpBalanceText.lock();
    libzarn::ITextField* pText = AsTextField(spText);
    if (!pText)
        return;
    if (bShow && m_spCurrencyFormatter)
        pText->SetText(m_spCurrencyFormatter->FormatEuro(nEuros, libzarn::FORMAT_AMOUNT_AUTO));
    // Layouts hide the balance in one of two ways. With a hidden indicator, the text and the
    // indicator swap visibility. Without one, the text stays visible and the mask replaces the
    // amount, which the next refresh with the flag on writes back.
    if (const auto spHidden = pSet->wpHiddenIndicator.lock()) {
        spHidden->SetVisible(!bShow);
        spText->SetVisible(bShow);
    } else if (!bShow) {
        pText->SetText(MASKED_BALANCE_TEXT);
    }
}

void CKtvPokerLobbyBalanceWidget::UpdatePopupOpenedIndicator()
{
    const SObjects* pSet = m_records.Current();
    if (const auto spOpened = pSet ? pSet->wpOpenedIndicator.lock() : nullptr)
        spOpened->SetAlpha(m_bPopupOpen ? 0.0f : 1.0f);
}

} // namespace ktvpokerlib
