#include "platform/ui/SearchController.h"

#include "platform/ui/ViewController.h"

namespace platform {

SearchBar::SearchBar() : field_(std::make_shared<TextField>()) {}

std::string SearchBar::text() const { return field_->text(); }

void SearchBar::setText(std::string text) { field_->setText(std::move(text)); }

void SearchBar::userBeginEditing() {
    if (field_->superview().get() != this) addSubview(field_);
    if (editing_) return;
    auto self = shared_from_this();
    editing_ = true;
    if (auto d = delegate()) d->searchBarTextDidBeginEditing(*this);
    if (auto c = controller_.lock()) c->setActive(true);
}

void SearchBar::userSetText(const std::string& text) {
    userBeginEditing();
    auto self = shared_from_this();
    field_->setText(text);
    if (auto d = delegate()) d->searchBarTextDidChange(*this, text);
    if (auto c = controller_.lock()) c->notifyUpdater();
}

void SearchBar::userSearchButton() {
    auto self = shared_from_this();
    if (auto d = delegate()) d->searchBarSearchButtonClicked(*this);
}

void SearchBar::userCancel() {
    auto self = shared_from_this();
    if (auto d = delegate()) d->searchBarCancelButtonClicked(*this);
    field_->setText("");
    if (editing_) {
        editing_ = false;
        if (auto d = delegate()) d->searchBarTextDidEndEditing(*this);
    }
    if (auto c = controller_.lock()) c->setActive(false);
}

std::shared_ptr<SearchController> SearchController::make(std::shared_ptr<ViewController> resultsController) {
    auto c = std::make_shared<SearchController>();
    c->results_ = std::move(resultsController);
    c->bar_->controller_ = c;
    c->bar_->addSubview(c->bar_->field_);
    return c;
}

void SearchController::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (!active && bar_->editing_) bar_->editing_ = false;
    notifyUpdater();
}

void SearchController::notifyUpdater() {
    auto self = shared_from_this();
    if (auto u = updater_.lock()) u->updateSearchResults(*this);
}

std::shared_ptr<View> SearchController::view() {
    if (!view_) view_ = std::make_shared<View>();
    return view_;
}

}  // namespace platform
