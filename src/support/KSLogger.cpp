#include "support/KSLogger.h"

#include <algorithm>
#include <vector>

namespace kestrune {

std::shared_ptr<KSLogger> KSLogger::sharedInstance() {
    static std::once_flag once;
    static std::shared_ptr<KSLogger>* instance = nullptr;
    std::call_once(once, [] { instance = new std::shared_ptr<KSLogger>(std::make_shared<KSLogger>()); });
    return *instance;
}

std::string KSLogger::stringFromKSLogLevel(std::int64_t level) {
    switch (level) {
        case KSLogLevelVerbose:
            return "VERBOSE";
        case KSLogLevelDebug:
            return "DEBUG";
        case KSLogLevelInfo:
            return "INFO";
        case KSLogLevelError:
            return "ERROR";
        default:
            return "UNKNOWN";
    }
}

void KSLogger::logWithLevel(std::int64_t level, const char* functionDescription, const std::string& message) {
    if (level < KSLogLevelDebug || level > KSLogLevelError) return;
    auto logger = clientLogger();
    if (!logger) return;
    std::string line = KSFormat("%@: %s. %@", stringFromKSLogLevel(level),
                                functionDescription ? functionDescription : "", message);
    line = maskSecrets(std::move(line));
    switch (level) {
        case KSLogLevelDebug:
            logger->ks_logDebug(line);
            break;
        case KSLogLevelInfo:
            logger->ks_logInfo(line);
            break;
        case KSLogLevelError:
            logger->ks_logError(line);
            break;
        default:
            break;
    }
}

bool KSLogger::wantsLevel(std::int64_t level) const {
    if (level < KSLogLevelDebug || level > KSLogLevelError) return false;
    std::lock_guard lock(mutex_);
    return !clientLogger_.expired();
}

std::shared_ptr<KSClientLogger> KSLogger::clientLogger() const {
    std::lock_guard lock(mutex_);
    return clientLogger_.lock();
}

void KSLogger::setClientLogger(const std::shared_ptr<KSClientLogger>& logger) {
    std::lock_guard lock(mutex_);
    clientLogger_ = logger;
}

void KSLogger::addSecret(const std::string& secret) {
    if (secret.size() < 3) return;
    std::lock_guard lock(mutex_);
    secrets_.insert(secret);
}

void KSLogger::removeSecret(const std::string& secret) {
    std::lock_guard lock(mutex_);
    auto found = secrets_.find(secret);
    if (found != secrets_.end()) secrets_.erase(found);
}

std::string KSLogger::maskSecrets(std::string line) const {
    std::lock_guard lock(mutex_);
    // Longest first, so a secret that contains another is masked whole.
    std::vector<const std::string*> ordered;
    for (const auto& s : secrets_) ordered.push_back(&s);
    std::sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->size() > b->size(); });
    for (const auto* secret : ordered) {
        size_t at = 0;
        while ((at = line.find(*secret, at)) != std::string::npos) {
            line.replace(at, secret->size(), "********");
            at += 8;
        }
    }
    return line;
}

std::string KSLogger::functionName(const char* prettyFunction) {
    // "void kestrune::KSClient::cancelWLANSetup()" -> "KSClient::cancelWLANSetup"
    std::string s = prettyFunction ? prettyFunction : "";
    const auto paren = s.find('(');
    if (paren != std::string::npos) s.resize(paren);
    const auto space = s.rfind(' ');
    if (space != std::string::npos) s.erase(0, space + 1);
    constexpr std::string_view ns = "kestrune::";
    if (s.rfind(ns, 0) == 0) s.erase(0, ns.size());
    return s;
}

}  // namespace kestrune
