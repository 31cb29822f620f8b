/*
 * Turns a link name into an address and passes it to the application only if it is https. Open
 * runs Resolve first and checks the result, so addresses from the configuration meet the same test
 * as ones given directly. LinkOfTag supplies the name from a button's tag.
 */
#include "client/popups/CTalvekHttpsLinkOpener.h"

#include <cstring>
#include <strings.h>

#include "client/log/CClientLog.h"
#include "framework/platform/osx/CApp.h"
#include "pokerlib/db/tables/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/variant/CKtvVariant.h"

namespace {

// Null covers a missing, non-text or empty value alike, so callers can simply try the next key.
const char* TextOf(const CKtvVariant& map, const char* pszKey)
{
    const CKtvVariant* pValue = map.GetFromMap(pszKey);
    return pValue && pValue->GetType() == CKtvVariant::Type::STRING && !pValue->AsString().empty()
               ? pValue->AsString().c_str()
               : nullptr;
}

} // namespace

TKtvString<char> CTalvekHttpsLinkOpener::Resolve(const TKtvString<char>& strLink)
{
    std::shared_ptr<ktvpokerlib::IKtvCommonDBAppConfigTable> spConfig =
        ktvpokerlib::CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    CKtvVariant entry;
    if (!spConfig || strLink.empty() || !spConfig->GetLink(strLink, entry))
        return strLink;
    // An entry may be the address itself or a map of addresses.
    if (entry.GetType() == CKtvVariant::Type::STRING && !entry.AsString().empty())
        return entry.AsString();
    if (entry.GetType() == CKtvVariant::Type::MAP) {
        for (const char* pszKey : {"url", "url_desktop", "url_mobile"}) {
            if (const char* pszUrl = TextOf(entry, pszKey))
                return pszUrl;
        }
    }
    // An entry without a usable address falls back to the name, which Open then refuses unless it
    // is itself an https address.
    return strLink;
}

bool CTalvekHttpsLinkOpener::IsHttpsUrl(const char* pszUrl)
{
    constexpr size_t PREFIX = 8; // "https://"
    if (!pszUrl || strncasecmp(pszUrl, "https://", PREFIX) != 0)
        return false;
    const size_t nLength = std::strlen(pszUrl);
    if (nLength == PREFIX || pszUrl[PREFIX] == '/')
        return false;
    for (size_t i = 0; i < nLength; ++i) {
        // Unsigned, so that bytes above 0x7F do not turn negative and count as control characters.
        const auto c = static_cast<unsigned char>(pszUrl[i]);
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

bool CTalvekHttpsLinkOpener::Open(const TKtvString<char>& strLink)
{
    const TKtvString<char> strUrl = Resolve(strLink);
    if (!IsHttpsUrl(strUrl.c_str())) {
        // The link's name only: the address itself may be anything.
        CClientLog::GetInstance().Write(TKtvString<char>().Format("Link not opened (not an https address): %s",
                                                                  strLink.substr(0, 64).c_str()));
        return false;
    }
    libzarn::CApp* pApp = libzarn::CApp::TryGetInstance();
    return pApp && pApp->openURL(strUrl.c_str());
}

TKtvString<char> CTalvekHttpsLinkOpener::LinkOfTag(const CKtvVariant& tag)
{
    if (tag.GetType() != CKtvVariant::Type::MAP)
        return TKtvString<char>();
    if (const char* pszLink = TextOf(tag, "linkId"))
        return pszLink;
    if (const char* pszLink = TextOf(tag, "link"))
        return pszLink;
    return TKtvString<char>();
}
