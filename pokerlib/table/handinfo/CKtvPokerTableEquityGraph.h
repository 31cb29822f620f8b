#pragma once
// The hero's all-in equity street by street as a small line graph: a dot and a percentage per street and a segment
// between streets, coloured for winning or losing; each new street wipes its segment in and then shows its point.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/app/IDevice.h"
#include "framework/window/IWindowMessageCallback.h"
#include "pokerlib/db/CKtvLifeToken.h"
#include "pokerlib/ui/IKtvAppCommonUIView.h"
#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace libzarn {
class CImage;
class CTextField;
class CTween;
class IStage;
} // namespace libzarn

namespace ktvpokerlib {

class IKtvPokerTable;

class CKtvPokerTableEquityGraph : public libzarn::IWindowMessageCallback, public IKtvAppCommonUIView {
public:
    using Str = TKtvString<char>;
    using ObjectPtr = std::shared_ptr<libzarn::IDisplayObject>;
    using eDeviceOrientation = libzarn::IDevice::eDeviceOrientation;
    // Street (0 pre-flop .. 3 river) to equity in percent and colour code.
    using EquityEntry = std::pair<float, int32_t>;
    using EquityMap = std::map<int32_t, EquityEntry>;

    // Private: a segment's wipe ended on the render thread ({"street", "generation"}).
    static constexpr int ZRM_KTVPOKERLIB_EQUITY_GRAPH_INTERNAL_WIPE_DONE = 109994;
    // The longest wipe a configuration may ask for, in milliseconds.
    static constexpr int64_t MAX_TWEEN_DURATION = 60000;

    struct __SDisplayObjectsSet__ {
        ObjectPtr spContainer;
        std::vector<std::pair<std::shared_ptr<libzarn::CImage>, std::shared_ptr<libzarn::CTextField>>> vecPoints;
        std::vector<ObjectPtr> vecLineContainers;
        std::vector<std::shared_ptr<libzarn::CImage>> vecLineImages;
        float fLineMaxWidth = 0.0f;
        float fLineMaxHeight = 0.0f;
        float fTextVerticalOffset = 0.0f;
    };
    // One segment's shape: rotation in degrees and width as a fraction of the parent.
    struct SSegment {
        float fRotation = 0.0f;
        float fWidth = 0.0f;
    };

    explicit CKtvPokerTableEquityGraph(IKtvPokerTable* pTable);
    ~CKtvPokerTableEquityGraph() override;
    CKtvPokerTableEquityGraph(const CKtvPokerTableEquityGraph&) = delete;
    CKtvPokerTableEquityGraph& operator=(const CKtvPokerTableEquityGraph&) = delete;

    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload) override;
    bool Create(const ObjectPtr& spContainer, CKtvObject* pDefinitions) override;
    bool GetVisible() const override { return m_bVisible; }
    bool Show(bool bVisible) override;
    void OnBeforeOrientationChanged(eDeviceOrientation eOrientation) override;
    void OnOrientationChanged(eDeviceOrientation eOrientation, libzarn::IStage* pStage) override;

    // The graph keeps a copy of the map: null forgets it. The table hands it in again as the hand proceeds.
    virtual void SetEquityMap(const EquityMap* pMap);
    virtual void StartAnimation();

    // The label of an equity: ">99%", "<1%" or the rounded percentage (halves away from zero).
    static Str EquityLabel(float fEquity);
    // False when the width is not above 0 (no segment can be drawn).
    static bool SegmentShape(float fFrom, float fTo, float fMaxWidth, float fMaxHeight, SSegment& out);

    int32_t GetCurrentStreet() const { return m_nCurrentStreet; }
    const __SDisplayObjectsSet__* GetCurrentSet() const { return m_pSet; }
    int64_t GetTweenDuration() const { return m_llTweenDuration; }

protected:
    virtual void AssignObjects(libzarn::IStage* pStage);
    virtual void StartGraphAnimation();
    virtual void SetPointVisibility(int32_t nStreet);
    virtual void UpdateLineProperties(int32_t nStreet);
    virtual void ResetDisplayObjects();
    virtual void UpdateGraphToPresent();

private:
    // The equity of a street clamped to [0, 100]; null when the map lacks it or holds NaN.
    std::optional<EquityEntry> Entry(int32_t nStreet) const;
    ObjectPtr BuildGraph(libzarn::IStage* pStage, const ObjectPtr& spPlaceholder);
    void ReadElements(libzarn::IStage* pStage, __SDisplayObjectsSet__& set);
    void SetClip(size_t nLine, float fClip);
    // Finishes a running wipe at once, its point shown; bDrop: forgets it without showing anything.
    void EndTween(bool bDrop);
    void OnWipeDone(const CKtvVariant& payload);

    IKtvPokerTable* m_pTable = nullptr;
    libzarn::IStage* m_pStage = nullptr;
    CKtvObject* m_pDefinitions = nullptr;
    Str m_strContainerId;
    std::map<libzarn::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_mapDisplaySets;
    __SDisplayObjectsSet__* m_pSet = nullptr;
    bool m_bVisible = false;
    int64_t m_llTweenDuration = 0;
    uint32_t m_uWinningColor = 0;
    uint32_t m_uLosingColor = 0;
    int32_t m_nCurrentStreet = 0;
    bool m_bHasMap = false;
    EquityMap m_mapEquity;
    std::shared_ptr<libzarn::CTween> m_spTween;
    int32_t m_nTweenStreet = -1;
    int32_t m_nGeneration = 0;
    bool m_bZeroWidthLogged = false;
    // Ends first: a wipe completing on the render thread never reaches a graph that is gone.
    CKtvLifeToken m_lifeToken;
};

} // namespace ktvpokerlib
