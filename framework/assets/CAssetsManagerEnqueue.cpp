// The assets manager's queueing calls: each decides whether a request is new, already loaded (counting one more
// use), already queued or refused, and appends a record for a new one. Nothing is read here but the existence of a
// request's first file.

#include "framework/app/CBoss.h"
#include "framework/assets/CAssetsManager.h"
#include "framework/assets/CTextureAtlas.h"
#include "framework/assets/fonts/CTTFont.h"
#include "framework/render/CMipmapSet.h"
#include "framework/render/ITexture.h"
#include "framework/sounds/ISoundsManager.h"
#include "framework/window/IWindowsHost.h"
#include "shared/files/KtvPathFunctions.h"

#include <algorithm>

namespace libzarn {

namespace {

using String = TKtvString<char>;
using KeyMap = std::unordered_map<String, String>;

// Tells lists and maps from scalars, so that the readers below can skip converting a value that
// has no single bool, number or string in it.
bool IsContainer(const CKtvVariant* pValue)
{
    return pValue->GetType() == CKtvVariant::Type::VECTOR || pValue->GetType() == CKtvVariant::Type::MAP;
}

// The lookup the other readers go through. A description that is not a map answers like a map
// without the key, so callers may pass one unchecked and get their defaults. The pointer belongs
// to varMap and must not outlive it.
const CKtvVariant* Value(const CKtvVariant& varMap, const char* pszKey)
{
    return varMap.GetType() == CKtvVariant::Type::MAP ? varMap.GetFromMap(pszKey) : nullptr;
}

// The default stands in for a missing key only. A key that is present with an empty string gives
// the empty string, which is how a list record can override the list's group with no group.
String ReadString(const CKtvVariant& varMap, const char* pszKey, const String& strDefault = String())
{
    const CKtvVariant* pValue = Value(varMap, pszKey);
    return pValue ? pValue->AsString() : strDefault;
}

// Containers read as false: only scalars convert.
bool ReadBool(const CKtvVariant& varMap, const char* pszKey, bool bDefault)
{
    const CKtvVariant* pValue = Value(varMap, pszKey);
    if (!pValue)
        return bDefault;
    return IsContainer(pValue) ? false : pValue->AsBool();
}

// Unlike ReadBool, a container gives the caller's default here, so a volume written as a list
// reads as 1.0 where the caller passes 1.0f.
float ReadFloat(const CKtvVariant& varMap, const char* pszKey, float fDefault)
{
    const CKtvVariant* pValue = Value(varMap, pszKey);
    if (!pValue)
        return fDefault;
    return IsContainer(pValue) ? fDefault : pValue->AsFloat();
}

// Tests presence, not content: an "id" holding an empty string still counts as there, and it is
// left to the code that reads the value to refuse it.
bool HasKey(const CKtvVariant& varMap, const char* pszKey)
{
    return Value(varMap, pszKey) != nullptr;
}

// The ID given to a file request that names none. It comes from the file name without its
// directory, so equal file names in two directories yield the same ID although their keys differ.
String Stem(const String& strPath)
{
    return KtvRemoveExtention(KtvExtractFilename(strPath));
}

// The one place where a record's key is taken, so the loaded check in Decide and the waiting check
// in Append compare by the same key. Callers treat the result as a reference into the record,
// which has to stay alive and unmoved while it is in use.
template <typename Record>
const String& FileKey(const Record& record)
{
    return CQueuedKeys::KeyOf(record);
}

// The answer for a key already in the kind's store, or 0 when it is not there; the caller holds the kind's map lock.
template <typename Map>
uint32_t AlreadyLoaded(Map& resources, const KeyMap& idToFile, const KeyMap& fileToGroup, const String& strKey,
                       const String& strID, const String& strGroup, bool bDuplicate)
{
    const auto itResource = resources.find(strKey);
    if (itResource == resources.end())
        return 0;
    // A key without an entry in fileToGroup belongs to no group and matches only a request with an
    // empty group. With the key stored under "ui", a request for "ui" goes on, while one for "" or
    // "menu" answers AR_LOADED_OTHER_GROUP.
    const auto itGroup = fileToGroup.find(strKey);
    if (itGroup != fileToGroup.end() ? itGroup->second != strGroup : !strGroup.empty())
        return CAssetsManager::AR_LOADED_OTHER_GROUP;
    // A request that names an ID has to name one already mapped to this very key and also allow
    // duplicates. An unknown ID is not added as an alias, it is refused. Without an ID, only the
    // duplicate flag decides.
    if (!strID.empty()) {
        const auto itID = idToFile.find(strID);
        if (itID == idToFile.end() || itID->second != strKey || !bDuplicate)
            return CAssetsManager::AR_LOADED_ID_REFUSED;
    } else if (!bDuplicate) {
        return CAssetsManager::AR_LOADED_SKIPPED;
    }
    // The second half of the stored pair is the use count; a freshly stored atlas starts at 1 in
    // AddTextureAtlas, so one accepted repeat makes it 2. This is the sole path through this
    // function that changes anything.
    ++itResource->second.second;
    return CAssetsManager::AR_USE_COUNTED;
}

// Appends the record unless one with the same key waits already; fill runs only for a record that may be queued and
// may still refuse it (its answer), leaving the caller's data untouched then.
template <typename Record, typename Fill>
uint32_t Append(std::mutex& mutexQueue, std::deque<Record>& queue, CQueuedKeys& keys, Record record, Fill fill)
{
    // Held through the check, the fill and the push, so two threads cannot both find the key
    // absent and queue it twice. Fill therefore runs under the queue lock and must not call back
    // into code that takes this same non-recursive mutex.
    std::lock_guard<std::mutex> lock(mutexQueue);
    if (keys.Contains(FileKey(record)))
        return CAssetsManager::AR_ALREADY_QUEUED;
    // A refusal leaves before the key is added. Otherwise the key would stay marked as waiting
    // with no record behind it, and later requests for it would answer AR_ALREADY_QUEUED.
    if (const uint32_t nRefused = fill(record))
        return nRefused;
    // The key has to be added before the move below, because it is read out of the record and the
    // move may leave its strings empty.
    keys.Add(FileKey(record));
    queue.push_back(std::move(record));
    return CAssetsManager::AR_QUEUED;
}

// The plain stores (bitmaps, memory files, sounds, fonts): the already-loaded rule, then the queue.
template <typename Mutex, typename Map, typename Record, typename Fill>
uint32_t Decide(Mutex& mutexMap, Map& resources, const KeyMap& idToFile, const KeyMap& fileToGroup,
                std::mutex& mutexQueue, std::deque<Record>& queue, CQueuedKeys& keys, Record record,
                const String& strRequestID, Fill fill)
{
    {
        // The block ends the map lock before Append takes the queue lock. The two are not held
        // together here, and fill, which may take the transaction lock, runs without the map lock.
        std::lock_guard<Mutex> lock(mutexMap);
        // strRequestID is the ID as the caller gave it, not the record's. For a file request
        // without an ID the record already carries the stem, and passing that would turn an
        // AR_LOADED_SKIPPED answer into AR_LOADED_ID_REFUSED.
        if (const uint32_t nLoaded = AlreadyLoaded(resources, idToFile, fileToGroup, FileKey(record), strRequestID,
                                                   record.m_strGroup, record.m_bDuplicate))
            return nLoaded;
    }
    return Append(mutexQueue, queue, keys, std::move(record), fill);
}

// For file requests, whose record is complete before it reaches Append and has no caller's data to
// take over. The generic parameter lets one lambda serve all the record types.
constexpr auto kNoFill = [](auto&) -> uint32_t { return 0; };

// Picks the format number from the text after the last dot, falling back to 1 when there is no dot
// or the extension is not one of the two tested.
int32_t SoundFormatOf(const String& strFile)
{
    const size_t nDot = strFile.rfind('.');
    if (nDot == String::npos)
        return 1;
    // Only three characters are compared, so "hit.wav" and "hit.wave" both give 0, "theme.ogg"
    // gives 2 and "theme.mp3" gives 1.
    const String strExtension = strFile.substr(nDot + 1, 3);
    if (strExtension == "wav")
        return 0;
    if (strExtension == "ogg")
        return 2;
    return 1;
}

} // namespace

// Called from the fill step of the in-memory forms, with that kind's queue lock held. An answer of
// 0 admits the record, and the caller must then queue it, since the totals may already include it.
// bRestart tells the caller to run the kind's loader again once the queue lock is released.
uint32_t CAssetsManager::AdmitLateRecord(int64_t llTransactionID, std::atomic<bool>& bLoading,
                                         std::atomic<uint64_t>& llKindTotal, bool& bRestart)
{
    bRestart = false;
    // Decided under the transaction lock, where the completion is taken: either the record's kind loads again
    // before the completion can be taken, or the transaction has ended and the record is refused.
    std::lock_guard<std::recursive_mutex> lock(m_mutexTransaction);
    // The check made on entry to the enqueue call is repeated because the transaction may have
    // ended since then; only this one is made under the transaction lock.
    if (m_llCurrentTransactionID != llTransactionID)
        return AR_WRONG_TRANSACTION;
    if (m_llLoadTransactionID != llTransactionID)
        return 0; // LoadQueue has not run yet; it counts the record
    // A record joining a running load counts in it, so that done still reaches the total. Its kind's loader cleared
    // the flag (under the queue lock the caller holds) once it found its queue empty, and has to run again.
    if (!bLoading) {
        bLoading = true;
        bRestart = true;
    }
    // Both totals grow together. With 3 sounds and 10 items in all, one late sound makes them 4
    // and 11; raising just one would put the kind's progress and the overall progress out of step.
    ++llKindTotal;
    ++m_llItemsTotal;
    return 0;
}

// dynamic_cast of a null pointer gives null, so a missing host, a host that is not a CBoss and a
// missing sounds manager all end in false without a separate test.
bool CAssetsManager::IsSoundsManagerReady() const
{
    auto* pBoss = dynamic_cast<CBoss*>(IWindowsHost::Get());
    ISoundsManager* pSounds = pBoss ? pBoss->GetSoundsManager() : nullptr;
    return pSounds && pSounds->IsInitialized();
}

// A single path becomes a list of one, so this form and the list form share the same checks and
// the same record layout. The empty atlas path is what marks the request as a plain texture.
uint32_t CAssetsManager::EnqueueTexture(int64_t llTransactionID, const TKtvString<char>& strPath,
                                        const TKtvString<char>& strID, const TKtvString<char>& strGroup,
                                        bool bDuplicate, bool bSmoothing, bool bMipmaps)
{
    return EnqueueTextureRecord(llTransactionID, {strPath}, String(), strID, strGroup, bDuplicate, bSmoothing,
                                bMipmaps);
}

uint32_t CAssetsManager::EnqueueTexture(int64_t llTransactionID, const std::vector<TKtvString<char>>& vecPaths,
                                        const TKtvString<char>& strID, const TKtvString<char>& strGroup,
                                        bool bDuplicate, bool bSmoothing, bool bMipmaps)
{
    return EnqueueTextureRecord(llTransactionID, vecPaths, String(), strID, strGroup, bDuplicate, bSmoothing,
                                bMipmaps);
}

uint32_t CAssetsManager::EnqueueTextureAtlas(int64_t llTransactionID, const TKtvString<char>& strImagePath,
                                             const TKtvString<char>& strAtlasPath, const TKtvString<char>& strID,
                                             const TKtvString<char>& strGroup, bool bDuplicate, bool bSmoothing,
                                             bool bMipmaps)
{
    return EnqueueTextureAtlas(llTransactionID, std::vector<String>{strImagePath}, strAtlasPath, strID, strGroup,
                               bDuplicate, bSmoothing, bMipmaps);
}

// Checks both the image and the atlas file, then hands over to EnqueueTextureRecord, which repeats
// the image checks. The order matters to callers: if both files are missing or unnamed, the answer
// concerns the image.
uint32_t CAssetsManager::EnqueueTextureAtlas(int64_t llTransactionID,
                                             const std::vector<TKtvString<char>>& vecImagePaths,
                                             const TKtvString<char>& strAtlasPath, const TKtvString<char>& strID,
                                             const TKtvString<char>& strGroup, bool bDuplicate, bool bSmoothing,
                                             bool bMipmaps)
{
    if (!IsValidTransactionIDForOperation(llTransactionID))
        return AR_WRONG_TRANSACTION;
    // Recursive, because EnqueueTextureRecord locks it again further down. Holding it here keeps
    // other calls that take this mutex from coming between these checks and the queueing.
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    // The atlas's own preconditions come after the image's, so check the image's first without queueing.
    if (!m_pVideoDriver)
        return AR_NOT_INITIALIZED;
    if (IsLoadStarted())
        return AR_BUSY;
    if (vecImagePaths.empty())
        return AR_NO_FILE_NAME;
    if (!KtvFileExists(vecImagePaths.front()))
        return AR_FILE_MISSING;
    if (strAtlasPath.empty())
        return AR_NO_FILE_NAME;
    if (!KtvFileExists(strAtlasPath))
        return AR_FILE_MISSING;
    return EnqueueTextureRecord(llTransactionID, vecImagePaths, strAtlasPath, strID, strGroup, bDuplicate,
                                bSmoothing, bMipmaps);
}

// The shared end of the file-based texture and atlas forms. The first path is the key under which
// the image is looked up, queued and grouped; further paths travel with the record and are not
// checked for existence here.
uint32_t CAssetsManager::EnqueueTextureRecord(int64_t llTransactionID, const std::vector<TKtvString<char>>& vecPaths,
                                              const TKtvString<char>& strAtlasPath, const TKtvString<char>& strID,
                                              const TKtvString<char>& strGroup, bool bDuplicate, bool bSmoothing,
                                              bool bMipmaps)
{
    if (!IsValidTransactionIDForOperation(llTransactionID))
        return AR_WRONG_TRANSACTION;
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    if (!m_pVideoDriver)
        return AR_NOT_INITIALIZED;
    if (IsLoadStarted())
        return AR_BUSY;
    if (vecPaths.empty() || vecPaths.front().empty())
        return AR_NO_FILE_NAME;
    const String& strKey = vecPaths.front();
    if (!KtvFileExists(strKey))
        return AR_FILE_MISSING;
    const bool bAtlas = !strAtlasPath.empty();
    {
        // One lock covers both the look into the other store and the loaded check, so the key
        // cannot move between the two stores in the meantime.
        std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
        // Plain textures and atlases sit in separate stores but share the ID and group maps, so a
        // key may live in only one of them. Asking for "a.png" as an atlas while it is loaded as a
        // texture answers AR_OTHER_KIND instead of loading it a second time.
        const bool bOtherKind = bAtlas ? m_mapTextures.count(strKey) != 0 : m_mapTextureAtlases.count(strKey) != 0;
        if (bOtherKind)
            return AR_OTHER_KIND;
        // The caller's strID goes in as given, possibly empty; the stem is filled in only
        // afterwards, for a new record.
        const uint32_t nLoaded =
            bAtlas ? AlreadyLoaded(m_mapTextureAtlases, m_mapTextureIDToFile, m_mapTextureFileToGroup, strKey, strID,
                                   strGroup, bDuplicate)
                   : AlreadyLoaded(m_mapTextures, m_mapTextureIDToFile, m_mapTextureFileToGroup, strKey, strID,
                                   strGroup, bDuplicate);
        if (nLoaded)
            return nLoaded;
    }
    STextureQueueData record;
    record.m_strFile = strKey;
    record.m_vecFiles = vecPaths;
    record.m_strAtlasFile = strAtlasPath;
    record.m_strID = strID.empty() ? Stem(strKey) : strID;
    record.m_strGroup = strGroup;
    record.m_bDuplicate = bDuplicate;
    record.m_bSmoothing = bSmoothing;
    record.m_bMipmaps = bMipmaps;
    // Two or more paths mean that the image comes with its own mipmap files, and the set is
    // created for them here. With one path the pointer stays unset.
    if (vecPaths.size() >= 2)
        record.m_ptrMipmapSet = std::make_shared<CMipmapSet>();
    // Textures and atlases wait in the same queue with the same key set, so a key queued as one
    // kind also blocks the other with AR_ALREADY_QUEUED.
    return Append(m_mutexQueueTexturesLoad, m_queueTexturesLoad, m_keysTexturesLoad, std::move(record), kNoFill);
}

// Queues an image already in memory. There is no file, so the ID serves as the key and is
// required; an empty one gets the answer a file request gets for an empty path.
uint32_t CAssetsManager::EnqueueTexture(int64_t llTransactionID, const CKtvBlob& blobImage,
                                        const TKtvString<char>& strID, const TKtvString<char>& strGroup,
                                        bool bDuplicate, bool bSmoothing, bool bMipmaps)
{
    if (!IsValidTransactionIDForOperation(llTransactionID))
        return AR_WRONG_TRANSACTION;
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    if (!m_pVideoDriver)
        return AR_NOT_INITIALIZED;
    // In-memory textures are refused once a load has started. The in-memory fonts, sounds, bitmaps
    // and memory files have no such test and may join the running load through AdmitLateRecord.
    if (IsLoadStarted())
        return AR_BUSY;
    if (strID.empty())
        return AR_NO_FILE_NAME;
    if (blobImage.IsEmpty())
        return AR_FILE_MISSING;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
        if (m_mapTextureAtlases.count(strID) != 0)
            return AR_OTHER_KIND;
        // The ID is passed as both key and ID, so a repeat counts a use only if the ID maps to
        // itself and duplicates are allowed. An ID that some file already took maps to that file's
        // path instead.
        if (const uint32_t nLoaded = AlreadyLoaded(m_mapTextures, m_mapTextureIDToFile, m_mapTextureFileToGroup,
                                                   strID, strID, strGroup, bDuplicate))
            return nLoaded;
    }
    STextureQueueData record;
    record.m_strFile = strID;
    record.m_strID = strID;
    record.m_strGroup = strGroup;
    record.m_bDuplicate = bDuplicate;
    record.m_bSmoothing = bSmoothing;
    record.m_bMipmaps = bMipmaps;
    // The image is assigned inside the fill step, after the duplicate check, so a request that is
    // already queued does not touch the image data.
    return Append(m_mutexQueueTexturesLoad, m_queueTexturesLoad, m_keysTexturesLoad, std::move(record),
                  [&blobImage](STextureQueueData& queued) -> uint32_t {
                      queued.m_blobImage = blobImage;
                      return 0;
                  });
}

// A missing or non-map description is accepted and gives the defaults. They differ from the atlas
// forms: here duplicates are off and smoothing is on, there it is the other way round.
uint32_t CAssetsManager::EnqueueTexture(int64_t llTransactionID, const CKtvBlob& blobImage,
                                        const TKtvString<char>& strID, const CKtvVariant& varDescription)
{
    return EnqueueTexture(llTransactionID, blobImage, strID, ReadString(varDescription, "group"),
                          ReadBool(varDescription, "duplicate", false), ReadBool(varDescription, "smoothing", true),
                          ReadBool(varDescription, "mipmaps", false));
}

// The description must be a map, but none of its keys is required: without an "id" the stem of the
// first image is used.
uint32_t CAssetsManager::EnqueueTextureAtlas(int64_t llTransactionID,
                                             const std::vector<TKtvString<char>>& vecImagePaths,
                                             const TKtvString<char>& strAtlasPath, const CKtvVariant& varDescription)
{
    if (varDescription.GetType() != CKtvVariant::Type::MAP)
        return AR_BAD_DESCRIPTION;
    return EnqueueTextureAtlas(llTransactionID, vecImagePaths, strAtlasPath, ReadString(varDescription, "id"),
                               ReadString(varDescription, "group"), ReadBool(varDescription, "duplicate", true),
                               ReadBool(varDescription, "smoothing", false),
                               ReadBool(varDescription, "mipmaps", false));
}

// Queues an atlas whose images and description data are in memory. The images are taken from the
// caller only if the record is queued; with any other answer vecImages is left as it was.
// blobAtlas is const and stays with the caller in either case.
uint32_t CAssetsManager::EnqueueTextureAtlas(int64_t llTransactionID, std::vector<CKtvBlob>& vecImages,
                                             const CKtvBlob& blobAtlas, const CKtvVariant& varDescription)
{
    if (!IsValidTransactionIDForOperation(llTransactionID))
        return AR_WRONG_TRANSACTION;
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    if (!m_pVideoDriver)
        return AR_NOT_INITIALIZED;
    if (IsLoadStarted())
        return AR_BUSY;
    // Only the first image is tested for being empty; the later ones go into the record as they
    // are.
    if (vecImages.empty() || vecImages.front().IsEmpty() || blobAtlas.IsEmpty())
        return AR_FILE_MISSING;
    if (varDescription.GetType() != CKtvVariant::Type::MAP)
        return AR_BAD_DESCRIPTION;
    STextureQueueData record;
    record.m_strID = ReadString(varDescription, "id");
    if (record.m_strID.empty())
        return AR_FILE_MISSING;
    record.m_strGroup = ReadString(varDescription, "group");
    record.m_bDuplicate = ReadBool(varDescription, "duplicate", true);
    record.m_bSmoothing = ReadBool(varDescription, "smoothing", false);
    record.m_bMipmaps = ReadBool(varDescription, "mipmaps", false);
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
        if (const uint32_t nLoaded =
                AlreadyLoaded(m_mapTextureAtlases, m_mapTextureIDToFile, m_mapTextureFileToGroup, record.m_strID,
                              record.m_strID, record.m_strGroup, record.m_bDuplicate))
            return nLoaded;
    }
    return Append(m_mutexQueueTexturesLoad, m_queueTexturesLoad, m_keysTexturesLoad, std::move(record),
                  [&](STextureQueueData& queued) -> uint32_t {
                      // A lone image goes where the other in-memory texture form puts its image,
                      // and two or more go into the vector. Whoever reads the record has to look
                      // in both places.
                      if (vecImages.size() == 1)
                          queued.m_blobImage = std::move(vecImages.front());
                      else
                          queued.m_vecImageBlobs = std::move(vecImages);
                      // After the single-image branch the vector still holds one moved-from blob,
                      // and after the other its content is unspecified. Clearing gives the caller
                      // an empty vector either way, the sign that the images were taken.
                      vecImages.clear();
                      queued.m_blobAtlas = blobAtlas;
                      return 0;
                  });
}

uint32_t CAssetsManager::EnqueueTTFont(int64_t llTransactionID, const TKtvString<char>& strPath,
                                       const TKtvString<char>& strID, const TKtvString<char>& strGroup,
                                       bool bDuplicate)
{
    if (!IsValidTransactionIDForOperation(llTransactionID))
        return AR_WRONG_TRANSACTION;
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    if (!m_pVideoDriver)
        return AR_NOT_INITIALIZED;
    if (IsLoadStarted())
        return AR_BUSY;
    // A font must be given an ID, even when it comes from a file. The other file forms fall back
    // to the stem.
    if (strID.empty())
        return AR_BAD_DESCRIPTION;
    if (strPath.empty())
        return AR_NO_FILE_NAME;
    if (!KtvFileExists(strPath))
        return AR_FILE_MISSING;
    STTFontQueueData record{strPath, strID, strGroup, bDuplicate, {}};
    return Decide(m_mutexTTFonts, m_mapTTFonts, m_mapTTFontIDToFile, m_mapTTFontFileToGroup, m_mutexQueueTTFonts,
                  m_queueTTFonts, m_keysTTFonts, std::move(record), strID, kNoFill);
}

// Takes the caller's blob over only when the record is queued, so after a refusal the caller still
// has the data and may try again. There is no AR_BUSY answer: during a running load the record
// joins it.
uint32_t CAssetsManager::EnqueueTTFont(int64_t llTransactionID, CKtvBlob& blobData, const TKtvString<char>& strID,
                                       const TKtvString<char>& strGroup, bool bDuplicate)
{
    if (!IsValidTransactionIDForOperation(llTransactionID))
        return AR_WRONG_TRANSACTION;
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    if (blobData.IsEmpty() || strID.empty())
        return AR_UNUSABLE;
    STTFontQueueData record{String(), strID, strGroup, bDuplicate, {}};
    bool bRestart = false;
    const uint32_t nResult = Decide(m_mutexTTFonts, m_mapTTFonts, m_mapTTFontIDToFile, m_mapTTFontFileToGroup,
                                    m_mutexQueueTTFonts, m_queueTTFonts, m_keysTTFonts, std::move(record), strID,
        [&](STTFontQueueData& queued) -> uint32_t {
            // Admission comes before the data is moved, because a refusal has to leave blobData
            // untouched.
            if (const uint32_t nRefused =
                    AdmitLateRecord(llTransactionID, m_bTTFontsLoading, m_llTTFontsTotal, bRestart))
                return nRefused;
            queued.m_blobData = std::move(blobData);
            // A move does not promise an empty source for every type, so the blob is cleared to
            // make the caller's view definite.
            blobData.Clear();
            return 0;
        });
    // By now Decide has returned and released the queue lock, which the restarted loader needs to
    // find the record. bRestart can be true only if the record was queued, as nothing after
    // admission refuses it.
    if (bRestart)
        RestartLoader(m_bTTFontsLoading);
    return nResult;
}

// HasKey also turns away a description that is not a map. An "id" that is present but empty passes
// here and is refused with the same answer by the form called below.
uint32_t CAssetsManager::EnqueueTTFont(int64_t llTransactionID, CKtvBlob& blobData, const CKtvVariant& varDescription)
{
    if (!HasKey(varDescription, "id"))
        return AR_UNUSABLE;
    return EnqueueTTFont(llTransactionID, blobData, ReadString(varDescription, "id"),
                         ReadString(varDescription, "group"), ReadBool(varDescription, "duplicate", true));
}

// The sounds manager has to be ready before a file is even looked at, so a missing file goes
// unreported until then.
uint32_t CAssetsManager::EnqueueSound(int64_t llTransactionID, const TKtvString<char>& strPath,
                                      const TKtvString<char>& strID, const TKtvString<char>& strGroup,
                                      bool bDuplicate, float fVolume, bool bFileStream)
{
    if (!IsValidTransactionIDForOperation(llTransactionID))
        return AR_WRONG_TRANSACTION;
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    if (IsLoadStarted())
        return AR_BUSY;
    if (!IsSoundsManagerReady())
        return AR_NOT_INITIALIZED;
    if (strPath.empty())
        return AR_NO_FILE_NAME;
    if (!KtvFileExists(strPath))
        return AR_FILE_MISSING;
    SSoundQueueData record;
    record.m_strFile = strPath;
    record.m_strID = strID.empty() ? Stem(strPath) : strID;
    record.m_strGroup = strGroup;
    record.m_bDuplicate = bDuplicate;
    record.m_fVolume = fVolume;
    record.m_bFileStream = bFileStream;
    return Decide(m_mutexSounds, m_mapSounds, m_mapSoundIDToFile, m_mapSoundFileToGroup, m_mutexQueueSounds,
                  m_queueSounds, m_keysSounds, std::move(record), strID, kNoFill);
}

// Unlike the file form, this one does not ask whether the sounds manager is ready. The data is
// const, so the caller keeps its blob whatever the answer.
uint32_t CAssetsManager::EnqueueSound(int64_t llTransactionID, const CKtvBlob& blobData,
                                      const CKtvVariant& varDescription)
{
    if (!IsValidTransactionIDForOperation(llTransactionID))
        return AR_WRONG_TRANSACTION;
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    if (varDescription.GetType() != CKtvVariant::Type::MAP || varDescription.AsMap().empty() ||
        blobData.IsEmpty() || !HasKey(varDescription, "id"))
        return AR_UNUSABLE;
    SSoundQueueData record;
    record.m_strID = ReadString(varDescription, "id");
    // An explicit scalar format wins. Otherwise it comes from the extension in "file", which
    // serves just as a name here and is not opened: "hit.ogg" gives 2, and no "file" at all gives
    // 1.
    const CKtvVariant* pFormat = Value(varDescription, "soundFormatType");
    record.m_nSoundFormatType = pFormat && !IsContainer(pFormat) ? pFormat->AsInt()
                                                                 : SoundFormatOf(ReadString(varDescription, "file"));
    record.m_strGroup = ReadString(varDescription, "group");
    record.m_bDuplicate = ReadBool(varDescription, "duplicate", true);
    record.m_bFileStream = ReadBool(varDescription, "filestream", false);
    record.m_fVolume = ReadFloat(varDescription, "volume", 1.0f);
    // Copied before the move below: Decide takes the ID by reference, and a reference into the
    // moved record could show an empty string when the loaded check reads it.
    const String strID = record.m_strID;
    bool bRestart = false;
    const uint32_t nResult = Decide(m_mutexSounds, m_mapSounds, m_mapSoundIDToFile, m_mapSoundFileToGroup,
                                    m_mutexQueueSounds, m_queueSounds, m_keysSounds, std::move(record), strID,
        [&](SSoundQueueData& queued) -> uint32_t {
            if (const uint32_t nRefused =
                    AdmitLateRecord(llTransactionID, m_bSoundsLoading, m_llSoundsTotal, bRestart))
                return nRefused;
            queued.m_blobData = blobData;
            return 0;
        });
    // Run after the queue lock is gone, as with the in-memory fonts.
    if (bRestart)
        RestartLoader(m_bSoundsLoading);
    return nResult;
}

// Bitmaps need neither the video driver nor the sounds manager, so a running load and the file
// itself are all that is checked besides the transaction.
uint32_t CAssetsManager::EnqueueBitmap(int64_t llTransactionID, const TKtvString<char>& strPath,
                                       const TKtvString<char>& strID, const TKtvString<char>& strGroup,
                                       bool bDuplicate)
{
    if (!IsValidTransactionIDForOperation(llTransactionID))
        return AR_WRONG_TRANSACTION;
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    if (IsLoadStarted())
        return AR_BUSY;
    if (strPath.empty())
        return AR_NO_FILE_NAME;
    if (!KtvFileExists(strPath))
        return AR_FILE_MISSING;
    SBitmapQueueData record{strPath, strID.empty() ? Stem(strPath) : strID, strGroup, bDuplicate, {}};
    return Decide(m_mutexBitmaps, m_mapBitmaps, m_mapBitmapIDToFile, m_mapBitmapFileToGroup, m_mutexQueueBitmaps,
                  m_queueBitmaps, m_keysBitmaps, std::move(record), strID, kNoFill);
}

// Follows the in-memory font form: blobData is emptied on AR_QUEUED and untouched on every other
// answer, and a late record counts in the running load.
uint32_t CAssetsManager::EnqueueBitmap(int64_t llTransactionID, CKtvBlob& blobData, const TKtvString<char>& strID,
                                       const TKtvString<char>& strGroup, bool bDuplicate)
{
    if (!IsValidTransactionIDForOperation(llTransactionID))
        return AR_WRONG_TRANSACTION;
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    if (blobData.IsEmpty() || strID.empty())
        return AR_UNUSABLE;
    SBitmapQueueData record{String(), strID, strGroup, bDuplicate, {}};
    bool bRestart = false;
    const uint32_t nResult = Decide(m_mutexBitmaps, m_mapBitmaps, m_mapBitmapIDToFile, m_mapBitmapFileToGroup,
                                    m_mutexQueueBitmaps, m_queueBitmaps, m_keysBitmaps, std::move(record), strID,
        [&](SBitmapQueueData& queued) -> uint32_t {
            if (const uint32_t nRefused =
                    AdmitLateRecord(llTransactionID, m_bBitmapsLoading, m_llBitmapsTotal, bRestart))
                return nRefused;
            queued.m_blobData = std::move(blobData);
            blobData.Clear();
            return 0;
        });
    if (bRestart)
        RestartLoader(m_bBitmapsLoading);
    return nResult;
}

uint32_t CAssetsManager::EnqueueBitmap(int64_t llTransactionID, CKtvBlob& blobData, const CKtvVariant& varDescription)
{
    if (!HasKey(varDescription, "id"))
        return AR_UNUSABLE;
    return EnqueueBitmap(llTransactionID, blobData, ReadString(varDescription, "id"),
                         ReadString(varDescription, "group"), ReadBool(varDescription, "duplicate", true));
}

uint32_t CAssetsManager::EnqueueMemoryFile(int64_t llTransactionID, const TKtvString<char>& strPath,
                                           const TKtvString<char>& strID, const TKtvString<char>& strGroup,
                                           bool bDuplicate)
{
    if (!IsValidTransactionIDForOperation(llTransactionID))
        return AR_WRONG_TRANSACTION;
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    if (IsLoadStarted())
        return AR_BUSY;
    if (strPath.empty())
        return AR_NO_FILE_NAME;
    if (!KtvFileExists(strPath))
        return AR_FILE_MISSING;
    // The duplicate flag comes last in this record, after the empty member, while the font and
    // bitmap records have it before theirs. The values are positional, so the two layouts must not
    // be mixed up.
    SMemoryFileQueueData record{strPath, strID.empty() ? Stem(strPath) : strID, strGroup, {}, bDuplicate};
    return Decide(m_mutexMemoryFiles, m_mapMemoryFiles, m_mapMemoryFileIDToFile, m_mapMemoryFileFileToGroup,
                  m_mutexQueueMemoryFiles, m_queueMemoryFiles, m_keysMemoryFiles, std::move(record), strID, kNoFill);
}

// Same ownership rule as the other in-memory forms that take a non-const blob: the data changes
// hands only together with AR_QUEUED.
uint32_t CAssetsManager::EnqueueMemoryFile(int64_t llTransactionID, CKtvBlob& blobData,
                                           const TKtvString<char>& strID, const TKtvString<char>& strGroup,
                                           bool bDuplicate)
{
    if (!IsValidTransactionIDForOperation(llTransactionID))
        return AR_WRONG_TRANSACTION;
    std::lock_guard<std::recursive_mutex> operation(m_mutexOperation);
    if (blobData.IsEmpty() || strID.empty())
        return AR_UNUSABLE;
    SMemoryFileQueueData record{String(), strID, strGroup, {}, bDuplicate};
    bool bRestart = false;
    const uint32_t nResult = Decide(m_mutexMemoryFiles, m_mapMemoryFiles, m_mapMemoryFileIDToFile,
                                    m_mapMemoryFileFileToGroup, m_mutexQueueMemoryFiles, m_queueMemoryFiles,
                                    m_keysMemoryFiles, std::move(record), strID,
        [&](SMemoryFileQueueData& queued) -> uint32_t {
            if (const uint32_t nRefused =
                    AdmitLateRecord(llTransactionID, m_bMemoryFilesLoading, m_llMemoryFilesTotal, bRestart))
                return nRefused;
            queued.m_blobData = std::move(blobData);
            blobData.Clear();
            return 0;
        });
    // The flag passed is this kind's own, the same one AdmitLateRecord has just set again, so only
    // the memory file loader is started.
    if (bRestart)
        RestartLoader(m_bMemoryFilesLoading);
    return nResult;
}

uint32_t CAssetsManager::EnqueueMemoryFile(int64_t llTransactionID, CKtvBlob& blobData,
                                           const CKtvVariant& varDescription)
{
    if (!HasKey(varDescription, "id"))
        return AR_UNUSABLE;
    return EnqueueMemoryFile(llTransactionID, blobData, ReadString(varDescription, "id"),
                             ReadString(varDescription, "group"), ReadBool(varDescription, "duplicate", true));
}

namespace {

// The common opening of the list forms; 0 when the records may be read.
template <typename Extra>
uint32_t ListPreconditions(CAssetsManager& manager, int64_t llTransactionID, const CKtvVariant& varList,
                           Extra extraCheck)
{
    if (!manager.IsValidTransactionIDForOperation(llTransactionID))
        return CAssetsManager::AR_WRONG_TRANSACTION;
    // The kind's own check runs before the list is looked at, so a busy or uninitialized manager
    // is reported even for a malformed list.
    if (const uint32_t nExtra = extraCheck())
        return nExtra;
    if (varList.GetType() != CKtvVariant::Type::VECTOR || varList.AsVector().empty())
        return CAssetsManager::AR_BAD_DESCRIPTION;
    return 0;
}

// The shared pointer itself may be null, so it is tested before the record is. Textures pass false
// for bNeedsID because a missing ID is later replaced by the stem.
bool IsUsableRecord(const std::shared_ptr<CKtvVariant>& spRecord, bool bNeedsID)
{
    return spRecord && spRecord->GetType() == CKtvVariant::Type::MAP && HasKey(*spRecord, "file") &&
           (!bNeedsID || HasKey(*spRecord, "id"));
}

// A list form whose records each name a file and an id: the common opening, then every usable record through
// enqueueRecord, the results merged (an unusable record adds AR_UNUSABLE).
template <typename Extra, typename Enqueue>
uint32_t EnqueueEachRecord(CAssetsManager& manager, int64_t llTransactionID, const CKtvVariant& varList,
                           Extra extraCheck, Enqueue enqueueRecord)
{
    if (const uint32_t nRefused = ListPreconditions(manager, llTransactionID, varList, extraCheck))
        return nRefused;
    // Answers are merged with a bitwise or, so a caller has to test for single answers and not
    // compare the whole. One queued and one unusable record give AR_QUEUED | AR_UNUSABLE.
    uint32_t nResult = 0;
    for (const std::shared_ptr<CKtvVariant>& spRecord : varList.AsVector()) {
        if (!IsUsableRecord(spRecord, true)) {
            nResult |= CAssetsManager::AR_UNUSABLE;
            // A bad record is skipped and the rest still get their turn; a list is not all or
            // nothing.
            continue;
        }
        // Each record passes through the full checks of its single form, since the operation lock
        // is not held across the list and the state may change between records.
        nResult |= enqueueRecord(*spRecord);
    }
    return nResult;
}

} // namespace

// Turns one record of a texture list into the matching single call: a texture when "atlas" is
// missing or empty, an atlas otherwise. strGroup is the list's group and applies only if the
// record has no "group" key.
uint32_t CAssetsManager::EnqueueTextureListRecord(int64_t llTransactionID, const CKtvVariant& varRecord,
                                                  const TKtvString<char>& strGroup)
{
    const String strFile = ReadString(varRecord, "file");
    const String strID = ReadString(varRecord, "id");
    const String strRecordGroup = ReadString(varRecord, "group", strGroup);
    const bool bDuplicate = ReadBool(varRecord, "duplicate", true);
    const bool bSmoothing = ReadBool(varRecord, "smoothing", false);
    const String strAtlas = ReadString(varRecord, "atlas");
    bool bMipmaps = false;
    std::vector<String> vecPaths{strFile};
    // The key takes either a bool or a list of files; an empty list or another type leaves mipmaps
    // off. For an atlas record, file "a.png" with ["b.png", "c.png"] gives three paths with
    // "a.png" first, which keeps it the key.
    if (const CKtvVariant* pMipmaps = Value(varRecord, "mipmaps")) {
        if (pMipmaps->GetType() == CKtvVariant::Type::BOOL) {
            bMipmaps = pMipmaps->AsBool();
        } else if (pMipmaps->GetType() == CKtvVariant::Type::VECTOR && !pMipmaps->AsVector().empty()) {
            bMipmaps = true;
            // A null entry becomes an empty path instead of being dropped, so the later files keep
            // their positions in the list.
            for (const std::shared_ptr<CKtvVariant>& spPath : pMipmaps->AsVector())
                vecPaths.push_back(spPath ? spPath->AsString() : String());
        }
    }
    if (strAtlas.empty())
        return EnqueueTexture(llTransactionID, strFile, strID, strRecordGroup, bDuplicate, bSmoothing, bMipmaps);
    if (vecPaths.size() > 1)
        return EnqueueTextureAtlas(llTransactionID, vecPaths, strAtlas, strID, strRecordGroup, bDuplicate,
                                   bSmoothing, bMipmaps);
    return EnqueueTextureAtlas(llTransactionID, strFile, strAtlas, strID, strRecordGroup, bDuplicate, bSmoothing,
                               bMipmaps);
}

uint32_t CAssetsManager::EnqueueTextures(int64_t llTransactionID, const CKtvVariant& varList,
                                         const TKtvString<char>& strGroup)
{
    // The driver and busy tests are made once for the whole list, and their answer is returned
    // only from here: the answers of the single records are not merged as they are for the other
    // kinds.
    const uint32_t nRefused = ListPreconditions(*this, llTransactionID, varList, [this]() -> uint32_t {
        if (!m_pVideoDriver)
            return AR_NOT_INITIALIZED;
        return IsLoadStarted() ? AR_BUSY : 0;
    });
    if (nRefused)
        return nRefused;
    for (const std::shared_ptr<CKtvVariant>& spRecord : varList.AsVector()) {
        if (IsUsableRecord(spRecord, false))
            EnqueueTextureListRecord(llTransactionID, *spRecord, strGroup);
    }
    // Says that the list was accepted and gone through. It does not tell whether a given record
    // was new, already loaded or skipped.
    return AR_QUEUED;
}

// Only a running load stops the whole list. The video driver is tested per record in
// EnqueueTTFont, so without one every usable record adds AR_NOT_INITIALIZED to the merged answer.
uint32_t CAssetsManager::EnqueueTTFonts(int64_t llTransactionID, const CKtvVariant& varList,
                                        const TKtvString<char>& strGroup)
{
    return EnqueueEachRecord(
        *this, llTransactionID, varList, [this]() -> uint32_t { return IsLoadStarted() ? AR_BUSY : 0; },
        [&](const CKtvVariant& record) {
            return EnqueueTTFont(llTransactionID, ReadString(record, "file"), ReadString(record, "id"),
                                 ReadString(record, "group", strGroup), ReadBool(record, "duplicate", true));
        });
}

uint32_t CAssetsManager::EnqueueSounds(int64_t llTransactionID, const CKtvVariant& varList,
                                       const TKtvString<char>& strGroup)
{
    return EnqueueEachRecord(
        *this, llTransactionID, varList,
        [this]() -> uint32_t {
            // A running load is reported ahead of a sounds manager that is not ready, the same
            // order as in the single form.
            if (IsLoadStarted())
                return AR_BUSY;
            return IsSoundsManagerReady() ? 0 : AR_NOT_INITIALIZED;
        },
        [&](const CKtvVariant& record) {
            return EnqueueSound(llTransactionID, ReadString(record, "file"), ReadString(record, "id"),
                                ReadString(record, "group", strGroup), ReadBool(record, "duplicate", true),
                                ReadFloat(record, "volume", 1.0f), ReadBool(record, "filestream", false));
        });
}

// Records without a "group" fall in the list's group, and duplicates are allowed unless the record
// says otherwise, so a repeated list mostly counts uses instead of being skipped.
uint32_t CAssetsManager::EnqueueBitmaps(int64_t llTransactionID, const CKtvVariant& varList,
                                        const TKtvString<char>& strGroup)
{
    return EnqueueEachRecord(
        *this, llTransactionID, varList, [this]() -> uint32_t { return IsLoadStarted() ? AR_BUSY : 0; },
        [&](const CKtvVariant& record) {
            return EnqueueBitmap(llTransactionID, ReadString(record, "file"), ReadString(record, "id"),
                                 ReadString(record, "group", strGroup), ReadBool(record, "duplicate", true));
        });
}

// An "id" key is required in each record here, although the single file form can do without one; a
// record lacking it adds AR_UNUSABLE.
uint32_t CAssetsManager::EnqueueMemoryFiles(int64_t llTransactionID, const CKtvVariant& varList,
                                            const TKtvString<char>& strGroup)
{
    return EnqueueEachRecord(
        *this, llTransactionID, varList, [this]() -> uint32_t { return IsLoadStarted() ? AR_BUSY : 0; },
        [&](const CKtvVariant& record) {
            return EnqueueMemoryFile(llTransactionID, ReadString(record, "file"), ReadString(record, "id"),
                                     ReadString(record, "group", strGroup), ReadBool(record, "duplicate", true));
        });
}

// Stores a finished atlas directly, without queue or transaction. The ID doubles as the file key,
// so a later in-memory atlas request with the same ID and group finds it as already loaded. All
// the maps are updated under one lock, so that a reader holding it does not see the atlas without
// its ID or group.
bool CAssetsManager::AddTextureAtlas(const TKtvString<char>& strID, const std::shared_ptr<CTextureAtlas>& spAtlas,
                                     const TKtvString<char>& strGroup)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutexTextures);
    // The use count starts at 1 for the caller. An entry already stored under this ID is replaced,
    // and its count starts over as well.
    m_mapTextureAtlases[strID] = {spAtlas, 1};
    m_mapTextureIDToFile[strID] = strID;
    m_mapTextureFileToID[strID] = strID;
    CGroupKeys::Place(m_mapTextureGroups, m_mapTextureFileToGroup, strID, strGroup);
    return true;
}

} // namespace libzarn
