/*
 * Builds the path a package is stored under and deletes a stored one. The removal goes through the
 * location check first, so a link, a directory or a path outside the cache folder is left alone.
 * Failures of the check or the removal come back as false.
 */
#include "client/startup/update/CUpdateCacheFolder.h"

#include <filesystem>
#include <system_error>

#include "client/startup/update/CUpdatePackageName.h"

namespace fs = std::filesystem;

std::string CUpdateCacheFolder::PackagePath(const std::string& cacheFolder, const std::string& downloadUrl)
{
    std::string path = cacheFolder;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + CUpdatePackageName::FromDownloadUrl(downloadUrl);
}

bool CUpdateCacheFolder::IsPackageInside(const std::string& path, const std::string& cacheFolder)
{
    std::error_code ec;
    if (path.empty() || cacheFolder.empty() || !fs::is_regular_file(fs::symlink_status(path, ec)))
        return false;
    const fs::path folder = fs::canonical(cacheFolder, ec);
    if (ec)
        return false;
    const fs::path parent = fs::canonical(fs::path(path).parent_path(), ec);
    if (ec)
        return false;
    // Compares whole path components, not text: with the folder /c/up, a parent of /c/up2 fails at
    // "up2", while /c/up/x passes.
    auto itFolder = folder.begin();
    auto itParent = parent.begin();
    for (; itFolder != folder.end(); ++itFolder, ++itParent) {
        if (itParent == parent.end() || *itFolder != *itParent)
            return false;
    }
    return true;
}

bool CUpdateCacheFolder::RemoveStoredPackage(const std::string& storedPath, const std::string& cacheFolder)
{
    if (!IsPackageInside(storedPath, cacheFolder))
        return false;
    std::error_code ec;
    return fs::remove(storedPath, ec) && !ec;
}
