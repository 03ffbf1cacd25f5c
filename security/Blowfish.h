#pragma once
// The Blowfish block cipher (Schneier, 1993) with the two key-schedule steps
// that bcrypt's expensive setup repeats.  The state is plain data and every
// operation works on 32-bit words prepared once by the caller, so the cost
// loop of bcrypt runs without conversions or allocations.
#include <cstddef>
#include <cstdint>

class TBlowfish {
public:
    static constexpr int Rounds = 16;
    static constexpr int PWords = Rounds + 2;

    uint32_t P[PWords];
    uint32_t S[4][256];

    // Resets P-array and S-boxes to the fractional hexadecimal digits of pi.
    void initialise();

    // Encrypts one 64-bit block held as two big-endian words.
    void encipher(uint32_t& l, uint32_t& r) const;

    // The bytes of data repeated cyclically and packed big-endian into the
    // 18 words that are XORed into the P-array.  len must be at least 1.
    static void cyclicWords(const uint8_t* data, size_t len, uint32_t out[PWords]);

    // Packs 16 salt bytes into four big-endian words.
    static void saltWords(const uint8_t salt[16], uint32_t out[4]);

    // Key schedule with salt mixing: the key words are XORed into P, then the
    // chained encryption of a zero block, each step first XORed with the next
    // eight salt bytes, overwrites P and then the S-boxes.
    void expandKey(const uint32_t salt[4], const uint32_t key[PWords]);

    // The same without salt mixing (equivalent to an all-zero salt), the form
    // used 2^cost times in bcrypt's setup.
    void expandKey0(const uint32_t key[PWords]);
};
