#pragma once
// How many records of each file key wait in one load queue, so that a request is found queued without scanning the
// queue. Kept by whoever appends to, takes from or clears the queue, under the queue's own lock.

#include <cstdint>
#include <unordered_map>

#include "shared/text/TKtvString.h"

namespace libzarn {

class CQueuedKeys {
public:
    // A record's key: its file, or its id when it has no file (records of buffers).
    template <typename Record>
    static const TKtvString<char>& KeyOf(const Record& record)
    {
        return record.m_strFile.empty() ? record.m_strID : record.m_strFile;
    }

    bool Contains(const TKtvString<char>& strKey) const { return m_mapCounts.count(strKey) != 0; }
    void Add(const TKtvString<char>& strKey) { ++m_mapCounts[strKey]; }
    void Remove(const TKtvString<char>& strKey)
    {
        const auto it = m_mapCounts.find(strKey);
        if (it != m_mapCounts.end() && --it->second == 0)
            m_mapCounts.erase(it);
    }
    void Clear() { m_mapCounts.clear(); }

private:
    std::unordered_map<TKtvString<char>, uint32_t> m_mapCounts;
};

} // namespace libzarn
