/*
 * Derives the application's channel and client id from the device, and turns start-up text into a
 * map of names and values. The device's type and system numbers pass through two lookup functions,
 * whose texts are joined with partner and version into an id that is built once. Start-up text is
 * split at blanks, then "&", then "=", and only then decoded; the parser touches no member, and
 * its caller stores the result.
 */
#include "pokerlib/app/CKtvPokerLibApp.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/CDevice.h"
#include "pokerlib/platform/metal/shaders/PokerLibShaders.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

// Type 0, which GetClientId passes when there is no device, falls to "desktop".
const char* DeviceTypeText(int nDeviceType)
{
    switch (nDeviceType) {
    case 3:
        return "tablet";
    case 2:
        return "mobilephone";
    default:
        return "desktop";
    }
}

// GetClientId passes -1 when there is no device, which gives no suffix.
const char* OSSuffix(int nOSType)
{
    switch (nOSType) {
    case 0:
    case 6:
    case 7:
        return "-windows";
    case 1:
        return "-linux";
    case 2:
        return "-mac";
    case 3:
        return "-android";
    case 4:
        return "-ios";
    default:
        return "";
    }
}

} // namespace

CKtvPokerLibApp::CKtvPokerLibApp()
{
    // Before the first video driver exists, which loads the extra libraries once when it initialises.
    metalshaders::RegisterPokerLibShaderLibrary(SHADER_LIBRARY_NAME);
}

CKtvPokerLibApp::~CKtvPokerLibApp() = default;

CKtvPokerLibApp* CKtvPokerLibApp::GetPokerLibApp()
{
    return dynamic_cast<CKtvPokerLibApp*>(libzarn::CApp::TryGetInstance());
}

TKtvString<char> CKtvPokerLibApp::GetChannel()
{
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    const int nType = pDevice ? pDevice->GetDeviceType() : 0;
    return (nType == 2 || nType == 3) ? "mobile" : "desktop";
}

TKtvString<char> CKtvPokerLibApp::GetClientId(const TKtvString<char>& strPartner)
{
    // Concurrent first callers wait here until the id is complete, so the read after it needs no
    // lock. An empty partner on device type 3 and system 4 with version 1.2 gives
    // "ketrapoker_tablet-ios_1.2".
    std::call_once(m_onceClientId, [&] {
        libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
        TKtvString<char> strVersion;
        GetAppVersion(strVersion);
        m_strClientId = (strPartner.empty() ? TKtvString<char>("ketrapoker") : strPartner) + "_" +
                        DeviceTypeText(pDevice ? pDevice->GetDeviceType() : 0) +
                        OSSuffix(pDevice ? pDevice->GetOSType() : -1) + "_" + strVersion;
    });
    return m_strClientId;
}

void CKtvPokerLibApp::AddConfigValue(const TKtvString<char>& strName, const CKtvVariant& value)
{
    m_varConfigValues.AddToMap(strName.c_str(), value);
}

bool CKtvPokerLibApp::IsLinkWord(const TKtvString<char>& strWord)
{
    // A scheme: a letter, then letters, digits, "+", "-" or ".", up to the first ":".
    if (strWord.empty() || !std::isalpha(static_cast<unsigned char>(strWord[0])))
        return false;
    for (char c : strWord) {
        if (c == ':')
            return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

CKtvVariant CKtvPokerLibApp::ParseStartupParametersText(const TKtvString<char>& strText)
{
    CKtvVariant parameters;
    // Makes the result a map from the start, so text without pairs still returns an empty map.
    parameters.Reset(CKtvVariant::Type::MAP, true);
    std::vector<TKtvString<char>> vecWords;
    strText.Tokenize(vecWords, ' ');
    for (const TKtvString<char>& strWord : vecWords) {
        // A link is the link service's to read, never start-up pairs: any page can open one.
        if (IsLinkWord(strWord))
            continue;
        std::vector<TKtvString<char>> vecPairs;
        strWord.Tokenize(vecPairs, '&');
        for (const TKtvString<char>& strPair : vecPairs) {
            std::vector<TKtvString<char>> vecParts;
            // Exactly two parts are needed, so "a" and "a=b=c" are both passed over.
            if (strPair.Tokenize(vecParts, '=') != 2)
                continue;
            // Split first, then each name and value decoded once; a broken escape or a NUL leaves the pair out.
            const std::optional<TKtvString<char>> name = KtvPercentDecoded(vecParts[0]);
            // "k=a%3Db" yields the value "a=b"; decoded before the split, it would fall into three
            // parts and be dropped.
            const std::optional<TKtvString<char>> value = KtvPercentDecoded(vecParts[1]);
            if (!name || !value || name->find('\0') != std::string::npos || value->find('\0') != std::string::npos)
                continue;
            // The name goes in as zero-terminated text, so a NUL let through would cut it short.
            parameters.AddToMap(name->c_str(), *value);
        }
        // "app x=1&y=2 z=3" gives x and y only: "app" yields nothing, and z is never reached.
        if (parameters.GetSize() > 0)
            break;
    }
    return parameters;
}

bool CKtvPokerLibApp::ParseAppStartupParameters()
{
    TKtvString<char> strText;
    GetAppStartupParameters(strText);
    // Replaces the whole map, so entries from an earlier parse do not linger.
    m_varAppStartupParameters = ParseStartupParametersText(strText);
    return m_varAppStartupParameters.GetSize() > 0;
}

} // namespace ktvpokerlib
