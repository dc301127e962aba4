// How the handset discovery turns the three telephony answers into the list the device list shows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/KSHandsetsDiscoverer.h"

using namespace kestrune;

namespace {

platform::JSON J(const char* text) { return platform::JSON::parse(text); }

TEST(ServiceHandsetsTest, NameForHandset) {
    const struct {
        const char* object;
        const char* name;
    } cases[] = {
        {R"({"name":"FXS2","endpointType":"FXS"})", "Telephone port 2"},
        {R"({"name":"SXF12abc","endpointType":"FXS"})", "Telephone port 12"},
        {R"({"name":"FXS","endpointType":"FXS"})", "FXS"},
        {R"({"name":"FXS 3","endpointType":"FXS"})", "FXS 3"},               // a blank is not skipped
        {R"({"name":"FXS99999999999","endpointType":"FXS"})", "FXS99999999999"},  // overflow reads as no number
        {R"({"name":"FXS4","endpointType":"DECT"})", "FXS4"},
        {R"({"endpointType":"SIP"})", ""},
        {R"({"name":"%@%n","endpointType":"FXS"})", "%@%n"},
    };
    for (const auto& c : cases) EXPECT_EQ(KSHandsetInformation::nameForHandset(KSHandset(J(c.object))), c.name) << c.object;
}

TEST(ServiceHandsetsTest, ComposedListSkipsHandsetsWithoutLineAndDECTWhileTheBaseIsOff) {
    KSRequestListHandsets handsets(nullptr);
    ASSERT_TRUE(handsets.processResponse(J(R"({"status":[
        {"name":"FXS1","endpointType":"FXS","enable":"Enabled","outgoingTrunkLine":"L1","line":"A1"},
        {"name":"Hall","endpointType":"DECT","enable":"Enabled","outgoingTrunkLine":"L2","directoryNumber":"12","line":"A2"},
        {"name":"NoLine","endpointType":"FXS","enable":"Enabled","directoryNumber":"13","line":"A3"}]})")));
    KSRequestListTrunks trunks(nullptr);
    ASSERT_TRUE(trunks.processResponse(
        J(R"({"status":[{"name":"T","trunk_lines":[{"name":"L2","directoryNumber":"0102"}]}]})")));
    KSRequestDectBaseState baseOn(nullptr);
    ASSERT_TRUE(baseOn.processResponse(J(R"({"status":true})")));
    KSRequestDectBaseState baseOff(nullptr);
    ASSERT_TRUE(baseOff.processResponse(J(R"({"status":false})")));

    auto list = KSHandsetsDiscovererOperation::composeListWithHandsetsRequest(handsets, trunks, baseOn);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name(), "Telephone port 1");
    EXPECT_EQ(list[0].internalNumber(), "-");  // no directory number
    EXPECT_EQ(list[0].externalNumber(), "-");  // its line has no number
    EXPECT_EQ(list[0].handsetEndpointType(), KSHandsetEndpointTypeFXS);
    EXPECT_EQ(list[1].name(), "Hall");
    EXPECT_EQ(list[1].internalNumber(), "12");
    EXPECT_EQ(list[1].externalNumber(), "0102");
    EXPECT_EQ(list[1].line(), "A2");

    auto withoutDect = KSHandsetsDiscovererOperation::composeListWithHandsetsRequest(handsets, trunks, baseOff);
    ASSERT_EQ(withoutDect.size(), 1u);
    EXPECT_EQ(withoutDect[0].line(), "A1");
}

}  // namespace
