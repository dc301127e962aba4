#pragma once
// One telephone handset as the device list shows it: display name, internal and external numbers, endpoint type
// and the line that identifies it across refreshes.
//
//   KSHandsetInformation info(handset, trunks->directoryNumberForLine(*handset.outgoingTrunkLine()));
//   KSHandsetInformation::nameForHandset(handset);   // "FXS2" -> the telephone-port text with 2
//
// Trap: the port name of an FXS handset comes from the strings table ("deviceListTelephonePortName").
#include <cstdint>
#include <optional>
#include <string>

#include "requests/telephony/KSHandset.h"

namespace kestrune {

class KSHandsetInformation {
public:
    KSHandsetInformation(const KSHandset& handset, const std::optional<std::string>& externalNumber);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& internalNumber() const { return internalNumber_; }
    const std::string& externalNumber() const { return externalNumber_; }
    void setExternalNumber(std::string number) { externalNumber_ = std::move(number); }
    KSHandsetEndpointType handsetEndpointType() const { return handsetEndpointType_; }
    const std::optional<std::string>& line() const { return line_; }

    static std::string nameForHandset(const KSHandset& handset);

private:
    std::string name_;
    std::string internalNumber_;
    std::string externalNumber_;
    KSHandsetEndpointType handsetEndpointType_;
    std::optional<std::string> line_;
};

}  // namespace kestrune
