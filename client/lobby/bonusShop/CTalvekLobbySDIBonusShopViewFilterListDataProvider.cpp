#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopViewFilterListDataProvider.h"

#include <cmath>

#include "client/lobby/bonusShop/CTalvekLobbySDIBonusShopView.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CTalvekLobbySDIBonusShopViewFilterListDataProvider;
using Item = CTalvekLobbySDIBonusShopView::__SFilterItemData__;

namespace {

constexpr int ORIENTATION_PORTRAIT = 1;
constexpr size_t PATTERNS_PORTRAIT = 0;
constexpr size_t PATTERNS_LANDSCAPE = 1;

// Pixels of a configured margin: whole pixels, saturated to what a margin can hold.
int Pixels(float fValue)
{
    if (!std::isfinite(fValue))
        return 0;
    const double d = std::round(static_cast<double>(fValue));
    return d >= INT32_MAX ? INT32_MAX : (d <= INT32_MIN ? INT32_MIN : static_cast<int>(d));
}

ktvpokerlib::CKtvRecycledViewChildren::Path PathOf(const TKtvString<char>& strPattern)
{
    std::vector<uint64_t> vecIndexes;
    if (!strPattern.empty())
        ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(strPattern, vecIndexes);
    return ktvpokerlib::CKtvRecycledViewChildren::Path(vecIndexes.begin(), vecIndexes.end());
}

void SetMargins(libzarn::IDisplayObject& wrap, const Item& item, int nPosition, int nLeft, int nSection)
{
    libzarn::CLayoutParams* pParams = wrap.GetLayoutParams();
    if (!pParams)
        return;
    pParams->m_nMarginModeLeft = pParams->m_nMarginModeTop = pParams->m_nMarginModeBottom =
        libzarn::CLayoutParams::MARGIN_PIXELS;
    pParams->m_nMarginLeft = nLeft;
    if (item.nLevel == 0) {
        pParams->m_nMarginTop = nPosition != 0 && item.bExpanded ? nSection : 0;
        pParams->m_nMarginBottom = 0;
    } else {
        pParams->m_nMarginTop = 0;
        pParams->m_nMarginBottom = item.bLastInGroup ? nSection : 0;
    }
    wrap.RequestLayout();
}

} // namespace

Provider::CTalvekLobbySDIBonusShopViewFilterListDataProvider(CTalvekLobbySDIBonusShopView* pView) : m_pView(pView) {}

Provider::~CTalvekLobbySDIBonusShopViewFilterListDataProvider() = default;

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || pDefinitions->GetParameters().empty() || strPrefix.empty())
        return false;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    CKtvVariant config;
    if (!pDefinitions->GetParameter(strPrefix + "DataProviderConfig", config))
        return false;
    if (!pDefinitions->GetParameter(strPrefix + "ItemLandscape", m_varRowLandscape) ||
        !dbread::IsMap(&m_varRowLandscape) || m_varRowLandscape.AsMap().empty())
        return false;
    pDefinitions->GetParameter(strPrefix + "EmptyBottomItemLandscape", m_varFillerLandscape);
    pDefinitions->GetParameter(strPrefix + "ItemPortrait", m_varRowPortrait);
    pDefinitions->GetParameter(strPrefix + "EmptyBottomItemPortrait", m_varFillerPortrait);
    ReadSettings(config);
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    m_eOrientation = pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    return true;
}

void Provider::ReadSettings(const CKtvVariant& config)
{
    m_clrTextNormal = dbread::UInt(dbread::Find(config, "colorTextNormal"), m_clrTextNormal.m_uARGB);
    m_clrTextSelected = dbread::UInt(dbread::Find(config, "colorTextSelected"), m_clrTextSelected.m_uARGB);
    m_fLeftMarginByLevel = static_cast<float>(dbread::Double(dbread::Find(config, "leftMarginIncreaseByLevel")));
    m_fVerticalMarginExpandedSection =
        static_cast<float>(dbread::Double(dbread::Find(config, "verticalMarginExpandedSection")));
    m_vecChildrenPatterns.assign(2, __SItemsData__());
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    if (!dbread::IsMap(pPatterns))
        return;
    const char* apszOrientations[] = {"portrait", "landscape"};
    for (size_t i = 0; i < 2; ++i) {
        const CKtvVariant* pMap = dbread::Find(*pPatterns, apszOrientations[i]);
        if (!dbread::IsMap(pMap))
            continue;
        __SItemsData__& patterns = m_vecChildrenPatterns[i];
        patterns.strWrapContainerPattern = dbread::String(dbread::Find(*pMap, "wrapContainer"));
        patterns.strLabelPattern = dbread::String(dbread::Find(*pMap, "textLabel"));
        patterns.strAmountPattern = dbread::String(dbread::Find(*pMap, "textAmount"));
        patterns.wrapPath = PathOf(patterns.strWrapContainerPattern);
        patterns.labelPath = PathOf(patterns.strLabelPattern);
        patterns.amountPath = PathOf(patterns.strAmountPattern);
    }
}

size_t Provider::RowCount() const { return m_pView ? m_pView->GetRows().size() : 0; }

int Provider::GetCount()
{
    const size_t nRows = RowCount();
    if (nRows == 0)
        return 0;
    const CKtvVariant* pFiller = nullptr;
    if (m_eOrientation == ORIENTATION_PORTRAIT)
        pFiller = &m_varFillerPortrait;
    else if (IsLandscape())
        pFiller = &m_varFillerLandscape;
    return static_cast<int>(nRows) + (pFiller && dbread::IsMap(pFiller) ? 1 : 0);
}

int Provider::GetItemViewType(int nPosition)
{
    return nPosition >= 0 && static_cast<size_t>(nPosition) == RowCount() ? VIEW_TYPE_FILLER : VIEW_TYPE_ROW;
}

std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(int nPosition,
                                                                   const std::shared_ptr<libzarn::IDisplayObject>& spReuse)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator || nPosition < 0 || nPosition >= GetCount())
        return nullptr;
    const int nType = GetItemViewType(nPosition);
    std::shared_ptr<libzarn::IDisplayObject> spObject = spReuse;
    if (!spObject) {
        const CKtvVariant& layout = nType == VIEW_TYPE_FILLER ? (IsLandscape() ? m_varFillerLandscape : m_varFillerPortrait)
                                                              : (IsLandscape() ? m_varRowLandscape : m_varRowPortrait);
        if (!dbread::IsMap(&layout))
            return nullptr;
        spObject = pCreator->CreateDisplayObjectFromDefWithChildren(layout);
        if (!spObject)
            return nullptr;
    }
    if (nType == VIEW_TYPE_ROW)
        FillRow(spObject, nPosition);
    return spObject;
}

void Provider::FillRow(const std::shared_ptr<libzarn::IDisplayObject>& spRow, int nPosition)
{
    const Item& item = *m_pView->GetRows()[static_cast<size_t>(nPosition)];
    // Only the two orientations have patterns.
    if (m_vecChildrenPatterns.size() != 2 || (!IsLandscape() && m_eOrientation != ORIENTATION_PORTRAIT))
        return;
    const size_t nEntry = IsLandscape() ? PATTERNS_LANDSCAPE : PATTERNS_PORTRAIT;
    const __SItemsData__& patterns = m_vecChildrenPatterns[nEntry];
    const std::vector<std::shared_ptr<libzarn::IDisplayObject>>& vecChildren =
        m_arrRowChildren[nEntry].Of(spRow, {&patterns.wrapPath, &patterns.labelPath, &patterns.amountPath});
    const libzarn::SColor color = item.bExpanded || item.bSelected ? m_clrTextSelected : m_clrTextNormal;
    const int nLeftMargin = Pixels(static_cast<float>(item.nLevel) * m_fLeftMarginByLevel);
    libzarn::IDisplayObject* pWrap = patterns.strWrapContainerPattern.empty() ? nullptr : vecChildren[0].get();
    if (pWrap)
        SetMargins(*pWrap, item, nPosition, nLeftMargin, Pixels(m_fVerticalMarginExpandedSection));
    if (auto* pLabel = patterns.strLabelPattern.empty() ? nullptr : dynamic_cast<libzarn::CTextField*>(vecChildren[1].get())) {
        if (!pWrap)
            if (libzarn::CLayoutParams* pParams = pLabel->GetLayoutParams()) {
                pParams->m_nMarginModeLeft = libzarn::CLayoutParams::MARGIN_PIXELS;
                pParams->m_nMarginLeft = nLeftMargin;
            }
        pLabel->SetText(m_pView->GetItemLabel(item));
        pLabel->SetColor(color);
    }
    if (auto* pAmount = patterns.strAmountPattern.empty() ? nullptr
                                                             : dynamic_cast<libzarn::CTextField*>(vecChildren[2].get())) {
        const size_t nCount = item.vecBundles.size();
        if (nCount != 0) {
            pAmount->SetText(KtvFormatString("%d", static_cast<int>(nCount)));
            pAmount->SetColor(color);
        }
        pAmount->SetVisible(nCount != 0);
    }
}

bool Provider::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (eOrientation == m_eOrientation)
        return false;
    m_eOrientation = eOrientation;
    NotifyObserversOnChanged();
    return true;
}
