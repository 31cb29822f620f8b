#pragma once
// The scripted answers of the headless form, read by each query before it asks the system.

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "standin/sys.h"

namespace standin::sys::detail {

struct Overrides {
    std::mutex mutex;
    // Outer optional: whether the answer is scripted; inner: the scripted answer.
    std::optional<std::optional<std::string>> serial;
    std::optional<std::optional<ReachabilityFlags>> reachability;
    std::optional<std::vector<std::string>> languages;
    std::optional<std::string> osVersion;
    std::string bundleIdentifier = kDefaultBundleIdentifier;
};

Overrides& GetOverrides();

} // namespace standin::sys::detail
