// qvcore: intrusive lists: DList, XPList, XPNode, XPNamedNode.
#pragma once

#include "export.h"
