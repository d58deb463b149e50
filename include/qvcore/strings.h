// qvcore: string routines on 8-bit strings.
#pragma once

#include "export.h"
