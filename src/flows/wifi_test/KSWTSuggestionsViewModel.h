#pragma once
// The remedies for one weak row of the Wi-Fi test, chosen from what the weak device is (the user's own device
// or an extender), what it hangs on (the gateway, an extender, or nothing found) and how many extenders the
// home has; with the reason text above the list.
//
//   KSWTSuggestionsViewModel model(phone, gateway, 2);
//   model.numberOfSuggestions();                  // 3: improve range, reposition the gateway, tips page
//   model.suggestionAtIndexPath({0, 1});          // KSWTSuggestionRepositionHarbex
//
//   device   | parent   | 3 or fewer extenders | 4 or more
//   any      | none     | 0, 1, 2, 5           | 0, 1, 2, 5
//   own (3)  | gateway  | 1, 2, 5              | 2, 5
//   own (3)  | extender | 1, 5                 | 5
//   ext (2)  | gateway  | 1, 2, 3, 4, 5        | 2, 3, 4, 5
//   ext (2)  | extender | 1, 3, 4, 5           | 3, 4, 5
//
// The list is made once, at creation; each suggestion id is also its row's cell id (section 0).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/wifi_test/KSWTDeviceInfo.h"
#include "platform/ui/TableView.h"
#include "ui/KSTableModel.h"

namespace kestrune {

enum KSWTSuggestion : std::int64_t {
    KSWTSuggestionCheckHarbexStatus = 0,
    KSWTSuggestionImproveWLANRange = 1,
    KSWTSuggestionRepositionHarbex = 2,
    KSWTSuggestionRepositionMeshel = 3,
    KSWTSuggestionConnectMeshelViaCable = 4,
    KSWTSuggestionTipsForHomeNetworking = 5,
};

class KSWTSuggestionsViewModel {
public:
    KSWTSuggestionsViewModel(std::shared_ptr<KSWTDeviceInfo> deviceInfo, std::shared_ptr<KSWTDeviceInfo> parentInfo,
                             std::int64_t numberOfMeshels);

    /// The suggestion's title text; null for an id outside 0 to 5.
    static std::optional<std::string> titleForSuggestion(std::int64_t suggestion);
    /// The analytics action of a suggestion ("CheckHarbexStatus", ...); null for an id outside 0 to 5.
    static std::optional<std::string> analyticsActionForSuggestion(std::int64_t suggestion);

    std::optional<std::string> titleForIndexPath(const platform::IndexPath& indexPath) const;
    /// The row's suggestion id; NSNotFound past the end.
    std::int64_t suggestionAtIndexPath(const platform::IndexPath& indexPath) const;
    std::int64_t numberOfSuggestions() const;
    bool isConnectedToParent() const { return parentInfo_ != nullptr; }
    /// The weak device's name.
    std::string viewTitle() const;
    std::string suggestionsTitle() const;
    std::string backButtonTitle() const;
    /// Why the row is weak, with the device's and the parent's names filled in.
    std::string weakSignalReasonDescription() const;

    const std::shared_ptr<KSWTDeviceInfo>& deviceInfo() const { return deviceInfo_; }
    const std::shared_ptr<KSWTDeviceInfo>& parentInfo() const { return parentInfo_; }
    std::int64_t numberOfMeshels() const { return numberOfMeshels_; }
    const std::shared_ptr<KSTableModel>& tableModel() const { return tableModel_; }

    std::function<void()> onBackDidPress;
    std::function<void(std::int64_t suggestion)> onSelectSuggestion;

private:
    void fillModel();

    const std::shared_ptr<KSWTDeviceInfo> deviceInfo_;
    const std::shared_ptr<KSWTDeviceInfo> parentInfo_;
    const std::int64_t numberOfMeshels_;
    std::shared_ptr<KSTableModel> tableModel_ = std::make_shared<KSTableModel>();
};

}  // namespace kestrune
