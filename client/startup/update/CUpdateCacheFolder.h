#pragma once
// Where update packages live: the package's path inside the cache folder, and the removal of a package left from
// an earlier run, which touches only a regular file inside that folder whatever the stored setting says.

#include <string>

class CUpdateCacheFolder {
public:
    // cacheFolder with a "/" added when missing, followed by the package name taken from the download address.
    static std::string PackagePath(const std::string& cacheFolder, const std::string& downloadUrl);

    // True when path names a regular file (not a link) whose real folder is the real cacheFolder or below it.
    static bool IsPackageInside(const std::string& path, const std::string& cacheFolder);

    // Deletes storedPath when IsPackageInside holds; true when a file was deleted.
    static bool RemoveStoredPackage(const std::string& storedPath, const std::string& cacheFolder);
};
