#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPageListDataProvider.h"

#include <cmath>
#include <limits>

#include "client/lobby/tickets/playBonus/CPlaythroughBonusViewPage.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CPlaythroughBonusViewPageListDataProvider;
using Bonus = ktvpokerlib::IKtvPokerDBPlaythroughBonusTable::SBonusRecord;
using Helpers = ktvpokerlib::CKtvPokerLibHelpersCollection;

namespace {

void ReadPath(const CKtvVariant& entry, const char* pszKey, Provider::Path& out)
{
    const CKtvVariant* pValue = dbread::Find(entry, pszKey);
    if (pValue && pValue->GetType() == CKtvVariant::Type::STRING)
        Helpers::ParseStringPathIntoIntArray(pValue->AsString(), out);
}

void ReadText(const CKtvVariant& config, const char* pszKey, TKtvString<char>& out)
{
    if (const CKtvVariant* pValue = dbread::Find(config, pszKey))
        out = dbread::String(pValue);
}

libzarn::IDisplayObject* Child(libzarn::IDisplayObject* pItem, const Provider::Path& path,
                               std::shared_ptr<libzarn::IDisplayObject>& spHold)
{
    spHold = path.empty() ? nullptr : libzarn::CDisplayObject::GetChildByIntArrayPattern(pItem, path);
    return spHold.get();
}

// The kinds by the objects' own interfaces (no run-time type search on every refill).
libzarn::IImage* ImageOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IImage*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE)) : nullptr;
}

libzarn::ITextField* TextOf(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

void SetTextureOf(libzarn::IDisplayObject* pObject, const TKtvString<char>& strName)
{
    if (libzarn::IImage* pImage = ImageOf(pObject))
        pImage->SetTexture(std::string(strName.c_str(), strName.size()));
}

} // namespace

Provider::CPlaythroughBonusViewPageListDataProvider(CPlaythroughBonusViewPage* pPage)
    : m_pPage(pPage), m_spFormatter(CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter())
{
}

Provider::~CPlaythroughBonusViewPageListDataProvider() = default;

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || pDefinitions->GetParameters().empty())
        return false;
    CKtvVariant config;
    if (!pDefinitions->GetParameter(strPrefix + "DataProviderConfig", config))
        return false;
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    m_eOrientation = pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    ReadText(config, "textureBackgroundCurrent", m_strTextureBackgroundCurrent);
    ReadText(config, "textureBackgroundUpcoming", m_strTextureBackgroundUpcoming);
    ReadText(config, "textureBackgroundFinished", m_strTextureBackgroundFinished);
    ReadText(config, "textureStatusCurrent", m_strTextureStatusCurrent);
    ReadText(config, "textureStatusFinished", m_strTextureStatusFinished);
    if (const CKtvVariant* pItemPrefix = dbread::Find(config, "stepItemDefinitionPrefix")) {
        const TKtvString<char> strItem = dbread::String(pItemPrefix);
        pDefinitions->GetParameter(strItem + Helpers::ms_strKeywordPortraitStartsWithCapital, m_varPortraitItem);
        pDefinitions->GetParameter(strItem + Helpers::ms_strKeywordLandscapeStartsWithCapital, m_varLandscapeItem);
    }
    const CKtvVariant* pPatterns = dbread::Find(config, "stepItemChildrenPatterns");
    if (!pPatterns)
        return true;
    if (dbread::VectorSize(pPatterns) == 0)
        return false;
    m_vecOrientationData.assign(dbread::VectorSize(pPatterns), __SOrientationData__());
    for (size_t i = 0; i < m_vecOrientationData.size(); ++i) {
        const CKtvVariant* pEntry = dbread::At(*pPatterns, i);
        if (!dbread::IsMap(pEntry))
            continue;
        __SOrientationData__& data = m_vecOrientationData[i];
        ReadPath(*pEntry, "imageBackground", data.imageBackground);
        ReadPath(*pEntry, "imageStatus", data.imageStatus);
        ReadPath(*pEntry, "textIndex", data.textIndex);
        ReadPath(*pEntry, "textReward", data.textReward);
        ReadPath(*pEntry, "textPercentage", data.textPercentage);
    }
    SelectOrientationData();
    return true;
}

void Provider::SelectOrientationData()
{
    m_pCurrentOrientationData = nullptr;
    if (m_vecOrientationData.empty())
        return;
    // Portrait is entry 0, anything else entry 1 when there is one.
    const size_t nIndex = static_cast<int>(m_eOrientation) == 1 ? 0 : 1;
    m_pCurrentOrientationData = &m_vecOrientationData[nIndex < m_vecOrientationData.size() ? nIndex : 0];
}

void Provider::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (eOrientation == m_eOrientation)
        return;
    m_eOrientation = eOrientation;
    SelectOrientationData();
}

int64_t Provider::StepValue(const std::shared_ptr<CKtvVariant>& spStep, size_t nIndex)
{
    if (!spStep || spStep->GetType() != CKtvVariant::Type::VECTOR)
        return 0;
    const CKtvVariant* pValue = dbread::At(*spStep, nIndex);
    return dbread::IsNumber(pValue) ? dbread::Int64(pValue) : 0;
}

float Provider::ComputePercentage(const Bonus& record)
{
    if (record.m_uId == 0 || record.m_uCompletedSteps >= record.m_vecSteps.size())
        return 0.0f;
    // In double: sums and differences of server numbers cannot overflow here.
    double dSum = 0.0;
    for (size_t i = 0; i < record.m_uCompletedSteps; ++i)
        dSum += static_cast<double>(StepValue(record.m_vecSteps[i], 0));
    const double dDone = static_cast<double>(record.m_llPlayedAmount) - dSum;
    const int64_t llTarget = StepValue(record.m_vecSteps[record.m_uCompletedSteps], 0);
    if (llTarget == 0)
        return dDone >= 0.0 ? 100.0f : 0.0f;
    const float fPercentage = static_cast<float>(dDone) / static_cast<float>(llTarget) * 100.0f;
    return std::isfinite(fPercentage) ? fPercentage : 0.0f;
}

void Provider::OnBonusRecordUpdated(const Bonus& record)
{
    m_fProgressPercentage = ComputePercentage(record);
    m_strPercentageText = KtvFormatString("%.1f%%", static_cast<double>(m_fProgressPercentage));
    m_vecIndexTexts.clear();
    m_vecRewardTexts.clear();
    for (size_t i = 0; i < record.m_vecSteps.size(); ++i) {
        m_vecIndexTexts.push_back(KtvFormatString("%zu.", i + 1));
        m_vecRewardTexts.push_back(m_spFormatter ? m_spFormatter->FormatEuro(StepValue(record.m_vecSteps[i], 1),
                                                                             libzarn::FORMAT_AMOUNT_AUTO_GROUPED)
                                                 : TKtvString<char>());
    }
    libzarn::CKtvListDataProviderBase::NotifyObserversOnChanged();
}

int Provider::GetCount()
{
    if (!m_pPage)
        return 0;
    ktvpokerlib::CKtvStageLock lock(m_pPage->GetStage());
    const size_t nSteps = m_pPage->GetActiveBonus().m_vecSteps.size();
    return nSteps > static_cast<size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                          : static_cast<int>(nSteps);
}

std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(int nPosition,
                                                                   const std::shared_ptr<libzarn::IDisplayObject>& spRecycled)
{
    if (nPosition < 0 || nPosition >= GetCount() || !m_pPage)
        return nullptr;
    ktvpokerlib::CKtvStageLock lock(m_pPage->GetStage());
    std::shared_ptr<libzarn::IDisplayObject> spItem = spRecycled;
    if (!spItem) {
        libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
        const CKtvVariant& definition = static_cast<int>(m_eOrientation) == 1 ? m_varPortraitItem : m_varLandscapeItem;
        if (!pCreator || !dbread::IsMap(&definition))
            return nullptr;
        spItem = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
        if (!spItem)
            return nullptr;
    }
    SetItemState(spItem.get(), static_cast<unsigned int>(nPosition));
    return spItem;
}

void Provider::SetItemState(libzarn::IDisplayObject* pItem, unsigned int uPosition)
{
    if (!pItem || !m_pPage)
        return;
    const Bonus& bonus = m_pPage->GetActiveBonus();
    const uint32_t uFinished = bonus.m_uCompletedSteps;
    const bool bCurrent = uPosition == uFinished;
    const TKtvString<char>& strBackground = uPosition > uFinished ? m_strTextureBackgroundUpcoming
                                            : bCurrent           ? m_strTextureBackgroundCurrent
                                                                 : m_strTextureBackgroundFinished;
    static const TKtvString<char> s_strNone;
    const TKtvString<char>& strStatus = uPosition > uFinished ? s_strNone
                                        : bCurrent           ? m_strTextureStatusCurrent
                                                             : m_strTextureStatusFinished;
    if (m_pCurrentOrientationData) {
        const __SOrientationData__& data = *m_pCurrentOrientationData;
        std::shared_ptr<libzarn::IDisplayObject> spHold;
        SetTextureOf(Child(pItem, data.imageBackground, spHold), strBackground);
        SetTextureOf(Child(pItem, data.imageStatus, spHold), strStatus);
        // Texts of a step beyond the last update (the bonus changed without one) are made here.
        const bool bCached = uPosition < m_vecIndexTexts.size() && uPosition < m_vecRewardTexts.size();
        if (auto* pIndex = TextOf(Child(pItem, data.textIndex, spHold)))
            pIndex->SetText(bCached ? m_vecIndexTexts[uPosition] : KtvFormatString("%u.", uPosition + 1));
        if (auto* pReward = TextOf(Child(pItem, data.textReward, spHold))) {
            const int64_t llReward =
                uPosition < bonus.m_vecSteps.size() ? StepValue(bonus.m_vecSteps[uPosition], 1) : 0;
            pReward->SetText(bCached ? m_vecRewardTexts[uPosition]
                             : m_spFormatter ? m_spFormatter->FormatEuro(llReward, libzarn::FORMAT_AMOUNT_AUTO_GROUPED)
                                             : TKtvString<char>());
        }
        libzarn::IDisplayObject* pPercentageObject = Child(pItem, data.textPercentage, spHold);
        if (libzarn::ITextField* pPercentage = TextOf(pPercentageObject)) {
            if (bCurrent)
                pPercentage->SetText(m_strPercentageText);
            pPercentageObject->SetVisible(bCurrent);
        }
    }
    pItem->SetTag(CKtvVariant(static_cast<unsigned long long>(uPosition)));
}
