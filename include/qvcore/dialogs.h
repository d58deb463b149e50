// qvcore: dialog templates in memory, window disabling, the message dialog.
#pragma once

#include "export.h"
