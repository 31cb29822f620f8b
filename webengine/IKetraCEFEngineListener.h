#pragma once
// The engine's owner: told once, on the main thread, that the browser context is ready and browsers may be
// pumped.

namespace KetraGaming::CEFEngine {

class IKetraCEFEngineListener {
public:
    virtual ~IKetraCEFEngineListener() = default;
    virtual void OnKetraCEFEngineReady() = 0;
};

} // namespace KetraGaming::CEFEngine
