// Arrays a drawing builds from a mesh, kept between frames (one set per
// drawing and thread) and rebuilt only when the mesh's change stamp or the
// drawing's parameter differ from those they were built for. Turning the
// view redraws a large mesh without rebuilding anything; a geometry edit,
// new normals or any document command renews the stamp.
#pragma once

#include "mesh/TriangleMesh.h"

#include <cstdint>

namespace polyfold::detail {

template <typename Arrays>
class FrameCache {
public:
    // The arrays for this mesh and parameter; build(arrays) refills them when stale.
    template <typename Build>
    const Arrays& get(const TriangleMesh& mesh, float parameter, Build&& build)
    {
        const Key key{mesh.changeStamp.value(), parameter};
        if (!(key == key_)) {
            build(arrays_);
            key_ = key;
        }
        return arrays_;
    }

private:
    struct Key {
        std::uint64_t stamp = 0;  // 0: nothing built (no mesh has stamp 0)
        float parameter = 0.0f;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    Arrays arrays_;
};

} // namespace polyfold::detail
