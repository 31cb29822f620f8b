// The casino games grid: its configuration (assets location, row definitions, per-orientation child paths and cell
// counts), the row arithmetic over the owner's games, and the icon texture ids and file locations.

#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPageGamesListDataProvider.h"

#include <algorithm>

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/text/CTextField.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CCIPLobbyViewGenericGamesPageGamesListDataProvider;

namespace {

bool IsFilledMap(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty();
}

std::vector<size_t> ParsePath(const CKtvVariant* pText)
{
    if (!pText || pText->GetType() != CKtvVariant::Type::STRING)
        return {};
    std::vector<uint64_t> vecIndexes;
    ktvpokerlib::CKtvPokerLibHelpersCollection::ParseStringPathIntoIntArray(dbread::String(pText), vecIndexes);
    return {vecIndexes.begin(), vecIndexes.end()};
}

// Element nIndex of an integer array, when it is a count (0 or more).
void ReadCount(const CKtvVariant* pArray, size_t nIndex, uint64_t& nOut)
{
    if (!dbread::IsVector(pArray))
        return;
    const CKtvVariant* pValue = dbread::At(*pArray, nIndex);
    if (dbread::IsNumber(pValue) && dbread::Int64(pValue) >= 0)
        nOut = static_cast<uint64_t>(dbread::Int64(pValue));
}

std::shared_ptr<libzarn::IDisplayObject> ChildAt(libzarn::IDisplayObject* pRoot, const std::vector<size_t>& vecPath)
{
    if (!pRoot || vecPath.empty())
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIntArrayPattern(pRoot, vecPath);
}

} // namespace

Provider::CCIPLobbyViewGenericGamesPageGamesListDataProvider(GamesSource games)
    : CCIPLobbyViewGenericGamesPageGamesListDataProvider(std::move(games), nullptr)
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvCachedFilesService::IID, &pService))
        m_pFilesService = static_cast<ktvpokerlib::IKtvCachedFilesService*>(pService);
}

Provider::CCIPLobbyViewGenericGamesPageGamesListDataProvider(GamesSource games,
                                                             ktvpokerlib::IKtvCachedFilesService* pFilesService)
    : m_fnGames(std::move(games)), m_pFilesService(pFilesService), m_spOwner(std::make_shared<SOwner>())
{
    m_spOwner->m_pProvider = this;
}

Provider::~CCIPLobbyViewGenericGamesPageGamesListDataProvider()
{
    // No later answer reaches the provider; one being delivered on a worker thread is waited for.
    {
        std::lock_guard<std::mutex> ownerLock(m_spOwner->m_mutex);
        m_spOwner->m_pProvider = nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    m_spResponseCallback.reset();
}

bool Provider::ReadOrientation(const CKtvVariant& patterns, SOrientationSpecificData& data)
{
    if (!dbread::IsMap(&patterns))
        return false;
    const std::pair<const char*, std::vector<size_t>*> paths[] = {
        {"iconGame", &data.m_vecGameIconPath},
        {"textGameName", &data.m_vecGameNamePath},
        {"iconNewLabel", &data.m_vecNewLabelPath},
        {"containerFreeSpins", &data.m_vecFreeSpinsContainerPath},
        {"textFreeSpinsCount", &data.m_vecFreeSpinsCountPath}};
    for (const auto& entry : paths)
        if (const CKtvVariant* pText = dbread::Find(patterns, entry.first))
            *entry.second = ParsePath(pText);
    if (const CKtvVariant* pItems = dbread::Find(patterns, "firstRowItems"); dbread::IsVector(pItems)) {
        data.m_vecFirstRowItems.clear();
        for (const auto& spItem : pItems->AsVector())
            data.m_vecFirstRowItems.push_back(ParsePath(spItem.get()));
    }
    return true;
}

bool Provider::Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix)
{
    if (!pDefinitions || !m_fnGames)
        return false;
    CKtvVariant config;
    if (!pDefinitions->GetParameter(strPrefix + "DataProviderConfig", config) || !dbread::IsMap(&config))
        return false;
    const CKtvVariant* pLocation = dbread::Find(config, "assetsLocationPath");
    if (!pLocation || pLocation->GetType() != CKtvVariant::Type::STRING)
        return false;
    TKtvString<char> strLocation = dbread::String(pLocation);
    if (strLocation.empty() || strLocation[strLocation.size() - 1] != '/')
        strLocation += "/";
    if (strLocation.size() < MIN_ASSETS_LOCATION_LENGTH)
        return false;
    const bool bDesktop = libzarn::CDevice::GetInstance()->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP;
    CKtvVariant rows[4];
    const char* const pszRowKeys[4] = {"FirstRowItemLandscape", "ItemLandscape", "FirstRowItemPortrait", "ItemPortrait"};
    for (size_t i = 0; i < 4; ++i) {
        const bool bFound = pDefinitions->GetParameter(strPrefix + pszRowKeys[i], rows[i]) && IsFilledMap(rows[i]);
        if (!bFound && (i < 2 || !bDesktop))
            return false;
        if (!bFound)
            rows[i] = CKtvVariant();
    }
    std::vector<SOrientationSpecificData> vecData(2);
    if (const CKtvVariant* pPatterns = dbread::Find(config, "childrenPatterns"); dbread::IsMap(pPatterns)) {
        if (const CKtvVariant* pPortrait = dbread::Find(*pPatterns, "portrait"))
            ReadOrientation(*pPortrait, vecData[0]);
        if (const CKtvVariant* pLandscape = dbread::Find(*pPatterns, "landscape"))
            ReadOrientation(*pLandscape, vecData[1]);
    }
    for (size_t i = 0; i < 2; ++i) {
        ReadCount(dbread::Find(config, "itemsInFirstRow"), i, vecData[i].m_nItemsInFirstRow);
        ReadCount(dbread::Find(config, "itemsInNormalRow"), i, vecData[i].m_nItemsInNormalRow);
    }
    // A row count needs at least one game per normal row; the first row holds no more games than it has cells.
    // Portrait is checked only where its rows are defined.
    for (size_t i = 0; i < 2; ++i) {
        if (i == 0 && !dbread::IsMap(&rows[3]))
            continue;
        if (vecData[i].m_nItemsInNormalRow < 1)
            return false;
    }
    for (SOrientationSpecificData& data : vecData)
        data.m_nItemsInFirstRow = std::min<uint64_t>(data.m_nItemsInFirstRow, data.m_vecFirstRowItems.size());
    m_strAssetsLocation = strLocation;
    m_varFirstRowItemLandscape = rows[0];
    m_varItemLandscape = rows[1];
    m_varFirstRowItemPortrait = rows[2];
    m_varItemPortrait = rows[3];
    m_vecOrientationData = std::move(vecData);
    m_nOrientation = static_cast<int32_t>(libzarn::CDevice::GetInstance()->GetDeviceOrientation());
    return true;
}

bool Provider::NotifyOrientationChanged(int32_t nOrientation)
{
    if (nOrientation == m_nOrientation)
        return false;
    m_nOrientation = nOrientation;
    return true;
}

const Provider::SOrientationSpecificData& Provider::GetOrientationData() const
{
    return m_vecOrientationData[m_nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? 1 : 0];
}

int Provider::GetCount()
{
    const uint64_t nGames = m_fnGames ? m_fnGames().size() : 0;
    const SOrientationSpecificData& data = GetOrientationData();
    if (nGames == 0)
        return 0;
    if (nGames < data.m_nItemsInFirstRow || data.m_nItemsInNormalRow == 0)
        return 1;
    const uint64_t nRest = nGames - data.m_nItemsInFirstRow;
    return static_cast<int>(1 + (nRest + data.m_nItemsInNormalRow - 1) / data.m_nItemsInNormalRow);
}

std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(int nPosition,
                                                                    const std::shared_ptr<libzarn::IDisplayObject>& spRecycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator || nPosition < 0 || nPosition >= GetCount())
        return nullptr;
    const bool bLandscape = m_nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    std::shared_ptr<libzarn::IDisplayObject> spRow = spRecycled;
    if (!spRow) {
        const CKtvVariant& def = nPosition == 0 ? (bLandscape ? m_varFirstRowItemLandscape : m_varFirstRowItemPortrait)
                                                : (bLandscape ? m_varItemLandscape : m_varItemPortrait);
        spRow = pCreator->CreateDisplayObjectFromDefWithChildren(def);
        if (!spRow)
            return nullptr;
    }
    const std::vector<SGameData> vecGames = m_fnGames();
    const SOrientationSpecificData& data = GetOrientationData();
    const uint64_t nCells = nPosition == 0 ? data.m_nItemsInFirstRow : data.m_nItemsInNormalRow;
    const uint64_t nFirstGame =
        nPosition == 0 ? 0 : data.m_nItemsInFirstRow + static_cast<uint64_t>(nPosition - 1) * data.m_nItemsInNormalRow;
    for (uint64_t c = 0; c < nCells; ++c) {
        std::shared_ptr<libzarn::IDisplayObject> spCell =
            nPosition == 0 ? ChildAt(spRow.get(), data.m_vecFirstRowItems[c])
                           : spRow->GetChildAt(static_cast<int>(c));
        if (!spCell)
            continue;
        const uint64_t nGame = nFirstGame + c;
        if (nGame < vecGames.size())
            FillCell(spCell.get(), data, vecGames[nGame], nGame);
        else
            ClearCell(spCell.get(), data);
    }
    return spRow;
}

void Provider::FillCell(libzarn::IDisplayObject* pCell, const SOrientationSpecificData& data, const SGameData& game,
                        uint64_t nGame)
{
    const bool bCategory = nGame != 0;
    if (auto* pName = dynamic_cast<libzarn::CTextField*>(ChildAt(pCell, data.m_vecGameNamePath).get()))
        pName->SetText(game.m_strFullName);
    SetupImage(game.m_strGameId, bCategory, ChildAt(pCell, data.m_vecGameIconPath));
    const std::shared_ptr<libzarn::IDisplayObject> spBadge = ChildAt(pCell, data.m_vecNewLabelPath);
    if (game.m_bNew)
        SetupImage("new", bCategory, spBadge);
    else
        ClearImage(spBadge);
    if (const std::shared_ptr<libzarn::IDisplayObject> spSpins = ChildAt(pCell, data.m_vecFreeSpinsContainerPath)) {
        spSpins->SetVisible(game.m_nFreeSpinsCount != 0);
        if (game.m_nFreeSpinsCount != 0)
            if (auto* pCount = dynamic_cast<libzarn::CTextField*>(ChildAt(pCell, data.m_vecFreeSpinsCountPath).get()))
                pCount->SetText(std::to_string(game.m_nFreeSpinsCount).c_str());
    }
    pCell->SetTag(CKtvVariant(static_cast<int>(nGame)));
    pCell->SetVisible(true);
}

void Provider::ClearCell(libzarn::IDisplayObject* pCell, const SOrientationSpecificData& data)
{
    for (const std::vector<size_t>* pPath : {&data.m_vecGameIconPath, &data.m_vecNewLabelPath})
        ClearImage(ChildAt(pCell, *pPath));
    pCell->SetTag(CKtvVariant());
    pCell->SetVisible(false);
}

void Provider::ClearImage(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    auto* pImage = dynamic_cast<libzarn::CImage*>(spObject.get());
    if (!pImage)
        return;
    RemoveImageObjFromAllTextureQueues(spObject.get());
    pImage->SetTexture(std::shared_ptr<libzarn::ITexture>());
}

bool Provider::SetupImage(const TKtvString<char>& strName, bool bCategory,
                          const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    auto* pImage = dynamic_cast<libzarn::CImage*>(spObject.get());
    if (strName.empty() || !pImage)
        return false;
    // A texture asked for earlier for this image must not arrive on it later.
    RemoveImageObjFromAllTextureQueues(spObject.get());
    const TKtvString<char> strTextureId = TextureId(strName, bCategory);
    libzarn::CAssetsManager* pAssets = libzarn::CBoss::GetInstance() ? libzarn::CBoss::GetInstance()->GetSharedAssetsManager()
                                                                     : nullptr;
    if (std::shared_ptr<libzarn::ITexture> spTexture = pAssets ? pAssets->GetTexture(strTextureId) : nullptr) {
        pImage->SetTexture(spTexture);
        return true;
    }
    pImage->SetTexture(std::shared_ptr<libzarn::ITexture>());
    if (!m_pFilesService)
        return false;
    uint64_t nSerial = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
        if (const auto it = m_mapRequests.find(strTextureId); it != m_mapRequests.end()) {
            it->second->m_vecWaitingImages.push_back(spObject);
            return true;
        }
        auto upRequest = std::make_unique<SImageRequestInfo>();
        upRequest->m_strTextureId = strTextureId;
        upRequest->m_nSerial = nSerial = ++m_nLastSerial;
        upRequest->m_vecWaitingImages.push_back(spObject);
        m_mapRequests.emplace(strTextureId, std::move(upRequest));
        if (!m_spResponseCallback)
            m_spResponseCallback = std::make_shared<ktvpokerlib::IKtvCachedFilesService::RequestedCachedFileCallback>(
                [spOwner = m_spOwner](ktvpokerlib::IKtvCachedFilesService::__SRequestedCachedFileDataResponse__* pResponse) {
                    std::lock_guard<std::mutex> ownerLock(spOwner->m_mutex);
                    if (spOwner->m_pProvider)
                        spOwner->m_pProvider->OnCachedFileDataResponse(pResponse);
                });
    }
    // The request is named by its serial, never by its record's address; the answer may come at once.
    ktvpokerlib::IKtvCachedFilesService::__SRequestedCachedFileDataRequest__ request;
    request.strFile = FileLocation(strName, bCategory);
    request.pUserData = reinterpret_cast<void*>(static_cast<uintptr_t>(nSerial));
    m_pFilesService->RequestFile(request, m_spResponseCallback);
    return true;
}

void Provider::OnCachedFileDataResponse(ktvpokerlib::IKtvCachedFilesService::__SRequestedCachedFileDataResponse__* pResponse)
{
    if (!pResponse || !pResponse->pUserData)
        return;
    const uint64_t nSerial = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pResponse->pUserData));
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    for (auto& entry : m_mapRequests) {
        SImageRequestInfo& request = *entry.second;
        if (request.m_nSerial != nSerial)
            continue;
        if (!pResponse->strFile.empty())
            request.m_strFilePath = pResponse->strFile;
        else if (pResponse->pDataBlob)
            request.m_blobContent = std::move(*pResponse->pDataBlob);
        else if (pResponse->pData && pResponse->nDataSize > 0)
            request.m_blobContent.GetVector().assign(pResponse->pData, pResponse->pData + pResponse->nDataSize);
        request.m_bDataReady = true;
        return;
    }
}

void Provider::RemoveImageObjFromAllTextureQueues(const libzarn::IDisplayObject* pImage)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    for (auto& entry : m_mapRequests) {
        auto& vecWaiting = entry.second->m_vecWaitingImages;
        const auto it = std::find_if(vecWaiting.begin(), vecWaiting.end(), [pImage](const auto& wpImage) {
            const std::shared_ptr<libzarn::IDisplayObject> spImage = wpImage.lock();
            return pImage ? spImage.get() == pImage : !spImage;
        });
        if (it != vecWaiting.end())
            vecWaiting.erase(it);
    }
}

std::vector<std::pair<TKtvString<char>, size_t>> Provider::GetWaitingImages()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    std::vector<std::pair<TKtvString<char>, size_t>> vec;
    for (const auto& entry : m_mapRequests)
        vec.emplace_back(entry.first, entry.second->m_vecWaitingImages.size());
    return vec;
}

bool Provider::IsRequestReady(const TKtvString<char>& strTextureId, TKtvString<char>& strFilePath, size_t& nBytes)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    const auto it = m_mapRequests.find(strTextureId);
    if (it == m_mapRequests.end() || !it->second->m_bDataReady)
        return false;
    strFilePath = it->second->m_strFilePath;
    nBytes = it->second->m_blobContent.GetSize();
    return true;
}

TKtvString<char> Provider::TextureId(const TKtvString<char>& strName, bool bCategory)
{
    return TKtvString<char>("iconCipLobby") + (bCategory ? "Category-" : "Home-") + strName;
}

TKtvString<char> Provider::FileLocation(const TKtvString<char>& strName, bool bCategory) const
{
    return m_strAssetsLocation + "cip_gameicon_lobby_" + (bCategory ? "category_" : "home_") + strName + ".png";
}
