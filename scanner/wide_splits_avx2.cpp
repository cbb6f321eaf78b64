// The 16-bit splitters built for AVX2; DecodeLanes picks them on
// processors that have it.
#include "scanner/wide_split.h"

const std::array<SplitFunction, 2>& WideSplitsAvx2() { return kWideSplits; }
