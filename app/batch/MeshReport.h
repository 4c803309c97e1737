// What the batch tool prints about a document: the `info` summary as one
// line of JSON, and per-element attributes as CSV rows.
#pragma once

#include "app/core/CPolyfoldDoc.h"

#include <string>
#include <vector>

namespace polyfold {

std::string infoJson(const CPolyfoldDoc& doc);

// Number of undirected edges used by exactly one live face.
int countBoundaryEdges(const TriangleMesh& mesh);

// The attribute names `export` accepts.
const std::vector<std::string>& exportableAttributes();

// The unit or meaning of an exportable attribute's values ("" for another name).
const std::string& attributeUnit(const std::string& attribute);

// CSV rows "index,values..." of one attribute of the document's mesh, or of
// the errors measured for it (17 significant digits for doubles); a line
// graph (ridgeLines, ravineLines, the decimator's creaseLines) gives one
// "u,w" row per edge with u < w, in order; "strokes" gives
// "stroke,max|min,sample,face,b1,b2" per sample. Throws std::runtime_error
// for an unknown or absent attribute. Needs a mesh.
std::string exportAttribute(const CPolyfoldDoc& doc, const std::string& attribute);

// The line graph of that name (ridgeLines, ravineLines, creaseLines), or
// null for another name. Its size is the vertex count only when present.
const std::vector<PairList>* lineGraphOf(const CPolyfoldDoc& doc, const std::string& attribute);

} // namespace polyfold
