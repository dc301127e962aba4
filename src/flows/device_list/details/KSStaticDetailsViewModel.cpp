/*
 * Puts a row's copy text on the general pasteboard when the row is copyable and the subclass
 * supplies text; the default copy text is none, so nothing is copied.
 */
#include "flows/device_list/details/KSStaticDetailsViewModel.h"

#include "platform/ui/Application.h"

namespace kestrune {

void KSStaticDetailsViewModel::copyItemAtIndexPath(const platform::IndexPath& indexPath) {
    if (!isCopyableItemAtIndexPath(indexPath)) return;
    if (auto text = copyTextForIndexPath(indexPath)) platform::Pasteboard::general().setString(*text);
}

}  // namespace kestrune
