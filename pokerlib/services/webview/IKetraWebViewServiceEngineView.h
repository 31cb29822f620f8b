#pragma once
// A view that the web view service notifies once per frame pump, on the main thread, after the engine worked.

namespace ktvpokerlib {

class IKetraWebViewServiceEngineView {
public:
    virtual ~IKetraWebViewServiceEngineView() = default;
    virtual void TriggerViewEvents() = 0;
};

} // namespace ktvpokerlib
