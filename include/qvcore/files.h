// qvcore: file names, UNC paths and function loading.
#pragma once

#include "export.h"
