#pragma once
// The progress bar interface of a display object (QueryInterface value 13): the share between 0 and 1 it shows.

namespace libzarn {

class IProgressBar {
public:
    virtual ~IProgressBar() = default;

    virtual float GetProgressRatio() const = 0;
    // Clamped to 0 .. 1; a NaN leaves the ratio as it was. Always true.
    virtual bool SetProgressRatio(float ratio) = 0;
};

} // namespace libzarn
