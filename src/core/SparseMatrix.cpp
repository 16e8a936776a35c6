#include "core/SparseMatrix.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>

#include "core/Vectors.hpp"

namespace kx {

namespace {

constexpr double kPivotTolerance = 1e-7;
constexpr int32_t kMaxValence = 75;

// True for a pivot that must be replaced: below the tolerance in magnitude,
// or not a number.
inline bool tinyPivot(double d) {
    return !(std::fabs(d) >= kPivotTolerance);
}

[[noreturn]] void indexError(int32_t index, int32_t n) {
    throw ESparseMatrixError("Sparse matrix index out of bounds (" + std::to_string(index) +
                             "), valid 0.." + std::to_string(n));
}

// Fixed-point text with the given decimals, right-aligned to at least width.
std::string fixedText(double v, int32_t width, int32_t decimals) {
    char buf[400];
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed, decimals);
    std::string s = res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("NAN");
    if (s == "-0" ||
        (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)) {
        s.erase(0, 1);  // no sign on a value that shows as zero
    }
    if (static_cast<int32_t>(s.size()) < width)
        s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

std::string intText(int32_t v, int32_t width) {
    std::string s = std::to_string(v);
    if (static_cast<int32_t>(s.size()) < width)
        s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

// Scientific text d.ddd...E+xxx with precision significant digits and at
// least expDigits exponent digits; always "." as decimal separator.
std::string expText(double v, int32_t precision, int32_t expDigits) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    if (precision < 1) precision = 1;
    if (precision > 30) precision = 30;
    char buf[128];
    auto res =
        std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::scientific, precision - 1);
    std::string s(buf, res.ptr);
    auto e = s.find('e');
    std::string mant = s.substr(0, e);
    std::string ex = s.substr(e + 1);
    char sign = '+';
    if (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) {
        sign = ex[0];
        ex.erase(0, 1);
    }
    while (ex.size() > 1 && ex[0] == '0' && static_cast<int32_t>(ex.size()) > expDigits)
        ex.erase(0, 1);
    while (static_cast<int32_t>(ex.size()) < expDigits)
        ex.insert(0, 1, '0');
    return mant + "E" + sign + ex;
}

void checkWritten(const std::ostream& F) {
    if (!F) throw EWriteError("Sparse matrix dump: write error");
}

}  // namespace

// ---------------------------------------------------------------------------
// TMatEle

void TMatEle::IncLocSym(double tvalue) {
    value() += tvalue;
    sym->value() += tvalue;
}

// ---------------------------------------------------------------------------
// TSparMatLL

TSparMatLL::~TSparMatLL() {
    TMatEle* p = Head;
    while (p) {
        TMatEle* n = p->next;
        delete p;
        p = n;
    }
}

int32_t TSparMatLL::Count() const {
    int32_t c = 0;
    for (TMatEle* p = Head; p; p = p->next)
        ++c;
    return c;
}

TMatEle* TSparMatLL::HasEntry(int32_t aCol) const {
    for (TMatEle* p = Head; p; p = p->next)
        if (p->col == aCol) return p;
    return nullptr;
}

TMatEle* TSparMatLL::Add(TMatEle* p) {
    p->next = Head;
    Head = p;
    if (!Tail) Tail = p;
    touch();
    return p;
}

TMatEle* TSparMatLL::AddAtEnda(TMatEle* p) {
    if (!Head) return Add(p);
    p->next = nullptr;
    Tail->next = p;
    Tail = p;
    touch();
    return p;
}

TMatEle* TSparMatLL::AddSortedbyCol(TMatEle* p) {
    TMatEle* prev = nullptr;
    TMatEle* cur = Head;
    while (cur && cur->col < p->col) {
        prev = cur;
        cur = cur->next;
    }
    if (!cur) {
        if (!Head) return Add(p);
        return AddAtEnda(p);
    }
    p->next = cur;
    if (prev) {
        prev->next = p;
    } else {
        Head = p;
    }
    touch();
    return p;
}

bool TSparMatLL::RemoveByCol(int32_t tcol) {
    TMatEle* prev = nullptr;
    for (TMatEle* p = Head; p; prev = p, p = p->next) {
        if (p->col != tcol) continue;
        if (prev) {
            prev->next = p->next;
        } else {
            Head = p->next;
        }
        if (Tail == p) Tail = prev;
        if (diag == p) diag = nullptr;  // never leave a dangling diagonal
        delete p;
        touch();
        return true;
    }
    return false;
}

TMatEle* TSparMatLL::SetValue(int32_t trow, int32_t tcol, double tvalue, bool insert, bool sorted,
                              bool inc) {
    for (TMatEle* p = Head; p; p = p->next) {
        if (p->row == trow && p->col == tcol) {
            if (inc) {
                p->value() += tvalue;
            } else {
                p->value() = tvalue;
            }
            return p;
        }
    }
    if (!insert) return nullptr;
    auto* p = new TMatEle(trow, tcol, tvalue);
    return sorted ? AddSortedbyCol(p) : Add(p);
}

void TSparMatLL::SetValueDiag(double tValue) {
    if (diag) diag->value() = tValue;
}

void TSparMatLL::IncValueDiag(double tIncValue) {
    if (diag) diag->value() += tIncValue;
}

void TSparMatLL::LoadSWRbyCol(TVmDVector& SWR) const {
    double* w = SWR.Vector();
    for (TMatEle* p = Head; p; p = p->next) {
        if (p->col < 1 || p->col > SWR.Count()) indexError(p->col, SWR.Count());
        w[p->col - 1] = p->value();
    }
}

void TSparMatLL::UnloadSWRbyCol(TVmDVector& SWR) {
    double* w = SWR.Vector();
    for (TMatEle* p = Head; p; p = p->next) {
        if (p->col < 1 || p->col > SWR.Count()) indexError(p->col, SWR.Count());
        p->value() = w[p->col - 1];
        w[p->col - 1] = 0.0;
    }
}

void TSparMatLL::LoadBSWRbyCol(TVmBVector& BSWR) const {
    bool* f = BSWR.Vector();
    for (TMatEle* p = Head; p; p = p->next) {
        if (p->col < 1 || p->col > BSWR.Count()) indexError(p->col, BSWR.Count());
        f[p->col - 1] = true;
    }
}

void TSparMatLL::UnloadBSWRbyCol(TVmBVector& BSWR) const {
    bool* f = BSWR.Vector();
    for (TMatEle* p = Head; p; p = p->next) {
        if (p->col < 1 || p->col > BSWR.Count()) indexError(p->col, BSWR.Count());
        f[p->col - 1] = false;
    }
}

void TSparMatLL::ZeroOut() {
    for (TMatEle* p = Head; p; p = p->next)
        p->value() = 0.0;
}

void TSparMatLL::Negate() {
    for (TMatEle* p = Head; p; p = p->next)
        p->value() = -p->value();
}

double TSparMatLL::Sum() const {
    double s = 0.0;
    for (TMatEle* p = Head; p; p = p->next)
        s += p->value();
    return s;
}

void TSparMatLL::Write(std::ostream& F) const {
    for (TMatEle* p = Head; p; p = p->next)
        F << intText(p->row, 5) << ' ' << intText(p->col, 5) << ' ' << fixedText(p->value(), 10, 5)
          << '\n';
    checkWritten(F);
}

// ---------------------------------------------------------------------------
// TFPathEle

TFPathEle::TFPathEle(int32_t tnum, TFPathEle* tprev) : num(tnum) {
    if (tprev) {
        next = tprev->next;
        if (next) next->prev = this;
        prev = tprev;
        tprev->next = this;
    }
}

// ---------------------------------------------------------------------------
// TSparMat: storage

TSparMat::TSparMat(int32_t tn, int32_t tTheMatrixType) : TheMatrixType(tTheMatrixType) {
    fn = tn > 0 ? tn : 0;
    fRow.reserve(static_cast<size_t>(fn) + 1);
    initRows(0, fn);
}

void TSparMat::initRows(int32_t from, int32_t to) {
    for (int32_t i = from; i <= to; ++i) {
        fRow.push_back(std::make_unique<TSparMatLL>());
        fRow.back()->stamp_ = &stamp_;
    }
}

std::unique_ptr<TSparMat> TSparMat::CreateCopy(const TSparMat& OrigSparMat) {
    auto m = std::make_unique<TSparMat>(OrigSparMat.fn, OrigSparMat.TheMatrixType);
    for (int32_t r = 1; r <= OrigSparMat.fn; ++r)
        for (TMatEle* p = OrigSparMat.fRow[r]->Head; p; p = p->next)
            m->SMSetValue(r, p->col, p->value(), true, false, false);
    m->SMAddFillTinney2();
    m->SMSetDiag();
    return m;
}

TSparMat::~TSparMat() {
    SMFactorPathDestroy();
    // Rows (and their elements) go before the value storage they point into.
    Column.clear();
    fRow.clear();
}

void TSparMat::SetN(int32_t NewN) {
    if (NewN <= fn) return;
    int32_t add = NewN - fn;
    initRows(fn + 1, NewN);
    if (SWR)
        for (int32_t i = 0; i < add; ++i)
            SWR->Add(0.0);
    if (InPath)
        for (int32_t i = 0; i < add; ++i)
            InPath->Add(false);
    if (RowPerm)
        for (int32_t i = 0; i < add; ++i)
            RowPerm->Add(0);
    fn = NewN;
    ++stamp_;
}

TSparMatLL* TSparMat::Row(int32_t RowIndex) const {
    if (RowIndex < 0 || RowIndex > fn) indexError(RowIndex, fn);
    return fRow[static_cast<size_t>(RowIndex)].get();
}

void TSparMat::checkColumn(int32_t tcol) const {
    if (tcol < 1) indexError(tcol, fn);
}

TMatEle* TSparMat::SMAdd(int32_t trow, int32_t tcol, double tvalue, bool sorted) {
    checkColumn(tcol);
    if (trow < 1) indexError(trow, fn);
    SetN(std::max(trow, tcol));
    auto* p = new TMatEle(trow, tcol, tvalue);
    return sorted ? fRow[trow]->AddSortedbyCol(p) : fRow[trow]->Add(p);
}

TMatEle* TSparMat::SMSetValue(int32_t trow, int32_t tcol, double tvalue, bool insert, bool sorted,
                              bool inc) {
    if (insert) {
        // A column beyond the dimension grows the matrix too, so that every
        // element addresses a row of the matrix (the work row has fn slots).
        checkColumn(tcol);
        if (trow < 1) indexError(trow, fn);
        SetN(std::max(trow, tcol));
    } else if (trow < 0 || trow > fn || tcol < 1 || tcol > fn) {
        return nullptr;  // nothing to find outside the matrix
    }
    return Row(trow)->SetValue(trow, tcol, tvalue, insert, sorted, inc);
}

void TSparMat::SMSetValueSym(int32_t trow, int32_t tcol, double tvalue, bool insert, bool sorted,
                             bool inc) {
    TMatEle* a = SMSetValue(trow, tcol, tvalue, insert, sorted, inc);
    if (a && a->sym) {
        if (inc) {
            a->sym->value() += tvalue;
        } else {
            a->sym->value() = tvalue;
        }
        a->sym->sym = a;
        return;
    }
    TMatEle* b = SMSetValue(tcol, trow, tvalue, insert, sorted, inc);
    if (a && b) {
        a->sym = b;
        b->sym = a;
    }
}

void TSparMat::SMInitSym(int32_t trow, int32_t tcol, TMatEle*& sym1, TMatEle*& sym2) {
    checkColumn(trow);
    checkColumn(tcol);
    SetN(std::max(trow, tcol));
    sym1 = fRow[trow]->Add(new TMatEle(trow, tcol, 0.0));
    sym2 = fRow[tcol]->Add(new TMatEle(tcol, trow, 0.0));
    sym1->sym = sym2;
    sym2->sym = sym1;
}

void TSparMat::SMAddAtEndSym(int32_t trow, int32_t tcol, bool local_CheckFirst, TMatEle*& sym1,
                             TMatEle*& sym2) {
    checkColumn(trow);
    checkColumn(tcol);
    SetN(std::max(trow, tcol));
    if (local_CheckFirst) {
        if (TMatEle* e = fRow[trow]->HasEntry(tcol)) {
            sym1 = e;
            sym2 = e->sym;
            return;
        }
    }
    sym1 = fRow[trow]->AddAtEnda(new TMatEle(trow, tcol, 0.0));
    sym2 = fRow[tcol]->AddAtEnda(new TMatEle(tcol, trow, 0.0));
    sym1->sym = sym2;
    sym2->sym = sym1;
}

bool TSparMat::SMRemove(int32_t trow, int32_t tcol) {
    if (trow < 0 || trow > fn) return false;
    return fRow[trow]->RemoveByCol(tcol);
}

TMatEle* TSparMat::SMHasEntry(int32_t aRow, int32_t aCol) const {
    return Row(aRow)->HasEntry(aCol);
}

double TSparMat::SMGetValue(int32_t trow, int32_t tcol) const {
    TMatEle* e = SMHasEntry(trow, tcol);
    return e ? e->value() : 0.0;
}

void TSparMat::SMSetValueDiag(int32_t trow, double tValue) {
    Row(trow)->SetValueDiag(tValue);
}

void TSparMat::SMIncValueDiag(int32_t trow, double tIncValue) {
    Row(trow)->IncValueDiag(tIncValue);
}

bool TSparMat::SMSetDiag() {
    bool all = true;
    for (int32_t r = 1; r <= fn; ++r) {
        TMatEle* d = fRow[r]->HasEntry(r);
        if (d) {
            fRow[r]->diag = d;
        } else {
            all = false;
        }
    }
    return all;
}

void TSparMat::SMSetDiagValues(double TheValue) {
    for (int32_t r = 1; r <= fn; ++r)
        SMSetValue(r, r, TheValue, true, true, false);
}

void TSparMat::SMZeroOut() {
    if (plan_.valid && plan_.stamp == stamp_) {
        // Every element's value lives in the contiguous layout.
        std::fill(plan_.val.begin(), plan_.val.end(), 0.0);
        return;
    }
    for (int32_t r = 1; r <= fn; ++r)
        fRow[r]->ZeroOut();
}

void TSparMat::SMNegate() {
    for (int32_t r = 1; r <= fn; ++r)
        fRow[r]->Negate();
}

int32_t TSparMat::SMCount() const {
    int32_t c = 0;
    for (int32_t r = 1; r <= fn; ++r)
        c += fRow[r]->Count();
    return c;
}

void TSparMat::SMReset() {
    SMBuilt = false;
    SMFactored = false;
    SMTransposed = false;
}

void TSparMat::SMRemoveLowerTriangularMatrix() {
    for (int32_t r = 1; r <= fn; ++r) {
        TSparMatLL* L = fRow[r].get();
        if (!L->diag) continue;
        TMatEle* p = L->Head;
        bool removed = false;
        while (p && p != L->diag) {
            TMatEle* n = p->next;
            if (p->sym && p->sym->sym == p) p->sym->sym = nullptr;
            delete p;
            p = n;
            removed = true;
        }
        L->Head = L->diag;
        if (removed) L->touch();
    }
}

void TSparMat::SMSetSymPointers() {
    for (int32_t r = 1; r <= fn; ++r)
        for (TMatEle* p = fRow[r]->Head; p; p = p->next)
            p->sym = nullptr;
    for (int32_t i = 1; i <= fn; ++i) {
        for (TMatEle* p = fRow[i]->Head; p; p = p->next) {
            if (p->sym) continue;
            int32_t j = p->col;
            if (j < 1 || j > fn) continue;
            for (TMatEle* q = fRow[j]->Head; q; q = q->next) {
                if (q->col == i) {
                    p->sym = q;
                    q->sym = p;
                    break;
                }
            }
        }
    }
    SymPointersSet = true;
}

void TSparMat::SMTranspose(bool Factored) {
    SMTransposed = !SMTransposed;
    if (!SymPointersSet) SMSetSymPointers();
    if (!Factored) {
        for (int32_t r = 1; r <= fn; ++r)
            for (TMatEle* p = fRow[r]->Head; p; p = p->next)
                if (p->col > r && p->sym) std::swap(p->value(), p->sym->value());
        return;
    }
    if (!RowPerm) throw ESparseMatrixError("SMTranspose: the matrix was never ordered");
    for (int32_t k = 1; k <= fn; ++k) {
        int32_t i = RowPerm->Get(k);
        if (i < 1 || i > fn) continue;
        TSparMatLL* L = fRow[i].get();
        for (TMatEle* e = L->Head; e && e != L->diag; e = e->next) {
            TMatEle* m = e->sym;
            if (!m)
                throw ESparseMatrixError(
                    "SMTranspose: element without mirror in a factored matrix");
            TMatEle* dj = fRow[e->col]->diag;
            if (!dj) throw ESparseMatrixError("SMTranspose: row without diagonal");
            double u = dj->value();
            double old = e->value();
            e->value() = m->value() / u;
            m->value() = old * u;
        }
    }
}

// ---------------------------------------------------------------------------
// Text dumps

void TSparMat::SMWrite(std::ostream& F) const {
    F << intText(fn, 5) << ' ' << intText(fn, 5) << '\n';
    for (int32_t r = 1; r <= fn; ++r)
        fRow[r]->Write(F);
    checkWritten(F);
}

void TSparMat::SMWriteMatlab(std::ostream& F, const std::string& Name, int32_t Width,
                             int32_t Decimals, bool OnlyLarge, double Threshold) const {
    if (!Name.empty()) F << Name << " = sparse(" << fn << ");\n";
    for (int32_t i = 1; i <= fn; ++i) {
        for (TMatEle* p = fRow[i]->Head; p; p = p->next) {
            double v = p->value();
            if (OnlyLarge && !(std::fabs(v) > Threshold)) continue;
            if (!Name.empty()) {
                F << Name << '(' << i << ',' << p->col << ")=" << fixedText(v, Width, Decimals)
                  << ";\n";
            } else {
                F << intText(i, 5) << ' ' << intText(p->col, 5) << ' '
                  << fixedText(v, Width, Decimals) << '\n';
            }
        }
    }
    checkWritten(F);
}

void TSparMat::SMWriteMatlabInExpNot(std::ostream& F, const std::string& Name, int32_t Precision,
                                     int32_t Digits, bool OnlyLarge, double Threshold) const {
    if (!Name.empty()) F << Name << " = sparse(" << fn << ");\n";
    for (int32_t i = 1; i <= fn; ++i) {
        for (TMatEle* p = fRow[i]->Head; p; p = p->next) {
            double v = p->value();
            if (OnlyLarge && !(std::fabs(v) > Threshold)) continue;
            if (!Name.empty()) {
                F << Name << '(' << i << ',' << p->col << ")=" << expText(v, Precision, Digits)
                  << ";\n";
            } else {
                F << intText(i, 5) << ' ' << intText(p->col, 5) << ' '
                  << expText(v, Precision, Digits) << '\n';
            }
        }
    }
    checkWritten(F);
}

void TSparMat::DumpToFile(const std::string& FileName) const {
    std::ofstream F(FileName, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!F) throw EWriteError("Cannot create file " + FileName);
    std::string line;
    for (int32_t r = 1; r <= fn; ++r)
        for (TMatEle* p = fRow[r]->Head; p; p = p->next) {
            line = std::to_string(r) + "," + std::to_string(p->col) + "," +
                   expText(p->value(), 15, 3) + "\n";
            F << line;
        }
    F.flush();
    if (!F) throw EWriteError("Write error on file " + FileName);
}

bool TSparMat::SMReadFromDisk(const std::string&) {
    return false;
}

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
        if (!inRange(c)) indexError(c, fn);
        if (el[c - 1]) continue;
        TSparMatLL* rc = fRow[c].get();
        for (TMatEle* q = rc->Head; q; q = q->next)
            if (inRange(q->col)) pr[q->col - 1] = true;
        for (TMatEle* f = e->next; f; f = f->next) {
            int32_t t = f->col;
            if (!inRange(t)) indexError(t, fn);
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
            if (c < 1 || c > fn) indexError(c, fn);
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
            if (p->col < 1 || p->col > fn) indexError(p->col, fn);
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

// ---------------------------------------------------------------------------
// The contiguous factor layout

void TSparMat::releasePlanValues() {
    // Move every value back into its element before the layout goes away.
    for (int32_t r = 1; r <= fn; ++r)
        for (TMatEle* p = fRow[r]->Head; p; p = p->next)
            if (p->pv_ != &p->own_) {
                p->own_ = *p->pv_;
                p->pv_ = &p->own_;
            }
}

void TSparMat::buildPlan() {
    FactorPlan np;
    const int32_t n = fn;
    auto fail = [&](const std::string& why) {
        releasePlanValues();
        plan_ = FactorPlan();
        plan_.reason = why;
    };
    if (!RowPerm || RowPerm->Count() < n) return fail("the matrix was never ordered");
    np.perm.resize(static_cast<size_t>(n));
    np.pos.assign(static_cast<size_t>(n), -1);
    for (int32_t k = 0; k < n; ++k) {
        int32_t r = RowPerm->Get(k + 1);
        if (r < 1 || r > n || np.pos[r - 1] >= 0)
            return fail("the elimination order is not a permutation");
        np.perm[k] = r - 1;
        np.pos[r - 1] = k;
    }
    np.beg.resize(static_cast<size_t>(n));
    np.dia.resize(static_cast<size_t>(n));
    np.end.resize(static_cast<size_t>(n));
    std::vector<TMatEle*> ele;
    ele.reserve(plan_.col.size());
    np.col.reserve(plan_.col.size());
    size_t s = 0;
    for (int32_t k = 0; k < n; ++k) {
        int32_t r = np.perm[k];
        TSparMatLL* L = fRow[r + 1].get();
        np.beg[r] = static_cast<int32_t>(s);
        np.dia[r] = -1;
        int32_t lastPos = -1;
        for (TMatEle* p = L->Head; p; p = p->next) {
            int32_t c = p->col - 1;
            if (c < 0 || c >= n)
                return fail("element (" + std::to_string(r + 1) + "," + std::to_string(p->col) +
                            ") lies outside the matrix");
            int32_t cp = np.pos[c];
            if (cp <= lastPos)
                return fail("row " + std::to_string(r + 1) +
                            (cp == lastPos ? " holds a column twice"
                                           : " is not sorted by elimination order"));
            lastPos = cp;
            if (c == r) {
                if (L->diag != p)
                    return fail("the diagonal reference of row " + std::to_string(r + 1) +
                                " is not set");
                np.dia[r] = static_cast<int32_t>(s);
            }
            np.col.push_back(c);
            ele.push_back(p);
            ++s;
        }
        if (np.dia[r] < 0) return fail("row " + std::to_string(r + 1) + " has no diagonal element");
        np.end[r] = static_cast<int32_t>(s);
    }
    // Every update of the elimination must land on an entry the row holds.
    std::vector<int32_t> mark(static_cast<size_t>(n), -1);
    for (int32_t k = 0; k < n; ++k) {
        int32_t r = np.perm[k];
        for (int32_t p = np.beg[r]; p < np.end[r]; ++p)
            mark[np.col[p]] = r;
        for (int32_t p = np.beg[r]; p < np.dia[r]; ++p) {
            int32_t c = np.col[p];
            for (int32_t q = np.dia[c] + 1; q < np.end[c]; ++q)
                if (mark[np.col[q]] != r)
                    return fail("the fill-in is incomplete at (" + std::to_string(r + 1) + "," +
                                std::to_string(np.col[q] + 1) + "); order the matrix again");
        }
    }
    // Move the values into the layout; elements point at their slots.
    const size_t total = ele.size();
    np.val.resize(total);
    for (size_t i = 0; i < total; ++i) {
        np.val[i] = *ele[i]->pv_;
        ele[i]->pv_ = &np.val[i];
    }
    np.valid = true;
    np.stamp = stamp_;
    plan_ = std::move(np);  // the value buffer keeps its address
}

const TSparMat::FactorPlan& TSparMat::requirePlan() {
    if (!plan_.valid || plan_.stamp != stamp_) {
        if (!RowPerm) throw ESparseMatrixError("Sparse matrix: the matrix was never ordered");
        buildPlan();
        if (!plan_.valid) throw ESparseMatrixError("Sparse matrix: " + plan_.reason);
    }
    return plan_;
}

// ---------------------------------------------------------------------------
// Factorisation

template <bool Obs>
int32_t TSparMat::factorNumeric(int32_t& errRow, int32_t& errPos, bool correct, TVmIVector* list,
                                bool initialIter, const TVmIVector* pseudo, TVmIVector* obsList) {
    const FactorPlan& P = requirePlan();
    double* w = swrData();
    const int32_t n = fn;
    const int32_t* perm = P.perm.data();
    const int32_t* beg = P.beg.data();
    const int32_t* dia = P.dia.data();
    const int32_t* end = P.end.data();
    const int32_t* col = P.col.data();
    double* v = plan_.val.data();
    errRow = 0;
    errPos = 0;
    int32_t count = 0;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t r = perm[k];
        const int32_t b = beg[r], d = dia[r], e = end[r];
        for (int32_t p = b; p < e; ++p)
            w[col[p]] = v[p];
        for (int32_t p = b; p < d; ++p) {
            const int32_t c = col[p];
            const int32_t dc = dia[c];
            double piv = v[dc];
            if (tinyPivot(piv)) {
                errRow = r + 1;
                errPos = n;
                v[dc] = kPivotTolerance;
                piv = kPivotTolerance;
            }
            const double l = w[c] / piv;
            w[c] = l;
            const int32_t ec = end[c];
            for (int32_t q = dc + 1; q < ec; ++q)
                w[col[q]] -= l * v[q];
        }
        for (int32_t p = b; p < e; ++p) {
            const int32_t c = col[p];
            v[p] = w[c];
            w[c] = 0.0;
        }
        if (tinyPivot(v[d])) {
            if constexpr (Obs) {
                // Observability: tag the pivot with its position.
                TMatEle* pe = fRow[r + 1]->diag;
                if (pe) pe->testInt = k + 1;
                bool setOne = initialIter;
                if (!setOne && pseudo) {
                    for (int32_t i = 1; i <= pseudo->Count(); ++i)
                        if (pseudo->Get(i) == k + 1) {
                            setOne = true;
                            break;
                        }
                }
                if (setOne) v[d] = 1.0;
                obsList->Add(k + 1);
                ++count;
            } else {
                ++count;
                if (correct) {
                    v[d] = 1.0;
                    if (list) list->Add(k + 1);
                }
            }
        }
    }
    SMFactored = true;
    return count;
}

int32_t TSparMat::SMFactor(int32_t& local_ErrorRow, int32_t& local_ErrorPos) {
    return SMFactorGeneralFunction(local_ErrorRow, local_ErrorPos, false, nullptr);
}

int32_t TSparMat::SMFactorAndCorrectZerosOnDiagonal(int32_t& local_ErrorRow,
                                                    int32_t& local_ErrorPos,
                                                    TVmIVector* ZeroDiagonalIndexList) {
    return SMFactorGeneralFunction(local_ErrorRow, local_ErrorPos, true, ZeroDiagonalIndexList);
}

int32_t TSparMat::SMFactorGeneralFunction(int32_t& local_ErrorRow, int32_t& local_ErrorPos,
                                          bool CorrectZeroDiagonal,
                                          TVmIVector* ZeroDiagonalIndexList) {
    return factorNumeric<false>(local_ErrorRow, local_ErrorPos, CorrectZeroDiagonal,
                                ZeroDiagonalIndexList, false, nullptr, nullptr);
}

int32_t TSparMat::SMFactorObs(bool InitialIter, const TVmIVector* isPseudoIndex,
                              int32_t& local_ErrorRow, int32_t& local_ErrorPos,
                              TVmIVector& ZeroDiagonalIndexList) {
    return factorNumeric<true>(local_ErrorRow, local_ErrorPos, false, nullptr, InitialIter,
                               isPseudoIndex, &ZeroDiagonalIndexList);
}

// ---------------------------------------------------------------------------
// Substitution

void TSparMat::ForwardRaw(double* b) const {
    const FactorPlan& P = plan_;
    const int32_t* perm = P.perm.data();
    const int32_t* beg = P.beg.data();
    const int32_t* dia = P.dia.data();
    const int32_t* col = P.col.data();
    const double* v = P.val.data();
    for (int32_t k = 0; k < fn; ++k) {
        const int32_t r = perm[k];
        double s = b[r];
        for (int32_t p = beg[r], d = dia[r]; p < d; ++p)
            s -= v[p] * b[col[p]];
        b[r] = s;
    }
}

int32_t TSparMat::BackwardRaw(double* b, int32_t& local_ErrorRow, int32_t& local_ErrorPos) {
    const FactorPlan& P = plan_;
    const int32_t* perm = P.perm.data();
    const int32_t* dia = P.dia.data();
    const int32_t* end = P.end.data();
    const int32_t* col = P.col.data();
    double* v = plan_.val.data();
    local_ErrorRow = 0;
    int32_t replaced = 0;
    for (int32_t k = fn - 1; k >= 0; --k) {
        const int32_t r = perm[k];
        const int32_t d = dia[r];
        double s = b[r];
        for (int32_t p = d + 1, e = end[r]; p < e; ++p)
            s -= v[p] * b[col[p]];
        double piv = v[d];
        if (tinyPivot(piv)) {
            v[d] = kPivotTolerance;
            piv = kPivotTolerance;
            local_ErrorRow = r + 1;
            local_ErrorPos = k + 1;
            ++replaced;
        }
        b[r] = s / piv;
    }
    return replaced;
}

void TSparMat::SMForwrdVmD(TVmDVector& B) {
    requirePlan();
    if (B.Count() < fn)
        throw ESparseMatrixError("SMForwrdVmD: the right-hand side is shorter than the matrix");
    ForwardRaw(B.Vector());
}

void TSparMat::SMBackwrdVmD(TVmDVector& B, int32_t& local_ErrorRow, int32_t& local_ErrorPos) {
    requirePlan();
    if (B.Count() < fn)
        throw ESparseMatrixError("SMBackwrdVmD: the right-hand side is shorter than the matrix");
    BackwardRaw(B.Vector(), local_ErrorRow, local_ErrorPos);
}

void TSparMat::SMMultiplyVmD(TVmDVector& X, TVmDVector& B) {
    if (!RowPerm) throw ESparseMatrixError("SMMultiplyVmD: the matrix was never ordered");
    for (int32_t k = 1; k <= fn; ++k) {
        int32_t r = RowPerm->Get(k);
        if (r < 1 || r > fn) continue;
        double s = 0.0;
        for (TMatEle* p = fRow[r]->Head; p; p = p->next)
            s += p->value() * X.Get(p->col);
        B.Put(r, s);
    }
}

// ---------------------------------------------------------------------------
// Diagonal repair

void TSparMat::SMCheckDiagonal(int32_t& DiagonalZeros) {
    SMCheckDiagonalSEObs(DiagonalZeros, nullptr);
}

void TSparMat::SMCheckDiagonalSEObs(int32_t& DiagonalZeros,
                                    std::vector<TMatEle*>* ZeroDiagonalIndexList) {
    DiagonalZeros = 0;
    for (int32_t r = 1; r <= fn; ++r) {
        TMatEle* d = fRow[r]->HasEntry(r);
        if (d) {
            if (d->value() == 0.0) {
                d->value() = 1.0;
                ++DiagonalZeros;
                if (ZeroDiagonalIndexList) ZeroDiagonalIndexList->push_back(d);
            }
        } else {
            fRow[r]->AddAtEnda(new TMatEle(r, r, 1.0));
            ++DiagonalZeros;
        }
    }
    SMSetDiag();
}

void TSparMat::SMCheckDiagonalForFault() {
    for (int32_t r = 1; r <= fn; ++r) {
        TMatEle* d = fRow[r]->HasEntry(r);
        if (d) {
            if (d->value() == 0.0) d->value() = 1e-5;
        } else {
            fRow[r]->AddAtEnda(new TMatEle(r, r, 1e-5));
        }
    }
    SMSetDiag();
}

void TSparMat::TweakPossibleZeroDiagonals(const std::map<int32_t, uint8_t>& thePossibleZeroDiags) {
    for (const auto& kv : thePossibleZeroDiags) {
        int32_t r = kv.first;
        TSparMatLL* L = Row(r);
        if (!L->diag) continue;
        float m = 1e20f;
        for (TMatEle* p = L->Head; p; p = p->next) {
            if (p == L->diag) continue;
            float a = static_cast<float>(std::fabs(p->value()));
            if (a > 1e-8f && a < m) m = a;
        }
        float t = m * 0.005f;
        if (static_cast<double>(t) > std::fabs(L->diag->value()))
            L->diag->value() = static_cast<double>(t);
    }
}

// ---------------------------------------------------------------------------
// Factor paths

void TSparMat::SMFactorPathDestroy() {
    TFPathEle* p = FPathHD;
    bool* f = InPath ? InPath->Vector() : nullptr;
    while (p) {
        TFPathEle* nx = p->next;
        if (f && p->num >= 1 && p->num <= InPath->Count()) f[p->num - 1] = false;
        delete p;
        p = nx;
    }
    FPathHD = nullptr;
    FPathEnd = nullptr;
}

void TSparMat::SMFactorPathAdd(int32_t TheRow, bool Initialize) {
    if (!InPath) InPath = std::make_unique<TVmBVector>(TVmBVector::CreateAndFill(fn));
    if (Initialize) SMFactorPathDestroy();
    Row(TheRow);  // raises for an index outside 0..fn
    bool* f = InPath->Vector();
    const bool wasEmpty = FPathHD == nullptr;
    TFPathEle* first = nullptr;
    TFPathEle* last = nullptr;
    int32_t c = TheRow;
    while (c >= 1 && c <= fn && !f[c - 1]) {
        auto* e = new TFPathEle(c, last);
        if (!first) first = e;
        last = e;
        f[c - 1] = true;
        if (wasEmpty) FPathEnd = e;
        TMatEle* d = fRow[c]->diag;
        if (!d)
            throw ESparseMatrixError("SMFactorPathAdd: row " + std::to_string(c) +
                                     " has no diagonal reference");
        c = d->next ? d->next->col : 0;
    }
    if (!first) return;
    if (!wasEmpty) {
        last->next = FPathHD;
        FPathHD->prev = last;
    }
    FPathHD = first;
}

void TSparMat::SMFactorPathBuild(const TMathUnitIntegerList* RowList) {
    if (!RowList) return;
    bool firstEntry = true;
    for (auto* e = RowList->Head; e; e = e->Next) {
        SMFactorPathAdd(e->TheInt, firstEntry);
        firstEntry = false;
    }
}

void TSparMat::SMFastForwrdVmD(TVmDVector& B, bool BuildFactorPath,
                               const TMathUnitIntegerList* RowList) {
    if (BuildFactorPath) SMFactorPathBuild(RowList);
    const FactorPlan& P = requirePlan();
    if (B.Count() < fn)
        throw ESparseMatrixError("SMFastForwrdVmD: the right-hand side is shorter than the matrix");
    if (!FPathHD) return;
    double* b = B.Vector();
    const bool* f = InPath->Vector();
    for (TFPathEle* e = FPathHD; e; e = e->next) {
        const int32_t r = e->num - 1;
        double s = b[r];
        for (int32_t p = P.beg[r], d = P.dia[r]; p < d; ++p) {
            const int32_t c = P.col[p];
            if (f[c]) s -= P.val[p] * b[c];
        }
        b[r] = s;
    }
}

bool TSparMat::SMFastBackwrdVmD(TVmDVector& B, int32_t& local_ErrorRow, int32_t& local_ErrorPos) {
    const FactorPlan& P = requirePlan();
    if (B.Count() < fn)
        throw ESparseMatrixError(
            "SMFastBackwrdVmD: the right-hand side is shorter than the matrix");
    local_ErrorRow = 0;
    local_ErrorPos = 0;
    if (!FPathEnd) return true;
    double* b = B.Vector();
    const bool* f = InPath->Vector();
    double* v = plan_.val.data();
    for (TFPathEle* e = FPathEnd; e; e = e->prev) {
        const int32_t r = e->num - 1;
        const int32_t d = P.dia[r];
        double s = b[r];
        for (int32_t p = d + 1, en = P.end[r]; p < en; ++p) {
            const int32_t c = P.col[p];
            if (f[c]) s -= v[p] * b[c];
        }
        if (tinyPivot(v[d])) {
            v[d] = kPivotTolerance;
            local_ErrorRow = r + 1;
            local_ErrorPos = P.pos[r] + 1;
        }
        b[r] = s / v[d];
    }
    return local_ErrorRow == 0;
}

}  // namespace kx
