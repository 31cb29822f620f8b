#pragma once
// The interface of the layout that arranges its children in a row or a column and shares the leftover space by
// their weights.

namespace libzarn {

class ILinearLayout {
public:
    enum eLinearLayoutOrientation : int {
        LINEAR_LAYOUT_HORIZONTAL = 0,
        LINEAR_LAYOUT_VERTICAL = 1,
    };

    virtual ~ILinearLayout() = default;

    virtual eLinearLayoutOrientation GetOrientation() const = 0;
    // A new orientation requests a layout.
    virtual void SetOrientation(eLinearLayoutOrientation orientation) = 0;
    // A new gravity is completed to left and top where it names no horizontal or vertical part, then requests a
    // layout; an equal value changes nothing.
    virtual void SetGravity(int gravity) = 0;
    virtual float GetWeightSum() const = 0;
    // Stored as at least 0; the weight the whole leftover space stands for (not set: the children's sum).
    virtual void SetWeightSum(float weightSum) = 0;
};

} // namespace libzarn
