// What the periodical probe counts for the program that loads it: its periodicals'
// calls and destructions.
#pragma once

struct ProbeCounters {
    int ticks;
    int destroyed;
};
