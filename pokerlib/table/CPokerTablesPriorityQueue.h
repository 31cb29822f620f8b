#pragma once
// The tables that need the player's action, front first: the front table that still needs it is asked to call for
// priority, the others are dropped as they reach the front. The tables manager that owns it is asked for tables
// and for the block; the queue never calls a table or the manager while holding its own lock.

#include <deque>
#include <mutex>

#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerTablesManager;

class CPokerTablesPriorityQueue {
public:
    // Without a tables manager every operation does nothing.
    explicit CPokerTablesPriorityQueue(IKtvPokerTablesManager* pTablesManager);
    virtual ~CPokerTablesPriorityQueue() = default;
    CPokerTablesPriorityQueue(const CPokerTablesPriorityQueue&) = delete;
    CPokerTablesPriorityQueue& operator=(const CPokerTablesPriorityQueue&) = delete;

    // Queues the table unless calling is blocked or it is already the last entry.
    virtual void Add(const TKtvString<char>& strInstance);
    // Calls the first table that needs the player, dropping those before it; empties the queue while blocked.
    virtual void Check();
    // Forgets every entry of the table.
    virtual void Remove(const TKtvString<char>& strInstance);

    // The queued instances, front first.
    std::deque<TKtvString<char>> GetInstances() const;

private:
    // The front instance, or empty when the queue is empty.
    bool PeekFront(TKtvString<char>& strInstance) const;
    // Drops the front entry when it still is the instance.
    void DropFront(const TKtvString<char>& strInstance);
    void Clear();

    IKtvPokerTablesManager* const m_pTablesManager;
    mutable std::recursive_mutex m_mutex;
    std::deque<TKtvString<char>> m_instances;
};

} // namespace ktvpokerlib
