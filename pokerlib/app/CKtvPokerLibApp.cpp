#include "pokerlib/app/CKtvPokerLibApp.h"

#include <vector>

#include "framework/app/CDevice.h"
#include "pokerlib/platform/metal/shaders/PokerLibShaders.h"

namespace ktvpokerlib {

namespace {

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

CKtvVariant CKtvPokerLibApp::ParseStartupParametersText(const TKtvString<char>& strText)
{
    CKtvVariant parameters;
    parameters.Reset(CKtvVariant::Type::MAP, true);
    std::vector<TKtvString<char>> vecWords;
    strText.Tokenize(vecWords, ' ');
    for (const TKtvString<char>& strWord : vecWords) {
        std::vector<TKtvString<char>> vecPairs;
        strWord.Tokenize(vecPairs, '&');
        for (const TKtvString<char>& strPair : vecPairs) {
            std::vector<TKtvString<char>> vecParts;
            if (strPair.Tokenize(vecParts, '=') == 2)
                parameters.AddToMap(vecParts[0].c_str(), vecParts[1]);
        }
        if (parameters.GetSize() > 0)
            break;
    }
    return parameters;
}

bool CKtvPokerLibApp::ParseAppStartupParameters()
{
    TKtvString<char> strText;
    GetAppStartupParameters(strText);
    m_varAppStartupParameters = ParseStartupParametersText(strText);
    return m_varAppStartupParameters.GetSize() > 0;
}

} // namespace ktvpokerlib
