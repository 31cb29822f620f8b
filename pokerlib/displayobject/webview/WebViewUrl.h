#pragma once
// Addresses of web views: the resolution of layout and server URLs into what a browser may load (web and blank
// pages unchanged, "cache:" and "app:" files inside their folders as file URLs, everything else empty) and the
// origin a page's bridge calls are checked against.

#include "shared/text/TKtvString.h"

namespace ktvpokerlib::webview {

// The two folders "cache:" and "app:" name.
struct SUrlFolders {
    TKtvString<char> strCache;
    TKtvString<char> strApp;
};

// The folders of the application's path resolver.
SUrlFolders DefaultUrlFolders();

// The URL split at ':': the first of the schemes before the last part that is "http", "https" or "about" keeps the
// URL unchanged; "cache" or "app" give prefix + the file's path when the file exists inside its folder (a ".." part
// or a path that leaves the folder never does); any other scheme, or none, gives the empty string.
TKtvString<char> ParseUrl(const TKtvString<char>& url, const TKtvString<char>& prefix, const SUrlFolders& folders);
TKtvString<char> ParseUrl(const TKtvString<char>& url, const TKtvString<char>& prefix);

// "scheme://host[:port]" in lower case for http and https URLs, the URL without query and fragment for a file URL,
// and empty for anything else (no page of such an address reaches the program).
TKtvString<char> OriginOf(const TKtvString<char>& url);

} // namespace ktvpokerlib::webview
