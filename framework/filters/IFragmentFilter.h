#pragma once
// A fragment filter draws a display object through off-screen passes (object into a target, each pass a GPU program
// over the previous result) and puts the result back into the frame as one quad; it may keep that result as a cache.

#include <memory>

#include "framework/base/SColor.h"
#include "framework/base/TRect.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class CRenderSupport;
class IDisplayObject;
class IStage;
class ITexture;

class IFragmentFilter {
public:
    // Where the result goes relative to the object itself.
    enum eFragmentFilterMode : int {
        FRAGMENT_FILTER_MODE_BELOW = 0,   // the result first, the object over it
        FRAGMENT_FILTER_MODE_REPLACE = 1, // only the result
        FRAGMENT_FILTER_MODE_ABOVE = 2,   // the object first, the result over it
    };

    virtual ~IFragmentFilter() = default;

    // Scale of the off-screen passes relative to the object's pixels; values <= 0 are ignored.
    virtual float GetResolution() const = 0;
    virtual void SetResolution(float resolution) = 0;
    // Where the result is placed relative to the object's bounds, in pixels.
    virtual float GetXOffset() const = 0;
    virtual void SetXOffset(float offset) = 0;
    virtual float GetYOffset() const = 0;
    virtual void SetYOffset(float offset) = 0;
    // How far the off-screen area reaches beyond the object's bounds on each side, in pixels.
    virtual float GetXMargin() const = 0;
    virtual void SetXMargin(float margin) = 0;
    virtual float GetYMargin() const = 0;
    virtual void SetYMargin(float margin) = 0;
    // The smallest magnitude a stage-relative offset takes.
    virtual float GetMinPxOffsetInLayoutMode() const = 0;
    virtual void SetMinPxOffsetInLayoutMode(float offset) = 0;
    virtual eFragmentFilterMode GetMode() const = 0;
    virtual void SetMode(eFragmentFilterMode mode) = 0;
    virtual bool IsAllowedUseCache() const = 0;
    // A change requests a new cache (allowed) or drops the cache (not allowed).
    virtual void SetUseCacheAllowed(bool allowed) = 0;

    // Draws the object through the filter; the model-view already holds the object's transformation.
    virtual void Render(IDisplayObject* object, CRenderSupport* support, float parentAlpha) = 0;
    // Looks the filter's GPU programs up in the driver.
    virtual void CreatePrograms() = 0;
    // Binds program, source texture, geometry and constants of one pass; Deactivate undoes it.
    virtual void Activate(int pass, CRenderSupport* support, ITexture* source) = 0;
    virtual void Deactivate(int pass, CRenderSupport* support, ITexture* source) = 0;
    // The next Render renders into a new cache (when caching is allowed); ClearCache drops the cache.
    virtual void CreateCache() = 0;
    virtual void ClearCache() = 0;
    // The GPU program that draws the result quad.
    virtual void SetFilterResultGPUProgram(const TKtvString<char>& name) = 0;
    // When set, the result quad is drawn in this colour (its own alpha byte is not used) at this alpha.
    virtual void SetUniformColor(bool enabled, const SColor& color, float alpha) = 0;

    // Runs the passes; answers the cache image when rendering into the cache, else draws the result and answers
    // empty.
    virtual std::shared_ptr<IDisplayObject> RenderPasses(IDisplayObject* object, CRenderSupport* support, float alpha,
                                                         bool intoCache) = 0;
    // The object's bounds relative to the target (root coordinates without one), grown by the margins.
    virtual void CalculateBounds(IDisplayObject* object, IDisplayObject* target, float resolution, bool clipToStage,
                                 TRect<int>& out) = 0;
    // Places the result quad over the rectangle at depth z.
    virtual void UpdateBuffers(const TRect<int>& bounds, int z) = 0;
    // Makes sure pass textures for an area of width x height exist.
    virtual void UpdatePassTextures(int width, int height, float resolution) = 0;
    // The pass texture at index pass mod 2; empty when there is none.
    virtual std::shared_ptr<ITexture> GetPassTexture(int pass) = 0;
    virtual void DisposePassTextures() = 0;
    virtual void DisposeCache() = 0;
    // Whether any parameter is given relative to the stage size.
    virtual bool HasStageSizeRelatedParameter() const = 0;
    // Turns the stage-relative parameters into pixels for the stage's size; nothing without a stage.
    virtual void RecalculateStageSizeRelatedParameters(IStage* stage) = 0;
};

} // namespace libzarn
