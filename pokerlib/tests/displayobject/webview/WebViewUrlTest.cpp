// Web view addresses: what ParseUrl lets a browser load (web and blank pages unchanged, cache and application
// files inside their folders, traversal and links out of them refused, other schemes empty) and page origins.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pokerlib/displayobject/webview/WebViewUrl.h"

namespace {

namespace fs = std::filesystem;
using ktvpokerlib::webview::OriginOf;
using ktvpokerlib::webview::ParseUrl;
using ktvpokerlib::webview::SUrlFolders;

// Creates the parent folders first, since an ofstream does not make them and would fail silently.
// The content is irrelevant to the tests; they need the file to exist.
void Touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "<html></html>";
}

// Builds a small folder tree anew for each test: page.html lies in both folders, only-app.html in
// the application folder alone, and secret.txt beside the two, where no address may reach it.
class WebViewUrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an aborted run may have left; create_symlink would throw on a link that
        // already exists.
        fs::remove_all(m_root);
        Touch(m_root / "cache" / "page.html");
        Touch(m_root / "cache" / "sub" / "deep.html");
        Touch(m_root / "app" / "page.html");
        Touch(m_root / "app" / "only-app.html");
        Touch(m_root / "secret.txt");
        // The link's own path lies inside the cache folder while its target does not, so a check
        // of the address text alone would let it through.
        fs::create_symlink(m_root / "secret.txt", m_root / "cache" / "link.html");
        // The folders as the path resolver gives them: with a trailing delimiter.
        m_folders = {(m_root / "cache").string().append("/").c_str(), (m_root / "app").string().append("/").c_str()};
    }
    void TearDown() override { fs::remove_all(m_root); }
    std::string Cache(const char* psz) const { return "file://" + (m_root / "cache" / psz).string(); }
    std::string App(const char* psz) const { return "file://" + (m_root / "app" / psz).string(); }

    const fs::path m_root = fs::path(KTV_POKERLIB_FRAMES_OUT_DIR).parent_path() / "webview-url";
    SUrlFolders m_folders;
};

// With "cache:app:" the cache folder is tried first: page.html is in both folders and resolves to
// the cache copy, only-app.html falls back to the application folder, and a name found in neither
// gives an empty string. The "app:" row shows that outer slashes and a trailing space are dropped.
TEST_F(WebViewUrlTest, OnlyWebBlankAndFolderFilesResolve)
{
    const struct {
        std::string strUrl;
        std::string strExpected;
    } rows[] = {
        {"https://host.example:8443/p?q=1", "https://host.example:8443/p?q=1"},
        {"http://host.example/", "http://host.example/"},
        {"about:blank", "about:blank"},
        {"HTTPS://host.example/", ""},
        {"data:text/html,<b>hi</b>", ""},
        {"javascript:alert(1)", ""},
        {"cache:app:page.html", Cache("page.html")},
        {"cache:app:only-app.html", App("only-app.html")},
        {"cache:app:missing.html", ""},
        {"app:/page.html/ ", App("page.html")},
        {"cache:sub/deep.html", Cache("sub/deep.html")},
        {"doc:page.html", ""},
        {"file:///etc/passwd", ""},
        {"page.html", ""},
        {"", ""},
        {"cache:", ""},
        // No way out of the two folders: parent parts, however spelt, and links that lead outside.
        {"cache:../secret.txt", ""},
        {"app:sub/../../secret.txt", ""},
        {"cache:app:..", ""},
        {"cache:sub/..", ""},
        {"cache:link.html", ""},
        {"cache:app:../../../../etc/passwd", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(std::string(ParseUrl(row.strUrl.c_str(), "file://", m_folders)), row.strExpected) << row.strUrl;
}

// An origin keeps scheme, lower-cased host and port, and ends at the first slash, question mark or
// hash after the host. A file address keeps its whole path, losing just query and fragment, so two
// local pages have different origins. User info or an empty host gives no origin.
TEST(WebViewOrigin, WebAndFileAddressesHaveOriginsOthersNone)
{
    const struct {
        const char* pszUrl;
        const char* pszOrigin;
    } rows[] = {
        {"https://Login.Example:8443/a?b#c", "https://login.example:8443"},
        {"http://host.example", "http://host.example"},
        {"https://host.example?x=1", "https://host.example"},
        {"file:///opt/app/page.html?x#y", "file:///opt/app/page.html"},
        {"https://user@evil.example/", ""},
        {"https://", ""},
        {"about:blank", ""},
        {"data:text/html,x", ""},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(std::string(OriginOf(row.pszUrl)), row.pszOrigin) << row.pszUrl;
}

} // namespace
