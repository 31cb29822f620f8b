#pragma once
// A receiver of a window's framework messages, called on the window's message thread with the sending display
// object (null when it had none or it has gone), the message id and the payload. 0 means consumed, -1 pass on.

class CKtvVariant;

namespace libzarn {

class IDisplayObject;

class IWindowMessageCallback {
public:
    // Answers of OnMessage. The window offers every message to every callback whatever they answer; containers
    // that forward a message to their children stop at the first child that consumes it.
    static constexpr int MESSAGE_CONSUMED = 0;
    static constexpr int MESSAGE_PASSED_ON = -1;

    virtual ~IWindowMessageCallback() = default;

    virtual int OnMessage(IDisplayObject* target, int id, const CKtvVariant& data) = 0;
};

} // namespace libzarn
