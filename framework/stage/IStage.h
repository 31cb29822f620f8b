#pragma once
// The root of one display tree on a window: a reduced display object that adds the registry of its objects by
// name, per-frame update calls, the designed layout size and the stage lock (Lock/Unlock) that guards the tree.

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "framework/displayobj/IDisplayObject.h"

namespace libzarn {

class IWindow;

class IStage : public IDisplayObject {
public:
    ~IStage() override = default;

    // The window that shows the stage, or null.
    virtual IWindow* GetWindowDevice() const = 0;
    // Where the stage is shown on its window (window-client coordinates: left, top, right, bottom).
    virtual const TRect<int>& GetViewport() const = 0;
    virtual bool SetViewport(const TRect<int>& viewport) = 0;
    // The stage lock (see Lock) when no other thread holds it; false at once otherwise.
    virtual bool TryLock() = 0;
    // A weak reference to the stage through its owner; it expires as the stage's destruction begins, so a thread
    // that holds the stage through it never locks a stage that is going away. Empty for a stage nobody shares.
    virtual std::weak_ptr<IStage> GetWeakStage() = 0;

    // Lookups in the registry by name. Raw results are valid only while the tree is unchanged; callers off the
    // render thread hold the stage lock around a lookup and the use of its result.
    // The first live object registered under the name, or null.
    virtual IDisplayObject* GetDisplayObject(const std::string& name) = 0;
    // The first live object of the last name (in byte order) that the expression matches as a whole, or null.
    virtual IDisplayObject* GetDisplayObject(const std::regex& pattern) = 0;
    // The first live object of the name that is the ancestor or lies below it; a null ancestor: any.
    virtual IDisplayObject* GetDisplayObject(const TKtvString<char>& name, IDisplayObject* ancestor) = 0;
    // The last live object registered under the name, or empty.
    virtual std::shared_ptr<IDisplayObject> GetDisplayObjectPtr(const std::string& name) = 0;
    virtual std::shared_ptr<IDisplayObject> GetDisplayObjectPtr(const std::regex& pattern) = 0;
    // The first live object of the name strictly below the ancestor; empty for a null ancestor.
    virtual std::shared_ptr<IDisplayObject> GetDisplayObjectPtr(const TKtvString<char>& name,
                                                                IDisplayObject* ancestor) = 0;
    // Append every live match (by name in registration order; by pattern name by name in byte order).
    virtual void GetDisplayObjectsList(const std::string& name, std::vector<IDisplayObject*>& out) = 0;
    virtual void GetDisplayObjectsList(const std::regex& pattern, std::vector<IDisplayObject*>& out) = 0;
    virtual void GetDisplayObjectsPtrList(const std::string& name,
                                          std::vector<std::shared_ptr<IDisplayObject>>& out) = 0;
    virtual void GetDisplayObjectsPtrList(const std::regex& pattern,
                                          std::vector<std::shared_ptr<IDisplayObject>>& out) = 0;
    // Called by display objects when they get or lose this stage or change their identifier.
    virtual void RegisterDisplayObject(IDisplayObject* object) = 0;
    virtual void UnregisterDisplayObject(IDisplayObject* object) = 0;

    // While disabled the stage neither requests nor runs layout passes (it is scaled as a whole).
    virtual bool IsDisabledStageLayoutMode() const = 0;
    virtual void DisableStageLayoutMode(bool disable) = 0;
    // The window updates and draws only stages in use.
    virtual bool IsInUse() const = 0;
    virtual void SetInUse(bool inUse) = 0;
    virtual bool IsInLayoutPass() const = 0;
    // Answers whether an object asking for a layout while a pass runs should go on marking itself and its parents.
    virtual bool RequestLayoutDuringLayout(IDisplayObject* object) = 0;

    // Objects whose UpdateFrame is called every frame, held weakly and keyed by identity.
    virtual bool RegisterForUpdateFrameCall(const std::shared_ptr<IDisplayObject>& object) = 0;
    virtual bool UnregisterForUpdateFrameCall(IDisplayObject* object) = 0;

    // The designed layout size: while the ratio is above 0, display objects measure against the calculated
    // designed size instead of the stage size.
    virtual float GetLayoutDesignedAspectRatio() const = 0;
    virtual void SetLayoutDesignedAspectRatio(float ratio) = 0;
    virtual const TSize<int>& GetLayoutDesignedSizeCalculated() const = 0;
    virtual const TSize<int>& GetLayoutDesignedSize() const = 0;
    virtual void SetLayoutDesignedSize(const TSize<int>& size) = 0;
    virtual void SetLayoutDesignedSize(int width, int height) = 0;
};

} // namespace libzarn
