#pragma once
// The folder the program runs from: the real folder of the executable (through /proc/self/exe, so a start by
// bare name or through a link still finds the bundle). A test build lets STANDIN_BUNDLE_DIR name another folder; any
// other build ignores it, so the environment never chooses the updater or the operator profile a client trusts.

#include <string>

class CExecutableFolder {
public:
    static constexpr const char* OVERRIDE_VARIABLE = "STANDIN_BUNDLE_DIR";

    // Empty when it cannot be found.
    static std::string Find();
    // The choice behind Find: the override is read only when bHonourOverride is set.
    static std::string Find(bool bHonourOverride);
    // Makes it the working folder; false when it cannot.
    static bool Enter();

    CExecutableFolder() = delete;
};
