// The flip seat's equity box: objects found by the landscape children patterns
// below its container, the label text and tint written under the stage lock.

#include "client/games/tumblo/CKtvTumbloPlayerEquityBoxCtrl.h"

#include <cmath>

#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerEquityBox.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "shared/variant/CKtvObject.h"

namespace ketra_tumblo {

namespace dbread = ktvpokerlib::dbread;

namespace {

// Shows one seat's equity as text with a tinted label inside a container found by id on the stage.
// Create takes the stage, the container id and the child patterns from the definitions; nothing
// can be shown before it succeeds. ShowValue then drives the box: on the step from hidden to
// visible MakeVisible has AssignObjects look the children up, after which text and tint are
// written. The objects are kept in one set per stage, and m_pCurrentSet points at the set in use.
// An orientation change replays the remembered value on the stage it is given.
std::shared_ptr<libzarn::IDisplayObject> ChildOfKind(libzarn::IDisplayObject* pRoot, const CKtvVariant& patterns,
                                                     const char* pszKey, libzarn::eDisplayObjectInterfaces eInterface)
{
    const CKtvVariant* pPattern = dbread::Find(patterns, pszKey);
    if (!pRoot || !pPattern || pPattern->GetType() != CKtvVariant::Type::STRING)
        return nullptr;
    std::shared_ptr<libzarn::IDisplayObject> spChild =
        libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPattern->AsString());
    // A child of another kind counts as not found, so callers can cast the queried interface
    // without a null check.
    if (spChild && !spChild->QueryInterface(eInterface))
        spChild.reset();
    return spChild;
}

void SetText(const std::shared_ptr<libzarn::IDisplayObject>& spField, const TKtvString<char>& strText)
{
    // Expects a field that came through ChildOfKind as a text field; the queried interface is used
    // unchecked.
    if (spField)
        static_cast<libzarn::ITextField*>(spField->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
            ->SetText(strText);
}

} // namespace

int CKtvTumbloPlayerEquityBoxCtrl::OnMessage(libzarn::IDisplayObject*, int, const CKtvVariant&)
{
    return MESSAGE_PASSED_ON;
}

bool CKtvTumbloPlayerEquityBoxCtrl::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                           CKtvObject* pDefinitions)
{
    // A stage that is already set marks a box that was created, so a second Create is refused.
    if (!container || m_pStage || !pDefinitions)
        return false;
    libzarn::IStage* pStage = container->GetStage();
    const char* pszId = container->GetID();
    if (!pStage || !pszId || !*pszId)
        return false;
    const TKtvString<char> strConfigurationId = dbread::String(dbread::Find(container->GetTag(), "configurationId"));
    CKtvVariant configuration;
    if (strConfigurationId.empty() || !pDefinitions->GetParameter(strConfigurationId, configuration) ||
        !ReadConfigurationValues(configuration))
        return false;
    // The members are stored last: a failed Create leaves m_pStage null and can be tried again.
    m_strContainerId = pszId;
    m_pStage = pStage;
    return true;
}

bool CKtvTumbloPlayerEquityBoxCtrl::ReadConfigurationValues(const CKtvVariant& configuration)
{
    const CKtvVariant* pPatterns = dbread::Find(configuration, "childrenPatterns");
    if (!dbread::IsMap(pPatterns))
        return false;
    m_varChildrenPatterns.CopyFrom(*pPatterns);
    // A missing or non-numeric colour keeps the value the member already has.
    if (const CKtvVariant* p = dbread::Find(configuration, "colorWinMode"); dbread::IsNumber(p))
        m_uColorWinMode = dbread::UInt(p, m_uColorWinMode);
    // The key is spelled "colorLooseMode"; a configuration using another spelling leaves the
    // default tint.
    if (const CKtvVariant* p = dbread::Find(configuration, "colorLooseMode"); dbread::IsNumber(p))
        m_uColorLoseMode = dbread::UInt(p, m_uColorLoseMode);
    return true;
}

std::unique_ptr<CKtvTumbloPlayerEquityBoxCtrl::__SDisplayObjectsSet__>
CKtvTumbloPlayerEquityBoxCtrl::CreateDisplayObjectsSet()
{
    // A derived class can return a larger set here; its virtual destructor lets the map delete it
    // through the base type.
    return std::make_unique<__SDisplayObjectsSet__>();
}

void CKtvTumbloPlayerEquityBoxCtrl::AssignObjects(libzarn::IStage* pStage, libzarn::IDevice::eDeviceOrientation)
{
    if (!pStage)
        return;
    // The reference is to the map's own slot, so the new set is stored by the assignment below.
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapSets[pStage];
    if (!upSet)
        upSet = CreateDisplayObjectsSet();
    m_pCurrentSet = upSet.get();
    // The container is looked up once per stage, while its children are looked up again on each
    // call.
    if (!upSet->m_spContainer)
        upSet->m_spContainer = pStage->GetDisplayObjectPtr(std::string(m_strContainerId));
    // The desktop always lays the box out in landscape.
    const CKtvVariant* pPatterns = dbread::Find(m_varChildrenPatterns, "landscape");
    if (!upSet->m_spContainer || !dbread::IsMap(pPatterns))
        return;
    libzarn::IDisplayObject* pRoot = upSet->m_spContainer.get();
    upSet->m_spLabelImage = ChildOfKind(pRoot, *pPatterns, "imageLabel", libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE);
    upSet->m_spValueText = ChildOfKind(pRoot, *pPatterns, "textValue", libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD);
    libzarn::IDisplayObject* pValue = upSet->m_spValueText.get();
    // A raw pointer into the object that m_spValueText keeps alive; the two must be replaced
    // together.
    upSet->m_pValueField = pValue ? static_cast<libzarn::ITextField*>(
                                        pValue->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                                  : nullptr;
    // The image may be a new one, so the remembered tint no longer counts and ShowValue colours it
    // again.
    upSet->m_bTinted = false;
    AssignAdditionalObjects(*upSet, *pPatterns);
}

void CKtvTumbloPlayerEquityBoxCtrl::AssignAdditionalObjects(__SDisplayObjectsSet__&, const CKtvVariant&) {}

bool CKtvTumbloPlayerEquityBoxCtrl::Show(bool bShow)
{
    if (bShow || !m_pStage)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    HideObjects();
    // -1 is a value IsShownEquity rejects, so it stands for no value.
    m_fLastEquity = -1.0f;
    m_bLastWinMode = false;
    m_bVisible = false;
    return true;
}

void CKtvTumbloPlayerEquityBoxCtrl::HideObjects()
{
    // Leaves m_bVisible and the last value alone, which is what lets OnOrientationChanged bring
    // the box back.
    if (!m_pCurrentSet)
        return;
    SetText(m_pCurrentSet->m_spValueText, TKtvString<char>());
    if (m_pCurrentSet->m_spContainer)
        m_pCurrentSet->m_spContainer->SetVisible(false);
}

bool CKtvTumbloPlayerEquityBoxCtrl::IsShownEquity(float fEquity)
{
    // Zero is shown; -1, NaN and infinity are not. There is no upper limit here.
    return std::isfinite(fEquity) && fEquity >= 0.0f;
}

void CKtvTumbloPlayerEquityBoxCtrl::MakeVisible()
{
    // Runs the lookup only on the step from hidden to visible; later values reuse the assigned
    // objects.
    if (m_bVisible)
        return;
    AssignObjects(m_pStage, libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
    if (m_pCurrentSet && m_pCurrentSet->m_spContainer)
        m_pCurrentSet->m_spContainer->SetVisible(true);
    m_bVisible = true;
}

bool CKtvTumbloPlayerEquityBoxCtrl::ShowValue(float fEquity, bool bWinMode)
{
    // Hiding counts as success even without a stage, as the result of Show is not passed on.
    if (!IsShownEquity(fEquity)) {
        Show(false);
        return true;
    }
    if (!m_pStage)
        return false;
    ktvpokerlib::CKtvStageLock lock(m_pStage);
    MakeVisible();
    if (m_pCurrentSet) {
        if (m_pCurrentSet->m_pValueField)
            m_pCurrentSet->m_pValueField->SetText(ktvpokerlib::CKtvPokerTablePlayerEquityBox::FormatEquity(fEquity));
        // The label is tinted again only when the mode's colour changes: a new tint redraws the image.
        const uint32_t uTint = bWinMode ? m_uColorWinMode : m_uColorLoseMode;
        // With the default colours, 62 in win mode tints the label 0xFF7E9F10, a following 55 in
        // win mode changes only the text, and 40 in lose mode tints it 0xFFF14B2F.
        if (m_pCurrentSet->m_spLabelImage && (!m_pCurrentSet->m_bTinted || m_pCurrentSet->m_uTint != uTint)) {
            m_pCurrentSet->m_spLabelImage->SetColor(libzarn::SColor(uTint));
            m_pCurrentSet->m_bTinted = true;
            m_pCurrentSet->m_uTint = uTint;
        }
    }
    m_fLastEquity = fEquity;
    m_bLastWinMode = bWinMode;
    return true;
}

void CKtvTumbloPlayerEquityBoxCtrl::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    HideObjects();
}

void CKtvTumbloPlayerEquityBoxCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    if (pStage)
        m_pStage = pStage;
    if (!m_bVisible)
        return;
    // Clearing the flag makes MakeVisible assign the objects of the new stage; with it still set,
    // ShowValue would write to the old set.
    m_bVisible = false;
    ShowValue(m_fLastEquity, m_bLastWinMode);
}

} // namespace ketra_tumblo
