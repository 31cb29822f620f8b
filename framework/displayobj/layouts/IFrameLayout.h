#pragma once
// The interface a frame layout answers QueryInterface with; it declares no operations of its own.

namespace libzarn {

class IFrameLayout {
public:
    virtual ~IFrameLayout() = default;
};

} // namespace libzarn
