/*
 * Extends the cash game buy-in popup with a choice between resume and reset, properties themed by
 * stakes, and a rebuy look with its own background and title. Reading the configuration,
 * collecting objects, filling in the game's values and updating the layout each run the base class
 * first and then add to it. The selected item drives both the amount shown and the amount bought
 * in for, so the two must change together. Background textures are loaded by a helper that is kept
 * until the message ending its transaction arrives.
 */
#include "pokerlib/table/variants/vortan20/CVortan20CashGameBuyInPopup.h"

#include <string>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"

namespace ktvpokerlib {

namespace {

constexpr int kConsumed = 0;
constexpr int kPassedOn = -1;

libzarn::IDisplayObject* PopupChild(libzarn::IStage* pStage, const std::string& strId, const char* pszSuffix)
{
    // The id is the container's id plus the suffix: "popup" and "ButtonReset" give
    // "popupButtonReset". The returned pointer does not keep the object alive, so the stage has
    // to.
    return pStage->GetDisplayObjectPtr(strId + pszSuffix).get();
}

void ReadColor(const CKtvObject& configuration, const char* pszKey, uint32_t& uOut)
{
    CKtvVariant value;
    // A missing or non-numeric value leaves the colour as it was, so the default stands.
    if (configuration.GetParameter(pszKey, value) && dbread::IsNumber(&value))
        uOut = dbread::UInt(&value);
}

bool IsLandscape()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    // Without a device the popup counts as landscape.
    return !pDevice || pDevice->GetDeviceOrientation() == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
}

} // namespace

CVortan20CashGameBuyInPopup::CVortan20CashGameBuyInPopup(IKtvPokerTable* pTable) : CKtvPokerCashGameBuyInPopup(pTable) {}

CVortan20CashGameBuyInPopup::~CVortan20CashGameBuyInPopup() = default;

bool CVortan20CashGameBuyInPopup::ReadPopupConfigurationData(const CKtvObject& configuration,
                                                             const CKtvObject& definitions)
{
    if (!CKtvPokerCashGameBuyInPopup::ReadPopupConfigurationData(configuration, definitions))
        return false;
    ReadColor(configuration, "colorResumeResetItemNormal", m_colorResumeResetItemNormal);
    ReadColor(configuration, "colorResumeResetItemSelected", m_colorResumeResetItemSelected);
    // Both text ids are optional: a missing one does not fail the read.
    configuration.GetParameter("langIdRebuyByLowStack", m_varLangIdRebuyByLowStack);
    configuration.GetParameter("langIdRebuyByUser", m_varLangIdRebuyByUser);
    CKtvVariant stakes;
    if (configuration.GetParameter("stakesThemedData", stakes))
        m_mapStakesThemedData = CVortan20StakesThemes::Parse(stakes);
    CKtvVariant textures;
    // Only a list with entries replaces the member. SetupRebuyPart checks for the vector type
    // before it loads anything.
    if (configuration.GetParameter("textureRebuyBackground", textures) && dbread::VectorSize(&textures) > 0)
        m_varTexturesRebuyBackground = textures;
    return true;
}

CKtvPokerCashGameBuyInPopup::__SDisplayObjectsSet__* CVortan20CashGameBuyInPopup::CreateDisplayObjectsSet()
{
    // The caller takes ownership of the new set. Its type matters: VortanSet and
    // AssignAdditionalObjects cast to it, and would get null for a plain base set.
    return new __SVortan20DisplayObjectsSet__();
}

CVortan20CashGameBuyInPopup::__SVortan20DisplayObjectsSet__* CVortan20CashGameBuyInPopup::VortanSet() const
{
    // Null when there is no set yet or it is of another type, so callers check the result.
    return dynamic_cast<__SVortan20DisplayObjectsSet__*>(Set());
}

const CVortan20CashGameBuyInPopup::__SVortan20DisplayObjectsSet__* CVortan20CashGameBuyInPopup::GetVortanSet() const
{
    return VortanSet();
}

void CVortan20CashGameBuyInPopup::AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet)
{
    CKtvPokerCashGameBuyInPopup::AssignAdditionalObjects(pStage, pSet);
    // The set passed in is the one being filled, so it is cast here instead of asking VortanSet
    // for the current one.
    auto* pOwn = dynamic_cast<__SVortan20DisplayObjectsSet__*>(pSet);
    if (!pStage || !pOwn)
        return;
    const std::string strId(m_strContainerId.c_str());
    pOwn->pImageBackgroundRebuy = PopupChild(pStage, strId, "ImageBackgroundRebuy");
    pOwn->pTextRebuyTitle = viewlookups::AsText(PopupChild(pStage, strId, "TextRebuyTitle"));
    pOwn->pContainerResumeReset = PopupChild(pStage, strId, "ContainerResumeReset");
    pOwn->pButtonResume = PopupChild(pStage, strId, "ButtonResume");
    pOwn->pButtonReset = PopupChild(pStage, strId, "ButtonReset");
    pOwn->pIndicatorResume = PopupChild(pStage, strId, "IndicatorResume");
    pOwn->pIndicatorReset = PopupChild(pStage, strId, "IndicatorReset");
    pOwn->pTextLabelBuyInValue = viewlookups::AsText(PopupChild(pStage, strId, "TextLabelBuyInValue"));
    // Emptied first, so that assigning to the same set twice does not list a container double.
    pOwn->vecBuyInContainers.clear();
    pOwn->vecRebuyContainers.clear();
    for (int i = 0; i < kMaxOperationContainers; ++i) {
        libzarn::IDisplayObject* p = PopupChild(pStage, strId, ("ContainerOperationTypeBuyIn" + std::to_string(i)).c_str());
        // Containers are numbered from 0 without gaps: if 0, 1 and 3 exist, the search ends at 2
        // and 3 is not collected.
        if (!p)
            break;
        pOwn->vecBuyInContainers.push_back(p);
    }
    for (int i = 0; i < kMaxOperationContainers; ++i) {
        libzarn::IDisplayObject* p = PopupChild(pStage, strId, ("ContainerOperationTypeRebuy" + std::to_string(i)).c_str());
        if (!p)
            break;
        pOwn->vecRebuyContainers.push_back(p);
    }
}

void CVortan20CashGameBuyInPopup::SetupCashGameFixedValuesUIElements()
{
    CKtvPokerCashGameBuyInPopup::SetupCashGameFixedValuesUIElements();
    __SVortan20DisplayObjectsSet__* pSet = VortanSet();
    // A game id of 0 means no game record is loaded, so there is no minimum to show or to choose a
    // theme by.
    if (!pSet || m_recCashGame.m_uId == 0)
        return;
    const int64_t llMinBuyIn = m_recCashGame.m_llMinBuyIn;
    if (pSet->pTextLabelBuyInValue)
        pSet->pTextLabelBuyInValue->SetText(Money(llMinBuyIn, 3));
    // The minimum buy-in selects the theme. When none fits, the objects keep their present
    // properties.
    if (const CKtvVariant* pTheme = CVortan20StakesThemes::Select(m_mapStakesThemedData, llMinBuyIn))
        ApplyThemedProperties(*pTheme);
    SetupRebuyPart(*pSet);
}

void CVortan20CashGameBuyInPopup::ApplyThemedProperties(const CKtvVariant& theme)
{
    const CKtvVariant* pProperties = dbread::Find(theme, "objectsProperties");
    // The properties are either one list for both orientations or a map with a list for each.
    // After this step a list is expected in both cases.
    if (dbread::IsMap(pProperties))
        pProperties = dbread::Find(*pProperties, IsLandscape() ? "Landscape" : "Portrait");
    if (!dbread::IsVector(pProperties) || !m_pStage)
        return;
    for (const std::shared_ptr<CKtvVariant>& spEntry : pProperties->AsVector()) {
        const CKtvVariant* pId = spEntry ? dbread::Find(*spEntry, "id") : nullptr;
        if (!pId || pId->GetType() != CKtvVariant::Type::STRING)
            continue;
        // The id is looked up on the whole stage as written, without the container's prefix. The
        // entry is then handed over whole, its "id" included.
        if (std::shared_ptr<libzarn::IDisplayObject> spObject =
                m_pStage->GetDisplayObjectPtr(std::string(pId->AsString().c_str())))
            spObject->SetPropertiesAsVariant(*spEntry);
    }
}

void CVortan20CashGameBuyInPopup::SetupRebuyPart(__SVortan20DisplayObjectsSet__& set)
{
    // A loader that is still held means a load is under way, so a second call neither starts
    // another nor sets the title again.
    if (m_nBuyInMode != 1 || m_varTexturesRebuyBackground.GetType() != CKtvVariant::Type::VECTOR ||
        m_pRebuyBackgroundLoader)
        return;
    if (set.pImageBackgroundRebuy) {
        auto* pImage = static_cast<libzarn::IImage*>(
            set.pImageBackgroundRebuy->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE));
        // An image that already has a texture is not loaded again.
        if (pImage && !pImage->GetTexture()) {
            std::unique_ptr<CCachedAssetsLoadingHelper> spLoader = MakeRebuyBackgroundLoader();
            if (spLoader) {
                CCachedAssetsLoadingHelper::AssetList vecList;
                for (const std::shared_ptr<CKtvVariant>& spItem : m_varTexturesRebuyBackground.AsVector())
                    if (spItem)
                        vecList.push_back(std::make_shared<CKtvVariant>(*spItem));
                spLoader->SetTexturesList(std::move(vecList));
                spLoader->SetMessageOwnerObject(Set() ? Set()->pContainer : nullptr);
                spLoader->StartEnqueueAssetsByCachedFileService();
                // Holding the helper keeps it alive and also marks the load as running. OnMessage
                // releases it by comparing transaction ids.
                m_pRebuyBackgroundLoader = std::move(spLoader);
            }
        }
    }
    // The title tells a rebuy prompted by a low stack from one the player asked for. An empty text
    // id leaves the title unchanged.
    const CKtvVariant& langId = m_bLowStackWarning ? m_varLangIdRebuyByLowStack : m_varLangIdRebuyByUser;
    if (set.pTextRebuyTitle && langId.GetType() == CKtvVariant::Type::STRING && !langId.AsString().empty())
        set.pTextRebuyTitle->SetTextLangId(langId.AsString());
}

std::unique_ptr<CCachedAssetsLoadingHelper> CVortan20CashGameBuyInPopup::MakeRebuyBackgroundLoader()
{
    return std::make_unique<CCachedAssetsLoadingHelper>();
}

void CVortan20CashGameBuyInPopup::UpdateLayoutAndValues()
{
    CKtvPokerCashGameBuyInPopup::UpdateLayoutAndValues();
    __SVortan20DisplayObjectsSet__* pSet = VortanSet();
    if (!pSet)
        return;
    const bool bInitial = IsInitialBuyInMode();
    // The minimum is written first, and the selection below may overwrite it. With limits of 4000
    // and 10000 and no earlier pick, resume is selected and the field ends up showing 10000.
    if (pSet->pInputValueText)
        pSet->pInputValueText->SetText(Money(GetCentsMinAllowed(), 3));
    for (libzarn::IDisplayObject* p : pSet->vecBuyInContainers)
        p->SetVisible(bInitial);
    for (libzarn::IDisplayObject* p : pSet->vecRebuyContainers)
        p->SetVisible(!bInitial);
    if (!pSet->pContainerResumeReset)
        return;
    // The choice is offered in the initial buy-in alone, and only when the limits differ: with
    // 5000 and 5000 both items would mean the same amount.
    const bool bChoice = bInitial && GetCentsMinAllowed() != GetCentsMaxAllowed();
    pSet->pContainerResumeReset->SetVisible(bChoice);
    // An earlier pick survives a layout update, and resume is the default when there is none.
    if (bChoice)
        SelectResumeResetItem(m_nSelectedResumeResetItem == ITEM_NONE ? ITEM_RESUME : m_nSelectedResumeResetItem);
}

void CVortan20CashGameBuyInPopup::SelectResumeResetItem(int32_t nItem)
{
    // Unknown items and calls outside the initial buy-in change neither the display nor the stored
    // selection.
    if ((nItem != ITEM_RESUME && nItem != ITEM_RESET) || !IsInitialBuyInMode())
        return;
    if (__SVortan20DisplayObjectsSet__* pSet = VortanSet()) {
        const bool bResume = nItem == ITEM_RESUME;
        if (pSet->pButtonResume)
            pSet->pButtonResume->SetColor(libzarn::SColor(bResume ? m_colorResumeResetItemSelected : m_colorResumeResetItemNormal));
        if (pSet->pButtonReset)
            pSet->pButtonReset->SetColor(libzarn::SColor(bResume ? m_colorResumeResetItemNormal : m_colorResumeResetItemSelected));
        if (pSet->pIndicatorResume)
            pSet->pIndicatorResume->SetVisible(bResume);
        if (pSet->pIndicatorReset)
            pSet->pIndicatorReset->SetVisible(!bResume);
        if (pSet->pInputValueText)
            pSet->pInputValueText->SetText(Money(bResume ? GetCentsMaxAllowed() : GetCentsMinAllowed(), 3));
    }
    // Stored even when there is no set to redraw, because GetCentsValueToProceedWithBuyIn reads
    // it.
    m_nSelectedResumeResetItem = nItem;
}

int64_t CVortan20CashGameBuyInPopup::GetCentsValueToProceedWithBuyIn() const
{
    // Must match the amount SelectResumeResetItem shows: resume buys in for the maximum. Reset, no
    // selection and a rebuy take the base's value.
    if (IsInitialBuyInMode() && m_nSelectedResumeResetItem == ITEM_RESUME)
        return GetCentsMaxAllowed();
    return CKtvPokerCashGameBuyInPopup::GetCentsValueToProceedWithBuyIn();
}

int CVortan20CashGameBuyInPopup::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& data)
{
    // The loader is let go when its transaction ends whether or not the popup shows: a kept one blocks later loads.
    if (!pTarget && (nId == libzarn::ZRM_ASSETS_LOAD_COMPLETED || nId == libzarn::ZRM_ASSETS_LOAD_CANCELED) &&
        m_pRebuyBackgroundLoader && dbread::IsNumber(&data) &&
        dbread::Int64(&data) == m_pRebuyBackgroundLoader->GetTransactionId()) {
        m_pRebuyBackgroundLoader.reset();
        return kConsumed;
    }
    // Whatever the base does not pass on counts as consumed, so the two buttons are tried only for
    // clicks it left alone.
    if (CKtvPokerCashGameBuyInPopup::OnMessage(pTarget, nId, data) != kPassedOn)
        return kConsumed;
    __SVortan20DisplayObjectsSet__* pSet = VortanSet();
    // Only a finished click on this popup's own stage counts, and only while the popup is visible.
    if (!m_bVisible || !pSet || nId != libzarn::ZRM_LCLICK_END || !pTarget || pTarget->GetStage() != m_pStage)
        return kPassedOn;
    const bool bResume = pSet->pButtonResume && pTarget == pSet->pButtonResume;
    const bool bReset = pSet->pButtonReset && pTarget == pSet->pButtonReset;
    if (!bResume && !bReset)
        return kPassedOn;
    // Taken here because SelectResumeResetItem changes several objects and does not lock the stage
    // itself.
    CKtvStageLock lock(m_pStage);
    SelectResumeResetItem(bResume ? ITEM_RESUME : ITEM_RESET);
    return kConsumed;
}

bool CVortan20CashGameBuyInPopup::Show(bool bShow)
{
    CKtvStageLock lock(m_pStage);
    const bool bChanged = CKtvPokerCashGameBuyInPopup::Show(bShow);
    // The pick is forgotten only when the popup really goes from shown to hidden, so the next
    // opening starts from resume again.
    if (!bShow && bChanged)
        m_nSelectedResumeResetItem = ITEM_NONE;
    return bChanged;
}

} // namespace ktvpokerlib
