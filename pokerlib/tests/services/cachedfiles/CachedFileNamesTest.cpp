// The cache's checks of requested names, address extensions and stored entity tags.

#include <gtest/gtest.h>

#include <string>

#include "pokerlib/services/cachedfiles/CachedFileNames.h"

namespace ktvpokerlib::cachedfiles {
namespace {

// The ".." cases show that only a whole segment is refused: "a..b/c.png" passes while "a/.."
// fails. A colon ends a segment as a slash does, so "cache:..:/x" fails too.
TEST(CachedFileNamesTest, NamesThatCouldLeaveTheCacheFolderAreRefused)
{
    struct SCase {
        std::string strName;
        bool bAccepted;
    };
    // The name with the zero byte is built with an explicit length of 3, since a plain literal
    // would end at the zero and test just "a". The last two rows fix the limit: 1024 characters
    // pass, 1025 don't.
    const SCase cases[] = {
        {"assets/lobby/banner.png", true},
        {"cache:app:/assets/x.png", true},
        {"https://cdn.invalid/a/b.png?v=1", true},
        {"a..b/c.png", true},
        {"./a.png", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../x", false},
        {"a/../../x", false},
        {"a/..", false},
        {"cache:..:/x", false},
        {"cache:app:/../x", false},
        {"a\\b", false},
        {"a\rb", false},
        {"a\nb", false},
        {std::string("a\0b", 3), false},
        {std::string(1024, 'a'), true},
        {std::string(1025, 'a'), false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(IsAcceptableCacheName(c.strName), c.bAccepted) << c.strName;
    EXPECT_TRUE(IsPlainFileName("0b5e-uuid.png"));
    // A plain file name is a single segment, so separators that a cache name may hold are refused
    // here, and "." as well.
    for (const char* pszName : {"a/b.png", "x:y", "..", ".", ""})
        EXPECT_FALSE(IsPlainFileName(pszName)) << pszName;
}

TEST(CachedFileNamesTest, AddressExtensionsAreShortLettersOrDigits)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://h/a/b.png", "png"},
        {"https://h/a/b.png?v=3", "png"},
        {"https://h/a/b.JPEG#top", "JPEG"},
        {"https://h/a.dir/noext", "bin"},
        {"https://h/a/b.", "bin"},
        {"https://h/a/b.verylongext", "bin"},
        {"https://h/a/b.p%2Fg", "bin"},
        {"https://h/a/b?x=y.png", "bin"},
        {"https://h", "bin"},
    };
    // The query and the fragment are cut off before the dot is looked for, which is why
    // "b?x=y.png" gives "bin". Letter case is kept, as "JPEG" shows.
    for (const auto& [pszUrl, pszExt] : cases)
        EXPECT_EQ(UrlExtension(pszUrl), pszExt) << pszUrl;
}

TEST(CachedFileNamesTest, TagsThatCouldAddHeaderLinesAreStoredEmpty)
{
    EXPECT_EQ(StorableETag("\"abc-12\""), "\"abc-12\"");
    EXPECT_EQ(StorableETag("\"a\r\nX-Injected: 1\""), "");
    EXPECT_EQ(StorableETag(std::string("\"a\0b\"", 5)), "");
    EXPECT_EQ(StorableETag(std::string(256, 'e')), std::string(256, 'e'));
    // One character over the limit of 256 drops the whole tag; it isn't shortened, because a cut
    // tag would match nothing on the server.
    EXPECT_EQ(StorableETag(std::string(257, 'e')), "");
}

} // namespace
} // namespace ktvpokerlib::cachedfiles
