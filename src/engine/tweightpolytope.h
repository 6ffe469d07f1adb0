#pragma once
// The feasible set of the local weights of one criterion's children under ratio statements:
// the stated bounds, the bounds actually applied, their closure and the exact vertex list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

inline constexpr double NoBound = 10000.0;        // no statement / no bound
inline constexpr double FiniteLimit = 9999.999;   // a bound counts when below this
inline constexpr double Tolerance = 0.001;        // kept for callers that compare displayed values
inline constexpr double RelativeTolerance = 1e-9; // what the engine uses for every comparison
inline constexpr int MaxItems = 10;

// [row][col], 1-based; row and column 0 are unused.
using TRatioMatrix = std::array<std::array<double, MaxItems + 1>, MaxItems + 1>;

// One vertex of the feasible set: Coord[1..ItemCount] are the weights (they sum to 1),
// Coord[0] and coordinates above ItemCount are 0.
struct TVertex {
    std::array<double, MaxItems + 1> Coord{};
};

// The constraints tight at a vertex, 128 bits: bit k-1 for w_k = 0 (k = 1..10), bit
// 10 + (i-1)*10 + (j-1) for the applied ratio bound w_i <= v * w_j of the ordered pair (i, j).
struct TTightSet {
    std::uint64_t Low = 0;
    std::uint64_t High = 0;
};

// How AddRatioBound finds the vertices that appear on a new cut. DoubleDescription is the
// production route; PathTree enumerates spanning trees of tight statements per support set
// and is kept as an independent cross-check for small item counts (it is exponential).
enum class TVertexRoute { DoubleDescription, PathTree };

class TWeightPolytope {
public:
    TWeightPolytope(); // ItemCount 0, no vertices, Upper/Statement/Applied NoBound, Lower 0
    explicit TWeightPolytope(TVertexRoute route);

    int ItemCount() const { return m_State.ItemCount; }
    const std::vector<TVertex>& Vertices() const { return m_Vertices; }
    // Tight sets parallel to Vertices() (same index).
    const std::vector<TTightSet>& TightSets() const { return m_Tight; }

    double UpperRatio(int r, int c) const;   // implied upper bound of w_c / w_r
    double LowerRatio(int r, int c) const;   // implied lower bound of w_c / w_r
    double Statement(int r, int c) const;    // stated: w_c <= v * w_r (what is saved)
    double AppliedBound(int r, int c) const; // the bound actually in force (NoBound if stored only)
    const TRatioMatrix& StatementMatrix() const { return m_State.Statement; }
    TRatioMatrix UpperRatioMatrix() const; // UpperRatio(r, c) for every r, c
    TRatioMatrix LowerRatioMatrix() const; // LowerRatio(r, c) for every r, c
    const TRatioMatrix& AppliedMatrix() const { return m_State.Applied; }

    TVertexRoute Route() const { return m_Route; }
    void SetRoute(TVertexRoute route) { m_Route = route; }

    // The unconstrained simplex on n items (0 <= n <= MaxItems): vertices e_n .. e_1, every
    // matrix reset.
    void Rebuild(int n);

    // i, j 1-based item numbers; the statement is w_i <= v * w_j. True when i, j are valid and
    // different, v is a real bound (below FiniteLimit) and v lies in the implied interval
    // [LowerRatio(j, i), UpperRatio(j, i)] up to RelativeTolerance.
    bool CanAddIncrementally(int i, double v, int j) const;
    // True when i, j are valid and different and the stated Statement(j, i) is a real bound
    // smaller than v.
    bool LoosensStatement(int i, double v, int j) const;

    // Records and applies w_i <= v * w_j. Only to be called when CanAddIncrementally holds.
    void AddRatioBound(int i, int j, double v);
    // Statement(j, i) := v, nothing else changes (the bound is stored only).
    void StoreStatement(int i, int j, double v);

    // Rebuild(n), then replay every entry of s below FiniteLimit in the order column i = 1..n
    // outer, row j = 1..n inner, each through the admission protocol (CanAddIncrementally ->
    // AddRatioBound, else StoreStatement). Same result as doing it by hand; may reuse work.
    void RebuildFrom(int n, const TRatioMatrix& s);

    void FreeVertices();

private:
    // The matrices one replay step changes. Upper holds the exact closure (infinity where no
    // chain of applied bounds exists); the readers cap it at NoBound.
    struct TRatioState {
        int ItemCount = 0;
        TRatioMatrix Upper{};
        TRatioMatrix Statement{};
        TRatioMatrix Applied{};
        void reset(int n);
        bool canAdd(int i, double v, int j) const;
        // Statement, Applied and closure for an admitted w_i <= v * w_j; returns the bound
        // applied (v, or the implied lower bound when v lies a rounding below it).
        double apply(int i, int j, double v);
    };

    void setUnitSimplex(int n);
    // Cuts the vertex list with w_i <= v * w_j (double description step) and makes the bound
    // part of the constraint system the tight sets refer to.
    void cutDoubleDescription(int i, int j, double v);
    void cutPathTree(int i, int j, double v);
    void recomputeTightSets();
    // Vertices from the unit simplex for the applied bounds of m_State.
    void rebuildMinimal(int n);
    // A single applied bound w_i <= s * w_j was loosened; false when that does not apply.
    bool loosenBySlab(int n, int i, int j, double s);
    // The same when each old vertex on the bound moves out along its one edge beyond it; false
    // (vertex list unchanged) otherwise. system: the bounds of the new set, none implied by the
    // others.
    bool loosenAlongEdges(int n, int i, int j, double s, const TRatioMatrix& system);

    // A set the vertex list held before, identified by its closure, with its tight sets and the
    // system they refer to: a drag back to it swaps it in instead of computing it again.
    struct TKeptSet {
        int ItemCount = -1;
        TRatioMatrix Upper{};
        TRatioMatrix System{};
        std::vector<TVertex> Vertices;
        std::vector<TTightSet> Tight;
    };
    // The current set (closure upperNow) is about to become the one with closure upperNext.
    // When that is the kept set it is swapped in, the current one kept, and true returned;
    // otherwise false, and the current set is kept (copied) when `keep` says so.
    bool swapInOrKeep(const TRatioMatrix& upperNow, const TRatioMatrix& upperNext, bool keep);

    TVertexRoute m_Route = TVertexRoute::DoubleDescription;
    TKeptSet m_Kept;
    // Whether the last change of the set was a cut. A run of cuts (statements added one by one)
    // keeps only the set it started from; a loosening, or a cut after one, keeps the set it
    // leaves, which is where a drag goes back to.
    bool m_LastChangeCut = false;
    TRatioState m_State;
    // The constraint system the vertex list and tight sets are exact for: a subset of bounds
    // (value per ordered pair, infinity where none) that defines the same set as Applied.
    TRatioMatrix m_System{};
    std::vector<TVertex> m_Vertices;
    std::vector<TTightSet> m_Tight;
};
