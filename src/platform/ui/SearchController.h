#pragma once
// A search bar and the search controller that drives it: a results updater hears every change of the
// search, the search bar's delegate hears begin, text change, search button and cancel.
//
//   auto search = platform::SearchController::make();          // the list itself shows the results
//   search->setSearchResultsUpdater(screen);                   // held weakly
//   search->searchBar()->setDelegate(screen);                  // held weakly
//   table->setTableHeaderView(search->searchBar());
//
// What a user does (the UI driver calls these on the search bar):
// - userBeginEditing(): delegate textDidBeginEditing, the controller becomes active (updater called).
// - userSetText("wifi"): begins editing when needed, sets the text, delegate textDidChange, updater called.
// - userCancel(): delegate cancelButtonClicked, the text is emptied, the controller becomes inactive
//   (updater called).
// Setting `active` programmatically calls the updater on every change of the flag.
//
// The search bar holds a TextField among its subviews (searchTextField()), so code that looks for the
// text field in the bar's view tree finds it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace platform {

class SearchBar;
class SearchController;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual void searchBarTextDidChange(SearchBar&, const std::string& text) {}
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
};

class SearchResultsUpdating {
public:
    virtual ~SearchResultsUpdating() = default;
    virtual void updateSearchResults(SearchController&) = 0;
};

class SearchBar : public View {
public:
    SearchBar();
    std::string text() const;
    void setText(std::string text);
    std::optional<std::string> placeholder() const { return placeholder_; }
    void setPlaceholder(std::optional<std::string> p) { placeholder_ = std::move(p); }
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool s, bool animated = false) { showsCancel_ = s; }
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SearchBarDelegate>& d) { delegate_ = d; }
    std::shared_ptr<TextField> searchTextField() const { return field_; }
    bool isEditing() const { return editing_; }

    void userBeginEditing();
    void userSetText(const std::string& text);
    void userSearchButton();
    void userCancel();

private:
    friend class SearchController;
    std::shared_ptr<TextField> field_;
    std::optional<std::string> placeholder_;
    bool showsCancel_ = false;
    bool editing_ = false;
    std::weak_ptr<SearchBarDelegate> delegate_;
    std::weak_ptr<SearchController> controller_;
};

class SearchController : public std::enable_shared_from_this<SearchController> {
public:
    /// `resultsController` may be nullptr: the presenting screen shows the results itself.
    static std::shared_ptr<SearchController> make(std::shared_ptr<class ViewController> resultsController = nullptr);

    std::shared_ptr<SearchBar> searchBar() const { return bar_; }
    std::shared_ptr<class ViewController> searchResultsController() const { return results_; }
    std::shared_ptr<SearchResultsUpdating> searchResultsUpdater() const { return updater_.lock(); }
    void setSearchResultsUpdater(const std::shared_ptr<SearchResultsUpdating>& u) { updater_ = u; }
    bool isActive() const { return active_; }
    void setActive(bool active);
    bool obscuresBackgroundDuringPresentation() const { return obscures_; }
    void setObscuresBackgroundDuringPresentation(bool o) { obscures_ = o; }
    bool hidesNavigationBarDuringPresentation() const { return hidesBar_; }
    void setHidesNavigationBarDuringPresentation(bool h) { hidesBar_ = h; }
    /// The controller's own view (empty; the search bar lives wherever the screen puts it).
    std::shared_ptr<View> view();

private:
    friend class SearchBar;
    void notifyUpdater();

    std::shared_ptr<SearchBar> bar_ = std::make_shared<SearchBar>();
    std::shared_ptr<class ViewController> results_;
    std::weak_ptr<SearchResultsUpdating> updater_;
    std::shared_ptr<View> view_;
    bool active_ = false;
    bool obscures_ = true;
    bool hidesBar_ = true;
};

}  // namespace platform
