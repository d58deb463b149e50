// The end of the periodicals' shared state at unload.
#pragma once

namespace qv::time {

// Ends the repeater queue and the timer holder that were made, the last made first: a
// running shared timer is killed, then the periodicals still in the queue are deleted
// through their virtual destructors. What was never made is neither made nor ended.
void EndPeriodicalStatics();

} // namespace qv::time
