/*
 * Shows a coloured message inside a container supplied by the owner. Create only checks and stores
 * the child patterns; the objects are looked up when the widget is first shown on a stage and are
 * then kept in a set for that stage. Colour and text are stored even while no set is current, and
 * are written to the objects when the widget is shown or turned while visible. The create
 * parameters must be set before Create.
 */
#include "client/lobby/playerProfile/gameLab/school/CGameLabSuggestionWidget.h"

#include "framework/app/CDevice.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

libzarn::IDisplayObject* ByPath(libzarn::IDisplayObject* pRoot, const CKtvVariant* pPath)
{
    if (!pRoot || !pPath || pPath->GetType() != CKtvVariant::Type::STRING || pPath->AsString().empty())
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIndexPattern(pRoot, pPath->AsString()).get();
}

int DeviceOrientation()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation())
                   : static_cast<int>(libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE);
}

} // namespace

bool CGameLabSuggestionWidget::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                      CKtvObject* pDefinitions)
{
    // The parameters must be a string, the name of the widget's definition. A widget that already
    // has a container refuses a second Create.
    if (!container || !pDefinitions || m_spContainer || m_varCreateParams.GetType() != CKtvVariant::Type::STRING)
        return false;
    CKtvVariant entry;
    if (!pDefinitions->GetParameter(m_varCreateParams.AsString(), entry) || !dbread::IsMap(&entry))
        return false;
    const CKtvVariant* pPatterns = dbread::Find(entry, "childrenPatterns");
    const CKtvVariant* pLandscape = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, "landscape") : nullptr;
    if (!dbread::IsMap(pLandscape))
        return false;
    const CKtvVariant* pPortrait = dbread::Find(*pPatterns, "portrait");
    // Portrait patterns may be missing on a desktop device or when there is no device; portrait
    // then finds the root but no message or coloured objects.
    if (!dbread::IsMap(pPortrait)) {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        if (pDevice && pDevice->GetDeviceType() != libzarn::IDevice::DEVICE_TYPE_DESKTOP)
            return false;
    } else {
        m_portraitPatterns.CopyFrom(*pPortrait);
    }
    // Members are written only when no check can fail any more, so a false result leaves the
    // widget unchanged and Create can be tried again.
    m_landscapePatterns.CopyFrom(*pLandscape);
    m_spContainer = container;
    return true;
}

bool CGameLabSuggestionWidget::Show(bool bShow)
{
    // The result tells whether the state changed, so repeating the present state gives false.
    if (bShow == m_bVisible)
        return false;
    if (!m_pStage && m_spContainer)
        m_pStage = m_spContainer->GetStage();
    // Without a stage m_bVisible stays as it is, so a later call with the same argument can still
    // succeed.
    if (!m_pStage)
        return false;
    if (bShow) {
        // The objects come first, as the two calls after it write to m_pCurrentSet.
        AssignObjects(m_pStage, DeviceOrientation());
        ApplyObjectsColor();
        ApplyMessage();
    } else {
        EmptyMessage();
    }
    if (m_pCurrentSet && m_pCurrentSet->pRoot)
        m_pCurrentSet->pRoot->SetVisible(bShow);
    m_bVisible = bShow;
    return true;
}

void CGameLabSuggestionWidget::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation)
{
    if (!m_bVisible || !m_pCurrentSet)
        return;
    if (m_pCurrentSet->pRoot)
        m_pCurrentSet->pRoot->SetVisible(false);
    // m_bVisible stays true here, which is how OnOrientationChanged knows that it has to show the
    // widget again.
    EmptyMessage();
}

void CGameLabSuggestionWidget::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                    libzarn::IStage* pStage)
{
    m_pStage = pStage;
    if (!m_bVisible)
        return;
    AssignObjects(pStage, static_cast<int>(eOrientation));
    ApplyObjectsColor();
    ApplyMessage();
    if (m_pCurrentSet && m_pCurrentSet->pRoot)
        m_pCurrentSet->pRoot->SetVisible(true);
}

void CGameLabSuggestionWidget::SetWidgetContainer(const std::shared_ptr<libzarn::IDisplayObject>& container)
{
    m_spContainer = container;
}

void CGameLabSuggestionWidget::SetColor(libzarn::SColor color)
{
    if (color == m_color)
        return;
    // Stored before it is applied, so a colour set while no objects are assigned is used at the
    // next Show.
    m_color = color;
    ApplyObjectsColor();
}

void CGameLabSuggestionWidget::SetText(const TKtvString<char>& strText)
{
    if (strText == m_strText)
        return;
    m_strText = strText;
    ApplyText();
}

void CGameLabSuggestionWidget::SetTextLangId(const TKtvString<char>& strLangId)
{
    if (strLangId == m_strTextLangId)
        return;
    m_strTextLangId = strLangId;
    ApplyTextLangId();
}

void CGameLabSuggestionWidget::AssignObjects(libzarn::IStage* pStage, int nOrientation)
{
    if (!pStage || !m_spContainer)
        return;
    std::unique_ptr<SObjectsSet>& upSet = m_sets[pStage];
    if (!upSet)
        upSet = std::make_unique<SObjectsSet>();
    // The lookup runs once per stage; later calls for that stage only make its set current.
    if (!upSet->pRoot) {
        libzarn::IDisplayObject* pRoot = m_spContainer.get();
        upSet->pRoot = pRoot;
        const CKtvVariant& patterns = nOrientation == 1 ? m_portraitPatterns : m_landscapePatterns;
        if (dbread::IsMap(&patterns)) {
            if (libzarn::IDisplayObject* pText = ByPath(pRoot, dbread::Find(patterns, "textMessage")))
                upSet->pMessage = static_cast<libzarn::ITextField*>(
                    pText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD));
            const CKtvVariant* pColored = dbread::Find(patterns, "coloredObjects");
            for (size_t n = 0; n < dbread::VectorSize(pColored); ++n) {
                // Objects that are not found are left out, so ApplyObjectsColor can use the list
                // without null tests.
                if (libzarn::IDisplayObject* pObject = ByPath(pRoot, dbread::At(*pColored, n)))
                    upSet->vecColoredObjects.push_back(pObject);
            }
        }
    }
    m_pCurrentSet = upSet.get();
}

void CGameLabSuggestionWidget::ApplyObjectsColor()
{
    if (!m_pCurrentSet)
        return;
    for (libzarn::IDisplayObject* pObject : m_pCurrentSet->vecColoredObjects)
        pObject->SetColor(m_color);
}

void CGameLabSuggestionWidget::ApplyText()
{
    if (m_pCurrentSet && m_pCurrentSet->pMessage)
        m_pCurrentSet->pMessage->SetText(m_strText);
}

void CGameLabSuggestionWidget::ApplyTextLangId()
{
    if (m_pCurrentSet && m_pCurrentSet->pMessage)
        m_pCurrentSet->pMessage->SetTextLangId(m_strTextLangId);
}

void CGameLabSuggestionWidget::ApplyMessage()
{
    // A stored text id takes precedence over plain text, whichever was set last.
    if (!m_strTextLangId.empty())
        ApplyTextLangId();
    else
        ApplyText();
}

void CGameLabSuggestionWidget::EmptyMessage()
{
    if (!m_pCurrentSet || !m_pCurrentSet->pMessage)
        return;
    // Both are cleared because the message may have come from either. The stored id and text stay,
    // so ApplyMessage can bring the message back.
    m_pCurrentSet->pMessage->SetTextLangId(TKtvString<char>());
    m_pCurrentSet->pMessage->SetText(TKtvString<char>());
}
