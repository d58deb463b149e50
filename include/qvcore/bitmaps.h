// qvcore: packed DIBs, BMP files and window capture.
#pragma once

#include "export.h"
