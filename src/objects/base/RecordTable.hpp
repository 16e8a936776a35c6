#pragma once
// Binary records as version tables. A record of the case file is a
// sequence of items in stream order; each item exists from a first to a
// last stream version, has a stream form (the kind) and is bound to a data
// member or to a getter/setter pair. Only irregular items carry code: a
// custom row with its own load and store functions. One interpreter reads
// and writes every table, so a record is declared once for both directions
// and for every version.
//
//     const RecordTable<TLoad>& loadRecord() {
//         static const RecordTable<TLoad> table = [] {
//             using enum RecordKind;
//             enum { kFlags };
//             RecordTable<TLoad> t;
//             t.item<&TLoad::number>(Int32);                    // every version
//             t.item<&TLoad::name>(ShortText, 0, 59).width(8);  // up to version 59
//             t.item<&TLoad::name>(Text, 60).trimSpaces();      // from version 60
//             t.flags(kFlags, 68);                               // a byte of flag bits
//             t.bit<&TLoad::closed>(kFlags, 1, 68);              // a Boolean in bit 0x01
//             t.item<&TLoad::mw>(Single, 68).optional(kFlags, 2);  // there when not 0
//             t.item<&TLoad::status>(Byte).omitted(kFlags, 4, 1);  // left out when 1
//             t.block(Int32, BlockFit::Tail, "load extension", 300);  // length, items
//             t.item<&TLoad::owner>(Utf8);
//             t.end();
//             t.custom(&loadCurves, &storeCurves, 400);          // irregular
//             return t;
//         }();
//         return table;
//     }
//     loadRecord().store(load, stream, version);
//     loadRecord().load(load, stream, version);
//
// Flag bytes: flags(slot) writes a byte whose bits the later rows of that
// slot set: bit() rows keep a Boolean in it, optional() rows are present
// when their bit is set (set on storing when the value is not 0 or empty,
// or when the row's has() says so), omitted() rows are left out when
// their value equals the given one (the reader then sets that value).
// when()/unless() only test a bit that another row or the flag byte's own
// member sets. A slot that is not in the record at a version reads as 0.
//
// Reading never trusts a count: list counts and block lengths are checked
// against the bytes left (of the stream or of the enclosing block) before
// anything is allocated, and a record cut short raises EReadError.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace kx {

class TStream;

enum class RecordKind : uint8_t {
    // Fixed-size values (little-endian). A row bound to a C array member
    // holds one value per element.
    Byte,  // unsigned byte
    Int8,  // signed byte
    Bool,  // byte 1 or 0; any non-zero byte reads as true
    Int16,
    Word,  // unsigned 16-bit
    Int32,
    Single,  // 32-bit real
    Double,  // 64-bit real
    // Texts.
    Text,       // UTF-8 with an Int32 count from the table's UTF-8 version, 8-bit before
    Utf8,       // UTF-8 with an Int32 count at every version
    ShortText,  // a length byte and `width` bytes of 8-bit text, kept as they are
    // Structure.
    List,    // a count (Byte or Int32) and that many Single or Double values
    Flags,   // a byte of flag bits, kept in a slot for the rows after it
    Bit,     // one bit of a flag byte: no bytes of its own
    Pad,     // `width` zero bytes, skipped on reading
    Block,   // a length (Byte or Int32), then the rows up to end()
    End,     // closes the innermost block
    Custom,  // the row's own load and store functions
};

// How the rows of a block meet its end when the stored length is shorter
// than what this version writes (a record of another writer).
enum class BlockFit : uint8_t {
    // A row is read only when the whole value fits in the bytes left; a
    // required() row fails the read instead.
    Whole,
    // Rows are read while bytes are left; a row that does not fit fails
    // the read, except a value the reader discards, which is cut.
    Tail,
};

enum class RecordGate : uint8_t { None, When, Unless };
// What a row sets in its gate bit when storing.
enum class RecordSets : uint8_t { Nothing, Has, Omitted };

constexpr int kRecordLastVersion = 0x7FFFFFFF;
// Stream version from which Text rows are UTF-8.
constexpr int kRecordUtf8Version = 265;
constexpr int kRecordFlagSlots = 8;
// Sane bound on an Int32 count read from a record, beside the bytes left.
constexpr int32_t kRecordMaxCount = 50'000'000;

class RecordTableBase;

// The state of one read or write of a record, handed to custom rows.
class RecordIO {
  public:
    TStream& stream() const { return *stream_; }
    int version() const { return version_; }
    // Text rows are UTF-8 at this version.
    bool utf8() const { return utf8_; }
    // What the caller passed to load() or store() for irregular rows.
    const void* context() const { return context_; }
    template <class C>
    const C& context() const {
        return *static_cast<const C*>(context_);
    }
    uint8_t flags(int slot) const { return flags_[slot]; }
    bool inBlock() const { return blockEnd_ >= 0; }
    // Bytes left to read: in the enclosing block, or in the stream.
    int64_t left() const;
    // Raises EReadError when fewer than n bytes are left.
    void require(int64_t n, const char* what) const;
    // Reads a count (Byte or Int32) and checks it, at `bytesEach` bytes
    // an entry, against the bytes left; an Int32 count must lie in
    // [0, kRecordMaxCount].
    int64_t readCount(RecordKind countKind, int64_t bytesEach, const char* what);
    void writeCount(RecordKind countKind, int64_t n);

  private:
    friend class RecordTableBase;
    RecordIO(TStream& s, int version, bool utf8, const void* context)
        : stream_(&s), version_(version), utf8_(utf8), context_(context) {}
    TStream* stream_;
    int version_;
    bool utf8_;
    const void* context_;
    uint8_t flags_[kRecordFlagSlots] = {};
    int64_t blockEnd_ = -1;
};

// One row, with its operations erased to function pointers. The typed
// functions a table is given are kept in raw*, and the thunks call them.
struct RecordRow {
    using Raw = void (*)();
    RecordKind kind = RecordKind::Pad;
    RecordKind countKind = RecordKind::Byte;   // List: the count; Block: the length
    RecordKind elemKind = RecordKind::Single;  // List: the values
    BlockFit fit = BlockFit::Whole;
    int first = 0, last = kRecordLastVersion;
    uint16_t width = 0;  // ShortText: characters; Pad: bytes
    uint16_t count = 1;  // values of a row bound to an array member
    int8_t slot = -1;    // Flags, Bit: the slot
    uint8_t mask = 0;    // Bit: its bit; gated rows: the tested bits
    int8_t gateSlot = -1;
    RecordGate gate = RecordGate::None;
    RecordSets sets = RecordSets::Nothing;
    bool trimSpaces = false, required = false, withPrevious = false;
    int64_t omitInt = 0;
    double omitReal = 0.0;
    std::size_t end = 0;          // Block: the index of its End row
    const char* what = "record";  // Block, List: the name in messages

    Raw rawGet = nullptr, rawSet = nullptr, rawHas = nullptr, rawAbsent = nullptr;
    Raw rawLoad = nullptr, rawStore = nullptr;
    int64_t (*getInt)(const RecordRow&, const void*, const RecordIO&, std::size_t) = nullptr;
    void (*setInt)(const RecordRow&, void*, std::size_t, int64_t) = nullptr;
    // Single values go through float, so that their bits (a NaN's too)
    // pass unchanged; Double values through double.
    float (*getSingle)(const RecordRow&, const void*, const RecordIO&, std::size_t) = nullptr;
    void (*setSingle)(const RecordRow&, void*, std::size_t, float) = nullptr;
    double (*getReal)(const RecordRow&, const void*, const RecordIO&, std::size_t) = nullptr;
    void (*setReal)(const RecordRow&, void*, std::size_t, double) = nullptr;
    std::string (*getText)(const RecordRow&, const void*, const RecordIO&) = nullptr;
    void (*setText)(const RecordRow&, void*, std::string&&) = nullptr;
    std::size_t (*size)(const void*) = nullptr;  // List: the values held
    void (*resize)(void*, std::size_t) = nullptr;
    bool (*has)(const RecordRow&, const void*, const RecordIO&) = nullptr;
    void (*absent)(const RecordRow&, void*) = nullptr;
    void (*load)(const RecordRow&, void*, RecordIO&) = nullptr;
    void (*store)(const RecordRow&, const void*, RecordIO&) = nullptr;

    bool inVersion(int v) const { return v >= first && v <= last; }
};

// The rows and the interpreter; RecordTable<T> adds the typed builder.
class RecordTableBase {
  public:
    explicit RecordTableBase(int utf8From = kRecordUtf8Version) : utf8From_(utf8From) {}
    std::size_t rowCount() const { return rows_.size(); }

  protected:
    RecordRow& add(RecordKind kind, int first, int last);
    RecordRow& addFlags(RecordKind kind, int slot, uint8_t mask, int first, int last);
    RecordRow& addList(RecordKind countKind, RecordKind elemKind, int first, int last);
    RecordRow& addBlock(RecordKind lengthKind, BlockFit fit, const char* what, int first, int last);
    void closeBlock();
    // Raise std::logic_error for a slot out of range, or for accessors of
    // another kind than the row's (a text member in an Int32 row, say).
    static int8_t checkSlot(int slot);
    static void checkBinding(const RecordRow& r);
    void loadRecord(void* obj, TStream& s, int version, const void* context) const;
    void storeRecord(const void* obj, TStream& s, int version, const void* context) const;
    RecordRow& row(std::size_t i) { return rows_[i]; }

  private:
    struct Reader;
    struct Writer;
    std::vector<RecordRow> rows_;
    std::vector<std::size_t> open_;
    int utf8From_;
};

namespace recordrow {

template <class V>
constexpr bool intLike = std::is_integral_v<V> || std::is_enum_v<V>;

template <class V>
int64_t toInt(V v) {
    if constexpr (std::is_enum_v<V>)
        return static_cast<int64_t>(static_cast<std::underlying_type_t<V>>(v));
    else
        return static_cast<int64_t>(v);
}
template <class V>
V fromInt(int64_t x) {
    if constexpr (std::is_same_v<V, bool>)
        return x != 0;
    else if constexpr (std::is_enum_v<V>)
        return static_cast<V>(static_cast<std::underlying_type_t<V>>(x));
    else
        return static_cast<V>(x);
}

// The values of a list member: a vector, or a vector that may be absent.
template <class V>
struct ListOf {
    static constexpr bool ok = false;
};
template <class E>
struct ListOf<std::vector<E>> {
    static constexpr bool ok = true;
    using Elem = E;
    static std::size_t size(const std::vector<E>& v) { return v.size(); }
    static bool held(const std::vector<E>& v) { return !v.empty(); }
    static void resize(std::vector<E>& v, std::size_t n) { v.assign(n, E{}); }
    static E& at(std::vector<E>& v, std::size_t i) { return v[i]; }
    static const E& at(const std::vector<E>& v, std::size_t i) { return v[i]; }
};
template <class E>
struct ListOf<std::unique_ptr<std::vector<E>>> {
    static constexpr bool ok = true;
    using Elem = E;
    using P = std::unique_ptr<std::vector<E>>;
    static std::size_t size(const P& p) { return p ? p->size() : 0; }
    static bool held(const P& p) { return p != nullptr; }
    static void resize(P& p, std::size_t n) { p = std::make_unique<std::vector<E>>(n); }
    static E& at(P& p, std::size_t i) { return (*p)[i]; }
    static const E& at(const P& p, std::size_t i) { return (*p)[i]; }
};

// Element access of a member: the member itself, or element i of an array.
template <class T, auto M>
decltype(auto) elem(const void* o, std::size_t i) {
    const auto& m = static_cast<const T*>(o)->*M;
    if constexpr (std::is_array_v<std::remove_cvref_t<decltype(m)>>)
        return m[i];
    else
        return (void)i, m;
}
template <class T, auto M>
decltype(auto) elem(void* o, std::size_t i) {
    auto& m = static_cast<T*>(o)->*M;
    if constexpr (std::is_array_v<std::remove_cvref_t<decltype(m)>>)
        return m[i];
    else
        return (void)i, m;
}

template <class T, auto M>
int64_t memberGetInt(const RecordRow&, const void* o, const RecordIO&, std::size_t i) {
    return toInt(elem<T, M>(o, i));
}
template <class T, auto M>
void memberSetInt(const RecordRow&, void* o, std::size_t i, int64_t x) {
    auto& e = elem<T, M>(o, i);
    e = fromInt<std::remove_cvref_t<decltype(e)>>(x);
}
template <class T, auto M, class C>
C memberGetReal(const RecordRow&, const void* o, const RecordIO&, std::size_t i) {
    return static_cast<C>(elem<T, M>(o, i));
}
template <class T, auto M, class C>
void memberSetReal(const RecordRow&, void* o, std::size_t i, C x) {
    auto& e = elem<T, M>(o, i);
    e = static_cast<std::remove_cvref_t<decltype(e)>>(x);
}
template <class T, auto M>
std::string memberGetText(const RecordRow&, const void* o, const RecordIO&) {
    return static_cast<const T*>(o)->*M;
}
template <class T, auto M>
void memberSetText(const RecordRow&, void* o, std::string&& x) {
    static_cast<T*>(o)->*M = std::move(x);
}
template <class T, auto M>
bool memberHeld(const RecordRow&, const void* o, const RecordIO&) {
    using L = ListOf<std::remove_cvref_t<decltype(static_cast<const T*>(o)->*M)>>;
    return L::held(static_cast<const T*>(o)->*M);
}
template <class T, auto M>
std::size_t listSize(const void* o) {
    using L = ListOf<std::remove_cvref_t<decltype(static_cast<const T*>(o)->*M)>>;
    return L::size(static_cast<const T*>(o)->*M);
}
template <class T, auto M>
void listResize(void* o, std::size_t n) {
    using L = ListOf<std::remove_cvref_t<decltype(static_cast<T*>(o)->*M)>>;
    L::resize(static_cast<T*>(o)->*M, n);
}
template <class T, auto M, class C>
C listGet(const RecordRow&, const void* o, const RecordIO&, std::size_t i) {
    using L = ListOf<std::remove_cvref_t<decltype(static_cast<const T*>(o)->*M)>>;
    return static_cast<C>(L::at(static_cast<const T*>(o)->*M, i));
}
template <class T, auto M, class C>
void listSet(const RecordRow&, void* o, std::size_t i, C x) {
    using L = ListOf<std::remove_cvref_t<decltype(static_cast<T*>(o)->*M)>>;
    L::at(static_cast<T*>(o)->*M, i) = static_cast<typename L::Elem>(x);
}

// Thunks of typed getter and setter functions kept in rawGet and rawSet.
// A getter takes the object, and optionally the RecordIO for a value that
// depends on what the caller passed.
template <class T, class R, bool IO>
R callGet(const RecordRow& r, const void* o, const RecordIO& io) {
    if constexpr (IO)
        return reinterpret_cast<R (*)(const T&, const RecordIO&)>(r.rawGet)(
            *static_cast<const T*>(o), io);
    else
        return (void)io, reinterpret_cast<R (*)(const T&)>(r.rawGet)(*static_cast<const T*>(o));
}
template <class T, class R, bool IO>
int64_t fnGetInt(const RecordRow& r, const void* o, const RecordIO& io, std::size_t) {
    return toInt(callGet<T, R, IO>(r, o, io));
}
template <class T, class R, bool IO, class C>
C fnGetReal(const RecordRow& r, const void* o, const RecordIO& io, std::size_t) {
    return static_cast<C>(callGet<T, R, IO>(r, o, io));
}
template <class T, class R, bool IO>
std::string fnGetText(const RecordRow& r, const void* o, const RecordIO& io) {
    return callGet<T, R, IO>(r, o, io);
}
template <class T, class V>
void fnSetInt(const RecordRow& r, void* o, std::size_t, int64_t x) {
    reinterpret_cast<void (*)(T&, V)>(r.rawSet)(*static_cast<T*>(o),
                                                fromInt<std::remove_cvref_t<V>>(x));
}
template <class T, class V, class C>
void fnSetReal(const RecordRow& r, void* o, std::size_t, C x) {
    reinterpret_cast<void (*)(T&, V)>(r.rawSet)(*static_cast<T*>(o),
                                                static_cast<std::remove_cvref_t<V>>(x));
}
template <class T, class V>
void fnSetText(const RecordRow& r, void* o, std::string&& x) {
    reinterpret_cast<void (*)(T&, V)>(r.rawSet)(*static_cast<T*>(o), std::move(x));
}
template <class T>
bool fnHas(const RecordRow& r, const void* o, const RecordIO&) {
    return reinterpret_cast<bool (*)(const T&)>(r.rawHas)(*static_cast<const T*>(o));
}
template <class T>
void fnAbsent(const RecordRow& r, void* o) {
    reinterpret_cast<void (*)(T&)>(r.rawAbsent)(*static_cast<T*>(o));
}
template <class T>
void fnLoad(const RecordRow& r, void* o, RecordIO& io) {
    reinterpret_cast<void (*)(T&, RecordIO&)>(r.rawLoad)(*static_cast<T*>(o), io);
}
template <class T>
void fnStore(const RecordRow& r, const void* o, RecordIO& io) {
    reinterpret_cast<void (*)(const T&, RecordIO&)>(r.rawStore)(*static_cast<const T*>(o), io);
}

}  // namespace recordrow

// The table of the record of class T.
template <class T>
class RecordTable : public RecordTableBase {
  public:
    using RecordTableBase::RecordTableBase;

    // The chainable facts of the row just added.
    class Row {
      public:
        // Present only when a bit of `mask` is set in the slot (when) or
        // when none is (unless); storing sets nothing.
        Row& when(int slot, uint8_t mask) { return gate(slot, mask, RecordGate::When); }
        Row& unless(int slot, uint8_t mask) { return gate(slot, mask, RecordGate::Unless); }
        // Present when the bit is set; storing sets it when has() holds
        // (by default: a value not 0, a text or list not empty, a list
        // pointer not null).
        Row& optional(int slot, uint8_t bit) {
            gate(slot, bit, RecordGate::When);
            r().sets = RecordSets::Has;
            return *this;
        }
        // Left out while the value equals `value`: storing then sets the
        // bit, and the reader sets the value when it finds the bit.
        Row& omitted(int slot, uint8_t bit, double value) {
            gate(slot, bit, RecordGate::Unless);
            r().sets = RecordSets::Omitted;
            r().omitReal = value;
            r().omitInt = static_cast<int64_t>(value);
            return *this;
        }
        Row& has(bool (*fn)(const T&)) {
            r().rawHas = reinterpret_cast<RecordRow::Raw>(fn);
            r().has = &recordrow::fnHas<T>;
            return *this;
        }
        // Called on reading when the row is not in the record (outside its
        // versions, gated out, or past the end of its block).
        Row& orElse(void (*fn)(T&)) {
            r().rawAbsent = reinterpret_cast<RecordRow::Raw>(fn);
            r().absent = &recordrow::fnAbsent<T>;
            return *this;
        }
        // A getter replacing the member's value on storing: R (*)(const T&)
        // or R (*)(const T&, const RecordIO&); R a number, enum or string.
        template <class F>
        Row& get(F fn) {
            auto p = +fn;
            constexpr bool io = std::is_invocable_v<F, const T&, const RecordIO&>;
            using Result = std::conditional_t<io, std::invoke_result<F, const T&, const RecordIO&>,
                                              std::invoke_result<F, const T&>>;
            using R = std::remove_cvref_t<typename Result::type>;
            RecordRow& x = r();
            x.rawGet = reinterpret_cast<RecordRow::Raw>(p);
            x.getInt = nullptr;
            x.getSingle = nullptr;
            x.getReal = nullptr;
            x.getText = nullptr;
            if constexpr (std::is_floating_point_v<R>) {
                x.getSingle = &recordrow::fnGetReal<T, R, io, float>;
                x.getReal = &recordrow::fnGetReal<T, R, io, double>;
            } else if constexpr (std::is_same_v<R, std::string>)
                x.getText = &recordrow::fnGetText<T, R, io>;
            else
                x.getInt = &recordrow::fnGetInt<T, R, io>;
            checkBinding(x);
            return *this;
        }
        // A setter replacing the member's on reading: void (*)(T&, V).
        template <class F>
        Row& set(F fn) {
            return bindSet(+fn);
        }
        // Texts read are cut of leading and trailing blanks (' ' only).
        Row& trimSpaces() {
            r().trimSpaces = true;
            return *this;
        }
        // ShortText: the characters; Pad: the bytes.
        Row& width(uint16_t w) {
            r().width = w;
            return *this;
        }
        // In a block: the row must fit, else the read fails.
        Row& required() {
            r().required = true;
            return *this;
        }
        // Read exactly when the row before it was read (at a block's end,
        // that makes the read fail).
        Row& withPrevious() {
            r().withPrevious = true;
            return *this;
        }
        // The name of a list or padding in messages.
        Row& what(const char* name) {
            r().what = name;
            return *this;
        }

      private:
        friend class RecordTable;
        Row(RecordTable& t, std::size_t i) : t_(t), i_(i) {}
        RecordRow& r() { return t_.row(i_); }
        Row& gate(int slot, uint8_t mask, RecordGate g) {
            r().gateSlot = checkSlot(slot);
            r().mask = mask;
            r().gate = g;
            return *this;
        }
        template <class V>
        Row& bindSet(void (*fn)(T&, V)) {
            using D = std::remove_cvref_t<V>;
            RecordRow& x = r();
            x.rawSet = reinterpret_cast<RecordRow::Raw>(fn);
            x.setInt = nullptr;
            x.setSingle = nullptr;
            x.setReal = nullptr;
            x.setText = nullptr;
            if constexpr (std::is_floating_point_v<D>) {
                x.setSingle = &recordrow::fnSetReal<T, V, float>;
                x.setReal = &recordrow::fnSetReal<T, V, double>;
            } else if constexpr (std::is_same_v<D, std::string>)
                x.setText = &recordrow::fnSetText<T, V>;
            else
                x.setInt = &recordrow::fnSetInt<T, V>;
            checkBinding(x);
            return *this;
        }
        RecordTable& t_;
        std::size_t i_;
    };

    // An item bound to a data member (a number, enum, Boolean, string, or
    // a C array of numbers).
    template <auto M>
    Row item(RecordKind kind, int first = 0, int last = kRecordLastVersion) {
        using V = std::remove_cvref_t<decltype(std::declval<T&>().*M)>;
        RecordRow& x = add(kind, first, last);
        if constexpr (std::is_array_v<V>) {
            using E = std::remove_all_extents_t<V>;
            x.count = static_cast<uint16_t>(std::extent_v<V>);
            bindMember<M, E>(x);
        } else {
            bindMember<M, V>(x);
        }
        checkBinding(x);
        return Row(*this, rowCount() - 1);
    }
    // An item read and written through get() and set(); without a setter
    // the reader discards the value.
    Row item(RecordKind kind, int first = 0, int last = kRecordLastVersion) {
        add(kind, first, last);
        return Row(*this, rowCount() - 1);
    }
    // A counted list of Single or Double values in a vector member (or a
    // unique_ptr to one, absent while null).
    template <auto M>
    Row list(RecordKind countKind, RecordKind elemKind, int first = 0,
             int last = kRecordLastVersion) {
        using V = std::remove_cvref_t<decltype(std::declval<T&>().*M)>;
        static_assert(recordrow::ListOf<V>::ok, "a list binds a vector member");
        RecordRow& x = addList(countKind, elemKind, first, last);
        x.size = &recordrow::listSize<T, M>;
        x.resize = &recordrow::listResize<T, M>;
        x.getSingle = &recordrow::listGet<T, M, float>;
        x.setSingle = &recordrow::listSet<T, M, float>;
        x.getReal = &recordrow::listGet<T, M, double>;
        x.setReal = &recordrow::listSet<T, M, double>;
        x.has = &recordrow::memberHeld<T, M>;
        return Row(*this, rowCount() - 1);
    }
    // A byte of flag bits kept in `slot`; bound to a member, the member
    // gives the bits no later row sets and takes the byte read.
    Row flags(int slot, int first = 0, int last = kRecordLastVersion) {
        addFlags(RecordKind::Flags, slot, 0, first, last);
        return Row(*this, rowCount() - 1);
    }
    template <auto M>
    Row flags(int slot, int first = 0, int last = kRecordLastVersion) {
        bindInteger<M>(addFlags(RecordKind::Flags, slot, 0, first, last));
        return Row(*this, rowCount() - 1);
    }
    // A Boolean (or a number read as 0 or 1) in the bits `mask` of the
    // slot; the accessor form takes get() and set().
    template <auto M>
    Row bit(int slot, uint8_t mask, int first = 0, int last = kRecordLastVersion) {
        bindInteger<M>(addFlags(RecordKind::Bit, slot, mask, first, last));
        return Row(*this, rowCount() - 1);
    }
    Row bit(int slot, uint8_t mask, int first = 0, int last = kRecordLastVersion) {
        addFlags(RecordKind::Bit, slot, mask, first, last);
        return Row(*this, rowCount() - 1);
    }
    Row pad(uint16_t bytes, int first = 0, int last = kRecordLastVersion) {
        add(RecordKind::Pad, first, last).width = bytes;
        return Row(*this, rowCount() - 1);
    }
    // Opens a block: a length of kind Byte or Int32, then the rows up to
    // end(). Storing writes the length of what the rows wrote; reading
    // skips what the rows did not read.
    Row block(RecordKind lengthKind, BlockFit fit, const char* what, int first = 0,
              int last = kRecordLastVersion) {
        addBlock(lengthKind, fit, what, first, last);
        return Row(*this, rowCount() - 1);
    }
    void end() { closeBlock(); }
    // An irregular item: void load(T&, RecordIO&), void store(const T&,
    // RecordIO&). Gated by optional(), it needs has().
    template <class L, class S>
    Row custom(L load, S store, int first = 0, int last = kRecordLastVersion) {
        void (*l)(T&, RecordIO&) = load;
        void (*s)(const T&, RecordIO&) = store;
        RecordRow& x = add(RecordKind::Custom, first, last);
        x.rawLoad = reinterpret_cast<RecordRow::Raw>(l);
        x.rawStore = reinterpret_cast<RecordRow::Raw>(s);
        x.load = &recordrow::fnLoad<T>;
        x.store = &recordrow::fnStore<T>;
        return Row(*this, rowCount() - 1);
    }

    void load(T& obj, TStream& s, int version, const void* context = nullptr) const {
        loadRecord(&obj, s, version, context);
    }
    void store(const T& obj, TStream& s, int version, const void* context = nullptr) const {
        storeRecord(&obj, s, version, context);
    }

  private:
    template <auto M>
    static void bindInteger(RecordRow& x) {
        using V = std::remove_cvref_t<decltype(std::declval<T&>().*M)>;
        static_assert(recordrow::intLike<V>, "a flag byte or bit binds an integer or Boolean");
        bindMember<M, V>(x);
    }
    template <auto M, class V>
    static void bindMember(RecordRow& x) {
        if constexpr (std::is_same_v<V, std::string>) {
            x.getText = &recordrow::memberGetText<T, M>;
            x.setText = &recordrow::memberSetText<T, M>;
        } else if constexpr (std::is_floating_point_v<V>) {
            x.getSingle = &recordrow::memberGetReal<T, M, float>;
            x.setSingle = &recordrow::memberSetReal<T, M, float>;
            x.getReal = &recordrow::memberGetReal<T, M, double>;
            x.setReal = &recordrow::memberSetReal<T, M, double>;
        } else {
            static_assert(recordrow::intLike<V>, "a record member is a number, enum or string");
            x.getInt = &recordrow::memberGetInt<T, M>;
            x.setInt = &recordrow::memberSetInt<T, M>;
        }
    }
};

}  // namespace kx
