#pragma once
#include "toolkit/Color.h"

// Anything that has a background colour its opaque labels take on.
class TColorHolder {
public:
    virtual ~TColorHolder() = default;
    virtual TColor backgroundColor() const = 0;
};
