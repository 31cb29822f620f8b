// The money bubble's animation: its configuration, the objects of each stage found once by the expression, the
// bubble and burst starts (with the one burst sound), the burst's end and the close, and the orientation resume.

#include "pokerlib/table/mtt/itm/CKtvMttItmBubbleTableAnimation.h"

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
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

namespace {

// Gives null for a null object and for one that offers no animation interface, which makes it the
// test for usable matches as well.
libzarn::IAnimation* BubbleAnimationOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IAnimation*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                   : nullptr;
}

} // namespace

// Both services are optional: PlayBurstSound checks for the sounds manager, and without a settings
// table the sounds count as allowed.
CKtvMttItmBubbleTableAnimation::CKtvMttItmBubbleTableAnimation()
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerSoundsManager::IID, &pService))
        m_pSoundsManager = static_cast<IKtvPokerSoundsManager*>(pService);
    m_pUserSettingsTable = CKtvPokerLibHelpersCollection::GetDBTableUserSettings();
}

CKtvMttItmBubbleTableAnimation::~CKtvMttItmBubbleTableAnimation()
{
    // Ended first, so that a stop event arriving on another thread during destruction no longer
    // reaches this object.
    m_lifeToken.End();
}

// Succeeds even when the configuration is missing or incomplete; the animation then fails to start
// later. Until it has succeeded, OnMessage refuses each message.
bool CKtvMttItmBubbleTableAnimation::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                            CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || !spContainer->GetStage())
        return false;
    ReadConfiguration(pDefinitions);
    m_pStage = spContainer->GetStage();
    // The same stage is kept a second time for the stop listener, which may read it on the render
    // thread while the message thread sets it.
    m_pNoticeStage = m_pStage;
    RegisterStageObject(m_pStage);
    m_bCreated = true;
    return true;
}

void CKtvMttItmBubbleTableAnimation::ReadConfiguration(CKtvObject* pDefinitions)
{
    if (!pDefinitions->GetParameter(CKtvMttItmAssetsLoader::CONFIGURATION, m_varConfiguration) || !dbread::IsMap(&m_varConfiguration))
        return;
    // These pointers refer to entries inside m_varConfiguration, so that variant must not be
    // replaced or changed while they are in use.
    m_pAnimationAssets = dbread::Find(m_varConfiguration, "itmBubbleAndCoinRainAnimationAssets");
    m_pSpineAnimationIds = dbread::Find(m_varConfiguration, "itmBubbleSpineAnimationIds");
    m_pSpineAnimationObjectProps = dbread::Find(m_varConfiguration, "itmBubbleSpineAnimationObjectProps");
    m_strBurstSoundId = dbread::String(dbread::Find(m_varConfiguration, "itmBubbleBurstSoundId"));
    m_strAnimationObjectsRegExpression =
        dbread::String(dbread::Find(m_varConfiguration, "animationObjectsRegExpression"));
    // An empty or overlong expression leaves none compiled, so no stage finds any objects and
    // starts have nothing to play.
    if (m_strAnimationObjectsRegExpression.empty() ||
        m_strAnimationObjectsRegExpression.size() > MAX_EXPRESSION_LENGTH)
        return;
    // Compiled once: an expression that does not compile names no objects. Matching runs in polynomial time, so
    // that no expression of the definitions can stall the table on a name (back-references are refused).
    std::regex::flag_type eFlags = std::regex::ECMAScript;
#if defined(__GLIBCXX__)
    eFlags |= std::regex_constants::__polynomial;
#endif
    try {
        m_optExpression.emplace(m_strAnimationObjectsRegExpression, eFlags);
    } catch (const std::exception&) {
        m_optExpression.reset();
    }
}

// A stage already registered keeps the objects found for it, so turning back and forth does not
// search again.
void CKtvMttItmBubbleTableAnimation::RegisterStageObject(libzarn::IStage* pStage)
{
    if (pStage)
        m_mapStageAnimations.try_emplace(pStage);
}

// Gives 0 for a stage that is not registered. The list holds weak references, so objects that are
// gone still count.
size_t CKtvMttItmBubbleTableAnimation::GetStageAnimationsCount(libzarn::IStage* pStage) const
{
    const auto it = m_mapStageAnimations.find(pStage);
    return it == m_mapStageAnimations.end() ? 0 : it->second.size();
}

// Walks the tree below the object depth first, testing children but not the object itself. The
// caller has to make sure that m_optExpression is set, because it is dereferenced unchecked.
void CKtvMttItmBubbleTableAnimation::CollectMatching(libzarn::IDisplayObject* pObject, int nDepth,
                                                     AnimationList& list) const
{
    if (!pObject || nDepth > MAX_SCAN_DEPTH)
        return;
    const int nChildren = pObject->GetChildrenCount();
    for (int i = 0; i < nChildren; ++i) {
        std::shared_ptr<libzarn::IDisplayObject> spChild = pObject->GetChildAt(i);
        if (!spChild)
            continue;
        const char* pszId = spChild->GetID();
        const std::string strName = pszId ? pszId : "";
        bool bMatch = false;
        // The whole name has to match, not a part of it: "bubble" does not match "bubble1". Names
        // beyond the limit are not tried.
        if (!strName.empty() && strName.size() <= MAX_MATCHED_NAME_LENGTH) {
            try {
                // Matching can throw when an expression grows too complex for a name; that name
                // then counts as no match and the walk goes on.
                bMatch = std::regex_match(strName, *m_optExpression);
            } catch (const std::exception&) {
                bMatch = false;
            }
        }
        // Objects without an animation interface stay out, which is why OnAnimationStopEvent can
        // use the interface without a null check.
        if (bMatch && BubbleAnimationOf(spChild.get()))
            list.push_back(spChild);
        CollectMatching(spChild.get(), nDepth + 1, list);
    }
}

// Searches only while the stage's list is empty: found objects are kept, and a stage whose objects
// did not exist yet is searched again at the next start. A stage that was not registered gives
// false.
bool CKtvMttItmBubbleTableAnimation::AssignObjects(libzarn::IStage* pStage)
{
    const auto it = m_mapStageAnimations.find(pStage);
    if (it == m_mapStageAnimations.end())
        return false;
    if (it->second.empty() && m_optExpression)
        CollectMatching(pStage, 0, it->second);
    return !it->second.empty();
}

bool CKtvMttItmBubbleTableAnimation::CheckAndLoadAssets()
{
    return m_loader.CheckAndLoad(m_pAnimationAssets, m_pStage);
}

void CKtvMttItmBubbleTableAnimation::StartRequested(int32_t nSequence)
{
    // Has to precede the start, or a request following a used-up attempt would only log the
    // missing assets instead of loading them.
    m_loader.AllowNewAttempt();
    StartAnimation(nSequence, 0, nullptr);
}

// Starts the bubble or the burst on the given stage, or on each visible one when it is null. If
// assets are missing, the sequence is remembered in m_eSequence and OnAssetsLoadedHandler calls
// this again.
bool CKtvMttItmBubbleTableAnimation::StartAnimation(int32_t nSequence, int nFrame, libzarn::IStage* pStage)
{
    if (nSequence != SEQUENCE_BUBBLE && nSequence != SEQUENCE_BURST)
        return false;
    if (!CheckAndLoadAssets()) {
        // Kept for the end of the load; a load that cannot come keeps nothing pending.
        m_eSequence = m_loader.IsLoading() ? nSequence : SEQUENCE_NONE;
        return false;
    }
    // Read before the passes, because the change from bubble to burst takes two. In the first,
    // m_eSequence is still SEQUENCE_BUBBLE, so StartOnStage merely stops a playing Spine; in the
    // second it is SEQUENCE_BURST and the same Spine starts its burst.
    const bool bFromBubble = m_eSequence == SEQUENCE_BUBBLE;
    bool bStarted = StartPass(nSequence, nFrame, pStage);
    if (!pStage && nSequence == SEQUENCE_BURST && bFromBubble) {
        // The bubbles stopped by the first pass start the burst now.
        m_eSequence = SEQUENCE_BURST;
        bStarted = StartPass(nSequence, nFrame, pStage) || bStarted;
    }
    if (bStarted)
        m_eSequence = nSequence;
    return bStarted;
}

bool CKtvMttItmBubbleTableAnimation::StartPass(int32_t nSequence, int nFrame, libzarn::IStage* pStage)
{
    TKtvString<char> strId;
    // The sequence number is also the index into the configured ids. A short list or a null entry
    // gives an empty id, and StartOnStage then starts nothing.
    if (dbread::IsVector(m_pSpineAnimationIds) && static_cast<size_t>(nSequence) < m_pSpineAnimationIds->GetSize()) {
        const auto& spEntry = m_pSpineAnimationIds->AsVector()[static_cast<size_t>(nSequence)];
        strId = spEntry ? dbread::String(spEntry.get()) : TKtvString<char>();
    }
    bool bStarted = false;
    if (pStage)
        return StartOnStage(pStage, nSequence, nFrame, strId);
    for (auto& entry : m_mapStageAnimations) {
        // StartOnStage takes the same stage's lock again, so the lock has to allow nesting on one
        // thread.
        CKtvStageLock lock(entry.first);
        // The call stands before the "||" so that each visible stage is started even when an
        // earlier one already succeeded.
        if (entry.first->GetVisible())
            bStarted = StartOnStage(entry.first, nSequence, nFrame, strId) || bStarted;
    }
    return bStarted;
}

bool CKtvMttItmBubbleTableAnimation::StartOnStage(libzarn::IStage* pStage, int32_t nSequence, int nFrame,
                                                  const TKtvString<char>& strId)
{
    CKtvStageLock lock(pStage);
    if (!AssignObjects(pStage))
        return false;
    bool bStarted = false;
    // The index does not add a stage here, because AssignObjects succeeds only for registered
    // ones.
    for (const auto& wpObject : m_mapStageAnimations[pStage]) {
        // Holding the object for the whole step keeps it alive while it is started. One that is
        // already gone gives null and is skipped by the cast below.
        std::shared_ptr<libzarn::IDisplayObject> spObject = wpObject.lock();
        auto* pSpine = dynamic_cast<CSpineAnimation*>(spObject.get());
        if (!pSpine || strId.empty())
            continue;
        if (pSpine->IsPlaying()) {
            if (nSequence == SEQUENCE_BUBBLE)
                continue; // the bubble is not restarted
            // A bubble still playing is only stopped in this pass; the second pass of
            // StartAnimation starts its burst.
            if (m_eSequence == SEQUENCE_BUBBLE) {
                pSpine->Play(false);
                continue;
            }
        }
        bStarted = StartSpine(*pSpine, nSequence, nFrame, strId) || bStarted;
    }
    return bStarted;
}

// Prepares one Spine and plays it from the given frame. It returns false, before the sound or any
// listener, when the Spine does not accept the animation id.
bool CKtvMttItmBubbleTableAnimation::StartSpine(CSpineAnimation& spine, int32_t nSequence, int nFrame,
                                                const TKtvString<char>& strId)
{
    // The configured properties are applied only while the Spine lacks the animation, so one that
    // already has it keeps its present setup.
    if (!spine.IsAnimationExist(strId) && m_pSpineAnimationObjectProps)
        spine.SetPropertiesAsVariant(*m_pSpineAnimationObjectProps);
    if (!spine.SetSpineAnimationId(strId))
        return false;
    if (nSequence == SEQUENCE_BURST) {
        if (m_bBurstSoundPending) {
            PlayBurstSound();
            // Cleared even when the settings forbid the sound, so with several Spines the first
            // one decides and the others add no second sound.
            m_bBurstSoundPending = false;
        }
        // Every burst needs the listener: without it the burst's end would never be told.
        EnsureStopListener();
    }
    // The set keeps a Spine from getting the same listener twice when it is started again; a
    // repeated listener would post its stop more than once.
    if (m_pAnimationStopListener && m_setListening.insert(&spine).second)
        spine.AddEventListener(m_pAnimationStopListener);
    // A negative frame means that none was saved before an orientation change, and playback begins
    // at 0.
    spine.ShowFrame(nFrame < 0 ? 0 : nFrame);
    // The burst plays a single time, because its own stop is what leads to the finished message.
    spine.SetRepeat(nSequence == SEQUENCE_BUBBLE ? 0 : 1);
    spine.SetVisible(true);
    spine.Play(true);
    spine.RequestLayout();
    m_bShown = true;
    return true;
}

void CKtvMttItmBubbleTableAnimation::PlayBurstSound()
{
    // Silent without a configured sound id, without a sounds manager or when the user's setting is
    // off.
    if (m_strBurstSoundId.empty() || !m_pSoundsManager ||
        !CKtvMttItmAssetsLoader::AreSoundsAllowed(m_pUserSettingsTable.get()))
        return;
    m_pSoundsManager->PlayPokerSound(m_strBurstSoundId, nullptr, false, -1, 1.0f, false);
}

// Creates one listener shared by the Spines of a burst. It is dropped when the burst ends or the
// animation is closed, so the next burst makes a new one.
void CKtvMttItmBubbleTableAnimation::EnsureStopListener()
{
    if (m_pAnimationStopListener)
        return;
    // The entries belong to the previous listener; keeping them would stop those Spines from
    // getting the new one.
    m_setListening.clear();
    // A Spine stops on the render thread as well: the listener only posts, the work runs on the message thread.
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    m_pAnimationStopListener =
        libzarn::CEventListener::Create(libzarn::CEvent::EVENT_ANIMATION_STOP, [this, wpToken](libzarn::IEvent*) {
            // The token guards the captured this: after the destructor has ended it, the posting
            // code is not run.
            wpToken.RunIfAlive([this] {
                if (libzarn::IStage* pStage = m_pNoticeStage.load())
                    pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_INTERNAL_STOPPED, CKtvVariant());
            });
        });
}

// Visits the living objects of each registered stage, visible or not, under that stage's lock. The
// function must not register stages or change the lists, as both are being iterated.
template <typename TFunction>
void CKtvMttItmBubbleTableAnimation::ForEachAnimation(TFunction&& function)
{
    for (auto& entry : m_mapStageAnimations) {
        CKtvStageLock lock(entry.first);
        for (const auto& wpObject : entry.second)
            if (std::shared_ptr<libzarn::IDisplayObject> spObject = wpObject.lock())
                function(*spObject);
    }
}

void CKtvMttItmBubbleTableAnimation::OnAnimationStopEvent(libzarn::IEvent* pEvent)
{
    // Each Spine of a burst posts its own stop, but the first one handled removes the listener.
    // With three Spines, the second and third notices end here and one finished message is posted.
    // Stops handled during an orientation change do not count as the burst's end.
    if (!pEvent || m_bOrientationChanging || m_eSequence != SEQUENCE_BURST || !m_pAnimationStopListener)
        return;
    // Dropped before the Spines are stopped below, so the stops made there are not taken for
    // another end of the burst.
    m_pAnimationStopListener.reset();
    ForEachAnimation([](libzarn::IDisplayObject& object) {
        libzarn::IAnimation* pAnimation = BubbleAnimationOf(&object);
        pAnimation->ShowFrame(0);
        object.SetVisible(false);
        pAnimation->Play(false);
    });
    m_bShown = false;
    if (m_pStage)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_FINISHED, CKtvVariant());
}

// Only closes; starts come in as messages. It returns true when something was shown or a start was
// waiting for its assets.
bool CKtvMttItmBubbleTableAnimation::Show(bool bShow)
{
    if (bShow)
        return false;
    // A start waiting for its assets is forgotten: the player has switched the animation off.
    const bool bPending = m_loader.IsLoading();
    m_loader.Abort();
    if (!m_bShown) {
        // With a load cut short, the waiting sequence is forgotten too, so nothing starts later on
        // its behalf.
        m_eSequence = bPending ? SEQUENCE_NONE : m_eSequence;
        return bPending;
    }
    // A close during the burst ends it as its own end would; the Spine's later stop notice is not waited for.
    const bool bBursting = m_eSequence == SEQUENCE_BURST && m_pAnimationStopListener;
    m_pAnimationStopListener.reset();
    ForEachAnimation([](libzarn::IDisplayObject& object) {
        auto* pSpine = dynamic_cast<CSpineAnimation*>(&object);
        if (!pSpine)
            return;
        pSpine->Play(false);
        pSpine->SetVisible(false);
        // The Spine's data and atlas file names are emptied as well, so a close does more than the
        // burst's own end, which only hides and rewinds.
        pSpine->SetSpineDataFile(TKtvString<char>());
        pSpine->SetSpineAtlasFile(TKtvString<char>());
    });
    m_bShown = false;
    m_eSequence = SEQUENCE_NONE;
    // Whoever waits for the end of the burst gets the same message as after a natural end. Closing
    // a bubble posts nothing.
    if (bBursting && m_pStage)
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_FINISHED, CKtvVariant());
    return true;
}

// Returns 0 for messages it has consumed and -1 for the rest. Start, hide and the internal stop
// count only with a sender.
int CKtvMttItmBubbleTableAnimation::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    if (!m_bCreated)
        return -1;
    if (pSender) {
        switch (nId) {
        case ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START:
            StartRequested(SEQUENCE_BUBBLE);
            return 0;
        case ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_START_2:
            StartRequested(SEQUENCE_BURST);
            return 0;
        case ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_HIDE:
            Show(false);
            return 0;
        case ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_INTERNAL_STOPPED: {
            // Turns the posted notice back into a stop event, so the handler runs on the message
            // thread. The handler only checks that the event is not null.
            libzarn::CEvent event(libzarn::CEvent::EVENT_ANIMATION_STOP, false, nullptr);
            OnAnimationStopEvent(&event);
            return 0;
        }
        default:
            break;
        }
    }
    // The helper's done notice passes with or without a sender because TakeNotice checks it; the
    // assets manager's two notices are passed on only without one.
    if (nId == CCachedAssetsLoadingHelper::ZRM_KTVPOKERLIB_CACHED_ASSETS_LOADING_DONE ||
        (!pSender && (nId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nId == libzarn::ZRM_ASSETS_LOAD_CANCELED))) {
        const CKtvMttItmAssetsLoader::eNotice eNotice = m_loader.TakeNotice(pSender, nId, payload, m_pAnimationAssets);
        if (eNotice == CKtvMttItmAssetsLoader::eNotice::NOT_OURS)
            return -1;
        // The loader has already let its helper go, so the handler can check the assets again at
        // once.
        OnAssetsLoadedHandler(eNotice == CKtvMttItmAssetsLoader::eNotice::CANCELED);
        return 0;
    }
    return -1;
}

void CKtvMttItmBubbleTableAnimation::OnAssetsLoadedHandler(bool bCanceled)
{
    // Only a start that is still wanted runs; a canceled load ends the attempt.
    if (bCanceled || m_eSequence == SEQUENCE_NONE) {
        // Reached after a cancel or when the start was withdrawn during the load; clearing the
        // sequence leaves no start waiting.
        m_eSequence = SEQUENCE_NONE;
        return;
    }
    // Kept in a local because m_eSequence is changed next. For a burst it is set to
    // SEQUENCE_BUBBLE, so StartAnimation makes both passes and bubbles that kept playing during
    // the load are stopped and then burst.
    const int32_t nSequence = m_eSequence;
    // The pending start begins as from nothing running.
    if (nSequence == SEQUENCE_BURST)
        m_eSequence = SEQUENCE_BUBBLE;
    if (!StartAnimation(nSequence, 0, nullptr) && m_eSequence == SEQUENCE_BUBBLE && nSequence == SEQUENCE_BURST)
        m_eSequence = SEQUENCE_BURST;
}

// Saves where the animation stands, then stops and hides it, leaving m_bShown and m_eSequence
// alone so that OnOrientationChanged can resume it.
void CKtvMttItmBubbleTableAnimation::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bShown)
        return;
    // Set before the Spines are stopped, so that a stop handled meanwhile does not end the burst.
    m_bOrientationChanging = true;
    // The state is reset once per change: a second call before the change completes finds the
    // Spines stopped and would otherwise overwrite the saved frame with -1.
    if (!m_bOrientationStateSaved) {
        m_nSavedFrame = -1;
        m_bWasPlaying = false;
        m_bOrientationStateSaved = true;
    }
    ForEachAnimation([this](libzarn::IDisplayObject& object) {
        auto* pSpine = dynamic_cast<CSpineAnimation*>(&object);
        if (!pSpine)
            return;
        const bool bPlaying = pSpine->IsPlaying();
        m_bWasPlaying = m_bWasPlaying || bPlaying;
        if (bPlaying) {
            // One frame serves all: with Spines at frames 12 and 14, the first one visited gives
            // 12, and each resumes there.
            if (m_nSavedFrame < 0)
                m_nSavedFrame = pSpine->GetCurrentFrame();
            pSpine->Play(false);
        }
        pSpine->SetVisible(false);
    });
}

void CKtvMttItmBubbleTableAnimation::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation,
                                                          libzarn::IStage* pStage)
{
    // Comes before the resume, because AssignObjects finds objects only on registered stages.
    RegisterStageObject(pStage);
    if (pStage) {
        m_pStage = pStage;
        m_pNoticeStage = pStage;
    }
    // Resumes on the new stage alone, and only if something was playing. StartAnimation checks the
    // assets again, so a resume can also end up waiting for a load.
    if (m_bWasPlaying && pStage && m_eSequence != SEQUENCE_NONE) {
        // Cleared before the start, so that the end of a resumed burst is no longer ignored.
        m_bOrientationChanging = false;
        StartAnimation(m_eSequence, m_nSavedFrame, pStage);
    }
    // Reset whether or not anything was resumed, so the next orientation change saves its own
    // state.
    m_bWasPlaying = false;
    m_bOrientationStateSaved = false;
    m_bOrientationChanging = false;
}

} // namespace ktvpokerlib
