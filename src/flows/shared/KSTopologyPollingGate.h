#pragma once
// When a details step's topology observer polls: while the step's screen is shown, no hold is taken and the
// step is not closing. The one rule of the device list's node details and of the extender details.
//
//   KSTopologyPollingGate polling(observer);
//   polling.setShown(true);       // the screen will appear: the first poll one period (5 s) later
//   polling.hold();               // the content asks to pause (a question up, a change travelling) ...
//   polling.release();            // ... and to go on: counted, polling resumes once every hold is released
//   polling.setShown(false);      // the screen will disappear (a back swipe may still be abandoned)
//   polling.close();              // for good: a hide under way, the node lost, the step ended
//
// Each time the three conditions come to hold, polling starts again skipping its first request; each time one
// of them stops holding, the observer stops and the poll in flight is cancelled (its answer never arrives). A
// screen that appears again without having disappeared (an abandoned back swipe) polls again. After close()
// nothing starts it again. Polling runs in the flow the gate was made in, whichever flow's code shows the screen
// again (a flow launched over the details ending).
#include <memory>

#include "flows/shared/KSOwnFlowScope.h"

namespace kestrune {

class KSTopologyObserver;

class KSTopologyPollingGate {
public:
    explicit KSTopologyPollingGate(std::shared_ptr<KSTopologyObserver> observer);

    void setShown(bool shown);
    void hold();
    void release();
    void close();

    bool isClosed() const { return closed_; }

private:
    void update();

    const std::shared_ptr<KSTopologyObserver> observer_;
    const KSOwnFlowScope ownFlow_;  // the details' flow: polling restarts in it, whichever flow shows them again
    bool shown_ = false;
    int holds_ = 0;
    bool closed_ = false;
    bool polling_ = false;
};

}  // namespace kestrune
