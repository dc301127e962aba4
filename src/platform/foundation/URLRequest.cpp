/*
 * Stores the header fields of requests and responses and builds the URL-domain errors. Header
 * fields are an ordered vector of (name, value) pairs searched one by one, with names compared by
 * ASCII case only, so the first field whose name matches is the one read, replaced or extended. A
 * request edits its fields in place. A response keeps the lines as received and, once in its
 * constructor, builds a joined list with one entry per name, which lookups and descriptions use.
 */
#include "platform/foundation/URLRequest.h"

namespace platform {
namespace {

// Folds only ASCII A–Z; every other byte, UTF-8 ones included, is compared as it is.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Returns the first field whose name matches in any case, or end(); the const overload below does
// the same for read-only lookups.
HTTPHeaderFields::iterator findField(HTTPHeaderFields& fields, std::string_view name) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (equalsIgnoringCase(it->first, name)) return it;
    }
    return fields.end();
}

HTTPHeaderFields::const_iterator findField(const HTTPHeaderFields& fields, std::string_view name) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (equalsIgnoringCase(it->first, name)) return it;
    }
    return fields.end();
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Strings of different lengths can never match byte for byte, so the loop is skipped for them.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// --- URLRequest ---

std::optional<std::string> URLRequest::valueForHTTPHeaderField(std::string_view field) const {
    auto found = findField(headers_, field);
    if (found == headers_.end()) return std::nullopt;
    return found->second;
}

void URLRequest::setValueForHTTPHeaderField(std::optional<std::string> value, const std::string& field) {
    auto found = findField(headers_, field);
    if (!value) {
        // Only the first matching field is removed; removing a field that is not set does nothing.
        if (found != headers_.end()) headers_.erase(found);
        return;
    }
    if (found != headers_.end()) {
        // Replacing keeps the field's position and its name as first written: setting
        // "content-type" over "Content-Type" leaves the name "Content-Type".
        found->second = std::move(*value);
    } else {
        headers_.emplace_back(field, std::move(*value));
    }
}

void URLRequest::addValueForHTTPHeaderField(const std::string& value, const std::string& field) {
    auto found = findField(headers_, field);
    if (found != headers_.end()) {
        // Joins like a repeated header line: "a", then adding "b", gives "a, b".
        found->second += ", " + value;
    } else {
        headers_.emplace_back(field, value);
    }
}

// --- responses ---

std::string URLResponse::description() const {
    return "<URLResponse> { URL: " + (url_ ? url_->absoluteString() : std::string("(null)")) + " }";
}

HTTPURLResponse::HTTPURLResponse(std::optional<URL> url, int statusCode, HTTPHeaderFields fields, std::string httpVersion)
    : URLResponse(std::move(url)), statusCode_(statusCode), httpVersion_(std::move(httpVersion)), raw_(std::move(fields)) {
    // Folds repeated names in first-seen order, keeping the first spelling: "Set-Cookie: a=1" then
    // "set-cookie: b=2" give one entry "Set-Cookie" = "a=1, b=2", while raw_ keeps both lines.
    for (const auto& [name, value] : raw_) {
        auto found = findField(joined_, name);
        if (found == joined_.end()) {
            joined_.emplace_back(name, value);
        } else {
            found->second += ", " + value;
        }
    }
}

std::optional<std::string> HTTPURLResponse::valueForHTTPHeaderField(std::string_view field) const {
    // Searches the joined list, so a repeated field answers with all its values.
    auto found = findField(joined_, field);
    if (found == joined_.end()) return std::nullopt;
    return found->second;
}

std::string HTTPURLResponse::description() const {
    std::string text = "<HTTPURLResponse> { URL: " + (url() ? url()->absoluteString() : std::string("(null)")) +
                       " } { Status Code: " + std::to_string(statusCode_) + ", Headers {";
    // Puts a space before the first field and "; " before each later one; with no fields the text
    // ends "Headers { } }".
    for (size_t i = 0; i < joined_.size(); ++i) {
        text += (i == 0 ? " " : "; ") + joined_[i].first + " = " + joined_[i].second;
    }
    return text + " } }";
}

// --- errors ---

URLError URLError::make(std::int64_t code) {
    // Codes the switch does not name, kURLErrorUnknown among them, keep this generic text; the
    // domain is kURLErrorDomain for every code.
    const char* text = "An unknown error occurred.";
    switch (code) {
    case kURLErrorCancelled: text = "The request was cancelled."; break;
    case kURLErrorBadURL: text = "The URL is not valid."; break;
    case kURLErrorTimedOut: text = "The request timed out."; break;
    case kURLErrorUnsupportedURL: text = "The URL's scheme is not supported."; break;
    case kURLErrorCannotFindHost: text = "No server with this host name could be found."; break;
    case kURLErrorCannotConnectToHost: text = "The server could not be reached."; break;
    case kURLErrorNetworkConnectionLost: text = "The network connection was lost."; break;
    case kURLErrorNotConnectedToInternet: text = "There is no connection to the Internet."; break;
    case kURLErrorBadServerResponse: text = "The server's answer could not be understood."; break;
    default: break;
    }
    return URLError{kURLErrorDomain, code, text};
}

}  // namespace platform
