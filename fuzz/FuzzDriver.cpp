// Replays pseudo-random inputs through a fuzz target without libFuzzer, so that every build
// exercises the targets. The inputs mix the characters of Modbus ASCII frames (":", hex
// digits, CR, LF) with arbitrary bytes and lengths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    const long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3000;
    std::mt19937 rng(20261214);
    static const char frameChars[] = ":0123456789ABCDEFabcdef\r\n@*";
    std::vector<uint8_t> buf;
    for (long i = 0; i < iterations; ++i) {
        const size_t len = rng() % (i % 10 == 0 ? 4096 : 300);
        buf.resize(len);
        const bool frameLike = (i % 3) != 0;
        for (size_t k = 0; k < len; ++k)
            buf[k] = frameLike ? uint8_t(frameChars[rng() % (sizeof(frameChars) - 1)])
                               : uint8_t(rng() & 0xFF);
        if (frameLike && len > 0)
            buf[0] = ':';
        LLVMFuzzerTestOneInput(buf.data(), buf.size());
    }
    return 0;
}
