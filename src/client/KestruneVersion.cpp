#include "client/KestruneVersion.h"

namespace kestrune {
const double KestruneVersionNumber = 1.0;
const unsigned char KestruneVersionString[] = "@(#)PROGRAM:Kestrune  PROJECT:Kestrune-1\n";
}  // namespace kestrune
