#include "services/KSHandsetInformation.h"

#include <climits>

#include "platform/foundation/Bundle.h"
#include "support/KSResources.h"

namespace kestrune {
namespace {
// Reads one integer after skipping any leading F, X and S (nothing else); INT_MAX on overflow, as a 32-bit
// scanner does.
std::optional<std::int64_t> scanPortNumber(const std::string& name) {
    std::size_t i = 0;
    while (i < name.size() && (name[i] == 'F' || name[i] == 'X' || name[i] == 'S')) ++i;
    bool negative = false;
    if (i < name.size() && (name[i] == '+' || name[i] == '-')) negative = name[i++] == '-';
    if (i >= name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    std::int64_t value = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        value = value * 10 + (name[i] - '0');
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return negative ? -value : value;
}
}  // namespace

KSHandsetInformation::KSHandsetInformation(const KSHandset& handset, const std::optional<std::string>& externalNumber)
    : name_(nameForHandset(handset)),
      internalNumber_(handset.directoryNumber().value_or("-")),
      externalNumber_(externalNumber && !externalNumber->empty() ? *externalNumber : "-"),
      handsetEndpointType_(handset.endpointType()),
      line_(handset.line()) {}

std::string KSHandsetInformation::nameForHandset(const KSHandset& handset) {
    if (handset.endpointType() == KSHandsetEndpointTypeFXS) {
        const auto number = scanPortNumber(handset.name().value_or(""));
        if (number && *number != INT_MAX) {
            const std::string pattern =
                KSFrameworkBundle().localizedString("deviceListTelephonePortName", "", "KSLocalizable");
            return platform::formatLocalized(pattern, {*number});
        }
    }
    return handset.name().value_or("");
}

}  // namespace kestrune
