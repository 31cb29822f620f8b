// The start-up's readers of server answers, chosen by the first byte: 0 the system notification (and the lines
// made of it), 1 the geo check against an allow list and blocked countries, 2 the safe formatter of the
// configuration failure's text (two codes from the next eight bytes), 3 the version file. Whatever the bytes,
// each gives one of its outcomes with bounded output, never a crash.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "client/startup/CTalvekStartupAnswers.h"
#include "client/startup/CTalvekStartupStateMachine.h"
#include "client/startup/CTalvekStartupVersionStep.h"
#include "client/startup/update/CUpdateVersionDecision.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    const uint8_t selector = pData[0] % 4;
    std::string body(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    switch (selector) {
    case 0: {
        const auto notification = CTalvekStartupAnswers::ReadSystemNotification(body.c_str());
        const TKtvString<char> strBegin = CTalvekStartupAnswers::FormatTimestamp(notification.llBegin);
        const TKtvString<char> strEnd = CTalvekStartupAnswers::FormatTimestamp(notification.llEnd);
        if (strBegin.size() > 32 || strEnd.size() > 32)
            __builtin_trap();
        const TKtvString<char> strLine = CTalvekStartupAnswers::ReplaceTag("{0} {0}", strBegin);
        if (strLine.size() != 2 * strBegin.size() + 1)
            __builtin_trap();
        if (!notification.bActive && (!notification.strInfoLink.empty() || notification.bHasEnd))
            __builtin_trap();
        break;
    }
    case 1: {
        const auto outcome = CTalvekStartupAnswers::DecideGeo(body.c_str(), {"SE", "DE"}, {"KP"});
        if (outcome != CTalvekStartupAnswers::EGeoOutcome::ALLOWED &&
            outcome != CTalvekStartupAnswers::EGeoOutcome::DECLINED &&
            outcome != CTalvekStartupAnswers::EGeoOutcome::UNABLE_TO_IDENTIFY)
            __builtin_trap();
        CTalvekStartupAnswers::DecideGeo(body.c_str(), {}, {});
        break;
    }
    case 2: {
        int nFirst = 0, nSecond = 0;
        if (body.size() >= 8) {
            std::memcpy(&nFirst, body.data(), 4);
            std::memcpy(&nSecond, body.data() + 4, 4);
            body.erase(0, 8);
        }
        // The text stops at its first NUL, as a language text does.
        const TKtvString<char> strText(body.c_str());
        const TKtvString<char> strOut = CTalvekStartupStateMachine::FormatCodes(strText, nFirst, nSecond);
        if (strOut.size() > strText.size() + 2 * 11)
            __builtin_trap();
        break;
    }
    default: {
        using E = CTalvekStartupVersionStep::EOutcome;
        const E outcome = CTalvekStartupVersionStep::Decide(body.c_str(), "1.0.0");
        const CUpdateVersionDecision::SResult decision = CUpdateVersionDecision::Decide(body.c_str(), "1.0.0");
        // Only an https package is ever offered for download, and only a bad document gets the file's box.
        if (outcome == E::OFFER_DOWNLOAD && !CUpdateVersionDecision::IsSecureAddress(decision.entry.download))
            __builtin_trap();
        if ((outcome == E::BAD_DOCUMENT) != (decision.outcome == CUpdateVersionDecision::eConfigError))
            __builtin_trap();
        break;
    }
    }
    return 0;
}
