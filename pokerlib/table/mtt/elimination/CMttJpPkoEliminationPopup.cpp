/*
 * Shows one elimination as a text popup that closes on a timer or a click. Create only reads the
 * configuration; ShowEliminationData builds the layout for the current stage when first needed,
 * fills the text, starts the timer and posts that data is shown. Both ways of closing run through
 * Show(false), which posts the closed message. Over an orientation change the popup is hidden but
 * still counts as shown, and it returns on the new stage for the time it has left.
 */
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationPopup.h"

#include <algorithm>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/mtt/elimination/CMttJpPkoEliminationItem.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

namespace {

int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

} // namespace

bool CMttJpPkoEliminationPopup::Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions)
{
    if (!spContainer || !pDefinitions || !spContainer->GetStage())
        return false;
    m_spParentContainer = spContainer;
    m_pDefinitions = pDefinitions;
    m_pStage = spContainer->GetStage();
    CKtvVariant config;
    // The configuration is optional: without it the defaults stay and Create still succeeds.
    if (pDefinitions->GetParameter(CONFIG_ID, config) && dbread::IsMap(&config)) {
        const Str strPrefix = dbread::String(dbread::Find(config, "defPrefixPopup"));
        if (!strPrefix.empty())
            m_strDefPrefix = strPrefix;
        // Clamped while still signed, because a negative value such as −5 would turn into a huge
        // unsigned time; here it becomes 0.
        if (const CKtvVariant* pTime = dbread::Find(config, "timeVisibility"); dbread::IsNumber(pTime))
            m_nTimeVisibility = static_cast<uint64_t>(std::clamp<int64_t>(dbread::Int64(pTime), 0,
                                                                          static_cast<int64_t>(MAX_TIME_VISIBILITY)));
    }
    return true;
}

void CMttJpPkoEliminationPopup::SetParentContainer(const ObjectPtr& spParent)
{
    if (spParent)
        m_spParentContainer = spParent;
}

bool CMttJpPkoEliminationPopup::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage)
        return false;
    // Objects are kept per stage, so a stage seen before is only selected again and its layout is
    // not built twice.
    if (__SDisplayObjectsSet__* pSet = m_sets.Find(pStage); pSet && pSet->spRoot) {
        m_sets.Select(pStage);
        return true;
    }
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CDisplayObjectsCreator* pCreator = pBoss ? pBoss->GetDisplayObjectsCreator() : nullptr;
    CKtvVariant layout;
    const Str strName =
        m_strDefPrefix + (nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? "Landscape" : "Portrait");
    if (!pCreator || !m_pDefinitions || !m_spParentContainer || !m_pDefinitions->GetParameter(strName, layout) ||
        !dbread::IsMap(&layout) || layout.AsMap().empty())
        return false;
    ObjectPtr spRoot = pCreator->CreateDisplayObjectFromDefWithChildren(layout);
    if (!spRoot)
        return false;
    // Taken from the first root built and then kept. The text field is looked up by this id in
    // every layout, so the landscape and portrait definitions have to share it.
    if (m_strPopupId.empty() && spRoot->GetID())
        m_strPopupId = spRoot->GetID();
    // Hidden before it joins the container, so that it does not appear with its text still unset.
    spRoot->SetVisible(false);
    m_spParentContainer->AddChild(spRoot, true);
    __SDisplayObjectsSet__& set = m_sets.Select(pStage);
    set.spRoot = spRoot;
    // Looked up through the stage, hence after AddChild. A layout without the field leaves spText
    // null, and DisplayData then writes nothing.
    set.spText = std::dynamic_pointer_cast<libzarn::CTextField>(
        pStage->GetDisplayObjectPtr(std::string((m_strPopupId + "TextElimination").c_str())));
    return true;
}

bool CMttJpPkoEliminationPopup::ShowEliminationData(const CKtvVariant& item)
{
    // A refusal while another item is shown posts nothing, since that item's own close will move
    // the sequence on.
    if (m_bShown)
        return false;
    CKtvStageLock lock(m_pStage);
    // An item it cannot show still moves the sequence on.
    if (!dbread::IsMap(&item) || item.AsMap().empty() || !AssignObjects(m_pStage, DeviceOrientation())) {
        Post(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_POPUP_CLOSED);
        return false;
    }
    // Stored before DisplayData, which reads the item from the member.
    m_varElimination = item;
    DisplayData();
    m_bShown = true;
    // The visibility time is in seconds and the timer in milliseconds: 5 becomes 5000.
    ArmTimer(static_cast<int64_t>(m_nTimeVisibility) * 1000);
    m_sets.Current()->spRoot->SetVisible(true);
    m_nShownAt = CDateTimeUtil::GetTimestamp();
    Post(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_POPUP_DATA);
    return true;
}

void CMttJpPkoEliminationPopup::DisplayData()
{
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    if (!pSet || !pSet->spText)
        return;
    const CKtvVariant* pValue = dbread::Find(m_varElimination, "value");
    // An item without a numeric "value" still gets its text, with the amount left empty.
    const Str strAmount = dbread::IsNumber(pValue) ? CMttJpPkoEliminationItem::FormatAmount(dbread::Int64(pValue)) : Str();
    pSet->spText->SetText(
        CMttJpPkoEliminationItem::Compose(CMttJpPkoEliminationItem::KEY_ELIMINATION, m_varElimination, strAmount));
}

void CMttJpPkoEliminationPopup::ClearDisplayObjects()
{
    if (__SDisplayObjectsSet__* pSet = m_sets.Current(); pSet && pSet->spText)
        pSet->spText->SetText("");
}

void CMttJpPkoEliminationPopup::ArmTimer(int64_t llMs)
{
    m_llArmedMs = llMs;
    if (__SDisplayObjectsSet__* pSet = m_sets.Current(); pSet && pSet->spRoot)
        pSet->spRoot->SetTimer(llMs, false);
}

bool CMttJpPkoEliminationPopup::Show(bool bShow)
{
    if (bShow || !m_bShown)
        return false;
    CKtvStageLock lock(m_pStage);
    // Cleared first, so that a timer or click message arriving afterwards finds the popup closed
    // and cannot post the close twice.
    m_bShown = false;
    ClearDisplayObjects();
    ArmTimer(0);
    if (__SDisplayObjectsSet__* pSet = m_sets.Current())
        pSet->spRoot->SetVisible(false);
    Post(ZRM_KTVPOKERLIB_JPPKO_ELIMINATION_POPUP_CLOSED);
    m_varElimination = CKtvVariant();
    return true;
}

int CMttJpPkoEliminationPopup::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& /*payload*/)
{
    __SDisplayObjectsSet__* pSet = m_sets.Current();
    // Only the root's timer and a click on the root close the popup; anything else is left to
    // others with −1.
    if (!m_bShown || !pSet || !pSender || pSender != pSet->spRoot.get() ||
        (nId != libzarn::ZRM_STAGE_TIMER && nId != libzarn::ZRM_LCLICK_END))
        return -1;
    Show(false);
    return 0;
}

void CMttJpPkoEliminationPopup::OnBeforeOrientationChanged(Orientation /*eOrientation*/)
{
    if (!m_bShown)
        return;
    ClearDisplayObjects();
    // Stops the old root's timer, which could otherwise end the popup in the middle of the change.
    // m_bShown stays true so that OnOrientationChanged brings it back.
    ArmTimer(0);
    if (__SDisplayObjectsSet__* pSet = m_sets.Current())
        pSet->spRoot->SetVisible(false);
}

void CMttJpPkoEliminationPopup::OnOrientationChanged(Orientation eOrientation, libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bShown || !AssignObjects(pStage, static_cast<int>(eOrientation)))
        return;
    DisplayData();
    const int64_t llElapsed = CDateTimeUtil::GetTimestamp() - m_nShownAt;
    // With 5 seconds configured and 2 gone, 3 are left and the timer gets 3000. Counting a
    // negative elapsed time as 0 keeps a clock set back from stretching the popup beyond its full
    // time.
    const int64_t llLeft = static_cast<int64_t>(m_nTimeVisibility) - std::max<int64_t>(0, llElapsed);
    if (llLeft <= 0) {
        // The time ran out during the change; closing through Show posts the closed message, so
        // the sequence goes on.
        Show(false);
        return;
    }
    ArmTimer(llLeft * 1000);
    m_sets.Current()->spRoot->SetVisible(true);
}

void CMttJpPkoEliminationPopup::Post(int nId)
{
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, CKtvVariant());
}

} // namespace ktvpokerlib
