#pragma once
// The relay of the framework's log lines to the host's KSClientLogger. Lines are "LEVEL: function. text";
// VERBOSE lines never leave the framework. Secrets registered with addSecret (passwords, context ids, cookie
// values, Wi-Fi keys) are masked in every line before it reaches the host.
//
//   KSLogDebug("Storing gateway type=%@", name);   // through the macros below, which add the function name
//   KSLogger::sharedInstance()->setClientLogger(hostLogger);   // held weakly
#include <memory>
#include <mutex>
#include <set>
#include <string>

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
    static std::shared_ptr<KSLogger> sharedInstance();

    void logWithLevel(std::int64_t level, const char* functionDescription, const std::string& message);
    /// Whether a line of `level` would reach a host logger now (the macros skip formatting otherwise).
    bool wantsLevel(std::int64_t level) const;
    static std::string stringFromKSLogLevel(std::int64_t level);

    std::shared_ptr<KSClientLogger> clientLogger() const;
    void setClientLogger(const std::shared_ptr<KSClientLogger>& logger);

    /// Masks `secret` in every later line (texts shorter than 3 characters are not masked: they would
    /// garble ordinary words).
    void addSecret(const std::string& secret);
    void removeSecret(const std::string& secret);
    /// The line as it would reach the host, secrets masked.
    std::string maskSecrets(std::string line) const;

    /// The short name of a function from its compiler signature: "KSClient::cancelWLANSetup".
    static std::string functionName(const char* prettyFunction);

private:
    mutable std::mutex mutex_;
    std::weak_ptr<KSClientLogger> clientLogger_;
    std::multiset<std::string> secrets_;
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
#define KSLogVerbose(...) \
    do {                  \
    } while (false)
#define KSLogDebug(...) KS_LOG_AT(::kestrune::KSLogLevelDebug, __VA_ARGS__)
#define KSLogInfo(...) KS_LOG_AT(::kestrune::KSLogLevelInfo, __VA_ARGS__)
#define KSLogError(...) KS_LOG_AT(::kestrune::KSLogLevelError, __VA_ARGS__)
