#pragma once
// The interface of every node of a user interface tree; windows, stages, tweens and list data providers hold
// display objects through it. It is an event dispatcher; properties can be read and written by name.

#include "framework/IEventDispatcher.h"
#include "shared/TKtvString.h"

class CKtvVariant;

namespace libzarn {

class IDisplayObject : public IEventDispatcher {
public:
    ~IDisplayObject() override = default;

    // Writes the current value of the named property (name compared in lower case) into value and answers true;
    // a name the object does not know leaves value as it was. Tweens read their start values with it.
    virtual bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) = 0;
    // Sets the named property (name compared exactly); unknown names are ignored. Tweens call it at every step.
    virtual void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) = 0;
};

} // namespace libzarn
