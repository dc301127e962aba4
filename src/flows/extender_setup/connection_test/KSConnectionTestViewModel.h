#pragma once
// Rates where the extender is to be placed by how well the phone, standing there, receives the gateway's
// Wi-Fi: one topology read (one attempt), the phone's own node by its Wi-Fi IPv4 address, and the node's
// location-finder signal quality turned into a test result.
//
//   model->testConnectionWithCompletion([](std::uint64_t state) { ... 1 to 5, on the main thread ... });
//   model->cancelConnectionTest();   // the running read's answer is dropped; no completion
//
// The read is the test's cancel token: a new test and cancelConnectionTest cancel it, and its answer is dropped
// by a test of its cancelled flag. A read that answers Cancelled (the flow ended under it) gives no completion
// either.
//
// Results: a failed read or no node for the phone's address -> no connection (2); a node without a signal
// value -> no result (1); quality 1 or 2 -> very good (5), 3 -> good (4), 4 -> poor (3).
#include <cstdint>
#include <functional>
#include <memory>

namespace kestrune {

class KSServicesProvider;
class KSRequestTopology;

enum KSConnectionTestState : std::uint64_t {
    KSConnectionTestStateTesting = 0,
    KSConnectionTestStateNoResult = 1,
    KSConnectionTestStateNoConnection = 2,
    KSConnectionTestStatePoor = 3,
    KSConnectionTestStateGood = 4,
    KSConnectionTestStateVeryGood = 5,
};

class KSConnectionTestViewModel : public std::enable_shared_from_this<KSConnectionTestViewModel> {
public:
    explicit KSConnectionTestViewModel(std::shared_ptr<KSServicesProvider> services) : services(std::move(services)) {}

    void testConnectionWithCompletion(std::function<void(std::uint64_t state)> completion);
    /// Cancels the running test's read; its completion is not called.
    void cancelConnectionTest();

    /// The test result for a location-finder signal quality (0 to 4).
    static std::uint64_t connectionTestStateForSignalQuality(std::int64_t quality);

    const std::shared_ptr<KSServicesProvider> services;

private:
    std::shared_ptr<KSRequestTopology> request_;  // the read of the running test, until it has answered
};

}  // namespace kestrune
