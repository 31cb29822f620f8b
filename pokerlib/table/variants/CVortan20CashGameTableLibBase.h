#pragma once
// The table module of levelled cash games: a cash table that keeps its felt when the user picks another one and
// holds its own copies of the board, total pot, pots, hand-strength control and chat button for its additional
// stage (filled by the levelled view when it builds that stage); its display flag hides the default total pot.

#include <memory>
#include <vector>

#include "pokerlib/table/cash/CCashGameTableLibBase.h"

namespace libzarn {
class IDisplayObject;
}

namespace ktvpokerlib {

class CVortan20CashGameTableLibBase : public CCashGameTableLibBase {
public:
    using PotList = std::vector<std::shared_ptr<CKtvPokerTableChipStackPotBase>>;

    static const char* GetGameModuleName() { return "vortan20CashGamesTable"; }

    ePokerTableTypes GetPokerTableType() override { return POKER_TABLE_TYPE_CASH; }
    // The levelled table keeps its background.
    int OnNotifyTableBackgroundChangedByUser(const CKtvVariant& /*payload*/) override { return 0; }
    bool IsDefaultTotalPotDisplayAllowed() override { return !m_bVortanDisplay; }

    // The base's objects.
    std::shared_ptr<CKtvPokerTableCardsContainer> GetTableCardsContainer() const { return m_spBoardCards; }
    std::shared_ptr<libzarn::IDisplayObject> GetTotalPotDiplayObject() const { return m_spTotalPotLabel; }
    PotList GetTablePotsObjects() const { return m_vecPots; }
    std::shared_ptr<libzarn::IDisplayObject> GetHeroPlayerHandStrengthCtrl() const { return m_spHeroHandStrength; }
    // The levelled table's own copies.
    std::shared_ptr<CKtvPokerTableCardsContainer> GetTableCardsContainerCopy() const { return m_spBoardCardsCopy; }
    std::shared_ptr<libzarn::IDisplayObject> GetTotalPotCopyDiplayObject() const { return m_spTotalPotCopy; }
    PotList GetTablePotsCopyObjects() const { return m_vecPotsCopy; }
    std::shared_ptr<libzarn::IDisplayObject> GetHeroPlayerHandStrengthCtrlCopy() const
    {
        return m_spHeroHandStrengthCopy;
    }
    std::shared_ptr<libzarn::IDisplayObject> GetOpenPokerTableChatButtonCopy() const { return m_spChatOpenButtonCopy; }

    void SetVortanDisplay(bool bShown) { m_bVortanDisplay = bShown; }

protected:
    bool m_bVortanDisplay = false;
    std::shared_ptr<libzarn::IDisplayObject> m_spHeroHandStrength;
    std::shared_ptr<CKtvPokerTableCardsContainer> m_spBoardCardsCopy;
    std::shared_ptr<libzarn::IDisplayObject> m_spTotalPotCopy;
    PotList m_vecPotsCopy;
    std::shared_ptr<libzarn::IDisplayObject> m_spHeroHandStrengthCopy;
    std::shared_ptr<libzarn::IDisplayObject> m_spChatOpenButtonCopy;
};

} // namespace ktvpokerlib
