#pragma once
// The one-window mode manager as the tables manager and the other services reach it, only through the library's
// factory, which answers null while every table has a window of its own: the games limit and count, tiling, the
// application-modal message-box queue, the launched tables and switching between them, and its message handler.

#include <cstdint>
#include <functional>
#include <memory>

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class IDisplayObject;
}

namespace ktvpokerlib {

class IKtvPokerTable;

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

    // Tables and other game modules that may be launched at once in the one window.
    virtual int64_t GetMaxAllowedOpenedGamesLimit() const = 0;
    virtual int64_t GetOpenedGamesCount() const = 0;
    // Local z-order of the work stage of the current orientation; -1 without one.
    virtual int32_t GetWorkStageZOrder() const = 0;
    // A one-window tiling manager exists; tiling is switched on.
    virtual bool IsTilingAllowed() const = 0;
    virtual bool IsTilingActivated() const = 0;
    // Puts the request on the manager's own queue, which takes over its result function; true when queued.
    virtual bool ShowModalMessageBox(const SModalMessageBoxShowData& data) = 0;
    virtual void ShowTabbedControl(bool bShow, bool bAnimated) = 0;
    // Records a launched table and shows it; false at the games limit or before initialisation.
    virtual bool AddNewActiveTable(const TKtvString<char>& strInstance, int64_t nGameModuleId,
                                   const std::shared_ptr<IKtvPokerTable>& spTable) = 0;
    // Forgets a launched table; true when it was recorded.
    virtual bool RemoveActiveTable(const TKtvString<char>& strInstance) = 0;
    virtual bool ChangeTableInstance(const TKtvString<char>& strOld, const TKtvString<char>& strNew) = 0;
    virtual bool GetComplianceBarVisible() const = 0;
    virtual void SwitchToTable(const TKtvString<char>& strInstance) = 0;
    virtual bool SwitchToNonPokerTableGameModule(int64_t nGameModuleId) = 0;
    virtual void HandleTablePrioritisationNotify(const TKtvString<char>& strInstance) = 0;
    // The manager's framework message handler: 0 when it consumed the message, else -1.
    virtual int32_t OnWindowMessageCallback(libzarn::IDisplayObject* pSender, int32_t nId,
                                            const CKtvVariant& data) = 0;
};

} // namespace ktvpokerlib
