// The boost table view: its objects per stage, showing and hiding, the theme and fade animations with their
// sound, the hide timer, the prize texts and orientation changes.

#include "pokerlib/table/variants/zentrix/CZentrixBoostPromoTableView.h"

#include <cstdio>

#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

libzarn::IAnimation* AnimationOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IAnimation*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                   : nullptr;
}

std::string NumberedName(const TKtvString<char>& strId, const char* pszPart, size_t nIndex)
{
    // For the id "Boost", the part "PrizeText" and index 1 this gives "BoostPrizeText1".
    return std::string(strId.c_str()) + pszPart + std::to_string(nIndex);
}

} // namespace

CZentrixBoostPromoTableView::CZentrixBoostPromoTableView()
{
    void* pService = nullptr;
    // Without the service the pointer stays null and the view runs without sound, as both sound
    // calls test it.
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerSoundsManager::IID, &pService))
        m_pSoundsManager = static_cast<IKtvPokerSoundsManager*>(pService);
}

CZentrixBoostPromoTableView::~CZentrixBoostPromoTableView()
{
    // Ended first, so that a delayed hide call still held by the juggler no longer reaches this
    // object.
    m_life.End();
    StopAnimationSound();
}

int CZentrixBoostPromoTableView::OrientationIndex() const
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // AssignObjects takes index 0 as portrait and any other as landscape, so without a device the
    // landscape definition is used.
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) - 1 : 1;
}

bool CZentrixBoostPromoTableView::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                         CKtvObject* pDefinitions)
{
    if (!spContainer || !spContainer->GetStage() || !pDefinitions)
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    const TKtvString<char> strPrefix = dbread::String(dbread::Find(spContainer->GetTag(), "prefixChildrenObjsDef"));
    // The landscape definition is required, the portrait one is optional. With the prefix "Boost"
    // they are looked up as "BoostLandscape" and "BoostPortrait".
    if (strPrefix.empty() || !pDefinitions->GetParameter(strPrefix + "Landscape", m_landscapeDefinition))
        return false;
    if (!pDefinitions->GetParameter(strPrefix + "Portrait", m_portraitDefinition))
        m_portraitDefinition = CKtvVariant();
    m_strContainerId = pszId;
    spContainer->SetVisible(false);
    m_bVisible = false;
    m_pStage = spContainer->GetStage();
    AssignObjects(m_pStage, OrientationIndex());
    return true;
}

void CZentrixBoostPromoTableView::FindObjects(__SDisplayObjectsSet__& set, libzarn::IStage* pStage) const
{
    const std::string strId = m_strContainerId.c_str();
    set.pFadeView = pStage->GetDisplayObject(strId + "AnimationFadeView");
    set.pFadeAnimation = AnimationOf(set.pFadeView);
    // The view is dropped when it has no animation, so both pointers are set or both are null.
    // OnMessage relies on this when it uses the animation after matching only the view.
    if (!set.pFadeAnimation)
        set.pFadeView = nullptr;
    // The lists are emptied because this method runs again for a set whose container was not found
    // before.
    set.vecThemes.clear();
    for (size_t i = 0;; ++i) {
        libzarn::IDisplayObject* pObject = pStage->GetDisplayObject(NumberedName(m_strContainerId, "AnimationTheme", i));
        if (!pObject)
            break;
        // An object without an animation is skipped but does not end the search, so a place in the
        // list can be lower than the number in the name. Only a missing name stops the loop.
        if (libzarn::IAnimation* pAnimation = AnimationOf(pObject))
            set.vecThemes.push_back({pObject, pAnimation});
    }
    set.vecPrizeTexts.clear();
    for (size_t i = 0;; ++i) {
        libzarn::IDisplayObject* pObject = pStage->GetDisplayObject(NumberedName(m_strContainerId, "PrizeText", i));
        if (!pObject)
            break;
        if (auto* pText = dynamic_cast<libzarn::CTextField*>(pObject))
            set.vecPrizeTexts.push_back(pText);
    }
}

void CZentrixBoostPromoTableView::AssignObjects(libzarn::IStage* pStage, int nOrientationIndex)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    if (!set.spContainer) {
        std::shared_ptr<libzarn::IDisplayObject> spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
        if (spContainer) {
            const CKtvVariant& definition = nOrientationIndex == 0 ? m_portraitDefinition : m_landscapeDefinition;
            libzarn::CDisplayObjectsCreator* pCreator = libzarn::CBoss::GetInstance()->GetDisplayObjectsCreator();
            // A definition that is absent or fails to build leaves before spContainer is stored,
            // so the next call tries again and this set does not become current.
            if (definition.GetType() == CKtvVariant::Type::NONE || !pCreator ||
                !pCreator->CreateStuctureFromDefFile(spContainer.get(), definition))
                return;
            set.spContainer = spContainer;
        }
        // The children exist only after the creator has built them, so they are looked up after it
        // and once per stage when that worked.
        FindObjects(set, pStage);
    }
    m_pSet = &set;
}

bool CZentrixBoostPromoTableView::Show(bool bShow)
{
    if (!m_pStage)
        return true;
    {
        // The hide timer hides from the render thread: the state is read and changed under the lock.
        CKtvStageLock lock(m_pStage);
        if (bShow == m_bVisible)
            return true;
        // Set before the themes are stopped below, so that OnMessage turns away stop messages that
        // arrive for a view being hidden.
        m_bVisible = bShow;
        if (bShow) {
            AssignObjects(m_pStage, OrientationIndex());
            // Puts the fade back to its first frame, as an earlier run may have left it at its
            // end.
            if (m_pSet && m_pSet->pFadeAnimation)
                m_pSet->pFadeAnimation->ShowFrame(0);
            // Centres the container again, since its position is set only here and on resize or
            // orientation calls.
            OnStageResizedNotify();
        } else {
            StopAnimationSound();
            m_spHideTimer.reset();
        }
        UpdatePrizeTexts();
        if (m_pSet) {
            if (!bShow) {
                for (const SThemeAnimation& theme : m_pSet->vecThemes) {
                    theme.pAnimation->Play(false);
                    theme.pObject->SetVisible(false);
                }
            }
            if (m_pSet->spContainer)
                m_pSet->spContainer->SetVisible(m_bVisible);
        }
    }
    // Posted after this method's own lock has ended; callers such as OnHideTimer still hold
    // theirs. A call that changes nothing returns earlier and posts nothing.
    m_pStage->PostFrameworkMessage(
        bShow ? ZRM_KTVPOKERLIB_ZENTBOOST_PROMO_TABLE_VIEW_SHOWN : ZRM_KTVPOKERLIB_ZENTBOOST_PROMO_TABLE_VIEW_HIDDEN,
        CKtvVariant());
    return true;
}

void CZentrixBoostPromoTableView::StartAnimation(int32_t nDurationMs)
{
    if (!m_bVisible || !m_pSet)
        return;
    CKtvStageLock lock(m_pStage);
    m_vecStartedThemes.assign(m_pSet->vecThemes.size(), false);
    m_nStartedAnimations = 0;
    m_bPopupRequested = false;
    for (size_t i = 0; i < m_pSet->vecThemes.size(); ++i) {
        const SThemeAnimation& theme = m_pSet->vecThemes[i];
        // A theme that is already playing is left alone and is not counted among the started ones.
        if (theme.pAnimation->IsPlaying())
            continue;
        theme.pAnimation->ShowFrame(0);
        const long long llLength = theme.pAnimation->GetTimeLength();
        libzarn::IWindow* pWindow = m_pStage->GetWindowDevice();
        libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
        // The timer is needed only when the theme will not end in time by itself. With a length of
        // 5000, a duration of 3000 sets it and one of 8000 does not; a length of 0 sets it for any
        // duration, with no delay if that is 0 or less.
        if (pJuggler && (llLength == 0 || (nDurationMs > 0 && nDurationMs < llLength))) {
            // The call can come due after the view is gone; the weak token then keeps the lambda
            // from touching it.
            CKtvLifeToken::Weak life = m_life.GetWeak();
            m_spHideTimer = pJuggler->DelayCall(
                [this, life](const CKtvVariant&) { life.RunIfAlive([this] { OnHideTimer(); }); },
                nDurationMs > 0 ? nDurationMs : 0, CKtvVariant());
        }
        theme.pObject->SetVisible(true);
        theme.pAnimation->Play(true);
        m_vecStartedThemes[i] = true;
        ++m_nStartedAnimations;
    }
    if (m_nStartedAnimations > 0) {
        // The earlier sound is stopped before its handle is overwritten, or it could no longer be
        // stopped.
        StopAnimationSound();
        if (m_pSoundsManager)
            m_llSoundHandle = m_pSoundsManager->PlayZenTrixFeatureSound(SOUND_ID, m_pStage, false, -1, 1.0f, false);
        m_nFinishedAnimations = 0;
    }
}

void CZentrixBoostPromoTableView::OnHideTimer()
{
    if (!m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    // The juggler holds the running call itself; the handle goes after it.
    std::shared_ptr<libzarn::IAnimateable> spRunning = std::move(m_spHideTimer);
    // The view may have been hidden while this call waited for the lock.
    if (!m_bVisible)
        return;
    // A view hidden before its themes end still hands the won prize on.
    if (m_nPrizeId > 0 && !m_bPopupRequested) {
        // The flag keeps it to one popup request per run: OnThemeFinished sets it too when the
        // themes end before the timer.
        m_bPopupRequested = true;
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZENTBOOST_PRIZE_POPUP_SHOW, CKtvVariant());
    }
    Show(false);
}

void CZentrixBoostPromoTableView::StopAnimationSound()
{
    if (m_pSoundsManager && m_llSoundHandle > 0) {
        m_pSoundsManager->StopPokerSound(m_llSoundHandle);
        m_llSoundHandle = -1;
    }
}

void CZentrixBoostPromoTableView::SetPrizeId(int32_t nPrizeId)
{
    if (nPrizeId == m_nPrizeId)
        return;
    m_nPrizeId = nPrizeId;
    if (m_bVisible)
        UpdatePrizeTexts();
}

void CZentrixBoostPromoTableView::UpdatePrizeTexts()
{
    // Without a prize the fields keep their last text; they are not emptied.
    if (!m_pSet || m_nPrizeId <= 0)
        return;
    char szKey[64] = "";
    std::snprintf(szKey, sizeof(szKey), PRIZE_TEXT_KEY_FORMAT, m_nPrizeId);
    for (libzarn::CTextField* pText : m_pSet->vecPrizeTexts)
        pText->SetTextLangId(szKey);
}

void CZentrixBoostPromoTableView::OnStageResizedNotify()
{
    if (!m_pStage || !m_pSet || !m_pSet->spContainer)
        return;
    const libzarn::TRect<int>& viewport = m_pStage->GetViewport();
    // A viewport 1000 wide and a container 400 wide give x = 300. A container larger than the
    // viewport gets a negative position and sticks out equally on both sides.
    m_pSet->spContainer->SetPos((viewport.GetWidth() - m_pSet->spContainer->GetWidth()) / 2,
                                     (viewport.GetHeight() - m_pSet->spContainer->GetHeight()) / 2);
}

void CZentrixBoostPromoTableView::OnThemeFinished(size_t nTheme)
{
    // Only themes started by StartAnimation count, and clearing the mark makes a second stop
    // message for the same theme harmless to the count.
    if (nTheme >= m_vecStartedThemes.size() || !m_vecStartedThemes[nTheme])
        return;
    m_vecStartedThemes[nTheme] = false;
    // With two started themes the first end gives 1 of 2 and returns; the second reaches 2 and
    // goes on to the fade.
    if (++m_nFinishedAnimations != m_nStartedAnimations)
        return;
    m_nStartedAnimations = 0;
    m_nFinishedAnimations = 0;
    // With no fade to wait for, the view hides at once. Otherwise the stop message of the fade
    // hides it through OnMessage.
    if (!m_pSet->pFadeAnimation) {
        Show(false);
        return;
    }
    {
        CKtvStageLock lock(m_pStage);
        m_pSet->pFadeAnimation->ShowFrame(0);
        m_pSet->pFadeAnimation->Play(true);
    }
    // The popup is requested as the fade starts, not when it ends. The flag tells a hide timer
    // that fires during the fade not to ask again.
    m_bPopupRequested = true;
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZENTBOOST_PRIZE_POPUP_SHOW, CKtvVariant());
}

bool CZentrixBoostPromoTableView::HasHideTimer() const
{
    if (!m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    return static_cast<bool>(m_spHideTimer);
}

int CZentrixBoostPromoTableView::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    if (!m_pStage || !m_bVisible)
        return -1;
    CKtvStageLock lock(m_pStage);
    // Checked again under the lock, because the hide timer can hide the view between the first
    // test and the lock.
    if (!m_bVisible || !m_pSet)
        return -1;
    // A stop whose animation plays again was a turn's pause (the turn resumed it): no end.
    if (nMessageId == libzarn::ZRM_ANIMATION_STOPPED && pSender) {
        if (pSender == m_pSet->pFadeView) {
            if (!m_pSet->pFadeAnimation->IsPlaying())
                Show(false);
            return 0;
        }
        for (size_t i = 0; i < m_pSet->vecThemes.size(); ++i) {
            if (m_pSet->vecThemes[i].pObject == pSender) {
                if (!m_pSet->vecThemes[i].pAnimation->IsPlaying())
                    OnThemeFinished(i);
                return 0;
            }
        }
        return -1;
    }
    if (nMessageId == libzarn::ZRM_LANGUAGE_CHANGED && !pSender) {
        CKtvStageLock lock(m_pStage);
        UpdatePrizeTexts();
    }
    return -1;
}

void CZentrixBoostPromoTableView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pSet)
        return;
    if (m_pSet->pFadeAnimation) {
        m_bFadePlaying = m_pSet->pFadeAnimation->IsPlaying();
        // Stopped before the frame is read, so that the saved frame is the one the animation rests
        // on.
        if (m_bFadePlaying)
            m_pSet->pFadeAnimation->Play(false);
        m_nFadeFrame = m_pSet->pFadeAnimation->GetCurrentFrame();
    }
    m_vecThemePlaying.assign(m_pSet->vecThemes.size(), false);
    // A frame of -1 means nothing was saved. The marks and counters of StartAnimation are left as
    // they are, so the run goes on after the turn with themes matched by index.
    m_vecThemeFrames.assign(m_pSet->vecThemes.size(), -1);
    for (size_t i = 0; i < m_pSet->vecThemes.size(); ++i) {
        const SThemeAnimation& theme = m_pSet->vecThemes[i];
        if (theme.pAnimation->IsPlaying()) {
            m_vecThemePlaying[i] = true;
            theme.pAnimation->Play(false);
            theme.pObject->SetVisible(false);
        }
        m_vecThemeFrames[i] = theme.pAnimation->GetCurrentFrame();
    }
    if (m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(false);
}

void CZentrixBoostPromoTableView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                       libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    // The orientation comes from the argument, with the same shift by one as in OrientationIndex.
    AssignObjects(pStage, static_cast<int>(eOrientation) - 1);
    UpdatePrizeTexts();
    if (!m_pSet)
        return;
    if (m_pSet->pFadeAnimation && m_nFadeFrame >= 0) {
        m_pSet->pFadeAnimation->ShowFrame(m_nFadeFrame);
        if (m_bFadePlaying)
            m_pSet->pFadeAnimation->Play(true);
    }
    // The two stages can have different numbers of themes, so the loop stops at the shorter list.
    for (size_t i = 0; i < m_pSet->vecThemes.size() && i < m_vecThemeFrames.size(); ++i) {
        const SThemeAnimation& theme = m_pSet->vecThemes[i];
        // The frame is set before playing, so that a theme goes on from where it was; one that was
        // not playing only gets its frame back.
        if (m_vecThemeFrames[i] >= 0)
            theme.pAnimation->ShowFrame(m_vecThemeFrames[i]);
        if (m_vecThemePlaying[i]) {
            theme.pObject->SetVisible(true);
            theme.pAnimation->Play(true);
        }
    }
    if (m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(true);
    // The new stage has its own viewport, so the container is centred once more.
    OnStageResizedNotify();
}

} // namespace ktvpokerlib
