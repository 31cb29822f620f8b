#include "client/lobby/tickets/CTalvekLobbySDITicketsViewFilterListDataProvider.h"

#include <cmath>

#include "client/lobby/tickets/CTalvekLobbySDITicketsView.h"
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
using Provider = CTalvekLobbySDITicketsViewFilterListDataProvider;
using Item = CTalvekLobbySDITicketsView::__SFilterItemData__;

namespace {

constexpr int ORIENTATION_PORTRAIT = 1;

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

} // namespace

Provider::CTalvekLobbySDITicketsViewFilterListDataProvider(CTalvekLobbySDITicketsView* pView) : m_pView(pView) {}

Provider::~CTalvekLobbySDITicketsViewFilterListDataProvider() = default;

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || pDefinitions->GetParameters().empty() || strPrefix.empty())
        return false;
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLocalizer = pBoss->GetLangLocalizer(libzarn::CBoss::DEFAULT_LANGUAGE_LOCALIZER_ID);
    CKtvVariant config;
    if (!pDefinitions->GetParameter(strPrefix + "DataProviderConfig", config)) {
        KtvLogDebug("[CTalvekLobbySDITicketsViewFilterListDataProvider::Initialize] Config not found");
        return false;
    }
    if (!pDefinitions->GetParameter(strPrefix + "ItemLandscape", m_varRowLandscape) ||
        !dbread::IsMap(&m_varRowLandscape) || m_varRowLandscape.AsMap().empty()) {
        KtvLogDebug("[CTalvekLobbySDITicketsViewFilterListDataProvider::Initialize] Item layout definition for "
                    "Landscape missed or it is empty");
        return false;
    }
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
    m_bShowActiveTicketsCount = dbread::Bool(dbread::Find(config, "showActiveTicketsCount"));
    m_vecChildrenPatterns.assign(2, __SItemsData__());
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    if (!dbread::IsMap(pPatterns))
        return;
    const char* apszOrientations[] = {"portrait", "landscape"};
    for (size_t i = 0; i < 2; ++i) {
        const CKtvVariant* pMap = dbread::Find(*pPatterns, apszOrientations[i]);
        if (!dbread::IsMap(pMap))
            continue;
        m_vecChildrenPatterns[i].strWrapContainerPattern = dbread::String(dbread::Find(*pMap, "wrapContainer"));
        m_vecChildrenPatterns[i].strLabelPattern = dbread::String(dbread::Find(*pMap, "textLabel"));
        m_vecChildrenPatterns[i].strAmountPattern = dbread::String(dbread::Find(*pMap, "textAmount"));
        m_vecChildrenPatterns[i].wrapPath = PathOf(m_vecChildrenPatterns[i].strWrapContainerPattern);
        m_vecChildrenPatterns[i].labelPath = PathOf(m_vecChildrenPatterns[i].strLabelPattern);
        m_vecChildrenPatterns[i].amountPath = PathOf(m_vecChildrenPatterns[i].strAmountPattern);
    }
}

size_t Provider::RowCount() const { return m_pView ? m_pView->GetVisibleRows().size() : 0; }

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
    const Item& item = *m_pView->GetVisibleRows()[static_cast<size_t>(nPosition)];
    if (m_vecChildrenPatterns.size() != 2)
        return;
    const size_t nEntry = IsLandscape() ? 1 : 0;
    const __SItemsData__& patterns = m_vecChildrenPatterns[nEntry];
    const std::vector<std::shared_ptr<libzarn::IDisplayObject>>& vecChildren =
        m_arrRowChildren[nEntry].Of(spRow, {&patterns.wrapPath, &patterns.labelPath, &patterns.amountPath});
    const libzarn::SColor color = item.bExpanded || item.bSelected ? m_clrTextSelected : m_clrTextNormal;
    const int nLeftMargin = Pixels(static_cast<float>(item.nLevel) * m_fLeftMarginByLevel);
    const int nSectionMargin = Pixels(m_fVerticalMarginExpandedSection);
    bool bWrapped = false;
    if (libzarn::IDisplayObject* pWrap = vecChildren[0].get())
        if (libzarn::CLayoutParams* pParams = pWrap->GetLayoutParams()) {
            pParams->m_nMarginModeLeft = pParams->m_nMarginModeTop = pParams->m_nMarginModeBottom =
                libzarn::CLayoutParams::MARGIN_PIXELS;
            pParams->m_nMarginLeft = nLeftMargin;
            if (item.nLevel == 0) {
                pParams->m_nMarginTop = nPosition != 0 && item.bExpanded ? nSectionMargin : 0;
                pParams->m_nMarginBottom = 0;
            } else {
                pParams->m_nMarginTop = 0;
                pParams->m_nMarginBottom = item.bLastInGroup ? nSectionMargin : 0;
            }
            pWrap->RequestLayout();
            bWrapped = true;
        }
    if (auto* pLabel = dynamic_cast<libzarn::CTextField*>(vecChildren[1].get())) {
        if (!bWrapped)
            if (libzarn::CLayoutParams* pParams = pLabel->GetLayoutParams()) {
                pParams->m_nMarginModeLeft = libzarn::CLayoutParams::MARGIN_PIXELS;
                pParams->m_nMarginLeft = nLeftMargin;
            }
        pLabel->SetText(item.strLabelKey.empty() || !m_pLocalizer ? (item.strLabelKey.empty() ? item.strText : item.strLabelKey)
                                                                   : m_pLocalizer->GetText(item.strLabelKey, false));
        pLabel->SetColor(color);
    }
    if (auto* pAmount = dynamic_cast<libzarn::CTextField*>(vecChildren[2].get())) {
        const int32_t n = m_bShowActiveTicketsCount
                              ? item.nActiveCount
                              : static_cast<int32_t>(item.bTournament ? item.vecTournamentTickets.size()
                                                                      : item.vecCashGamesTickets.size());
        if (n != 0) {
            pAmount->SetText(KtvFormatString("%d", n));
            pAmount->SetColor(color);
        }
        pAmount->SetVisible(n != 0);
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
