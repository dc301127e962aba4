/*
 * Holds one process-wide device made on first use; resetForTesting restores its name and idiom.
 */
#include "platform/ui/Device.h"

namespace platform {

Device& Device::current() {
    static Device device;
    return device;
}

void Device::resetForTesting() {
    name_ = "Kestrune Phone";
    idiom_ = UserInterfaceIdiom::Phone;
}

}  // namespace platform
