// qvcore: every family's header.
#pragma once

#include "errors.h"
#include "memory.h"
#include "version.h"
