#pragma once
// An asynchronous operation with its own ready, executing and finished flags, as the framework's operations keep
// them: each setter changes nothing when the value is unchanged, otherwise tells the owning queue and logs
// "<name>: operation is ready: YES" (executing, finished likewise). Base of KSAsyncOperation and of the
// gateway request operation.
#include <atomic>
#include <string>

#include "platform/foundation/Operation.h"

namespace kestrune {

class KSFlaggedOperation : public platform::Operation {
public:
    bool isReady() const override { return ready_.load(); }
    bool isExecuting() const override { return executing_.load(); }
    bool isFinished() const override { return finished_.load(); }
    bool isAsynchronous() const override { return true; }

    void setReady(bool value);
    void setExecuting(bool value);
    void setFinished(bool value);

protected:
    KSFlaggedOperation() = default;

private:
    void setFlag(std::atomic<bool>& flag, bool value, const char* what);

    std::atomic<bool> ready_{false};
    std::atomic<bool> executing_{false};
    std::atomic<bool> finished_{false};
};

}  // namespace kestrune
