#pragma once
// The model of the rename screen: checks typed names against the rules and runs the rename on the gateway
// under an activity overlay (shown and hidden by its delegate, the rename coordinator).
//
//   auto model = std::make_shared<KSRenameViewModel>(services, key, "Tablet", rules);
//   model->delegate = coordinator;               // held weakly
//   model->checkRulesForName("Tablet-2");        // Valid
//   model->changeNameTo("Tablet-2");             // activity, 1.0 s, rename, hide, then did-update or show-error
//
// Traps:
// - While one change runs (from the activity being asked for until its result reached the delegate) a
//   second changeNameTo() is ignored: a double tap on Done sends one request.
// - `name` is the name the step started with; a rename does not change it.
// - The wait before the request keeps the model alive, and a name confirmed with Done is sent whatever happens
//   meanwhile: when its flow begins to end before the wait is over, it leaves at once (KSConfirmedChange) and the
//   flow's end waits for its answer. Its result reaches the step only while the step still exists and that flow
//   has not ended.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/rename/KSRenameLogicProtocol.h"
#include "ui/KSConfirmedChange.h"
#include "gateway/KSRequestResult.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSServicesProvider;

class KSRenameViewModelDelegate : public KSWizardNavigationDelegate {
public:
    virtual void renameTableViewModelDidUpdateWithName(const std::string& name) = 0;
    virtual void renameTableViewModelShowActivityWithCompletion(std::function<void()> completion) = 0;
    virtual void renameTableViewModelHideActivityWithCompletion(std::function<void()> completion) = 0;
    virtual void renameTableViewModelShowError(KSUILayerError error, const std::string& name) = 0;
};

class KSRenameViewModel : public std::enable_shared_from_this<KSRenameViewModel> {
public:
    static constexpr double kRenameDelay = 1.0;

    KSRenameViewModel(std::shared_ptr<KSServicesProvider> services, std::string nodeKey, std::string name,
                      std::shared_ptr<KSRenameLogicProtocol> renameLogic)
        : name(std::move(name)), nodeKey(std::move(nodeKey)), services(std::move(services)),
          renameLogic(std::move(renameLogic)) {}

    KSRenameCheckResult checkRulesForName(const std::string& newName) const;
    /// The warning of a result (3 and 4), else nullopt.
    static std::optional<std::string> warningTextForCheckResult(KSRenameCheckResult result);
    void changeNameTo(const std::string& newName);
    void cancelDidPress();
    bool isChangeInProgress() const { return changeInProgress_; }

    std::string viewControllerTitle() const;
    std::string doneTitle() const;
    std::string cancelTitle() const;

    std::weak_ptr<KSRenameViewModelDelegate> delegate;
    const std::string name;
    const std::string nodeKey;
    const std::shared_ptr<KSServicesProvider> services;
    const std::shared_ptr<KSRenameLogicProtocol> renameLogic;

private:
    void sendRename(const std::string& newName);
    /// The rename has answered: the activity goes, then `report` tells the delegate.
    void renameDidEnd(std::function<void(KSRenameViewModelDelegate&)> report);
    bool changeInProgress_ = false;
    std::shared_ptr<KSConfirmedChange> pendingName_;  // the name confirmed and not sent yet
};

}  // namespace kestrune
