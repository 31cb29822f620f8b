#include "client/lobby/bonusShop/CBonusShopBundlesListViewDataProvider.h"

#include <cmath>

#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/text/CTextField.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CBonusShopBundlesListViewDataProvider;

namespace {

Provider::Path PathOf(const TKtvString<char>& strPattern)
{
    std::vector<uint64_t> vecIndexes;
    if (!strPattern.empty())
        ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(strPattern, vecIndexes);
    return Provider::Path(vecIndexes.begin(), vecIndexes.end());
}

struct SPatternKey {
    const char* pszKey;
    Provider::Path Provider::__SItemsData__::*pField;
};

constexpr SPatternKey PATTERN_KEYS[] = {
    {"buyInText", &Provider::__SItemsData__::buyInText},
    {"priceText", &Provider::__SItemsData__::priceText},
    {"imageCashGameLabel", &Provider::__SItemsData__::imageCashGameLabel},
    {"ticketNameText", &Provider::__SItemsData__::ticketNameText},
    {"textFlopsLeft", &Provider::__SItemsData__::textFlopsLeft},
    {"bundleNameText", &Provider::__SItemsData__::bundleNameText},
    {"imageGameVariant0", &Provider::__SItemsData__::imageGameVariant0},
    {"imageGameVariant1", &Provider::__SItemsData__::imageGameVariant1},
    {"objGameVariantsSeparator", &Provider::__SItemsData__::objGameVariantsSeparator},
    {"textZenTrixLabel", &Provider::__SItemsData__::textZenTrixLabel},
    {"textGameTypeLabel", &Provider::__SItemsData__::textGameTypeLabel},
    {"imageDisabledOverlay", &Provider::__SItemsData__::imageDisabledOverlay},
};
constexpr size_t SHARED_PATTERN_KEYS = 2;

bool IsFilledMap(const CKtvVariant& value) { return dbread::IsMap(&value) && !value.AsMap().empty(); }

} // namespace

Provider::CBonusShopBundlesListViewDataProvider(CBonusShopBundlesViewPage* pPage) : m_pPage(pPage) {}

Provider::~CBonusShopBundlesListViewDataProvider() = default;

libzarn::IDisplayObject* Provider::Child(libzarn::IDisplayObject* pCell, const Path& path,
                                        std::shared_ptr<libzarn::IDisplayObject>& spHold)
{
    spHold = path.empty() || !pCell ? nullptr : libzarn::CDisplayObject::GetChildByIntArrayPattern(pCell, path);
    return spHold.get();
}

void Provider::SetText(libzarn::IDisplayObject* pObject, const TKtvString<char>& strText)
{
    if (auto* pText = dynamic_cast<libzarn::CTextField*>(pObject))
        pText->SetText(strText);
}

void Provider::SetVisible(libzarn::IDisplayObject* pObject, bool bVisible)
{
    if (pObject)
        pObject->SetVisible(bVisible);
}

float Provider::Float(const CKtvVariant* pValue, float fDefault)
{
    if (!dbread::IsNumber(pValue))
        return fDefault;
    const double d = dbread::Double(pValue);
    return std::isfinite(d) && std::fabs(d) <= 1e30 ? static_cast<float>(d) : fDefault;
}

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || pDefinitions->GetParameters().empty() || strPrefix.empty())
        return false;
    CKtvVariant config;
    if (!pDefinitions->GetParameter(strPrefix + "DataProviderConfig", config)) {
        KtvLogDebug("[%s::Initialize] Config not found", GetClassName());
        return false;
    }
    if (!pDefinitions->GetParameter(strPrefix + "ItemLandscape", m_varItemLandscape) ||
        !IsFilledMap(m_varItemLandscape)) {
        KtvLogDebug("[%s::Initialize] Item layout definition for Landscape missed or it is empty", GetClassName());
        return false;
    }
    pDefinitions->GetParameter(strPrefix + "EmptyBottomItemLandscape", m_varBottomLandscape);
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    if ((!pDefinitions->GetParameter(strPrefix + "ItemPortrait", m_varItemPortrait) ||
         !IsFilledMap(m_varItemPortrait)) &&
        (!pDevice || pDevice->GetDeviceType() != libzarn::IDevice::DEVICE_TYPE_DESKTOP)) {
        KtvLogDebug("[%s::Initialize] Item layout definition for Portrait missed or it is empty", GetClassName());
        return false;
    }
    pDefinitions->GetParameter(strPrefix + "EmptyBottomItemPortrait", m_varBottomPortrait);
    ReadMemberConfig(config);
    ReadPatterns(config);
    m_eOrientation = pDevice ? pDevice->GetDeviceOrientation() : libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    return true;
}

void Provider::ReadPatterns(const CKtvVariant& config)
{
    m_vecItemData.assign(2, __SItemsData__());
    const char* apszOrientations[] = {"portrait", "landscape"};
    const std::vector<const char*> vecOwnKeys = GetPatternKeys();
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    for (size_t i = 0; i < 2; ++i) {
        const CKtvVariant* pMap = dbread::IsMap(pPatterns) ? dbread::Find(*pPatterns, apszOrientations[i]) : nullptr;
        if (!pMap)
            continue;
        for (const SPatternKey& key : PATTERN_KEYS) {
            bool bOwn = &key < PATTERN_KEYS + SHARED_PATTERN_KEYS;
            for (const char* pszOwn : vecOwnKeys)
                bOwn = bOwn || TKtvString<char>(pszOwn) == key.pszKey;
            const CKtvVariant* pValue = dbread::Find(*pMap, key.pszKey);
            if (bOwn && dbread::IsScalar(pValue))
                m_vecItemData[i].*key.pField = PathOf(dbread::String(pValue));
        }
    }
}

int Provider::CountRows(size_t nRecords) const
{
    if (nRecords == 0)
        return 0;
    const size_t nPerRow = static_cast<size_t>(std::max(BundlesPerRow(), 1));
    const size_t nRows = (nRecords + nPerRow - 1) / nPerRow + (dbread::IsMap(&BottomDefinition()) ? 1 : 0);
    return nRows > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(nRows);
}

int Provider::GetCount()
{
    CBonusShopBundlesViewPage* pPage = m_pPage;
    if (!pPage)
        return 0;
    pPage->LockBundlesData();
    const int nRows = CountRows(pPage->GetBundleItems().size());
    pPage->UnlockBundlesData();
    return nRows;
}

int Provider::GetItemViewType(int nPosition)
{
    return dbread::IsMap(&BottomDefinition()) && nPosition >= 0 && nPosition + 1 == GetCount() ? VIEW_TYPE_BOTTOM
                                                                                              : VIEW_TYPE_ITEM;
}

bool Provider::NotifyOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (eOrientation == m_eOrientation)
        return false;
    m_eOrientation = eOrientation;
    NotifyObserversOnChanged();
    return true;
}

std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(int nPosition,
                                                                   const std::shared_ptr<libzarn::IDisplayObject>& spRecycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator || nPosition < 0 || nPosition >= GetCount())
        return nullptr;
    const int nType = GetItemViewType(nPosition);
    std::shared_ptr<libzarn::IDisplayObject> spRow = spRecycled;
    if (!spRow) {
        const CKtvVariant& definition = nType == VIEW_TYPE_BOTTOM ? BottomDefinition()
                                                                  : (IsPortrait() ? m_varItemPortrait : m_varItemLandscape);
        if (!dbread::IsMap(&definition))
            return nullptr;
        spRow = pCreator->CreateDisplayObjectFromDefWithChildren(definition);
        if (!spRow)
            return nullptr;
    }
    CBonusShopBundlesViewPage* pPage = m_pPage;
    if (nType == VIEW_TYPE_BOTTOM || m_vecItemData.size() != 2 || !pPage)
        return spRow;
    const int nPerRow = std::max(BundlesPerRow(), 1);
    pPage->LockBundlesData();
    const __SItemsData__& items = m_vecItemData[IsPortrait() ? 0 : 1];
    const std::vector<Record>& vecRecords = pPage->GetBundleItems();
    const size_t nFirst = static_cast<size_t>(nPosition) * static_cast<size_t>(nPerRow);
    for (int i = 0; i < nPerRow; ++i) {
        const std::shared_ptr<libzarn::IDisplayObject> spCell = spRow->GetChildAt(i);
        if (!spCell)
            continue;
        if (nFirst + static_cast<size_t>(i) < vecRecords.size()) {
            FillCell(spCell.get(), items, vecRecords[nFirst + static_cast<size_t>(i)]);
            spCell->SetVisible(true);
        } else {
            spCell->SetVisible(false);
        }
    }
    pPage->UnlockBundlesData();
    for (int i = nPerRow; i < spRow->GetChildrenCount(); ++i)
        if (const auto spChild = spRow->GetChildAt(i))
            spChild->SetVisible(false);
    return spRow;
}

void Provider::FillCell(libzarn::IDisplayObject* pCell, const __SItemsData__& items, const Record& record)
{
    std::shared_ptr<libzarn::IDisplayObject> spHold;
    if (ktvpokerlib::CKtvPokerCurrencyFormatter* pFormatter = m_pPage->GetCurrencyFormatter()) {
        SetText(Child(pCell, items.buyInText, spHold), pFormatter->FormatEuro(record.llValue, libzarn::FORMAT_AMOUNT_AUTO));
        SetText(Child(pCell, items.priceText, spHold),
                pFormatter->FormatCredits(record.llPrice, libzarn::FORMAT_AMOUNT_CREDITS_GROUPED));
    }
    FillMemberCell(pCell, items, record, record.IsAffordable(m_pPage->GetBonusPoints()));
}
