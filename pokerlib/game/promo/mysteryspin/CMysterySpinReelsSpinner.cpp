// The reels spinner: configuration, objects per stage, the start with its kickbacks, the stops with their forced
// symbols and anticipation, the settle-back and the end of the spin.

#include "pokerlib/game/promo/mysteryspin/CMysterySpinReelsSpinner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>

#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/animations/CReelAnimation.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "framework/tools/KtvPrintfPattern.h"
#include "framework/window/CWindowsManager.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/game/promo/mysteryspin/MysterySpinMessageIds.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ketra_mysteryspin {

namespace {

// Each format and its prefix have to agree: AssignObjects builds the object ids from the formats,
// and ReelOfEvent cuts the prefix off again to read the reel number. Reel 2 has the ids
// mysteryspinSlotMachineReel2 and mysteryspinSlotMachineReelAnimation2.
constexpr const char* kReelTweenFormat = "mysteryspinSlotMachineReel%d";
constexpr const char* kReelTweenPrefix = "mysteryspinSlotMachineReel";
constexpr const char* kReelAnimationFormat = "mysteryspinSlotMachineReelAnimation%d";
constexpr const char* kReelAnimationPrefix = "mysteryspinSlotMachineReelAnimation";
// Largest curvature offsets taken from a configuration, in pixels; keeps every product within int.
constexpr float kMaxCurvature = 100000.0f;
constexpr float kEpsilon = std::numeric_limits<float>::epsilon();

using ktvpokerlib::dbread::IsNumber;

// A missing key, a value that is not a number, or an infinite one leaves nOut as it was, so the
// caller's default survives. The clamp comes before the cast because converting a double outside
// the int range is undefined: 3000000000 becomes 2147483647. Fractions are cut off, so 2.9 is read
// as 2.
void ReadInt(const CKtvVariant& map, const char* pszKey, int32_t& nOut)
{
    const CKtvVariant* pValue = map.GetFromMap(pszKey);
    if (!IsNumber(pValue))
        return;
    const double dValue = pValue->AsDouble();
    if (std::isfinite(dValue))
        nOut = static_cast<int32_t>(std::clamp(dValue, -2147483648.0, 2147483647.0));
}

// Same rule as ReadInt: an unusable value keeps the default. The result lies between -fLimit and
// +fLimit, and later arithmetic and casts to int rely on that bound.
void ReadFloat(const CKtvVariant& map, const char* pszKey, float& fOut, float fLimit)
{
    const CKtvVariant* pValue = map.GetFromMap(pszKey);
    if (!IsNumber(pValue))
        return;
    const double dValue = pValue->AsDouble();
    if (std::isfinite(dValue))
        fOut = static_cast<float>(std::clamp(dValue, -static_cast<double>(fLimit), static_cast<double>(fLimit)));
}

// An id longer than 95 characters would be cut, still terminated. The format has to hold exactly
// one int conversion.
std::string Numbered(const char* pszFormat, int32_t nIndex)
{
    char szId[96];
    std::snprintf(szId, sizeof(szId), pszFormat, static_cast<int>(nIndex));
    return szId;
}

// Brings any position onto a ring of nLength places. The remainder in C++ takes the sign of the
// dividend, so a negative one needs the length added: Wrap(-1, 20) is first -1, then 19. nLength
// must be above 0.
int32_t Wrap(int64_t nValue, int32_t nLength)
{
    const int64_t nMod = nValue % nLength;
    return static_cast<int32_t>(nMod < 0 ? nMod + nLength : nMod);
}

} // namespace

// The two interface pointers are borrowed from the object, so spObject has to be kept as long as
// they are used. A null object clears both, and an object may lack either interface, which is why
// callers test them separately.
void CMysterySpinReelsSpinner::STweenObject::Assign(const std::shared_ptr<libzarn::IDisplayObject>& spNew)
{
    spObject = spNew;
    pAnimation = spNew ? static_cast<libzarn::IAnimation*>(spNew->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_ANIMATION))
                       : nullptr;
    pTweens = spNew ? static_cast<libzarn::ITweenAnimation*>(
                          spNew->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TWEEN_ANIMATION))
                    : nullptr;
}

// Both listeners wait for the same event type but serve different objects: the first goes on the
// reel animations, the second on the tween objects around them. They are created once and attached
// or removed by Show. Both capture this, so they must be off the objects before the spinner goes.
CMysterySpinReelsSpinner::CMysterySpinReelsSpinner()
{
    m_spReelStopListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_ANIMATION_STOP,
                                                           [this](libzarn::IEvent* pEvent) { OnReelStop(pEvent); });
    m_spReelInertionStopListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_ANIMATION_STOP, [this](libzarn::IEvent* pEvent) { OnReelInertionStop(pEvent); });
}

CMysterySpinReelsSpinner::~CMysterySpinReelsSpinner()
{
    // Stage lock before the life token, as the delayed starts take them.
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // Ending the life token first makes a delayed start that fires from now on do nothing. The set
    // pointer is cleared last because unsubscribing still walks through that set.
    m_life.End();
    UnsubscribeFromReelAnimationEvents();
    ResetReelKickbackAnimationDelayCalls();
    m_pDisplayObjectsSet = nullptr;
}

// Keeps the container's id rather than the object, because the display objects are looked up again
// for each stage. The container is hidden before the configuration is read, so it stays hidden if
// a later check fails.
bool CMysterySpinReelsSpinner::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                      CKtvObject* pDefinitions)
{
    if (!container || !pDefinitions)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    m_bShown = false;
    container->SetVisible(false);
    CKtvVariant variables;
    if (!pDefinitions->GetParameter("variables", variables))
        return false;
    const CKtvVariant* pConfiguration = variables.GetType() == CKtvVariant::Type::MAP
                                            ? variables.GetFromMap("slotMachineReelsSpinnerConfiguration")
                                            : nullptr;
    if (pConfiguration && pConfiguration->GetType() == CKtvVariant::Type::MAP)
        ReadConfiguration(*pConfiguration);
    // A speed not above 0 divides the cycle by 0, and nothing turns without a reel or without frames.
    if (!(m_config.fAnimationSymbolsPerSecond > 0.0f) || m_config.nReelsCount < 1 ||
        m_config.nReelsCount > MAX_REELS || m_config.nAnimationFramesPerSymbol < 1)
        return false;
    // From here nReelsCount is fixed between 1 and MAX_REELS, and these per-reel vectors have
    // exactly that length. Code that has checked a reel number against nReelsCount indexes them
    // without another test. The list of stops is the exception, since callers replace it with
    // lists of any length.
    const auto nReels = static_cast<size_t>(m_config.nReelsCount);
    m_vecReelStops.assign(nReels, 0);
    m_vecReelStates.assign(nReels, Idle);
    m_vecReelSpinStartFrames.assign(nReels, 0);
    // A stop frame of -1 means that no stop has been set.
    m_vecReelStopFrames.assign(nReels, -1);
    m_vecReelFrameCounts.assign(nReels, 0);
    m_vecReelCycleDurationsMs.assign(nReels, 0);
    m_vecReelTurnsBeforeStop.assign(nReels, 0);
    m_vecOrientationChangeReelData.assign(nReels, {});
    // Set last, after every check has passed. Show and StartSpin refuse to work without a stage,
    // so a spinner whose Create failed stays inactive.
    m_pStage = pStage;
    return true;
}

// Each key is optional, and a missing one keeps the value already in m_config. The reel count is
// stored here unclamped; Create then refuses one that is out of range instead of quietly changing
// it.
void CMysterySpinReelsSpinner::ReadConfiguration(const CKtvVariant& c)
{
    ReadInt(c, "symbolSetSize", m_config.nSymbolSetSize);
    // Bounds the number of symbol objects that AssignObjects creates for each stage.
    m_config.nSymbolSetSize = std::clamp(m_config.nSymbolSetSize, 0, 1024);
    ReadInt(c, "reelsCount", m_config.nReelsCount);
    ReadInt(c, "visibleReelRowsCount", m_config.nVisibleReelRowsCount);
    ReadInt(c, "animationFramesPerSymbol", m_config.nAnimationFramesPerSymbol);
    ReadFloat(c, "animationSymbolsPerSecond", m_config.fAnimationSymbolsPerSecond, 1.0e9f);
    ReadInt(c, "reelSpinInitialDurationMs", m_config.nReelSpinInitialDurationMs);
    ReadInt(c, "reelSpinDelayBetweenStartsMs", m_config.nReelSpinDelayBetweenStartsMs);
    ReadInt(c, "reelSpinTimeBetweenStopsMs", m_config.nReelSpinTimeBetweenStopsMs);
    ReadInt(c, "reelSpinAnticipationDurationMs", m_config.nReelSpinAnticipationDurationMs);
    ReadFloat(c, "reelSpinAnticipationSlowdownFactor", m_config.fReelSpinAnticipationSlowdownFactor, 1.0e6f);
    // The flags record whether a list was given at all. Without one, the tween object plays the
    // tweens it already has; an empty list, in contrast, replaces them with none.
    for (const auto& [pszKey, pTweens, pHas] :
         {std::tuple{"reelsKickbackTweens", &m_config.varKickbackTweens, &m_config.bHasKickbackTweens},
          std::tuple{"reelsSettleBackTweens", &m_config.varSettleBackTweens, &m_config.bHasSettleBackTweens}}) {
        const CKtvVariant* pValue = c.GetFromMap(pszKey);
        if (pValue && pValue->GetType() == CKtvVariant::Type::VECTOR) {
            pTweens->CopyFrom(*pValue);
            *pHas = true;
        }
    }
    ReadInt(c, "reelSymbolFrameWidth", m_config.nReelSymbolFrameWidth);
    ReadInt(c, "reelSymbolFrameHeight", m_config.nReelSymbolFrameHeight);
    float fShift = 1.0f;
    ReadFloat(c, "reelShiftFactor", fShift, 1.0e6f);
    // The count has not been checked yet at this point, so it is clamped before it sizes the
    // vector; a negative count would otherwise turn into a huge size.
    const int32_t nReels = std::clamp(m_config.nReelsCount, 0, MAX_REELS);
    // The common factor fills every reel first, then a numbered key overrides a single reel. With
    // reelShiftFactor 1.5 and reelShiftFactor2 set to 2, reels 0 and 1 get 1.5 and reel 2 gets 2.
    m_config.vecReelShiftFactors.assign(static_cast<size_t>(nReels), fShift);
    for (int32_t r = 0; r < nReels; ++r)
        ReadFloat(c, Numbered("reelShiftFactor%d", r).c_str(), m_config.vecReelShiftFactors[static_cast<size_t>(r)],
                  1.0e6f);
    const CKtvVariant* pSymbol = c.GetFromMap("defReelSymbol");
    if (pSymbol && pSymbol->GetType() == CKtvVariant::Type::MAP)
        m_config.varDefReelSymbol.CopyFrom(*pSymbol);
    const CKtvVariant* pTexture = c.GetFromMap("reelSymbolTextureId");
    if (pTexture && pTexture->GetType() == CKtvVariant::Type::STRING) {
        // The text is later used as a printf format, so it must be a pattern for exactly one
        // integer. A pattern that is refused is cleared, and InitializeReelStrips then leaves the
        // symbol textures alone.
        const libzarn::EKtvPrintfValue aValues[] = {libzarn::EKtvPrintfValue::INTEGER};
        if (!libzarn::KtvNormalizePrintfPattern(pTexture->AsString(), aValues, &m_config.strReelSymbolTextureId))
            m_config.strReelSymbolTextureId.clear();
    }
    ReadFloat(c, "reelSymbolScale", m_config.fReelSymbolScale, 1.0e6f);
    ReadFloat(c, "reelSymbolMaxCurvaturePosXOffset", m_config.fMaxCurvaturePosXOffset, kMaxCurvature);
    ReadFloat(c, "reelSymbolMaxCurvaturePosYOffset", m_config.fMaxCurvaturePosYOffset, kMaxCurvature);
    ReadFloat(c, "reelSymbolMaxCurvatureScaleYMultiplier", m_config.fMaxCurvatureScaleYMultiplier, kMaxCurvature);
}

// Returns false when nothing changes or no stage is set. On showing, the order matters:
// AssignObjects selects the set, InitializeReelStrips gives its reels their strips, and the
// listeners come last. On hiding, the listeners and the waiting kickbacks go before the container
// becomes invisible.
bool CMysterySpinReelsSpinner::Show(bool bShow)
{
    if (bShow == m_bShown || !m_pStage)
        return false;
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        if (bShow) {
            AssignObjects(m_pStage);
            InitializeReelStrips();
            SubscribeToReelAnimationEvents();
        } else {
            UnsubscribeFromReelAnimationEvents();
            ResetReelKickbackAnimationDelayCalls();
        }
        if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->spContainer)
            m_pDisplayObjectsSet->spContainer->SetVisible(bShow);
    }
    m_bShown = bShow;
    return true;
}

// Only stores the strips. The reel animations receive them in InitializeReelStrips, so strips have
// to be set before Show(true).
void CMysterySpinReelsSpinner::SetReelStrips(std::vector<std::vector<int32_t>> vecStrips)
{
    m_vecReelStrips = std::move(vecStrips);
}

// Turns the reels to these symbols without a spin. Before the first Show there are no reel objects
// and the loop does nothing, but the stored stops are applied later by InitializeReelStrips. A
// list shorter than the reel count leaves the remaining reels as they are.
void CMysterySpinReelsSpinner::SetReelSymbolIdxs(std::vector<int32_t> vecStops)
{
    m_vecReelStops = std::move(vecStops);
    for (int32_t r = 0; r < m_config.nReelsCount && static_cast<size_t>(r) < m_vecReelStops.size(); ++r)
        if (libzarn::CReelAnimation* pReel = ReelAnimation(r))
            pReel->ShowByReelSymbolIndex(m_vecReelStops[static_cast<size_t>(r)]);
}

// Looks the objects up once per stage and reuses the set afterwards. Returns true when a new set
// was made, false when the stage is null or its set already exists.
bool CMysterySpinReelsSpinner::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return false;
    if (__SDisplayObjectsSet__* pSet = m_displayObjectSets.Find(pStage)) {
        m_displayObjectSets.Select(pStage);
        m_pDisplayObjectsSet = pSet;
        return false;
    }
    __SDisplayObjectsSet__& set = m_displayObjectSets.Select(pStage);
    m_pDisplayObjectsSet = &set;
    set.spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    // The set stays selected with empty vectors. ReelAnimation and ReelTween then answer null for
    // each reel, and StartSpin refuses to run.
    if (!set.spContainer)
        return true;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    // One object per symbol number, so the position in the vector is the symbol's number on the
    // strips. An entry may be null and is tested before its texture is set.
    if (pCreator && m_config.varDefReelSymbol.GetType() == CKtvVariant::Type::MAP)
        for (int32_t s = 0; s < m_config.nSymbolSetSize; ++s)
            set.vecSymbolObjects.push_back(pCreator->CreateDisplayObjectFromDefWithChildren(m_config.varDefReelSymbol));
    const auto nReels = static_cast<size_t>(m_config.nReelsCount);
    set.vecReelTweens.resize(nReels);
    set.vecReelAnimations.resize(nReels);
    for (size_t r = 0; r < nReels; ++r) {
        set.vecReelTweens[r].Assign(pStage->GetDisplayObjectPtr(Numbered(kReelTweenFormat, static_cast<int32_t>(r))));
        // The reel animation is looked up with its tween object as the second argument, so a reel
        // without a tween object gets no animation either. An object of another type also leaves
        // null here, because of the dynamic cast.
        const auto& spTween = set.vecReelTweens[r].spObject;
        if (!spTween)
            continue;
        set.vecReelAnimations[r] = std::dynamic_pointer_cast<libzarn::CReelAnimation>(pStage->GetDisplayObjectPtr(
            TKtvString<char>(Numbered(kReelAnimationFormat, static_cast<int32_t>(r))), spTween.get()));
        if (set.vecReelAnimations[r])
            set.vecReelAnimations[r]->SetSymbolFrameDimensions(m_config.nReelSymbolFrameWidth,
                                                               m_config.nReelSymbolFrameHeight);
    }
    return true;
}

// Runs on each Show(true), also for a set that was built earlier, so strips or stops changed while
// hidden reach the reels.
void CMysterySpinReelsSpinner::InitializeReelStrips()
{
    if (!m_pDisplayObjectsSet || m_vecReelStrips.empty())
        return;
    const __SDisplayObjectsSet__& set = *m_pDisplayObjectsSet;
    if (!m_config.strReelSymbolTextureId.empty())
        for (size_t s = 0; s < set.vecSymbolObjects.size(); ++s) {
            const auto& spSymbol = set.vecSymbolObjects[s];
            auto* pImage = spSymbol ? static_cast<libzarn::IImage*>(
                                          spSymbol->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                                    : nullptr;
            if (pImage) {
                char szTexture[256];
                // The symbol's number goes into the pattern, so symbol 3 gets the texture id
                // numbered 3. The argument is a long long and must keep fitting the conversion in
                // the normalized pattern.
                std::snprintf(szTexture, sizeof(szTexture), m_config.strReelSymbolTextureId.c_str(),
                              static_cast<long long>(s));
                pImage->SetTexture(std::string(szTexture));
            }
        }
    for (int32_t r = 0; r < m_config.nReelsCount; ++r) {
        libzarn::CReelAnimation* pReel = ReelAnimation(r);
        const int32_t nLength = StripLength(r);
        if (!pReel || nLength < 1)
            continue;
        // The same symbol objects are handed to every reel; they are not created per reel.
        for (size_t s = 0; s < set.vecSymbolObjects.size(); ++s)
            pReel->SetReelSymbolObject(static_cast<int>(s), set.vecSymbolObjects[s]);
        pReel->SetSymbolOriginalScale(m_config.fReelSymbolScale);
        const auto nIndex = static_cast<size_t>(r);
        // A strip of 20 symbols with 10 frames each gives 200 frames. At 25 symbols per second one
        // turn takes 20 * 1000 / 25 = 800 ms. The product is formed in 64 bits because two large
        // int values would overflow before the limit applies.
        const int64_t llFrames = static_cast<int64_t>(nLength) * m_config.nAnimationFramesPerSymbol;
        const int32_t nFrames = static_cast<int32_t>(std::min<int64_t>(llFrames, std::numeric_limits<int32_t>::max()));
        const float fCycle = static_cast<float>(nLength) * 1000.0f / m_config.fAnimationSymbolsPerSecond;
        // At least 1 ms: the stop frames divide by the cycle.
        const int32_t nCycleMs = static_cast<int32_t>(std::clamp(fCycle, 1.0f, 2.0e9f));
        // Moves the reel by a number of symbols expressed as a part of the whole strip: a factor
        // of 1 on a strip of 20 gives 1 - 1/20 = 0.95.
        const float fShift = 1.0f - (m_config.vecReelShiftFactors[nIndex] / static_cast<float>(nLength));
        pReel->SetFrameCount(nFrames);
        pReel->SetDuration(nCycleMs);
        pReel->SetShift(fShift);
        pReel->SetReelStrip(std::vector<int>(m_vecReelStrips[nIndex].begin(), m_vecReelStrips[nIndex].end()), 0);
        // Comes after SetReelStrip because the stop is an index into that strip.
        if (nIndex < m_vecReelStops.size())
            pReel->ShowByReelSymbolIndex(m_vecReelStops[nIndex]);
        // Without an offset in either direction no function is set, which saves computing offsets
        // that would all be zero.
        if (std::fabs(m_config.fMaxCurvaturePosXOffset) > kEpsilon ||
            std::fabs(m_config.fMaxCurvaturePosYOffset) > kEpsilon)
            pReel->SetCalculateReelSymbolCurvaturePosOffsetFunc(
                [this, r](float fT) { return CalculateReelSymbolCurvaturePosOffset(fT, r); });
        if (std::fabs(m_config.fMaxCurvatureScaleYMultiplier) > kEpsilon)
            pReel->SetCalculateReelSymbolCurvatureScaleMultiplierFunc(
                [this, r](float fT) { return CalculateReelSymbolCurvatureScaleMultiplier(fT, r); });
        // Stored only for reels that have both an animation and a strip. For the others the frame
        // count stays at its earlier value, 0 after Create, and StartSpin refuses a reel with less
        // than one frame.
        m_vecReelFrameCounts[nIndex] = nFrames;
        m_vecReelCycleDurationsMs[nIndex] = nCycleMs;
    }
}

void CMysterySpinReelsSpinner::SubscribeToReelAnimationEvents()
{
    if (!m_pDisplayObjectsSet)
        return;
    for (const auto& spReel : m_pDisplayObjectsSet->vecReelAnimations)
        if (spReel)
            spReel->AddEventListener(m_spReelStopListener);
    for (const STweenObject& tween : m_pDisplayObjectsSet->vecReelTweens)
        if (tween.spObject)
            tween.spObject->AddEventListener(m_spReelInertionStopListener);
}

// Works on the currently selected set, so it has to run before m_pDisplayObjectsSet is changed or
// cleared. Otherwise listeners that capture this would stay on the old objects.
void CMysterySpinReelsSpinner::UnsubscribeFromReelAnimationEvents()
{
    if (!m_pDisplayObjectsSet)
        return;
    for (const auto& spReel : m_pDisplayObjectsSet->vecReelAnimations)
        if (spReel)
            spReel->RemoveEventListener(m_spReelStopListener);
    for (const STweenObject& tween : m_pDisplayObjectsSet->vecReelTweens)
        if (tween.spObject)
            tween.spObject->RemoveEventListener(m_spReelInertionStopListener);
}

void CMysterySpinReelsSpinner::ResetReelKickbackAnimationDelayCalls()
{
    m_mapDelayedKickbacks.clear();
}

// Returns null if any link up to the root window is missing; SetDelayedReelKickbackAnimation then
// starts the reel without a delay.
libzarn::IJuggler* CMysterySpinReelsSpinner::GetKickbackJuggler() const
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CWindowsManager* pWindows = pBoss ? pBoss->GetWindowsManager() : nullptr;
    libzarn::IWindow* pRoot = pWindows ? pWindows->GetRootWindow() : nullptr;
    return pRoot ? pRoot->GetJuggler() : nullptr;
}

// Starts the reels without knowing the result, which StopSpin brings later. Returns false while a
// spin is running, before the first Show, or when any reel is not idle. Every check runs before
// the first change, so a refused start leaves the reels as they were.
bool CMysterySpinReelsSpinner::StartSpin()
{
    if (m_bSpinning.load() || !m_pStage)
        return false;
    {
        ktvpokerlib::CKtvStageLock lock(m_pStage);
        // Every reel needs its animation and strip, or the spin could never end.
        if (!m_pDisplayObjectsSet || !AreAllReelsInState(Idle))
            return false;
        for (int32_t r = 0; r < m_config.nReelsCount; ++r)
            if (!ReelAnimation(r) || StripLength(r) < 1 || m_vecReelFrameCounts[static_cast<size_t>(r)] < 1)
                return false;
        m_vecReelStops.clear();
        m_bStopRequested = false;
        // Removes the stop frames of the previous spin, so GetReelStopFrame gives -1 until the new
        // stops are set up.
        std::fill(m_vecReelStopFrames.begin(), m_vecReelStopFrames.end(), -1);
        // The resting frames are recorded for all reels before any of them moves, because each
        // kickback curve is placed relative to its own reel's resting frame.
        for (int32_t r = 0; r < m_config.nReelsCount; ++r)
            m_vecReelSpinStartFrames[static_cast<size_t>(r)] = ReelAnimation(r)->GetCurrentFrame();
        // With a delay of 200 ms, reels 0 to 4 start after 0, 200, 400, 600 and 800 ms. The
        // product is formed in 64 bits and limited to ten minutes. With a delay of 0 or less all
        // reels start at once.
        const int32_t nDelay = m_config.nReelSpinDelayBetweenStartsMs;
        for (int32_t r = 0; r < m_config.nReelsCount; ++r) {
            if (nDelay > 0 && r > 0)
                SetDelayedReelKickbackAnimation(r, static_cast<int32_t>(std::min<int64_t>(
                                                       static_cast<int64_t>(r) * nDelay, 600000)));
            else
                StartReelKickbackAnimation(r);
        }
    }
    m_bSpinning.exchange(true);
    return true;
}

void CMysterySpinReelsSpinner::SetDelayedReelKickbackAnimation(int32_t nReel, int32_t nDelayMs)
{
    libzarn::IJuggler* pJuggler = GetKickbackJuggler();
    // Marks the reel as busy while it waits, so it no longer counts as idle.
    m_vecReelStates[static_cast<size_t>(nReel)] = DelayedKickback;
    if (!pJuggler) {
        // Without a juggler the reel starts at once rather than never.
        StartReelKickbackAnimation(nReel);
        return;
    }
    // The stage is captured by value because the callback needs it for the lock before it knows
    // whether this still exists. Only inside RunIfAlive may members be touched. Lock first, then
    // life token, is the destructor's order too; the reverse order here could let the two wait for
    // each other.
    libzarn::IStage* pStage = m_pStage;
    ktvpokerlib::CKtvLifeToken::Weak life = m_life.GetWeak();
    m_mapDelayedKickbacks[nReel] = pJuggler->DelayCall(
        [this, pStage, life, nReel](const CKtvVariant&) {
            ktvpokerlib::CKtvStageLock lock(pStage);
            life.RunIfAlive([this, nReel] {
                // The handle goes after the call: the juggler holds the running call itself.
                std::shared_ptr<libzarn::IAnimateable> spRunning;
                if (auto it = m_mapDelayedKickbacks.find(nReel); it != m_mapDelayedKickbacks.end()) {
                    spRunning = std::move(it->second);
                    m_mapDelayedKickbacks.erase(it);
                }
                StartReelKickbackAnimation(nReel);
            });
        },
        std::max(nDelayMs, 0), CKtvVariant());
}

// Accepts a reel that is idle or waiting for its delay, so a second start of the same reel has no
// effect. The end of the curve arrives through OnReelInertionStop, which lets the reel turn.
void CMysterySpinReelsSpinner::StartReelKickbackAnimation(int32_t nReel)
{
    if (!m_pDisplayObjectsSet || nReel < 0 || nReel >= m_config.nReelsCount)
        return;
    SReelState& eState = m_vecReelStates[static_cast<size_t>(nReel)];
    if (eState != Idle && eState != DelayedKickback)
        return;
    eState = Kickback;
    const STweenObject* pTween = ReelTween(nReel);
    if (pTween && pTween->pAnimation) {
        // Without configured tweens null is passed and the tween object keeps its own curve, which
        // is then played as it is.
        SetupReelFrameTweensAnimation(*pTween, m_vecReelSpinStartFrames[static_cast<size_t>(nReel)],
                                      m_config.bHasKickbackTweens ? &m_config.varKickbackTweens : nullptr);
    }
    if (HasPlayableCurve(pTween)) {
        pTween->pAnimation->ShowFrame(0);
        pTween->pAnimation->Play(true);
    } else {
        // Without a kickback curve the reel turns at once.
        ProcessReelKickBackAnimationCompleted(nReel);
    }
}

// Places a configured curve on the reel's real position. The first item's frame is the reference,
// and every frame becomes nBaseFrame + (frame - reference): with base 40, the frames 100, 95, 100
// become 40, 35, 40. An unusable item rejects the whole list, and the object's old tweens then
// stay.
bool CMysterySpinReelsSpinner::SetupReelFrameTweensAnimation(const STweenObject& tweenObject, int32_t nBaseFrame,
                                                             const CKtvVariant* pTweens)
{
    if (!tweenObject.spObject || !pTweens || pTweens->GetType() != CKtvVariant::Type::VECTOR ||
        !tweenObject.pTweens)
        return false;
    const auto& vecItems = pTweens->AsVector();
    int64_t llReference = 0;
    // If the first item is empty or has no frame, the reference stays 0 and the frames count as
    // plain offsets from nBaseFrame.
    if (!vecItems.empty() && vecItems[0] && vecItems[0]->GetType() == CKtvVariant::Type::MAP) {
        const CKtvVariant* pFrame = vecItems[0]->GetFromMap("frame");
        if (pFrame && !IsNumber(pFrame))
            return false;
        if (pFrame)
            llReference = pFrame->AsInt64();
    }
    std::vector<std::shared_ptr<CKtvVariant>> vecRewritten;
    for (const auto& spItem : vecItems) {
        // Empty items are skipped, while an item of any other type makes the list invalid. Maps
        // without a frame are left out of the result.
        if (!spItem || spItem->GetType() != CKtvVariant::Type::MAP) {
            if (spItem && spItem->GetType() != CKtvVariant::Type::NONE)
                return false;
            continue;
        }
        const CKtvVariant* pFrame = spItem->GetFromMap("frame");
        if (!pFrame)
            continue;
        if (!IsNumber(pFrame))
            return false;
        // The item is copied because the configured list is used again for other reels and later
        // spins; changing it in place would shift the curve further each time.
        auto spCopy = std::make_shared<CKtvVariant>();
        spCopy->CopyFrom(*spItem);
        const int64_t llFrame = static_cast<int64_t>(nBaseFrame) + (pFrame->AsInt64() - llReference);
        spCopy->AddToMap("frame", static_cast<int>(std::clamp<int64_t>(llFrame, std::numeric_limits<int32_t>::min(),
                                                                        std::numeric_limits<int32_t>::max())));
        vecRewritten.push_back(std::move(spCopy));
    }
    // StartSpin and OnReelStop reach this line with the stage lock already held, so the lock has
    // to allow the same thread to take it again.
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    tweenObject.pTweens->ReplaceTweensFromDef(vecRewritten);
    return true;
}

// Only a reel in Kickback goes on to spin, so a repeated end of the curve is ignored.
void CMysterySpinReelsSpinner::StartReelSpin(int32_t nReel)
{
    if (!m_pDisplayObjectsSet || nReel < 0 || nReel >= m_config.nReelsCount)
        return;
    SReelState& eState = m_vecReelStates[static_cast<size_t>(nReel)];
    if (eState != Kickback)
        return;
    eState = Spinning;
    if (libzarn::CReelAnimation* pReel = ReelAnimation(nReel)) {
        // Undoes what the previous spin left on the reel: the last reel may still have its
        // anticipation speed, and the old stop frame would halt the reel again on its first pass.
        pReel->SetSpeed(1.0f);
        pReel->StopAtFrame(-1);
        pReel->Play(true);
    }
    if (m_pStage && m_pDisplayObjectsSet->spContainer)
        m_pDisplayObjectsSet->spContainer->PostFrameworkMessage(ZRM_MYSTERYSPIN_REEL_SPIN_STARTED,
                                                                CKtvVariant(static_cast<int>(nReel)));
}

void CMysterySpinReelsSpinner::ProcessReelKickBackAnimationCompleted(int32_t nReel)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    StartReelSpin(nReel);
    // A result that came during the kickbacks waits until the last reel has reached Spinning,
    // because SetupReelStops plans all reels together. The flag is cleared first, so the stops are
    // set up once.
    if (m_bStopRequested && AreAllReelsInState(Spinning)) {
        m_bStopRequested = false;
        SetupReelStops();
    }
}

// Takes the result as one strip index per reel. It is ignored when no spin is running or the list
// is empty. If some reels are still waiting or in their kickback, the stops are kept and
// ProcessReelKickBackAnimationCompleted picks them up.
void CMysterySpinReelsSpinner::StopSpin(std::vector<int32_t> vecStops)
{
    if (!m_bSpinning.load() || vecStops.empty())
        return;
    m_vecReelStops = std::move(vecStops);
    if (AreAllReelsInState(Spinning))
        SetupReelStops();
    else
        m_bStopRequested = true;
}

// True if there is exactly one stop per reel and each lies on its strip; after that the strips can
// be indexed by the stops directly. A missing strip has length 0, so no stop fits it, and -1 does
// not fit either.
bool CMysterySpinReelsSpinner::StopsFitStrips() const
{
    if (m_vecReelStops.size() != static_cast<size_t>(m_config.nReelsCount))
        return false;
    for (int32_t r = 0; r < m_config.nReelsCount; ++r) {
        const int32_t nStop = m_vecReelStops[static_cast<size_t>(r)];
        if (nStop < 0 || nStop >= StripLength(r))
            return false;
    }
    return true;
}

void CMysterySpinReelsSpinner::SetupReelStops()
{
    if (m_vecReelStops.empty() || !AreAllReelsInState(Spinning))
        return;
    // Reel 0 fills this in during the loop below and the other reels build on it, so the loop has
    // to begin with reel 0.
    m_nFirstReelSpinDurationMs = 0;
    m_vecReelStopFrames.assign(static_cast<size_t>(m_config.nReelsCount), -1);
    // Stops the strips cannot show are refused: each reel then rests where its turn ends, unforced.
    const bool bForced = StopsFitStrips();
    if (!bForced) {
        std::fprintf(stderr, "mysteryspin: %zu reel stops do not fit %d reels; the reels settle unforced\n",
                     m_vecReelStops.size(), static_cast<int>(m_config.nReelsCount));
        // The -1 tells SetupReelStop to take whatever symbol the reel arrives at and to leave the
        // strip unchanged.
        m_vecReelStops.assign(static_cast<size_t>(m_config.nReelsCount), -1);
    }
    const bool bAnticipation = bForced && HasAnticipationPhase();
    for (int32_t r = 0; r < m_config.nReelsCount; ++r) {
        m_vecReelStates[static_cast<size_t>(r)] = StopPending;
        SetupReelStop(r, r, bAnticipation);
        SetupStopReelAnimation(r, false);
    }
}

// True when all reels except the last stop on the same symbol, so the last one decides. For three
// reels the symbols 7, 7, 2 give true and 7, 3, 7 give false. With two reels there is nothing to
// compare with the first, and stops that fit give true.
bool CMysterySpinReelsSpinner::HasAnticipationPhase()
{
    if (m_vecReelStops.size() < 2)
        return true;
    if (!StopsFitStrips())
        return false;
    const int32_t nFirst = m_vecReelStrips[0][static_cast<size_t>(m_vecReelStops[0])];
    for (int32_t r = 1; r + 1 < m_config.nReelsCount; ++r)
        if (m_vecReelStrips[static_cast<size_t>(r)][static_cast<size_t>(m_vecReelStops[static_cast<size_t>(r)])] !=
            nFirst)
            return false;
    return true;
}

// Returns a reel's remaining turning time in ms. With 1000 initial, 300 between stops and 1500
// anticipation, three reels get 1000, 1000 + 300 = 1300 and 1000 + 600 + 1500 = 3100. Order 0 must
// be calculated first, because its result is the base for the others.
int32_t CMysterySpinReelsSpinner::CalculateReelSpinDuration(int32_t nReel, int32_t nStopOrder, bool bAnticipation)
{
    if (!m_pDisplayObjectsSet || nReel < 0 || nReel >= m_config.nReelsCount)
        return 0;
    const int64_t llBase = nStopOrder == 0 ? m_config.nReelSpinInitialDurationMs : m_nFirstReelSpinDurationMs;
    int64_t llTime = llBase + static_cast<int64_t>(m_config.nReelSpinTimeBetweenStopsMs) * nStopOrder;
    if (bAnticipation && nStopOrder == m_config.nReelsCount - 1)
        llTime += m_config.nReelSpinAnticipationDurationMs;
    const int32_t nLength = std::max(StripLength(nReel), 1);
    // The time the visible rows need to pass once is the lower limit: a turn of 800 ms over 20
    // symbols is 40 ms per symbol, so 120 ms for 3 rows. The upper limit of one day keeps the
    // frame calculation in SetupReelStop within 64 bits.
    const int64_t llMinimum = static_cast<int64_t>(m_vecReelCycleDurationsMs[static_cast<size_t>(nReel)] / nLength) *
                              m_config.nVisibleReelRowsCount;
    const int64_t llResult = std::clamp<int64_t>(llTime > llMinimum ? llTime : llMinimum, 0, 24LL * 3600 * 1000);
    if (nStopOrder == 0)
        m_nFirstReelSpinDurationMs = static_cast<int32_t>(llResult);
    return static_cast<int32_t>(llResult);
}

// Turns the time into a stop frame. With 1000 ms, 200 frames, an 800 ms turn and the reel at frame
// 30, 250 frames remain, so the target is 280, which is frame 80 on the ring.
void CMysterySpinReelsSpinner::SetupReelStop(int32_t nReel, int32_t nStopOrder, bool bAnticipation)
{
    libzarn::CReelAnimation* pReel = ReelAnimation(nReel);
    if (!m_pDisplayObjectsSet || !pReel)
        return;
    const auto nIndex = static_cast<size_t>(nReel);
    const int64_t llSpin = CalculateReelSpinDuration(nReel, nStopOrder, bAnticipation);
    const int64_t llFrames = m_vecReelFrameCounts[nIndex];
    const int64_t llCycle = std::max(m_vecReelCycleDurationsMs[nIndex], 1);
    // Adding half a turn's time before the division rounds to the nearest frame instead of down.
    const int64_t llToGo = (llSpin * llFrames + (llCycle >> 1)) / llCycle;
    const int64_t llCurrent = pReel->GetCurrentFrame();
    int64_t llTarget = llCurrent + llToGo;
    // Beyond one turn the reel comes round to the same frame.
    if (llFrames > 0)
        llTarget %= llFrames;
    // Going from frame to symbol and back moves the target onto the frame that belongs to a
    // symbol, so the reel does not rest between two symbols.
    const int nSymbolIndex = pReel->GetReelSymbolIndexByFrame(static_cast<int>(llTarget));
    m_vecReelStopFrames[nIndex] = pReel->GetFrameByReelSymbolIndex(nSymbolIndex);
    // The reel rests the first time it meets its stop frame: the whole turns of a longer spin are counted here
    // and made in OnReelStop, so that every reel turns its own time and the reels stop in their order.
    int64_t llTurns = 0;
    if (llFrames > 0) {
        // For a reel at 30 with stop frame 80 of 200 and 250 frames to go, the first meeting is
        // after 50 frames. The other 200 make one whole turn. Rounding to the nearest turn absorbs
        // the few frames by which the stop frame may differ from the calculated target.
        const int64_t llFirstMeeting = Wrap(m_vecReelStopFrames[nIndex] - llCurrent, static_cast<int32_t>(llFrames));
        const int64_t llBeyond = llToGo - llFirstMeeting;
        llTurns = llBeyond > 0 ? (llBeyond + (llFrames >> 1)) / llFrames : 0;
    }
    m_vecReelTurnsBeforeStop[nIndex] = llTurns;
    // An unforced reel records the symbol it will reach, so the later steps find a valid strip
    // index in the list. A forced reel keeps its stop and has its symbols rewritten instead.
    if (m_vecReelStops[nIndex] < 0)
        m_vecReelStops[nIndex] = nSymbolIndex;
    else
        HackReelSymbols(pReel, nReel, nSymbolIndex);
}

// Makes the reel show the wanted result wherever it happens to stop: the symbols around the wanted
// stop are written over those around the arrival point. ProcessReelSettleBackAnimationCompleted
// later puts the original strip back.
void CMysterySpinReelsSpinner::HackReelSymbols(libzarn::IReelAnimation* pReel, int32_t nReel, int32_t nSymbolIndex)
{
    if (!pReel || m_config.nVisibleReelRowsCount < -1 || nReel < 0 || nReel >= m_config.nReelsCount ||
        static_cast<size_t>(nReel) >= m_vecReelStops.size() || static_cast<size_t>(nReel) >= m_vecReelStrips.size())
        return;
    const int32_t nLength = pReel->GetReelStripSize();
    const std::vector<int32_t>& vecStrip = m_vecReelStrips[static_cast<size_t>(nReel)];
    const int32_t nStop = m_vecReelStops[static_cast<size_t>(nReel)];
    if (nLength < 1 || vecStrip.empty())
        return;
    const int64_t llRows = m_config.nVisibleReelRowsCount;
    const int64_t llHalf = llRows >> 1;
    // Positions repeat after a whole strip: more than its length writes nothing new.
    const int64_t llPositions = std::min<int64_t>(llRows + 2, nLength);
    const auto nServerLength = static_cast<int32_t>(vecStrip.size());
    for (int64_t k = 0; k < llPositions; ++k) {
        // With 3 rows, arrival index 8 and wanted stop 15, positions 6 to 10 receive the symbols
        // 13 to 17. At the strip's start the positions wrap: arrival index 0 on 20 symbols writes
        // 18, 19, 0, 1, 2. The source is the stored strip, not the reel's altered copy, so
        // overlapping ranges do no harm.
        const int32_t nDestination = Wrap(static_cast<int64_t>(nSymbolIndex) - 1 + k - llHalf, nLength);
        const int32_t nSource = Wrap(static_cast<int64_t>(nStop) - 1 + k - llHalf, nServerLength);
        pReel->ReplaceReelSymbol(nDestination, vecStrip[static_cast<size_t>(nSource)]);
    }
}

void CMysterySpinReelsSpinner::SetupStopReelAnimation(int32_t nReel, bool)
{
    if (libzarn::CReelAnimation* pReel = ReelAnimation(nReel))
        pReel->StopAtFrame(m_vecReelStopFrames[static_cast<size_t>(nReel)]);
}

// The reel has met its stop frame. Only StopPending is handled, and TurnOnPastStop may send the
// reel round again, in which case the state stays and the next stop event comes here anew.
// Otherwise the settle-back begins and the stop is reported.
void CMysterySpinReelsSpinner::OnReelStop(libzarn::IEvent* pEvent)
{
    const int32_t nReel = ReelOfEvent(pEvent, kReelAnimationPrefix);
    if (!m_pStage || !m_pDisplayObjectsSet || nReel < 0)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    SReelState& eState = m_vecReelStates[static_cast<size_t>(nReel)];
    if (eState != StopPending || TurnOnPastStop(nReel))
        return;
    eState = SettleBack;
    const STweenObject* pTween = ReelTween(nReel);
    if (pTween && pTween->pAnimation)
        SetupReelFrameTweensAnimation(*pTween, m_vecReelStopFrames[static_cast<size_t>(nReel)],
                                      m_config.bHasSettleBackTweens ? &m_config.varSettleBackTweens : nullptr);
    // Asked after the tweens were replaced, because the new list decides whether the curve has any
    // frames.
    const bool bCurve = HasPlayableCurve(pTween);
    if (bCurve) {
        pTween->pAnimation->ShowFrame(0);
        pTween->pAnimation->Play(true);
    }
    const bool bAnticipation = HasAnticipationPhase();
    CKtvVariant payload;
    payload.Reset(CKtvVariant::Type::MAP);
    payload.AddToMap("reelIdx", static_cast<int>(nReel));
    payload.AddToMap("hasAnticipation", bAnticipation);
    if (m_pDisplayObjectsSet->spContainer)
        m_pDisplayObjectsSet->spContainer->PostFrameworkMessage(ZRM_MYSTERYSPIN_REEL_STOPPED, payload);
    // When the last reel but one stops and the others match, the last reel changes to its
    // anticipation speed; a factor of 0.5 halves it. StartReelSpin sets the speed back to 1 for
    // the next spin.
    if (nReel == m_config.nReelsCount - 2 && bAnticipation)
        if (libzarn::CReelAnimation* pLast = ReelAnimation(m_config.nReelsCount - 1))
            pLast->SetSpeed(pLast->GetSpeed() * m_config.fReelSpinAnticipationSlowdownFactor);
    // Kept at the end because it can complete the whole spin; the message that this reel stopped
    // is thus posted before the one for the completed spin.
    if (!bCurve)
        ProcessReelSettleBackAnimationCompleted(nReel);
}

// Uses up one of the whole turns counted in SetupReelStop. True means the reel is moving again and
// the caller must not treat it as stopped. A reel with fewer than two frames has no next frame to
// move to, so it rests at once.
bool CMysterySpinReelsSpinner::TurnOnPastStop(int32_t nReel)
{
    int64_t& llTurns = m_vecReelTurnsBeforeStop[static_cast<size_t>(nReel)];
    libzarn::CReelAnimation* pReel = ReelAnimation(nReel);
    const int32_t nFrames = pReel ? pReel->GetFrameCount() : 0;
    if (llTurns < 1 || nFrames < 2)
        return false;
    --llTurns;
    // One frame on, so the reel meets its stop frame again only after a whole turn.
    pReel->ShowFrame(Wrap(static_cast<int64_t>(m_vecReelStopFrames[static_cast<size_t>(nReel)]) + 1, nFrames));
    pReel->Play(true);
    return true;
}

bool CMysterySpinReelsSpinner::HasPlayableCurve(const STweenObject* pTween)
{
    // A curve without length never reports its end: the reel goes on without it.
    return pTween && pTween->pAnimation && pTween->pAnimation->GetFrameCount() > 0;
}

// Kickback and settle-back play on the same tween object and end with the same event, so the
// reel's state tells which of them has finished. In any other state the event is ignored.
void CMysterySpinReelsSpinner::OnReelInertionStop(libzarn::IEvent* pEvent)
{
    const int32_t nReel = ReelOfEvent(pEvent, kReelTweenPrefix);
    if (nReel < 0)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const SReelState eState = m_vecReelStates[static_cast<size_t>(nReel)];
    if (eState == Kickback)
        ProcessReelKickBackAnimationCompleted(nReel);
    else if (eState == SettleBack)
        ProcessReelSettleBackAnimationCompleted(nReel);
}

// Ends one reel's spin. The last reel to become idle completes the whole spin, whichever reel that
// is.
void CMysterySpinReelsSpinner::ProcessReelSettleBackAnimationCompleted(int32_t nReel)
{
    if (!m_pDisplayObjectsSet || nReel < 0 || nReel >= m_config.nReelsCount)
        return;
    SReelState& eState = m_vecReelStates[static_cast<size_t>(nReel)];
    if (eState != SettleBack)
        return;
    eState = Idle;
    libzarn::CReelAnimation* pReel = ReelAnimation(nReel);
    // HackReelSymbols copied the symbols around this stop into view, so the original strip at the
    // same index shows the same picture and the change is not seen.
    if (pReel && static_cast<size_t>(nReel) < m_vecReelStops.size())
        pReel->RestoreOriginalReelStrip(m_vecReelStops[static_cast<size_t>(nReel)]);
    if (AreAllReelsInState(Idle))
        OnSpinCompleted();
}

void CMysterySpinReelsSpinner::OnSpinCompleted()
{
    // The exchange lets one call through per spin, so the completion message is posted once. It
    // also allows StartSpin again before the message goes out.
    if (!m_bSpinning.exchange(false))
        return;
    if (m_pDisplayObjectsSet && m_pDisplayObjectsSet->spContainer)
        m_pDisplayObjectsSet->spContainer->PostFrameworkMessage(ZRM_MYSTERYSPIN_SPIN_COMPLETED, CKtvVariant());
}

// An empty list of states counts as true.
bool CMysterySpinReelsSpinner::AreAllReelsInState(SReelState eState) const
{
    return std::all_of(m_vecReelStates.begin(), m_vecReelStates.end(),
                       [eState](SReelState eReel) { return eReel == eState; });
}

// fT runs from 0 to 1 along the reel. The sine is 1 in the middle and 0 at the ends, so the offset
// vanishes in the centre and is largest at the edges. The test is written as a negation so that a
// NaN is refused as well.
libzarn::TPoint<int> CMysterySpinReelsSpinner::CalculateReelSymbolCurvaturePosOffset(float fT, int32_t nReel) const
{
    if (!(fT >= 0.0f && fT <= 1.0f))
        return {0, 0};
    const float fSin = sinf(3.1415927f * fT);
    int nX = 0;
    // Reels 0 and 2 bend in opposite directions and any other reel stays straight. With a maximum
    // of 12, reel 0 moves by 12 at fT 0 and reel 2 by -12.
    if (nReel == 0 || nReel == 2) {
        nX = static_cast<int>((1.0f - fSin) * m_config.fMaxCurvaturePosXOffset);
        if (nReel == 2)
            nX = -nX;
    }
    // The absolute value is needed because the float constant lies slightly above pi: at fT 1 the
    // sine is a tiny negative number, whose root would be NaN. With a maximum of 10, fT 0.25 gives
    // 1.59, cut to 1, and fT 0.75 gives -1.
    int nY = static_cast<int>((1.0f - sqrtf(fabsf(fSin))) * m_config.fMaxCurvaturePosYOffset);
    if (fT >= 0.5f)
        nY = -nY;
    return {nX, nY};
}

libzarn::TPoint<float> CMysterySpinReelsSpinner::CalculateReelSymbolCurvatureScaleMultiplier(float fT, int32_t) const
{
    if (!(fT >= 0.0f && fT <= 1.0f))
        return {0.0f, 0.0f};
    // The term in brackets is 1 at the ends and 0 in the middle, so symbols are flattened towards
    // the edges. With a multiplier of 0.3 the height factor is 0.7 at fT 0 and 1 at fT 0.5. The
    // width is unchanged.
    return {1.0f, 1.0f - (sinf(-3.1415927f * fT) + 1.0f) * m_config.fMaxCurvatureScaleYMultiplier};
}

CMysterySpinReelsSpinner::SReelState CMysterySpinReelsSpinner::GetReelState(int32_t nReel) const
{
    return nReel >= 0 && static_cast<size_t>(nReel) < m_vecReelStates.size() ? m_vecReelStates[static_cast<size_t>(nReel)]
                                                                             : Idle;
}

int32_t CMysterySpinReelsSpinner::GetReelStopFrame(int32_t nReel) const
{
    return nReel >= 0 && static_cast<size_t>(nReel) < m_vecReelStopFrames.size()
               ? m_vecReelStopFrames[static_cast<size_t>(nReel)]
               : -1;
}

// Finds the reel an event belongs to, or -1 if the target is not one of this spinner's own objects
// of the kind given by the prefix. Callers can index the per-reel vectors with any result that is
// not negative.
int32_t CMysterySpinReelsSpinner::ReelOfEvent(libzarn::IEvent* pEvent, const char* pszPrefix) const
{
    auto* pTarget = pEvent ? dynamic_cast<libzarn::IDisplayObject*>(pEvent->GetTarget()) : nullptr;
    const char* pszId = pTarget ? pTarget->GetID() : nullptr;
    const size_t nPrefix = std::strlen(pszPrefix);
    if (!pszId || std::strncmp(pszId, pszPrefix, nPrefix) != 0)
        return -1;
    const int nReel = std::atoi(pszId + nPrefix);
    // A reel animation's id also begins with the tween object's prefix: its number is read as 0 there, so the
    // target must be the reel's own object.
    if (nReel < 0 || nReel >= m_config.nReelsCount || !m_pDisplayObjectsSet)
        return -1;
    // The prefix also selects the list in which the target is looked up, so callers must pass one
    // of the two prefix constants.
    const bool bAnimation = std::strcmp(pszPrefix, kReelAnimationPrefix) == 0;
    const auto nIndex = static_cast<size_t>(nReel);
    const libzarn::IDisplayObject* pOwn =
        bAnimation ? static_cast<const libzarn::IDisplayObject*>(m_pDisplayObjectsSet->vecReelAnimations[nIndex].get())
                   : m_pDisplayObjectsSet->vecReelTweens[nIndex].spObject.get();
    return pOwn == pTarget ? nReel : -1;
}

// Gives 0 for a reel without a strip, so callers test for less than 1 before they divide or index.
int32_t CMysterySpinReelsSpinner::StripLength(int32_t nReel) const
{
    if (nReel < 0 || static_cast<size_t>(nReel) >= m_vecReelStrips.size())
        return 0;
    return static_cast<int32_t>(m_vecReelStrips[static_cast<size_t>(nReel)].size());
}

// The pointer is borrowed from the selected set. It is null before the first Show, for a reel
// number out of range and for a reel whose object was not found.
libzarn::CReelAnimation* CMysterySpinReelsSpinner::ReelAnimation(int32_t nReel) const
{
    if (!m_pDisplayObjectsSet || nReel < 0 ||
        static_cast<size_t>(nReel) >= m_pDisplayObjectsSet->vecReelAnimations.size())
        return nullptr;
    return m_pDisplayObjectsSet->vecReelAnimations[static_cast<size_t>(nReel)].get();
}

const CMysterySpinReelsSpinner::STweenObject* CMysterySpinReelsSpinner::ReelTween(int32_t nReel) const
{
    if (!m_pDisplayObjectsSet || nReel < 0 || static_cast<size_t>(nReel) >= m_pDisplayObjectsSet->vecReelTweens.size())
        return nullptr;
    const STweenObject& tween = m_pDisplayObjectsSet->vecReelTweens[static_cast<size_t>(nReel)];
    // An entry without an object is reported as null, so callers need to test only the result and
    // then the interface they use.
    return tween.spObject ? &tween : nullptr;
}

} // namespace ketra_mysteryspin
