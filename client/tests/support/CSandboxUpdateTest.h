#pragma once
// A test of the update download against the sandbox's file routes: a signed test package of version 9.9.9 served
// under the test's own prefix, a cache folder for the local copy, and a listener trusting the sandbox's CA.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "sandbox/support/CSandboxControl.h"
#include "sandbox/support/CSandboxState.h"
#include "shared/http/CKtvHttpListener2.h"

namespace ktvclienttest {

class CSandboxUpdateTest : public ::testing::Test {
public:
    static constexpr const char* kPackageVersion = "9.9.9";

protected:
    // Makes and serves the package, its routes and folders named after strName and this process.
    void ServePackage(const std::string& strName);
    // Removes the routes and the folders.
    void TearDown() override;

    // Serves the file at the path under the prefix (extra: more members of the route).
    void Serve(const std::string& path, const std::string& file, const std::string& extra = "");
    std::string Url(const std::string& path) const { return m_state.httpsBase + m_prefix + path; }
    static std::string Bytes(const std::string& path);

    ktvsandbox::CSandboxState m_state = ktvsandbox::CSandboxState::Load();
    ktvsandbox::CSandboxControl m_control{m_state};
    std::shared_ptr<CKtvHttpListener2> m_spListener = std::make_shared<CKtvHttpListener2>();
    std::string m_owner;
    std::string m_prefix;
    std::filesystem::path m_root;
    std::string m_served; // the package as served
    std::string m_local;  // where the download keeps it
    std::string m_md5;
    std::string m_sig; // signed as the served name and kPackageVersion
};

} // namespace ktvclienttest
