// The casino games grid: its configuration (assets location, row definitions, per-orientation child paths and cell
// counts), the row arithmetic over the owner's games, the icon texture ids and file locations, and the icon requests
// up to the assets manager's transaction and the images.

#include "client/lobby/ciplobby/CCIPLobbyViewGenericGamesPageGamesListDataProvider.h"

#include <algorithm>
#include <utility>

#include "framework/animation/IAnimateable.h"

#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/CDisplayObjectsCreator.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/displayobj/CDisplayObject.h"
#include "framework/displayobj/images/IImage.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/events/CEvent.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvObject.h"

namespace dbread = ktvpokerlib::dbread;
using Provider = CCIPLobbyViewGenericGamesPageGamesListDataProvider;

namespace {

// An empty map counts as no definition, so a row key that is present but empty is handled like a
// missing one in Initialize.
bool IsFilledMap(const CKtvVariant& value)
{
    return value.GetType() == CKtvVariant::Type::MAP && !value.AsMap().empty();
}

// Anything but a string gives an empty path, and ChildAt answers null for an empty path. A part
// that is not configured is therefore skipped when a cell is filled.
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
    // A missing array, a missing element or a negative number leaves nOut as it was, so the value
    // the caller set beforehand is the default.
    if (!dbread::IsVector(pArray))
        return;
    const CKtvVariant* pValue = dbread::At(*pArray, nIndex);
    if (dbread::IsNumber(pValue) && dbread::Int64(pValue) >= 0)
        nOut = static_cast<uint64_t>(dbread::Int64(pValue));
}

// The image and text interfaces of an object, or null (asked of the object, cheaper than a cast).
libzarn::IImage* AsImage(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::IImage*>(pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_IMAGE))
                   : nullptr;
}

libzarn::ITextField* AsText(libzarn::IDisplayObject* pObject)
{
    return pObject ? static_cast<libzarn::ITextField*>(
                         pObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                   : nullptr;
}

std::shared_ptr<libzarn::IDisplayObject> ChildAt(libzarn::IDisplayObject* pRoot, const std::vector<size_t>& vecPath)
{
    // The empty path is caught here because it stands for "not configured" and must not end up
    // naming the root itself.
    if (!pRoot || vecPath.empty())
        return nullptr;
    return libzarn::CDisplayObject::GetChildByIntArrayPattern(pRoot, vecPath);
}

// The name under which the badge's picture goes through the same texture ids, file locations and
// requests as a game's icon.
const TKtvString<char> NEW_BADGE("new");

libzarn::CAssetsManager* ExistingSharedAssetsManager()
{
    libzarn::CBoss* pBoss = libzarn::CBoss::GetExistingInstance();
    return pBoss ? pBoss->GetSharedAssetsManager() : nullptr;
}

// Drops the waiting entries whose image is gone; true when one is left.
bool PruneWaiting(std::vector<std::weak_ptr<libzarn::IDisplayObject>>& vecWaiting)
{
    // Only expired weak pointers are dropped. An image that still lives keeps its place even when
    // it is off the screen, because its owner may show it again.
    vecWaiting.erase(std::remove_if(vecWaiting.begin(), vecWaiting.end(), [](const auto& wp) { return wp.expired(); }),
                     vecWaiting.end());
    return !vecWaiting.empty();
}

} // namespace

// The body runs after the delegated constructor has finished, so the provider is already complete
// when the service is looked up. When the lookup fails the service stays null, and SetupImageIn
// then uses loaded textures only.
Provider::CCIPLobbyViewGenericGamesPageGamesListDataProvider(GamesSource games)
    : CCIPLobbyViewGenericGamesPageGamesListDataProvider(std::move(games), nullptr)
{
    void* pService = nullptr;
    if (CKtvPokerLibApplicationFactory::QueryKtvPokerLibService(ktvpokerlib::IKtvCachedFilesService::IID, &pService))
        m_pFilesService = static_cast<ktvpokerlib::IKtvCachedFilesService*>(pService);
}

// Adapts a source that returns games by value to the view that returns a pointer. Each call
// overwrites m_vecGamesCopy, so elements reached through an earlier result of Games() must not be
// used after the next call.
Provider::CCIPLobbyViewGenericGamesPageGamesListDataProvider(GamesSource games,
                                                             ktvpokerlib::IKtvCachedFilesService* pFilesService)
    : CCIPLobbyViewGenericGamesPageGamesListDataProvider(GamesView(), pFilesService)
{
    // An empty source leaves m_fnGames empty, which makes Initialize fail and Games() answer with
    // an empty list.
    if (games)
        m_fnGames = [this, games = std::move(games)] {
            m_vecGamesCopy = games();
            return &m_vecGamesCopy;
        };
}

Provider::CCIPLobbyViewGenericGamesPageGamesListDataProvider(GamesView games,
                                                             ktvpokerlib::IKtvCachedFilesService* pFilesService)
    : m_fnGames(std::move(games)), m_pFilesService(pFilesService), m_pAssetsManager(ExistingSharedAssetsManager()),
      m_spOwner(std::make_shared<SOwner>())
{
    // Callbacks and delayed calls hold the owner record instead of the provider. The back pointer
    // is read under the record's lock and is nulled by the destructor.
    m_spOwner->m_pProvider = this;
}

const std::vector<Provider::SGameData>& Provider::Games()
{
    // The static empty vector gives the returned reference something to refer to when there is no
    // view or the view answers null.
    static const std::vector<SGameData> s_vecNone;
    const std::vector<SGameData>* pGames = m_fnGames ? m_fnGames() : nullptr;
    return pGames ? *pGames : s_vecNone;
}

Provider::~CCIPLobbyViewGenericGamesPageGamesListDataProvider()
{
    // No later answer or delayed call reaches the provider; one under way on another thread is waited for.
    {
        // The response callback and the body of a scheduled call hold this lock while they use the
        // provider, which is why taking it waits for them. It is released again before
        // ReleaseAssets, which takes the other locks one by one.
        std::lock_guard<std::mutex> ownerLock(m_spOwner->m_mutex);
        m_spOwner->m_pProvider = nullptr;
    }
    ReleaseAssets();
}

// Fills one orientation's child paths. Keys that are absent leave the present values alone, while
// a key with a value that is not a string sets an empty path.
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
        // An entry that is no string still takes its place as an empty path. The positions of the
        // cells after it are thus kept, and the cell without a path is skipped when the row is
        // filled.
        data.m_vecFirstRowItems.clear();
        for (const auto& spItem : pItems->AsVector())
            data.m_vecFirstRowItems.push_back(ParsePath(spItem.get()));
    }
    return true;
}

// Reads and checks everything into locals and writes the members only at the end, so a failed call
// leaves an earlier configuration intact. Definitions and a games view are both required.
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
    // Measured after the slash is added, so the slash counts towards the minimum: "ab" is checked
    // as "ab/", with length 3.
    if (strLocation.size() < MIN_ASSETS_LOCATION_LENGTH)
        return false;
    // Only a desktop may leave out the portrait rows. Entries 0 and 1 of the row keys are
    // landscape and are required on each device; entries 2 and 3 are portrait.
    const bool bDesktop = libzarn::CDevice::GetInstance()->GetDeviceType() == libzarn::IDevice::DEVICE_TYPE_DESKTOP;
    CKtvVariant rows[4];
    const char* const pszRowKeys[4] = {"FirstRowItemLandscape", "ItemLandscape", "FirstRowItemPortrait", "ItemPortrait"};
    for (size_t i = 0; i < 4; ++i) {
        const bool bFound = pDefinitions->GetParameter(strPrefix + pszRowKeys[i], rows[i]) && IsFilledMap(rows[i]);
        if (!bFound && (i < 2 || !bDesktop))
            return false;
        // GetParameter may have stored something that is not a filled map. Resetting it lets the
        // later test of rows[3] see the portrait row as undefined.
        if (!bFound)
            rows[i] = CKtvVariant();
    }
    // Index 0 is portrait and 1 is landscape, the same order GetOrientationData uses. The count
    // arrays in the configuration follow it too: "itemsInNormalRow" of [3, 5] means 3 games per
    // row in portrait and 5 in landscape.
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
    // The clamp keeps GetDisplayObject's index into m_vecFirstRowItems in range. With 4 configured
    // items but only 3 paths, the first row holds 3 games and the fourth moves to the next row.
    for (SOrientationSpecificData& data : vecData)
        data.m_nItemsInFirstRow = std::min<uint64_t>(data.m_nItemsInFirstRow, data.m_vecFirstRowItems.size());
    m_strAssetsLocation = strLocation;
    m_varFirstRowItemLandscape = rows[0];
    m_varItemLandscape = rows[1];
    m_varFirstRowItemPortrait = rows[2];
    m_varItemPortrait = rows[3];
    m_vecOrientationData = std::move(vecData);
    // The starting orientation comes from the device; later changes arrive through
    // NotifyOrientationChanged.
    m_nOrientation = static_cast<int32_t>(libzarn::CDevice::GetInstance()->GetDeviceOrientation());
    return true;
}

// Only records the orientation and tells whether it differs. Rows that already exist are not
// touched, so the caller has to have the list laid out again when this returns true.
bool Provider::NotifyOrientationChanged(int32_t nOrientation)
{
    if (nOrientation == m_nOrientation)
        return false;
    m_nOrientation = nOrientation;
    return true;
}

const Provider::SOrientationSpecificData& Provider::GetOrientationData() const
{
    // Any orientation other than landscape, an unknown one included, falls to the portrait entry.
    // The index relies on the two entries that Initialize stores.
    return m_vecOrientationData[m_nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE ? 1 : 0];
}

// Counts the first row plus the rest divided by the normal row size, rounded up. With 2 games in
// the first row, 3 in a normal one and 6 games, it is 1 + (6 - 2 + 3 - 1) / 3 = 3 rows, holding 2,
// 3 and 1 games.
int Provider::GetCount()
{
    const uint64_t nGames = Games().size();
    const SOrientationSpecificData& data = GetOrientationData();
    int nRows = 0;
    if (nGames == 0)
        nRows = 0;
    else if (nGames < data.m_nItemsInFirstRow || data.m_nItemsInNormalRow == 0)
        nRows = 1;
    else
        nRows = static_cast<int>(1 + (nGames - data.m_nItemsInFirstRow + data.m_nItemsInNormalRow - 1) /
                                         data.m_nItemsInNormalRow);
    // Kept for OnCachedFileDataResponse, which may run on another thread and drops answers while
    // there are no rows.
    m_nRows = nRows;
    return nRows;
}

// Builds or reuses one row and binds its cells to games. Null is returned for a position out of
// range, without a creator, or when the row cannot be created.
std::shared_ptr<libzarn::IDisplayObject> Provider::GetDisplayObject(int nPosition,
                                                                    const std::shared_ptr<libzarn::IDisplayObject>& spRecycled)
{
    libzarn::CDisplayObjectsCreator* pCreator = GetDisplayObjectsCreator();
    if (!pCreator || nPosition < 0 || nPosition >= GetCount())
        return nullptr;
    const bool bLandscape = m_nOrientation == libzarn::IDevice::DEVICE_ORIENTATION_LANDSCAPE;
    // A recycled row is refilled as it is. It must come from the same definition as the position
    // needs, since the first row finds its cells by path and the others by child index.
    std::shared_ptr<libzarn::IDisplayObject> spRow = spRecycled;
    if (!spRow) {
        const CKtvVariant& def = nPosition == 0 ? (bLandscape ? m_varFirstRowItemLandscape : m_varFirstRowItemPortrait)
                                                : (bLandscape ? m_varItemLandscape : m_varItemPortrait);
        spRow = pCreator->CreateDisplayObjectFromDefWithChildren(def);
        if (!spRow)
            return nullptr;
    }
    // Taken after GetCount, which reads the games as well and may replace the copy behind an
    // earlier reference. The list can be shorter than it was for the count, so each cell checks
    // its index against this one.
    const std::vector<SGameData>& vecGames = Games();
    const SOrientationSpecificData& data = GetOrientationData();
    const uint64_t nCells = nPosition == 0 ? data.m_nItemsInFirstRow : data.m_nItemsInNormalRow;
    // The index of the row's first game. With 2 games in the first row and 3 in a normal one,
    // position 2 starts at 2 + 1 * 3 = 5.
    const uint64_t nFirstGame =
        nPosition == 0 ? 0 : data.m_nItemsInFirstRow + static_cast<uint64_t>(nPosition - 1) * data.m_nItemsInNormalRow;
    for (uint64_t c = 0; c < nCells; ++c) {
        std::shared_ptr<libzarn::IDisplayObject> spCell =
            nPosition == 0 ? ChildAt(spRow.get(), data.m_vecFirstRowItems[c])
                           : spRow->GetChildAt(static_cast<int>(c));
        if (!spCell)
            continue;
        const uint64_t nGame = nFirstGame + c;
        // Cells past the last game are cleared and hidden, because a recycled row may still carry
        // games from its former position. With 6 games in rows of 2 and 3, position 2 fills one
        // cell with game 5 and clears two.
        if (nGame < vecGames.size())
            FillCell(spCell.get(), data, vecGames[nGame], nGame);
        else
            ClearCell(spCell.get(), data);
    }
    return spRow;
}

// Binds one game to a cell. Parts that the layout does not have come back null from ChildAt and
// are skipped, so a definition may leave out the badge or the free spins.
void Provider::FillCell(libzarn::IDisplayObject* pCell, const SOrientationSpecificData& data, const SGameData& game,
                        uint64_t nGame)
{
    // The very first game of the list takes the "home" picture and the others take the "category"
    // one. This goes for its badge as well.
    const bool bCategory = nGame != 0;
    if (libzarn::ITextField* pName = AsText(ChildAt(pCell, data.m_vecGameNamePath).get()))
        pName->SetText(game.m_strFullName);
    // Each game owns two texture slots, the even one for the icon and the odd one for the badge:
    // game 3 uses slots 6 and 7.
    SetupImageIn(game.m_strGameId, bCategory, ChildAt(pCell, data.m_vecGameIconPath), 2 * nGame);
    const std::shared_ptr<libzarn::IDisplayObject> spBadge = ChildAt(pCell, data.m_vecNewLabelPath);
    if (game.m_bNew)
        SetupImageIn(NEW_BADGE, bCategory, spBadge, 2 * nGame + 1);
    else
        ClearImage(spBadge);
    if (const std::shared_ptr<libzarn::IDisplayObject> spSpins = ChildAt(pCell, data.m_vecFreeSpinsContainerPath)) {
        spSpins->SetVisible(game.m_nFreeSpinsCount != 0);
        if (game.m_nFreeSpinsCount != 0)
            if (libzarn::ITextField* pCount = AsText(ChildAt(pCell, data.m_vecFreeSpinsCountPath).get()))
                pCount->SetText(std::to_string(game.m_nFreeSpinsCount).c_str());
    }
    // The tag carries the game's index, by which a click on the cell is traced back to the game.
    // It has to be rewritten on each fill because cells are reused.
    pCell->SetTag(CKtvVariant(static_cast<int>(nGame)));
    pCell->SetVisible(true);
}

void Provider::ClearCell(libzarn::IDisplayObject* pCell, const SOrientationSpecificData& data)
{
    for (const std::vector<size_t>* pPath : {&data.m_vecGameIconPath, &data.m_vecNewLabelPath})
        ClearImage(ChildAt(pCell, *pPath));
    // Without an integer tag the cell no longer names a game, so a stale index cannot be picked up
    // from it.
    pCell->SetTag(CKtvVariant());
    pCell->SetVisible(false);
}

// The image leaves the waiting lists before its texture goes, or an icon still on its way would
// appear on the emptied image. Layout requests are switched on again because SetupImageIn leaves
// them off while an image waits.
void Provider::ClearImage(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    libzarn::IImage* pImage = AsImage(spObject.get());
    if (!pImage)
        return;
    RemoveImageObjFromAllTextureQueues(spObject.get());
    pImage->SetTexture(std::shared_ptr<libzarn::ITexture>());
    spObject->DisableLayoutRequests(false);
}

// For images outside the grid's numbering: without a slot, the texture is remembered by name
// instead of by position.
bool Provider::SetupImage(const TKtvString<char>& strName, bool bCategory,
                          const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return SetupImageIn(strName, bCategory, spObject, NO_SLOT);
}

// Sets the texture at once if it is loaded, otherwise joins or starts a request and leaves the
// image waiting. True means that the texture is set or the image is queued; false means that there
// is no name, no image or no files service.
bool Provider::SetupImageIn(const TKtvString<char>& strName, bool bCategory,
                            const std::shared_ptr<libzarn::IDisplayObject>& spObject, size_t nSlot)
{
    libzarn::IImage* pImage = AsImage(spObject.get());
    if (strName.empty() || !pImage)
        return false;
    // Layout requests stay off from here until the texture is set, on this call or later in
    // Deliver. Each way out that does not leave the image waiting has to switch them on again.
    spObject->DisableLayoutRequests(true);
    // A texture asked for earlier for this image must not arrive on it later.
    RemoveImageObjFromAllTextureQueues(spObject.get());
    if (std::shared_ptr<libzarn::ITexture> spTexture = LoadedTexture(strName, bCategory, nSlot)) {
        pImage->SetTexture(spTexture);
        spObject->DisableLayoutRequests(false);
        return true;
    }
    // A reused image must not show the former game's icon while the new one is loading.
    pImage->SetTexture(std::shared_ptr<libzarn::ITexture>());
    if (!m_pFilesService) {
        spObject->DisableLayoutRequests(false);
        return false;
    }
    const TKtvString<char> strTextureId = TextureId(strName, bCategory);
    uint64_t nSerial = 0;
    TKtvString<char> strLocation;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
        // A texture id lives either in the loading list or in the request map, not in both. That
        // is why the loading list is searched first, and why records can later go back into the
        // map without meeting a duplicate key.
        for (const std::unique_ptr<SImageRequestInfo>& upLoading : m_vecLoading) {
            if (upLoading->m_strTextureId == strTextureId) {
                upLoading->m_vecWaitingImages.push_back(spObject);
                return true;
            }
        }
        SImageRequestInfo* pRequest = nullptr;
        if (const auto it = m_mapRequests.find(strTextureId); it != m_mapRequests.end()) {
            pRequest = it->second.get();
            pRequest->m_vecWaitingImages.push_back(spObject);
            if (!pRequest->m_bOrphaned)
                return true;
            // Nobody answers it any more: it is asked again, its images keep waiting.
            pRequest->m_bOrphaned = false;
            // OnCachedFileDataResponse ignores a record that is already marked ready, so the old
            // answer has to be wiped before the new one can be accepted.
            pRequest->m_bDataReady = false;
            pRequest->m_strFilePath.clear();
            pRequest->m_blobContent = CKtvBlob();
        } else {
            auto upRequest = std::make_unique<SImageRequestInfo>();
            upRequest->m_strTextureId = strTextureId;
            upRequest->m_strFileLocation = FileLocation(strName, bCategory);
            upRequest->m_vecWaitingImages.push_back(spObject);
            pRequest = upRequest.get();
            m_mapRequests.emplace(strTextureId, std::move(upRequest));
            NoteWaiting();
        }
        // Each asking gets a fresh serial, also for an old record. A late answer to an earlier
        // asking then finds no record with its number and is dropped.
        pRequest->m_nSerial = nSerial = ++m_nLastSerial;
        strLocation = pRequest->m_strFileLocation;
        // One callback serves the requests until ReleaseAssets resets it. It keeps the owner
        // record alive, not the provider, and holds the owner's lock for the whole answer so that
        // the destructor cannot overtake it.
        if (!m_spResponseCallback)
            m_spResponseCallback = std::make_shared<ktvpokerlib::IKtvCachedFilesService::RequestedCachedFileCallback>(
                [spOwner = m_spOwner](ktvpokerlib::IKtvCachedFilesService::__SRequestedCachedFileDataResponse__* pResponse) {
                    std::lock_guard<std::mutex> ownerLock(spOwner->m_mutex);
                    if (spOwner->m_pProvider)
                        spOwner->m_pProvider->OnCachedFileDataResponse(pResponse);
                });
    }
    Request(strLocation, nSerial);
    return true;
}

// Remembers textures through weak pointers, so this memory does not keep a texture loaded. An
// expired or empty entry asks the assets manager again, which also picks up icons that were loaded
// since the last try.
std::shared_ptr<libzarn::ITexture> Provider::LoadedTexture(const TKtvString<char>& strName, bool bCategory,
                                                           size_t nSlot)
{
    if (!m_pAssetsManager)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutexTextures);
    if (nSlot != NO_SLOT) {
        if (nSlot >= m_vecIconSlots.size())
            m_vecIconSlots.resize(nSlot + 1);
        SIconSlot& slot = m_vecIconSlots[nSlot];
        std::shared_ptr<libzarn::ITexture> spTexture;
        // A slot belongs to a position, and the game there can change with the category, so name
        // and kind are compared before its texture is used. A match with a live texture saves
        // building the texture id.
        if (slot.m_bCategory == bCategory && slot.m_strName == strName)
            spTexture = slot.m_wpTexture.lock();
        if (!spTexture) {
            spTexture = m_pAssetsManager->GetTexture(TextureId(strName, bCategory));
            slot = SIconSlot{strName, bCategory, spTexture};
        }
        return spTexture;
    }
    // Short names stay in the key's own storage.
    std::string strKey(1, bCategory ? 'c' : 'h');
    strKey.append(strName.c_str(), strName.size());
    std::weak_ptr<libzarn::ITexture>& wpTexture = m_mapTextures[strKey];
    std::shared_ptr<libzarn::ITexture> spTexture = wpTexture.lock();
    if (!spTexture) {
        spTexture = m_pAssetsManager->GetTexture(TextureId(strName, bCategory));
        wpTexture = spTexture;
    }
    return spTexture;
}

void Provider::Request(const TKtvString<char>& strLocation, uint64_t nSerial)
{
    // Outside the requests' lock: the cache may answer at once, through the owner's lock, which an answer on a
    // worker thread holds before the requests' lock.
    std::shared_ptr<ktvpokerlib::IKtvCachedFilesService::RequestedCachedFileCallback> spCallback;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
        // The local copy keeps the callback alive during the call, even if ReleaseAssets resets
        // the member in the meantime.
        spCallback = m_spResponseCallback;
    }
    // The request is named by its serial, never by its record's address.
    ktvpokerlib::IKtvCachedFilesService::__SRequestedCachedFileDataRequest__ request;
    request.strFile = strLocation;
    request.pUserData = reinterpret_cast<void*>(static_cast<uintptr_t>(nSerial));
    if (spCallback && m_pFilesService->RequestFile(request, spCallback))
        return;
    // No answer is to be expected when the request was refused or the callback was already
    // released. The record is marked so that the next SetupImageIn asks again, unless an answer
    // came in first or the record has a newer serial by now.
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    if (SImageRequestInfo* pRequest = FindBySerial(nSerial); pRequest && !pRequest->m_bDataReady)
        pRequest->m_bOrphaned = true;
}

// Recomputes the flag that lets RemoveImageObjFromAllTextureQueues return without locking. To be
// called with the requests' lock held, after a change to the map, the loading list or the
// deliveries; expired deliveries are dropped on the way.
void Provider::NoteWaiting()
{
    m_vecDeliveries.erase(std::remove_if(m_vecDeliveries.begin(), m_vecDeliveries.end(),
                                         [](const auto& wp) { return wp.expired(); }),
                          m_vecDeliveries.end());
    m_bAnyWaiting = !m_mapRequests.empty() || !m_vecLoading.empty() || !m_vecDeliveries.empty();
}

// Searches the map only, with the requests' lock held by the caller. An answer for a record that
// has moved on to the loading list therefore finds nothing.
Provider::SImageRequestInfo* Provider::FindBySerial(uint64_t nSerial)
{
    for (auto& entry : m_mapRequests)
        if (entry.second->m_nSerial == nSerial)
            return entry.second.get();
    return nullptr;
}

// Stores the answer in its record and then tries to load whatever is ready. Reached through the
// callback, it runs with the owner's lock held, possibly on a worker thread.
void Provider::OnCachedFileDataResponse(ktvpokerlib::IKtvCachedFilesService::__SRequestedCachedFileDataResponse__* pResponse)
{
    if (!pResponse || !pResponse->pUserData)
        return;
    const uint64_t nSerial = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pResponse->pUserData));
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
        SImageRequestInfo* pRequest = FindBySerial(nSerial);
        // The first answer wins; a second one for the same serial must not change data that may be
        // about to load.
        if (!pRequest || pRequest->m_bDataReady)
            return;
        // The page is hidden or empty: the answer is not kept, and the request is asked again when it is needed.
        if (m_nRows.load() == 0) {
            pRequest->m_bOrphaned = true;
            return;
        }
        // A file path is preferred, then a blob, which is moved out of the response, then raw
        // bytes, which are copied. With none of them the record still becomes ready, so its images
        // are released from waiting with an empty texture.
        if (!pResponse->strFile.empty())
            pRequest->m_strFilePath = pResponse->strFile;
        else if (pResponse->pDataBlob)
            pRequest->m_blobContent = std::move(*pResponse->pDataBlob);
        else if (pResponse->pData && pResponse->nDataSize > 0)
            pRequest->m_blobContent.GetVector().assign(pResponse->pData, pResponse->pData + pResponse->nDataSize);
        pRequest->m_bDataReady = true;
        pRequest->m_bOrphaned = false;
    }
    LoadImagesIntoAssetsManager();
}

// Moves the ready requests into one assets transaction. Only one transaction runs at a time: while
// the owner holds a positive id, the work is put off to a delayed retry.
void Provider::LoadImagesIntoAssetsManager()
{
    if (!m_pAssetsManager)
        return;
    if (m_spOwner->m_nTransactionId.load() > 0) {
        Schedule(m_spOwner, false);
        return;
    }
    int64_t nTransaction = 0;
    bool bLoad = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
        // What a canceled transaction held is queued again.
        for (std::unique_ptr<SImageRequestInfo>& upLoading : m_vecLoading) {
            // The id is copied first because the record it belongs to is moved away in the same
            // call that uses it as the key.
            const TKtvString<char> strId = upLoading->m_strTextureId;
            m_mapRequests.emplace(strId, std::move(upLoading));
        }
        m_vecLoading.clear();
        const bool bAnyReady = std::any_of(m_mapRequests.begin(), m_mapRequests.end(),
                                           [](const auto& entry) { return entry.second->m_bDataReady; });
        if (!bAnyReady)
            return;
        // The records stay in the map when no transaction can be started, so the retry finds them
        // unchanged.
        if (m_pAssetsManager->StartTransaction(nTransaction) != libzarn::CAssetsManager::AR_OK) {
            Schedule(m_spOwner, false);
            return;
        }
        // Requests still without an answer stay in the map for a later transaction. One slow file
        // does not hold up the icons that have arrived.
        for (auto it = m_mapRequests.begin(); it != m_mapRequests.end();) {
            if (!it->second->m_bDataReady) {
                ++it;
                continue;
            }
            SImageRequestInfo& request = *it->second;
            // A request with neither a file nor bytes is handed out without a texture.
            if (!request.m_strFilePath.empty())
                m_pAssetsManager->EnqueueTexture(nTransaction, request.m_strFilePath, request.m_strTextureId,
                                                 ASSET_GROUP, true, true, true);
            else if (!request.m_blobContent.IsEmpty())
                m_pAssetsManager->EnqueueTexture(nTransaction, request.m_blobContent, request.m_strTextureId,
                                                 ASSET_GROUP, true, true, true);
            m_vecLoading.push_back(std::move(it->second));
            it = m_mapRequests.erase(it);
        }
        // The listeners and the transaction id must be in place before LoadQueue, which may
        // announce the end before it returns. OnTransactionEnd would not recognise the transaction
        // otherwise, and its images would go on waiting.
        EnsureListeners();
        NoteWaiting();
        m_spOwner->m_nTransactionId = nTransaction;
        bLoad = true;
    }
    // Loaded and canceled without the requests' lock: the manager announces the end to every listener on this
    // thread, and another's listener may take the lock of a stage whose render thread waits for the requests.
    if (!bLoad)
        return;
    const uint32_t nResult = m_pAssetsManager->LoadQueue(nTransaction, nullptr);
    // Queued, or nothing usable (the manager then announced the completion already). Otherwise the transaction
    // could never end by itself: it is canceled, which announces its end as well.
    if (nResult != libzarn::CAssetsManager::AR_QUEUED && nResult != libzarn::CAssetsManager::AR_UNUSABLE &&
        m_pAssetsManager->IsActiveTransaction(nTransaction))
        m_pAssetsManager->CancelTransaction(nTransaction);
}

// Registers the two listeners once; further calls do nothing until RemoveListeners has reset them.
// The handlers hold the owner weakly, so a listener that outlives the provider finds nothing to
// do.
void Provider::EnsureListeners()
{
    if (m_spCompleteListener || !m_pAssetsManager)
        return;
    std::weak_ptr<SOwner> wpOwner = m_spOwner;
    auto listen = [wpOwner](bool bCompleted) {
        return [wpOwner, bCompleted](libzarn::IEvent* pEvent) {
            if (std::shared_ptr<SOwner> spOwner = wpOwner.lock())
                OnTransactionEnd(spOwner, pEvent, bCompleted);
        };
    };
    m_spCompleteListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_COMPLETE, listen(true));
    m_spCanceledListener = libzarn::CEventListener::Create(libzarn::CEvent::EVENT_CANCELED, listen(false));
    m_pAssetsManager->AddEventListener(m_spCompleteListener);
    m_pAssetsManager->AddEventListener(m_spCanceledListener);
}

void Provider::RemoveListeners()
{
    // A provider released after the application leaves the gone manager alone.
    if (m_pAssetsManager && m_pAssetsManager == ExistingSharedAssetsManager()) {
        if (m_spCompleteListener)
            m_pAssetsManager->RemoveEventListener(m_spCompleteListener);
        if (m_spCanceledListener)
            m_pAssetsManager->RemoveEventListener(m_spCanceledListener);
    }
    m_spCompleteListener.reset();
    m_spCanceledListener.reset();
}

// Does no loading or hand-out itself, but schedules it. Events of other transactions are told
// apart by the id in the event's user data, and an id that is zero or negative matches nothing.
void Provider::OnTransactionEnd(const std::shared_ptr<SOwner>& spOwner, libzarn::IEvent* pEvent, bool bCompleted)
{
    // Only the id is compared: the manager may announce while holding its dispatch lock.
    const auto* pnId = pEvent ? static_cast<const int64_t*>(pEvent->GetUserData()) : nullptr;
    int64_t nMine = spOwner->m_nTransactionId.load();
    if (!pnId || *pnId <= 0 || *pnId != nMine)
        return;
    // After completion the id stays set until TakeLoadedAssets resets it, so no new transaction
    // can start and disturb the loading list before the hand-out.
    if (bCompleted) {
        Schedule(spOwner, true);
    } else if (spOwner->m_nTransactionId.compare_exchange_strong(nMine, -1)) {
        Schedule(spOwner, false);
    }
}

void Provider::OnAssetsLoadingCompleted(libzarn::IEvent* pEvent)
{
    OnTransactionEnd(m_spOwner, pEvent, true);
}

void Provider::OnAssetsLoadingCanceled(libzarn::IEvent* pEvent)
{
    OnTransactionEnd(m_spOwner, pEvent, false);
}

// Delays either the hand-out of a finished transaction (bProceed) or another try at loading. There
// is one place for each kind, so several retries asked for in a row shrink to the latest one.
void Provider::Schedule(const std::shared_ptr<SOwner>& spOwner, bool bProceed)
{
    std::weak_ptr<SOwner> wpOwner = spOwner;
    auto body = [wpOwner, bProceed](const CKtvVariant&) {
        std::shared_ptr<SOwner> spLive = wpOwner.lock();
        if (!spLive)
            return;
        std::shared_ptr<SDelivery> spDelivery;
        {
            std::lock_guard<std::mutex> ownerLock(spLive->m_mutex);
            if (!spLive->m_pProvider)
                return;
            if (!bProceed) {
                spLive->m_pProvider->LoadImagesIntoAssetsManager();
                return;
            }
            spDelivery = spLive->m_pProvider->TakeLoadedAssets();
        }
        // Runs without the owner's lock, because it takes the locks of the images' stages. It
        // works on the delivery alone, so the provider may already be gone by then.
        Deliver(spDelivery);
    };
    std::shared_ptr<libzarn::IAnimateable> spCall =
        ktvpokerlib::CKtvPokerDBScheduler::DelayCall(body, bProceed ? PROCEED_DELAY_MS : RETRY_DELAY_MS);
    // The call it replaces is cancelled by its release, outside the lock (it may be the one running now).
    {
        // The calls have a lock of their own because Schedule is also reached from code that
        // already holds the owner's m_mutex, which is not recursive.
        std::lock_guard<std::mutex> callsLock(spOwner->m_mutexCalls);
        std::swap(bProceed ? spOwner->m_spProceedCall : spOwner->m_spRetryCall, spCall);
    }
}

// Ends the transaction for the provider: the loading list is emptied, the id is freed, and each
// texture is paired with the images waiting for it. A texture that could not be loaded is passed
// on as null.
std::shared_ptr<Provider::SDelivery> Provider::TakeLoadedAssets()
{
    auto spDelivery = std::make_shared<SDelivery>();
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    std::vector<std::unique_ptr<SImageRequestInfo>> vecLoaded = std::move(m_vecLoading);
    m_vecLoading.clear();
    m_spOwner->m_nTransactionId = -1;
    for (const std::unique_ptr<SImageRequestInfo>& upRecord : vecLoaded) {
        std::shared_ptr<libzarn::ITexture> spTexture =
            m_pAssetsManager ? m_pAssetsManager->GetTexture(upRecord->m_strTextureId) : nullptr;
        spDelivery->m_vecIcons.emplace_back(std::move(spTexture), std::move(upRecord->m_vecWaitingImages));
    }
    // The provider keeps only a weak pointer to the delivery. While the hand-out runs,
    // RemoveImageObjFromAllTextureQueues can still withdraw an image from it; afterwards the entry
    // expires.
    m_vecDeliveries.push_back(spDelivery);
    NoteWaiting();
    return spDelivery;
}

// Walks over a copy of the lists, so the delivery's lock is not held while an image's lock is
// awaited. The index stays valid for the original, since after the delivery is filled only its
// inner lists shrink.
void Provider::Deliver(const std::shared_ptr<SDelivery>& spDelivery)
{
    if (!spDelivery)
        return;
    std::vector<std::pair<std::shared_ptr<libzarn::ITexture>, WaitingImages>> vecIcons;
    {
        std::lock_guard<std::mutex> lock(spDelivery->m_mutex);
        vecIcons = spDelivery->m_vecIcons;
    }
    for (size_t i = 0; i < vecIcons.size(); ++i) {
        for (const std::weak_ptr<libzarn::IDisplayObject>& wpImage : vecIcons[i].second) {
            std::shared_ptr<libzarn::IDisplayObject> spImage = wpImage.lock();
            libzarn::IImage* pImage = AsImage(spImage.get());
            if (!pImage)
                continue;
            // The image's lock (its stage's) first, then whether it still waits for this icon.
            spImage->Lock();
            // The image may have been cleared or given to another game since the copy was made.
            // Only an entry still in the delivery's own list counts, and it is removed so that it
            // is served once.
            bool bStillWaiting = false;
            {
                std::lock_guard<std::mutex> lock(spDelivery->m_mutex);
                WaitingImages& vecNow = spDelivery->m_vecIcons[i].second;
                const auto it =
                    std::find_if(vecNow.begin(), vecNow.end(), [&](const auto& wp) { return wp.lock() == spImage; });
                if (it != vecNow.end()) {
                    vecNow.erase(it);
                    bStillWaiting = true;
                }
            }
            if (bStillWaiting) {
                pImage->SetTexture(vecIcons[i].first);
                spImage->DisableLayoutRequests(false);
            }
            spImage->Unlock();
        }
    }
}

// Hands out at once, without the delay and without the owner's lock that the scheduled way uses.
void Provider::ProceedLoadedAssets()
{
    Deliver(TakeLoadedAssets());
}

// Stops the loading and forgets the remembered textures, yet leaves the provider usable: the
// listeners, the callback and the row count are set up again when icons are next requested and
// rows counted.
void Provider::ReleaseAssets()
{
    RemoveListeners();
    std::shared_ptr<libzarn::IAnimateable> spRetry;
    std::shared_ptr<libzarn::IAnimateable> spProceed;
    {
        std::lock_guard<std::mutex> callsLock(m_spOwner->m_mutexCalls);
        // The calls are only moved out here. The locals are declared before the last lock guard,
        // so they are destroyed after it, and the calls are released with none of these locks
        // held.
        spRetry = std::move(m_spOwner->m_spRetryCall);
        spProceed = std::move(m_spOwner->m_spProceedCall);
    }
    // A running transaction finishes unheeded.
    m_spOwner->m_nTransactionId = -1;
    // With zero rows, an answer still on its way is not kept, and its request is marked to be
    // asked again.
    m_nRows = 0;
    {
        std::lock_guard<std::mutex> texturesLock(m_mutexTextures);
        m_mapTextures.clear();
        m_vecIconSlots.clear();
    }
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    m_spResponseCallback.reset();
    // What the unheeded transaction held would wait for a hand-out that never comes: it is kept like a request.
    for (std::unique_ptr<SImageRequestInfo>& upLoading : m_vecLoading) {
        const TKtvString<char> strId = upLoading->m_strTextureId;
        m_mapRequests.emplace(strId, std::move(upLoading));
    }
    m_vecLoading.clear();
    for (auto it = m_mapRequests.begin(); it != m_mapRequests.end();) {
        if (!PruneWaiting(it->second->m_vecWaitingImages)) {
            it = m_mapRequests.erase(it);
            continue;
        }
        // The images still wait, but the callback that would serve them is gone. The mark makes
        // the next SetupImageIn for this icon ask again and serve the older images along with the
        // new one.
        it->second->m_bOrphaned = true;
        ++it;
    }
    NoteWaiting();
}

// Withdraws an image from the requests, the loading list and the running deliveries. The requests
// themselves go on, even with nobody left waiting. With null, the first expired entry of each list
// is dropped instead.
void Provider::RemoveImageObjFromAllTextureQueues(const libzarn::IDisplayObject* pImage)
{
    auto matches = [pImage](const std::weak_ptr<libzarn::IDisplayObject>& wpImage) {
        const std::shared_ptr<libzarn::IDisplayObject> spImage = wpImage.lock();
        return pImage ? spImage.get() == pImage : !spImage;
    };
    // One entry per list is enough, because SetupImageIn withdraws an image before it queues it
    // again.
    auto removeFirst = [&](WaitingImages& vecWaiting) {
        const auto it = std::find_if(vecWaiting.begin(), vecWaiting.end(), matches);
        if (it != vecWaiting.end())
            vecWaiting.erase(it);
    };
    // Only the list's thread adds waiting images, so nothing can wait while the flag is down.
    if (!m_bAnyWaiting.load())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    // Refreshes the flag first, so that it falls once the last delivery has expired and later
    // calls can skip the lock.
    NoteWaiting();
    for (auto& entry : m_mapRequests)
        removeFirst(entry.second->m_vecWaitingImages);
    for (const std::unique_ptr<SImageRequestInfo>& upLoading : m_vecLoading)
        removeFirst(upLoading->m_vecWaitingImages);
    for (const std::weak_ptr<SDelivery>& wpDelivery : m_vecDeliveries) {
        if (std::shared_ptr<SDelivery> spDelivery = wpDelivery.lock()) {
            // Deliver checks its entries under this same lock, so an image withdrawn here is no
            // longer given the texture unless Deliver has already claimed its entry.
            std::lock_guard<std::mutex> deliveryLock(spDelivery->m_mutex);
            for (auto& icon : spDelivery->m_vecIcons)
                removeFirst(icon.second);
        }
    }
}

// Lists the queued requests only; those in a running transaction are left out. The counts include
// images that have expired but were not yet removed.
std::vector<std::pair<TKtvString<char>, size_t>> Provider::GetWaitingImages()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    std::vector<std::pair<TKtvString<char>, size_t>> vec;
    for (const auto& entry : m_mapRequests)
        vec.emplace_back(entry.first, entry.second->m_vecWaitingImages.size());
    return vec;
}

// Looks through the loading list as well as the map, so a request remains ready while its
// transaction runs. On false the outputs are left untouched; an answer that came as a file reports
// its path and 0 bytes.
bool Provider::IsRequestReady(const TKtvString<char>& strTextureId, TKtvString<char>& strFilePath, size_t& nBytes)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexRequests);
    const SImageRequestInfo* pRequest = nullptr;
    if (const auto it = m_mapRequests.find(strTextureId); it != m_mapRequests.end())
        pRequest = it->second.get();
    for (const std::unique_ptr<SImageRequestInfo>& upLoading : m_vecLoading)
        if (upLoading->m_strTextureId == strTextureId)
            pRequest = upLoading.get();
    if (!pRequest || !pRequest->m_bDataReady)
        return false;
    strFilePath = pRequest->m_strFilePath;
    nBytes = pRequest->m_blobContent.GetSize();
    return true;
}

// The kind is part of the id because the two pictures of one name are separate textures: "new"
// gives "iconCipLobbyHome-new" or "iconCipLobbyCategory-new".
TKtvString<char> Provider::TextureId(const TKtvString<char>& strName, bool bCategory)
{
    return TKtvString<char>("iconCipLobby") + (bCategory ? "Category-" : "Home-") + strName;
}

TKtvString<char> Provider::FileLocation(const TKtvString<char>& strName, bool bCategory) const
{
    // Relies on the trailing slash that Initialize ensures. With the location "img/", the home
    // picture of "new" is "img/cip_gameicon_lobby_home_new.png".
    return m_strAssetsLocation + "cip_gameicon_lobby_" + (bCategory ? "category_" : "home_") + strName + ".png";
}
