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
            startTimeline = subscribed(channel, "SAHPairing", "") && !timelineStarted_;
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
        call.holdReleasable(longPollSeconds(), [this, id](std::function<void()> release) {
            std::unique_lock lock(mutex_);
            auto found = channels_.find(id);
            if (found == channels_.end() || !found->second.pending.empty()) {
                lock.unlock();
                release();  // an event came while the hold was being set up
                return;
            }
            found->second.waiters.push_back(std::move(release));
        });
        events = take(&known);
    }
    nlohmann::json list = nlohmann::json::array();
    for (auto& e : events) list.push_back(std::move(e));
    return GatewayAnswer::ok({{"channelid", id}, {"events", std::move(list)}});
}

void EventChannels::post(const nlohmann::json& event) {
    const auto data = event.is_object() && event.contains("data") ? event["data"] : nlohmann::json();
    const std::string handler = text(data, "handler");
    const std::string reason = data.is_object() ? text(data.value("object", nlohmann::json::object()), "reason") : "";
    std::vector<std::function<void()>> wake;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, channel] : channels_) {
            if (!subscribed(channel, handler, reason)) continue;
            channel.pending.push_back(event);
            for (auto& w : channel.waiters) wake.push_back(std::move(w));
            channel.waiters.clear();
        }
    }
    for (auto& w : wake) w();
}

void EventChannels::startPairingTimeline() {
    const auto section = home_.section("events");
    nlohmann::json timeline = nlohmann::json::array();
    if (section.is_object() && section.contains("pairingTimeline") && section["pairingTimeline"].is_array())
        timeline = section["pairingTimeline"];
    std::weak_ptr<EventChannels> weak = shared_from_this();
    std::lock_guard lock(mutex_);
    timelineStarted_ = true;
    for (const auto& step : timeline) {
        if (!step.is_object()) continue;
        const double after = step.contains("after") && step["after"].is_number() ? step["after"].get<double>() : 0.0;
        nlohmann::json object = {{"reason", text(step, "reason")},
                                 {"attributes", step.value("attributes", nlohmann::json::object())}};
        nlohmann::json event = {{"data", {{"handler", "SAHPairing"}, {"object", std::move(object)}}}};
        timeline_.push_back(platform::Clock::scheduleAfter(after, [weak, event] {
            if (auto self = weak.lock()) self->post(event);
        }));
    }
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
