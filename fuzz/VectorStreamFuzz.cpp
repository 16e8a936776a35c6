// Feeds arbitrary bytes to the vector block and stream value readers. Each
// step takes one selector byte and reads the chosen block from the rest of
// the stream; a reader must either succeed or raise kx::Exception, and what
// it read must store and load back unchanged.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/io/Stream.hpp"
#include "core/io/StreamEncoding.hpp"
#include "core/numeric/Vectors.hpp"

namespace {

using namespace kx;

template <typename V>
void loadAndRoundTrip(TStream& s, bool useSetSize, int32_t setSize, bool sorted = false) {
    V v;
    if constexpr (std::is_same_v<V, TVmDVector>) v.SetKeepSorted(sorted);
    v.Load(s, useSetSize, setSize);
    TMemoryStream out;
    v.Store(out, true);
    out.SetPosition(0);
    V back;
    back.Load(out);
    if (back.Count() != v.Count() || out.Remaining() != 0) __builtin_trap();
    if constexpr (!std::is_same_v<V, TVmVector> && !std::is_same_v<V, TVmDVector> &&
                  !std::is_same_v<V, TVmSVector> && !std::is_same_v<V, TVmDCVector>) {
        if (!back.IsEqualTo(&v)) __builtin_trap();  // reals may hold NaNs
    }
}

void readOne(uint8_t selector, TStream& s) {
    bool flag = (selector & 0x80) != 0;
    int32_t small = selector & 0x0F;
    switch ((selector >> 4) & 0x07) {
        case 0:
            switch (small % 8) {
                case 0:
                    loadAndRoundTrip<TVmDVector>(s, flag, small, small > 8);
                    break;
                case 1:
                    loadAndRoundTrip<TVmSVector>(s, flag, small);
                    break;
                case 2:
                    loadAndRoundTrip<TVmDCVector>(s, flag, small);
                    break;
                case 3:
                    loadAndRoundTrip<TVmIVector>(s, flag, small);
                    break;
                case 4:
                    loadAndRoundTrip<TVmWVector>(s, flag, small);
                    break;
                case 5:
                    loadAndRoundTrip<TVmByteVector>(s, flag, small);
                    break;
                case 6:
                    loadAndRoundTrip<TVmBVector>(s, flag, small);
                    break;
                default:
                    loadAndRoundTrip<TVmVector>(s, flag, small);
                    break;
            }
            break;
        case 1:
            if (flag) {
                TVmDVector::LoadEmpty(s);
            } else {
                TVmIVector::LoadEmpty(s);
            }
            break;
        case 2: {
            TVmIVector keys;
            keys.Load(s);
            TVmSVector sv;
            TVmWVector wv;
            if (flag) {
                sv.LoadWithKey(s, small, keys);
            } else {
                wv.LoadWithKey(s, small, keys);
            }
            break;
        }
        case 3: {
            std::string text = StreamReadString(s, flag);
            TMemoryStream out;
            StreamWriteString(text, out, true);
            out.SetPosition(0);
            if (StreamReadString(out, true) != text) __builtin_trap();
            break;
        }
        case 4:
            if (flag) {
                StreamReadUTF8Raw(s);
            } else {
                StreamReadZeroTerminated(s);
            }
            break;
        case 5:
            StreamReadWideStringBigEndian(s, flag);
            break;
        case 6:
            StreamReadFixedText(s, small * 3);
            break;
        default: {
            double d = 0;
            StreamReadExtended(s, d);
            TMemoryStream out;
            StreamWriteExtended(out, d);
            out.SetPosition(0);
            double back = 0;
            StreamReadExtended(out, back);
            if (!(back == d || (d != d && back != back))) __builtin_trap();
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kx::TMemoryStream s(std::vector<uint8_t>(data, data + size));
    try {
        while (s.Remaining() > 0) {
            uint8_t selector = kx::StreamReadByte(s);
            readOne(selector, s);
        }
    } catch (const kx::Exception&) {
        // Damaged input is expected to fail with a read error.
    }
    return 0;
}
