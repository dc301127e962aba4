#pragma once
// The current name and node key of the extender just paired, kept in the session for the renaming offer.
#include <string>

namespace kestrune {

class KSMeshelRenamingInfo {
public:
    KSMeshelRenamingInfo(std::string currentName, std::string nodeKey)
        : currentName_(std::move(currentName)), nodeKey_(std::move(nodeKey)) {}

    const std::string& currentName() const { return currentName_; }
    void setCurrentName(const std::string& name) { currentName_ = name; }
    const std::string& nodeKey() const { return nodeKey_; }

private:
    std::string currentName_;
    std::string nodeKey_;
};

}  // namespace kestrune
