#include "flows/booster/status/KSHXStatusTableViewCells.h"

#include "ui/KSAppearance.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSImage.h"

namespace kestrune {
namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

// The column of a chain row: the line from the row above, the device, the line to the row below.
constexpr double kIconX = 16;
constexpr double kTextX = 76;

std::shared_ptr<platform::ImageView> addImageView(platform::View& content, platform::Rect frame, const char* identifier,
                                                  const char* imageName = nullptr) {
    auto view = std::make_shared<platform::ImageView>(frame);
    view->setAccessibilityIdentifier(identifier);
    if (imageName) view->setImage(KSImage::imageNamed(std::string(imageName)));
    content.addSubview(view);
    return view;
}

std::shared_ptr<platform::Label> addLabel(platform::View& content, platform::Rect frame, const char* identifier,
                                          double size = 15) {
    auto label = std::make_shared<platform::Label>(frame);
    label->setAccessibilityIdentifier(identifier);
    label->setFont(KSAppearance::brandFont(size));
    content.addSubview(label);
    return label;
}

std::shared_ptr<platform::View> contentOf(platform::TableViewCell& cell) {
    auto content = cell.contentView();
    cell.addSubview(content);
    return content;
}

}  // namespace

// --- antenna ---

KSHXAntennaTableViewCell::KSHXAntennaTableViewCell() : platform::TableViewCell("antenna") {
    auto content = contentOf(*this);
    addImageView(*content, platform::Rect{kIconX, 8, 44, 44}, "antennaImageView", "antenna");
    auto name = addLabel(*content, platform::Rect{kTextX, 20, 280, 22}, "antennaNameLabel", 17);
    auto line = addImageView(*content, platform::Rect{36, 56, 2, 20}, "connectionImageView", "mobileConnectionLine");
    antennaNameLabel_ = name;
    connectionImageView_ = line;
    // What the storyboard's awakeFromNib does.
    name->setText(text("boosterStatusVeltronaAntennaTitle"));
    line->setHidden(!connected_);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void KSHXAntennaTableViewCell::setConnected(bool connected) {
    connected_ = connected;
    if (auto line = connectionImageView()) line->setHidden(!connected);
}

// --- booster offline ---

KSHXBoosterOfflineTableViewCell::KSHXBoosterOfflineTableViewCell() : platform::TableViewCell("boosterOffline") {
    auto content = contentOf(*this);
    addImageView(*content, platform::Rect{kIconX, 23, 44, 44}, "boosterImageView", "skyrel");
    auto title = addLabel(*content, platform::Rect{kTextX, 24, 280, 22}, "titleLabel", 17);
    auto subtitle = addLabel(*content, platform::Rect{kTextX, 48, 280, 20}, "subtitleLabel");
    title->setText(text("boosterStatusSkyrelTitle"));
    subtitle->setText(text("boosterStatusOffline"));
    subtitle->setTextColor(KSHXHarbexDetailsTableViewCell::colorOfTitleForConnectionQuality(false));
    titleLabel_ = title;
    subtitleLabel_ = subtitle;
}

// --- gateway of an offline booster ---

KSHXHarbexDetailsForOfflineBoosterTableViewCell::KSHXHarbexDetailsForOfflineBoosterTableViewCell()
    : platform::TableViewCell("harbexOffline") {
    auto content = contentOf(*this);
    addImageView(*content, platform::Rect{kIconX, 23, 44, 44}, "harbexImageView", "harbexOrion");
    auto title = addLabel(*content, platform::Rect{kTextX, 34, 280, 22}, "titleLabel", 17);
    title->setText(text("boosterStatusHarbexTitle"));
    titleLabel_ = title;
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

// --- gateway ---

platform::Color KSHXHarbexDetailsTableViewCell::colorOfTitleForConnectionQuality(bool connectionQualityIsGood) {
    return connectionQualityIsGood ? platform::Color::rgb(37, 178, 82) : platform::Color::rgb(255, 139, 46);
}

KSHXHarbexDetailsTableViewCell::KSHXHarbexDetailsTableViewCell() : platform::TableViewCell("harbex") {
    auto content = contentOf(*this);
    auto link = addImageView(*content, platform::Rect{36, 0, 2, 20}, "linkImageView");
    addImageView(*content, platform::Rect{kIconX, 23, 44, 44}, "harbexImageView", "harbexOrion");
    auto title = addLabel(*content, platform::Rect{kTextX, 10, 220, 22}, "titleLabel", 17);
    auto typeKey = addLabel(*content, platform::Rect{kTextX, 36, 130, 20}, "linkTypeKeyLabel");
    auto typeValue = addLabel(*content, platform::Rect{210, 36, 100, 20}, "linkTypeValueLabel");
    auto qualityKey = addLabel(*content, platform::Rect{kTextX, 60, 130, 20}, "linkQualityKeyLabel");
    auto qualityValue = addLabel(*content, platform::Rect{210, 60, 100, 20}, "linkQualityValueLabel");
    auto holder = platform::View::make(platform::Rect{310, 56, 24, 24});
    holder->setAccessibilityIdentifier("signalStrengthHolder");
    content->addSubview(holder);
    auto bars = addImageView(*holder, platform::Rect{0, 0, 24, 24}, "wlanSignalStrengthImageView");
    auto warning = addImageView(*content, platform::Rect{338, 56, 24, 24}, "warningImageView", "exclamationOrange");
    hiddenWarning_ = platform::LayoutConstraint::make("hiddenWarningView", 0, warning);
    linkImageView_ = link;
    wlanSignalStrengthImageView_ = bars;
    titleLabel_ = title;
    linkTypeKeyLabel_ = typeKey;
    linkTypeValueLabel_ = typeValue;
    linkQualityKeyLabel_ = qualityKey;
    linkQualityValueLabel_ = qualityValue;
    signalStrengthHolder_ = holder;
    warningImageView_ = warning;
    hiddenWarning_->setActive(true);
    warning->setHidden(true);
}

void KSHXHarbexDetailsTableViewCell::setupWithCellModel(const std::shared_ptr<KSHXHarbexDetailsTableViewCellModel>& model) {
    if (!model) return;
    const bool good = model->connectionQualityIsGood();
    setSelectionStyle(good ? platform::TableViewCellSelectionStyle::None : platform::TableViewCellSelectionStyle::Default);
    if (auto view = linkImageView()) view->setImage(KSImage::imageNamed(model->connectionImageName()));
    if (auto holder = signalStrengthHolder()) holder->setHidden(!model->signalStrengthIsVisible());
    if (model->signalStrengthIsVisible()) {
        if (auto view = wlanSignalStrengthImageView())
            view->setImage(KSImage::imageNamed(model->wlanSignalStrengthImageName()));
    }
    hiddenWarning_->setActive(good);
    if (auto warning = warningImageView()) warning->setHidden(good);
    if (auto label = titleLabel()) label->setText(model->title());
    if (auto label = linkTypeKeyLabel()) label->setText(model->connectionTypeKey());
    if (auto label = linkTypeValueLabel()) label->setText(model->connectionTypeValue());
    if (auto label = linkQualityKeyLabel()) label->setText(model->statusKey());
    if (auto label = linkQualityValueLabel()) {
        label->setText(model->statusValue());
        label->setTextColor(colorOfTitleForConnectionQuality(good));
    }
}

// --- booster ---

platform::Color KSHXBoosterDetailsTableViewCell::colorOfTitleForModel(const KSHXBoosterDetailsTableViewCellModel& model) {
    return KSHXHarbexDetailsTableViewCell::colorOfTitleForConnectionQuality(model.connectedToAntenna() &&
                                                                            model.connectionQualityIsGood());
}

KSHXBoosterDetailsTableViewCell::KSHXBoosterDetailsTableViewCell() : platform::TableViewCell("booster") {
    auto content = contentOf(*this);
    auto top = addImageView(*content, platform::Rect{36, 0, 2, 20}, "topLinkImageView", "mobileConnectionLine");
    addImageView(*content, platform::Rect{kIconX, 23, 44, 44}, "boosterImageView", "skyrel");
    auto title = addLabel(*content, platform::Rect{kTextX, 20, 220, 22}, "titleLabel", 17);
    auto statusKey = addLabel(*content, platform::Rect{kTextX, 48, 130, 20}, "statusKeyLabel");
    auto statusValue = addLabel(*content, platform::Rect{210, 48, 100, 20}, "statusValueLabel");
    auto bars = addImageView(*content, platform::Rect{310, 44, 24, 24}, "mobileSignalStrengthImageView");
    auto warning = addImageView(*content, platform::Rect{338, 44, 24, 24}, "warningImageView", "exclamationOrange");
    auto bottom = addImageView(*content, platform::Rect{36, 86, 2, 20}, "bottomLinkImageView");
    hiddenWarning_ = platform::LayoutConstraint::make("hiddenWarningView", 0, warning);
    mobileSignalStrengthImageView_ = bars;
    topLinkImageView_ = top;
    bottomLinkImageView_ = bottom;
    titleLabel_ = title;
    statusKeyLabel_ = statusKey;
    statusValueLabel_ = statusValue;
    warningImageView_ = warning;
    hiddenWarning_->setActive(true);
    warning->setHidden(true);
}

void KSHXBoosterDetailsTableViewCell::setupWithCellModel(const std::shared_ptr<KSHXBoosterDetailsTableViewCellModel>& model) {
    if (!model) return;
    const bool good = model->connectionQualityIsGood();
    setSelectionStyle(good ? platform::TableViewCellSelectionStyle::None : platform::TableViewCellSelectionStyle::Default);
    if (auto label = titleLabel()) label->setText(model->title());
    if (auto view = mobileSignalStrengthImageView())
        view->setImage(KSImage::imageNamed(model->mobileSignalStrengthImageName()));
    if (auto view = topLinkImageView()) view->setHidden(!model->connectedToAntenna());
    if (auto view = bottomLinkImageView()) view->setImage(KSImage::imageNamed(model->homeConnectionLinkImageName()));
    hiddenWarning_->setActive(good);
    if (auto warning = warningImageView()) warning->setHidden(good);
    if (auto label = statusKeyLabel()) label->setText(model->statusKey());
    if (auto label = statusValueLabel()) {
        label->setText(model->statusValue());
        label->setTextColor(colorOfTitleForModel(*model));
    }
}

}  // namespace kestrune
