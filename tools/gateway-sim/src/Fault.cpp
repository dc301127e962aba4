#include "gatewaysim/Fault.h"

namespace gatewaysim {

const char* faultKindName(Fault::Kind kind) {
    switch (kind) {
        case Fault::Kind::HttpStatus: return "HttpStatus";
        case Fault::Kind::Delay: return "Delay";
        case Fault::Kind::NotJson: return "NotJson";
        case Fault::Kind::NoStatus: return "NoStatus";
        case Fault::Kind::DropConnection: return "DropConnection";
        case Fault::Kind::Hang: return "Hang";
        case Fault::Kind::RawBody: return "RawBody";
    }
    return "Unknown";
}

}  // namespace gatewaysim
