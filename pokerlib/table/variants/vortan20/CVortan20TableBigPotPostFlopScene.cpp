/*
 * Runs a timed overlay on a game stage: display objects named in the definitions are looked up,
 * given fixed or randomly drawn tween keys, and played together with an optional sound. Create has
 * to succeed first, since Show refuses to work without a stage; Show(true) then binds, centres and
 * starts the objects, and Show(false) stops them again. An orientation change passes through
 * InterruptScenario and StartScenario in their keep and restore modes, which carry frame and play
 * state from one layout to the other. What they share sits in m_mapObjects, where each object has
 * two slots, slot 1 for orientation 2 and slot 0 otherwise.
 */
#include "pokerlib/table/variants/vortan20/CVortan20TableBigPotPostFlopScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/animation/IJuggler.h"
#include "framework/app/CDevice.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/sounds/IKtvPokerSoundsManager.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// Without a device the answer is 2, the one orientation value that Index maps to slot 1.
int CurrentOrientation()
{
    libzarn::IDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : 2;
}

// A key frame {"time": time, property: value}, built as its map at once (the names are the caller's, made once).
std::shared_ptr<CKtvVariant> Key(const TKtvString<char>& strTime, int64_t llTime, const TKtvString<char>& strProperty,
                                 double dValue)
{
    CKtvVariant::VariantMap map;
    map.emplace(strTime, std::make_shared<CKtvVariant>(static_cast<int>(llTime)));
    map.emplace(strProperty, std::make_shared<CKtvVariant>(dValue));
    return std::make_shared<CKtvVariant>(std::move(map));
}

// A uniform value in [0, 1) from two successive outputs: the first the low half, the second the high half.
double Uniform(CVortan20TableBigPotPostFlopScene::Engine& engine)
{
    // The two draws are separate statements because the order of two calls inside one expression
    // is not fixed by the language, and a given seed has to yield the same values each time.
    const uint64_t uLow = engine();
    const uint64_t uHigh = engine();
    // Scaling by 2^-64 maps the 64-bit number to a fraction: a high half of 0x80000000 with a low
    // half of 0 is 2^63, which gives 0.5. The conversion to double rounds, so numbers close to
    // 2^64 come out as exactly 1.0, and the next line moves those to the nearest double below.
    const double dU = std::ldexp(static_cast<double>((uHigh << 32) | uLow), -64);
    return dU < 1.0 ? dU : std::nextafter(1.0, 0.0);
}

} // namespace

CVortan20TableBigPotPostFlopScene::CVortan20TableBigPotPostFlopScene() = default;

CVortan20TableBigPotPostFlopScene::~CVortan20TableBigPotPostFlopScene()
{
    // The juggler holds the calls weakly: dropping the handles cancels them.
    m_spSceneTimer.reset();
    m_spSoundTimer.reset();
}

bool CVortan20TableBigPotPostFlopScene::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                               CKtvObject* pDefinitions)
{
    // Every check in this method comes before the first member is written, so a refused call
    // leaves the scene as it was.
    if (!spContainer || !pDefinitions || !spContainer->GetStage())
        return false;
    const TKtvString<char> strId =
        dbread::String(dbread::Find(spContainer->GetTag(), "bigPotPostFlopScenarioConfigurationId"));
    CKtvVariant block;
    if (strId.empty() || !pDefinitions->GetParameter(strId, block) || !dbread::Find(block, "objectsList"))
        return false;
    m_configuration = block;
    m_objectsList = *dbread::Find(block, "objectsList");
    if (const CKtvVariant* pProps = dbread::Find(block, "objectsProps"))
        m_objectsProps = *pProps;
    // The two lists wait here until the first AssignObjects call, because reading them needs the
    // stage objects of a concrete orientation.
    m_bListsHeld = true;
    // Both times default to 0, which means no time-out (the last animation ends the scene) and a
    // sound that starts at once.
    m_llTimeSceneDefined = dbread::Int64(dbread::Find(block, "timeSceneDefined"), 0);
    m_llSceneSoundStartDelay = dbread::Int64(dbread::Find(block, "sceneSoundStartDelay"), 0);
    m_strSceneSoundId = dbread::String(dbread::Find(block, "sceneSoundId"));
    m_strSoundFeatureId = dbread::String(dbread::Find(block, "soundFeatureId"));
    void* pService = nullptr;
    // The sound service is optional: if the query fails, the pointer stays null and the scene runs
    // silently.
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(IKtvPokerSoundsManager::IID, &pService))
        m_pSoundsManager = static_cast<IKtvPokerSoundsManager*>(pService);
    m_pStage = spContainer->GetStage();
    return true;
}

// Null when there is no stage or no window. StartScenario then creates no timers and plays the
// sound immediately.
libzarn::IJuggler* CVortan20TableBigPotPostFlopScene::Juggler() const
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    return pWindow ? pWindow->GetJuggler() : nullptr;
}

bool CVortan20TableBigPotPostFlopScene::Show(bool bShow)
{
    // Asking for the state the scene is already in returns false before anything is posted, so the
    // started and finished messages mark real changes only. A second Show(false) from a timer or a
    // stopped animation therefore does nothing.
    if (!m_pStage || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    const int nOrientation = CurrentOrientation();
    // The flag has to be set before the calls below, because OnStageResizedNotify returns at once
    // while the scene counts as hidden.
    m_bVisible = bShow;
    if (bShow) {
        // Binding comes first, since centring and starting both walk the map that AssignObjects
        // fills.
        AssignObjects(nOrientation);
        OnStageResizedNotify();
        StartScenario(nOrientation, false);
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_VORTAN20_BIG_POT_SCENE_STARTED, CKtvVariant());
    } else {
        InterruptScenario(nOrientation, false);
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_VORTAN20_BIG_POT_SCENE_FINISHED, CKtvVariant());
    }
    return true;
}

// Counts down the running animations: each stop message removes its sender from
// m_vecPlayingObjects, and the last one hides a scene that has no time-out. With three animated
// objects and a scene time of 0, the third stop calls Show(false). Returns 0 only for a sender
// that was being counted, otherwise -1.
int CVortan20TableBigPotPostFlopScene::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pStage || nId != libzarn::ZRM_ANIMATION_STOPPED || !pSender)
        return -1;
    // Show(false) below takes the same stage lock while this one is held, so the lock has to allow
    // nesting on one thread.
    CKtvStageLock lock(m_pStage);
    const auto it = std::find(m_vecPlayingObjects.begin(), m_vecPlayingObjects.end(), pSender);
    if (it == m_vecPlayingObjects.end())
        return -1;
    m_vecPlayingObjects.erase(it);
    // The limit of 100 must stay the exact complement of the test in StartScenario, so that a
    // scene is ended either by its timer or by its last animation.
    if (m_vecPlayingObjects.empty() && m_llTimeSceneDefined <= 100)
        Show(false);
    return 0;
}

// Only the slot of the given orientation is stopped and saved. The timers and the sound run on,
// because the scene itself is not over.
void CVortan20TableBigPotPostFlopScene::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_bVisible)
        InterruptScenario(static_cast<int>(eOrientation), true);
}

void CVortan20TableBigPotPostFlopScene::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                             libzarn::IStage* pStage)
{
    // The stage is taken over even while the scene is hidden, because the next Show works on it.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(static_cast<int>(eOrientation));
    OnStageResizedNotify();
    // Restoring picks up the frames saved by InterruptScenario and leaves the timers of the first
    // start alone.
    StartScenario(static_cast<int>(eOrientation), true);
}

// Moves the objects marked for centring to the middle of the stage, so 1920 by 1080 gives (960,
// 540). The slot comes from the device and not from a parameter, so during an orientation change
// the device must already report the new orientation.
void CVortan20TableBigPotPostFlopScene::OnStageResizedNotify()
{
    if (!m_bVisible || !m_pStage)
        return;
    const int nIndex = Index(CurrentOrientation());
    for (auto& [strName, object] : m_mapObjects)
        if (object.centerOnStageResize && object.displayObject[nIndex])
            object.displayObject[nIndex]->SetPos(
                libzarn::TPoint<int>(m_pStage->GetWidth() / 2, m_pStage->GetHeight() / 2));
}

// Fills one slot of an object. The animation pointers are raw and belong to the display object,
// which the shared pointer in the same slot keeps alive. A name not found on the stage leaves the
// whole slot null.
void CVortan20TableBigPotPostFlopScene::FindObjectInterfaces(__SScenarioObjectData__& object, int nIndex,
                                                             const TKtvString<char>& strName)
{
    std::shared_ptr<libzarn::IDisplayObject> spObject = m_pStage->GetDisplayObjectPtr(std::string(strName.c_str()));
    object.displayObject[nIndex] = spObject;
    object.animation[nIndex] =
        spObject ? static_cast<libzarn::IAnimation*>(spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                 : nullptr;
    object.tweenAnimation[nIndex] = spObject ? static_cast<libzarn::ITweenAnimation*>(spObject->QueryInterface(
                                                   libzarn::DISPLAY_OBJECT_INTERFACE_TWEEN_ANIMATION))
                                             : nullptr;
    // The first child is the object whose present property value a random rule may start from, so
    // it is kept only for tween animations.
    object.firstChild[nIndex] =
        object.tweenAnimation[nIndex] && spObject->GetChildrenCount() > 0 ? spObject->GetChildAt(0) : nullptr;
}

bool CVortan20TableBigPotPostFlopScene::ReadRule(const CKtvVariant& rule, __SScenarioAnimationRandomTweenRecord__& out)
{
    const CKtvVariant* pProperty = dbread::Find(rule, "property");
    const CKtvVariant* pMin = dbread::Find(rule, "minValue");
    const CKtvVariant* pMax = dbread::Find(rule, "maxValue");
    const CKtvVariant* pStep = dbread::Find(rule, "timeStep");
    out.property = dbread::String(pProperty);
    // The number tests stand before the type comparison because that one dereferences both
    // pointers. Limits of different variant types are refused, for example an integer minimum with
    // a floating-point maximum.
    if (out.property.empty() || !dbread::IsNumber(pMin) || !dbread::IsNumber(pMax) || !dbread::IsNumber(pStep) ||
        pMin->GetType() != pMax->GetType())
        return false;
    const int64_t llStep = dbread::Int64(pStep);
    out.minValue = dbread::Double(pMin);
    out.maxValue = dbread::Double(pMax);
    // A range below the smallest normal double draws from a handful of subnormal values, which a processor that
    // flushes them to zero takes for one: the rule could never change its value.
    if (llStep <= 0 || llStep > std::numeric_limits<int32_t>::max() || !(out.maxValue > out.minValue) ||
        !std::isnormal(out.maxValue - out.minValue))
        return false;
    out.timeStep = static_cast<int32_t>(llStep);
    out.continuous = dbread::Bool(dbread::Find(rule, "continuous"), true);
    out.useCurrentObjectValue = dbread::Bool(dbread::Find(rule, "useCurrentObjectValue"), false);
    return true;
}

// Builds the map entry of one listed object from its optional properties. An object that is not on
// the stage at this point gets no entry, and the later passes of AssignObjects walk only the
// existing entries.
void CVortan20TableBigPotPostFlopScene::ReadObject(const TKtvString<char>& strName, const CKtvVariant* pProps,
                                                   int nOrientation)
{
    const int nIndex = Index(nOrientation);
    __SScenarioObjectData__ object;
    FindObjectInterfaces(object, nIndex, strName);
    if (!object.displayObject[nIndex])
        return;
    object.centerOnStageResize = dbread::Bool(pProps ? dbread::Find(*pProps, "centerOnStageResize") : nullptr);
    object.keepVisible = dbread::Bool(pProps ? dbread::Find(*pProps, "keepVisible") : nullptr);
    const CKtvVariant* pData = pProps ? dbread::Find(*pProps, "animationData") : nullptr;
    // Tween data is read only for an object that offers both interfaces in the orientation of this
    // first read.
    if (pData && object.animation[nIndex] && object.tweenAnimation[nIndex]) {
        __SScenarioAnimationData__& data = object.animationData;
        if (const CKtvVariant* pTweens = dbread::Find(*pData, "tweens"); dbread::IsVector(pTweens))
            data.tweens = *pTweens;
        const CKtvVariant* pRules = dbread::Find(*pData, "randomTweens");
        const CKtvVariant* pStart = dbread::Find(*pData, "randomTweensStartTime");
        const CKtvVariant* pEnd = dbread::Find(*pData, "randomTweensEndTime");
        // Random tweens need at least one rule and a start strictly before the end: 0 to 500 is
        // accepted, 500 to 500 is not. Otherwise the rule list stays empty and only the fixed
        // tweens count.
        if (dbread::VectorSize(pRules) > 0 && dbread::IsNumber(pStart) && dbread::IsNumber(pEnd) &&
            dbread::Int64(pStart) < dbread::Int64(pEnd)) {
            data.randomTweensStartTime = dbread::Int(pStart);
            data.randomTweensEndTime = dbread::Int(pEnd);
            for (const auto& spRule : pRules->AsVector()) {
                __SScenarioAnimationRandomTweenRecord__ record;
                // A rule that fails is dropped on its own, and the rules around it keep their
                // order.
                if (spRule && ReadRule(*spRule, record))
                    data.randomTweens.push_back(record);
            }
        }
    }
    m_mapObjects[strName] = std::move(object);
}

// The first call reads the held lists and creates the entries. Later calls only look up the same
// names for an orientation whose slot is still empty.
void CVortan20TableBigPotPostFlopScene::AssignObjects(int nOrientation)
{
    if (!m_pStage)
        return;
    if (m_bListsHeld) {
        if (dbread::IsVector(&m_objectsList))
            for (const auto& spName : m_objectsList.AsVector()) {
                const TKtvString<char> strName = dbread::String(spName.get());
                if (!strName.empty())
                    ReadObject(strName, dbread::Find(m_objectsProps, strName.c_str()), nOrientation);
            }
        // After this single pass m_mapObjects is the only source of object names for the scene.
        m_objectsList = CKtvVariant();
        m_objectsProps = CKtvVariant();
        m_bListsHeld = false;
        return;
    }
    const int nIndex = Index(nOrientation);
    for (auto& [strName, object] : m_mapObjects) {
        // A slot is filled for the whole map in one pass, so the first object that already has it
        // shows that the pass was made.
        if (object.displayObject[nIndex])
            break;
        FindObjectInterfaces(object, nIndex, strName);
    }
}

// Appends keys from nStart to nEnd in steps of timeStep, each holding a random offset within the
// limits added to dBase. With a current value, the series is framed by a key at time 0 and one a
// step after the last draw. A start of 100, an end of 500 and a step of 200 give draws at 100, 300
// and 500 and a closing key at 700. A refused rule leaves vecKeys untouched.
bool CVortan20TableBigPotPostFlopScene::BuildRandomKeys(const __SScenarioAnimationRandomTweenRecord__& rule,
                                                        int32_t nStart, int32_t nEnd, double dBase, bool bHasCurrent,
                                                        double dCurrent, Engine& engine,
                                                        std::vector<std::shared_ptr<CKtvVariant>>& vecKeys)
{
    if (rule.timeStep <= 0 || nEnd < nStart)
        return false;
    // The difference is taken in 64 bits because two int32_t values can be further apart than
    // int32_t can hold. A step of 1 from 0 to 9999 makes 10000 keys and just passes; an end of
    // 10000 makes one too many.
    const int64_t llKeys = (static_cast<int64_t>(nEnd) - nStart) / rule.timeStep + 1;
    if (llKeys > kMaxRandomKeys)
        return false;
    const TKtvString<char> strTime("time");
    // The name as a map key takes the text up to its first NUL, as every other key of the definitions does.
    const TKtvString<char> strProperty(rule.property.c_str());
    const TKtvString<char> strCompanion = rule.property + "_continuous";
    // The two extra places are for the opening and closing keys that carry the current value.
    vecKeys.reserve(vecKeys.size() + static_cast<size_t>(llKeys) + 2);
    auto append = [&](int64_t llTime, double dValue) {
        std::shared_ptr<CKtvVariant> spKey = Key(strTime, llTime, strProperty, dValue);
        // The companion entry goes on each drawn key and on the closing key. The opening key is
        // built without it.
        if (!rule.continuous)
            spKey->AddToMap(strCompanion.c_str(), CKtvVariant(false));
        vecKeys.push_back(std::move(spKey));
    };
    if (bHasCurrent)
        vecKeys.push_back(Key(strTime, 0, strProperty, dCurrent));
    const double dRange = rule.maxValue - rule.minValue;
    // Starting the comparison at the base makes the first drawn value differ from it too, so the
    // first key already moves the object.
    double dPrevious = dBase;
    int64_t llTime = nStart;
    for (; llTime <= nEnd; llTime += rule.timeStep) {
        // With limits -5 and 5, a base of 100 and a draw of 0.25 the value is 2.5 - 5 + 100 =
        // 97.5.
        double dValue = Uniform(engine) * dRange + rule.minValue + dBase;
        for (int n = 0; dValue == dPrevious && n < kMaxRedraws; ++n)
            dValue = Uniform(engine) * dRange + rule.minValue + dBase;
        // A range too narrow for the doubles near it: a step of at least one unit in the last place, and never less
        // than the smallest normal double (a subnormal step may be flushed to zero), still differs.
        if (dValue == dPrevious)
            dValue += std::max(std::abs(dValue) * 2.0 * std::numeric_limits<double>::epsilon(),
                               std::numeric_limits<double>::min());
        append(llTime, dValue);
        dPrevious = dValue;
    }
    // The loop leaves llTime at the first step beyond nEnd, which is where the property returns to
    // the value it started from.
    if (bHasCurrent)
        append(llTime, dCurrent);
    return true;
}

// Builds the key list of one slot and hands it to the tween animation. A builtTweens value that is
// not NONE marks the slot as done, so a restored scene keeps its keys. InterruptScenario clears
// the mark to have random keys drawn afresh for the next show.
void CVortan20TableBigPotPostFlopScene::CreateAndSetupAnimationsTweens(__SScenarioObjectData__& object,
                                                                       int nOrientation)
{
    const int nIndex = Index(nOrientation);
    libzarn::ITweenAnimation* pTween = object.tweenAnimation[nIndex];
    if (!pTween || object.builtTweens[nIndex].GetType() != CKtvVariant::Type::NONE)
        return;
    const __SScenarioAnimationData__& data = object.animationData;
    if (!dbread::VectorSize(&data.tweens) && data.randomTweens.empty())
        return;
    CKtvVariant::VariantVector vecKeys;
    // Fixed keys go in first and the keys of each rule follow in rule order. Nothing here sorts
    // them by time.
    if (dbread::IsVector(&data.tweens))
        for (const auto& spKey : data.tweens.AsVector())
            vecKeys.push_back(std::make_shared<CKtvVariant>(*spKey));
    if (!data.randomTweens.empty()) {
        // One engine serves all rules of the object in turn, so with a fixed seed the values of a
        // rule depend on the rules before it.
        Engine engine(m_bSeeded ? m_uSeed : std::random_device{}());
        for (const __SScenarioAnimationRandomTweenRecord__& rule : data.randomTweens) {
            bool bHasCurrent = false;
            double dCurrent = 0.0;
            CKtvVariant current;
            // If the first child is missing or does not know the property, the rule falls back to
            // a base of 0 and gets no opening or closing key.
            if (rule.useCurrentObjectValue && object.firstChild[nIndex] &&
                object.firstChild[nIndex]->GetPropertyValue(rule.property, current)) {
                bHasCurrent = true;
                dCurrent = dbread::Double(&current);
            }
            BuildRandomKeys(rule, data.randomTweensStartTime, data.randomTweensEndTime, bHasCurrent ? dCurrent : 0.0,
                            bHasCurrent, dCurrent, engine, vecKeys);
        }
    }
    object.builtTweens[nIndex] = CKtvVariant(vecKeys);
    pTween->ReplaceTweensFromDef(object.builtTweens[nIndex]);
}

// Starts the objects of one slot, from frame 0 or from the saved state, and rebuilds the list of
// running animations that OnMessage counts down. Timers and sound are set up only on a fresh
// start.
void CVortan20TableBigPotPostFlopScene::StartScenario(int nOrientation, bool bRestore)
{
    const int nIndex = Index(nOrientation);
    m_vecPlayingObjects.clear();
    for (auto& [strName, object] : m_mapObjects) {
        libzarn::IDisplayObject* pObject = object.displayObject[nIndex].get();
        if (!pObject)
            continue;
        if (libzarn::IAnimation* pAnimation = object.animation[nIndex]) {
            // The keys have to be in place before a frame is shown or playback begins.
            if (object.tweenAnimation[nIndex])
                CreateAndSetupAnimationsTweens(object, nOrientation);
            if (bRestore) {
                pAnimation->ShowFrame(object.savedFrame);
                pAnimation->Play(object.savedPlaying);
                // An animation that had already finished is not counted again. It is not started,
                // so waiting for its stop could keep a scene without a time-out open.
                if (object.savedPlaying)
                    m_vecPlayingObjects.push_back(pObject);
            } else {
                pAnimation->ShowFrame(0);
                pAnimation->Play(true);
                m_vecPlayingObjects.push_back(pObject);
            }
        }
        // Objects without an animation are shown as well.
        pObject->SetVisible(true);
    }
    // The first start's timers are still running at this point, and creating them again would
    // lengthen the scene and repeat the sound.
    if (bRestore)
        return;
    libzarn::IJuggler* pJuggler = Juggler();
    // With a scene time of 5000 the timer ends the scene even if all animations have finished
    // earlier.
    if (m_llTimeSceneDefined > 100 && pJuggler)
        // The juggler keeps the call alive while it runs, also when Show(false) drops this handle.
        m_spSceneTimer = pJuggler->DelayCall([this](const CKtvVariant&) { Show(false); }, m_llTimeSceneDefined,
                                             CKtvVariant());
    if (!m_pSoundsManager || m_strSceneSoundId.empty())
        return;
    if (m_llSceneSoundStartDelay > 0 && pJuggler) {
        // The stage is captured by value, so the callback locks the one it was created for even if
        // m_pStage is replaced in the meantime.
        libzarn::IStage* pStage = m_pStage;
        // The call fires on the render thread while the message thread may drop the handle: both under the lock.
        m_spSoundTimer = pJuggler->DelayCall(
            [this, pStage](const CKtvVariant&) {
                CKtvStageLock lock(pStage);
                // An empty handle means the scene was interrupted while this callback waited for
                // the lock, so the sound must not start any more.
                if (!m_spSoundTimer)
                    return;
                // Clearing the handle makes HasSoundTimer report only a sound that is still
                // pending.
                m_spSoundTimer.reset();
                PlaySceneSound();
            },
            m_llSceneSoundStartDelay, CKtvVariant());
    } else {
        PlaySceneSound();
    }
}

void CVortan20TableBigPotPostFlopScene::PlaySceneSound()
{
    // The returned id is kept so that InterruptScenario can stop this very sound.
    if (m_pSoundsManager)
        m_llSceneSoundId = m_pSoundsManager->PlayRegisteredFeatureSound(m_strSoundFeatureId, m_strSceneSoundId,
                                                                         nullptr, false, -1, 1.0f, false);
}

// Stops one slot in one of two ways. With bKeep the play state is saved for the other layout and
// the scene goes on. Without it the scene is over, so timers, saved state, random keys and sound
// are all dropped.
void CVortan20TableBigPotPostFlopScene::InterruptScenario(int nOrientation, bool bKeep)
{
    const int nIndex = Index(nOrientation);
    if (!bKeep) {
        m_spSceneTimer.reset();
        m_spSoundTimer.reset();
    }
    // Emptied before the animations are stopped below, so a stop message caused by that is not
    // taken for the natural end of the scene.
    m_vecPlayingObjects.clear();
    for (auto& [strName, object] : m_mapObjects) {
        // Objects marked keepVisible remain on the stage after the scene, and the animated ones
        // rest at frame 0.
        if (object.displayObject[nIndex])
            object.displayObject[nIndex]->SetVisible(object.keepVisible);
        libzarn::IAnimation* pAnimation = object.animation[nIndex];
        if (!pAnimation)
            continue;
        if (bKeep) {
            // The state has to be read before Play(false) and ShowFrame(0) below overwrite it.
            object.savedPlaying = pAnimation->IsPlaying();
            object.savedFrame = pAnimation->GetCurrentFrame();
        } else {
            object.savedPlaying = false;
            object.savedFrame = 0;
            // Only lists with random parts are discarded. A purely fixed list would come out the
            // same and is reused.
            if (!object.animationData.randomTweens.empty())
                object.builtTweens[nIndex] = CKtvVariant();
        }
        pAnimation->Play(false);
        pAnimation->ShowFrame(0);
    }
    // Ids of 0 or below mean that no sound is held. Resetting to -1 keeps a later interruption
    // from stopping the same id twice.
    if (!bKeep && m_llSceneSoundId > 0 && m_pSoundsManager) {
        m_pSoundsManager->StopPokerSound(m_llSceneSoundId);
        m_llSceneSoundId = -1;
    }
}

} // namespace ktvpokerlib
