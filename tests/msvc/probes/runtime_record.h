// What the runtime probe notes for the program that loads it, in the order it happens.
#pragma once

enum RuntimeEvent {
    kStaticFirst = 1,
    kStaticSecond = 2,
    kStaticThird = 3,
    kDllMainDetach = 100,
    kGlobalDestroyed = 200,
};

struct RuntimeRecord {
    int events[8];
    int count;
};
