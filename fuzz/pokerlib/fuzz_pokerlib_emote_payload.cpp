// Fuzzes what a seat reads of an "emote" message with any JSON payload: a read emote's seconds lie in 0 to 60 and
// a failed read leaves its output untouched. The same input as a file name: an allowed local emote file starts with
// "app:" or "cache:", holds no ".." and no backslash, and stays allowed when read again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/CFuzzCheck.h"
#include "fuzz/support/CFuzzJson.h"
#include "pokerlib/table/emote/CKtvPokerTableEmotePayload.h"

namespace {

const CFuzzCheck Check("emote payload");

using ktvpokerlib::CKtvPokerTableEmotePayload;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const CKtvVariant payload = CFuzzJson::Parse(pData, nSize);
    for (const int32_t nDefault : {-5, 0, 5, 1000}) {
        CKtvPokerTableEmotePayload::SEmote emote{-77, -77};
        if (CKtvPokerTableEmotePayload::Read(payload, nDefault, emote)) {
            Check(emote.nShowSeconds >= 0 && emote.nShowSeconds <= CKtvPokerTableEmotePayload::MAX_SHOW_SECONDS,
                  "seconds in range");
        } else {
            Check(emote.nAssetId == -77 && emote.nShowSeconds == -77, "output untouched");
        }
    }

    const std::string strPath(reinterpret_cast<const char*>(pData), nSize);
    const TKtvString<char> path(strPath.c_str(), strPath.size());
    if (CKtvPokerTableEmotePayload::IsAllowedLocalFile(path)) {
        Check(strPath.rfind("app:", 0) == 0 || strPath.rfind("cache:", 0) == 0, "allowed schemes");
        Check(strPath.find("..") == std::string::npos, "no climb");
        Check(strPath.find('\\') == std::string::npos, "no backslash");
        Check(strPath.find('\0') == std::string::npos, "no NUL");
        Check(CKtvPokerTableEmotePayload::IsAllowedLocalFile(path), "same answer twice");
    }
    return 0;
}
