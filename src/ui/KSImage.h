#pragma once
// Images of the framework bundle's image catalogue (never the host app's).
//
//   auto radio = KSImage::imageNamed("selectedRadio");   // nullptr for an unknown name
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Image.h"

namespace kestrune {

class KSImage {
public:
    static std::shared_ptr<platform::Image> imageNamed(const std::optional<std::string>& name);
};

}  // namespace kestrune
