#pragma once
// The common root of every data provider; it promises nothing but a virtual destructor, so providers of different
// shapes can be held and destroyed through one type.

namespace libzarn {

class IDataProvider {
public:
    virtual ~IDataProvider() = default;
};

} // namespace libzarn
