#pragma once
// The framework's exported version constants.
namespace kestrune {
extern const double KestruneVersionNumber;
extern const unsigned char KestruneVersionString[];
}  // namespace kestrune
