#pragma once
// A fuzz target's oracle: a condition that must hold, else the target names what failed on stderr and aborts, so
// the fuzzer keeps the input as a crash.

#include <cstdio>
#include <cstdlib>

class CFuzzCheck {
public:
    // pszTarget names the target in the message, as in "<target> check failed: <what>".
    explicit constexpr CFuzzCheck(const char* pszTarget) : m_pszTarget(pszTarget) {}

    void operator()(bool bCondition, const char* pszWhat) const
    {
        if (!bCondition) {
            std::fprintf(stderr, "%s check failed: %s\n", m_pszTarget, pszWhat);
            std::abort();
        }
    }

private:
    const char* m_pszTarget;
};
