// kestrune-host: the terminal host app. Runs the library against a gateway (by default the simulated one,
// inside this program) and shows what it offers.
#include <iostream>
#include <string>
#include <vector>

#include "HostApp.h"
#include "platform/foundation/RunLoop.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << kestrune::host::usage();
            return 0;
        }
    }
    std::string error;
    auto options = kestrune::host::parseOptions(args, &error);
    if (!options) {
        std::cerr << error << '\n' << kestrune::host::usage();
        return 2;
    }
    platform::RunLoop::adoptCurrentThreadAsMain();
    kestrune::host::HostApp app(*options, std::cout);
    if (!app.start(&error)) {
        std::cerr << error << '\n';
        return 1;
    }
    app.printSupport();
    return 0;
}
