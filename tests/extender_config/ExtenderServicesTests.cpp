// The extender services and the offline-extender model on their own, against the simulated gateway on the mock
// clock: one request at a time, the answer passed on, and a node without a key never sent.
#include "extender_config/ExtenderDetailsSupport.h"

#include "flows/extender_config/details/KSMZOfflineNodeViewModel.h"
#include "services/KSMZLEDBrightnessChanger.h"
#include "services/KSMZUnpairRequester.h"

using namespace kestrune;

namespace {

class ExtenderServicesTest : public extenderdetails::ExtenderDetailsFixture {
public:
    std::shared_ptr<KSServicesProvider> services() const { return client->services(); }
};

TEST_F(ExtenderServicesTest, BrightnessChangesRunInOrderAndReportTheAnswer) {
    auto changer = services()->ledBrightnessChanger();
    EXPECT_EQ(changer, services()->ledBrightnessChanger()) << "one per client";
    std::vector<std::string> answers;
    changer->requestChangeForDeviceKey(extenderdetails::kOffice, 39.9f, [&](bool ok) { answers.push_back(ok ? "office" : "office failed"); });
    changer->requestChangeForDeviceKey("00:00:00:00:00:00", 20, [&](bool ok) { answers.push_back(ok ? "unknown" : "unknown failed"); });
    changer->requestChangeForDeviceKey("", 20, [&](bool ok) { answers.push_back(ok ? "no key" : "no key failed"); });
    ASSERT_TRUE(env.runUntilAdvancing([&] { return answers.size() == 3; }, 30));
    EXPECT_EQ(answers, (std::vector<std::string>{"office", "unknown failed", "no key failed"}));
    EXPECT_EQ(brightnessCalls(), (std::vector<int>{39, 20})) << "cut toward zero; nothing sent without a key";
}

TEST_F(ExtenderServicesTest, UnpairCompletesWhateverTheAnswerAndNeverWithoutAKey) {
    auto requester = services()->unpairRequester();
    int completions = 0;
    requester->requestUnpairWithDeviceKey("00:00:00:00:00:00", [&] { ++completions; });
    requester->requestUnpairWithDeviceKey("", [&] { ++completions; });
    auto cancelled = requester->requestUnpairWithDeviceKey(extenderdetails::kOffice, [&] { ++completions; });
    cancelled->cancel();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return completions == 2; }, 30));
    env.fastForwardBy(5);
    EXPECT_EQ(completions, 2) << "a cancelled request reports nothing";
    EXPECT_EQ(unpairCalls(), 1u) << "the unknown key is asked, the empty one never";
}

struct RecordingOfflineDelegate : KSMZOfflineNodeViewModelDelegate {
    void offlineNodeDetailsIsUnpaired() override { calls.push_back("unpaired"); }
    void offlineNodeDetailsUnpairConfirmationWithCompletion(std::function<void(bool)> completion) override {
        calls.push_back("confirm");
        if (completion) completion(answer);
    }
    void offlineNodeDetailsStopTopologyUpdates() override { calls.push_back("stop"); }
    void offlineNodeDetailsStartTopologyUpdates() override { calls.push_back("start"); }
    bool answer = true;
    std::vector<std::string> calls;
};

TEST_F(ExtenderServicesTest, OfflineUnpairSequence) {
    struct Case {
        const char* name;
        nlohmann::json node;
        bool confirm;
        std::vector<std::string> calls;
        std::size_t requests;
    };
    const Case cases[] = {
        {"confirmed", {{"Key", extenderdetails::kOffice}, {"Tags", "ssw"}}, true, {"stop", "confirm", "unpaired"}, 1},
        {"refused", {{"Key", extenderdetails::kLivingRoom}, {"Tags", "ssw"}}, false, {"stop", "confirm", "start"}, 0},
        {"node without a key", {{"Tags", "ssw"}}, true, {"stop", "start"}, 0},
    };
    for (const auto& c : cases) {
        sim.clearRequestLog();
        auto delegate = std::make_shared<RecordingOfflineDelegate>();
        delegate->answer = c.confirm;
        auto model = std::make_shared<KSMZOfflineNodeViewModel>(KSTopologyNode::withDictionary(c.node), services());
        model->delegate = delegate;
        model->unapirDidPress();
        env.runUntilAdvancing([&] { return delegate->calls.size() == c.calls.size(); }, 10);
        env.fastForwardBy(1);
        EXPECT_EQ(delegate->calls, c.calls) << c.name;
        EXPECT_EQ(unpairCalls(), c.requests) << c.name;
    }
}

}  // namespace
