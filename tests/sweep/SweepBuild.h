#pragma once
// What the build says about the sweep's cost: under the address, undefined-behaviour or thread sanitizer every
// run of the host is several times slower, so the sweep runs a fixed share of its cases there.
#include "support/SanitizedBuild.h"

namespace sweep {

using kestrune::testing::sanitizedBuild;

}  // namespace sweep
