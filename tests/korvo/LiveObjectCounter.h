// A framework object that counts how many of its kind are alive.
#pragma once

#include "korvo/Object.h"

namespace korvotest {

class CCounted : public korvo::CObject {
public:
    static inline int alive = 0;
    static inline int destroyed = 0;

    CCounted() { ++alive; }
    ~CCounted() override
    {
        --alive;
        ++destroyed;
    }
};

}
