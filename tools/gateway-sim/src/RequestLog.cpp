/*
 * Stores appended requests in arrival order behind one mutex. snapshot returns a copy, so callers
 * inspect it without holding the lock. A logged request's headers are looked up by name without
 * regard to letter case.
 */
#include "gatewaysim/RequestLog.h"

#include <algorithm>
#include <cctype>

namespace gatewaysim {
namespace {

// Lengths must match first, then each byte is compared after std::tolower, so "Content-Type"
// matches "content-type".
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The first matching header wins. An absent header gives an empty string, and hasHeader tells that
// apart from an empty value.
std::string LoggedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) return value;
    }
    return {};
}

bool LoggedRequest::hasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return sameName(h.first, name); });
}

void RequestLog::append(LoggedRequest request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
}

std::vector<LoggedRequest> RequestLog::snapshot() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t RequestLog::size() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

}  // namespace gatewaysim
