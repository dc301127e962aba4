#pragma once
// The one teardown slot of the four flows: filled at each launch, emptied by the teardown.
#include <functional>
#include <mutex>

namespace kestrune {

class KSTeardownService {
public:
    using Action = std::function<void()>;

    Action teardownAction() const {
        std::lock_guard lock(mutex_);
        return teardownAction_;
    }
    void setTeardownAction(Action action) {
        std::lock_guard lock(mutex_);
        teardownAction_ = std::move(action);
    }

private:
    mutable std::mutex mutex_;
    Action teardownAction_;
};

}  // namespace kestrune
