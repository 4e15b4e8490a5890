// kova_python.h: the pieces of the Python module kova._kova (bindings in kovaModule.cpp).
//
// Everything here runs without the interpreter's lock unless it says otherwise: the caches
// and the searches and conversions only touch C++ objects, so Python threads may call them
// at once.
#ifndef KOVA_PYTHON_H
#define KOVA_PYTHON_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kova_search.h"
#include "leap_second_table.h"

namespace kovapy {

// The Search of a data directory and leap-second file, opened on first use and kept for
// the life of the process; one object per (dataDir, leapSecondFile), shared by every
// thread. Thread-safe; opening is serialised.
std::shared_ptr<const kova::Search> cachedSearch(const std::string &dataDir,
                                                 const std::string &leapSecondFile);

// The LeapSecondTable of a file, read on first use and kept; thread-safe.
std::shared_ptr<const kova::LeapSecondTable> cachedTable(const std::string &leapSecondFile);

// Forgets every cached Search and table (objects still in use stay alive until released).
void clearCaches();

// True for the statuses under which a conversion delivered its result.
inline bool conversionOk(int status) { return status == TIME_OK || status == TIME_PREDICTED_LEAPS; }

}  // namespace kovapy

#endif  // KOVA_PYTHON_H
