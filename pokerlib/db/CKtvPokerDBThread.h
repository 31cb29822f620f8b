#pragma once
// Which thread is the database's: the owner marks its queue thread (and any thread it routes a message on
// synchronously) so that calls one table makes into another can check they run there.

namespace ktvpokerlib {

class CKtvPokerDBThread {
public:
    // Marks the calling thread as the database's until the scope ends (scopes nest).
    class CScope {
    public:
        CScope() { ++ms_nDepth; }
        ~CScope() { --ms_nDepth; }
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;
    };

    static bool IsCurrent() { return ms_nDepth > 0; }

    CKtvPokerDBThread() = delete;

private:
    static inline thread_local int ms_nDepth = 0;
};

} // namespace ktvpokerlib
