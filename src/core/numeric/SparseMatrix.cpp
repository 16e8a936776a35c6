#include "core/numeric/SparseMatrix.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>

#include "core/numeric/Vectors.hpp"

namespace kx {

namespace {

// Fixed-point text with the given decimals (up to 60), right-aligned to at
// least width.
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

void RaiseSparseIndexError(int32_t index, int32_t n) {
    throw ESparseMatrixError("Sparse matrix index out of bounds (" + std::to_string(index) +
                             "), valid 0.." + std::to_string(n));
}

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
        if (p->col < 1 || p->col > SWR.Count()) RaiseSparseIndexError(p->col, SWR.Count());
        w[p->col - 1] = p->value();
    }
}

void TSparMatLL::UnloadSWRbyCol(TVmDVector& SWR) {
    double* w = SWR.Vector();
    for (TMatEle* p = Head; p; p = p->next) {
        if (p->col < 1 || p->col > SWR.Count()) RaiseSparseIndexError(p->col, SWR.Count());
        p->value() = w[p->col - 1];
        w[p->col - 1] = 0.0;
    }
}

void TSparMatLL::LoadBSWRbyCol(TVmBVector& BSWR) const {
    bool* f = BSWR.Vector();
    for (TMatEle* p = Head; p; p = p->next) {
        if (p->col < 1 || p->col > BSWR.Count()) RaiseSparseIndexError(p->col, BSWR.Count());
        f[p->col - 1] = true;
    }
}

void TSparMatLL::UnloadBSWRbyCol(TVmBVector& BSWR) const {
    bool* f = BSWR.Vector();
    for (TMatEle* p = Head; p; p = p->next) {
        if (p->col < 1 || p->col > BSWR.Count()) RaiseSparseIndexError(p->col, BSWR.Count());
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
    if (RowIndex < 0 || RowIndex > fn) RaiseSparseIndexError(RowIndex, fn);
    return fRow[static_cast<size_t>(RowIndex)].get();
}

void TSparMat::checkColumn(int32_t tcol) const {
    if (tcol < 1) RaiseSparseIndexError(tcol, fn);
}

TMatEle* TSparMat::SMAdd(int32_t trow, int32_t tcol, double tvalue, bool sorted) {
    checkColumn(tcol);
    if (trow < 1) RaiseSparseIndexError(trow, fn);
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
        if (trow < 1) RaiseSparseIndexError(trow, fn);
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

}  // namespace kx
