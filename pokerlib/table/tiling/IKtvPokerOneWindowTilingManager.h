#pragma once
// The tiling service seen as its one-window kind: the tiler area of the root window, where the tiled modules show
// side by side in a grid of cells, can be shown and hidden without switching tiling on or off.

namespace ktvpokerlib {

class IKtvPokerOneWindowTilingManager {
public:
    static constexpr const char* IID = "9ebfcc34-a46e-461a-80c9-0ec5c9c322b5";

    virtual ~IKtvPokerOneWindowTilingManager() = default;

    virtual bool IsTilerAreaVisible() = 0;
    // Shows or hides the modules of every occupied cell when the visibility changes.
    virtual void ShowTilerArea(bool bVisible) = 0;
};

} // namespace ktvpokerlib
