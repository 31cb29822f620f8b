/*
 * Finds the legend's objects on a stage by id, keeps them in one set per stage and paints them
 * from two flags, m_bVisible and m_bExpanded. Create has to succeed first, as it records the
 * container id from which the other ids are made. AssignObjects picks the set for the current
 * stage, and SetupUIByExpandedStatus then brings it in line with m_bExpanded; showing and a turn
 * of the device run both in that order, a click only the second. The flags belong to the view and
 * not to a set, so an open legend stays open across stages.
 */
#include "client/lobby/gamesSelector/pages/mttGames/schedule/CLobbyGamesSelectorMttScheduleLegendView.h"

#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvVariant.h"

using LegendView = CLobbyGamesSelectorMttScheduleLegendView;

namespace {

void SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    if (spObject)
        spObject->SetVisible(bVisible);
}

} // namespace

LegendView::CLobbyGamesSelectorMttScheduleLegendView() = default;
LegendView::~CLobbyGamesSelectorMttScheduleLegendView() = default;

bool LegendView::Create(const std::shared_ptr<libzarn::IDisplayObject>& container, CKtvObject*)
{
    if (!container || !container->GetStage())
        return false;
    const char* pszId = container->GetID();
    if (!pszId || !*pszId)
        return false;
    m_strContainerId = pszId;
    libzarn::IStage* pStage = container->GetStage();
    ktvpokerlib::CKtvStageLock lock(pStage);
    AssignObjects(pStage);
    m_pStage = pStage;
    return true;
}

std::shared_ptr<libzarn::IDisplayObject> LegendView::FindUnder(libzarn::IStage* pStage, const std::string& strId,
                                                               libzarn::IDisplayObject* pParent) const
{
    if (!pParent)
        return pStage->GetDisplayObjectPtr(strId);
    return pStage->GetDisplayObjectPtr(TKtvString<char>(strId.c_str()), pParent);
}

void LegendView::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapObjectsSets[pStage];
    // A set is reused only if its container was found, so a stage that did not have it yet is
    // searched again at the next call.
    if (upSet && upSet->spContainer) {
        m_pCurrentSet = upSet.get();
        return;
    }
    upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    m_pCurrentSet = &set;
    set.spContainer = FindUnder(pStage, m_strContainerId, m_pParentView);
    // The set without a container stays current with null members, which is why later code tests
    // each object before using it.
    if (!set.spContainer)
        return;
    libzarn::IDisplayObject* pContainer = set.spContainer.get();
    set.spExpandedViewContainer = FindUnder(pStage, m_strContainerId + "ExpandedViewContainer", pContainer);
    set.spClosedViewContainer = FindUnder(pStage, m_strContainerId + "ClosedViewContainer", pContainer);
    set.spButtonExpand = FindUnder(pStage, m_strContainerId + "ButtonExpand", pContainer);
    set.spExpandedIndicator = FindUnder(pStage, m_strContainerId + "ExpandedIndicator", pContainer);
    if (set.spExpandedIndicator)
        set.pExpandedIndicatorImage = static_cast<libzarn::IImage*>(
            set.spExpandedIndicator->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
    // pExpandedIndicatorImage is borrowed from spExpandedIndicator, so both are kept or both are
    // empty.
    if (!set.pExpandedIndicatorImage)
        set.spExpandedIndicator.reset();
    set.spIndicatorJpPko = FindUnder(pStage, m_strContainerId + "IndicatorJpPko", pContainer);
}

bool LegendView::IsJpPkoShown()
{
    const auto spConfig = ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    CKtvVariant value;
    // A missing table, a missing key and a value that is not a bool all mean hidden.
    return spConfig && spConfig->GetValue(SHOW_JP_PKO_CONFIG_KEY, value) &&
           value.GetType() == CKtvVariant::Type::BOOL && value.AsBool();
}

void LegendView::SetupUIByExpandedStatus()
{
    if (!m_pCurrentSet)
        return;
    if (m_pCurrentSet->spIndicatorJpPko)
        m_pCurrentSet->spIndicatorJpPko->SetVisible(IsJpPkoShown());
    SetVisible(m_pCurrentSet->spExpandedViewContainer, m_bExpanded);
    SetVisible(m_pCurrentSet->spClosedViewContainer, !m_bExpanded);
    if (m_pCurrentSet->pExpandedIndicatorImage)
        m_pCurrentSet->pExpandedIndicatorImage->SetFlipTextureV(!m_bExpanded);
}

bool LegendView::Show(bool bShow)
{
    // m_bVisible starts out false, so Show(false) right after Create returns false and does not
    // touch the container.
    if (!m_pStage || !m_pCurrentSet || bShow == m_bVisible)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    if (bShow) {
        // Looked up again because a turn while hidden only changes m_pStage, and m_pCurrentSet may
        // still belong to the former stage.
        AssignObjects(m_pStage);
        SetupUIByExpandedStatus();
        SetVisible(m_pCurrentSet->spContainer, true);
    } else {
        SetVisible(m_pCurrentSet->spContainer, false);
        m_bExpanded = false;
    }
    m_bVisible = bShow;
    return true;
}

int LegendView::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant&)
{
    if (!m_bVisible || nId != ZRM_LCLICK_END || !pSender || !m_pCurrentSet || !m_pCurrentSet->spButtonExpand ||
        pSender != m_pCurrentSet->spButtonExpand.get())
        return MESSAGE_PASSED_ON;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    m_bExpanded = !m_bExpanded;
    SetupUIByExpandedStatus();
    return MESSAGE_CONSUMED;
}

void LegendView::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    // m_bVisible stays true here, since OnOrientationChanged reads it to decide whether to show
    // the container on the new stage.
    if (!m_bVisible || !m_pCurrentSet)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    SetVisible(m_pCurrentSet->spContainer, false);
}

void LegendView::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    AssignObjects(m_pStage);
    SetupUIByExpandedStatus();
    SetVisible(m_pCurrentSet->spContainer, true);
}
