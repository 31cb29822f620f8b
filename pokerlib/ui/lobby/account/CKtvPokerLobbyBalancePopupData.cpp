// The balance popup's rows from the account tables and its message handling: refreshes while shown, the money in
// play, the disconnection, and the clicks on the root, the header, the buttons and the show/hide toggle.

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "pokerlib/db/PokerTableTypes.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBCashGamesTicketsTable.h"
#include "pokerlib/db/tables/settings/IKtvPokerGamesExclusionByJurisdictionHelperTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalancePopup.h"
#include "pokerlib/ui/lobby/account/CKtvPokerLobbyBalanceWidget.h"
#include "pokerlib/ui/lobby/account/LobbyAccountViewParts.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

using namespace lobbyaccount;

namespace {

using Object = std::shared_ptr<libzarn::IDisplayObject>;

// Fills the popup's rows from the account tables and turns messages into refreshes, closing or a
// changed setting. AssignObjects binds the objects of a stage once, and SetupPopupObjectsWithData
// writes the current values into that set. OnMessage refreshes only while the popup is shown or
// sliding in; other changes are picked up by the next Show, which fills the rows again. Bound
// objects are held weakly, so a row absent from a layout is skipped. Refreshes run under the stage
// lock, which also covers the tween that tells whether a slide is running.
constexpr const char* SHOW_BALANCE_KEY = CKtvPokerLobbyBalanceWidget::SHOW_BALANCE_SETTINGS_KEY;
constexpr auto KIND = libzarn::FORMAT_AMOUNT_AUTO;

void SetText(const Object& spObject, const TKtvString<char>& strText)
{
    // Does nothing for an object that is not a text field, so callers can pass rows that a layout
    // leaves out.
    if (libzarn::ITextField* pText = AsTextField(spObject))
        pText->SetText(strText);
}

void SetFontColor(const Object& spObject, const libzarn::SColor& color)
{
    if (libzarn::ITextField* pText = AsTextField(spObject))
        pText->SetFontColor(color);
}

// The label's "{0}" replaced by the count; the label itself when the language has no such text.
TKtvString<char> CountLabel(const char* pszLabel, int64_t nCount)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer = pBoss ? pBoss->GetLangLocalizer(nullptr) : nullptr;
    // Without a localizer the key itself becomes the text. With a text such as "Tickets: {0}" and
    // a count of 3 the result is "Tickets: 3".
    const TKtvString<char> strText = pLocalizer ? pLocalizer->GetText(pszLabel, true) : TKtvString<char>(pszLabel);
    const std::string strCount = std::to_string(nCount);
    return FormatStringWithTags(strText.c_str(), strCount.c_str());
}

// A named object that is not a text field counts as absent.
std::weak_ptr<libzarn::IDisplayObject> FindText(libzarn::IStage* pStage, const std::string& strId)
{
    std::weak_ptr<libzarn::IDisplayObject> wpObject = FindObject(pStage, strId);
    return AsTextField(wpObject.lock()) ? wpObject : std::weak_ptr<libzarn::IDisplayObject>();
}

} // namespace

void CKtvPokerLobbyBalancePopup::AssignObjects()
{
    libzarn::IStage* pStage = m_pStage;
    if (!pStage)
        return;
    // Each stage has its own set, so a rotation back to an earlier stage finds its objects already
    // bound.
    SObjects& set = m_records.Select(pStage);
    if (set.bAssigned)
        return;
    // Set before the lookups, so an object not found now is not searched for again on this stage.
    // It also keeps the button listener from being added twice.
    set.bAssigned = true;
    const std::string p(m_strPrefix.c_str());
    // The prefix alone is the root's id, and the others append to it: a container with id "popup"
    // has its header at "popupHeaderContainer".
    set.wpRoot = FindObject(pStage, p);
    set.wpHeader = FindObject(pStage, p + "HeaderContainer");
    // This text is looked up by a fixed id, without the container's prefix.
    set.wpBalanceText = FindText(pStage, BALANCE_TEXT_ID);
    set.wpVisibilityContainer = FindObject(pStage, p + "BalanceVisibilityContainer");
    set.wpShowBalanceButton = FindObject(pStage, p + "ShowBalanceButton");
    set.wpVisibleIndicator = FindObject(pStage, p + "BalanceVisibleIndicator");
    set.wpHiddenIndicator = FindObject(pStage, p + "BalanceHiddenIndicator");
    set.wpRestrictedContainer = FindObject(pStage, p + "RestrictedBalanceContainer");
    set.wpRestrictedLabel = FindText(pStage, p + "RestrictedBalanceLabel");
    set.wpRestrictedValue = FindText(pStage, p + "RestrictedBalanceValueText");
    set.wpMoneyInPlayContainer = FindObject(pStage, p + "MoneyInPlayContainer");
    set.wpMoneyInPlayText = FindText(pStage, p + "MoneyInPlayText");
    set.wpCashTicketsContainer = FindObject(pStage, p + "CashTicketsContainer");
    set.wpCashTicketsLabel = FindText(pStage, p + "CashTicketsBalanceLabel");
    set.wpCashTicketsValue = FindText(pStage, p + "CashTicketsBalanceValueText");
    set.wpTourTicketsContainer = FindObject(pStage, p + "TournamentTicketsContainer");
    set.wpTourTicketsLabel = FindText(pStage, p + "TournamentTicketsBalanceLabel");
    set.wpTourTicketsValue = FindText(pStage, p + "TournamentTicketsBalanceValueText");
    set.wpButtonsContainer = FindObject(pStage, p + "ButtonsContainer");
    set.wpButtonSetLimits = FindObject(pStage, p + "ButtonSetLimits");
    set.wpButtonWithdraw = FindObject(pStage, p + "ButtonWithdraw");
    set.wpButtonDeposit = FindObject(pStage, p + "ButtonDeposit");
    for (const auto* pButton : {&set.wpButtonSetLimits, &set.wpButtonWithdraw, &set.wpButtonDeposit})
        if (const Object spButton = pButton->lock(); spButton && m_spButtonListener)
            spButton->AddEventListener(m_spButtonListener);
    // Comes last because it reads the tags of the root and the restricted container bound above.
    ReadTags(set);
}

void CKtvPokerLobbyBalancePopup::ReadTags(const SObjects& set)
{
    if (const Object spRoot = set.wpRoot.lock()) {
        const CKtvVariant& tag = spRoot->GetTag();
        // A missing tag value falls back to the default, here 300. These settings are members
        // shared by all stages, so the set bound last determines them.
        m_nSlideTime = dbread::Int(dbread::Find(tag, "slideAnimationTime"), DEFAULT_SLIDE_TIME);
        m_bUseSetting = dbread::Bool(dbread::Find(tag, "useShowBalanceSetting"), true);
    }
    if (const Object spRestricted = set.wpRestrictedContainer.lock()) {
        const CKtvVariant& tag = spRestricted->GetTag();
        m_colorHighlight = dbread::UInt(dbread::Find(tag, "colorHightlight"), DEFAULT_COLOR_HIGHLIGHT);
        m_colorNormal = dbread::UInt(dbread::Find(tag, "colorNormal"), DEFAULT_COLOR_NORMAL);
    }
}

bool CKtvPokerLobbyBalancePopup::ReadShowFlag() const
{
    // A layout that turns useShowBalanceSetting off shows the amounts whatever the user has
    // chosen.
    return !m_bUseSetting || ReadShowBalance(m_pUserSettingsTable, SHOW_BALANCE_KEY);
}

TKtvString<char> CKtvPokerLobbyBalancePopup::Euro(int64_t nAmount) const
{
    return m_spCurrencyFormatter ? m_spCurrencyFormatter->FormatEuro(nAmount, KIND) : TKtvString<char>();
}

void CKtvPokerLobbyBalancePopup::SetupPopupObjectsWithData()
{
    const SObjects* pSet = m_records.Current();
    if (!pSet)
        return;
    const int64_t nEuros = m_pBalanceTable ? m_pBalanceTable->GetEuros() : 0;
    const bool bShow = ReadShowFlag();
    const Object spBalance = pSet->wpBalanceText.lock();
    // While the balance is hidden its text is not rewritten; the field keeps its old content,
    // unseen, until a refresh with the flag on.
    if (bShow)
        SetText(spBalance, Euro(nEuros));
    SetVisible(spBalance, bShow);
    SetVisible(pSet->wpVisibleIndicator.lock(), bShow);
    SetVisible(pSet->wpHiddenIndicator.lock(), !bShow);
    SetupRestricted(*pSet, bShow);
    const bool bCash = SetupCashSection(*pSet);
    // The same answer governs both cash rows: SetupCashSection handles the money-in-play container
    // itself and leaves the tickets container to this line.
    SetVisible(pSet->wpCashTicketsContainer.lock(), bCash);
    SetupTournamentTickets(*pSet);
}

void CKtvPokerLobbyBalancePopup::SetupRestricted(const SObjects& set, bool bShow)
{
    const Object spContainer = set.wpRestrictedContainer.lock();
    if (!spContainer)
        return;
    // A missing table gives -1, which takes the same path as a negative amount and hides the whole
    // row.
    const int64_t nAmount = m_pBalanceTable ? m_pBalanceTable->GetOverdraftAmount() : -1;
    if (nAmount < 0) {
        spContainer->SetVisible(false);
        return;
    }
    spContainer->SetVisible(true);
    // An amount of 0 keeps the row visible in the normal colour, while 500 would show it
    // highlighted.
    const libzarn::SColor color = nAmount > 0 ? m_colorHighlight : m_colorNormal;
    if (const Object spValue = set.wpRestrictedValue.lock()) {
        if (bShow && m_spCurrencyFormatter) {
            SetText(spValue, m_spCurrencyFormatter->FormatNative(nAmount, KIND, TKtvString<char>()));
            SetFontColor(spValue, color);
        }
        // Hiding the balance hides just the value here; the label stays and still takes the colour
        // that tells zero from a positive amount.
        spValue->SetVisible(bShow);
    }
    SetFontColor(set.wpRestrictedLabel.lock(), color);
}

bool CKtvPokerLobbyBalancePopup::SetupCashSection(const SObjects& set)
{
    // Without the exclusion table cash games count as active, so both cash rows stay visible.
    const bool bCash = !m_pExclusionTable || m_pExclusionTable->IsGameTypeActive(POKER_TABLE_TYPE_CASH);
    if (bCash)
        SetText(set.wpMoneyInPlayText.lock(), Euro(m_nMoneyInPlay));
    SetVisible(set.wpMoneyInPlayContainer.lock(), bCash);
    if (!bCash)
        return false;
    int nCount = 0;
    int64_t nValue = 0;
    // Without the table the count and value stay 0, and the row is still written with them.
    if (m_pCashTicketsTable)
        m_pCashTicketsTable->GetValidTicketsOverallData(nCount, nValue);
    SetText(set.wpCashTicketsLabel.lock(), CountLabel(LABEL_CASH_TICKETS, nCount));
    SetText(set.wpCashTicketsValue.lock(), Euro(nValue));
    return true;
}

void CKtvPokerLobbyBalancePopup::SetupTournamentTickets(const SObjects& set)
{
    int32_t nCount = 0;
    int64_t nValue = 0;
    if (m_pTournamentTicketsTable)
        m_pTournamentTicketsTable->GetValidTicketsOverallData(nCount, nValue);
    SetText(set.wpTourTicketsLabel.lock(), CountLabel(LABEL_TOURNAMENT_TICKETS, nCount));
    SetText(set.wpTourTicketsValue.lock(), Euro(nValue));
    // Unlike the cash rows, this container is shown without asking the exclusion table, even when
    // the count is 0.
    SetVisible(set.wpTourTicketsContainer.lock(), true);
}

bool CKtvPokerLobbyBalancePopup::IsShownOrShowingLocked() const
{
    // During a slide in m_bVisible is still false, so the tween and its direction decide. During a
    // slide out m_bVisible is still true, so refreshes continue until it ends. The caller holds
    // the stage lock because the tween can be reset on the render thread.
    return m_bVisible || (m_spTween && m_bSlidingIn);
}

int CKtvPokerLobbyBalancePopup::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    libzarn::IStage* pStage = m_pStage;
    // Until Create has bound a stage there is nothing to refresh or click, so messages go on to
    // other receivers.
    if (!pStage || !m_records.Current())
        return MESSAGE_PASSED_ON;
    switch (nId) {
    case ZRM_KTVPOKERLIB_MONEY_IN_PLAY_UPDATED:
        // Kept even while the popup is hidden, since no table holds this amount: the next Show
        // reads it from the member.
        m_nMoneyInPlay = dbread::Int64(&data);
        [[fallthrough]];
    case ZRM_KTVPOKERLIB_BALANCE_UPDATED:
    case ZRM_KTVPOKERLIB_TOURNAMENT_TICKETS_UPDATED:
    case ZRM_KTVPOKERLIB_CASH_GAME_TICKETS_UPDATED:
    case ZRM_LANGUAGE_CHANGED: {
        CKtvStageLock lock(pStage);
        if (IsShownOrShowingLocked())
            SetupPopupObjectsWithData();
        return MESSAGE_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED: {
        CKtvStageLock lock(pStage);
        // A settings change that does not carry the show-balance key cannot alter these rows, so
        // it is ignored.
        if (IsShownOrShowingLocked() && dbread::Find(data, SHOW_BALANCE_KEY))
            SetupPopupObjectsWithData();
        return MESSAGE_PASSED_ON;
    }
    case ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED: {
        CKtvStageLock lock(pStage);
        if (m_bVisible) {
            // Hides the root directly, without a slide.
            SetVisible(m_records.Current()->wpRoot.lock(), false);
            m_bVisible = false;
        }
        // Clears the amount of the ended session, so a later Show displays 0 until a new message
        // brings a value.
        m_nMoneyInPlay = 0;
        return MESSAGE_PASSED_ON;
    }
    case libzarn::ZRM_LCLICK_END:
        return OnClick(pTarget);
    default:
        return MESSAGE_PASSED_ON;
    }
}

int CKtvPokerLobbyBalancePopup::OnClick(libzarn::IDisplayObject* pTarget)
{
    if (!pTarget)
        return MESSAGE_PASSED_ON;
    bool bClose = false;
    bool bToggle = false;
    {
        // The lock covers only working out what was clicked. Show has to run after its release,
        // because it builds the tween without the stage lock held.
        CKtvStageLock lock(m_pStage);
        const SObjects& set = *m_records.Current();
        // A click on the panel's own background is consumed without any effect, so it does not
        // reach whatever handles clicks next.
        if (Is(set.wpRoot, pTarget))
            return MESSAGE_CONSUMED;
        // The three link buttons close the popup just as the header does; opening the link is left
        // to their touch listener.
        bClose = Is(set.wpHeader, pTarget) || Is(set.wpButtonDeposit, pTarget) || Is(set.wpButtonWithdraw, pTarget) ||
                 Is(set.wpButtonSetLimits, pTarget);
        bToggle = !bClose && (Is(set.wpVisibilityContainer, pTarget) || Is(set.wpShowBalanceButton, pTarget));
        // A closing click during a slide is swallowed, so it does not start a second slide on top
        // of the running one.
        if (bClose && m_spTween)
            return MESSAGE_CONSUMED;
    }
    if (bClose)
        Show(false);
    else if (bToggle)
        ToggleShowBalance();
    return bClose || bToggle ? MESSAGE_CONSUMED : MESSAGE_PASSED_ON;
}

void CKtvPokerLobbyBalancePopup::ToggleShowBalance()
{
    if (!m_pUserSettingsTable)
        return;
    // Reads the stored setting, not ReadShowFlag, which would report true whenever the layout
    // ignores the setting and so could not be flipped.
    const bool bShow = ReadShowBalance(m_pUserSettingsTable, SHOW_BALANCE_KEY);
    // Nothing is redrawn here: the rows change when OnMessage receives a settings update that
    // carries this key.
    m_pUserSettingsTable->SetValue(SHOW_BALANCE_KEY, CKtvVariant(!bShow));
}

} // namespace ktvpokerlib
