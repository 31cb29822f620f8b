#pragma once
// A game module that can be laid out inside part of its window: the tiling managers hand it the rectangle its
// stages go in; a rectangle without width and height (all zeros) returns it to its own full-window layout.

#include "framework/base/ILibZarneloUnknown.h"
#include "framework/base/TRect.h"

namespace ktvpokerlib {

class IKtvTileableGameModule : public libzarn::ILibZarneloUnknown {
public:
    static constexpr const char* IID = "f2a779a1-9758-4831-9771-1ec7a265c806";

    ~IKtvTileableGameModule() override {}

    virtual void SetTileableGameModuleArea(const libzarn::TRect<int>& rcArea) = 0;
};

} // namespace ktvpokerlib
