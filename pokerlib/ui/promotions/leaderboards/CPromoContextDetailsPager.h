#pragma once
// The two-view pager of a promotion's pages: a context view (a list) and a page switch of details pages fed from
// two reusable slots. It picks the slot for a details index, and slides the views: to the details the context
// leaves to the left while the page switch enters from the right; back, the page switch leaves downwards while the
// context enters from the top. Tween callbacks reach the owner under the stage lock, never after the pager is gone.

#include <array>
#include <functional>
#include <memory>
#include <mutex>

#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CTween;
class IDisplayObject;
class IJuggler;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class CPromoContextDetailsPager {
public:
    enum class EMargin { LEFT, TOP, RIGHT, BOTTOM };
    // What a tween reports; the flag tells which view moved: false the context, true the page switch (see the
    // transitions above for which tween moves which view).
    enum class EEvent { PREV_PAGE_COMPLETED, NEXT_PAGE_STARTED, NEXT_PAGE_COMPLETED };
    using Listener = std::function<void(EEvent, bool)>;

    static constexpr int SLOTS_COUNT = 2;
    static constexpr long long TWEEN_DURATION_MS = 200;

    // The listener is called on the thread that advances the juggler (or that finishes the tweens), with the
    // stage lock held.
    CPromoContextDetailsPager(libzarn::IStage* pStage, Listener fnListener);
    ~CPromoContextDetailsPager();
    CPromoContextDetailsPager(const CPromoContextDetailsPager&) = delete;
    CPromoContextDetailsPager& operator=(const CPromoContextDetailsPager&) = delete;

    // The stage whose lock the tweens and their callbacks take; replaced on an orientation change.
    void SetStage(libzarn::IStage* pStage);

    // How far the object must move, in the units of that margin, to leave the visible area: its extent over the
    // reference width (viewport-width margins) or height (viewport-height margins) plus 0.02; 1.0 for the left and
    // -1.0 for the top margin in any other unit, and whenever the reference size is 0.
    static float SlideOffset(libzarn::IDisplayObject* pObject, EMargin eMargin, libzarn::IStage* pStage);
    // Writes the margin's relative value and marks the layout parameters changed.
    static void SetMargin(libzarn::IDisplayObject* pObject, EMargin eMargin, float fValue);

    // The context moves out to the left (null: nothing moves there) while the page switch comes in from the right.
    void SlideToDetails(const std::shared_ptr<libzarn::IDisplayObject>& spContext,
                        const std::shared_ptr<libzarn::IDisplayObject>& spPageSwitch, libzarn::IJuggler* pJuggler);
    // The page switch moves out downwards while the context comes in from the top.
    void SlideToContext(const std::shared_ptr<libzarn::IDisplayObject>& spContext,
                        const std::shared_ptr<libzarn::IDisplayObject>& spPageSwitch, libzarn::IJuggler* pJuggler);
    // Both tweens jump to their ends at once (a next tween that had not started reports its start first) and are
    // dropped. The caller holds the stage lock.
    void FinishNow();
    // The running tweens are forgotten without callbacks (the juggler lets them go).
    void DropTweens();
    bool IsSliding() const;

    // Slots: the details index each slot's page shows, -1 when unbound.
    int GetSlotIndex(int nSlot) const;
    void BindSlot(int nSlot, int nIndex);
    // The slot showing the index, else the first slot not showing the current index, else (no current index)
    // the slot whose page is hidden, else the last slot. Always a valid slot.
    int ChooseSlot(int nIndex, int nCurrentIndex, const std::function<bool(int)>& fnSlotPageVisible) const;

private:
    struct SLifeline {
        std::recursive_mutex mutex;
        CPromoContextDetailsPager* pPager = nullptr;
    };

    std::shared_ptr<libzarn::CTween> MakeTween(const std::shared_ptr<libzarn::IDisplayObject>& spTarget,
                                               const char* pszProperty, float fEnd);
    void OnTweenEvent(EEvent eEvent, bool bFlag);
    void Start(libzarn::IJuggler* pJuggler);

    libzarn::IStage* m_pStage;
    Listener m_fnListener;
    std::shared_ptr<libzarn::CTween> m_spPrevTween;
    std::shared_ptr<libzarn::CTween> m_spNextTween;
    bool m_bNextFlag = false;
    bool m_bNextStarted = false;
    std::array<int, SLOTS_COUNT> m_arrSlotIndexes{-1, -1};
    std::shared_ptr<SLifeline> m_spLifeline = std::make_shared<SLifeline>();
};

} // namespace ktvpokerlib
