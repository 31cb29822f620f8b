// The main menu's item provider: its look read once from the definitions, each item built from the orientation's
// item layout and filled with the entry's title, the selection colour and the extra-touch-area child.

#include "client/lobby/container/CLobbySDIContainerMainMenuDataProvider.h"

#include "client/lobby/container/CLobbySDIContainer.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;

namespace {

constexpr int DEVICE_TYPE_DESKTOP = 1;
constexpr size_t PORTRAIT_RECORD = 0;
constexpr size_t LANDSCAPE_RECORD = 1;

bool IsFilledMap(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty();
}

bool ReadPath(const CKtvVariant& paths, const char* pszKey, std::vector<size_t>& out)
{
    const CKtvVariant* pPath = dbread::Find(paths, pszKey);
    if (!pPath || pPath->GetType() != CKtvVariant::Type::STRING)
        return false;
    std::vector<uint64_t> vec;
    ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(pPath->AsString(), vec);
    out.assign(vec.begin(), vec.end());
    return true;
}

std::shared_ptr<libzarn::IDisplayObject> ChildAt(libzarn::IDisplayObject* pItem, const std::vector<size_t>& path)
{
    return path.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIntArrayPattern(pItem, path);
}

} // namespace

CLobbySDIContainerMainMenuDataProvider::CLobbySDIContainerMainMenuDataProvider(CLobbySDIContainer* pContainer)
    : m_pContainer(pContainer)
{
}

bool CLobbySDIContainerMainMenuDataProvider::Initialize(const CKtvObject* pDefinitions,
                                                        const TKtvString<char>& strPrefix)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CKtvVariant config;
    if (!pDefinitions || strPrefix.empty() || !pDefinitions->GetParameter(strPrefix + DEF_CONFIG, config) ||
        config.GetType() != CKtvVariant::Type::MAP)
        return false;
    if (const CKtvVariant* pColors = dbread::Find(config, "colors"); dbread::IsMap(pColors)) {
        if (const CKtvVariant* pNormal = dbread::Find(*pColors, "itemNormal"); dbread::IsNumber(pNormal))
            m_clrNormal = m_clrSelected = libzarn::SColor(dbread::UInt(pNormal));
        if (const CKtvVariant* pSelected = dbread::Find(*pColors, "itemSelected"); dbread::IsNumber(pSelected))
            m_clrSelected = libzarn::SColor(dbread::UInt(pSelected));
    }
    m_vecPatterns.assign(2, __SItemsPatternsData__());
    if (const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns"); dbread::IsMap(pPatterns))
        ReadChildrenPatternsFromConfig(*pPatterns);
    CKtvVariant landscape;
    if (!pDefinitions->GetParameter(strPrefix + DEF_ITEM_LANDSCAPE, landscape) || !IsFilledMap(landscape))
        return false;
    CKtvVariant portrait;
    const bool bPortrait = pDefinitions->GetParameter(strPrefix + DEF_ITEM_PORTRAIT, portrait) && IsFilledMap(portrait);
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    if (!bPortrait && (!pDevice || pDevice->GetDeviceType() != DEVICE_TYPE_DESKTOP))
        return false;
    m_varItemLandscape = landscape;
    m_varItemPortrait = bPortrait ? portrait : CKtvVariant();
    if (pDevice)
        m_nOrientation = static_cast<int>(pDevice->GetDeviceOrientation());
    return true;
}

void CLobbySDIContainerMainMenuDataProvider::ReadChildrenPatternsFromConfig(const CKtvVariant& patterns)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_vecPatterns.size() < 2)
        m_vecPatterns.assign(2, __SItemsPatternsData__());
    if (const CKtvVariant* pPortrait = dbread::Find(patterns, "portrait"); dbread::IsMap(pPortrait))
        ReadPatterns(*pPortrait, m_vecPatterns[PORTRAIT_RECORD]);
    if (const CKtvVariant* pLandscape = dbread::Find(patterns, "landscape"); dbread::IsMap(pLandscape))
        ReadPatterns(*pLandscape, m_vecPatterns[LANDSCAPE_RECORD]);
}

void CLobbySDIContainerMainMenuDataProvider::ReadPatterns(const CKtvVariant& paths, __SItemsPatternsData__& record)
{
    const bool bText = ReadPath(paths, "text", record.vecText);
    const bool bTouch = ReadPath(paths, "extraTouchArea", record.vecExtraTouchArea);
    record.bValid = record.bValid || bText || bTouch;
}

int CLobbySDIContainerMainMenuDataProvider::GetCount()
{
    return m_pContainer ? m_pContainer->GetMainMenuCount() : 0;
}

bool CLobbySDIContainerMainMenuDataProvider::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (static_cast<int>(eOrientation) == m_nOrientation)
            return false;
        m_nOrientation = static_cast<int>(eOrientation);
    }
    NotifyObserversOnChanged();
    return true;
}

int32_t CLobbySDIContainerMainMenuDataProvider::GetSelectedViewType() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_nSelectedViewType;
}

void CLobbySDIContainerMainMenuDataProvider::SetSelectedViewType(int32_t nType)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_nSelectedViewType = nType;
}

bool CLobbySDIContainerMainMenuDataProvider::EnableExtraTouchArea(bool bEnable)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_bExtraTouchArea == bEnable)
        return false;
    m_bExtraTouchArea = bEnable;
    return true;
}

bool CLobbySDIContainerMainMenuDataProvider::IsExtraTouchAreaEnabled() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bExtraTouchArea;
}

bool CLobbySDIContainerMainMenuDataProvider::GetTextForPosition(int nPosition, TKtvString<char>& strOut)
{
    const CLobbySDIContainer::__SChildViewData__* pEntry =
        m_pContainer ? m_pContainer->GetMainMenuEntry(nPosition) : nullptr;
    if (!pEntry || pEntry->strMenuTitleLangId.empty())
        return false;
    libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance();
    libzarn::CLangLocalizer* pLocalizer =
        pBoss ? pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID) : nullptr;
    strOut = pLocalizer ? pLocalizer->GetText(pEntry->strMenuTitleLangId, true) : pEntry->strMenuTitleLangId;
    return true;
}

bool CLobbySDIContainerMainMenuDataProvider::GetSelectedStateInt(int nPosition)
{
    const CLobbySDIContainer::__SChildViewData__* pEntry =
        m_pContainer ? m_pContainer->GetMainMenuEntry(nPosition) : nullptr;
    return pEntry && pEntry->nViewType == GetSelectedViewType();
}

std::shared_ptr<libzarn::IDisplayObject>
CLobbySDIContainerMainMenuDataProvider::GetDisplayObject(int nPosition,
                                                         const std::shared_ptr<libzarn::IDisplayObject>& recycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (nPosition < 0 || nPosition >= GetCount() || !pCreator)
        return {};
    const bool bLandscape = m_nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    std::shared_ptr<libzarn::IDisplayObject> spItem = recycled;
    if (!spItem) {
        const CKtvVariant& layout = bLandscape ? m_varItemLandscape : m_varItemPortrait;
        spItem = IsFilledMap(layout) ? pCreator->CreateDisplayObjectFromDefWithChildren(layout) : nullptr;
        if (!spItem)
            return {};
    }
    const __SItemsPatternsData__& record = m_vecPatterns[bLandscape ? LANDSCAPE_RECORD : PORTRAIT_RECORD];
    if (std::shared_ptr<libzarn::IDisplayObject> spText = ChildAt(spItem.get(), record.vecText)) {
        if (auto* pField = static_cast<libzarn::ITextField*>(
                spText->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))) {
            TKtvString<char> strTitle;
            if (GetTextForPosition(nPosition, strTitle))
                pField->SetText(strTitle);
            pField->SetFontColor(GetSelectedStateInt(nPosition) ? m_clrSelected : m_clrNormal);
            spText->SetVisible(true);
        }
    }
    if (std::shared_ptr<libzarn::IDisplayObject> spTouch = ChildAt(spItem.get(), record.vecExtraTouchArea))
        spTouch->SetVisible(m_bExtraTouchArea);
    if (recycled)
        spItem->RequestLayout();
    return spItem;
}
