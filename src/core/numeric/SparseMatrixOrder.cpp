// The orderings of the sparse matrix: the symmetric structure the
// elimination needs, Tinney scheme 2 (minimum degree) and the symbolic
// elimination in a given order, with the fill-in they add.
#include <algorithm>
#include <string>
#include <vector>

#include "core/numeric/SparseMatrix.hpp"
#include "core/numeric/Vectors.hpp"

namespace kx {

namespace {

constexpr int32_t kMaxValence = 75;

}  // namespace

// ---------------------------------------------------------------------------
// Ordering

void TSparMat::SMInitializeSWR() {
    SWR = std::make_unique<TVmDVector>(TVmDVector::CreateAndFill(fn));
    SWRInitialized = true;
}

double* TSparMat::swrData() {
    if (!SWR || SWR->Count() < fn) SMInitializeSWR();
    return SWR->Vector();
}

// The array image of the row lists used by the orderings: each row keeps its
// columns in reverse list order, so that putting an element at the head of
// a row is a push_back and walking the list in order is a walk from the back.
//
// A row-based symbolic elimination needs the structure of the matrix to be
// symmetric: a neighbour j of row i must see i as its neighbour too, or the
// elimination of i would update entries that row j does not hold. Missing
// mirror positions are added as zero elements at the head of their row,
// exactly like fill-in.
void TSparMat::buildAdjacency(std::vector<std::vector<int32_t>>& adj) {
    const int32_t n = fn;
    adj.assign(static_cast<size_t>(n) + 1, {});
    std::vector<int32_t> cnt(static_cast<size_t>(n) + 2, 0);
    for (int32_t r = 1; r <= n; ++r) {
        auto& a = adj[r];
        for (TMatEle* p = fRow[r]->Head; p; p = p->next) {
            if (p->col < 1 || p->col > n)
                throw ESparseMatrixError(
                    "Element (" + std::to_string(r) + "," + std::to_string(p->col) +
                    ") lies outside the matrix of dimension " + std::to_string(n));
            a.push_back(p->col);
            ++cnt[p->col];
        }
        std::reverse(a.begin(), a.end());
    }
    // Rows holding each column, then a check of every mirror position.
    std::vector<int32_t> start(static_cast<size_t>(n) + 2, 0);
    for (int32_t c = 1; c <= n; ++c)
        start[c + 1] = start[c] + cnt[c];
    std::vector<int32_t> rowsOfCol(static_cast<size_t>(start[n + 1]));
    std::vector<int32_t> at(start.begin(), start.end());
    for (int32_t r = 1; r <= n; ++r)
        for (int32_t c : adj[r])
            rowsOfCol[at[c]++] = r;
    std::vector<int32_t> mark(static_cast<size_t>(n) + 1, 0);
    for (int32_t j = 1; j <= n; ++j) {
        const size_t held = adj[j].size();
        for (size_t q = 0; q < held; ++q)
            mark[adj[j][q]] = j;
        for (int32_t q = start[j]; q < start[j + 1]; ++q) {
            int32_t i = rowsOfCol[q];
            if (mark[i] == j) continue;
            mark[i] = j;
            fRow[j]->Add(TMatEle::QCreate(j, i));
            adj[j].push_back(i);
        }
    }
}

// Tinney scheme 2 on an array image of the row lists. Each row keeps its
// columns in reverse list order, so that putting an element at the head of
// a row is a push_back and walking the list in order is a walk from the back.
// Eliminated columns are dropped from a row whenever it is walked; that keeps
// the order of the rest, which is all the algorithm looks at.
void TSparMat::orderByMinimumDegree(std::vector<std::vector<int32_t>>& adj,
                                    std::vector<int32_t>& order,
                                    std::vector<std::vector<int32_t>>& fills) {
    const int32_t n = fn;
    std::vector<char> elim(static_cast<size_t>(n) + 1, 0);
    std::vector<char> present(static_cast<size_t>(n) + 1, 0);
    std::vector<int32_t> valence(static_cast<size_t>(n) + 1, 0);
    std::vector<int32_t> bprev(static_cast<size_t>(n) + 1, 0), bnext(static_cast<size_t>(n) + 1, 0);
    std::vector<int32_t> bhead(kMaxValence + 1, 0);
    std::vector<uint8_t> prio(static_cast<size_t>(n) + 1, 0);
    for (int32_t r = 1; r <= n; ++r)
        prio[r] = fRow[r]->FillPriority;
    order.clear();
    order.reserve(static_cast<size_t>(n));

    auto compactCount = [&](int32_t r) {
        auto& a = adj[r];
        size_t w = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (!elim[a[i]]) a[w++] = a[i];
        a.resize(w);
        return static_cast<int32_t>(std::min<size_t>(w, kMaxValence));
    };
    auto unlink = [&](int32_t r) {
        int32_t v = valence[r];
        if (bprev[r]) {
            bnext[bprev[r]] = bnext[r];
        } else {
            bhead[v] = bnext[r];
        }
        if (bnext[r]) bprev[bnext[r]] = bprev[r];
        bprev[r] = bnext[r] = 0;
    };
    auto pushHead = [&](int32_t r) {
        int32_t v = valence[r];
        bprev[r] = 0;
        bnext[r] = bhead[v];
        if (bhead[v]) bprev[bhead[v]] = r;
        bhead[v] = r;
    };

    // First pass: radial rows (at most one remaining neighbour) go at once.
    for (int32_t r = 1; r <= n; ++r) {
        int32_t v = 0;
        const auto& a = adj[r];
        for (size_t i = a.size(); i-- > 0 && v < kMaxValence;)
            if (!elim[a[i]]) ++v;
        valence[r] = v;
        if (v <= 2) {
            elim[r] = 1;
            order.push_back(r);
        }
    }
    for (int32_t r = 1; r <= n; ++r)
        if (!elim[r]) pushHead(r);

    auto canTake = [&](int32_t r) {
        if (prio[r] == 0) return true;
        for (int32_t c : adj[r])
            if (!elim[c] && prio[c] == 0) return false;
        return true;
    };

    int32_t b = 1;
    while (static_cast<int32_t>(order.size()) < n) {
        int32_t found = 0;
        bool restarted = false;
        while (!found) {
            if (b > kMaxValence) {
                // Every row left lies below the running bucket (flagged rows
                // passed over): search again from the bottom.
                if (restarted)
                    throw ESparseMatrixError("Tinney ordering: no row can be eliminated");
                restarted = true;
                b = 0;
            }
            for (int32_t r = bhead[b]; r; r = bnext[r]) {
                if (canTake(r)) {
                    found = r;
                    break;
                }
            }
            if (!found) ++b;
        }
        const int32_t r = found;
        order.push_back(r);
        elim[r] = 1;
        unlink(r);

        // Symbolic elimination of r.
        auto& ar = adj[r];
        for (size_t ie = ar.size(); ie-- > 0;) {
            int32_t c = ar[ie];
            if (elim[c]) continue;
            compactCount(c);
            for (int32_t x : adj[c])
                present[x] = 1;
            for (size_t jf = ie; jf-- > 0;) {
                int32_t t = ar[jf];
                if (present[t] || elim[t]) continue;
                adj[c].push_back(t);
                present[t] = 1;
                adj[t].push_back(c);
                fills[c].push_back(t);
                fills[t].push_back(c);
            }
            for (int32_t x : adj[c])
                present[x] = 0;
        }
        // Degree update of the remaining neighbours, in list order.
        for (size_t ie = ar.size(); ie-- > 0;) {
            int32_t c = ar[ie];
            if (elim[c]) continue;
            int32_t v = compactCount(c);
            if (v != valence[c]) {
                unlink(c);
                valence[c] = v;
                pushHead(c);
                if (v < b) b = v;
            }
        }
        std::vector<int32_t>().swap(ar);
    }
}

// Symbolic elimination in a given order on the array image (see above).
void TSparMat::fillForOrder(std::vector<std::vector<int32_t>>& adj,
                            const std::vector<int32_t>& order,
                            std::vector<std::vector<int32_t>>& fills) {
    const int32_t n = fn;
    std::vector<char> elim(static_cast<size_t>(n) + 1, 0);
    std::vector<char> present(static_cast<size_t>(n) + 1, 0);
    for (int32_t r : order) {
        elim[r] = 1;
        auto& ar = adj[r];
        for (size_t ie = ar.size(); ie-- > 0;) {
            int32_t c = ar[ie];
            if (elim[c]) continue;
            auto& ac = adj[c];
            size_t w = 0;
            for (size_t i = 0; i < ac.size(); ++i)
                if (!elim[ac[i]]) ac[w++] = ac[i];
            ac.resize(w);
            for (int32_t x : ac)
                present[x] = 1;
            for (size_t jf = ie; jf-- > 0;) {
                int32_t t = ar[jf];
                if (present[t] || elim[t]) continue;
                adj[c].push_back(t);
                present[t] = 1;
                adj[t].push_back(c);
                fills[c].push_back(t);
                fills[t].push_back(c);
            }
            for (int32_t x : adj[c])
                present[x] = 0;
        }
        std::vector<int32_t>().swap(ar);
    }
}

void TSparMat::SMAddFillTinney2() {
    if (!RowPerm || RowPerm->Count() != fn)
        RowPerm = std::make_unique<TVmIVector>(TVmIVector::CreateAndFill(fn));
    if (fn == 1) {
        RowPerm->Put(1, 1);
        SMSetDiag();
        buildPlan();
        return;
    }
    std::vector<std::vector<int32_t>> adj;
    buildAdjacency(adj);
    std::vector<int32_t> order;
    std::vector<std::vector<int32_t>> fills(static_cast<size_t>(fn) + 1);
    orderByMinimumDegree(adj, order, fills);
    int32_t* rp = RowPerm->Vector();
    for (int32_t k = 0; k < fn; ++k)
        rp[k] = order[k];
    for (int32_t r = 1; r <= fn; ++r)
        for (int32_t t : fills[r])
            fRow[r]->Add(TMatEle::QCreate(r, t));
    finishOrdering();
}

void TSparMat::SMAddFillNoOrdering() {
    if (!RowPerm || RowPerm->Count() != fn)
        RowPerm = std::make_unique<TVmIVector>(TVmIVector::CreateAndFill(fn));
    for (int32_t k = 1; k <= fn; ++k)
        RowPerm->Put(k, k);
    TVmIVector copy = TVmIVector::CopyCreate(*RowPerm);
    SMAddFillGivenOrder(copy);
}

void TSparMat::SMAddFillGivenOrder(const TVmIVector& Ordering) {
    if (Ordering.Count() < fn)
        throw ESparseMatrixError("SMAddFillGivenOrder: the ordering is shorter than the matrix");
    std::vector<int32_t> order(static_cast<size_t>(fn));
    std::vector<char> seen(static_cast<size_t>(fn) + 1, 0);
    for (int32_t k = 1; k <= fn; ++k) {
        int32_t r = Ordering.Get(k);
        if (r < 1 || r > fn || seen[r])
            throw ESparseMatrixError("SMAddFillGivenOrder: entry " + std::to_string(k) + " (" +
                                     std::to_string(r) + ") is not a row of a permutation");
        seen[r] = 1;
        order[k - 1] = r;
    }
    if (!RowPerm || RowPerm->Count() != fn)
        RowPerm = std::make_unique<TVmIVector>(TVmIVector::CreateAndFill(fn));
    for (int32_t k = 0; k < fn; ++k)
        RowPerm->Vector()[k] = order[k];
    std::vector<std::vector<int32_t>> adj;
    buildAdjacency(adj);
    std::vector<std::vector<int32_t>> fills(static_cast<size_t>(fn) + 1);
    fillForOrder(adj, order, fills);
    for (int32_t r = 1; r <= fn; ++r)
        for (int32_t t : fills[r])
            fRow[r]->Add(TMatEle::QCreate(r, t));
    finishOrdering();
}

void TSparMat::finishOrdering() {
    SMOrderRows();
    SMSetDiag();
    SymPointersSet = false;
    buildPlan();
}

void TSparMat::SMAddFillForRow(int32_t TheRow, TVmBVector& Eliminated, TVmBVector& Present) {
    bool* el = Eliminated.Vector();
    bool* pr = Present.Vector();
    auto inRange = [&](int32_t c) {
        return c >= 1 && c <= fn && c <= Eliminated.Count() && c <= Present.Count();
    };
    for (TMatEle* e = Row(TheRow)->Head; e; e = e->next) {
        int32_t c = e->col;
        if (!inRange(c)) RaiseSparseIndexError(c, fn);
        if (el[c - 1]) continue;
        TSparMatLL* rc = fRow[c].get();
        for (TMatEle* q = rc->Head; q; q = q->next)
            if (inRange(q->col)) pr[q->col - 1] = true;
        for (TMatEle* f = e->next; f; f = f->next) {
            int32_t t = f->col;
            if (!inRange(t)) RaiseSparseIndexError(t, fn);
            if (pr[t - 1] || el[t - 1]) continue;
            rc->Add(TMatEle::QCreate(c, t));
            pr[t - 1] = true;
            fRow[t]->Add(TMatEle::QCreate(t, c));
        }
        for (TMatEle* q = rc->Head; q; q = q->next)
            if (inRange(q->col)) pr[q->col - 1] = false;
    }
    SymPointersSet = false;
}

void TSparMat::SMInitColumn() {
    Column.clear();
    for (int32_t i = 0; i <= fn; ++i)
        Column.push_back(std::make_unique<TSparMatLL>());
}

void TSparMat::SMChangeLinkType(std::vector<std::unique_ptr<TSparMatLL>>& OldHead,
                                std::vector<std::unique_ptr<TSparMatLL>>& NewHead) {
    for (int32_t k = fn; k >= 1; --k) {
        int32_t r = RowPerm->Get(k);
        if (r < 1 || r > fn)
            throw ESparseMatrixError("SMOrderRows: the elimination order is not a permutation");
        TSparMatLL* L = OldHead[r].get();
        TMatEle* p = L->Head;
        while (p) {
            TMatEle* nx = p->next;
            int32_t c = p->col;
            if (c < 1 || c > fn) RaiseSparseIndexError(c, fn);
            p->col = r;
            TSparMatLL* D = NewHead[c].get();
            p->next = D->Head;
            D->Head = p;
            if (!D->Tail) D->Tail = p;
            p = nx;
        }
        L->Head = nullptr;
        L->Tail = nullptr;
    }
}

void TSparMat::SMDeleteAllColumns() {
    Column.clear();
}

void TSparMat::SMOrderRows() {
    if (!RowPerm || RowPerm->Count() < fn)
        throw ESparseMatrixError("SMOrderRows: the matrix was never ordered");
    // Each row is sorted by the elimination position of its columns, in
    // place: the same order the two passes through column lists give
    // (SMChangeLinkType), in one walk per row. Equal positions keep their
    // list order.
    std::vector<int32_t> pos(static_cast<size_t>(fn) + 1, 0);
    for (int32_t k = 1; k <= fn; ++k) {
        int32_t r = RowPerm->Get(k);
        if (r < 1 || r > fn || pos[r] != 0)
            throw ESparseMatrixError("SMOrderRows: the elimination order is not a permutation");
        pos[r] = k;
    }
    std::vector<TMatEle*> buf;
    for (int32_t r = 1; r <= fn; ++r) {
        TSparMatLL* L = fRow[r].get();
        buf.clear();
        for (TMatEle* p = L->Head; p; p = p->next) {
            if (p->col < 1 || p->col > fn) RaiseSparseIndexError(p->col, fn);
            buf.push_back(p);
        }
        if (buf.empty()) continue;
        for (size_t i = 1; i < buf.size(); ++i) {  // insertion sort: rows are short
            TMatEle* x = buf[i];
            const int32_t px = pos[x->col];
            size_t j = i;
            while (j > 0 && pos[buf[j - 1]->col] > px) {
                buf[j] = buf[j - 1];
                --j;
            }
            buf[j] = x;
        }
        L->Head = buf.front();
        for (size_t i = 0; i + 1 < buf.size(); ++i)
            buf[i]->next = buf[i + 1];
        buf.back()->next = nullptr;
        L->Tail = buf.back();
    }
    ++stamp_;
}

}  // namespace kx
