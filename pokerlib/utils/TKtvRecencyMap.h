#pragma once
// TKtvRecencyMap: values by key, kept in the order they were last touched, each with the time of that touch; at most
// a fixed number of keys (touching a new key past it drops the oldest). Every operation costs a hashed lookup, never a
// walk: the order lives in the list, so the index needs none.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <unordered_map>
#include <utility>

namespace ktvpokerlib {

template <typename Key, typename Value>
class TKtvRecencyMap {
public:
    explicit TKtvRecencyMap(size_t nMaxKeys) : m_nMaxKeys(nMaxKeys > 0 ? nMaxKeys : 1) {}

    // The key's value, made when it is new (dropping the oldest key beyond the bound), now the newest, stamped nNow.
    Value& Touch(const Key& key, int64_t nNow)
    {
        auto it = m_index.find(key);
        if (it != m_index.end()) {
            m_order.splice(m_order.end(), m_order, it->second);
        } else {
            if (m_index.size() >= m_nMaxKeys)
                PopOldest();
            m_order.emplace_back(key, SEntry{});
            it = m_index.emplace(key, std::prev(m_order.end())).first;
        }
        it->second->second.nStamp = nNow;
        return it->second->second.value;
    }
    // The key's value, or null.
    Value* Find(const Key& key)
    {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &it->second->second.value;
    }
    // Takes the key's value out (a default value when there is none); true when there was one.
    bool Take(const Key& key, Value& out)
    {
        auto it = m_index.find(key);
        if (it == m_index.end())
            return false;
        out = std::move(it->second->second.value);
        m_order.erase(it->second);
        m_index.erase(it);
        return true;
    }
    void Erase(const Key& key)
    {
        Value dropped;
        Take(key, dropped);
    }
    void Clear()
    {
        m_index.clear();
        m_order.clear();
    }
    // Drops every key last touched at or before nBefore, oldest first; stops at the first newer one.
    template <typename OnDrop>
    void DropTouchedUntil(int64_t nBefore, OnDrop&& fnOnDrop)
    {
        while (!m_order.empty() && m_order.front().second.nStamp <= nBefore) {
            fnOnDrop(m_order.front().first, m_order.front().second.value);
            PopOldest();
        }
    }
    void DropTouchedUntil(int64_t nBefore)
    {
        DropTouchedUntil(nBefore, [](const Key&, Value&) {});
    }
    // Every key and value, oldest first, taken out.
    std::list<std::pair<Key, Value>> TakeAll()
    {
        std::list<std::pair<Key, Value>> all;
        for (auto& entry : m_order)
            all.emplace_back(entry.first, std::move(entry.second.value));
        Clear();
        return all;
    }

    size_t Size() const { return m_index.size(); }
    bool Empty() const { return m_index.empty(); }
    size_t MaxKeys() const { return m_nMaxKeys; }

private:
    struct SEntry {
        int64_t nStamp = 0;
        Value value{};
    };
    using Order = std::list<std::pair<Key, SEntry>>;

    void PopOldest()
    {
        m_index.erase(m_order.front().first);
        m_order.pop_front();
    }

    size_t m_nMaxKeys;
    Order m_order;
    std::unordered_map<Key, typename Order::iterator> m_index;
};

} // namespace ktvpokerlib
