#pragma once
// The cancel token that services hand back for a queued job. Callers keep it weakly and cancel it when the
// screen goes away or a new job replaces the old one.
namespace kestrune {

class KSCancelableOperationProtocol {
public:
    virtual ~KSCancelableOperationProtocol() = default;
    virtual void cancel() = 0;
};

}  // namespace kestrune
