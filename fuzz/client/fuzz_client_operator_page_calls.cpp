// The operator page's calls into its web view: the first byte picks the call (a page message with a 32-bit id
// and JSON text, storing data as key "\n" value, reading a key), against a window that records what is posted
// and an in-memory keychain; at most 64 KiB. Only whitelisted ids reach the window, with a map payload only for
// a JSON object; stored data is filed only under "webPageUserData-" and a key of 1 to 64 of [A-Za-z0-9._-], never
// beyond 64 KiB; a key read back answers what was stored under it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "client/ui/operator/COperatorWebViewCtrl.h"
#include "framework/stage/CStage.h"
#include "pokerlib/tests/support/CPayloadRecordingWindow.h"
#include "shared/defparser/CKtvDefinitionParser2.h"

namespace {

using Str = TKtvString<char>;
using Ctrl = COperatorWebViewCtrl;

std::map<std::string, std::string> g_mapKeychain;

Ctrl::SSecureStorage MemoryKeychain()
{
    Ctrl::SSecureStorage storage;
    storage.fnAvailable = [] { return true; };
    storage.fnGet = [](const Str& strKey, std::string& strOut) {
        const auto it = g_mapKeychain.find(std::string(strKey.c_str(), strKey.size()));
        if (it == g_mapKeychain.end())
            return false;
        strOut = it->second.substr(0, it->second.find('\0'));
        return true;
    };
    storage.fnStore = [](const Str& strKey, const std::string& strBlob) {
        g_mapKeychain[std::string(strKey.c_str(), strKey.size())] = strBlob;
        return true;
    };
    return storage;
}

// The parser skips "//" comment lines before the value, so a text may open with one.
bool StartsLikeObject(const std::string& strJson)
{
    const size_t nAt = strJson.find_first_not_of(" \t\r\n\v\f");
    return nAt != std::string::npos && (strJson[nAt] == '{' || strJson.compare(nAt, 2, "//") == 0);
}

CKtvVariant Whitelist()
{
    const char* pszText = R"({"allowedJSMessagesToHandle": {"113192": 1, "113193": 3, "5": 1, "7": 2, "9": 0}})";
    ktvdefparser::CKtvDefinitionParser2 parser(pszText, static_cast<int>(std::strlen(pszText)), {}, {});
    CKtvVariant value;
    parser.ParseJson(value);
    return value;
}

void CheckPosted(ktvpokertest::CPayloadRecordingWindow& window, int32_t nId, const std::string& strJson)
{
    for (const int nAny : {nId, 113192, 113193, 5, 7, 9, 0, -1}) {
        const auto payloads = window.Payloads(nAny);
        const bool bOwnWindow = nAny == nId && (nId == 113192 || nId == 113193 || nId == 5);
        if (payloads.size() != (bOwnWindow ? 1u : 0u))
            __builtin_trap();
        for (const CKtvVariant& payload : payloads) {
            const auto eType = payload.GetType();
            if (eType != CKtvVariant::Type::NONE && eType != CKtvVariant::Type::MAP)
                __builtin_trap();
            if (eType == CKtvVariant::Type::MAP && !StartsLikeObject(strJson))
                __builtin_trap();
        }
    }
}

void CheckKeychain()
{
    for (const auto& [strName, strBlob] : g_mapKeychain) {
        const std::string strPrefix = Ctrl::STORED_DATA_PREFIX;
        if (strName.compare(0, strPrefix.size(), strPrefix) != 0 || !Ctrl::IsStoredDataKey(strName.substr(strPrefix.size())))
            __builtin_trap();
        if (strBlob.size() < 2 || strBlob.size() > Ctrl::MAX_STORED_VALUE_BYTES + 1 || strBlob.back() != '\0')
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 65536)
        return 0;
    const int nKind = pData[0] % 3;
    g_mapKeychain.clear();
    ktvpokertest::CPayloadRecordingWindow window;
    auto spStage = std::make_shared<libzarn::CStage>(&window);
    auto spCtrl = std::dynamic_pointer_cast<Ctrl>(Ctrl::CreateWithInit(Whitelist()));
    if (!spCtrl || spCtrl->GetAllowedMessages().size() != 5)
        __builtin_trap();
    spStage->AddChild(spCtrl, false);
    spCtrl->SetSecureStorage(MemoryKeychain());
    spCtrl->SetViewType(Ctrl::VIEW_TYPE_LOGIN_PAGE);
    const std::string strRest(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    switch (nKind) {
    case 0: {
        if (strRest.size() < 4)
            break;
        int32_t nId = 0;
        std::memcpy(&nId, strRest.data(), 4);
        const std::string strJson = strRest.substr(4);
        spCtrl->OnJSCallbackKetraPokerHandleJSMessage(nId, strJson);
        CheckPosted(window, nId, strJson);
        break;
    }
    case 1: {
        const size_t nAt = strRest.find('\n');
        const std::string strKey = strRest.substr(0, nAt);
        const std::string strValue = nAt == std::string::npos ? std::string() : strRest.substr(nAt + 1);
        spCtrl->OnJSCallbackKetraPokerSetStoredData(strKey, strValue);
        const std::string strRead = spCtrl->OnJSCallbackKetraPokerGetStoredData(strKey);
        const bool bKept = Ctrl::IsStoredDataKey(strKey) && !strValue.empty() &&
                           strValue.size() <= Ctrl::MAX_STORED_VALUE_BYTES;
        if (bKept && strRead != strValue.substr(0, strValue.find('\0')))
            __builtin_trap();
        CheckKeychain();
        break;
    }
    default:
        if (!Ctrl::IsStoredDataKey(strRest) && !spCtrl->OnJSCallbackKetraPokerGetStoredData(strRest).empty())
            __builtin_trap();
        break;
    }
    spStage->RemoveChildren(0, -1, false);
    return 0;
}
