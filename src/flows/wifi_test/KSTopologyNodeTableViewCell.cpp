#include "flows/wifi_test/KSTopologyNodeTableViewCell.h"

#include "ui/KSImage.h"

namespace kestrune {

KSTopologyNodeTableViewCell::KSTopologyNodeTableViewCell(std::string reuseIdentifier)
    : KSTableViewCellWithSeparators(std::move(reuseIdentifier)) {
    auto content = contentView();
    addSubview(content);
    auto imageView = [&](platform::Rect frame, const char* identifier) {
        auto view = std::make_shared<platform::ImageView>();
        view->setFrame(frame);
        view->setAccessibilityIdentifier(identifier);
        return view;
    };
    auto parentLink = imageView(platform::Rect{36, 0, 2, 20}, "parentNodeLinkTypeImageView");
    auto icon = imageView(platform::Rect{16, 23, 44, 44}, "nodeTypeImageView");
    auto childLink = imageView(platform::Rect{36, 86, 2, 20}, "childNodeLinkTypeImageView");
    auto title = std::make_shared<platform::Label>();
    title->setFrame(platform::Rect{76, 28, 200, 22});
    title->setAccessibilityIdentifier("titleLabel");
    auto subtitle = std::make_shared<platform::Label>();
    subtitle->setFrame(platform::Rect{76, 52, 200, 18});
    subtitle->setAccessibilityIdentifier("subtitleLabel");
    auto container = platform::View::make(platform::Rect{290, 33, 24, 24});
    container->setAccessibilityIdentifier("wirelessSignalStrengthContainer");
    auto signal = imageView(platform::Rect{0, 0, 24, 24}, "wirelessSignalStrengthImageView");
    container->addSubview(signal);
    auto exclamation = imageView(platform::Rect{322, 33, 24, 24}, "exclamationImageView");
    exclamation->setImage(KSImage::imageNamed("exclamationOrange"));
    for (const auto& view : std::vector<std::shared_ptr<platform::View>>{parentLink, icon, title, subtitle, container,
                                                                         exclamation, childLink})
        content->addSubview(view);
    zeroWidth_ = platform::LayoutConstraint::make("zeroWidthForExclamation", 0, exclamation);
    signalContainer_ = container;
    signalImageView_ = signal;
    titleLabel_ = title;
    subtitleLabel_ = subtitle;
    exclamationImageView_ = exclamation;
    parentLinkImageView_ = parentLink;
    childLinkImageView_ = childLink;
    nodeTypeImageView_ = icon;
    setHasWeakSignal(false);
}

std::optional<std::string> KSTopologyNodeTableViewCell::name() const {
    auto label = titleLabel();
    return label ? label->text() : std::nullopt;
}

void KSTopologyNodeTableViewCell::setName(std::optional<std::string> name) {
    if (auto label = titleLabel()) label->setText(std::move(name));
}

std::optional<std::string> KSTopologyNodeTableViewCell::type() const {
    auto label = subtitleLabel();
    return label ? label->text() : std::nullopt;
}

void KSTopologyNodeTableViewCell::setType(std::optional<std::string> type) {
    if (auto label = subtitleLabel()) label->setText(std::move(type));
}

std::shared_ptr<platform::Image> KSTopologyNodeTableViewCell::nodeTypeImage() const {
    auto view = nodeTypeImageView();
    return view ? view->image() : nullptr;
}

void KSTopologyNodeTableViewCell::setNodeTypeImage(std::shared_ptr<platform::Image> image) {
    if (auto view = nodeTypeImageView()) view->setImage(std::move(image));
}

std::shared_ptr<platform::Image> KSTopologyNodeTableViewCell::parentLinkTypeImage() const {
    auto view = parentNodeLinkTypeImageView();
    return view ? view->image() : nullptr;
}

void KSTopologyNodeTableViewCell::setParentLinkTypeImage(std::shared_ptr<platform::Image> image) {
    if (auto view = parentNodeLinkTypeImageView()) view->setImage(std::move(image));
}

std::shared_ptr<platform::Image> KSTopologyNodeTableViewCell::childLinkTypeImage() const {
    auto view = childNodeLinkTypeImageView();
    return view ? view->image() : nullptr;
}

void KSTopologyNodeTableViewCell::setChildLinkTypeImage(std::shared_ptr<platform::Image> image) {
    if (auto view = childNodeLinkTypeImageView()) view->setImage(std::move(image));
}

std::shared_ptr<platform::Image> KSTopologyNodeTableViewCell::signalStrengthImage() const {
    auto view = wirelessSignalStrengthImageView();
    return view ? view->image() : nullptr;
}

void KSTopologyNodeTableViewCell::setSignalStrengthImage(std::shared_ptr<platform::Image> image) {
    if (auto view = wirelessSignalStrengthImageView()) view->setImage(std::move(image));
}

bool KSTopologyNodeTableViewCell::hideSignalStrengthPlaceholder() const {
    auto container = wirelessSignalStrengthContainer();
    return container ? container->isHidden() : true;
}

void KSTopologyNodeTableViewCell::setHideSignalStrengthPlaceholder(bool hide) {
    if (auto container = wirelessSignalStrengthContainer()) container->setHidden(hide);
}

bool KSTopologyNodeTableViewCell::hasWeakSignal() const { return !zeroWidth_->isActive(); }

void KSTopologyNodeTableViewCell::setHasWeakSignal(bool weak) {
    zeroWidth_->setActive(!weak);
    if (auto exclamation = exclamationImageView()) exclamation->setHidden(!weak);
}

}  // namespace kestrune
