// The linear systems (I - step L) x_new = x_old of one backward-Euler step of
// the uniform Laplacian and of the cotangent mean-curvature flow.
// Method: Desbrun, Meyer, Schroeder and Barr 1999, "Implicit fairing of irregular meshes".
#pragma once

#include "mesh/TriangleMesh.h"
#include "smoothing/SparseMatrix.h"

namespace polyfold {

// Row v + 1 belongs to vertex v. A vertex that is not Interior, or has an
// empty ring, gets an identity row. Columns are 1-based and increasing.
// Capacity: n + sum of ring lengths + 3 positions.

// Interior row: diagonal 1 + step, each ring neighbour -step / ring length.
void buildUniformSystem(const TriangleMesh& mesh, double step, SparseMatrix& matrix);

// Interior row: x_i + step * sum_j ((cot a_ij + cot b_ij) / A_i) (x_i - x_j);
// zero-area ring triangles add nothing, zero weights are not stored, and a
// vertex with no ring area keeps an identity row. Every row sums to 1.
void buildCotangentSystem(const TriangleMesh& mesh, double step, SparseMatrix& matrix);

} // namespace polyfold
