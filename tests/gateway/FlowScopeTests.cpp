// The flow scope on its own: which requests each state takes in, what ending and closing do to the ledger, which
// scope is current, and what a bound callback checks before it runs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gateway/GatewayTestSupport.h"
#include "gateway/KSBind.h"
#include "gateway/KSCancelToken.h"
#include "gateway/KSFlowScope.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ViewController.h"
#include "support/FlowScopeFallbacks.h"

using namespace kestrune;
using kestrune::testing::TestTopologyRequest;

namespace {

// A set call as the scope sees it (never performed here: the scope only takes it in and cancels it).
class ScopeWriteRequest : public TestTopologyRequest {
public:
    using TestTopologyRequest::TestTopologyRequest;
    bool isWrite() const override { return true; }
};

std::shared_ptr<KSRequest> makeRead() { return std::make_shared<TestTopologyRequest>(nullptr); }
std::shared_ptr<KSRequest> makeWrite() { return std::make_shared<ScopeWriteRequest>(nullptr); }

enum class Stage { Open, Ending, Closed };

std::shared_ptr<KSFlowScope> scopeAt(Stage stage) {
    auto scope = std::make_shared<KSFlowScope>();
    if (stage == Stage::Ending) scope->endReads();
    if (stage == Stage::Closed) scope->close();
    return scope;
}

TEST(FlowScopeTest, EachStateTakesInWhatItShould) {
    struct Row {
        const char* name;
        Stage stage;
        bool write;
        bool admitted;
    };
    const Row rows[] = {
        {"OpenRead", Stage::Open, false, true},      {"OpenWrite", Stage::Open, true, true},
        {"EndingRead", Stage::Ending, false, false}, {"EndingWrite", Stage::Ending, true, true},
        {"ClosedRead", Stage::Closed, false, false}, {"ClosedWrite", Stage::Closed, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto scope = scopeAt(row.stage);
        auto request = row.write ? makeWrite() : makeRead();
        EXPECT_EQ(scope->admit(request), row.admitted);
        EXPECT_EQ(scope->requestsOnTheirWay(), row.admitted ? 1u : 0u) << "a refused request is not kept";
        EXPECT_EQ(scope->beginWrite(), row.stage != Stage::Closed) << "write jobs are counted until the close";
    }
}

class FlowScopeLedgerTest : public ::testing::Test {
protected:
    platform::TaskEnvironment env;
};

// Ending cancels the reads taken in and nothing else; the end waits for the writes and the write jobs, and runs
// its block once, when the last of them has answered.
TEST_F(FlowScopeLedgerTest, TheEndCancelsReadsAndWaitsForChanges) {
    auto scope = std::make_shared<KSFlowScope>();
    auto read = makeRead();
    auto write = makeWrite();
    ASSERT_TRUE(scope->admit(read));
    ASSERT_TRUE(scope->admit(write));
    ASSERT_TRUE(scope->beginWrite());
    scope->endReads();
    EXPECT_TRUE(read->isCancelled());
    EXPECT_FALSE(write->isCancelled());

    int ended = 0;
    scope->performWhenRequestsEnd([&] { ++ended; });
    scope->requestDidAnswer(read.get());
    scope->requestDidAnswer(write.get());
    env.runUntilIdle();
    EXPECT_EQ(ended, 0) << "a write job is still queued";
    scope->endWrite();  // a job finishes on its own thread: the block runs on the main one
    EXPECT_EQ(ended, 0);
    env.runUntilIdle();
    EXPECT_EQ(ended, 1);
    scope->requestDidAnswer(write.get());
    scope->endWrite();
    env.runUntilIdle();
    EXPECT_EQ(ended, 1);

    int atOnce = 0;
    scope->performWhenRequestsEnd([&] { ++atOnce; });
    EXPECT_EQ(atOnce, 1) << "nothing left: at once";
}

// A request released after answering counts as answered, even when nobody said so.
TEST_F(FlowScopeLedgerTest, ARequestGoneCountsAsAnswered) {
    auto scope = std::make_shared<KSFlowScope>();
    auto write = makeWrite();
    ASSERT_TRUE(scope->admit(write));
    bool ended = false;
    scope->performWhenRequestsEnd([&] { ended = true; });
    write.reset();
    EXPECT_EQ(scope->requestsOnTheirWay(), 0u);
    scope->requestDidAnswer(nullptr);  // any answer looks again
    EXPECT_TRUE(ended);
}

// Ending one scope touches no other scope's requests.
TEST_F(FlowScopeLedgerTest, EndingAScopeLeavesAnotherScopesRequestsAlone) {
    auto older = std::make_shared<KSFlowScope>();
    auto newer = std::make_shared<KSFlowScope>();
    auto olderRead = makeRead();
    auto newerRead = makeRead();
    ASSERT_TRUE(older->admit(olderRead));
    ASSERT_TRUE(newer->admit(newerRead));
    newer->close();
    EXPECT_TRUE(newerRead->isCancelled());
    EXPECT_FALSE(olderRead->isCancelled());
    EXPECT_TRUE(older->admit(makeRead()));
}

// Which scope what starts now belongs to: the innermost entered one, else the newest launched that is open, else
// the newest launched still alive, else none. The fallback is a guess while two launches run: it still answers,
// and the trap reports it (the trap's own cases are below).
TEST(FlowScopeCurrentTest, EnteredThenNewestOpenThenNewestLaunched) {
    kestrune::testing::FlowScopeFallbacks fallbacks;
    EXPECT_EQ(KSFlowScope::current(), nullptr) << "no scope launched by an earlier test may linger";
    auto unregistered = std::make_shared<KSFlowScope>();
    EXPECT_EQ(KSFlowScope::current(), nullptr) << "a scope of its own is only current when entered";

    auto older = KSFlowScope::launch();
    EXPECT_EQ(KSFlowScope::current(), older);
    auto newer = KSFlowScope::launch();
    EXPECT_EQ(KSFlowScope::current(), newer);
    {
        KSFlowScope::Entered entered(older);
        EXPECT_EQ(KSFlowScope::current(), older);
        {
            KSFlowScope::Entered none(nullptr);
            EXPECT_EQ(KSFlowScope::current(), nullptr) << "no scope, on purpose";
        }
        EXPECT_EQ(KSFlowScope::current(), older);
    }
    newer->endReads();
    EXPECT_EQ(KSFlowScope::current(), older) << "the older flow is current again while the newer one ends";
    EXPECT_EQ(fallbacks.take().size(), 2u) << "both guesses made while the two launches ran are reported";
    older->close();
    newer->close();
    EXPECT_EQ(KSFlowScope::current(), newer) << "both ended: the newest, so that late requests are refused";
    newer.reset();
    EXPECT_EQ(KSFlowScope::current(), older) << "a scope nobody keeps is gone";
    older.reset();
    EXPECT_EQ(KSFlowScope::current(), nullptr);
    EXPECT_TRUE(fallbacks.take().empty());
}

// The fallback trap: a use of the fallback while two or more launches run (open, or ending: an ending launch still
// sends its confirmed changes) is reported with the caller, from any thread; with one launch running, or with a
// scope entered (a scope, or "no scope" on purpose), nothing is reported.
TEST(FlowScopeCurrentTest, TheFallbackIsTrappedWhileLaunchesOverlap) {
    struct Row {
        const char* name;
        int open;
        int ending;
        int closed;
        bool entered;
        bool noScopeEntered;
        bool otherThread;
        bool reported;
    };
    const Row rows[] = {
        {"NoLaunch", 0, 0, 0, false, false, false, false},
        {"OneOpen", 1, 0, 0, false, false, false, false},
        {"OneOpenBesidesEndedOnes", 1, 0, 2, false, false, false, false},
        {"OneEnding", 0, 1, 1, false, false, false, false},
        {"TwoOpen", 2, 0, 0, false, false, false, true},
        {"OneOpenOneEnding", 1, 1, 0, false, false, false, true},
        {"ThreeOpenOnAnotherThread", 3, 0, 0, false, false, true, true},
        {"TwoOpenAScopeEntered", 2, 0, 0, true, false, false, false},
        {"TwoOpenNoScopeEntered", 2, 0, 0, false, true, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        kestrune::testing::FlowScopeFallbacks fallbacks;
        std::vector<std::shared_ptr<KSFlowScope>> launches;
        for (int i = 0; i < row.closed; ++i) launches.push_back(KSFlowScope::launch()), launches.back()->close();
        for (int i = 0; i < row.ending; ++i) launches.push_back(KSFlowScope::launch()), launches.back()->endReads();
        for (int i = 0; i < row.open; ++i) launches.push_back(KSFlowScope::launch());
        std::optional<KSFlowScope::Entered> entered;
        if (row.entered) entered.emplace(launches.front());
        if (row.noScopeEntered) entered.emplace(nullptr);
        std::shared_ptr<KSFlowScope> answered;
        std::string caller;  // the site the report names: the function's bare name, the file and the line
        if (row.otherThread) {
            platform::TaskEnvironment env;
            platform::DispatchQueue::global()->async([&] { answered = KSFlowScope::current(); });
            caller = "operator() (FlowScopeTests.cpp:" + std::to_string(__LINE__ - 1) + ")";
            env.runUntilIdle();
        } else {
            answered = KSFlowScope::current();
            caller = "TestBody (FlowScopeTests.cpp:" + std::to_string(__LINE__ - 1) + ")";
        }
        const auto reports = fallbacks.take();
        if (!row.reported) {
            EXPECT_TRUE(reports.empty()) << reports.front();
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], caller + " while " + std::to_string(row.open + row.ending) + " launches run");
        EXPECT_EQ(answered, launches.back()) << "the guess is still the newest open launch";
    }
}

TEST(FlowScopeCurrentTest, EachThreadEntersItsOwn) {
    auto launched = KSFlowScope::launch();
    auto other = std::make_shared<KSFlowScope>();
    KSFlowScope::Entered entered(other);
    std::shared_ptr<KSFlowScope> seenElsewhere;
    platform::TaskEnvironment env;
    platform::DispatchQueue::global()->async([&] { seenElsewhere = KSFlowScope::current(); });
    env.runUntilIdle();
    EXPECT_EQ(seenElsewhere, launched);
    EXPECT_EQ(KSFlowScope::current(), other);
}

// A bound callback runs only while its owner lives, its token is not cancelled and its scope is not closed.
TEST(BindTest, RunsOnlyWhileOwnerTokenAndScopeAllowIt) {
    struct Row {
        const char* name;
        bool ownerAlive;
        bool tokenCancelled;
        std::optional<Stage> scope;  // none: bound outside any scope
        bool scopeGone;
        bool runs;
    };
    const Row rows[] = {
        {"AllWell", true, false, Stage::Open, false, true},
        {"NoScope", true, false, std::nullopt, false, true},
        {"ScopeEnding", true, false, Stage::Ending, false, true},
        {"ScopeClosed", true, false, Stage::Closed, false, false},
        {"ScopeGone", true, false, Stage::Open, true, false},
        {"TokenCancelled", true, true, Stage::Open, false, false},
        {"OwnerGone", false, false, Stage::Open, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto owner = std::make_shared<int>(0);
        auto token = std::make_shared<KSCancelToken>();
        auto scope = row.scope ? std::make_shared<KSFlowScope>() : nullptr;
        std::function<void(int)> callback;
        {
            KSFlowScope::Entered entered(scope);
            callback = ks_bindWeak(owner, token, [](int& self, int value) { self = value; });
        }
        if (scope && *row.scope != Stage::Open) scope->endReads();
        if (scope && *row.scope == Stage::Closed) scope->close();
        if (row.tokenCancelled) token->cancel();
        if (row.scopeGone) scope.reset();
        std::weak_ptr<int> weakOwner = owner;
        auto kept = row.ownerAlive ? owner : nullptr;
        owner.reset();
        callback(7);
        if (auto alive = weakOwner.lock()) {
            EXPECT_EQ(*alive == 7, row.runs);
        } else {
            EXPECT_FALSE(row.runs);
        }
    }
}

// The callback runs entered in the scope it was bound in, whatever is current where it is called.
TEST(BindTest, RunsInTheScopeItWasBoundIn) {
    auto bound = std::make_shared<KSFlowScope>();
    auto elsewhere = std::make_shared<KSFlowScope>();
    std::vector<std::shared_ptr<KSFlowScope>> seen;
    std::function<void()> callback;
    std::function<void()> unscoped;
    {
        KSFlowScope::Entered entered(bound);
        callback = ks_bindScoped([&] { seen.push_back(KSFlowScope::current()); });
    }
    {
        KSFlowScope::Entered none(nullptr);
        unscoped = ks_bindScoped([&] { seen.push_back(KSFlowScope::current()); });
    }
    KSFlowScope::Entered entered(elsewhere);
    callback();
    unscoped();
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<KSFlowScope>>{bound, nullptr}));
    EXPECT_EQ(KSFlowScope::current(), elsewhere);
}

// Bound to an owner that says which launch it works for (a screen shown in a launch, a coordinator's
// ownFlowScope()), the callback runs in that launch, not in the one current where it was bound; an owner that does
// not say binds the current one.
TEST(BindTest, TakesTheOwnersLaunch) {
    struct Model {
        std::shared_ptr<KSFlowScope> scope;
        const std::shared_ptr<KSFlowScope>& ownFlowScope() const { return scope; }
    };
    auto owners = std::make_shared<KSFlowScope>();
    auto newest = std::make_shared<KSFlowScope>();
    auto screen = std::make_shared<platform::ViewController>();
    screen->setScreenOwner(owners);
    auto model = std::make_shared<Model>(Model{owners});
    auto sayless = std::make_shared<Model>(Model{nullptr});  // made in no launch: says nothing
    std::vector<std::shared_ptr<KSFlowScope>> seen;
    auto note = [&seen](auto&) { seen.push_back(KSFlowScope::current()); };
    std::vector<std::function<void()>> callbacks;
    {
        KSFlowScope::Entered entered(newest);  // what is current where they are bound
        callbacks.push_back(ks_bindWeak(screen, note));
        callbacks.push_back(ks_bindWeak(model, note));
        callbacks.push_back(ks_bindWeak(sayless, note));
    }
    for (auto& callback : callbacks) callback();
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<KSFlowScope>>{owners, owners, newest}));

    // The owner's launch closed: its callbacks no longer run, whatever else is open.
    owners->close();
    seen.clear();
    for (auto& callback : callbacks) callback();
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<KSFlowScope>>{newest}));
}

// The flow's end is announced on its own scope: watches of that scope run once, in order; watches of another
// scope, of one announced before or gone, and watches removed meanwhile do not. A watch recognises its scope by the
// object, so a later scope at the same address is another scope.
TEST(FlowScopeWillEndTest, AnnouncedToTheScopesOwnWatchesOnce) {
    auto ending = std::make_shared<KSFlowScope>();
    auto other = std::make_shared<KSFlowScope>();
    std::vector<std::string> heard;
    std::optional<KSFlowScope::WillEndWatch> third;
    KSFlowScope::WillEndWatch first(ending, [&] {
        heard.push_back("first");
        third.reset();  // removed while the end is announced: not run later in it
    });
    KSFlowScope::WillEndWatch ofAnother(other, [&] { heard.push_back("other"); });
    KSFlowScope::WillEndWatch second(ending, [&] { heard.push_back("second"); });
    third.emplace(ending, [&] { heard.push_back("third"); });
    {
        KSFlowScope::WillEndWatch removed(ending, [&] { heard.push_back("removed"); });
    }
    EXPECT_FALSE(ending->hasAnnouncedWillEnd());
    ending->announceWillEnd();
    ending->announceWillEnd();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(ending->hasAnnouncedWillEnd());
    EXPECT_NE(ending->number(), other->number());

    // Made after the announcement: never runs.
    KSFlowScope::WillEndWatch late(ending, [&] { heard.push_back("late"); });
    ending->announceWillEnd();
    EXPECT_EQ(heard.size(), 2u);

    // A watch whose scope has gone listens to no later scope.
    std::optional<KSFlowScope::WillEndWatch> orphan;
    {
        auto gone = std::make_shared<KSFlowScope>();
        orphan.emplace(gone, [&] { heard.push_back("orphan"); });
    }
    auto successor = std::make_shared<KSFlowScope>();  // may take the address of the one gone
    successor->announceWillEnd();
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
