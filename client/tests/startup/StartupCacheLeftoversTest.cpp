// What the version step clears from the cache folder: the remote assets and their index files go, the stored
// language files (a real "assets/language" folder) and the cached-files folder stay, and links are taken away
// without touching what they point to.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "client/startup/CTalvekStartupVersionStep.h"

namespace {

namespace fs = std::filesystem;

// Creates the missing parent folders first, because an ofstream does not create them and would
// fail silently. The temporary stream closes at the end of its statement, so the file is complete
// on return.
void Touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

TEST(StartupCacheLeftovers, TheRemoteAssetsGoAndTheStoredLanguageFilesStay)
{
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("ktv-leftovers-" + std::to_string(getpid()));
    struct SCase {
        const char* pszName;
        // Lays out the folders for one case; "outside" stands for data beyond the cache that links
        // may point to.
        std::function<void(const fs::path& cache, const fs::path& outside)> fnLay;
        std::vector<const char*> vecKept; // under the cache folder, or "outside/..." under the outside folder
        std::vector<const char*> vecGone;
    } cases[] = {
        {"language kept",
         [](const fs::path& cache, const fs::path&) {
             Touch(cache / "assets" / "language" / "en_US.txt");
             Touch(cache / "assets" / "language" / "de_DE.txt");
             Touch(cache / "assets" / "lobby" / "icon.png");
             Touch(cache / "assets" / "index.dat");
             Touch(cache / "localas.dat");
             Touch(cache / "localas.dt2");
             Touch(cache / "cached" / "kept.bin");
             Touch(cache / "settings.dat");
         },
         {"assets/language/en_US.txt", "assets/language/de_DE.txt", "cached/kept.bin", "settings.dat"},
         {"assets/lobby", "assets/index.dat", "localas.dat", "localas.dt2"}},
        {"no language folder",
         [](const fs::path& cache, const fs::path&) { Touch(cache / "assets" / "lobby" / "icon.png"); },
         {},
         {"assets"}},
        {"a language file, not a folder",
         [](const fs::path& cache, const fs::path&) { Touch(cache / "assets" / "language"); },
         {},
         {"assets"}},
        {"language is a link",
         [](const fs::path& cache, const fs::path& outside) {
             Touch(outside / "en_US.txt");
             fs::create_directories(cache / "assets");
             // The language folder is kept only when it is a real one. Here the link goes, and
             // assets with it, but the file behind the link has to survive.
             fs::create_directory_symlink(outside, cache / "assets" / "language");
         },
         {"outside/en_US.txt"},
         {"assets"}},
        {"assets is a link",
         [](const fs::path& cache, const fs::path& outside) {
             Touch(outside / "language" / "en_US.txt");
             Touch(outside / "lobby" / "icon.png");
             // A language folder is visible through this link, yet the link itself must go.
             // Following it would delete the icon outside.
             fs::create_directory_symlink(outside, cache / "assets");
         },
         {"outside/language/en_US.txt", "outside/lobby/icon.png"},
         {"assets"}},
        {"nothing there", [](const fs::path&, const fs::path&) {}, {}, {"assets", "localas.dat"}},
    };
    for (const SCase& c : cases) {
        // Each case starts from nothing, so files kept by the one before, or left by an aborted
        // run, cannot affect it.
        fs::remove_all(root);
        const fs::path cache = root / "cache";
        const fs::path outside = root / "outside";
        fs::create_directories(cache);
        fs::create_directories(outside);
        c.fnLay(cache, outside);
        CTalvekStartupVersionStep::ClearCacheLeftovers(cache.string());
        for (const char* pszKept : c.vecKept) {
            const std::string strKept = pszKept;
            // rfind with position 0 is a starts-with test. "outside/en_US.txt" is looked up under
            // root, while "cached/kept.bin" is looked up under the cache folder.
            const fs::path path = strKept.rfind("outside/", 0) == 0 ? root / strKept : cache / strKept;
            EXPECT_TRUE(fs::exists(path)) << c.pszName << ": " << pszKept;
        }
        // symlink_status looks at the link itself. Plain exists would follow it and report a
        // leftover link with a missing target as gone.
        for (const char* pszGone : c.vecGone)
            EXPECT_FALSE(fs::exists(fs::symlink_status(cache / pszGone))) << c.pszName << ": " << pszGone;
    }
    // The checks in the loop are not fatal, so a failed one still lets the run reach this cleanup.
    fs::remove_all(root);
}

} // namespace
