#pragma once
// Text test: the sample text in the four corners and the centre.
#include <QString>
