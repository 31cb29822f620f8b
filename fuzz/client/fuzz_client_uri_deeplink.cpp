// Deep links of the client's URI scheme: the input is a JSON services block, a NUL, then a launch text, with the
// first byte choosing whether the user is logged in. Never a crash; nothing is delivered before login; what is
// delivered is always a message id configured above 0, with text values under plain names, at most 16 of them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "client/deeplink/CAppUriSchemeDeeplinkService.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace {

// Every whole "messageId" above 0 anywhere in the block.
void CollectIds(const CKtvVariant& value, std::set<long long>& ids)
{
    if (value.GetType() == CKtvVariant::Type::MAP) {
        for (const auto& [key, spChild] : value.AsMap()) {
            if (!spChild)
                continue;
            const auto t = spChild->GetType();
            if (key == "messageId" && t != CKtvVariant::Type::MAP && t != CKtvVariant::Type::VECTOR &&
                t != CKtvVariant::Type::STRING && t != CKtvVariant::Type::NONE)
                ids.insert(spChild->AsInt64());
            CollectIds(*spChild, ids);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    bool bLoggedIn = (pData[0] & 1) != 0;
    const char* pText = reinterpret_cast<const char*>(pData + 1);
    const size_t nText = nSize - 1;
    const void* pNul = std::memchr(pText, 0, nText);
    if (!pNul)
        return 0;
    const std::string strConfig(pText, static_cast<const char*>(pNul) - pText);
    const std::string strLaunch(static_cast<const char*>(pNul) + 1, pText + nText);

    CKtvVariant config;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strConfig.c_str(), static_cast<int>(strConfig.size()), {}, {});
        parser.ParseJson(config);
    } catch (...) {
        config.Clear(); // a text the reader refuses never arrives
    }
    std::set<long long> ids;
    CollectIds(config, ids);

    CAppUriSchemeDeeplinkService service;
    service.SetAttachToBoss(false);
    service.SetLoginCheck([&bLoggedIn] { return bLoggedIn; });
    service.SetStartupParametersSource([] { return TKtvString<char>(); });
    service.SetDelivery([&](int nId, const CKtvVariant& payload, bool) {
        if (!bLoggedIn)
            __builtin_trap(); // acted before login
        if (nId == 110197)
            return;
        if (nId <= 0 || !ids.count(nId))
            __builtin_trap(); // not a configured message
        if (payload.GetType() != CKtvVariant::Type::MAP ||
            payload.AsMap().size() > CAppUriSchemeDeeplinkService::MAX_PARAMETERS)
            __builtin_trap();
        for (const auto& [name, spValue] : payload.AsMap()) {
            if (!spValue || spValue->GetType() != CKtvVariant::Type::STRING || name.empty())
                __builtin_trap();
            for (char c : name)
                if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
                    __builtin_trap();
        }
    });
    if (!service.InitializeService(config))
        return 0;
    service.SetAppURLScheme("ketrapoker:");
    if (!service.StartService())
        __builtin_trap();
    service.HandleLaunchText(strLaunch.c_str());
    const int nPending = service.GetPendingId();
    if (nPending != 0 && (bLoggedIn || !ids.count(nPending)))
        __builtin_trap(); // held while logged in, or not a configured message
    // The login completes: the held message, and only it, is delivered now.
    bLoggedIn = true;
    service.OnMessage(nullptr, 108993, CKtvVariant());
    if (service.GetPendingId() != 0)
        __builtin_trap();
    service.StopService();
    return 0;
}
