#pragma once
// The "editbox" display object: the framework's own edit box, the same on every platform since none of them
// lends a native text control to a drawn interface.

#include <memory>

#include "framework/displayobj/text/CEditBoxStub.h"

namespace libzarn {

class CEditBox : public CEditBoxStub {
public:
    static std::shared_ptr<CEditBox> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    ~CEditBox() override;

protected:
    CEditBox() = default;
};

} // namespace libzarn
