#pragma once
// The folder the program runs from: the real folder of the executable (through /proc/self/exe, so a start by
// bare name or through a link still finds the bundle), or the folder STANDIN_BUNDLE_DIR names.

#include <string>

class CExecutableFolder {
public:
    // Empty when it cannot be found.
    static std::string Find();
    // Makes it the working folder; false when it cannot.
    static bool Enter();

    CExecutableFolder() = delete;
};
