/*
 * Builds the paired-extender list screen in code: a vertical stack for the rows and an Add button
 * pinned below it. It then fills the stack from the view model's descriptors and rebuilds every
 * row whenever the model reports a change. The model's periodic refresh starts on appearance and
 * stops on disappearance. Presses on Add and on rows reach the model's weak delegate. Subviews and
 * constraints are held only weakly, since the view tree owns them.
 */
#include "flows/extender_setup/KSMZTopologyNodesViewController.h"

#include <algorithm>

#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

void KSMZTopologyNodesViewController::loadView() {
    // The frames are starting sizes for a 375-point-wide layout. The two named constraints made
    // below set the bottom spacing.
    auto root = platform::View::make(platform::Rect{0, 0, 375, 700});
    auto stack = std::make_shared<platform::StackView>(platform::Rect{0, 0, 375, 520});
    stack->setAccessibilityIdentifier("stackView");
    stack->setAxis(platform::LayoutAxis::Vertical);
    auto add = std::make_shared<KSRoundCornersButton>();
    add->setFrame(platform::Rect{24, 628, 327, 48});
    add->setAccessibilityIdentifier("addMZButton");
    root->addSubview(stack);
    root->addSubview(add);
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    // The action holds the controller weakly, so the button, owned by the view, does not keep its
    // controller alive. The dynamic_pointer_cast is needed because weak_from_this is typed as the
    // base ViewController.
    add->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = std::dynamic_pointer_cast<KSMZTopologyNodesViewController>(weak.lock())) self->onAddDidPress();
    });
    // At a zero inset the button sits 24 from the bottom and the stack 96 (24 + 72).
    // viewSafeAreaInsetsDidChange keeps the same relation.
    auto bottom = platform::LayoutConstraint::make("bottomIndent", 24.0, add);
    bottom->setActive(true);
    auto stackBottom = platform::LayoutConstraint::make("stackViewBottomIndent", 96.0, stack);
    stackBottom->setActive(true);
    // Only weak pointers are kept, so the getters return null once the view tree that owns these
    // objects is gone.
    addMZButton_ = add;
    stackView_ = stack;
    bottomIndent_ = bottom;
    stackViewBottomIndent_ = stackBottom;
    setView(root);
}

void KSMZTopologyNodesViewController::viewDidLoad() {
    auto add = addMZButton();
    KSRoundCornersButton::applyStyle(KSButtonStylePrimary, *add);
    add->setTitle(KSCommonViewControllersFactory::localizedString("meshelSetupBtnAdd"), platform::kControlStateNormal);
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    if (viewModel) {
        // This replaces any handler set earlier. From here on, each model change rebuilds every
        // row.
        viewModel->onModelDidChange = [weak] {
            if (auto self = std::dynamic_pointer_cast<KSMZTopologyNodesViewController>(weak.lock())) self->refillStackView();
        };
    }
    // The first fill uses whatever descriptors the model holds now.
    refillStackView();
}

void KSMZTopologyNodesViewController::viewWillAppear(bool) {
    // Its delegate is the flow's coordinator: once it is gone the flow has ended and nothing polls for it.
    if (viewModel && !viewModel->delegate.expired()) viewModel->startRefreshingOfTopology(true);
}

void KSMZTopologyNodesViewController::viewWillDisappear(bool) {
    // Stopping here pauses polling while another screen, such as an extender's details, covers the
    // list. The next viewWillAppear restarts it.
    if (viewModel) viewModel->cancelRefreshingOfTopology();
}

void KSMZTopologyNodesViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

void KSMZTopologyNodesViewController::viewSafeAreaInsetsDidChange() {
    // With an inset of 34, the bottom indent becomes max(24, 34) = 34 and the stack's 34 + 72 − 34
    // = 72. With an inset of 0 they are 24 and 96.
    const double inset = view()->safeAreaInsets().bottom;
    auto bottom = bottomIndent();
    auto stackBottom = stackViewBottomIndent();
    // If either constraint is gone, nothing is changed.
    if (!bottom || !stackBottom) return;
    bottom->setConstant(std::max(24.0, inset));
    stackBottom->setConstant(bottom->constant() + 72.0 - inset);
}

void KSMZTopologyNodesViewController::onAddDidPress() {
    // The action is reported even when no model or delegate is there to handle the press.
    KSAnalytics::sharedInstance()->reportAction("AddMeshel", analyticsState());
    if (!viewModel) return;
    // The delegate is weak: once the flow's coordinator is gone, the press does nothing more.
    if (auto owner = viewModel->delegate.lock()) owner->mzTopologyNodesAddDidPress();
}

void KSMZTopologyNodesViewController::refillStackView() {
    auto stack = stackView();
    if (!stack) return;
    // The loop runs over a copy, so removing rows does not disturb the iteration. Each row is
    // taken out of both the arrangement and the view tree.
    const auto arranged = stack->arrangedSubviews();
    for (const auto& row : arranged) {
        stack->removeArrangedSubview(row);
        row->removeFromSuperview();
    }
    // Without a model, the stack is left empty.
    if (!viewModel) return;
    std::weak_ptr<platform::ViewController> weakSelf = weak_from_this();
    const std::int64_t count = viewModel->nodesCount();
    for (std::int64_t index = 0; index < count; ++index) {
        auto descriptor = viewModel->topologyNodeDescriptorForNodeIndex(index);
        if (!descriptor) continue;
        auto row = createNodeButton();
        row->setTitle(descriptor->name);
        row->setSubtitle(descriptor->connectedToParentDescription());
        row->setIcon(descriptor->icon());
        // Every row except the last gets the left separator inset. With three rows, rows 0 and 1
        // get it and row 2 does not; a single row gets none.
        row->setApplyLeftSeparatorInset(index < count - 1);
        std::weak_ptr<KSTopologyNodeButton> weakRow = row;
        // The handler holds the controller and the row weakly, so neither is kept alive by it. It
        // holds the descriptor strongly, so a late completion can still rename it.
        row->onButtonDidPress = [weakSelf, weakRow, descriptor] {
            auto self = std::dynamic_pointer_cast<KSMZTopologyNodesViewController>(weakSelf.lock());
            if (!self) return;
            const bool active = descriptor->node && descriptor->node->isActive();
            KSAnalytics::sharedInstance()->reportAction(active ? "DeviceInformation" : "OfflineDeviceInformation",
                                                        self->analyticsState());
            auto owner = self->viewModel ? self->viewModel->delegate.lock() : nullptr;
            if (!owner) return;
            owner->mzTopologyNodesShowDetailsForNode(
                descriptor->node, [weakRow, descriptor](std::optional<std::string> name) {
                    // nullopt means the extender kept its name, and the row is left untouched.
                    if (!name) return;
                    // The new name lives only in this descriptor. The next model update builds
                    // fresh descriptors from the gateway's names.
                    descriptor->updateName(std::move(name));
                    // If a refill has replaced the row in the meantime, only the descriptor
                    // changes.
                    if (auto row = weakRow.lock()) row->setTitle(descriptor->name);
                });
        };
        stack->addArrangedSubview(row);
    }
}

std::shared_ptr<KSTopologyNodeButton> KSMZTopologyNodesViewController::createNodeButton() {
    // Starts with a zero frame. The 64-point height constraint and the stack give the row its
    // size.
    auto row = KSNibView::make<KSTopologyNodeButton>(platform::Rect{0, 0, 0, 0});
    row->setBackgroundColor(platform::Color::white(1.0));
    // The row turns light grey (white 0.9) while pressed.
    row->highlightedBackgroundColor = platform::Color::white(0.9, 1.0);
    if (auto content = row->view()) content->setBackgroundColor(platform::Color::white(1.0));
    platform::LayoutConstraint::make("height", kRowHeight, row)->setActive(true);
    return row;
}

}  // namespace kestrune
