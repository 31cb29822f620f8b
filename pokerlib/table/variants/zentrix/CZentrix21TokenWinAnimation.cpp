// The token win overlay's creation, start, hiding, animation ends and orientation changes.

#include "pokerlib/table/variants/zentrix/CZentrix21TokenWinAnimation.h"

#include <chrono>
#include <cmath>

#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/animations/IAnimation.h"
#include "framework/displayobj/animations/ITweenAnimation.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

// Gives fDefault when the value is missing, is not a number, is not finite or reaches 1e9 in
// magnitude. ReadVariables passes the member itself as the default, so a bad entry leaves that
// setting unchanged.
float FiniteOr(const CKtvVariant* pValue, float fDefault)
{
    if (!dbread::IsNumber(pValue))
        return fDefault;
    const double dValue = dbread::Double(pValue);
    return std::isfinite(dValue) && std::fabs(dValue) < 1e9 ? static_cast<float>(dValue) : fDefault;
}

// Leaves the animation stopped on frame 0, so a later Play(true) runs from the beginning. With
// bHide false the object's visibility is left alone.
void StopAndRewind(CTweenAnimatedHelperObject& object, bool bHide)
{
    if (bHide && object.pObject)
        object.pObject->SetVisible(false);
    if (object.pAnimation) {
        object.pAnimation->Play(false);
        object.pAnimation->ShowFrame(0);
    }
}

} // namespace

CZentrix21TokenWinAnimation::CZentrix21TokenWinAnimation()
    : m_random(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()))
{
}

CZentrix21TokenWinAnimation::~CZentrix21TokenWinAnimation() = default;

bool CZentrix21TokenWinAnimation::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                         CKtvObject* pDefinitions)
{
    // m_pStage doubles as the mark of a finished Create, so a second call is turned away.
    if (!spContainer || !pDefinitions || m_pStage || !spContainer->GetStage())
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    const TKtvString<char> strId = pszId;
    CKtvVariant tweenDefinitions;
    if (!pDefinitions->GetParameter(strId + "TweenDefinitions", tweenDefinitions))
        return false;
    m_strContainerId = strId;
    // A parameter of another type still lets Create succeed, but the lists then stay empty and
    // CanPlayTier refuses each request.
    if (tweenDefinitions.GetType() == CKtvVariant::Type::MAP) {
        const auto copyList = [&tweenDefinitions](const char* pszKey, CKtvVariant& out) {
            if (const CKtvVariant* pList = dbread::Find(tweenDefinitions, pszKey))
                out = *pList;
        };
        copyList("greyTokenTweens", m_greyTokenTweens);
        copyList("coloredTokenTweenDefinitions", m_coloredTokenTweenDefinitions);
        copyList("glowWinAnimationTweens", m_glowWinAnimationTweens);
        copyList("tierWinTextAnimationTweens", m_tierWinTextAnimationTweens);
    }
    CKtvVariant variables;
    if (pDefinitions->GetParameter(strId + "Variables", variables) && variables.GetType() == CKtvVariant::Type::MAP)
        ReadVariables(variables);
    // Set last, so a Create that returned early can be called again, and Start ignores requests
    // until this point.
    m_pStage = spContainer->GetStage();
    return true;
}

// Overrides the defaults only for entries that are present and of the right type; the two colour
// lists are copied whole and their sizes are checked later by CanPlayTier.
void CZentrix21TokenWinAnimation::ReadVariables(const CKtvVariant& variables)
{
    const auto find = [&variables](const char* pszKey) { return dbread::Find(variables, pszKey); };
    if (const CKtvVariant* p = find("timeMinSpinLimit"); dbread::IsNumber(p))
        m_nTimeMinSpinLimit = dbread::Int(p, m_nTimeMinSpinLimit);
    if (const CKtvVariant* p = find("timeMaxSpinLimit"); dbread::IsNumber(p))
        m_nTimeMaxSpinLimit = dbread::Int(p, m_nTimeMaxSpinLimit);
    m_fTimeShowWinningToken = FiniteOr(find("timeShowWinningToken"), m_fTimeShowWinningToken);
    m_fSlowdownMinSpeed = FiniteOr(find("slowdownMinSpeed"), m_fSlowdownMinSpeed);
    // A negative count becomes 0 here, because the field is unsigned and bounds the loop in
    // BuildSlowdown.
    if (const CKtvVariant* p = find("numberOfSlowdownColorIterations"); dbread::IsNumber(p))
        m_ullNumberOfSlowdownColorIterations = dbread::Int64(p) < 0 ? 0 : dbread::UInt64(p);
    m_fSlowdownTransitionConstant = FiniteOr(find("slowdownTransitionConstant"), m_fSlowdownTransitionConstant);
    m_fLilHexDeltaX = FiniteOr(find("lilHexDeltaX"), m_fLilHexDeltaX);
    m_fLilHexDeltaY = FiniteOr(find("lilHexDeltaY"), m_fLilHexDeltaY);
    m_strSlowdownTransition = dbread::String(find("slowdownTransition"), m_strSlowdownTransition);
    m_strTierPrizeTextLangIdPrefix = dbread::String(find("tierPrizeTextLangIdPrefix"), m_strTierPrizeTextLangIdPrefix);
    if (const CKtvVariant* p = find("tierPrizeTextColors"); dbread::IsVector(p))
        m_tierPrizeTextColors = *p;
    if (const CKtvVariant* p = find("tierGlowColors"); dbread::IsVector(p))
        m_tierGlowColors = *p;
    // A reversed range would make the uniform draw undefined.
    if (m_nTimeMinSpinLimit > m_nTimeMaxSpinLimit)
        std::swap(m_nTimeMinSpinLimit, m_nTimeMaxSpinLimit);
}

// Makes m_pSet point at the objects of the given stage. Each stage has its own set in m_mapSets,
// and the map owns it, so m_pSet stays valid when another stage is added.
void CZentrix21TokenWinAnimation::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    m_pSet = upSet.get();
    __SDisplayObjectsSet__& set = *upSet;
    // A found container marks the set as resolved. While it is null, each later call looks
    // everything up again.
    if (set.spContainer)
        return;
    const std::string strId = m_strContainerId.c_str();
    set.spContainer = pStage->GetDisplayObjectPtr(strId);
    set.introFly = pStage->GetDisplayObject(strId + "IntroFlyAnimation");
    set.metal = pStage->GetDisplayObject(strId + "JumbotronSpinAnimationMetal");
    set.diamond = pStage->GetDisplayObject(strId + "JumbotronSpinAnimationDiamond");
    set.glow = pStage->GetDisplayObject(strId + "Glow");
    set.tierTextAnimation = pStage->GetDisplayObject(strId + "TierWinTextAnimation");
    // The casts give null when the object is absent or of another class, so users of these two
    // pointers test them first.
    set.pTierText = dynamic_cast<libzarn::CTextField*>(pStage->GetDisplayObject(strId + "WinTierText"));
    set.pGlowImage = dynamic_cast<libzarn::CImage*>(pStage->GetDisplayObject(strId + "GlowImage"));
}

// Fixes the index order metal, diamond, glow, tier text. m_saved and the list array in
// InstallTimeline use the same order, so a change here must be made there too. Callers make sure
// m_pSet is set before they dereference the result.
CTweenAnimatedHelperObject* CZentrix21TokenWinAnimation::Animation(int nIndex) const
{
    if (!m_pSet)
        return nullptr;
    switch (nIndex) {
    case 0:
        return &m_pSet->metal;
    case 1:
        return &m_pSet->diamond;
    case 2:
        return &m_pSet->glow;
    default:
        return &m_pSet->tierTextAnimation;
    }
}

// Checks before a run what the timeline code relies on, so that a bad request is refused before
// anything is shown.
bool CZentrix21TokenWinAnimation::CanPlayTier(int nTier) const
{
    if (nTier < 0 || nTier > DIAMOND_TOKEN || !m_pSet)
        return false;
    if (dbread::VectorSize(&m_coloredTokenTweenDefinitions) < TOKEN_COUNT ||
        dbread::VectorSize(&m_tierGlowColors) < TOKEN_COUNT ||
        dbread::VectorSize(&m_tierPrizeTextColors) <= static_cast<size_t>(nTier))
        return false;
    for (const CTweenAnimatedHelperObject* pJumbotron : {&m_pSet->metal, &m_pSet->diamond})
        if (!pJumbotron->pAnimation || !pJumbotron->pTweenAnimation)
            return false;
    const float fStep = StepLength();
    // Written as a negated comparison so that NaN fails too. The step is a divisor below and in
    // BuildFastPhase.
    if (!(fStep > 0.0f) || !std::isfinite(fStep))
        return false;
    // Each step adds at least one glow key: more steps than a list holds cannot be built.
    const double dFast = std::floor(static_cast<double>(m_nTimeMaxSpinLimit) / fStep + 0.5);
    // Uses the longest possible spin, as the real one may not be drawn yet. With a limit of 1500
    // and a step of 100 this is floor(15.5) = 15 steps.
    return dFast <= static_cast<double>(MAX_KEYS_PER_LIST) &&
           m_ullNumberOfSlowdownColorIterations <= MAX_KEYS_PER_LIST;
}

// Posts the hidden message although nothing was shown, so a listener waiting for the overlay to
// end hears about a refused request as well. It needs a non-null m_pStage, which Start has
// checked.
void CZentrix21TokenWinAnimation::Refuse()
{
    m_nTier = -1;
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_HIDDEN, CKtvVariant());
}

// Runs in a fixed order: resolve the objects, validate the tier, read the intro length, build and
// start the spin, then start the intro. Nothing is made visible for a request that is refused on
// the way.
void CZentrix21TokenWinAnimation::Start(const CKtvVariant& request)
{
    if (!m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    // A request that arrives while the overlay is up hides it and is not played itself.
    if (m_bVisible) {
        Show(false);
        return;
    }
    const CKtvVariant* pTier = request.GetType() == CKtvVariant::Type::MAP ? dbread::Find(request, "tier") : nullptr;
    // A missing or non-numeric tier becomes -1 and is refused just below.
    const int64_t llTier = dbread::IsNumber(pTier) ? dbread::Int64(pTier) : -1;
    if (llTier < 0 || !CanPlayTier(static_cast<int>(llTier))) {
        Refuse();
        return;
    }
    m_nTier = static_cast<int32_t>(llTier);
    const auto coordinate = [&request](const char* pszKey) { return FiniteOr(dbread::Find(request, pszKey), 0.0f); };
    // Must come before the spin is built, since BuildFastPhase places its first token at this
    // time.
    m_fIntroDuration = ReadIntroDuration();
    if (!PrepareAndStartJumbotronSpinAnimations(true)) {
        Refuse();
        return;
    }
    StartIntro(coordinate("x"), coordinate("y"));
    if (m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(true);
    m_bVisible = true;
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_SHOWN, CKtvVariant());
}

// Takes the time of the last key in the intro's original tweens as its length. If that cannot be
// read, the present value stays: 900 at first, later the one read last.
float CZentrix21TokenWinAnimation::ReadIntroDuration() const
{
    CKtvVariant tweens;
    const libzarn::ITweenAnimation* pTween = m_pSet->introFly.pTweenAnimation;
    if (!pTween || !m_pSet->introFly.pTweenAnimation->GetOriginalTweensDef(tweens) || !dbread::IsVector(&tweens) ||
        tweens.AsVector().empty() || !tweens.AsVector().back())
        return m_fIntroDuration;
    return FiniteOr(dbread::Find(*tweens.AsVector().back(), "time"), m_fIntroDuration);
}

// Moves the intro's first child to the given point and plays the intro from frame 0. Without a
// tween animation it does nothing, and the spin still begins after m_fIntroDuration.
void CZentrix21TokenWinAnimation::StartIntro(float fX, float fY)
{
    CTweenAnimatedHelperObject& intro = m_pSet->introFly;
    if (!intro.pTweenAnimation)
        return;
    CKtvVariant tweens;
    if (intro.pTweenAnimation->GetOriginalTweensDef(tweens))
        intro.pTweenAnimation->ReplaceTweensFromDef(tweens);
    const libzarn::TRect<int>& viewport = m_pStage->GetViewport();
    const int nWidth = viewport.GetWidth();
    const int nHeight = viewport.GetHeight();
    // The sizes are divisors below, so an empty viewport skips the placement but not the
    // animation.
    if (intro.pObject && intro.pObject->GetChildrenCount() > 0 && nWidth > 0 && nHeight > 0) {
        const std::shared_ptr<libzarn::IDisplayObject> spChild = intro.pObject->GetChildAt(0);
        if (spChild && spChild->GetLayoutParams()) {
            libzarn::CLayoutParams params(*spChild->GetLayoutParams());
            // Margins are fractions of the viewport: x = 500 with the default delta of -4.68 and a
            // width of 1000 gives 495.32 / 1000 = 0.49532.
            params.m_fMarginValueLeft = (fX + m_fLilHexDeltaX) / static_cast<float>(nWidth);
            params.m_fMarginValueTop = (fY + m_fLilHexDeltaY) / static_cast<float>(nHeight);
            params.m_bRelativeMarginsChanged = true;
            spChild->SetLayoutParams(params);
            spChild->RequestLayout();
        }
    }
    if (intro.pAnimation) {
        intro.pAnimation->ShowFrame(0);
        intro.pAnimation->Play(true);
    }
    if (intro.pObject)
        intro.pObject->SetVisible(true);
}

bool CZentrix21TokenWinAnimation::Show(bool bShow)
{
    if (bShow || !m_bVisible || !m_pStage)
        return false;
    CKtvStageLock lock(m_pStage);
    if (m_pSet) {
        if (m_pSet->spContainer)
            m_pSet->spContainer->SetVisible(false);
        // Covers the four spin animations; the intro is not among these indices and goes out of
        // sight with the container.
        for (int i = 0; i < 4; ++i)
            StopAndRewind(*Animation(i), true);
        if (m_pSet->pTierText)
            m_pSet->pTierText->SetVisible(false);
        if (m_pSet->pGlowImage)
            m_pSet->pGlowImage->SetVisible(false);
    }
    m_bVisible = false;
    m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_ZENTRIX21_TOKEN_WIN_ANIMATION_HIDDEN, CKtvVariant());
    return false;
}

// Ends the overlay when the spin is over. Returns 0 for a stop it handled and -1 for anything
// else; the glow and the tier text stopping does not end the overlay.
int CZentrix21TokenWinAnimation::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant&)
{
    if (nMessageId != libzarn::ZRM_ANIMATION_STOPPED || !pSender || !m_bVisible || !m_pSet)
        return -1;
    const auto playing = [](const CTweenAnimatedHelperObject& object) {
        return object.pAnimation && object.pAnimation->IsPlaying();
    };
    if (pSender == m_pSet->introFly.pObject) {
        CKtvStageLock lock(m_pStage);
        pSender->SetVisible(false);
        return 0;
    }
    if (pSender == m_pSet->metal.pObject) {
        // The two jumbotrons may stop at different times, so the first to stop leaves the overlay
        // up and the second one hides it.
        if (!playing(m_pSet->diamond))
            Show(false);
        return 0;
    }
    if (pSender == m_pSet->diamond.pObject) {
        if (!playing(m_pSet->metal))
            Show(false);
        return 0;
    }
    return -1;
}

// Remembers where each spin animation stands so that OnOrientationChanged can resume it on the new
// stage's objects. The intro is hidden without being saved, so it does not resume after the turn.
void CZentrix21TokenWinAnimation::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pSet)
        return;
    StopAndRewind(m_pSet->introFly, true);
    for (int i = 0; i < 4; ++i) {
        CTweenAnimatedHelperObject& object = *Animation(i);
        // Both values must be read before StopAndRewind, which stops the animation and returns it
        // to frame 0.
        m_saved[i].bPlaying = object.pAnimation && object.pAnimation->IsPlaying();
        m_saved[i].nFrame = object.pAnimation ? object.pAnimation->GetCurrentFrame() : 0;
        StopAndRewind(object, false);
    }
    if (m_pSet->spContainer)
        m_pSet->spContainer->SetVisible(false);
}

void CZentrix21TokenWinAnimation::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Stored even when null or when the overlay is hidden, so the next Start works on the current
    // stage.
    m_pStage = pStage;
    if (!m_bVisible || !pStage)
        return;
    AssignObjects(pStage);
    if (!m_pSet->spContainer)
        return;
    // The new stage has its own animation objects, so the timeline is built and installed again
    // before a frame is restored. The tokens are drawn anew, but the spin duration is kept. False
    // means that the loop below does the playing.
    PrepareAndStartJumbotronSpinAnimations(false);
    m_pSet->spContainer->SetVisible(true);
    for (int i = 0; i < 4; ++i) {
        CTweenAnimatedHelperObject& object = *Animation(i);
        if (!object.pAnimation)
            continue;
        object.pAnimation->ShowFrame(m_saved[i].nFrame < 0 ? 0 : m_saved[i].nFrame);
        // Animations that had already stopped get their frame back but are not restarted.
        if (m_saved[i].bPlaying) {
            if (object.pObject)
                object.pObject->SetVisible(true);
            object.pAnimation->Play(true);
        }
    }
}

} // namespace ktvpokerlib
