#pragma once
// A plain control that shows its pressed state as soon as a finger lands, without the delay a scroll view
// puts on touches: it highlights on touch began and clears the highlight on touch ended or cancelled.
// Use it (as the embedded buttons) for tappable areas inside table cells and scrolling content.
//
//   auto row = std::make_shared<KSEmbeddedControl>(platform::Rect{0, 0, 320, 56});
//   row->addAction(platform::ControlEvent::TouchUpInside, [](platform::Control&) { ... });
//   row->touchesBegan();             // row->isHighlighted() at once
//
// Trap: the highlight is the control's own state; it sends no actions (that stays with the caller).
#include "platform/ui/Control.h"
#include "ui/KSButtons.h"

namespace kestrune {

class KSEmbeddedControl : public KSHighlightsAtOnce<platform::Control> {
public:
    using KSHighlightsAtOnce<platform::Control>::KSHighlightsAtOnce;
};

}  // namespace kestrune
