#include "objects/SimAppRecords.hpp"

namespace kx {

TSimSolutionDefaults& SimSolutionDefaults() {
    static TSimSolutionDefaults r;
    return r;
}

TSimEnvironmentDefaults& SimEnvironmentDefaults() {
    static TSimEnvironmentDefaults r;
    return r;
}

}  // namespace kx
