// The prize-drop animation: its configuration from the theme, else the definitions, the Spine started by
// orientation, its end, the hide and the orientation resume.

#include "pokerlib/table/promotions/CKtvPrizeDropPromoTableAnimation.h"

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

// Plays a one-shot Spine celebration in the layout that the base class builds for the current
// stage. ReadConfiguration settles the animation names and Spine properties, StartAnimation shows
// the layout and plays, and either the stop message or Show(false) ends it. An orientation change
// is a pair of calls: the first saves the frame and hides the layout, the second picks the new
// stage's layout and resumes. m_bVisible ties these together and stays true between the two calls.
CKtvPrizeDropPromoTableAnimation::CKtvPrizeDropPromoTableAnimation()
    : m_pThemeService(CKtvPokerLibHelpersCollection::GetAppGlobalThemeService())
{
}

// Each of the two settings is resolved on its own, theme first. If the theme holds only
// prizeDropDefaultAnimations, for example, the Spine properties still come from the definitions.
// The pointers lead to member copies, so they do not depend on the theme's or the local variant's
// lifetime, and null means that neither source had the setting.
void CKtvPrizeDropPromoTableAnimation::ReadConfiguration()
{
    // Resetting first keeps a repeated Create from treating values of the previous read as already
    // found.
    m_pSpineObjectProps = nullptr;
    m_pDefaultAnimations = nullptr;
    CKtvVariant* pTheme = nullptr;
    if (m_pThemeService && m_pThemeService->GetActiveThemeCustomProperty("prizeDropTableAnimation", pTheme) && pTheme) {
        if (const CKtvVariant* p = dbread::Find(*pTheme, "prizeDropDefaultAnimations")) {
            m_varDefaultAnimations.CopyFrom(*p);
            m_pDefaultAnimations = &m_varDefaultAnimations;
        }
        if (const CKtvVariant* p = dbread::Find(*pTheme, "prizeDropSpineAnimationObjectProps")) {
            m_varSpineObjectProps.CopyFrom(*p);
            m_pSpineObjectProps = &m_varSpineObjectProps;
        }
    }
    CKtvVariant configuration;
    // The definitions are consulted only while at least one setting is still missing.
    if ((m_pDefaultAnimations && m_pSpineObjectProps) ||
        !m_pDefinitions->GetParameter("prizeDropPromoConfiguration", configuration))
        return;
    // The null check on the member pointer keeps a theme value from being overwritten by the
    // definitions.
    if (const CKtvVariant* p = dbread::Find(configuration, "defaultAnimations"); p && !m_pDefaultAnimations) {
        m_varDefaultAnimations.CopyFrom(*p);
        m_pDefaultAnimations = &m_varDefaultAnimations;
    }
    if (const CKtvVariant* p = dbread::Find(configuration, "spineAnimationObjectProps"); p && !m_pSpineObjectProps) {
        m_varSpineObjectProps.CopyFrom(*p);
        m_pSpineObjectProps = &m_varSpineObjectProps;
    }
}

// Derived anew from the current layout on each call, so the result follows a switch to another
// stage's layout; null when the layout or its theme object is missing.
libzarn::IAnimation* CKtvPrizeDropPromoTableAnimation::Animation() const
{
    libzarn::IDisplayObject* pTheme = Object(0);
    return pTheme ? static_cast<libzarn::IAnimation*>(pTheme->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                  : nullptr;
}

// Orientation 2 selects the "landscape" name, any other value "portrait". A playing Spine or a
// missing name leaves the Spine's present animation id untouched.
void CKtvPrizeDropPromoTableAnimation::PrepareSpine(int nOrientation)
{
    auto* pSpine = dynamic_cast<CSpineAnimation*>(Object(0));
    const char* pszKey = nOrientation == 2 ? "landscape" : "portrait";
    const Str strName = m_pDefaultAnimations ? dbread::String(dbread::Find(*m_pDefaultAnimations, pszKey)) : Str();
    if (!pSpine || pSpine->IsPlaying() || strName.empty())
        return;
    // The properties are applied only when the Spine does not know the name yet, and before the id
    // is set, so that the id is chosen after they are in place.
    if (!pSpine->IsAnimationExist(strName) && m_pSpineObjectProps)
        pSpine->SetPropertiesAsVariant(*m_pSpineObjectProps);
    pSpine->SetSpineAnimationId(strName);
}

bool CKtvPrizeDropPromoTableAnimation::StartAnimation(int32_t /*nTier*/)
{
    if (!m_pStage || m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    const int nOrientation = CurrentOrientation();
    if (!AssignObjects(m_pStage, nOrientation))
        return false;
    libzarn::IAnimation* pAnimation = Animation();
    // If the theme object is not a Spine, or already plays, this block is skipped, yet the root is
    // still shown and the call succeeds.
    if (dynamic_cast<CSpineAnimation*>(Object(0)) && pAnimation && !pAnimation->IsPlaying()) {
        PrepareSpine(nOrientation);
        pAnimation->ShowFrame(0);
        Object(0)->SetVisible(true);
        pAnimation->Play(true);
    }
    m_pCurrentSet->spRoot->SetVisible(true);
    m_bVisible = true;
    return true;
}

// Animation and Object read the current layout and give null without one, hence the separate
// checks.
bool CKtvPrizeDropPromoTableAnimation::Show(bool bShow)
{
    if (bShow || !m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (m_pCurrentSet)
        m_pCurrentSet->spRoot->SetVisible(false);
    if (libzarn::IAnimation* pAnimation = Animation())
        pAnimation->Play(false);
    if (libzarn::IDisplayObject* pTheme = Object(0))
        pTheme->SetVisible(false);
    m_bVisible = false;
    return true;
}

int CKtvPrizeDropPromoTableAnimation::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    // Comparing with the current layout's object ignores stops from other senders, including
    // another stage's layout. A match also proves that m_pCurrentSet is set, which the code below
    // relies on. -1 means not handled.
    if (!m_bVisible || !pSender || nId != libzarn::ZRM_ANIMATION_STOPPED || pSender != Object(0))
        return -1;
    CKtvStageLock lock(m_pStage);
    if (libzarn::IAnimation* pAnimation = Animation())
        pAnimation->ShowFrame(0);
    pSender->SetVisible(false);
    // A finished celebration no longer counts as shown, so that the next drop plays again; the table's own hide
    // (Show(false)) hides the root.
    m_pCurrentSet->spRoot->SetVisible(false);
    m_bVisible = false;
    return 0;
}

// m_bVisible is deliberately left true here, since OnOrientationChanged restores the view only
// when it is set.
void CKtvPrizeDropPromoTableAnimation::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pCurrentSet)
        return;
    libzarn::IAnimation* pAnimation = Animation();
    m_bWasPlaying = pAnimation && pAnimation->IsPlaying();
    if (m_bWasPlaying) {
        // The frame must be read before ShowFrame(0) below rewinds the animation, or the resume
        // would start from the beginning.
        m_nSavedFrame = pAnimation->GetCurrentFrame();
        pAnimation->Play(false);
    }
    if (pAnimation)
        pAnimation->ShowFrame(0);
    if (libzarn::IDisplayObject* pTheme = Object(0))
        pTheme->SetVisible(false);
    m_pCurrentSet->spRoot->SetVisible(false);
}

void CKtvPrizeDropPromoTableAnimation::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                            libzarn::IStage* pStage)
{
    // The stage is taken over even while nothing is shown, so the next StartAnimation uses the new
    // one.
    if (pStage)
        m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    if (!AssignObjects(m_pStage, static_cast<int>(eOrientation)))
        return;
    libzarn::IAnimation* pAnimation = Animation();
    // Playback resumes only if it was interrupted; otherwise just the root is shown again.
    // Object(0) needs no null check because pAnimation was obtained from it.
    if (pAnimation && m_bWasPlaying) {
        PrepareSpine(static_cast<int>(eOrientation));
        Object(0)->SetVisible(true);
        // A negative saved frame becomes 0, while 37, for example, resumes at 37.
        pAnimation->ShowFrame(m_nSavedFrame < 0 ? 0 : m_nSavedFrame);
        pAnimation->Play(true);
    }
    m_pCurrentSet->spRoot->SetVisible(true);
    m_bWasPlaying = false;
}

} // namespace ktvpokerlib
