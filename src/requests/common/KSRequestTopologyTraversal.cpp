// The walk of the topology tree and its collectors (class methods of KSRequestTopology).
#include "gateway/KSNetwork.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "requests/common/KSRequestTopology.h"
#include "support/KSLogger.h"

namespace kestrune {

using platform::JSON;

namespace {

bool isActiveMember(const JSON& node) {
    const JSON* active = platform::member(node, "Active");
    return active != nullptr && active->is_boolean() && platform::boolValue(active);
}

/// A member as a log line shows it: a string as it is, another value as compact JSON, none as "(null)".
std::string memberText(const JSON& node, const char* name) {
    const JSON* value = platform::member(node, name);
    if (value == nullptr) return "(null)";
    if (const auto text = platform::stringValue(value)) return *text;
    return KSRequestCatalogue::dump(*value);
}

/// Which "Considering Device" line a collector writes once a node has passed the depth window and the name check.
enum class ConsideringLine { None, Tags, Key, IPv4 };

/// The common start of every collector: the depth window, the name check, the collector's "Considering Device"
/// line and the active filter.
bool passesCommonRules(const JSON& node, std::int64_t depth, std::int64_t minDepth, std::int64_t maxDepth,
                       bool filterActiveDevices, ConsideringLine line = ConsideringLine::None) {
    if (minDepth != -1 && depth < minDepth) {
        KSLogVerbose("Current depth (%ld) is < minDepth (%ld), ignoring", depth, minDepth);
        return false;
    }
    if (maxDepth != -1 && depth > maxDepth) {
        KSLogVerbose("Current depth (%ld) is > maxDepth (%ld), ignoring", depth, maxDepth);
        return false;
    }
    const auto name = platform::stringValue(platform::member(node, "Name"));
    if (!name) return false;
    switch (line) {
        case ConsideringLine::Tags:
            KSLogVerbose("Considering Device name=%@, active=%@, tags=%@", *name, isActiveMember(node),
                         memberText(node, "Tags"));
            break;
        case ConsideringLine::Key:
            KSLogVerbose("Considering Device name=%@, active=%@, key=%@", *name, isActiveMember(node),
                         memberText(node, "Key"));
            break;
        case ConsideringLine::IPv4:
            KSLogVerbose("Considering Device name=%@, active=%@", *name, isActiveMember(node));
            break;
        case ConsideringLine::None:
            break;
    }
    if (filterActiveDevices && !isActiveMember(node)) {
        KSLogVerbose("Node is not active");
        return false;
    }
    return true;
}

/// Whether one of the node's "IPv4Address" entries has `address` with the status "reachable".
bool hasReachableIPv4Address(const JSON& node, const std::string& address) {
    const JSON* list = platform::member(node, "IPv4Address");
    if (list == nullptr) {
        KSLogVerbose("Node has no IPv4Address");
        return false;
    }
    if (!list->is_array() || list->empty()) {
        KSLogVerbose("IPv4 address array is empty");
        return false;
    }
    for (const auto& entry : *list) {
        if (platform::stringValue(platform::member(entry, "Address")) == address &&
            platform::stringValue(platform::member(entry, "Status")) == "reachable") {
            return true;
        }
    }
    KSLogVerbose("IPv4 address did not match");
    return false;
}

}  // namespace

void KSRequestTopology::walkTopology(const KSTopologyJSONRef& node, const KSVAPInterfaceListRef& vapInterfaceList,
                                     const KSTopologyMatchCriteriaBlock& matchCriteriaBlock) {
    if (!node || !matchCriteriaBlock) return;
    evaluateTopologyNode(node, {}, nullptr, nullptr, matchCriteriaBlock, 0, vapInterfaceList);
}

bool KSRequestTopology::evaluateTopologyNode(const KSTopologyJSONRef& node, const KSTopologyNodeList& parentNodeList,
                                             KSTopologyJSONRef* result, KSTopologyNodeList* resultParentNodeList,
                                             const KSTopologyMatchCriteriaBlock& matchCriteriaBlock, std::int64_t depth,
                                             const KSVAPInterfaceListRef& vapInterfaceList) {
    if (matchCriteriaBlock(node, parentNodeList, depth, vapInterfaceList)) {
        if (result) *result = node;
        if (resultParentNodeList) *resultParentNodeList = parentNodeList;
        return true;
    }
    const JSON* children = platform::member(*node, "Children");
    if (children == nullptr) return false;
    KSTopologyNodeList childParentNodeList = parentNodeList;
    childParentNodeList.push_back(std::make_shared<KSTopologyNode>(node, parentNodeList, vapInterfaceList));
    if (!children->is_array()) return false;  // a member of the wrong type counts as absent
    KSLogVerbose("%@: Node with children: %@ (children count=%lu)",
                 KSTopologyNode::pathStringFromNodeList(childParentNodeList),
                 platform::stringValue(platform::member(*node, "Key")), children->size());
    for (const auto& child : *children) {
        if (!child.is_object()) continue;  // only node objects are nodes
        if (evaluateTopologyNode(KSTopologyJSONRef(node, &child), childParentNodeList, result, resultParentNodeList,
                                 matchCriteriaBlock, depth + 1, vapInterfaceList)) {
            return true;
        }
    }
    return false;
}

bool KSRequestTopology::nodeHasDeviceTag(const JSON& node, const std::string& tag) {
    const auto tags = platform::stringValue(platform::member(node, "Tags"));
    if (!tags) {
        KSLogVerbose("Node %@ has no tags", platform::stringValue(platform::member(node, "Key")));
        return false;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = tags->find(' ', start);
        const std::size_t length = (end == std::string::npos ? tags->size() : end) - start;
        if (length == tag.size() && tags->compare(start, length, tag) == 0) {
            KSLogVerbose("Node %@ has tags and has the '%@' tag", platform::stringValue(platform::member(node, "Key")),
                         tag);
            return true;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    KSLogVerbose("Node %@ has tags but does not have the '%@' tag",
                 platform::stringValue(platform::member(node, "Key")), tag);
    return false;
}

KSTopologyMatchCriteriaBlock KSRequestTopology::matchDevicesWithTag(const std::string& tag,
                                                                    KSTopologyNodeList* matchedDeviceList,
                                                                    std::int64_t minDepth, std::int64_t maxDepth,
                                                                    bool filterActiveDevices) {
    return [=](const KSTopologyJSONRef& node, const KSTopologyNodeList& parents, std::int64_t depth,
               const KSVAPInterfaceListRef& vaps) {
        if (!passesCommonRules(*node, depth, minDepth, maxDepth, filterActiveDevices, ConsideringLine::Tags))
            return false;
        const JSON* tags = platform::member(*node, "Tags");
        if (tags == nullptr) {
            KSLogVerbose("Node has no tags");
            return false;
        }
        if (!tags->is_string()) {
            KSLogVerbose("Node has tags but it is not a string");
            return false;
        }
        if (!nodeHasDeviceTag(*node, tag)) {
            KSLogVerbose("Node has tags but does not have the '%@' tag", tag);
            return false;
        }
        auto found = std::make_shared<KSTopologyNode>(node, parents, vaps);
        KSLogDebug("Device with tag %@ found: %@", tag, found->description());
        if (matchedDeviceList) matchedDeviceList->push_back(std::move(found));
        return false;
    };
}

KSTopologyMatchCriteriaBlock KSRequestTopology::matchActiveDevicesWithTag(const std::string& tag,
                                                                          KSTopologyNodeList* matchedDeviceList,
                                                                          std::int64_t minDepth, std::int64_t maxDepth) {
    return matchDevicesWithTag(tag, matchedDeviceList, minDepth, maxDepth, true);
}

KSTopologyMatchCriteriaBlock KSRequestTopology::matchDevicesWithKey(const std::string& key,
                                                                    KSTopologyNodeList* matchedDeviceList,
                                                                    std::int64_t minDepth, std::int64_t maxDepth,
                                                                    bool filterActiveDevices) {
    return [=](const KSTopologyJSONRef& node, const KSTopologyNodeList& parents, std::int64_t depth,
               const KSVAPInterfaceListRef& vaps) {
        if (!passesCommonRules(*node, depth, minDepth, maxDepth, filterActiveDevices, ConsideringLine::Key))
            return false;
        const auto nodeKey = platform::stringValue(platform::member(*node, "Key"));
        if (!nodeKey) {
            KSLogVerbose("Node has no 'Key'");
            return false;
        }
        if (*nodeKey != key) {
            KSLogVerbose("Node does not match '%@' key", key);
            return false;
        }
        auto found = std::make_shared<KSTopologyNode>(node, parents, vaps);
        KSLogDebug("Device with key %@ found: %@", key, found->description());
        if (matchedDeviceList) matchedDeviceList->push_back(std::move(found));
        return false;
    };
}

KSTopologyMatchCriteriaBlock KSRequestTopology::matchActiveDevicesWithKey(const std::string& key,
                                                                          KSTopologyNodeList* matchedDeviceList,
                                                                          std::int64_t minDepth, std::int64_t maxDepth) {
    return matchDevicesWithKey(key, matchedDeviceList, minDepth, maxDepth, true);
}

KSTopologyMatchCriteriaBlock KSRequestTopology::matchActiveDevicesWithIPv4Address(const std::string& address,
                                                                                  KSTopologyNodeList* matchedDeviceList,
                                                                                  std::int64_t minDepth,
                                                                                  std::int64_t maxDepth) {
    return [=](const KSTopologyJSONRef& node, const KSTopologyNodeList& parents, std::int64_t depth,
               const KSVAPInterfaceListRef& vaps) {
        if (!passesCommonRules(*node, depth, minDepth, maxDepth, true, ConsideringLine::IPv4)) return false;
        if (!hasReachableIPv4Address(*node, address)) return false;
        auto found = std::make_shared<KSTopologyNode>(node, parents, vaps);
        KSLogDebug("Active device with ip address %@ found: %@", address, found->description());
        if (matchedDeviceList) matchedDeviceList->push_back(std::move(found));
        return true;
    };
}

KSTopologyMatchCriteriaBlock KSRequestTopology::matchDevicesWithIPv4RangeStart(
    const std::string& ipv4RangeStart, const std::string& ipv4RangeEnd, KSTopologyNodeList* matchedDeviceList,
    std::int64_t minDepth, std::int64_t maxDepth, bool filterActiveDevices) {
    return [=](const KSTopologyJSONRef& node, const KSTopologyNodeList& parents, std::int64_t depth,
               const KSVAPInterfaceListRef& vaps) {
        if (!passesCommonRules(*node, depth, minDepth, maxDepth, false)) return false;
        auto candidate = std::make_shared<KSTopologyNode>(node, parents, vaps);
        const auto address = candidate->ipv4Address();
        KSLogVerbose("Considering Device name=%@, active=%@, ipv4=%@", candidate->name(), isActiveMember(*node),
                     address);
        if (filterActiveDevices && !isActiveMember(*node)) {
            KSLogVerbose("Node is not active");
            return false;
        }
        if (!address) {
            KSLogDebug("Node has no IPv4 address");
            return false;
        }
        if (KSNetwork::ipv4Address(*address, ipv4RangeStart, ipv4RangeEnd)) {
            KSLogDebug("Device with IPv4 address %@ in range [%@ ... %@] found: %@", *address, ipv4RangeStart,
                       ipv4RangeEnd, candidate->description());
            if (matchedDeviceList) matchedDeviceList->push_back(std::move(candidate));
        } else {
            KSLogVerbose("Node with IPv4 address %@ is NOT in range [%@ ... %@]", *address, ipv4RangeStart,
                         ipv4RangeEnd);
        }
        return false;
    };
}

KSTopologyMatchCriteriaBlock KSRequestTopology::matchActiveDevices(std::int64_t* counter) {
    return [counter](const KSTopologyJSONRef& node, const KSTopologyNodeList&, std::int64_t,
                     const KSVAPInterfaceListRef&) {
        if (!passesCommonRules(*node, 0, -1, -1, true)) return false;
        const auto tags = platform::stringValue(platform::member(*node, "Tags"));
        if (tags && nodeHasDeviceTag(*node, "ipv4")) {
            KSLogDebug("Active node found: %@", platform::stringValue(platform::member(*node, "Key")));
            if (counter) ++*counter;
        }
        return false;
    };
}

KSTopologyMatchCriteriaBlock KSRequestTopology::matchActiveDeviceWithIPv4Address(const std::string& address) {
    return [address](const KSTopologyJSONRef& node, const KSTopologyNodeList&, std::int64_t,
                     const KSVAPInterfaceListRef&) {
        if (!passesCommonRules(*node, 0, -1, -1, true, ConsideringLine::IPv4)) return false;
        if (!hasReachableIPv4Address(*node, address)) return false;
        KSLogDebug("Device found!");
        return true;
    };
}

}  // namespace kestrune
