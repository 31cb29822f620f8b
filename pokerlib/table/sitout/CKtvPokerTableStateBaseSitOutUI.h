#pragma once
// A sit-out UI state of the leave and sit-out panel: what entering and leaving it does to the panel's play button.
// The base does nothing; the panel calls Enter and Exit under its stage's lock.

namespace ktvpokerlib {

class IKtvPokerTableSitOutUIHandler;

class CKtvPokerTableStateBaseSitOutUI {
public:
    virtual ~CKtvPokerTableStateBaseSitOutUI() = default;

    virtual void Enter(IKtvPokerTableSitOutUIHandler* pHandler);
    virtual void Exit(IKtvPokerTableSitOutUIHandler* pHandler);

protected:
    // Shows or hides the handler's play button; without one, posts whether the hero now sits out (true) to the
    // handler's stage instead.
    static void ShowPlayButton(IKtvPokerTableSitOutUIHandler* pHandler, bool bShow);
    static void PostHeroSitsOut(IKtvPokerTableSitOutUIHandler* pHandler, bool bSitsOut);
};

} // namespace ktvpokerlib
