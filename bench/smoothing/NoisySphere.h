// The smoothing benchmarks' inputs: UV spheres with a little deterministic
// noise, built once per process.
#pragma once

#include "tests/support/MeshGenerators.h"

#include <map>

namespace polyfold::bench {

// Size 0: 50,177 vertices, 100,350 faces; size 1: 1,000,002 vertices;
// size 2: 1,001,112 faces.
inline const TriangleMesh& noisySphere(int size)
{
    static std::map<int, TriangleMesh> cache;
    auto it = cache.find(size);
    if (it == cache.end()) {
        TriangleMesh m = size == 0   ? testing::makeUVSphere(1.0, 224, 225)
                         : size == 1 ? testing::makeUVSphere(1.0, 1001, 1000)
                                     : testing::makeUVSphere(1.0, 708, 708);
        testing::addDeterministicNoise(m, 1e-3, 11);
        it = cache.emplace(size, std::move(m)).first;
    }
    return it->second;
}

} // namespace polyfold::bench
