// The coin rain: its configuration, the root and Spine of each stage, the start with the orientation's properties
// and the sound, the closes, and the resume from the remembered frame after an orientation change.

#include "pokerlib/table/mtt/itm/CKtvMttItmCoinRainTableAnimation.h"

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/platform/CSpineAnimation.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

// When the query fails, m_pSoundsManager stays null and the rain runs silently, since each use of
// the manager checks the pointer first.
CKtvMttItmCoinRainTableAnimation::CKtvMttItmCoinRainTableAnimation()
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerSoundsManager::IID, &pService))
        m_pSoundsManager = static_cast<IKtvPokerSoundsManager*>(pService);
    m_pUserSettingsTable = CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
}

CKtvMttItmCoinRainTableAnimation::~CKtvMttItmCoinRainTableAnimation()
{
    // The method is virtual, but inside the destructor the call resolves to this class's version.
    // The handle is lost with the object, so this is the last chance to stop the sound.
    StopAnimationSound();
}

bool CKtvMttItmCoinRainTableAnimation::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                              CKtvObject* pDefinitions)
{
    const char* pszId = spContainer ? spContainer->GetID() : nullptr;
    if (!spContainer || !pDefinitions || !spContainer->GetStage() || !pszId || !*pszId)
        return false;
    // Only the id is kept, not the container: AssignObjects looks the root up by it on each stage.
    m_strContainerId = pszId;
    ReadConfiguration(pDefinitions);
    m_pStage = spContainer->GetStage();
    // The result is ignored on purpose of order: with no root found yet, Create still succeeds and
    // the lookup is repeated by the next AssignObjects for this stage.
    AssignObjects(m_pStage);
    return true;
}

void CKtvMttItmCoinRainTableAnimation::ReadConfiguration(CKtvObject* pDefinitions)
{
    // The pointers found below are kept after this call, so m_varConfiguration must not be
    // reassigned while they are in use. Without a valid map they stay null and both ids stay
    // empty.
    if (!pDefinitions->GetParameter(CKtvMttItmAssetsLoader::CONFIGURATION, m_varConfiguration) || !dbread::IsMap(&m_varConfiguration))
        return;
    m_pAnimationAssets = dbread::Find(m_varConfiguration, "itmBubbleAndCoinRainAnimationAssets");
    m_pSpineAnimationObjectProps = dbread::Find(m_varConfiguration, "itmCoinRainSpineAnimationObjectProps");
    m_strSpineAnimationId = dbread::String(dbread::Find(m_varConfiguration, "itmCoinRainSpineAnimationId"));
    m_strSoundId = dbread::String(dbread::Find(m_varConfiguration, "itmCoinRainSoundId"));
}

bool CKtvMttItmCoinRainTableAnimation::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return false;
    // The subscript adds an empty set for a new stage. Map nodes don't move on insertion, so
    // m_pCurrentSet stays valid when further stages are added; erasing its entry would leave it
    // dangling.
    SDisplayObjectsSet& set = m_mapDisplayObjectsSets[pStage];
    if (!set.spRoot) {
        CKtvStageLock lock(pStage);
        set.spRoot = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
        // The Spine is searched below the root under the container id plus a suffix: "rain" gives
        // "rainSpineAnimation". An object of another type leaves spSpine null.
        if (set.spRoot)
            set.spSpine = std::dynamic_pointer_cast<CSpineAnimation>(pStage->GetDisplayObjectPtr(
                TKtvString<char>(m_strContainerId + "SpineAnimation"), set.spRoot.get()));
    }
    m_pCurrentSet = &set;
    return set.spRoot != nullptr;
}

bool CKtvMttItmCoinRainTableAnimation::CheckAndLoadAssets()
{
    return m_loader.CheckAndLoad(m_pAnimationAssets, m_pStage);
}

bool CKtvMttItmCoinRainTableAnimation::IsLandscape()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device the orientation counts as landscape.
    return !pDevice || pDevice->GetDeviceOrientation() == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

void CKtvMttItmCoinRainTableAnimation::PrepareSpine(CSpineAnimation& spine)
{
    if (m_strSpineAnimationId.empty())
        return;
    const CKtvVariant* pProps = m_pSpineAnimationObjectProps
                                     ? dbread::Find(*m_pSpineAnimationObjectProps, IsLandscape() ? "landscape" : "portrait")
                                     : nullptr;
    // A Spine that already has the animation keeps its properties; they are applied only when the
    // id is unknown to it, and before that id is set.
    if (pProps && !spine.IsAnimationExist(m_strSpineAnimationId))
        spine.SetPropertiesAsVariant(*pProps);
    spine.SetSpineAnimationId(m_strSpineAnimationId);
}

bool CKtvMttItmCoinRainTableAnimation::StartAnimation()
{
    if (!m_pStage || m_bShown)
        return false;
    if (!CheckAndLoadAssets()) {
        // The start is remembered only if a load is really running, because its notice is what
        // triggers the retry in OnAssetsLoadedHandler.
        m_bStartPending = m_loader.IsLoading();
        return false;
    }
    m_bStartPending = false;
    {
        CKtvStageLock lock(m_pStage);
        // AssignObjects locks the same stage again when its root is still unknown, so the stage
        // lock must be re-entrant.
        AssignObjects(m_pStage);
        CSpineAnimation* pSpine = m_pCurrentSet ? m_pCurrentSet->spSpine.get() : nullptr;
        // A Spine already playing is neither rewound nor given a second sound; just the root is
        // shown again.
        if (pSpine && !pSpine->IsPlaying()) {
            PrepareSpine(*pSpine);
            pSpine->ShowFrame(0);
            pSpine->SetVisible(true);
            pSpine->Play(true);
            pSpine->RequestLayout();
            if (m_pSoundsManager && !m_strSoundId.empty() &&
                CKtvMttItmAssetsLoader::AreSoundsAllowed(m_pUserSettingsTable.get()))
                m_nSoundHandle = m_pSoundsManager->PlayPokerSound(m_strSoundId, nullptr, false, -1, 1.0f, false);
        }
        if (m_pCurrentSet && m_pCurrentSet->spRoot)
            m_pCurrentSet->spRoot->SetVisible(true);
    }
    // Set even when no Spine was started; further starts are then refused until Show(false) resets
    // it.
    m_bShown = true;
    return true;
}

bool CKtvMttItmCoinRainTableAnimation::Show(bool bShow)
{
    if (bShow)
        return false;
    // A start waiting for its assets is forgotten: the player has switched the rain off.
    const bool bPending = m_bStartPending;
    m_bStartPending = false;
    // Done before the shown check, so that a load is also aborted while nothing is on screen. The
    // result is true if a visible rain was closed or a waiting start was dropped.
    m_loader.Abort();
    if (!m_bShown || !m_pStage)
        return bPending;
    {
        CKtvStageLock lock(m_pStage);
        if (m_pCurrentSet && m_pCurrentSet->spRoot)
            m_pCurrentSet->spRoot->SetVisible(false);
        if (CSpineAnimation* pSpine = m_pCurrentSet ? m_pCurrentSet->spSpine.get() : nullptr) {
            pSpine->Play(false);
            pSpine->SetVisible(false);
            pSpine->SetSpineDataFile(TKtvString<char>());
            pSpine->SetSpineAtlasFile(TKtvString<char>());
        }
    }
    m_bShown = false;
    StopAnimationSound();
    return true;
}

void CKtvMttItmCoinRainTableAnimation::StopAnimationSound()
{
    // Handle 0 is a sound like any other; -1 is none.
    if (m_nSoundHandle >= 0 && m_pSoundsManager)
        m_pSoundsManager->StopPokerSound(m_nSoundHandle);
    m_nSoundHandle = -1;
}

// Returns 0 for a message it took and -1 for one it leaves alone.
int CKtvMttItmCoinRainTableAnimation::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (!m_pStage || !m_pCurrentSet)
        return -1;
    // Load notices may come without a sender, so they must be handled before senderless messages
    // are rejected below.
    if (nId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE ||
        (!pSender && (nId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nId == libzarn::ZRM_ASSETS_LOAD_CANCELED))) {
        const CKtvMttItmAssetsLoader::eNotice eNotice = m_loader.TakeNotice(pSender, nId, payload, m_pAnimationAssets);
        if (eNotice == CKtvMttItmAssetsLoader::eNotice::NOT_OURS)
            return -1;
        OnAssetsLoadedHandler(eNotice == CKtvMttItmAssetsLoader::eNotice::CANCELED);
        return 0;
    }
    if (!pSender)
        return -1;
    switch (nId) {
    case libzarn::ZRM_LCLICK_END:
        if (pSender != m_pCurrentSet->spRoot.get())
            return -1;
        Show(false);
        return 0;
    case ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_HIDE:
        Show(false);
        return 0;
    case libzarn::ZRM_ANIMATION_STOPPED:
        // A missing Spine gives null here, which can't match because the sender is known to be
        // non-null.
        if (pSender != static_cast<libzarn::IDisplayObject*>(m_pCurrentSet->spSpine.get()))
            return -1;
        Show(false);
        return 0;
    case ZRM_KTVPOKERLIB_MTT_ITM_COIN_RAIN_START:
        // Only a request from outside permits a new load attempt; the restart after a finished
        // load goes straight to StartAnimation without it.
        m_loader.AllowNewAttempt();
        StartAnimation();
        return 0;
    default:
        return -1;
    }
}

void CKtvMttItmCoinRainTableAnimation::OnAssetsLoadedHandler(bool bCanceled)
{
    // Only a start that is still wanted runs; a canceled load ends the attempt.
    const bool bPending = m_bStartPending && !bCanceled;
    // Cleared before the restart, because StartAnimation may set it again if assets are still
    // missing and another load runs.
    m_bStartPending = false;
    if (bPending)
        StartAnimation();
}

void CKtvMttItmCoinRainTableAnimation::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bShown || !m_pCurrentSet || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    CSpineAnimation* pSpine = m_pCurrentSet->spSpine.get();
    m_bWasPlaying = pSpine && pSpine->IsPlaying();
    if (pSpine) {
        if (m_bWasPlaying) {
            // The frame must be read before ShowFrame(0) rewinds the Spine. m_bShown stays true
            // and the sound isn't stopped, so OnOrientationChanged can continue the same rain.
            m_nSavedFrame = pSpine->GetCurrentFrame();
            pSpine->Play(false);
        }
        pSpine->ShowFrame(0);
        pSpine->SetSpineDataFile(TKtvString<char>());
        pSpine->SetSpineAtlasFile(TKtvString<char>());
        pSpine->SetVisible(false);
    }
    if (m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(false);
}

void CKtvMttItmCoinRainTableAnimation::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                            libzarn::IStage* pStage)
{
    // The new stage is adopted even while the rain is hidden, so the next start uses it.
    if (pStage)
        m_pStage = pStage;
    if (!m_bShown || !pStage)
        return;
    CKtvStageLock lock(pStage);
    // Switches m_pCurrentSet to the new stage's objects; with a non-null stage it is always set
    // afterwards, hence no null check below.
    AssignObjects(pStage);
    if (m_bWasPlaying && m_pCurrentSet->spSpine) {
        CSpineAnimation& spine = *m_pCurrentSet->spSpine;
        // The properties follow the orientation the device reports now, not the one passed in.
        PrepareSpine(spine);
        spine.SetVisible(true);
        // A saved frame 42 resumes at 42; the initial -1 becomes 0.
        spine.ShowFrame(m_nSavedFrame < 0 ? 0 : m_nSavedFrame);
        spine.Play(true);
    }
    if (m_pCurrentSet->spRoot)
        m_pCurrentSet->spRoot->SetVisible(true);
    // Spent after one resume, so a later change restarts the Spine only if it was found playing
    // again.
    m_bWasPlaying = false;
}

} // namespace ktvpokerlib
