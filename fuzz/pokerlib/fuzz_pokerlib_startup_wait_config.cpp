// Fuzzes the start-up messages service: the first line of the input is "waitMessages" (JSON of any shape), the
// rest a script of messages (id byte, payload byte) delivered while it waits. However the entries look the
// service ends, at the latest when its longest wait has run out, and says so once per start.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/animation/CJuggler.h"
#include "fuzz/support/CFuzzCheck.h"
#include "pokerlib/db/CKtvPokerDBScheduler.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/services/startup/CKtvPokerValidUserStartupService.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace {

const CFuzzCheck Check("startup wait config");
constexpr int64_t kStart = 1'700'000'000;

class CFuzzStartupService : public ktvpokerlib::CKtvPokerValidUserStartupService {
public:
    size_t nFinished = 0;
    size_t nStarted = 0;
    size_t nOthers = 0;

protected:
    void Broadcast(int nId, const CKtvVariant&) override
    {
        if (nId == ZRM_KTVPOKERLIB_VALID_USER_STARTUP_FINISHED)
            ++nFinished;
        else if (nId == ZRM_KTVPOKERLIB_VALID_USER_STARTUP_STARTED)
            ++nStarted;
        else
            ++nOthers;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string strInput(reinterpret_cast<const char*>(pData), nSize);
    const size_t nBreak = std::min(strInput.find('\n'), strInput.size());
    CKtvVariant config;
    ktvpokerlib::dbread::ParseJsonText(
        ("{\"userStartupService\":{\"waitMessages\":" + strInput.substr(0, nBreak) + "}}").c_str(), config);
    auto spJuggler = std::make_shared<libzarn::CJuggler>();
    ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(spJuggler);
    ktvpokerlib::CDateTimeUtil::SetFixedTime(kStart);
    {
        CFuzzStartupService service;
        service.InitializeService(config);
        Check(service.StartService(), "the first start runs");
        Check(service.nStarted + service.nFinished == 1, "a start says whether it waits");
        for (size_t i = nBreak + 1; i + 1 < strInput.size(); i += 2) {
            const int nId = static_cast<unsigned char>(strInput[i]);
            CKtvVariant payload;
            if (strInput[i + 1] & 1)
                payload.AddToMap("k", static_cast<int>(static_cast<unsigned char>(strInput[i + 1]) >> 1));
            service.OnMessage(nullptr, nId, payload);
        }
        // Past the longest wait the service takes from any configuration.
        ktvpokerlib::CDateTimeUtil::SetFixedTime(kStart + 1);
        spJuggler->AdvanceTime((ktvpokerlib::CKtvPokerValidUserStartupService::MAX_WAIT_SECONDS + 1) * 1000);
        Check(!service.IsActivated(), "the service ends");
        Check(service.nFinished <= 1, "finished once");
        Check(!service.StartService() || service.nFinished + service.nStarted >= 2, "a restart is announced");
        service.DestroyService();
    }
    ktvpokerlib::CKtvPokerDBScheduler::SetJuggler(nullptr);
    ktvpokerlib::CDateTimeUtil::SetFixedTime(0);
    return 0;
}
