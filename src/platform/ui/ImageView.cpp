#include "platform/ui/ImageView.h"

namespace platform {

double ImageView::fittingContentHeight(double) const { return image_ ? image_->size().height : frame().size.height; }

}  // namespace platform
