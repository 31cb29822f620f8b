#pragma once
// The interface of layout containers: the nodes that measure and place their children. The stage measures and lays
// out only those of its children that implement it; the rest keep their own geometry.

#include "framework/base/SColor.h"

namespace libzarn {

class ILayout {
public:
    virtual ~ILayout() = default;

    // Hover colouring: while on, the children take the hover colour while the pointer is over the layout and the
    // normal colour when it leaves.
    virtual bool GetHoveredLayoutFlag() const = 0;
    virtual void SetHoveredLayoutFlag(bool hovered) = 0;
    virtual const SColor& GetHoveredLayoutNormalStateColor() const = 0;
    virtual void SetHoveredLayoutNormalStateColor(const SColor& color) = 0;
    virtual const SColor& GetHoveredLayoutHoverStateColor() const = 0;
    virtual void SetHoveredLayoutHoverStateColor(const SColor& color) = 0;
};

} // namespace libzarn
