// The tier selector: buttons made once on Create, the offering rule of UpdateData and the clicks.

#include "pokerlib/game/promo/ui/CKtvPromoGameTierSelectorCtrl.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/game/promo/IKtvPokerTokensTiersPromotionGameDataStorage.h"
#include "pokerlib/game/promo/PromoGameMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// Keeps a row of tier buttons and one active tier among them, where a button's index in the vector
// is its tier number. Create makes the buttons from consecutively numbered objects, UpdateData
// shows or hides them by what the storage offers, and SetActiveTier is the one place that makes a
// tier active. Clicks arrive in OnMessage, pass through OnTierButtonClicked to SetActiveTier and
// leave as messages posted to the stage. Around an orientation change the selector first rebinds
// its own container, then the buttons, then puts its enabled and active states back.
std::string ButtonName(const TKtvString<char>& strContainer, size_t nIndex)
{
    return std::string(strContainer) + "Button" + std::to_string(nIndex);
}

} // namespace

libzarn::IDisplayObject* CKtvPromoGameTierSelectorCtrl::Container() const
{
    const SObjects* pRecord = m_records.Current();
    return pRecord ? pRecord->spContainer.get() : nullptr;
}

void CKtvPromoGameTierSelectorCtrl::Post(int nId, int nValue)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, CKtvVariant(nValue));
}

bool CKtvPromoGameTierSelectorCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!container || m_pStage)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    m_pStage = pStage;
    m_strContainerName = pszId;
    CKtvStageLock lock(pStage);
    m_records.Select(pStage).spContainer = container;
    AssignObjects(pStage);
    libzarn::IDisplayObject* pContainer = Container();
    if (!pContainer)
        return true;
    const CKtvVariant& tag = pContainer->GetTag();
    if (const CKtvVariant* pDef = tag.GetType() == CKtvVariant::Type::MAP ? tag.GetFromMap("tierButtonDef") : nullptr) {
        m_varButtonDefinition.CopyFrom(*pDef);
        m_bHasButtonDefinition = true;
    }
    // Numbering starts at 0 and the first gap ends it: for a container "tiers" with tiersButton0,
    // tiersButton1 and tiersButton3, two buttons are made.
    for (size_t n = 0;; ++n) {
        const auto spButton = pStage->GetDisplayObjectPtr(TKtvString<char>(ButtonName(m_strContainerName, n)), pContainer);
        if (!spButton)
            break;
        auto upButton = std::make_unique<CKtvPromoGameTierButtonCtrl>();
        // Given before Create, which resolves the button's parts at once when it knows the
        // definition.
        if (m_bHasButtonDefinition)
            upButton->SetTierButtonObjectDefinitionData(&m_varButtonDefinition);
        // Ends the loop instead of skipping the button, because a skipped one would shift the
        // later buttons to wrong tier numbers.
        if (!upButton->Create(spButton, nullptr))
            break;
        m_vecButtons.push_back(std::move(upButton));
    }
    return true;
}

bool CKtvPromoGameTierSelectorCtrl::GetVisible() const
{
    return m_bVisible;
}

bool CKtvPromoGameTierSelectorCtrl::Show(bool bShow)
{
    if (!m_pStage || !Container() || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow)
        AssignObjects(m_pStage);
    // The container is asked for again, since AssignObjects may have selected another stage's
    // record.
    if (libzarn::IDisplayObject* pContainer = Container())
        pContainer->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

void CKtvPromoGameTierSelectorCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_bVisible) {
        // Without an active tier the -1 turns into a huge size_t, which is beyond the vector, and
        // GetTierButton returns null.
        if (CKtvPromoGameTierButtonCtrl* pActive = GetTierButton(static_cast<size_t>(m_nActiveTier)))
            pActive->SetButtonAsCurrent(false);
        if (libzarn::IDisplayObject* pContainer = Container())
            pContainer->SetVisible(false);
    }
    for (const auto& upButton : m_vecButtons)
        upButton->OnBeforeOrientationChanged(eOrientation);
}

void CKtvPromoGameTierSelectorCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                         libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bVisible || !pStage) {
        // A hidden selector does not rebind its container, but the buttons must still learn the
        // new stage, because each keeps its own pointer.
        for (const auto& upButton : m_vecButtons)
            upButton->OnOrientationChanged(eOrientation, pStage);
        return;
    }
    CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    for (const auto& upButton : m_vecButtons) {
        if (m_bHasButtonDefinition)
            upButton->SetTierButtonObjectDefinitionData(&m_varButtonDefinition);
        upButton->OnOrientationChanged(eOrientation, pStage);
    }
    Enable(m_bEnabled);
    // The mark was taken off before the change, so the button has just restored itself as not
    // current. It is set again without animation or message, because the active tier is still the
    // same.
    if (CKtvPromoGameTierButtonCtrl* pActive = GetTierButton(static_cast<size_t>(m_nActiveTier)))
        pActive->SetButtonAsCurrent(true);
    if (libzarn::IDisplayObject* pContainer = Container())
        pContainer->SetVisible(true);
}

void CKtvPromoGameTierSelectorCtrl::Enable(bool bEnable)
{
    CKtvStageLock lock(m_pStage);
    // The flag also gates OnMessage, so a disabled selector passes clicks on whatever its buttons
    // look like.
    m_bEnabled = bEnable;
    for (const auto& upButton : m_vecButtons)
        upButton->EnableButton(bEnable);
}

bool CKtvPromoGameTierSelectorCtrl::IsEnabled() const
{
    return m_bEnabled;
}

void CKtvPromoGameTierSelectorCtrl::UpdateData(IKtvPokerTokensTiersPromotionGameDataStorage* pStorage)
{
    if (!pStorage || m_vecButtons.empty() || !Container())
        return;
    CKtvStageLock lock(m_pStage);
    const int nTiers = std::max(0, pStorage->GetTiersCount());
    // Tiers without a button are ignored, and buttons beyond the tier count keep their state: 5
    // tiers and 3 buttons handle tiers 0 to 2.
    const int nCount = std::min(nTiers, static_cast<int>(m_vecButtons.size()));
    const int nRoundTier = pStorage->GetGameRoundTier();
    int nFirstOffered = -1;
    int nLastOffered = -1;
    int nOfferedBeforeHidden = -1;
    bool bActiveHidden = false;
    for (int t = 0; t < nCount; ++t) {
        CKtvPromoGameTierButtonCtrl& button = *m_vecButtons[static_cast<size_t>(t)];
        // The round's tier stays offered when its last token is spent, so with 0 tokens it is
        // still shown. A tier without prizes is hidden in either case.
        const bool bOffered = (pStorage->GetAvailableTokensCount(t) > 0 || t == nRoundTier) &&
                              pStorage->GetPrizeTableItemsCount(t) > 0;
        if (bOffered) {
            button.Show(true);
            button.UpdateAvailableCount(pStorage->GetAvailableTokensCount(t));
            // The active tier is tested anew on each pass, because hiding it below sets it to -1;
            // from then on the next offered tier counts as first.
            if (m_nActiveTier < 0 && nFirstOffered < 0)
                nFirstOffered = t;
            nLastOffered = t;
            continue;
        }
        button.Show(false);
        if (t == m_nActiveTier) {
            button.SetButtonAsCurrent(false);
            m_nActiveTier = -1;
            bActiveHidden = true;
            // Remembers the nearest offered tier below the hidden one, for the case that none
            // follows.
            nOfferedBeforeHidden = nLastOffered;
        }
    }
    // Tiers after the hidden one win over those before it. With tier 1 active and then withdrawn
    // while 0 and 2 are offered, 2 becomes active; if only 0 is offered, it falls back to 0. When
    // nothing is offered, no tier is active and no message is posted.
    if (nFirstOffered >= 0)
        SetActiveTier(nFirstOffered, true, true);
    else if (bActiveHidden && nOfferedBeforeHidden >= 0)
        SetActiveTier(nOfferedBeforeHidden, true, true);
}

bool CKtvPromoGameTierSelectorCtrl::SetActiveTier(int nTier, bool bAnimate, bool bNotify)
{
    if (nTier < 0 || nTier == m_nActiveTier || static_cast<size_t>(nTier) >= m_vecButtons.size() || !Container())
        return false;
    CKtvStageLock lock(m_pStage);
    // The old button is found through m_nActiveTier, so its mark must go before that changes.
    if (CKtvPromoGameTierButtonCtrl* pPrevious = GetTierButton(static_cast<size_t>(m_nActiveTier)))
        pPrevious->SetButtonAsCurrent(false);
    m_nActiveTier = nTier;
    CKtvPromoGameTierButtonCtrl& button = *m_vecButtons[static_cast<size_t>(nTier)];
    button.SetButtonAsCurrent(true);
    if (bAnimate)
        button.Animate();
    // Posted after the state is complete, so that a receiver asking for the active tier gets the
    // new one.
    if (bNotify)
        Post(ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CHANGED, nTier);
    return true;
}

void CKtvPromoGameTierSelectorCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SObjects& record = m_records.Select(pStage);
    if (!record.spContainer)
        record.spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerName));
}

void CKtvPromoGameTierSelectorCtrl::OnTierButtonClicked(int nTier)
{
    if (!SetActiveTier(nTier, true, true))
        Post(ZRM_KTVPOKERLIB_PROMO_GAME_TIER_UNCHANGED_CLICK, nTier);
}

int CKtvPromoGameTierSelectorCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (nId != libzarn::ZRM_LCLICK_END || !pTarget || !m_bVisible || !m_bEnabled || !Container())
        return MESSAGE_PASSED_ON;
    for (size_t i = 0; i < m_vecButtons.size(); ++i) {
        // Only the touchable object itself matches, by address. A button without one gives null
        // and cannot match, as a null target was turned away above.
        if (m_vecButtons[i]->GetTouchableObject() == pTarget) {
            OnTierButtonClicked(static_cast<int>(i));
            // Follows the message of OnTierButtonClicked: a click on tier 2 while 0 is active
            // posts changed with 2, then clicked with 2.
            Post(ZRM_KTVPOKERLIB_PROMO_GAME_TIER_CLICKED, static_cast<int>(i));
            return MESSAGE_CONSUMED;
        }
    }
    return MESSAGE_PASSED_ON;
}

} // namespace ktvpokerlib
