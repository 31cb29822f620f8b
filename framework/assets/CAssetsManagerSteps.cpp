// The assets manager's per-record steps (decode, upload, register) that the loaders run, and the lookups through
// which the program fetches what was loaded.

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/assets/fonts/CTTFont.h"
#include "framework/render/CMipmapSet.h"
#include "framework/render/ITexture.h"
#include "framework/render/IVideoDriver.h"
#include "framework/sounds/ISound.h"
#include "framework/sounds/ISoundInternal.h"
#include "framework/sounds/ISoundsManager.h"
#include "framework/sounds/ISoundsManagerInternal.h"
#include "framework/window/IWindowsHost.h"
#include "shared/files/CKtvFile.h"
#include "shared/files/CKtvFileAccessMode.h"
#include "shared/files/KtvPathFunctions.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace libzarn {

namespace {

using String = TKtvString<char>;

// A record loaded from memory has no file name, so its ID stands in as the key. With file "a.png"
// and ID "logo" the key is "a.png"; with an empty file it is "logo", and the ID then maps to
// itself.
template <typename Record>
const String& FileKey(const Record& record)
{
    return record.m_strFile.empty() ? record.m_strID : record.m_strFile;
}

// Registers under the record's file key with use count 1; the replaced object is handed back to the caller.
template <typename T, typename Record, typename Map, typename KeyMap, typename GroupMap>
std::shared_ptr<T> Register(Map& resources, KeyMap& idToFile, KeyMap& fileToID, KeyMap& fileToGroup,
                            GroupMap& groups, const Record& record, std::shared_ptr<T> spObject)
{
    const String& strKey = FileKey(record);
    // Indexing creates an empty entry for a new key, so the move yields null when nothing is
    // replaced. A reload under the same key starts again at count 1, whatever count the old entry
    // had reached.
    auto& entry = resources[strKey];
    std::shared_ptr<T> spReplaced = std::move(entry.first);
    entry = {std::move(spObject), 1};
    // An object without an ID gets no entry here, so the lookups that go through ByID cannot find
    // it.
    if (!record.m_strID.empty()) {
        idToFile[record.m_strID] = strKey;
        fileToID[strKey] = record.m_strID;
    }
    CGroupKeys::Place(groups, fileToGroup, strKey, record.m_strGroup);
    return spReplaced;
}

// The file read whole, or empty when it cannot be read or is larger than the cap.
bool ReadWhole(const String& strPath, size_t nCap, CKtvBlob& blob)
{
    CKtvFile file(strPath, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    if (!file.OpenFile())
        return false;
    const int64_t llSize = file.GetSize();
    // The size is checked before the blob grows, so an oversized file costs no memory. An empty
    // file counts as a failure too.
    if (llSize <= 0 || static_cast<uint64_t>(llSize) > nCap)
        return false;
    blob.Resize(static_cast<size_t>(llSize));
    // A short read returns false although the blob has already been resized, so its contents count
    // only when the result is true.
    return file.Read(blob.GetData(), static_cast<unsigned int>(llSize)) == static_cast<unsigned int>(llSize);
}

} // namespace

// The text is dropped when there is no host or the host is not a CBoss: the cast gives null for
// both.
void CAssetsManager::WriteToExternalLog(const char* pszText)
{
    if (auto* pBoss = dynamic_cast<CBoss*>(IWindowsHost::Get()))
        pBoss->WriteToExternalLog(pszText);
}

// Decoding half of a texture load: it picks the record's image source, stores the result in the
// record and hands the turn to QueueDecodedTexture. UploadBitmapToGPU later works from m_spBitmap
// and m_ptrMipmapSet.
void CAssetsManager::LoadBitmapFromFileForTexture(STextureQueueData* pRecord, uint64_t llTurn)
{
    std::shared_ptr<IBitmap> spImage;
    std::shared_ptr<CMipmapSet> spSet;
    // Collects levels in order and stops at the first one that fails to decode or that the set
    // refuses. With three sources and a bad second one, a single level is left and the record
    // becomes a plain texture; with a bad first one the result is null and the whole decode fails.
    auto fill = [&spSet](auto&& decodeNext, size_t nCount) {
        spSet = std::make_shared<CMipmapSet>();
        for (size_t i = 0; i < nCount; ++i) {
            std::shared_ptr<IBitmap> spLevel = decodeNext(i);
            if (!spLevel || !spSet->AddBitmap(spLevel))
                break;
        }
        return spSet->begin() == spSet->end() ? nullptr : *spSet->begin();
    };
    // Memory comes before files: first the list of level blobs, then the single blob. m_strFile is
    // decoded only when m_vecFiles is empty.
    if (!pRecord->m_vecImageBlobs.empty()) {
        spImage = fill([&](size_t i) { return LoadBitmapFromBinaryData(pRecord->m_vecImageBlobs[i]); },
                       pRecord->m_vecImageBlobs.size());
    } else if (!pRecord->m_blobImage.IsEmpty()) {
        spImage = LoadBitmapFromBinaryData(pRecord->m_blobImage);
    } else if (pRecord->m_vecFiles.empty()) {
        spImage = LoadBitmapFromFile(pRecord->m_strFile);
    } else {
        spImage = fill([&](size_t i) { return LoadBitmapFromFile(pRecord->m_vecFiles[i]); },
                       pRecord->m_vecFiles.size());
    }
    if (!spImage) {
        // A failed record gets no upload, so it is counted in m_llItemsDone here; a good one is
        // counted there by UploadBitmapToGPU. The turn is still handed over with null, otherwise
        // all later turns would stay parked.
        ++m_llItemsDone;
        ++m_llTexturesDone;
        QueueDecodedTexture(llTurn, nullptr);
        return;
    }
    pRecord->m_spBitmap = spImage;
    const size_t nLevels = spSet ? static_cast<size_t>(std::distance(spSet->begin(), spSet->end())) : 0;
    // A set of one level is a plain texture.
    pRecord->m_ptrMipmapSet = nLevels > 1 ? spSet : nullptr;
    // The record is copied by this call, so the bitmap and the mipmap set must already be stored
    // in it.
    QueueDecodedTexture(llTurn, pRecord);
    ++m_llTexturesDone;
}

// Popping and numbering happen under one lock, so turn numbers follow queue order even with
// several decoders. Whoever gets true owes one QueueDecodedTexture call with llTurn, whether the
// decode works or not.
bool CAssetsManager::TakeTextureToDecode(STextureQueueData& record, uint64_t& llTurn)
{
    std::lock_guard<std::mutex> lock(m_mutexQueueTexturesLoad);
    if (m_queueTexturesLoad.empty())
        return false;
    record = std::move(m_queueTexturesLoad.front());
    m_queueTexturesLoad.pop_front();
    // The key is computed from the output record, because the queue's front element has been moved
    // from and removed.
    m_keysTexturesLoad.Remove(CQueuedKeys::KeyOf(record));
    llTurn = m_llTextureTurnsTaken++;
    return true;
}

// Puts finished decodes back in turn order. If turn 0 is expected and turns 1 and 2 finish first,
// both are parked; when turn 0 arrives it is queued, the loop then queues 1 and 2, and
// m_llTextureTurnNext ends at 3.
void CAssetsManager::QueueDecodedTexture(uint64_t llTurn, STextureQueueData* pRecord)
{
    // Every turn taken is handed over here, so the uploads see the records in queue order whichever decoder
    // finished first.
    std::lock_guard<std::mutex> lock(m_mutexQueueTexturesUpload);
    if (llTurn != m_llTextureTurnNext) {
        // A failed decode is parked as an empty optional, so its turn can be stepped over later
        // without queueing anything. There is no notify on this path, since nothing new can be
        // uploaded yet.
        m_mapTexturesDecodedAhead.emplace(llTurn, pRecord ? std::optional(*pRecord) : std::nullopt);
        return;
    }
    if (pRecord)
        m_queueTexturesUpload.push_back(*pRecord);
    ++m_llTextureTurnNext;
    // Relies on the map being sorted by turn: begin() is the lowest parked turn, and the loop ends
    // at the first gap. Each pass erases the entry and advances the expected turn together.
    for (auto it = m_mapTexturesDecodedAhead.begin();
         it != m_mapTexturesDecodedAhead.end() && it->first == m_llTextureTurnNext;
         it = m_mapTexturesDecodedAhead.erase(it), ++m_llTextureTurnNext) {
        if (it->second)
            m_queueTexturesUpload.push_back(std::move(*it->second));
    }
    m_condTexturesUpload.notify_all();
}

// Creates the GPU texture and registers it either as a plain texture or, when the record carries
// an atlas description, as an atlas built on it. Failures also run through the counters and
// ReportProgress at the end, so a bad record does not hold up the progress.
void CAssetsManager::UploadBitmapToGPU(STextureQueueData* pRecord)
{
    const size_t nLevels = pRecord->m_ptrMipmapSet ? static_cast<size_t>(std::distance(
                                                         pRecord->m_ptrMipmapSet->begin(), pRecord->m_ptrMipmapSet->end()))
                                                   : 0;
    // Prepared levels go in as a set; only the single-bitmap call passes on the record's
    // m_bMipmaps.
    std::shared_ptr<ITexture> spTexture =
        nLevels >= 2 ? m_pVideoDriver->AddTexture(pRecord->m_ptrMipmapSet, pRecord->m_bSmoothing, false)
                     : m_pVideoDriver->AddTexture(pRecord->m_spBitmap, pRecord->m_bSmoothing, false,
                                                  pRecord->m_bMipmaps, false);
    char szLine[1024];
    const int64_t llTransaction = CurrentTransaction();
    if (!spTexture) {
        std::snprintf(szLine, sizeof szLine, "[AssetsManager] Can't create GPU texture from file %s",
                      pRecord->m_strFile.c_str());
        WriteToExternalLog(szLine);
    } else if (pRecord->m_strAtlasFile.empty() && pRecord->m_blobAtlas.IsEmpty()) {
        // Declared outside the locked block so that the replaced texture outlives it and the
        // driver is called without m_mutexTextures held.
        std::shared_ptr<ITexture> spReplaced;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
            spReplaced = Register(m_mapTextures, m_mapTextureIDToFile, m_mapTextureFileToID, m_mapTextureFileToGroup,
                                  m_mapTextureGroups, *pRecord, spTexture);
        }
        // A reload under the same key hands the old texture to the driver. The comparison covers
        // the case where AddTexture returned the object already registered, which the map still
        // holds.
        if (spReplaced && spReplaced != spTexture)
            m_pVideoDriver->GarbageTexture(std::move(spReplaced));
        const String strName = pRecord->m_strFile.empty() ? pRecord->m_strID : KtvExtractFilename(pRecord->m_strFile);
        // The logged uc is the number of shared_ptr owners, the local spTexture included, and not
        // the use count stored beside the map entry.
        std::snprintf(szLine, sizeof szLine, "[CASsetsManager] Texture %s successfully loaded. TrnId: %" PRId64 ", uc: %d",
                      strName.c_str(), llTransaction, static_cast<int>(spTexture.use_count()));
        WriteToExternalLog(szLine);
    } else {
        std::shared_ptr<CTextureAtlas> spAtlas;
        if (!pRecord->m_strAtlasFile.empty()) {
            CKtvBlob xml;
            tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
            // Parsing starts only after a complete read. A description that is unreadable, empty,
            // over the cap or malformed ends in the same log line.
            const bool bParsed = ReadWhole(pRecord->m_strAtlasFile, MAX_ATLAS_DESCRIPTION_BYTES, xml) &&
                                 document.Parse(reinterpret_cast<const char*>(xml.GetData()), xml.GetSize()) ==
                                     tinyxml2::XML_SUCCESS;
            if (!bParsed) {
                std::snprintf(szLine, sizeof szLine, "[CASsetsManager] Can't load Texture Atlas XML %s",
                              pRecord->m_strAtlasFile.c_str());
                WriteToExternalLog(szLine);
            } else if (document.FirstChildElement("TextureAtlas")) {
                // The document lives only to the end of this block, so the pointer is valid during
                // the constructor and not after it. A parsed file without this element leaves
                // spAtlas null.
                spAtlas = std::make_shared<CTextureAtlas>(spTexture, &document);
            }
        } else {
            spAtlas = std::make_shared<CTextureAtlas>(spTexture, pRecord->m_blobAtlas);
        }
        if (spAtlas) {
            {
                std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
                // Atlases share the ID and group maps with plain textures; only the resource map
                // differs. Registering an ID again, for either kind, redirects it for both.
                Register(m_mapTextureAtlases, m_mapTextureIDToFile, m_mapTextureFileToID, m_mapTextureFileToGroup,
                         m_mapTextureGroups, *pRecord, spAtlas);
            }
            std::snprintf(szLine, sizeof szLine,
                          "[CASsetsManager] Texture Atlas %s successfully loaded. TrnId: %" PRId64 ", uc: %d",
                          pRecord->m_strID.c_str(), llTransaction, static_cast<int>(spTexture.use_count()));
            WriteToExternalLog(szLine);
        } else {
            // Without an atlas nothing was registered, so the new texture goes back to the driver.
            // spTexture is empty after the move.
            m_pVideoDriver->GarbageTexture(std::move(spTexture));
        }
    }
    ++m_llTexturesDone;
    ++m_llItemsDone;
    ReportProgress();
}

// A file name wins over the blob. A bitmap that cannot be decoded is not registered but still
// counts as done, so the done count can reach the total.
void CAssetsManager::LoadBitmapFileForBitmap(SBitmapQueueData* pRecord)
{
    std::shared_ptr<IBitmap> spBitmap = !pRecord->m_strFile.empty() ? LoadBitmapFromFile(pRecord->m_strFile)
                                                                     : LoadBitmapFromBinaryData(pRecord->m_blobData);
    if (spBitmap) {
        // This mutex is not recursive. It is released before ReportProgress, so a progress
        // listener that calls GetBitmap does not block on a lock its own thread holds.
        std::lock_guard<std::mutex> lock(m_mutexBitmaps);
        Register(m_mapBitmaps, m_mapBitmapIDToFile, m_mapBitmapFileToID, m_mapBitmapFileToGroup, m_mapBitmapGroups,
                 *pRecord, spBitmap);
    }
    ++m_llItemsDone;
    ++m_llBitmapsDone;
    ReportProgress();
}

void CAssetsManager::LoadSoundFile(SSoundQueueData* pRecord)
{
    auto* pBoss = dynamic_cast<CBoss*>(IWindowsHost::Get());
    // Null passes down this chain: without a CBoss, an internal sounds manager or a created
    // source, pInternal is null and the record is only counted.
    auto* pSounds = pBoss ? dynamic_cast<ISoundsManagerInternal*>(pBoss->GetSoundsManager()) : nullptr;
    std::shared_ptr<ISound> spSound = pSounds ? pSounds->CreateSoundSource() : nullptr;
    auto* pInternal = dynamic_cast<ISoundInternal*>(spSound.get());
    bool bLoaded = false;
    if (pInternal) {
        spSound->SetVolume(pRecord->m_fVolume);
        // The streaming flag matters only for a file, the format type only for data in memory.
        // With neither source bLoaded stays false.
        if (!pRecord->m_strFile.empty())
            bLoaded = pInternal->SetFilename(pRecord->m_strFile, pRecord->m_bFileStream);
        else if (!pRecord->m_blobData.IsEmpty())
            bLoaded = pInternal->SetSoundDataBuffer(pRecord->m_blobData, pRecord->m_nSoundFormatType);
    }
    if (bLoaded) {
        std::lock_guard<std::mutex> lock(m_mutexSounds);
        Register(m_mapSounds, m_mapSoundIDToFile, m_mapSoundFileToID, m_mapSoundFileToGroup, m_mapSoundGroups,
                 *pRecord, spSound);
    }
    ++m_llItemsDone;
    ++m_llSoundsDone;
    ReportProgress();
}

// bCount is false when LoadTTFontDirect calls: its font was never queued, so counting it would
// push the done counters past the totals LoadQueue set. That caller already holds m_mutexTTFonts,
// which is why the mutex has to be recursive.
void CAssetsManager::LoadTTFontFile(STTFontQueueData* pRecord, bool bCount)
{
    std::shared_ptr<CTTFont> spFont = !pRecord->m_strFile.empty()
                                          ? CTTFont::Create(pRecord->m_strFile, true, true)
                                          : CTTFont::Create(pRecord->m_blobData, pRecord->m_strID, true, true);
    if (spFont) {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTTFonts);
        Register(m_mapTTFonts, m_mapTTFontIDToFile, m_mapTTFontFileToID, m_mapTTFontFileToGroup, m_mapTTFontGroups,
                 *pRecord, spFont);
    }
    if (!bCount)
        return;
    ++m_llItemsDone;
    ++m_llTTFontsDone;
    ReportProgress();
}

uint32_t CAssetsManager::LoadTTFontDirect(const TKtvString<char>& strPath, const TKtvString<char>& strID,
                                          TKtvString<char> strGroup, bool bDuplicate)
{
    if (strID.empty())
        return AR_BAD_DESCRIPTION;
    if (strPath.empty())
        return AR_NO_FILE_NAME;
    if (!KtvFileExists(strPath))
        return AR_FILE_MISSING;
    // Held from the lookup through the load, so two callers with the same path cannot both find it
    // missing and load it twice.
    std::lock_guard<std::recursive_mutex> lock(m_mutexTTFonts);
    // Say "a.ttf" is loaded with ID "ui" and an empty group. Asking again with the same ID and
    // group and bDuplicate set raises the count to 2. Another group gives AR_LOADED_OTHER_GROUP;
    // an ID not mapped to this path, or bDuplicate false, gives AR_LOADED_ID_REFUSED. Nothing is
    // reloaded in these cases.
    if (const auto itFont = m_mapTTFonts.find(strPath); itFont != m_mapTTFonts.end()) {
        const auto itGroup = m_mapTTFontFileToGroup.find(strPath);
        // A font with no recorded group compares as the empty group.
        const TKtvString<char> strLoadedGroup = itGroup != m_mapTTFontFileToGroup.end() ? itGroup->second : "";
        if (strLoadedGroup != strGroup)
            return AR_LOADED_OTHER_GROUP;
        const auto itID = m_mapTTFontIDToFile.find(strID);
        if (itID != m_mapTTFontIDToFile.end() && itID->second == strPath && bDuplicate) {
            ++itFont->second.second;
            return AR_USE_COUNTED;
        }
        return AR_LOADED_ID_REFUSED;
    }
    STTFontQueueData record{strPath, strID, std::move(strGroup), bDuplicate, {}};
    LoadTTFontFile(&record, false);
    return AR_QUEUED;
}

// Loads the fonts one after another, with an empty group and duplicates allowed. The results are
// ORed together, so the value can mix several outcomes and does not tell which entry caused which.
uint32_t CAssetsManager::LoadTTFontsDirect(const CKtvVariant& varList)
{
    if (varList.GetType() != CKtvVariant::Type::VECTOR || varList.GetSize() == 0)
        return AR_BAD_DESCRIPTION;
    uint32_t nResult = 0;
    for (size_t i = 0; i < varList.GetSize(); ++i) {
        const CKtvVariant* pRecord = varList.VectorAt(static_cast<int>(i));
        // An entry that is null, is not a map or lacks "id" or "file" leaves pFile null. It is
        // marked unusable and skipped, and the remaining entries still load.
        const CKtvVariant* pID = pRecord && pRecord->GetType() == CKtvVariant::Type::MAP ? pRecord->GetFromMap("id")
                                                                                           : nullptr;
        const CKtvVariant* pFile = pID ? pRecord->GetFromMap("file") : nullptr;
        if (!pFile) {
            nResult |= AR_UNUSABLE;
            continue;
        }
        nResult |= LoadTTFontDirect(pFile->AsString(), pID->AsString(), TKtvString<char>(), true);
    }
    return nResult;
}

// A record with neither a file name nor data registers nothing, yet it is counted like the others
// so that the progress can complete.
void CAssetsManager::LoadMemoryFileByQueueRecord(SMemoryFileQueueData* pRecord)
{
    auto spFile = std::make_shared<CKtvMemoryMappedFile>();
    bool bLoaded = false;
    if (!pRecord->m_strFile.empty())
        bLoaded = spFile->OpenFile(pRecord->m_strFile);
    else if (!pRecord->m_blobData.IsEmpty())
        bLoaded = spFile->CreateFromMemoryBuffer(pRecord->m_blobData);
    if (bLoaded) {
        std::lock_guard<std::mutex> lock(m_mutexMemoryFiles);
        Register(m_mapMemoryFiles, m_mapMemoryFileIDToFile, m_mapMemoryFileFileToID, m_mapMemoryFileFileToGroup,
                 m_mapMemoryFileGroups, *pRecord, spFile);
    }
    ++m_llItemsDone;
    ++m_llMemoryFilesDone;
    ReportProgress();
}

namespace {

// Goes from ID to key and from key to object with find, so a miss inserts nothing. It returns a
// copy of the shared_ptr, which keeps the object alive after the caller's lock ends; the caller
// must hold the mutex that guards both maps.
template <typename Map, typename KeyMap>
auto ByID(const Map& resources, const KeyMap& idToFile, const String& strID) -> decltype(resources.begin()->second.first)
{
    const auto itFile = idToFile.find(strID);
    if (itFile == idToFile.end())
        return {};
    const auto it = resources.find(itFile->second);
    // An ID may lead to a key this map lacks, for example an atlas ID looked up among plain
    // textures; that gives null.
    return it == resources.end() ? nullptr : it->second.first;
}

} // namespace

// Tries the name as a file key, then as an ID, then as a region of the loaded atlases, so a plain
// texture hides an atlas region of the same name.
std::shared_ptr<ITexture> CAssetsManager::GetTexture(const TKtvString<char>& strName)
{
    if (strName.empty())
        return {};
    std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
    if (const auto it = m_mapTextures.find(strName); it != m_mapTextures.end())
        return it->second.first;
    if (std::shared_ptr<ITexture> spTexture = ByID(m_mapTextures, m_mapTextureIDToFile, strName))
        return spTexture;
    // Asks the atlases in map order. A region name present in two of them gives the one from the
    // atlas that comes first.
    for (const auto& [strKey, entry] : m_mapTextureAtlases) {
        if (!entry.first)
            continue;
        if (std::shared_ptr<ITexture> spRegion = entry.first->GetTexture(strName))
            return spRegion;
    }
    return {};
}

// Searches by ID only: an atlas registered without one cannot be fetched here, though GetTexture
// still reaches its regions. A plain texture's ID gives null unless an atlas is registered under
// the same key.
std::shared_ptr<CTextureAtlas> CAssetsManager::GetTextureAtlas(const TKtvString<char>& strID)
{
    if (strID.empty())
        return {};
    std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
    return ByID(m_mapTextureAtlases, m_mapTextureIDToFile, strID);
}

std::shared_ptr<CTTFont> CAssetsManager::GetTTFont(const TKtvString<char>& strID, bool bSubstitute)
{
    if (strID.empty())
        return {};
    std::lock_guard<std::recursive_mutex> lock(m_mutexTTFonts);
    // Substitution goes one step only: with A replaced by B and B by C, asking for A gives B.
    if (bSubstitute) {
        // A substitute that is not loaded gives no font rather than the font it replaces.
        if (const auto it = m_mapFontSubstitutions.find(strID); it != m_mapFontSubstitutions.end())
            return ByID(m_mapTTFonts, m_mapTTFontIDToFile, it->second);
    }
    return ByID(m_mapTTFonts, m_mapTTFontIDToFile, strID);
}

// Unlike GetTexture this accepts no file name, only the ID.
std::shared_ptr<IBitmap> CAssetsManager::GetBitmap(const TKtvString<char>& strID)
{
    if (strID.empty())
        return {};
    std::lock_guard<std::mutex> lock(m_mutexBitmaps);
    return ByID(m_mapBitmaps, m_mapBitmapIDToFile, strID);
}

// False for an empty ID too. The bitmap may be replaced right after the answer, so a caller that
// needs the pixels is better served by keeping GetBitmap's result.
bool CAssetsManager::IsBitmapExist(const TKtvString<char>& strID)
{
    return GetBitmap(strID) != nullptr;
}

// The caller shares ownership, so the object stays alive for it even when a later load replaces
// the entry.
std::shared_ptr<CKtvMemoryMappedFile> CAssetsManager::GetMemoryFile(const TKtvString<char>& strID)
{
    if (strID.empty())
        return {};
    std::lock_guard<std::mutex> lock(m_mutexMemoryFiles);
    return ByID(m_mapMemoryFiles, m_mapMemoryFileIDToFile, strID);
}

} // namespace libzarn
