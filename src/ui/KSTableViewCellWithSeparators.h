#pragma once
// The base of table cells that draw their own separator lines, and the policy that places them from the
// row's position in its section: a group of rows is framed by full-width lines at its top and bottom, and
// rows inside it are divided by lines inset by 15 pt.
//
//   auto cell = std::static_pointer_cast<MyCell>(table.dequeueReusableCell("myCell", path));
//   KSDefaultTableSeparatorPolicy::configureCell(cell, path.row, model.numberOfRowsInSection(path.section));
//
//   rows | row          | visibility        | left inset
//   1    | the only one | 3 top and bottom  | 0 none
//   n>1  | first        | 1 top             | 0 none
//   n>1  | middle       | 1 top             | 1 top, 15 pt
//   n>1  | last         | 3 top and bottom  | 1 top, 15 pt
//   (0 rows counts like more than one.)
//
// Trap: the cell makes its separator views and constraints itself (its layout); subclasses add their content
// to contentView(). Values outside 0..3 are stored and change nothing.
#include <cstdint>
#include <memory>

#include "platform/ui/TableView.h"

namespace kestrune {

enum KSSeparatorsVisibility : std::uint64_t {
    KSSeparatorsVisibilityNone = 0,
    KSSeparatorsVisibilityTop = 1,
    KSSeparatorsVisibilityBottom = 2,
    KSSeparatorsVisibilityTopAndBottom = 3,
};

enum KSSeparatorsLeftInset : std::uint64_t {
    KSSeparatorsLeftInsetNone = 0,
    KSSeparatorsLeftInsetTop = 1,
    KSSeparatorsLeftInsetBottom = 2,
    KSSeparatorsLeftInsetTopAndBottom = 3,
};

class KSTableViewCellWithSeparators : public platform::TableViewCell {
public:
    static constexpr double kSeparatorLeftInset = 15;

    explicit KSTableViewCellWithSeparators(std::string reuseIdentifier = "");

    std::uint64_t separatorsVisibility() const { return separatorsVisibility_; }
    void setSeparatorsVisibility(std::uint64_t visibility);
    std::uint64_t separatorsLeftInset() const { return separatorsLeftInset_; }
    void setSeparatorsLeftInset(std::uint64_t inset);

    const std::shared_ptr<platform::View>& topSeparatorView() const { return topSeparatorView_; }
    const std::shared_ptr<platform::View>& bottomSeparatorView() const { return bottomSeparatorView_; }
    const std::shared_ptr<platform::LayoutConstraint>& topSeparatorHeightConstraint() const { return topHeight_; }
    const std::shared_ptr<platform::LayoutConstraint>& bottomSeparatorHeightConstraint() const { return bottomHeight_; }
    const std::shared_ptr<platform::LayoutConstraint>& leftTopSeparatorInsetConstraint() const { return topInset_; }
    const std::shared_ptr<platform::LayoutConstraint>& leftBottomSeparatorInsetConstraint() const { return bottomInset_; }

private:
    std::uint64_t separatorsVisibility_ = KSSeparatorsVisibilityNone;
    std::uint64_t separatorsLeftInset_ = KSSeparatorsLeftInsetNone;
    std::shared_ptr<platform::View> topSeparatorView_;
    std::shared_ptr<platform::View> bottomSeparatorView_;
    std::shared_ptr<platform::LayoutConstraint> topHeight_;
    std::shared_ptr<platform::LayoutConstraint> bottomHeight_;
    std::shared_ptr<platform::LayoutConstraint> topInset_;
    std::shared_ptr<platform::LayoutConstraint> bottomInset_;
};

/// Places separators on one cell; any policy of the feature's own follows the same shape.
class KSTableSeparatorPolicyProtocol {
public:
    virtual ~KSTableSeparatorPolicyProtocol() = default;
};

class KSDefaultTableSeparatorPolicy : public KSTableSeparatorPolicyProtocol {
public:
    /// Ignores cells that are not KSTableViewCellWithSeparators; sets visibility, then left inset.
    static void configureCell(const std::shared_ptr<platform::TableViewCell>& cell, std::int64_t index,
                              std::int64_t numberOfCells);
};

}  // namespace kestrune
