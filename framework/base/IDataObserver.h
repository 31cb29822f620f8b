#pragma once
// What a data provider tells the views that registered with it: the data changed (rows are to be refreshed) or
// became invalid (the view is to be rebuilt). Providers hold observers weakly and never keep them alive.

namespace libzarn {

class IDataObserver {
public:
    virtual ~IDataObserver() = default;

    virtual void OnChanged() = 0;
    virtual void OnInvalidated() = 0;
};

} // namespace libzarn
