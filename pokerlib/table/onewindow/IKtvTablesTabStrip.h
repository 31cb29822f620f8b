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

    // False for a null table, one that has a tab already, or when no tab is free.
    virtual bool AddPokerTableItem(IKtvPokerTable* pTable, bool bActivate, bool bAllowOpenNewTable) = 0;
    virtual bool RemovePokerTableItem(const TKtvString<char>& strInstance) = 0;
    virtual bool AddNonPokerTableGameModuleItem(int64_t nGameModuleId, bool bActivate) = 0;
    virtual bool RemoveNonPokerTableGameModuleItem(int64_t nGameModuleId) = 0;
    virtual void SetPokerTableItemActiveStatus(const TKtvString<char>& strInstance, bool bActive) = 0;
    virtual void SetGameModuleActiveStatus(int64_t nGameModuleId, bool bActive) = 0;
    virtual void NotifyItemTableStateChanged(const TKtvString<char>& strInstance) = 0;
    virtual void SetUserTurnToActStatus(const TKtvString<char>& strInstance, bool bTurnToAct, bool bAnimate) = 0;
    // 0 none, 1 waiting for the draw, 2 draw running; false when the table has no tab.
    virtual bool SetZenTrixLotteryStatus(const TKtvString<char>& strInstance, int32_t nStatus) = 0;
    virtual void SetHomeButtonVisibleStatus(bool bVisible) = 0;
    virtual void SetHomeButtonActiveStatus(bool bActive) = 0;
    virtual void UpdateRestoreTablesIndicatorVisibility(bool bVisible) = 0;
    virtual void ResetToDefaultState() = 0;
    virtual void OnStageResizedNotify() = 0;
    // False when the id is the one already set; nothing is redrawn.
    virtual bool SetCardsBackId(const TKtvString<char>& strCardBackId) = 0;
};

} // namespace ktvpokerlib
