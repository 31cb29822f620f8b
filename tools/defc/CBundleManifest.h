#pragma once
// CBundleManifest: the content-validation manifest of a built bundle: one group per folder under its "assets"
// folder, each file of the group (sub-folders included) with its MD5 digest and marked mandatory.

#include <string>

class CBundleManifest {
public:
    // The manifest text of the bundle folder; false with the reason in strError when it cannot be made.
    static bool Build(const std::string& strBundleFolder, std::string& strJson, std::string& strError);

    CBundleManifest() = delete;
};
