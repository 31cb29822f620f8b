#pragma once
// Opens the link a view's button names (a link id of the client configuration, or a URL) in the system browser,
// and only when it is an https address: any other scheme would hand a file, a program's handler or a plain-text
// page to the desktop's opener.

#include "shared/text/TKtvString.h"

class CKtvVariant;

class CTalvekHttpsLinkOpener {
public:
    // The URL of a link id from the configuration's links ("url", else "url_desktop", else "url_mobile"), or the
    // text itself when the configuration has no such link.
    static TKtvString<char> Resolve(const TKtvString<char>& strLink);
    // "https://" (any case) followed by a host, without blanks or control characters.
    static bool IsHttpsUrl(const char* pszUrl);
    // Resolves and opens; false (and one client-log line) when the address is not https or nothing opened it.
    static bool Open(const TKtvString<char>& strLink);
    // The "linkId" of a button's tag, else its "link", else the empty text.
    static TKtvString<char> LinkOfTag(const CKtvVariant& tag);

    CTalvekHttpsLinkOpener() = delete;
};
