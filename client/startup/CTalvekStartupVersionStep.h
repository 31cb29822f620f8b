#pragma once
// What the start-up makes of the version file: whether it is usable at all and, once the update pieces are in,
// whether a newer version is offered. Until then a usable file always means "no newer version".

#include "shared/text/TKtvString.h"

class CTalvekStartupVersionStep {
public:
    enum class EOutcome {
        NO_NEWER_VERSION, // go on with the geo check
        BAD_DOCUMENT,     // the version file's box (retry or exit)
    };
    // The version file's text and the running version.
    static EOutcome Decide(const TKtvString<char>& strVersionFile, const TKtvString<char>& strAppVersion);

private:
    // TO BE REPLACED by the self-update's version decision when it is merged: today every usable version file
    // counts as "no newer version".
    static EOutcome DecideUpdate(const TKtvString<char>& strVersionFile, const TKtvString<char>& strAppVersion);
};
