/*
 * Keeps every recorded report in one list shared by the whole process and passes each new entry to
 * an optional hook. count and lastMessage scan that list, and an empty kind matches every entry.
 */
#include "platform/ui/UIReport.h"

namespace platform {
namespace {
// Function-local statics make the list and the hook exist on first use, whatever order static
// objects are initialised in.
std::vector<UIReport::Entry>& store() {
    static std::vector<UIReport::Entry> entries;
    return entries;
}
std::function<void(const UIReport::Entry&)>& hook() {
    static std::function<void(const UIReport::Entry&)> h;
    return h;
}
}  // namespace

void UIReport::record(const std::string& kind, const std::string& message) {
    store().push_back({kind, message});
    // The hook is copied before it is called, so a hook that calls setHook does not destroy the
    // function it is running.
    if (auto h = hook()) h(store().back());
}

const std::vector<UIReport::Entry>& UIReport::entries() { return store(); }

std::size_t UIReport::count(const std::string& kind) {
    std::size_t n = 0;
    for (const auto& e : store())
        if (kind.empty() || e.kind == kind) ++n;
    return n;
}

std::string UIReport::lastMessage(const std::string& kind) {
    for (auto it = store().rbegin(); it != store().rend(); ++it)
        if (kind.empty() || it->kind == kind) return it->message;
    return "";
}

void UIReport::reset() { store().clear(); }

void UIReport::setHook(std::function<void(const Entry&)> h) { hook() = std::move(h); }

}  // namespace platform
