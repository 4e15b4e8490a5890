// fnv1aHex: a short fingerprint of an answer, for its entity tag.
//
// Given:    bytes  the answer's body
// Returned: the 64-bit FNV-1a hash of the bytes as 16 lowercase hexadecimal digits
// Notes:    The tag only has to change when the body changes; FNV-1a is enough for that
//           and needs no library.
#include "serve.h"

#include <cstdint>
#include <cstdio>

std::string fnv1aHex(const std::string &bytes) {
  constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
  constexpr std::uint64_t kPrime = 1099511628211ull;
  std::uint64_t hash = kOffsetBasis;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= kPrime;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}
