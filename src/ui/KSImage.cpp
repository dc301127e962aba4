/*
 * Looks up images only in the framework bundle; a missing or empty name gives nullptr without any
 * lookup.
 */
#include "ui/KSImage.h"

#include "platform/foundation/Bundle.h"
#include "support/KSResources.h"

namespace kestrune {

std::shared_ptr<platform::Image> KSImage::imageNamed(const std::optional<std::string>& name) {
    if (!name || name->empty()) return nullptr;
    return platform::Image::named(*name, KSFrameworkBundle());
}

}  // namespace kestrune
