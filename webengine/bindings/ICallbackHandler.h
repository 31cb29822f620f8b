#pragma once
// A page call bound to a program function: reads the call's arguments from the builder, calls the function and
// writes its result. The browser client owns its handlers and invokes them on the main thread.

namespace KetraGaming::CEFBrowser {

class CKetraCEFResponseBuilder;

class ICallbackHandler {
public:
    virtual ~ICallbackHandler() = default;
    virtual void Invoke(CKetraCEFResponseBuilder* pBuilder) = 0;
    // The object whose member function the handler calls.
    virtual void* GetTarget() const = 0;
};

} // namespace KetraGaming::CEFBrowser
