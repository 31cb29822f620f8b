#pragma once
// A self-contained unit of the user interface with its own stages in a window, created by name through the game
// modules manager; it receives its window's framework messages as a window message callback.

#include <functional>
#include <vector>

#include "framework/base/ILibZarneloUnknown.h"
#include "framework/window/IWindowMessageCallback.h"

namespace libzarn {

class CStage;

class IGameModule : public IWindowMessageCallback, public ILibZarneloUnknown {
public:
    static constexpr const char* IID = "KTV_40604c01-2523-408e-b8d8-9a3498e8c7f0_ZRK";

    using ProgressFunction = std::function<void(float progress)>;

    ~IGameModule() override = default;

    // Called once, right after creation, with the stage the module received and the creator's parameter.
    virtual bool Initialize(CStage* stage, void* param) = 0;
    virtual bool Load(const ProgressFunction& progress, void* param) = 0;
    // Asked before a destruction that is not forced and when the module's window is asked to close.
    virtual bool CanDestroy() = 0;
    virtual void ShowGameModuleStages(bool show) = 0;
    // Appends the module's stages.
    virtual void GetModuleStages(std::vector<CStage*>& stages) = 0;
    // The stage the module currently shows as its main one, or null.
    virtual CStage* GetValidGameModuleMainStage() = 0;
};

} // namespace libzarn
