#pragma once
// Decides what the version file means for this build: a configuration error, an update offer (download or web
// page, optional or mandatory), a refused insecure offer, an offer without data, or no newer version. Pure: it
// reads only the body and the versions it is given.

#include <string>

class CUpdateVersionDecision {
public:
    // The operating-system key of this build's entry in the version file.
    static constexpr const char* kOsKey = "osx";

    enum eOutcome : int {
        eConfigError = 0,      // not a JSON object, or "versions" not an array (the config_error_2 box)
        eNoEntry = 1,          // no "osx" entry, or an entry without a version: continue
        eNotNewer = 2,         // same or older: continue, removing a package left from an earlier run
        eOfferDownload = 3,    // newer with an https download and an MD5 (state 12)
        eOfferWebPage = 4,     // newer with an https web page only (state 11)
        eInsecureAddress = 5,  // newer, but the download address is not https (the update-failed box, state 13)
        eNoUpdateData = 6,     // newer without any usable data (state 15)
    };

    // The entry's members; missing or wrongly-typed texts stay empty, "mandatory" false, and a "url" that is not
    // https is dropped.
    struct SEntry {
        std::string version;
        bool mandatory = false;
        std::string url;
        std::string md5;
        std::string download;
        std::string sig;
    };

    struct SResult {
        eOutcome outcome = eConfigError;
        bool bHasEntry = false;  // an "osx" entry was found
        SEntry entry;
    };

    // body: the version file's bytes; appVersion: the application's version.
    static SResult Decide(const std::string& body, const std::string& appVersion);

    // True for an address that starts with "https://" (case-insensitive scheme) and has a host.
    static bool IsSecureAddress(const std::string& url);
};
