/*
 * Turns a player's all-in equity into a clip value and a fill colour, and writes both to objects
 * found below the seat's root. ReadConfigurationValues supplies the colours, shared by all
 * instances, and the tween time; UpdateLabel picks the entry for the shown street and passes the
 * result to ApplyAtOnce or StartTween. m_fLastEquity decides between the two: while it is negative
 * no value has been shown, so the next one appears without movement. One tween object is reused
 * from update to update and given up on hiding.
 */
#include "pokerlib/table/variants/vortan20/player/CVortan20TablePlayerEquityBoxCtrl.h"

#include <cstdlib>
#include <string>

#include "framework/animation/CTween.h"
#include "framework/animation/CTweenTransitions.h"
#include "framework/animation/IJuggler.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/stage/IStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/app/CKtvPokerLibApp.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/state/CKtvPokerTableDataPlayerState.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

// Holds the colours as configured; KindColor adds the opaque alpha when it reads them.
std::map<int32_t, uint32_t> CVortan20TablePlayerEquityBoxCtrl::ms_mapVortanLabelColors;
std::mutex CVortan20TablePlayerEquityBoxCtrl::ms_mutexVortanColors;
std::atomic<bool> CVortan20TablePlayerEquityBoxCtrl::ms_bVortanColorsFilled{false};

namespace {

constexpr const char* kClipProperty = "clipAreaRight";
constexpr int64_t kOneFrameThresholdMs = 15;
constexpr int kDefaultFrameRate = 60;

// Gives null when the root, the key or a string value is missing. UpdateLabel draws nothing
// without the clip group, while a missing fill only skips the tint.
std::shared_ptr<libzarn::IDisplayObject> BelowRoot(libzarn::IDisplayObject* pRoot, const CKtvVariant& layout,
                                                   const char* pszKey)
{
    const CKtvVariant* pPattern = dbread::Find(layout, pszKey);
    if (!pRoot || !pPattern || pPattern->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPattern->AsString());
}

} // namespace

CVortan20TablePlayerEquityBoxCtrl::CVortan20TablePlayerEquityBoxCtrl(IKtvPokerTable* pTable)
    : CKtvPokerTablePlayerEquityBox(pTable)
{
}

CVortan20TablePlayerEquityBoxCtrl::~CVortan20TablePlayerEquityBoxCtrl()
{
    // The juggler shares ownership of the tween, which can therefore outlive this object; its
    // completion callback holds no pointer to this.
    FinishRunningTween();
}

std::unique_ptr<CKtvPokerTablePlayerEquityBox::__SPlayerDisplayObjectsSet__>
CVortan20TablePlayerEquityBoxCtrl::CreatePlayerDisplayObjectsSet()
{
    return std::make_unique<__SVortan20DisplayObjectsSet__>();
}

void CVortan20TablePlayerEquityBoxCtrl::AssignAdditionalObjects(__SPlayerDisplayObjectsSet__& set,
                                                                const CKtvVariant& layout)
{
    auto* pSet = dynamic_cast<__SVortan20DisplayObjectsSet__*>(&set);
    if (!pSet)
        return;
    pSet->m_spProgressClipGroup = BelowRoot(set.m_spRoot.get(), layout, "progressClipGroup");
    pSet->m_spProgressFill = BelowRoot(set.m_spRoot.get(), layout, "progressFill");
}

void CVortan20TablePlayerEquityBoxCtrl::ReadConfigurationValues(const CKtvVariant& config)
{
    CKtvPokerTablePlayerEquityBox::ReadConfigurationValues(config);
    {
        std::lock_guard<std::mutex> lock(ms_mutexVortanColors);
        const CKtvVariant* pColors = dbread::Find(config, "colors");
        // The first configuration with at least one numeric colour wins; later ones leave the map
        // alone. Keys are kind numbers as text, so "3" is stored under 3.
        if (ms_mapVortanLabelColors.empty() && dbread::IsMap(pColors)) {
            for (const auto& [strKey, spValue] : pColors->AsMap())
                if (dbread::IsNumber(spValue.get()))
                    ms_mapVortanLabelColors[std::atoi(strKey.c_str())] = dbread::UInt(spValue.get());
            // Filled once: from now on the map is only read, without the lock.
            ms_bVortanColorsFilled.store(!ms_mapVortanLabelColors.empty(), std::memory_order_release);
        }
    }
    // Without a numeric value the present time stays, at first kDefaultTweenMs. A missing app
    // counts as no frame-rate limit.
    if (const CKtvVariant* pTime = dbread::Find(config, "timeTweenEquityChange"); dbread::IsNumber(pTime)) {
        CKtvPokerLibApp* pApp = CKtvPokerLibApp::GetPokerLibApp();
        m_nTweenEquityChangeTime = TweenTimeFor(dbread::Int64(pTime), pApp ? pApp->GetAppFPSLimit() : 0);
    }
}

int64_t CVortan20TablePlayerEquityBoxCtrl::TweenTimeFor(int64_t llConfiguredMs, int nFrameRateLimit)
{
    if (llConfiguredMs > kOneFrameThresholdMs)
        return llConfiguredMs;
    // The result is cut to whole milliseconds: a configured 10 with a limit of 30 gives 33, and
    // with no limit 1000 / 60 gives 16. A configured 16 is above the threshold and is returned as
    // it is.
    return static_cast<int64_t>(1000.0 / (nFrameRateLimit > 0 ? nFrameRateLimit : kDefaultFrameRate));
}

uint32_t CVortan20TablePlayerEquityBoxCtrl::KindColor(int32_t nKind)
{
    auto find = [nKind] {
        const auto it = ms_mapVortanLabelColors.find(nKind);
        // A stored 0x0000FF00 comes back as 0xFF00FF00.
        return it == ms_mapVortanLabelColors.end() ? DEFAULT_BACKGROUND_COLOR : (it->second | 0xFF000000u);
    };
    // The acquire load pairs with the release store after filling, so a thread that sees true also
    // sees the whole map. Until then the lookup needs the mutex, because another thread may be
    // inserting.
    if (ms_bVortanColorsFilled.load(std::memory_order_acquire))
        return find();
    std::lock_guard<std::mutex> lock(ms_mutexVortanColors);
    return find();
}

void CVortan20TablePlayerEquityBoxCtrl::ResetClassWideColorsForTests()
{
    std::lock_guard<std::mutex> lock(ms_mutexVortanColors);
    // The flag drops before the map is emptied, so KindColor calls that start later go through the
    // mutex. It does not hold back a call already past the flag, so no box may be looking up
    // colours during the reset.
    ms_bVortanColorsFilled.store(false, std::memory_order_release);
    ms_mapVortanLabelColors.clear();
}

void CVortan20TablePlayerEquityBoxCtrl::FinishRunningTween()
{
    if (m_pEquityTween && !m_pEquityTween->IsComplete())
        m_pEquityTween->FinishTweenManually();
}

void CVortan20TablePlayerEquityBoxCtrl::UpdateLabel()
{
    // The table's street is taken once per request, with 4 shown as 3. This comes before the
    // checks below, so the request is used up even when nothing can be drawn.
    if (m_bStreetFromTable) {
        const int32_t nStreet = TableStreet();
        m_nShownStreet = nStreet == 4 ? 3 : nStreet;
        m_bStreetFromTable = false;
    }
    // Every set of this box is made by CreatePlayerDisplayObjectsSet.
    auto* pSet = static_cast<__SVortan20DisplayObjectsSet__*>(m_pSet);
    if (!m_spPlayer || !pSet || !pSet->m_spProgressClipGroup)
        return;
    const std::shared_ptr<CKtvPokerTableDataPlayerState::EquityEntry> spEntry =
        m_spPlayer->GetAllInEquityForStreet(m_nShownStreet);
    // With no entry for the street, the bar and m_fLastEquity stay as they were.
    if (!spEntry)
        return;
    const float fEquity = spEntry->first;
    const uint32_t uColor = KindColor(spEntry->second);
    // The clip is the share cut off: an equity of 75 gives 0.25, 100 gives 0 and 0 gives 1.
    const float fClip = 1.0f - fEquity / 100.0f;
    // An earlier tween must not go on moving the same property once the new value is set.
    FinishRunningTween();
    // From a fresh box, 40 is applied at once (clip 0.6), a following 65 is tweened to 0.35, and a
    // second 65 is applied at once. That last path still updates the colour when only the kind has
    // changed.
    if (m_fLastEquity >= 0.0f && m_fLastEquity != fEquity)
        StartTween(*pSet, fClip, uColor);
    else
        ApplyAtOnce(*pSet, fClip, uColor);
    // Records the target as soon as the tween starts, so the next update compares with it and not
    // with the position on screen.
    m_fLastEquity = fEquity;
}

void CVortan20TablePlayerEquityBoxCtrl::ApplyAtOnce(__SVortan20DisplayObjectsSet__& set, float fClip, uint32_t uColor)
{
    // Relies on UpdateLabel having checked the clip group; the fill may be null.
    set.m_spProgressClipGroup->SetPropertyValue(kClipProperty, CKtvVariant(fClip));
    if (set.m_spProgressFill)
        set.m_spProgressFill->SetColor(libzarn::SColor(uColor));
}

void CVortan20TablePlayerEquityBoxCtrl::StartTween(__SVortan20DisplayObjectsSet__& set, float fClip, uint32_t uColor)
{
    libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
    libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
    // Without a stage, window or juggler nothing would advance a tween, so the value is set
    // directly.
    if (!pJuggler) {
        ApplyAtOnce(set, fClip, uColor);
        return;
    }
    const std::string strLinear(libzarn::CTweenTransitions::LINEAR.c_str());
    if (!m_pEquityTween)
        m_pEquityTween = std::make_shared<libzarn::CTween>(set.m_spProgressClipGroup, m_nTweenEquityChangeTime, strLinear);
    else
        m_pEquityTween->Reset(set.m_spProgressClipGroup, m_nTweenEquityChangeTime, strLinear);
    m_pEquityTween->Animate(kClipProperty, CKtvVariant(fClip));
    // The juggler completes tweens on the render thread: the tint is made under the stage's lock there.
    std::weak_ptr<libzarn::IDisplayObject> wpFill = set.m_spProgressFill;
    libzarn::IStage* pStage = m_pStage;
    // The colour changes only on completion, so the fill keeps its former tint while the bar
    // moves. The lambda captures the stage and colour by value and the fill weakly, so it neither
    // needs this box nor keeps the fill alive.
    m_pEquityTween->RegisterCompleteCallback(
        [wpFill, pStage, uColor](const CKtvVariant&) {
            std::shared_ptr<libzarn::IDisplayObject> spFill = wpFill.lock();
            if (!spFill)
                return;
            CKtvStageLock lock(pStage);
            spFill->SetColor(libzarn::SColor(uColor));
        },
        CKtvVariant());
    m_pEquityTween->SetWriteLock(pStage);
    // Added last, since the render thread may run the tween from here on and needs its target,
    // callback and lock in place.
    pJuggler->Add(m_pEquityTween);
}

bool CVortan20TablePlayerEquityBoxCtrl::Show(bool bShow)
{
    const bool bChanged = CKtvPokerTablePlayerEquityBox::Show(bShow);
    if (bShow || !bChanged)
        return bChanged;
    // Unlike the other paths, hiding does not finish the tween but takes it out of the juggler and
    // marks it dropped. The next change of value then creates a new one.
    if (m_pEquityTween) {
        libzarn::IWindow* pWindow = m_pStage ? m_pStage->GetWindowDevice() : nullptr;
        if (libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr)
            pJuggler->Remove(m_pEquityTween);
        m_pEquityTween->SetDropped(true);
        m_pEquityTween.reset();
    }
    // A negative value makes the first equity after the next showing appear without a tween.
    m_fLastEquity = -1.0f;
    if (auto* pSet = dynamic_cast<__SVortan20DisplayObjectsSet__*>(m_pSet); pSet && pSet->m_spProgressClipGroup)
        pSet->m_spProgressClipGroup->SetPropertyValue(kClipProperty, CKtvVariant(0.0f));
    return bChanged;
}

void CVortan20TablePlayerEquityBoxCtrl::OnBeforeOrientationChanged(Orientation eOrientation)
{
    // The tween works on the clip group of the layout used so far, so it ends before the base
    // class handles the change.
    FinishRunningTween();
    CKtvPokerTablePlayerEquityBox::OnBeforeOrientationChanged(eOrientation);
}

} // namespace ktvpokerlib
