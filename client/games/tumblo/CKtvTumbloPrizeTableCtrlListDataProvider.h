#pragma once
// The flip prize table's list: one item per prize of the tier below the top one (item 0 the second-highest, the
// last the first prize), each a ticket that fills when its level is won and, above the first, a connecting line.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/tools/CKtvListDataProviderBase.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

class CKtvObject;

namespace libzarn {
class CEventListener;
class IAnimation;
class IDisplayObject;
class IEvent;
class IProgressBar;
class ITextField;
} // namespace libzarn

namespace ketra_tumblo {

class CKtvTumbloPrizeTableCtrl;
struct SKtvTumbloPromoGamePrizeTableRecord;

class CKtvTumbloPrizeTableCtrlListDataProvider : public libzarn::CKtvListDataProviderBase {
public:
    enum ePath : size_t {
        ITEM_ANIMATION,
        ITEM_PROGRESS,
        ITEM_TEXT_MAIN,
        ITEM_TEXT_REST,
        CONNECTED_ANIMATION_TICKET,
        CONNECTED_ANIMATION_LINE,
        CONNECTED_PROGRESS_TICKET,
        CONNECTED_PROGRESS_LINE,
        CONNECTED_TEXT_MAIN,
        CONNECTED_TEXT_REST,
        PATHS
    };
    // The "itemsData" keys of the paths, in ePath order.
    static const std::array<const char*, PATHS> PATH_KEYS;
    // The item of the first prize: a ticket without a line.
    static constexpr int VIEW_TYPE_PLAIN = 1;
    static constexpr int VIEW_TYPE_CONNECTED = 0;

    struct __SItemsDisplayObjectsData__ {
        // Child indexes below the item; empty for none.
        std::array<std::vector<size_t>, PATHS> paths;
    };
    struct __SItemsProgressData__ {
        float fTicketProgress = 0.0f;
        float fLineProgress = 0.0f;
        bool bTicketAnimationRequested = false;
        bool bTicketAnimationPlaying = false;
        bool bLineAnimationRequested = false;
        bool bLineAnimationPlaying = false;
        // The animations playing, known only while they live.
        std::weak_ptr<libzarn::IDisplayObject> wpTicketAnimation;
        std::weak_ptr<libzarn::IDisplayObject> wpLineAnimation;
        float fTicketResume = 0.0f;
        float fLineResume = 0.0f;
    };

    // The owner is not owned and may be null (the list is then empty).
    explicit CKtvTumbloPrizeTableCtrlListDataProvider(CKtvTumbloPrizeTableCtrl* pOwner);
    ~CKtvTumbloPrizeTableCtrlListDataProvider() override;

    int GetCount() override;
    int GetItemId(int nPosition) override { return nPosition; }
    bool HasStableIds() override { return true; }
    std::shared_ptr<libzarn::IDisplayObject>
    GetDisplayObject(int nPosition, const std::shared_ptr<libzarn::IDisplayObject>& reused) override;
    int GetViewTypeCount() override { return 2; }
    int GetItemViewType(int nPosition) override;
    bool AreAllItemsEnabled() override { return true; }
    bool IsEnabled(int) override { return true; }

    virtual bool Initialize(const CKtvObject* pDefinitions, const TKtvString<char>& strPrefix);
    virtual bool NotifyBeforeOrientationWillBeChanged(int nOrientation);
    virtual bool NotifyOrientationChanged(int nOrientation);
    virtual void ClearItemsProgress();
    // nReached: prize positions reached, the new one included.
    virtual void ShowPrizeWin(int nReached);
    virtual void RestorePrizeTableProgress(int nReached);
    virtual void OnAnimationStopEvent(libzarn::IEvent* pEvent);

    // The object's animation and progress bar interfaces, null when it has none (or for no object).
    static libzarn::IAnimation* AnimationOf(libzarn::IDisplayObject* pObject);
    static libzarn::IProgressBar* ProgressBarOf(libzarn::IDisplayObject* pObject);

    int GetOrientation() const { return m_nOrientation; }
    std::vector<__SItemsProgressData__> GetProgressData() const;

private:
    // The records, shared with the stop listener the animations keep (which may outlive the provider); the stop
    // comes on the thread that advances the animation, the bindings on the message thread.
    struct SProgressRecords {
        std::mutex mutex;
        std::vector<__SItemsProgressData__> vec;
        // Counts the changes to vec, each counted under the mutex before it is let go: while the count stands, a
        // record the binding read at that count is unchanged.
        std::atomic<uint64_t> nChanges{0};
    };
    // The records locked for a change, which is counted as the lock is let go.
    struct SRecordsChange {
        explicit SRecordsChange(SProgressRecords& records) : records(records), lock(records.mutex) {}
        ~SRecordsChange() { records.nChanges.fetch_add(1, std::memory_order_release); }
        SRecordsChange(const SRecordsChange&) = delete;
        SRecordsChange& operator=(const SRecordsChange&) = delete;
        SProgressRecords& records;
        std::lock_guard<std::mutex> lock;
    };
    // A still level's progress values as the binding last read them, and the records' change count then.
    struct SSeenLevel {
        uint64_t nChanges = UINT64_MAX;
        float fTicketProgress = 0.0f;
        float fLineProgress = 0.0f;
    };
    static void MarkStopped(SProgressRecords& records, libzarn::IDisplayObject* pTarget);
    // An item's parts found by their paths, kept while the item lives: a recycled item is bound without walking
    // its paths again.
    struct SResolvedItem {
        libzarn::IDisplayObject* pItem = nullptr;
        std::weak_ptr<libzarn::IDisplayObject> wpItem;
        int nOrientation = 0;
        std::array<libzarn::IDisplayObject*, PATHS> apParts{};
        // The parts' text field and progress bar interfaces, null where a part has none.
        std::array<libzarn::ITextField*, PATHS> apTexts{};
        std::array<libzarn::IProgressBar*, PATHS> apBars{};
        std::weak_ptr<libzarn::IDisplayObject> wpTicketAnimation;
        std::weak_ptr<libzarn::IDisplayObject> wpLineAnimation;
    };
    static constexpr size_t RESOLVED_ITEMS_KEPT = 32;

    int PrizeCount() const;
    // The level's record as a binding needs it: true with the whole record in before when it is won or filling,
    // else false with its two progress values.
    bool ReadLevel(size_t nIndex, std::optional<__SItemsProgressData__>& before, float& fTicketProgress,
                   float& fLineProgress);
    const SResolvedItem& Resolve(const std::shared_ptr<libzarn::IDisplayObject>& spItem, bool bPlain);
    bool ReadItemDefinition(const CKtvObject* pDefinitions, const TKtvString<char>& strName, CKtvVariant& out) const;
    const __SItemsDisplayObjectsData__& CurrentPaths() const;
    std::shared_ptr<libzarn::IDisplayObject> Child(libzarn::IDisplayObject* pItem, ePath ePath) const;
    // pRecord: the item's prize, null for none (its texts are emptied).
    void BindPlain(const SResolvedItem& item, __SItemsProgressData__& progress,
                   const SKtvTumbloPromoGamePrizeTableRecord* pRecord);
    void BindConnected(const SResolvedItem& item, __SItemsProgressData__& progress,
                       const SKtvTumbloPromoGamePrizeTableRecord* pRecord);
    static void SetTexts(const SResolvedItem& item, ePath eMain, ePath eRest,
                         const SKtvTumbloPromoGamePrizeTableRecord* pRecord);
    static void SetProgress(libzarn::IProgressBar* pBar, float fValue);
    // Starts a requested animation (from its resume fraction) or follows a playing one.
    void HandleAnimation(const std::weak_ptr<libzarn::IDisplayObject>& wpAnimation, bool& bRequested,
                         bool& bPlaying, float& fProgress, float& fResume,
                         std::weak_ptr<libzarn::IDisplayObject>& wpPlaying);

    CKtvTumbloPrizeTableCtrl* m_pOwner = nullptr;
    CKtvVariant m_varItemLandscape;
    CKtvVariant m_varItemPortrait;
    CKtvVariant m_varConnectedLandscape;
    CKtvVariant m_varConnectedPortrait;
    int m_nOrientation = 2;
    // Portrait, then landscape.
    std::vector<__SItemsDisplayObjectsData__> m_vecPaths;
    std::shared_ptr<SProgressRecords> m_spProgress = std::make_shared<SProgressRecords>();
    std::shared_ptr<libzarn::CEventListener> m_spStopListener;
    std::vector<SResolvedItem> m_vecResolved;
    // By item position; only the binding reads and writes it.
    std::vector<SSeenLevel> m_vecSeen;
};

} // namespace ketra_tumblo
