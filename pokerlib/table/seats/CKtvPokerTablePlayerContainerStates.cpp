// The seat container's state machine, its fades and the action, balance and plate texts.

#include <memory>
#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/displayobject/avatar/CKtvPokerAvatar.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/state/CKtvPokerTableSettingsCache.h"

namespace ktvpokerlib {

namespace {

// The language key of an action's text, made once: a refresh looks it up without building it.
const TKtvString<char>& ActionTextKey(ePokerTableActionType eAction)
{
    // The position in the array is the action's number, so the first six entries must keep their
    // order: 2 gives the key ending in "call".
    static const TKtvString<char> s_keys[] = {
        "table.player.actions.fold", "table.player.actions.check", "table.player.actions.call",
        "table.player.actions.bet",  "table.player.actions.allin", "table.player.actions.raise",
        "table.player.actions."};
    const int nAction = static_cast<int>(eAction);
    // Any number outside 0 to 5, such as -1 or 9, uses the last entry, which keeps the index
    // inside the array.
    return s_keys[nAction >= 0 && nAction <= 5 ? nAction : 6];
}

// Gives an empty text when the application object or its localizer does not exist, so callers need
// no test of their own.
TKtvString<char> LanguageText(const TKtvString<char>& strKey)
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer =
        pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    return pLocalizer ? pLocalizer->GetText(strKey, false) : TKtvString<char>();
}

} // namespace

// The states are members of the container, so the pointers live as long as the seat and can be
// compared to see whether the state changes. An unknown status gives null.
CKtvPokerTablePlayerStateBase* CKtvPokerTablePlayerContainer::StateOf(int32_t eStatus)
{
    switch (eStatus) {
    case POKER_TABLE_PLAYER_STATUS_NO_PLAYER: return &m_stateNoPlayer;
    case POKER_TABLE_PLAYER_STATUS_IN_PLAY: return &m_stateInPlay;
    case POKER_TABLE_PLAYER_STATUS_ALL_IN: return &m_stateAllIn;
    case POKER_TABLE_PLAYER_STATUS_FOLDED: return &m_stateFolded;
    case POKER_TABLE_PLAYER_STATUS_SITTING_OUT: return &m_stateSittingOut;
    case POKER_TABLE_PLAYER_STATUS_SITTING_IN: return &m_stateSittingIn;
    case POKER_TABLE_PLAYER_STATUS_WAITING_FOR_BB: return &m_stateWaitingForBB;
    case POKER_TABLE_PLAYER_STATUS_DEAL_OUT: return &m_stateDealOut;
    default: return nullptr;
    }
}

// An unknown status or the state already held does nothing: no Exit, no Enter and no message.
// Refresh can therefore call this for each record.
void CKtvPokerTablePlayerContainer::SetPlayerState(int32_t eStatus)
{
    CKtvPokerTablePlayerStateBase* pNext = StateOf(eStatus);
    if (!pNext || pNext == m_pCurrentState)
        return;
    // Exit, the switch and Enter share one stage lock, so a frame drawn under it does not see a
    // half-changed seat.
    if (m_pStage)
        m_pStage->Lock();
    // Null until the first state has been entered, so there may be nothing to leave.
    if (m_pCurrentState)
        m_pCurrentState->Exit(this);
    m_pCurrentState = pNext;
    m_pCurrentState->Enter(this);
    if (m_pStage)
        m_pStage->Unlock();
    // Posted after the stage is unlocked and with the new state already in place.
    if (IsHeroSeat())
        PostToStage(ZRM_KTVPOKERLIB_TABLE_PLAYER_STATE_CHANGED,
                    CKtvVariant(m_pTable ? m_pTable->GetTableInstance() : TKtvString<char>()));
}

// Fades the seat's root or its fadeable group, each with its own tween, so the two can run side by
// side. While data is being restored the values are set at once. A root fade ends by a message,
// which leads to its end properties being applied.
void CKtvPokerTablePlayerContainer::TweenDisplayGroupProperty(const TKtvString<char>& strName,
                                                              const CKtvVariant& value, int64_t nDurationMs,
                                                              bool bRestart, const CKtvVariant& endProperties,
                                                              int32_t nTarget)
{
    if (!m_pStage || !m_pObjects)
        return;
    // Any target other than TARGET_FADEABLE_GROUP means the root.
    const size_t nSlot = nTarget == TARGET_FADEABLE_GROUP ? 1 : 0;
    std::shared_ptr<libzarn::IDisplayObject> spTarget = nSlot == 1 ? m_pObjects->m_spFadeableGroup : m_pObjects->m_spRoot;
    if (!spTarget)
        return;
    const bool bEndProperties = endProperties.GetType() == CKtvVariant::Type::MAP;
    // Restoring jumps to the final look. The end properties may change visibility, so m_bVisible
    // is read back from the object rather than assumed.
    if (m_bDataRestoring) {
        spTarget->SetPropertyValue(strName, value);
        if (bEndProperties && endProperties.GetSize() > 0) {
            spTarget->SetPropertiesAsVariant(endProperties);
            m_bVisible = spTarget->GetVisible();
        }
        return;
    }
    // A reference to the slot, so a tween made here is kept for the next fade. Without bRestart an
    // existing tween is continued and nDurationMs is not used.
    std::shared_ptr<libzarn::CTween>& spTween = m_arrGroupTweens[nSlot];
    if (!spTween)
        spTween = std::make_shared<libzarn::CTween>(spTarget, nDurationMs, libzarn::CTweenTransitions::LINEAR.c_str());
    else if (bRestart)
        spTween->Reset(spTarget, nDurationMs, libzarn::CTweenTransitions::LINEAR.c_str());
    if (nSlot == 0) {
        // The finish runs on the render thread: it only posts the end properties to the seat's root, and the seat
        // applies them on its message thread unless a newer root fade started meanwhile.
        const uint64_t uSerial = ++m_uRootFadeSerial;
        // Weak, so the callback does not itself keep the root alive; if the root is gone when the
        // fade ends, nothing is posted.
        std::weak_ptr<libzarn::IDisplayObject> wpRoot = m_pObjects->m_spRoot;
        CKtvVariant payload;
        payload.Reset(CKtvVariant::Type::MAP);
        // Each root fade has its own number. If one fade got 7 and the next 8, a late message
        // carrying 7 can be told from the current one.
        payload.AddToMap("serial", CKtvVariant(static_cast<unsigned long long>(uSerial)));
        CKtvVariant properties;
        properties.CopyFrom(bEndProperties ? endProperties : CKtvVariant());
        payload.AddToMap("properties", properties);
        spTween->RegisterCompleteCallback(
            [wpRoot, bEndProperties](const CKtvVariant& argument) {
                if (std::shared_ptr<libzarn::IDisplayObject> spRoot = wpRoot.lock(); spRoot && bEndProperties)
                    spRoot->PostFrameworkMessage(ZRM_KTVPOKERLIB_SEAT_INTERNAL_TWEEN_DONE, argument);
            },
            payload);
    } else {
        // This group's finish has nothing to post, so it gets an empty callback.
        spTween->RegisterCompleteCallback([](const CKtvVariant&) {}, CKtvVariant());
    }
    spTween->Animate(strName, value);
    // Stepped on the render thread: it writes the seat's objects under their stage's lock, as the table's threads
    // change them.
    spTween->SetWriteLock(m_pStage);
    // The tween is handed over last, when its value, callback and write lock are set, because from
    // then on the render thread may step it.
    if (libzarn::IJuggler* pJuggler = Juggler())
        pJuggler->Add(spTween);
}

// The visibility is read back even when there are no properties to apply, so m_bVisible agrees
// with the root after each completed fade.
void CKtvPokerTablePlayerContainer::OnDisplayGroupTweenCompleted(const CKtvVariant& properties)
{
    if (!m_pObjects || !m_pObjects->m_spRoot)
        return;
    if (properties.GetType() == CKtvVariant::Type::MAP && properties.GetSize() > 0)
        m_pObjects->m_spRoot->SetPropertiesAsVariant(properties);
    m_bVisible = m_pObjects->m_spRoot->GetVisible();
}

// The setting picks one of two looks. With a table and blurring enabled, blur is animated and
// alpha is not; with it disabled, it is the other way round. Without a table both are animated.
void CKtvPokerTablePlayerContainer::TweenAvatarProperty(const TKtvString<char>& strName, const CKtvVariant& value,
                                                        int64_t nDurationMs, bool bRestart)
{
    if (!m_pStage || !m_pObjects || !m_pObjects->m_spAvatar)
        return;
    CKtvPokerAvatar& avatar = *m_pObjects->m_spAvatar;
    const CKtvPokerTableSettingsCache* pSettings = m_pTable ? m_pTable->GetCachedSettings() : nullptr;
    // No table or no settings cache counts as blurring being disabled.
    const bool bBlurSetting = pSettings && pSettings->GetBlurFoldedAvatarsEnabled();
    bool bTween = true;
    if (strName == "blur") {
        // The requested value is remembered even if the setting keeps it from being animated.
        m_fAvatarBlur = value.AsFloat();
        bTween = !m_pTable || bBlurSetting;
        // A request for zero blur is still carried out at once, so an avatar blurred before the
        // setting was turned off does not stay blurred.
        if (!bTween && m_fAvatarBlur == 0.0f) {
            avatar.SetBlurEnabled(false);
            avatar.SetBlurValue(0.0f);
        }
    } else if (strName == "alpha") {
        m_fAvatarAlpha = value.AsFloat();
        bTween = !(m_pTable && bBlurSetting);
        // Blur stands in for the fade here, so the avatar goes back to its designed alpha instead
        // of keeping a faded one.
        if (!bTween)
            avatar.SetAlpha(m_pObjects->m_fDesignedAvatarAlpha);
    }
    // Switched on before the value is set or animated, also on the way down to zero.
    if (bTween && strName == "blur")
        avatar.SetBlurEnabled(true);
    if (bTween) {
        if (m_bDataRestoring) {
            avatar.SetPropertyValue(strName, value);
            return;
        }
        // The avatar has a tween of its own, apart from the group fades. Without bRestart the
        // value joins the existing tween and nDurationMs is not used.
        if (!m_spAvatarTween)
            m_spAvatarTween = std::make_shared<libzarn::CTween>(m_pObjects->m_spAvatar, nDurationMs,
                                                                libzarn::CTweenTransitions::LINEAR.c_str());
        else if (bRestart)
            m_spAvatarTween->Reset(m_pObjects->m_spAvatar, nDurationMs, libzarn::CTweenTransitions::LINEAR.c_str());
        m_spAvatarTween->Animate(strName, value);
        // The avatar's texture arrives on another thread under the avatar's stage lock: the tween writes under it.
        m_spAvatarTween->SetWriteLock(m_pStage);
        if (libzarn::IJuggler* pJuggler = Juggler())
            pJuggler->Add(m_spAvatarTween);
        return;
    }
    // A property that is not animated still honours bRestart: the tween is reset, but no value is
    // added and it is not given to the juggler.
    if (bRestart && m_spAvatarTween)
        m_spAvatarTween->Reset(m_pObjects->m_spAvatar, nDurationMs, libzarn::CTweenTransitions::LINEAR.c_str());
}

// A non-empty status text takes precedence over the action's text until an empty one is set.
void CKtvPokerTablePlayerContainer::SetActionStatusText(const TKtvString<char>& strText)
{
    m_strActionStatusText = strText;
    RefreshActionText();
}

void CKtvPokerTablePlayerContainer::RefreshActionText()
{
    // Tested here as well as in ShowActionLook, to save the language and colour lookups when there
    // is no field to show them.
    if (m_pObjects && m_pObjects->m_spActionText)
        ShowActionLook(ActionLook(m_eLastAction));
}

// Works out text and colour without touching a display object, which lets PrepareReading call it
// ahead of time. The action and status text are stored as the key by which UpdateActionText
// accepts or rejects the prepared look.
CKtvPokerTablePlayerContainer::SActionLook
CKtvPokerTablePlayerContainer::ActionLook(ePokerTableActionType eAction) const
{
    SActionLook look;
    look.m_eAction = eAction;
    look.m_strStatusText = m_strActionStatusText;
    std::string strColorKey;
    // A status text is coloured by the "default" key, an action by its number: action 3 has the
    // text key ending in "bet" and the colour key "3". With no action the key stays empty and the
    // field keeps its colour.
    if (!m_strActionStatusText.empty()) {
        look.m_strText = m_strActionStatusText;
        strColorKey = "default";
    } else {
        look.m_strText = LanguageText(ActionTextKey(eAction));
        if (eAction != POKER_TABLE_ACTION_NONE)
            strColorKey = std::to_string(static_cast<int>(eAction));
    }
    look.m_bColoured = !strColorKey.empty();
    // The alpha byte is forced to opaque, so 0x00FF8800 becomes 0xFFFF8800. If no colour is found,
    // m_uColour keeps its initial value.
    if (look.m_bColoured && m_spPatterns && m_spPatterns->ActionColor(strColorKey.c_str(), look.m_uColour))
        look.m_uColour |= 0xFF000000u;
    return look;
}

void CKtvPokerTablePlayerContainer::ShowActionLook(const SActionLook& look)
{
    if (!m_pObjects || !m_pObjects->m_spActionText)
        return;
    if (look.m_bColoured)
        m_pObjects->m_spActionText->SetFontColor(libzarn::SColor(look.m_uColour));
    // A field given the text it holds lays it out again before the next frame draws the same: only a change is set.
    if (m_pObjects->m_spActionText->GetText() != look.m_strText)
        m_pObjects->m_spActionText->SetText(look.m_strText);
    // Set even when the text is unchanged, because UpdateHandStrength changes the plate's height
    // too.
    SetPlayerPlateHeightToExtended(!look.m_strText.empty());
}

void CKtvPokerTablePlayerContainer::SetPlayerPlateHeightToExtended(bool bExtended)
{
    if (!m_pObjects || !m_pObjects->m_spPlateImage || !m_spPatterns)
        return;
    const CKtvPokerTableSeatChildrenPatterns::SOrientation& orientation =
        m_spPatterns->For(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    const int32_t nHeight = bExtended ? orientation.m_nPlateHeightExtended : orientation.m_nPlateHeightNormal;
    // Heights that were never configured leave the plate as designed.
    if (nHeight > 0)
        m_pObjects->m_spPlateImage->SetHeight(nHeight);
}

// Without a table there is no money format, so the balance shown is left alone instead of being
// replaced by an empty text.
void CKtvPokerTablePlayerContainer::RefreshBalanceText()
{
    if (m_pTable)
        SetBalanceText(BalanceText(m_llBalance, m_llPendingBuyIn));
}

// Changes no member, so PrepareReading can call it ahead of the refresh. With a balance of 1500
// and 500 pending, the formatted 1500 is followed by "{c2} + " and the formatted 500; with nothing
// pending, the balance stands alone.
TKtvString<char> CKtvPokerTablePlayerContainer::BalanceText(int64_t llBalance, int64_t llPendingBuyIn) const
{
    if (!m_pTable)
        return TKtvString<char>();
    TKtvString<char> strText =
        m_pTable->FormatMoney(llBalance, MONEY_FORMAT_LONG, IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED);
    if (llPendingBuyIn != 0)
        strText = TKtvString<char>(std::string(strText.c_str()) + "{c2} + " +
                                   m_pTable->FormatMoney(llPendingBuyIn, MONEY_FORMAT_LONG,
                                                         IKtvPokerTable::SPECIAL_CHIPS_FORMAT_BB_SPACED)
                                       .c_str());
    return strText;
}

void CKtvPokerTablePlayerContainer::SetBalanceText(const TKtvString<char>& strText)
{
    // Stored before the field is looked for, so the member is current even on a seat without a
    // balance field.
    m_strBalanceText = strText;
    if (!m_pObjects || !m_pObjects->m_spBalanceText)
        return;
    // The lock covers both the comparison and the change, so the text compared is still the one
    // being replaced.
    if (m_pStage)
        m_pStage->Lock();
    // The same text set again would be laid out again for a frame that draws what it shows now.
    if (m_pObjects->m_spBalanceText->GetText() != strText)
        m_pObjects->m_spBalanceText->SetText(strText);
    if (m_pStage)
        m_pStage->Unlock();
}

} // namespace ktvpokerlib
