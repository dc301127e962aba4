#pragma once
// The five cells of the booster status table (storyboard "Skyrel", screen "boosterStatus"), one per row id:
//
//   "antenna"         KSHXAntennaTableViewCell                        the operator's antenna; its line down to the
//                                                                     booster shows only while the booster is
//                                                                     connected to it
//   "booster"         KSHXBoosterDetailsTableViewCell                 the booster's mobile link
//   "harbex"          KSHXHarbexDetailsTableViewCell                  the booster's link to the gateway
//   "boosterOffline"  KSHXBoosterOfflineTableViewCell                 the booster, offline
//   "harbexOffline"   KSHXHarbexDetailsForOfflineBoosterTableViewCell the gateway, without link details
//
//   table->registerCell("booster", [] { return std::make_shared<KSHXBoosterDetailsTableViewCell>(); });
//   cell->setupWithCellModel(boosterModel);     // texts, images, warning mark, selection style
//
// The warning mark (an orange exclamation) shows only for a weak link: while the cell's zero-width constraint
// `hiddenWarningViewConstraint` is active, the mark is hidden (nothing lays views out here, so hiding it is what
// a zero width shows).
#include <memory>

#include "flows/booster/status/KSHXBoosterDetailsTableViewCellModel.h"
#include "flows/booster/status/KSHXHarbexDetailsTableViewCellModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace kestrune {

class KSHXAntennaTableViewCell : public platform::TableViewCell {
public:
    KSHXAntennaTableViewCell();

    bool isConnected() const { return connected_; }
    /// Stores the flag; the line down to the booster shows only while connected.
    void setConnected(bool connected);

    std::shared_ptr<platform::Label> antennaNameLabel() const { return antennaNameLabel_.lock(); }
    std::shared_ptr<platform::ImageView> connectionImageView() const { return connectionImageView_.lock(); }

private:
    bool connected_ = false;
    std::weak_ptr<platform::Label> antennaNameLabel_;
    std::weak_ptr<platform::ImageView> connectionImageView_;
};

class KSHXBoosterOfflineTableViewCell : public platform::TableViewCell {
public:
    KSHXBoosterOfflineTableViewCell();

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> subtitleLabel() const { return subtitleLabel_.lock(); }

private:
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> subtitleLabel_;
};

class KSHXHarbexDetailsForOfflineBoosterTableViewCell : public platform::TableViewCell {
public:
    KSHXHarbexDetailsForOfflineBoosterTableViewCell();

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }

private:
    std::weak_ptr<platform::Label> titleLabel_;
};

class KSHXHarbexDetailsTableViewCell : public platform::TableViewCell {
public:
    KSHXHarbexDetailsTableViewCell();

    /// Good: RGB 37, 178, 82; weak: RGB 255, 139, 46.
    static platform::Color colorOfTitleForConnectionQuality(bool connectionQualityIsGood);
    void setupWithCellModel(const std::shared_ptr<KSHXHarbexDetailsTableViewCellModel>& model);

    std::shared_ptr<platform::ImageView> linkImageView() const { return linkImageView_.lock(); }
    std::shared_ptr<platform::ImageView> wlanSignalStrengthImageView() const { return wlanSignalStrengthImageView_.lock(); }
    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> linkTypeKeyLabel() const { return linkTypeKeyLabel_.lock(); }
    std::shared_ptr<platform::Label> linkTypeValueLabel() const { return linkTypeValueLabel_.lock(); }
    std::shared_ptr<platform::Label> linkQualityKeyLabel() const { return linkQualityKeyLabel_.lock(); }
    std::shared_ptr<platform::Label> linkQualityValueLabel() const { return linkQualityValueLabel_.lock(); }
    std::shared_ptr<platform::View> signalStrengthHolder() const { return signalStrengthHolder_.lock(); }
    std::shared_ptr<platform::ImageView> warningImageView() const { return warningImageView_.lock(); }
    const std::shared_ptr<platform::LayoutConstraint>& hiddenWarningViewConstraint() const { return hiddenWarning_; }

private:
    std::weak_ptr<platform::ImageView> linkImageView_;
    std::weak_ptr<platform::ImageView> wlanSignalStrengthImageView_;
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> linkTypeKeyLabel_;
    std::weak_ptr<platform::Label> linkTypeValueLabel_;
    std::weak_ptr<platform::Label> linkQualityKeyLabel_;
    std::weak_ptr<platform::Label> linkQualityValueLabel_;
    std::weak_ptr<platform::View> signalStrengthHolder_;
    std::weak_ptr<platform::ImageView> warningImageView_;
    // The layout holds the constraint the outlet points at.
    std::shared_ptr<platform::LayoutConstraint> hiddenWarning_;
};

class KSHXBoosterDetailsTableViewCell : public platform::TableViewCell {
public:
    KSHXBoosterDetailsTableViewCell();

    /// The good colour for a good link, the weak colour otherwise (always while not connected to the antenna).
    static platform::Color colorOfTitleForModel(const KSHXBoosterDetailsTableViewCellModel& model);
    void setupWithCellModel(const std::shared_ptr<KSHXBoosterDetailsTableViewCellModel>& model);

    std::shared_ptr<platform::ImageView> mobileSignalStrengthImageView() const { return mobileSignalStrengthImageView_.lock(); }
    std::shared_ptr<platform::ImageView> topLinkImageView() const { return topLinkImageView_.lock(); }
    std::shared_ptr<platform::ImageView> bottomLinkImageView() const { return bottomLinkImageView_.lock(); }
    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> statusKeyLabel() const { return statusKeyLabel_.lock(); }
    std::shared_ptr<platform::Label> statusValueLabel() const { return statusValueLabel_.lock(); }
    std::shared_ptr<platform::ImageView> warningImageView() const { return warningImageView_.lock(); }
    const std::shared_ptr<platform::LayoutConstraint>& hiddenWarningViewConstraint() const { return hiddenWarning_; }

private:
    std::weak_ptr<platform::ImageView> mobileSignalStrengthImageView_;
    std::weak_ptr<platform::ImageView> topLinkImageView_;
    std::weak_ptr<platform::ImageView> bottomLinkImageView_;
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> statusKeyLabel_;
    std::weak_ptr<platform::Label> statusValueLabel_;
    std::weak_ptr<platform::ImageView> warningImageView_;
    std::shared_ptr<platform::LayoutConstraint> hiddenWarning_;
};

}  // namespace kestrune
