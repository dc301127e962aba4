/*
 * Formats log lines, masks registered secrets in them, and hands them to a weakly held host
 * logger, or, for the verbose level only, to an in-process receiver. Secrets come from a global
 * set and from per-owner lists that ScopedSecrets installs and clears. Any change rebuilds one
 * longest-first list of every masked form, published as an immutable vector so maskSecrets scans
 * it without holding the lock. Atomic flags let logWithLevel and wantsLevel return early without
 * locking when nothing was set.
 */
#include "support/KSLogger.h"

#include <algorithm>
#include <vector>

namespace kestrune {

const std::shared_ptr<KSLogger>& KSLogger::sharedInstance() {
    // Lives for the process (never destroyed, so late lines at exit find it).
    static const auto* instance = new std::shared_ptr<KSLogger>(std::make_shared<KSLogger>());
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
    if (level == KSLogLevelVerbose) {
        // Never to the host; only to the in-process receiver, when there is one.
        if (!mayHaveVerboseReceiver_.load(std::memory_order_acquire)) return;
        std::shared_ptr<const VerboseLineReceiver> receiver;
        {
            std::lock_guard lock(mutex_);
            receiver = verboseReceiver_;
        }
        if (!receiver) return;
        (*receiver)(maskSecrets(KSFormat("%@: %s. %@", stringFromKSLogLevel(level),
                                         functionDescription ? functionDescription : "", message)));
        return;
    }
    // Levels outside Debug to Error, including unknown values, are dropped here.
    if (level < KSLogLevelDebug || level > KSLogLevelError) return;
    auto logger = clientLogger();
    if (!logger) return;
    std::string line = KSFormat("%@: %s. %@", stringFromKSLogLevel(level),
                                functionDescription ? functionDescription : "", message);
    // Masking runs on the whole formatted line, so a secret in the function description and one in
    // the message are both caught.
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
    if (level == KSLogLevelVerbose) {
        if (!mayHaveVerboseReceiver_.load(std::memory_order_acquire)) return false;
        std::lock_guard lock(mutex_);
        return verboseReceiver_ != nullptr;
    }
    if (level < KSLogLevelDebug || level > KSLogLevelError) return false;
    // The flag stays set after the host releases its logger; the expiry check under the lock
    // catches that case.
    if (!mayHaveClientLogger_.load(std::memory_order_acquire)) return false;
    std::lock_guard lock(mutex_);
    return !clientLogger_.expired();
}

void KSLogger::setVerboseLineReceiver(VerboseLineReceiver receiver) {
    std::lock_guard lock(mutex_);
    verboseReceiver_ = receiver ? std::make_shared<const VerboseLineReceiver>(std::move(receiver)) : nullptr;
    mayHaveVerboseReceiver_.store(verboseReceiver_ != nullptr, std::memory_order_release);
}

std::shared_ptr<KSClientLogger> KSLogger::clientLogger() const {
    std::lock_guard lock(mutex_);
    return clientLogger_.lock();
}

void KSLogger::setClientLogger(const std::shared_ptr<KSClientLogger>& logger) {
    std::lock_guard lock(mutex_);
    clientLogger_ = logger;
    mayHaveClientLogger_.store(logger != nullptr, std::memory_order_release);
}

namespace {

constexpr std::size_t kShortestSecret = 3;

// `text` as it stands between the quotes of a JSON string.
std::string jsonEscaped(const std::string& text, bool escapeSlash) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '/':
                out += escapeSlash ? "\\/" : "/";
                break;
            default:
                if (u < 0x20) {
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> KSLogger::maskedFormsOfSecret(const std::string& secret) {
    // The forms are the raw secret, the secret escaped once with and without "\/", and each of
    // those escaped again both ways, which covers a secret logged inside JSON or inside JSON
    // nested in a JSON string. The set folds equal forms: "abc" yields one form, while a"b/c
    // yields seven.
    std::set<std::string> forms{secret};
    for (const bool innerSlash : {false, true}) {
        const std::string once = jsonEscaped(secret, innerSlash);
        forms.insert(once);
        for (const bool outerSlash : {false, true}) forms.insert(jsonEscaped(once, outerSlash));
    }
    return {forms.begin(), forms.end()};
}

void KSLogger::addSecret(const std::string& secret) {
    // Secrets shorter than 3 characters are ignored; "ab" is never masked.
    if (secret.size() < kShortestSecret) return;
    std::lock_guard lock(mutex_);
    if (secrets_.insert(secret).second) rebuildMaskedForms();
}

void KSLogger::removeSecret(const std::string& secret) {
    std::lock_guard lock(mutex_);
    if (secrets_.erase(secret) != 0) rebuildMaskedForms();
}

void KSLogger::setSecretsOfOwner(const void* owner, std::vector<std::string> secrets) {
    // Short secrets are dropped first, so a list of only short ones counts as empty and removes
    // the owner.
    secrets.erase(std::remove_if(secrets.begin(), secrets.end(),
                                 [](const std::string& s) { return s.size() < kShortestSecret; }),
                  secrets.end());
    std::lock_guard lock(mutex_);
    auto found = ownedSecrets_.find(owner);
    if (secrets.empty()) {
        if (found == ownedSecrets_.end()) return;
        ownedSecrets_.erase(found);
    } else {
        if (found != ownedSecrets_.end() && found->second == secrets) return;
        ownedSecrets_[owner] = std::move(secrets);
    }
    rebuildMaskedForms();
}

// Called only with mutex_ held, by addSecret, removeSecret and setSecretsOfOwner. Because the list
// is rebuilt from the union, a secret held both globally and by an owner, or by two owners, stays
// masked until every holder drops it.
void KSLogger::rebuildMaskedForms() {
    std::set<std::string> unique;
    const auto addForms = [&unique](const std::string& secret) {
        for (auto& form : maskedFormsOfSecret(secret)) unique.insert(std::move(form));
    };
    for (const auto& secret : secrets_) addForms(secret);
    for (const auto& [owner, secrets] : ownedSecrets_) {
        for (const auto& secret : secrets) addForms(secret);
    }
    std::vector<std::string> forms(unique.begin(), unique.end());
    // Longest first, so a secret that contains another is masked whole.
    std::stable_sort(forms.begin(), forms.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    // A new vector replaces the old pointer instead of being changed in place, so a maskSecrets
    // that copied the old pointer keeps scanning a consistent list.
    maskedForms_ = std::make_shared<const std::vector<std::string>>(std::move(forms));
}

std::size_t KSLogger::maskedFormCount() const {
    std::lock_guard lock(mutex_);
    return maskedForms_->size();
}

std::string KSLogger::maskSecrets(std::string line) const {
    std::shared_ptr<const std::vector<std::string>> forms;
    {
        std::lock_guard lock(mutex_);
        forms = maskedForms_;
    }
    for (const auto& secret : *forms) {
        size_t at = 0;
        while ((at = line.find(secret, at)) != std::string::npos) {
            // Advancing past the eight asterisks keeps the mask itself from being searched again.
            // Example: with forms "abcdef" and "abcd" on "x abcdef", the longer one is replaced
            // first, leaving no "abcd" to mask.
            line.replace(at, secret.size(), "********");
            at += 8;
        }
    }
    return line;
}

KSLogger::ScopedSecrets::ScopedSecrets(std::vector<std::string> secrets) {
    // The ScopedSecrets address is the owner key, so each guard's secrets are added and removed
    // independently.
    KSLogger::sharedInstance()->setSecretsOfOwner(this, std::move(secrets));
}

// Passing an empty list erases this owner's entry and rebuilds the list without its secrets.
KSLogger::ScopedSecrets::~ScopedSecrets() { KSLogger::sharedInstance()->setSecretsOfOwner(this, {}); }

std::string KSLogger::functionName(const char* prettyFunction) {
    // "void kestrune::KSClient::cancelWLANSetup()" -> "KSClient::cancelWLANSetup"
    std::string s = prettyFunction ? prettyFunction : "";
    // clang names an anonymous namespace "(anonymous namespace)", whose parenthesis is not the parameter list's.
    for (const std::string_view anonymous : {"(anonymous namespace)::", "{anonymous}::"}) {
        for (auto at = s.find(anonymous); at != std::string::npos; at = s.find(anonymous))
            s.erase(at, anonymous.size());
    }
    const auto paren = s.find('(');
    if (paren != std::string::npos) s.resize(paren);
    // The last space before the cut ends any return type, so "unsigned long kestrune::f" becomes
    // "kestrune::f".
    const auto space = s.rfind(' ');
    if (space != std::string::npos) s.erase(0, space + 1);
    constexpr std::string_view ns = "kestrune::";
    // Only a leading "kestrune::" is removed; "kestrune::detail::formatWith" becomes
    // "detail::formatWith".
    if (s.rfind(ns, 0) == 0) s.erase(0, ns.size());
    return s;
}

}  // namespace kestrune
