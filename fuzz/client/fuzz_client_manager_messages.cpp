// The poker manager's incoming messages: the first byte picks a message id, the rest is JSON made into its payload
// (for 108996 the server message record). The same text is also opened as a link and handed in as a server deep
// link. Never a crash, and only https URLs without blanks or control characters reach the system's opener.

#include <filesystem>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "client/manager/CTalvekPokerManager.h"
#include "shared/defparser/CKtvDefinitionParser2.h"
#include "shared/variant/CKtvVariant.h"

namespace {

constexpr int kIds[] = {108996, 209200, 210343, 108694, 108993, 108992, 109041, 108692,
                        109007, 109031, 109105, 4108,   108199, 108204, 108701, 208200};

void CheckOpened(const char* pszUrl)
{
    const std::string url(pszUrl ? pszUrl : "");
    if (url.size() < 9 || (url.compare(0, 8, "https://") != 0 && url.compare(0, 8, "HTTPS://") != 0 &&
                           !CTalvekPokerManager::IsOpenableUrl(url.c_str())))
        __builtin_trap();
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The client log must never land in the user's own folders.
    const std::string strHome = (std::filesystem::temp_directory_path() / "ktv-fuzz-manager-messages").string();
    setenv("XDG_DATA_HOME", strHome.c_str(), 1);
    setenv("XDG_CACHE_HOME", strHome.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    const int nId = kIds[pData[0] % (sizeof(kIds) / sizeof(kIds[0]))];
    const std::string strText(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    CKtvVariant value;
    try {
        ktvdefparser::CKtvDefinitionParser2 parser(strText.c_str(), static_cast<int>(strText.size()), {}, {});
        parser.ParseJson(value);
    } catch (...) {
        value.Clear(); // a text the reader refuses never arrives
    }

    CTalvekPokerManager* pManager = CTalvekPokerManager::GetInstance();
    pManager->SetSystemUrlOpener([](const char* pszUrl) {
        CheckOpened(pszUrl);
        return true;
    });
    if (nId == 108996) {
        auto spRecord = std::make_shared<CKtvVariant>();
        spRecord->AddToMap("data", value);
        pManager->OnWindowMessageCallback(nullptr, nId, CKtvVariant(spRecord));
        pManager->OnWindowMessageCallback(nullptr, nId, value);
    } else {
        pManager->OnWindowMessageCallback(nullptr, nId, value);
    }
    pManager->OpenLink(strText.c_str(), false);
    pManager->HandleXMPP_DeepLink(value);
    pManager->AddPendingDeeplinkRequest(1);
    pManager->OnDeeplinkResponseHandler(value);
    return 0;
}
