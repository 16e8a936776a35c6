// Records declared as version tables: the bytes a table writes, the values
// it reads back at each version, flag bytes, blocks written by other
// writers, an irregular item, and damaged streams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"
#include "objects/base/RecordTable.hpp"

namespace kx {
namespace {

using enum RecordKind;
using Bytes = std::vector<uint8_t>;

template <class T>
Bytes storeAt(const RecordTable<T>& t, const T& o, int version, const void* context = nullptr) {
    TMemoryStream s;
    t.store(o, s, version, context);
    return s.Bytes();
}

// Reads into `o`; the bytes left unread are returned.
template <class T>
int64_t loadAt(const RecordTable<T>& t, const Bytes& bytes, int version, T& o) {
    TMemoryStream s(bytes);
    t.load(o, s, version);
    return s.Remaining();
}

// --- A small record laid out byte by byte

struct Mini {
    int32_t number = 0;
    bool closed = false;
    float rating = 0.0f;
    uint8_t status = 1;
    std::string name;
    int16_t code = 0;
    uint8_t tail = 0;
};

const RecordTable<Mini>& miniRecord() {
    static const RecordTable<Mini> table = [] {
        enum { kFlags };
        RecordTable<Mini> t;
        t.item<&Mini::number>(Int32);
        t.flags(kFlags);
        t.bit<&Mini::closed>(kFlags, 1);
        t.item<&Mini::rating>(Single).optional(kFlags, 2);
        t.item<&Mini::status>(Byte).omitted(kFlags, 4, 1);
        t.item<&Mini::name>(ShortText).width(3);
        t.pad(2);
        t.block(Byte, BlockFit::Whole, "mini extension");
        t.item<&Mini::code>(Int16);
        t.item<&Mini::tail>(Byte);
        t.end();
        return t;
    }();
    return table;
}

TEST(RecordTable, FlagBytesSetFromTheItemsTheyGate) {
    Mini m;
    m.number = 0x01020304;
    m.closed = true;
    m.status = 1;  // left out: the flag says so
    m.name = "ABCD";
    m.code = -2;
    m.tail = 9;
    // Number, flags (closed, status left out), name cut to three
    // characters, padding, and the block: its length, the code and tail.
    const Bytes quiet = {4, 3, 2, 1, 0x05, 3, 'A', 'B', 'C', 0, 0, 3, 0xFE, 0xFF, 9};
    EXPECT_EQ(storeAt(miniRecord(), m, 0), quiet);

    m.closed = false;
    m.rating = 1.5f;  // 0x3FC00000
    m.status = 7;
    const Bytes full = {4,    3,    2,    1,           // number
                        0x02,                          // flags: a rating, no status flag
                        0,    0,    0xC0, 0x3F,        // rating
                        7,                             // status
                        3,    'A',  'B',  'C',  0, 0,  // name, padding
                        3,    0xFE, 0xFF, 9};          // block: code, tail
    EXPECT_EQ(storeAt(miniRecord(), m, 0), full);

    // Reading sets the omitted value and the Boolean from the flags.
    Mini r;
    r.status = 5;
    r.closed = false;
    EXPECT_EQ(loadAt(miniRecord(), quiet, 0, r), 0);
    EXPECT_EQ(r.number, 0x01020304);
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(r.rating, 0.0f);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.name, "ABC");
    EXPECT_EQ(r.code, -2);
    Mini f;
    EXPECT_EQ(loadAt(miniRecord(), full, 0, f), 0);
    EXPECT_FALSE(f.closed);
    EXPECT_EQ(f.rating, 1.5f);
    EXPECT_EQ(f.status, 7);
}

// A block of Whole fit written by another writer: an item that does not
// fit is not read, a later one that fits is, and what is left is skipped.
TEST(RecordTable, WholeFitBlocksOfOtherLengths) {
    Mini m;
    m.code = 300;
    m.tail = 4;
    const Bytes bytes = storeAt(miniRecord(), m, 0);
    const std::size_t len = bytes.size() - 4;  // the block length byte
    ASSERT_EQ(bytes[len], 3);

    struct Case {
        Bytes block;
        int16_t code;
        uint8_t tail;
    };
    for (const Case& c : {Case{{0}, 0, 0}, Case{{1, 7}, 0, 7}, Case{{2, 0x2C, 0x01}, 300, 0},
                          Case{{5, 0x2C, 0x01, 4, 0xAA, 0xBB}, 300, 4}}) {
        Bytes other(bytes.begin(), bytes.begin() + static_cast<long>(len));
        other.insert(other.end(), c.block.begin(), c.block.end());
        other.push_back(0x77);  // what follows the record
        Mini r;
        EXPECT_EQ(loadAt(miniRecord(), other, 0, r), 1) << int(c.block[0]);
        EXPECT_EQ(r.code, c.code) << int(c.block[0]);
        EXPECT_EQ(r.tail, c.tail) << int(c.block[0]);
    }
}

// Single values keep their bits through a table, NaN payloads included.
TEST(RecordTable, SinglesKeepTheirBits) {
    const uint32_t signalingNaN = 0xFF8E0001u;
    Mini m;
    std::memcpy(&m.rating, &signalingNaN, 4);
    Mini r;
    loadAt(miniRecord(), storeAt(miniRecord(), m, 0), 0, r);
    uint32_t back = 0;
    std::memcpy(&back, &r.rating, 4);
    EXPECT_EQ(back, signalingNaN);
}

// --- A record with versions, lists, an irregular item and a tail block

struct Sample {
    int32_t number = 0;
    std::string name;
    int32_t kind = 0;
    double weight = -1.0;
    float rating = 0.0f;
    std::vector<float> limits;
    float curve[3] = {};
    std::vector<std::string> tags;
    std::string note;
    int32_t extra = -1;
    std::string longName;
};

// The tags: a count byte and UTF-8 texts.
void loadTags(Sample& s, RecordIO& io) {
    const int64_t n = io.readCount(Byte, 4, "tags");
    s.tags.clear();
    for (int64_t i = 0; i < n; ++i)
        s.tags.push_back(StreamReadUTF8String(io.stream()));
}
void storeTags(const Sample& s, RecordIO& io) {
    io.writeCount(Byte, static_cast<int64_t>(s.tags.size()));
    for (const std::string& t : s.tags)
        StreamWriteUTF8String(t, io.stream());
}

// Texts are 8-bit before version 5 and UTF-8 from it.
const RecordTable<Sample>& sampleRecord() {
    static const RecordTable<Sample> table = [] {
        enum { kFlags };
        RecordTable<Sample> t(5);
        t.item<&Sample::number>(Int32);
        t.item<&Sample::name>(ShortText, 0, 3).width(4);
        t.item<&Sample::name>(Text, 4).trimSpaces();
        t.item<&Sample::kind>(Int16, 0, 9);
        t.item<&Sample::kind>(Int32, 10);
        t.item<&Sample::weight>(Double, 3, 7);
        t.item<&Sample::longName>(Text, 4).orElse([](Sample& s) { s.longName = s.name + "!"; });
        t.flags(kFlags, 5);
        t.item<&Sample::rating>(Single, 5).optional(kFlags, 1);
        t.list<&Sample::limits>(Byte, Single, 6).what("sample limits");
        t.item<&Sample::curve>(Single, 6);
        t.custom(&loadTags, &storeTags, 6);
        t.block(Int32, BlockFit::Tail, "sample extension", 8);
        t.item<&Sample::note>(Utf8);
        t.item<&Sample::extra>(Int32);
        t.end();
        return t;
    }();
    return table;
}

Sample fullSample() {
    Sample s;
    s.number = 77;
    s.name = " Crème ";
    s.kind = 70000;
    s.weight = 2.5;
    s.rating = 0.75f;
    s.limits = {0.9f, 1.1f};
    s.curve[0] = 1;
    s.curve[2] = 3;
    s.tags = {"a", "bc"};
    s.note = "n";
    s.extra = 5;
    s.longName = "long";
    return s;
}

// Each version reads back what it carries; items appear at their first
// version and are gone after their last.
TEST(RecordTable, ItemsFollowTheirVersions) {
    const Sample s = fullSample();
    for (int v = 0; v <= 11; ++v) {
        SCOPED_TRACE(v);
        Sample r;
        EXPECT_EQ(loadAt(sampleRecord(), storeAt(sampleRecord(), s, v), v, r), 0);
        EXPECT_EQ(r.number, 77);
        EXPECT_EQ(r.name, v <= 3 ? " Cr\xC3" : "Crème");  // four bytes, kept as they are
        EXPECT_EQ(r.kind, v >= 10 ? 70000 : static_cast<int16_t>(70000));
        EXPECT_EQ(r.weight, v >= 3 && v <= 7 ? 2.5 : -1.0);
        EXPECT_EQ(r.longName, v >= 4 ? "long" : r.name + "!");
        EXPECT_EQ(r.rating, v >= 5 ? 0.75f : 0.0f);
        EXPECT_EQ(r.limits, v >= 6 ? s.limits : std::vector<float>{});
        EXPECT_EQ(r.curve[2], v >= 6 ? 3.0f : 0.0f);
        EXPECT_EQ(r.tags, v >= 6 ? s.tags : std::vector<std::string>{});
        EXPECT_EQ(r.note, v >= 8 ? "n" : "");
        EXPECT_EQ(r.extra, v >= 8 ? 5 : -1);
    }
    // Version 5 adds the flag byte and the rating, and its texts are UTF-8:
    // Int32 counts instead of words, and "è" in two bytes instead of one.
    EXPECT_EQ(storeAt(sampleRecord(), s, 5).size(),
              storeAt(sampleRecord(), s, 4).size() + 1 + 4 + (2 + 1) + 2);
    // The 16-bit kind becomes 32-bit at version 10.
    EXPECT_EQ(storeAt(sampleRecord(), s, 10).size(), storeAt(sampleRecord(), s, 9).size() + 2);
}

// Every cut of a record fails with a read error, and counts beyond the
// bytes left fail before anything is allocated.
TEST(RecordTable, DamagedStreamsFailCleanly) {
    const Bytes bytes = storeAt(sampleRecord(), fullSample(), 11);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        Bytes part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        Sample r;
        EXPECT_THROW(loadAt(sampleRecord(), part, 11, r), EReadError) << "cut at " << cut;
    }

    Sample s;
    s.limits = {1.0f};
    Bytes listed = storeAt(sampleRecord(), s, 6);
    // Number 4, name 4, kind 2, weight 8, long name 4, flags 1: the count.
    const std::size_t at = 4 + 4 + 2 + 8 + 4 + 1;
    ASSERT_EQ(listed[at], 1);
    listed[at] = 200;
    Sample r;
    EXPECT_THROW(loadAt(sampleRecord(), listed, 6, r), EReadError);

    // A block length beyond the bytes left, and a negative one.
    Bytes blocked = storeAt(sampleRecord(), s, 8);
    const std::size_t lenAt = blocked.size() - (4 + 4) - 4;
    int32_t len = 0;
    std::memcpy(&len, &blocked[lenAt], 4);
    ASSERT_EQ(len, 4 + 0 + 4);
    for (int32_t bad : {len + 1, -1}) {
        std::memcpy(&blocked[lenAt], &bad, 4);
        EXPECT_THROW(loadAt(sampleRecord(), blocked, 8, r), EReadError) << bad;
    }
}

// A Tail block: rows are read while bytes are left, a longer block is
// skipped to its end, and a row cut by the block's end fails the read.
TEST(RecordTable, TailBlocksOfOtherLengths) {
    Sample s = fullSample();
    const Bytes bytes = storeAt(sampleRecord(), s, 8);
    const std::size_t head = bytes.size() - (4 + 1 + 4) - 4;
    auto withBlock = [&](const Bytes& block) {
        Bytes b(bytes.begin(), bytes.begin() + static_cast<long>(head));
        const int32_t n = static_cast<int32_t>(block.size());
        const auto* p = reinterpret_cast<const uint8_t*>(&n);
        b.insert(b.end(), p, p + 4);
        b.insert(b.end(), block.begin(), block.end());
        return b;
    };
    Sample r;
    ASSERT_EQ(loadAt(sampleRecord(), withBlock({1, 0, 0, 0, 'n', 5, 0, 0, 0}), 8, r), 0);
    EXPECT_EQ(r.note, "n");
    EXPECT_EQ(r.extra, 5);

    Sample shorter;
    EXPECT_EQ(loadAt(sampleRecord(), withBlock({1, 0, 0, 0, 'x'}), 8, shorter), 0);
    EXPECT_EQ(shorter.note, "x");
    EXPECT_EQ(shorter.extra, -1);

    Sample longer;
    EXPECT_EQ(loadAt(sampleRecord(), withBlock({0, 0, 0, 0, 6, 0, 0, 0, 1, 2, 3}), 8, longer), 0);
    EXPECT_EQ(longer.extra, 6);

    for (const Bytes& cut : {Bytes{1, 0, 0, 0, 'x', 6, 0}, Bytes{9, 0, 0, 0, 'x'}, Bytes{1, 0}}) {
        Sample c;
        EXPECT_THROW(loadAt(sampleRecord(), withBlock(cut), 8, c), EReadError) << cut.size();
    }
}

// The getter of a value that depends on the caller's context, a row read
// only with the one before it, and mistakes in a declaration.
TEST(RecordTable, ContextValuesFollowersAndDeclarationErrors) {
    struct Pair {
        float first = 0.0f;
        std::string second;
    };
    RecordTable<Pair> t;
    t.block(Int32, BlockFit::Tail, "pair");
    t.item(Single).get([](const Pair&, const RecordIO& io) { return io.context<float>(); });
    t.item<&Pair::first>(Single);
    t.item<&Pair::second>(Utf8).withPrevious();
    t.end();
    const float scale = 2.5f;
    Pair p;
    p.first = 4.0f;
    p.second = "s";
    const Bytes bytes = storeAt(t, p, 0, &scale);
    float first = 0.0f;
    std::memcpy(&first, &bytes[4], 4);
    EXPECT_EQ(first, 2.5f);
    Pair r;
    EXPECT_EQ(loadAt(t, bytes, 0, r), 0);
    EXPECT_EQ(r.first, 4.0f);
    EXPECT_EQ(r.second, "s");
    // The block ends after the first value: its follower must still come.
    Bytes cut = {8, 0, 0, 0};
    cut.insert(cut.end(), bytes.begin() + 4, bytes.begin() + 12);
    EXPECT_THROW(loadAt(t, cut, 0, r), EReadError);
    // Both values discarded or cut: the follower is not read.
    Pair none;
    EXPECT_EQ(loadAt(t, Bytes{2, 0, 0, 0, 1, 2}, 0, none), 0);
    EXPECT_EQ(none.second, "");

    RecordTable<Pair> open;
    open.block(Byte, BlockFit::Whole, "open");
    EXPECT_THROW(storeAt(open, p, 0), std::logic_error);
    RecordTable<Pair> unmatched;
    EXPECT_THROW(unmatched.end(), std::logic_error);
    RecordTable<Pair> wrong;
    EXPECT_THROW(wrong.item<&Pair::second>(Int32), std::logic_error);
    EXPECT_THROW(wrong.item(Text).get([](const Pair& x) { return x.first; }), std::logic_error);
    EXPECT_THROW(wrong.flags(kRecordFlagSlots), std::logic_error);
    RecordTable<Pair> noHas;
    noHas.flags(0);
    noHas.custom([](Pair&, RecordIO&) {}, [](const Pair&, RecordIO&) {}).optional(0, 1);
    EXPECT_THROW(storeAt(noHas, p, 0), std::logic_error);
}

}  // namespace
}  // namespace kx
