#pragma once
// The life of an object as its delayed and HTTP callbacks see it: a callback holds a CKtvLifeToken::Weak and runs
// its body only while the token lives. End waits for a body that is running, so none runs after End returns.

#include <memory>
#include <mutex>
#include <utility>

namespace ktvpokerlib {

class CKtvLifeToken {
    struct SState {
        std::recursive_mutex mutex;
        bool bAlive = true;
    };

public:
    class Weak {
    public:
        Weak() = default;
        // Runs fn under the token's lock when the token still lives; false (fn not run) otherwise.
        template <typename Fn>
        bool RunIfAlive(Fn&& fn) const
        {
            std::shared_ptr<SState> spState = m_wpState.lock();
            if (!spState)
                return false;
            std::lock_guard<std::recursive_mutex> lock(spState->mutex);
            if (!spState->bAlive)
                return false;
            fn();
            return true;
        }

    private:
        friend class CKtvLifeToken;
        explicit Weak(const std::shared_ptr<SState>& spState) : m_wpState(spState) {}
        std::weak_ptr<SState> m_wpState;
    };

    CKtvLifeToken() : m_spState(std::make_shared<SState>()) {}
    ~CKtvLifeToken() { End(); }
    CKtvLifeToken(const CKtvLifeToken&) = delete;
    CKtvLifeToken& operator=(const CKtvLifeToken&) = delete;

    Weak GetWeak() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return Weak(m_spState);
    }
    // Callbacks holding an earlier Weak never run again (waits for one that is running); later ones use a new life.
    void Renew()
    {
        std::shared_ptr<SState> spNew = std::make_shared<SState>();
        std::shared_ptr<SState> spOld;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            spOld = std::exchange(m_spState, spNew);
        }
        Kill(spOld);
    }
    // Ends the life for good (the destructor does it too).
    void End()
    {
        std::shared_ptr<SState> spOld;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            spOld = m_spState;
        }
        Kill(spOld);
    }

private:
    static void Kill(const std::shared_ptr<SState>& spState)
    {
        if (!spState)
            return;
        std::lock_guard<std::recursive_mutex> lock(spState->mutex);
        spState->bAlive = false;
    }

    mutable std::mutex m_mutex;
    std::shared_ptr<SState> m_spState;
};

} // namespace ktvpokerlib
