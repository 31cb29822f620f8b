#pragma once
// The tab strip of open tables and game modules as the one-window mode manager drives it: one item per launched
// table or module with its active, turn-to-act and lottery marks, the home button and the restore indicator.

#include <cstdint>
#include <memory>

#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvPokerTable;

class IKtvTablesTabStrip : public virtual IKtvAppCommonUIView {
public:
    ~IKtvTablesTabStrip() override = default;

    virtual void AddPokerTableItem(const std::shared_ptr<IKtvPokerTable>& spTable, bool bActive, bool bSeated) = 0;
    virtual void RemovePokerTableItem(const TKtvString<char>& strInstance) = 0;
    virtual void AddNonPokerTableGameModuleItem(int64_t nGameModuleId, bool bActive) = 0;
    virtual void RemoveNonPokerTableGameModuleItem(int64_t nGameModuleId) = 0;
    virtual void SetPokerTableItemActiveStatus(const TKtvString<char>& strInstance, bool bActive) = 0;
    virtual void SetGameModuleActiveStatus(int64_t nGameModuleId, bool bActive) = 0;
    virtual void NotifyItemTableStateChanged(const TKtvString<char>& strInstance) = 0;
    virtual void SetUserTurnToActStatus(const TKtvString<char>& strInstance, bool bTurn, bool bTimeBank) = 0;
    // 0 none, 1 running, 2 won.
    virtual void SetZenTrixLotteryStatus(const TKtvString<char>& strInstance, int32_t nStatus) = 0;
    virtual void SetHomeButtonVisibleStatus(bool bVisible) = 0;
    virtual void SetHomeButtonActiveStatus(bool bActive) = 0;
    virtual void UpdateRestoreTablesIndicatorVisibility(bool bVisible) = 0;
    virtual void ResetToDefaultState() = 0;
    virtual void OnStageResizedNotify() = 0;
    virtual void SetCardsBackId(const TKtvString<char>& strCardBackId) = 0;
};

} // namespace ktvpokerlib
