#pragma once
// The one-window mode manager as the library sees it so far: its queue of application-modal message boxes, which
// senders use instead of message 111253 while the one-window mode is on, the request record both queues take, and
// the number of game modules the one window may hold.

#include <functional>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvPokerAppOneWindowModeManager {
public:
    // Called once with the pressed button's index and the user parameter when the box closes.
    using ModalResultFunction = std::function<void(int nResult, const CKtvVariant& userParam)>;

    // A modal message-box request. The result function is heap-allocated by the sender; whoever holds the record in
    // a queue owns it and frees it when the record leaves the queue. The record itself never frees it.
    struct SModalMessageBoxShowData {
        TKtvString<char> strText;
        TKtvString<char> strTextFooter;
        int32_t nButtons = 1;
        CKtvVariant varUserParam;
        ModalResultFunction* pResultFunc = nullptr;
    };

    virtual ~IKtvPokerAppOneWindowModeManager() = default;

    // Puts the request on the manager's own queue, which takes over its result function.
    virtual void ShowModalMessageBox(const SModalMessageBoxShowData& data) = 0;
    // Game modules (lobby, tables, mini-games) that may be open at once in the one window.
    virtual int GetMaxAllowedOpenedGamesLimit() const = 0;
};

} // namespace ktvpokerlib
