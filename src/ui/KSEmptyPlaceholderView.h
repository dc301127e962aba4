#pragma once
// The text a list shows when it is empty: a centred, multi-line label from the view's own nib
// ("KSEmptyPlaceholderView", registered the first time such a view is made).
//
//   auto placeholder = KSNibView::make<KSEmptyPlaceholderView>(tableView->bounds());
//   placeholder->setTitle(KSCommonViewControllersFactory::localizedString("txtNoDevices"));
//   tableView->setBackgroundView(placeholder);
//
// Traps:
// - Make it with KSNibView::make<KSEmptyPlaceholderView>(): a view made otherwise has no label, so its title
//   stays empty whatever is set.
// - The label is held weakly, as an outlet: it lives as long as the placeholder's content.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "ui/KSNibView.h"

namespace kestrune {

class KSEmptyPlaceholderView : public KSNibView {
public:
    static constexpr const char* kTitleLabelIdentifier = "titleLabel";

    explicit KSEmptyPlaceholderView(platform::Rect frame = {});

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    /// The label's text (nullopt without a label).
    std::optional<std::string> title() const;
    void setTitle(std::optional<std::string> title);

    /// Registers the placeholder's nib (done once; the constructor calls it).
    static void registerNib();

protected:
    void connectOutlets(platform::View& content) override;

private:
    std::weak_ptr<platform::Label> titleLabel_;
};

}  // namespace kestrune
