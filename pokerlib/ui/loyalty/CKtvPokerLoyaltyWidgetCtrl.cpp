/*
 * Drives a loyalty badge: level text, circular progress, multiplier and disabled cover inside one
 * container, which is found by its id on the stage. Setters store a value, skip unchanged ones and
 * push the rest to the display objects through the Update methods. Because the values live in the
 * controller, they can be written again to another stage's objects after an orientation change.
 * They come from callers, from the container's tag or, in the automatic modes, from the loyalty
 * table. Create has to succeed before the widget can be shown, and a click on the visible
 * container posts the message that asks for the brief info.
 */
#include "pokerlib/ui/loyalty/CKtvPokerLoyaltyWidgetCtrl.h"

#include <cmath>
#include <cstdio>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/IKtvPokerAppDB.h"
#include "pokerlib/db/tables/achievements/IKtvPokerDBLoyaltyFrTable.h"
#include "pokerlib/displayobject/bars/CCircleProgressBar.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/loyalty/CKtvLoyaltyProgress.h"
#include "pokerlib/ui/loyalty/LoyaltyViewHelpers.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

using loyaltyview::SetVisible;

// Without a database no table is queried. The automatic updates then have no source, and
// CalculateCurrentLevel and CalculateCurrentProgess return without changing anything.
CKtvPokerLoyaltyWidgetCtrl::CKtvPokerLoyaltyWidgetCtrl()
    : m_spDatabase(CKtvPokerLibApplicationFactory::GetAppDatabase())
{
    if (m_spDatabase)
        m_pLoyaltyTable = QueryAppDBTable<IKtvPokerDBLoyaltyFrTable>(*m_spDatabase);
}

CKtvPokerLoyaltyWidgetCtrl::~CKtvPokerLoyaltyWidgetCtrl() = default;

// The container must be on a stage and have a non-empty id: AssignObjects finds it again by that
// id on each stage, and child ids are built from it.
bool CKtvPokerLoyaltyWidgetCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                         CKtvObject* pDefinitions)
{
    if (!container || !container->GetStage() || !container->GetID() || !*container->GetID())
        return false;
    CKtvVariant variables;
    // The presence of this map is what switches on the 2026 look. It is read before AssignObjects
    // because the container's tag may set a level at once, and that already uses the texture
    // prefix and the colours.
    if (pDefinitions && pDefinitions->GetParameter("loyalty2026Variables", variables) &&
        variables.GetType() == CKtvVariant::Type::MAP) {
        m_bLoyalty2026 = true;
        const CKtvVariant* pPrefix = dbread::Find(variables, "iconWidgetTexturePrefix");
        if (pPrefix && pPrefix->GetType() == CKtvVariant::Type::STRING)
            m_strIconWidgetTexturePrefix = dbread::String(pPrefix);
        const CKtvVariant* pColors = dbread::Find(variables, "colorsLoyaltyWidget");
        // An unreadable colour is replaced by a default instead of being skipped, so that entry n
        // - 1 still belongs to level n.
        for (size_t i = 0; i < dbread::VectorSize(pColors); ++i)
            m_vecColors.push_back(dbread::UInt(dbread::At(*pColors, i), 0xFFFFFFFFu));
    }
    m_strContainerId = container->GetID();
    m_pStage = container->GetStage();
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    if (!m_pDisplayObjectsSet || !m_pDisplayObjectsSet->spContainer)
        return false;
    // The layout's own state is the starting point. If the container is already visible, a later
    // Show(true) counts as no change and returns false.
    m_bVisible = m_pDisplayObjectsSet->spContainer->GetVisible();
    return true;
}

// The id is tried first: container "badge" with suffix "ProgressBar" gives "badgeProgressBar". If
// that finds nothing, the container is searched by pattern. bInside decides whether the container
// is handed to the id lookup as well.
std::shared_ptr<libzarn::IDisplayObject> CKtvPokerLoyaltyWidgetCtrl::Child(libzarn::IStage* pStage,
                                                                          libzarn::IDisplayObject* pContainer,
                                                                          const char* pszSuffix,
                                                                          const char* pszPattern, bool bInside)
{
    const std::string strId = std::string(m_strContainerId.c_str()) + pszSuffix;
    std::shared_ptr<libzarn::IDisplayObject> spChild = loyaltyview::ById(pStage, strId, bInside ? pContainer : nullptr);
    return spChild ? spChild : loyaltyview::ByPattern(pContainer, pszPattern);
}

// Children are optional. A missing one, or one of the wrong type after a cast, stays null, and the
// Update methods have to allow for that.
void CKtvPokerLoyaltyWidgetCtrl::BindChildren(libzarn::IStage* pStage, SDisplayObjectsSet& set)
{
    libzarn::IDisplayObject* pContainer = set.spContainer.get();
    set.spWidgetBackground =
        std::dynamic_pointer_cast<libzarn::CImage>(Child(pStage, pContainer, "WidgetBackground", "widgetBackground", true));
    set.spProgressContainer = Child(pStage, pContainer, "ProgressContainer", "progressContainer", false);
    set.spProgressBar =
        std::dynamic_pointer_cast<CCircleProgressBar>(Child(pStage, pContainer, "ProgressBar", "progressBar", true));
    set.spTextLoyaltyLevel = Child(pStage, pContainer, "TextLoyaltyLevel", "textLevel", false);
    // An object that is not a text field is dropped here, so later text updates never reach it.
    if (!loyaltyview::IsTextField(set.spTextLoyaltyLevel))
        set.spTextLoyaltyLevel.reset();
    set.spMultiplierContainer = Child(pStage, pContainer, "MultiplierContainer", "multiplierContainer", false);
    set.spImageMultiplier = Child(pStage, pContainer, "ImageMultiplier", "imageMultiplier", false);
    set.spTextMultiplierValue = Child(pStage, pContainer, "TextMultiplierValue", "textMultiplierValue", false);
    if (!loyaltyview::IsTextField(set.spTextMultiplierValue))
        set.spTextMultiplierValue.reset();
    set.spImageDisabledCover = Child(pStage, pContainer, "ImageDisabledCover", "imageDisabledCover", false);
}

// Selects the record of the given stage and binds it once; later calls for the same stage stop at
// the container check. If the container is not found the record stays empty and the next call
// tries again. The selected set can therefore be non-null while its container is null.
void CKtvPokerLoyaltyWidgetCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    SDisplayObjectsSet& set = m_sets.Select(pStage);
    m_pDisplayObjectsSet = &set;
    if (set.spContainer)
        return;
    set.spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId.c_str()));
    if (!set.spContainer)
        return;
    // A value set by a caller wins over the layout and is carried to each newly bound stage. Until
    // then the layout's own value is adopted. The enabled state below follows the same rule.
    if (m_bTouchableSet)
        set.spContainer->SetTouchable(m_bTouchable);
    else
        m_bTouchable = set.spContainer->GetTouchable();
    BindChildren(pStage, set);
    if (m_bEnabledSet)
        SetCoverVisible();
    else if (set.spImageDisabledCover)
        m_bEnabled = !set.spImageDisabledCover->GetVisible();
    // Comes last because the setters it calls write straight to the children bound above.
    ApplyTag(set.spContainer->GetTag());
}

// Lets a layout configure the widget through its container's tag. Absent keys and values of the
// wrong type leave the current setting alone.
void CKtvPokerLoyaltyWidgetCtrl::ApplyTag(const CKtvVariant& tag)
{
    auto flag = [&](const char* pszKey, void (CKtvPokerLoyaltyWidgetCtrl::*pfnSetter)(bool)) {
        const CKtvVariant* pValue = dbread::Find(tag, pszKey);
        if (pValue && pValue->GetType() == CKtvVariant::Type::BOOL)
            (this->*pfnSetter)(pValue->AsBool());
    };
    // Order matters: automatic progress is calculated at once only if progress is shown, so the
    // visibility flag is applied first.
    flag("showProgress", &CKtvPokerLoyaltyWidgetCtrl::SetProgressVisibility);
    flag("automaticLevelUpdate", &CKtvPokerLoyaltyWidgetCtrl::SetAutomaticLevelUpdate);
    flag("automaticProgressUpdate", &CKtvPokerLoyaltyWidgetCtrl::SetAutomaticProgressUpdate);
    flag("showMultiplier", &CKtvPokerLoyaltyWidgetCtrl::SetMultiplierVisibility);
    if (const CKtvVariant* pMultiplier = dbread::Find(tag, "setMultiplierValue"); dbread::IsNumber(pMultiplier))
        SetMultiplerValue(static_cast<float>(dbread::Double(pMultiplier)));
    // Applied after the automatic flag, so a level given in the tag replaces the one just
    // calculated, until the next automatic update.
    if (const CKtvVariant* pLevel = dbread::Find(tag, "setLoyaltyLevel"); dbread::IsNumber(pLevel))
        SetLevelValue(dbread::Int(pLevel));
}

void CKtvPokerLoyaltyWidgetCtrl::SetCoverVisible()
{
    if (m_pDisplayObjectsSet)
        SetVisible(m_pDisplayObjectsSet->spImageDisabledCover, !m_bEnabled);
}

libzarn::IDisplayObject* CKtvPokerLoyaltyWidgetCtrl::GetContainerDisplayObject()
{
    return m_pDisplayObjectsSet ? m_pDisplayObjectsSet->spContainer.get() : nullptr;
}

// The first call goes through even if the value equals the current one, because it also marks the
// state as chosen by a caller. AssignObjects relies on that mark.
void CKtvPokerLoyaltyWidgetCtrl::SetTouchable(bool bTouchable)
{
    if (m_bTouchableSet && bTouchable == m_bTouchable)
        return;
    m_bTouchable = bTouchable;
    m_bTouchableSet = true;
    CKtvStageLock lock(m_pStage);
    if (libzarn::IDisplayObject* pContainer = GetContainerDisplayObject())
        pContainer->SetTouchable(bTouchable);
}

// Disabling both blocks touches and shows the cover; enabling reverses both. A touch state set
// separately is overwritten when this changes.
void CKtvPokerLoyaltyWidgetCtrl::SetEnabled(bool bEnabled)
{
    if (m_bEnabledSet && bEnabled == m_bEnabled)
        return;
    m_bEnabled = bEnabled;
    m_bEnabledSet = true;
    CKtvStageLock lock(m_pStage);
    SetTouchable(bEnabled);
    SetCoverVisible();
}

void CKtvPokerLoyaltyWidgetCtrl::EnableDepthBufferRendering(bool bEnabled)
{
    if (bEnabled == m_bDepthTestEnabled)
        return;
    m_bDepthTestEnabled = bEnabled;
    CKtvStageLock lock(m_pStage);
    UpdateDepthBufferEnabledStatus(GetContainerDisplayObject());
}

void CKtvPokerLoyaltyWidgetCtrl::SetPosZ(int nPosZ)
{
    if (nPosZ == m_nPosZ)
        return;
    m_nPosZ = nPosZ;
    // The counter has to restart at the new base before the walk, since it still holds the value
    // reached by the previous one.
    m_nNextPosZ = nPosZ;
    CKtvStageLock lock(m_pStage);
    RecalculatePosZForChildren(GetContainerDisplayObject());
}

// Negative levels count as 0. An unchanged level returns before any display work.
void CKtvPokerLoyaltyWidgetCtrl::SetLevelValue(int nLevel)
{
    nLevel = nLevel < 0 ? 0 : nLevel;
    if (nLevel == m_nLevel)
        return;
    m_nLevel = nLevel;
    CKtvStageLock lock(m_pStage);
    UpdateLoyaltyLevel();
}

void CKtvPokerLoyaltyWidgetCtrl::SetProgressValue(float fProgress)
{
    // NaN fails every comparison: it reads as no progress.
    const float fClamped = fProgress > 1.0f ? 1.0f : (fProgress > 0.0f ? fProgress : 0.0f);
    if (fClamped == m_fProgress)
        return;
    // The value is kept even while progress is hidden, and a later refresh with progress shown
    // writes it to the bar.
    m_fProgress = fClamped;
    CKtvStageLock lock(m_pStage);
    UpdateLoyaltyProgress();
}

void CKtvPokerLoyaltyWidgetCtrl::SetProgressVisibility(bool bShow)
{
    if (bShow == m_bShowProgress)
        return;
    m_bShowProgress = bShow;
    CKtvStageLock lock(m_pStage);
    UpdateProgressVisibility();
}

// Kept as whole tenths, cut rather than rounded: 1.57 becomes 15 and is shown as 1.5. Integers
// make the unchanged check exact.
void CKtvPokerLoyaltyWidgetCtrl::SetMultiplerValue(float fMultiplier)
{
    const double dTenths = std::trunc(static_cast<double>(fMultiplier) * 10.0);
    // NaN and negative values fail the first comparison and become 0. The upper limit keeps the
    // cast within int32_t range.
    const int32_t nTenths = dTenths > 0.0 ? (dTenths < 1e9 ? static_cast<int32_t>(dTenths) : 1000000000) : 0;
    if (nTenths == m_nMultiplierTenths)
        return;
    m_nMultiplierTenths = nTenths;
    CKtvStageLock lock(m_pStage);
    UpdateMultiplier();
    // A change to or from 0 can hide or show the container when zero multipliers are hidden.
    UpdateMultiplierVisibility();
}

void CKtvPokerLoyaltyWidgetCtrl::SetMultiplierVisibility(bool bShow)
{
    if (bShow == m_bShowMultiplier)
        return;
    m_bShowMultiplier = bShow;
    CKtvStageLock lock(m_pStage);
    UpdateMultiplierVisibility();
    // UpdateMultiplier does nothing while the multiplier is hidden, so a value changed in the
    // meantime reaches the text here.
    UpdateMultiplier();
}

void CKtvPokerLoyaltyWidgetCtrl::SetHideZeroMultiplierVisibility(bool bHide)
{
    if (bHide == m_bHideZeroMultiplier)
        return;
    m_bHideZeroMultiplier = bHide;
    CKtvStageLock lock(m_pStage);
    UpdateMultiplierVisibility();
}

// Switching the mode off keeps the last level on screen. Switching it on reads the table at once
// instead of waiting for the next update message.
void CKtvPokerLoyaltyWidgetCtrl::SetAutomaticLevelUpdate(bool bAutomatic)
{
    if (bAutomatic == m_bAutomaticLevelUpdate)
        return;
    m_bAutomaticLevelUpdate = bAutomatic;
    if (!bAutomatic)
        return;
    CKtvStageLock lock(m_pStage);
    CalculateCurrentLevel();
    UpdateLoyaltyLevel();
}

void CKtvPokerLoyaltyWidgetCtrl::SetAutomaticProgressUpdate(bool bAutomatic)
{
    if (bAutomatic == m_bAutomaticProgressUpdate)
        return;
    m_bAutomaticProgressUpdate = bAutomatic;
    // With progress hidden only the flag is stored; Show calculates the value later.
    if (!bAutomatic || !m_bShowProgress)
        return;
    CKtvStageLock lock(m_pStage);
    CalculateCurrentProgess();
    UpdateLoyaltyProgress();
}

// Stored as a copy and sent along with the message that a click posts.
void CKtvPokerLoyaltyWidgetCtrl::SetClickMessageParameter(const CKtvVariant& parameter)
{
    m_varClickMessageParameter.CopyFrom(parameter);
}

// Whole values lose the decimal: 15 gives 1.5, while 20 gives 2.
TKtvString<char> CKtvPokerLoyaltyWidgetCtrl::MultiplierText(int nTenths)
{
    char szText[32];
    if (nTenths % 10 != 0)
        std::snprintf(szText, sizeof(szText), "%.1f", static_cast<double>(nTenths) / 10.0);
    else
        std::snprintf(szText, sizeof(szText), "%d", nTenths / 10);
    return TKtvString<char>(szText);
}

void CKtvPokerLoyaltyWidgetCtrl::UpdateLoyaltyLevel()
{
    if (!m_pDisplayObjectsSet || !m_pDisplayObjectsSet->spContainer)
        return;
    loyaltyview::SetText(m_pDisplayObjectsSet->spTextLoyaltyLevel.get(),
                         loyaltyview::Localized(LEVEL_LANG_ID, {std::to_string(m_nLevel)}));
    // The multiplier's colour belongs to the level: a new level recolours it.
    UpdateMultiplier();
    // Only the 2026 look changes the background, using a texture named by the prefix followed by
    // the level number. If no such texture is found, the previous one stays.
    if (!m_bLoyalty2026 || !m_pDisplayObjectsSet->spWidgetBackground || m_strIconWidgetTexturePrefix.empty())
        return;
    const TKtvString<char> strTexture(
        (std::string(m_strIconWidgetTexturePrefix.c_str()) + std::to_string(m_nLevel)).c_str());
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CAssetsManager* pAssets = pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
    if (std::shared_ptr<libzarn::ITexture> spTexture = pAssets ? pAssets->GetTexture(strTexture) : nullptr)
        m_pDisplayObjectsSet->spWidgetBackground->SetTexture(spTexture);
}

void CKtvPokerLoyaltyWidgetCtrl::UpdateLoyaltyProgress()
{
    if (m_bShowProgress && m_pDisplayObjectsSet && m_pDisplayObjectsSet->spProgressBar)
        m_pDisplayObjectsSet->spProgressBar->SetProgressRatio(m_fProgress);
}

void CKtvPokerLoyaltyWidgetCtrl::UpdateProgressVisibility()
{
    if (m_pDisplayObjectsSet)
        SetVisible(m_pDisplayObjectsSet->spProgressContainer, m_bShowProgress);
}

void CKtvPokerLoyaltyWidgetCtrl::UpdateMultiplier()
{
    if (!m_bShowMultiplier || !m_pDisplayObjectsSet)
        return;
    loyaltyview::SetText(m_pDisplayObjectsSet->spTextMultiplierValue.get(), MultiplierText(m_nMultiplierTenths));
    // Colours are listed from level 1, so level 3 takes entry 2. Level 0 and levels past the end
    // of the list keep the colour they have.
    if (m_bLoyalty2026 && m_pDisplayObjectsSet->spImageMultiplier && m_nLevel >= 1 &&
        static_cast<size_t>(m_nLevel) <= m_vecColors.size())
        m_pDisplayObjectsSet->spImageMultiplier->SetColor(libzarn::SColor(m_vecColors[m_nLevel - 1]));
}

// The container shows only if the multiplier is switched on and, when zeros are to be hidden, at
// least one tenth: with hiding on, 0 disappears and 0.1 stays.
void CKtvPokerLoyaltyWidgetCtrl::UpdateMultiplierVisibility()
{
    if (m_pDisplayObjectsSet)
        SetVisible(m_pDisplayObjectsSet->spMultiplierContainer,
                   m_bShowMultiplier && (!m_bHideZeroMultiplier || m_nMultiplierTenths > 0));
}

// Walks the whole subtree but sets the flag only on images and text fields; other objects are just
// passed through to reach their children.
void CKtvPokerLoyaltyWidgetCtrl::UpdateDepthBufferEnabledStatus(libzarn::IDisplayObject* pObject)
{
    if (!pObject)
        return;
    if (pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE) ||
        pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
        pObject->SetDepthTestEnabled(m_bDepthTestEnabled);
    for (int i = 0; i < pObject->GetChildrenCount(); ++i)
        UpdateDepthBufferEnabledStatus(pObject->GetChildAt(i).get());
}

// Numbers images and text fields in drawing-tree order, parent before children, so each gets its
// own depth: a base of 5 gives 5, 6, 7. A base of 0 is not counted up and gives 0 to them all.
// Counting stops at INT32_MAX to avoid overflow. The caller sets m_nNextPosZ first.
void CKtvPokerLoyaltyWidgetCtrl::RecalculatePosZForChildren(libzarn::IDisplayObject* pObject)
{
    if (!pObject)
        return;
    if (pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE) ||
        pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD)) {
        pObject->SetPosZ(m_nNextPosZ);
        if (m_nNextPosZ != 0 && m_nNextPosZ < INT32_MAX)
            ++m_nNextPosZ;
    }
    for (int i = 0; i < pObject->GetChildrenCount(); ++i)
        RecalculatePosZForChildren(pObject->GetChildAt(i).get());
}

// An inactive loyalty table leaves the last level as it is.
void CKtvPokerLoyaltyWidgetCtrl::CalculateCurrentLevel()
{
    if (!m_pLoyaltyTable || !m_pLoyaltyTable->IsActive())
        return;
    int nLevel = m_pLoyaltyTable->GetCurrentLevel();
    if (m_bLoyalty2026) {
        const int nRetained = m_pLoyaltyTable->GetRetainedLevel();
        // In the 2026 look the higher of the two levels counts: current 3 with 5 retained shows 5.
        nLevel = nRetained > nLevel ? nRetained : nLevel;
    }
    SetLevelValue(nLevel);
}

void CKtvPokerLoyaltyWidgetCtrl::CalculateCurrentProgess()
{
    CKtvVariant data;
    if (!m_pLoyaltyTable || !m_pLoyaltyTable->IsActive() || !m_pLoyaltyTable->GetLoyaltyData(data))
        return;
    // If no progress can be derived from the record, the last value stays on the bar.
    if (std::optional<float> progress = CKtvLoyaltyProgress::WidgetProgress(data))
        SetProgressValue(*progress);
}

// Writes the stored values without regard to whether they changed, which newly bound objects need.
// The multiplier's text is covered through UpdateLoyaltyLevel, but its visibility is not, so
// OnOrientationChanged adds that itself.
void CKtvPokerLoyaltyWidgetCtrl::RefreshAll()
{
    UpdateLoyaltyLevel();
    UpdateProgressVisibility();
    UpdateLoyaltyProgress();
}

// Returns true only if the visibility really changed. Showing is refused while the loyalty table
// is inactive; hiding is still possible then.
bool CKtvPokerLoyaltyWidgetCtrl::Show(bool bShow)
{
    if (!m_pStage || !m_pDisplayObjectsSet || bShow == m_bVisible)
        return false;
    CKtvStageLock lock(m_pStage);
    if (bShow && m_pLoyaltyTable && !m_pLoyaltyTable->IsActive())
        return false;
    if (bShow) {
        // The stage may have changed while the widget was hidden, so its objects are bound before
        // anything is written to them.
        AssignObjects(m_pStage);
        if (m_bAutomaticLevelUpdate)
            CalculateCurrentLevel();
        if (m_bAutomaticProgressUpdate)
            CalculateCurrentProgess();
        RefreshAll();
    }
    // The container is shown last, after its contents are up to date.
    SetVisible(m_pDisplayObjectsSet->spContainer, bShow);
    m_bVisible = bShow;
    return true;
}

// A hidden widget ignores messages, because Show recalculates the automatic values anyway.
// Messages with a target are taken only for a finished click on the container itself. Those
// without a target are handled and still passed on for other receivers.
int CKtvPokerLoyaltyWidgetCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (!m_bVisible || !m_pDisplayObjectsSet || !m_pDisplayObjectsSet->spContainer)
        return MESSAGE_PASSED_ON;
    if (pTarget) {
        if (nId != libzarn::ZRM_LCLICK_END || pTarget != m_pDisplayObjectsSet->spContainer.get())
            return MESSAGE_PASSED_ON;
        m_pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_LOYALTY_BRIEF_INFO_SHOW, m_varClickMessageParameter);
        return MESSAGE_CONSUMED;
    }
    if (nId == libzarn::ZRM_LANGUAGE_CHANGED) {
        CKtvStageLock lock(m_pStage);
        UpdateLoyaltyLevel();
    } else if (nId == ZRM_KTVPOKERLIB_LOYALTY_UPDATED) {
        CKtvStageLock lock(m_pStage);
        if (m_bAutomaticProgressUpdate) {
            CalculateCurrentProgess();
            // Written again explicitly, because the setter behind the calculation returns early
            // when the value is unchanged.
            UpdateLoyaltyProgress();
        }
        if (m_bAutomaticLevelUpdate) {
            CalculateCurrentLevel();
            UpdateLoyaltyLevel();
        }
    }
    return MESSAGE_PASSED_ON;
}

// Hides only the display object and leaves m_bVisible set; OnOrientationChanged uses that flag to
// know that the widget must come back.
void CKtvPokerLoyaltyWidgetCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pDisplayObjectsSet)
        return;
    CKtvStageLock lock(m_pStage);
    SetVisible(m_pDisplayObjectsSet->spContainer, false);
}

void CKtvPokerLoyaltyWidgetCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    // Stored even for a hidden widget, so that the next Show binds to the new stage.
    m_pStage = pStage;
    if (!m_bVisible || !m_pStage)
        return;
    CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    RefreshAll();
    // The new stage's objects still have their layout defaults, so each stored setting not covered
    // by RefreshAll is applied one by one from here on.
    UpdateMultiplierVisibility();
    UpdateMultiplier();
    SetCoverVisible();
    libzarn::IDisplayObject* pContainer = GetContainerDisplayObject();
    if (!pContainer)
        return;
    // Restarting from the base gives the new objects the same depths as before; without it the
    // numbering would go on from the previous walk.
    m_nNextPosZ = m_nPosZ;
    RecalculatePosZForChildren(pContainer);
    UpdateDepthBufferEnabledStatus(pContainer);
    pContainer->SetTouchable(m_bTouchable);
    // Made visible only after all settings are in place, which undoes the hiding done before the
    // orientation change.
    pContainer->SetVisible(true);
}

} // namespace ktvpokerlib
