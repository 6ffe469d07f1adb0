#pragma once
// The path-tree route for the vertices that appear on a new cut w_i = v * w_j: every support
// set that a vertex on the cut can have, and per support every spanning tree of tight bounds
// rooted at j that contains the new bound. Exponential; used to cross-check the double
// description route on small item counts.

#include "engine/tweightpolytope.h"

#include <vector>

class TPathTree {
public:
    // applied: the bounds in force, [j][i] for w_i <= v * w_j, NoBound where none; upper: their
    // exact closure (infinity where no chain exists). Items 1..n.
    TPathTree(int n, const TRatioMatrix& applied, const TRatioMatrix& upper);

    // Adds to vertices every vertex of the set with w_i = v * w_j (v = applied[j][i]) that is
    // not already there (coordinates within RelativeTolerance).
    void addVerticesOnCut(int i, int j, std::vector<TVertex>& vertices);

private:
    struct TPathNode {
        double Coord = 1.0; // weight relative to the root item
        unsigned Path = 0;  // items on the path from the root, this node's item included
        int Item = 0;
        int Parent = -1; // node number, -1 for the root
        std::vector<int> Children;
    };

    using TSupport = unsigned; // bit k-1 for item k

    std::vector<TSupport> supportSets(int a, TSupport used) const;
    bool linked(int a, int r) const;
    void verticesForSupport(TSupport s, int j, int i, std::vector<TVertex>& vertices);
    void createNode(int a, int parent, unsigned visited, std::vector<double>& coord);
    bool pathConsistent(int k, unsigned visited, const std::vector<double>& coord) const;
    bool compatible(const std::vector<int>& chosen, int ch) const;
    void makeVertex(const std::vector<int>& chosen, int j, std::vector<TVertex>& vertices) const;

    int m_N;
    const TRatioMatrix& m_Applied;
    const TRatioMatrix& m_Upper;
    TRatioMatrix m_M{};             // applied restricted to the current support
    std::vector<TPathNode> m_Nodes; // grows as needed; node 0 is the root
};
