/*
 * Builds a signed update package in a temporary folder, keeps its digest and signature, and has
 * the sandbox hand it out on a route that belongs to one test alone. ServePackage has to run
 * first, because Serve and Url build their paths from the prefix it sets. TearDown withdraws the
 * routes by the owner name they were all added under.
 */
#include "client/tests/support/CSandboxUpdateTest.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "client/tests/startup/update/support/UpdateTestPackage.h"

namespace ktvclienttest {

namespace fs = std::filesystem;
using ktvsandbox::CSandboxControl;

void CSandboxUpdateTest::ServePackage(const std::string& strName)
{
    // Numbered per test: the sandbox keeps the requests of earlier tests, and a transfer an earlier test stopped
    // may still be writing into that test's folder.
    static std::atomic<int> s_nTest{0};
    // With strName "resume" in process 4242 the first call gives the owner "resume-4242-1" and the
    // prefix "/t/resume-4242-1".
    m_owner = strName + "-" + std::to_string(getpid()) + "-" + std::to_string(++s_nTest);
    m_prefix = "/t/" + m_owner;
    CKtvHttpListener2::SetGlobalCABundleFile(m_state.caFile.c_str());
    m_root = fs::temp_directory_path() / ("ktv-" + m_owner);
    fs::remove_all(m_root);
    fs::create_directories(m_root / "cache");
    fs::create_directories(m_root / "served");
    m_served = (m_root / "served" / "ketrapoker-9.9.9.tar.gz").string();
    ASSERT_TRUE(ktvupdatetest::MakePackage(m_root / "work", m_served, "9.9.9", 1 << 20));
    m_md5 = ktvupdatetest::Md5(m_served);
    m_sig = ktvupdatetest::Sign(m_served, kPackageVersion);
    ASSERT_FALSE(m_sig.empty());
    m_local = (m_root / "cache" / "ketrapoker-9.9.9.tar.gz").string();
    Serve("/update/ketrapoker-9.9.9.tar.gz", m_served);
}

void CSandboxUpdateTest::TearDown()
{
    m_control.RemoveHttpRoutes(m_owner);
    fs::remove_all(m_root);
}

void CSandboxUpdateTest::Serve(const std::string& path, const std::string& file, const std::string& extra)
{
    // extra goes in unquoted before the closing brace, so it must be valid JSON that starts with
    // its own comma.
    m_control.AddHttpRoutes("[{\"owner\":" + CSandboxControl::Quote(m_owner) + ",\"path\":" +
                            CSandboxControl::Quote(m_prefix + path) + ",\"file\":" + CSandboxControl::Quote(file) +
                            extra + "}]");
}

std::string CSandboxUpdateTest::Bytes(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace ktvclienttest
