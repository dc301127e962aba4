#include "flows/wifi_test/KSWTSuggestionsViewModel.h"

#include "platform/foundation/Bundle.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {
namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

}  // namespace

KSWTSuggestionsViewModel::KSWTSuggestionsViewModel(std::shared_ptr<KSWTDeviceInfo> deviceInfo,
                                                   std::shared_ptr<KSWTDeviceInfo> parentInfo,
                                                   std::int64_t numberOfMeshels)
    : deviceInfo_(std::move(deviceInfo)), parentInfo_(std::move(parentInfo)), numberOfMeshels_(numberOfMeshels) {
    fillModel();
}

void KSWTSuggestionsViewModel::fillModel() {
    tableModel_->clear();
    if (!parentInfo_) {
        for (auto id : {KSWTSuggestionCheckHarbexStatus, KSWTSuggestionImproveWLANRange, KSWTSuggestionRepositionHarbex,
                        KSWTSuggestionTipsForHomeNetworking})
            tableModel_->addCellId(id);
        return;
    }
    if (numberOfMeshels_ <= 3) tableModel_->addCellId(KSWTSuggestionImproveWLANRange);
    if (parentInfo_->type() == KSWTDeviceTypeHarbex) tableModel_->addCellId(KSWTSuggestionRepositionHarbex);
    if (deviceInfo_ && deviceInfo_->type() == KSWTDeviceTypeMeshel) {
        tableModel_->addCellId(KSWTSuggestionRepositionMeshel);
        tableModel_->addCellId(KSWTSuggestionConnectMeshelViaCable);
    }
    tableModel_->addCellId(KSWTSuggestionTipsForHomeNetworking);
}

std::optional<std::string> KSWTSuggestionsViewModel::titleForSuggestion(std::int64_t suggestion) {
    switch (suggestion) {
        case KSWTSuggestionCheckHarbexStatus: return text("wlanTestSuggestionCheckHarbexStatus");
        case KSWTSuggestionImproveWLANRange: return text("wlanTestSuggestionImproveWLANRange");
        case KSWTSuggestionRepositionHarbex: return text("wlanTestSuggestionRepositionHarbex");
        case KSWTSuggestionRepositionMeshel: return text("wlanTestSuggestionRepositionMeshel");
        case KSWTSuggestionConnectMeshelViaCable: return text("wlanTestSuggestionConnectMeshelViaCable");
        case KSWTSuggestionTipsForHomeNetworking: return text("wlanTestSuggestionForHomeNetworking");
        default: return std::nullopt;
    }
}

std::optional<std::string> KSWTSuggestionsViewModel::analyticsActionForSuggestion(std::int64_t suggestion) {
    switch (suggestion) {
        case KSWTSuggestionCheckHarbexStatus: return std::string("CheckHarbexStatus");
        case KSWTSuggestionImproveWLANRange: return std::string("ImproveWLANRange");
        case KSWTSuggestionRepositionHarbex: return std::string("RepositionHarbex");
        case KSWTSuggestionRepositionMeshel: return std::string("RepositionMeshel");
        case KSWTSuggestionConnectMeshelViaCable: return std::string("ConnectMeshelViaCable");
        case KSWTSuggestionTipsForHomeNetworking: return std::string("TipsForHomeNetworking");
        default: return std::nullopt;
    }
}

std::optional<std::string> KSWTSuggestionsViewModel::titleForIndexPath(const platform::IndexPath& indexPath) const {
    return titleForSuggestion(suggestionAtIndexPath(indexPath));
}

std::int64_t KSWTSuggestionsViewModel::suggestionAtIndexPath(const platform::IndexPath& indexPath) const {
    return tableModel_->cellIdForIndexPath(indexPath);
}

std::int64_t KSWTSuggestionsViewModel::numberOfSuggestions() const {
    return tableModel_->numberOfRowsInSection(KSTableModelSectionIdDefault);
}

std::string KSWTSuggestionsViewModel::viewTitle() const { return deviceInfo_ ? deviceInfo_->name() : std::string(); }

std::string KSWTSuggestionsViewModel::suggestionsTitle() const { return text("wlanTestSuggestionsTitle"); }

std::string KSWTSuggestionsViewModel::backButtonTitle() const { return text("txtBack"); }

std::string KSWTSuggestionsViewModel::weakSignalReasonDescription() const {
    if (!parentInfo_) return text("wlanTestNoWLANConnectionReason");
    const std::string deviceName = deviceInfo_ ? deviceInfo_->name() : std::string();
    const bool ownDevice = deviceInfo_ && deviceInfo_->type() == KSWTDeviceTypeUsersDevice;
    const bool onGateway = parentInfo_->type() == KSWTDeviceTypeHarbex;
    if (ownDevice && onGateway)
        return platform::formatLocalized(text("wlanTestWeakConnectionDeviceToHarbexReason"), {deviceName});
    if (ownDevice) return platform::formatLocalized(text("wlanTestWeakConnectionDeviceToMeshelReason"), {parentInfo_->name()});
    if (onGateway) return platform::formatLocalized(text("wlanTestWeakConnectionMeshelToHarbexReason"), {deviceName});
    return platform::formatLocalized(text("wlanTestWeakConnectionMeshelToMeshelReason"), {deviceName, parentInfo_->name()});
}

}  // namespace kestrune
