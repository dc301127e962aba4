#pragma once
// Where the framework finds the gateway. Both values are settings with defaults that a host program (or a test)
// may change before the client is first used: the connector reads the gateway host once, when it is made.
//
//   KSGatewaySettings::setGatewayHost("127.0.0.1:8080");   // host, or host:port
#include <string>

namespace kestrune {

class KSGatewaySettings {
public:
    /// The gateway's host name on the home network, as put into "http://%@/..." (default "harbex.home").
    static std::string gatewayHost();
    static void setGatewayHost(const std::string& host);
    /// The phone's own loopback host that the remote tunnel listens on (default "localhost").
    static std::string tunnelLoopbackHost();
    static void setTunnelLoopbackHost(const std::string& host);
    /// The host name or address of a "host", "host:port", "[IPv6]" or "[IPv6]:port" text: what reachability
    /// watches and resolves ("192.168.1.1:8080" -> "192.168.1.1", "[fe80::1]:80" -> "fe80::1"). A bare IPv6
    /// address (more than one colon, no brackets) is answered whole.
    static std::string hostNameWithoutPort(const std::string& host);
    /// Back to the defaults.
    static void reset();
};

}  // namespace kestrune
