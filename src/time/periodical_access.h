// The periodicals' private parts, for the timer procedure and for tests.
#pragma once

#include <qvcore/periodicals.h>

namespace qv::time {

struct PeriodicalAccess {
    static XPList& Queue() { return XPPeriodical::RepeaterQueue(); }
    static XPPeriodicalInitializer& Holder() { return XPPeriodical::Helper(); }
    static void Pass() { XPPeriodical::DevoteTimeToPeriodicals(); }
};

} // namespace qv::time
