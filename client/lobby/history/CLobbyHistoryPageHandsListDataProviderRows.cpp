// The hands list's rows: the layouts and paths read once, the row count with the bottom filler, and the filling of
// a recycled row with the time, the hole cards, the pot and the winnings.

#include <cctype>
#include <cstring>
#include <string>

#include "client/lobby/history/CLobbyHistoryPageHandsListDataProvider.h"
#include "client/lobby/history/ILobbyHistoryHandsListOwner.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/http/IHttpListenerPoolService.h"
#include "pokerlib/services/textures/IKtvPokerTextureServices.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CLobbyHistoryPageHandsListDataProvider;

namespace {

constexpr const char* CARD_RANKS = "23456789tjqka";
constexpr const char* CARD_SUITS = "cdhs";

bool IsNonEmptyMap(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty();
}

ktvpokerlib::IKtvPokerTextureServices* TextureServices()
{
    void* pService = nullptr;
    if (!CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvPokerTextureServices::IID, &pService))
        return nullptr;
    return static_cast<ktvpokerlib::IKtvPokerTextureServices*>(pService);
}

std::vector<size_t> ReadPath(const CKtvVariant* pPatterns, const char* pszKey)
{
    std::vector<uint64_t> vecPath;
    const TKtvString<char> strPath = dbread::String(dbread::Find(pPatterns ? *pPatterns : CKtvVariant(), pszKey));
    if (!strPath.empty())
        ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(strPath, vecPath);
    return std::vector<size_t>(vecPath.begin(), vecPath.end());
}

template <typename T>
std::shared_ptr<T> ChildAt(libzarn::IDisplayObject* pRow, const std::vector<size_t>& vecPath)
{
    if (vecPath.empty())
        return nullptr;
    return std::dynamic_pointer_cast<T>(libzarn::CDisplayObject::GetChildByIntArrayPattern(pRow, vecPath));
}

} // namespace

TKtvString<char> Provider::GetCardTextureName(const TKtvString<char>& strDeckId, const TKtvString<char>& strCard)
{
    if (strCard.size() != 2)
        return TKtvString<char>();
    const char cRank = static_cast<char>(std::tolower(static_cast<unsigned char>(strCard.c_str()[0])));
    const char cSuit = static_cast<char>(std::tolower(static_cast<unsigned char>(strCard.c_str()[1])));
    if (!cRank || !cSuit || !std::strchr(CARD_RANKS, cRank) || !std::strchr(CARD_SUITS, cSuit))
        return TKtvString<char>();
    TKtvString<char> strName = strDeckId;
    const char szFace[] = {'/', 'c', 'a', 'r', 'd', '-', cRank, cSuit, '\0'};
    strName += szFace;
    return strName;
}

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    void* pPool = nullptr;
    if (!pDefinitions || pDefinitions->GetParameters().empty() ||
        !CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IHttpListenerPoolService::IID, &pPool))
        return false;
    const std::string strBase(strPrefix.c_str());
    CKtvVariant config;
    if (!pDefinitions->GetParameter((strBase + "DataProviderConfig").c_str(), config))
        return false;
    if (!pDefinitions->GetParameter((strBase + "ItemLandscape").c_str(), m_varLandscapeRowDef) ||
        !IsNonEmptyMap(m_varLandscapeRowDef))
        return false;
    pDefinitions->GetParameter((strBase + "EmptyBottomItemLandscape").c_str(), m_varLandscapeFillerDef);
    const bool bDesktop = libzarn::CDevice::GetInstance() && libzarn::CDevice::GetInstance()->GetDeviceType() == 1;
    if ((!pDefinitions->GetParameter((strBase + "ItemPortrait").c_str(), m_varPortraitRowDef) ||
         !IsNonEmptyMap(m_varPortraitRowDef)) &&
        !bDesktop)
        return false;
    pDefinitions->GetParameter((strBase + "EmptyBottomItemPortrait").c_str(), m_varPortraitFillerDef);
    ReadConfiguration(config);
    if (std::shared_ptr<ktvpokerlib::IKtvCommonDBAppConfigTable> spConfig =
            ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig()) {
        CKtvVariant base;
        if (spConfig->GetValue("pokercapi", base) && base.GetType() == CKtvVariant::Type::STRING)
            m_strServiceBase = base.AsString();
    }
    m_nOrientation = libzarn::CDevice::GetInstance()
                         ? static_cast<int32_t>(libzarn::CDevice::GetInstance()->GetDeviceOrientation())
                         : 2;
    m_nMinRecordsForEmptyItem = GetCurrentOrientationData().m_nMinRecordsForEmptyItem;
    if (ktvpokerlib::IKtvPokerTextureServices* pTextures = TextureServices())
        m_strCardDeckId = pTextures->GetCurrentCardsDeckId();
    return true;
}

void Provider::ReadConfiguration(const CKtvVariant& config)
{
    m_clrNormalRow = dbread::UInt(dbread::Find(config, "colorNormalRow"), m_clrNormalRow.m_uARGB);
    m_clrSelectedRow = dbread::UInt(dbread::Find(config, "colorSelectedRow"), m_clrSelectedRow.m_uARGB);
    m_vecOrientationData.assign(2, SOrientationSpecificData());
    const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns");
    const CKtvVariant* pMinRecords = dbread::Find(config, "minRecordsForEmptyItem");
    const char* apszOrientations[2] = {"portrait", "landscape"};
    for (size_t i = 0; i < 2; ++i) {
        SOrientationSpecificData& data = m_vecOrientationData[i];
        const CKtvVariant* pPaths = pPatterns ? dbread::Find(*pPatterns, apszOrientations[i]) : nullptr;
        data.m_vecRowSelectionPath = ReadPath(pPaths, "rowSelection");
        data.m_vecTimeTextPath = ReadPath(pPaths, "timeText");
        data.m_vecCardsContainerPath = ReadPath(pPaths, "cardsContainer");
        data.m_vecPotTextPath = ReadPath(pPaths, "potText");
        data.m_vecWinningsTextPath = ReadPath(pPaths, "winningsText");
        if (pMinRecords)
            data.m_nMinRecordsForEmptyItem = dbread::Int(dbread::Find(*pMinRecords, apszOrientations[i]), -1);
    }
}

const Provider::SOrientationSpecificData& Provider::GetCurrentOrientationData() const
{
    static const SOrientationSpecificData EMPTY;
    if (m_vecOrientationData.size() < 2)
        return EMPTY;
    return m_vecOrientationData[m_nOrientation == 2 ? 1 : 0];
}

size_t Provider::GetShownCount() const
{
    return m_vecShownRecords.size();
}

bool Provider::HasBottomFiller() const
{
    const CKtvVariant& filler = m_nOrientation == 2 ? m_varLandscapeFillerDef : m_varPortraitFillerDef;
    return m_nMinRecordsForEmptyItem >= 0 && static_cast<size_t>(m_nMinRecordsForEmptyItem) < GetShownCount() &&
           filler.GetType() == CKtvVariant::Type::MAP;
}

int Provider::GetCount()
{
    libzarn::IStage* pStage = LockStage();
    const int nCount = static_cast<int>(GetShownCount()) + (HasBottomFiller() ? 1 : 0);
    UnlockStage(pStage);
    return nCount;
}

int Provider::GetItemViewType(int nPosition)
{
    libzarn::IStage* pStage = LockStage();
    const int nType = HasBottomFiller() && nPosition == static_cast<int>(GetShownCount()) ? 1 : 0;
    UnlockStage(pStage);
    return nType;
}

const Provider::SHandHistoryRecord* Provider::GetHandRecordData(int nPosition)
{
    libzarn::IStage* pStage = LockStage();
    const SHandHistoryRecord* pRecord = nullptr;
    const size_t nShown = GetShownCount();
    if (nPosition >= 0 && static_cast<size_t>(nPosition) < nShown)
        pRecord = m_vecShownRecords[m_bReversed ? nShown - 1 - static_cast<size_t>(nPosition)
                                                : static_cast<size_t>(nPosition)];
    UnlockStage(pStage);
    return pRecord;
}

std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(
    int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& spConvertView)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator || nPosition < 0 || nPosition >= GetCount())
        return nullptr;
    libzarn::IStage* pStage = LockStage();
    const int nViewType = GetItemViewType(nPosition);
    std::shared_ptr<libzarn::IDisplayObject> spRow = spConvertView;
    if (!spRow) {
        const bool bLandscape = m_nOrientation == 2;
        const CKtvVariant& def = nViewType == 1 ? (bLandscape ? m_varLandscapeFillerDef : m_varPortraitFillerDef)
                                                : (bLandscape ? m_varLandscapeRowDef : m_varPortraitRowDef);
        spRow = pCreator->CreateDisplayObjectFromDefWithChildren(def);
    }
    if (spRow && nViewType == 0)
        if (const SHandHistoryRecord* pRecord = GetHandRecordData(nPosition))
            FillRow(spRow.get(), nPosition, *pRecord);
    UnlockStage(pStage);
    return spRow;
}

void Provider::FillRow(libzarn::IDisplayObject* pRow, int nPosition, const SHandHistoryRecord& record)
{
    const SOrientationSpecificData& data = GetCurrentOrientationData();
    if (auto spSelection = ChildAt<libzarn::IDisplayObject>(pRow, data.m_vecRowSelectionPath))
        spSelection->SetColor(nPosition == m_nSelectedRow ? m_clrSelectedRow : m_clrNormalRow);
    if (auto spTime = ChildAt<libzarn::CTextField>(pRow, data.m_vecTimeTextPath))
        spTime->SetText(ktvpokerlib::CDateTimeUtil::FormatTimestamp(static_cast<int64_t>(record.m_uTime), "%H:%M:%S",
                                                                    true, false, true));
    const std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter>& spFormatter = GetFormatter();
    const bool bCash = OwnerTableType() == 0;
    auto format = [&](int64_t nAmount) {
        if (!spFormatter)
            return TKtvString<char>();
        const auto eKind = static_cast<libzarn::ELIBZARNELOFORMATAMOUNT>(1);
        return bCash ? spFormatter->FormatEuro(nAmount, eKind) : spFormatter->FormatCredits(nAmount, eKind);
    };
    if (auto spPot = ChildAt<libzarn::CTextField>(pRow, data.m_vecPotTextPath))
        spPot->SetText(format(record.m_nTotalPot));
    if (auto spWinnings = ChildAt<libzarn::CTextField>(pRow, data.m_vecWinningsTextPath))
        spWinnings->SetText(format(record.m_nWinnings));
    if (auto spCards = ChildAt<libzarn::IDisplayObject>(pRow, data.m_vecCardsContainerPath))
        FillCards(spCards.get(), record);
}

// The application's formatter, looked up again only once the one kept has gone.
const std::shared_ptr<ktvpokerlib::CKtvPokerCurrencyFormatter>& Provider::GetFormatter()
{
    if (!m_spFormatter || m_spFormatter.use_count() == 1)
        m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    return m_spFormatter;
}

void Provider::FillCards(libzarn::IDisplayObject* pContainer, const SHandHistoryRecord& record)
{
    const int nChildren = pContainer->GetChildrenCount();
    for (int i = 0; i < nChildren; ++i) {
        std::shared_ptr<libzarn::IDisplayObject> spChild = pContainer->GetChildAt(i);
        if (!spChild)
            continue;
        const TKtvString<char> strTexture =
            static_cast<size_t>(i) < record.m_vecCards.size() ? GetCardTextureName(m_strCardDeckId, record.m_vecCards[i])
                                                               : TKtvString<char>();
        auto* pImage = dynamic_cast<libzarn::CImage*>(spChild.get());
        if (strTexture.empty() || !pImage) {
            if (static_cast<size_t>(i) >= record.m_vecCards.size() || strTexture.empty())
                spChild->SetVisible(false);
            continue;
        }
        pImage->SetTexture(std::string(strTexture.c_str()));
        pImage->SetVisible(true);
    }
}

void Provider::NotifyObserversOnChanged()
{
    if (ktvpokerlib::IKtvPokerTextureServices* pTextures = TextureServices())
        m_strCardDeckId = pTextures->GetCurrentCardsDeckId();
    libzarn::CKtvListDataProviderBase::NotifyObserversOnChanged();
}

bool Provider::NotifyOrientationChanged(int nOrientation)
{
    if (nOrientation == m_nOrientation)
        return false;
    libzarn::IStage* pStage = LockStage();
    m_nOrientation = nOrientation;
    m_nMinRecordsForEmptyItem = GetCurrentOrientationData().m_nMinRecordsForEmptyItem;
    NotifyObserversOnChanged();
    UnlockStage(pStage);
    return true;
}

bool Provider::SetSelectedRow(int nPosition)
{
    if (nPosition == m_nSelectedRow)
        return false;
    m_nSelectedRow = nPosition;
    NotifyObserversOnChanged();
    return true;
}
