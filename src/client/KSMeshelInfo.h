#pragma once
// The public value handed to the host for each paired extender; it sits with the home-network model.
#include "model/KSMeshelInfo.h"
