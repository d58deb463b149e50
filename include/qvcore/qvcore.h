// qvcore: every family's header.
#pragma once

#include "bitmaps.h"
#include "dialogs.h"
#include "errors.h"
#include "files.h"
#include "lists.h"
#include "memory.h"
#include "periodicals.h"
#include "strings.h"
#include "time.h"
#include "version.h"
