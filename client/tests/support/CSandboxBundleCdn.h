#pragma once
// The sandbox as an operator with a CDN, for one test: below the test's own prefix, the client configuration
// document (the sandbox's default one with "cdnassets" added) and a CDN that serves the build's bundle tree. An
// operator profile whose configuration service base is ConfigServiceBase() makes the client use both.

#include <string>

namespace ktvsandbox {
class CSandboxControl;
class CSandboxState;
} // namespace ktvsandbox

namespace ktvclienttest {

class CSandboxBundleCdn {
public:
    // Adds the routes under the owner's name (the prefix is "/t/<owner>"); the destructor removes them. The
    // members (JSON text, `"key": value, ...`) are added to the configuration document too.
    CSandboxBundleCdn(ktvsandbox::CSandboxControl& control, const ktvsandbox::CSandboxState& state,
                      const std::string& strOwner, const std::string& strBundleDir,
                      const std::string& strConfigMembers = "");
    ~CSandboxBundleCdn();
    CSandboxBundleCdn(const CSandboxBundleCdn&) = delete;
    CSandboxBundleCdn& operator=(const CSandboxBundleCdn&) = delete;

    const std::string& ConfigServiceBase() const { return m_strBase; }
    // The path the sandbox records for a GET of a bundle file through the CDN.
    std::string CdnPath(const std::string& strFile) const { return m_strPrefix + "/cdn/" + strFile; }

private:
    ktvsandbox::CSandboxControl& m_control;
    std::string m_strOwner;
    std::string m_strPrefix;
    std::string m_strBase;
};

} // namespace ktvclienttest
