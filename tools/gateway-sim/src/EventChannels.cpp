#include "EventChannels.h"

#include <string>

namespace gatewaysim {
namespace {

constexpr double kDefaultLongPollSeconds = 10.0;

std::string text(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// "0", "1001" or a number: the channel id, or -1 when it is neither.
std::int64_t channelIdOf(const nlohmann::json& parameters) {
    auto found = parameters.find("channelid");
    if (found == parameters.end()) return -1;
    if (found->is_number_integer()) return found->get<std::int64_t>();
    if (!found->is_string()) return -1;
    const std::string s = found->get<std::string>();
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 18) return -1;
    return std::stoll(s);
}

}  // namespace

EventChannels::EventChannels(HomeState& home) : home_(home) {}

EventChannels::~EventChannels() { shutdown(); }

void EventChannels::install(CallRouter& services) {
    std::weak_ptr<EventChannels> weak = shared_from_this();
    services.add("eventmanager:get_events", [weak](const GatewayCall& call) {
        auto self = weak.lock();
        if (!self) return GatewayAnswer::error(200, errorcode::kNotFound, "Object or method not found", call.name);
        return self->getEvents(call);
    });
}

double EventChannels::longPollSeconds() const {
    const auto section = home_.section("events");
    if (section.is_object()) {
        auto found = section.find("longPollSeconds");
        if (found != section.end() && found->is_number()) return found->get<double>();
    }
    return kDefaultLongPollSeconds;
}

bool EventChannels::timelineReplays() const {
    const auto section = home_.section("events");
    if (!section.is_object()) return false;
    auto found = section.find("pairingTimelineReplays");
    return found != section.end() && found->is_boolean() && found->get<bool>();
}

bool EventChannels::subscribed(const Channel& channel, const std::string& service, const std::string& event) const {
    for (const auto& s : channel.subscriptions) {
        if (text(s, "service") == service && (event.empty() || text(s, "event") == event)) return true;
    }
    return false;
}

GatewayAnswer EventChannels::getEvents(const GatewayCall& call) {
    const std::int64_t id = channelIdOf(call.parameters);
    if (id < 0) {
        return GatewayAnswer::error(200, errorcode::kInvalidParameter, "Invalid parameter", "channelid");
    }
    if (id == 0) {
        std::int64_t opened = 0;
        bool startTimeline = false;
        {
            std::lock_guard lock(mutex_);
            opened = ++lastChannel_;
            Channel channel;
            auto subscriptions = call.parameters.find("events");
            if (subscriptions != call.parameters.end() && subscriptions->is_array()) channel.subscriptions = *subscriptions;
            startTimeline = subscribed(channel, "SAHPairing", "") && (!timelineStarted_ || timelineReplays());
            channels_.emplace(opened, std::move(channel));
        }
        if (startTimeline) startPairingTimeline();
        return GatewayAnswer::ok({{"channelid", opened}, {"events", nlohmann::json::array()}});
    }

    auto take = [this, id](bool* known) {
        std::lock_guard lock(mutex_);
        auto found = channels_.find(id);
        *known = found != channels_.end();
        std::vector<nlohmann::json> events;
        if (*known) events.swap(found->second.pending);
        return events;
    };
    bool known = false;
    auto events = take(&known);
    if (!known) return GatewayAnswer::error(200, errorcode::kNotFound, "Channel not found", std::to_string(id));
    if (events.empty() && call.holdReleasable) {
        const auto end = call.holdReleasable(longPollSeconds(), [this, id](std::function<void()> release) {
            std::unique_lock lock(mutex_);
            auto found = channels_.find(id);
            if (found == channels_.end() || !found->second.pending.empty()) {
                lock.unlock();
                release();  // an event came while the hold was being set up
                return;
            }
            found->second.waiters.push_back(std::move(release));
        });
        // The reader gave up: what came meanwhile stays queued for the channel's next read.
        if (end == HoldEnd::ClientGone) return GatewayAnswer::dropped();
        events = take(&known);
        if (!known) return GatewayAnswer::error(200, errorcode::kNotFound, "Channel not found", std::to_string(id));
    }
    nlohmann::json list = nlohmann::json::array();
    for (auto& e : events) list.push_back(std::move(e));
    return GatewayAnswer::ok({{"channelid", id}, {"events", std::move(list)}});
}

void EventChannels::queue(const nlohmann::json& event, std::vector<std::function<void()>>& wake) {
    const auto data = event.is_object() && event.contains("data") ? event["data"] : nlohmann::json();
    const std::string handler = text(data, "handler");
    const std::string reason = data.is_object() ? text(data.value("object", nlohmann::json::object()), "reason") : "";
    for (auto& [id, channel] : channels_) {
        if (!subscribed(channel, handler, reason)) continue;
        channel.pending.push_back(event);
        for (auto& w : channel.waiters) wake.push_back(std::move(w));
        channel.waiters.clear();
    }
}

void EventChannels::post(const nlohmann::json& event) { postAll({event}); }

void EventChannels::postAll(const std::vector<nlohmann::json>& events) {
    std::vector<std::function<void()>> wake;
    {
        std::lock_guard lock(mutex_);
        for (const auto& event : events) queue(event, wake);
    }
    for (auto& w : wake) w();
}

namespace {
bool appendUnder(nlohmann::json& node, const std::string& parentKey, const nlohmann::json& child) {
    if (!node.is_object()) return false;
    if (node.contains("Key") && node["Key"] == parentKey) {
        if (!node.contains("Children") || !node["Children"].is_array()) node["Children"] = nlohmann::json::array();
        node["Children"].push_back(child);
        return true;
    }
    if (!node.contains("Children") || !node["Children"].is_array()) return false;
    for (auto& c : node["Children"])
        if (appendUnder(c, parentKey, child)) return true;
    return false;
}
}  // namespace

void EventChannels::join(const nlohmann::json& joins) {
    const std::string parent = text(joins, "parent");
    if (!joins.contains("node") || !joins["node"].is_object()) return;
    const nlohmann::json node = joins["node"];
    home_.update([&](nlohmann::json& document) {
        if (document.contains("topology")) appendUnder(document["topology"], parent.empty() ? "HGW" : parent, node);
    });
}

void EventChannels::closeChannels() {
    std::vector<std::function<void()>> wake;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, channel] : channels_) {
            for (auto& w : channel.waiters) wake.push_back(std::move(w));
        }
        channels_.clear();
    }
    for (auto& w : wake) w();
}

void EventChannels::startPairingTimeline() {
    const auto section = home_.section("events");
    nlohmann::json timeline = nlohmann::json::array();
    if (section.is_object() && section.contains("pairingTimeline") && section["pairingTimeline"].is_array())
        timeline = section["pairingTimeline"];
    auto pairingEvent = [](const nlohmann::json& step) {
        nlohmann::json object = {{"reason", text(step, "reason")},
                                 {"attributes", step.value("attributes", nlohmann::json::object())}};
        return nlohmann::json{{"data", {{"handler", "SAHPairing"}, {"object", std::move(object)}}}};
    };
    std::weak_ptr<EventChannels> weak = shared_from_this();
    std::vector<platform::Clock::ScheduleId> previous;
    {
        std::lock_guard lock(mutex_);
        previous.swap(timeline_);  // a new play replaces what is left of the previous one
        timelineStarted_ = true;
        for (const auto& step : timeline) {
            if (!step.is_object()) continue;
            const double after = step.contains("after") && step["after"].is_number() ? step["after"].get<double>() : 0.0;
            std::function<void(EventChannels&)> action;
            if (step.contains("closeChannels") && step["closeChannels"].is_boolean() && step["closeChannels"].get<bool>()) {
                action = [](EventChannels& channels) { channels.closeChannels(); };
            } else {
                std::vector<nlohmann::json> events;
                if (step.contains("events") && step["events"].is_array()) {
                    for (const auto& e : step["events"])
                        if (e.is_object()) events.push_back(pairingEvent(e));
                } else {
                    events.push_back(pairingEvent(step));
                }
                // A paired extender joins the home: later topology reads carry it under its parent.
                nlohmann::json joins = step.contains("joins") && step["joins"].is_object() ? step["joins"]
                                                                                           : nlohmann::json();
                action = [events, joins](EventChannels& channels) {
                    if (joins.is_object()) channels.join(joins);
                    channels.postAll(events);
                };
            }
            timeline_.push_back(platform::Clock::scheduleAfter(after, [weak, action] {
                if (auto self = weak.lock()) action(*self);
            }));
        }
    }
    for (auto id : previous) platform::Clock::cancel(id);
}

void EventChannels::shutdown() {
    std::vector<platform::Clock::ScheduleId> timeline;
    std::vector<std::function<void()>> wake;
    {
        std::lock_guard lock(mutex_);
        timeline.swap(timeline_);
        for (auto& [id, channel] : channels_) {
            for (auto& w : channel.waiters) wake.push_back(std::move(w));
            channel.waiters.clear();
        }
    }
    for (auto id : timeline) platform::Clock::cancel(id);
    for (auto& w : wake) w();
}

std::size_t EventChannels::openChannelCount() const {
    std::lock_guard lock(mutex_);
    return channels_.size();
}

}  // namespace gatewaysim
