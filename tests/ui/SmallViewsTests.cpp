// Small views (round, rounded corners, nib-loaded, empty placeholder, the devices' section header, cross-fading
// image, progress bar of a set height, embedded control), the radio button's images and the bar item with images
// and an indent.
#include <filesystem>
#include <memory>
#include <string>

#include "flows/device_list/KSTopologyDetailsHeaderView.h"
#include "platform/ui/Storyboard.h"
#include "ui/KSUITestSupport.h"
#include "ui/KSAnimatedImageSwitchView.h"
#include "ui/KSButtons.h"
#include "ui/KSEmbeddedControl.h"
#include "ui/KSEmptyPlaceholderView.h"
#include "ui/KSNibView.h"
#include "ui/KSProgressView.h"
#include "ui/KSRoundCornerView.h"
#include "ui/KSRoundView.h"

using namespace kestrune;
using uifoundation::UIFoundationFixture;

namespace {

/// No nib carries this name.
class GhostNibView : public KSNibView {
public:
    using KSNibView::KSNibView;
};

/// Its nib is registered by the test that uses it.
class BadgeNibView : public KSNibView {
public:
    using KSNibView::KSNibView;
    std::weak_ptr<platform::Label> caption;
    // Weak reference to the label found in the loaded content. The test compares it with the
    // content's own "caption" lookup, so it must point into the same instance the host shows.
    int connections = 0;

protected:
    // Hook that receives the freshly loaded content. It finds the label by the accessibility
    // identifier "caption", which the factory registered in LoadsItsOwnNibPinnedToTheEdges sets,
    // and counts each call.
    void connectOutlets(platform::View& content) override {
        caption = find<platform::Label>(content, "caption");
        ++connections;
    }
};

/// A nib view with a background colour of its own before its content loads.
class TintedBadgeNibView : public KSNibView {
public:
    // The colour is set in the constructor, before make() loads the content, so the test can check
    // that the content takes the host's colour at load time.
    explicit TintedBadgeNibView(platform::Rect frame) : KSNibView(frame) {
        setBackgroundColor(platform::Color::rgb(23, 129, 227));
    }
};

}  // namespace

// Each case traces min(width, height) / 2: 40x20 gives 10, 20x40 gives 10, 50x50 gives 25, and an
// empty 0x0 frame gives 0.
TEST(UISmallViews, RoundViewRadiusIsHalfTheSmallerSide) {
    struct Case {
        double width, height, radius;
    };
    for (const auto& c : {Case{40, 20, 10}, Case{20, 40, 10}, Case{50, 50, 25}, Case{0, 0, 0}}) {
        auto view = std::make_shared<KSRoundView>(platform::Rect{0, 0, c.width, c.height});
        // Called explicitly because the radius is derived at layout, not when the view is built.
        view->layoutSubviews();
        EXPECT_EQ(view->cornerRadius(), c.radius) << c.width << " x " << c.height;
        EXPECT_TRUE(view->clipsToBounds());
    }
    auto view = std::make_shared<KSRoundView>(platform::Rect{0, 0, 40, 20});
    // The view is reframed to 30x30 without a layout, so the radius stays at 0: construction alone
    // computed nothing.
    view->setFrame(platform::Rect{0, 0, 30, 30});
    EXPECT_EQ(view->cornerRadius(), 0) << "the frame alone does not reshape";
    // A border change recomputes from the current 30x30 frame: 30 / 2 = 15.
    view->setBorderWidth(2);
    EXPECT_EQ(view->cornerRadius(), 15) << "a border change reshapes at once";
    view->setBorderColor(platform::Color::white(0.8));
    EXPECT_EQ(view->borderWidth(), 2);
    EXPECT_EQ(view->borderColor(), platform::Color::white(0.8));
    // The border reaches the view's layer, and each layout puts it back there.
    EXPECT_EQ(view->layerBorderWidth(), 2);
    EXPECT_EQ(view->layerBorderColor(), platform::Color::white(0.8));
    // The layer's border is cleared directly, then layout runs. This shows the view's own border
    // width and colour are what layout restores onto the layer.
    view->setLayerBorderWidth(0);
    view->setLayerBorderColor(std::nullopt);
    view->layoutSubviews();
    EXPECT_EQ(view->layerBorderWidth(), 2);
    EXPECT_EQ(view->layerBorderColor(), platform::Color::white(0.8));
}

// The radius is never derived from the 300x120 frame. Clipping starts off and any setCornerRadius
// turns it on, even a clamped one: -2 becomes 0 and clipsToBounds is still true.
TEST(UISmallViews, RoundCornerViewClampsAndClips) {
    KSRoundCornerView view(platform::Rect{0, 0, 300, 120});
    EXPECT_FALSE(view.clipsToBounds());
    view.setCornerRadius(-2);
    EXPECT_EQ(view.cornerRadius(), 0);
    EXPECT_TRUE(view.clipsToBounds());
    view.setCornerRadius(8);
    EXPECT_EQ(view.cornerRadius(), 8);
}

// The control highlights on touch-down without delay, and ending or cancelling the touch clears
// it. The TouchUpInside action counted by sent never fires, even for a full begin/end pair.
TEST(UISmallViews, EmbeddedControlHighlightsAtOnceAndSendsNothing) {
    KSEmbeddedControl control;
    int sent = 0;
    control.addAction(platform::ControlEvent::TouchUpInside, [&](platform::Control&) { ++sent; });
    control.touchesBegan();
    EXPECT_TRUE(control.isHighlighted());
    control.touchesEnded();
    EXPECT_FALSE(control.isHighlighted());
    control.touchesBegan();
    control.touchesCancelled();
    EXPECT_FALSE(control.isHighlighted());
    EXPECT_EQ(sent, 0);
}

// No factory is registered for GhostNibView, so make() gives a host with no content and no
// subviews. loadNib returns null instead of failing.
TEST(UINibView, MissingNibLeavesTheViewEmpty) {
    auto ghost = KSNibView::make<GhostNibView>(platform::Rect{0, 0, 100, 40});
    EXPECT_EQ(ghost->nibName(), "GhostNibView") << "named after the dynamic class, without namespace";
    EXPECT_EQ(ghost->view(), nullptr);
    EXPECT_EQ(ghost->loadNib(), nullptr);
    EXPECT_TRUE(ghost->subviews().empty());
    // The plain make() builds a bare KSNibView, whose name has no registered nib either.
    EXPECT_EQ(KSNibView::make()->view(), nullptr) << "the base class has no nib of its own";
}

TEST(UINibView, LoadsItsOwnNibPinnedToTheEdges) {
    int made = 0;
    // registerView stores a factory under the nib name; made counts how many times it runs.
    platform::Nib::registerView("BadgeNibView", [&made] {
        ++made;
        auto content = platform::View::make(platform::Rect{0, 0, 10, 10});
        auto caption = std::make_shared<platform::Label>();
        caption->setAccessibilityIdentifier("caption");
        content->addSubview(caption);
        return content;
    });
    // Built with make_shared instead of make(), the host never loads, so make() is needed to get
    // content.
    auto badge = std::make_shared<BadgeNibView>(platform::Rect{5, 5, 120, 44});
    EXPECT_EQ(badge->view(), nullptr) << "made without make(): nothing loaded";

    // make() loads the nib. The 10x10 factory view is resized to the host's bounds, 120x44 at
    // origin 0,0 (the host's 5,5 origin does not carry over). It becomes the only subview and is
    // pinned by active constraints.
    badge = KSNibView::make<BadgeNibView>(platform::Rect{5, 5, 120, 44});
    ASSERT_TRUE(badge->view());
    const auto& content = badge->view();
    ASSERT_EQ(badge->subviews().size(), 1u);
    EXPECT_EQ(badge->subviews()[0], content);
    EXPECT_EQ(content->frame(), (platform::Rect{0, 0, 120, 44})) << "the frame is the host's bounds";
    EXPECT_FALSE(content->translatesAutoresizingMaskIntoConstraints());
    // Each pinning constraint is found by its visual-format string, which serves as its
    // identifier, for both axes.
    for (const char* format : {"H:|[childView]|", "V:|[childView]|"}) {
        auto constraint = content->constraintWithIdentifier(format);
        ASSERT_TRUE(constraint) << format;
        EXPECT_TRUE(constraint->isActive()) << format;
    }
    // BadgeNibView sets no colour, so its content stays without one.
    EXPECT_EQ(content->backgroundColor(), std::nullopt) << "the background colour at load time (none yet)";
    // This factory's content has no colour of its own, so the colour checked below can only come
    // from the host.
    platform::Nib::registerView("TintedBadgeNibView", [] { return platform::View::make(platform::Rect{0, 0, 10, 10}); });
    auto tinted = KSNibView::make<TintedBadgeNibView>(platform::Rect{0, 0, 60, 20});
    ASSERT_TRUE(tinted->view());
    EXPECT_EQ(tinted->view()->backgroundColor(), platform::Color::rgb(23, 129, 227))
        << "the content takes the host's background colour when it loads";
    // connectOutlets ran exactly once, during make().
    EXPECT_EQ(badge->connections, 1);
    EXPECT_EQ(badge->caption.lock(), content->viewWithAccessibilityIdentifier("caption"));

    // Calling loadNib directly runs the factory again and returns a fresh instance, distinct from
    // the content on screen.
    const int before = made;
    auto again = badge->loadNib();
    EXPECT_EQ(made, before + 1);
    EXPECT_NE(again, content) << "loadNib makes a new instance";
}

TEST(UINibView, EmptyPlaceholderShowsItsTitle) {
    // The placeholder loads from its own nib. The title is stored on that nib's label, and title()
    // reads it back from there.
    auto placeholder = KSNibView::make<KSEmptyPlaceholderView>(platform::Rect{0, 0, 320, 400});
    ASSERT_TRUE(placeholder->view());
    ASSERT_TRUE(placeholder->titleLabel());
    EXPECT_EQ(placeholder->title(), std::nullopt);
    placeholder->setTitle("No devices found");
    EXPECT_EQ(placeholder->title(), "No devices found");
    EXPECT_EQ(placeholder->titleLabel()->displayedText(), "No devices found");
    // The label has numberOfLines set to 0.
    EXPECT_EQ(placeholder->titleLabel()->numberOfLines(), 0);
    placeholder->setTitle(std::nullopt);
    EXPECT_EQ(placeholder->title(), std::nullopt);

    // Built without make(), there is no label, so setTitle is dropped and title() stays empty.
    KSEmptyPlaceholderView unloaded;
    unloaded.setTitle("dropped");
    EXPECT_EQ(unloaded.title(), std::nullopt) << "no label without the nib";
}

// The devices' section header is a nib view: its title label comes from its own nib, inside the loaded content.
TEST(UINibView, TopologyDetailsHeaderLoadsItsLabelFromItsNib) {
    // make() gives the header the height kTopologyDetailsHeaderViewHeight and loads the nib named
    // after its class.
    auto header = KSTopologyDetailsHeaderView::make();
    EXPECT_EQ(header->nibName(), "KSTopologyDetailsHeaderView");
    EXPECT_EQ(header->frame().size.height, kTopologyDetailsHeaderViewHeight);
    ASSERT_TRUE(header->view());
    ASSERT_TRUE(header->titleLabel());
    EXPECT_TRUE(header->titleLabel()->isDescendantOf(*header->view()));
    header->setTitle("Connected by Wi-Fi");
    EXPECT_EQ(header->titleLabel()->text(), std::optional<std::string>("Connected by Wi-Fi"));
    // title() reads from the label, so text set on the label directly shows through it.
    header->titleLabel()->setText("Not connected");
    EXPECT_EQ(header->title(), std::optional<std::string>("Not connected"));
    header->setTitle(std::nullopt);
    EXPECT_EQ(header->title(), std::nullopt);
}

TEST_F(UIFoundationFixture, UIAnimatedImageSwitchFadesToTheLatestImage) {
    // Two stacked image views: the main one below, and the fade one above at alpha 0. Both fill
    // the bounds, and the default duration is 0.3 seconds.
    auto view = KSAnimatedImageSwitchView::make(platform::Rect{0, 0, 60, 60});
    const auto& main = view->mainImageView();
    const auto& fade = view->animationImageView();
    ASSERT_EQ(view->subviews().size(), 2u);
    EXPECT_EQ(view->subviews()[0], main);
    EXPECT_EQ(view->subviews()[1], fade) << "the animation view is above";
    EXPECT_EQ(fade->alpha(), 0);
    EXPECT_EQ(main->frame(), view->bounds());
    EXPECT_EQ(view->animationDuration(), 0.3);

    auto a = platform::Image::withColor(platform::Color::white(0.1));
    auto b = platform::Image::withColor(platform::Color::white(0.2));
    auto c = platform::Image::withColor(platform::Color::white(0.3));
    // Without animation the main view takes the image at once.
    view->setImage(a, false);
    EXPECT_EQ(main->image(), a) << "at once";

    // Timeline: the fade to b starts at 0. At 0.1 a fade to c replaces it: the fade view shows c
    // at alpha 1 and main goes to 0. At 0.35 the superseded first fade would have ended, but main
    // still holds a. The second fade ends at 0.1 + 0.3 = 0.4, so by 0.45 main holds c at full
    // alpha.
    view->setImage(b, true);
    env.fastForwardBy(0.1);
    view->setImage(c, true);
    EXPECT_EQ(fade->image(), c);
    EXPECT_EQ(fade->alpha(), 1);
    EXPECT_EQ(main->alpha(), 0);
    env.fastForwardBy(0.25);
    EXPECT_EQ(main->image(), a) << "the first fade was superseded; the second is still running";
    EXPECT_TRUE(view->isSwitching());
    env.fastForwardBy(0.1);
    EXPECT_EQ(main->image(), c);
    EXPECT_EQ(main->alpha(), 1);
    EXPECT_EQ(fade->alpha(), 0);
    EXPECT_FALSE(view->isSwitching());

    // A change without animation ends a running fade: the later image wins.
    view->setImage(b, true);
    // The unanimated change ends the running fade at once. settle lets any pending completion run,
    // and main still keeps a afterwards.
    view->setImage(a, false);
    EXPECT_EQ(main->alpha(), 1);
    EXPECT_EQ(fade->alpha(), 0);
    settle();
    EXPECT_EQ(main->image(), a);

    // The image views follow the bounds at layout.
    view->setFrame(platform::Rect{0, 0, 80, 40});
    // A frame change alone does not resize the image views, so layout is forced here.
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(main->frame(), (platform::Rect{0, 0, 80, 40}));
    EXPECT_EQ(fade->frame(), (platform::Rect{0, 0, 80, 40}));

    // A view released during a fade ends nothing.
    std::weak_ptr<KSAnimatedImageSwitchView> weak = view;
    // The only strong reference is dropped mid-fade and the view is freed at once, so the running
    // fade keeps no strong reference to it. settle then drains the leftover work with no view
    // present.
    view->setImage(b, true);
    view.reset();
    EXPECT_TRUE(weak.expired());
    settle();
}

TEST_F(UIFoundationFixture, UIProgressViewHeightAndRadius) {
    // A height of 0 keeps the platform's intrinsic height, 2 here. A positive height overrides
    // both the intrinsic size and sizeThatFits, and marks the bar as needing layout.
    auto bar = std::make_shared<KSProgressView>(platform::Rect{0, 0, 280, 2});
    EXPECT_EQ(bar->intrinsicContentSize(), (platform::Size{280, 2})) << "height 0 keeps the platform's";
    bar->setHeight(8);
    EXPECT_EQ(bar->intrinsicContentSize(), (platform::Size{280, 8}));
    EXPECT_EQ(bar->sizeThatFits({100, 1}).height, 8);
    EXPECT_TRUE(bar->needsLayout());
    bar->setHeight(0);
    EXPECT_EQ(bar->intrinsicContentSize().height, 2);
    // setRadius maps onto cornerRadius and turns clipping on.
    bar->setRadius(4);
    EXPECT_EQ(bar->radius(), 4);
    EXPECT_EQ(bar->cornerRadius(), 4);
    EXPECT_TRUE(bar->clipsToBounds());
    // Drains any work queued by the changes above.
    env.runUntilIdle();
}

TEST(UIButtons, RadioButtonShowsTheFourRadioImages) {
    // Each of the four state combinations maps to a named image that must exist as a regular file
    // on disk.
    KSRadioButton radio;
    struct Case {
        platform::ControlState state;
        const char* image;
    };
    using namespace platform;
    for (const auto& c : {Case{kControlStateNormal, "unselectedRadio"},
                          Case{kControlStateHighlighted, "unselectedHighlightedRadio"},
                          Case{kControlStateSelected, "selectedRadio"},
                          Case{kControlStateSelected | kControlStateHighlighted, "selectedHighlightedRadio"}}) {
        auto image = radio.imageForState(c.state);
        ASSERT_TRUE(image) << c.image;
        EXPECT_EQ(image->name(), c.image);
        EXPECT_TRUE(std::filesystem::is_regular_file(image->path())) << image->path();
    }
    // currentImage follows the state: selected, then selected plus highlighted.
    radio.setSelected(true);
    EXPECT_EQ(radio.currentImage()->name(), "selectedRadio");
    radio.setHighlighted(true);
    EXPECT_EQ(radio.currentImage()->name(), "selectedHighlightedRadio");
}

TEST(UIButtons, BarItemWithImagesGrowsByItsIndent) {
    // The item wraps a button. Its default title font is checked first.
    auto item = KSBarButtonItem::make();
    const auto& button = item->button();
    EXPECT_EQ(item->titleFont(), (platform::Font{"Kestrune Sans", 18}));
    auto icon = platform::Image::withColor(platform::Color::rgb(23, 129, 227), {24, 24});
    auto greyed = icon->paintedInColor(platform::Color::white(0.7));
    item->setImage(icon);
    // The disabled image and title are stored now but appear only once the item is disabled.
    item->setButtonDisabledImage(greyed);
    item->setTitle("Edit");
    item->setButtonDisabledTitle("Editing");
    EXPECT_EQ(item->image(), icon);
    // Width without an indent; it exceeds the 24-point icon because the title adds width.
    const double plain = button->frame().size.width;
    EXPECT_GT(plain, 24) << "image and title";

    // An indent of 6 shifts the title right through title insets of +6 left and -6 right. A
    // content right inset of 6 widens the button by exactly 6.
    item->setImageTitleIndent(6);
    EXPECT_EQ(item->imageTitleIndent(), 6);
    EXPECT_EQ(button->titleEdgeInsets().left, 6);
    EXPECT_EQ(button->titleEdgeInsets().right, -6);
    EXPECT_EQ(button->contentEdgeInsets().right, 6);
    EXPECT_EQ(button->contentEdgeInsets().left, 0);
    EXPECT_EQ(button->frame().size.width, plain + 6) << "the button grows by the indent";

    // Disabling swaps in the greyed image and the "Editing" title but does not resize the button,
    // so the width stays at plain + 6.
    item->setEnabled(false);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(button->currentImage(), greyed);
    EXPECT_EQ(button->currentTitle(), "Editing");
    EXPECT_EQ(button->frame().size.width, plain + 6) << "sized when the title was set, not on enabling";

    // A negative indent clamps to 0 and the insets return to 0. The button is then resized to fit
    // its current content, which now includes the disabled title.
    item->setImageTitleIndent(-1);
    EXPECT_EQ(item->imageTitleIndent(), 0);
    EXPECT_EQ(button->titleEdgeInsets().left, 0);
    EXPECT_EQ(button->contentEdgeInsets().right, 0);
    EXPECT_EQ(button->frame().size, button->sizeThatFits({})) << "sized to fit again (with the disabled title)";
}
