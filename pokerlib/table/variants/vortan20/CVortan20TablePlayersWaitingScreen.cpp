/*
 * Adds a main loop animation and a series of slave animations to a players-waiting screen, leaving
 * the basic showing and hiding to the base class. Create stores the container's id and stage, and
 * AssignAdditionalObjects uses that id as the prefix for finding the extra objects in each display
 * object set. UpdateAdditionalUIElements starts the loop, while StopAnimations rewinds and hides
 * everything when the screen is hidden or the orientation is about to change. The slaves are only
 * ever stopped here, never started.
 */
#include "pokerlib/table/variants/vortan20/CVortan20TablePlayersWaitingScreen.h"

#include <cstdio>
#include <string>

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/IStage.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// Null for a null object as well as for one without the animation interface, so callers need a
// single test.
libzarn::IAnimation* AnimationOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IAnimation*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                   : nullptr;
}

// The result owns nothing: the shared pointer from the stage ends with this statement, so the
// object has to be kept alive elsewhere while a set refers to it.
libzarn::IDisplayObject* Find(libzarn::IStage* pStage, const std::string& strId)
{
    return pStage->GetDisplayObjectPtr(strId).get();
}

} // namespace

bool CVortan20TablePlayersWaitingScreen::Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    // The id and stage are set before the plain screen binds its objects, which calls AssignAdditionalObjects.
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    m_strId = pszId ? Str(pszId) : Str();
    m_pScreenStage = spContainer ? spContainer->GetStage() : nullptr;
    if (!CKtvPokerTablePlayersWaitingScreen::Create(spContainer, pDefinitions)) {
        // Without a stage Show returns false, so a screen whose creation failed cannot be shown.
        m_pScreenStage = nullptr;
        return false;
    }
    return true;
}

std::unique_ptr<CKtvPokerTablePlayersWaitingScreen::__SDisplayObjectsSet__>
CVortan20TablePlayersWaitingScreen::CreateDisplayObjectsSet()
{
    // Sets must be created as the extended type, or the dynamic casts in the other methods give
    // null and the extra animations are skipped.
    return std::make_unique<__SVortan20DisplayObjectsSet__>();
}

const CVortan20TablePlayersWaitingScreen::__SVortan20DisplayObjectsSet__*
CVortan20TablePlayersWaitingScreen::GetCurrentVortanSet() const
{
    return dynamic_cast<const __SVortan20DisplayObjectsSet__*>(CurrentSet());
}

void CVortan20TablePlayersWaitingScreen::AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet)
{
    auto* pOwn = dynamic_cast<__SVortan20DisplayObjectsSet__*>(pSet);
    if (!pStage || !pOwn || m_strId.empty())
        return;
    // An id of "Wait" leads to the names "WaitAnimationMainLoop", "WaitAnimationSlave0",
    // "WaitAnimationSlave1" and so on.
    const std::string strId(m_strId.c_str());
    pOwn->pMainLoop = Find(pStage, strId + "AnimationMainLoop");
    if (!pOwn->pMainLoop)
        return;
    pOwn->pMainLoopAnimation = AnimationOf(pOwn->pMainLoop);
    if (!pOwn->pMainLoopAnimation)
        return;
    pOwn->vecSlaves.clear();
    for (int i = 0; i < kMaxSlaves; ++i) {
        libzarn::IDisplayObject* pSlave = Find(pStage, strId + "AnimationSlave" + std::to_string(i));
        libzarn::IAnimation* pAnimation = AnimationOf(pSlave);
        // The first missing index ends the search: with slaves 0, 1 and 3 on the stage, only 0 and
        // 1 are used.
        if (!pAnimation)
            break;
        pOwn->vecSlaves.emplace_back(pSlave, pAnimation);
    }
}

void CVortan20TablePlayersWaitingScreen::UpdateAdditionalUIElements()
{
    auto* pSet = dynamic_cast<__SVortan20DisplayObjectsSet__*>(CurrentSet());
    if (!pSet || !pSet->pMainLoop)
        return;
    // A loop that is already running is left alone, so repeated updates do not make it jump back
    // to frame 0.
    if (pSet->pMainLoopAnimation && !pSet->pMainLoopAnimation->IsPlaying()) {
        pSet->pMainLoopAnimation->ShowFrame(0);
        pSet->pMainLoopAnimation->Play(true);
    }
    pSet->pMainLoop->SetVisible(true);
}

void CVortan20TablePlayersWaitingScreen::StopAnimations()
{
    auto* pSet = dynamic_cast<__SVortan20DisplayObjectsSet__*>(CurrentSet());
    if (!pSet || !pSet->pMainLoop)
        return;
    if (pSet->pMainLoopAnimation) {
        pSet->pMainLoopAnimation->Play(false);
        pSet->pMainLoopAnimation->ShowFrame(0);
        // Slaves are collected only after the main loop's animation was found, so handling them
        // inside this branch misses none.
        for (const SlaveAnimation& slave : pSet->vecSlaves) {
            slave.second->Play(false);
            slave.second->ShowFrame(0);
            slave.first->SetVisible(false);
        }
    }
    pSet->pMainLoop->SetVisible(false);
}

bool CVortan20TablePlayersWaitingScreen::Show(bool bVisible)
{
    if (!m_pScreenStage)
        return false;
    CKtvStageLock lock(m_pScreenStage);
    const bool bChanged = CKtvPokerTablePlayersWaitingScreen::Show(bVisible);
    // The animations are stopped after the base class has hidden the screen, and only if this call
    // changed something.
    if (!bVisible && bChanged)
        StopAnimations();
    return bChanged;
}

void CVortan20TablePlayersWaitingScreen::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    CKtvPokerTablePlayersWaitingScreen::OnBeforeOrientationChanged(eOrientation);
    // A hidden screen had its animations stopped by Show, so only a visible one needs it here.
    if (GetVisible())
        StopAnimations();
}

void CVortan20TablePlayersWaitingScreen::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                             libzarn::IStage* pStage)
{
    // A null stage keeps the previous one, which Show needs for its lock.
    if (pStage)
        m_pScreenStage = pStage;
    CKtvPokerTablePlayersWaitingScreen::OnOrientationChanged(eOrientation, pStage);
}

} // namespace ktvpokerlib
