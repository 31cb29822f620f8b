#pragma once
// The file keys of one assets group in the order they joined it, each at most once, with an index from key to
// place so that a key is found or taken out without walking the group. Kept under the lock of its kind's maps.

#include <cstddef>
#include <list>
#include <map>
#include <unordered_map>

#include "shared/text/TKtvString.h"

namespace libzarn {

class CGroupKeys {
public:
    using List = std::list<TKtvString<char>>;
    using iterator = List::iterator;
    using const_iterator = List::const_iterator;

    // Appends a key not in the group yet; false (and nothing changed) when it is already there.
    bool Add(const TKtvString<char>& strKey)
    {
        const auto [itIndex, bAdded] = m_mapIndex.try_emplace(strKey);
        if (!bAdded)
            return false;
        itIndex->second = m_listKeys.insert(m_listKeys.end(), strKey);
        return true;
    }
    // Takes the key out wherever it stands; false when the group does not hold it.
    bool Remove(const TKtvString<char>& strKey)
    {
        const auto itIndex = m_mapIndex.find(strKey);
        if (itIndex == m_mapIndex.end())
            return false;
        m_listKeys.erase(itIndex->second);
        m_mapIndex.erase(itIndex);
        return true;
    }
    // Takes out the key at it (a place of this group) and gives the place after it.
    iterator Erase(iterator it)
    {
        m_mapIndex.erase(*it);
        return m_listKeys.erase(it);
    }
    bool Contains(const TKtvString<char>& strKey) const { return m_mapIndex.count(strKey) != 0; }
    // Files the key under the group (the empty name: the global group, which has no list) in a kind's group maps,
    // taking it out of the group it was in before; a group left without keys goes.
    static void Place(std::map<TKtvString<char>, CGroupKeys>& groups,
                      std::unordered_map<TKtvString<char>, TKtvString<char>>& fileToGroup,
                      const TKtvString<char>& strKey, const TKtvString<char>& strGroup)
    {
        if (const auto itOld = fileToGroup.find(strKey); itOld != fileToGroup.end() && itOld->second != strGroup) {
            if (const auto itList = groups.find(itOld->second); itList != groups.end()) {
                itList->second.Remove(strKey);
                if (itList->second.Empty())
                    groups.erase(itList);
            }
            fileToGroup.erase(itOld);
        }
        if (strGroup.empty())
            return;
        fileToGroup[strKey] = strGroup;
        groups[strGroup].Add(strKey);
    }
    size_t Size() const { return m_listKeys.size(); }
    bool Empty() const { return m_listKeys.empty(); }

    iterator begin() { return m_listKeys.begin(); }
    iterator end() { return m_listKeys.end(); }
    const_iterator begin() const { return m_listKeys.begin(); }
    const_iterator end() const { return m_listKeys.end(); }

private:
    List m_listKeys;
    std::unordered_map<TKtvString<char>, iterator> m_mapIndex;
};

} // namespace libzarn
