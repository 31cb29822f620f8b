// The Game Lab view's locations: the static switch between the main view and the section view, the stored last
// location in the user settings, and the moves between sections, sub-sections and pages.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "client/lobby/playerProfile/gameLab/CGameLabAccordionPagesAdapter.h"
#include "client/lobby/playerProfile/gameLab/CGameLabSectionWidgetCtrl.h"
#include "client/lobby/playerProfile/gameLab/CGameLabSubSectionsListAdapter.h"
#include "client/lobby/playerProfile/gameLab/CLobbyPlayerProfileGameLabView.h"
#include "framework/animation/CTween.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CDevice.h"
#include "framework/base/TRect.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/CListView.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"
#include "pokerlib/displayobject/accordion/CGameLabSectionPagesAccordion.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/text/KtvStringUtils.h"

namespace dbread = ktvpokerlib::dbread;
using ktvpokerlib::CKtvStageLock;
using View = CLobbyPlayerProfileGameLabView;

namespace {

// In this file 1 selects slot 0 of the stored margins and zoom scales, and every other value
// selects slot 1.
int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

void SetVisibleIfAny(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

// The array order is left, top, right, bottom, and all margin arrays in this file follow it. The
// changed flag is set before the layout is requested, so that layout can pick up the new values. A
// null object or one without layout params is skipped.
void SetMargins(libzarn::IDisplayObject* pObject, const std::array<float, 4>& margins)
{
    libzarn::CLayoutParams* pParams = pObject ? pObject->GetLayoutParams() : nullptr;
    if (!pParams)
        return;
    pParams->m_fMarginValueLeft = margins[0];
    pParams->m_fMarginValueTop = margins[1];
    pParams->m_fMarginValueRight = margins[2];
    pParams->m_fMarginValueBottom = margins[3];
    pParams->m_bRelativeMarginsChanged = true;
    pObject->RequestLayout();
}

// A key format from the definitions is used only when it converts exactly one integer ("%d" with flags and width
// at most): any other conversion would read an argument that is not there.
bool IsOneIntegerFormat(const TKtvString<char>& strFormat)
{
    // "page_%02d" and "%d%%" pass with one conversion each, as "%%" is not counted. "%s", "%ld"
    // and "%.2d" fail at the first character outside the two lists, "%d_%d" fails on the count,
    // and a lone "%" at the end fails on the terminator.
    int nConversions = 0;
    for (const char* p = strFormat.c_str(); *p; ++p) {
        if (*p != '%')
            continue;
        if (*++p == '%')
            continue;
        // The test of *p is needed because strchr also finds the terminating zero; without it the
        // scan would run past the end of the string.
        while (*p && std::strchr("-+ #0123456789", *p))
            ++p;
        if (!*p || !std::strchr("diuxX", *p))
            return false;
        ++nConversions;
    }
    return nConversions == 1;
}

} // namespace

// Undoes the zoom and the fade but does not touch the visibility, which stays the caller's
// business.
void View::ResetMainViewToDefaultState()
{
    libzarn::IDisplayObject* pMain = m_pCurrentSet ? m_pCurrentSet->pMainView : nullptr;
    if (!pMain)
        return;
    pMain->SetScale(1.0f);
    SetMargins(pMain, m_aStoredMargins[DeviceOrientation() == 1 ? 0 : 1]);
    pMain->SetAlpha(1.0f);
}

// Writes one margin per axis and leaves the other as it was, so callers pass zeroed values. An
// early return writes none of them.
void View::CalculateMainViewTargetMarginsForTransition(libzarn::IDisplayObject* pObject, int nOrientation, float& fLeft,
                                                       float& fTop, float& fRight, float& fBottom)
{
    libzarn::IDisplayObject* pMain = m_pCurrentSet ? m_pCurrentSet->pMainView : nullptr;
    if (!pObject || !pMain || !m_pStage)
        return;
    libzarn::TRect<int> bounds;
    pObject->GetBounds(pMain, bounds);
    const int cx = bounds.left + ((bounds.right - bounds.left) >> 1);
    const int cy = bounds.top + ((bounds.bottom - bounds.top) >> 1);
    const int dx = (pMain->GetWidth() >> 1) - cx;
    const int dy = (pMain->GetHeight() >> 1) - cy;
    const libzarn::TSize<int>& designed = m_pStage->GetLayoutDesignedSizeCalculated();
    const double D = static_cast<double>(nOrientation == 1 ? designed.height : designed.width);
    if (D <= 0.0)
        return;
    const size_t k = nOrientation == 1 ? 0 : 1;
    // The distance between the two centres is scaled by the zoom and turned into a fraction of the
    // designed size. With a main view 1000 wide, a tile centred at 700, zoom 3 and D 1200, dx is
    // -200 and fLeft becomes 600 / 1200 = 0.5; fRight is untouched.
    const auto mx = static_cast<float>(std::abs(static_cast<double>(dx)) * m_adZoomScaleX[k] / D);
    const auto my = static_cast<float>(std::abs(static_cast<double>(dy)) * m_adZoomScaleY[k] / D);
    (dx < 0 ? fLeft : fRight) = mx;
    (dy < 0 ? fTop : fBottom) = my;
}

// True means that a tile of this type exists, not that margins were written: the overload above
// may still return early. On false the outputs are unchanged.
bool View::CalculateMainViewTargetMarginsForTransition(int32_t nSectionType, int nOrientation, float& fLeft, float& fTop,
                                                       float& fRight, float& fBottom)
{
    if (nSectionType <= 0)
        return false;
    for (const auto& upWidget : m_vecWidgets) {
        if (upWidget->GetSectionType() == nSectionType) {
            CalculateMainViewTargetMarginsForTransition(upWidget->GetContainerDisplayObject(), nOrientation, fLeft, fTop,
                                                        fRight, fBottom);
            return true;
        }
    }
    return false;
}

// The accordion on the stored page of the current location (kept within the pages) and, for a section with
// sub-sections, the list.
void View::AttachSectionAdapters()
{
    // The caller must have checked m_pCurrentSet and called CalculateCachedCountValues for the
    // current section and sub-section, since both counts are used here.
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    if (set.spAccordion) {
        set.spAccordion->SetPagesAdapter(m_spAccordionAdapter);
        // The stored page can be out of date: 7 with five pages becomes 4. The inner max keeps the
        // upper bound at 0 when there are no pages, because std::clamp is undefined if the upper
        // bound is below the lower one.
        const int32_t nPage = std::clamp(GetLastVisitedPageIndexFromSettings(-1, -1), 0, std::max(0, m_nPagesCount - 1));
        set.spAccordion->SetCurrentPageIndex(nPage);
    }
    // With a single sub-section there is nothing to choose, so the list gets no data and is not
    // shown.
    if (m_nSubSectionsCount >= 2 && set.pSubSectionsList && m_spListAdapter) {
        set.pSubSectionsList->SetDataProvider(m_spListAdapter);
        set.pSubSectionsList->SetVisible(true);
    }
}

// Brings every object to the end state of a transition at once, with m_nCurrentSection deciding
// which view stays. It is both the fallback when tweens cannot run and the direct way for jumps to
// a location, so it has to set alpha, visibility, buttons and touch cover itself.
void View::SwitchToCurrentSectionViewStatically(int nOrientation)
{
    if (!m_pCurrentSet)
        return;
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    UpdateViewUI();
    if (m_spListAdapter)
        m_spListAdapter->NotifyOrientationChanged(nOrientation);
    if (m_nCurrentSection > 0) {
        AttachSectionAdapters();
        SetVisibleIfAny(set.pSectionCloseButton, true);
        SetVisibleIfAny(set.pHomeButton, true);
        set.pSectionView->SetAlpha(1.0f);
        set.pSectionView->SetVisible(true);
        set.pMainView->SetVisible(false);
        set.pMainView->SetAlpha(0.0f);
        UpdateNavigationControlsVisibility(true);
        const ktvpokerlib::CKtvLifeToken::Weak life = m_life.GetWeak();
        // Placing the main view measures the open section's tile, so it waits until the stage has
        // recalculated its layout. The main view is already hidden by then, and the jump to the
        // zoomed position is not seen.
        m_spLayoutListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED,
                                                             [this, life](libzarn::IEvent*) {
                                                                 life.RunIfAlive([this] {
                                                                     CKtvStageLock lock(m_pStage);
                                                                     PlaceMainViewZoomed();
                                                                 });
                                                             });
        m_pStage->AddEventListener(m_spLayoutListener);
    } else {
        set.pSectionView->SetVisible(false);
        set.pSectionView->SetAlpha(0.0f);
        SetVisibleIfAny(set.pSectionCloseButton, false);
        SetVisibleIfAny(set.pHomeButton, false);
        UpdateNavigationControlsVisibility(false);
        // The main view may still be zoomed on a tile from the earlier switch, so scale and
        // margins go back to their stored values before it is shown.
        set.pMainView->SetScale(1.0f);
        SetMargins(set.pMainView, m_aStoredMargins[nOrientation == 1 ? 0 : 1]);
        set.pMainView->SetAlpha(1.0f);
        set.pMainView->SetVisible(true);
    }
    // The animated paths raise the touch cover; whichever branch ran, it must be down at the end
    // or it would stay over the view.
    SetVisibleIfAny(set.pTouchCover, false);
}

// The hidden main view in its zoomed position on the open section's tile, ready for the way back.
void View::PlaceMainViewZoomed()
{
    // Runs once per registration: the listener is removed before the other checks, so a missing
    // set does not leave it on the stage.
    if (m_spLayoutListener && m_pStage)
        m_pStage->RemoveEventListener(m_spLayoutListener);
    m_spLayoutListener.reset();
    if (!m_pCurrentSet || !m_pCurrentSet->pMainView)
        return;
    const int nOrientation = DeviceOrientation();
    // Zeroed because the calculation fills at most one margin per axis. If no tile matches the
    // section, all four stay 0 and only the scale is applied.
    std::array<float, 4> margins{};
    CalculateMainViewTargetMarginsForTransition(m_nCurrentSection, nOrientation, margins[0], margins[1], margins[2],
                                                margins[3]);
    SetMargins(m_pCurrentSet->pMainView, margins);
    const size_t k = nOrientation == 1 ? 0 : 1;
    m_pCurrentSet->pMainView->SetScaleX(static_cast<float>(m_adZoomScaleX[k]));
    m_pCurrentSet->pMainView->SetScaleY(static_cast<float>(m_adZoomScaleY[k]));
}

// Both buttons are hidden first, so each early return leaves them hidden. With three pages, page 0
// shows only the next button, page 1 both, and page 2 only the previous one.
void View::UpdateNavigationControlsVisibility(bool bShow)
{
    if (!m_pCurrentSet)
        return;
    libzarn::IDisplayObject* pPrev = m_pCurrentSet->pPrevPageButton;
    libzarn::IDisplayObject* pNext = m_pCurrentSet->pNextPageButton;
    SetVisibleIfAny(pPrev, false);
    SetVisibleIfAny(pNext, false);
    if (!bShow || m_nPagesCount < 1)
        return;
    if (const auto& spAccordion = m_pCurrentSet->spAccordion) {
        const int nPage = spAccordion->GetCurrentPageIndex();
        SetVisibleIfAny(pPrev, nPage > 0);
        SetVisibleIfAny(pNext, nPage < m_nPagesCount - 1);
    } else {
        // Without an accordion there is no page index to compare with, so both buttons are shown.
        SetVisibleIfAny(pPrev, true);
        SetVisibleIfAny(pNext, true);
    }
}

// Stored location.

int32_t View::GetCodedSubSectionForSettingsKey(int32_t nSection) const
{
    // A negative section means the current one. Despite the method's name the result holds the
    // section alone, as its low byte read with a sign: 3 stays 3, 200 becomes -56.
    const int32_t s = nSection >= 0 ? nSection : m_nCurrentSection;
    return static_cast<int32_t>(static_cast<int8_t>(s & 0xFF));
}

// Packs the section into the high byte and the sub-section into the low byte of a signed 16-bit
// number; negative arguments stand for the current values. Section 3 with sub-section 2 gives 3 *
// 256 + 2 = 770. Section -1 with sub-section 2 gives 0xFF02, which is -254, so a closed section is
// still recognisable when read back.
int32_t View::GetCodedPageLocationForSettingsKey(int32_t nSection, int32_t nSubSection) const
{
    const int32_t s = nSection >= 0 ? nSection : m_nCurrentSection;
    const int32_t u = nSubSection >= 0 ? nSubSection : m_nCurrentSubSection;
    return static_cast<int32_t>(static_cast<int16_t>(static_cast<uint16_t>((static_cast<uint32_t>(s) << 8) | (u & 0xFF))));
}

// An unfit format gives an empty key, which ReadSetting and WriteSetting take as "no setting". The
// sub-section is then simply not remembered, and the format never reaches KtvFormatString.
TKtvString<char> View::SubSectionKey(int32_t nSection) const
{
    return !IsOneIntegerFormat(m_strSubSectionKeyFormat) ? TKtvString<char>()
                                            : KtvFormatString(m_strSubSectionKeyFormat.c_str(), GetCodedSubSectionForSettingsKey(nSection));
}

// The key depends on section and sub-section together, so each pair remembers its own page.
TKtvString<char> View::PageKey(int32_t nSection, int32_t nSubSection) const
{
    return !IsOneIntegerFormat(m_strPageKeyFormat)
               ? TKtvString<char>()
               : KtvFormatString(m_strPageKeyFormat.c_str(), GetCodedPageLocationForSettingsKey(nSection, nSubSection));
}

// nOut is written only on success. Callers look at the result and supply their own default for a
// missing key, table or value and for one that is not a number.
bool View::ReadSetting(const TKtvString<char>& strKey, int32_t& nOut) const
{
    CKtvVariant value;
    if (strKey.empty() || !m_pSettingsTable || !m_pSettingsTable->GetValue(strKey, value) || !dbread::IsNumber(&value))
        return false;
    nOut = dbread::Int(&value);
    return true;
}

void View::WriteSetting(const TKtvString<char>& strKey, const CKtvVariant& value) const
{
    // Without a key or a table the write is dropped silently, so callers need no check of their
    // own.
    if (strKey.empty() || !m_pSettingsTable)
        return;
    CKtvVariant::VariantMap changes{{strKey, std::make_shared<CKtvVariant>(CKtvVariant().CopyFrom(value))}};
    m_pSettingsTable->UpdateSettings(CKtvVariant(std::move(changes)), false);
}

int32_t View::GetLastVisitedSectionIndexFromSettings() const
{
    int32_t nCoded = 0;
    // The shift undoes the packing and keeps the sign: 770 gives 3, and -254 gives -1, the same
    // answer as for a setting that was never stored. The sub-section in the low byte is dropped
    // here, because it is also kept under its own key for each section.
    return ReadSetting(m_strLastSectionKey, nCoded) ? (nCoded >> 8) : -1;
}

int32_t View::GetLastVisitedSubSectionIndexFromSettings(int32_t nSection) const
{
    int32_t nValue = 0;
    return ReadSetting(SubSectionKey(nSection), nValue) ? nValue : 0;
}

// The value is returned as stored and may lie beyond the present page count; AttachSectionAdapters
// brings it into range.
int32_t View::GetLastVisitedPageIndexFromSettings(int32_t nSection, int32_t nSubSection) const
{
    int32_t nValue = 0;
    return ReadSetting(PageKey(nSection, nSubSection), nValue) ? nValue : 0;
}

// Moves.

void View::OnSectionSelected(const CKtvVariant& payload)
{
    if (!dbread::IsNumber(&payload) || payload.GetType() == CKtvVariant::Type::FLOAT ||
        payload.GetType() == CKtvVariant::Type::DOUBLE)
        return;
    const int32_t nType = dbread::Int(&payload);
    const auto itTile = std::find_if(m_vecWidgets.begin(), m_vecWidgets.end(),
                                     [nType](const auto& upWidget) { return upWidget->GetSectionType() == nType; });
    // A type without a tile is turned away before any sound, state change or write, so an unknown
    // section can never become the stored location.
    if (itTile == m_vecWidgets.end() || nType <= 0 || !m_pCurrentSet)
        return;
    CKtvStageLock lock(m_pStage);
    // Built before anything changes, because whether this tween exists decides between the
    // animated and the static way below.
    const std::shared_ptr<libzarn::CTween> spZoom = MakeZoomIntoTween((*itTile)->GetContainerDisplayObject());
    PlayOnce(m_strEnterSectionSoundId);
    // The order matters: -1 in the next call stands for the current section, so that must be set
    // already, and the counts depend on both the section and the sub-section.
    m_nCurrentSection = nType;
    m_nCurrentSubSection = GetLastVisitedSubSectionIndexFromSettings(-1);
    CalculateCachedCountValues();
    libzarn::IJuggler* pJuggler = GetPollingJuggler();
    if (!spZoom || !pJuggler) {
        // Nothing runs the tweens: the section view takes its place at once.
        SwitchToCurrentSectionViewStatically(DeviceOrientation());
    } else {
        // The cover stays up from here until OnSectionViewFadedIn lowers it. The adapters are
        // attached while the main view still zooms, so the section has its content when the
        // cross-fade begins.
        SetVisibleIfAny(m_pCurrentSet->pTouchCover, true);
        AttachSectionAdapters();
    }
    // Both ways record the location, and the animated one does so before its tween starts. The
    // code fits a short, since the packing yields 16 bits.
    WriteSetting(m_strLastSectionKey, CKtvVariant(static_cast<short>(GetCodedPageLocationForSettingsKey(-1, -1))));
    // The member keeps the tween while it runs; its completion callback starts the cross-fade.
    if (spZoom && pJuggler) {
        m_spMainViewTween = spZoom;
        pJuggler->Add(spZoom);
    }
}

// Transitions.

std::shared_ptr<libzarn::CTween> View::MakeViewTween(libzarn::IDisplayObject* pObject, int32_t nTime,
                                                     size_t nEasing) const
{
    // The tween takes shared ownership of its target, so an object that yields no such pointer
    // gives no tween. Callers must handle null, which they do by switching statically or by going
    // straight to the next step.
    std::shared_ptr<libzarn::IDisplayObject> spTarget = pObject ? pObject->GetSelfDisplayObjectPtr() : nullptr;
    if (!spTarget)
        return nullptr;
    // The time is raised to at least 1, so a zero or negative setting still makes a tween with a
    // positive duration.
    auto spTween = std::make_shared<libzarn::CTween>(spTarget, std::max<int32_t>(nTime, 1),
                                                     std::string(m_astrTransitionNames[nEasing].c_str()));
    // Steps run on the render thread over objects the message thread lays out: they write under the stage lock.
    spTween->SetWriteLock(m_pStage);
    return spTween;
}

// The stage lock comes first, as in the stage's own layout pass, which calls the view's layout listener.
std::function<void(const CKtvVariant&)> View::StepCallback(void (View::*pfnStep)())
{
    const ktvpokerlib::CKtvLifeToken::Weak life = m_life.GetWeak();
    // The stage pointer is captured separately so that the lock can be taken before this is
    // touched; only RunIfAlive may decide whether the view can still be used.
    libzarn::IStage* pStage = m_pStage;
    return [this, life, pStage, pfnStep](const CKtvVariant&) {
        CKtvStageLock lock(pStage);
        life.RunIfAlive([this, pfnStep] {
            // Steps run only while a set exists, which is why the methods passed here dereference
            // m_pCurrentSet without a test.
            if (m_pCurrentSet)
                (this->*pfnStep)();
        });
    };
}

// Animates margins and scale from their present values to the tile. Margins the calculation leaves
// alone have target 0, so an offset left from before is animated away as well. Null is returned
// when the main view gives no tween or has no layout params.
std::shared_ptr<libzarn::CTween> View::MakeZoomIntoTween(libzarn::IDisplayObject* pTile)
{
    libzarn::IDisplayObject* pMain = m_pCurrentSet->pMainView;
    const int nOrientation = DeviceOrientation();
    std::array<float, 4> target{};
    CalculateMainViewTargetMarginsForTransition(pTile, nOrientation, target[0], target[1], target[2], target[3]);
    std::shared_ptr<libzarn::CTween> spTween = MakeViewTween(pMain, m_anTransitionTimes[0], 0);
    const libzarn::CLayoutParams* pParams = pMain->GetLayoutParams();
    if (!spTween || !pParams)
        return nullptr;
    const std::array<float, 4> current{pParams->m_fMarginValueLeft, pParams->m_fMarginValueTop,
                                       pParams->m_fMarginValueRight, pParams->m_fMarginValueBottom};
    // Left, right, top, bottom: only the margins that change move (a NaN margin always does).
    for (const size_t n : {size_t{0}, size_t{2}, size_t{1}, size_t{3}}) {
        if (!(current[n] == target[n]))
            spTween->Animate(MARGIN_PROPERTIES[n], CKtvVariant(target[n]));
    }
    const size_t k = nOrientation == 1 ? 0 : 1;
    spTween->Animate("scalex", CKtvVariant(m_adZoomScaleX[k]));
    spTween->Animate("scaley", CKtvVariant(m_adZoomScaleY[k]));
    // Zoom and fade are chained, not run together: CrossFadeToSectionView starts only once the
    // zoom is complete.
    spTween->RegisterCompleteCallback(StepCallback(&View::CrossFadeToSectionView),
                                      CKtvVariant());
    return spTween;
}

// Fades the main view out and the section view in over the same time. Each tween has its own
// completion step, so neither step may assume that the other has already run.
void View::CrossFadeToSectionView()
{
    libzarn::IJuggler* pJuggler = GetPollingJuggler();
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    m_spMainViewTween = MakeViewTween(set.pMainView, m_anTransitionTimes[2], 1);
    m_spSectionViewTween = MakeViewTween(set.pSectionView, m_anTransitionTimes[2], 2);
    if (!pJuggler || !m_spMainViewTween || !m_spSectionViewTween) {
        // One of the two tweens may have been made; both are dropped so that no half of the pair
        // is left behind before the static switch.
        m_spMainViewTween.reset();
        m_spSectionViewTween.reset();
        SwitchToCurrentSectionViewStatically(DeviceOrientation());
        return;
    }
    m_spMainViewTween->FadeTo(0.0);
    m_spMainViewTween->RegisterCompleteCallback(StepCallback(&View::OnMainViewFadedOut), CKtvVariant());
    m_spSectionViewTween->FadeTo(1.0);
    m_spSectionViewTween->RegisterCompleteCallback(StepCallback(&View::OnSectionViewFadedIn), CKtvVariant());
    // Made visible before its tween is added, as a fade on a hidden view would show nothing.
    set.pSectionView->SetVisible(true);
    pJuggler->Add(m_spMainViewTween);
    pJuggler->Add(m_spSectionViewTween);
}

void View::OnMainViewFadedOut()
{
    m_spMainViewTween.reset();
    m_pCurrentSet->pMainView->SetVisible(false);
}

// Last step of entering a section. Buttons and paging controls appear only now, and the touch
// cover goes down after them.
void View::OnSectionViewFadedIn()
{
    m_spSectionViewTween.reset();
    SetVisibleIfAny(m_pCurrentSet->pSectionCloseButton, true);
    SetVisibleIfAny(m_pCurrentSet->pHomeButton, true);
    SetVisibleIfAny(m_pCurrentSet->pTouchCover, false);
    UpdateNavigationControlsVisibility(true);
}

// The reverse of the zoom: back to the stored margins for the present orientation and to scale 1.
// Unlike the zoom in, all four margins are animated, whether they differ or not.
void View::AnimateMainViewBack(libzarn::CTween& tween) const
{
    const std::array<float, 4>& stored = m_aStoredMargins[DeviceOrientation() == 1 ? 0 : 1];
    // Top, left, right, bottom.
    for (const size_t n : {size_t{1}, size_t{0}, size_t{2}, size_t{3}})
        tween.Animate(MARGIN_PROPERTIES[n], CKtvVariant(stored[n]));
    tween.ScaleTo(1.0);
}

void View::CloseSection()
{
    if (!m_pCurrentSet)
        return;
    CKtvStageLock lock(m_pStage);
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    libzarn::IJuggler* pJuggler = GetPollingJuggler();
    // With m_bAnimationsTogether the one main view tween fades and zooms back, using time 1.
    // Otherwise it only fades, using time 3 like the section view, and OnMainViewFadedIn starts
    // the zoom back as a second tween with time 1.
    m_spMainViewTween = MakeViewTween(set.pMainView, m_anTransitionTimes[m_bAnimationsTogether ? 1 : 3], 4);
    m_spSectionViewTween = MakeViewTween(set.pSectionView, m_anTransitionTimes[3], 5);
    PlayOnce(m_strExitSectionSoundId);
    if (!pJuggler || !m_spMainViewTween || !m_spSectionViewTween) {
        m_spMainViewTween.reset();
        m_spSectionViewTween.reset();
        // Must come before the static switch: it sets m_nCurrentSection to -1, and with the
        // section still open the switch would show the section view again.
        OnSectionViewFadedOut();
        SwitchToCurrentSectionViewStatically(DeviceOrientation());
        return;
    }
    m_spMainViewTween->FadeTo(1.0);
    if (m_bAnimationsTogether)
        AnimateMainViewBack(*m_spMainViewTween);
    m_spMainViewTween->RegisterCompleteCallback(StepCallback(&View::OnMainViewFadedIn), CKtvVariant());
    m_spSectionViewTween->FadeTo(0.0);
    m_spSectionViewTween->RegisterCompleteCallback(StepCallback(&View::OnSectionViewFadedOut), CKtvVariant());
    // The main view has to be visible for its fade to be seen. The section's buttons go at once,
    // and the cover stays up until OnMainViewZoomedBack.
    set.pMainView->SetVisible(true);
    SetVisibleIfAny(set.pSectionCloseButton, false);
    SetVisibleIfAny(set.pHomeButton, false);
    UpdateNavigationControlsVisibility(false);
    SetVisibleIfAny(set.pTouchCover, true);
    pJuggler->Add(m_spMainViewTween);
    pJuggler->Add(m_spSectionViewTween);
}

// The section ends here and not in CloseSection, so its pages and list keep their data while they
// fade out. Without tweens CloseSection calls this directly.
void View::OnSectionViewFadedOut()
{
    m_spSectionViewTween.reset();
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    if (set.pSectionView)
        set.pSectionView->SetVisible(false);
    if (set.spAccordion)
        set.spAccordion->SetPagesAdapter(nullptr);
    if (set.pSubSectionsList) {
        set.pSubSectionsList->SetDataProvider(nullptr);
        set.pSubSectionsList->SetVisible(false);
    }
    // Set before the write below, because -1 in that call stands for the current section. The
    // stored code is then negative and reads back as section -1, so the settings record that no
    // section is open.
    m_nCurrentSection = -1;
    m_nSubSectionsCount = 1;
    m_nPagesCount = 0;
    WriteSetting(m_strLastSectionKey, CKtvVariant(static_cast<short>(GetCodedPageLocationForSettingsKey(-1, -1))));
}

void View::OnMainViewFadedIn()
{
    m_spMainViewTween.reset();
    libzarn::IJuggler* pJuggler = GetPollingJuggler();
    // Only the two-stage way needs another tween. Every path ends in OnMainViewZoomedBack,
    // directly or as the completion step, since that is where the touch cover is lowered.
    if (!m_bAnimationsTogether && pJuggler) {
        m_spMainViewTween = MakeViewTween(m_pCurrentSet->pMainView, m_anTransitionTimes[1], 3);
        if (m_spMainViewTween) {
            AnimateMainViewBack(*m_spMainViewTween);
            m_spMainViewTween->RegisterCompleteCallback(StepCallback(&View::OnMainViewZoomedBack), CKtvVariant());
            pJuggler->Add(m_spMainViewTween);
            return;
        }
    }
    OnMainViewZoomedBack();
}

void View::OnMainViewZoomedBack()
{
    m_spMainViewTween.reset();
    SetVisibleIfAny(m_pCurrentSet->pTouchCover, false);
}

void View::OnSubSectionChosen(const CKtvVariant& payload)
{
    const CKtvVariant* pSelection = dbread::IsMap(&payload) ? dbread::Find(payload, "selection") : nullptr;
    const CKtvVariant* pSection = GetSectionConfiguration(m_nCurrentSection);
    if (!dbread::IsNumber(pSelection) || !pSection)
        return;
    const int32_t nPosition = dbread::Int(pSelection);
    const CKtvVariant* pEntry = SubSectionEntry(*pSection, nPosition);
    const CKtvVariant* pType = dbread::IsMap(pEntry) ? dbread::Find(*pEntry, "type") : nullptr;
    // The list reports a position, while the rest of the view works with sub-section types. An
    // entry at position 1 whose "type" is 4 selects 4; without a numeric "type" the position
    // itself, 1, is used.
    const int32_t nSubSection = dbread::IsNumber(pType) ? dbread::Int(pType) : nPosition;
    // Choosing the open sub-section again ends here, with no sound, no write and no reset of the
    // page.
    if (nSubSection == m_nCurrentSubSection)
        return;
    CKtvStageLock lock(m_pStage);
    // The adapter is taken off while the sub-section and the counts change, and
    // AttachSectionAdapters puts it back on the page stored for the new pair. The accordion thus
    // never works with the old adapter state and the new counts.
    if (m_pCurrentSet->spAccordion)
        m_pCurrentSet->spAccordion->SetPagesAdapter(nullptr);
    m_nCurrentSubSection = nSubSection;
    CalculateCachedCountValues();
    if (m_pCurrentSet->spAccordion) {
        AttachSectionAdapters();
        UpdateNavigationControlsVisibility(true);
    }
    if (m_spListAdapter)
        m_spListAdapter->NotifyObserversOnChanged();
    PlayOnce(m_strSubSectionChangeSoundId);
    // Two records are kept: the sub-section under the section's own key, for the next visit to
    // that section, and the packed location that says where the view was last.
    WriteSetting(SubSectionKey(-1), CKtvVariant(static_cast<int>(m_nCurrentSubSection)));
    WriteSetting(m_strLastSectionKey, CKtvVariant(static_cast<short>(GetCodedPageLocationForSettingsKey(-1, -1))));
}

// There is no range check here; UpdateNavigationControlsVisibility hides the button that would
// lead past either end. Storing the new page is left to OnAccordionPageChanged.
void View::BrowsePage(int nStep)
{
    CKtvStageLock lock(m_pStage);
    if (const auto& spAccordion = m_pCurrentSet->spAccordion)
        spAccordion->BrowseToPage(spAccordion->GetCurrentPageIndex() + nStep,
                                  ktvpokerlib::IGameLabSectionPagesAccordion::ANIMATION_PAGE_CHANGE_BY_SWIPE);
}

void View::OnAccordionPageChanged(const CKtvVariant& payload)
{
    if (m_pSettingsTable) {
        // The packed location holds no page, so the page goes under its own key below, and only if
        // the payload is a whole number and not a bool. Any other payload still refreshes the
        // paging buttons.
        WriteSetting(m_strLastSectionKey, CKtvVariant(static_cast<int>(GetCodedPageLocationForSettingsKey(-1, -1))));
        const CKtvVariant::Type eType = payload.GetType();
        if (dbread::IsNumber(&payload) && eType != CKtvVariant::Type::FLOAT && eType != CKtvVariant::Type::DOUBLE &&
            eType != CKtvVariant::Type::BOOL)
            WriteSetting(PageKey(-1, -1), payload);
    }
    CKtvStageLock lock(m_pStage);
    UpdateNavigationControlsVisibility(true);
}

// Passes the page on through the settings: it is written here, and AttachSectionAdapters reads it
// back and clamps it when the switch below attaches the accordion. The writes therefore have to
// come before the switch.
void View::ShowOrSelectSpecificSectionAndPage(int32_t nSection, int32_t nSubSection, int32_t nPageIndex)
{
    if (!m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    WriteSetting(m_strLastSectionKey, CKtvVariant(static_cast<int>(GetCodedPageLocationForSettingsKey(nSection, nSubSection))));
    WriteSetting(PageKey(nSection, nSubSection), CKtvVariant(static_cast<int>(nPageIndex)));
    // The location is already stored at this point, so a hidden view only needs to be shown, and
    // the current section is left unchanged here.
    if (!m_bVisible) {
        Show(true);
        return;
    }
    // Detached before section and counts change, for the same reason as in OnSubSectionChosen; the
    // static switch attaches it again if a section is open.
    if (m_pCurrentSet && m_pCurrentSet->spAccordion)
        m_pCurrentSet->spAccordion->SetPagesAdapter(nullptr);
    m_nCurrentSection = nSection;
    m_nCurrentSubSection = nSubSection;
    CalculateCachedCountValues();
    UpdateViewUI();
    SwitchToCurrentSectionViewStatically(DeviceOrientation());
    UpdateNavigationControlsVisibility(true);
}

void View::OnOpenRequest(const CKtvVariant& payload)
{
    const int32_t nLast = GetLastVisitedSectionIndexFromSettings();
    const int32_t nSubSection = GetLastVisitedSubSectionIndexFromSettings(-1);
    const CKtvVariant* pType = dbread::IsMap(&payload) ? dbread::Find(payload, "sectionType") : nullptr;
    // A payload that names no section, or names the one visited last, leads to the stored location
    // on page 0. If the last section was 3, a payload with sectionType 4, sectionSubType 1 and
    // pageNo 2 goes to exactly that place instead.
    if (!dbread::IsNumber(pType) || dbread::Int(pType) == nLast) {
        ShowOrSelectSpecificSectionAndPage(nLast, nSubSection, 0);
        return;
    }
    ShowOrSelectSpecificSectionAndPage(dbread::Int(pType), dbread::Int(dbread::Find(payload, "sectionSubType")),
                                       dbread::Int(dbread::Find(payload, "pageNo")));
}
