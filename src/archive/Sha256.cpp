/*
 * Computes SHA-256 digests incrementally. Update gathers bytes into 64-byte blocks, and Block
 * folds each block into the eight state words. HexDigest pads the message, hashes the last block
 * or blocks and writes the state as hex; Of does all three for one string. On x86-64, Block uses
 * the processor's SHA instructions when the processor has them and the shared flag set by
 * AllowAcceleration permits; otherwise it runs the portable rounds.
 */
#include "archive/Sha256.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace
{

constexpr uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie between 1 and 31, since a shift by 32 is undefined; every call here uses 2 to 25.
constexpr uint32_t Rotr(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

#if defined(__x86_64__)
bool ProcessorHasShaInstructions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    // The target attribute on the fast path also needs SSE4.1 and SSSE3, so all three features are
    // required before it is chosen.
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1) || !(c & bit_SSSE3))
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}

// One block with the processor's SHA-256 instructions: the state is kept as ABEF and
// CDGH, four rounds per pair of sha256rnds2, the message schedule by sha256msg1/msg2.
__attribute__((target("sha,sse4.1,ssse3"))) void BlockWithShaInstructions(uint32_t *state,
                                                                          const uint8_t *block)
{
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // These four lines turn a..h, which m_state holds in order, into the two registers the
    // instructions need; the two stores at the end undo the arrangement.
    __m128i cdab =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(state)), 0xB1);
    __m128i efgh =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;

    __m128i w[4];
    // Each group runs four rounds on four schedule words. Only the first four groups load message
    // words; the other twelve use words finished by the msg1/msg2 steps of earlier groups.
    for (int group = 0; group < 16; ++group) {
        __m128i &current = w[group % 4];
        if (group < 4)
            current = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + 16 * group)), byteSwap);
        __m128i words = _mm_add_epi32(
            current, _mm_loadu_si128(reinterpret_cast<const __m128i *>(K + 4 * group)));
        cdgh = _mm_sha256rnds2_epu32(cdgh, abef, words);
        // Groups 3 to 14 finish the schedule words of the following group; group 15 has no
        // following group.
        if (group >= 3 && group < 15) {
            __m128i &next = w[(group + 1) % 4];
            next = _mm_add_epi32(next, _mm_alignr_epi8(current, w[(group + 3) % 4], 4));
            next = _mm_sha256msg2_epu32(next, current);
        }
        // The second sha256rnds2 takes the group's upper two words.
        words = _mm_shuffle_epi32(words, 0x0E);
        abef = _mm_sha256rnds2_epu32(abef, cdgh, words);
        // Groups 1 to 12 start, with msg1, the schedule words used three groups later, by groups 4
        // to 15.
        if (group >= 1 && group < 13)
            w[(group + 3) % 4] = _mm_sha256msg1_epu32(w[(group + 3) % 4], current);
    }

    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}
#endif

// Whether the processor's SHA instructions are used (where it has them).
std::atomic<bool> g_accelerationAllowed{true};

bool UseShaInstructions()
{
#if defined(__x86_64__)
    // Initialised once, thread-safely, on first use. The flag is read on every call, so
    // AllowAcceleration takes effect from the next block.
    static const bool present = ProcessorHasShaInstructions();
    return present && g_accelerationAllowed.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

} // namespace

bool Sha256::AllowAcceleration(bool allowed)
{
    g_accelerationAllowed = allowed;
    // On other processors and architectures this is false, whatever was asked.
    return UseShaInstructions();
}

Sha256::Sha256()
    : m_state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19}
{
}

void Sha256::Block(const uint8_t *block)
{
#if defined(__x86_64__)
    if (UseShaInstructions()) {
        BlockWithShaInstructions(m_state.data(), block);
        return;
    }
#endif
    // Portable path: sixteen big-endian message words are expanded to sixty-four, then sixty-four
    // rounds run on working copies of the state, which are added back at the end.
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 |
               uint32_t{block[4 * i + 2]} << 8 | uint32_t{block[4 * i + 3]};
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    uint32_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
        const uint32_t choice = (e & f) ^ (~e & g);
        const uint32_t t1 = h + s1 + choice + K[i] + w[i];
        const uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
        const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const uint32_t t2 = s0 + majority;
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
    m_state[5] += f;
    m_state[6] += g;
    m_state[7] += h;
}

void Sha256::Update(const uint8_t *bytes, std::size_t size)
{
    // m_length counts every byte given, including the padding that HexDigest feeds through here.
    m_length += size;
    while (size > 0) {
        // With nothing buffered, whole blocks are hashed straight from the input without copying.
        if (m_buffered == 0 && size >= 64) {
            Block(bytes);
            bytes += 64;
            size -= 64;
            continue;
        }
        // Example: with 60 bytes buffered and 10 given, 4 complete the buffer and are hashed, and
        // the other 6 start the next block.
        const std::size_t take = std::min(size, 64 - m_buffered);
        for (std::size_t i = 0; i < take; ++i)
            m_buffer[m_buffered + i] = bytes[i];
        m_buffered += take;
        bytes += take;
        size -= take;
        if (m_buffered == 64) {
            Block(m_buffer.data());
            m_buffered = 0;
        }
    }
}

void Sha256::Update(std::string_view bytes)
{
    Update(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
}

std::string Sha256::HexDigest()
{
    // Taken before padding, because the padding goes through Update and raises m_length.
    const uint64_t bits = m_length * 8;
    const uint8_t one = 0x80;
    Update(&one, 1);
    const uint8_t zero = 0;
    // The padding stops at 56 bytes so that the 8 length bytes end a block exactly. Example: 3
    // bytes buffered gives 0x80 at 3, then zeros to 56; with 60 buffered, the zeros fill to 64,
    // that block is hashed, and zeros continue to 56.
    while (m_buffered != 56)
        Update(&zero, 1);
    uint8_t length[8];
    // The bit count goes in highest byte first.
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    Update(length, 8);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string digest;
    // Each of the eight state words gives eight hex digits, high nibble first: 64 in all.
    for (const uint32_t word : m_state) {
        for (int shift = 28; shift >= 0; shift -= 4)
            digest.push_back(Hex[(word >> shift) & 0xF]);
    }
    return digest;
}

std::string Sha256::Of(std::string_view bytes)
{
    Sha256 hash;
    hash.Update(bytes);
    return hash.HexDigest();
}
