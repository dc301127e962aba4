// Written by the crawler (see SweepScreens.h): the screens every flow reaches on the simulated gateway,
// each with its road from the host's home screen and what it offers.
#include "sweep/SweepScreens.h"
#include "sweep/SweepScreensText.h"

namespace sweep {
namespace {

// Each block starts with "screen FLOW SCENARIO", then a key line and a road line whose commands
// are joined by " | ". One action line follows per kept action: its kind (opens, stays, returns or
// waits), "tap" when it was a tap, its commands joined by " | ", and after " => " the key it led
// to. Blocks come in allFlows order, then in flowScenarios order, then breadth first. Only the
// scenario and key of each block take part in SweepCrawl's comparison.
const char* const kGoldenScreens = R"golden(
screen DeviceList typical-home
key KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
road tap Device list | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action opens tap | tap Grouping => overlay KSOverlayViewController/KSDLGroupingViewController "Group devices"
action opens tap | tap Harbex => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Harbex"
action opens tap | tap Telephone port 1 => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Telephone port 1"
action opens tap | tap Kitchen phone => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Kitchen phone"
action opens tap | tap Holiday photos => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Holiday photos"
action opens tap | tap Vidora TV box => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Vidora TV box"
action opens tap | tap Meshel office => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Meshel office"
action opens tap | tap Tablet => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Tablet"
action opens tap | tap Kitchen speaker => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Kitchen speaker"
action opens tap | tap Skyrel => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Skyrel"
action opens tap | tap alice => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "alice"
action opens tap | tap Old laptop => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Old laptop"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
screen DeviceList typical-home
key overlay KSOverlayViewController/KSDLGroupingViewController "Group devices"
road tap Device list | wait 4 | tap Grouping | wait 4
action stays tap | tap By connection type => overlay KSOverlayViewController/KSDLGroupingViewController "Group devices"
action stays tap | tap By network device => overlay KSOverlayViewController/KSDLGroupingViewController "Group devices"
action returns tap | tap Done => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
screen DeviceList typical-home
key KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Harbex"
road tap Device list | wait 4 | tap Harbex | wait 4
action returns tap | tap Back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
action opens tap | tap Help with your Harbex Orion => SafariViewController "https://help.kestrune.example/harbex-orion" "Web page: https://help.kestrune.example/harbex-orion"
action returns | swipe back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
screen DeviceList typical-home
key KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Telephone port 1"
road tap Device list | wait 4 | tap Telephone port 1 | wait 4
action returns tap | tap Back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
action returns | swipe back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
screen DeviceList typical-home
key KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Kitchen phone"
road tap Device list | wait 4 | tap Kitchen phone | wait 4
action returns tap | tap Back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
action opens tap | tap Name => KSRenameViewController/KSRenameViewController "Name"
action returns | swipe back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
screen DeviceList typical-home
key KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Holiday photos"
road tap Device list | wait 4 | tap Holiday photos | wait 4
action returns tap | tap Back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
action returns | swipe back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
screen DeviceList typical-home
key KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Vidora TV box"
road tap Device list | wait 4 | tap Vidora TV box | wait 4
action returns tap | tap Back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
action opens tap | tap Name => KSRenameViewController/KSRenameViewController "Name"
action opens tap | tap Icon => KSDLChangeIconViewController/KSDLChangeIconViewController "Icon"
action opens tap | tap Help with your Vidora => SafariViewController "https://help.kestrune.example/vidora" "Web page: https://help.kestrune.example/vidora"
action returns | swipe back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
screen DeviceList typical-home
key KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Meshel office"
road tap Device list | wait 4 | tap Meshel office | wait 4
action returns tap | tap Back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
action opens tap | tap Name => KSRenameViewController/KSRenameViewController "Name"
action opens tap | tap Icon => KSDLChangeIconViewController/KSDLChangeIconViewController "Icon"
action opens tap | tap What the lights mean => KSSwipableContainerViewController/KSContainerViewController/KSMZLEDBehaviourViewController "Meshel light" "Steady white: your Meshel works well."
action opens tap | tap Help with your Meshel => SafariViewController "https://help.kestrune.example/meshel" "Web page: https://help.kestrune.example/meshel"
action returns | swipe back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
screen DeviceList typical-home
key KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Tablet"
road tap Device list | wait 4 | tap Tablet | wait 4
action returns tap | tap Back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
action opens tap | tap Name => KSRenameViewController/KSRenameViewController "Name"
action opens tap | tap Icon => KSDLChangeIconViewController/KSDLChangeIconViewController "Icon"
action returns | swipe back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
screen DeviceList typical-home
key KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Kitchen speaker"
road tap Device list | wait 4 | tap Kitchen speaker | wait 4
action returns tap | tap Back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
action stays tap | tap Weak Wi-Fi signal => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Kitchen speaker"
action opens tap | tap Name => KSRenameViewController/KSRenameViewController "Name"
action opens tap | tap Icon => KSDLChangeIconViewController/KSDLChangeIconViewController "Icon"
action returns | swipe back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
screen DeviceList typical-home
key KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Skyrel"
road tap Device list | wait 4 | tap Skyrel | wait 4
action returns tap | tap Back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
action opens tap | tap What the lights mean => KSSwipableContainerViewController/KSContainerViewController/KSHXLEDBehaviourViewController "The Skyrel's lights" "Skyrel light"
action opens tap | tap Help with your Skyrel => SafariViewController "https://help.kestrune.example/skyrel" "Web page: https://help.kestrune.example/skyrel"
action returns | swipe back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
screen DeviceList typical-home
key KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "alice"
road tap Device list | wait 4 | tap alice | wait 4
action returns tap | tap Back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
action returns | swipe back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
screen DeviceList typical-home
key KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Old laptop"
road tap Device list | wait 4 | tap Old laptop | wait 4
action returns tap | tap Back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
action stays tap | tap Offline => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Old laptop"
action opens tap | tap Name => KSRenameViewController/KSRenameViewController "Name"
action opens tap | tap Icon => KSDLChangeIconViewController/KSDLChangeIconViewController "Icon"
action returns | swipe back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
screen DeviceList typical-home
key SafariViewController "https://help.kestrune.example/harbex-orion" "Web page: https://help.kestrune.example/harbex-orion"
road tap Device list | wait 4 | tap Harbex | wait 4 | tap Help with your Harbex Orion | wait 4
action returns tap | tap Done => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Harbex"
screen DeviceList typical-home
key KSRenameViewController/KSRenameViewController "Name"
road tap Device list | wait 4 | tap Kitchen phone | wait 4 | tap Name | wait 4
action returns tap | tap Cancel => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Kitchen phone"
action returns tap | clear | type Sweep-name | tap Cancel => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Kitchen phone"
action returns tap | tap Done => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Kitchen phone"
action returns tap | clear | type Sweep-name | tap Done => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Sweep-name"
action returns | swipe back => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Kitchen phone"
screen DeviceList typical-home
key KSDLChangeIconViewController/KSDLChangeIconViewController "Icon"
road tap Device list | wait 4 | tap Vidora TV box | wait 4 | tap Icon | wait 4
action returns tap | tap Back => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Vidora TV box"
action returns tap | tap 2 => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Vidora TV box"
action returns | swipe back => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Vidora TV box"
screen DeviceList typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSMZLEDBehaviourViewController "Meshel light" "Steady white: your Meshel works well."
road tap Device list | wait 4 | tap Meshel office | wait 4 | tap What the lights mean | wait 4
action returns tap | tap Back => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Meshel office"
action returns | swipe back => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Meshel office"
screen DeviceList typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSHXLEDBehaviourViewController "The Skyrel's lights" "Skyrel light"
road tap Device list | wait 4 | tap Skyrel | wait 4 | tap What the lights mean | wait 4
action returns tap | tap Back => KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController "Skyrel"
screen DeviceList busy-home
key KSDeviceDetailsContainerViewController/KSMZOfflineNodeViewController "Meshel attic" "This Meshel is offline"
road tap Device list | wait 4 | tap Meshel attic | wait 4
action returns tap | tap Back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
action opens tap | tap Remove this Meshel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to remove this Meshel from your home network?"
action returns | swipe back => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
screen DeviceList busy-home
key overlay KSOverlayViewController/KSConfirmationViewController "Do you want to remove this Meshel from your home network?"
road tap Device list | wait 4 | tap Meshel attic | wait 4 | tap Remove this Meshel | wait 4
action returns tap | tap Remove => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListViewController "My devices"
action returns tap | tap Cancel => KSDeviceDetailsContainerViewController/KSMZOfflineNodeViewController "Meshel attic" "This Meshel is offline"
screen DeviceList failing-gateway
key KSDLLandingContainer/KSDLLandingViewController/KSActivityViewController "My devices"
road tap Device list | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action waits | wait 125 => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListErrorViewController "My devices" "Connection failed"
screen DeviceList failing-gateway
key KSDLLandingContainer/KSDLLandingViewController/KSDeviceListErrorViewController "My devices" "Connection failed"
road tap Device list | wait 4 | wait 125 | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action returns tap | tap Try again => KSDLLandingContainer/KSDLLandingViewController/KSActivityViewController "My devices"
action stays tap | tap Open settings => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListErrorViewController "My devices" "Connection failed"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
screen DeviceList away-from-home
key KSDLLandingContainer/KSDLLandingViewController/KSDeviceListErrorViewController "My devices" "Not connected to your Wi-Fi"
road tap Device list | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action stays tap | tap Try again => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListErrorViewController "My devices" "Not connected to your Wi-Fi"
action stays tap | tap Open settings => KSDLLandingContainer/KSDLLandingViewController/KSDeviceListErrorViewController "My devices" "Not connected to your Wi-Fi"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
screen ExtenderSetup typical-home
key KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZTopologyNodesViewController "Meshel Wi-Fi extenders" "Meshel living room"
road tap Extender setup | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action opens tap | tap Meshel living room => KSMZTopologyNodeDetailsContainer/KSMZTopologyNodeDetailsContainerViewController/KSMZTopologyNodeDetailsViewController "Meshel"
action opens tap | tap Meshel office => KSMZTopologyNodeDetailsContainer/KSMZTopologyNodeDetailsContainerViewController/KSMZTopologyNodeDetailsViewController "Meshel"
action opens tap | tap Add a Meshel => KSSwipableContainerViewController/KSContainerViewController/KSMZRequiredItemsTipsViewController "Before you start" "Have these at hand"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
screen ExtenderSetup typical-home
key KSMZTopologyNodeDetailsContainer/KSMZTopologyNodeDetailsContainerViewController/KSMZTopologyNodeDetailsViewController "Meshel"
road tap Extender setup | wait 4 | tap Meshel living room | wait 4
action returns tap | tap Back => KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZTopologyNodesViewController "Meshel Wi-Fi extenders" "Meshel living room"
action opens tap | tap Name => KSRenameViewController/KSRenameViewController "Name"
action opens tap | tap Remove this Meshel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to remove this Meshel from your home network?"
action returns | swipe back => KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZTopologyNodesViewController "Meshel Wi-Fi extenders" "Meshel living room"
screen ExtenderSetup typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSMZRequiredItemsTipsViewController "Before you start" "Have these at hand"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSMZSelectImprovementTypeViewController "Use" "What is your Meshel for?"
screen ExtenderSetup typical-home
key KSRenameViewController/KSRenameViewController "Name"
road tap Extender setup | wait 4 | tap Meshel living room | wait 4 | tap Name | wait 4
action returns tap | tap Cancel => KSMZTopologyNodeDetailsContainer/KSMZTopologyNodeDetailsContainerViewController/KSMZTopologyNodeDetailsViewController "Meshel"
action returns tap | clear | type Sweep-name | tap Cancel => KSMZTopologyNodeDetailsContainer/KSMZTopologyNodeDetailsContainerViewController/KSMZTopologyNodeDetailsViewController "Meshel"
action returns tap | tap Done => KSMZTopologyNodeDetailsContainer/KSMZTopologyNodeDetailsContainerViewController/KSMZTopologyNodeDetailsViewController "Meshel"
action returns tap | clear | type Sweep-name | tap Done => KSMZTopologyNodeDetailsContainer/KSMZTopologyNodeDetailsContainerViewController/KSMZTopologyNodeDetailsViewController "Meshel"
action returns | swipe back => KSMZTopologyNodeDetailsContainer/KSMZTopologyNodeDetailsContainerViewController/KSMZTopologyNodeDetailsViewController "Meshel"
screen ExtenderSetup typical-home
key overlay KSOverlayViewController/KSConfirmationViewController "Do you want to remove this Meshel from your home network?"
road tap Extender setup | wait 4 | tap Meshel living room | wait 4 | tap Remove this Meshel | wait 4
action opens tap | tap Remove => KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZTopologyNodesViewController "Meshel Wi-Fi extenders" "Meshel office"
action returns tap | tap Cancel => KSMZTopologyNodeDetailsContainer/KSMZTopologyNodeDetailsContainerViewController/KSMZTopologyNodeDetailsViewController "Meshel"
screen ExtenderSetup typical-home
key overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Cancel | wait 4
action returns tap | tap Continue installation => KSSwipableContainerViewController/KSContainerViewController/KSMZRequiredItemsTipsViewController "Before you start" "Have these at hand"
action returns tap | tap Stop installation => KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZTopologyNodesViewController "Meshel Wi-Fi extenders" "Meshel living room"
screen ExtenderSetup typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSMZSelectImprovementTypeViewController "Use" "What is your Meshel for?"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSMZRequiredItemsTipsViewController "Before you start" "Have these at hand"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap What is the difference? => KSSwipableContainerViewController/KSContainerViewController/KSUsageInformationViewController "The difference" "Both ways use the same Meshel; they differ in where you put "
action opens tap | tap Extend my Wi-Fi => KSSwipableContainerViewController/KSContainerViewController/KSChooseConnectionTypeViewController "Connection" "How will your Meshel connect to your Harbex?"
action opens tap | tap Connect my Vidora => KSSwipableContainerViewController/KSContainerViewController/KSChooseConnectionTypeViewController "Connection" "How will your Meshel connect to your Harbex?"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSMZRequiredItemsTipsViewController "Before you start" "Have these at hand"
screen ExtenderSetup typical-home
key KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZTopologyNodesViewController "Meshel Wi-Fi extenders" "Meshel office"
road tap Extender setup | wait 4 | tap Meshel living room | wait 4 | tap Remove this Meshel | wait 4 | tap Remove | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action returns tap | tap Meshel office => KSMZTopologyNodeDetailsContainer/KSMZTopologyNodeDetailsContainerViewController/KSMZTopologyNodeDetailsViewController "Meshel"
action opens tap | tap Add a Meshel => KSSwipableContainerViewController/KSContainerViewController/KSMZRequiredItemsTipsViewController "Before you start" "Have these at hand"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
screen ExtenderSetup typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSUsageInformationViewController "The difference" "Both ways use the same Meshel; they differ in where you put "
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap What is the difference? | wait 4
action returns tap | tap Done => KSSwipableContainerViewController/KSContainerViewController/KSMZSelectImprovementTypeViewController "Use" "What is your Meshel for?"
screen ExtenderSetup typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSChooseConnectionTypeViewController "Connection" "How will your Meshel connect to your Harbex?"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSMZSelectImprovementTypeViewController "Use" "What is your Meshel for?"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Which one is right for me? => KSSwipableContainerViewController/KSContainerViewController/KSConnectionTypeInfoViewController "Connection types" "Cable or Wi-Fi"
action opens tap | tap By cable => KSMZConfigurationResolverViewController/KSContainerViewController/KSMZConfigurationResolverViewController "Wi-Fi settings" "Your 2.4 GHz and 5 GHz networks differ"
action opens tap | tap By Wi-Fi => KSMZConfigurationResolverViewController/KSContainerViewController/KSMZConfigurationResolverViewController "Wi-Fi settings" "WPS is off"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSMZSelectImprovementTypeViewController "Use" "What is your Meshel for?"
screen ExtenderSetup typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSConnectionTypeInfoViewController "Connection types" "Cable or Wi-Fi"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap Which one is right for me? | wait 4
action returns tap | tap Done => KSSwipableContainerViewController/KSContainerViewController/KSChooseConnectionTypeViewController "Connection" "How will your Meshel connect to your Harbex?"
screen ExtenderSetup typical-home
key KSMZConfigurationResolverViewController/KSContainerViewController/KSMZConfigurationResolverViewController "Wi-Fi settings" "Your 2.4 GHz and 5 GHz networks differ"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSChooseConnectionTypeViewController "Connection" "How will your Meshel connect to your Harbex?"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap What is band steering? => SafariViewController "https://help.kestrune.example/band-steering" "Web page: https://help.kestrune.example/band-steering"
action opens tap | tap Use the same settings => overlay KSOverlayViewController/KSIssueResolverConfirmationViewController "Important"
action opens tap | tap Skip => KSMZConfigurationResolverViewController/KSContainerViewController/KSMZConfigurationResolverViewController "Wi-Fi settings" "WPS is off"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSChooseConnectionTypeViewController "Connection" "How will your Meshel connect to your Harbex?"
screen ExtenderSetup typical-home
key KSMZConfigurationResolverViewController/KSContainerViewController/KSMZConfigurationResolverViewController "Wi-Fi settings" "WPS is off"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By Wi-Fi | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSChooseConnectionTypeViewController "Connection" "How will your Meshel connect to your Harbex?"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Switch on WPS => overlay KSOverlayViewController/KSActivityViewController "Updating your Wi-Fi settings..."
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSChooseConnectionTypeViewController "Connection" "How will your Meshel connect to your Harbex?"
screen ExtenderSetup typical-home
key SafariViewController "https://help.kestrune.example/band-steering" "Web page: https://help.kestrune.example/band-steering"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4 | tap What is band steering? | wait 4
action returns tap | tap Done => KSMZConfigurationResolverViewController/KSContainerViewController/KSMZConfigurationResolverViewController "Wi-Fi settings" "Your 2.4 GHz and 5 GHz networks differ"
screen ExtenderSetup typical-home
key overlay KSOverlayViewController/KSIssueResolverConfirmationViewController "Important"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4 | tap Use the same settings | wait 4
action opens tap | tap Use the same settings => overlay KSOverlayViewController/KSActivityViewController "Updating your Wi-Fi settings..."
action returns tap | tap Cancel => KSMZConfigurationResolverViewController/KSContainerViewController/KSMZConfigurationResolverViewController "Wi-Fi settings" "Your 2.4 GHz and 5 GHz networks differ"
screen ExtenderSetup typical-home
key overlay KSOverlayViewController/KSActivityViewController "Updating your Wi-Fi settings..."
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By Wi-Fi | wait 4 | tap Switch on WPS | wait 4
action waits | wait 125 => KSMZConfigurationResolverViewController/KSContainerViewController/KSMZConfigurationResolverViewController "Wi-Fi settings" "Your 2.4 GHz and 5 GHz networks differ"
screen ExtenderSetup typical-home
key KSMZConfigurationResolverViewController/KSContainerViewController/KSMZConfigurationResolverViewController "Wi-Fi settings" "Your 2.4 GHz network is hidden"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4 | tap Skip | wait 4 | tap Skip | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSChooseConnectionTypeViewController "Connection" "How will your Meshel connect to your Harbex?"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Show the 2.4 GHz name => overlay KSOverlayViewController/KSActivityViewController "Updating your Wi-Fi settings..."
action opens tap | tap Skip => KSSwipableContainerViewController/KSContainerViewController/KSMZPlacementTipsViewController "Placement" "Where to put your Meshel"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSChooseConnectionTypeViewController "Connection" "How will your Meshel connect to your Harbex?"
screen ExtenderSetup typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSMZPlacementTipsViewController "Placement" "Where to put your Meshel"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Skip | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSChooseConnectionTypeViewController "Connection" "How will your Meshel connect to your Harbex?"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSMZConnectionTipsViewController "Cable" "Connect your Meshel"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSChooseConnectionTypeViewController "Connection" "How will your Meshel connect to your Harbex?"
screen ExtenderSetup typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSMZConnectionTipsViewController "Cable" "Connect your Meshel"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Next | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSMZPlacementTipsViewController "Placement" "Where to put your Meshel"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSMZPluginTipsViewController "Switch on" "Switch on your Meshel"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSMZPlacementTipsViewController "Placement" "Where to put your Meshel"
screen ExtenderSetup typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSMZPluginTipsViewController "Switch on" "Switch on your Meshel"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Next | wait 4 | tap Next | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSMZConnectionTipsViewController "Cable" "Connect your Meshel"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap The light is white => KSSwipableContainerViewController/KSContainerViewController/KSMZInteractivePairingViewController "Pairing" "Pair your Meshel"
action opens tap | tap The light is not white => KSSwipableContainerViewController/KSContainerViewController/KSInformationViewController "The light is different" "Check the following:"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSMZConnectionTipsViewController "Cable" "Connect your Meshel"
screen ExtenderSetup typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSMZInteractivePairingViewController "Pairing" "Pair your Meshel"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap The light is white | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSMZPluginTipsViewController "Switch on" "Switch on your Meshel"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap What is pairing? => KSSwipableContainerViewController/KSContainerViewController/KSInformationViewController "Pairing" "Pairing connects your Meshel to your Harbex: both exchange t"
action opens tap | tap Start pairing => overlay KSOverlayViewController/KSProgressViewController "Pairing your Meshel..."
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSMZPluginTipsViewController "Switch on" "Switch on your Meshel"
screen ExtenderSetup typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSInformationViewController "The light is different" "Check the following:"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap The light is not white | wait 4
action returns tap | tap Done => KSSwipableContainerViewController/KSContainerViewController/KSMZPluginTipsViewController "Switch on" "Switch on your Meshel"
screen ExtenderSetup typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSInformationViewController "Pairing" "Pairing connects your Meshel to your Harbex: both exchange t"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap The light is white | wait 4 | tap What is pairing? | wait 4
action returns tap | tap Done => KSSwipableContainerViewController/KSContainerViewController/KSMZInteractivePairingViewController "Pairing" "Pair your Meshel"
screen ExtenderSetup typical-home
key overlay KSOverlayViewController/KSProgressViewController "Pairing your Meshel..."
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap The light is white | wait 4 | tap Start pairing | wait 4
action waits | wait 125 => overlay KSOverlayViewController/KSSuccessViewController "Your Meshel is paired with your Harbex."
screen ExtenderSetup typical-home
key overlay KSOverlayViewController/KSSuccessViewController "Your Meshel is paired with your Harbex."
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap The light is white | wait 4 | tap Start pairing | wait 4 | wait 125 | wait 4
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSInstallationCompleteViewController "Installed" "Your Meshel is installed"
screen ExtenderSetup typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSInstallationCompleteViewController "Installed" "Your Meshel is installed"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap The light is white | wait 4 | tap Start pairing | wait 4 | wait 125 | wait 4 | tap Next | wait 4
action opens tap | tap Name => KSRenameViewController/KSRenameViewController "Name"
action opens tap | tap Learn more about your Meshel => SafariViewController "https://help.kestrune.example/meshel/installed" "Web page: https://help.kestrune.example/meshel/installed"
action returns tap | tap Done => KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZTopologyNodesViewController "Meshel Wi-Fi extenders" "Meshel living room"
screen ExtenderSetup typical-home
key SafariViewController "https://help.kestrune.example/meshel/installed" "Web page: https://help.kestrune.example/meshel/installed"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Skip | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap The light is white | wait 4 | tap Start pairing | wait 4 | wait 125 | wait 4 | tap Next | wait 4 | tap Learn more about your Meshel | wait 4
action returns tap | tap Done => KSSwipableContainerViewController/KSContainerViewController/KSInstallationCompleteViewController "Installed" "Your Meshel is installed"
screen ExtenderSetup empty-home
key KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSContainerViewController/KSMeshelSetupViewController "Meshel Wi-Fi extenders" "More Wi-Fi in every room"
road tap Extender setup | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action opens tap | tap Add a Meshel => KSSwipableContainerViewController/KSContainerViewController/KSMZRequiredItemsTipsViewController "Before you start" "Have these at hand"
action opens tap | tap Discover Meshel => SafariViewController "https://help.kestrune.example/meshel/discover" "Web page: https://help.kestrune.example/meshel/discover"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
screen ExtenderSetup empty-home
key SafariViewController "https://help.kestrune.example/meshel/discover" "Web page: https://help.kestrune.example/meshel/discover"
road tap Extender setup | wait 4 | tap Discover Meshel | wait 4
action returns tap | tap Done => KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSContainerViewController/KSMeshelSetupViewController "Meshel Wi-Fi extenders" "More Wi-Fi in every room"
screen ExtenderSetup empty-home
key KSSwipableContainerViewController/KSContainerViewController/KSConnectionTestIntroViewController "Connection test" "Test the place"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By Wi-Fi | wait 4 | tap Next | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSMZPlacementTipsViewController "Placement" "Where to put your Meshel"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Start the test => KSSwipableContainerViewController/KSContainerViewController/KSConnectionTestViewController "Connection test" "Very good connection"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSMZPlacementTipsViewController "Placement" "Where to put your Meshel"
screen ExtenderSetup empty-home
key KSSwipableContainerViewController/KSContainerViewController/KSConnectionTestViewController "Connection test" "Very good connection"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By Wi-Fi | wait 4 | tap Next | wait 4 | tap Start the test | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSConnectionTestIntroViewController "Connection test" "Test the place"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action stays tap | tap Restart test => KSSwipableContainerViewController/KSContainerViewController/KSConnectionTestViewController "Connection test" "Very good connection"
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSMZPluginTipsViewController "Switch on" "Switch on your Meshel"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSConnectionTestIntroViewController "Connection test" "Test the place"
screen ExtenderSetup empty-home
key overlay KSOverlayViewController/KSErrorScreenViewController "Pairing did not succeed"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By cable | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap The light is white | wait 4 | tap Start pairing | wait 4
action returns tap | tap OK => KSSwipableContainerViewController/KSContainerViewController/KSMZInteractivePairingViewController "Pairing" "Pair your Meshel"
screen ExtenderSetup empty-home+unlisted-phone
key KSSwipableContainerViewController/KSContainerViewController/KSConnectionTestViewController "Connection test" "No connection"
road tap Extender setup | wait 4 | tap Add a Meshel | wait 4 | tap Next | wait 4 | tap Extend my Wi-Fi | wait 4 | tap By Wi-Fi | wait 4 | tap Next | wait 4 | tap Start the test | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSConnectionTestIntroViewController "Connection test" "Test the place"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action stays tap | tap Restart test => KSSwipableContainerViewController/KSContainerViewController/KSConnectionTestViewController "Connection test" "No connection"
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSMZPluginTipsViewController "Switch on" "Switch on your Meshel"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSConnectionTestIntroViewController "Connection test" "Test the place"
screen ExtenderSetup busy-home
key KSMZTopologyNodeDetailsContainer/KSMZTopologyNodeDetailsContainerViewController/KSMZOfflineNodeViewController "Meshel" "This Meshel is offline"
road tap Extender setup | wait 4 | tap Meshel garage | wait 4
action returns tap | tap Back => KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZTopologyNodesViewController "Meshel Wi-Fi extenders" "Meshel living room"
action opens tap | tap Remove this Meshel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to remove this Meshel from your home network?"
action returns | swipe back => KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZTopologyNodesViewController "Meshel Wi-Fi extenders" "Meshel living room"
screen ExtenderSetup failing-gateway
key KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSActivityViewController "Meshel Wi-Fi extenders"
road tap Extender setup | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action waits | wait 125 => KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZSetupLandingErrorViewController "Meshel Wi-Fi extenders" "Something went wrong"
screen ExtenderSetup failing-gateway
key KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZSetupLandingErrorViewController "Meshel Wi-Fi extenders" "Something went wrong"
road tap Extender setup | wait 4 | wait 125 | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action returns tap | tap Try again => KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSActivityViewController "Meshel Wi-Fi extenders"
action stays tap | tap Open settings => KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZSetupLandingErrorViewController "Meshel Wi-Fi extenders" "Something went wrong"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
screen ExtenderSetup away-from-home
key KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZSetupLandingErrorViewController "Meshel Wi-Fi extenders" "Not connected to your Wi-Fi"
road tap Extender setup | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action stays tap | tap Try again => KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZSetupLandingErrorViewController "Meshel Wi-Fi extenders" "Not connected to your Wi-Fi"
action stays tap | tap Open settings => KSMZSetupLandingSwipeToBackHost/KSMZSetupLandingViewController/KSMZSetupLandingErrorViewController "Meshel Wi-Fi extenders" "Not connected to your Wi-Fi"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
screen Booster typical-home
key KSHXLandingContainer/KSHXLandingViewController/KSHXStatusTableViewController "Skyrel booster"
road tap Booster | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action opens tap | tap What the Skyrel's lights mean => KSSwipableContainerViewController/KSContainerViewController/KSHXLEDBehaviourViewController "The Skyrel's lights" "Skyrel light"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
screen Booster typical-home
key KSSwipableContainerViewController/KSContainerViewController/KSHXLEDBehaviourViewController "The Skyrel's lights" "Skyrel light"
road tap Booster | wait 4 | tap What the Skyrel's lights mean | wait 4
action returns tap | tap Done => KSHXLandingContainer/KSHXLandingViewController/KSHXStatusTableViewController "Skyrel booster"
screen Booster typical-home+weak-booster
key KSSwipableContainerViewController/KSContainerViewController/KSHXSignalStrengthTipsViewController "Mobile signal" "The mobile signal is weak"
road tap Booster | wait 4 | tap Skyrel | wait 4
action returns tap | tap Back => KSHXLandingContainer/KSHXLandingViewController/KSHXStatusTableViewController "Skyrel booster"
action returns | swipe back => KSHXLandingContainer/KSHXLandingViewController/KSHXStatusTableViewController "Skyrel booster"
screen Booster typical-home+weak-booster
key KSSwipableContainerViewController/KSContainerViewController/KSHXLinkQualityTipsViewController "Wi-Fi link" "The Wi-Fi link to your Harbex is weak"
road tap Booster | wait 4 | tap Harbex | wait 4
action returns tap | tap Back => KSHXLandingContainer/KSHXLandingViewController/KSHXStatusTableViewController "Skyrel booster"
action returns | swipe back => KSHXLandingContainer/KSHXLandingViewController/KSHXStatusTableViewController "Skyrel booster"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXOfflineTipsViewController "Skyrel offline" "Your Harbex cannot reach your Skyrel"
road tap Booster | wait 4 | tap Skyrel | wait 4
action returns tap | tap Back => KSHXLandingContainer/KSHXLandingViewController/KSHXStatusTableViewController "Skyrel booster"
action opens tap | tap Restart the installation => KSSwipableContainerViewController/KSContainerViewController/KSHXPreparationViewController "Install your Skyrel" "Before you start"
action returns | swipe back => KSHXLandingContainer/KSHXLandingViewController/KSHXStatusTableViewController "Skyrel booster"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXPreparationViewController "Install your Skyrel" "Before you start"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSHXReceptionCheckViewController "Reception check" "Find the best reception"
screen Booster typical-home+booster-offline
key overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Cancel | wait 4
action returns tap | tap Continue installation => KSSwipableContainerViewController/KSContainerViewController/KSHXPreparationViewController "Install your Skyrel" "Before you start"
action returns tap | tap Stop installation => KSHXLandingContainer/KSHXLandingViewController/KSHXStatusTableViewController "Skyrel booster"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXReceptionCheckViewController "Reception check" "Find the best reception"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSHXPreparationViewController "Install your Skyrel" "Before you start"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSHXWindowPreparationViewController "Window preparation" "Prepare the window"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSHXPreparationViewController "Install your Skyrel" "Before you start"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXWindowPreparationViewController "Window preparation" "Prepare the window"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSHXReceptionCheckViewController "Reception check" "Find the best reception"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Safety information => KSSwipableContainerViewController/KSContainerViewController/KSHXSecurityInformationViewController "Safety information" "Stay safe while you install"
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSHXUserAttentionViewController "Attention" "Please note"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSHXReceptionCheckViewController "Reception check" "Find the best reception"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXSecurityInformationViewController "Safety information" "Stay safe while you install"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Safety information | wait 4
action returns tap | tap Done => KSSwipableContainerViewController/KSContainerViewController/KSHXWindowPreparationViewController "Window preparation" "Prepare the window"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXUserAttentionViewController "Attention" "Please note"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSHXWindowPreparationViewController "Window preparation" "Prepare the window"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSHXPositioningViewController "Positioning" "Where the antenna goes"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSHXWindowPreparationViewController "Window preparation" "Prepare the window"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXPositioningViewController "Positioning" "Where the antenna goes"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSHXUserAttentionViewController "Attention" "Please note"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Moving it later => KSSwipableContainerViewController/KSContainerViewController/KSInformationViewController "Moving your Skyrel" "To move your Skyrel later:"
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSHXOutsidePositioningViewController "Outside positioning" "Mount the antenna outside"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSHXUserAttentionViewController "Attention" "Please note"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSInformationViewController "Moving your Skyrel" "To move your Skyrel later:"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Moving it later | wait 4
action returns tap | tap Done => KSSwipableContainerViewController/KSContainerViewController/KSHXPositioningViewController "Positioning" "Where the antenna goes"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXOutsidePositioningViewController "Outside positioning" "Mount the antenna outside"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSHXPositioningViewController "Positioning" "Where the antenna goes"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSHXAntennaConnectionViewController "Antenna connection" "Connect the antenna"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSHXPositioningViewController "Positioning" "Where the antenna goes"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXAntennaConnectionViewController "Antenna connection" "Connect the antenna"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSHXOutsidePositioningViewController "Outside positioning" "Mount the antenna outside"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap About the ports => KSContainerViewController/KSHXPortsInformationViewController "The booster's ports" "1.	ANT: the antenna cable"
action opens tap | tap About the cable lock => KSContainerViewController/KSHXSecurityMechanismViewController "The cable lock" "Push the plug straight in until the lock clicks."
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSHXIndoorPositioningViewController "Indoor positioning" "Place the booster"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSHXOutsidePositioningViewController "Outside positioning" "Mount the antenna outside"
screen Booster typical-home+booster-offline
key KSContainerViewController/KSHXPortsInformationViewController "The booster's ports" "1.	ANT: the antenna cable"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap About the ports | wait 4
action returns tap | tap Done => KSSwipableContainerViewController/KSContainerViewController/KSHXAntennaConnectionViewController "Antenna connection" "Connect the antenna"
screen Booster typical-home+booster-offline
key KSContainerViewController/KSHXSecurityMechanismViewController "The cable lock" "Push the plug straight in until the lock clicks."
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap About the cable lock | wait 4
action returns tap | tap Done => KSSwipableContainerViewController/KSContainerViewController/KSHXAntennaConnectionViewController "Antenna connection" "Connect the antenna"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXIndoorPositioningViewController "Indoor positioning" "Place the booster"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSHXAntennaConnectionViewController "Antenna connection" "Connect the antenna"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSHXSwitchOnViewController "Switch on" "Switch the booster on"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSHXAntennaConnectionViewController "Antenna connection" "Connect the antenna"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXSwitchOnViewController "Switch on" "Switch the booster on"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSHXIndoorPositioningViewController "Indoor positioning" "Place the booster"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap What the light means => KSSwipableContainerViewController/KSContainerViewController/KSHXLEDBehaviourViewController "The Skyrel's lights" "Skyrel light"
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSHXConnectionTypeViewController "Connection type" "How will the booster reach your Harbex?"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSHXIndoorPositioningViewController "Indoor positioning" "Place the booster"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXConnectionTypeViewController "Connection type" "How will the booster reach your Harbex?"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSHXSwitchOnViewController "Switch on" "Switch the booster on"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap By cable => KSSwipableContainerViewController/KSContainerViewController/KSHXDirectConnectionWarningViewController "Direct connection" "Connect directly to your Harbex"
action opens tap | tap By Wi-Fi => KSSwipableContainerViewController/KSContainerViewController/KSHXPairingInstructionsViewController "Wi-Fi pairing" "Pair over Wi-Fi"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSHXSwitchOnViewController "Switch on" "Switch the booster on"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXDirectConnectionWarningViewController "Direct connection" "Connect directly to your Harbex"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap By cable | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSHXConnectionTypeViewController "Connection type" "How will the booster reach your Harbex?"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap Next => KSSwipableContainerViewController/KSContainerViewController/KSHXCableConnectionViewController "Cable connection" "Plug in the cable"
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSHXConnectionTypeViewController "Connection type" "How will the booster reach your Harbex?"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXPairingInstructionsViewController "Wi-Fi pairing" "Pair over Wi-Fi"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap By Wi-Fi | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSHXConnectionTypeViewController "Connection type" "How will the booster reach your Harbex?"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap What the light means => KSSwipableContainerViewController/KSContainerViewController/KSHXLEDBehaviourViewController "The Skyrel's lights" "Skyrel light"
action opens tap | tap Next => overlay KSOverlayViewController/KSProgressViewController "Looking for your Skyrel..."
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSHXConnectionTypeViewController "Connection type" "How will the booster reach your Harbex?"
screen Booster typical-home+booster-offline
key KSSwipableContainerViewController/KSContainerViewController/KSHXCableConnectionViewController "Cable connection" "Plug in the cable"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap By cable | wait 4 | tap Next | wait 4
action returns tap | tap Back => KSSwipableContainerViewController/KSContainerViewController/KSHXDirectConnectionWarningViewController "Direct connection" "Connect directly to your Harbex"
action opens tap | tap Cancel => overlay KSOverlayViewController/KSConfirmationViewController "Do you want to stop the installation?"
action opens tap | tap What the light means => KSSwipableContainerViewController/KSContainerViewController/KSHXLEDBehaviourViewController "The Skyrel's lights" "Skyrel light"
action opens tap | tap Next => overlay KSOverlayViewController/KSProgressViewController "Looking for your Skyrel..."
action returns | swipe back => KSSwipableContainerViewController/KSContainerViewController/KSHXDirectConnectionWarningViewController "Direct connection" "Connect directly to your Harbex"
screen Booster typical-home+booster-offline
key overlay KSOverlayViewController/KSProgressViewController "Looking for your Skyrel..."
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap By Wi-Fi | wait 4 | tap Next | wait 4
action waits | wait 125 => overlay KSOverlayViewController/KSErrorScreenViewController "Skyrel not found"
screen Booster typical-home+booster-offline
key overlay KSOverlayViewController/KSErrorScreenViewController "Skyrel not found"
road tap Booster | wait 4 | tap Skyrel | wait 4 | tap Restart the installation | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap By Wi-Fi | wait 4 | tap Next | wait 4 | wait 125 | wait 4
action returns tap | tap OK => KSSwipableContainerViewController/KSContainerViewController/KSHXPairingInstructionsViewController "Wi-Fi pairing" "Pair over Wi-Fi"
screen Booster empty-home
key KSHXLandingContainer/KSHXLandingViewController/KSContainerViewController/KSHXIntroViewController "Skyrel booster" "Improve your internet speed"
road tap Booster | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action opens tap | tap Install a Skyrel => KSSwipableContainerViewController/KSContainerViewController/KSHXPreparationViewController "Install your Skyrel" "Before you start"
action opens tap | tap Discover Skyrel => SafariViewController "https://help.kestrune.example/skyrel/discover" "Web page: https://help.kestrune.example/skyrel/discover"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
screen Booster empty-home
key SafariViewController "https://help.kestrune.example/skyrel/discover" "Web page: https://help.kestrune.example/skyrel/discover"
road tap Booster | wait 4 | tap Discover Skyrel | wait 4
action returns tap | tap Done => KSHXLandingContainer/KSHXLandingViewController/KSContainerViewController/KSHXIntroViewController "Skyrel booster" "Improve your internet speed"
screen Booster booster-install
key overlay KSOverlayViewController/KSSuccessViewController "Your Harbex has found your Skyrel."
road tap Booster | wait 4 | tap Install a Skyrel | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap By Wi-Fi | wait 4 | tap Next | wait 4 | wait 125 | wait 4
action opens tap | tap Next => KSContainerViewController/KSHXInstallationCompleteViewController "Installation complete" "Your Skyrel is ready"
screen Booster booster-install
key KSContainerViewController/KSHXInstallationCompleteViewController "Installation complete" "Your Skyrel is ready"
road tap Booster | wait 4 | tap Install a Skyrel | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap Next | wait 4 | tap By Wi-Fi | wait 4 | tap Next | wait 4 | wait 125 | wait 4 | tap Next | wait 4
action opens tap | tap What the light means => KSSwipableContainerViewController/KSContainerViewController/KSHXLEDBehaviourViewController "The Skyrel's lights" "Skyrel light"
action opens tap | tap Done => KSHXLandingContainer/KSHXLandingViewController/KSHXStatusTableViewController "Skyrel booster"
screen Booster failing-gateway
key KSHXLandingContainer/KSHXLandingViewController/KSActivityViewController "Skyrel booster"
road tap Booster | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action waits | wait 125 => KSHXLandingContainer/KSHXLandingViewController/KSHXLandingErrorViewController "Skyrel booster" "Service unavailable"
screen Booster failing-gateway
key KSHXLandingContainer/KSHXLandingViewController/KSHXLandingErrorViewController "Skyrel booster" "Service unavailable"
road tap Booster | wait 4 | wait 125 | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action opens tap | tap Veltrona support => SafariViewController "https://help.kestrune.example/support" "Web page: https://help.kestrune.example/support"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
screen Booster failing-gateway
key SafariViewController "https://help.kestrune.example/support" "Web page: https://help.kestrune.example/support"
road tap Booster | wait 4 | wait 125 | wait 4 | tap Veltrona support | wait 4
action returns tap | tap Done => KSHXLandingContainer/KSHXLandingViewController/KSActivityViewController "Skyrel booster"
screen Booster away-from-home
key KSHXLandingContainer/KSHXLandingViewController/KSHXLandingErrorViewController "Skyrel booster" "Not connected to your Wi-Fi"
road tap Booster | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action stays tap | tap Try again => KSHXLandingContainer/KSHXLandingViewController/KSHXLandingErrorViewController "Skyrel booster" "Not connected to your Wi-Fi"
action stays tap | tap Open settings => KSHXLandingContainer/KSHXLandingViewController/KSHXLandingErrorViewController "Skyrel booster" "Not connected to your Wi-Fi"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
screen WifiTest typical-home
key KSWTMainContainer/KSWTMainViewController "Wi-Fi test"
road tap Wi-Fi test | wait 4
action returns tap | tap Back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
action stays tap | tap Repeat => KSWTMainContainer/KSWTMainViewController "Wi-Fi test"
action opens tap | tap Learn more => overlay KSOverlayViewController/KSWTAdditionalInfoViewController "Your Wi-Fi connection"
action returns | swipe back => HostHomeScreen "Kestrune host" "Kestrune 1.0.0"
screen WifiTest typical-home
key overlay KSOverlayViewController/KSWTAdditionalInfoViewController "Your Wi-Fi connection"
road tap Wi-Fi test | wait 4 | tap Learn more | wait 4
action returns tap | tap Close => KSWTMainContainer/KSWTMainViewController "Wi-Fi test"
screen WifiTest typical-home+weak-phone
key KSWTSuggestionsContainer/KSWTSuggestionsViewController "My phone" "The Wi-Fi signal between My phone and your Harbex is weak."
road tap Wi-Fi test | wait 4 | tap My phone | wait 4
action returns tap | tap Back => KSWTMainContainer/KSWTMainViewController "Wi-Fi test"
action opens tap | tap Extend your Wi-Fi => KSSwipableContainerViewController/KSContainerViewController/KSWTWLANRangeViewController "Extend your Wi-Fi" "Your device is far from your Harbex. A Meshel between them e"
action opens tap | tap Move your Harbex => KSSwipableContainerViewController/KSContainerViewController/KSWTHarbexPositioningViewController "Move your Harbex" "A good place for your Harbex is:"
action opens tap | tap Tips for your home network => SafariViewController "https://help.kestrune.example/home-networking" "Web page: https://help.kestrune.example/home-networking"
action returns | swipe back => KSWTMainContainer/KSWTMainViewController "Wi-Fi test"
screen WifiTest typical-home+weak-phone
key KSSwipableContainerViewController/KSContainerViewController/KSWTWLANRangeViewController "Extend your Wi-Fi" "Your device is far from your Harbex. A Meshel between them e"
road tap Wi-Fi test | wait 4 | tap My phone | wait 4 | tap Extend your Wi-Fi | wait 4
action returns tap | tap Back => KSWTSuggestionsContainer/KSWTSuggestionsViewController "My phone" "The Wi-Fi signal between My phone and your Harbex is weak."
action opens tap | tap Discover Meshel => SafariViewController "https://help.kestrune.example/discover-meshel" "Web page: https://help.kestrune.example/discover-meshel"
action returns | swipe back => KSWTSuggestionsContainer/KSWTSuggestionsViewController "My phone" "The Wi-Fi signal between My phone and your Harbex is weak."
screen WifiTest typical-home+weak-phone
key KSSwipableContainerViewController/KSContainerViewController/KSWTHarbexPositioningViewController "Move your Harbex" "A good place for your Harbex is:"
road tap Wi-Fi test | wait 4 | tap My phone | wait 4 | tap Move your Harbex | wait 4
action returns tap | tap Back => KSWTSuggestionsContainer/KSWTSuggestionsViewController "My phone" "The Wi-Fi signal between My phone and your Harbex is weak."
action returns | swipe back => KSWTSuggestionsContainer/KSWTSuggestionsViewController "My phone" "The Wi-Fi signal between My phone and your Harbex is weak."
screen WifiTest typical-home+weak-phone
key SafariViewController "https://help.kestrune.example/home-networking" "Web page: https://help.kestrune.example/home-networking"
road tap Wi-Fi test | wait 4 | tap My phone | wait 4 | tap Tips for your home network | wait 4
action returns tap | tap Done => KSWTSuggestionsContainer/KSWTSuggestionsViewController "My phone" "The Wi-Fi signal between My phone and your Harbex is weak."
screen WifiTest typical-home+weak-phone
key SafariViewController "https://help.kestrune.example/discover-meshel" "Web page: https://help.kestrune.example/discover-meshel"
road tap Wi-Fi test | wait 4 | tap My phone | wait 4 | tap Extend your Wi-Fi | wait 4 | tap Discover Meshel | wait 4
action returns tap | tap Done => KSSwipableContainerViewController/KSContainerViewController/KSWTWLANRangeViewController "Extend your Wi-Fi" "Your device is far from your Harbex. A Meshel between them e"
screen WifiTest typical-home+weak-meshel-link
key KSSwipableContainerViewController/KSContainerViewController/KSWTMeshelPositioningViewController "Move your Meshel" "A good place for Meshel living room is:"
road tap Wi-Fi test | wait 4 | tap Meshel living room | wait 4 | tap Move your Meshel | wait 4
action returns tap | tap Back => KSWTSuggestionsContainer/KSWTSuggestionsViewController "Meshel living room" "The Wi-Fi signal between Meshel living room and your Harbex "
action returns | swipe back => KSWTSuggestionsContainer/KSWTSuggestionsViewController "Meshel living room" "The Wi-Fi signal between Meshel living room and your Harbex "
screen WifiTest typical-home+weak-meshel-link
key KSSwipableContainerViewController/KSContainerViewController/KSWTCableConnectionViewController "Connect by cable" "Connect Meshel living room to your Harbex with an Ethernet c"
road tap Wi-Fi test | wait 4 | tap Meshel living room | wait 4 | tap Connect your Meshel by cable | wait 4
action returns tap | tap Back => KSWTSuggestionsContainer/KSWTSuggestionsViewController "Meshel living room" "The Wi-Fi signal between Meshel living room and your Harbex "
action returns | swipe back => KSWTSuggestionsContainer/KSWTSuggestionsViewController "Meshel living room" "The Wi-Fi signal between Meshel living room and your Harbex "
screen WifiTest empty-home+unlisted-phone
key KSSwipableContainerViewController/KSContainerViewController/KSWTHarbexStatusViewController "Check your Harbex" "Make sure that:"
road tap Wi-Fi test | wait 4 | tap My phone | wait 4 | tap Check your Harbex | wait 4
action returns tap | tap Back => KSWTSuggestionsContainer/KSWTSuggestionsViewController "My phone" "Your device was not found on the Wi-Fi of your Harbex."
action stays tap | tap Open settings => KSSwipableContainerViewController/KSContainerViewController/KSWTHarbexStatusViewController "Check your Harbex" "Make sure that:"
action returns | swipe back => KSWTSuggestionsContainer/KSWTSuggestionsViewController "My phone" "Your device was not found on the Wi-Fi of your Harbex."
)golden";

}  // namespace

// The text is parsed once, on the first call, in a function-local static whose initialization C++
// makes thread-safe; every caller gets a reference to that one vector.
const std::vector<SweepScreen>& sweepScreens() {
    static const std::vector<SweepScreen> screens = screensFromText(kGoldenScreens);
    return screens;
}

}  // namespace sweep
