#pragma once
// A box filled with copies of one display object built from "objectDef": the object is drawn at every point of a
// grid whose gaps come from "dividerSize", stretched to fill the box or fixed by counts. At most 4,096 copies.

#include <memory>
#include <vector>

#include "framework/base/TPoint.h"
#include "framework/displayobj/CLayoutParams.h"
#include "framework/displayobj/layouts/CLayoutBase.h"

namespace ktvpokerlib {

class CRepeatedObjectLayout : public libzarn::CLayoutBase {
public:
    // The most copies one layout places; a grid beyond it is cut after the last whole position.
    static constexpr size_t MAX_POSITIONS = 4096;

    // A new layout owned by a shared pointer; empty when it cannot be allocated.
    static std::shared_ptr<CRepeatedObjectLayout> Create();
    // Create, then applies the definition when it is a map.
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    ~CRepeatedObjectLayout() override;

    // Copies per row (per column) when 2 or more; below 2 the count follows from the gaps.
    virtual void SetFixedHorzObjectsCount(int count);
    virtual void SetFixedVertObjectsCount(int count);

    // The gaps given in vw or vh are resolved against the stage's size first.
    libzarn::CLayoutParams* GetLayoutParams() override;
    // The layout base's keys, then "dividerSize", "justifyObjects" and "objectDef".
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    // The object at every position; children of the layout are not drawn.
    void Render(libzarn::CRenderSupport* support, float parentAlpha) override;
    // The object follows the layout to its stage.
    void SetStage(libzarn::IStage* stage) override;

    const std::shared_ptr<libzarn::IDisplayObject>& GetRepeatedObject() const { return m_spRepeatedObject; }
    const std::vector<libzarn::TPoint<int>>& GetPositions() const { return m_vecPositions; }

protected:
    CRepeatedObjectLayout() = default;

private:
    // Replaces the repeated object; it takes the layout as parent and its stage but is no child.
    void SetRepeatedObject(const std::shared_ptr<libzarn::IDisplayObject>& object);
    // The grid for a box of width by height and an object of objectWidth by objectHeight.
    void ComputePositions(int width, int height, int objectWidth, int objectHeight);

    std::shared_ptr<libzarn::IDisplayObject> m_spRepeatedObject;
    libzarn::CLayoutParams m_gapParams;
    int m_nHorizontalGap = 0;
    int m_nVerticalGap = 0;
    std::vector<libzarn::TPoint<int>> m_vecPositions;
    bool m_bJustifyObjects = true;
    int m_nFixedHorzObjectsCount = 0;
    int m_nFixedVertObjectsCount = 0;
};

} // namespace ktvpokerlib
