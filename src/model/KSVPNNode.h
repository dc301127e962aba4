#pragma once
// One VPN client that the gateway sees: its node key, the user name it logged in with and its public address.
//
//   auto vpn = std::make_shared<KSVPNNode>("vpnclient-alice", "alice", "203.0.113.45");
//
// Each member is absent (std::nullopt) when the gateway's node did not carry it as a string.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrune {

class KSVPNNode {
public:
    KSVPNNode(std::optional<std::string> key, std::optional<std::string> username, std::optional<std::string> publicIP)
        : key_(std::move(key)), username_(std::move(username)), publicIP_(std::move(publicIP)) {}

    const std::optional<std::string>& key() const { return key_; }
    const std::optional<std::string>& username() const { return username_; }
    const std::optional<std::string>& publicIP() const { return publicIP_; }

    /// "<KSVPNNode: 0x...> key = ..., username = ..., publicIP = ..."
    std::string description() const;

private:
    const std::optional<std::string> key_;
    const std::optional<std::string> username_;
    const std::optional<std::string> publicIP_;
};

using KSVPNNodeList = std::vector<std::shared_ptr<KSVPNNode>>;

}  // namespace kestrune
