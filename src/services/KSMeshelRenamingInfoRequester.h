#pragma once
// The current name and key of the extender just paired, for the renaming offer at the end of the setup: one
// topology cycle through the node requester (by node key, retries allowed).
//
//   requester->requestNameForMeshelWithNodeKey(key, [](const std::shared_ptr<KSMeshelRenamingInfo>& info) {
//       if (info) offerRenaming(info->currentName());
//   });
//
// It never fails: a node that is not found, a node without name or key, and any failure give null. The
// completion runs on the main thread; there is nothing to cancel.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/KSMeshelRenamingInfo.h"

namespace kestrune {

class KSTopologyNodeRequester;

class KSMeshelRenamingInfoRequester {
public:
    using CompletionHandler = std::function<void(const std::shared_ptr<KSMeshelRenamingInfo>& info)>;

    explicit KSMeshelRenamingInfoRequester(std::shared_ptr<KSTopologyNodeRequester> topologyNodeRequester);

    void requestNameForMeshelWithNodeKey(std::optional<std::string> nodeKey, CompletionHandler completionHandler);

    const std::shared_ptr<KSTopologyNodeRequester>& topologyNodeRequester() const { return topologyNodeRequester_; }

private:
    const std::shared_ptr<KSTopologyNodeRequester> topologyNodeRequester_;
};

}  // namespace kestrune
