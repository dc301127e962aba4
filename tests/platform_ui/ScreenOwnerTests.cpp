// A screen's owner: the toolkit delivers every life-cycle call and every touch to a screen through the owner of
// that screen (its own, its parent's, or, for a presented screen, that of the screen that asked), whichever other
// screens and owners are on the window.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UIDriver.h"
#include "platform_ui/UITestSupport.h"

using namespace platform;

namespace {

// Who is being delivered to right now: the innermost owner's name.
std::vector<std::string>& delivering() {
    static std::vector<std::string> stack;
    return stack;
}
std::string deliveringNow() { return delivering().empty() ? "-" : delivering().back(); }

class NamedOwner : public ScreenOwner {
public:
    explicit NamedOwner(std::string name) : name_(std::move(name)) {}
    void deliver(const std::function<void()>& call) override {
        delivering().push_back(name_);
        call();
        delivering().pop_back();
    }

private:
    std::string name_;
};

// A screen that notes, for each call it gets, whose delivery it ran in: "name.call@owner".
class OwnedScreen : public ViewController {
public:
    OwnedScreen(std::string name, std::shared_ptr<uitest::Log> log) : name_(std::move(name)), log_(std::move(log)) {
        setDebugName(name_);
    }
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }
    void note(const std::string& call) { log_->add(name_ + "." + call + "@" + deliveringNow()); }

private:
    std::string name_;
    std::shared_ptr<uitest::Log> log_;
};

class ScreenOwnerTest : public uitest::UIFixture {
public:
    std::shared_ptr<OwnedScreen> owned(const std::string& name) { return std::make_shared<OwnedScreen>(name, log); }
    /// The app's own screen, of no owner, in a navigation controller of nobody's in the window.
    std::pair<std::shared_ptr<OwnedScreen>, std::shared_ptr<NavigationController>> showHome() {
        auto home = owned("home");
        auto nav = NavigationController::make(home);
        Window::key().setRootViewController(nav);
        return {home, nav};
    }
    bool logged(const std::string& line) const {
        return std::find(log->lines.begin(), log->lines.end(), line) != log->lines.end();
    }
    std::shared_ptr<NamedOwner> older = std::make_shared<NamedOwner>("older");
    std::shared_ptr<NamedOwner> newer = std::make_shared<NamedOwner>("newer");
    UIDriver ui;
};

// Two owners' screens on one navigation controller of nobody's: each screen's calls come through its own owner,
// whichever change brings them, and the app's own screen is called plainly.
TEST_F(ScreenOwnerTest, LifeCycleCallsComeThroughTheScreensOwnOwner) {
    auto [home, nav] = showHome();
    env.runUntilIdle();
    auto a = owned("a");
    a->setScreenOwner(older);
    nav->pushViewController(a, false);
    auto b = owned("b");
    b->setScreenOwner(newer);
    nav->pushViewController(b, false);
    nav->popToViewController(home, false);
    for (const char* line : {"home.didAppear@-", "a.load@older", "a.willAppear@older", "a.didDisappear@older",
                             "b.load@newer", "b.didAppear@newer", "b.willDisappear@newer", "home.willAppear@-"})
        EXPECT_TRUE(logged(line)) << line;
    for (const auto& line : log->lines) {
        const bool ofA = line.rfind("a.", 0) == 0, ofB = line.rfind("b.", 0) == 0;
        EXPECT_TRUE(!ofA || line.find("@older") != std::string::npos) << line;
        EXPECT_TRUE(!ofB || line.find("@newer") != std::string::npos) << line;
    }
}

// Children take their parent's owner; a presented screen without an owner of its own takes that of the screen
// that asked for the presentation (not that of the root that presents); one with its own keeps it.
TEST_F(ScreenOwnerTest, ChildrenAndPresentedScreensInheritTheirOwner) {
    auto [home, nav] = showHome();
    auto container = owned("container");
    container->setScreenOwner(older);
    auto child = owned("child");
    container->addChildViewController(child);
    nav->pushViewController(container, false);
    EXPECT_EQ(child->screenOwner(), older);
    EXPECT_TRUE(logged("child.willAppear@older"));

    auto question = owned("question");
    child->present(question, false);
    EXPECT_EQ(question->screenOwner(), older) << "a presented screen works for whom the asking screen works";
    EXPECT_TRUE(logged("question.didAppear@older"));
    question->dismiss(false);

    auto ownWizard = owned("wizard");
    ownWizard->setScreenOwner(newer);
    child->present(ownWizard, false);
    EXPECT_EQ(ownWizard->screenOwner(), newer);
    EXPECT_TRUE(logged("wizard.didAppear@newer"));
}

// A presented screen takes its owner when the presentation happens: one the presentation names (over the app's own
// navigation controller, which has none to give), else the asking screen's. A refused presentation leaves the
// screen as it was, and a screen presented again works for whoever presents it then.
TEST_F(ScreenOwnerTest, APresentedScreenTakesItsOwnerWhenThePresentationHappens) {
    auto [home, nav] = showHome();
    auto overlay = owned("overlay");
    nav->present(overlay, false, nullptr, older);
    EXPECT_EQ(overlay->screenOwner(), older) << "the owner the presentation names, over a navigation controller of none";
    EXPECT_TRUE(logged("overlay.didAppear@older"));

    auto refused = owned("refused");
    nav->present(refused, false, nullptr, newer);  // the navigation controller already presents the overlay
    EXPECT_EQ(refused->screenOwner(), nullptr) << "a refused presentation changed the screen";
    overlay->dismiss(false);

    auto a = owned("a");
    a->setScreenOwner(newer);
    nav->pushViewController(a, false);
    a->present(overlay, false);
    EXPECT_EQ(overlay->screenOwner(), newer) << "shown again, it works for whoever shows it now";
    EXPECT_TRUE(logged("overlay.didAppear@newer"));
}

// Touches reach a screen through its owner: a button, a bar item, the back button and a back swipe.
TEST_F(ScreenOwnerTest, TouchesAreDeliveredThroughTheOwnerOfTheScreenTheyLandOn) {
    auto [home, nav] = showHome();
    auto a = owned("a");
    a->setScreenOwner(older);
    std::vector<std::string> heard;
    auto button = Button::make();
    button->setTitle("Go", kControlStateNormal);
    button->addAction(ControlEvent::TouchUpInside, [&heard](Control&) { heard.push_back("button@" + deliveringNow()); });
    a->view()->addSubview(button);
    auto item = BarButtonItem::make("Done", [&heard](BarButtonItem&) { heard.push_back("item@" + deliveringNow()); });
    a->navigationItem()->setRightBarButtonItem(item);
    nav->pushViewController(a, false);
    env.runUntilIdle();

    ASSERT_TRUE(ui.tapButton("Go")) << ui.lastFailure();
    ASSERT_TRUE(ui.tapBarItem("Done")) << ui.lastFailure();
    EXPECT_EQ(heard, (std::vector<std::string>{"button@older", "item@older"}));

    // The back swipe and the back button move the top screen: they are delivered to it, through its owner (the
    // app's own screen below, which has none, is called within that delivery as the swipe begins, and plainly when
    // the change ends on the clock).
    log->clear();
    ASSERT_TRUE(ui.swipeBack(false));
    env.fastForwardBy(kNavigationTransitionDuration);
    EXPECT_TRUE(logged("a.willDisappear@older"));
    EXPECT_TRUE(logged("a.didAppear@older"));  // the abandoned swipe brings it back
    EXPECT_TRUE(logged("home.didDisappear@-"));
    log->clear();
    ASSERT_TRUE(ui.tapBack()) << ui.lastFailure();
    env.fastForwardBy(kNavigationTransitionDuration);
    EXPECT_TRUE(logged("a.didDisappear@older"));
    EXPECT_TRUE(logged("home.didAppear@-"));
}

}  // namespace
