// What the unload probe records for the program that loads it. Events are numbered by
// one clock, in the order they happen.
#pragma once

#include <windows.h>

struct UnloadRecord {
    UINT_PTR timerId;       // the shared timer's identifier, as its messages carry it
    HMODULE provider;       // the network provider the conversion loaded
    int ticks;              // calls of either periodical
    int clock;              // the last event's number
    int providerReleasedAt; // when qvcore.dll freed the provider (0: never)
    int destroyedAt[2];     // when each periodical was destroyed (0: never)
    int destroyed;          // periodicals destroyed
    int order[2];           // their serial numbers, in the order of their destruction
    bool timerGone;         // the shared timer was killed before the first destruction
};
