#pragma once
// The container that stacks its children: each is measured against the whole frame less padding and its margins
// and placed by its own gravity; the frame takes the size of its largest child (within its maximum size).

#include <memory>
#include <vector>

#include "framework/displayobj/layouts/CLayoutBase.h"
#include "framework/displayobj/layouts/IFrameLayout.h"

namespace libzarn {

class CFrameLayout : public CLayoutBase, public IFrameLayout {
public:
    static std::shared_ptr<CFrameLayout> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // "measureAllChildren" after the layout base's keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;

    // Places every child inside the rectangle (the frame's own coordinates) by its gravity; centring rounds
    // towards zero.
    void LayoutChildren(int left, int top, int right, int bottom, bool forceLeftGravity);

    bool GetMeasureAllChildren() const { return m_bMeasureAllChildren; }
    // Children are placed inside the frame's size only.
    bool LayoutDependsOnOwnPosition() const override { return false; }

protected:
    CFrameLayout();

private:
    bool TakesPart(const IDisplayObject* child) const;
    // The exact or child spec of a child measured after the frame's size is known.
    int LateChildSpec(int frameSpec, int frameSize, long long paddingAndMargins, long long usedSpace, int code,
                      float share, const TSize<int>& design) const;
    void MeasureLate(IDisplayObject* child, int widthSpec, int heightSpec, int frameWidth, int frameHeight,
                     bool withUsedSpace);

    bool m_bMeasureAllChildren = false;
    std::vector<IDisplayObject*> m_vecRemeasureChildren;
    std::vector<IDisplayObject*> m_vecIgnoreMeasureChildren;
};

} // namespace libzarn
