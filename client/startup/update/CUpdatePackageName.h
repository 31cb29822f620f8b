#pragma once
// The local file name of an update package, taken from its download address: the last segment of the path only
// (no query or fragment), percent-decoded, and kept only when it is a plain name; otherwise a fixed default.

#include <string>

class CUpdatePackageName {
public:
    static constexpr const char* kDefaultName = "update-package";
    static constexpr size_t kMaxLength = 128;

    // A name of 1 to 128 characters of [A-Za-z0-9._-] that does not start with "."; else kDefaultName.
    static std::string FromDownloadUrl(const std::string& url);
};
