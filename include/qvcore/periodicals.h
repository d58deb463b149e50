// qvcore: periodical tasks on the shared system timer.
#pragma once

#include "export.h"
