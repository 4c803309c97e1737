// Labelled pieces under vertex moves: parts merged smaller-into-larger
// (Hopcroft and Ullman 1973), cuts found by searching from all sides at once
// and stopping as soon as every side but one is known (Even and Shiloach 1981).
#include "features/PieceLabels.h"

#include "mesh/ParallelChunks.h"

#include <algorithm>
#include <numeric>

namespace polyfold {

PieceLabels::PieceLabels(const TriangleMesh& mesh, const std::vector<int>& marks)
    : PieceLabels(mesh, markedComponents(mesh, marks))
{
}

PieceLabels::PieceLabels(const TriangleMesh& mesh, const MarkedComponents& components)
    : PieceLabels(mesh, components, componentMembers(components))
{
}

PieceLabels::PieceLabels(const TriangleMesh& mesh, const MarkedComponents& components, const ComponentMembers& members)
    : mesh_(mesh),
      initialPieces_(components.count),
      slot_(components.of.size()),
      members_(static_cast<std::size_t>(components.count)),
      label_(static_cast<std::size_t>(components.count)),
      contacts_(static_cast<std::size_t>(components.count)),
      seenStamp_(components.of.size()),
      seenBy_(components.of.size())
{
    // Each component is one part, its label its number.
    copyInParallel(part_, components.of);
    parallelFor(slot_.size(), [&](std::size_t v) {
        slot_[v] = -1;
        seenStamp_[v] = 0;
    });
    std::iota(label_.begin(), label_.end(), 0);
    parallelFor(members_.size(), [&](std::size_t c) {
        const int first = members.start[c], last = members.start[c + 1];
        members_[c].assign(members.members.begin() + first, members.members.begin() + last);
        for (int i = first; i < last; ++i) slot_[members.members[i]] = i - first;
    });
}

int PieceLabels::newPart(int label)
{
    members_.emplace_back();
    label_.push_back(label);
    contacts_.emplace_back();
    return static_cast<int>(members_.size()) - 1;
}

void PieceLabels::addToPart(int v, int part)
{
    part_[v] = part;
    slot_[v] = static_cast<int>(members_[part].size());
    members_[part].push_back(v);
}

void PieceLabels::removeFromPart(int v)
{
    std::vector<int>& list = members_[part_[v]];
    const int last = list.back();
    list[slot_[v]] = last;
    slot_[last] = slot_[v];
    list.pop_back();
    part_[v] = -1;
    slot_[v] = -1;
}

// Merges parts of one label into the largest of them; returns that part.
int PieceLabels::mergeParts(std::vector<int>& parts)
{
    std::sort(parts.begin(), parts.end());
    parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
    const int survivor = *std::max_element(parts.begin(), parts.end(), [&](int a, int b) {
        return members_[a].size() < members_[b].size();
    });
    for (const int p : parts) {
        if (p == survivor) continue;
        for (const int v : members_[p]) addToPart(v, survivor);
        std::vector<Contact>& into = contacts_[survivor];
        into.insert(into.end(), contacts_[p].begin(), contacts_[p].end());
        members_[p] = {};
        contacts_[p] = {};
    }
    return survivor;
}

// Edges from v to vertices of other labels, seen from both sides.
void PieceLabels::recordContacts(int v)
{
    const int label = label_[part_[v]];
    for (const int w : mesh_.vertexRing[v]) {
        if (part_[w] < 0 || label_[part_[w]] == label) continue;
        contacts_[part_[v]].push_back({v, w});
        contacts_[part_[w]].push_back({w, v});
    }
}

// One neighbour of v in `part` per unbroken run of such neighbours along v's
// ring (consecutive ring entries share an edge); every such neighbour of a
// non-manifold vertex.
std::vector<int> PieceLabels::splitSeeds(int v, int part) const
{
    const std::span<const int> ring = mesh_.vertexRing[v];
    const VertexKind kind = mesh_.vertexKind.empty() ? VertexKind::NonManifold : mesh_.vertexKind[v];
    const int n = static_cast<int>(ring.size());
    std::vector<int> seeds;
    for (int j = 0; j < n; ++j) {
        if (part_[ring[j]] != part) continue;
        const bool continues = kind == VertexKind::NonManifold ? false
                               : j > 0                        ? part_[ring[j - 1]] == part
                                       : kind == VertexKind::Interior && part_[ring[n - 1]] == part;
        if (!continues) seeds.push_back(ring[j]);
    }
    if (seeds.empty() && n > 0 && part_[ring[0]] == part) seeds.push_back(ring[0]);  // the whole ring
    return seeds;
}

// After v left `part`: the searches from each seed run in turns, one vertex
// each, over the part's vertices. Searches that meet join; a joined group
// whose searches have all run out is a part of its own. When at most one
// group can still grow, that one keeps the part and the others become new
// parts of the same label.
void PieceLabels::splitAfterLeaving(int v, int part)
{
    const std::vector<int> seeds = splitSeeds(v, part);
    const int k = static_cast<int>(seeds.size());
    if (k <= 1) return;
    ++stamp_;
    std::vector<std::vector<int>> reached(k);
    std::vector<std::size_t> head(k, 0);
    std::vector<int> group(k);
    std::iota(group.begin(), group.end(), 0);
    auto root = [&](int i) {
        while (group[i] != i) i = group[i] = group[group[i]];
        return i;
    };
    for (int i = 0; i < k; ++i) {
        reached[i].push_back(seeds[i]);
        seenStamp_[seeds[i]] = stamp_;
        seenBy_[seeds[i]] = i;
    }
    int groups = k;
    std::vector<char> growing(k);
    while (true) {
        for (int i = 0; i < k; ++i) {
            if (head[i] == reached[i].size()) continue;
            const int u = reached[i][head[i]++];
            for (const int w : mesh_.vertexRing[u]) {
                if (part_[w] != part) continue;
                if (seenStamp_[w] != stamp_) {
                    seenStamp_[w] = stamp_;
                    seenBy_[w] = i;
                    reached[i].push_back(w);
                    continue;
                }
                const int a = root(i), b = root(seenBy_[w]);
                if (a == b) continue;
                group[a] = b;
                if (--groups == 1) return;  // still one part
            }
        }
        std::fill(growing.begin(), growing.end(), 0);
        for (int i = 0; i < k; ++i)
            if (head[i] < reached[i].size()) growing[root(i)] = 1;
        const int stillGrowing = static_cast<int>(std::count(growing.begin(), growing.end(), 1));
        if (stillGrowing <= 1) break;
    }

    // The group that keeps `part`: the growing one, else the largest.
    std::vector<std::size_t> size(k, 0);
    for (int i = 0; i < k; ++i) size[root(i)] += reached[i].size();
    int keeper = -1;
    for (int i = 0; i < k; ++i)
        if (root(i) == i && growing[i]) keeper = i;
    if (keeper < 0)
        for (int i = 0; i < k; ++i)
            if (root(i) == i && (keeper < 0 || size[i] > size[keeper])) keeper = i;
    std::vector<int> newPartOf(k, -1);
    for (int i = 0; i < k; ++i) {
        const int r = root(i);
        if (r == keeper) continue;
        if (newPartOf[r] < 0) newPartOf[r] = newPart(label_[part]);
        for (const int w : reached[i]) {
            removeFromPart(w);
            addToPart(w, newPartOf[r]);
        }
    }
    for (int i = 0; i < k; ++i) {
        if (root(i) == keeper) continue;
        const int label = label_[part];
        for (const int a : reached[i])
            for (const int w : mesh_.vertexRing[a])
                if (part_[w] >= 0 && label_[part_[w]] != label) contacts_[part_[a]].push_back({a, w});
    }
}

void PieceLabels::assign(int v, int piece)
{
    if (pieceOf(v) == piece) return;
    if (part_[v] >= 0) {
        const int old = part_[v];
        removeFromPart(v);
        splitAfterLeaving(v, old);
    }
    joining_.clear();
    for (const int w : mesh_.vertexRing[v])
        if (part_[w] >= 0 && label_[part_[w]] == piece) joining_.push_back(part_[w]);
    const int part = joining_.empty() ? newPart(piece) : mergeParts(joining_);
    addToPart(v, part);
    recordContacts(v);
}

void PieceLabels::absorbRegion(int v, int piece)
{
    const int part = part_[v];
    if (part < 0 || label_[part] == piece) return;
    label_[part] = piece;
    // Parts of the new label that touch this one become one with it; contacts
    // that no longer join different labels are dropped.
    joining_.assign(1, part);
    std::vector<Contact>& contacts = contacts_[part];
    std::size_t kept = 0;
    for (const Contact& c : contacts) {
        if (part_[c.first] != part || part_[c.second] < 0) continue;
        const int other = label_[part_[c.second]];
        if (other == piece) {
            joining_.push_back(part_[c.second]);
            continue;
        }
        contacts[kept++] = c;
    }
    contacts.resize(kept);
    mergeParts(joining_);
}

} // namespace polyfold
