/*
 * Holds a settings map in memory and keeps track of whether its file is behind, by comparing two
 * counters. Set, Remove and Merge raise m_nVersion when they change something, and Save copies the
 * version it wrote into m_nSavedVersion. Load builds a new map from defaults and file, then makes
 * the counters equal. m_mutex guards the map, path and counters, while m_mtxSave covers the file
 * write; where both are held, m_mutex comes first.
 */
#include "pokerlib/db/CKtvDBSettingsStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "pokerlib/db/DBValueReaders.h"
#include "shared/files/CKtvAtomicFileWriter.h"
#include "shared/files/CKtvPathResolver.h"
#include "shared/files/KtvOMemoryStream.h"

namespace ktvpokerlib {

namespace {

using Type = CKtvVariant::Type;
using Lock = std::lock_guard<std::recursive_mutex>;

// Only UpdateMap applies this limit; Set and the overlay done by Load take shorter keys too.
constexpr size_t MIN_KEY_LENGTH = 5;

std::mutex g_mtxSink;
CKtvDBSettingsStore::LogSink g_fnSink;

// Looks at the value itself only: a vector or map passes whatever its elements hold.
bool IsStorable(const CKtvVariant& value)
{
    const Type eType = value.GetType();
    return eType != Type::NONE && eType != Type::VOID_P && eType != Type::VARIANT_PTR;
}

std::shared_ptr<CKtvVariant> DeepCopy(const CKtvVariant& value)
{
    auto spCopy = std::make_shared<CKtvVariant>();
    spCopy->CopyFrom(value);
    return spCopy;
}

// The file's values over the destination, every key taken, nested maps merged into new maps.
void Overlay(const CKtvVariant& file, CKtvVariant& destination)
{
    CKtvVariant::VariantMap& entries = destination.AsMap();
    for (const auto& [strKey, spValue] : file.AsMap()) {
        if (!spValue || !IsStorable(*spValue))
            continue;
        auto it = entries.find(strKey);
        if (it != entries.end() && it->second && dbread::IsMap(it->second.get()) && dbread::IsMap(spValue.get())) {
            // Starts from the destination's entries, so keys the file lacks keep their defaults:
            // {sound: {volume: 5, mute: 0}} overlaid with {sound: {volume: 8}} gives volume 8 and
            // mute 0.
            auto spMerged = std::make_shared<CKtvVariant>(it->second->AsMap());
            Overlay(*spValue, *spMerged);
            it->second = std::move(spMerged);
        } else {
            // Also reached when only one side is a map; the file's value then replaces the default
            // whole.
            entries[strKey] = spValue;
        }
    }
}

} // namespace

TKtvString<char> CKtvDBSettingsStore::ResolvePath(const TKtvString<char>& strPath)
{
    // For "cache:/x" the scheme is "cache" and the rest "/x", cut to "x" and appended to the
    // folder. No separator is added, so the folder text has to bring its own. An unknown scheme
    // leaves the path as it came.
    const size_t nColon = strPath.find(':');
    if (nColon == TKtvString<char>::npos)
        return strPath;
    const TKtvString<char>* pFolder = CKtvPathResolver::Instance().GetSchemeFolder(strPath.substr(0, nColon), false);
    if (!pFolder)
        return strPath;
    TKtvString<char> strRest = strPath.substr(nColon + 1);
    while (!strRest.empty() && strRest.front() == '/')
        strRest.erase(0, 1);
    return *pFolder + strRest;
}

void CKtvDBSettingsStore::SetLogSink(LogSink fnSink)
{
    std::lock_guard<std::mutex> lock(g_mtxSink);
    g_fnSink = std::move(fnSink);
}

void CKtvDBSettingsStore::Log(const TKtvString<char>& strLine)
{
    // The sink is called on a copy, after g_mtxSink is released, so a sink may itself call
    // SetLogSink without deadlock.
    LogSink fnSink;
    {
        std::lock_guard<std::mutex> lock(g_mtxSink);
        fnSink = g_fnSink;
    }
    if (fnSink)
        fnSink(strLine);
    else
        std::fprintf(stderr, "%s\n", strLine.c_str());
}

bool CKtvDBSettingsStore::Load(const CKtvVariant& defaults, const TKtvString<char>& strPath)
{
    // Built in a local without the lock, so other threads see the old map until the finished one
    // is moved in below.
    CKtvVariant settings{CKtvVariant::VariantMap()};
    if (dbread::IsMap(&defaults))
        settings.CopyFrom(defaults);
    bool bMovedAside = false;
    if (!strPath.empty()) {
        CKtvVariant file;
        file.Deserialize(strPath);
        if (dbread::IsMap(&file)) {
            Overlay(file, settings);
        } else {
            // A file that is there but unreadable is kept for whoever looks into it, never overwritten by the next
            // save: moved aside (one copy), with one line, before the defaults are used.
            const std::filesystem::path path(ResolvePath(strPath).c_str());
            std::error_code error;
            // A missing or zero-length file gives the defaults quietly, with no log line and a
            // true result.
            if (std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) > 0 && !error) {
                std::filesystem::path aside = path;
                aside += ".corrupt";
                std::filesystem::rename(path, aside, error);
                bMovedAside = !error;
                Log(TKtvString<char>("Settings file ") + path.string() + " does not read as settings; moved to " +
                    aside.string() + (error ? " failed" : "") + ", defaults used");
            }
        }
    }
    Lock lock(m_mutex);
    m_strPath = strPath;
    m_settings = std::move(settings);
    // Carried on, not reset to zero: a Save begun before this load then cannot record a number
    // above the current one. Defaults that the file lacks do not count as unsaved.
    m_nSavedVersion = m_nVersion;
    return !bMovedAside;
}

const CKtvVariant* CKtvDBSettingsStore::FindLocked(const TKtvString<char>& strKey) const
{
    if (m_settings.GetType() != Type::MAP)
        return nullptr;
    const CKtvVariant::VariantMap& entries = m_settings.AsMap();
    const auto it = entries.find(strKey);
    return it == entries.end() ? nullptr : it->second.get();
}

bool CKtvDBSettingsStore::Get(const TKtvString<char>& strKey, CKtvVariant& valueOut)
{
    Lock lock(m_mutex);
    const CKtvVariant* pValue = FindLocked(strKey);
    if (!pValue)
        return false;
    valueOut = *pValue;
    return true;
}

// The lock ends with the call. A caller sharing the store between threads can hold Mutex() around
// both the call and its use of the pointer, since the mutex is recursive.
bool CKtvDBSettingsStore::GetRaw(const TKtvString<char>& strKey, CKtvVariant*& pValueOut)
{
    Lock lock(m_mutex);
    CKtvVariant* pValue = m_settings.GetFromMap(strKey.c_str());
    if (!pValue)
        return false;
    pValueOut = pValue;
    return true;
}

bool CKtvDBSettingsStore::Set(const TKtvString<char>& strKey, const CKtvVariant& value, bool bAlwaysContainers)
{
    if (!IsStorable(value))
        return false;
    const bool bContainer = value.GetType() == Type::VECTOR || value.GetType() == Type::MAP;
    // The caller keeps its value: the table stores a copy of its own.
    std::shared_ptr<CKtvVariant> spValue = DeepCopy(value);
    Lock lock(m_mutex);
    const CKtvVariant* pOld = dbread::Find(m_settings, strKey.c_str());
    // False here means an equal value is already stored; the version stays, so repeating a Set
    // causes no new save.
    if (pOld && *pOld == value && !(bAlwaysContainers && bContainer))
        return false;
    m_settings.AddToMap(strKey.c_str(), spValue);
    ++m_nVersion;
    return true;
}

bool CKtvDBSettingsStore::Remove(const TKtvString<char>& strKey)
{
    Lock lock(m_mutex);
    if (m_settings.AsMap().erase(strKey) == 0)
        return false;
    ++m_nVersion;
    return true;
}

bool CKtvDBSettingsStore::Merge(const CKtvVariant& changes)
{
    if (!dbread::IsMap(&changes))
        return false;
    Lock lock(m_mutex);
    if (!UpdateMap(changes, m_settings))
        return false;
    // One step per merge, however many keys changed.
    ++m_nVersion;
    return true;
}

CKtvVariant CKtvDBSettingsStore::Snapshot()
{
    Lock lock(m_mutex);
    return CKtvVariant(m_settings.AsMap());
}

bool CKtvDBSettingsStore::UpdateMap(const CKtvVariant& source, CKtvVariant& destination)
{
    if (!dbread::IsMap(&source) || !dbread::IsMap(&destination))
        return false;
    bool bChanged = false;
    CKtvVariant::VariantMap& entries = destination.AsMap();
    for (const auto& [strKey, spValue] : source.AsMap()) {
        if (strKey.size() < MIN_KEY_LENGTH || !spValue || !IsStorable(*spValue))
            continue;
        auto it = entries.find(strKey);
        if (it != entries.end() && it->second && dbread::IsMap(it->second.get()) && dbread::IsMap(spValue.get())) {
            // Readers may hold the nested map: the merge goes into a new one, stored when it differs.
            auto spMerged = std::make_shared<CKtvVariant>(it->second->AsMap());
            // With {table: {seats: 6}} stored, merging {table: {seats: 9, id: 1}} sets seats to 9
            // and skips "id". Merging {table: {id: 1}} alone changes nothing, and the old nested
            // map stays in place.
            if (UpdateMap(*spValue, *spMerged)) {
                it->second = std::move(spMerged);
                bChanged = true;
            }
        } else if (it == entries.end() || !it->second || *it->second != *spValue) {
            entries[strKey] = spValue;
            bChanged = true;
        }
    }
    return bChanged;
}

bool CKtvDBSettingsStore::Save()
{
    KtvMemoryBuffer::KtvOMemoryStream stream;
    TKtvString<char> strPath;
    uint64_t nVersion = 0;
    std::unique_lock<std::mutex> saving(m_mtxSave, std::defer_lock);
    {
        Lock lock(m_mutex);
        const auto tpLocked = std::chrono::steady_clock::now();
        if (m_strPath.empty())
            return true;
        strPath = m_strPath;
        // Read under the same lock as the map, so the number names exactly the state written. If
        // version 7 is being written and a Set makes it 8, 7 is recorded and the store still
        // counts as unsaved.
        nVersion = m_nVersion;
        m_settings.Serialize(stream);
        // Taken before the map's lock is let go: saves reach the file in the order they read the map.
        saving.lock();
        // Includes any wait for an earlier save's file write, because the save lock is taken while
        // the map's lock is held.
        m_nLastLockNs.store(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                                 tpLocked).count());
    }
    bool bWritten = false;
    {
        // Commit is reached only after a complete Write, and the writer is destroyed before the
        // save lock is released.
        CKtvAtomicFileWriter writer(strPath);
        bWritten = writer.IsOpen() && writer.Write(stream.GetData(), stream.GetBuffer().size()) && writer.Commit();
    }
    // Let go before the map's lock is taken again: that lock is always taken first.
    saving.unlock();
    if (!bWritten) {
        Log(TKtvString<char>("Settings file ") + ResolvePath(strPath) +
            " could not be written; the changes are kept for the next save");
        // m_nSavedVersion is left alone, so SaveIfUnsaved tries again.
        return false;
    }
    Lock lock(m_mutex);
    // A save that finished later may have recorded a later version already.
    m_nSavedVersion = std::max(m_nSavedVersion, nVersion);
    return true;
}

bool CKtvDBSettingsStore::HasUnsavedChanges()
{
    Lock lock(m_mutex);
    return !m_strPath.empty() && m_nVersion != m_nSavedVersion;
}

bool CKtvDBSettingsStore::SaveIfUnsaved()
{
    // Changes made between the check and the save are included, as Save reads the map afresh.
    return !HasUnsavedChanges() || Save();
}

} // namespace ktvpokerlib
