/*
 * Turns the state of checkbox buttons, a name box and a preset switch into one filter map and
 * posts it to the stage. Create must come first: it stores the stage and the id prefix by which
 * AssignObjects finds the controls, cached per stage, and the handlers then work through
 * m_pCurrentSet. OnMessage sorts clicks, text changes and toggles into handlers that change the
 * controls, build the filter and post it. Show, the orientation callbacks and
 * SetupUIByExternalFilterData can also go the other way and write a filter into the controls.
 */
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttScheduleFilterView.h"

#include <algorithm>
#include <cstdio>

#include "framework/app/CDevice.h"
#include "framework/base/SColor.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/CEditBox.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/displayobject/controls/CCheckBox2Frame.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using FilterView = CLobbyGamesSelectorMttScheduleFilterView;
using CheckBox = ktvpokerlib::CCheckBox2Frame;

namespace {

// Falls back to 2 when there is no device, so SetupFilterButtons still gets an orientation.
int CurrentOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : 2;
}

void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

} // namespace

FilterView::CLobbyGamesSelectorMttScheduleFilterView() = default;
FilterView::~CLobbyGamesSelectorMttScheduleFilterView() = default;

// The definitions may be null: the setup section then stays empty and the colors keep their
// defaults. True does not mean that the controls were found; Show checks for the root object
// itself.
bool FilterView::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject* pDefinitions)
{
    if (!container || !container->GetStage())
        return false;
    // The id is the prefix of every control name, so an empty one is refused. With the id "Filter"
    // the first buy-in button is looked up as "FilterButtonBuyIn0".
    const char* pszId = container->GetID();
    if (!pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    m_pStage = container->GetStage();
    m_pDefinitions = pDefinitions;
    const CKtvVariant& tag = container->GetTag();
    const TKtvString<char> strSection = dbread::String(dbread::Find(tag, "viewSetupDataDef"));
    m_varSetupSection = CKtvVariant();
    if (pDefinitions && !strSection.empty())
        pDefinitions->GetParameter(strSection, m_varSetupSection);
    // The current color is passed as the fallback, so a definition without this key leaves it
    // unchanged.
    m_clrNameNormal = dbread::UInt(dbread::Find(m_varSetupSection, "colorTourNameFilterColorNormal"), m_clrNameNormal);
    m_clrNameActive = dbread::UInt(dbread::Find(m_varSetupSection, "colorTourNameFilterColorActive"), m_clrNameActive);
    m_bResetFiltersOnHide = dbread::Bool(dbread::Find(tag, "resetFiltersOnHide"));
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    return true;
}

// ---- objects

std::shared_ptr<libzarn::IDisplayObject> FilterView::Find(libzarn::IStage* pStage, const char* pszSuffix) const
{
    return pStage->GetDisplayObjectPtr(m_strContainerId + pszSuffix);
}

// Collects buttons numbered from 0 and stops at the first number that is missing or is not a
// checkbox. With 0, 1 and 3 on the stage the result holds 0 and 1, so the position in the vector
// equals the number in the id.
FilterView::Buttons FilterView::FindSeries(libzarn::IStage* pStage, const char* pszPattern) const
{
    Buttons vec;
    for (int n = 0;; ++n) {
        char szSuffix[64];
        std::snprintf(szSuffix, sizeof(szSuffix), pszPattern, n);
        auto spButton = std::dynamic_pointer_cast<CheckBox>(Find(pStage, szSuffix));
        if (!spButton)
            return vec;
        vec.push_back(std::move(spButton));
    }
}

// Makes m_pCurrentSet point to the controls of the given stage. A null stage leaves the previous
// set current.
void FilterView::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapObjectsSets[pStage];
    // A set counts as complete once its root was found. Without a root the lookup is repeated at
    // the next call, so m_pCurrentSet can be set while spRoot is null and callers have to test
    // both.
    if (upSet && upSet->spRoot) {
        m_pCurrentSet = upSet.get();
        return;
    }
    upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    m_pCurrentSet = &set;
    set.spRoot = Find(pStage, "");
    if (!set.spRoot)
        return;
    set.spExpandedViewContainer = Find(pStage, "ExpandedViewContainer");
    set.spButtonActivateFilter = Find(pStage, "ButtonActivateFilter");
    set.spButtonExpandView = Find(pStage, "ButtonExpandView");
    set.spIndicatorExpandView = Find(pStage, "IndicatorExpandView");
    if (set.spIndicatorExpandView)
        set.pIndicatorImage = static_cast<libzarn::IImage*>(
            set.spIndicatorExpandView->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    // pIndicatorImage is a raw pointer into the object held by spIndicatorExpandView, so the two
    // go together: an indicator without an image interface is dropped.
    if (!set.pIndicatorImage)
        set.spIndicatorExpandView.reset();
    // The flip found at the first lookup stands for the collapsed state; later flips are worked
    // out against it.
    set.bIndicatorInitialFlip = set.pIndicatorImage && set.pIndicatorImage->GetFlipTextureV();
    set.spButtonPresetOn = Find(pStage, "ButtonPresetOn");
    set.spButtonNameSearch = Find(pStage, "ButtonNameSearch");
    set.spInputName = std::dynamic_pointer_cast<libzarn::CEditBox>(Find(pStage, "InputName"));
    set.spNameActivationIndicator = Find(pStage, "TourNameActivationIndicator");
    set.vecBuyInButtons = FindSeries(pStage, "ButtonBuyIn%d");
    set.vecPlayersButtons = FindSeries(pStage, "ButtonPlayers%d");
    set.vecGameTypeButtons = FindSeries(pStage, "ButtonGameType%d");
    set.vecTagButtons = FindSeries(pStage, "ButtonTag%d");
}

// Needs a current set. Any value without a case of its own, SERIES_NONE included, yields the tag
// buttons, so a new series needs a case here.
const FilterView::Buttons* FilterView::SeriesButtons(int nSeries) const
{
    switch (nSeries) {
    case SERIES_BUY_IN:
        return &m_pCurrentSet->vecBuyInButtons;
    case SERIES_PLAYERS:
        return &m_pCurrentSet->vecPlayersButtons;
    case SERIES_GAME_TYPE:
        return &m_pCurrentSet->vecGameTypeButtons;
    default:
        return &m_pCurrentSet->vecTagButtons;
    }
}

// Finds the sender by pointer identity within the current set, so a button of another stage's set
// gives SERIES_NONE. The loop relies on SERIES_NONE being the last enumerator.
int FilterView::SeriesOf(const libzarn::IDisplayObject* pSender) const
{
    for (int nSeries = SERIES_BUY_IN; nSeries < SERIES_NONE; ++nSeries) {
        const Buttons& buttons = *SeriesButtons(nSeries);
        if (std::any_of(buttons.begin(), buttons.end(), [&](const auto& sp) { return sp.get() == pSender; }))
            return nSeries;
    }
    return SERIES_NONE;
}

// ---- shared steps

void FilterView::SetNameIndicatorColor(bool bActive)
{
    if (m_pCurrentSet && m_pCurrentSet->spNameActivationIndicator)
        m_pCurrentSet->spNameActivationIndicator->SetColor(libzarn::SColor(bActive ? m_clrNameActive : m_clrNameNormal));
}

// Writes the stored name to the box and colors the indicator to match. Callers set
// m_strTournamentName first, so that OnNameChanged finds no difference if the new text comes back
// as a change message.
void FilterView::ShowName()
{
    if (m_pCurrentSet && m_pCurrentSet->spInputName)
        m_pCurrentSet->spInputName->SetText(m_strTournamentName);
    SetNameIndicatorColor(!m_strTournamentName.empty());
}

void FilterView::ApplyKeepingName(CKtvVariant* pFilter)
{
    // Applying a filter starts from cleared controls, the name among them; the name is not part of a filter
    // applied from inside the view and stays as typed.
    const TKtvString<char> strName = m_strTournamentName;
    SetupUIByFilterData(pFilter, false);
    m_strTournamentName = strName;
    ShowName();
}

// A value that is not a map, such as a default variant, goes out as an empty map, so the receiver
// gets a map in both cases.
void FilterView::PostFilter(const CKtvVariant& filter)
{
    if (!m_pStage)
        return;
    // No filter is posted as the empty map.
    CKtvVariant payload = dbread::IsMap(&filter) ? CKtvVariant().CopyFrom(filter) : CKtvVariant(CKtvVariant::VariantMap{});
    m_pStage->PostFrameworkMessage(GM_KTVPOKER_MTT_SCHEDULE_FILTER_CHANGED, payload);
}

// The merge has to come before the last two steps, so that the activate button and the posted
// message reflect the same filter, outside keys included.
void FilterView::BuildMergeAndPost(bool bRemember)
{
    CKtvVariant filter;
    BuildFilterVariable(filter, bRemember);
    AddExternalFilterToFilterVariable(filter);
    SetupButtonActivateFilterState(filter);
    PostFilter(filter);
}

void FilterView::SetupButtonActivateFilterState(const CKtvVariant& filter)
{
    if (!m_pCurrentSet || !m_pCurrentSet->spButtonActivateFilter)
        return;
    const bool bSelected =
        IsNonEmptyMap(m_varExternalFilter) || IsNonEmptyMap(filter) || !m_strTournamentName.empty();
    m_pCurrentSet->spButtonActivateFilter->SetSelectedState(bSelected);
    // The button stays clickable while unselected if there is a last applied filter to bring back.
    // With no filter, no name and no last applied filter it is both unselected and disabled.
    m_pCurrentSet->spButtonActivateFilter->SetEnabled(bSelected || IsNonEmptyMap(m_varLastAppliedFilter));
}

// Takes its own stage lock although Show and others call it with one already held, so the code
// relies on these locks being nestable.
bool FilterView::ExpandView(bool bExpand)
{
    if (!m_pCurrentSet || !m_pCurrentSet->spExpandedViewContainer)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    // Both the flag and the real visibility must match before the call is skipped; after a switch
    // of stage the new container may differ from m_bExpanded.
    if (bExpand == m_bExpanded && m_pCurrentSet->spExpandedViewContainer->GetVisible() == bExpand)
        return false;
    m_bExpanded = bExpand;
    m_pCurrentSet->spExpandedViewContainer->SetVisible(bExpand);
    // Expanding inverts the initial flip and collapsing restores it: with an initial flip of true,
    // expanded gives false and collapsed gives true.
    if (m_pCurrentSet->pIndicatorImage)
        m_pCurrentSet->pIndicatorImage->SetFlipTextureV(bExpand != m_pCurrentSet->bIndicatorInitialFlip);
    return true;
}

// Runs its body once per login; the disconnect message clears the flag. Both Show and an outside
// filter call it, and whichever comes first does the clean start.
void FilterView::InitializeSinceLogin()
{
    if (m_bInitializedSinceLogin)
        return;
    m_bInitializedSinceLogin = true;
    m_strTournamentName.clear();
    // In this mode HideUnderLock resets the controls at each hiding, so just the name is cleared
    // here.
    if (m_bResetFiltersOnHide)
        return;
    ResetFilterUI();
    ExpandView(false);
    if (m_pCurrentSet && m_pCurrentSet->spButtonPresetOn) {
        m_pCurrentSet->spButtonPresetOn->SetSelectedState(false);
        m_pCurrentSet->spButtonPresetOn->SetEnabled(false);
    }
}

// ---- showing

bool FilterView::Show(bool bShow)
{
    if (!m_pStage || bShow == m_bVisible)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (bShow) {
        AssignObjects(m_pStage);
        // Leaving before m_bVisible is set lets a later Show(true) try again once the objects
        // exist.
        if (!m_pCurrentSet || !m_pCurrentSet->spRoot)
            return false;
        ShowUnderLock();
    } else {
        HideUnderLock();
    }
    m_bVisible = bShow;
    return true;
}

// Runs under the lock taken by Show, with a current set and root already checked. The root is made
// visible last, after the controls have been filled.
void FilterView::ShowUnderLock()
{
    SetupFilterButtons(CurrentOrientation());
    InitializeSinceLogin();
    if (m_bResetFiltersOnHide)
        m_strTournamentName.clear();
    // The preset is read before the button's enabled state is taken from m_varPresetFilter.
    ReadPreset();
    if (const auto& spPreset = m_pCurrentSet->spButtonPresetOn) {
        spPreset->SetEnabled(IsNonEmptyMap(m_varPresetFilter));
        if (m_bResetFiltersOnHide)
            spPreset->SetSelectedState(false);
    }
    ShowName();
    if (!m_bResetFiltersOnHide) {
        const auto& spActivate = m_pCurrentSet->spButtonActivateFilter;
        const auto& spPreset = m_pCurrentSet->spButtonPresetOn;
        // The last applied filter is put back when the activate button is on and the preset button
        // is not. With the preset on, the buttons are left as they stand.
        if (spActivate && spActivate->GetSelectedState() && !(spPreset && spPreset->GetSelectedState()))
            ApplyKeepingName(&m_varLastAppliedFilter);
        CKtvVariant filter;
        BuildFilterVariable(filter, false);
        AddExternalFilterToFilterVariable(filter);
        if (IsNonEmptyMap(filter)) {
            PostFilter(filter);
            SetupButtonActivateFilterState(filter);
        } else {
            SetupButtonActivateFilterState(m_varLastAppliedFilter);
        }
    }
    m_pCurrentSet->spRoot->SetVisible(true);
}

// Show sets m_bVisible after this returns, so the flag is still true while these steps run.
void FilterView::HideUnderLock()
{
    if (!m_pCurrentSet)
        return;
    SetVisible(m_pCurrentSet->spRoot, false);
    if (m_bResetFiltersOnHide) {
        ResetFilterUI();
        ExpandView(false);
        if (m_pCurrentSet->spButtonActivateFilter)
            m_pCurrentSet->spButtonActivateFilter->SetSelectedState(false);
        m_varLastAppliedFilter = CKtvVariant();
    }
    // The outside filter is dropped at hiding in both modes. One that arrives while the panel is
    // hidden is therefore merged during the next showing and ends with it.
    m_varExternalFilter = CKtvVariant();
    if (m_pCurrentSet->spInputName)
        m_pCurrentSet->spInputName->SetFocusedState(false);
}

// Saves the filter, outside part included, because the turn may bring another stage with other
// controls. OnOrientationChanged writes it into those controls.
void FilterView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pCurrentSet)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    BuildFilterVariable(m_varOrientationFilter, false);
    AddExternalFilterToFilterVariable(m_varOrientationFilter);
    if (m_pCurrentSet->spInputName)
        m_pCurrentSet->spInputName->SetFocusedState(false);
    SetVisible(m_pCurrentSet->spRoot, false);
}

void FilterView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // The stage is stored even while hidden, so the next Show looks up its controls on the right
    // one.
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    if (!m_pCurrentSet || !m_pCurrentSet->spRoot)
        return;
    SetupFilterButtons(static_cast<int>(eOrientation));
    if (m_pCurrentSet->spExpandedViewContainer)
        m_pCurrentSet->spExpandedViewContainer->SetVisible(m_bExpanded);
    if (m_pCurrentSet->pIndicatorImage)
        m_pCurrentSet->pIndicatorImage->SetFlipTextureV(m_bExpanded != m_pCurrentSet->bIndicatorInitialFlip);
    // SetupUIByFilterData takes a filter it may change, so it gets a copy and
    // m_varOrientationFilter is kept.
    CKtvVariant carried = CKtvVariant().CopyFrom(m_varOrientationFilter);
    ApplyKeepingName(&carried);
    BuildMergeAndPost(false);
    m_pCurrentSet->spRoot->SetVisible(true);
}

// ---- outside filter

void FilterView::SetupUIByExternalFilterData(const CKtvVariant* pFilter)
{
    if (!m_pStage)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    SetupFilterButtons(CurrentOrientation());
    // A link that arrives before the first showing since the login is not wiped by that showing's clean start.
    InitializeSinceLogin();
    ResetFilterUI();
    // The buttons take what they can show out of this copy, and the caller's filter stays whole.
    // What is left over becomes m_varExternalFilter.
    CKtvVariant remainder = pFilter ? CKtvVariant().CopyFrom(*pFilter) : CKtvVariant();
    SetupUIByFilterData(&remainder, true);
    // Looked up in the caller's filter and not in the remainder, so the pointer outlives the erase
    // below.
    const CKtvVariant* pTarget = pFilter ? dbread::Find(*pFilter, TARGET_TOURNAMENT_KEY) : nullptr;
    // The tournament's id is shown as the name: it is not passed on a second time.
    if (dbread::IsMap(&remainder))
        remainder.AsMap().erase(TKtvString<char>(TARGET_TOURNAMENT_KEY));
    m_varExternalFilter = IsNonEmptyMap(remainder) ? std::move(remainder) : CKtvVariant();
    if (pTarget) {
        m_strTournamentName = dbread::String(pTarget);
        ShowName();
        if (m_pCurrentSet && m_pCurrentSet->spInputName && !m_strTournamentName.empty())
            m_pCurrentSet->spInputName->SetVisible(true);
    }
    BuildMergeAndPost(true);
}

// ---- messages

int FilterView::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    // Handled ahead of the visibility test, since a disconnect has to clear the login state of a
    // hidden panel as well. It is passed on for other listeners.
    if (nId == ZRM_KTVPOKERLIB_XMPP_USER_DISCONNECTED) {
        m_bInitializedSinceLogin = false;
        m_varLastAppliedFilter = CKtvVariant();
        m_varExternalFilter = CKtvVariant();
        return MESSAGE_PASSED_ON;
    }
    if (!m_bVisible || !m_pCurrentSet || !pSender)
        return MESSAGE_PASSED_ON;
    switch (nId) {
    case ZRM_LCLICK_END:
        return OnClick(pSender);
    case ZRM_EN_CHANGE:
        if (m_pCurrentSet->spInputName && pSender == m_pCurrentSet->spInputName.get())
            OnNameChanged();
        return MESSAGE_PASSED_ON;
    case ZRM_KTVPOKERLIB_TOGGLE_CHANGED:
        if (!m_pCurrentSet->spButtonPresetOn || pSender != m_pCurrentSet->spButtonPresetOn.get())
            return MESSAGE_PASSED_ON;
        OnPresetToggled();
        return MESSAGE_CONSUMED;
    default:
        return MESSAGE_PASSED_ON;
    }
}

// Named buttons are tested first, then the series; a sender that is none of these is passed on.
// OnMessage has already checked the sender and the current set.
int FilterView::OnClick(libzarn::IDisplayObject* pSender)
{
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    if (set.spButtonExpandView && pSender == set.spButtonExpandView.get()) {
        if (set.spExpandedViewContainer)
            ExpandView(!set.spExpandedViewContainer->GetVisible());
        return MESSAGE_CONSUMED;
    }
    if (set.spButtonActivateFilter && pSender == set.spButtonActivateFilter.get()) {
        OnActivateClicked();
        return MESSAGE_CONSUMED;
    }
    if (set.spButtonNameSearch && pSender == set.spButtonNameSearch.get()) {
        OnNameSearchClicked();
        return MESSAGE_CONSUMED;
    }
    const int nSeries = SeriesOf(pSender);
    if (nSeries == SERIES_NONE)
        return MESSAGE_PASSED_ON;
    if (nSeries == SERIES_PLAYERS || nSeries == SERIES_GAME_TYPE)
        ApplyExclusivity(nSeries, pSender);
    CKtvVariant filter;
    BuildFilterVariable(filter, true);
    // Stored before the merge, so the keys of the outside filter do not get into the preset.
    StorePresetFilter(filter);
    AddExternalFilterToFilterVariable(filter);
    SetupButtonActivateFilterState(filter);
    PostFilter(filter);
    return MESSAGE_CONSUMED;
}

// Keeps at least one other visible button off when the clicked one is on. With buttons 0, 1 and 2
// visible and 0 and 1 selected, selecting 2 clears 0; with two visible buttons, selecting one
// clears the other.
void FilterView::ApplyExclusivity(int nSeries, const libzarn::IDisplayObject* pSender)
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (!pSender->GetSelectedState())
        return;
    std::vector<CheckBox*> vecOthers;
    for (const auto& spButton : *SeriesButtons(nSeries)) {
        if (spButton.get() != pSender && spButton->GetVisible())
            vecOthers.push_back(spButton.get());
    }
    // With a single visible button there is no other one to give way.
    if (vecOthers.empty())
        return;
    // The empty test above is needed: all_of is true for an empty list, and front() must not be
    // called on one.
    if (std::all_of(vecOthers.begin(), vecOthers.end(), [](CheckBox* p) { return p->GetSelectedState(); }))
        vecOthers.front()->SetSelectedState(false);
}

// Switches between no filter and the last applied one. The filter is built with bRemember false,
// so that clearing the controls is not recorded as the filter to return to.
void FilterView::OnActivateClicked()
{
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (m_pCurrentSet->spButtonActivateFilter->GetSelectedState()) {
        ResetFilterUI();
        m_varExternalFilter = CKtvVariant();
    } else {
        SetupUIByFilterData(&m_varLastAppliedFilter, false);
    }
    CKtvVariant filter;
    BuildFilterVariable(filter, false);
    SetupButtonActivateFilterState(filter);
    PostFilter(filter);
}

// Shows or hides the name box and clears the name either way. Closing posts a filter built without
// the name; opening posts nothing, as there is no text yet.
void FilterView::OnNameSearchClicked()
{
    const std::shared_ptr<libzarn::CEditBox> spInput = m_pCurrentSet->spInputName;
    if (!spInput)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    const bool bWasVisible = spInput->GetVisible();
    // Cleared before SetText, so a change message caused by the empty text finds an equal name and
    // posts nothing.
    m_strTournamentName.clear();
    spInput->SetText({});
    spInput->SetVisible(!bWasVisible);
    spInput->SetFocusedState(!bWasVisible);
    SetNameIndicatorColor(false);
    if (bWasVisible)
        BuildMergeAndPost(true);
}

void FilterView::OnNameChanged()
{
    const TKtvString<char> strText = m_pCurrentSet->spInputName->GetText();
    SetNameIndicatorColor(!strText.empty());
    // Stops repeated messages for the same text from posting the filter again.
    if (strText == m_strTournamentName)
        return;
    m_strTournamentName = strText;
    BuildMergeAndPost(true);
}

// OnMessage has checked that the preset button exists. Switching on drops the outside filter and
// posts the stored preset itself; switching off resets the controls and posts what they then give,
// merged with any outside filter.
void FilterView::OnPresetToggled()
{
    if (m_pCurrentSet->spButtonPresetOn->GetSelectedState()) {
        SetupUIByFilterData(nullptr, false);
        m_varExternalFilter = CKtvVariant();
        SetupButtonActivateFilterState(m_varPresetFilter);
        PostFilter(m_varPresetFilter);
        return;
    }
    ResetFilterUI();
    BuildMergeAndPost(false);
}
