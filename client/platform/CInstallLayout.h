#pragma once
// The install layout an update can change: every version of the client in a bundle folder of its own inside one
// install folder, and in that folder the link "current" to the bundle in use, which the desktop entry starts.

#include <string>

class CInstallLayout {
public:
    static constexpr const char* CURRENT_LINK = "current";

    // True when bundleDir is the bundle that the link "current" beside it points at; otherwise false, with the
    // reason in strWhy.
    static bool Check(const std::string& bundleDir, std::string& strWhy);

    CInstallLayout() = delete;
};
