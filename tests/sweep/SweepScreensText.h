#pragma once
// The golden list as text, the way the crawler writes it and the sweep reads it:
//
//   screen DeviceList typical-home
//   key KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
//   road tap Device list | wait 4
//   action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
//   action opens tap | tap Grouping => overlay KSOverlayViewController/KSDLGroupingViewController "Group devices"
//
// (commands joined by " | "; "tap" marks what a double tap repeats).
#include <string>
#include <vector>

#include "sweep/SweepScreens.h"

namespace sweep {

std::string screensToText(const std::vector<SweepScreen>& screens);
std::vector<SweepScreen> screensFromText(const std::string& text);

}  // namespace sweep
