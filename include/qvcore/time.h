// qvcore: the clock, XPTimer and DBTimer.
#pragma once

#include "export.h"
