#pragma once
// One launched flow as the gateway pipeline sees it: the scope of everything the flow starts (its requests, its
// service jobs, its waits and timers, its analytics), and the ledger of the requests it has on their way. The
// client makes one scope per launch and ends it with the flow; ending a scope acts on that scope alone, so a flow
// launched over another and ended leaves the older flow's requests, waits and analytics as they were.
//
//   auto scope = KSFlowScope::launch();               // the client, at launch: open, the newest launched scope
//   {
//       KSFlowScope::Entered entered(scope);          // what starts here belongs to `scope`
//       root->start();
//   }
//   ...                                               // the flow ends:
//   scope->endReads();                                // reads cancelled and refused, confirmed changes still go
//   scope->performWhenRequestsEnd([scope] {           // once its changes have answered (at once when none)
//       scope->close();                               // everything refused from now on
//       tellTheHost();
//   });
//
// States: Open (everything admitted) -> Ending (reads refused, and those admitted are cancelled, queued or in
// flight; changes the user confirmed, KSRequest::isWrite, are admitted and let finish) -> Closed (everything
// refused: a refused request answers Cancelled without being sent). A scope never opens again.
//
// Which scope a thing belongs to:
// - A request: the scope set on it (KSRequest::setFlowScope; a service job sets its own on the requests it
//   runs), else current() when it is performed. A host query (KSRequest::setHostQuery) belongs to none. A request
//   of no scope is admitted without a ledger, as when no flow was ever launched (tools, services used alone).
// - A service job: current() when it is made (KSAsyncOperation), kept for its whole run; a job that will send a
//   change counts on its scope from when it is queued (beginWrite/endWrite), so the scope's end waits for it.
// - A screen: the scope is the screen's owner (platform::ScreenOwner): the client sets it on what the launch's root
//   presenter pushes, and every screen they present or hold inherits it. The toolkit enters it around every touch
//   and life-cycle call it delivers to the screen, so what a screen starts (a tap, will appear, a question's answer)
//   belongs to the launch that made the screen, whichever launch is newest. ofScreen() answers it.
// - A callback bound with ks_bindWeak (KSBind.h) runs entered in its owner's scope (a screen's, a coordinator's or
//   a model's own), else in the scope current when it was bound: that is how waits, timers and job completions
//   carry their flow's scope. A request's completion runs entered in the scope that admitted it.
// - current(): the scope entered on this thread (innermost Entered). Where something runs on behalf of an owner
//   (a screen's call, a bound callback, a request's or job's completion, a presenter's completion, the teardown)
//   that is the owner's scope, and current() guesses nothing. Only where nothing is entered does it fall back: to
//   the newest launched scope still open, else the newest launched scope still alive (ended: late requests and
//   reports of a lone flow that has ended are refused), else none.
// - The fallback is a guess, right only while at most one launch runs (a launch runs until its scope is closed: an
//   ending launch still sends its confirmed changes). Where it may still be reached, and why that is safe:
//   the launch call itself, up to the moment it enters the scope it has just launched (before that scope is
//   registered, another launch is the only one that may run; nothing of the new flow is made before it enters);
//   the host's own queries, which the client enters in "no scope" (they belong to no flow, and never reach it);
//   and code that runs where no flow was launched or only one runs (tools, services used alone, a lone flow's late
//   answers). Flow code never relies on it: it runs entered in its owner's scope or binds its owner (a screen, a
//   coordinator's or model's ownFlowScope(), a job's or request's scope, a wait's or confirmed change's maker), so
//   it takes the scope where it is made, entered there. A fallback while two or more launches run is a
//   programming error: it still answers the newest open scope, logs an ERROR line naming the caller (`site`,
//   filled in where current() is called; the helpers that call it for their callers pass their callers' on) and
//   runs the fallback trap (setFallbackTrap), with which every test fails the test that caused it.
//
// Identity: a scope is recognised by the object itself (its will-end watches live on it) or by number(), which no
// other scope of the process ever has; never by its address, which a later scope may reuse.
//
// The flow's end is announced on the scope (announceWillEnd, by the teardown, first of all): a WillEndWatch made on
// it runs its block then, once, on the main thread. Whatever holds a change the user confirmed but has not sent yet
// sends it there. A watch on a scope that is gone or has already announced its end never runs.
//
// Traps:
// - The registry of launched scopes holds them weakly: the client keeps each scope alive while its flow may still
//   act (and the newest one always). A scope nobody holds is gone from current() and from every binding.
// - Entered(nullptr) enters "no scope" on purpose (the host's own queries): current() is null inside it.
// - performWhenRequestsEnd runs its block on the main thread; admit and the write count may be used anywhere.
// - close() without waiting for performWhenRequestsEnd cancels the reads left but not the changes in flight.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include "support/KSCallSite.h"
#include <string>
#include <vector>

#include "platform/ui/ScreenOwner.h"

namespace platform {
class ViewController;
}  // namespace platform

namespace kestrune {

class KSRequest;

class KSFlowScope : public platform::ScreenOwner, public std::enable_shared_from_this<KSFlowScope> {
public:
    enum class State { Open, Ending, Closed };

    /// A scope of its own, not registered: current() never answers it unless it is entered. For tests and tools.
    KSFlowScope();
    ~KSFlowScope();
    KSFlowScope(const KSFlowScope&) = delete;
    KSFlowScope& operator=(const KSFlowScope&) = delete;

    /// A new open scope, registered as the newest launched one.
    static std::shared_ptr<KSFlowScope> launch();
    /// The scope what starts now on this thread belongs to; null when none. `site` is the caller, named in the
    /// report of a fallback while launches overlap.
    static std::shared_ptr<KSFlowScope> current(KSCallSite site = KSCallSite::current());
    /// Runs (besides the ERROR line) when current() falls back while two or more launches run, with the caller
    /// ("KSConfirmedChange (KSConfirmedChange.cpp:8)": the bare name of its function, see KSCallSite) and the
    /// number of launches running. Any thread; null removes it. The tests install one that fails the running test.
    using FallbackTrap = std::function<void(const std::string& site, std::size_t launchesRunning)>;
    static void setFallbackTrap(FallbackTrap trap);

    /// Enters a scope on this thread for its own lifetime (nestable; leave in reverse order).
    class Entered {
    public:
        explicit Entered(std::shared_ptr<KSFlowScope> scope);
        ~Entered();
        Entered(const Entered&) = delete;
        Entered& operator=(const Entered&) = delete;
    };

    /// The scope `screen` belongs to (its owner, or its parent's); null for none (a screen of the host's, or one
    /// not shown yet).
    static std::shared_ptr<KSFlowScope> ofScreen(const platform::ViewController* screen);
    /// Runs a call the toolkit delivers to a screen of this scope entered in it.
    void deliver(const std::function<void()>& call) override;

    State state() const;
    bool isOpen() const { return state() == State::Open; }
    bool isClosed() const { return state() == State::Closed; }
    /// This scope's number: no other scope of the process has it (scopes are counted from 1).
    std::uint64_t number() const { return number_; }
    /// "scope N" (N counts the scopes made in the process), for log lines.
    std::string description() const;

    /// Runs `block` (on the main thread) when the scope's flow begins to end, once; removed with the watch. Holds
    /// the scope weakly.
    class WillEndWatch {
    public:
        WillEndWatch(const std::shared_ptr<KSFlowScope>& scope, std::function<void()> block);
        ~WillEndWatch();
        WillEndWatch(const WillEndWatch&) = delete;
        WillEndWatch& operator=(const WillEndWatch&) = delete;

    private:
        struct Entry;
        std::weak_ptr<KSFlowScope> scope_;
        std::shared_ptr<Entry> entry_;
        friend class KSFlowScope;
    };
    /// The flow begins to end: runs the watches made on this scope (once; later calls do nothing). Main thread.
    void announceWillEnd();
    /// Whether announceWillEnd() has begun: the flow is ending.
    bool hasAnnouncedWillEnd() const;

    /// Takes a request in (false, and nothing kept, while the scope refuses it).
    bool admit(const std::shared_ptr<KSRequest>& request);
    /// A request taken in has answered (its completion has run).
    void requestDidAnswer(const KSRequest* request);
    /// A job that will send a change was queued: the scope's end waits for its endWrite(). False, and nothing
    /// counted, once the scope is closed.
    bool beginWrite();
    void endWrite();

    /// Open -> Ending: cancels every read taken in (queued or in flight) and refuses later ones.
    void endReads();
    /// Runs `block` on the main thread once every request taken in has answered and every write job counted has
    /// ended: at once (on the caller's thread) when none is left.
    void performWhenRequestsEnd(std::function<void()> block);
    /// -> Closed: cancels the reads left and refuses everything from now on.
    void close();

    /// Requests taken in that have not answered yet, and write jobs counted (for tests and log lines).
    std::size_t requestsOnTheirWay() const;

private:
    static void reportFallback(const KSCallSite& site, std::size_t launchesRunning);

    struct Admitted {
        std::weak_ptr<KSRequest> request;
        const KSRequest* identity;
        bool write;
    };
    bool somethingLeftLocked() const;
    std::vector<std::function<void()>> takeWaitersLocked();

    const std::uint64_t number_;
    mutable std::mutex mutex_;
    State state_ = State::Open;
    std::vector<Admitted> admitted_;  // taken in and not answered yet
    int writeJobs_ = 0;               // queued jobs that will send a change
    std::vector<std::function<void()>> waiters_;
    std::vector<std::shared_ptr<WillEndWatch::Entry>> willEndWatches_;
    bool willEndAnnounced_ = false;
};

}  // namespace kestrune
