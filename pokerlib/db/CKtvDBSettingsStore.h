#pragma once
// The settings map of a settings table and its file: loading (a file that exists but does not read as a map is
// moved aside once, with one log line, before the defaults are used), the merge rule of changes, copies handed
// out, and saving (the map serialised under the lock, the file written after it under a save lock that keeps saves
// in order). Changes not yet in the file are remembered until a save of them succeeds; a failed save is logged.
// Nested maps are never changed in place: a merge builds a new nested map and stores it. Any thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class CKtvDBSettingsStore {
public:
    using LogSink = std::function<void(const TKtvString<char>& strLine)>;

    // Replaces the map by the defaults (a map, else empty) and reads the file over them when the path is set: the
    // file's own keys whatever their length, nested maps merged, the file winning. False when a file was moved
    // aside.
    bool Load(const CKtvVariant& defaults, const TKtvString<char>& strPath);

    bool Get(const TKtvString<char>& strKey, CKtvVariant& valueOut);
    // A pointer to the stored value, valid while the key is not set again or removed.
    bool GetRaw(const TKtvString<char>& strKey, CKtvVariant*& pValueOut);
    // Stores a copy of the value unless an equal one is stored (bAlwaysContainers: vectors and maps always count as
    // changed); true when stored. Values of kind none or pointer are refused.
    bool Set(const TKtvString<char>& strKey, const CKtvVariant& value, bool bAlwaysContainers);
    bool Remove(const TKtvString<char>& strKey);
    // Merges a map with the merge rule; true when something changed.
    bool Merge(const CKtvVariant& changes);
    // A copy of the whole map (sharing elements, which are never changed in place).
    CKtvVariant Snapshot();
    // Writes the file when the path is set; false on a write error, which is logged and leaves the changes unsaved.
    bool Save();
    // Whether changes are waiting for a successful save (never with no path).
    bool HasUnsavedChanges();
    // Saves when changes are waiting; true when nothing is left unsaved.
    bool SaveIfUnsaved();
    const TKtvString<char>& GetPath() const { return m_strPath; }
    // How long the last save held the map's lock, in nanoseconds (benchmarks).
    int64_t GetLastSaveLockNanoseconds() const { return m_nLastLockNs.load(); }

    // The merge rule: keys of fewer than 5 characters skipped at every level; nested maps merged into new maps;
    // missing or differing values taken from the source (shared). True when the destination changed.
    static bool UpdateMap(const CKtvVariant& source, CKtvVariant& destination);
    // The file system path of a scheme path ("cache:/x"), or the path itself.
    static TKtvString<char> ResolvePath(const TKtvString<char>& strPath);
    // Where the line about a file moved aside goes (standard error by default); tests listen here.
    static void SetLogSink(LogSink fnSink);

    std::recursive_mutex& Mutex() { return m_mutex; }

private:
    static void Log(const TKtvString<char>& strLine);
    // The stored value of the key, or null; the caller holds the lock. Looked up by the key itself, not a copy.
    const CKtvVariant* FindLocked(const TKtvString<char>& strKey) const;

    std::recursive_mutex m_mutex;
    std::mutex m_mtxSave;
    CKtvVariant m_settings{CKtvVariant::VariantMap()};
    TKtvString<char> m_strPath;
    std::atomic<int64_t> m_nLastLockNs{0};
    // Counts the changes; the file holds the map as of m_nSavedVersion.
    uint64_t m_nVersion = 0;
    uint64_t m_nSavedVersion = 0;
};

} // namespace ktvpokerlib
