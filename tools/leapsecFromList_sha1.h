// leapsecFromList_sha1.h: a small SHA-1 (FIPS 180-4) for the leap-second list's own hash line.
//
// leap-seconds.list carries the SHA-1 of its data fields as five 32-bit words; checking it
// needs nothing more than this digest, so no crypto library is pulled in. SHA-1 is used
// here only as the list's integrity check, as the list's publishers chose it.
#ifndef KOVA_LEAPSECFROMLIST_SHA1_H
#define KOVA_LEAPSECFROMLIST_SHA1_H

#include <array>
#include <cstdint>
#include <string>

namespace leapsec_list {

// The SHA-1 digest of `message` as its five 32-bit words H0..H4.
std::array<uint32_t, 5> sha1(const std::string &message);

}  // namespace leapsec_list

#endif  // KOVA_LEAPSECFROMLIST_SHA1_H
