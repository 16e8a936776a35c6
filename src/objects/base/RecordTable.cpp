#include "objects/base/RecordTable.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/Exception.hpp"
#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"
#include "core/text/TextUtil.hpp"

namespace kx {

namespace {

using K = RecordKind;

bool isIntKind(K k) {
    switch (k) {
        case K::Byte:
        case K::Int8:
        case K::Bool:
        case K::Int16:
        case K::Word:
        case K::Int32:
        case K::Flags:
        case K::Bit:
            return true;
        default:
            return false;
    }
}
bool isRealKind(K k) {
    return k == K::Single || k == K::Double;
}
bool isTextKind(K k) {
    return k == K::Text || k == K::Utf8 || k == K::ShortText;
}

// Bytes of one value of a fixed-size kind; -1 for the others.
int64_t valueSize(K k) {
    switch (k) {
        case K::Byte:
        case K::Int8:
        case K::Bool:
            return 1;
        case K::Int16:
        case K::Word:
            return 2;
        case K::Int32:
        case K::Single:
            return 4;
        case K::Double:
            return 8;
        default:
            return -1;
    }
}

// Bytes the row takes whatever its value, -1 when that depends on the value.
int64_t fixedSize(const RecordRow& r) {
    switch (r.kind) {
        case K::Bit:
            return 0;
        case K::Flags:
            return 1;
        case K::Pad:
            return r.width;
        case K::ShortText:
            return r.width + 1;
        default: {
            int64_t n = valueSize(r.kind);
            return n < 0 ? -1 : n * r.count;
        }
    }
}

// A value the reader skips: padding, or a value row without a setter.
bool discarded(const RecordRow& r) {
    if (r.kind == K::Pad) return true;
    if (isIntKind(r.kind)) return !r.setInt;
    if (r.kind == K::Single) return !r.setSingle;
    if (r.kind == K::Double) return !r.setReal;
    if (isTextKind(r.kind)) return !r.setText;
    return false;
}

[[noreturn]] void badRow(const char* why) {
    throw std::logic_error(std::string("record table: ") + why);
}

int64_t readInt(K k, TStream& s) {
    switch (k) {
        case K::Byte:
            return StreamReadByte(s);
        case K::Int8:
            return static_cast<int8_t>(StreamReadByte(s));
        case K::Bool:
            return StreamReadBoolean(s) ? 1 : 0;
        case K::Int16:
            return StreamReadInt16(s);
        case K::Word:
            return StreamReadWord(s);
        case K::Int32:
            return StreamReadInt32(s);
        default:
            badRow("not an integer kind");
    }
}

void writeInt(K k, int64_t x, TStream& s) {
    switch (k) {
        case K::Byte:
            StreamWriteByte(static_cast<uint8_t>(x), s);
            break;
        case K::Int8:
            StreamWriteByte(static_cast<uint8_t>(static_cast<int8_t>(x)), s);
            break;
        case K::Bool:
            StreamWriteByte(x != 0 ? 1 : 0, s);
            break;
        case K::Int16:
            StreamWriteInt16(static_cast<int16_t>(x), s);
            break;
        case K::Word:
            StreamWriteWord(static_cast<uint16_t>(x), s);
            break;
        case K::Int32:
            StreamWriteInt32(static_cast<int32_t>(x), s);
            break;
        default:
            badRow("not an integer kind");
    }
}

// Reads value i of a Single or Double row and hands it to the row's setter.
void readReal(const RecordRow& r, void* obj, std::size_t i, K kind, TStream& s) {
    if (kind == K::Single) {
        const float v = StreamReadSingle(s);
        if (r.setSingle) r.setSingle(r, obj, i, v);
    } else {
        const double v = StreamReadDouble(s);
        if (r.setReal) r.setReal(r, obj, i, v);
    }
}

void writeReal(const RecordRow& r, const void* obj, const RecordIO& io, std::size_t i, K kind,
               TStream& s) {
    if (!r.getSingle || !r.getReal) badRow("a real row needs a value");
    if (kind == K::Single)
        StreamWriteSingle(r.getSingle(r, obj, io, i), s);
    else
        StreamWriteDouble(r.getReal(r, obj, io, i), s);
}

void skip(TStream& s, int64_t n) {
    if (n > 0) s.Seek(n, SeekOrigin::Current);
}

}  // namespace

// ---------------------------------------------------------------------
// RecordIO

int64_t RecordIO::left() const {
    if (blockEnd_ >= 0) return std::max<int64_t>(0, blockEnd_ - stream_->Position());
    return stream_->Remaining();
}

void RecordIO::require(int64_t n, const char* what) const {
    if (blockEnd_ < 0) {
        stream_->RequireRemaining(n, what);
        return;
    }
    if (n < 0 || n > left()) {
        throw EReadError(std::string("Stream read error: ") + what + " of " + std::to_string(n) +
                         " bytes exceeds the " + std::to_string(left()) +
                         " bytes left in its block");
    }
}

int64_t RecordIO::readCount(RecordKind countKind, int64_t bytesEach, const char* what) {
    int64_t n = 0;
    if (countKind == K::Byte) {
        n = StreamReadByte(*stream_);
    } else if (countKind == K::Int32) {
        const int32_t v = StreamReadInt32(*stream_);
        if (v < 0 || v > kRecordMaxCount) throw EReadError(std::string("bad count of ") + what);
        n = v;
    } else {
        badRow("a count is a Byte or an Int32");
    }
    require(n * bytesEach, what);
    return n;
}

void RecordIO::writeCount(RecordKind countKind, int64_t n) {
    if (countKind == K::Byte)
        StreamWriteByte(static_cast<uint8_t>(n), *stream_);
    else if (countKind == K::Int32)
        StreamWriteInt32(static_cast<int32_t>(n), *stream_);
    else
        badRow("a count is a Byte or an Int32");
}

// ---------------------------------------------------------------------
// Building

RecordRow& RecordTableBase::add(RecordKind kind, int first, int last) {
    if (kind == K::End || first > last) badRow("bad row");
    rows_.emplace_back();
    RecordRow& r = rows_.back();
    r.kind = kind;
    r.first = first;
    r.last = last;
    if (kind == K::Block) open_.push_back(rows_.size() - 1);
    return r;
}

RecordRow& RecordTableBase::addFlags(RecordKind kind, int slot, uint8_t mask, int first, int last) {
    const int8_t checked = checkSlot(slot);
    RecordRow& r = add(kind, first, last);
    r.slot = checked;
    r.mask = mask;
    return r;
}

int8_t RecordTableBase::checkSlot(int slot) {
    if (slot < 0 || slot >= kRecordFlagSlots) badRow("a flag slot out of range");
    return static_cast<int8_t>(slot);
}

void RecordTableBase::checkBinding(const RecordRow& r) {
    const bool ints = r.getInt || r.setInt;
    const bool reals = r.getSingle || r.setSingle || r.getReal || r.setReal;
    const bool texts = r.getText || r.setText;
    bool ok = true;
    if (isIntKind(r.kind))
        ok = !reals && !texts;
    else if (isRealKind(r.kind))
        ok = !ints && !texts;
    else if (isTextKind(r.kind))
        ok = !ints && !reals;
    else if (r.kind != K::List)
        ok = !ints && !reals && !texts;
    if (!ok) badRow("a value of another kind than its row");
}

RecordRow& RecordTableBase::addList(RecordKind countKind, RecordKind elemKind, int first,
                                    int last) {
    if ((countKind != K::Byte && countKind != K::Int32) || !isRealKind(elemKind))
        badRow("a list is a Byte or Int32 count of Single or Double values");
    RecordRow& r = add(K::List, first, last);
    r.countKind = countKind;
    r.elemKind = elemKind;
    return r;
}

RecordRow& RecordTableBase::addBlock(RecordKind lengthKind, BlockFit fit, const char* what,
                                     int first, int last) {
    if (lengthKind != K::Byte && lengthKind != K::Int32)
        badRow("a block length is a Byte or an Int32");
    RecordRow& r = add(K::Block, first, last);
    r.countKind = lengthKind;
    r.fit = fit;
    r.what = what;
    return r;
}

void RecordTableBase::closeBlock() {
    if (open_.empty()) badRow("end() without a block");
    rows_.emplace_back();
    rows_.back().kind = K::End;
    rows_[open_.back()].end = rows_.size() - 1;
    open_.pop_back();
}

namespace {

bool gateOpen(const RecordRow& r, const uint8_t* flags) {
    switch (r.gate) {
        case RecordGate::When:
            return (flags[r.gateSlot] & r.mask) != 0;
        case RecordGate::Unless:
            return (flags[r.gateSlot] & r.mask) == 0;
        default:
            return true;
    }
}

}  // namespace

// ---------------------------------------------------------------------
// Reading

struct RecordTableBase::Reader {
    const std::vector<RecordRow>& rows;
    void* obj;
    RecordIO io;
    BlockFit fit = BlockFit::Whole;
    const char* block = "record";

    [[noreturn]] void overrun(const char* item) const {
        throw EReadError(std::string(block) + " " + item + " overruns its block");
    }

    void run(std::size_t begin, std::size_t end) {
        bool previous = false;
        for (std::size_t i = begin; i < end; ++i) {
            const RecordRow& r = rows[i];
            const bool active = r.inVersion(io.version_);
            const bool gatedOut = active && !gateOpen(r, io.flags_);
            bool present = active && !gatedOut && (!r.withPrevious || previous);
            if (present && io.inBlock()) present = roomFor(r);
            if (!present) {
                missing(r, gatedOut);
                if (r.kind == K::Block) {
                    for (std::size_t j = i + 1; j < r.end; ++j)
                        missing(rows[j], false);
                    i = r.end;
                }
                previous = false;
                continue;
            }
            if (r.kind == K::Block) {
                readBlock(r);
                i = r.end;
            } else {
                read(r);
            }
            previous = true;
        }
    }

    void missing(const RecordRow& r, bool gatedOut) {
        if (r.kind == K::Flags) io.flags_[r.slot] = 0;
        if (gatedOut && r.sets == RecordSets::Omitted) {
            if (r.setInt)
                r.setInt(r, obj, 0, r.omitInt);
            else if (r.setReal)
                r.setReal(r, obj, 0, r.omitReal);
        } else if (r.absent) {
            r.absent(r, obj);
        }
    }

    // Whether a row of the block is read, by the block's fit.
    bool roomFor(const RecordRow& r) {
        const int64_t size = fixedSize(r);
        if (size == 0) return true;
        const int64_t left = io.left();
        const bool forced = r.required || r.withPrevious;
        if (fit == BlockFit::Whole) {
            if (size > 0 && size > left) {
                if (forced) overrun("value");
                return false;
            }
            return left > 0 || forced;
        }
        if (left == 0 && !forced) return false;
        if (size > left && !discarded(r)) overrun("value");
        return true;
    }

    void read(const RecordRow& r) {
        TStream& s = *io.stream_;
        switch (r.kind) {
            case K::Flags: {
                const uint8_t v = StreamReadByte(s);
                io.flags_[r.slot] = v;
                if (r.setInt) r.setInt(r, obj, 0, v);
                return;
            }
            case K::Bit:
                if (r.setInt) r.setInt(r, obj, 0, (io.flags_[r.slot] & r.mask) != 0 ? 1 : 0);
                return;
            case K::Pad:
                readPad(r.width, r.what);
                return;
            case K::Custom:
                r.load(r, obj, io);
                checkEnd("item");
                return;
            case K::List:
                readList(r);
                return;
            case K::Text:
            case K::Utf8:
            case K::ShortText:
                readText(r);
                return;
            default:
                readValues(r);
                return;
        }
    }

    void readPad(int64_t n, const char* what) {
        if (io.inBlock()) n = std::min(n, io.left());
        io.require(n, what);
        skip(*io.stream_, n);
    }

    void readValues(const RecordRow& r) {
        if (io.inBlock() && discarded(r)) {
            readPad(fixedSize(r), r.what);
            return;
        }
        TStream& s = *io.stream_;
        for (std::size_t i = 0; i < r.count; ++i) {
            if (isRealKind(r.kind)) {
                readReal(r, obj, i, r.kind, s);
            } else {
                const int64_t v = readInt(r.kind, s);
                if (r.setInt) r.setInt(r, obj, i, v);
            }
        }
        checkEnd("value");
    }

    void readList(const RecordRow& r) {
        const int64_t each = valueSize(r.elemKind);
        const int64_t n = io.readCount(r.countKind, each, r.what);
        r.resize(obj, static_cast<std::size_t>(n));
        for (int64_t i = 0; i < n; ++i)
            readReal(r, obj, static_cast<std::size_t>(i), r.elemKind, *io.stream_);
        checkEnd("list");
    }

    void readText(const RecordRow& r) {
        TStream& s = *io.stream_;
        std::string t;
        if (r.kind == K::ShortText) {
            std::vector<uint8_t> buf(static_cast<std::size_t>(r.width) + 1);
            s.ReadBuffer(buf.data(), buf.size());
            const std::size_t n = std::min<std::size_t>(buf[0], r.width);
            t.assign(reinterpret_cast<const char*>(buf.data() + 1), n);
        } else {
            const bool utf8 = r.kind == K::Utf8 || io.utf8_;
            if (io.inBlock() && io.left() < (utf8 ? 4 : 2)) {
                throw EReadError(std::string(block) + " too short for a text");
            }
            t = StreamReadString(s, utf8);
            checkEnd("text");
        }
        if (r.trimSpaces) t = std::string(textutil::blankTrimmedView(t));
        if (r.setText) r.setText(r, obj, std::move(t));
    }

    void readBlock(const RecordRow& r) {
        TStream& s = *io.stream_;
        const int64_t len = r.countKind == K::Byte ? StreamReadByte(s) : StreamReadInt32(s);
        if (len < 0) throw EReadError(std::string("bad length of ") + r.what);
        io.require(len, r.what);
        const int64_t outerEnd = io.blockEnd_;
        const BlockFit outerFit = fit;
        const char* outerName = block;
        io.blockEnd_ = s.Position() + len;
        fit = r.fit;
        block = r.what;
        run(&r - rows.data() + 1, r.end);
        checkEnd("item");
        skip(s, io.left());
        io.blockEnd_ = outerEnd;
        fit = outerFit;
        block = outerName;
    }

    // A row read inside a block must end within it.
    void checkEnd(const char* item) const {
        if (io.inBlock() && io.stream_->Position() > io.blockEnd_) overrun(item);
    }
};

// ---------------------------------------------------------------------
// Writing

struct RecordTableBase::Writer {
    const std::vector<RecordRow>& rows;
    const void* obj;
    RecordIO io;

    void run(std::size_t begin, std::size_t end) {
        bool previous = false;
        for (std::size_t i = begin; i < end; ++i) {
            const RecordRow& r = rows[i];
            const bool present =
                r.inVersion(io.version_) && gateOpen(r, io.flags_) && (!r.withPrevious || previous);
            if (!present) {
                if (r.kind == K::Flags) io.flags_[r.slot] = 0;
                if (r.kind == K::Block) i = r.end;
                previous = false;
                continue;
            }
            if (r.kind == K::Block) {
                writeBlock(r);
                i = r.end;
            } else {
                write(r, i);
            }
            previous = true;
        }
    }

    // The flag byte of the Flags row at i: its member's bits, with the bits
    // that the rows of its slot set at this version.
    uint8_t flagByte(std::size_t i) {
        const RecordRow& f = rows[i];
        uint8_t v = f.getInt ? static_cast<uint8_t>(f.getInt(f, obj, io, 0)) : 0;
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const RecordRow& c = rows[j];
            if (c.kind == K::Flags && c.slot == f.slot) break;
            if (!c.inVersion(io.version_)) {
                if (c.kind == K::Block) j = c.end;
                continue;
            }
            bool on = false;
            if (c.kind == K::Bit && c.slot == f.slot) {
                if (!c.getInt) badRow("a bit row needs a value");
                on = c.getInt(c, obj, io, 0) != 0;
            } else if (c.gateSlot == f.slot && c.sets == RecordSets::Has) {
                on = hasValue(c);
            } else if (c.gateSlot == f.slot && c.sets == RecordSets::Omitted) {
                on = isOmitted(c);
            } else {
                continue;
            }
            v = static_cast<uint8_t>((v & ~c.mask) | (on ? c.mask : 0));
        }
        return v;
    }

    bool hasValue(const RecordRow& c) {
        if (c.has) return c.has(c, obj, io);
        if (isIntKind(c.kind) && c.getInt) return c.getInt(c, obj, io, 0) != 0;
        if (c.kind == K::Single && c.getSingle) return c.getSingle(c, obj, io, 0) != 0.0f;
        if (c.kind == K::Double && c.getReal) return c.getReal(c, obj, io, 0) != 0.0;
        if (isTextKind(c.kind) && c.getText) return !c.getText(c, obj, io).empty();
        badRow("an optional row needs has()");
    }

    bool isOmitted(const RecordRow& c) {
        if (isIntKind(c.kind) && c.getInt) return c.getInt(c, obj, io, 0) == c.omitInt;
        if (isRealKind(c.kind) && c.getReal) return c.getReal(c, obj, io, 0) == c.omitReal;
        badRow("an omitted row needs a number");
    }

    void write(const RecordRow& r, std::size_t i) {
        TStream& s = *io.stream_;
        switch (r.kind) {
            case K::Flags:
                io.flags_[r.slot] = flagByte(i);
                StreamWriteByte(io.flags_[r.slot], s);
                return;
            case K::Bit:
                return;
            case K::Pad: {
                const std::vector<uint8_t> zeros(r.width, 0);
                s.WriteBuffer(zeros.data(), zeros.size());
                return;
            }
            case K::Custom:
                r.store(r, obj, io);
                return;
            case K::List: {
                const int64_t cap = r.countKind == K::Byte ? 255 : 0x7FFFFFFF;
                const int64_t n = std::min<int64_t>(static_cast<int64_t>(r.size(obj)), cap);
                io.writeCount(r.countKind, n);
                for (int64_t k = 0; k < n; ++k)
                    writeReal(r, obj, io, static_cast<std::size_t>(k), r.elemKind, s);
                return;
            }
            case K::Text:
            case K::Utf8:
            case K::ShortText:
                writeText(r);
                return;
            default:
                for (std::size_t k = 0; k < r.count; ++k) {
                    if (isRealKind(r.kind)) {
                        writeReal(r, obj, io, k, r.kind, s);
                    } else {
                        if (!r.getInt) badRow("an integer row needs a value");
                        writeInt(r.kind, r.getInt(r, obj, io, k), s);
                    }
                }
                return;
        }
    }

    void writeText(const RecordRow& r) {
        if (!r.getText) badRow("a text row needs a value");
        const std::string t = r.getText(r, obj, io);
        TStream& s = *io.stream_;
        if (r.kind == K::ShortText) {
            std::vector<uint8_t> buf(static_cast<std::size_t>(r.width) + 1, 0);
            const std::size_t n = std::min<std::size_t>(t.size(), r.width);
            buf[0] = static_cast<uint8_t>(n);
            std::memcpy(buf.data() + 1, t.data(), n);
            s.WriteBuffer(buf.data(), buf.size());
        } else {
            StreamWriteString(t, s, r.kind == K::Utf8 || io.utf8_);
        }
    }

    // The rows go to a buffer first: the length comes before them.
    void writeBlock(const RecordRow& r) {
        TMemoryStream buf;
        TStream* outer = io.stream_;
        io.stream_ = &buf;
        run(&r - rows.data() + 1, r.end);
        io.stream_ = outer;
        if (r.countKind == K::Byte && buf.Size() > 255) badRow("a block too long for its length");
        io.writeCount(r.countKind, buf.Size());
        outer->WriteBuffer(buf.Memory(), static_cast<std::size_t>(buf.Size()));
    }
};

// ---------------------------------------------------------------------

void RecordTableBase::loadRecord(void* obj, TStream& s, int version, const void* context) const {
    if (!open_.empty()) badRow("a block without end()");
    Reader r{rows_, obj, RecordIO(s, version, version >= utf8From_, context)};
    r.run(0, rows_.size());
}

void RecordTableBase::storeRecord(const void* obj, TStream& s, int version,
                                  const void* context) const {
    if (!open_.empty()) badRow("a block without end()");
    Writer w{rows_, obj, RecordIO(s, version, version >= utf8From_, context)};
    w.run(0, rows_.size());
}

}  // namespace kx
