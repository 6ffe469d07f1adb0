#pragma once
// Reference vertex enumeration by the double-description method (cddlib, floating point).

#include "workload.h"

#include <vector>

namespace bench {

// A weight vector, 0-based: coordinate k is the weight of item k + 1.
using Point = std::vector<double>;

class CddPeer {
public:
    CddPeer();
    ~CddPeer();
    CddPeer(const CddPeer&) = delete;
    CddPeer& operator=(const CddPeer&) = delete;

    // Every vertex of {w >= 0, sum w = 1, w_i <= s[j][i] * w_j for every stated entry},
    // computed from scratch. Throws std::runtime_error when cddlib reports an error.
    std::vector<Point> vertices(const Statements& st) const;
};

// Result of matching two vertex sets.
struct VertexMatch {
    int ours = 0;
    int peer = 0;
    int oursUnmatched = 0; // of ours, farther than `tight` from every peer vertex
    int peerUnmatched = 0; // of the peer's, farther than `loose` from every one of ours
    double worst = 0.0;    // largest distance (max norm) from one of ours to the nearest peer's
};

// Matches in the max norm: each of ours must lie within `tight` of a peer vertex (it is a true
// vertex), each peer vertex within `loose` of one of ours (ours merges vertices closer than the
// engine's duplicate tolerance).
VertexMatch matchVertices(const std::vector<Point>& ours, const std::vector<Point>& peer,
                          double tight, double loose);

} // namespace bench
