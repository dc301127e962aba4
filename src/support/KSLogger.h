#pragma once
// The relay of the framework's log lines to the host's KSClientLogger. Lines are "LEVEL: function. text";
// VERBOSE lines never reach the host: only an in-process receiver (a test, a developer tracing a walk) takes
// them, and with none set a VERBOSE line is skipped before anything of it is formatted. Secrets (passwords, context ids, cookie values, Wi-Fi keys) are
// masked in every line before it reaches the host, in their JSON-escaped forms too.
//
//   KSLogDebug("Storing gateway type=%@", name);   // through the macros below, which add the function name
//   KSLogger::sharedInstance()->setClientLogger(hostLogger);   // held weakly
//   logger->addSecret(wifiKey);                                 // masked from now on
//   logger->setSecretsOfOwner(this, {contextID, cookieValue});  // replaces what `this` registered before
//   KSLogger::ScopedSecrets answer({idReadFromTheAnswer});       // masked while `answer` lives
//   logger->setVerboseLineReceiver([](const std::string& line) { ... });  // VERBOSE lines, in this process
//
// Traps:
// - Register a secret before the first line that may hold it (an answer's secrets before the answer is logged).
// - An owner's secrets stay masked until the owner replaces or clears them: a holder that goes away clears its
//   own (setSecretsOfOwner(this, {})), or they stay masked for the life of the process.
// - Masking a line costs one search per masked form; the forms are prepared when the secrets change, so a line
//   costs the same however many secrets were replaced before.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "support/KSFormat.h"
#include "support/KSHostProtocols.h"

namespace kestrune {

enum KSLogLevel : std::int64_t {
    KSLogLevelVerbose = 0,
    KSLogLevelDebug = 1,
    KSLogLevelInfo = 2,
    KSLogLevelError = 3,
};

class KSLogger {
public:
    static const std::shared_ptr<KSLogger>& sharedInstance();

    void logWithLevel(std::int64_t level, const char* functionDescription, const std::string& message);
    /// Whether a line of `level` would reach a host logger now, or for VERBOSE the verbose receiver (the macros
    /// skip formatting otherwise).
    bool wantsLevel(std::int64_t level) const;
    static std::string stringFromKSLogLevel(std::int64_t level);

    std::shared_ptr<KSClientLogger> clientLogger() const;
    void setClientLogger(const std::shared_ptr<KSClientLogger>& logger);

    /// Takes the VERBOSE lines ("VERBOSE: function. text", secrets masked) inside this process; the host's
    /// logger never gets them. Called on the thread that logs, which may be any. Null (the default) drops them.
    using VerboseLineReceiver = std::function<void(const std::string& line)>;
    void setVerboseLineReceiver(VerboseLineReceiver receiver);

    /// Masks `secret` in every later line (texts shorter than 3 characters are not masked: they would
    /// garble ordinary words). Adding a secret that is already masked changes nothing.
    void addSecret(const std::string& secret);
    void removeSecret(const std::string& secret);
    /// The secrets of one holder (say a connector's login context), replacing those the holder set before,
    /// which are masked no more. An empty list drops them all.
    void setSecretsOfOwner(const void* owner, std::vector<std::string> secrets);
    /// The line as it would reach the host, secrets masked.
    std::string maskSecrets(std::string line) const;
    /// How many texts each line is searched for: every masked secret in each of its forms.
    std::size_t maskedFormCount() const;
    /// The texts masked for one secret: itself and its JSON-escaped forms, once (inside a JSON dump) and twice
    /// (inside a JSON text that is itself a JSON string), with "/" escaped as "\/" or left as it is.
    static std::vector<std::string> maskedFormsOfSecret(const std::string& secret);

    /// Secrets masked while the object lives (the secrets of an answer while it is being logged).
    class ScopedSecrets {
    public:
        explicit ScopedSecrets(std::vector<std::string> secrets);
        ~ScopedSecrets();
        ScopedSecrets(const ScopedSecrets&) = delete;
        ScopedSecrets& operator=(const ScopedSecrets&) = delete;
    };

    /// The short name of a function from its compiler signature: "KSClient::cancelWLANSetup".
    static std::string functionName(const char* prettyFunction);

private:
    void rebuildMaskedForms();  // with mutex_ held

    mutable std::mutex mutex_;
    std::weak_ptr<KSClientLogger> clientLogger_;
    /// False while no host logger is set: the macros then skip a line without taking the lock.
    std::atomic<bool> mayHaveClientLogger_{false};
    std::shared_ptr<const VerboseLineReceiver> verboseReceiver_;
    /// False while no verbose receiver is set: a VERBOSE line then costs one load.
    std::atomic<bool> mayHaveVerboseReceiver_{false};
    std::set<std::string> secrets_;
    std::map<const void*, std::vector<std::string>> ownedSecrets_;
    /// Every form of every secret, longest first; replaced as a whole when the secrets change.
    std::shared_ptr<const std::vector<std::string>> maskedForms_ = std::make_shared<const std::vector<std::string>>();
};

}  // namespace kestrune

#define KS_LOG_AT(level, ...)                                                                               \
    do {                                                                                                    \
        const auto& ksLogger = ::kestrune::KSLogger::sharedInstance();                                      \
        if (ksLogger->wantsLevel(level)) {                                                                  \
            ksLogger->logWithLevel(level, ::kestrune::KSLogger::functionName(__PRETTY_FUNCTION__).c_str(), \
                                   ::kestrune::KSFormat(__VA_ARGS__));                                      \
        }                                                                                                   \
    } while (false)
#define KSLogVerbose(...) KS_LOG_AT(::kestrune::KSLogLevelVerbose, __VA_ARGS__)
#define KSLogDebug(...) KS_LOG_AT(::kestrune::KSLogLevelDebug, __VA_ARGS__)
#define KSLogInfo(...) KS_LOG_AT(::kestrune::KSLogLevelInfo, __VA_ARGS__)
#define KSLogError(...) KS_LOG_AT(::kestrune::KSLogLevelError, __VA_ARGS__)
