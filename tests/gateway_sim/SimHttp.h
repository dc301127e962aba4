#pragma once
// Small HTTP helpers for the simulated gateway's own tests: a plain httplib client that logs in and makes
// calls the way the library does, so each test reads as the exchange it checks.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "gatewaysim/GatewaySimulator.h"

namespace simtest {

inline constexpr const char* kCallType = "application/x-sah-ws-4-call+json; charset=UTF-8";

/// A login context as the library keeps it: the context id and the cookie text "name=value".
struct Context {
    std::string id;
    std::string cookie;
};

class SimHttp {
public:
    explicit SimHttp(const gatewaysim::GatewaySimulator& sim) : host_(sim.host()), port_(sim.port()) {}

    httplib::Result post(const std::string& path, const std::string& body, const httplib::Headers& headers) const {
        httplib::Client client(host_, port_);
        client.set_connection_timeout(2);
        client.set_read_timeout(5);
        client.set_write_timeout(2);
        return client.Post(path.c_str(), headers, body, kCallType);
    }

    httplib::Result postJson(const std::string& path, const nlohmann::json& body, const httplib::Headers& headers) const {
        return post(path, body.dump(), headers);
    }

    /// Sends the call on a connection of its own and does not wait for the answer: answers the connected
    /// socket (-1 on failure), whose closing is the client giving up.
    int postAndLeaveOpen(const std::string& path, const nlohmann::json& body, const httplib::Headers& headers) const {
        const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        ::inet_pton(AF_INET, host_.c_str(), &address.sin_addr);
        if (connection < 0 || ::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            if (connection >= 0) ::close(connection);
            return -1;
        }
        const auto text = body.dump();
        std::string request = "POST " + path + " HTTP/1.1\r\nHost: " + host_ + "\r\nContent-Type: " + kCallType +
                              "\r\nContent-Length: " + std::to_string(text.size()) + "\r\n";
        for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
        request += "\r\n" + text;
        if (::send(connection, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
            ::close(connection);
            return -1;
        }
        return connection;
    }

    static nlohmann::json loginBody(const std::string& username, const std::string& password) {
        return {{"service", "sah.Device.Information"},
                {"method", "createContext"},
                {"parameters", {{"applicationName", "Kestrune"}, {"username", username}, {"password", password}}}};
    }

    httplib::Result login(const std::string& username, const std::string& password) const {
        return postJson("/ws", loginBody(username, password), {{"Authorization", "X-Sah-Login"}});
    }

    /// The headers the library adds to every call under a context.
    static httplib::Headers contextHeaders(const Context& context) {
        return {{"Authorization", "X-Sah " + context.id},
                {"X-Context", context.id},
                {"Cookie", context.cookie + ";"},
                {"User-Agent", "Kestrune (iOS; 1.0.0)"}};
    }

    static nlohmann::json topologyBody() {
        return {{"service", "Devices.Device.HGW"},
                {"method", "topology"},
                {"parameters", {{"expression", "guest or lan"}, {"traverse", "down"}}}};
    }

    httplib::Result topology(const Context& context) const {
        return postJson("/ws", topologyBody(), contextHeaders(context));
    }

    /// The context of a successful login answer ("data.contextID" and the first cookie of "Set-Cookie").
    static Context contextFrom(const httplib::Result& answer) {
        Context context;
        if (!answer || answer->status != 200) return context;
        auto json = nlohmann::json::parse(answer->body, nullptr, false);
        if (json.is_object() && json.contains("data") && json["data"].is_object() &&
            json["data"].value("contextID", nlohmann::json()).is_string()) {
            context.id = json["data"]["contextID"].get<std::string>();
        }
        const auto cookie = answer->get_header_value("Set-Cookie");
        context.cookie = cookie.substr(0, cookie.find(';'));
        return context;
    }

private:
    std::string host_;
    int port_;
};

}  // namespace simtest
