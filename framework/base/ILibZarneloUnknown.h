#pragma once
// The root of the framework's queryable interfaces: an object answers, by interface id, whether it implements an
// interface and where that face of it is. Ids are texts; an unknown id leaves the output alone.

namespace libzarn {

class ILibZarneloUnknown {
public:
    static constexpr const char* IID = "KTV_00000000-0000-0000-0000-000000000000_ZRK";

    virtual ~ILibZarneloUnknown() = default;

    // True with the interface's face stored in out; false, out untouched, when the object does not implement it.
    virtual bool QueryInterface(const char* iid, void** out) = 0;
};

} // namespace libzarn
